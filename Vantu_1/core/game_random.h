#pragma once

#include <cstdint>
#include <random>

namespace vantu {

// The game's pseudo-random numbers: single-precision values in [0, 1).
class GameRandom {
  public:
    explicit GameRandom(std::uint32_t start = 1) : engine_(start) {}

    void Restart(std::uint32_t start) { engine_ = std::mt19937(start); }
    void RestartFromClock();
    // 24 random bits scaled into [0, 1): every value is exact in a float and 1 is never reached.
    float Next() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }

  private:
    std::mt19937 engine_;
};

}  // namespace vantu

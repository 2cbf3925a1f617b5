/*
 * Reseeds the generator from the clock, folding the tick count's high half into 32 bits.
 */
#include "game_random.h"

#include <chrono>

namespace vantu {

void GameRandom::RestartFromClock() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    engine_ = std::mt19937(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

}  // namespace vantu

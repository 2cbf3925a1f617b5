#pragma once

namespace vantu {

struct HeldKeys {
    bool right = false;
    bool left = false;
    bool space = false;
};

// Everything the simulation asks of the world around it. The game window answers with the
// keyboard and its two timers; tests and vantu-sim answer with scripted keys and a fixed
// random sequence.
class GamePlatform {
  public:
    virtual ~GamePlatform() = default;

    // The arrows and the space bar as held at this moment (auto-repeat does not count).
    virtual HeldKeys ReadHeldKeys() = 0;
    // Starts a fresh random sequence for a new game, normally from the clock.
    virtual void RestartRandom() = 0;
    // A single-precision random number in [0, 1).
    virtual float NextRandom() = 0;
    // The step that ended the game has run: stop the step timer and start the 2500 ms timer
    // that brings back the score page.
    virtual void GameEnded() = 0;
};

}  // namespace vantu

#pragma once

#include <deque>

#include "core/game_platform.h"

// Keys held in every step and random numbers served from a list (0 once it runs out).
class FakePlatform : public vantu::GamePlatform {
  public:
    vantu::HeldKeys keys;
    std::deque<float> randoms;
    int restarts = 0;
    int endings = 0;

    vantu::HeldKeys ReadHeldKeys() override { return keys; }
    void RestartRandom() override { ++restarts; }
    float NextRandom() override {
        if (randoms.empty()) {
            return 0.0f;
        }
        const float r = randoms.front();
        randoms.pop_front();
        return r;
    }
    void GameEnded() override { ++endings; }
};

#include "simulation.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/leading_number.h"
#include "directions.h"

namespace vantu {
namespace {

constexpr double kThrust = 0.2;
constexpr double kMaxSpeed = 8.0;
constexpr double kWallLow = 12.0;  // the walls lie 12 pixels inside the field's edges
constexpr double kWallRight = kFieldWidth - 12.0;
constexpr double kWallBottom = kFieldHeight - 12.0;
constexpr double kTouchDistanceSquared = 225.0;  // 15 pixels between centres

// Scores are 32-bit; a game long enough to pass that range stops counting instead of wrapping.
std::int32_t SaturateScore(double value) {
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return value >= high ? std::numeric_limits<std::int32_t>::max()
                         : static_cast<std::int32_t>(value);
}

double ClampSpeed(double v) {
    if (v > kMaxSpeed) {
        return kMaxSpeed;
    }
    if (v < -kMaxSpeed) {
        return -kMaxSpeed;
    }
    return v;
}

void Steer(GameState& s, const HeldKeys& keys) {
    if (keys.right) {
        s.heading = static_cast<std::int16_t>(s.heading == kHeadingCount - 1 ? 0 : s.heading + 1);
    }
    if (keys.left) {
        s.heading = static_cast<std::int16_t>(s.heading == 0 ? kHeadingCount - 1 : s.heading - 1);
    }
    if (keys.space) {
        s.vx = ClampSpeed(s.vx + DirX[s.heading] * kThrust);
        s.vy = ClampSpeed(s.vy + DirY[s.heading] * kThrust);
    }
}

void Move(GameState& s) {
    s.x = s.x + s.vx;
    s.y = s.y + s.vy;
    // Summed in this order and rounded half to even, so a speed sum of exactly 0.5 only lifts
    // an odd score.
    s.score = SaturateScore(ostrel::RoundHalfEven(std::fabs(s.vx) + s.score + std::fabs(s.vy)));
}

// The first object within touching distance, by index, or -1.
int FirstHitObject(const GameState& s) {
    const int count = s.objectCount;
    for (int i = 0; i <= count; ++i) {
        const double dy = s.objects[i].y - s.y;
        const double dx = s.objects[i].x - s.x;
        if (dy * dy + dx * dx < kTouchDistanceSquared) {
            return i;
        }
    }
    return -1;
}

void ApplyRules(Game& game, GamePlatform& platform) {
    GameState& s = game.state;
    s.time = static_cast<std::int16_t>(s.time - 1);
    if (s.time < 0) {
        s.time = 0;
        s.gameOver = true;
    }
    if (s.x > kWallRight || s.x < kWallLow || s.y < kWallLow || s.y > kWallBottom) {
        s.gameOver = true;
    }
    // Hits count even in a step that has already ended the game: a target caught with no time
    // left still refills the bar.
    const int hit = FirstHitObject(s);
    if (hit >= 0) {
        if (s.objects[hit].kind == ObjectKind::Target) {
            CatchTarget(game, platform);
        } else {
            s.gameOver = true;
        }
    }
    if (s.gameOver) {
        game.scene.overShown = true;
        platform.GameEnded();
        if (s.best < s.score) {
            s.best = s.score;
        }
    }
}

// A whole number in [0, 200) from a fresh random number.
int RandomOffset(GamePlatform& platform) {
    return static_cast<int>(std::floor(static_cast<double>(platform.NextRandom()) * 200.0));
}

// (value rounded half to even) modulo m, never negative.
int RoundedModulo(double value, int m) {
    const auto whole = static_cast<long long>(ostrel::RoundHalfEven(value));
    const long long r = whole % m;
    return static_cast<int>(r < 0 ? r + m : r);
}

}  // namespace

void NewGame(Game& game, GamePlatform& platform) {
    GameState& s = game.state;
    platform.RestartRandom();
    s.objectCount = 1;
    s.x = 230.0;
    s.y = 200.0;
    s.vx = 0.0;
    s.vy = 0.0;
    s.heading = 0;
    s.time = kFullTime;
    s.score = 0;
    for (int i = 0; i < kObjectSlots; ++i) {
        ObjectShape& shape = game.scene.shapes[i];
        s.objects[i] = {static_cast<std::int16_t>(shape.left + 5),
                        static_cast<std::int16_t>(shape.top + 5), ObjectKind::Deadly};
        shape.visible = false;
    }
    s.objects[0].kind = ObjectKind::Target;
    game.scene.shapes[0].visible = true;
    game.scene.shapes[1].visible = true;
    s.gameOver = false;
    game.scene.overShown = false;
}

void GameTick(Game& game, GamePlatform& platform) {
    Steer(game.state, platform.ReadHeldKeys());
    Move(game.state);
    ApplyRules(game, platform);
    DrawGame(game);
}

void PlaceObject(Game& game, int k, GamePlatform& platform) {
    const GameState& s = game.state;
    const int a = RandomOffset(platform);
    int left = RoundedModulo(s.x + 200 + a, 500) + 20;
    const int c = RandomOffset(platform);
    const int top = RoundedModulo(s.y + 150 + c, 350) + 20;
    // Targets stand on the columns 0, 30, ... 510 and deadly objects half a column over, so a
    // new deadly object never covers the target.
    left = left / 30 * 30 + (k != 0 ? 15 : 0);
    game.state.objects[k].x = static_cast<std::int16_t>(left + 5);
    game.state.objects[k].y = static_cast<std::int16_t>(top + 5);
    game.scene.shapes[k] = {left, top, true};
}

void CatchTarget(Game& game, GamePlatform& platform) {
    GameState& s = game.state;
    PlaceObject(game, 0, platform);
    s.score = SaturateScore(static_cast<double>(s.score) + s.time);
    s.time = kFullTime;
    s.objectCount = static_cast<std::int16_t>(s.objectCount + 1);
    if (s.objectCount <= kMaxObjectIndex) {
        PlaceObject(game, s.objectCount, platform);
    } else {
        s.objectCount = kMaxObjectIndex;
    }
}

void DrawGame(Game& game) {
    const GameState& s = game.state;
    GameScene& scene = game.scene;
    const int fx = static_cast<int>(std::floor(s.x));
    const int fy = static_cast<int>(std::floor(s.y));
    scene.mobileLeft = fx - 10;
    scene.mobileTop = fy - 10;
    scene.dotLeft = fx + DirX[s.heading] * 6 - 4;
    scene.dotTop = fy + DirY[s.heading] * 6 - 4;
    scene.timeBarWidth = s.time;
    scene.shownScore = s.score;
}

}  // namespace vantu

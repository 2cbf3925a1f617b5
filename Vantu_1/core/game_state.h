#pragma once

#include <array>
#include <cstdint>

namespace vantu {

// The play field is 560 by 400 pixels, x to the right and y downwards.
constexpr int kFieldWidth = 560;
constexpr int kFieldHeight = 400;
constexpr int kMaxObjectIndex = 50;
constexpr int kObjectSlots = kMaxObjectIndex + 1;
constexpr std::int16_t kFullTime = 300;

enum class ObjectKind : std::int16_t { Deadly = 1, Target = 2 };

struct GameObject {
    std::int16_t x = 0;  // centre
    std::int16_t y = 0;
    ObjectKind kind = ObjectKind::Deadly;
};

struct GameState {
    double x = 0.0;  // centre of the mobile
    double y = 0.0;
    double vx = 0.0;  // pixels per step
    double vy = 0.0;
    std::int16_t heading = 0;  // index into DirX and DirY
    std::int16_t time = 0;     // steps left, also the width of the time bar
    std::int32_t score = 0;
    std::int32_t best = 0;  // best of the program's lifetime, never saved
    bool gameOver = false;
    std::int16_t objectCount = 1;  // highest object index in play
    std::array<GameObject, kObjectSlots> objects{};
};

// Where an object's 10 by 10 circle stands on the field. The shapes keep their places between
// games and a new game reads its starting objects from them.
struct ObjectShape {
    int left = 0;
    int top = 0;
    bool visible = false;
};

// What the game window shows, in field pixels; the drawing phase of a step keeps it current.
struct GameScene {
    int mobileLeft = 0;  // top-left corner of the 20 by 20 picture
    int mobileTop = 0;
    double dotLeft = 0.0;  // top-left corner of the 8 by 8 heading dot
    double dotTop = 0.0;
    std::array<ObjectShape, kObjectSlots> shapes = DesignShapes();
    bool overShown = false;  // "GAME OVER"
    int timeBarWidth = 0;
    std::int32_t shownScore = 0;

    // The places drawn in the window's design: the target at (107, 265), the first deadly object
    // at (115, 77), the others in the corner, all hidden but the target.
    static std::array<ObjectShape, kObjectSlots> DesignShapes() {
        std::array<ObjectShape, kObjectSlots> shapes{};
        shapes[0] = {107, 265, true};
        shapes[1] = {115, 77, false};
        return shapes;
    }
};

struct Game {
    GameState state;
    GameScene scene;
};

}  // namespace vantu

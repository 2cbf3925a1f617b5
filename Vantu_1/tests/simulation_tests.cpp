/*
 * Runs the game's rules without a window or a clock: a fake platform supplies the held keys and
 * the random numbers and counts restarts and endings. Each tick turns, thrusts, moves, counts down
 * the time and scores, then looks for walls and touched objects, and the tests set the state just
 * before a tick to isolate one of these rules. The scene filled for drawing is checked along with
 * the state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/directions.h"
#include "core/simulation.h"
#include "fake_platform.h"

using namespace vantu;

namespace {

// A fresh first game with the two starting objects moved out of the way, so a test decides
// what the mobile can touch.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewGame(game, platform);
        ClearField();
    }
    // The mobile starts at (230, 200), so both objects end up 270 away across the field. Tests
    // that call NewGame again repeat this call, since NewGame decides the places of the objects
    // anew.
    void ClearField() {
        game.state.objects[0] = {500, 350, ObjectKind::Target};
        game.state.objects[1] = {500, 50, ObjectKind::Deadly};
    }
    // The keys are replaced on every call, so a key held in one step is released in the next
    // unless it is passed again.
    void Step(vantu::HeldKeys keys = {}) {
        platform.keys = keys;
        GameTick(game, platform);
    }
    GameState& s = game.state;
    Game game;
    FakePlatform platform;
};

// The fields are right, left and thrust, in that order.
constexpr HeldKeys kRight{true, false, false};
constexpr HeldKeys kLeft{false, true, false};
constexpr HeldKeys kBoth{true, true, false};
constexpr HeldKeys kThrust{false, false, true};

}  // namespace

// Twelve headings lie 30 degrees apart and y grows downwards, so index 1 is (cos 30, sin 30) and
// index 3 points down. The tolerance covers cosines and sines that are not exact in floating
// point.
TEST(Directions, HeadingsTurnClockwiseOnTheScreen) {
    EXPECT_DOUBLE_EQ(DirX[0], 1.0);
    EXPECT_DOUBLE_EQ(DirY[0], 0.0);
    EXPECT_NEAR(DirY[3], 1.0, 1e-12);  // down
    EXPECT_NEAR(DirX[6], -1.0, 1e-12);
    EXPECT_NEAR(DirY[9], -1.0, 1e-12);  // up
    EXPECT_NEAR(DirX[1], std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(DirY[1], 0.5, 1e-12);
}

TEST(NewGameTest, FirstGameStartsFromTheDesignPlaces) {
    Game game;
    FakePlatform platform;
    // Set before NewGame to show that the best score outlives the reset that clears the score.
    game.state.best = 77;
    NewGame(game, platform);
    const GameState& s = game.state;
    EXPECT_EQ(platform.restarts, 1);
    EXPECT_EQ(s.x, 230.0);
    EXPECT_EQ(s.y, 200.0);
    EXPECT_EQ(s.vx, 0.0);
    EXPECT_EQ(s.heading, 0);
    EXPECT_EQ(s.time, 300);
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.best, 77);
    // The count is the highest index in play, not the number of objects: 1 means objects 0 and 1.
    EXPECT_EQ(s.objectCount, 1);
    EXPECT_FALSE(s.gameOver);
    EXPECT_EQ(s.objects[0].x, 112);
    EXPECT_EQ(s.objects[0].y, 270);
    EXPECT_EQ(s.objects[0].kind, ObjectKind::Target);
    EXPECT_EQ(s.objects[1].x, 120);
    EXPECT_EQ(s.objects[1].y, 82);
    EXPECT_EQ(s.objects[1].kind, ObjectKind::Deadly);
    EXPECT_TRUE(game.scene.shapes[0].visible);
    EXPECT_TRUE(game.scene.shapes[1].visible);
    for (int i = 2; i <= kMaxObjectIndex; ++i) {
        EXPECT_FALSE(game.scene.shapes[i].visible) << i;
    }
}

TEST(NewGameTest, LaterGameStartsTheTargetWhereTheLastOneLeftIt) {
    Game game;
    FakePlatform platform;
    NewGame(game, platform);
    // Two numbers are used for each placed object, the target's first, then those of the new
    // object 2.
    platform.randoms = {0.0f, 0.0f, 0.5f, 0.5f};
    CatchTarget(game, platform);  // target to (455, 25), object 2 placed
    game.state.gameOver = true;
    game.scene.overShown = true;

    NewGame(game, platform);
    EXPECT_EQ(game.state.objects[0].x, 455);
    EXPECT_EQ(game.state.objects[0].y, 25);
    EXPECT_EQ(game.state.objects[1].x, 120);  // never moved
    EXPECT_EQ(game.state.objects[1].y, 82);
    EXPECT_EQ(game.state.objectCount, 1);
    EXPECT_FALSE(game.scene.shapes[2].visible);
    EXPECT_FALSE(game.scene.overShown);
    EXPECT_FALSE(game.state.gameOver);
}

// Turning wraps at both ends, 11 to 0 and 0 to 11, and both arrows together cancel out.
TEST_F(GameTest, ArrowsTurnAmongTwelveHeadings) {
    const struct {
        HeldKeys keys;
        std::int16_t from;
        std::int16_t to;
    } cases[] = {
        {kRight, 0, 1}, {kRight, 11, 0}, {kLeft, 0, 11}, {kLeft, 5, 4}, {kBoth, 7, 7}, {{}, 3, 3},
    };
    for (const auto& c : cases) {
        s.heading = c.from;
        s.x = 230;
        Step(c.keys);
        EXPECT_EQ(s.heading, c.to) << "from " << c.from;
    }
}

TEST_F(GameTest, TwelveRightTurnsComeBackToTheSameHeading) {
    s.heading = 4;
    for (int i = 0; i < 12; ++i) {
        Step(kRight);
    }
    EXPECT_EQ(s.heading, 4);
    EXPECT_EQ(s.vx, 0.0);
}

TEST_F(GameTest, OneThrustFromRestMovesALittleAndScoresNothing) {
    // The thrust is added before the move, so the first step already covers 0.2. Its score of 0 +
    // 0.2 rounds back to 0.
    Step(kThrust);
    EXPECT_DOUBLE_EQ(s.vx, 0.2);
    EXPECT_DOUBLE_EQ(s.vy, 0.0);
    EXPECT_DOUBLE_EQ(s.x, 230.2);
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.time, 299);
    EXPECT_FALSE(s.gameOver);
}

TEST_F(GameTest, ThrustFollowsTheHeadingAsJustTurned) {
    s.heading = 2;
    // The turn from 2 to 3 comes before the thrust, so the whole 0.2 goes down the screen. With
    // the old heading, part of it would have gone into vx.
    Step({true, false, true});
    EXPECT_EQ(s.heading, 3);
    EXPECT_NEAR(s.vx, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(s.vy, 0.2);
}

// Each component is limited by itself, not the length of the vector: (8, 8) stays as it is
// although its speed is about 11.3. In the first case 7.9 + 0.2 = 8.1 is cut to 8.
TEST_F(GameTest, ThrustIsClampedToEightPerComponent) {
    const struct {
        std::int16_t heading;
        double vx, vy;
        double expectVx, expectVy;
    } cases[] = {
        {0, 7.9, 0.0, 8.0, 0.0},
        {6, -7.95, 0.0, -8.0, 0.0},
        {9, 0.0, -8.0, 0.0, -8.0},
        {1, 8.0, 8.0, 8.0, 8.0},
    };
    for (const auto& c : cases) {
        s.heading = c.heading;
        s.vx = c.vx;
        s.vy = c.vy;
        s.x = 230;
        s.y = 200;
        Step(kThrust);
        EXPECT_NEAR(s.vx, c.expectVx, 1e-12) << "heading " << c.heading;
        EXPECT_NEAR(s.vy, c.expectVy, 1e-12) << "heading " << c.heading;
    }
}

TEST_F(GameTest, HeldThrustSaturatesAtEight) {
    s.heading = 1;
    // Heading 1 adds 0.1 to vy per step, so vy needs about 80 steps to reach the limit and the
    // rest show that it stays there.
    for (int i = 0; i < 200; ++i) {
        s.x = 230;  // keep the mobile in the field
        s.y = 200;
        s.time = 300;
        Step(kThrust);
    }
    EXPECT_EQ(s.vx, 8.0);
    EXPECT_EQ(s.vy, 8.0);
}

// The old score and the speed are summed first and rounded once. 1 + 0.5 = 1.5 gives 2, where
// rounding the gain alone would give 0 and leave 1; 2 + 0.25 + 0.25 = 2.5 goes to the even 2, and
// 3.5 to 4.
TEST_F(GameTest, SpeedIsAddedToTheScoreRoundedHalfToEven) {
    const struct {
        std::int32_t before;
        double vx, vy;
        std::int32_t after;
    } cases[] = {
        {0, 0.2, 0.0, 0},    {0, 0.5, 0.0, 0},   {1, 0.5, 0.0, 2},    {2, -0.25, 0.25, 2},
        {3, 0.25, -0.25, 4}, {10, 0.6, 0.0, 11}, {10, -3.0, 4.0, 17}, {5, 0.0, 0.0, 5},
    };
    for (const auto& c : cases) {
        s.x = 230;
        s.y = 200;
        s.vx = c.vx;
        s.vy = c.vy;
        s.score = c.before;
        Step();
        EXPECT_EQ(s.score, c.after) << c.before << " + |" << c.vx << "| + |" << c.vy << "|";
        EXPECT_EQ(game.scene.shownScore, c.after);
    }
}

// The bounds themselves, 12 and 548 across and 12 and 388 down, are still inside; the game ends
// beyond them.
TEST_F(GameTest, WallsEndTheGameJustBeyondTheirBounds) {
    const struct {
        double x, y;
        bool over;
    } cases[] = {
        {548, 200, false}, {548.2, 200, true}, {12, 200, false},  {11.9, 200, true},
        {230, 12, false},  {230, 11.99, true}, {230, 388, false}, {230, 388.01, true},
    };
    for (const auto& c : cases) {
        // A case may have ended the game, so the next one needs a fresh start with no speed.
        NewGame(game, platform);
        ClearField();
        s.x = c.x;
        s.y = c.y;
        Step();
        EXPECT_EQ(s.gameOver, c.over) << c.x << ", " << c.y;
    }
}

TEST_F(GameTest, MovingIntoTheRightWallEndsTheGame) {
    // The wall is checked after the move, so the step that crosses the bound is the one that ends
    // the game.
    s.x = 548;
    s.vx = 0.2;
    Step();
    EXPECT_DOUBLE_EQ(s.x, 548.2);
    EXPECT_TRUE(s.gameOver);
}

TEST_F(GameTest, RunningOutOfTimeEndsTheGame) {
    // Reaching 0 is not yet the end: the step that begins with 0 ends the game, and the time does
    // not go below 0.
    s.time = 1;
    Step();
    EXPECT_EQ(s.time, 0);
    EXPECT_FALSE(s.gameOver);
    Step();
    EXPECT_EQ(s.time, 0);
    EXPECT_TRUE(s.gameOver);
    EXPECT_EQ(game.scene.timeBarWidth, 0);
}

TEST_F(GameTest, TheEndingStepShowsGameOverAndKeepsTheBest) {
    s.best = 40;
    s.score = 30;
    s.time = 0;
    Step();
    EXPECT_TRUE(game.scene.overShown);
    EXPECT_EQ(platform.endings, 1);
    EXPECT_EQ(s.best, 40);

    NewGame(game, platform);
    ClearField();
    // 55 beats the best of 40, and x = 600 lies beyond the right wall, so this step ends the
    // second game.
    s.score = 55;
    s.x = 600;
    Step();
    EXPECT_EQ(s.best, 55);
    EXPECT_EQ(platform.endings, 2);
}

// Running out of time does not skip the touch check of the same step. The catch pays the 0 left,
// refills the time and adds an object, but gameOver stays set.
TEST_F(GameTest, ACatchWithNoTimeLeftRefillsTheBarButTheGameIsOver) {
    s.time = 0;
    s.score = 10;
    s.objects[0] = {232, 200, ObjectKind::Target};
    Step();
    EXPECT_TRUE(s.gameOver);
    EXPECT_EQ(s.time, 300);
    EXPECT_EQ(s.score, 10);
    EXPECT_EQ(s.objectCount, 2);
}

TEST_F(GameTest, CatchingPaysTheTimeLeftAndAddsADeadlyObject) {
    s.time = 121;  // 120 once the step has counted down
    s.score = 7;
    s.objects[0] = {240, 200, ObjectKind::Target};
    platform.randoms = {0.0f, 0.0f, 0.5f, 0.25f};
    Step();
    EXPECT_FALSE(s.gameOver);
    // 7 plus the 120 left after the countdown; the mobile is at rest, so speed adds nothing.
    EXPECT_EQ(s.score, 127);
    EXPECT_EQ(s.time, 300);
    EXPECT_EQ(s.objectCount, 2);
    EXPECT_EQ(s.objects[0].x, 455);  // (430 mod 500) + 20 = 450 on column 450
    EXPECT_EQ(s.objects[0].y, 25);
    EXPECT_EQ(s.objects[2].kind, ObjectKind::Deadly);
    EXPECT_TRUE(game.scene.shapes[2].visible);
    EXPECT_EQ(game.scene.timeBarWidth, 300);
    EXPECT_EQ(platform.endings, 0);
}

TEST_F(GameTest, OnlyTheFirstObjectTouchedCounts) {
    // Both within reach: the target comes first and the game goes on.
    s.objects[0] = {236, 200, ObjectKind::Target};
    // Six to the left while the target is six to the right, both at the same distance, so the
    // lower index decides. The second half repeats it without the target to show that this object
    // alone is deadly.
    s.objects[1] = {224, 200, ObjectKind::Deadly};
    Step();
    EXPECT_FALSE(s.gameOver);
    EXPECT_EQ(s.objectCount, 2);

    NewGame(game, platform);
    ClearField();
    s.objects[1] = {224, 200, ObjectKind::Deadly};
    Step();
    EXPECT_TRUE(s.gameOver);
}

// The distance must be strictly below 15: 9 and 12 give 81 + 144 = 225, exactly 15 squared, and
// miss, while 9 and 11 give 202 and touch.
TEST_F(GameTest, TouchingMeansCentresCloserThanFifteen) {
    const struct {
        std::int16_t dx, dy;
        bool hit;
    } cases[] = {{15, 0, false}, {14, 0, true}, {9, 12, false}, {9, 11, true}, {-14, -5, true}};
    for (const auto& c : cases) {
        NewGame(game, platform);
        ClearField();
        s.objects[1] = {static_cast<std::int16_t>(230 + c.dx),
                        static_cast<std::int16_t>(200 + c.dy), ObjectKind::Deadly};
        Step();
        EXPECT_EQ(s.gameOver, c.hit) << c.dx << ", " << c.dy;
    }
}

TEST_F(GameTest, ObjectsBeyondTheCountAreNotInPlay) {
    // Object 2 lies right on the mobile, but the count is 1, so it is passed over.
    s.objects[2] = {230, 200, ObjectKind::Deadly};
    Step();
    EXPECT_FALSE(s.gameOver);
}

TEST_F(GameTest, TheObjectCountStopsAtFifty) {
    // The count starts at 1, so 49 catches bring it to 50.
    for (int i = 0; i < 49; ++i) {
        CatchTarget(game, platform);
    }
    EXPECT_EQ(s.objectCount, 50);
    for (int i = 2; i <= 50; ++i) {
        EXPECT_TRUE(game.scene.shapes[i].visible) << i;
    }
    s.time = 200;
    s.score = 1000;
    platform.randoms = {0.5f, 0.5f};
    // A catch at the limit still pays the 200 left and refills the time; it just places no new
    // object.
    CatchTarget(game, platform);
    EXPECT_EQ(s.objectCount, 50);
    EXPECT_EQ(s.score, 1200);
    EXPECT_EQ(s.time, 300);
    EXPECT_TRUE(platform.randoms.empty());  // only the target was placed
}

TEST_F(GameTest, DrawingPlacesTheMobileAndItsHeadingDot) {
    s.x = 100.7;
    s.y = 50.2;
    s.heading = 3;
    s.time = 10;
    DrawGame(game);
    // The fraction is dropped: 100.7 gives 90 and 50.2 gives 40, each 10 less than the whole part.
    EXPECT_EQ(game.scene.mobileLeft, 90);
    EXPECT_EQ(game.scene.mobileTop, 40);
    // The dot follows the whole-pixel place, with no .7 or .2 left over. Heading 3 has almost no x
    // part, so a small tolerance is enough.
    EXPECT_NEAR(game.scene.dotLeft, 96.0, 1e-9);
    EXPECT_NEAR(game.scene.dotTop, 52.0, 1e-9);
    EXPECT_EQ(game.scene.timeBarWidth, 10);
}

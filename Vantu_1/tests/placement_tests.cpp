#include <gtest/gtest.h>

#include "core/game_random.h"
#include "core/simulation.h"
#include "fake_platform.h"

using namespace vantu;

TEST(PlaceObjectTest, ColumnsAndRowsFromTheTwoRandomNumbers) {
    const struct {
        double x, y;
        float r1, r2;
        int k;
        int left, top;
    } cases[] = {
        {230, 200, 0.0f, 0.0f, 0, 450, 20},  // (430 mod 500) + 20, (350 mod 350) + 20
        {230, 200, 0.0f, 0.0f, 2, 465, 20},  // deadly objects stand half a column over
        {230, 200, 0.99999994f, 0.99999994f, 0, 120, 219},  // a = c = 199
        {299.5, 200, 0.0f, 0.0f, 0, 0, 20},                 // 499.5 rounds to 500, which wraps to 0
        {300.5, 200, 0.0f, 0.0f, 0, 0, 20},                 // 500.5 rounds to the even 500 as well
        {298.4, 200, 0.0f, 0.0f, 0, 510, 20},               // 498 -> 518 on the last column
        {230, 220.5, 0.0f, 0.0f, 0, 450, 40},               // 370.5 rounds to the even 370
        {230, 221.5, 0.0f, 0.0f, 0, 450, 42},               // 371.5 rounds to the even 372
        {12, 12, 0.5f, 0.5f, 7, 345, 282},                  // 332 -> column 330 + 15
    };
    for (const auto& c : cases) {
        Game game;
        FakePlatform platform;
        NewGame(game, platform);
        game.state.x = c.x;
        game.state.y = c.y;
        platform.randoms = {c.r1, c.r2};
        PlaceObject(game, c.k, platform);
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y << " k " << c.k);
        EXPECT_EQ(game.scene.shapes[c.k].left, c.left);
        EXPECT_EQ(game.scene.shapes[c.k].top, c.top);
        EXPECT_TRUE(game.scene.shapes[c.k].visible);
        EXPECT_EQ(game.state.objects[c.k].x, c.left + 5);
        EXPECT_EQ(game.state.objects[c.k].y, c.top + 5);
    }
}

// Random numbers end to end: every place lands on its columns and rows and never within
// touching distance of the mobile, wherever the mobile is inside the walls.
class RandomSource : public FakePlatform {
  public:
    float NextRandom() override { return random.Next(); }
    GameRandom random{12345};
};

TEST(PlaceObjectTest, PlacesStayOnTheirColumnsAndAwayFromTheMobile) {
    Game game;
    RandomSource platform;
    NewGame(game, platform);
    GameRandom where(99);
    for (int i = 0; i < 20000; ++i) {
        game.state.x = 12 + where.Next() * 536.0;
        game.state.y = 12 + where.Next() * 376.0;
        const int k = i % 2 == 0 ? 0 : 1 + i % 50;
        PlaceObject(game, k, platform);
        const ObjectShape& shape = game.scene.shapes[k];
        ASSERT_EQ(shape.left % 30, k == 0 ? 0 : 15);
        ASSERT_GE(shape.left, k == 0 ? 0 : 15);
        ASSERT_LE(shape.left, k == 0 ? 510 : 525);
        ASSERT_GE(shape.top, 20);
        ASSERT_LE(shape.top, 369);
        const double dx = game.state.objects[k].x - game.state.x;
        ASSERT_TRUE(dx < -60 || dx > 195) << "object " << k << " at dx " << dx;
    }
}

TEST(GameRandomTest, NumbersLieInTheUnitIntervalAndRepeatFromTheSameStart) {
    GameRandom a(7);
    GameRandom b(7);
    for (int i = 0; i < 100000; ++i) {
        const float r = a.Next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        ASSERT_EQ(r, b.Next());
    }
}

// The battle state's shared rules: which enemies are within reach.
#include <gtest/gtest.h>

#include "battle/battle_entry.h"
#include "harness/battle_fixture.h"
#include "platform/seams.h"
#include "shell/globals.h"

// Each row is checked through two results of one call, the global gTarget and the returned stop
// index, which agree except when no slot qualifies.
TEST(BattleState, TheDefaultTargetIsTheFirstLivingEnemyWithinReach) {
    struct Case {
        const char* what;
        Altitude altitudes[3];
        int16_t alive[3];
        int expected;   // slot, or 255 for none
    } cases[] = {
        {"ground first", {ALTITUDE_GROUND, ALTITUDE_GROUND, ALTITUDE_GROUND}, {1, 1, 1}, 0},
        {"a beaten first slot is passed", {ALTITUDE_GROUND, ALTITUDE_LOW_AIR, ALTITUDE_GROUND}, {0, 1, 1}, 1},
        {"high air is out of reach", {ALTITUDE_HIGH_AIR, ALTITUDE_HIGH_AIR, ALTITUDE_LOW_AIR}, {1, 1, 1}, 2},
        {"knocked down counts as reachable", {ALTITUDE_HIGH_AIR, ALTITUDE_KNOCKED_DOWN, ALTITUDE_GROUND}, {1, 1, 1}, 1},
        {"none within reach", {ALTITUDE_HIGH_AIR, ALTITUDE_HIGH_AIR, ALTITUDE_GROUND}, {1, 1, 0}, 255},
    };
    for (const Case& c : cases) {
        ResetBattleState();
        // The three enemies stand at x 540, 460 and 380, so slot 0 is the rightmost.
        for (int i = 0; i < 3; ++i) {
            PlaceEnemy(i, 0, 540.0f - 80 * i, 330);
            gEnemies[i].altitude = c.altitudes[i];
            gEnemies[i].alive = c.alive[i];
        }
        // With no enemy in reach the search runs off the end and returns 3, the slot count, while
        // gTarget becomes 255.
        const int stopped = SelectDefaultTarget();
        EXPECT_EQ(gTarget, c.expected) << c.what;
        EXPECT_EQ(stopped, c.expected == 255 ? 3 : c.expected) << c.what;
    }
    // A plain TEST has no fixture to tidy up, so the global enemies are cleared here.
    ResetBattleState();
}

class BattleViewLoad : public BattleTest {};

TEST_F(BattleViewLoad, LoadAndFreeLeaveNoHandleBehindAndNameTheCommands) {
    // The fixture loaded once; a second battle must not keep the first's.
    gBattleView.FreeBattleGraphics();
    // Counted after the free, so the baseline leaves out the fixture's battle graphics and the
    // later free must return to exactly this number.
    const int before = CountLiveHandles();
    gPlayerState.jumpCommand = 1;
    gBattleView.leftCommandNames[0] = "マニュアル";   // as a practice battle left it
    gBattleView.LoadBattleGraphics();
    EXPECT_GT(CountLiveHandles(), before + 60);
    EXPECT_NE(gBattleView.pillarPicture, 0);
    EXPECT_NE(gBattleView.commandIcons[7][3], 0);
    EXPECT_STREQ(gBattleView.commandNames[1], "ジャンプ");
    EXPECT_STREQ(gBattleView.leftCommandNames[0], "アイテム");
    gBattleView.FreeBattleGraphics();
    EXPECT_EQ(CountLiveHandles(), before);

    // The name in entry 1 is chosen while loading, so changing the flag needs a fresh load to
    // show.
    gPlayerState.jumpCommand = 0;
    gBattleView.LoadBattleGraphics();
    EXPECT_STREQ(gBattleView.commandNames[1], "B射撃");
}

// The gimmicks played on the generated stages: each laid-out area loaded as
// a room change loads it, its switch struck or its battle won the way the
// field calls the gimmick, and the end state read back from the stage's own
// objects and collision grid.  A gimmick object at another index than the
// operation addresses fails here.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "exploration/exploration.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "harness/place_fixture.h"
#include "shell/globals.h"

namespace {

class GimmickStages : public PlaceTest {
protected:
    static const StageObject& Object(size_t index) { return gWorld.stageObjects.at(index); }
    static bool Solid(int x, int y) { return gWorld.grid.At(x, y) != 0; }
    // Loads the area again as a later visit does, the saved flags kept.
    void Reload() { Load(gWorld.world, gWorld.area); }
};

TEST_F(GimmickStages, AWonBattleOpensTheBattleGateOnceAndForGood) {
    Load(1, 6);
    const double closedY = Object(2).y;
    ASSERT_EQ(Object(2).type, OBJECT_LATTICE);
    EXPECT_TRUE(Solid(520, 380)) << "the closed gate bars the way";
    OpenGate(-1);
    EXPECT_EQ(Object(2).y, closedY - 120);
    EXPECT_FALSE(Solid(520, 380));
    EXPECT_EQ(gWorld.objectFlags[61], 1);
    // A second won battle opens nothing more; a later visit finds it open.
    OpenGate(-1);
    EXPECT_EQ(Object(2).y, closedY - 120);
    Reload();
    EXPECT_EQ(Object(2).y, closedY - 120);
}

TEST_F(GimmickStages, TheColourSwitchDropsTheShutterAndSlidesTheBridgeAndBack) {
    Load(2, 7);
    const double shutterY = Object(3).y, bridgeX = Object(4).x;
    // Red: the way under the shutter is open, the bridge out of reach of the step.
    EXPECT_FALSE(Solid(300, 330));
    EXPECT_FALSE(Solid(1000, 145));
    ToggleColorSwitch(5);
    EXPECT_EQ(Object(5).param, 1);
    EXPECT_EQ(Object(3).y, shutterY + 120);
    EXPECT_EQ(Object(4).x, bridgeX - 180);
    EXPECT_TRUE(Solid(300, 330)) << "blue closes the way under the shutter";
    EXPECT_TRUE(Solid(1000, 145)) << "blue brings the bridge next to the step";
    EXPECT_FALSE(Solid(1400, 145));
    ToggleColorSwitch(5);
    EXPECT_EQ(Object(5).param, 0);
    EXPECT_EQ(Object(3).y, shutterY);
    EXPECT_EQ(Object(4).x, bridgeX);
    EXPECT_FALSE(Solid(300, 330));
    EXPECT_FALSE(Solid(1000, 145));
    EXPECT_TRUE(Solid(1400, 145));
}

TEST_F(GimmickStages, ThePrizeBallOpensForGreenPurpleRedBlueAndDropsTheMonsterOtherwise) {
    Load(4, 6);
    ASSERT_FALSE(gWorld.fieldEnemies.empty());
    const double monsterX = gWorld.fieldEnemies[0].x;
    // The switches by colour: blue 3, red 4, green 5, purple 6.
    for (int s : {5, 6, 4, 3}) PressPushSwitch(s);
    EXPECT_EQ(Object(8).y, Object(2).y) << "the prize lies at the height of object 2";
    EXPECT_EQ(Object(8).x, Object(7).x);
    EXPECT_TRUE(gStoryEvents.pushedSwitchOrder.empty());
    EXPECT_EQ(gWorld.fieldEnemies[0].x, monsterX);

    Reload();
    const double prizeY = Object(8).y;
    for (int s : {3, 4, 5, 6}) PressPushSwitch(s);
    EXPECT_EQ(Object(8).y, prizeY);
    EXPECT_EQ(gWorld.fieldEnemies[0].state, 1);
    // It falls out of the ball, walking on as it falls.
    EXPECT_NEAR(gWorld.fieldEnemies[0].x, Object(7).x, 61);
    EXPECT_GT(gWorld.fieldEnemies[0].y, Object(7).y);
    EXPECT_TRUE(gStoryEvents.pushedSwitchOrder.empty());
}

TEST_F(GimmickStages, TheMansionSwitchesRaiseTheirWallsForGood) {
    const struct {
        int area, swtch, wall, flag, x;
    } walls[] = {{9, 3, 2, 18, 1000}, {10, 3, 1, 20, 800}};
    for (const auto& w : walls) {
        SCOPED_TRACE("3-" + std::to_string(w.area));
        Load(3, w.area);
        const double closedY = Object(static_cast<size_t>(w.wall)).y;
        EXPECT_TRUE(Solid(w.x, 350)) << "the wall bars the floor";
        PressPushSwitch(w.swtch);
        EXPECT_EQ(Object(static_cast<size_t>(w.wall)).y, closedY - 180);
        EXPECT_FALSE(Solid(w.x, 350)) << "the player walks under the raised wall";
        EXPECT_EQ(gWorld.objectFlags[w.flag], 1);
        Reload();
        EXPECT_EQ(Object(static_cast<size_t>(w.wall)).y, closedY - 180);
        EXPECT_EQ(Object(static_cast<size_t>(w.swtch)).type, OBJECT_PRESSED_SWITCH);
    }
}

TEST_F(GimmickStages, TheCorridorSwitchesAddTheSleeveBarAndSetThePipeHigh) {
    Load(3, 7);
    const size_t before = gWorld.stageObjects.size();
    PressPushSwitch(0);
    ASSERT_EQ(gWorld.stageObjects.size(), before + 1);
    EXPECT_EQ(gWorld.stageObjects.back().type, OBJECT_SLEEVE_BAR);
    PressPushSwitch(1);
    EXPECT_EQ(Object(2).type, OBJECT_PIPE);
    EXPECT_EQ(Object(2).y, 250);
    EXPECT_TRUE(Solid(static_cast<int>(Object(2).x), 200)) << "the raised pipe can be stood on";
}

TEST_F(GimmickStages, TheShaftSwitchDropsTheShelvedItemOntoTheLedge) {
    Load(3, 4);
    ASSERT_FALSE(gWorld.lyingItems.empty());
    EXPECT_EQ(gWorld.lyingItems[0].flagIndex, 22);
    PressPushSwitch(2);
    EXPECT_EQ(gWorld.lyingItems[0].y, 546);
    EXPECT_EQ(gWorld.objectFlags[11], 1);
    // The ledge it lands on, in the view the switch pans to.
    EXPECT_LT(gWorld.lyingItems[0].x, 640);
    EXPECT_TRUE(Solid(static_cast<int>(gWorld.lyingItems[0].x), 590));
}

}  // namespace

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

TEST_F(GimmickStages, TheMansionLeversTurnTheirPairsIntoOneClimbToTheHighLedge) {
    Load(3, 11);
    // The platforms' centres, every one at y 170: rising, a bar's low block
    // is 100 px left and 100 px down of it; falling, 100 px right and down.
    const int xs[] = {1000, 1250, 1500, 1750, 2000, 2250};
    auto rising = [](int x) { return Solid(x - 100, 270) && Solid(x + 100, 70) && !Solid(x - 100, 70); };
    auto falling = [](int x) { return Solid(x - 100, 70) && Solid(x + 100, 270) && !Solid(x + 100, 70); };
    const bool risingAtFirst[] = {false, false, true, false, true, false};
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE("platform " + std::to_string(k + 7));
        EXPECT_EQ(Object(k + 7).type, OBJECT_ROTATING_PLATFORM);
        EXPECT_EQ(rising(xs[k]), risingAtFirst[k]);
        EXPECT_EQ(falling(xs[k]), !risingAtFirst[k]);
    }
    PullLever(6);   // the fifth lever turns the first and the last platform
    PullLever(2);   // the first, the second and the fourth
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE("platform " + std::to_string(k + 7));
        EXPECT_EQ(Object(k + 7).param, 0);
        EXPECT_TRUE(rising(xs[k]));
    }
    // One stair from the step beside the levers to the ledge with the badge.
    EXPECT_TRUE(Solid(850, 325)) << "the step";
    EXPECT_TRUE(Solid(2330, 50)) << "the last platform's top block";
    EXPECT_TRUE(Solid(2400, 50)) << "the high ledge beside it";
    ASSERT_FALSE(gWorld.lyingItems.empty());
    EXPECT_GT(gWorld.lyingItems[0].x, 2375);
    EXPECT_LT(gWorld.lyingItems[0].y, 45);
    // The floor under the bars stays free whichever way they lie.
    for (int x = 900; x < 2350; x += 25) EXPECT_FALSE(Solid(x, 300)) << x;
}

TEST_F(GimmickStages, TheSluiceLeversSlideTheGalleryWallsRightAndBack) {
    Load(4, 8);
    const struct {
        size_t index;
        int x;
    } walls[] = {{3, 820}, {5, 860}, {11, 1030}, {13, 1140}};
    // Closed: the first wall bars the gallery just past its lever.
    EXPECT_TRUE(Solid(820, 200));
    EXPECT_FALSE(Solid(900, 200));
    PullLever(9);   // from the floor below
    EXPECT_EQ(Object(9).param, 1);
    for (const auto& w : walls) EXPECT_EQ(Object(w.index).x, w.x + 210) << "wall " << w.index;
    EXPECT_FALSE(Solid(820, 200)) << "the gallery is open to the blocks behind the first wall";
    EXPECT_FALSE(Solid(900, 200));
    EXPECT_TRUE(Solid(1030, 200));
    EXPECT_TRUE(Solid(1240, 200));
    EXPECT_TRUE(Solid(900, 255)) << "the gallery's floor is kept";
    PullLever(7);   // from the gallery
    EXPECT_EQ(Object(9).param, 0);
    for (const auto& w : walls) EXPECT_EQ(Object(w.index).x, w.x) << "wall " << w.index;
    EXPECT_TRUE(Solid(820, 200));
    EXPECT_FALSE(Solid(1240, 200));
    EXPECT_TRUE(Solid(1270, 200)) << "the wall at the gallery's end never moves";
}

TEST_F(GimmickStages, PushSwitchesRaiseTheirGatesForGood) {
    const struct {
        int world, area;
        size_t swtch, gate;
        int switchFlag, gateFlag, floor;
    } rows[] = {
        {4, 13, 1, 2, 4, 102, 399}, {4, 4, 3, 1, 8, 100, 402}, {4, 11, 3, 1, 77, 101, 402},
        {5, 5, 2, 3, 5, 103, 349},  {5, 8, 2, 9, 37, 104, 349},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.world) + "-" + std::to_string(r.area));
        Load(r.world, r.area);
        const double closedY = Object(r.gate).y;
        const int x = static_cast<int>(Object(r.gate).x);
        EXPECT_TRUE(Solid(x, r.floor - 1));
        EXPECT_TRUE(Solid(x, r.floor - 119));
        PressPushSwitch(static_cast<int>(r.swtch));
        EXPECT_EQ(Object(r.gate).y, closedY - 120);
        EXPECT_FALSE(Solid(x, r.floor - 1)) << "the way under the gate is open";
        EXPECT_FALSE(Solid(x, r.floor - 119));
        EXPECT_EQ(gWorld.objectFlags[r.switchFlag], 1);
        EXPECT_EQ(gWorld.objectFlags[r.gateFlag], 1);
        Reload();
        EXPECT_EQ(Object(r.gate).y, closedY - 120);
        EXPECT_FALSE(Solid(x, r.floor - 60));
        EXPECT_EQ(Object(r.swtch).type, OBJECT_PRESSED_SWITCH);
    }
}

TEST_F(GimmickStages, TheFarSwitchOpensTheGateOfTheRoomNextDoor) {
    Load(5, 10);
    const double closedY = Object(2).y;
    EXPECT_TRUE(Solid(1040, 350));
    Load(5, 11);
    // The rumble, then its notice until A.
    std::vector<uint32_t> pads(70, 0u);
    pads.insert(pads.end(), {BUTTON_A, BUTTON_A, BUTTON_A});
    ScriptFromNow(pads);
    PressPushSwitch(3);
    EXPECT_EQ(gWorld.objectFlags[58], 1);
    EXPECT_EQ(gWorld.objectFlags[59], 1);
    Load(5, 10);
    EXPECT_EQ(Object(2).y, closedY - 120);
    EXPECT_FALSE(Solid(1040, 350));
}

// Holds a mended fault: erasing the burnt screen would move every later
// object down an index; it is marked removed instead.
TEST_F(GimmickStages, ABurntScreenStaysGoneAndTheObjectsAfterItKeepTheirPlaces) {
    Load(4, 7);
    ASSERT_EQ(Object(9).type, OBJECT_PAPER_OBSTACLE);
    BurnObstacle(9);
    EXPECT_EQ(gWorld.objectFlags[106], 1);
    Reload();
    EXPECT_EQ(Object(9).type, OBJECT_REMOVED);
    EXPECT_EQ(Object(8).type, OBJECT_PIPE) << "the pipe the warp table names keeps its index";
}

}  // namespace

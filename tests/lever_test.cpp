// The lever: what it moves in each world, the rotating platforms' grid
// rewrite and the sluice walls' slides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exploration/exploration.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_graphics.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr int FLOOR = 440;
constexpr double LEVER_X = 300, LEVER_Y = 300;

class Lever : public FieldTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gWorld.gravity = 1.5f;
        MakeBlankStage(1600, 480);
        SolidFloor(FLOOR);
        gView.playerFrames[PLAYER_FRAMES_STANDING] = {CreateBlankImage(64, 90)};  // half height 45
        SetGamePathObserver([this](const std::string& path, bool) {
            const std::string prefix = ".\\SE\\";
            if (path.rfind(prefix, 0) == 0) sounds_.push_back(path.substr(prefix.size()));
        });
    }
    void TearDown() override {
        SetGamePathObserver(nullptr);
        gView.playerFrames[PLAYER_FRAMES_STANDING].clear();
        FieldTest::TearDown();
    }

    static StageObject& AddObject(StageObjectType type, double x, double y, int halfWidth, int halfHeight) {
        StageObject o;
        o.type = type;
        o.x = x;
        o.y = y;
        o.halfWidth = halfWidth;
        o.halfHeight = halfHeight;
        gWorld.stageObjects.push_back(o);
        return gWorld.stageObjects.back();
    }
    // Signboards far off the player's way, holding places in the list.
    static void AddFillersUpTo(size_t count) {
        while (gWorld.stageObjects.size() < count) AddObject(OBJECT_SIGNBOARD, 1500, 100, 0, 0);
    }

    // The lever as object 0, and the player just under it on the floor,
    // rising a little, so that the lever's bounce ends within a few frames.
    static void AddLever(int flagIndex) {
        AddObject(OBJECT_LEVER, LEVER_X, LEVER_Y, 25, 25).flagIndex = flagIndex;
        gPlayerState.x = LEVER_X;
        gPlayerState.y = FLOOR - 45 - 11;
        gPlayerState.vy = -1.5;
        gWorld.airborne = 1;
    }

    // The mansion's platforms: objects 7 to 12, one every 260 px along
    // y 200, resting alternately rising (param 0) and falling (param 1),
    // their bars stamped into the grid as a stage load does.
    static constexpr double PLATFORM_Y = 200;
    static double PlatformX(int index) { return 130 + 260 * (index - 7); }
    static void BuildMansion(int leverFlag) {
        gWorld.world = WORLD_BAMBOO;
        gWorld.area = 7;
        AddLever(leverFlag);
        AddFillersUpTo(7);
        for (int i = 7; i <= 12; ++i)
            AddObject(OBJECT_ROTATING_PLATFORM, PlatformX(i), PLATFORM_Y, 25, 25).param = i % 2 == 0 ? 1 : 0;
        for (const StageObject& o : gWorld.stageObjects) StampObjectIntoGrid(o, gWorld.grid);
    }

    // Pulls the lever (object 0) with a frame cap, so that a loop that
    // never ends fails instead of hanging; returns the frames it took.
    int Pull() {
        const int start = game_.Frame();
        game_.CloseAtFrame(start + 1000);
        PullLever(0);
        EXPECT_EQ(PumpWindowMessages(), 0) << "ended by itself, not by the window";
        return game_.Frame() - start;
    }

    static std::vector<int> Params() {
        std::vector<int> params;
        for (const StageObject& o : gWorld.stageObjects) params.push_back(o.param);
        return params;
    }
    static std::vector<uint8_t> GridCells() {
        const CollisionGrid& g = gWorld.grid;
        std::vector<uint8_t> cells(static_cast<size_t>(g.Width()) * static_cast<size_t>(g.Height()));
        uint8_t* cell = cells.data();
        for (int x = 0; x < g.Width(); ++x)
            for (int y = 0; y < g.Height(); ++y) *cell++ = g.At(x, y);
        return cells;
    }
    static int Solid(int x, int y) { return gWorld.grid.At(x, y); }

    std::vector<std::string> sounds_;  // effect files asked for, in order
};

TEST_F(Lever, TheMansionLeverTurnsThePairItsFlagNamesAndNothingElse) {
    struct Case {
        const char* name;
        Place place;
        int leverFlag;
        std::vector<int> turned;   // platform indices that end in the other orientation
        std::vector<std::string> sounds;
    } cases[] = {
        {"flag 0", {WORLD_BAMBOO, 7}, 0, {8, 10}, {"Switch.wav", "Goro.wav"}},
        {"flag 1", {WORLD_BAMBOO, 7}, 1, {8, 9}, {"Switch.wav", "Goro.wav"}},
        {"flag 2", {WORLD_BAMBOO, 7}, 2, {7, 10}, {"Switch.wav", "Goro.wav"}},
        {"flag 3", {WORLD_BAMBOO, 7}, 3, {11, 12}, {"Switch.wav", "Goro.wav"}},
        {"flag 4", {WORLD_BAMBOO, 7}, 4, {7, 12}, {"Switch.wav", "Goro.wav"}},
        {"flag 5 turns nothing", {WORLD_BAMBOO, 7}, 5, {}, {"Switch.wav"}},
        {"a negative flag turns nothing", {WORLD_BAMBOO, 7}, -1, {}, {"Switch.wav"}},
        {"another world only bounces", {WORLD_FOREST, 7}, 0, {}, {"Switch.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gWorld.stageObjects.clear();
        MakeBlankStage(1600, 480);
        SolidFloor(FLOOR);
        BuildMansion(c.leverFlag);
        gWorld.world = c.place.world;
        gWorld.area = c.place.area;
        std::vector<int> expected = Params();
        for (int i : c.turned) expected[static_cast<size_t>(i)] = 1 - expected[static_cast<size_t>(i)];
        const std::vector<uint8_t> gridBefore = c.turned.empty() ? GridCells() : std::vector<uint8_t>{};
        const int cameraX = gWorld.cameraX;
        sounds_.clear();

        const int frames = Pull();
        EXPECT_EQ(Params(), expected);
        EXPECT_EQ(sounds_, c.sounds);
        EXPECT_EQ(gWorld.cameraX, cameraX) << "the shake ends where it began";
        if (c.turned.empty()) {
            EXPECT_LT(frames, 20) << "only the bounce";
            EXPECT_TRUE(GridCells() == gridBefore) << "the grid is untouched";
        } else {
            EXPECT_GE(frames, 60) << "the quarter turn takes 60 frames";
        }
        EXPECT_EQ(gWorld.stageObjects[0].y, LEVER_Y) << "the lever is back after its bounce";
    }
}

TEST_F(Lever, ATurnRewritesOnlyTheTurningBarsAndTwoTurnsPutThemBack) {
    BuildMansion(3);   // platforms 11 (rising) and 12 (falling)
    const int x = static_cast<int>(PlatformX(11)), y = static_cast<int>(PLATFORM_Y);
    // Terrain inside the square around platform 11's centre but on neither
    // of its bars, and a wall under platform 12, outside its bars too.
    FillSolid(x + 90, y + 10, x + 110, y + 30);
    const int x12 = static_cast<int>(PlatformX(12));
    FillSolid(x12 + 20, y - 120, x12 + 70, y - 80);
    const std::vector<uint8_t> before = GridCells();

    Pull();
    ASSERT_EQ(gWorld.stageObjects[11].param, 1);
    ASSERT_EQ(gWorld.stageObjects[12].param, 0);
    struct Cell {
        const char* what;
        int dx, dy;      // from platform 11's centre
        int solid;
    } cells[] = {
        {"new bar, top-left block's top-left cell", -125, -125, 1},
        {"new bar, top-left block's last cell", -76, -76, 1},
        {"just right of the top-left block", -75, -100, 0},
        {"new bar, centre", 0, 0, 1},
        {"new bar, bottom-right block", 100, 100, 1},
        {"old bar, bottom-left block", -100, 100, 0},
        {"old bar, top-right block", 100, -100, 0},
        {"old bar, inner block", 50, -50, 0},
        {"unrelated terrain in the square", 100, 20, 1},
    };
    for (const Cell& c : cells) EXPECT_EQ(Solid(x + c.dx, y + c.dy), c.solid) << c.what;
    EXPECT_EQ(Solid(x12 + 45, y - 100), 1) << "the wall beside platform 12's old bar stays";
    EXPECT_EQ(Solid(x12 + 100, y + 100), 0) << "platform 12's old bar is gone";
    EXPECT_EQ(Solid(x12 + 100, y - 100), 1) << "platform 12's new bar";
    EXPECT_EQ(Solid(PlatformX(10) + 100, y + 100), 1) << "platform 10 did not turn";

    Pull();
    EXPECT_EQ(gWorld.stageObjects[11].param, 0);
    EXPECT_EQ(gWorld.stageObjects[12].param, 1);
    EXPECT_TRUE(GridCells() == before) << "two turns leave the grid as it was";
}

TEST_F(Lever, APlatformAtTheStageEdgeOrMissingIsHandledAndAClosedWindowStillRests) {
    BuildMansion(3);
    // Platform 11 in the top-left corner, its bar half off the stage;
    // platform 12 missing from the list.
    gWorld.stageObjects.resize(12);
    StageObject& corner = gWorld.stageObjects[11];
    corner.x = 60;
    corner.y = 60;
    corner.param = 1;   // falling: blocks at (-40, -40), (10, 10), ...
    MakeBlankStage(1600, 480);
    SolidFloor(FLOOR);
    StampObjectIntoGrid(corner, gWorld.grid);
    ASSERT_EQ(Solid(0, 0), 1);

    const int start = game_.Frame();
    game_.CloseAtFrame(start + 30);   // well inside the turn
    PullLever(0);
    EXPECT_EQ(corner.param, 0) << "rests in its new orientation";
    EXPECT_EQ(Solid(0, 0), 0) << "old block (10, 10) cleared";
    EXPECT_EQ(Solid(34, 134), 1) << "new block (10, 110) stamped";
    EXPECT_EQ(Solid(35, 110), 0) << "a block is [X - w, X + w) wide";
    EXPECT_EQ(Solid(160, 160), 0) << "old block (110, 110) cleared";
    EXPECT_EQ(Solid(110, 10), 1) << "new block (110, 10) stamped";
}

TEST_F(Lever, TheSluiceWallsSlideRightThenLeftAndWallThreeStopsAtItsMark) {
    gWorld.world = WORLD_UNDERGROUND;
    gWorld.area = AREA_SLUICE_ROOM;
    AddLever(0);
    AddFillersUpTo(14);
    const double startX[] = {0, 0, 0, 400, 0, 700, 0, 0, 0, 0, 0, 1000, 0, 1300};
    for (int i : {3, 5, 11, 13}) {
        StageObject& wall = gWorld.stageObjects[static_cast<size_t>(i)];
        wall = StageObject{};
        wall.type = OBJECT_WALL;
        wall.x = startX[i];
        wall.y = 200;
        wall.halfWidth = 15;
        wall.halfHeight = 100;
        StampObjectIntoGrid(wall, gWorld.grid);
    }
    StageObject& direction = gWorld.stageObjects[9];
    direction.param = 0;
    auto wallX = [](int i) { return gWorld.stageObjects[static_cast<size_t>(i)].x; };

    Pull();
    EXPECT_EQ(direction.param, 1);
    EXPECT_EQ(wallX(3), 610);
    EXPECT_EQ(wallX(5), 910);
    EXPECT_EQ(wallX(11), 1210);
    EXPECT_EQ(wallX(13), 1510);
    EXPECT_EQ(Solid(700, 200), 0) << "the old box is cleared";
    EXPECT_EQ(Solid(895, 101), 1) << "the new box is [x - 15, x + 15) x [y - 100, y + 100)";
    EXPECT_EQ(Solid(894, 200), 0);
    EXPECT_EQ(Solid(1524, 299), 1);
    EXPECT_EQ(Solid(1525, 200), 0);
    EXPECT_EQ(Solid(1524, 300), 0);
    EXPECT_EQ(Solid(610, 200), 1) << "wall 3 took part";

    Pull();
    EXPECT_EQ(direction.param, 0);
    EXPECT_EQ(wallX(3), 400);
    EXPECT_EQ(wallX(5), 700);
    EXPECT_EQ(wallX(11), 1000);
    EXPECT_EQ(wallX(13), 1300);
    EXPECT_EQ(Solid(910, 200), 0);
    EXPECT_EQ(Solid(700, 200), 1);

    // Wall 3 starting at 420 going left: 28 steps of 3.5 bring it to 322,
    // and there it stays, out of the grid, while the others go on.
    StageObject& wall3 = gWorld.stageObjects[3];
    gWorld.grid.Fill(385, 100, 415, 300, 0);
    wall3.x = 420;
    StampObjectIntoGrid(wall3, gWorld.grid);
    direction.param = 1;
    Pull();
    EXPECT_EQ(wallX(3), 322);
    EXPECT_EQ(wallX(5), 490);
    EXPECT_EQ(Solid(420, 200), 0);
    EXPECT_EQ(Solid(322, 200), 0) << "a wall at its stop is no longer stamped";
    Pull();
    EXPECT_EQ(wallX(3), 322) << "at its stop it never moves again";
    EXPECT_EQ(wallX(5), 700);
}

TEST_F(Lever, ASluiceRoomShortOfObjectsSlidesTheWallsItHas) {
    gWorld.world = WORLD_UNDERGROUND;
    gWorld.area = AREA_SLUICE_ROOM;
    AddLever(0);
    AddFillersUpTo(10);   // no walls 11 and 13
    gWorld.stageObjects[5].x = 600;
    gWorld.stageObjects[9].param = 1;
    Pull();
    EXPECT_EQ(gWorld.stageObjects[5].x, 390);
    EXPECT_EQ(gWorld.stageObjects[9].param, 0);

    // Without the direction object nothing slides at all.
    gWorld.stageObjects.resize(9);
    sounds_.clear();
    Pull();
    EXPECT_EQ(gWorld.stageObjects[5].x, 390);
    EXPECT_EQ(sounds_, std::vector<std::string>{"Switch.wav"});
}

TEST_F(Lever, ElsewhereUndergroundTheLeverLeavesPlatformsAndWallsAlone) {
    // The water's own rise and fall is the water gimmick's (ToggleWaterFlow);
    // here the lever must neither turn platforms nor slide walls.  The pad
    // presses A now and then, so that the water's notice, which waits for
    // A, ends too.
    std::vector<uint32_t> pad(400, 0);
    for (size_t f = 100; f < pad.size(); f += 2) pad[f] = BUTTON_A;
    game_.ScriptPad(pad);
    gConfig.buttonA = BUTTON_A;
    BuildMansion(0);
    gWorld.world = WORLD_UNDERGROUND;
    gWorld.area = 5;
    const std::vector<int> params = Params();
    const double x5 = gWorld.stageObjects[5].x, x11 = gWorld.stageObjects[11].x;
    Pull();
    EXPECT_EQ(Params(), params) << "no platform turned, the sluice's direction kept";
    EXPECT_EQ(gWorld.stageObjects[5].x, x5);
    EXPECT_EQ(gWorld.stageObjects[11].x, x11);
    ASSERT_FALSE(sounds_.empty());
    EXPECT_EQ(sounds_.front(), "Switch.wav");
}

}  // namespace

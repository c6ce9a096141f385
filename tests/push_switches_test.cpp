// The push switches: the pressed switch, its twelve cases, and the colour
// order of the prize-ball room.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exploration/exploration.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "harness/gimmick_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

// Objects: 0 the switch (box [80, 120) x [680, 720)); 1, 2, 3 and 9 the
// things the cases move; the rest plain blocks.  Lying item 0 at (600, 100).
class PushSwitches : public GimmickTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GimmickTest::SetUp());
        gWorld.world = WORLD_UNDER_VILLAGE;
        gWorld.area = 2;
        gWorld.cameraX = 200;
        gWorld.cameraY = 100;
    }

    static void BuildRoom(int flagIndex, int colour = 0) {
        AddObject(OBJECT_PUSH_SWITCH, 100, 700, 20, 20, colour, flagIndex);
        AddObject(OBJECT_LATTICE, 500, 400, 30, 100, 0, 101);   // box [470, 530) x [300, 500)
        AddObject(OBJECT_LATTICE, 800, 500, 30, 100, 0, 102);   // box [770, 830) x [400, 600)
        AddObject(OBJECT_LATTICE, 1100, 400, 30, 60, 0, 103);   // box [1070, 1130) x [340, 460)
        PadObjectsTo(9);
        AddObject(OBJECT_LATTICE, 1300, 300, 20, 20, 0, 109);   // box [1280, 1320) x [280, 320)
        LyingItem item;
        item.x = 600;
        item.y = 100;
        gWorld.lyingItems.push_back(item);
    }

    // The switch pressed: pressed type, its box free.
    static void ExpectPressed(const char* name) {
        EXPECT_EQ(gWorld.stageObjects[0].type, OBJECT_PRESSED_SWITCH) << name;
        EXPECT_EQ(SolidIn(80, 680, 120, 720), 0) << name;
    }
};

TEST_F(PushSwitches, APressedSwitchShowsItsOwnColourAndSetsItsFlag) {
    struct Case {
        int colour;
        const char* wantPicture;
    };
    const Case cases[] = {
        {0, "Switch-Blue-Push.png"},
        {1, "Switch-Red-Push.png"},
        {2, "Switch-Green-Push.png"},
        {3, "Switch-Purple-Push.png"},
    };
    for (const Case& c : cases) {
        gWorld.stageObjects.clear();
        MakeBlankStage(1600, 800);
        gWorld.objectFlags[90] = 0;
        AddObject(OBJECT_PUSH_SWITCH, 100, 700, 20, 20, c.colour, 90);   // 90: no case
        asked_.clear();
        const int start = game_.Frame();
        PressPushSwitch(0);
        const std::string name = c.wantPicture;
        ExpectPressed(name.c_str());
        EXPECT_EQ(AskedAmong({"Switch-Blue-Push.png", "Switch-Red-Push.png", "Switch-Green-Push.png",
                              "Switch-Purple-Push.png"}),
                  std::vector<std::string>{c.wantPicture});
        EXPECT_TRUE(Asked(SWITCH_WAV)) << name;
        EXPECT_EQ(gWorld.objectFlags[90], 1) << name;
        EXPECT_EQ(game_.Frame(), start) << name;   // nothing to animate
        EXPECT_TRUE(gStoryEvents.pushedSwitchOrder.empty()) << name;
    }
}

TEST_F(PushSwitches, EachCaseLeavesItsRoomAsItShould) {
    struct Rect {
        int x0, y0, x1, y1;
        bool solid;   // every cell solid, or every cell free
    };
    struct Case {
        int flagIndex;
        int movedObject;       // -1 none
        double wantY;          // its y at the end
        std::vector<int> wantFlags;   // object flags set besides the switch's own
        std::vector<Rect> cells;
        int wantCameraX, wantCameraY;
        int wantFrames;
    };
    const Case cases[] = {
        // Object 2 rises 120 px from its freed box.
        {4, 2, 380, {102}, {{770, 400, 830, 600, false}, {770, 280, 830, 400, false}}, 200, 100, 60},
        // The pan to the right edge (steps 12.67, -2.67, truncated), then object 3 rises.
        {5, 3, 280, {103}, {{1070, 340, 1130, 460, false}}, 920, -53, 120},
        {8, 1, 280, {101}, {{470, 300, 530, 500, false}}, 200, 100, 60},
        // The lying item drops to 546; the pan to the left edge at 306 (steps -3.33, 3.43), 30 still frames.
        {11, -1, 0, {}, {{470, 300, 530, 500, true}, {770, 400, 830, 600, true}}, -30, 280, 90},
        // A sleeve bar at (295, 60) and 60 still frames.
        {13, -1, 0, {}, {{277, 42, 313, 78, true}, {276, 42, 277, 78, false}, {313, 42, 314, 78, false}}, 200, 100,
         60},
        // Object 2 is put at 250; the upper half of its box there is stamped, its old box left.
        {14, 2, 250, {}, {{770, 150, 830, 250, true}, {770, 250, 830, 400, false}, {770, 400, 830, 600, true}}, 440,
         100, 90},
        // The bottom 180 rows freed, 180 px of rise.
        {18, 2, 320, {}, {{770, 420, 830, 600, false}, {770, 400, 830, 420, true}}, 200, 100, 60},
        {20, 1, 220, {}, {{470, 320, 530, 500, false}, {470, 300, 530, 320, true}}, 200, 100, 60},
        // The pan to the right edge in 30 steps of 25.33, then object 9 rises; objects 2 and 9 flagged.
        {37, 9, 180, {102, 109}, {{1280, 280, 1320, 320, false}, {770, 400, 830, 600, true}}, 950, 100, 90},
        {77, 1, 280, {101}, {{470, 300, 530, 500, false}}, 200, 100, 60},
        // Outside the prize-ball room no colour is recorded, so the prize ball does nothing.
        {24, -1, 0, {}, {{770, 400, 830, 600, true}}, 200, 100, 0},
    };
    for (const Case& c : cases) {
        gWorld = GameWorld();
        gWorld.world = WORLD_UNDER_VILLAGE;
        gWorld.area = 2;
        gWorld.cameraX = 200;
        gWorld.cameraY = 100;
        MakeBlankStage(1600, 800);
        BuildRoom(c.flagIndex);
        const size_t objectsBefore = gWorld.stageObjects.size();
        asked_.clear();
        const int start = game_.Frame();
        PressPushSwitch(0);
        const std::string name = "flag index " + std::to_string(c.flagIndex);
        ExpectPressed(name.c_str());
        EXPECT_EQ(gWorld.objectFlags[c.flagIndex], 1) << name;
        if (c.movedObject >= 0) {
            EXPECT_DOUBLE_EQ(gWorld.stageObjects[static_cast<size_t>(c.movedObject)].y, c.wantY) << name;
        }
        for (int flag : {101, 102, 103, 109}) {
            const bool want = std::find(c.wantFlags.begin(), c.wantFlags.end(), flag) != c.wantFlags.end();
            EXPECT_EQ(gWorld.objectFlags[flag], want ? 1 : 0) << name << ", flag " << flag;
        }
        for (const Rect& r : c.cells)
            EXPECT_EQ(SolidIn(r.x0, r.y0, r.x1, r.y1), r.solid ? Area(r.x0, r.y0, r.x1, r.y1) : 0)
                << name << ", cells from (" << r.x0 << ", " << r.y0 << ")";
        EXPECT_EQ(gWorld.cameraX, c.wantCameraX) << name;
        EXPECT_EQ(gWorld.cameraY, c.wantCameraY) << name;
        EXPECT_EQ(game_.Frame() - start, c.wantFrames) << name;
        EXPECT_DOUBLE_EQ(gWorld.lyingItems[0].y, c.flagIndex == 11 ? 546 : 100) << name;
        if (c.flagIndex == 13) {
            ASSERT_EQ(gWorld.stageObjects.size(), objectsBefore + 1) << name;
            const StageObject& bar = gWorld.stageObjects.back();
            EXPECT_EQ(bar.type, OBJECT_SLEEVE_BAR);
            EXPECT_DOUBLE_EQ(bar.x, 295);
            EXPECT_DOUBLE_EQ(bar.y, 60);
            EXPECT_EQ(bar.halfWidth, 18);
            EXPECT_EQ(bar.halfHeight, 18);
            EXPECT_EQ(bar.flagIndex, 0);
            EXPECT_TRUE(Asked("Sode-Bar.png"));
        } else {
            EXPECT_EQ(gWorld.stageObjects.size(), objectsBefore) << name;
        }
    }
}

TEST_F(PushSwitches, TheFarMechanismCaseSetsFlag59AfterItsNotice) {
    BuildRoom(58);
    const int start = game_.Frame();
    game_.ScriptPad(std::vector<uint32_t>(static_cast<size_t>(start + 75), 0u));
    game_.HoldPad(BUTTON_A, 3);
    PressPushSwitch(0);
    ExpectPressed("far mechanism");
    EXPECT_EQ(gWorld.objectFlags[58], 1);
    EXPECT_EQ(gWorld.objectFlags[59], 1);
    EXPECT_EQ(game_.Frame() - start, 75);
}

TEST_F(PushSwitches, CasesOnAStageWithoutTheirObjectsOnlyPressTheSwitch) {
    for (int flagIndex : {4, 5, 8, 11, 14, 18, 20, 24, 37, 77}) {
        gWorld.stageObjects.clear();
        gWorld.lyingItems.clear();
        gWorld.fieldEnemies.clear();
        MakeBlankStage(1600, 800);
        gWorld.world = WORLD_UNDERGROUND;
        gWorld.area = AREA_PRIZE_BALL;
        gStoryEvents.pushedSwitchOrder = {2, 3, 1};
        AddObject(OBJECT_PUSH_SWITCH, 100, 700, 20, 20, 0, flagIndex);
        PressPushSwitch(0);
        const std::string name = "flag index " + std::to_string(flagIndex);
        ExpectPressed(name.c_str());
        ASSERT_EQ(gWorld.stageObjects.size(), 1u) << name;
    }
    PressPushSwitch(3);   // no such switch
    PressPushSwitch(-1);
}

// ---------------------------------------------------------------------------
// The prize ball
// ---------------------------------------------------------------------------
// The room: switches 0, 1, 3, 4, 5 (flag index 24; blue, red, green,
// purple, blue), object 2 the floor height (y 600), 7 the ball at
// (800, 200), 8 the prize in it; field enemy 0 the hidden monster; the ground solid from 650.
class PrizeBall : public PushSwitches {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PushSwitches::SetUp());
        gWorld.world = WORLD_UNDERGROUND;
        gWorld.area = AREA_PRIZE_BALL;
        gWorld.gravity = 1.5f;
        SolidFloor(650);
        const int colours[] = {0, 1, -1, 2, 3, 0};
        for (int i = 0; i < 6; ++i) {
            if (i == 2) AddObject(OBJECT_EMPTY_BLOCK, 1400, 600, 10, 10);
            else AddObject(OBJECT_PUSH_SWITCH, 200.0 + 100 * i, 500, 20, 20, colours[i], 24);
        }
        PadObjectsTo(7);
        AddObject(OBJECT_PAPER_BALL, 800, 200, 40, 40);
        AddObject(OBJECT_EMPTY_BLOCK, 800, 200, 15, 15);
        monsterPicture_ = FlatPicture(40, 40, 0x00FF00);
        gView.enemyFrames[28 * ENEMY_LISTS_EACH] = {monsterPicture_};
        FieldEnemy monster;
        monster.kind = 28;
        monster.state = 0;
        monster.x = 1500;
        monster.y = 100;
        monster.vx = 0;
        gWorld.fieldEnemies.push_back(monster);
        gWorld.fieldEnemyCount = 1;
    }
    void TearDown() override {
        gView.enemyFrames[28 * ENEMY_LISTS_EACH].clear();
        PushSwitches::TearDown();
    }

    // Switch objects by colour: blue 0, red 1, green 3, purple 4 (5 is a
    // second blue).
    static int SwitchOf(int colour) { return colour == 0 ? 0 : colour == 1 ? 1 : colour + 1; }
    void Press(std::initializer_list<int> colours) {
        for (int colour : colours) PressPushSwitch(SwitchOf(colour));
    }

    int monsterPicture_ = 0;
};

TEST_F(PrizeBall, TheRightOrderDropsThePrizeOntoTheFloorHeight) {
    Press({2, 3, 1});
    EXPECT_EQ(gStoryEvents.pushedSwitchOrder, (std::vector<int>{2, 3, 1}));
    EXPECT_FALSE(Asked(".\\SE\\Drumroll.wav"));   // three colours: nothing yet
    const int start = game_.Frame();
    Press({0});
    // Pan 30, wait 150, the fall 60.
    EXPECT_EQ(game_.Frame() - start, 240);
    EXPECT_TRUE(Asked(".\\SE\\Drumroll.wav"));
    EXPECT_DOUBLE_EQ(gWorld.stageObjects[8].y, 600);
    EXPECT_EQ(AskedAmong({"Kusudama1.png", "Kusudama2.png"}), std::vector<std::string>{"Kusudama2.png"});
    EXPECT_TRUE(gStoryEvents.pushedSwitchOrder.empty());
    EXPECT_EQ(gWorld.fieldEnemies[0].state, 0);
    // No switch of the room keeps a flag, and the camera stays where the pan took it.
    EXPECT_EQ(gWorld.objectFlags[24], 0);
    EXPECT_EQ(gWorld.cameraX, 470);   // 30 steps of 9.33, truncated to 9
    EXPECT_EQ(gWorld.cameraY, 40);    // 30 steps of -1.33, truncated to -2
}

TEST_F(PrizeBall, AWrongOrderDropsTheMonsterAndClosesTheBall) {
    Press({0, 1, 2, 3});
    EXPECT_TRUE(gStoryEvents.pushedSwitchOrder.empty());
    EXPECT_DOUBLE_EQ(gWorld.stageObjects[8].y, 200);
    EXPECT_EQ(AskedAmong({"Kusudama1.png", "Kusudama2.png"}),
              (std::vector<std::string>{"Kusudama2.png", "Kusudama1.png"}));
    const FieldEnemy& monster = gWorld.fieldEnemies[0];
    EXPECT_EQ(monster.state, 1);
    EXPECT_DOUBLE_EQ(monster.x, 800);
    EXPECT_NEAR(monster.y, 630, 1);   // fallen from 220 onto the ground
    EXPECT_EQ(gSoundBank.oneShot, 0);   // the drum roll stopped
}

TEST_F(PrizeBall, MoreThanFourColoursOnlyPlayTheDrumRoll) {
    gStoryEvents.pushedSwitchOrder = {2, 3, 1, 0};   // recorded, the ball not yet struck
    const int start = game_.Frame();
    Press({0});
    EXPECT_EQ(game_.Frame() - start, 180);   // pan 30, wait 150
    EXPECT_EQ(gStoryEvents.pushedSwitchOrder, (std::vector<int>{2, 3, 1, 0, 0}));
    EXPECT_TRUE(Asked(".\\SE\\Drumroll.wav"));
    EXPECT_TRUE(AskedAmong({"Kusudama1.png", "Kusudama2.png"}).empty());
    EXPECT_DOUBLE_EQ(gWorld.stageObjects[8].y, 200);
    EXPECT_EQ(gWorld.fieldEnemies[0].state, 0);
}

}  // namespace

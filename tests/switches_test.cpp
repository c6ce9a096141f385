// The field's switches, gates and timers: the dust puff, the gimmick frame's
// coming-back doll, the colour switch with its sliding walls, the timer
// switch and its countdown, the gates and their pans, the water and the
// far mechanism's notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exploration/exploration.h"
#include "exploration/gimmick_frame.h"
#include "field/field_seams.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_objects.h"
#include "harness/gimmick_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// Runs the field's switches, gates, dust puff and returning doll against a small built-up stage
// and checks what they leave behind: object positions, solid grid cells, flags, the camera and the
// number of frames presented. Walls and gates are found by their index among the stage objects, so
// the helpers pad the list before placing one. A slide or a pan presents its own frames inside the
// call, which is why tests compare the frame counter before and after. Objects, flags and camera
// live in the global gWorld, so loops over cases put back what the previous case changed.
class Switches : public GimmickTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GimmickTest::SetUp());
        // A camera away from the origin keeps world and screen coordinates apart, so mixing them
        // up shows. It is also the view that the gate, wall and water tests expect to find again
        // afterwards.
        gWorld.cameraX = 100;
        gWorld.cameraY = 50;
    }
    void TearDown() override {
        // gView is global, so the flat test pictures of the dust puff would otherwise still be
        // there for the next test.
        gView.explosionFrames.clear();
        GimmickTest::TearDown();
    }

    // A place and its world-wide flags as a row sets them.
    static void GoTo(int16_t world, int16_t area) {
        gWorld.world = world;
        gWorld.area = area;
    }
    // A gate at object index `index` (earlier objects padded): box
    // [880, 920) x [300, 400), its flag 70.
    static StageObject& AddGate(size_t index) {
        // Padding counts the objects already present: with the timer switch at 0, AddGate(1) needs
        // no filler, while on an empty stage AddGate(2) gets two.
        PadObjectsTo(index);
        return AddObject(OBJECT_LATTICE, 900, 350, 20, 50, 0, 70);
    }
};

// ---------------------------------------------------------------------------
// The dust puff
// ---------------------------------------------------------------------------
TEST_F(Switches, DustPuffSinksFadesAndStopsAtItsNinthPicture) {
    // Picture i is (255, 25 i, 0), so the green share names the picture.
    gView.explosionFrames.clear();
    // Red is full in each picture, so after drawing on black the red share gives the opacity
    // alone. Green then gives the picture once the opacity is known.
    for (int i = 0; i < 9; ++i) gView.explosionFrames.push_back(FlatPicture(10, 10, 0xFF0000 | (25 * i) << 8));
    struct Case {
        int step;
        int picture;   // which of the nine
        int opacity;
        int sink;      // px below the puff's point
    };
    // The rows follow three rules: the picture is the step held at 8, the opacity is 255 - 8 *
    // step, and the sink is step / 2 in whole pixels. Step 25 gives picture 8, opacity 255 - 200 =
    // 55 and sink 12.
    const Case cases[] = {
        {0, 0, 255, 0}, {3, 3, 231, 1}, {8, 8, 191, 4}, {12, 8, 159, 6}, {25, 8, 55, 12},
    };
    const int sx = 300, sy = 200;   // the point on the screen
    for (const Case& c : cases) {
        ClearDrawTarget();
        // The puff is placed in world coordinates, so the camera is added here to make it land on
        // the chosen screen point.
        DrawDustPuff(sx + gWorld.cameraX, sy + gWorld.cameraY, c.step);
        const uint32_t centre = Rgb(game_.Pixel(sx, sy + c.sink));
        const int r = static_cast<int>(centre >> 16 & 0xFF), g = static_cast<int>(centre >> 8 & 0xFF);
        EXPECT_NEAR(r, c.opacity, 10) << "step " << c.step;
        // Green is scaled by the opacity like red: step 12 shows picture 8, so 200 * 159 / 255
        // gives about 124.
        EXPECT_NEAR(g, 25 * c.picture * c.opacity / 255, 10) << "step " << c.step;
        // Six rows above the sunk top the unsunk puff would still show.
        if (c.sink >= 6) {
            // The sunk 10 px picture starts 5 rows above its centre, and this reads 2 rows higher.
            // With a sink of 6 that is row 199, which a puff still centred on row 200 would cover.
            EXPECT_EQ(Rgb(game_.Pixel(sx, sy + c.sink - 5 - 2)), 0u) << "step " << c.step;
        }
    }
    // From step 32 on nothing shows.
    ClearDrawTarget();
    // At step 32 the opacity formula gives 255 - 256, below zero. The pixel read below is where
    // the sink would have brought the centre, 32 / 2 = 16 rows down.
    DrawDustPuff(sx + gWorld.cameraX, sy + gWorld.cameraY, 32);
    EXPECT_EQ(Rgb(game_.Pixel(sx, sy + 16)), 0u);
}

// ---------------------------------------------------------------------------
// The gimmick frame's coming-back doll
// ---------------------------------------------------------------------------
TEST_F(Switches, ComingBackDollTurnsAboveTheViewAndLandsBesideThePlayer) {
    // One frame is run for each row. The move comes before the turn is judged: from -345 the doll
    // first goes to -357, which is past -350, and only then gets its new speed and the player's x.
    struct Case {
        const char* name;
        DollTurn turn;
        double y, vy;
        double wantY, wantVy, wantX;
        uint8_t wantState;
        int wantDust;
    };
    // Camera y 50: the doll turns above y -350; the player stands at (640, 400).
    const Case cases[] = {
        {"rising in sight", DollTurn::WHILE_RISING, 0, -12, -12, -12, 10, 2, 6},
        {"risen out of sight", DollTurn::WHILE_RISING, -345, -12, -357, 12, 640, 2, 6},
        {"falling out of sight, usual turn", DollTurn::WHILE_RISING, -370, 12, -358, 12, 640, 2, 6},
        {"falling out of sight, turns always", DollTurn::ALWAYS, -370, 12, -358, -12, 640, 2, 6},
        {"landing", DollTurn::WHILE_RISING, 405, 12, 417, 0, 10, 0, 1},
        {"still above the player", DollTurn::WHILE_RISING, 395, 12, 407, 12, 10, 2, 6},
    };
    // Every field the frame may change is set again for each row, because the doll's state, speed
    // and dust counter carry over in the globals. The landing line lies below the player's y of
    // 400: 407 still falls, 417 lands. Landing starts the dust counter over at 1, where the other
    // rows go from 5 to 6.
    for (const Case& c : cases) {
        gPlayerState.currentPartner = PARTNER_LORRIM;
        gPlayerState.x = 640;
        gPlayerState.y = 400;
        gWorld.partnerAbilityState = 2;
        gWorld.partnerX = 10;
        gWorld.partnerY = c.y;
        gWorld.partnerVY = c.vy;
        gWorld.dustFrame = 5;
        DrawGimmickScene(false, c.turn);
        FinishGimmickScene();
        EXPECT_DOUBLE_EQ(gWorld.partnerY, c.wantY) << c.name;
        EXPECT_DOUBLE_EQ(gWorld.partnerVY, c.wantVy) << c.name;
        EXPECT_DOUBLE_EQ(gWorld.partnerX, c.wantX) << c.name;
        EXPECT_EQ(gWorld.partnerAbilityState, c.wantState) << c.name;
        EXPECT_EQ(gWorld.dustFrame, c.wantDust) << c.name;
    }
    // Another partner's state 2 moves nothing.
    gPlayerState.currentPartner = PARTNER_OMRA;
    // The last row left state 2 and a speed of 12 behind, so y would become 12 here if the partner
    // were not checked.
    gWorld.partnerY = 0;
    DrawGimmickFrame(false);
    EXPECT_DOUBLE_EQ(gWorld.partnerY, 0);
}

// ---------------------------------------------------------------------------
// The colour switch
// ---------------------------------------------------------------------------
// Objects: 0 the switch, 3 the wall that slides down (box [380, 420) x
// [150, 250)), 4 the wall that slides across (box [600, 800) x [260, 340)).
class ColourSwitch : public Switches {
protected:
    // `objects` cuts the stage short: 5 gives both walls, 4 only the one at index 3, and 3 just
    // the switch and its fillers. The switch moves objects 3 and 4 by position in the list, so the
    // padding must come before the walls.
    void BuildWalls(int param, int flagIndex, size_t objects = 5) {
        AddObject(OBJECT_COLOR_SWITCH, 100, 700, 20, 20, param, flagIndex);
        PadObjectsTo(3);
        if (objects > 3) AddObject(OBJECT_WALL, 400, 200, 20, 50);
        if (objects > 4) AddObject(OBJECT_LONG_WALL, 700, 300, 100, 40);
    }
};

TEST_F(ColourSwitch, ChangesColourAndSlidesTheWallsOnlyWhenItDrivesThem) {
    struct Case {
        const char* name;
        int param, flagIndex;
        size_t objects;
        int wantParam;
        const char* wantPicture;
        double wantWall3Y, wantWall4X;   // where the walls end (when they exist)
        int wantFrames;
    };
    // Turning blue moves wall 3 down 120 px (200 to 320) and wall 4 left 180 px (700 to 520).
    // Turning red moves them the same distances the other way, to 80 and 880. Over 60 frames that
    // is 2 and 3 px a frame. Only flag index 0 together with both walls starts a slide.
    const Case cases[] = {
        {"red turns blue", 0, 0, 5, 1, "Switch-Blue.png", 320, 520, 60},
        {"blue turns red", 1, 0, 5, 0, "Switch-Red.png", 80, 880, 60},
        {"any other state counts as blue", 7, 0, 5, 0, "Switch-Red.png", 80, 880, 60},
        {"a switch with a flag index only changes colour", 0, 12, 5, 1, "Switch-Blue.png", 200, 700, 0},
        {"a stage without wall 4", 0, 0, 4, 1, "Switch-Blue.png", 200, 700, 0},
        {"a stage without walls", 1, 0, 3, 0, "Switch-Red.png", 200, 700, 0},
    };
    for (const Case& c : cases) {
        gWorld.stageObjects.clear();
        // The blank stage has to come before the walls: made afterwards, it would wipe the cells
        // their boxes fill.
        MakeBlankStage(1600, 800);
        BuildWalls(c.param, c.flagIndex, c.objects);
        const std::vector<uint8_t> before = GridCells();
        // Loads made while building the stage must not count, as the check below wants exactly one
        // switch picture asked for.
        asked_.clear();
        const int start = game_.Frame();
        ToggleColorSwitch(0);
        EXPECT_EQ(gWorld.stageObjects[0].param, c.wantParam) << c.name;
        EXPECT_EQ(AskedAmong({"Switch-Blue.png", "Switch-Red.png"}), std::vector<std::string>{c.wantPicture}) << c.name;
        EXPECT_TRUE(Asked(SWITCH_WAV)) << c.name;
        EXPECT_EQ(game_.Frame() - start, c.wantFrames) << c.name;
        EXPECT_EQ(gWorld.cameraX, 100) << c.name;
        // On the shorter stages the wanted positions in the table are not looked at. The unchanged
        // grid and the zero frame count show there that nothing slid.
        if (c.objects > 4) {
            EXPECT_DOUBLE_EQ(gWorld.stageObjects[3].y, c.wantWall3Y) << c.name;
            EXPECT_DOUBLE_EQ(gWorld.stageObjects[4].x, c.wantWall4X) << c.name;
        }
        if (c.wantFrames == 0) {
            EXPECT_EQ(GridCells(), before) << c.name;
        }
    }
}

// The wall's place and its cells are changed separately, so both are compared. The second hit has
// to undo the first exactly, or each pair of hits would leave stray solid or open cells behind.
TEST_F(ColourSwitch, TwoHitsPutTheWallsAndTheirCellsBack) {
    BuildWalls(0, 0);
    const std::vector<uint8_t> before = GridCells();

    ToggleColorSwitch(0);   // blue
    EXPECT_DOUBLE_EQ(gWorld.stageObjects[3].y, 320);
    EXPECT_DOUBLE_EQ(gWorld.stageObjects[4].x, 520);
    // Wall 3 is stamped below itself and keeps the rows it left at its top.
    EXPECT_EQ(SolidIn(380, 150, 420, 370), Area(380, 150, 420, 370));
    // Wall 3 was 100 px high at rows [150, 250). The slide adds the 120 rows below it, so the
    // solid part ends at 370 and this strip just under it must stay open.
    EXPECT_EQ(SolidIn(380, 370, 420, 380), 0);
    // Wall 4 holds exactly its new box.
    EXPECT_EQ(SolidIn(420, 260, 620, 340), Area(420, 260, 620, 340));
    // The box moved from columns [600, 800) to [420, 620). Its first 20 old columns still belong
    // to it, and the other 180 must be freed.
    EXPECT_EQ(SolidIn(620, 260, 800, 340), 0);

    ToggleColorSwitch(0);   // red
    EXPECT_EQ(gWorld.stageObjects[0].param, 0);
    EXPECT_DOUBLE_EQ(gWorld.stageObjects[3].y, 200);
    EXPECT_DOUBLE_EQ(gWorld.stageObjects[4].x, 700);
    EXPECT_EQ(GridCells(), before);
    EXPECT_EQ(gWorld.cameraX, 100);
    EXPECT_EQ(gWorld.cameraY, 50);
}

// Both slides here lead off the stage. Wall 3 would fill rows [790, 910), of which only [790, 800)
// exist. Wall 4 would end at columns [-130, -30), so of the columns it fills on its way only [0,
// 50) are on the stage, while its old box is freed.
TEST_F(ColourSwitch, CellsOutsideTheStageAreSkipped) {
    // Wall 3 at the stage's bottom, wall 4 at its left edge.
    AddObject(OBJECT_COLOR_SWITCH, 1500, 100, 20, 20, 0, 0);
    PadObjectsTo(3);
    AddObject(OBJECT_WALL, 1000, 760, 20, 30);       // box rows [730, 790)
    AddObject(OBJECT_LONG_WALL, 100, 300, 50, 40);   // box columns [50, 150)
    ToggleColorSwitch(0);
    EXPECT_EQ(SolidIn(980, 730, 1020, 800), Area(980, 730, 1020, 800));
    EXPECT_EQ(SolidIn(0, 260, 50, 340), Area(0, 260, 50, 340));
    EXPECT_EQ(SolidIn(50, 260, 150, 340), 0);
}

// The stage has five objects, so 9 lies past the end and -3 before the start. The call must return
// before any sound, colour change or frame.
TEST_F(ColourSwitch, AnIndexOutsideTheObjectsDoesNothing) {
    BuildWalls(0, 0);
    const int start = game_.Frame();
    ToggleColorSwitch(9);
    ToggleColorSwitch(-3);
    EXPECT_EQ(gWorld.stageObjects[0].param, 0);
    EXPECT_EQ(game_.Frame(), start);
    EXPECT_FALSE(Asked(SWITCH_WAV));
}

// ---------------------------------------------------------------------------
// The timer switch
// ---------------------------------------------------------------------------
// Objects: 0 the timer switch, 1 the gate (box [880, 920) x [300, 400)).
class TimerSwitch : public Switches {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Switches::SetUp());
        GoTo(WORLD_UNFINISHED, AREA_TIMER_GATE);
        // The last argument is the count's length in seconds, kept in the switch's param.
        AddObject(OBJECT_TIMER_SWITCH, 300, 600, 20, 20, 3);
        AddGate(1);
    }
    // A gate's state is held in three places that have to agree: the object's height, the solid
    // cells of its box and its flag. Checking them together catches a change that updates only
    // some of them.
    static void ExpectGateClosed(const char* name) {
        EXPECT_DOUBLE_EQ(gWorld.stageObjects[1].y, 350) << name;
        EXPECT_EQ(SolidIn(880, 300, 920, 400), Area(880, 300, 920, 400)) << name;
        EXPECT_EQ(gWorld.objectFlags[70], 0) << name;
    }
    static void ExpectGateOpen(const char* name) {
        // An open gate stands 120 px higher, 350 - 120 = 230.
        EXPECT_DOUBLE_EQ(gWorld.stageObjects[1].y, 230) << name;
        EXPECT_EQ(SolidIn(880, 300, 920, 400), 0) << name;
        EXPECT_EQ(gWorld.objectFlags[70], 1) << name;
    }
};

TEST_F(TimerSwitch, StrikingStartsTheCountAndOpensTheGateOnlyWhenIdle) {
    struct Case {
        const char* name;
        int16_t world, area;
        int timerBefore;
        bool wantRedPicture, wantGateOpen;
    };
    // The second row keeps the area number and changes only the world, so it is the pair that
    // picks the gate's room. In the last row the gate is left closed on purpose: a strike during a
    // count sets the timer from 95 back to 1 and must not touch the gate.
    const Case cases[] = {
        {"idle, in the timer gate's room", WORLD_UNFINISHED, AREA_TIMER_GATE, 0, true, true},
        {"idle, anywhere else", WORLD_TIMED_GATES, AREA_TIMER_GATE, 0, true, false},
        {"running: the count starts again", WORLD_UNFINISHED, AREA_TIMER_GATE, 95, false, false},
    };
    for (const Case& c : cases) {
        gWorld.stageObjects.clear();
        MakeBlankStage(1600, 800);
        // An earlier row's opening set this flag, and the closed check of a later row would trip
        // over it.
        gWorld.objectFlags[70] = 0;
        GoTo(c.world, c.area);
        AddObject(OBJECT_TIMER_SWITCH, 300, 600, 20, 20, 3).timer = c.timerBefore;
        AddGate(1);
        asked_.clear();
        StartTimerSwitch(0);
        EXPECT_EQ(gWorld.stageObjects[0].timer, 1) << c.name;
        EXPECT_TRUE(Asked(SWITCH_WAV)) << c.name;
        EXPECT_EQ(Asked("Timer-Red.png"), c.wantRedPicture) << c.name;
        if (c.wantGateOpen) ExpectGateOpen(c.name);
        else ExpectGateClosed(c.name);
        EXPECT_EQ(gWorld.cameraX, 100) << c.name;
        EXPECT_EQ(gWorld.cameraY, 50) << c.name;
    }
}

TEST_F(TimerSwitch, TheCountClosesTheGateAfterSixtyFramesASecond) {
    // The strike leaves the timer at 1, and the frames spent on raising the gate do not advance
    // it. The 178 updates below bring it to 179, one short of 3 * 60.
    StartTimerSwitch(0);
    ExpectGateOpen("struck");
    // Three seconds: the count reaches 180 on the 179th frame after the strike.
    for (int frame = 1; frame < 179; ++frame) UpdateObjectTimers();
    ExpectGateOpen("a frame before the end");
    UpdateObjectTimers();
    ExpectGateClosed("at the end");
    // The drawing puts the switch back to idle.
    gView.DrawStageObjects();
    EXPECT_EQ(gWorld.stageObjects[0].timer, 0);
    EXPECT_EQ(AskedAmong({"Timer-Red.png", "Timer-Green.png"}),
              (std::vector<std::string>{"Timer-Red.png", "Timer-Green.png"}));
}

// No seconds means an end at 0 frames, which a timer starting at 1 has already reached. The gate
// is down and the timer back at 0 by the time the strike returns, with no update or drawing needed
// from the caller.
TEST_F(TimerSwitch, ASwitchOfNoSecondsClosesAtOnce) {
    gWorld.stageObjects[0].param = 0;
    StartTimerSwitch(0);
    ExpectGateClosed("after the strike");
    EXPECT_EQ(gWorld.stageObjects[0].timer, 0);
    EXPECT_EQ(AskedAmong({"Timer-Red.png", "Timer-Green.png"}),
              (std::vector<std::string>{"Timer-Red.png", "Timer-Green.png"}));
    // Idle, it does not close the gate again.
    const int frames = game_.Frame();
    // With a length of 0 an idle timer of 0 also equals its end. If idle were not told apart, the
    // gate would be lowered again here and present frames, which the frame count would show.
    UpdateObjectTimers();
    EXPECT_EQ(game_.Frame(), frames);
    ExpectGateClosed("a frame later");
}

// ---------------------------------------------------------------------------
// The gates
// ---------------------------------------------------------------------------
TEST_F(Switches, AWonBattleOpensAGateOnlyInTheBattleGateRoom) {
    struct Case {
        const char* name;
        int16_t world, area;
        uint8_t flag61;
        bool wantOpen;
    };
    // An index of -1 stands for a won battle, with the place deciding which gate opens. Only the
    // battle gate room has one, object 2, and flag 61 rather than the gate's own flag 70 says that
    // it is done.
    const Case cases[] = {
        {"battle gate room", WORLD_UNDER_VILLAGE, AREA_BATTLE_GATE, 0, true},
        {"battle gate room, done", WORLD_UNDER_VILLAGE, AREA_BATTLE_GATE, 1, false},
        {"elsewhere under the village", WORLD_UNDER_VILLAGE, 5, 0, false},
        {"the world of timed gates", WORLD_TIMED_GATES, AREA_BATTLE_GATE, 0, false},
        {"the unfinished world", WORLD_UNFINISHED, AREA_TIMER_GATE, 0, false},
        {"the village", WORLD_VILLAGE, AREA_BATTLE_GATE, 0, false},
    };
    for (const Case& c : cases) {
        gWorld.stageObjects.clear();
        MakeBlankStage(1600, 800);
        gWorld.objectFlags[70] = 0;
        gWorld.objectFlags[61] = c.flag61;
        GoTo(c.world, c.area);
        AddGate(2);
        const int start = game_.Frame();
        OpenGate(-1);
        EXPECT_DOUBLE_EQ(gWorld.stageObjects[2].y, c.wantOpen ? 230 : 350) << c.name;
        EXPECT_EQ(gWorld.objectFlags[70], c.wantOpen ? 1 : 0) << c.name;
        EXPECT_EQ(game_.Frame() - start, c.wantOpen ? 120 : 0) << c.name;
    }
    // A stage without objects, where a won battle in any world lands.
    gWorld.stageObjects.clear();
    GoTo(WORLD_TIMED_GATES, 1);
    OpenGate(-1);
    GoTo(WORLD_UNDER_VILLAGE, AREA_BATTLE_GATE);
    gWorld.objectFlags[61] = 0;
    OpenGate(-1);
    OpenGate(5);
}

TEST_F(Switches, OpeningAGateFreesItsBoxRaisesItAndLooksBack) {
    AddGate(1);
    const int start = game_.Frame();
    int panEndX = 0, panEndY = 0;
    // The callback runs while OpenGate is presenting frames, 60 in, when the pan is over and the
    // rise begins. After the call the camera is already back, so the end of the pan can be seen
    // only from here.
    game_.AtFrame(start + 60, [&] {
        panEndX = gWorld.cameraX;
        panEndY = gWorld.cameraY;
    });
    OpenGate(1);
    // The view centred on the gate: (900 - 320, 350 - 240), in 60 steps
    // of 8 and 1 px.
    EXPECT_EQ(panEndX, 580);
    EXPECT_EQ(panEndY, 110);
    // 60 frames of pan and 60 of rise leave none for a way back: the view returns to its old place
    // at once.
    EXPECT_EQ(game_.Frame() - start, 120);
    EXPECT_DOUBLE_EQ(gWorld.stageObjects[1].y, 230);
    // The range runs from the raised gate's top, 230 - 50 = 180, to the old bottom at 400. The
    // gate's new box is therefore not solid either.
    EXPECT_EQ(SolidIn(880, 180, 920, 400), 0);
    EXPECT_EQ(gWorld.objectFlags[70], 1);
    EXPECT_EQ(gWorld.cameraX, 100);
    EXPECT_EQ(gWorld.cameraY, 50);
    EXPECT_TRUE(Asked(GORO_WAV));
}

TEST_F(Switches, ThePanToAGateTruncatesEveryStep) {
    struct Case {
        const char* name;
        int cameraX;
        double gateX;
        int wantX;   // the camera when the pan ends
    };
    // The aim is the gate's x less 320, kept within the stage. For 900 that is 580. From 550 each
    // step gives 550.5, cut back to 550. From 610 it gives 609.5, cut to 609, so the pan
    // overshoots to 550. For 1500 the aim is held at 1600 - 640 = 960; 860 / 60 is 14.33, cut to
    // 14 a frame, which ends at 100 + 840 = 940.
    const Case cases[] = {
        {"30 px to the right: steps of half a pixel stay put", 550, 900, 550},
        {"30 px to the left: a pixel a frame", 610, 900, 550},
        {"past the stage's right edge: aimed at it, short by the truncation", 100, 1500, 940},
        {"before its left edge: at 0", 300, 100, 0},
    };
    for (const Case& c : cases) {
        gWorld.stageObjects.clear();
        AddObject(OBJECT_LATTICE, 0, 0);
        AddObject(OBJECT_LATTICE, c.gateX, 350, 20, 50, 0, 70);
        gWorld.cameraX = c.cameraX;
        // This is already the gate's vertical aim, 350 - 240, so the pan moves sideways only.
        gWorld.cameraY = 110;
        const int start = game_.Frame();
        int panEndX = -1;
        game_.AtFrame(start + 60, [&] { panEndX = gWorld.cameraX; });
        OpenGate(1);
        EXPECT_EQ(panEndX, c.wantX) << c.name;
        EXPECT_EQ(gWorld.cameraX, c.cameraX) << c.name;
    }
}

TEST_F(Switches, TheTimerEndClosesTheGateOfItsWorld) {
    struct Case {
        const char* name;
        int16_t world, area;
        uint8_t flag61;
        int wantClosed;   // the object lowered, -1 none
    };
    // The call below passes 1 in each row, yet in the battle gate room object 2 is the one
    // lowered: world and area decide. Flag 61 stops it there just as it stops the opening.
    const Case cases[] = {
        {"the unfinished world", WORLD_UNFINISHED, AREA_TIMER_GATE, 0, 1},
        {"the world of timed gates", WORLD_TIMED_GATES, 4, 0, 1},
        {"the battle gate room", WORLD_UNDER_VILLAGE, AREA_BATTLE_GATE, 0, 2},
        {"the battle gate room, done", WORLD_UNDER_VILLAGE, AREA_BATTLE_GATE, 1, -1},
        {"elsewhere under the village", WORLD_UNDER_VILLAGE, 3, 0, -1},
        {"the underground", WORLD_UNDERGROUND, AREA_PRIZE_BALL, 0, -1},
    };
    for (const Case& c : cases) {
        gWorld.stageObjects.clear();
        MakeBlankStage(1600, 800);
        GoTo(c.world, c.area);
        gWorld.objectFlags[61] = c.flag61;
        AddObject(OBJECT_TIMER_SWITCH, 300, 600);
        // Both gates open: raised, boxes free, flags set.
        for (int g = 1; g <= 2; ++g) {
            StageObject& gate = AddObject(OBJECT_LATTICE, 500.0 * g, 230, 20, 50, 0, 70 + g);
            // Adding an object fills its box with solid cells, which an open gate does not have,
            // so they are freed by hand.
            FillObjectBox(gate, 0);
            gWorld.objectFlags[70 + g] = 1;
        }
        const int start = game_.Frame();
        CloseTimedGate(1);
        for (int g = 1; g <= 2; ++g) {
            // With -1 this holds for neither gate, so both must still be raised, free and flagged.
            const bool closed = g == c.wantClosed;
            const int x = 500 * g;
            EXPECT_DOUBLE_EQ(gWorld.stageObjects[static_cast<size_t>(g)].y, closed ? 350 : 230) << c.name;
            EXPECT_EQ(SolidIn(x - 20, 300, x + 20, 400), closed ? Area(x - 20, 300, x + 20, 400) : 0) << c.name;
            EXPECT_EQ(gWorld.objectFlags[70 + g], closed ? 0 : 1) << c.name;
        }
        // Closing takes as long as opening, 60 frames of pan and 60 of slide. Where no gate
        // belongs to the place, no frame is presented.
        EXPECT_EQ(game_.Frame() - start, c.wantClosed > 0 ? 120 : 0) << c.name;
        EXPECT_EQ(gWorld.cameraX, 100) << c.name;
    }
}

TEST_F(Switches, AClosedWindowCutsTheGateShortButKeepsItsFlagAndTheView) {
    AddGate(1);
    // The rise covers 120 px in 60 frames, so ten frames in the gate has gone up only about 20 px.
    // The call must still set the flag and restore the view on its way out, or the gate would
    // count as closed and the camera would stay at the gate.
    game_.CloseAtFrame(game_.Frame() + 70);   // ten frames into the rise
    OpenGate(1);
    EXPECT_GT(gWorld.stageObjects[1].y, 230);
    EXPECT_LT(gWorld.stageObjects[1].y, 350);
    EXPECT_EQ(gWorld.objectFlags[70], 1);
    EXPECT_EQ(gWorld.cameraX, 100);
    EXPECT_EQ(gWorld.cameraY, 50);
}

// ---------------------------------------------------------------------------
// The water and the far mechanism
// ---------------------------------------------------------------------------
TEST_F(Switches, TheWaterFlipsAndItsNoticeWaitsForA) {
    for (uint8_t before : {0, 1}) {
        gWorld.waterRaised = before;
        const int start = game_.Frame();
        // The pad script counts from the game's first frame, so the frames already gone are filled
        // in too. A then arrives 80 frames after the start: 60 of shake and 20 of waiting notice.
        game_.ScriptPad(std::vector<uint32_t>(static_cast<size_t>(start + 80), 0u));
        game_.HoldPad(BUTTON_A, 3);
        asked_.clear();
        ToggleWaterFlow();
        EXPECT_EQ(gWorld.waterRaised, before ? 0 : 1);
        EXPECT_EQ(game_.Frame() - start, 80);   // 60 frames of shake, the notice until A
        // The shake moves the view, so it has to end exactly where it began.
        EXPECT_EQ(gWorld.cameraX, 100);
        EXPECT_TRUE(Asked(GORO_WAV));
        // The A that closed the notice is no new press for the field.
        EXPECT_EQ(gWorld.prevPad & BUTTON_A, BUTTON_A);
    }
}

TEST_F(Switches, TheFarMechanismSetsItsFlagAfterTheNoticeEvenWhenTheWindowCloses) {
    const int start = game_.Frame();
    game_.ScriptPad(std::vector<uint32_t>(static_cast<size_t>(start + 70), 0u));
    game_.HoldPad(BUTTON_A, 3);
    AnnounceDistantMechanism(59);
    EXPECT_EQ(gWorld.objectFlags[59], 1);
    EXPECT_EQ(game_.Frame() - start, 70);
    // The notice is for a mechanism elsewhere, so unlike ToggleWaterFlow this call leaves the
    // water alone.
    EXPECT_EQ(gWorld.waterRaised, 0);

    // No further A is scripted, so it is the closing window that ends this notice. The flag must
    // be set all the same, or the mechanism's change would be lost.
    game_.CloseAtFrame(game_.Frame() + 65);
    AnnounceDistantMechanism(60);
    EXPECT_EQ(gWorld.objectFlags[60], 1);
    AnnounceDistantMechanism(-1);   // no such flag: nothing written
}

}  // namespace

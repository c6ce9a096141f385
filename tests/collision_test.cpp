// The per-pixel solidity query and the move-and-collide step.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "field/collision.h"
#include "field/game_world.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"
#include "tools/encode/audio_encode.h"

namespace {

// Drives the collider with small hand-built stages: each test puts solid cells in gWorld.grid or
// objects in gWorld, makes a move, and checks what comes back in position, speed, airborne flag
// and result. Move() is the common way in and passes the actor by reference, so one Actor can be
// moved frame after frame. The world, the player state and the sound bank are globals, so
// table-driven tests put back whatever an earlier row may have changed before they run the next
// one. SolidCells() serves the block tests at the end, which check the grid itself rather than an
// actor.
class Collision : public FieldTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        actor_ = CreateBlankImage(64, 96);  // box half-width 16, half-height 48
        ASSERT_GT(actor_, 0);
        // A test that needs another size, or a clean grid for each row of its table, calls
        // MakeBlankStage again.
        MakeBlankStage(400, 400);
    }
    void TearDown() override {
        // The lift test stores a sound handle in this global; clearing it keeps the handle from
        // reaching the next test.
        gSoundBank = SoundBank();
        FieldTest::TearDown();
    }

    struct Actor {
        double x, y, vx, vy;
        // Neither 0 nor 1, the values the tests expect after a move, so a flag the move failed to
        // write shows up.
        uint8_t airborne = 9;
    };
    // Mode and handling are plain ints so that case tables can hold them, and are cast here. Index
    // -1 stands for no particular enemy or object, and picture 0 means the standard actor_ image;
    // the picture matters because the collision box is derived from its size.
    int Move(Actor& a, int mode = COLLIDE_NORMAL, int handling = HANDLE_PLAYER, int index = -1,
             int picture = 0) const {
        return gCollider.MoveActorWithCollision(a.x, a.y, a.vx, a.vy, index, picture ? picture : actor_,
                                                a.airborne, static_cast<CollisionMode>(mode),
                                                static_cast<ObjectHandling>(handling));
    }

    int actor_ = 0;
};

TEST_F(Collision, OffStageColumnsAreSolidAndOffStageRowsFree) {
    MakeBlankStage(100, 50);
    gWorld.grid.Set(10, 20, 1);
    // A solid cell in row 0 tells truncation from rounding down: y -0.5 must hit this cell, while
    // rounding down would give row -1, which is free.
    gWorld.grid.Set(10, 0, 1);
    struct Case {
        float x, y;
        int solid;
    };
    const Case cases[] = {
        {-1.0f, 20.0f, 1},    // left of the stage
        {-0.5f, 20.0f, 0},    // truncates toward zero into column 0
        {100.0f, 5.0f, 1},    // right of the stage
        {99.9f, 5.0f, 0},
        {5.0f, -1.0f, 0},     // above
        {10.0f, -0.5f, 1},    // truncates into row 0
        {5.0f, 50.0f, 0},     // below
        {-3.0f, -3.0f, 1},    // off-stage columns win over off-stage rows
        {150.0f, 200.0f, 1},
        {10.99f, 20.99f, 1},
        {10.99f, 21.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gCollider.IsSolidAt(c.x, c.y), c.solid) << "(" << c.x << ", " << c.y << ")";
}

TEST_F(Collision, FastFallLandsExactlyOnAOnePixelFloor) {
    struct Case {
        int floorRow;
        double startY, speed;
    };
    // In the first row the feet start at 100 + 48 = 148. Seven moves of 20 bring them to 288, and
    // the eighth is cut to the 12 px left above row 300, so a one-pixel floor is not skipped at 20
    // px a frame.
    const Case cases[] = {
        {300, 100.0, 20.0},
        {301, 100.0, 19.5},
        {257, 100.0, 20.0},
        {300, -400.0, 20.0},  // from above the stage: nothing there stops the fall
    };
    for (const Case& c : cases) {
        MakeBlankStage(400, 400);
        FillSolid(0, c.floorRow, 400, c.floorRow + 1);
        Actor a{200, c.startY, 0, c.speed};
        int frames = 0;
        // The fall goes on while the speed is untouched; the first change means the floor was met.
        // The cap of 100 frames ends the loop if nothing ever stops the actor.
        while (a.vy == c.speed && frames++ < 100) {
            const double bottom = a.y + 48;
            EXPECT_EQ(Move(a), 0);
            ASSERT_LE(a.y + 48, c.floorRow) << "fell through the floor from " << bottom;
            // On the landing frame the speed comes back as the distance actually fallen, measured
            // from the feet before the move, not as zero.
            if (a.vy != c.speed) EXPECT_DOUBLE_EQ(a.vy, c.floorRow - bottom);
            else a.vy = c.speed;
        }
        EXPECT_DOUBLE_EQ(a.y + 48, c.floorRow) << "floor " << c.floorRow;
        a.vy = 1.5;   // a frame's gravity while standing on it
        Move(a);
        EXPECT_EQ(a.vy, 0);
        EXPECT_DOUBLE_EQ(a.y + 48, c.floorRow);
    }
}

TEST_F(Collision, BelowTheStageNothingIsSolid) {
    // Column 200 is inside the stage, so only the row is out of range; a column outside would
    // count as solid at any height.
    Actor a{200, 1000, 0, 20};
    EXPECT_EQ(Move(a), 0);
    EXPECT_EQ(a.y, 1020);
    EXPECT_EQ(a.airborne, 1);
}

TEST_F(Collision, WallsStopBounceOrReport) {
    // The far edges given to FillSolid are exclusive, so this fills column 250 alone.
    FillSolid(250, 0, 251, 400);   // a wall column inside the stage
    gWorld.fieldEnemies.resize(1);
    // There is no floor in this stage, so an enemy that minded ledges could turn for that reason
    // and hide what the wall does.
    gWorld.fieldEnemies[0].ignoresLedges = 1;
    struct Case {
        const char* name;
        double x, y, vx;
        int handling;
        int result;
        double vxAfter, xAfter;
    };
    // At x 232 the box's right side is at 248, and a step of 2 reaches the wall at 250. A bounce
    // reverses the speed and moves with it in the same step, hence 230. The creep from 233.2 would
    // only bring the side to 249.5, still free, but it is probed a whole pixel ahead at 250.2 and
    // stops; from 232.5 the probe at 249.5 is free.
    const Case cases[] = {
        {"left edge stops the player", 17, 200, -2, HANDLE_PLAYER, 0, 0, 17},
        {"right edge stops the player", 383, 200, 2, HANDLE_PLAYER, 0, 0, 383},
        {"left edge above the stage", 17, -500, -2, HANDLE_PLAYER, 0, 0, 17},
        {"inner wall above the stage is no wall", 232, -500, 2, HANDLE_PLAYER, 0, 2, 234},
        {"item bounces", 232, 200, 2, HANDLE_ITEM, 0, -2, 230},
        {"enemy bounces", 232, 200, 2, HANDLE_ENEMY, 0, -2, 230},
        {"thrown thing reports the wall with 99", 232, 200, 2, HANDLE_THROWN, 99, 0, 232},
        {"slow creep probes a whole pixel", 233.2, 200, 0.3, HANDLE_PLAYER, 0, 0, 233.2},
        {"slow creep short of the wall", 232.5, 200, 0.3, HANDLE_PLAYER, 0, 0.3, 232.8},
    };
    for (const Case& c : cases) {
        // The enemy row changes facing and turnTimer, so both are set again for each row.
        gWorld.fieldEnemies[0].facing = FACING_LEFT;
        gWorld.fieldEnemies[0].turnTimer = 0;
        Actor a{c.x, c.y, c.vx, 0};
        EXPECT_EQ(Move(a, COLLIDE_NORMAL, c.handling, 0), c.result) << c.name;
        EXPECT_DOUBLE_EQ(a.vx, c.vxAfter) << c.name;
        EXPECT_DOUBLE_EQ(a.x, c.xAfter) << c.name;
        if (c.handling == HANDLE_ENEMY) {
            EXPECT_EQ(gWorld.fieldEnemies[0].facing, FACING_RIGHT) << c.name;
            EXPECT_EQ(gWorld.fieldEnemies[0].turnTimer, 1) << c.name;
        }
    }
}

TEST_F(Collision, EnemyAtALedgeTurnsWaitsOrWalksOn) {
    FillSolid(0, 300, 200, 400);   // a platform ending at column 199
    gWorld.fieldEnemies.resize(1);
    struct Case {
        const char* name;
        uint8_t noticed, ignoresLedges;
        int index;
        double vx, vxAfter;
        Facing facingAfter;
        int16_t turnTimerAfter;
    };
    // The right foot is at 180 + 16 = 196, and a step of 4 puts it on column 200, the first one
    // past the platform. Index 5 lies outside the one-element enemy list, so the ledge rule is
    // skipped and the actor walks on.
    const Case cases[] = {
        {"turns around", 0, 0, 0, 4, -4, FACING_RIGHT, 1},
        {"waits when it has noticed the player", 1, 0, 0, 4, 0, FACING_LEFT, 0},
        {"walks on when it ignores ledges", 0, 1, 0, 4, 4, FACING_LEFT, 0},
        {"standing still does not turn", 0, 0, 0, 0, 0, FACING_LEFT, 0},
        {"an index past the enemies is not used", 0, 0, 5, 4, 4, FACING_LEFT, 0},
    };
    for (const Case& c : cases) {
        FieldEnemy& e = gWorld.fieldEnemies[0];
        e.noticed = c.noticed;
        e.ignoresLedges = c.ignoresLedges;
        e.facing = FACING_LEFT;
        e.turnTimer = 0;
        Actor a{180, 251, c.vx, 0};   // feet on row 299, the box's right foot 16 px out
        EXPECT_EQ(Move(a, COLLIDE_NORMAL, HANDLE_ENEMY, c.index), 0) << c.name;
        EXPECT_DOUBLE_EQ(a.vx, c.vxAfter) << c.name;
        // The step is taken with the speed the ledge rule leaves: turning ends at 176, waiting at
        // 180, walking on at 184.
        EXPECT_DOUBLE_EQ(a.x, 180 + c.vxAfter) << c.name;
        EXPECT_EQ(a.airborne, 0) << c.name;
        EXPECT_EQ(e.facing, c.facingAfter) << c.name;
        EXPECT_EQ(e.turnTimer, c.turnTimerAfter) << c.name;
    }
}

TEST_F(Collision, BlockStruckFromBelowReportsItsIndexWithoutMoving) {
    struct Case {
        const char* name;
        int type;
        double blockX;
        int handling;
        int result;
    };
    const Case cases[] = {
        {"save block", 3, 200, HANDLE_PLAYER, 2},
        {"lever", 21, 200, HANDLE_PLAYER, 2},
        {"a door is no block", 9, 200, HANDLE_PLAYER, 0},
        {"just out of reach sideways", 3, 241, HANDLE_PLAYER, 0},
        {"only the player strikes blocks", 3, 200, HANDLE_ENEMY, 0},
    };
    for (const Case& c : cases) {
        // The door fills index 0 so that the block sits at index 1. A strike returns the index
        // plus one, here 2, which leaves 0 free to mean that nothing was struck.
        gWorld.stageObjects.assign(2, StageObject{});
        gWorld.stageObjects[0].type = OBJECT_DOOR;
        gWorld.stageObjects[0].x = 50;
        StageObject& block = gWorld.stageObjects[1];
        block.type = static_cast<StageObjectType>(c.type);
        block.x = c.blockX;
        block.y = 100;
        block.halfWidth = block.halfHeight = 25;
        Actor a{200, 200, 1, -30};   // the head reaches row 122, inside the block
        const int result = Move(a, COLLIDE_NORMAL, c.handling);
        EXPECT_EQ(result, c.result) << c.name;
        // A strike leaves the actor where it was, while a miss completes the rise from 200 to 170.
        // The objects have no cells in the grid, so nothing else can stop the head.
        if (result != 0) {
            EXPECT_EQ(a.x, 200) << c.name;
            EXPECT_EQ(a.y, 200) << c.name;
        } else {
            EXPECT_EQ(a.y, 170) << c.name;
        }
    }
}

TEST_F(Collision, ThrownThingReportsTheSwitchItReaches) {
    const int doll = CreateBlankImage(32, 32);   // half-width 8, a quarter height 8
    gWorld.stageObjects.resize(1);
    StageObject& sw = gWorld.stageObjects[0];
    sw.type = OBJECT_PUSH_SWITCH;
    sw.x = 300;
    sw.y = 200;
    sw.halfWidth = sw.halfHeight = 25;
    // The switch's left side is at 300 - 25 = 275. From 266 the doll's front goes from 274 to 278
    // and reaches it, giving index 0 plus one; from 260 it only gets to 272, so the doll moves on
    // to 264.
    Actor near{266, 200, 4, 0};
    EXPECT_EQ(Move(near, COLLIDE_NORMAL, HANDLE_THROWN, -1, doll), 1);
    EXPECT_EQ(near.x, 266);
    Actor far{260, 200, 4, 0};
    EXPECT_EQ(Move(far, COLLIDE_NORMAL, HANDLE_THROWN, -1, doll), 0);
    EXPECT_EQ(far.x, 264);
}

TEST_F(Collision, LiftLandingSoundsCutsTheActionAndCarries) {
    const std::string folder = HeadlessGame::TempFolder("collision-lift");
    const std::string wav = folder + "/lift.wav";
    const std::vector<uint8_t> bytes = EncodeWav(MakeTone({440}, 0.2));
    std::ofstream(wav, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    // A real, short tone is loaded because the test asks whether the sound is playing, which needs
    // a valid handle.
    gSoundBank.liftSound = LoadSoundFile(wav.c_str());
    ASSERT_GT(gSoundBank.liftSound, 0);

    struct Case {
        const char* name;
        double startY, vy;
        int param;
        double radius, angularSpeed, objectX, objectY;
        double xAfter, yAfter;
        bool sound;
    };
    // Lift top at 280 in the line cases; the circle lift's centre is
    // (200, 280) and it stands at phase 0.
    const Case cases[] = {
        {"fast landing", 230, 3, 0, 0, 0, 200, 300, 200, 232, true},
        {"landing at 1.5 is quiet", 231, 1.5, 0, 0, 0, 200, 300, 200, 232, false},
        {"line lift carries down and sideways", 230, 3, 0, 3, 2, 200, 300, 203, 234, true},
        {"a rising line lift gives no vertical carry", 230, 3, 0, 0, -2, 200, 300, 200, 232, true},
        {"circle lift carries along its path", 250, 3, 1, 20, 90, 220, 300, 200, 252, true},
        {"a carry over 20 cancels the actor's own speed", 250, 3, 1, 25, 90, 225, 305, 200, 262, true},
    };
    for (const Case& c : cases) {
        // The tone may still be playing from the row before, which would make a quiet landing look
        // loud.
        StopSoundHandle(gSoundBank.liftSound);
        gWorld.actionTimer = 3;   // a hammer swing is running
        gWorld.stageObjects.assign(1, StageObject{});
        StageObject& lift = gWorld.stageObjects[0];
        lift.type = OBJECT_LIFT;
        // With param 0 the radius and angularSpeed fields act as the sideways and downward speed:
        // 3 and 2 carry the actor from 200 to 203 and from 232 to 234. With param 1 they are a
        // real radius and a step in degrees.
        lift.param = c.param;
        lift.radius = c.radius;
        lift.angularSpeed = c.angularSpeed;
        lift.centreX = 200;
        lift.centreY = 280;
        lift.x = c.objectX;
        lift.y = c.objectY;
        lift.halfWidth = 35;
        lift.halfHeight = 20;
        // Only the last row gives the actor a speed of its own. Its lift goes from x 225 to 200 in
        // one 90-degree step, a carry of 25, and the expected 200 would be 201 if that speed were
        // still added.
        const double vx = c.param == 1 && c.radius > 20 ? 1 : 0;
        Actor a{c.objectX, c.startY, vx, c.vy};
        EXPECT_EQ(Move(a), 0) << c.name;
        // The circle's carry comes from sines and cosines, so x needs a tolerance; y ends on a
        // whole row and can be compared exactly.
        EXPECT_NEAR(a.x, c.xAfter, 1e-9) << c.name;
        EXPECT_EQ(a.y, c.yAfter) << c.name;
        EXPECT_EQ(a.vy, 0) << c.name;
        EXPECT_EQ(a.airborne, 0) << c.name;
        EXPECT_EQ(IsSoundPlaying(gSoundBank.liftSound) != 0, c.sound) << c.name;
        // The sound and the cut action go together: a landing at 3 sets the timer to 51, while one
        // at 1.5, a standing actor's gravity for one frame, leaves the swing at 3.
        EXPECT_EQ(gWorld.actionTimer, c.sound ? 51 : 3) << c.name;
    }
}

TEST_F(Collision, CornerNudgeWhileFallingPastAWallsFoot) {
    struct Case {
        const char* name;
        int side;          // the wall's side
        double vy;
        uint8_t flat;
        int wallBottom;    // last solid row of the wall
        double xAfter;
    };
    // The actor stands at (200, 200), feet row 247; the wall's face is 2 px away.
    const Case cases[] = {
        {"falling at 5", 1, 5, 0, 245, 205},
        {"falling at 7", 1, 7, 0, 245, 205},
        {"falling at 6 to the left", -1, 6, 0, 245, 195},
        {"falling at 4.9", 1, 4.9, 0, 245, 200},
        {"falling at 7.5", 1, 7.5, 0, 245, 200},
        {"flat player", 1, 6, 1, 245, 200},
        {"the wall reaches the feet", 1, 6, 0, 247, 200},
    };
    for (const Case& c : cases) {
        MakeBlankStage(400, 400);
        // The box spans 184 to 216, so the right wall starts at 218 and the left one ends at
        // column 182. The + 1 turns the last solid row into FillSolid's exclusive edge.
        if (c.side > 0) FillSolid(218, 150, 231, c.wallBottom + 1);
        else FillSolid(170, 150, 183, c.wallBottom + 1);
        gPlayerState.paperMode = c.flat;
        Actor a{200, 200, 2.0 * c.side, c.vy};
        EXPECT_EQ(Move(a), 0) << c.name;
        // The sideways speed is lost to the wall even when the nudge happens; the 5 px come from
        // the nudge alone, towards the wall and in under its foot.
        EXPECT_EQ(a.vx, 0) << c.name;
        EXPECT_DOUBLE_EQ(a.x, c.xAfter) << c.name;
    }
}

TEST_F(Collision, MovesEndOnWholeRowsTruncatedTowardZero) {
    struct Case {
        double y, vy, yAfter;
    };
    // The sum is truncated, not rounded down: -10.6 gives -10 and -0.9 gives 0. A fraction is
    // dropped on each move, so a speed of 0.7 from row 0 does not move the actor at all.
    const Case cases[] = {{10.6, 0, 10}, {-10.6, 0, -10}, {0, 0.7, 0}, {-0.5, -0.4, 0}, {5, 1.5, 6}};
    for (const Case& c : cases) {
        Actor a{200, c.y, 0, c.vy};
        Move(a);
        EXPECT_EQ(a.y, c.yAfter) << c.y << " + " << c.vy;
    }
}

// The solid cells of the grid: their count and bounding box.
struct Footprint {
    // x2 and y2 are exclusive. The starting values are out of range on purpose, so the first solid
    // cell sets all four edges; an empty grid keeps them, with count 0.
    int count = 0, x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
};
// Count and box are checked together because a box alone would miss holes: a full rectangle has
// exactly width times height cells.
Footprint SolidCells() {
    Footprint f;
    const CollisionGrid& g = gWorld.grid;
    for (int x = 0; x < g.Width(); ++x)
        for (int y = 0; y < g.Height(); ++y)
            if (g.At(x, y)) {
                ++f.count;
                f.x1 = std::min(f.x1, x);
                f.y1 = std::min(f.y1, y);
                f.x2 = std::max(f.x2, x + 1);
                f.y2 = std::max(f.y2, y + 1);
            }
    return f;
}

TEST_F(Collision, BlockFootprintLeavesOnlyTheCellsItLeft) {
    const int picture = CreateBlankImage(200, 200);   // a push block, half size 50 x 50
    struct Case {
        const char* name;
        int mode;
        double vx, vy;
        Footprint after;
    };
    // The count stays at 100 x 100 = 10000 in every row, so the cells left behind are cleared and
    // the new ones filled. With 4.5 the centre goes to 104.5, truncated to 104, and the footprint
    // moves the same 4 rows.
    const Case cases[] = {
        {"falling 3 px", COLLIDE_FALLING_BLOCK, 0, 3, {10000, 50, 53, 150, 153}},
        {"falling 4.5 px moves 4 rows", COLLIDE_FALLING_BLOCK, 0, 4.5, {10000, 50, 54, 150, 154}},
        {"resting keeps its top row", COLLIDE_FALLING_BLOCK, 0, 0, {10000, 50, 50, 150, 150}},
        {"pushed 2 px right", COLLIDE_PUSHED_BLOCK, 2, 0, {10000, 52, 50, 152, 150}},
        {"pushed 2 px left", COLLIDE_PUSHED_BLOCK, -2, 0, {10000, 48, 50, 148, 150}},
    };
    for (const Case& c : cases) {
        MakeBlankStage(300, 300);
        FillSolid(50, 50, 150, 150);
        gWorld.stageObjects.assign(1, StageObject{});
        StageObject& block = gWorld.stageObjects[0];
        block.type = OBJECT_PUSH_BLOCK;
        block.x = block.y = 100;
        block.halfWidth = block.halfHeight = 50;
        gWorld.partnerFacing = c.vx < 0 ? FACING_LEFT : FACING_RIGHT;
        // The move writes to its speed arguments, so it gets copies and not the constant table's
        // values.
        double vx = c.vx, vy = c.vy;
        uint8_t airborne = 0;
        const int handling = c.mode == COLLIDE_PUSHED_BLOCK ? HANDLE_PLAYER : HANDLE_ITEM;
        // The block's own position is passed by reference, so the object moves along with its
        // cells. Those cells are solid in the grid while it moves, and index 0 names the block
        // itself; it must not be stopped by its own footprint.
        EXPECT_EQ(gCollider.MoveActorWithCollision(block.x, block.y, vx, vy, 0, picture, airborne,
                                                   static_cast<CollisionMode>(c.mode),
                                                   static_cast<ObjectHandling>(handling)),
                  0)
            << c.name;
        const Footprint f = SolidCells();
        EXPECT_EQ(f.count, c.after.count) << c.name;
        EXPECT_EQ(f.x1, c.after.x1) << c.name;
        EXPECT_EQ(f.y1, c.after.y1) << c.name;
        EXPECT_EQ(f.x2, c.after.x2) << c.name;
        EXPECT_EQ(f.y2, c.after.y2) << c.name;
    }
}

TEST_F(Collision, BlockFootprintIsClippedToTheGrid) {
    MakeBlankStage(300, 300);
    FillSolid(230, 50, 330, 150);
    // The arguments are the half sizes, the old centre and the new centre. The new footprint would
    // cover columns 233 to 333; the grid ends at 300, which leaves 67 columns of 100 rows.
    MoveBlockFootprint(gWorld.grid, 50, 50, 280, 100, 283, 100);
    const Footprint f = SolidCells();
    EXPECT_EQ(f.x1, 233);
    EXPECT_EQ(f.x2, 300);
    EXPECT_EQ(f.count, 67 * 100);
    // The old centre has to be where the last call left the block, since that is the area to be
    // cleared. Around y 290 the rows would run from 240 to 340 and are cut at 300.
    MoveBlockFootprint(gWorld.grid, 50, 50, 283, 100, 283, 290);
    const Footprint g = SolidCells();
    EXPECT_EQ(g.y1, 240);
    EXPECT_EQ(g.y2, 300);
}

}  // namespace

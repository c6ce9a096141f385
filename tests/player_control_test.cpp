// Player control: walking, running, jumping, the field actions, pushing
// blocks and paper mode, one control step at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "field/collision.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/player_control.h"
#include "harness/field_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// Runs the real player control step against a blank stage and checks the globals it leaves behind.
// Frame stores the buttons in pad_, copies facing to prevFacing and calls UpdatePlayerControl,
// which gets pad and time through the scripted sources set up in SetUp. The results are read back
// from gWorld and gPlayerState. Those globals outlive a single case, so the table loops first
// reset the fields their cases depend on. Setting prevPad decides whether a button counts as newly
// pressed or as held. Gravity is not part of the control step, so a test that needs it calls
// FieldGravity after Frame.
class PlayerControl : public FieldTest {
protected:
    void SetUp() override {
        // A fatal failure in the base setup ends this one too, so nothing below runs on a
        // half-built fixture.
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        gView.hurtTimer = 0;
        gView.npcFrames.clear();
        gDashTimes[0] = gDashTimes[1] = 0;
        // Both callbacks capture the fixture and read the member when called, so assigning pad_ or
        // clock_ is enough to change what the next step sees.
        SetScriptedPad([this] { return pad_; });
        SetClockSource([this] { return clock_; });
        // The vy tables of the jump test are worked out from this value; changing it changes their
        // numbers.
        gWorld.gravity = 1.5f;
        MakeBlankStage(800, 600);
        gPlayerState.x = 400;
        gPlayerState.y = 300;
        gPlayerState.currentPartner = PARTNER_OMRA;
    }
    void TearDown() override {
        gView.npcFrames.clear();
        FieldTest::TearDown();
    }

    // One control step as the field frame runs it.
    void Frame(uint32_t pad) {
        pad_ = pad;
        // Copied before the step, because the step itself may turn the player.
        gWorld.prevFacing = gWorld.facing;
        UpdatePlayerControl();
    }
    void Frames(uint32_t pad, int n) {
        for (int i = 0; i < n; ++i) Frame(pad);
    }
    // The field frame's gravity and falling flag between control steps.
    static void FieldGravity() {
        PlayerState& p = gPlayerState;
        // While vy is still negative after the addition, no branch applies and falling keeps its
        // old value. Only a sum of exactly 0 clears it, such as -1.5 + 1.5. Speeds above 20 are
        // cut to 20.
        p.vy += gWorld.gravity;
        if (p.vy > 20) {
            p.vy = 20;
            gWorld.falling = 1;
        } else if (p.vy == 0) {
            gWorld.falling = 0;
        } else if (p.vy > 0) {
            gWorld.falling = 1;
        }
    }

    static constexpr uint32_t A = BUTTON_A, B = BUTTON_B, C = BUTTON_C, D = BUTTON_D, R = BUTTON_R;

    uint32_t pad_ = 0;
    int clock_ = 0;
};

// Steps and gravity alternate as in the field. The press leaves vy at -13, and gravity makes that
// -11.5. While A stays down, the step takes off another 1 per frame, so -11.5 - 1 + 1.5 = -11;
// once A is released only gravity acts, and -11.5 becomes -10.
TEST_F(PlayerControl, HeldJumpRisesHigherThanAReleasedOne) {
    struct Case {
        const char* name;
        std::vector<uint32_t> pads;   // from the frame A is pressed
        std::vector<double> vy;       // after each frame's gravity
    };
    const Case cases[] = {
        {"held", {A, A, A, A, A}, {-11.5, -11, -10.5, -10, -9.5}},
        {"released at once", {A, 0, 0, 0, 0}, {-11.5, -10, -8.5, -7, -5.5}},
        {"released after two frames", {A, A, 0, 0, 0}, {-11.5, -11, -9.5, -8, -6.5}},
    };
    for (const Case& c : cases) {
        gWorld.airborne = 0;
        // The flag is 1 in these jumping cases and in the refused jump below, so falling by itself
        // does not prevent a jump.
        gWorld.falling = 1;
        gWorld.prevPad = 0;
        gPlayerState.vy = 0;
        for (size_t i = 0; i < c.pads.size(); ++i) {
            Frame(c.pads[i]);
            FieldGravity();
            EXPECT_DOUBLE_EQ(gPlayerState.vy, c.vy[i]) << c.name << ", frame " << i;
        }
    }
    // No jump from the air.
    gWorld.airborne = 1;
    gWorld.falling = 1;
    gWorld.prevPad = 0;
    gPlayerState.vy = 3;
    Frame(A);
    // A jump would have overwritten the 3. That it stays exactly 3 also shows that the step adds
    // no gravity of its own.
    EXPECT_EQ(gPlayerState.vy, 3);
}

// The clock moves only when the test sets it, so the gap between the taps is exact however many
// frames run in between. The limit is strict: 299 ms starts a run and 300 ms does not, in either
// direction.
TEST_F(PlayerControl, DoubleTapWithin300MsStartsARun) {
    struct Case {
        const char* name;
        uint32_t direction;
        int gap;
        uint8_t runs;
    };
    const Case cases[] = {
        {"299 ms", PAD_RIGHT, 299, 1},
        {"300 ms", PAD_RIGHT, 300, 0},
        {"a quick tap", PAD_RIGHT, 50, 1},
        {"299 ms to the left", PAD_LEFT, 299, 1},
        {"300 ms to the left", PAD_LEFT, 300, 0},
    };
    for (const Case& c : cases) {
        gDashTimes[0] = gDashTimes[1] = 0;
        gWorld.dashing = 0;
        gWorld.prevPad = 0;
        gPlayerState.vx = 0;
        // Far above 300, so the zeroed dash times cannot look like a recent tap.
        clock_ = 10000;
        Frame(c.direction);        // the first press only notes the time
        EXPECT_EQ(gWorld.dashing, 0) << c.name;
        Frames(c.direction, 3);    // walking
        Frame(0);                  // letting go ends the walk cycle
        EXPECT_EQ(gWorld.walkCounter, 0) << c.name;
        clock_ = 10000 + c.gap;
        Frame(c.direction);
        EXPECT_EQ(gWorld.dashing, c.runs) << c.name;
    }
    // The first press after start never runs, however early the clock.
    gDashTimes[0] = gDashTimes[1] = 0;
    gWorld.dashing = 0;
    gWorld.prevPad = 0;
    // 200 - 0 is less than 300, so a plain subtraction would take this for a double tap. A stored
    // time of 0 has to mean that no press was noted.
    clock_ = 200;
    Frame(PAD_RIGHT);
    EXPECT_EQ(gWorld.dashing, 0);
}

// Each row gives one frame to the press, one to the first step and 30 to reach the top speed. Ten
// steps are enough for walking (0.4 to 4) and running (0.6 to 6), and five for flat (0.4 to 2), so
// the remaining frames check that the speed stays capped.
TEST_F(PlayerControl, AccelerationAndTopSpeeds) {
    struct Case {
        const char* name;
        uint32_t pad;
        uint8_t flat, airborne;
        double firstStep, top;
    };
    // The running rows are in the air because a new B on the ground would swing the hammer. The
    // flat rows hold R because the player would otherwise stand up on this empty stage.
    const Case cases[] = {
        {"walking right", PAD_RIGHT, 0, 0, 0.4, 4},
        {"walking left", PAD_LEFT, 0, 0, -0.4, -4},
        {"running (B held in the air)", PAD_RIGHT | B, 0, 1, 0.6, 6},
        {"running left", PAD_LEFT | B, 0, 1, -0.6, -6},
        {"flat right", PAD_RIGHT | R, 1, 0, 0.4, 2},
        {"flat left", PAD_LEFT | R, 1, 0, -0.4, -2},
    };
    for (const Case& c : cases) {
        gWorld.prevPad = 0;
        gWorld.dashing = 0;
        gWorld.airborne = c.airborne;
        gPlayerState.paperMode = c.flat;
        gPlayerState.vx = 0;
        gPlayerState.vy = 0;
        Frame(c.pad);   // a new press moves nothing
        EXPECT_EQ(gPlayerState.vx, 0) << c.name;
        Frame(c.pad);
        EXPECT_DOUBLE_EQ(gPlayerState.vx, c.firstStep) << c.name;
        Frames(c.pad, 30);
        EXPECT_DOUBLE_EQ(gPlayerState.vx, c.top) << c.name;
        EXPECT_EQ(gPlayerState.paperMode, c.flat) << c.name;
    }
    // Friction brings the player to a stop; the last sliver below 0.1 is dropped.
    gPlayerState.vx = 0.45;
    Frame(0);
    EXPECT_DOUBLE_EQ(gPlayerState.vx, 0.25);
    Frame(0);
    EXPECT_EQ(gPlayerState.vx, 0);
}

// The first row swings and each later row changes one condition, so a failure points at the check
// that broke. The second half follows a complete swing through to its end.
TEST_F(PlayerControl, HammerSwingsOnlyOnANewPressOnTheGround) {
    struct Case {
        const char* name;
        uint8_t airborne, flat, torch, boomerang, pushedBlock, heldBefore;
        bool swings;
    };
    const Case cases[] = {
        {"on the ground", 0, 0, 0, 0, 0, 0, true},
        {"in the air", 1, 0, 0, 0, 0, 0, false},
        {"flat", 0, 1, 0, 0, 0, 0, false},
        {"torch lit", 0, 0, 1, 0, 0, 0, false},
        {"hammer already thrown", 0, 0, 0, 1, 0, 0, false},
        {"holding a push block", 0, 0, 0, 0, 1, 0, false},
        {"B held from before", 0, 0, 0, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        gWorld.actionTimer = 0;
        gPlayerState.fieldAction = ACTION_NONE;
        gWorld.airborne = c.airborne;
        gPlayerState.paperMode = c.flat;
        gWorld.torchLit = c.torch;
        gWorld.boomerangActive = c.boomerang;
        gWorld.pushedBlock = c.pushedBlock;
        // R is in both the old and the new pad, so B is the only button that can count as new, and
        // the flat player has no reason to stand up.
        gWorld.prevPad = c.heldBefore ? B | R : R;
        gPlayerState.vx = 3;
        Frame(B | R);
        EXPECT_EQ(gPlayerState.fieldAction == 1, c.swings) << c.name;
        EXPECT_EQ(gWorld.actionTimer, c.swings ? 1 : 0) << c.name;
    }

    // Holding B and right: the swing runs 16 frames without reading the
    // pad, then the held B is a run.
    gWorld = GameWorld();
    SetStageSize(800, 600);
    gPlayerState.paperMode = 0;
    gPlayerState.vx = 2;
    Frame(B | PAD_RIGHT);
    EXPECT_EQ(gWorld.actionTimer, 1);
    EXPECT_EQ(gPlayerState.vx, 0);
    // The press sets the timer to 1 and these frames count it up to 17. The frame after them
    // clears it and reads the pad at once: right counts as held by then, so vx gets its first
    // running step of 0.6 in that same frame.
    for (int k = 1; k <= 16; ++k) {
        Frame(B | PAD_RIGHT);
        EXPECT_EQ(gWorld.actionTimer, 1 + k);
        EXPECT_EQ(gPlayerState.vx, 0);
    }
    Frame(B | PAD_RIGHT);
    EXPECT_EQ(gWorld.actionTimer, 0);
    EXPECT_EQ(gPlayerState.fieldAction, 0);
    EXPECT_EQ(gWorld.dashing, 1);
    EXPECT_DOUBLE_EQ(gPlayerState.vx, 0.6);
}

// The first row pounds and the others each break one condition. The flat row also carries R in
// both pads, which keeps the player flat without making R a new press.
TEST_F(PlayerControl, GroundPoundNeedsAirDownANewAAndBoots) {
    struct Case {
        const char* name;
        uint8_t airborne;
        uint32_t pad, prevPad;
        uint8_t boots, flat;
        bool pounds;
    };
    const Case cases[] = {
        {"in the air", 1, PAD_DOWN | A, 0, 1, 0, true},
        {"on the ground", 0, PAD_DOWN | A, 0, 1, 0, false},
        {"without down", 1, A, 0, 1, 0, false},
        {"A held from before", 1, PAD_DOWN | A, A, 1, 0, false},
        {"without boots", 1, PAD_DOWN | A, 0, 0, 0, false},
        {"flat", 1, PAD_DOWN | A | R, R, 1, 1, false},
    };
    for (const Case& c : cases) {
        gWorld.actionTimer = 0;
        gPlayerState.fieldAction = ACTION_NONE;
        gWorld.airborne = c.airborne;
        gWorld.falling = 1;
        gWorld.prevPad = c.prevPad;
        gPlayerState.bootsLevel = c.boots;
        gPlayerState.paperMode = c.flat;
        // Both speeds start away from zero so that the checks below can tell that the pound stops
        // the player in mid-air.
        gPlayerState.vx = 3;
        gPlayerState.vy = 5;
        Frame(c.pad);
        EXPECT_EQ(gPlayerState.fieldAction == 3, c.pounds) << c.name;
        if (c.pounds) {
            EXPECT_EQ(gWorld.actionTimer, 1) << c.name;
            EXPECT_EQ(gPlayerState.vx, 0) << c.name;
            EXPECT_EQ(gPlayerState.vy, 0) << c.name;
        }
    }
}

// The rows come in pairs, the last pixel that blocks and the first that does not. They fix the
// area at x - 15 to x + 13 and y - 45 to y + 43, both ends included, which is 29 by 89. In the
// last two rows the pixel lies outside the area, so it is R or being airborne that keeps the
// player flat.
TEST_F(PlayerControl, StandingUpNeedsA29By89FreeArea) {
    struct Case {
        const char* name;
        int dx, dy;          // a solid pixel relative to the player
        uint32_t pad;
        uint8_t airborne;
        uint8_t flatAfter;
    };
    const Case cases[] = {
        {"low ceiling", 0, -45, 0, 0, 1},
        {"ceiling just clear", 0, -46, 0, 0, 0},
        {"floor inside the area", 0, 43, 0, 0, 1},
        {"floor just below", 0, 44, 0, 0, 0},
        {"wall on the right", 13, 0, 0, 0, 1},
        {"wall just clear on the right", 14, 0, 0, 0, 0},
        {"wall on the left", -15, 0, 0, 0, 1},
        {"wall just clear on the left", -16, 0, 0, 0, 0},
        {"R still held", 0, -100, R, 0, 1},
        {"in the air", 0, -100, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // Rebuilt for each case, since the solid pixel of the previous one would still block the
        // area.
        MakeBlankStage(800, 600);
        gWorld.grid.Set(400 + c.dx, 300 + c.dy, 1);
        gWorld.prevPad = c.pad;
        gWorld.airborne = c.airborne;
        gPlayerState.paperMode = 1;
        Frame(c.pad);
        EXPECT_EQ(gPlayerState.paperMode, c.flatAfter) << c.name;
    }
}

// Follows one block from grabbing to release. With three blocks on the stage, counting once per
// block would raise pushCounter by 3 per frame instead of 1.
TEST_F(PlayerControl, PushingCountsOncePerFrameWhateverTheNumberOfBlocks) {
    const int picture = CreateBlankImage(200, 200);
    gPlayerState.currentPartner = PARTNER_DAKKA;
    // Three push blocks; the player holds the first, whose left side is at 250.
    const double blockX[] = {300, 600, 700};
    for (double x : blockX) {
        StageObject o;
        o.type = OBJECT_PUSH_BLOCK;
        o.x = x;
        // Only the first block is at the player's height; the other two stay out of his way.
        o.y = x == 300 ? 300 : 100;
        o.halfWidth = o.halfHeight = 50;
        o.pictures.push_back(picture);
        FillSolid(static_cast<int>(o.x) - 50, static_cast<int>(o.y) - 50, static_cast<int>(o.x) + 50,
                  static_cast<int>(o.y) + 50);
        gWorld.stageObjects.push_back(o);
    }
    gPlayerState.x = 237.5;   // his front (x + 14) 1.5 px short of the block
    Frame(C);
    // pushedBlock counts from 1, with 0 for no block, so 1 means stageObjects[0]. Grabbing moves
    // the player to 236, where x + 14 meets the block's left side at 250, and puts the partner 8
    // px behind him at 228.
    ASSERT_EQ(gWorld.pushedBlock, 1);
    EXPECT_EQ(gPlayerState.x, 236);
    EXPECT_EQ(gWorld.partnerX, 228);
    EXPECT_EQ(gWorld.partnerY, 300);

    Frame(C | PAD_RIGHT);   // the new press of right only notes the time
    EXPECT_EQ(gWorld.pushCounter, 0);
    for (int k = 1; k <= 30; ++k) {
        Frame(C | PAD_RIGHT);
        ASSERT_EQ(gWorld.pushCounter, k);
        EXPECT_EQ(gPlayerState.vx, 0);
    }
    EXPECT_EQ(gWorld.stageObjects[0].x, 300);   // leaning only
    // Past a count of 30 each frame moves the block by 2 px, so five frames take it from 300 to
    // 310. Player and partner move the same 10 px, while vx stays 0 because the push sets the
    // position and not the speed.
    Frames(C | PAD_RIGHT, 5);
    EXPECT_EQ(gWorld.pushCounter, 35);
    EXPECT_EQ(gWorld.stageObjects[0].x, 310);
    EXPECT_EQ(gPlayerState.x, 246);
    EXPECT_EQ(gWorld.partnerX, 238);
    EXPECT_EQ(gPlayerState.vx, 0);
    // The block's cells went with it.
    EXPECT_EQ(gWorld.grid.At(259, 300), 0);
    EXPECT_EQ(gWorld.grid.At(260, 300), 1);
    EXPECT_EQ(gWorld.grid.At(359, 300), 1);
    EXPECT_EQ(gWorld.grid.At(360, 300), 0);
    EXPECT_EQ(gWorld.stageObjects[1].x, 600);

    // Letting go of C lets go of the block at the end of that frame.
    Frame(PAD_RIGHT);
    // The frame in which C is released still pushes once, from 310 to 312, before the hold and the
    // counter are cleared.
    EXPECT_EQ(gWorld.stageObjects[0].x, 312);
    EXPECT_EQ(gWorld.pushedBlock, 0);
    EXPECT_EQ(gWorld.pushCounter, 0);

    // A held index the stage no longer has is not used.
    gWorld.pushedBlock = 9;
    const double before = gPlayerState.x;
    Frames(C | PAD_RIGHT, 40);
    EXPECT_EQ(gPlayerState.x, before);
    EXPECT_EQ(gWorld.stageObjects[0].x, 312);
}

// The wave costs 0.25 at a time. The first payment falls on the 58th held frame after the press
// and the next one 60 frames later, on the 118th. Starting from 0.5, that second payment leaves 0
// and ends the wave although C is still down. With 0.2, less than one payment, it does not start
// and nothing is taken.
TEST_F(PlayerControl, WaveCostsSpiritEverySecondAndStopsWhenItRunsOut) {
    gPlayerState.currentPartner = PARTNER_PILKA;
    struct Case {
        const char* name;
        double spirit;
        int heldFrames;     // after the press
        uint8_t state;
        double spiritAfter;
    };
    const Case cases[] = {
        {"first payment", 0.5, 58, 1, 0.25},
        {"just before it", 0.5, 57, 1, 0.5},
        {"runs out", 0.5, 118, 0, 0},
        {"too little to start", 0.2, 5, 0, 0.2},
    };
    for (const Case& c : cases) {
        gWorld.partnerAbilityState = 0;
        gWorld.hudShown = 0;
        gWorld.prevPad = 0;
        gPlayerState.spiritPower = c.spirit;
        Frame(C);
        Frames(C, c.heldFrames);
        EXPECT_EQ(gWorld.partnerAbilityState, c.state) << c.name;
        EXPECT_EQ(gWorld.hudShown, c.state) << c.name;
        EXPECT_DOUBLE_EQ(gPlayerState.spiritPower, c.spiritAfter) << c.name;
        Frame(0);   // letting go of C ends a running wave
        EXPECT_EQ(gWorld.partnerAbilityState, 0) << c.name;
    }
}

// A jump would make vy negative, so vy still being 0 is the sign that A was used for talking. The
// reach is strict: with a 64 px wide picture 21 px talks and 22 does not, and with an empty frame
// list only the 14 px remain.
TEST_F(PlayerControl, ANextToAVillagerTalksInsteadOfJumping) {
    const int villagerPicture = CreateBlankImage(64, 96);   // reach 64 / 8 + 14 = 22 px
    // Inside this test the name hides the fixture's Frames method, so steps are run with Frame.
    enum Frames { NONE, EMPTY, PICTURE };
    struct Case {
        const char* name;
        double dx;
        Frames frames;
        bool talks;
        uint8_t facing;
    };
    const Case cases[] = {
        {"on the left", -10, PICTURE, true, 1},
        {"at the same x", 0, PICTURE, true, 1},
        {"on the right", 21, PICTURE, true, 0},
        {"out of reach", 22, PICTURE, false, 0},
        {"without a frame list", -10, NONE, false, 0},
        {"with an empty frame list", -10, EMPTY, true, 1},
        {"empty list, beyond 14 px", -14, EMPTY, false, 0},
    };
    for (const Case& c : cases) {
        gWorld.npcs.assign(1, FieldEnemy{});
        gWorld.npcs[0].x = 400 + c.dx;
        gWorld.npcs[0].y = 300;
        gView.npcFrames.clear();
        // The lists go by villager index. NONE leaves villager 0 without an entry, EMPTY gives it
        // one with no pictures, and PICTURE relies on this entry existing before it adds to it.
        if (c.frames != NONE) gView.npcFrames.emplace_back();
        if (c.frames == PICTURE) gView.npcFrames[0].push_back(villagerPicture);
        gWorld.airborne = 0;
        gWorld.falling = 1;
        // Cases that do not talk must leave this value alone, while a villager to the left or at
        // the same x turns the player to 1.
        gWorld.facing = FACING_RIGHT;
        gWorld.prevPad = 0;
        gPlayerState.vy = 0;
        Frame(A);
        EXPECT_EQ(gPlayerState.vy == 0, c.talks) << c.name;
        EXPECT_EQ(gWorld.facing, c.facing) << c.name;
    }
}

// The whole spin runs inside a single UpdatePlayerControl call that flips the screen as it goes,
// so the pad has to change during the call. Held through, it takes 25 flips and leaves the player
// flat; let go, it stops at once and he stays upright.
TEST_F(PlayerControl, PaperTransformNeedsRHeldThroughTheSpin) {
    struct Case {
        const char* name;
        int heldFlips;
        uint8_t flat;
        int flips;
    };
    const Case cases[] = {
        {"held through", 100, 1, 25},
        {"released after five frames", 5, 0, 5},
    };
    for (const Case& c : cases) {
        gPlayerState.paperUnlocked = 1;
        gPlayerState.paperMode = 0;
        gWorld.dashing = 1;
        gWorld.prevPad = 0;
        const int start = GetFlipCount();
        // Replaces the pad_ source with one driven by flips: with 5, R is down while 0 to 4 flips
        // have passed and up from the fifth on. The 100 simply outlasts the 25 flips of the spin.
        SetScriptedPad([start, held = c.heldFlips] { return GetFlipCount() - start < held ? R : 0u; });
        gWorld.prevFacing = gWorld.facing;
        UpdatePlayerControl();
        EXPECT_EQ(gPlayerState.paperMode, c.flat) << c.name;
        EXPECT_EQ(GetFlipCount() - start, c.flips) << c.name;
        // A finished transform also ends a run, and an abandoned one must not leave the turn timer
        // going.
        if (c.flat) EXPECT_EQ(gWorld.dashing, 0) << c.name;
        else EXPECT_EQ(gWorld.turnTimer, 0) << c.name;
    }
    // Without the ability R does nothing.
    gPlayerState.paperUnlocked = 0;
    gPlayerState.paperMode = 0;
    gWorld.prevPad = 0;
    const int start = GetFlipCount();
    SetScriptedPad([] { return R; });
    UpdatePlayerControl();
    EXPECT_EQ(gPlayerState.paperMode, 0);
    // An unchanged flip count shows that the spin never began, not merely that it was broken off.
    EXPECT_EQ(GetFlipCount(), start);
}

}  // namespace

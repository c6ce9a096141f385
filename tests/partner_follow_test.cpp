// The partner on the field: the floaters' box and bob, the walkers' trail
// and its replay, the snap back to a far player, and the victory pose.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exploration/exploration.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr int FLOOR = 600;          // the ground's top row
constexpr int PARTNER_HEIGHT = 60;
// Partner positions are picture centres, so a 60 px picture standing on row 600 has its centre at
// 600 - 30 = 570.
constexpr double PARTNER_ON_FLOOR = FLOOR - PARTNER_HEIGHT / 2;

// The tests work on the globals gWorld, gView and gPlayerState, and each one puts the partner
// somewhere, calls UpdatePartnerFollow and reads the globals back. The player starts at (1000,
// 500), which the distances in the case names are measured from.
class PartnerFollow : public FieldTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        // A fresh view has empty picture lists. The test of a walker without a standing picture
        // relies on that, and the victory pose test appends to a list it expects to be empty.
        gView = FieldView();
        gWorld.gravity = 1.5f;
        gWorld.partnerBobSpeed = 0.05;
        MakeBlankStage(3000, 2000);
        gPlayerState.x = 1000;
        gPlayerState.y = 500;
    }
    void TearDown() override {
        gView = FieldView();
        FieldTest::TearDown();
    }

    // `partner` current, with a 40 x 60 standing picture as its box.
    static void UsePartner(int partner) {
        gPlayerState.currentPartner = partner;
        // The poses of all partners lie in one flat array, PARTNER_POSES_EACH entries for each
        // partner. The assignment replaces the whole list, so calling this again for the same
        // partner leaves one picture, not two.
        gView.partnerPoses[partner * PARTNER_POSES_EACH + PARTNER_POSE_IDLE] = {CreateBlankImage(40, PARTNER_HEIGHT)};
    }
    // This also zeroes partnerVY, so a test that wants a starting bob or speed must set it
    // afterwards. The trail, its index and the ability state are left as they were.
    static void PlacePartner(double x, double y, uint8_t airborne = 0) {
        gWorld.partnerX = x;
        gWorld.partnerY = y;
        gWorld.partnerVY = 0;
        gWorld.partnerAirborne = airborne;
    }
    // Slot n (1..100) of the trail.
    static double SlotX(int n) { return gWorld.partnerTrailX[n - 1]; }
    static double SlotY(int n) { return gWorld.partnerTrailY[n - 1]; }
    static void SetSlot(int n, double x, double y) {
        gWorld.partnerTrailX[n - 1] = x;
        gWorld.partnerTrailY[n - 1] = y;
    }
    // A slot counts as empty when both coordinates are 0, so a test must fill the trail with other
    // values for a clearing to show.
    static bool TrailEmpty() {
        for (int n = 1; n <= PARTNER_TRAIL_LENGTH; ++n)
            if (SlotX(n) != 0 || SlotY(n) != 0) return false;
        return true;
    }
};

TEST_F(PartnerFollow, FloatersKeepWithinTheirBoxAndBob) {
    struct Case {
        const char* name;
        int partner;
        double x, y;          // the partner's start; the player is at (1000, 500)
        double bob, bobSpeed;
        double ex, ey, eBob, eBobSpeed;
    };
    // The box reaches 80 px to each side of the player and 40 px above and below. The pull comes
    // first and the bob is added on top: from y 450 the partner goes to 460, then to 460.05. For a
    // floater partnerVY holds the bob: 0.98 + 0.05 gives 1.03, y becomes 501.03, and the speed
    // changes sign because 1.03 is past 1.
    const Case cases[] = {
        {"100 px left is pulled to exactly 80", PARTNER_OMRA, 900, 500, 0, 0.05, 920, 500.05, 0.05, 0.05},
        {"79 px left is not moved sideways", PARTNER_LORRIM, 921, 500, 0, 0.05, 921, 500.05, 0.05, 0.05},
        {"100 px right is pulled to 80", PARTNER_GRENN, 1100, 500, 0, 0.05, 1080, 500.05, 0.05, 0.05},
        {"50 px above is pulled to 40", PARTNER_OMRA, 1000, 450, 0, 0.05, 1000, 460.05, 0.05, 0.05},
        {"41 px below is pulled to 40", PARTNER_LORRIM, 1000, 541, 0, 0.05, 1000, 540.05, 0.05, 0.05},
        {"39 px below stays", PARTNER_GRENN, 1000, 539, 0, 0.05, 1000, 539.05, 0.05, 0.05},
        {"the bob turns once past +1", PARTNER_OMRA, 1000, 500, 0.98, 0.05, 1000, 501.03, 1.03, -0.05},
        {"the bob turns once past -1", PARTNER_OMRA, 1000, 500, -0.98, -0.05, 1000, 498.97, -1.03, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsePartner(c.partner);
        PlacePartner(c.x, c.y);
        gWorld.partnerVY = c.bob;
        gWorld.partnerBobSpeed = c.bobSpeed;
        UpdatePartnerFollow();
        // The bob adds up fractions such as 0.05 that a double cannot hold exactly, hence the
        // tolerance.
        EXPECT_NEAR(gWorld.partnerX, c.ex, 1e-9);
        EXPECT_NEAR(gWorld.partnerY, c.ey, 1e-9);
        EXPECT_NEAR(gWorld.partnerVY, c.eBob, 1e-9);
        EXPECT_NEAR(gWorld.partnerBobSpeed, c.eBobSpeed, 1e-9);
    }
}

TEST_F(PartnerFollow, FloatersStandStillWhileTheirAbilityRuns) {
    for (int partner : {PARTNER_OMRA, PARTNER_LORRIM, PARTNER_GRENN}) {
        for (uint8_t state : {1, 2}) {
            SCOPED_TRACE(std::to_string(partner) + " in ability state " + std::to_string(state));
            UsePartner(partner);
            // This is 300 px left of the player and 200 px above, far outside the box, so a pull
            // or a bob step would show in the values below.
            PlacePartner(700, 300);
            gWorld.partnerVY = 0.3;
            gWorld.partnerAbilityState = state;
            UpdatePartnerFollow();
            EXPECT_EQ(gWorld.partnerX, 700);
            EXPECT_EQ(gWorld.partnerY, 300);
            EXPECT_EQ(gWorld.partnerVY, 0.3);
            EXPECT_EQ(gWorld.partnerBobSpeed, 0.05);
        }
    }
}

TEST_F(PartnerFollow, TheTrailIsClearedWhileTheWalkerIsCloseAndGrounded) {
    SolidFloor(FLOOR);
    gPlayerState.y = 545;
    struct Case {
        const char* name;
        double x, y;
        uint8_t airborne;   // at the start of the frame
        bool recorded;
    };
    const Case cases[] = {
        {"80 px away on the ground: cleared", 920, PARTNER_ON_FLOOR, 0, false},
        {"80 px the other way: cleared", 1080, PARTNER_ON_FLOOR, 0, false},
        {"81 px away at the start: recorded", 919, PARTNER_ON_FLOOR, 0, true},
        {"airborne beside the player: recorded", 1000, 300, 1, true},
        {"leaving the ground this frame: recorded", 1000, 300, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsePartner(PARTNER_DAKKA);
        PlacePartner(c.x, c.y, c.airborne);
        // Each case refills the trail, since a cleared case leaves it zeroed. The values differ
        // from the player's (1000, 545), so the newly written slot can be told from its
        // neighbours.
        for (int n = 1; n <= PARTNER_TRAIL_LENGTH; ++n) SetSlot(n, 1000 + n, 300);
        gWorld.partnerTrailIndex = 37;
        UpdatePartnerFollow();
        if (c.recorded) {
            // The index names the slot written last: from 37 it moves to 38, and slot 38 receives
            // the player's position.
            EXPECT_EQ(gWorld.partnerTrailIndex, 38);
            EXPECT_EQ(SlotX(38), 1000);
            EXPECT_EQ(SlotY(38), 545);
            EXPECT_EQ(SlotX(39), 1039) << "only one slot is written";
        } else {
            EXPECT_EQ(gWorld.partnerTrailIndex, 0);
            EXPECT_TRUE(TrailEmpty());
        }
    }
}

TEST_F(PartnerFollow, TheLastSlotIsWrittenAndTheIndexWrapsToZero) {
    UsePartner(PARTNER_OMRA);
    PlacePartner(900, 500);   // the floater is 100 px behind: a sample each frame
    gWorld.partnerTrailIndex = 99;
    UpdatePartnerFollow();
    EXPECT_EQ(gWorld.partnerTrailIndex, 0);
    EXPECT_EQ(SlotX(100), 1000);
    PlacePartner(900, 500);
    // The player moves by one pixel so that the sample in slot 1 differs from the one just written
    // to slot 100.
    gPlayerState.x = 1001;
    UpdatePartnerFollow();
    EXPECT_EQ(gWorld.partnerTrailIndex, 1);
    EXPECT_EQ(SlotX(1), 1001);
}

// The player walks away 10 px a frame and rises 2 px a frame; the walker
// waits on the ground until 22 samples exist, then retraces the path 22
// frames behind, Pilka 10 px above it, whatever her ability does.
TEST_F(PartnerFollow, WalkersReplayThePathOnceTheReplaySlotIsFilled) {
    SolidFloor(FLOOR);
    struct Case {
        int partner;
        uint8_t abilityState;
        double lift;
    };
    const Case cases[] = {{PARTNER_PILKA, 1, 10}, {PARTNER_DAKKA, 0, 0}, {PARTNER_SORREL, 0, 0}};
    for (const Case& c : cases) {
        UsePartner(c.partner);
        PlacePartner(1000, PARTNER_ON_FLOOR);
        gWorld.partnerAbilityState = c.abilityState;
        // The case before has left 52 samples, from frames 9 to 60. Without emptying the trail and
        // its index, the next walker would find old positions to replay instead of waiting.
        gWorld.partnerTrailIndex = 0;
        for (int n = 1; n <= PARTNER_TRAIL_LENGTH; ++n) SetSlot(n, 0, 0);
        for (int f = 1; f <= 60; ++f) {
            SCOPED_TRACE("partner " + std::to_string(c.partner) + ", frame " + std::to_string(f));
            gPlayerState.x = 1000 + 10 * f;
            gPlayerState.y = 545 - 2 * f;
            UpdatePartnerFollow();
            // Up to frame 8 the player is at most 80 px away and the trail stays empty. Frame 9,
            // at 90 px, writes slot 1, and frame 30 writes slot 22, which still has no sample 22
            // slots before it. Frame 31 writes slot 23 and replays slot 1.
            if (f <= 30) {
                ASSERT_EQ(gWorld.partnerX, 1000);
                ASSERT_EQ(gWorld.partnerY, PARTNER_ON_FLOOR);
            } else {
                const int sampled = f - 22;   // the frame whose position is replayed
                ASSERT_EQ(gWorld.partnerX, 1000 + 10 * sampled);
                // At frame 31 the sample is from frame 9, so x is 1090 and y is 545 - 18 = 527, or
                // 517 for Pilka. The speed is the step between two replayed samples, -2 px here.
                ASSERT_EQ(gWorld.partnerY, 545 - 2 * sampled - c.lift);
                // The first replayed sample has no step before it.
                ASSERT_EQ(gWorld.partnerVY, f == 31 ? 0 : -2);
            }
        }
    }
}

TEST_F(PartnerFollow, AWalkerFartherThan800PxIsPutBesideThePlayer) {
    // The ground's top is 1430, so the partner placed at y 1400 in the fourth case stands on it
    // with its 30 px half height.
    FillSolid(0, 1430, 3000, 2000);
    gPlayerState.x = 2000;
    gPlayerState.y = 500;
    struct Case {
        const char* name;
        int partner;
        double x, y;
        bool overrideSlot29;      // the replay slot of the trail below
        double slot29X, slot29Y;
        double ex, ey;
    };
    // A snapped walker takes the player's x and a trail sample's y less 10. Replaying slot 29
    // gives (1029, 329), 971 px from the player, so y ends at 319; Pilka's own 10 px lift is not
    // added a second time. The walker standing below takes slot 51, still holding its preset 351,
    // which gives 341. The limit is strict: 800 px stays at the replayed sample, 801 px is
    // snapped.
    const Case cases[] = {
        {"replaying, 971 px away", PARTNER_DAKKA, 1500, 500, false, 0, 0, 2000, 319},
        {"Pilka is placed 10 px above the sample too", PARTNER_PILKA, 1500, 500, false, 0, 0, 2000, 319},
        {"Sorrel, replaying", PARTNER_SORREL, 1500, 500, false, 0, 0, 2000, 319},
        {"standing 900 px below: the slot after the last", PARTNER_DAKKA, 2000, 1400, false, 0, 0, 2000, 341},
        {"exactly 800 px away stays", PARTNER_DAKKA, 1500, 500, true, 1200, 500, 1200, 500},
        {"801 px away is placed", PARTNER_DAKKA, 1500, 500, true, 1199, 500, 2000, 490},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsePartner(c.partner);
        PlacePartner(c.x, c.y);
        for (int n = 1; n <= PARTNER_TRAIL_LENGTH; ++n) SetSlot(n, 1000 + n, 300 + n);
        if (c.overrideSlot29) SetSlot(29, c.slot29X, c.slot29Y);
        gWorld.partnerTrailIndex = 50;   // slot 50 written last: slot 29 is replayed
        UpdatePartnerFollow();
        EXPECT_EQ(gWorld.partnerX, c.ex);
        EXPECT_EQ(gWorld.partnerY, c.ey);
    }
}

TEST_F(PartnerFollow, AWalkerWithoutAStandingPictureIsNotMoved) {
    gPlayerState.currentPartner = PARTNER_SORREL;   // its lists are empty
    PlacePartner(1000, 300);
    UpdatePartnerFollow();
    EXPECT_EQ(gWorld.partnerY, 300);
    // Gravity is still added to the speed, 0 + 1.5 in one frame, but without a picture there is no
    // box to move and y stays put.
    EXPECT_EQ(gWorld.partnerVY, 1.5);
}

TEST_F(PartnerFollow, OmrasVictoryPoseHoldsItsLastPicture14PxAboveThePlayer) {
    gPlayerState.currentPartner = PARTNER_OMRA;
    // Each picture has its own flat colour, so a single pixel tells which one was drawn; the last
    // colour is the one expected.
    const uint32_t colours[6] = {0x101010, 0x202020, 0x303030, 0x404040, 0x505050, 0xF0A000};
    for (uint32_t rgb : colours) gView.partnerVictoryFrames[PARTNER_OMRA].push_back(FlatPicture(6, 6, rgb));
    gWorld.cameraX = 100;
    gWorld.cameraY = 50;
    gWorld.partnerX = 400;
    gWorld.partnerY = 300;   // not read for Omra
    gPlayerState.y = 264;    // the pose is centred at 250, screen 200
    ClearDrawTarget();
    gView.DrawPartnerVictoryPose(100, 0);
    // Screen x is 400 - 100 = 300, and screen y is 264 - 14 - 50 = 200. The partner's own y of 300
    // would give 250, which the 6 px picture does not reach, so that pixel must still be black
    // from the clearing.
    EXPECT_EQ(Rgb(game_.Pixel(300, 200)), 0xF0A000u);
    EXPECT_EQ(Rgb(game_.Pixel(300, 250)), 0u) << "drawn at the partner's own height";
}

}  // namespace

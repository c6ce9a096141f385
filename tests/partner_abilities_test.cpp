// The partners' field abilities: finding the nearest sleeve bar, the
// sleeve swing (completed, stopped by a wall, through the bar's own box),
// the doll throw's start and the sunflower lift with its cursor and its
// anti-climb rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "exploration/exploration.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr int BAR_SIZE = 72;          // the bar's picture, so its box is 36 px each way from its centre
constexpr int BAR_HALF_HEIGHT = 36;
constexpr int PLAYER_HEIGHT = 90;     // feet 45 px below the centre
// A backstop for the abilities' own frame loops, counted from the moment a test starts one. A full
// swing takes 40 frames and a lift at most 55, so reaching the cap means a loop that does not end.
constexpr int FRAME_CAP = 1000;

// The abilities run their own frame loops inside a single call, so a test sets the world and the
// pad first, makes the call and then reads the globals. Each test starts on an empty 2000 x 1500
// stage with the player at (1000, 500), and the sounds it causes gather in `sounds_` in the order
// they are opened.
class PartnerAbilities : public FieldTest {
protected:
    PartnerAbilities() : FieldTest(HeadlessGame::GeneratedGame()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        // The view is emptied before the standing picture is put in; the other way round the
        // picture would be lost.
        gView = FieldView();
        gWorld.gravity = 1.5f;
        MakeBlankStage(2000, 1500);
        gView.playerFrames[PLAYER_FRAMES_STANDING] = {CreateBlankImage(30, PLAYER_HEIGHT)};
        gPlayerState.x = 1000;
        gPlayerState.y = 500;
        SetGamePathObserver([this](const std::string& path, bool) {
            // The prefix is five characters long, so ".\SE\Sode.wav" is kept as "Sode.wav"; files
            // from other folders are not recorded.
            if (path.rfind(".\\SE\\", 0) == 0) sounds_.push_back(path.substr(5));
        });
    }
    void TearDown() override {
        // The observer holds this fixture's `this`, so it has to go before the fixture does.
        SetGamePathObserver(nullptr);
        // A closed window shows as a non-zero result here, which is how a loop stopped by the cap
        // fails a test whose other checks might still pass.
        if (!closesWindow_) {
            EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
        }
        gView = FieldView();
        FieldTest::TearDown();
    }

    // The reference points into the vector, so it holds only until the next object is added or
    // removed. `halfHeight` changes the box alone; the picture stays 72 x 72.
    static StageObject& AddObject(StageObjectType type, double x, double y, int halfHeight = BAR_HALF_HEIGHT) {
        StageObject o;
        o.type = type;
        o.x = x;
        o.y = y;
        o.halfWidth = BAR_SIZE / 2;
        o.halfHeight = halfHeight;
        o.pictures = {CreateBlankImage(BAR_SIZE, BAR_SIZE)};
        gWorld.stageObjects.push_back(o);
        return gWorld.stageObjects.back();
    }
    // From the next frame on: `mask` for `frames` frames, then nothing; the
    // window closes (failing the test) if a loop runs far past that.
    void HoldFromNow(uint32_t mask, int frames) {
        // The pad script counts from the game's first frame, so the frames already played are
        // filled with nothing. At frame 50, ten held frames become 50 zeros followed by ten masks.
        std::vector<uint32_t> script(static_cast<size_t>(game_.Frame()), 0u);
        script.insert(script.end(), static_cast<size_t>(frames), mask);
        game_.ScriptPad(script);
        game_.CloseAtFrame(game_.Frame() + FRAME_CAP);
    }
    static int CountLifts() {
        return static_cast<int>(std::count_if(gWorld.stageObjects.begin(), gWorld.stageObjects.end(),
                                              [](const StageObject& o) { return o.type == OBJECT_SUNFLOWER_LIFT; }));
    }
    static void PlaceCamera(int x, int y) {
        gWorld.cameraX = x;
        gWorld.cameraY = y;
    }

    std::vector<std::string> sounds_;
    bool closesWindow_ = false;   // the test closes the window itself
};

// ---------------------------------------------------------------------------
// The nearest sleeve bar
// ---------------------------------------------------------------------------
TEST_F(PartnerAbilities, TheNearestBarWithin250PxIsChosen) {
    struct Object {
        StageObjectType type;
        double x, y;
    };
    struct Case {
        const char* name;
        std::vector<Object> objects;   // the player is at (1000, 500)
        // An index into all the stage's objects, not into the bars alone, or -1 when no bar is in
        // range.
        int expected;
    };
    // The distance is the straight line between the centres: the slanted bar is 150 px across and
    // 200 px down, which makes 250. In the last case the block is nearer (50 px against 200) but
    // is passed over, and the bar keeps its index 1.
    const Case cases[] = {
        {"no bar", {}, -1},
        {"a tie keeps the earlier bar", {{OBJECT_SLEEVE_BAR, 1100, 500}, {OBJECT_SLEEVE_BAR, 900, 500}}, 0},
        {"a nearer later bar wins", {{OBJECT_SLEEVE_BAR, 1200, 500}, {OBJECT_SLEEVE_BAR, 1100, 500}}, 1},
        {"exactly 250 px is in range", {{OBJECT_SLEEVE_BAR, 1250, 500}}, 0},
        {"250 px on a slant is in range", {{OBJECT_SLEEVE_BAR, 1150, 700}}, 0},
        {"250.5 px is out of range", {{OBJECT_SLEEVE_BAR, 1250.5, 500}}, -1},
        {"only bars count", {{OBJECT_BIG_BLOCK, 1000, 450}, {OBJECT_SLEEVE_BAR, 1000, 300}}, 1},
    };
    // A flat red picture, so that one pure red pixel on the screen is enough to show the mark was
    // drawn.
    gView.checkMark = FlatPicture(32, 32, 0xFF0000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gWorld.stageObjects.clear();
        for (const Object& o : c.objects) AddObject(o.type, o.x, o.y);
        PlaceCamera(700, 200);
        // Wipes the mark of the case before, which would otherwise be found again in a case that
        // expects none.
        ClearDrawTarget();
        EXPECT_EQ(FindNearestSleeveBar(), c.expected);
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(ReadBackBuffer(pixels));
        const bool marked = std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return Rgb(p) == 0xFF0000u; });
        EXPECT_EQ(marked, c.expected >= 0) << "the check mark";
    }
}

// ---------------------------------------------------------------------------
// The sleeve swing
// ---------------------------------------------------------------------------
TEST_F(PartnerAbilities, ACompletedSwingStandsThePlayerOnTheBar) {
    struct Case {
        const char* name;
        double barX, barY;
        double startY;
        int cameraX, cameraY;
        double partnerX, partnerY;   // where the pull leaves the partner
        int endCameraX, endCameraY;
    };
    // The pull moves the partner by the whole way the tip went. In the first case the tip goes
    // from (1005, 505) to (1100, 400), that is (95, -105), taking the partner from (1000, 500) to
    // (1095, 395). In the second it goes from (995, 305) to (1000, 100), that is (5, -205), from
    // (1000, 300) to (1005, 95).
    const Case cases[] = {
        // The sleeve leaves 5 px right of and below the player.
        {"a bar up to the right", 1100, 400, 500, 680, 260, 1095, 395, 770, 160},
        // Straight above counts as the left: the sleeve leaves 5 px left of
        // the player, so the partner ends 5 px right of the bar; the view
        // follows past the stage's top.
        {"a bar straight above", 1000, 100, 300, 680, 60, 1005, 95, 684, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gWorld.stageObjects.clear();
        sounds_.clear();
        AddObject(OBJECT_SLEEVE_BAR, c.barX, c.barY);
        PlayerState& p = gPlayerState;
        p.x = 1000;
        p.y = c.startY;
        // A speed in both directions, so that the zeros checked after the swing can only come from
        // the landing.
        p.vx = 3;
        p.vy = -4;
        PlaceCamera(c.cameraX, c.cameraY);
        game_.CloseAtFrame(game_.Frame() + FRAME_CAP);
        const int before = game_.Frame();
        SwingToSleeveBar(0, FACING_RIGHT, 0, 0, 0, 0);
        // Twenty frames for the tip to reach the bar and twenty for the pull. The count is the
        // same for both bars though their distances differ, because the step is a share of the
        // distance.
        EXPECT_EQ(game_.Frame() - before, 40);
        EXPECT_EQ(p.x, c.barX);
        // The feet are 45 px below the centre, so 47 leaves them 2 px clear of the bar: for the
        // bar at 400 the player is at 317, his feet at 362 and the bar's top at 364.
        EXPECT_EQ(p.y, c.barY - BAR_HALF_HEIGHT - 47);
        EXPECT_EQ(p.vx, 0);
        EXPECT_EQ(p.vy, 0);
        EXPECT_NEAR(gWorld.partnerX, c.partnerX, 1e-9);
        EXPECT_NEAR(gWorld.partnerY, c.partnerY, 1e-9);
        EXPECT_EQ(gWorld.cameraX, c.endCameraX);
        EXPECT_EQ(gWorld.cameraY, c.endCameraY);
        EXPECT_EQ(sounds_, std::vector<std::string>(4, "Sode.wav"));
    }
}

TEST_F(PartnerAbilities, ASolidPixelOnTheWayStopsTheSwing) {
    // The tip goes from (1005, 505) toward the bar at (1100, 400) in steps of
    // (4.75, -5.25); its fourth step, (1024, 484), is in the wall.
    AddObject(OBJECT_SLEEVE_BAR, 1100, 400);
    // The third step, (1019.25, 489.25), is still just left of this wall, so the fourth is the
    // first to meet it.
    FillSolid(1020, 470, 1040, 490);
    PlayerState& p = gPlayerState;
    p.vx = 3;
    p.vy = -4;
    PlaceCamera(680, 260);
    game_.CloseAtFrame(game_.Frame() + FRAME_CAP);
    const int before = game_.Frame();
    SwingToSleeveBar(0, FACING_RIGHT, 0, 0, 0, 0);
    EXPECT_EQ(game_.Frame() - before, 3) << "the frames before the wall were drawn";
    EXPECT_EQ(p.x, 1000);
    EXPECT_EQ(p.y, 500);
    // A stopped swing leaves the player's speed as it was, unlike a completed one, which clears
    // it.
    EXPECT_EQ(p.vx, 3);
    EXPECT_EQ(p.vy, -4);
    // The partner is at the player's own position, not where the tip met the wall.
    EXPECT_EQ(gWorld.partnerX, 1000);
    EXPECT_EQ(gWorld.partnerY, 500);
    EXPECT_EQ(gWorld.cameraX, 680);
    EXPECT_EQ(gWorld.cameraY, 260);
    EXPECT_EQ(sounds_, std::vector<std::string>{"Sode.wav"});
}

TEST_F(PartnerAbilities, TheBarsOwnSolidBoxDoesNotStopTheSwing) {
    // The bar's 72 x 72 box is solid, as the stage stamps it; the tip's last
    // seven steps lie in it.
    AddObject(OBJECT_SLEEVE_BAR, 1100, 400);
    // The tip enters the box at its 14th step, (1071.5, 431.5), and stays inside up to the 20th at
    // the centre. If these pixels stopped it like a wall, no bar stamped solid could be reached.
    FillSolid(1064, 364, 1136, 436);
    PlaceCamera(680, 260);
    game_.CloseAtFrame(game_.Frame() + FRAME_CAP);
    SwingToSleeveBar(0, FACING_RIGHT, 0, 0, 0, 0);
    EXPECT_EQ(gPlayerState.x, 1100);
    EXPECT_EQ(gPlayerState.y, 400 - BAR_HALF_HEIGHT - 47);
}

TEST_F(PartnerAbilities, AMissingBarIsNoSwing) {
    AddObject(OBJECT_SLEEVE_BAR, 1100, 400);
    const int before = game_.Frame();
    // Only index 0 exists here: -1 is what the search returns when it finds no bar, 1 is just past
    // the end and 200 far past it. Each call has to return before it draws a frame or moves the
    // player.
    for (int bar : {-1, 1, 200}) SwingToSleeveBar(bar, FACING_RIGHT, 0, 0, 0, 0);
    EXPECT_EQ(game_.Frame(), before);
    EXPECT_EQ(gPlayerState.x, 1000);
    EXPECT_EQ(gPlayerState.y, 500);
}

// ---------------------------------------------------------------------------
// The doll throw
// ---------------------------------------------------------------------------
TEST_F(PartnerAbilities, TheDollLeavesFromThePlayersFeetTheWayHeFaces) {
    for (Facing facing : {FACING_RIGHT, FACING_LEFT}) {
        gWorld.facing = facing;
        // A leftover fall speed, which the launch has to clear.
        gWorld.partnerVY = 7;
        LaunchDollThrow();
        EXPECT_EQ(gWorld.partnerX, 1000);
        // 13 px below the player's centre at 500; his feet are lower still, at 545.
        EXPECT_EQ(gWorld.partnerY, 513);
        EXPECT_EQ(gWorld.partnerVX, facing == FACING_LEFT ? -4 : 4);
        EXPECT_EQ(gWorld.partnerVY, 0);
        EXPECT_EQ(gWorld.partnerFacing, facing);
        EXPECT_EQ(gWorld.partnerAbilityState, 1);
    }
}

// ---------------------------------------------------------------------------
// The sunflower lift
// ---------------------------------------------------------------------------
TEST_F(PartnerAbilities, TheLiftCursorStaysInTheView) {
    gPlayerState.currentPartner = PARTNER_SORREL;
    PlaceCamera(500, 300);   // the view is x 500..1140, y 300..780
    struct Case {
        const char* name;
        double x, y;   // the player, where the cursor starts
        uint32_t direction;
        double ex, ey;
    };
    // Ten frames of a held direction each.
    const Case cases[] = {
        {"right, inside the view", 1000, 500, PAD_RIGHT, 1040, 500},
        {"right, to the view's edge", 1130, 500, PAD_RIGHT, 1140, 500},
        {"left, to the view's edge", 510, 500, PAD_LEFT, 500, 500},
        {"down, to the view's edge", 1000, 770, PAD_DOWN, 1000, 780},
        {"up, to the view's edge", 1000, 310, PAD_UP, 1000, 300},
        {"up and left into the corner", 530, 330, PAD_UP | PAD_LEFT, 500, 300},
    };
    // The cursor moves 4 px a frame, so ten frames make 40: from 1000 to 1040, while 1130 would
    // give 1170 and is held at 1140. The objects are not cleared between the cases, so each new
    // lift meets the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPlayerState.x = c.x;
        gPlayerState.y = c.y;
        HoldFromNow(BUTTON_C | c.direction, 10);
        const int before = game_.Frame();
        PlaceSunflowerLift();
        // Aiming lasts as long as C is held, and letting it go starts the 40 frames that follow.
        EXPECT_EQ(game_.Frame() - before, 10 + 40) << "aiming, then 40 frames";
        ASSERT_FALSE(gWorld.stageObjects.empty());
        EXPECT_EQ(gWorld.stageObjects.back().x, c.ex);
        EXPECT_EQ(gWorld.stageObjects.back().y, c.ey);
    }
    EXPECT_EQ(CountLifts(), 1) << "each lift replaced the one before";
}

TEST_F(PartnerAbilities, ANewLiftReplacesTheOldOneAtTheEnd) {
    gPlayerState.currentPartner = PARTNER_SORREL;
    // The fraction is dropped, not rounded: the lift is expected at 1000, not 1001.
    gPlayerState.x = 1000.7;   // the cursor starts at the whole pixel
    PlaceCamera(500, 300);
    AddObject(OBJECT_BIG_BLOCK, 100, 100);
    StageObject& old = AddObject(OBJECT_SUNFLOWER_LIFT, 700, 700, 10);
    // Set before the next object is added, since that may move the vector's contents and leave
    // `old` dangling.
    old.halfWidth = 40;
    AddObject(OBJECT_SIGNBOARD, 200, 100);
    // C alone for one frame: with no direction held the cursor stays where it started.
    HoldFromNow(BUTTON_C, 1);
    PlaceSunflowerLift();
    ASSERT_EQ(gWorld.stageObjects.size(), 3u);
    EXPECT_EQ(gWorld.stageObjects[0].type, OBJECT_BIG_BLOCK);
    EXPECT_EQ(gWorld.stageObjects[1].type, OBJECT_SIGNBOARD) << "the objects behind the old lift move up";
    const StageObject& lift = gWorld.stageObjects[2];
    EXPECT_EQ(lift.type, OBJECT_SUNFLOWER_LIFT);
    EXPECT_EQ(lift.x, 1000);
    EXPECT_EQ(lift.y, 500);
    EXPECT_EQ(lift.halfWidth, 40);
    EXPECT_EQ(lift.halfHeight, 10);
    ASSERT_EQ(lift.pictures.size(), 1u);
    EXPECT_GT(lift.pictures[0], 0);
    EXPECT_EQ(lift.centreX, 0);
    EXPECT_EQ(lift.centreY, 0);
    EXPECT_EQ(lift.radius, 0);
    EXPECT_EQ(lift.angularSpeed, 0);
    EXPECT_EQ(lift.param, 0);
    EXPECT_EQ(lift.flagIndex, 0);
    // Remembered for the next placement, which compares its own height with this one.
    EXPECT_EQ(gWorld.lastLiftY, 500);
    EXPECT_EQ(sounds_, std::vector<std::string>{"Pachin.wav"});
}

TEST_F(PartnerAbilities, ALiftJustAboveTheLastOneAtThePlayersFeetPushesHimDown) {
    gPlayerState.currentPartner = PARTNER_SORREL;
    PlaceCamera(500, 300);
    struct Case {
        const char* name;
        double playerY;
        int halfHeight;   // of the player's standing picture: his feet are this far below
        int downFrames;   // the cursor starts at the player's centre
        double lastLiftY;
        bool pushed;
    };
    // Both conditions must hold for the push. The new lift must be above the last one by less than
    // 13 px (12.5 pushes, 13 and 0 do not), and the feet must be near it (12 px below and 11 px
    // above push, 13 below and 15 above do not). The lift's height is `playerY` plus 4 px for each
    // down frame: 455 + 11 * 4 = 499.
    const Case cases[] = {
        {"10 px above the last lift, at the feet", 455, 45, 11, 509, true},   // lift at 499, feet 500
        {"13 px above", 455, 45, 11, 512, false},
        {"12.5 px above", 455, 45, 11, 511.5, true},
        {"level with the last lift", 455, 45, 11, 499, false},
        {"the stage's first lift", 455, 45, 11, -100, false},
        {"feet 12 px below the new lift", 468, 44, 8, 510, true},    // lift at 500, feet 512
        {"feet 13 px below the new lift", 467, 45, 8, 509, false},   // lift at 499, feet 512
        {"feet 11 px above the new lift", 444, 45, 14, 510, true},   // lift at 500, feet 489
        {"feet 15 px above the new lift", 440, 45, 15, 510, false},  // lift at 500, feet 485
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twice the half height, because the feet are found from the standing picture: 455 + 45
        // puts them at 500.
        gView.playerFrames[PLAYER_FRAMES_STANDING] = {CreateBlankImage(30, 2 * c.halfHeight)};
        gPlayerState.y = c.playerY;
        // The push of an earlier case would otherwise still be in the speed.
        gPlayerState.vy = 0;
        // Overwrites the height the case before recorded, so each case is judged against its own
        // last lift.
        gWorld.lastLiftY = c.lastLiftY;
        HoldFromNow(BUTTON_C | PAD_DOWN, c.downFrames);
        PlaceSunflowerLift();
        const double liftY = gWorld.stageObjects.back().y;
        EXPECT_EQ(gPlayerState.vy, c.pushed ? 20 : 0);
        // The height is recorded whether or not the player was pushed.
        EXPECT_EQ(gWorld.lastLiftY, liftY);
    }
}

TEST_F(PartnerAbilities, ClosingTheWindowWhileAimingStillPlacesTheLift) {
    gPlayerState.currentPartner = PARTNER_SORREL;
    PlaceCamera(500, 300);
    HoldFromNow(BUTTON_C | PAD_RIGHT, 100);
    // Here the closed window is the point of the test, so the check at the end must not take it
    // for the frame cap.
    closesWindow_ = true;
    // Comes after the pad script, which sets its own closing frame 1000 frames ahead. C would be
    // held for 100 frames, so it is the closing that ends the aiming, after 5 * 4 = 20 px.
    game_.CloseAtFrame(game_.Frame() + 5);
    PlaceSunflowerLift();
    ASSERT_EQ(CountLifts(), 1);
    EXPECT_EQ(gWorld.stageObjects.back().x, 1020) << "five frames of aiming";
}

}  // namespace

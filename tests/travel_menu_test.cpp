// The travel menu at the village square's right edge: the rows the story
// has opened, the cancel, the trip to each region with its walk out and
// in, the arrival scenes, and a window closed before the trip.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "events/story_ladder.h"
#include "exploration/exploration.h"
#include "exploration/travel_menu.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "field/stage_graphics.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// The party stands at the right edge of a plain square: a stage the size of
// a screen row, with a floor, in world 0 area 8.
class TravelMenu : public FieldTest {
protected:
    TravelMenu() : FieldTest(HeadlessGame::GeneratedGame()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        ApplyNewGameStatistics(gPlayerState);
        ApplyNewGamePartners();
        gPlayerState.partnerCount = 1;
        LoadSoundBank();
        gWorld.gravity = 1.5f;
        gWorld.world = 0;
        gWorld.area = 8;
        MakeBlankStage(2000, 480);
        SolidFloor(400);
        gPlayerState.x = 1985;
        gPlayerState.y = 370;
        gWorld.partnerX = 1905;
        gWorld.partnerY = 330;
        gWorld.cameraX = 1360;
        gWorld.facing = FACING_RIGHT;
        SetTravelArrivalObserver([this](const char* scene) { scenes_.push_back(scene); });
        SetRungScenesStandIn(true);   // the trips are tested here, not the scenes after them
    }
    void TearDown() override {
        SetRungScenesStandIn(false);
        SetTravelArrivalObserver(nullptr);
        FreeCollisionGrid();
        FieldTest::TearDown();
    }

    // From the next frame: each key pressed for one frame, then let go.
    void Press(const std::vector<uint32_t>& keys) {
        std::vector<uint32_t> script(static_cast<size_t>(game_.Frame()), 0);
        for (uint32_t key : keys) {
            script.push_back(0);
            script.push_back(key);
        }
        game_.ScriptPad(script);
    }

    std::vector<std::string> scenes_;
};

constexpr uint32_t A = BUTTON_A, B = BUTTON_B, DOWN = PAD_DOWN, UP = PAD_UP;

TEST(TravelRows, TheStoryOpensTheRegionsOneByOne) {
    const std::vector<std::string> all = {"ネムラの森方面", "ハクセン館方面", "地底方面", "カルミナ畑方面"};
    struct Case {
        int story;
        size_t rows;
    };
    const Case cases[] = {{0, 1}, {8, 1}, {9, 2}, {15, 2}, {16, 3}, {22, 3}, {23, 4}, {28, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        ASSERT_EQ(TravelRowsShown(c.story), static_cast<int>(c.rows));
        for (size_t r = 0; r < c.rows; ++r) {
            const TravelDestination* row = TravelDestinationAt(static_cast<int>(r));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->label, all[r]);
        }
    }
    EXPECT_EQ(TravelDestinationAt(-1), nullptr);
    EXPECT_EQ(TravelDestinationAt(4), nullptr);
}

TEST_F(TravelMenu, BStepsBackFromTheEdgeAndNothingElseChanges) {
    gWorld.storyProgress = 23;
    gWorld.walkCounter = 7;
    const double x = gPlayerState.x, y = gPlayerState.y;
    const double partnerX = gWorld.partnerX, partnerY = gWorld.partnerY;
    const int cameraX = gWorld.cameraX;
    Press({DOWN, B});
    RunTravelMenu();
    EXPECT_EQ(gPlayerState.x, x - 50);
    EXPECT_EQ(gPlayerState.y, y);
    EXPECT_EQ(gWorld.world, 0);
    EXPECT_EQ(gWorld.area, 8);
    EXPECT_EQ(gWorld.storyProgress, 23);
    EXPECT_EQ(gWorld.partnerX, partnerX);
    EXPECT_EQ(gWorld.partnerY, partnerY);
    EXPECT_EQ(gWorld.cameraX, cameraX);
    EXPECT_EQ(gWorld.walkCounter, 7);
    EXPECT_EQ(gWorld.stageWidth, 2000);
    EXPECT_TRUE(scenes_.empty());
    // The B that cancelled counts as seen: it does not swing the hammer in
    // the field's next frame.
    EXPECT_EQ(gWorld.prevPad & B, gWorld.pad & B);
}

// The cursor (20, 75 + 24 row) moves over the rows shown and wraps at
// both ends; with one row it stays.  Each key's move shows on the frame
// after it.
TEST_F(TravelMenu, TheCursorWrapsOverTheRowsShown) {
    constexpr uint32_t MAGENTA = 0xFF00FF;
    struct Case {
        int story;
        std::vector<uint32_t> keys;
        std::vector<int> rows;   // under the cursor after each key
    };
    const Case cases[] = {
        {8, {DOWN, UP}, {0, 0}},
        {9, {UP, UP}, {1, 0}},
        {23, {DOWN, DOWN, UP, UP, UP}, {1, 2, 1, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        gWorld.storyProgress = static_cast<int16_t>(c.story);
        gView.nextCursor = FlatPicture(10, 10, MAGENTA);
        const int start = game_.Frame();
        std::vector<uint32_t> keys = c.keys;
        keys.push_back(B);
        Press(keys);
        std::vector<int> seen;
        for (size_t k = 0; k < c.keys.size(); ++k)
            game_.AtFrame(start + 2 * static_cast<int>(k) + 3, [&] {
                int row = -1;
                for (int r = 0; r < 4; ++r)
                    if (Rgb(game_.Pixel(25, 80 + 24 * r)) == MAGENTA) row = row < 0 ? r : 9;
                seen.push_back(row);
            });
        RunTravelMenu();
        EXPECT_EQ(seen, c.rows);
        EXPECT_EQ(gWorld.world, 0);
        gPlayerState.x += 50;
    }
}

// Each trip: the keys at the menu, the story value, where the party ends,
// which arrival scene plays and the value the chapter's title card leaves
// (A keeps being pressed for it after the menu).  The party walks in 120
// px (player) and 40 px (partner) from the region's left edge.
TEST_F(TravelMenu, ARowLeadsToItsRegionAndItsFirstArrivalScene) {
    struct Case {
        const char* name;
        int story;
        std::vector<uint32_t> keys;   // A last
        int world;
        double entryY;
        std::vector<std::string> scenes;
        int storyAfter;
    };
    const Case cases[] = {
        {"one row: the cursor stays on it", 8, {DOWN, UP, DOWN, A}, 2, 319, {}, 8},
        {"the second row, its card", 9, {DOWN, A}, 3, 149, {}, 10},
        {"underground before its chapter", 16, {DOWN, DOWN, A}, 4, 354, {"PlayPartnerJoinsEventDakka"}, 17},
        {"underground in its chapter: no card", 17, {UP, A}, 4, 354, {"PlayPartnerJoinsEventDakka"}, 17},
        {"underground once Dakka has joined", 18, {DOWN, DOWN, A}, 4, 354, {}, 18},
        {"the fields: up wraps to the last row; the card writes nothing", 23, {UP, A}, 5, 354,
         {"PlaySunflowerFieldArrivalEvent"}, 23},
        {"the fields after the arrival", 24, {DOWN, DOWN, DOWN, A}, 5, 354, {}, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(SetUp());
        gWorld.storyProgress = static_cast<int16_t>(c.story);
        const int music = gSoundBank.areaMusic;
        Press(c.keys);
        for (int i = 0; i < 300; ++i) {
            game_.HoldPad(0, 1);
            game_.HoldPad(A, 1);
        }
        RunTravelMenu();
        ASSERT_EQ(PumpWindowMessages(), 0);
        EXPECT_EQ(gWorld.world, c.world);
        EXPECT_EQ(gWorld.area, 1);
        EXPECT_EQ(gPlayerState.x, 120);
        EXPECT_EQ(gPlayerState.y, c.entryY);
        EXPECT_EQ(gWorld.partnerX, 40);
        EXPECT_EQ(gWorld.partnerY, c.entryY);
        EXPECT_EQ(gWorld.cameraX, 0);
        EXPECT_EQ(gWorld.cameraY, 0);
        EXPECT_EQ(gWorld.facing, FACING_RIGHT);
        EXPECT_NE(gSoundBank.areaMusic, music) << "the region's music";
        EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic));
        EXPECT_EQ(scenes_, c.scenes);
        EXPECT_EQ(gWorld.storyProgress, c.storyAfter) << "the arrival scenes are still to come";
        scenes_.clear();
        TearDown();
    }
}

// A window closed while the menu waits, or while the party walks out,
// leaves the party in the square.
class TravelMenuClosed : public TravelMenu, public ::testing::WithParamInterface<int> {};

TEST_P(TravelMenuClosed, TravelsNowhere) {
    gWorld.storyProgress = 23;
    Press({A});                                   // A at the second frame
    game_.CloseAtFrame(game_.Frame() + GetParam());
    RunTravelMenu();
    EXPECT_NE(PumpWindowMessages(), 0);
    EXPECT_EQ(gWorld.world, 0);
    EXPECT_EQ(gWorld.area, 8);
    EXPECT_EQ(gWorld.stageWidth, 2000);
    EXPECT_GE(gPlayerState.x, 1985);
    EXPECT_TRUE(scenes_.empty());
}

INSTANTIATE_TEST_SUITE_P(TravelMenu, TravelMenuClosed, ::testing::Values(1, 10));

}  // namespace

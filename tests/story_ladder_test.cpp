// The story ladder: which story values each trigger admits, the scenes off
// the ladder on the side counter, and the field's fresh A next to the black
// box and the chests walked over every value.  The crossings' scenes are
// walked in stage_exits_test, the travel arrivals in travel_menu_test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/story_ladder.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/player_control.h"
#include "field/stage_records.h"
#include "harness/field_fixture.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr int LAST_VALUE = 28;

// The story values a trigger admits: lo..hi inclusive (none when lo > hi).
struct Admits {
    int lo, hi;
};
constexpr Admits NEVER{1, 0};
constexpr Admits UpTo(int hi) { return {0, hi}; }
constexpr Admits Only(int v) { return {v, v}; }

// Each value's scene, site and the values its trigger admits, as the story
// is laid out.
TEST(StoryLadder, EachTriggerAdmitsTheValueBeforeItAndNoValueFromItsOwnOn) {
    struct Case {
        int value;
        const char* scene;
        StorySite site;
        Admits admits;
    };
    using S = StorySite;
    const Case cases[] = {
        {0, "StartGame", S::NONE, NEVER},
        {1, "PlayPartnerJoinsEventOmra", S::NEW_GAME, NEVER},
        {2, "PlayKedamaKingEvent", S::STAGE_EXIT, UpTo(1)},
        {3, "PlayVillageArrivalEvent", S::PIPE_ARRIVAL, UpTo(2)},
        {4, "ShowChapterLogo(0)", S::TRAVEL_CARD, UpTo(3)},
        {5, "PlayPartnerJoinsEventLorrim", S::STAGE_EXIT, UpTo(4)},
        {6, "PlayBlackBoxEvent", S::FIELD_CONFIRM, UpTo(5)},
        {7, "RunScriptedFieldSequence", S::STAGE_EXIT, Only(6)},
        {8, "PlayBrisaEvent", S::STAGE_EXIT, UpTo(7)},
        {9, "PlayDecideToVisitDoctorEvent", S::VILLAGE_RETURN, Only(8)},
        {10, "ShowChapterLogo(1)", S::TRAVEL_CARD, UpTo(9)},
        {11, "PlayPartnerJoinsEventPilka", S::STAGE_EXIT, UpTo(10)},
        {12, "PlaySuperHammerChestEvent", S::FIELD_CONFIRM, UpTo(11)},
        {13, "PlayWennaChallengeEvent", S::STAGE_EXIT, UpTo(12)},
        {14, "PlayPartnerJoinsEventGrenn", S::STAGE_EXIT, Only(13)},
        {15, "PlayPausaRemedyEvent", S::STAGE_EXIT, Only(14)},
        {16, "PlayWennaRematchEvent", S::STAGE_EXIT, Only(15)},
        {17, "ShowChapterLogo(2)", S::TRAVEL_CARD, UpTo(16)},
        {18, "PlayPartnerJoinsEventDakka", S::TRAVEL_ARRIVAL, UpTo(17)},
        {19, "PlayDarknessTutorialEvent", S::PIPE_ARRIVAL, UpTo(18)},
        {20, "PlayWaterTutorialEvent", S::PIPE_ARRIVAL, UpTo(19)},
        {21, "PlaySuperBootsChestEvent", S::FIELD_CONFIRM, {12, 20}},
        {22, "PlayOlmoRampageEvent", S::STAGE_EXIT, UpTo(21)},
        {23, "PlayFogArrivesEvent", S::AFTER_SCENE, Only(22)},
        {24, "PlaySunflowerFieldArrivalEvent", S::TRAVEL_ARRIVAL, UpTo(23)},
        {25, "PlaySorrelGlimpseEvent", S::STAGE_EXIT, Only(24)},
        {26, "PlayPartnerJoinsEventSorrel", S::STAGE_EXIT, UpTo(25)},
        {27, "PlayOrrunSistersEvent", S::STAGE_EXIT, UpTo(26)},
        {28, "PlayLupineFinaleEvent", S::STAGE_EXIT, UpTo(27)},
    };
    ASSERT_EQ(StoryLadder().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const StoryRung* rung = FindStoryRung(c.value);
        ASSERT_NE(rung, nullptr);
        EXPECT_STREQ(rung->scene, c.scene);
        EXPECT_EQ(rung->site, c.site);
        for (int story = 0; story <= LAST_VALUE + 1; ++story)
            EXPECT_EQ(StoryTriggerAdmits(c.value, story), story >= c.admits.lo && story <= c.admits.hi)
                << "at story " << story;
        // Along the normal path: the value before opens the trigger, the
        // scene's own value closes it, so no scene plays twice.
        if (c.value >= 2) {
            EXPECT_TRUE(StoryTriggerAdmits(c.value, c.value - 1));
        }
        EXPECT_FALSE(StoryTriggerAdmits(c.value, c.value));
    }
    EXPECT_EQ(FindStoryRung(29), nullptr);
    EXPECT_FALSE(StoryTriggerAdmits(29, 28));
}

TEST(StoryLadder, TheScenesOffTheLadderTestTheGhostCountOrTheStory) {
    struct Case {
        const char* name;
        SideScene scene;
        int story, side;
        bool plays;
    };
    using K = SideScene;
    const Case cases[] = {
        {"the first ghost, none survived", K::FIRST_GHOST_AMBUSH, 5, 0, true},
        {"one dojo win, no ghost", K::FIRST_GHOST_AMBUSH, 5, 50, true},
        {"the first ghost survived", K::FIRST_GHOST_AMBUSH, 5, 51, false},
        {"the second ghost after the first", K::SECOND_GHOST_AMBUSH, 5, 51, true},
        {"the second before the first", K::SECOND_GHOST_AMBUSH, 5, 0, true},
        {"both ghosts survived", K::SECOND_GHOST_AMBUSH, 5, 52, false},
        {"three dojo wins, one ghost", K::SECOND_GHOST_AMBUSH, 5, 151, true},
        {"the first ghost, three dojo wins and two ghosts", K::FIRST_GHOST_AMBUSH, 5, 152, false},
        {"the mansion's edge before the first meeting", K::TURN_BACK_UNTIL_REMEDY, 12, 0, false},
        {"after the first meeting", K::TURN_BACK_UNTIL_REMEDY, 13, 0, true},
        {"with Grenn", K::TURN_BACK_UNTIL_REMEDY, 14, 0, true},
        {"with the remedy", K::TURN_BACK_UNTIL_REMEDY, 15, 0, false},
        {"the fields' edge before the sisters", K::TURN_BACK_AFTER_SISTERS, 26, 0, false},
        {"after the sisters", K::TURN_BACK_AFTER_SISTERS, 27, 0, true},
        {"at the story's end", K::TURN_BACK_AFTER_SISTERS, 28, 0, true},
        {"the return gate at any time", K::RETURN_GATE, 0, 0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(SideSceneAdmits(c.scene, c.story, c.side), c.plays) << c.name;
}

TEST(StoryLadder, EachChapterCardShowsUntilItsChapterHasBegun) {
    struct Case {
        int row, story;
        bool shown;
    };
    const Case cases[] = {{0, 3, true},   {0, 4, false},  {1, 9, true},   {1, 10, false}, {2, 16, true},
                          {2, 17, false}, {3, 23, true},  {3, 24, false}, {4, 0, false},  {-1, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ChapterCardDue(c.row, c.story), c.shown) << "row " << c.row << " at " << c.story;
}

// A fresh A next to the black box or a chest, at every story value: the
// scene that plays, and the step that ends (no jump) when one does.
class StoryConfirm : public FieldTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        gView.npcFrames.clear();
        // The scenes are stood in for, so the press is simply held; should
        // one play after all, it meets the window's close.
        SetScriptedPad([this] { return pad_; });
        game_.CloseAtFrame(GetFlipCount() + 2000);
        SetRungSceneObserver([this](const char* scene) { scenes_.emplace_back(scene); });
        SetRungScenesStandIn(true);
        MakeBlankStage(800, 600);
    }
    void TearDown() override {
        SetRungScenesStandIn(false);
        SetRungSceneObserver(nullptr);
        FieldTest::TearDown();
    }
    uint32_t pad_ = 0;
    std::vector<std::string> scenes_;
};

TEST_F(StoryConfirm, TheBlackBoxAndTheChestsPlayTheirScenesOnTheirStoryValues) {
    struct Case {
        StageObjectType type;
        int from, to;   // the story values that play the scene
        const char* scene;
    };
    const Case cases[] = {
        {OBJECT_BLACK_BOX, 0, 5, "PlayBlackBoxEvent"},
        {OBJECT_CHEST, 0, 11, "PlaySuperHammerChestEvent"},
        {OBJECT_CHEST, 12, 20, "PlaySuperBootsChestEvent"},
    };
    for (const StageObjectType type : {OBJECT_BLACK_BOX, OBJECT_CHEST}) {
        for (int story = 0; story <= LAST_VALUE; ++story) {
            SCOPED_TRACE("type " + std::to_string(type) + " at story " + std::to_string(story));
            std::vector<std::string> expected;
            for (const Case& c : cases)
                if (c.type == type && story >= c.from && story <= c.to) expected.emplace_back(c.scene);
            gWorld.stageObjects.assign(1, StageObject{});
            gWorld.stageObjects[0].type = type;
            gWorld.stageObjects[0].x = 410;
            gWorld.stageObjects[0].y = 300;
            gPlayerState.x = 400;
            gPlayerState.y = 300;
            gPlayerState.vy = 0;
            gWorld.airborne = 0;
            gWorld.falling = 0;
            gWorld.prevPad = 0;
            gWorld.storyProgress = static_cast<int16_t>(story);
            scenes_.clear();
            pad_ = BUTTON_A;
            UpdatePlayerControl();
            EXPECT_EQ(scenes_, expected);
            // A scene takes the press; without one it falls through to a jump.
            EXPECT_EQ(gPlayerState.vy == 0, !expected.empty());
            if (!expected.empty()) {
                EXPECT_EQ(gWorld.prevPad, BUTTON_A) << "the input is taken back";
            }
            EXPECT_EQ(gWorld.storyProgress, story);
        }
    }
}

}  // namespace

// The two scenes at the forest's way in, on the generated game: Lorrim
// joining after the dark dolls are beaten, and the black box teaching paper
// mode and leaving the stage for good; each lost battle ends in the game
// over with nothing gained; every line fits its window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle_types.h"
#include "battle_actions/event_battle_parts.h"
#include "events/forest_scene_texts.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_exits.h"
#include "field/stage_records.h"
#include "harness/scene_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace {

using ForestScenes = SceneTest;

// ---------------------------------------------------------------------------
// Lorrim joins
// ---------------------------------------------------------------------------
// Into the forest's third area at story 4: the party enters at x 0, walks
// 120 px in and 120 px on; the battle won, Lorrim joins as the current
// partner where its hops left it (37.5 px above the player's y), 100 px
// and more to the player's right, and the crossing takes the input back.
TEST_F(ForestScenes, LorrimJoinsAsTheSecondPartnerOnTheWayIn) {
    Load(WORLD_FOREST, 2);
    PlayAreaMusic();
    Party(1, PARTNER_OMRA);   // Omra alone, as the forest first finds the party
    StandAt(gWorld.stageWidth - 100);
    gWorld.storyProgress = STORY_CHAPTER1_STARTED;
    WatchFiles();
    BattlePilot pilot(Tactic::DEFEND);
    Fight(pilot, Outcome::WIN_AT_PLAYER_MENU);
    const uint32_t padAfter = Play(pilot, [] { CheckStageExits(); });

    ASSERT_FALSE(CapReached());
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    EXPECT_TRUE(pilot.menuReached) << "the battle was fought";
    EXPECT_FALSE(gameOver_);
    EXPECT_EQ(w.storyProgress, STORY_LORRIM_JOINED);
    EXPECT_EQ(p.partnerCount, 2);
    EXPECT_EQ(p.currentPartner, PARTNER_LORRIM);
    EXPECT_FALSE(gView.partnerPoses[PARTNER_LORRIM * PARTNER_POSES_EACH + PARTNER_POSE_WALK].empty())
        << "Lorrim's field pictures are loaded";
    EXPECT_EQ(w.world, WORLD_FOREST);
    EXPECT_EQ(w.area, AREA_FOREST_INSIDE);
    EXPECT_EQ(p.x, 240);
    EXPECT_EQ(p.y, 457);
    // Lorrim ran in to 336, fled to 130 px behind the player (110), and
    // stepped round in 6 px steps to the first place past 340.
    EXPECT_EQ(w.partnerX, 344);
    EXPECT_EQ(w.partnerY, 457 - 37.5);
    EXPECT_EQ(w.prevPad, padAfter) << "the input is taken back";
    EXPECT_TRUE(Asked("nakama.mp3"));
    EXPECT_TRUE(Asked("Bakuhatsu-iwa.png"));
    EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic)) << "the forest's music after the jingle";
}

// Lost, the game over follows and nothing after the battle happens.
TEST_F(ForestScenes, LorrimsBattleLostEndsInTheGameOver) {
    Load(WORLD_FOREST, AREA_FOREST_INSIDE);
    Party(1, PARTNER_OMRA);
    StandAt(120);
    gWorld.partnerX = 40;
    gWorld.storyProgress = STORY_CHAPTER1_STARTED;
    WatchFiles();
    LoseTheBattle();
    BattlePilot pilot(Tactic::DEFEND);
    Play(pilot, PlayPartnerJoinsEventLorrim);

    EXPECT_FALSE(CapReached());
    EXPECT_TRUE(gameOver_);
    EXPECT_FALSE(Asked("Lorrim-Victory1.png")) << "the scene went on";
    EXPECT_EQ(gWorld.storyProgress, STORY_CHAPTER1_STARTED);
    EXPECT_EQ(gPlayerState.partnerCount, 1);
    EXPECT_EQ(gPlayerState.currentPartner, PARTNER_OMRA);
}

// ---------------------------------------------------------------------------
// The black box
// ---------------------------------------------------------------------------
constexpr size_t BOX = 5;

// The box's area below story 6: its own five objects, then the box.
void ExpectTheBoxAtItsPlace() {
    ASSERT_EQ(gWorld.stageObjects.size(), BOX + 1);
    const StageObject& box = gWorld.stageObjects[BOX];
    EXPECT_EQ(box.type, OBJECT_BLACK_BOX);
    EXPECT_EQ(box.x, 600);
    EXPECT_EQ(box.y, 1174);
}

// Won: paper mode learned, the box gone from the stage, the player back
// where he stood in whole pixels with his speeds.  A save and a load keep
// all of it, and the area loads without the box from then on.
TEST_F(ForestScenes, TheBlackBoxTeachesPaperModeAndIsGoneForGood) {
    Load(WORLD_FOREST, AREA_BLACK_BOX);
    ASSERT_NO_FATAL_FAILURE(ExpectTheBoxAtItsPlace());
    const std::vector<StageObject> ownObjects(gWorld.stageObjects.begin(), gWorld.stageObjects.begin() + BOX);
    StandAt(600.75);
    PlayerState& p = gPlayerState;
    const double y = p.y;
    p.y += 0.5;
    p.vx = 1.25;
    p.vy = -2.5;
    p.paperUnlocked = 0;
    gWorld.storyProgress = STORY_LORRIM_JOINED;
    WatchFiles();
    BattlePilot pilot(Tactic::DEFEND);
    Fight(pilot, Outcome::WIN_AT_PLAYER_MENU);
    Play(pilot, PlayBlackBoxEvent);

    ASSERT_FALSE(CapReached());
    EXPECT_TRUE(pilot.menuReached) << "the battle was fought";
    EXPECT_EQ(gWorld.storyProgress, STORY_PAPER_MODE_LEARNED);
    EXPECT_EQ(p.paperUnlocked, 1);
    ASSERT_EQ(gWorld.stageObjects.size(), BOX);
    for (size_t i = 0; i < BOX; ++i) {
        EXPECT_EQ(gWorld.stageObjects[i].type, ownObjects[i].type) << i;
        EXPECT_EQ(gWorld.stageObjects[i].x, ownObjects[i].x) << i;
    }
    EXPECT_EQ(p.x, 600);
    EXPECT_EQ(p.y, static_cast<int>(y + 0.5));
    EXPECT_EQ(p.vx, 1.25);
    EXPECT_EQ(p.vy, -2.5);
    EXPECT_TRUE(Asked("HealBlock.wav"));
    EXPECT_TRUE(Asked("Twinkle.png"));

    const SaveRecord saved = CaptureSaveRecord();
    SaveRecord loaded;
    ASSERT_EQ(ParseSaveText(FormatSaveText(saved), loaded), SaveParse::Complete);
    ApplyNewGameStatistics(p);
    p.paperUnlocked = 0;
    gWorld.storyProgress = 0;
    ApplySaveRecord(loaded);
    EXPECT_EQ(gWorld.storyProgress, STORY_PAPER_MODE_LEARNED);
    EXPECT_EQ(p.paperUnlocked, 1);
    Load(gWorld.world, gWorld.area);
    EXPECT_EQ(gWorld.stageObjects.size(), BOX);
    for (const StageObject& o : gWorld.stageObjects) EXPECT_NE(o.type, OBJECT_BLACK_BOX);
}

// Only the sixth object is the box, whichever black box was spoken to; an
// area with fewer objects keeps them all, and the scene plays to its end.
TEST_F(ForestScenes, TheBlackBoxTakesOnlyTheSixthObjectAway) {
    const struct Case {
        const char* name;
        size_t objectsBefore;   // the loaded ones kept
        bool secondBox;         // another box appended after them
        size_t objectsAfter;
        bool boxLeft;           // a box still stands at index 5 afterwards
    } cases[] = {
        {"a second box behind the first", BOX + 1, true, BOX + 1, true},
        {"three objects, the third a box", 2, true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(WORLD_FOREST, AREA_BLACK_BOX);
        std::vector<StageObject>& objects = gWorld.stageObjects;
        objects.resize(c.objectsBefore);
        if (c.secondBox) {
            StageObject box = objects.back();
            box.type = OBJECT_BLACK_BOX;
            box.pictures.clear();
            objects.push_back(box);
        }
        StandAt(600);
        gWorld.storyProgress = STORY_LORRIM_JOINED;
        gPlayerState.paperUnlocked = 0;
        BattlePilot pilot(Tactic::DEFEND);
        Fight(pilot, Outcome::WIN_AT_PLAYER_MENU);
        Play(pilot, PlayBlackBoxEvent);
        ASSERT_FALSE(CapReached());
        EXPECT_EQ(gWorld.storyProgress, STORY_PAPER_MODE_LEARNED);
        EXPECT_EQ(gPlayerState.paperUnlocked, 1);
        ASSERT_EQ(objects.size(), c.objectsAfter);
        EXPECT_EQ(objects.size() > BOX && objects[BOX].type == OBJECT_BLACK_BOX, c.boxLeft);
        game_.CloseAtFrame(-1);
    }
}

// Lost: the game over follows and the box, paper mode and the story stay.
TEST_F(ForestScenes, TheBlackBoxBattleLostEndsInTheGameOver) {
    Load(WORLD_FOREST, AREA_BLACK_BOX);
    StandAt(600);
    gWorld.storyProgress = STORY_LORRIM_JOINED;
    gPlayerState.paperUnlocked = 0;
    WatchFiles();
    LoseTheBattle();
    BattlePilot pilot(Tactic::DEFEND);
    Play(pilot, PlayBlackBoxEvent);

    EXPECT_FALSE(CapReached());
    EXPECT_TRUE(gameOver_);
    EXPECT_FALSE(Asked("Twinkle.png")) << "the scene went on";
    EXPECT_EQ(gWorld.storyProgress, STORY_LORRIM_JOINED);
    EXPECT_EQ(gPlayerState.paperUnlocked, 0);
    ASSERT_NO_FATAL_FAILURE(ExpectTheBoxAtItsPlace());
}

// ---------------------------------------------------------------------------
// The lines
// ---------------------------------------------------------------------------
// A big-text page holds one line of at most 12 full-width characters; any
// other line fits the window's 54 bytes; no page ends in the full-width
// spaces that would lengthen its reveal.
TEST(ForestSceneTexts, EveryLineFitsItsWindow) {
    for (const auto& texts : {LorrimJoinsTexts(), BlackBoxTexts()}) {
        ASSERT_FALSE(texts.empty());
        for (const SceneText& t : texts) {
            SCOPED_TRACE(t.lines.line1);
            EXPECT_GT(SjisLength(t.lines.line1), 0);
            if (t.bigText) {
                EXPECT_LE(SjisLength(t.lines.line1), 24);
                EXPECT_TRUE(t.lines.line2.empty() && t.lines.line3.empty());
            }
            for (const std::string* line : {&t.lines.line1, &t.lines.line2, &t.lines.line3}) {
                EXPECT_LE(SjisLength(*line), 54) << *line;
                const std::string wideSpace = "　";
                EXPECT_FALSE(line->size() >= wideSpace.size() &&
                             line->compare(line->size() - wideSpace.size(), wideSpace.size(), wideSpace) == 0)
                    << *line;
            }
        }
    }
}

}  // namespace

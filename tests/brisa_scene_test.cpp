// The doll maker's scene on the generated game, entered as the party
// crosses from the forest's seventh area into the eighth: won, it ends in
// the village shop; lost at Hulden or at Brisa, in the game over.  And
// every page fits its window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_types.h"
#include "battle_actions/event_battle_parts.h"
#include "events/brisa.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_exits.h"
#include "harness/scene_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

class BrisaScene : public SceneTest {
protected:
    void SetUp() override {
        capFrames_ = 8000;
        ASSERT_NO_FATAL_FAILURE(SceneTest::SetUp());
        // At the forest's far end with Lorrim leading, just before the edge.
        Load(WORLD_FOREST, 7);
        StandAt(gWorld.stageWidth - 100);
        gWorld.storyProgress = STORY_DOLL_CHASE_CLEARED;
        Party(2, PARTNER_LORRIM);
        WatchFiles([this](const std::string& file) {
            if (file == "Battle-Hulden.mp3") stage_ = Stage::BATTLE;
            if (file == "Battle-Brisa.mp3") secondStage_ = true;
            if (file == AFTER_THE_BATTLE) stage_ = Stage::AFTER_BATTLE;
            if (onFile_) onFile_(file);
        });
        StartCap(capFrames_);
    }

    // Crosses the edge with the pilot at the pad in the battle, and A on
    // every other frame around it; returns the pad as it is afterwards.
    uint32_t Cross(BattlePilot& pilot) {
        return Play(
            [this, &pilot] {
                if (stage_ == Stage::BATTLE) return pilot.Read();
                return GetFlipCount() % 2 ? BUTTON_A : 0u;
            },
            CheckStageExits);
    }

    // The first picture the scene loads once the battle is won.
    static constexpr const char* AFTER_THE_BATTLE = "Item-PowerPeach.png";

    enum class Stage { BEFORE_BATTLE, BATTLE, AFTER_BATTLE } stage_ = Stage::BEFORE_BATTLE;
    bool secondStage_ = false;   // Brisa's own music was asked for
    std::function<void(const std::string& file)> onFile_;
};

// Both stages won at the partner's first command: the party, Omra leading
// with her pictures loaded, stands in the village shop beside Zalka and
// Brisa, the shop's music playing, the power peach spent on the B shot.
TEST_F(BrisaScene, WonItEndsInTheVillageShopWithOmraLeading) {
    const double bShot = gPlayerState.bShotPower;
    BattlePilot pilot(Tactic::DEFEND);
    Fight(pilot, Outcome::WIN_AT_PARTNER_MENU);
    const uint32_t padAfter = Cross(pilot);

    ASSERT_FALSE(CapReached());
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    EXPECT_TRUE(Asked("Event-Brisa.mp3"));
    EXPECT_TRUE(Asked("Battle-Hulden.mp3"));
    EXPECT_TRUE(Asked("Battle-Brisa.mp3"));
    ASSERT_FALSE(partnersInBattle_.empty()) << "the battle was fought";
    EXPECT_EQ(partnersInBattle_.front(), PARTNER_LORRIM) << "with the partner the party came with";
    EXPECT_TRUE(Asked("Omra-LiftBrisa.png"));
    EXPECT_DOUBLE_EQ(p.bShotPower, bShot + 0.5) << "the power-up menu's first row";

    EXPECT_EQ(w.storyProgress, STORY_BRISA_BEATEN);
    EXPECT_EQ(w.world, WORLD_VILLAGE);
    EXPECT_EQ(w.area, AREA_VILLAGE_SQUARE);
    EXPECT_EQ(w.houseInterior, 2);
    EXPECT_EQ(p.x, 1430);
    EXPECT_EQ(p.y, 373);
    EXPECT_EQ(w.partnerX, 1490);
    EXPECT_EQ(w.partnerY, 333);
    EXPECT_EQ(w.cameraX, 1010);
    EXPECT_EQ(p.partnerCount, 2);
    EXPECT_EQ(p.currentPartner, PARTNER_OMRA);
    EXPECT_FALSE(gView.partnerPoses[PARTNER_OMRA * PARTNER_POSES_EACH + PARTNER_POSE_DAMAGE].empty());
    EXPECT_TRUE(gView.partnerPoses[PARTNER_LORRIM * PARTNER_POSES_EACH + PARTNER_POSE_DAMAGE].empty());
    EXPECT_NE(gView.interiorPictures[0], 0);

    // Zalka and Brisa, as the shop shows them from this story value on.
    ASSERT_EQ(w.npcs.size(), 2u);
    EXPECT_EQ(w.npcs[0].x, 1330);
    EXPECT_EQ(w.npcs[0].y, 373);
    EXPECT_EQ(w.npcs[1].x, 1170);
    EXPECT_EQ(w.npcs[1].y, 376);
    for (const FieldEnemy& v : w.npcs) EXPECT_EQ(v.facing, FACING_RIGHT);
    ASSERT_EQ(gView.npcFrames.size(), 2u);
    EXPECT_EQ(gView.npcFrames[0].size(), 10u);
    EXPECT_EQ(gView.npcFrames[1].size(), 6u);

    EXPECT_EQ(IsSoundPlaying(gSoundBank.shopMusic), 1);
    EXPECT_EQ(IsSoundPlaying(gSoundBank.areaMusic), 0);
    EXPECT_EQ(p.vx, 0);
    EXPECT_EQ(w.actionTimer, 0);
    EXPECT_EQ(w.prevPad, padAfter) << "the pad as it was after the scene";
}

// Lost to Hulden (false) or, Hulden beaten, to Brisa (true): the game over
// follows (closed as it shows) and nothing after the battle happens.  On
// the way to Hulden the world's pictures lack Brisa's and Hulden's frame
// lists: the scene draws nothing of them and plays on.
class BrisaSceneLost : public BrisaScene, public ::testing::WithParamInterface<bool> {};

TEST_P(BrisaSceneLost, TheGameOverFollowsWithTheStoryUnchanged) {
    const bool atBrisa = GetParam();
    if (!atBrisa)
        for (FrameList* list : {&gView.enemyFrames[14 * ENEMY_LISTS_EACH], &gView.enemyFrames[13 * ENEMY_LISTS_EACH],
                                &gView.enemyEffectFrames[13 * ENEMY_LISTS_EACH]})
            list->clear();
    onFile_ = [](const std::string& file) {
        if (file == "Omra-LiftBrisa.png") ADD_FAILURE() << "the scene went on";
    };
    SetEventEnemyPhaseStandIn([&] {
        if (atBrisa && !secondStage_) return;
        DefeatThePlayer();
    });
    BattlePilot pilot(Tactic::DEFEND);
    pilot.onPartnerMenu = [&] {
        if (atBrisa && !secondStage_) BeatEveryEnemy();
    };
    Cross(pilot);

    EXPECT_FALSE(CapReached());
    EXPECT_TRUE(gameOver_);
    EXPECT_EQ(secondStage_, atBrisa);
    EXPECT_EQ(gWorld.storyProgress, STORY_DOLL_CHASE_CLEARED);
    EXPECT_EQ(gWorld.world, WORLD_FOREST);
    EXPECT_EQ(gWorld.area, 8);
}

INSTANTIATE_TEST_SUITE_P(AtHuldenAndAtBrisa, BrisaSceneLost, ::testing::Bool());

// Every page as the scene tells it: its number of lines and the big-text
// pages, which hold one line of at most 12 full-width characters (24
// Shift-JIS bytes); the talk font's lines hold 27 (54 bytes).  No page
// ends in full-width spaces.
TEST(BrisaTexts, EveryPageHasItsLinesAndFitsItsWindow) {
    // Lines per page, in order: the call, the debt, her child, the doll's
    // size, her voice from inside, no use, her cry, beside her, the shop.
    const std::string lines = std::string("11") + "22132212" + "111221" + "1" + "1" + "221" + "1" + "112121" +
                              "1132211332";
    const std::vector<size_t> bigPages = {0, 1, 4, 15, 20, 21};
    const std::vector<SceneText> texts = BrisaTexts();
    ASSERT_EQ(texts.size(), lines.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const SceneText& t = texts[i];
        SCOPED_TRACE(std::to_string(i) + ": " + t.lines.line1);
        const int count = !t.lines.line1.empty() + !t.lines.line2.empty() + !t.lines.line3.empty();
        EXPECT_EQ(count, lines[i] - '0');
        const bool big = std::find(bigPages.begin(), bigPages.end(), i) != bigPages.end();
        EXPECT_EQ(t.bigText, big);
        EXPECT_FALSE(t.notice);
        for (const std::string* line : {&t.lines.line1, &t.lines.line2, &t.lines.line3}) {
            EXPECT_LE(SjisLength(*line), big ? 24 : 54) << *line;
            EXPECT_FALSE(line->ends_with("　")) << *line;
        }
    }
}

}  // namespace

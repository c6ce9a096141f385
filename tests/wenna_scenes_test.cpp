// The princess's two scenes on the generated game, each started by walking
// out of the mansion's corridor (world 3 area 10) to the right: the
// challenge won and fled, the rematch won, both lost, and their lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/battle_types.h"
#include "battle_actions/event_battle_parts.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "events/wenna.h"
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

constexpr int16_t CORRIDOR = 10, HER_ROOM = 11;

class WennaScenes : public SceneTest {
protected:
    // The party of `size` with `current` leading, at `story`.
    static void PartyAt(int size, int current, int16_t story) {
        Party(size, current);
        gWorld.storyProgress = story;
    }

    // The corridor with its music, the party at its right edge.
    void AtTheCorridorsEnd() {
        Load(WORLD_BAMBOO, CORRIDOR);
        PlayAreaMusic();
        StandAt(gWorld.stageWidth - 100);
    }
};

// ---------------------------------------------------------------------------
// The challenge
// ---------------------------------------------------------------------------
// Won or fled, the party is back in the corridor, reloaded: it walked in
// from its right edge (1600) to 160 px short of it, the player at 295
// facing left, Pilka 80 px behind at 285, the view in the bottom-right
// corner, under the corridor's music.  Lorrim led in; he fought, and Pilka
// leads out.
TEST_F(WennaScenes, TheChallengeWonOrFledEndsBackInTheCorridorWithPilkaLeading) {
    for (const bool flee : {false, true}) {
        SCOPED_TRACE(flee ? "fled" : "won");
        AtTheCorridorsEnd();
        PartyAt(3, PARTNER_LORRIM, STORY_SUPER_HAMMER_FOUND);
        gBattleFled = 0;
        partnersInBattle_.clear();
        WatchFiles();
        BattlePilot pilot(flee ? Tactic::FLEE : Tactic::ATTACK);
        Fight(pilot, flee ? Outcome::FOUGHT : Outcome::WIN_AT_PLAYER_MENU);
        Play(pilot, CheckStageExits);

        ASSERT_FALSE(CapReached());
        EXPECT_EQ(gBattleFled, flee ? 1 : 0);
        ASSERT_FALSE(partnersInBattle_.empty()) << "the battle was fought";
        EXPECT_EQ(partnersInBattle_.front(), PARTNER_LORRIM);

        const GameWorld& w = gWorld;
        const PlayerState& p = gPlayerState;
        EXPECT_EQ(w.storyProgress, STORY_WENNA_FIRST_MET);
        EXPECT_EQ(w.world, WORLD_BAMBOO);
        EXPECT_EQ(w.area, CORRIDOR);
        EXPECT_EQ(w.stageWidth, 1600) << "the corridor's stage, not her room's";
        EXPECT_EQ(p.x, 1440);
        EXPECT_EQ(p.y, 295);
        EXPECT_EQ(w.facing, FACING_LEFT);
        EXPECT_EQ(w.cameraX, 960);
        EXPECT_EQ(w.cameraY, 0);
        EXPECT_EQ(p.currentPartner, PARTNER_PILKA);
        EXPECT_EQ(p.partnerCount, 3);
        EXPECT_EQ(w.partnerX, 1520);
        EXPECT_EQ(w.partnerY, 285);
        EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic));
        for (const char* file : {"pausa.mp3", "Wenna-laugh.png", "Wenna-A1.png", "Velka-AngryS2.png"})
            EXPECT_TRUE(Found(file)) << file;
    }
}

// ---------------------------------------------------------------------------
// The rematch
// ---------------------------------------------------------------------------
// Won, the power peach strengthens the B shot once (A on the menu's first
// row); the party ends in the village square, walked 120 px in from its
// right edge, facing left, the view in the bottom-right corner, Omra
// leading at (2500, 333), and Oskie 400 px short of the player (she started
// at 1000 and jumped 240 before walking).  Pilka led in and fought.
TEST_F(WennaScenes, TheRematchWonEndsInTheVillageSquareWithOmraLeading) {
    AtTheCorridorsEnd();
    PartyAt(4, PARTNER_PILKA, STORY_REMEDY_PEACH_RECEIVED);
    const double bShot = gPlayerState.bShotPower;
    WatchFiles();
    BattlePilot pilot(Tactic::ATTACK);
    Fight(pilot, Outcome::WIN_AT_PLAYER_MENU);
    Play(pilot, CheckStageExits);

    ASSERT_FALSE(CapReached());
    ASSERT_FALSE(partnersInBattle_.empty()) << "the battle was fought";
    EXPECT_EQ(partnersInBattle_.front(), PARTNER_PILKA);

    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    EXPECT_EQ(w.storyProgress, STORY_WENNA_BEATEN);
    EXPECT_DOUBLE_EQ(p.bShotPower, bShot + 0.5);
    EXPECT_EQ(w.world, WORLD_VILLAGE);
    EXPECT_EQ(w.area, AREA_VILLAGE_SQUARE);
    EXPECT_EQ(p.x, 2440);
    EXPECT_EQ(p.y, 373);
    EXPECT_EQ(w.facing, FACING_LEFT);
    EXPECT_EQ(w.cameraX, 1920);
    EXPECT_EQ(w.cameraY, 0);
    EXPECT_EQ(p.currentPartner, PARTNER_OMRA);
    EXPECT_EQ(p.partnerCount, 4);
    EXPECT_EQ(w.partnerX, 2500);
    EXPECT_EQ(w.partnerY, 333);
    ASSERT_FALSE(w.npcs.empty());
    EXPECT_EQ(w.npcs[0].x, 2040);
    EXPECT_EQ(w.npcs[0].y, 343);
    EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic)) << "the square's music";
    for (const char* file : {"pausa.mp3", "Velka-AngryS.png", "Wenna-Down.png", "Grenn-Victory2.png", "Item-Momo.png",
                             "Pausa-Default3.png", "UseItem.wav", "Heal.wav"})
        EXPECT_TRUE(Found(file)) << file;
}

// ---------------------------------------------------------------------------
// Both lost
// ---------------------------------------------------------------------------
// Lost, the game over follows (closed here as it shows) and nothing after
// the battle happens: the story value stays, the corridor is not reloaded
// and the princess is never seen beaten.
struct LostCase {
    const char* name;
    void (*scene)();
    int16_t story;
};
class WennaLost : public WennaScenes, public ::testing::WithParamInterface<LostCase> {};

TEST_P(WennaLost, TheBattleLostEndsInTheGameOverWithTheStoryUnchanged) {
    const LostCase& c = GetParam();
    Load(WORLD_BAMBOO, HER_ROOM);
    StandAt(0);
    PartyAt(4, PARTNER_OMRA, c.story);
    WatchFiles([](const std::string& file) {
        if (file == "Wenna-Down.png") ADD_FAILURE() << "the scene went on";
    });
    LoseTheBattle();
    BattlePilot pilot(Tactic::DEFEND);
    Play(pilot, c.scene);

    EXPECT_FALSE(CapReached());
    EXPECT_TRUE(pilot.menuReached);
    EXPECT_TRUE(gameOver_);
    EXPECT_EQ(gWorld.storyProgress, c.story);
    EXPECT_NE(gWorld.area, CORRIDOR);
}

INSTANTIATE_TEST_SUITE_P(ChallengeAndRematch, WennaLost,
                         ::testing::Values(LostCase{"challenge", PlayWennaChallengeEvent, STORY_SUPER_HAMMER_FOUND},
                                           LostCase{"rematch", PlayWennaRematchEvent, STORY_REMEDY_PEACH_RECEIVED}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The lines
// ---------------------------------------------------------------------------
// Every line fits the bubble (27 full-width characters; a big line 12 and
// alone), and none ends in a pause of full-width spaces.
TEST(WennaTexts, EveryLineFitsTheBubble) {
    for (const auto& texts : {WennaChallengeTexts(), WennaRematchTexts()}) {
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
                EXPECT_FALSE(line->ends_with("　")) << *line;
            }
        }
    }
}

}  // namespace

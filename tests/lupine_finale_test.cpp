// The last scene of the story on the generated game, entered as the party
// crosses from the fields' fourteenth area into the fifteenth: won, the fog
// clears and the party ends in the village square with the story at its
// last value; lost, the game over follows.  After it the crossing is plain
// and the fields stay clear.  And the flight of the beaten doll and her
// peach, and every page's fit in its window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_types.h"
#include "battle_actions/event_battle_parts.h"
#include "events/lupine_finale.h"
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

constexpr int FIELDS_FAR_CORNER = 14;   // its right edge leads to Lupine's area, 15

class LupineFinale : public SceneTest {
protected:
    void SetUp() override {
        capFrames_ = 8000;
        ASSERT_NO_FATAL_FAILURE(SceneTest::SetUp());
        // At the fields' far corner with the whole party, Dakka leading,
        // just before the edge.
        Load(WORLD_FLOWER_FIELD, FIELDS_FAR_CORNER);
        StandAt(gWorld.stageWidth - 100);
        gWorld.storyProgress = STORY_ORRUN_SISTERS_BEATEN;
        Party(6, PARTNER_DAKKA);
        WatchFiles([this](const std::string& file) {
            if (file == "Battle-Vexa.ogg") inBattle_ = true;
            if (file == "stage4_ato.mp3") inBattle_ = false;
            if (onFile_) onFile_(file);
        });
        StartCap(capFrames_);
    }

    // Crosses the edge with the pilot at the pad in the battle, and A on
    // every other frame around it; returns the pad as it is afterwards.
    uint32_t Cross(BattlePilot& pilot) {
        return Play(
            [this, &pilot] {
                if (inBattle_) return pilot.Read();
                return GetFlipCount() % 2 ? BUTTON_A : 0u;
            },
            CheckStageExits);
    }

    bool inBattle_ = false;
    std::function<void(const std::string& file)> onFile_;
};

// Whether the square's fog, drawn over black, leaves a mark at any of a
// few points across the view.
bool FogShows() {
    ClearDrawTarget();
    gView.DrawVillageForeground();
    std::vector<uint32_t> pixels;
    if (!ReadBackBuffer(pixels)) return false;
    return std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return Rgb(p) != 0; });
}

// Won at the partner's first command: the fields' music turned to the
// clear one and their far background loaded, the Power Peach spent, and the
// party, Sorrel leading, 120 px inside the village square's right edge
// facing left, the story at its end; the square's music has played once
// and does not loop, and its fog, still loaded, is no longer drawn.
TEST_F(LupineFinale, WonTheFogClearsAndThePartyEndsInTheVillage) {
    const double bShot = gPlayerState.bShotPower;
    BattlePilot pilot(Tactic::DEFEND);
    Fight(pilot, Outcome::WIN_AT_PARTNER_MENU);
    const uint32_t padAfter = Cross(pilot);

    ASSERT_FALSE(CapReached());
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    EXPECT_TRUE(Asked("Event-Vexa.ogg"));
    ASSERT_TRUE(Asked("Battle-Vexa.ogg"));
    ASSERT_FALSE(partnersInBattle_.empty()) << "the battle was fought";
    EXPECT_EQ(partnersInBattle_.front(), PARTNER_DAKKA) << "with the partner the party came with";
    EXPECT_DOUBLE_EQ(p.bShotPower, bShot + 0.5) << "the power-up menu's first row";
    // After the battle, still in the fields: the clear music and far
    // background, then the village's music.
    EXPECT_GT(AskedAt("stage4_ato.mp3"), AskedAt("Battle-Vexa.ogg"));
    EXPECT_GT(AskedAt("Stage4B-After.png"), AskedAt("Battle-Vexa.ogg"));
    EXPECT_GT(AskedAt("Town.mp3"), AskedAt("stage4_ato.mp3"));

    EXPECT_EQ(w.storyProgress, STORY_VERSION_END);
    EXPECT_EQ(w.world, WORLD_VILLAGE);
    EXPECT_EQ(w.area, AREA_VILLAGE_SQUARE);
    EXPECT_EQ(w.houseInterior, 0);
    EXPECT_EQ(w.stageWidth, 2560);
    EXPECT_EQ(p.x, 2440);
    EXPECT_EQ(p.y, 373);
    EXPECT_EQ(w.facing, FACING_LEFT);
    EXPECT_EQ(w.cameraX, 1920);
    EXPECT_EQ(w.cameraY, 0);
    EXPECT_EQ(p.partnerCount, 6);
    EXPECT_EQ(p.currentPartner, PARTNER_SORREL);
    EXPECT_EQ(w.partnerX, 2500);
    EXPECT_EQ(w.partnerY, 370);
    EXPECT_EQ(w.prevPad, padAfter) << "the pad as it was after the scene";

    // The square's music plays from its start, once: a looping track would
    // still play after more than its length.
    EXPECT_EQ(IsSoundPlaying(gSoundBank.areaMusic), 1);
    AdvanceAudio(AUDIO_OUTPUT_RATE * 6);
    EXPECT_EQ(IsSoundPlaying(gSoundBank.areaMusic), 0);

    EXPECT_NE(gView.foreground, 0) << "the fog picture is loaded";
    EXPECT_FALSE(FogShows());
    gWorld.storyProgress = STORY_ORRUN_SISTERS_BEATEN;
    EXPECT_TRUE(FogShows()) << "the check above can see the fog";
}

// Lost: the game over follows (closed as it shows), nothing after the
// battle happens and the story stays where it was.
TEST_F(LupineFinale, LostTheGameOverFollowsWithTheStoryUnchanged) {
    onFile_ = [](const std::string& file) {
        if (file == "Stage4B-After.png" || file == "stage4_ato.mp3") ADD_FAILURE() << "the scene went on: " << file;
    };
    LoseTheBattle();
    BattlePilot pilot(Tactic::DEFEND);
    Cross(pilot);

    EXPECT_FALSE(CapReached());
    EXPECT_TRUE(gameOver_);
    EXPECT_EQ(gWorld.storyProgress, STORY_ORRUN_SISTERS_BEATEN);
    EXPECT_EQ(gWorld.world, WORLD_FLOWER_FIELD);
    EXPECT_EQ(gWorld.area, 15);
}

// The window closed as the scene starts: every page and loop ends at once,
// the walk into the square too, but the battle (a close counts as a win),
// the move home and the story's end still happen.
TEST_F(LupineFinale, ClosedItStillEndsTheStoryInTheVillage) {
    onFile_ = [](const std::string& file) {
        if (file == "Event-Vexa.ogg") RequestWindowClose();
    };
    BattlePilot pilot(Tactic::CLOSE_AT_MENU);
    Cross(pilot);

    EXPECT_EQ(gWorld.storyProgress, STORY_VERSION_END);
    EXPECT_EQ(gWorld.world, WORLD_VILLAGE);
    EXPECT_EQ(gWorld.area, AREA_VILLAGE_SQUARE);
    EXPECT_EQ(gPlayerState.x, 2560) << "the walk in did not run";
    EXPECT_EQ(gPlayerState.currentPartner, PARTNER_SORREL);
}

// At the story's end the same crossing is plain: no scene, the party walks
// into Lupine's area; the fields draw their clear far and battle
// backgrounds and play their clear music on every later visit.
TEST_F(LupineFinale, AfterItTheCrossingIsPlainAndTheFieldsStayClear) {
    gWorld.storyProgress = STORY_VERSION_END;
    std::vector<std::string> scenes;
    SetCrossingSceneObserver([&](const char* scene) { scenes.emplace_back(scene); });
    ForgetFiles();
    CheckStageExits();

    EXPECT_TRUE(scenes.empty());
    EXPECT_EQ(gWorld.world, WORLD_FLOWER_FIELD);
    EXPECT_EQ(gWorld.area, 15);
    EXPECT_EQ(gPlayerState.x, 120) << "the walk in of the crossing itself";
    EXPECT_FALSE(Asked("Event-Vexa.ogg"));
    EXPECT_TRUE(Asked("Stage4B-After.png"));
    EXPECT_TRUE(Asked("Back07-After.png"));
    EXPECT_FALSE(Asked("Stage4B.png"));
    EXPECT_FALSE(Asked("Back07.png"));
    PlayAreaMusic();
    EXPECT_TRUE(Asked("stage4_ato.mp3"));
    EXPECT_FALSE(Asked("stage4_mae.mp3"));
}

// The flight from where she stood (400, 300): she goes 8 px right and 4 up
// a frame, turning 30 degrees; the peach drifts 2 px left, falls from -10
// px a frame gaining 1 a frame, and bounces on the line 321 at 0.6 of its
// speed.  Worked by hand: 300 - 10n + n(n - 1)/2 first passes 321 at frame
// 23 (323), with the speed then at 13.
TEST(LupineFlight, SheFliesOffTurningWhileThePeachBouncesOnTheGround) {
    struct Case {
        int frame;
        int fleeX, fleeY;
        int peachX, peachY;
        double peachSpeed;
    };
    const Case cases[] = {
        {0, 400, 300, 400, 300, -10},
        {1, 408, 296, 398, 290, -9},
        {10, 480, 260, 380, 245, 0},
        {22, 576, 212, 356, 311, 12},
        {23, 584, 208, 354, 321, -7.8},    // the bounce
        {24, 592, 204, 352, 313, -6.8},    // 321 - 7.8 cut down
        {25, 600, 200, 350, 306, -5.8},
    };
    LupineFlight flight = LupineFlight::From(300);
    int frame = 0;
    for (const Case& c : cases) {
        while (frame < c.frame) {
            flight.Step();
            ++frame;
        }
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        EXPECT_EQ(flight.fleeX, c.fleeX);
        EXPECT_EQ(flight.fleeY, c.fleeY);
        EXPECT_NEAR(flight.fleeAngle, c.frame * std::acos(-1.0) / 6, 1e-9);
        EXPECT_EQ(flight.peachX, c.peachX);
        EXPECT_EQ(flight.peachY, c.peachY);
        EXPECT_NEAR(flight.peachSpeed, c.peachSpeed, 1e-9);
    }
    // The loop's last frame: she is far off the view; the peach, its
    // bounces dying down, has not gone through the ground.
    while (frame < 120) {
        flight.Step();
        ++frame;
    }
    EXPECT_EQ(flight.fleeX, 1360);
    EXPECT_EQ(flight.fleeY, -180);
    EXPECT_EQ(flight.peachX, 160);
    EXPECT_LE(flight.peachY, 321);
    EXPECT_GE(flight.peachY, 290);
}

// Every page as the scene tells it: its number of lines, the big-text
// pages (one line of at most 12 full-width characters, 24 Shift-JIS bytes)
// and the notices, whose lines, like the talk font's, hold 27 (54 bytes).
// No page ends in full-width spaces.
TEST(LupineFinaleTexts, EveryPageHasItsLinesAndFitsItsWindow) {
    // Lines per page, in order: the culprit; she notices them; Omra
    // remembers; Sorrel knows her, to the player's charge; Sorrel's resolve;
    // the verdict; the yelp; the fog lifts; the two end notices.
    const std::string lines = std::string("1") + "221" + "22" + "23333332" + "1" + "111" + "1" + "122" + "22";
    const std::vector<size_t> bigPages = {15, 17, 18};
    const std::vector<size_t> notices = {22, 23};
    const std::vector<SceneText> texts = LupineFinaleTexts();
    ASSERT_EQ(texts.size(), lines.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const SceneText& t = texts[i];
        SCOPED_TRACE(std::to_string(i) + ": " + t.lines.line1);
        const int count = !t.lines.line1.empty() + !t.lines.line2.empty() + !t.lines.line3.empty();
        EXPECT_EQ(count, lines[i] - '0');
        const bool big = std::find(bigPages.begin(), bigPages.end(), i) != bigPages.end();
        EXPECT_EQ(t.bigText, big);
        EXPECT_EQ(t.notice, std::find(notices.begin(), notices.end(), i) != notices.end());
        for (const std::string* line : {&t.lines.line1, &t.lines.line2, &t.lines.line3}) {
            EXPECT_LE(SjisLength(*line), big ? 24 : 54) << *line;
            EXPECT_FALSE(line->ends_with("　")) << *line;
        }
    }
    // The notices as they stand.
    EXPECT_EQ(texts[22].lines.line1, "このバージョンはここまでです");
    EXPECT_EQ(texts[22].lines.line2, "プレイしていただきありがとうございました！");
    EXPECT_EQ(texts[23].lines.line1, "なお、ステージ５までは完成次第フリーで公開予定です");
    EXPECT_EQ(texts[23].lines.line2, "お楽しみに！");
}

}  // namespace

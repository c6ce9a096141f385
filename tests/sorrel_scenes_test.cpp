// The sunflower fields on the generated game: the arrival by the travel
// menu, the glimpse of Sorrel from the first area's right edge and Sorrel
// joining at the fourth area's, each played from its trigger; her battle
// lost; and the lines of all three against their windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_types.h"
#include "battle_actions/event_battle_parts.h"
#include "events/sorrel_scenes.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "exploration/exploration.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_exits.h"
#include "harness/event_battle_fixture.h"
#include "harness/place_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A, UP = PAD_UP;
constexpr int FRAME_CAP = 6000;

class SorrelScenes : public PlaceTest {
protected:
    // A battle of an earlier test may have left its phase behind, which the
    // pilot reads.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlaceTest::SetUp());
        gBattlePhase = BATTLE_PHASE_NONE;
        SetFlipHook([this] {
            if (gWorld.world == WORLD_FLOWER_FIELD) farthestView_ = std::max(farthestView_, gWorld.cameraX);
        });
    }
    void TearDown() override {
        SetFlipHook(nullptr);
        SetGamePathObserver(nullptr);
        SetEventEnemyPhaseStandIn(nullptr);
        SetScriptedPad([] { return 0u; });
        PlaceTest::TearDown();
    }

    static void Party(int size, int current, int16_t story) {
        gPlayerState.partnerCount = size;
        gPlayerState.currentPartner = current;
        gView.LoadPartnerSprites();
        gWorld.storyProgress = story;
    }

    // `before` pads from now on, then A on every other frame, which turns
    // each page as soon as it is up; the window closes at the frame cap.
    void Script(std::vector<uint32_t> before = {}) {
        for (int i = 0; i < FRAME_CAP; ++i) before.push_back(i % 2 ? 0 : A);
        ScriptFromNow(before);
        Cap();
    }
    void Cap() {
        cap_ = game_.Frame() + FRAME_CAP;
        game_.CloseAtFrame(cap_);
    }
    bool CapReached() const { return game_.Frame() >= cap_; }

    // The files asked for from now on, by name; `seen` is told each one.
    void WatchFiles(std::function<void(const std::string&)> seen = {}) {
        files_.clear();
        SetGamePathObserver([this, seen](const std::string& path, bool) {
            files_.push_back(path.substr(path.find_last_of("\\/") + 1));
            if (seen) seen(files_.back());
        });
    }
    bool Asked(const std::string& file) const {
        for (const std::string& f : files_)
            if (f == file) return true;
        return false;
    }

    int cap_ = 0;
    std::vector<std::string> files_;
    // The farthest right the view has been in the fields on a shown frame.
    int farthestView_ = -1;
};

size_t Pictures(int partner, int pose) { return gView.partnerPoses[partner * PARTNER_POSES_EACH + pose].size(); }

// ---------------------------------------------------------------------------
// The arrival
// ---------------------------------------------------------------------------
// Travelling to the fields (the fourth row, one up from the first) at story
// 23 plays the arrival after the walk-in: the party stands where it walked
// in, 120 px from the left edge at 354, the partner 80 px behind at the
// player's height, the view back at the left edge of the 2880 px field
// after sweeping to its far end; the story is 24.  Omra speaks for the
// party, 40 px above a walking partner's place, and the leader is back
// afterwards.
TEST_F(SorrelScenes, TheArrivalPlaysOnTheFirstTripToTheFields) {
    const struct Case {
        const char* name;
        int partySize, leader;
        double omraY;
    } cases[] = {
        {"Pilka leading", 3, PARTNER_PILKA, 354 - 40},
        {"Grenn leading", 4, PARTNER_GRENN, 354},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(WORLD_VILLAGE, AREA_VILLAGE_SQUARE);
        Party(c.partySize, c.leader, STORY_FOG_ARRIVED);
        StandAt(gWorld.stageWidth - 10);
        gWorld.prevPad = 0;
        PlayAreaMusic();
        // Omra's first pictures after the scene has loaded its own: she is
        // made the partner for her line.
        bool sceneStarted = false;
        double omraY = -1;
        int speaker = -1;
        WatchFiles([&](const std::string& file) {
            if (file == "Sorrel-Walk1.png") sceneStarted = true;
            if (sceneStarted && speaker < 0 && file.starts_with("Omra-")) {
                omraY = gWorld.partnerY;
                speaker = gPlayerState.currentPartner;
            }
        });
        Script({0, UP, 0});
        farthestView_ = -1;
        RunTravelMenu();
        SetGamePathObserver(nullptr);
        bankWorld_ = -1;   // the trip loaded the fields' bank

        ASSERT_FALSE(CapReached());
        const GameWorld& w = gWorld;
        const PlayerState& p = gPlayerState;
        EXPECT_EQ(w.world, WORLD_FLOWER_FIELD);
        EXPECT_EQ(w.area, 1);
        EXPECT_EQ(w.storyProgress, STORY_SUNFLOWER_FIELD_REACHED);
        EXPECT_TRUE(sceneStarted);
        EXPECT_TRUE(Asked("Velka-CloseEye.png"));
        EXPECT_EQ(speaker, PARTNER_OMRA);
        EXPECT_DOUBLE_EQ(omraY, c.omraY);
        EXPECT_EQ(farthestView_, 2880 - 640) << "the view swept to the field's far end";
        EXPECT_EQ(p.x, 120);
        EXPECT_EQ(p.y, 354);
        EXPECT_EQ(w.partnerX, 40);
        EXPECT_EQ(w.partnerY, 354);
        EXPECT_EQ(w.cameraX, 0);
        EXPECT_EQ(w.cameraY, 0);
        EXPECT_EQ(p.partnerCount, c.partySize);
        EXPECT_EQ(p.currentPartner, c.leader);
        EXPECT_GT(Pictures(c.leader, PARTNER_POSE_IDLE), 1u) << "the leader's own pictures again";
        EXPECT_TRUE(Asked("stage4_mae.mp3"));
        EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic)) << "the fields' music";
        EXPECT_EQ(w.prevPad, w.pad) << "the input is taken back";
    }
}

// ---------------------------------------------------------------------------
// The glimpse
// ---------------------------------------------------------------------------
// Out of the first area to the right at story 24: the party walks 120 px
// into the second at 260 under the view at the left edge, the view sweeps
// ahead to the far end of the 3840 px area, where Sorrel goes down the pipe
// (its sound), and back to the left edge; the story is 25.
TEST_F(SorrelScenes, TheGlimpseSweepsAheadAndBack) {
    Load(WORLD_FLOWER_FIELD, 1);
    Party(2, PARTNER_LORRIM, STORY_SUNFLOWER_FIELD_REACHED);
    StandAt(gWorld.stageWidth - 100);
    PlayAreaMusic();
    WatchFiles();
    Script();
    CheckStageExits();

    ASSERT_FALSE(CapReached());
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    EXPECT_EQ(w.storyProgress, STORY_SORREL_GLIMPSED);
    EXPECT_TRUE(Asked("Dokan.wav"));
    EXPECT_EQ(farthestView_, 3840 - 640) << "the view swept to the area's far end";
    EXPECT_EQ(w.world, WORLD_FLOWER_FIELD);
    EXPECT_EQ(w.area, 2);
    EXPECT_EQ(p.x, 120);
    EXPECT_EQ(p.y, 260);
    EXPECT_EQ(w.partnerX, 40);
    EXPECT_EQ(w.cameraX, 0);
    EXPECT_EQ(w.cameraY, 0);
    EXPECT_EQ(p.currentPartner, PARTNER_LORRIM);
    EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic));
    EXPECT_EQ(w.prevPad, w.pad) << "the input is taken back";
}

// ---------------------------------------------------------------------------
// Sorrel joins
// ---------------------------------------------------------------------------
class SorrelJoins : public SorrelScenes {
protected:
    // At the fourth area's right edge at story 25, Dakka leading a party
    // of five.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SorrelScenes::SetUp());
        Load(WORLD_FLOWER_FIELD, 4);
        Party(5, PARTNER_DAKKA, STORY_SORREL_GLIMPSED);
        StandAt(gWorld.stageWidth - 100);
        PlayAreaMusic();
    }
    // Out to the right, the battle played by `pilot`.
    void CrossWith(BattlePilot& pilot) {
        Cap();
        SetScriptedPad([&pilot] { return pilot.Read(); });
        CheckStageExits();
        SetScriptedPad([] { return 0u; });
    }
};

// Won: Sorrel is the sixth partner and leads, standing 200 px short of the
// right edge of the 1280 px area at 298; the player stands where he came
// down on the diving fairy, 300 px short of it, at 301; the view rests on
// the area's right end; the area's music plays again.  He landed 30 frames
// after his drop from 400 px above the stage at 21.6 px a frame, at 248.
TEST_F(SorrelJoins, SheJoinsAndTheTwoBeatTheFairies) {
    int pichuns = 0;
    double landedAt = 0;
    WatchFiles([&](const std::string& file) {
        if (file == "Pichun.wav" && ++pichuns == 2) landedAt = gPlayerState.y;
    });
    std::vector<int> partnersInBattle;
    BattlePilot pilot(Tactic::ATTACK);
    pilot.onPlayerMenu = [&] {
        partnersInBattle.push_back(gPlayerState.currentPartner);
        gDefeatedCount = static_cast<int8_t>(gEnemyCount);
    };
    CrossWith(pilot);

    ASSERT_FALSE(CapReached());
    ASSERT_FALSE(partnersInBattle.empty()) << "the battle was fought";
    EXPECT_EQ(partnersInBattle.front(), PARTNER_SORREL);
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    EXPECT_EQ(w.storyProgress, STORY_SORREL_JOINED);
    EXPECT_EQ(w.world, WORLD_FLOWER_FIELD);
    EXPECT_EQ(w.area, 5);
    ASSERT_EQ(w.stageWidth, 1280);
    EXPECT_EQ(p.partnerCount, 6);
    EXPECT_EQ(p.currentPartner, PARTNER_SORREL);
    EXPECT_GT(Pictures(PARTNER_SORREL, PARTNER_POSE_WALK), 0u) << "her field pictures are loaded";
    EXPECT_EQ(p.x, 980);
    EXPECT_EQ(p.y, 301);
    EXPECT_EQ(w.partnerX, 1080);
    EXPECT_EQ(w.partnerY, 298);
    EXPECT_EQ(w.cameraX, 640);
    EXPECT_EQ(w.cameraY, 0);
    EXPECT_NEAR(landedAt, 248, 1e-6);
    for (const char* file : {"Sorrel-A1.png", "Sorrel-Surprised.png", "Haganedama1.png", "PFairy-A1.png",
                             "PFairyK1.png", "PFairyS1.png", "Velka-DokanS.png", "Velka-AngryS2.png", "HSlash.wav",
                             "Fall.mp3", "nakama.mp3"})
        EXPECT_TRUE(Asked(file)) << file;
    EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic)) << "the area's music after the battle";
    EXPECT_EQ(w.prevPad, w.pad) << "the input is taken back";
}

void DefeatThePlayer() {
    gPlayerState.hp = 0;
    gBattleLost = 1;
}

// Lost: the game over follows (closed here as it shows) and nothing after
// the battle happens; the story stays at 25, but Sorrel, who joined before
// the battle, stays in the party.
TEST_F(SorrelJoins, TheBattleLostEndsInTheGameOverWithTheStoryUnchanged) {
    bool gameOver = false;
    WatchFiles([&](const std::string& file) {
        if (file == "Velka-Down.png") {
            gameOver = true;
            RequestWindowClose();
        }
        if (gameOver && file.starts_with("Sorrel-")) ADD_FAILURE() << "the scene went on: " << file;
    });
    SetEventEnemyPhaseStandIn(DefeatThePlayer);
    BattlePilot pilot(Tactic::DEFEND);
    CrossWith(pilot);

    EXPECT_FALSE(CapReached());
    EXPECT_TRUE(pilot.menuReached);
    EXPECT_TRUE(gameOver);
    EXPECT_EQ(gWorld.storyProgress, STORY_SORREL_GLIMPSED);
    EXPECT_EQ(gPlayerState.partnerCount, 6);
}

// ---------------------------------------------------------------------------
// The lines
// ---------------------------------------------------------------------------
// The bubble holds 27 full-width characters a line (54 Shift-JIS bytes),
// a big line 12 and alone; the notice window 28 (56 bytes).  Every
// character has a Shift-JIS code, and no page ends in a pause of
// full-width spaces.
TEST(SorrelSceneTexts, EveryLineFitsItsWindow) {
    for (const auto& texts : {SunflowerFieldTexts(), SorrelJoinsTexts()}) {
        ASSERT_FALSE(texts.empty());
        for (const SceneText& t : texts) {
            SCOPED_TRACE(t.lines.line1);
            EXPECT_GT(SjisLength(t.lines.line1), 0);
            if (t.bigText) {
                EXPECT_LE(SjisLength(t.lines.line1), 24);
                EXPECT_TRUE(t.lines.line2.empty() && t.lines.line3.empty());
            }
            for (const std::string* line : {&t.lines.line1, &t.lines.line2, &t.lines.line3}) {
                EXPECT_LE(SjisLength(*line), t.notice ? 56 : 54) << *line;
                EXPECT_EQ(Utf8ToSjis(*line).find('?'), std::string::npos) << "every character in Shift-JIS";
                EXPECT_FALSE(line->ends_with("　")) << *line;
            }
        }
    }
}

}  // namespace

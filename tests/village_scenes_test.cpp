// The scenes on the way into the village and in its square, on the
// generated game: the king fuzzball won and lost, the first arrival, the
// villager's tips by story range and the decision to see the doctor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "battle_actions/event_battle_parts.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "events/village_arrival.h"
#include "exploration/exploration.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_exits.h"
#include "harness/event_battle_fixture.h"
#include "harness/place_fixture.h"
#include "harness/text_limits.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A;
constexpr int FRAME_CAP = 6000;

class VillageScenes : public PlaceTest {
protected:
    void TearDown() override {
        SetGamePathObserver(nullptr);
        SetEventEnemyPhaseStandIn(nullptr);
        PlaceTest::TearDown();
    }

    // A pressed on every other frame from now on, which turns each page as
    // soon as it is up; the window closes at the frame cap.
    void MashA() {
        std::vector<uint32_t> pads;
        for (int i = 0; i < FRAME_CAP; ++i) pads.push_back(i % 2 ? A : 0);
        ScriptFromNow(pads);
        cap_ = game_.Frame() + FRAME_CAP;
        game_.CloseAtFrame(cap_);
    }
    bool CapReached() const { return game_.Frame() >= cap_; }

    // The pictures and tracks asked for, by file name.
    void WatchFiles() {
        SetGamePathObserver([this](const std::string& path, bool) {
            files_.push_back(path.substr(path.find_last_of("\\/") + 1));
        });
    }
    bool Asked(const std::string& file) const {
        for (const std::string& f : files_)
            if (f == file) return true;
        return false;
    }

    int cap_ = 0;
    std::vector<std::string> files_;
};

// ---------------------------------------------------------------------------
// The king fuzzball
// ---------------------------------------------------------------------------
// Leaving the road's fifth area to the right at story 1: after the walk in
// (120 px) the party walks 100 px on, the king comes up and the battle
// starts.  Won, the combo is learned, the king is gone with the exit, and
// the player stands where the battle found him, still.
TEST_F(VillageScenes, TheKingFuzzballBeatenTeachesTheCombo) {
    Load(WORLD_VILLAGE, 5);
    PlayAreaMusic();   // the road's, which the king's stage load stops
    StandAt(gWorld.stageWidth - 100);
    gWorld.storyProgress = STORY_OMRA_JOINED;
    gPlayerState.comboUnlocked = 0;
    WatchFiles();
    // The battle is won by the count as soon as its own music is loaded.
    bool battleStarted = false, rigged = false;
    cap_ = game_.Frame() + FRAME_CAP;
    game_.CloseAtFrame(cap_);
    for (int f = game_.Frame() + 1; f < cap_; ++f)
        game_.AtFrame(f, [&] {
            if (!battleStarted) battleStarted = Asked("Boss.mp3");
            if (battleStarted && !rigged) {
                gDefeatedCount = static_cast<int8_t>(gEnemyCount);
                rigged = true;
            }
        });
    BattlePilot pilot(Tactic::ATTACK);
    SetScriptedPad([&pilot] { return pilot.Read(); });
    CheckStageExits();
    const uint32_t padAfter = pilot.Read();
    SetScriptedPad([] { return 0u; });

    ASSERT_FALSE(CapReached());
    EXPECT_TRUE(rigged) << "the battle was fought";
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    EXPECT_EQ(w.storyProgress, STORY_KEDAMA_KING_BEATEN);
    EXPECT_EQ(p.comboUnlocked, 1);
    EXPECT_EQ(w.world, WORLD_VILLAGE);
    EXPECT_EQ(w.area, AREA_KEDAMA_KING_ROAD);
    EXPECT_EQ(p.x, 220);
    EXPECT_EQ(p.y, 774);
    EXPECT_EQ(w.partnerX, 140);
    EXPECT_EQ(w.partnerY, 734);
    EXPECT_TRUE(w.fieldEnemies.empty());
    EXPECT_EQ(w.fieldEnemyCount, 0);
    EXPECT_EQ(p.vx, 0);
    EXPECT_EQ(w.actionTimer, 0);
    EXPECT_EQ(w.prevPad, padAfter) << "the pad as it was after the scene";
    EXPECT_EQ(w.pad, padAfter);
    EXPECT_TRUE(Asked("ta42.mp3"));
    EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic)) << "the road's music again";
}

// Lost, the game over follows (closed here as it shows) and nothing after
// the battle happens: no combo, the story value as it was.
TEST_F(VillageScenes, TheKingFuzzballLostEndsInTheGameOver) {
    Load(WORLD_VILLAGE, AREA_KEDAMA_KING_ROAD);
    ASSERT_EQ(gWorld.fieldEnemies.size(), 1u) << "the king waits below story 2";
    StandAt(120);
    gWorld.partnerX = 40;
    gWorld.storyProgress = STORY_OMRA_JOINED;
    gPlayerState.comboUnlocked = 0;
    bool gameOver = false;
    SetGamePathObserver([&](const std::string& path, bool) {
        if (path.find("Velka-Down.png") != std::string::npos) gameOver = true;
        if (path.find("KedamaKing-Damage.png") != std::string::npos) ADD_FAILURE() << "the scene went on";
    });
    SetEventEnemyPhaseStandIn([] {
        gPlayerState.hp = 0;
        gBattleLost = 1;
    });
    cap_ = game_.Frame() + FRAME_CAP;
    for (int f = game_.Frame() + 1; f < cap_; ++f)
        game_.AtFrame(f, [&] {
            if (gameOver) RequestWindowClose();
        });
    game_.CloseAtFrame(cap_);
    BattlePilot pilot(Tactic::DEFEND);
    SetScriptedPad([&pilot] { return pilot.Read(); });
    PlayKedamaKingEvent();
    SetScriptedPad([] { return 0u; });

    EXPECT_FALSE(CapReached());
    EXPECT_TRUE(gameOver);
    EXPECT_EQ(gWorld.storyProgress, STORY_OMRA_JOINED);
    EXPECT_EQ(gPlayerState.comboUnlocked, 0);
}

// ---------------------------------------------------------------------------
// The first arrival
// ---------------------------------------------------------------------------
// From the square with the view on the player: the view slides 1200 px
// after the chase, Oskie trips and gets up facing left, and the party ends
// 240 px on from (1150, 373) and (1070, 343).
TEST_F(VillageScenes, TheArrivalLeavesOskieUpAndThePartyBesideHer) {
    Load(WORLD_VILLAGE, AREA_VILLAGE_SQUARE);
    ASSERT_EQ(gWorld.npcs.size(), 1u);
    ASSERT_GE(gWorld.stageWidth, 1020 + 640);
    StandAt(700);   // the view from 380
    gWorld.storyProgress = STORY_KEDAMA_KING_BEATEN;
    PlayAreaMusic();
    StopSoundHandle(gSoundBank.areaMusic);
    WatchFiles();
    MashA();
    PlayVillageArrivalEvent();

    ASSERT_FALSE(CapReached());
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    EXPECT_EQ(w.storyProgress, STORY_VILLAGE_REACHED);
    EXPECT_EQ(w.cameraX, 380 + 1200);
    EXPECT_EQ(p.x, 1390);
    EXPECT_EQ(p.y, 373);
    EXPECT_EQ(w.partnerX, 1310);
    EXPECT_EQ(w.partnerY, 343);
    const FieldEnemy& oskie = w.npcs[0];
    // 1320 + 30 * 8 on the way in, back and forth 195 * 8 px turning at
    // 1720 and 1320, then tripping forward 10, 9.6, 9.2, ... down to 0.8.
    EXPECT_NEAR(oskie.x, 1678.4, 1e-6);
    EXPECT_EQ(oskie.y, 343);
    EXPECT_EQ(oskie.facing, FACING_LEFT);
    EXPECT_TRUE(Asked("Tumble.wav"));
    EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic));
    EXPECT_EQ(w.world, WORLD_VILLAGE);
    EXPECT_EQ(w.area, AREA_VILLAGE_SQUARE);

    // A square without its villager: the scene plays to its end all the same.
    Load(WORLD_VILLAGE, AREA_VILLAGE_SQUARE);
    gWorld.npcs.clear();
    gView.npcFrames.clear();
    gWorld.storyProgress = STORY_KEDAMA_KING_BEATEN;
    MashA();
    PlayVillageArrivalEvent();
    ASSERT_FALSE(CapReached());
    EXPECT_EQ(w.storyProgress, STORY_VILLAGE_REACHED);
    EXPECT_TRUE(w.npcs.empty());
}

// ---------------------------------------------------------------------------
// Oskie's tips
// ---------------------------------------------------------------------------
TEST(OskieTips, FollowTheStory) {
    using S = TipSpeaker;
    const struct Case {
        int16_t story;
        std::vector<S> speakers;
        const char* firstLine;
    } cases[] = {
        {0, {S::OSKIE, S::PLAYER}, "変な桃なら、森のほうへ逃げていきましたよ。"},
        {7, {S::OSKIE, S::PLAYER}, "変な桃なら、森のほうへ逃げていきましたよ。"},
        {8, {S::OSKIE, S::OSKIE, S::OSKIE, S::OSKIE, S::OSKIE}, "コンボを使えば、防御のない敵なら"},
        {15, {S::OSKIE, S::OSKIE, S::OSKIE, S::OSKIE, S::OSKIE}, "コンボを使えば、防御のない敵なら"},
        {16, {S::OSKIE, S::OSKIE, S::PLAYER, S::OSKIE, S::PLAYER}, "デッキの枚数はどんどん増やしましょう。"},
        {21, {S::OSKIE, S::OSKIE, S::PLAYER, S::OSKIE, S::PLAYER}, "デッキの枚数はどんどん増やしましょう。"},
        {22, {S::OSKIE, S::OSKIE, S::OSKIE, S::OSKIE, S::OSKIE}, "霧がだいぶ濃くなってきましたね。"},
        {28, {S::OSKIE, S::OSKIE, S::OSKIE, S::OSKIE, S::OSKIE}, "霧がだいぶ濃くなってきましたね。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        const auto pages = OskieTips(c.story);
        std::vector<S> speakers;
        for (const TipPage& page : pages) speakers.push_back(page.speaker);
        EXPECT_EQ(speakers, c.speakers);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages[0].lines.line1.rfind(c.firstLine, 0), 0u) << pages[0].lines.line1;
        // Every line fits the bubble.
        for (const TipPage& page : pages)
            for (const std::string* line : {&page.lines.line1, &page.lines.line2, &page.lines.line3})
                EXPECT_LE(SjisLength(*line), SPEECH_LINE_MAX_BYTES) << *line;
    }
}

// The talk turns its pages and changes nothing but the player's speed.
TEST_F(VillageScenes, TalkingToOskieChangesNothingButThePlayersSpeed) {
    Load(WORLD_VILLAGE, AREA_VILLAGE_SQUARE);
    StandAt(1000);
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    w.storyProgress = STORY_WENNA_BEATEN;
    w.facing = FACING_LEFT;
    p.vx = 3;
    const double x = p.x, partnerX = w.partnerX;
    const int start = game_.Frame();
    MashA();
    TalkToOskie();
    ASSERT_FALSE(CapReached());
    EXPECT_LE(game_.Frame() - start, 5 * 3) << "five pages, each turned at the next press";
    EXPECT_GE(game_.Frame() - start, 5);
    EXPECT_EQ(p.vx, 0);
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(w.partnerX, partnerX);
    EXPECT_EQ(w.facing, FACING_LEFT);
    EXPECT_EQ(w.storyProgress, STORY_WENNA_BEATEN);
}

// ---------------------------------------------------------------------------
// The decision to see the doctor
// ---------------------------------------------------------------------------
// Coming out of the shop at story 8: the party stands by the shop's door
// (the square's object 3) with the view on it; Omra speaks, the leading
// partner leads again afterwards.
TEST_F(VillageScenes, LeavingAHouseAtStory8DecidesTheDoctorVisit) {
    Load(WORLD_VILLAGE, AREA_VILLAGE_SQUARE);
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    ASSERT_GT(w.stageObjects.size(), 3u);
    const double door = w.stageObjects[3].x;
    p.partnerCount = 2;
    p.currentPartner = PARTNER_LORRIM;
    gView.LoadPartnerSprites();
    w.storyProgress = STORY_BRISA_BEATEN;
    StandAt(door - 12);
    EnterVillageHouse(3);
    ASSERT_EQ(w.houseInterior, 2);
    MashA();
    LeaveVillageHouse(3);

    ASSERT_FALSE(CapReached());
    EXPECT_EQ(w.storyProgress, STORY_DOCTOR_VISIT_DECIDED);
    EXPECT_EQ(p.currentPartner, PARTNER_LORRIM);
    EXPECT_EQ(p.x, door);
    EXPECT_EQ(p.y, 373);
    EXPECT_EQ(w.partnerX, door - 80);
    EXPECT_EQ(w.partnerY, 333);
    EXPECT_EQ(w.cameraX, static_cast<int>(door - 320));
    EXPECT_EQ(w.cameraY, 0);
    EXPECT_EQ(w.houseInterior, 0);

    // Without the fourth object the party stays where it was.
    w.stageObjects.resize(3);
    p.x = 500;
    w.cameraX = 123;
    w.storyProgress = STORY_BRISA_BEATEN;
    MashA();
    PlayDecideToVisitDoctorEvent();
    ASSERT_FALSE(CapReached());
    EXPECT_EQ(w.storyProgress, STORY_DOCTOR_VISIT_DECIDED);
    EXPECT_EQ(p.x, 500);
    EXPECT_EQ(w.cameraX, 123);
}


}  // namespace

// Chapter 3's first scenes, on the generated game: Dakka joining on the
// first trip underground (won and lost), the lessons on the dark room and
// the raised water played from their pipe arrivals, and every line of the
// three against its window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/battle_types.h"
#include "battle_actions/event_battle_parts.h"
#include "events/dakka_scenes.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/collision.h"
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
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A;
class DakkaScenes : public SceneTest {
protected:
    static size_t IdlePictures(int partner) {
        return gView.partnerPoses[partner * PARTNER_POSES_EACH + PARTNER_POSE_IDLE].size();
    }

    // Dakka's scene with the pilot at the pad (it turns every page and
    // plays the battle) under the frame cap.
    void PlayDakkaScene(BattlePilot& pilot) { Play(pilot, PlayPartnerJoinsEventDakka); }

    // The first underground area as the travel menu's walk in leaves it:
    // the player 120 px in at y 354, the partner 80 px behind him, the view
    // at the stage's top left, the area music on.
    void ArriveUnderground(int leader) {
        Load(WORLD_UNDERGROUND, AREA_UNDERGROUND_ENTRANCE);
        Party(4, leader);
        PlayerState& p = gPlayerState;
        p.x = 120;
        p.y = 354;
        p.vx = p.vy = 0;
        gWorld.partnerX = 40;
        gWorld.partnerY = 354;
        gWorld.cameraX = gWorld.cameraY = 0;
        gWorld.storyProgress = STORY_CHAPTER3_STARTED;
        PlayAreaMusic();
    }
};

// ---------------------------------------------------------------------------
// Dakka joins
// ---------------------------------------------------------------------------
// From x 120 the party comes on 180 px and walks 160 more, to 460; after
// the battle it stands 100 px further on, at 560, and Dakka joins 100 px
// past the player at his height, as the fifth partner whoever led before.
// The view stays 300 px to the right where it slid.  During the pages
// after the battle the old partner is 100 px on from where it walked to
// (40 + 180 + 160 + 100) and 40 px above the player, Pilka 30 px lower.
// The sealing block stands over the pipe, solid there and no longer where
// the stage put it.
TEST_F(DakkaScenes, DakkaJoinsAsTheFifthPartnerWhereSheStood) {
    const struct Case {
        const char* name;
        int leader;
        double oldPartnerYAfterBattle;
    } cases[] = {{"Grenn leading", PARTNER_GRENN, 314}, {"Pilka leading", PARTNER_PILKA, 344}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArriveUnderground(c.leader);
        ASSERT_GT(gWorld.stageObjects.size(), 1u);
        ASSERT_EQ(gWorld.stageObjects[1].type, OBJECT_PUSH_BLOCK);
        const int fileX = static_cast<int>(gWorld.stageObjects[1].x);
        const int blockY = static_cast<int>(gWorld.stageObjects[1].y);
        ASSERT_NE(fileX, 800);
        ASSERT_TRUE(gCollider.IsSolidAt(fileX, blockY));
        ASSERT_FALSE(gCollider.IsSolidAt(800, blockY));

        double partnerXAfterBattle = 0, partnerYAfterBattle = 0;
        WatchFiles([&](const std::string& file) {
            if (file != "PushBlock.png" || partnerXAfterBattle != 0) return;
            partnerXAfterBattle = gWorld.partnerX;
            partnerYAfterBattle = gWorld.partnerY;
        });
        BattlePilot pilot(Tactic::DEFEND);
        Fight(pilot, Outcome::WIN_AT_PLAYER_MENU);
        PlayDakkaScene(pilot);

        ASSERT_FALSE(CapReached());
        const GameWorld& w = gWorld;
        const PlayerState& p = gPlayerState;
        EXPECT_TRUE(pilot.menuReached) << "the battle was fought";
        EXPECT_FALSE(gameOver_);
        EXPECT_EQ(w.storyProgress, STORY_DAKKA_JOINED);
        EXPECT_EQ(w.world, WORLD_UNDERGROUND);
        EXPECT_EQ(w.area, AREA_UNDERGROUND_ENTRANCE);
        EXPECT_EQ(p.partnerCount, 5);
        EXPECT_EQ(p.currentPartner, PARTNER_DAKKA);
        EXPECT_FALSE(gView.partnerPoses[PARTNER_DAKKA * PARTNER_POSES_EACH + PARTNER_POSE_WALK].empty())
            << "Dakka's field pictures are loaded";
        EXPECT_EQ(p.x, 560);
        EXPECT_EQ(p.y, 354);
        EXPECT_EQ(w.partnerX, 660);
        EXPECT_EQ(w.partnerY, 354);
        EXPECT_EQ(w.cameraX, 300);
        EXPECT_EQ(w.cameraY, 0);
        EXPECT_EQ(partnerXAfterBattle, 480);
        EXPECT_EQ(partnerYAfterBattle, c.oldPartnerYAfterBattle);
        EXPECT_EQ(w.stageObjects[1].x, 800);
        EXPECT_TRUE(gCollider.IsSolidAt(800, blockY)) << "the block is solid where it stands";
        EXPECT_FALSE(gCollider.IsSolidAt(fileX, blockY)) << "and nowhere else";
        EXPECT_TRUE(Asked("Battle-Dakka.mp3"));
        EXPECT_TRUE(Asked("nakama.mp3"));
        EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic)) << "the area music after the jingle";
        SetGamePathObserver(nullptr);
        SetEventEnemyPhaseStandIn(nullptr);
        gBattlePhase = BATTLE_PHASE_NONE;
        gameOver_ = false;
    }
}

// Lost, the game over follows and nothing after the battle happens: no
// join, no story step.
TEST_F(DakkaScenes, DakkasBattleLostEndsInTheGameOver) {
    ArriveUnderground(PARTNER_GRENN);
    WatchFiles();
    LoseTheBattle();
    BattlePilot pilot(Tactic::DEFEND);
    PlayDakkaScene(pilot);

    EXPECT_FALSE(CapReached());
    EXPECT_TRUE(gameOver_);
    EXPECT_FALSE(Asked("nakama.mp3")) << "the scene went on";
    EXPECT_EQ(gWorld.storyProgress, STORY_CHAPTER3_STARTED);
    EXPECT_EQ(gPlayerState.partnerCount, 4);
    EXPECT_EQ(gPlayerState.currentPartner, PARTNER_GRENN);
}

// ---------------------------------------------------------------------------
// The darkness and water lessons
// ---------------------------------------------------------------------------
// Out of a pipe into the first dark room, or into the flooded room with the
// water up: the lesson leaves the party and the view where the pipe put
// them, the partner who led current again with its own pictures, and its
// own story value whatever the value was below it.  The talker speaks from
// 40 px above the player when the leader walks, else from where the leader
// was; she talks from the one picture every partner keeps, so her own are
// never loaded.  The input is taken back after the lesson.  The dark room
// stays black away from the player through the pages; the flooded one is
// lit.
TEST_F(DakkaScenes, ALessonLeavesThePartyAsThePipeLeftIt) {
    const struct Case {
        const char* name;
        int fromArea, pipe;
        bool water;
        int leader;
        int16_t storyBefore, storyAfter;
        const char* talkersOwnPicture;
        const char* leadersOwnPicture;
        bool talkerLifted;
        bool dark;
    } cases[] = {
        {"the dark room, Dakka leading", 2, 6, false, PARTNER_DAKKA, STORY_DAKKA_JOINED, STORY_DARKNESS_EXPLAINED,
         "Grenn-Damage.png", "Dakka-Damage.png", true, true},
        {"the dark room, Grenn leading", 2, 6, false, PARTNER_GRENN, STORY_CHAPTER3_STARTED,
         STORY_DARKNESS_EXPLAINED, nullptr, "Grenn-Damage.png", false, true},
        {"the water before the dark room", 3, 1, true, PARTNER_PILKA, STORY_DAKKA_JOINED, STORY_WATER_EXPLAINED,
         "Omra-Damage.png", "Pilka-Damage.png", true, false},
        {"the water, Lorrim leading", 3, 1, true, PARTNER_LORRIM, STORY_DARKNESS_EXPLAINED, STORY_WATER_EXPLAINED,
         "Omra-Damage.png", "Lorrim-Damage.png", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(WORLD_UNDERGROUND, c.fromArea);
        Party(5, c.leader);
        gWorld.storyProgress = c.storyBefore;
        gWorld.waterRaised = c.water;
        gWorld.torchLit = 0;
        gWorld.pad = gWorld.prevPad = 0;

        // Where the pipe left the party, taken as the lesson starts.
        double x = 0, y = 0, partnerY = 0;
        int cameraX = 0, cameraY = 0;
        bool started = false, sampled = false;
        int startFrame = 0;
        uint32_t farCorner = 0;
        WatchFiles([&](const std::string& file) {
            if (file != "Velka-Surprise.png") return;
            started = true;
            startFrame = game_.Frame();
            x = gPlayerState.x;
            y = gPlayerState.y;
            partnerY = gWorld.partnerY;
            cameraX = gWorld.cameraX;
            cameraY = gWorld.cameraY;
        });
        // A on every other frame; a frame of the first page, complete when
        // the page reads the pad after drawing it, is sampled.
        StartCap(capFrames_);
        SetScriptedPad([&] {
            if (started && !sampled && game_.Frame() > startFrame) {
                farCorner = Rgb(game_.Pixel(630, 470));
                sampled = true;
            }
            return game_.Frame() % 2 ? A : 0u;
        });
        bool talkerReloaded = false;
        WarpThroughPipe(c.pipe);
        SetScriptedPad([] { return 0u; });
        if (c.talkersOwnPicture) talkerReloaded = Asked(c.talkersOwnPicture);

        ASSERT_FALSE(CapReached());
        ASSERT_TRUE(started) << "the lesson played";
        const GameWorld& w = gWorld;
        const PlayerState& p = gPlayerState;
        EXPECT_EQ(w.storyProgress, c.storyAfter);
        EXPECT_EQ(w.world, WORLD_UNDERGROUND);
        EXPECT_EQ(w.area, c.water ? 5 : 3);
        EXPECT_EQ(p.currentPartner, c.leader);
        EXPECT_TRUE(Asked(c.leadersOwnPicture)) << "the leader's own pictures are loaded again";
        EXPECT_GT(IdlePictures(c.leader), 1u);
        EXPECT_FALSE(talkerReloaded) << "the talker keeps the pictures already loaded";
        EXPECT_EQ(p.partnerCount, 5);
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, y);
        EXPECT_EQ(w.cameraX, cameraX);
        EXPECT_EQ(w.cameraY, cameraY);
        EXPECT_EQ(w.partnerY, c.talkerLifted ? y - 40 : partnerY);
        EXPECT_EQ(w.prevPad, A) << "the press that closed the last page is taken back";
        EXPECT_EQ(w.pad, A);
        ASSERT_TRUE(sampled);
        if (c.dark) EXPECT_EQ(farCorner, 0u) << "the darkness over the room";
        else EXPECT_NE(farCorner, 0u);
        bankWorld_ = w.world;
        gWorld.storyProgress = STORY_NEW_GAME;
    }
}

// ---------------------------------------------------------------------------
// The lines
// ---------------------------------------------------------------------------
// The windows hold 27 full-width characters a line (54 Shift-JIS bytes),
// the big text 12; no page ends in a run of full-width spaces.  The block's
// notice page leaves eight full-width spaces at its head for the picture.
TEST(DakkaSceneTexts, EveryLineFitsItsWindow) {
    const std::string wideSpace = "　";
    for (const auto& texts : {DakkaJoinsTexts(), CaveTutorialTexts()}) {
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
                EXPECT_EQ(Utf8ToSjis(*line).find('?'), std::string::npos) << "every character in Shift-JIS";
                EXPECT_FALSE(line->ends_with(wideSpace)) << *line;
            }
        }
    }
    std::string blockPage;
    for (const SceneText& t : DakkaJoinsTexts())
        if (t.notice && t.lines.line1.find("ブロックを動かせる") != std::string::npos) blockPage = t.lines.line1;
    std::string eightSpaces;
    for (int i = 0; i < 8; ++i) eightSpaces += wideSpace;
    EXPECT_EQ(blockPage, eightSpaces + "こんなブロックを動かせるぞ！");
}

}  // namespace

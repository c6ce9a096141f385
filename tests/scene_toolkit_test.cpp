// The beats the story scenes share: the fades, the surprise marks, the
// party's walk, the event battle won and lost, the join notice with its
// jingle, and the room change.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "events/scene_toolkit.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_graphics.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"
#include "tools/encode/audio_encode.h"

namespace {

class SceneToolkit : public FieldTest {
protected:
    explicit SceneToolkit(const std::string& folder = HeadlessGame::GeneratedGame()) : FieldTest(folder) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        ApplyNewGameStatistics(gPlayerState);
        ApplyNewGamePartners();
        gPlayerState.partnerCount = 1;
        LoadSoundBank();
    }
    void TearDown() override {
        SetGamePathObserver(nullptr);
        FreeCollisionGrid();
        gView = FieldView();
        FieldTest::TearDown();
    }
};

constexpr uint32_t WHITE = 0xFFFFFF, RED = 0xFF0000;

TEST(SceneFadeSteps, NineAFrameFromClearToBlackAndBack) {
    struct Case {
        Fade fade;
        int frame, opacity;
    };
    const Case cases[] = {{Fade::OUT, 0, 0},    {Fade::OUT, 1, 9},  {Fade::OUT, 29, 261},
                          {Fade::IN, 0, 270},   {Fade::IN, 1, 261}, {Fade::IN, 29, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(FadeOpacity(c.fade, c.frame), c.opacity) << (c.fade == Fade::OUT ? "out " : "in ") << c.frame;
}

// Over a white scene: the way out shows it clear first and ends fully
// black (261 counts as 255); the way in starts black and ends at 9 of 255.
TEST_F(SceneToolkit, AFadeCoversTheSceneByItsOpacity) {
    struct Case {
        Fade fade;
        uint32_t first, last;
    };
    const Case cases[] = {{Fade::OUT, WHITE, 0x000000}, {Fade::IN, 0x000000, 0xF6F6F6}};
    for (const Case& c : cases) {
        const int start = game_.Frame();
        uint32_t first = 1, last = 1;
        game_.AtFrame(start + 1, [&] { first = Rgb(game_.Pixel(320, 479)); });
        game_.AtFrame(start + SCENE_FADE_FRAMES, [&] { last = Rgb(game_.Pixel(0, 0)); });
        EXPECT_TRUE(RunScreenFade(c.fade, [](int) { DrawRectShape(0, 0, 640, 480, MakeColor(255, 255, 255), 1); }));
        EXPECT_EQ(game_.Frame(), start + SCENE_FADE_FRAMES);
        EXPECT_EQ(first, c.first);
        for (int shift : {0, 8, 16}) EXPECT_NEAR((last >> shift) & 0xFF, (c.last >> shift) & 0xFF, 1);
    }
}

// The mark is centred 20 px above the top of each actor's standing picture,
// in whole pixels: the position cut down, half an odd height cut down.
TEST_F(SceneToolkit, SurpriseMarksStandAboveEachActor) {
    gView.exclaimMark = FlatPicture(8, 8, RED);
    gView.playerFrames[PLAYER_FRAMES_STANDING] = {FlatPicture(10, 61, 0x00FF00)};
    gPlayerState.currentPartner = PARTNER_LORRIM;
    gView.partnerPoses[PARTNER_LORRIM * PARTNER_POSES_EACH + PARTNER_POSE_IDLE] = {FlatPicture(10, 41, 0x0000FF)};
    gPlayerState.x = 100.7;
    gPlayerState.y = 200.9;
    gWorld.partnerX = 300.2;
    gWorld.partnerY = 150.6;
    gWorld.cameraX = 10;
    gWorld.cameraY = 20;
    int drawn = 0;
    const int start = game_.Frame();
    EXPECT_TRUE(ShowSurpriseMarks({SurprisedPlayer(), SurprisedPartner()}, [&] { ++drawn; }));
    EXPECT_EQ(game_.Frame(), start + 30);
    EXPECT_EQ(drawn, 30);
    // Player: (100 - 10, 200 - 30 - 20 - 20) = (90, 130); partner: (300 - 10,
    // 150 - 20 - 20 - 20) = (290, 90).  An 8 x 8 mark centred there covers
    // x - 4 .. x + 3 and y - 4 .. y + 3.
    for (auto [x, y] : {std::pair{90, 130}, std::pair{290, 90}}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Rgb(game_.Pixel(x - 4, y - 4)), RED);
        EXPECT_EQ(Rgb(game_.Pixel(x + 3, y + 3)), RED);
        EXPECT_NE(Rgb(game_.Pixel(x - 5, y - 4)), RED);
        EXPECT_NE(Rgb(game_.Pixel(x + 3, y + 4)), RED);
    }
}

TEST_F(SceneToolkit, ThePartyWalksFourPixelsAFrameCountingItsSteps) {
    PlayerState& p = gPlayerState;
    p.x = 100;
    gWorld.partnerX = 20;
    int counter = 0;
    std::vector<int> counts;
    std::vector<double> xs;
    auto scene = [&](int walkCounter) {
        counts.push_back(walkCounter);
        xs.push_back(p.x);
    };
    EXPECT_TRUE(RunPartyWalk(5, counter, scene));
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(xs, (std::vector<double>{104, 108, 112, 116, 120}));   // moved, then drawn
    EXPECT_EQ(gWorld.partnerX, 40);
    // Back left while the player is right of 100: tested before each frame,
    // the counter going on.
    counts.clear();
    EXPECT_TRUE(RunPartyWalkWhile([&] { return p.x > 100; }, counter, scene, -SCENE_WALK_STEP));
    EXPECT_EQ(counts, (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(gWorld.partnerX, 20);
}

// A battle that is not lost puts the player back as the scene kept him;
// the standard music only where the scene asks for it; the scene's own
// music stops first.
TEST_F(SceneToolkit, AnEventBattleNotLostPutsThePlayerBack) {
    struct Case {
        const char* name;
        KeptPlayer kept;
        TransitionMusic music;
        int result;
        double x, y, vx, vy;   // before the battle
        double endX, endY, endVx, endVy;
    };
    const Case cases[] = {
        {"exact, standard music", KeptPlayer::EXACT, TransitionMusic::STANDARD, 0, 100.75, 200.5, 1.25, -3.5,
         100.75, 200.5, 1.25, -3.5},
        {"whole pixels, a flight", KeptPlayer::WHOLE_PIXELS, TransitionMusic::ENTRYS_OWN, 1, -20.75, 200.5, 1.25, -3.5,
         -20, 200, 1.25, -3.5},
        {"whole pixels without the speeds", KeptPlayer::WHOLE_PIXELS_ONLY, TransitionMusic::ENTRYS_OWN, 0, 100.75,
         200.5, 1.25, -3.5, 100, 200, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        p.x = c.x;
        p.y = c.y;
        p.vx = c.vx;
        p.vy = c.vy;
        StopSoundHandle(gSoundBank.battleMusic);
        int track = StartSceneMusic("Boss.mp3");
        ASSERT_TRUE(IsSoundPlaying(track));
        bool sceneMusicDuringBattle = true, battleMusicDuringBattle = false;
        const bool goesOn = RunSceneBattle(
            [&] {
                sceneMusicDuringBattle = IsSoundPlaying(track) != 0;
                battleMusicDuringBattle = IsSoundPlaying(gSoundBank.battleMusic) != 0;
                p.x = p.y = 150;   // the battle position
                p.vx = p.vy = 9;
                return c.result;
            },
            c.music, c.kept, track);
        EXPECT_TRUE(goesOn);
        EXPECT_FALSE(sceneMusicDuringBattle);
        EXPECT_EQ(battleMusicDuringBattle, c.music == TransitionMusic::STANDARD);
        EXPECT_EQ(p.x, c.endX);
        EXPECT_EQ(p.y, c.endY);
        EXPECT_EQ(p.vx, c.endVx);
        EXPECT_EQ(p.vy, c.endVy);
        EndSceneMusic(track, AfterSceneMusic::SILENCE);
        EXPECT_EQ(track, 0);
    }
}

// A defeat goes to the game-over screen (here closed after a few frames)
// and the scene returns at once: the player is left where the battle put
// him and the scene's story value is never written.
TEST_F(SceneToolkit, ALostEventBattleEndsInTheGameOver) {
    bool gameOverShown = false;
    SetGamePathObserver([&](const std::string& path, bool) {
        if (path.find("Velka-Down.png") != std::string::npos) gameOverShown = true;
    });
    gWorld.storyProgress = STORY_CHAPTER1_STARTED;
    gPlayerState.x = 100;
    const int start = game_.Frame();
    game_.CloseAtFrame(start + 60 + 5);   // the transition, then five frames of the game over
    auto scene = [&] {
        if (!RunSceneBattle(
                [&] {
                    gPlayerState.x = 150;
                    return 2;
                },
                TransitionMusic::STANDARD, KeptPlayer::EXACT))
            return;
        EndScene(STORY_LORRIM_JOINED);
    };
    scene();
    EXPECT_TRUE(gameOverShown);
    EXPECT_EQ(game_.Frame(), start + 65);
    EXPECT_EQ(gPlayerState.x, 150);
    EXPECT_EQ(gWorld.storyProgress, STORY_CHAPTER1_STARTED);
}

// The village square, as its files and the stage load lay it out: two
// objects of its own and three doors, one lying peach coin at (1710, 381)
// and the villager at (1000, 343).
TEST_F(SceneToolkit, ARoomChangeLoadsTheNamedStage) {
    struct Case {
        const char* name;
        RoomReload reload;
        RoomVillagers villagers;
        size_t npcs;
    };
    const Case cases[] = {
        {"with the whole bank", RoomReload::GRAPHICS_BANK, RoomVillagers::AS_LOADED, 1},
        {"with the stage's pictures, the villagers taken away", RoomReload::STAGE_GRAPHICS, RoomVillagers::EMPTIED,
         0},
    };
    int width = 0, height = 0;
    const int picture = LoadImageFile(".\\Graphic\\Stage0-8.png");
    ASSERT_EQ(GetImageSize(picture, &width, &height), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gWorld.world = 2;
        gWorld.area = 3;
        gWorld.houseInterior = 2;
        gWorld.stageObjects.assign(9, StageObject());
        LyingItem stray;
        stray.x = 5;
        gWorld.lyingItems = {stray};
        ChangeRoom(PLACE_VILLAGE_SQUARE, c.reload, c.villagers);
        EXPECT_EQ(gWorld.world, 0);
        EXPECT_EQ(gWorld.area, 8);
        EXPECT_EQ(gWorld.stageWidth, width);
        EXPECT_EQ(gWorld.stageHeight, height);
        EXPECT_EQ(gWorld.houseInterior, 0);
        EXPECT_EQ(gWorld.stageObjects.size(), 5u);
        ASSERT_EQ(gWorld.lyingItems.size(), 1u);
        EXPECT_EQ(gWorld.lyingItems[0].x, 1710);
        ASSERT_EQ(gWorld.npcs.size(), c.npcs);
        EXPECT_EQ(gView.npcFrames.size(), c.npcs);
        if (c.npcs) {
            EXPECT_EQ(gWorld.npcs[0].x, 1000);
            EXPECT_EQ(gWorld.npcs[0].y, 343);
        }
    }
}

// The join with a short jingle of its own: the party size is assigned, the
// newcomer leads, and the area music comes back when the jingle has ended
// while a page is still up, or after the last page when it has not.
class JoinNotice : public SceneToolkit {
protected:
    JoinNotice() : SceneToolkit(Folder()) {}
    static std::string Folder() {
        const std::string folder = HeadlessGame::TempFolder("join-notice");
        std::filesystem::create_directories(folder + "/BGM");
        WriteWholeFile(folder + "/BGM/nakama.mp3", EncodeWav(MakeTone({660}, 0.2)));
        WriteWholeFile(folder + "/BGM/Area.wav", EncodeWav(MakeTone({220}, 3.0)));
        return folder;
    }
};

TEST_F(JoinNotice, TheNewcomerLeadsAndTheAreaMusicReturns) {
    struct Case {
        int partySize;
        bool jingleEndsOnThePages;
        int current;
    };
    const Case cases[] = {{3, true, 2}, {6, false, 5}};
    gSoundBank.areaMusic = LoadSoundFile(".\\BGM\\Area.wav");
    const PageLines pages[] = {{"ぴるかがなかまになった！"}, {"二ページ目"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partySize);
        PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 1);
        gPlayerState.partnerCount = 2;
        gPlayerState.currentPartner = 0;
        const int start = game_.Frame();
        std::vector<uint32_t> script(static_cast<size_t>(start + 10), 0);
        script.push_back(BUTTON_A);   // the first page at +10
        script.resize(static_cast<size_t>(start + 20), 0);
        script.push_back(BUTTON_A);   // the second at +20
        game_.ScriptPad(script);
        bool areaAtFirst = true, areaLater = false;
        game_.AtFrame(start + 3, [&] { areaAtFirst = IsSoundPlaying(gSoundBank.areaMusic) != 0; });
        if (c.jingleEndsOnThePages) game_.AtFrame(start + 12, [&] { AdvanceAudio(AUDIO_OUTPUT_RATE); });
        game_.AtFrame(start + 15, [&] { areaLater = IsSoundPlaying(gSoundBank.areaMusic) != 0; });
        std::vector<size_t> shown;
        EXPECT_TRUE(ShowJoinNotice(c.partySize, pages, [&](size_t page) {
            if (shown.empty() || shown.back() != page) shown.push_back(page);
        }));
        EXPECT_EQ(game_.Frame(), start + 20);
        EXPECT_EQ(gPlayerState.partnerCount, c.partySize);
        EXPECT_EQ(gPlayerState.currentPartner, c.current);
        EXPECT_EQ(shown, (std::vector<size_t>{0, 1}));
        EXPECT_FALSE(areaAtFirst) << "the jingle plays alone";
        EXPECT_EQ(areaLater, c.jingleEndsOnThePages);
        EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic)) << "after the last page";
    }
}

}  // namespace

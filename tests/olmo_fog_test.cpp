// Olmo's rampage and the fog over the village on the generated game: the
// rampage played from the crossing out of the underground's twelfth area,
// won (and then the fog scene at once) or lost; the fog scene after loading
// a game saved between the two; and the lines of both against their
// windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_types.h"
#include "battle_actions/event_battle_parts.h"
#include "events/olmo_fog.h"
#include "events/story_events.h"
#include "events/story_ladder.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_driver.h"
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
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace fs = std::filesystem;

namespace {

constexpr int FRAME_CAP = 9000;
constexpr int16_t BEFORE_HER_ROOM = 12, HER_ROOM = 13;
constexpr int KIND_OLMO = 28, KIND_GIANT_OLMO = 33;

// The generated game with its pictures, sounds and data linked in, in a
// folder of its own that save files may be written into.
const std::string& GameWithSaves() {
    static const std::string folder = [] {
        const std::string dir = HeadlessGame::TempFolder("olmo-fog-game");
        for (const char* part : {"Graphic", "Data", "SE", "BGM"})
            fs::create_directory_symlink(fs::path(HeadlessGame::GeneratedGame()) / part, fs::path(dir) / part);
        return dir;
    }();
    return folder;
}

// Where the party stands, whom it has and what plays when a scene ends.
struct Snapshot {
    bool taken = false;
    int story = -1, world = -1, area = -1;
    double x = 0, y = 0, partnerX = 0, partnerY = 0;
    int facing = -1, cameraX = -1, cameraY = -1;
    int currentPartner = -1, partnerCount = -1;
    bool partnerWalkLoaded = false;   // the current partner's pictures are loaded
    int houseInterior = -1;
    std::vector<FieldEnemy> npcs;
    std::vector<size_t> npcFrameCounts;
    bool areaMusic = false, shopMusic = false;
    bool fogLoaded = false;
};

Snapshot Take() {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    Snapshot s;
    s.taken = true;
    s.story = w.storyProgress;
    s.world = w.world;
    s.area = w.area;
    s.x = p.x;
    s.y = p.y;
    s.partnerX = w.partnerX;
    s.partnerY = w.partnerY;
    s.facing = w.facing;
    s.cameraX = w.cameraX;
    s.cameraY = w.cameraY;
    s.currentPartner = p.currentPartner;
    s.partnerCount = p.partnerCount;
    if (p.currentPartner >= 0 && p.currentPartner < PARTNER_COUNT)
        s.partnerWalkLoaded = !gView.partnerPoses[p.currentPartner * PARTNER_POSES_EACH + PARTNER_POSE_WALK].empty();
    s.houseInterior = w.houseInterior;
    s.npcs = w.npcs;
    for (const FrameList& frames : gView.npcFrames) s.npcFrameCounts.push_back(frames.size());
    s.areaMusic = IsSoundPlaying(gSoundBank.areaMusic) != 0;
    s.shopMusic = IsSoundPlaying(gSoundBank.shopMusic) != 0;
    s.fogLoaded = gView.foreground != 0;
    return s;
}

// The party in the village square once the fog has come: walked 120 px in
// from the square's right edge (2560), facing left, the view in the
// bottom-right corner; Dakka leads where Omra came down, 150 px left of
// where Omra started (60 px behind the player); Oskie alone at her place;
// the square's music, not the shop's; the fog over the square.
void ExpectTheFogHasCome(const Snapshot& s, int partnerCount) {
    ASSERT_TRUE(s.taken);
    EXPECT_EQ(s.story, STORY_FOG_ARRIVED);
    EXPECT_EQ(s.world, WORLD_VILLAGE);
    EXPECT_EQ(s.area, AREA_VILLAGE_SQUARE);
    EXPECT_EQ(s.houseInterior, 0);
    EXPECT_EQ(s.x, 2440);
    EXPECT_EQ(s.y, 373);
    EXPECT_EQ(s.facing, FACING_LEFT);
    EXPECT_EQ(s.cameraX, 1920);
    EXPECT_EQ(s.cameraY, 0);
    EXPECT_EQ(s.currentPartner, PARTNER_DAKKA);
    EXPECT_TRUE(s.partnerWalkLoaded) << "Dakka's pictures, for the field";
    EXPECT_EQ(s.partnerCount, partnerCount) << "Sorrel was only shown";
    EXPECT_EQ(s.partnerX, 2350);
    EXPECT_EQ(s.partnerY, 373);
    ASSERT_EQ(s.npcs.size(), 1u) << "Oskie";
    EXPECT_EQ(s.npcs[0].x, 1000);
    EXPECT_EQ(s.npcs[0].y, 343);
    EXPECT_EQ(s.npcs[0].facing, FACING_RIGHT);
    EXPECT_EQ(s.npcFrameCounts, std::vector<size_t>{6});
    EXPECT_TRUE(s.areaMusic);
    EXPECT_FALSE(s.shopMusic);
    EXPECT_TRUE(s.fogLoaded);
}

class OlmoAndFog : public PlaceTest {
protected:
    OlmoAndFog() : PlaceTest(GameWithSaves()) {}

    // A battle of an earlier test may have left its phase behind, which the
    // pilot reads.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlaceTest::SetUp());
        gBattlePhase = BATTLE_PHASE_NONE;
        // No level-up screen after the battle.
        gPlayerState.nextExp = 9999;
    }
    void TearDown() override {
        SetGamePathObserver(nullptr);
        SetEventEnemyPhaseStandIn(nullptr);
        SetRungSceneObserver(nullptr);
        SetFlipHook(nullptr);
        SetScriptedPad([] { return 0u; });
        fs::remove(fs::path(GameWithSaves()) / SaveFileName(1));
        PlaceTest::TearDown();
    }

    // The party of five with Grenn leading, at the underground's twelfth
    // area's right edge under its music, the super boots found.
    void AtTheEdgeBeforeHerRoom() {
        Load(WORLD_UNDERGROUND, BEFORE_HER_ROOM);
        PlayAreaMusic();
        StandAt(gWorld.stageWidth - 100);
        gPlayerState.partnerCount = 5;
        gPlayerState.currentPartner = PARTNER_GRENN;
        gView.LoadPartnerSprites();
        gWorld.storyProgress = STORY_SUPER_BOOTS_FOUND;
    }

    // Every file asked for and whether it was found, by file name.
    void WatchFiles() {
        SetGamePathObserver([this](const std::string& path, bool ok) {
            const std::string file = path.substr(path.find_last_of("\\/") + 1);
            (ok ? found_ : missing_).insert(file);
            if (onFile_) onFile_(file);
        });
    }
    void Cap() {
        cap_ = game_.Frame() + FRAME_CAP;
        game_.CloseAtFrame(cap_);
    }
    bool CapReached() const { return game_.Frame() >= cap_; }

    int cap_ = 0;
    std::set<std::string> found_, missing_;
    std::function<void(const std::string& file)> onFile_;
};

// ---------------------------------------------------------------------------
// The rampage won, and the fog
// ---------------------------------------------------------------------------
// Crossing into her room at story 21 plays the rampage: fought with Grenn,
// who led in, and won at the first menu, the power peach spent on the B
// shot (A on the power-up menu's first row).  When the fog scene is called
// the story is at 22, and the party stands in her room where the scene
// left it: the player at x 200 on the entry's line (351), Dakka leading
// 80 px behind on the same line, the view where the crossing put it, the
// area's music back on.  Then the fog scene takes the party to the village.
TEST_F(OlmoAndFog, TheRampageWonLeavesDakkaLeadingAndTheFogFollows) {
    AtTheEdgeBeforeHerRoom();
    const double bShot = gPlayerState.bShotPower;
    Snapshot herRoom;
    std::vector<std::string> rungScenes;
    SetRungSceneObserver([&](const char* scene) {
        rungScenes.emplace_back(scene);
        herRoom = Take();
    });
    std::vector<int> partnersInBattle;
    BattlePilot pilot(Tactic::ATTACK);
    // Her battle is won when its named slots have fallen, not by the count.
    pilot.onPlayerMenu = [&] {
        partnersInBattle.push_back(gPlayerState.currentPartner);
        for (int i = 0; i < gEnemyCount; ++i) {
            gEnemies[i].hp = 0;
            gEnemies[i].alive = 0;
        }
    };
    WatchFiles();
    Cap();
    SetScriptedPad([&pilot] { return pilot.Read(); });
    CheckStageExits();
    const uint32_t padAfter = pilot.Read();
    SetScriptedPad([] { return 0u; });

    ASSERT_FALSE(CapReached());
    ASSERT_FALSE(partnersInBattle.empty()) << "the battle was fought";
    EXPECT_EQ(partnersInBattle.front(), PARTNER_GRENN);
    EXPECT_DOUBLE_EQ(gPlayerState.bShotPower, bShot + 0.5);
    EXPECT_EQ(rungScenes, std::vector<std::string>{"PlayFogArrivesEvent"});

    ASSERT_TRUE(herRoom.taken);
    EXPECT_EQ(herRoom.story, STORY_OLMO_BEATEN);
    EXPECT_EQ(herRoom.world, WORLD_UNDERGROUND);
    EXPECT_EQ(herRoom.area, HER_ROOM);
    EXPECT_EQ(herRoom.x, 200);
    EXPECT_EQ(herRoom.y, 351);
    EXPECT_EQ(herRoom.partnerX, 120);
    EXPECT_EQ(herRoom.partnerY, 351);
    EXPECT_EQ(herRoom.cameraX, 0);
    EXPECT_EQ(herRoom.cameraY, 0);
    EXPECT_EQ(herRoom.facing, FACING_RIGHT);
    EXPECT_EQ(herRoom.currentPartner, PARTNER_DAKKA);
    EXPECT_TRUE(herRoom.partnerWalkLoaded);
    EXPECT_EQ(herRoom.partnerCount, 5);
    EXPECT_TRUE(herRoom.areaMusic);

    ExpectTheFogHasCome(Take(), 5);
    EXPECT_EQ(gWorld.prevPad, padAfter) << "the pad as it was after the scenes";
    for (const char* file :
         {"rondeka.mp3", "Velka-AngryS.png", "Velka-AngryS2.png", "Olmo-Awake.png", "Olmo-A6.png", "Dakka-A5.png",
          "DeathSmoke.png", "Item-PowerPeach.png", "power36.wav", "Zalka-HouseBack.png", "Brisa-Default4.png",
          "DoorOpen.wav", "Sorrel-Surprised.png", "Velka-Surprise.png", "Velka-CloseEye.png", "Stage0-8F.png"})
        EXPECT_TRUE(found_.count(file)) << file;
    for (const char* file : {"rondeka.mp3", "Olmo-Awake.png", "Sorrel-Surprised.png"})
        EXPECT_FALSE(missing_.count(file)) << file;
}

// Closed while the party walks in, every page and loop of both scenes ends
// at once, and the story still reaches the fog's step with the party in
// the village square (where the walk in did not move it).
TEST_F(OlmoAndFog, ClosedDuringTheRampageBothScenesStillEnd) {
    AtTheEdgeBeforeHerRoom();
    onFile_ = [](const std::string& file) {
        if (file == "rondeka.mp3") RequestWindowClose();
    };
    WatchFiles();
    Cap();
    CheckStageExits();
    EXPECT_FALSE(CapReached());
    EXPECT_EQ(gWorld.storyProgress, STORY_FOG_ARRIVED);
    EXPECT_EQ(gWorld.world, WORLD_VILLAGE);
    EXPECT_EQ(gWorld.area, AREA_VILLAGE_SQUARE);
    EXPECT_EQ(gWorld.houseInterior, 0);
    EXPECT_EQ(gPlayerState.currentPartner, PARTNER_DAKKA);
    EXPECT_EQ(gPlayerState.y, 373);
}

// ---------------------------------------------------------------------------
// The rampage lost
// ---------------------------------------------------------------------------
// Lost, the game over follows (closed here as it shows) and nothing after
// the battle happens: no peach, no fog, the story unchanged.  The world's
// pictures lack both of Olmo's kinds here: the scene draws nothing of her
// and plays on.
TEST_F(OlmoAndFog, TheRampageLostEndsInTheGameOverWithTheStoryUnchanged) {
    AtTheEdgeBeforeHerRoom();
    for (int kind : {KIND_OLMO, KIND_GIANT_OLMO})
        for (int list = 0; list < ENEMY_LISTS_EACH; ++list) gView.enemyFrames[kind * ENEMY_LISTS_EACH + list].clear();
    bool gameOver = false, fog = false;
    onFile_ = [&](const std::string& file) {
        if (file == "Velka-Down.png") {
            gameOver = true;
            RequestWindowClose();
        }
        if (file == "Item-PowerPeach.png") ADD_FAILURE() << "the scene went on";
    };
    SetRungSceneObserver([&](const char*) { fog = true; });
    SetEventEnemyPhaseStandIn([] {
        gPlayerState.hp = 0;
        gBattleLost = 1;
    });
    WatchFiles();
    Cap();
    BattlePilot pilot(Tactic::DEFEND);
    SetScriptedPad([&pilot] { return pilot.Read(); });
    CheckStageExits();
    SetScriptedPad([] { return 0u; });

    EXPECT_FALSE(CapReached());
    EXPECT_TRUE(pilot.menuReached);
    EXPECT_TRUE(gameOver);
    EXPECT_FALSE(fog);
    EXPECT_EQ(gWorld.storyProgress, STORY_SUPER_BOOTS_FOUND);
    EXPECT_EQ(gWorld.world, WORLD_UNDERGROUND);
    EXPECT_EQ(gWorld.area, HER_ROOM);
}

// ---------------------------------------------------------------------------
// The fog after a load
// ---------------------------------------------------------------------------
// A game saved at story 22 (in her room, three partners with Omra leading)
// and continued from the title plays the fog scene once, right after the
// area music starts; the field then runs in the square at story 23.
TEST_F(OlmoAndFog, AGameLoadedAtStory22PlaysTheFogSceneOnce) {
    GameWorld& w = gWorld;
    w.StartGame();
    w.world = WORLD_UNDERGROUND;
    w.area = HER_ROOM;
    w.storyProgress = STORY_OLMO_BEATEN;
    gPlayerState.partnerCount = 3;
    ASSERT_TRUE(WriteSaveFile(1));
    w = GameWorld();
    w.saveSlot = 1;
    w.continueFromSave = 1;

    std::vector<std::string> rungScenes;
    SetRungSceneObserver([&](const char* scene) { rungScenes.emplace_back(scene); });
    Snapshot field;
    // The hook stands in for the harness's own, frame cap included.
    const int cap = game_.Frame() + FRAME_CAP;
    SetFlipHook([&] {
        if (gWorld.storyProgress == STORY_FOG_ARRIVED && !field.taken) {
            field = Take();
            RequestWindowClose();
        }
        if (GetFlipCount() >= cap) RequestWindowClose();
    });
    SetScriptedPad([] { return GetFlipCount() % 2 ? BUTTON_A : 0u; });
    RunGame();
    SetFlipHook(nullptr);

    EXPECT_LT(game_.Frame(), cap);
    EXPECT_EQ(rungScenes, std::vector<std::string>{"PlayFogArrivesEvent"});
    ExpectTheFogHasCome(field, 3);
}

// ---------------------------------------------------------------------------
// The lines
// ---------------------------------------------------------------------------
// Every line fits the bubble (27 full-width characters, 54 Shift-JIS
// bytes; a big line 12 and alone), and none ends in full-width spaces.
TEST(OlmoFogTexts, EveryLineFitsTheBubble) {
    for (const auto& texts : {OlmoRampageTexts(), FogArrivesTexts()}) {
        ASSERT_FALSE(texts.empty());
        for (const SceneText& t : texts) {
            SCOPED_TRACE(t.lines.line1);
            EXPECT_FALSE(t.notice);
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

#include "harness/event_battle_fixture.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/battle_view.h"
#include "battle_actions/event_battles.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

struct NamedEntry {
    const char* name;
    int (*run)();
};

// The lambdas capture nothing, so they convert to plain function pointers; they fix the argument
// of battles that come in variants.
const NamedEntry ENTRIES[] = {
    {"Fribb", RunFribbBattle},
    {"Kosti", RunKostiBattle},
    {"Nebbin", RunNebbinBattle},
    {"KedamaKing", RunKedamaKingBattle},
    {"DarkDolls", [] { return RunDarkDollsBattle(0); }},
    {"DarkDollsHammer", [] { return RunDarkDollsBattle(1); }},
    {"DarkDollsLorrim", [] { return RunDarkDollsBattle(2); }},
    {"BigDarkDolls", [] { return RunBigDarkDollsBattle(0); }},
    {"BlackBox", RunBlackBoxBattle},
    {"HuldenBrisa", RunHuldenBrisaBattle},
    {"Wenna", RunWennaBattle},
    {"WennaRematch", RunWennaRematchBattle},
    {"Dakka", RunDakkaBattle},
    {"Ghost", RunGhostBattle},
    {"SecondGhost", RunSecondGhostBattle},
    {"FairyTrio", RunFairyTrioBattle},
    {"Olmo", RunOlmoBattle},
    {"OrrunSisters", RunOrrunSistersBattle},
    {"Lupine", RunLupineBattle},
    {"Practice", [] { return RunPracticeBattle(0); }},
    {"PracticeTutorial", [] { return RunPracticeBattle(1); }},
};

std::string FileName(const std::string& path) {
    // Both separators count, and a path without one is returned whole.
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

const std::vector<std::string>& EventBattleNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const NamedEntry& e : ENTRIES) all.emplace_back(e.name);
        return all;
    }();
    return names;
}

int RunEventBattleByName(const std::string& name) {
    for (const NamedEntry& e : ENTRIES)
        if (name == e.name) return e.run();
    ADD_FAILURE() << "no fixed battle named " << name;
    // The failure is recorded without stopping the test, so the caller still gets this value back.
    return -1;
}

void EventBattleTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
    gBattleView.FreeBattleGraphics();
    ResetButtonEdgeDetector();
    PlayerState& p = gPlayerState;
    p.level = 3;
    p.nextExp = 999;
    p.hp = p.maxHp = 40;
    p.spiritPower = p.maxSpiritPower = 10;
    PlayAreaMusic();
    PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 1);
    SetEventBossActionStandIn([this](EventBossAction action) { bossActions.push_back(action); });
    // The area's music and the pieces every battle shares, loaded again
    // when the area music comes back, are not the battle's own.
    const char* area = AreaMusicFile(gWorld.world, gWorld.area, gWorld.storyProgress);
    std::vector<std::string> shared = {"Battle.mp3", "Battle-Old.mp3", "Battle2.ogg", "Victory.mp3",
                                       "Victory-Old.mp3", "LevelUp.mp3"};
    if (area) shared.push_back(FileName(area));
    // `shared` is captured by copy because the observer outlives this function.
    SetGamePathObserver([this, shared](const std::string& path, bool) {
        if (path.find("BGM") == std::string::npos) return;
        const std::string file = FileName(path);
        if (std::find(shared.begin(), shared.end(), file) == shared.end()) musicFiles.push_back(file);
    });
}

void EventBattleTest::TearDown() {
    SetEventBossActionStandIn(nullptr);
    SetEventEnemyPhaseStandIn(nullptr);
    SetGamePathObserver(nullptr);
    BattleTest::TearDown();
}

// Frames count from the start of the game, so the rig is set for the next one, which comes once
// the battle is running.
void EventBattleTest::AfterSetUp(std::function<void()> rig) { game_.AtFrame(game_.Frame() + 1, std::move(rig)); }

int EventBattleTest::Play(const std::string& name, BattlePilot& pilot) {
    const int cap = game_.Frame() + FRAME_CAP;
    game_.CloseAtFrame(cap);
    // The pilot is held by reference and must outlive the pad reads.
    SetScriptedPad([&pilot] { return pilot.Read(); });
    // Drops files noted before this battle, so the list holds only its own.
    musicFiles.clear();
    if (closeOnVictoryScreen) {
        // The window closes as the victory music starts: the rest of the
        // screen is skipped and its experience counted at once.
        for (int frame = game_.Frame() + 1; frame < cap; ++frame)
            game_.AtFrame(frame, [] {
                if (IsSoundPlaying(gSoundBank.victoryMusic)) RequestWindowClose();
            });
    }
    const int result = RunEventBattleByName(name);
    // A close on the victory screen comes before the cap, so it does not count as reaching it.
    capReached = game_.Frame() >= cap;
    EXPECT_FALSE(capReached) << name << ": the frame cap was reached";
    return result;
}

// One battle frame's background, display and command menu, then the flip:
// the ordinary background, the overlay (the red field is up, so it redraws
// the display over the sprites) and the player's command menu, over stage
// 0-1 of the generated game (sky and clouds) under SDL's dummy drivers.
// Four enemies with statuses and shown HP, a full card row with the draw
// pile shown, and status lines on the player and the partner: every label
// and number the display can draw in the player's turn.  The sprites are
// not drawn; they are measured with their own code.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "battle/battle_hud.h"
#include "battle/battle_types.h"
#include "battle/command_menu.h"
#include "bench/busy_stage.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr int BATTLE_WORLD = 0, BATTLE_AREA = 1;
constexpr int ENEMIES = 4;

// The enemy kinds of the world that have pictures.
std::vector<int> KindsWithPictures() {
    std::vector<int> kinds;
    for (int kind : EnemyKindsForWorld(gWorld.world))
        if (kind < ENEMY_KIND_COUNT && FirstPicture(gView.enemyFrames[kind * ENEMY_LISTS_EACH]) > 0)
            kinds.push_back(kind);
    return kinds;
}

void FillBattle() {
    PlayerState& p = gPlayerState;
    p.x = PLAYER_BATTLE_HOME_X;
    p.y = PLAYER_BATTLE_HOME_Y;
    p.hp = 8;
    p.maxHp = 30;   // in a pinch
    p.maxSpiritPower = 6;
    p.spiritPower = 3.5;
    p.cardGauge = 2.5;
    for (int i = 1; i <= 5; ++i) p.hand[i] = 0;
    p.hand[1] = 5;
    p.hand[2] = 17;
    p.drawPile = {3, 7, 9, 12};
    p.statuses = {{STATUS_POISON, 2}, {STATUS_ATTACK_UP, 3}, {STATUS_WIDE_GRAZE, 1}};
    p.attackBonus = 1;
    p.defenceBonus = -1;
    p.counterStance = 4;

    const std::vector<int> kinds = KindsWithPictures();
    gEnemyCount = ENEMIES;
    for (int i = 0; i < ENEMIES; ++i) {
        EnemySlot& e = gEnemies[i];
        e = EnemySlot();
        e.kind = static_cast<int16_t>(kinds.empty() ? 0 : kinds[static_cast<size_t>(i) % kinds.size()]);
        e.x = e.homeX = static_cast<float>(ENEMY_RIGHTMOST_X - 90 * i);
        e.y = e.homeY = 320;
        e.hp = e.maxHp = 12;
        e.alive = 1;
        e.attackBonus = static_cast<int16_t>(i % 2);
        e.defence = static_cast<int16_t>(i % 3);
        e.statuses = {{STATUS_BURN, 2}, {STATUS_ARMOUR_BREAK, 1}, {STATUS_DEFENCE_UP, 3}};
    }
    gBattlePhase = BATTLE_PHASE_PLAYER;
    gPartnerActsFirst = 0;
    gPartnerX = 60;
    gPartnerY = 300;
    gPartnerKoTurns = 2;
    gBadgeFlags[BADGE_FLAG_ENEMY_HP] = 1;
    gBadgeFlags[BADGE_FLAG_SHOW_DRAW_PILE] = 1;
    gSpiritCardUses = 2;
    gRedField = 1;
}

// The platform started headless, the stage and the battle pictures loaded.
bool StartBattle() {
    const std::string folder = BusyGameFolder();
    if (folder.empty()) return false;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SetGameFolder(folder);
    SetFramePacing(false);
    SetManualAudio(true);
    SeedRandom(1);
    SetClockSource([] { return GetFlipCount() * 1000 / 60; });
    SetScriptedPad([] { return 0u; });
    SetWindowedMode(1);
    if (InitPlatform() != 0) return false;
    SetScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, 60);
    SetRunWhenInactive(1);
    SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
    gConfig = DefaultConfig();
    gWorld.StartGame();
    gWorld.world = BATTLE_WORLD;
    gWorld.area = BATTLE_AREA;
    LoadStageData(false);
    gView.LoadGraphicsBank();
    gBattleView.LoadBattleGraphics();
    FillBattle();
    return true;
}

void BM_BattleFrame(benchmark::State& state) {
    static const bool ready = StartBattle();
    if (!ready) {
        state.SkipWithError("no generated game or no platform");
        return;
    }
    for (auto _ : state) {
        DrawBattleBackground();
        DrawBattleOverlay();
        DrawCommandMenu(false);
        FlipScreen();
    }
    state.counters["enemies"] = ENEMIES;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

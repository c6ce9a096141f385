/*
 * Builds the state a battle test starts from and clears it away afterwards. SetUp starts a new
 * game, loads a stage, resets the battle globals and loads the battle pictures; TearDown frees the
 * pictures and the collision grid before the field fixture closes. Tests then call
 * ResetBattleState and PlaceEnemy between cases, without reloading anything.
 */
#include "harness/battle_fixture.h"

#include <algorithm>
#include <cstring>

#include "field/game_world.h"
#include "field/stage_data.h"
#include "field/stage_graphics.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

void BattleTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
    gConfig = DefaultConfig();
    gWorld.StartGame();
    LoadSoundBank();
    LoadStage(0, 1);
    ResetBattleState();
    gBattleView.LoadBattleGraphics();
}

void BattleTest::TearDown() {
    gBattleView.FreeBattleGraphics();
    ResetBattleState();
    FreeCollisionGrid();
    FieldTest::TearDown();
}

void BattleTest::LoadStage(int world, int area) {
    // The loaders below are not passed a stage, so the numbers go into gWorld first.
    gWorld.world = static_cast<int16_t>(world);
    gWorld.area = static_cast<int16_t>(area);
    FreeCollisionGrid();
    LoadStageData(false);
    gView.LoadGraphicsBank();
}

// The player's own state is not touched: a test that loops over cases must restore gPlayerState
// itself.
void ResetBattleState() {
    for (EnemySlot& slot : gEnemies) slot = EnemySlot();
    gFloatingEffects.clear();
    gBattleView.frameCounter = 0;
    gBattlePhase = BATTLE_PHASE_PLAYER;
    gActingEnemy = 0;
    std::fill(std::begin(gPendingDamage), std::end(gPendingDamage), 0.0f);
    gTarget = 0;
    gDefeatedCount = 0;
    gEnemyCount = 0;
    gPartnerActsFirst = 0;
    gTurnCount = 1;
    gBattleFled = gPillarUp = gBattleLost = 0;
    gPillarDurability = 0;
    gRedField = gPurpleField = gSubstitute = gSubstituteLastTurn = gBlind = 0;
    gPhoenixArmed = 0;
    gHpRegenPerTurn = 0;
    gBattleMode = BATTLE_MODE_NORMAL;
    gPlayerAsleep = gAttackEvaded = gGaugeCardUsed = gBossSpellUsed = 0;
    std::memset(gBadgeFlags, 0, sizeof gBadgeFlags);
    for (CommandCost& cost : gCommandCosts) cost = CommandCost();
    gEnemyVolley = EnemyVolley();
    gSpiritCardUses = gIronWallCardUses = 0;
    gPartnerX = 60;
    gPartnerY = 300;
    gPartnerVx = gPartnerVy = 0;
    gPartnerHomeX = 60;
    gPartnerHomeY = 300;
    gChargeCount = 0;
    gSteelFist = 0;
    gPartnerKoTurns = 0;
    gEnemyActionPicture = 0;
}

void PlaceEnemy(int slot, int kind, float x, float y, int16_t hp) {
    EnemySlot& e = gEnemies[slot];
    // Starting from a blank slot drops any earlier defence or altitude, so tests set those after
    // this call.
    e = EnemySlot();
    e.kind = static_cast<int16_t>(kind);
    e.x = e.homeX = x;
    e.y = e.homeY = y;
    e.hp = e.maxHp = hp;
    e.alive = 1;
    // The count only grows: slot 3 alone makes it 4, and placing slot 0 later leaves it at 4.
    gEnemyCount = std::max(gEnemyCount, slot + 1);
}

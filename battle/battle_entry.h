// The one entry of an ordinary battle, as the field starts it.
#pragma once

#include <cstdint>

// A battle's result.
enum BattleResult : int {
    BATTLE_WON = 0,
    BATTLE_FLED = 1,
    BATTLE_LOST = 2,
};

// How the battle was met on the field; every type but the touch earns a
// first strike.
enum EncounterType : int8_t {
    ENCOUNTER_TOUCH = 0,
    ENCOUNTER_HAMMER = 1,
    ENCOUNTER_PARTNER = 2,        // the thrown doll
    ENCOUNTER_BOOMERANG = 3,      // the thrown hammer
    ENCOUNTER_GROUND_POUND = 4,
};

// The battle with the party of line `fieldEnemyIndex` of the stage's
// enemy-party file, met in the way `encounterType` names.  Returns
// BATTLE_WON (the field enemy was beaten), BATTLE_FLED (it stays) or
// BATTLE_LOST (the caller runs the game over).  The caller has frozen the
// field picture and started the battle music.
uint8_t RunBattle(int fieldEnemyIndex, EncounterType encounterType);

// The first slot in use whose enemy is alive and within reach (ground, low
// air or knocked down), written into gTarget (NO_TARGET when none).
// Returns where the search stopped: that slot, or gEnemyCount.
int SelectDefaultTarget();

// The power-up menu after a power peach: the player chooses what the peach
// strengthens.  Blocking.
void RunPowerUpMenu();
// How often RunPowerUpMenu was asked for while the menu is not built yet;
// goes with the stand-in.
int PendingPowerUpMenuRuns();

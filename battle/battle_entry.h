// The one entry of an ordinary battle, as the field starts it.
#pragma once

#include <cstdint>

#include "battle/battle_types.h"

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

// Player and partner trade places in five frames; with `setPhase` the
// acting order flips too and the turn passes to whoever now stands in
// front.  Nothing happens while slot 0 holds a beaten kind-13 enemy.
void SwapActionOrder(bool setPhase);

// True when the command may be used now; otherwise plays the refusal sound.
bool CanUseCommand(const CommandCost& cost, bool isPartner);

// The turn passes on after the player's command: to the enemies when the
// partner has already acted, else to the partner (who steps to the front).
void HandOverAfterPlayer();
// The turn passes on after the partner's command: to the player when the
// partner acted first, else to the enemies.
void HandOverAfterPartner();
// After the player's menu, with the partner knocked out: a command that
// used the player's turn hands it to the enemies, since the partner cannot
// take its own.  A turn the menu gave back (a refusal, a cancelled target
// or list, a change of partner that costs no turn) stays with the player.
void SkipKnockedOutPartnersTurn();

// The defeat sequence; returns when it has faded to black (the battle music
// stopped).
void PlayBattleGameOver();
// The slide-in of the scripted battles, after their own set-up.
void PlayBattleIntro();

// The power-up menu after a power peach, over the field's background: the
// player chooses what the peach strengthens (battle/power_up_menu.h).
// Blocking.
void RunPowerUpMenu();

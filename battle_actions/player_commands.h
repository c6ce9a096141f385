// The player's commands, run from the player's turn (and the first strikes
// from the battle's opening).  Each leaves in gBattlePhase the next phase,
// or BATTLE_PHASE_PLAYER when the player backed out.
#pragma once

#include <cstdint>

// How the hammer is swung.
enum HammerCommandType : int8_t {
    HAMMER_MENU = 0,            // the command of the menu
    HAMMER_FIRST_STRIKE = 1,    // the field's hammer hit
    HAMMER_BOOMERANG_STRIKE = 3,
};
void RunHammerCommand(HammerCommandType type);
// `type` 0: the menu command.
void RunJumpCommand(int8_t type);
void RunBShotCommand();
void RunCShotCommand();
void RunCardCommand();
void RunItemCommand();
void RunPartnerChangeCommand();
void RunDefendCommand();
void RunEscapeCommand();
// Leaves gBattlePhase as it found it.
void RunBattleManualBrowser();

// First strikes that a field encounter earned.  The doll's and the ground
// pound's return the damage they dealt.
int16_t RunLorrimFirstStrike();
int16_t RunGroundPoundFirstStrike();
void RunBoomerangFirstStrike();

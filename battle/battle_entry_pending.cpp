// Battles are not fought yet: every battle is won the moment it starts, so
// the field goes on as after a victory.
#include "battle/battle_entry.h"

uint8_t RunBattle(int, EncounterType) { return BATTLE_WON; }
void SwapActionOrder(bool) {}
bool CanUseCommand(const CommandCost&, bool) { return true; }
void HandOverAfterPlayer() {}
void HandOverAfterPartner() {}
void PlayBattleGameOver() {}
void PlayBattleIntro() {}

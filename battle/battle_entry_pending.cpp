// Battles are not fought yet: every battle is won the moment it starts, so
// the field goes on as after a victory, and the power-up menu only counts
// that it was asked for.
#include "battle/battle_entry.h"

namespace {
int gPowerUpMenuRuns = 0;
}  // namespace

uint8_t RunBattle(int, EncounterType) { return BATTLE_WON; }

void RunPowerUpMenu() { ++gPowerUpMenuRuns; }
int PendingPowerUpMenuRuns() { return gPowerUpMenuRuns; }

// The power-up menu is not built yet: it only counts that it was asked for.
#include "battle/battle_entry.h"

namespace {
int gPowerUpMenuRuns = 0;
}  // namespace

void RunPowerUpMenu() { ++gPowerUpMenuRuns; }
int PendingPowerUpMenuRuns() { return gPowerUpMenuRuns; }

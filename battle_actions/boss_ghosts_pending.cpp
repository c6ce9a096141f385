// The ghosts have no attacks of their own yet: every action declines or
// does nothing, and the phases fall back on the standard ones.
#include "battle_actions/boss_attacks.h"

void GhostSummon() {}
void SecondGhostSummon() {}
void GhostBattleIntro() {}

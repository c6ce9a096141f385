// The black box has no attacks of its own yet: every action declines or
// does nothing, and the phases fall back on the standard ones.
#include "battle_actions/boss_attacks.h"

void BlackBoxJumpAttack() {}
void BlackBoxSummonBook() {}

// The Orrun sisters and Olmo have no attacks of their own yet: every
// action declines or does nothing, and the phases fall back on the standard ones.
#include "battle_actions/boss_attacks.h"

int OrrunSistersHarvestSpell() { return BOSS_ACTION_DECLINED; }
void OlmoSelfHeal() {}
void OlmoSummon() {}
void OlmoChainSpell() {}

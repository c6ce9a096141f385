// Lupine has no attacks of its own yet: every action declines or
// does nothing, and the phases fall back on the standard ones.
#include "battle_actions/boss_attacks.h"

void LupineVacuumAttack(int8_t) {}
int LupineVacuumPose() { return BOSS_ACTION_DONE; }
int LupineSelfHeal() { return BOSS_ACTION_DECLINED; }
int LupineDefenceBuff() { return BOSS_ACTION_DECLINED; }
int LupineMistAttack() { return BOSS_ACTION_DECLINED; }
void LupinePoisonSpell() {}

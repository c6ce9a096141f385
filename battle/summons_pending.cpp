// Summons are not built yet: a summoner calls in nobody.
#include "battle/summons.h"

void SummonEnemy(int) {}

// The victory screen is not built yet.
#include "battle/victory.h"

void RunVictory(VictoryReward) {}
void RunLevelUp() {}

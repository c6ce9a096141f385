// The victory screen with its rewards, and the level-up screen.
#pragma once

#include "battle/battle_types.h"

// Gathers the party on the result screen, counts the experience down, adds
// the coins and walks off, or runs RunLevelUp after a level gained.
void RunVictory(VictoryReward mode);
// One of three growths; HP and spirit refilled.
void RunLevelUp();

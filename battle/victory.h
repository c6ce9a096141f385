// The victory screen with its rewards, and the level-up screen.
#pragma once

#include <cstdint>

#include "battle/battle_types.h"

// What a won battle gives: the experience and the coins (a thief's stolen
// coins included).
struct VictoryRewards {
    int16_t exp = 0;
    int coins = 0;
};
// The rewards of `mode` for the battle's slots and the player as they are.
VictoryRewards ComputeVictoryRewards(VictoryReward mode);

// Gathers the party on the result screen, counts the experience down, adds
// the coins and walks off, or runs RunLevelUp after a level gained.
void RunVictory(VictoryReward mode);
// One of three growths; HP and spirit refilled.
void RunLevelUp();

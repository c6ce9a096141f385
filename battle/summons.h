// Enemies that call in more enemies.
#pragma once

// The kind whose every hit calls in one more enemy.
constexpr int SUMMONER_KIND = 47;

// A summoner hit: one more enemy flies into the first beaten slot of 0..3
// over successive calls.
void SummonEnemy(int slot);

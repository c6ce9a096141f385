// Enemies that call in more enemies.
#pragma once

// A summoner hit (kind 47): one more enemy flies into the first beaten
// slot of 0..3 over successive calls.
void SummonEnemy(int slot);

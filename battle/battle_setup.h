// Battle set-up: everything a battle starts from once the slots' kinds and
// gEnemyCount are known.  Draws nothing and takes no input.
#pragma once

#include <cstdint>
#include <vector>

// Resets the player's battle fields and every battle variable, turns the
// equipped badges into gBadgeFlags and the special-move lists, shuffles the
// chosen deck into the draw pile and deals the opening cards, places the
// partner, reads each slot from the enemy list, builds its bullet
// schedules, loads the battle pictures and places the enemies from x 540
// leftwards.  Boss set-ups call it and then overwrite single slots.
void InitBattle();

// The release frames of a kind's B or C volley for `hits` bullets (empty
// for kinds without a schedule).
std::vector<int16_t> BulletSchedule(int kind, bool cShot, int hits);

// Enemy values are data: the enemy list gives every kind's name, level, HP,
// attacks, defence and altitude, and one party file per stage says which
// kinds fight when a field enemy is met.  One row reader serves the battle
// set-up, the summons, the boss battles and the pause menu's encyclopedia.
#pragma once

#include <string>
#include <vector>

#include "battle/battle_types.h"

constexpr const char* ENEMY_LIST_PATH = ".\\Data\\EnemyList.txt";
constexpr int ENEMY_LIST_HEADER_TOKENS = 10;
constexpr int ENEMY_LIST_ROW_TOKENS = 10;
constexpr int PARTY_ROW_TOKENS = PARTY_SLOT_COUNT;

// Reads kind `kind`'s row of the enemy list into `slot`'s list values (name,
// level, maxHp, melee, the shots, defence, altitude); nothing else of the
// slot changes.  False, with a warning naming the file, when the list is
// missing, the kind is outside 0..ENEMY_KIND_COUNT-1 or its row is
// incomplete; `slot` is then left as it was.
bool ReadEnemyListRow(int kind, EnemySlot& slot);

// The stage's party file, ".\Data\Stage<world>-<area>_EnemyParty.txt".
std::string EnemyPartyPath(int world, int area);

// The kinds that fight field enemy `fieldEnemyIndex` of the current stage,
// compacted to the front: a kind outside the enemy list or without battle
// pictures is left out with a warning.  On the dungeon floors the party is
// drawn at random (RandomUpTo) and the stage's file is not read.  Empty when
// nothing would fight; the warning for an empty row is given once per file
// and row.
std::vector<int> ReadEnemyParty(int fieldEnemyIndex);

// True when field enemy `fieldEnemyIndex` has a party that can fight.  The
// field asks before it freezes the picture for a battle, so an empty party
// starts nothing at all.  Draws no random numbers on the dungeon floors.
bool EnemyPartyCanFight(int fieldEnemyIndex);

// Fills the slots' kinds and gEnemyCount from ReadEnemyParty, then sets the
// battle up (InitBattle).
void LoadEnemyParty(int fieldEnemyIndex);

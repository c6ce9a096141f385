// Battles are not set up yet.
#include "battle/battle_setup.h"
#include "battle/card_gauge.h"
#include "battle/enemy_list.h"

// Answers the set-up, enemy list, party and gauge calls with empty results or no action, though
// EnemyPartyCanFight says true for any party.
bool ReadEnemyListRow(int, EnemySlot&) { return false; }
std::string EnemyPartyPath(int, int) { return ""; }
std::vector<int> ReadEnemyParty(int) { return {}; }
bool EnemyPartyCanFight(int) { return true; }
void LoadEnemyParty(int) {}
void InitBattle() {}
std::vector<int16_t> BulletSchedule(int, bool, int) { return {}; }
void AddCardGauge() {}

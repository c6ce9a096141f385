// Recoveries are not shown yet.
#include "battle/battle_items.h"

void HealPlayer(int16_t) {}
void RestoreSpirit(int16_t, uint8_t) {}

// Hits on the player and the partner are not taken yet.
#include "battle/player_damage.h"

int PollGuardKey(bool, uint8_t&) { return 0; }
int PollGrazeKey(bool) { return 0; }
void ApplyDamageToPlayer(float&, uint8_t&, uint8_t&, PlayerHitType, int16_t, uint8_t&, int16_t&) {}
void ApplyDamageToPartner(float&, uint8_t&, uint8_t&, bool, int16_t, uint8_t&, int16_t&) {}

// The player's guard and graze, and every hit on the player or the partner.
#pragma once

#include <cstdint>

// Ways a hit reaches the player (ApplyDamageToPlayer's `type`).
enum PlayerHitType : uint8_t {
    HIT_ORDINARY = 0,
    HIT_UNGUARDABLE = 1,
    HIT_PAST_SUBSTITUTE = 2,   // reaches the player even with the substitute out
};
// The guard result the drivers hand on: 1 not guarded, 2 guarded.
constexpr int16_t GUARD_NONE = 1;
constexpr int16_t GUARD_MADE = 2;
// Ratings for DrawRatingStamp.
constexpr uint8_t RATING_NICE = 1;
constexpr uint8_t RATING_PERFECT_GUARD = 4;

// Once per frame of an attack (`reset` at its start).  The guard timer
// (0 none, 1..9 guarding), or -1 when a counter stance answered: then
// `countered` is 1 and the attack must end.
int PollGuardKey(bool reset, uint8_t& countered);
// Once per frame of a volley (`reset` at its start): the graze timer.
int PollGrazeKey(bool reset);

// Applies the guard, the defensive badges, the purple field and the card
// gauge, then takes the HP (or the pillar's durability).
void ApplyDamageToPlayer(float& damage, uint8_t& dodged, uint8_t& rating, PlayerHitType type, int16_t guardTimer,
                         uint8_t& hitShown, int16_t& guardResult);
// A hit on the partner knocks it out for as many turns as the damage.
void ApplyDamageToPartner(float& damage, uint8_t& dodged, uint8_t& rating, bool unguardable, int16_t guardTimer,
                          uint8_t& hitShown, int16_t& guardResult);

// The enemies' volley set-ups: each places the bullets of one B or C volley
// in gEnemyVolley (one element per bullet of the count the driver flies)
// and plays the enemy's shooting pose.  The volley driver does the rest.
#pragma once

#include <cstdint>

// Aimed volleys from the enemy's centre after a hop (shared by many kinds).
void EnemyBShotVolleyKind0(uint8_t slot);
void EnemyCShotVolleyKind0(uint8_t slot);
// Aimed from 37 px left of the centre, no hop.
void EnemyBShotVolleyKind3(uint8_t slot);
void EnemyCShotVolleyKind3(uint8_t slot);
// Aimed from 30 px left of the centre, no hop.
void EnemyBShotVolleyKind45(uint8_t slot);
// Kind 20's charged fan after a high hop; two bullets leave at once, and the
// charge is spent.
void EnemyCShotVolleyKind20(uint8_t slot);

// The enemies' volley set-ups: each places the bullets of one B or C volley
// in gEnemyVolley (one element per bullet of the count the driver flies)
// and plays the enemy's shooting pose.  The volley driver does the rest.
#pragma once

#include <cstdint>

// Aimed volleys from the enemy's centre after a hop (shared by many kinds).
void EnemyBShotVolleyKind0(uint8_t slot);
void EnemyCShotVolleyKind0(uint8_t slot);
// From 37 px left of the centre (aimed from the centre), no hop.
void EnemyBShotVolleyKind3(uint8_t slot);
void EnemyCShotVolleyKind3(uint8_t slot);
// From 30 px left of the centre (aimed from the centre), no hop.
void EnemyBShotVolleyKind45(uint8_t slot);
// Kind 20's charged fan after a high hop; two bullets leave at once, and the
// charge is spent.
void EnemyCShotVolleyKind20(uint8_t slot);

// The other aimed, lobbed and fanned volleys.
void EnemyBShotVolleyKind1(uint8_t slot);
void EnemyBShotVolleyKind4(uint8_t slot);
void EnemyCShotVolleyKind4(uint8_t slot);
void EnemyBShotVolleyKind6(uint8_t slot);
void EnemyBShotVolleyKind7(uint8_t slot);
void EnemyCShotVolleyKind7(uint8_t slot);
void EnemyBShotVolleyKind9(uint8_t slot);
void EnemyCShotVolleyKind9(uint8_t slot);
void EnemyCShotVolleyKind19(uint8_t slot);
void EnemyBShotVolleyKind17(uint8_t slot);
void EnemyCShotVolleyKind17(uint8_t slot);
void EnemyBShotVolleyKind25(uint8_t slot);
void EnemyBShotVolleyKind28(uint8_t slot);
void EnemyBShotVolleyKind36(uint8_t slot);
void EnemyCShotVolleyKind46(uint8_t slot);
// The charging kinds' B entry: the charged volley when charged, else the
// charge-up.
void EnemyBShotVolleyKind19(uint8_t slot);
// The volleys that give every bullet a picture of its own, kept in the
// kind's B-shot bullet list until its next volley.
void EnemyBShotVolleyKind10(uint8_t slot);
void EnemyBShotVolleyKind12(uint8_t slot);
void EnemyBShotVolleyKind34(uint8_t slot);
void EnemyBShotVolleyKind35(uint8_t slot);
void EnemyBShotVolleyKind40(uint8_t slot);
void EnemyBShotVolleyKind46(uint8_t slot);
void EnemyBShotVolleyKind47(uint8_t slot);
void EnemyBShotVolleyKind49(uint8_t slot);
void EnemyBShotVolleyKind60(uint8_t slot);

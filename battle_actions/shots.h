// The player's B and C shots: the damage of one hit, which every link of a
// combo scales down, and the C shot's fan of bullets.
#pragma once

constexpr int C_SHOT_BULLETS = 10;

// One hit of a shot `links` deep into a combo (0 for an attack of its
// own): (1 - 0.25 x links) x (half the attack bonus + the shot's power),
// less the defence of the enemy struck, never below 0.  Not truncated: the
// hits gather in gPendingDamage and are truncated when applied.
double ShotHitDamage(int links, int attackBonus, double power, int defence);

struct ShotVelocity {
    double vx = 0, vy = 0;   // px per frame, y downwards
};
// The velocity C-shot bullet `bullet` (0..C_SHOT_BULLETS - 1) is fired
// with; a still bullet for any other number.
ShotVelocity CShotBulletVelocity(int bullet);

// The enemy phase: every slot in turn rolls a melee, a B-shot volley or a
// C-shot volley and runs it through ENEMY_ACTION_TABLE; and the pieces the
// attacks share (the defeat animation, the knock-back of a countered enemy).
#pragma once

#include <cstdint>

// The rolls are drawn from 0..ENEMY_ACTION_ROLL; a roll / 10000 picks the
// handler (0 and 1 melee, 2 B shot, 3 C shot).
constexpr int ENEMY_ACTION_ROLL = 39999;
constexpr int ENEMY_ACTION_ROLL_STEP = 10000;
// A charged kind 19 or 20 takes this roll at once (its B shot, which fires
// the charged volley).
constexpr int ENEMY_CHARGED_ROLL = 25000;
constexpr int SMOKE_PUFF_COUNT = 80;

// All enemies act once; sets gBattlePhase for the next step and
// gBattleLost after a defeat.
void RunEnemyPhase();

// The handlers, for the slot in gActingEnemy; a negative result lets the
// same enemy act again.
using EnemyActionHandler = int (*)();
extern const EnemyActionHandler ENEMY_ACTION_TABLE[4];
int RunEnemyMelee();
int RunEnemyBShot();
int RunEnemyCShot();
// Before a C shot, by kind: 0 done, -1 roll again, 1 go on with the shot.
int RunSpecialEnemyAction();

// Smoke puffs of a defeat: SMOKE_PUFF_COUNT velocities from RandomUpTo.
void PrepareSmokePuffs(float dx[SMOKE_PUFF_COUNT], float dy[SMOKE_PUFF_COUNT]);
// Draws frame t (from 1) of a beaten enemy's defeat; 1 when finished (and
// EnemySlot.defeatShown set), else 0.
int StepEnemyDefeat(int slot, int t, const float dx[SMOKE_PUFF_COUNT], const float dy[SMOKE_PUFF_COUNT]);
// The countered enemy is thrown back and damaged (the melee counter).
void KnockBackCounteredEnemy(int slot);
// Frame n (0..8) of the explosion, centred at (x, y), unscaled.
void DrawExplosionFrame(float x, float y, int n);

// The star that springs off the player (or the substitute) when a hit did
// no damage: it flies up and left, slowing, and stops once its x speed has
// turned round.
struct NoDamageStar {
    float offsetX = 0, offsetY = 0;
    float vx = -5, vy = -7;
    void Restart() { *this = NoDamageStar(); }
    // One frame's motion.
    void Step();
    // At the hit actor, 20 px up and left of the offset.
    void Draw() const;
};

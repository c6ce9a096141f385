// What the enemies' scripts share: the frames they draw (plain frames, the
// acting enemy in one of its effect frames), the aim at the player, turning
// a velocity, the walk of a preparation and the six bullet arrays of a
// volley.  Every loop here pumps the window and stops when it closes.
#pragma once

#include <cstdint>
#include <functional>

struct EnemySlot;

// The effect lists of a kind: attack frames, B-shot frames, C-shot frames.
constexpr int EFFECT_ATTACK = 0;
constexpr int EFFECT_B_SHOT = 1;
constexpr int EFFECT_C_SHOT = 2;
// The aim point is the player's home x at the player's current height.
constexpr double ENEMY_AIM_X = 140;
// Far more frames than any walk or flight across the screen needs.
constexpr int ENEMY_SCRIPT_FRAME_CAP = 600;

extern const double ENEMY_SCRIPT_PI;   // 2 asin 1
double DegreesToRadians(double degrees);

// Lands the enemy on its home line when a move took it below.
void FloorEnemy(EnemySlot& e);
// The shake of a wind-up: on even frames +2 and -2 in turn, starting with
// +2, so after an even number of frames the value is back where it was.
void ShakeStep(float& value, int frame);

// (vx, vy) of length `speed` from (x0, y0) at the aim point; straight left
// when the start is on it.
void AimedFrom(double x0, double y0, double speed, double& vx, double& vy);
// Turns (vx, vy) by `degrees`.
void TurnVelocity(double& vx, double& vy, double degrees);

// The slot loop of a pose: the acting slot in effect frame (list, n), every
// other slot in use with DrawEnemy animation 0.
void DrawEnemiesInPose(int slot, int list, int n);
// A plain frame's actors: background, player and partner in pose 0.
void DrawBattleScenery();
// `frames` pose frames (background, player, partner, enemies in pose,
// the overlay when asked).  `each(i)` runs before frame i is drawn.  False
// when the window was closed.
bool RunPoseFrames(int slot, int frames, int list, int n, bool overlay,
                   const std::function<void(int frame)>& each = {});
// `frames` plain frames; `each(i)` moves the actors before frame i is drawn.
bool RunPlainFrames(int frames, bool overlay, const std::function<void(int frame)>& each);

// The walk of a preparation: 8 px a frame to the left while the enemy is
// right of `limitX`, in plain frames.  False when the window was closed.
bool WalkEnemyTo(EnemySlot& e, float limitX, bool overlay);

// ---- volleys ---------------------------------------------------------------
// The driver sizes the arrays to the bullets it will fly before it calls a
// set-up; a set-up fills that many, whichever volley it serves.
int VolleyCount();
// The six arrays for n bullets, all zero.
void AllocateVolley(int n);

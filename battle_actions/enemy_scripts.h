// The enemies' moves by kind: six tables of scripts that the attack drivers
// call with the acting slot, and the motion state the scripts share.
#pragma once

#include <array>
#include <cstdint>

// Entries per table; kinds 0..69 are used, the rest are empty.
constexpr int ENEMY_SCRIPT_KINDS = 80;
// An after-hit velocity component this large or larger leaves that
// component as the approach left it.
constexpr float ENEMY_FOLLOW_KEEP = 100;

// The receiver of every enemy script.
struct EnemyMotion {
    EnemyMotion();   // the after-hit velocities of the kinds that have them
    int32_t beamPictures[3] = {};
    int32_t beamFrame = 0;
    int32_t frame = 0;
    float afterHitVx[ENEMY_SCRIPT_KINDS] = {};
    float afterHitVy[ENEMY_SCRIPT_KINDS] = {};
};

using EnemyScript = void (*)(uint8_t slot);
// One entry per kind (an std::array, so that a table can be built from the
// per-kind rows at compile time).
using EnemyScriptTable = std::array<EnemyScript, ENEMY_SCRIPT_KINDS>;

extern const EnemyScriptTable ENEMY_MELEE_PREPARE_SCRIPTS;
extern const EnemyScriptTable ENEMY_MELEE_APPROACH_SCRIPTS;
extern const EnemyScriptTable ENEMY_MELEE_FOLLOW_SCRIPTS;
extern const EnemyScriptTable ENEMY_B_SHOT_SCRIPTS;
extern const EnemyScriptTable ENEMY_C_SHOT_SCRIPTS;
extern const EnemyScriptTable ENEMY_COUNTERED_MOTION_SCRIPTS;

// The checked read of a table: null for a kind outside it or an empty entry.
EnemyScript EnemyScriptFor(const EnemyScriptTable& table, int kind);
// The after-hit velocity of a kind; 0 outside the table.
float AfterHitVx(int kind);
float AfterHitVy(int kind);

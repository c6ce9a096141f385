// The enemies have no moves yet: every table is empty.
#include "battle_actions/enemy_scripts.h"

// Answers each script lookup with null and each after-hit velocity with 0, whatever the kind.
EnemyMotion::EnemyMotion() = default;
const EnemyScriptTable ENEMY_MELEE_PREPARE_SCRIPTS = {};
const EnemyScriptTable ENEMY_MELEE_APPROACH_SCRIPTS = {};
const EnemyScriptTable ENEMY_MELEE_FOLLOW_SCRIPTS = {};
const EnemyScriptTable ENEMY_B_SHOT_SCRIPTS = {};
const EnemyScriptTable ENEMY_C_SHOT_SCRIPTS = {};
const EnemyScriptTable ENEMY_COUNTERED_MOTION_SCRIPTS = {};
// Neither argument is read, so filling a table above changes nothing here; callers must test for
// null before calling.
EnemyScript EnemyScriptFor(const EnemyScriptTable&, int) { return nullptr; }
float AfterHitVx(int) { return 0; }
float AfterHitVy(int) { return 0; }

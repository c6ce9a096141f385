// No field enemy shoots until the shot spawners are written.
#include "exploration/exploration.h"

FieldEnemyShotSpawner FIELD_ENEMY_SHOT_TABLE[FIELD_ENEMY_KIND_COUNT] = {};

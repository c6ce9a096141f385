// The field gimmicks and the field enemies' shots do nothing until they are
// written; the field engine relies only on their documented results.
#include "exploration/exploration.h"

FieldEnemyShotSpawner FIELD_ENEMY_SHOT_TABLE[FIELD_ENEMY_KIND_COUNT] = {};

void ToggleColorSwitch(int) {}
void PressPushSwitch(int) {}
void StartTimerSwitch(int) {}
void CloseTimedGate(int) {}
void PullLever(int) {}
void OpenGate(int) {}
void OnFieldEnemyDefeated(int) {}
void BurnObstacle(int) {}
void CheckWaterFall() {}

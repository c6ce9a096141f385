// The exploration services do nothing until they are written; the field
// engine relies only on their documented results.
#include "exploration/exploration.h"

FieldEnemyShotSpawner FIELD_ENEMY_SHOT_TABLE[FIELD_ENEMY_KIND_COUNT] = {};

void LaunchDollThrow() {}
int FindNearestSleeveBar() { return -1; }
void SwingToSleeveBar(int, Facing, int, int, int, int) {}
void PlaceSunflowerLift() {}
void UpdatePartnerFollow() {}
void RunPartnerChangeMenu() {}
void UseSuperBlock(int) {}
void ToggleColorSwitch(int) {}
void PressPushSwitch(int) {}
void StartTimerSwitch(int) {}
void CloseTimedGate(int) {}
void PullLever(int) {}
void OpenGate(int) {}
void OnFieldEnemyDefeated(int) {}
void BurnObstacle(int) {}
void CheckWaterFall() {}
void ReadSignboard(int) {}
void RestAtHome() {}
void VisitInn() {}
void VisitShop() {}
void EnterVillageHouse(int) {}
void LeaveVillageHouse(int) {}
void UseMansionDoor(int) {}
void RunTravelMenu() {}

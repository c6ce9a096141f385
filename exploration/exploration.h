// Partners on the field, field gimmicks, places and the field enemies'
// shots, as the field engine calls them.
#pragma once

#include "field/field_constants.h"

// Shot spawners by field-enemy kind (0..64); kinds that never shoot have none.
using FieldEnemyShotSpawner = void (*)(int enemyIndex);
constexpr int FIELD_ENEMY_KIND_COUNT = 65;
extern FieldEnemyShotSpawner FIELD_ENEMY_SHOT_TABLE[FIELD_ENEMY_KIND_COUNT];

void LaunchDollThrow();
// Index of the nearest sleeve bar within 250 px, or -1.
int FindNearestSleeveBar();
void SwingToSleeveBar(int bar, Facing facing, int dashing, int airborne, int walkCounter, int turnTimer);
void PlaceSunflowerLift();
void UpdatePartnerFollow();
void RunPartnerChangeMenu();
void UseSuperBlock(int object);
void ToggleColorSwitch(int object);
void PressPushSwitch(int object);
void StartTimerSwitch(int object);
void CloseTimedGate(int value);
void PullLever(int object);
// Blocking: the water of the underground rises or falls (GameWorld.waterRaised
// flips), with a shake and the notice that water was heard flowing.
void ToggleWaterFlow();
void OpenGate(int object);
// Something moved far away: the shake, its notice, then objectFlags[flagIndex] := 1.
void AnnounceDistantMechanism(int flagIndex);
// One flipped frame of every gimmick animation (exploration/gimmick_frame.h has its parts).
void DrawGimmickFrame(bool withBoomerang);
void OnFieldEnemyDefeated(int enemy);
void BurnObstacle(int object);
void CheckWaterFall();
void ReadSignboard(int object);
void RestAtHome();
// A night at the inn costs this many coins.
constexpr int INN_PRICE = 1000;
void VisitInn();
void VisitShop();
void EnterVillageHouse(int door);
void LeaveVillageHouse(int door);
void UseMansionDoor(int door);
void RunTravelMenu();

// The home, the village houses, the signboards and the mansion doors do
// nothing until they are written.
#include "exploration/exploration.h"

void ReadSignboard(int) {}
void RestAtHome() {}
void EnterVillageHouse(int) {}
void LeaveVillageHouse(int) {}
void UseMansionDoor(int) {}

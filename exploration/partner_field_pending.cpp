// The partner's follow step and field abilities do nothing until they are
// written; the field engine relies only on their documented results.
#include "exploration/exploration.h"

void LaunchDollThrow() {}
int FindNearestSleeveBar() { return -1; }
void SwingToSleeveBar(int, Facing, int, int, int, int) {}
void PlaceSunflowerLift() {}
void UpdatePartnerFollow() {}

// The pipe routines do nothing until the stage exits are written: entering
// a pipe leaves the player where he stands.
#include "field/field_seams.h"

void UsePipeInArea(int) {}
void WarpThroughPipe(int) {}

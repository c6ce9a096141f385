// The dust puff draws nothing until its pictures come with the partners'
// field abilities.
#include "field/field_seams.h"

void DrawDustPuff(int, int, int) {}

// What the field frame and player control reach in other parts of the
// field engine: the stage exits and pipes, the field battle start with the
// thrown hammer's flight, and the dust puff of the thrown doll.
#pragma once

#include "field/field_battle.h"
#include "field/stage_exits.h"

// One frame of the dust puff at stage point (x, y), `step` frames after it
// began (the thrown doll's landing and the battle start draw it).
void DrawDustPuff(int x, int y, int step);

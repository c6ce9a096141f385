// Shows which enemies (or which ally) an attack, item or card will reach
// and waits for A to confirm or B to cancel.
#pragma once

#include <cstdint>

#include "battle/battle_types.h"

// The chosen slot, or NO_TARGET after B.  `prompt` may be null.  Sets
// gAttackEvaded from the chosen slot's evasion (and gTarget for
// TARGET_FIRST_REACHABLE).
uint8_t SelectTarget(TargetType type, const char* prompt);

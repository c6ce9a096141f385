// Targets are not chosen yet: every choice is cancelled.
#include "battle/target_select.h"

uint8_t SelectTarget(TargetType, const char*) { return NO_TARGET; }

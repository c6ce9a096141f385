// The partners' skills are not built yet; the feather is never armed
// without them, so the revival cannot be reached.
#include "battle_actions/partner_skills.h"

#include "shell/globals.h"

void RunPhoenixRevival() { gPhoenixArmed = 255; }

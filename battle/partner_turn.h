// The partner's command menu in BATTLE_PHASE_PARTNER.
#pragma once

#include "battle/battle_types.h"

void RunPartnerTurn(BattleMode mode);

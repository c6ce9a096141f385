// The partner's command menu in BATTLE_PHASE_PARTNER.
#pragma once

#include "battle/battle_types.h"

// Waits for one command of the current partner and runs it; returns after
// a handler ran, after a refusal, after the L swap, or when the window
// closes.  The battle loop calls it again while the phase stays the
// partner's.
void RunPartnerTurn(BattleMode mode);

// The partner's commands are not built yet: its turn passes at once.
#include "battle/partner_turn.h"

#include "battle/battle_entry.h"

void RunPartnerTurn(BattleMode) {
    SwapActionOrder(false);
    HandOverAfterPartner();
}

#include "battle/card_gauge.h"

#include "battle/battle_types.h"
#include "shell/globals.h"
#include "shell/player_state.h"

void AddCardGauge() {
    if (gSubstitute || gPillarUp) return;
    PlayerState& p = gPlayerState;
    // The gauge before the step is compared in single precision.
    const float old = static_cast<float>(p.cardGauge);
    if (!p.drawPile.empty()) p.cardGauge += CARD_GAUGE_STEP;
    if (p.cardGauge > CARD_GAUGE_MAX) p.cardGauge = CARD_GAUGE_MAX;
    const int whole = static_cast<int>(p.cardGauge);
    if (whole == static_cast<int>(old) || p.drawPile.empty()) return;
    // The hand's slots are 1..5; a gauge pushed below 0 by a payment has
    // no slot to draw into.
    if (whole < 1 || whole > static_cast<int>(CARD_GAUGE_MAX)) return;
    p.hand[whole] = p.drawPile.front();
    p.drawPile.pop_front();
}

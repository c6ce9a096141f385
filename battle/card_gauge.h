// The card gauge: PlayerState.cardGauge (0..5 in quarter steps) says how
// many cards are in hand; each time its whole part rises, the front card of
// the draw pile goes into the hand slot of that number.
#pragma once

// One gauge step of CARD_GAUGE_STEP: nothing while the substitute or the
// pillar stands, and the gauge stops rising once the pile is empty.
void AddCardGauge();

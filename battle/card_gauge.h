// The card gauge: PlayerState.cardGauge (0..5 in quarter steps) says how
// many cards are in hand; each time its whole part rises, the front card of
// the draw pile goes into the hand slot of that number.
#pragma once

// One gauge step of CARD_GAUGE_STEP: nothing while the substitute or the
// pillar stands, and the gauge stops rising once the pile is empty.
void AddCardGauge();

// The counter attacks an armed stance makes (each returns 0): stance 1
// against a volley, stance 2 against a melee, stance 4 against any attack
// (`attackKind` 0 melee, 1 B volley, 2 C volley).
int CounterVolley();
int CounterMelee();
int CounterAny(int attackKind);

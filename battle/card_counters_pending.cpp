// The counter stances' attacks are not built yet (no card arms a stance
// without the card effects); each does nothing.
#include "battle/card_gauge.h"

int CounterVolley() { return 0; }
int CounterMelee() { return 0; }
int CounterAny(int) { return 0; }

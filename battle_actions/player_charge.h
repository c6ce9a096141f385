// The charge-up the hammer and the jump share: the player, in the angry
// face `face`, gathers a black aura that shrinks onto him, hops once and
// stands still; then the charge sound is stopped.  The caller plays the
// sound, pays for the move and arms the charge.
#pragma once

void PlayPlayerChargeUp(int face, int aura);

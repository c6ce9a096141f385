// Pieces of the player's item and partner-change commands that the
// partner's turn shares (its twins of the two commands).
#pragma once

#include <string>

// The two lines the change list shows for `partner`; empty for an id
// outside the party table.
const std::string& PartnerDescriptionLine(int partner, int line);

// Blocking, 40 frames: the partner on the field hops off shrinking, the
// new one (its pictures loaded) hops back growing, and stands at its own
// battle height, which becomes its home.  The x ends where it started.
void PlayPartnerChange(int newPartner);

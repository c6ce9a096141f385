// The status trader, the dojo and the puzzle prize do nothing until they
// are written.
#include "menus/menus.h"

void VisitStatusTrader() {}
void ChallengeDojoFribb() {}
void ChallengeDojoKosti() {}
void ChallengeDojoNebbin() {}
void PlayPuzzleForPrize() {}

// The village services answer with their documented "nothing happened"
// results until they are written.
#include "menus/menus.h"

void DrawItemExplanationBox(const std::string[2]) {}
void VisitStatusTrader() {}
void ExchangeBadgesForCoins() {}
void RepairBadgePiece() {}
void ChallengeDojoFribb() {}
void ChallengeDojoKosti() {}
void ChallengeDojoNebbin() {}

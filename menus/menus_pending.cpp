// The menus and services answer with their documented "nothing happened"
// results until they are written.
#include "menus/menus.h"

int RunPauseMenu() { return 0; }
void DrawItemExplanationBox(const std::string[2]) {}
void VisitStatusTrader() {}
void ExchangeBadgesForCoins() {}
void RepairBadgePiece() {}
void ChallengeDojoFribb() {}
void ChallengeDojoKosti() {}
void ChallengeDojoNebbin() {}

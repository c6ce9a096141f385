// The card shop and the badge exchange do nothing until they are written.
#include "menus/menus.h"

void BuyCards() {}
void ExchangeBadgesForCoins() {}
void RepairBadgePiece() {}

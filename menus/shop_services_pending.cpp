// The shop's item services do nothing until they are written.
#include "menus/menus.h"

void DrawItemExplanationBox(const std::string[2]) {}
void BuyItems() {}
void SellItems() {}
void DepositItems() {}
void WithdrawItems() {}

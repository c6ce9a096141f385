// The shop keeper's item services: what the shop stocks and at what price,
// and what it pays for the bag's items.  The services themselves are
// declared with the other village services in menus/menus.h.
#pragma once

#include <span>

// The items on sale, in the order the list shows them.
std::span<const int> ShopItemStock();

// What a stocked item costs now: its base price plus its step for every
// time it was bought here (GameWorld.itemBuyCount).  0 for an item the
// shop does not sell.
int ShopItemPrice(int itemId);

// What the shop pays for a bag item, and the label the sale list shows;
// pays 0 and an empty label for an item it does not buy.
struct SellPrice {
    int itemId;
    int pays;
    const char* label;
};
SellPrice SellPriceOf(int itemId);

// The card shop's stock and prices, apart from its pages: which cards the
// keeper offers for the story so far and the cards the player owns, what
// each costs, and the purchase itself.
#pragma once

#include <string>
#include <vector>

struct PlayerState;

// The cards on sale, in the order the list shows them.  The battle cards
// found in the field (1 to 6 and 17 to 21) are restocked once the player
// owns one; the others come with the story.
std::vector<int> CardShopStock(const PlayerState& player, int storyProgress);

// What the shop charges for a card and the label its row shows; 0 and ""
// for a card it does not sell.
int CardPrice(int cardId);
std::string CardPriceLabel(int cardId);
// The x of the price label on the card's row.
int CardPriceLabelX(int cardId);

enum class CardPurchase { BOUGHT, TOO_LITTLE_MONEY, NOT_SOLD };
// One copy of `cardId` for its price, paid from gPlayerState's coins
// (never below 0); the card's owned count goes up by one.  Nothing changes
// unless it is BOUGHT.
CardPurchase BuyCard(int cardId);

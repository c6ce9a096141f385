// The exchange counter's stock and the repair of the broken badge, apart
// from their pages: which badges are still offered for peach coins, the
// trade itself, and when the fragments can be mended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "field/item_records.h"

struct GameWorld;
struct PlayerState;

// One slot of the exchange: the badge and what the list shows and charges.
struct BadgeExchangeOffer {
    int badgeId;
    const char* name;
    int peachCoins;
    int bp;
};
constexpr int BADGE_EXCHANGE_SLOTS = 15;
// The offer of slot 0..14; nullptr for any other slot.
const BadgeExchangeOffer* BadgeExchangeSlot(int slot);

// The slots not traded yet, in slot order.
std::vector<int> OfferedExchangeSlots(const GameWorld& world);

enum class BadgeTrade { TRADED, TOO_FEW_COINS, NOT_OFFERED };
// Trades `badge` (the record handed over, not equipped) for slot `slot`'s
// peach coins: the coins go down by its price (never below 0), the badge
// joins the player's badges and the slot is marked traded.  Nothing
// changes unless it is TRADED.
BadgeTrade TradeForBadge(PlayerState& player, GameWorld& world, int slot, const BadgeRecord& badge);

// The item-pickup flags of the three fragments of the broken badge, and
// the flag the repair sets once it is done.
constexpr int BADGE_FRAGMENT_FLAGS[] = {34, 35, 40};
constexpr int BADGE_REPAIR_DONE_FLAG = 52;
// All three fragments are picked up and the badge is not mended yet.
bool BadgeRepairIsDue(const GameWorld& world);

// The mended badge, built from its own values (not the master lists),
// without its picture.
BadgeRecord RepairedBadge();

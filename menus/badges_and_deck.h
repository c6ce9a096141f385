// What the badges and deck tabs change and show, apart from their pages:
// putting badges on and taking them off (the status trader takes them off
// the same way when it lowers the BP), filling the decks and the rows the
// pages draw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menus/list_cursor.h"
#include "menus/pause_menu.h"

struct BadgeRecord;
struct PlayerState;

// ---------------------------------------------------------------------------
// Badges
// ---------------------------------------------------------------------------
constexpr uint8_t BADGE_VIEW_ALL = 0;
constexpr uint8_t BADGE_VIEW_EQUIPPED = 1;
constexpr int BADGE_ROWS_SHOWN = 7;

// A badge's cost: the master list's number read as a signed byte.
int BadgeBp(const BadgeRecord& badge);
// The badge could be put on with the BP still free.
bool BadgeFits(const PlayerState& player, const BadgeRecord& badge);
// The positions in PlayerState.badges of the equipped badges, in order.
std::vector<int> EquippedBadgePositions(const PlayerState& player);

// Badge `position` of gPlayerState.badges put on (when it is not on and
// fits) or taken off (when it is on): the equipped flag, the BP in use and
// the badge's own effect on the player's figures.  False, with nothing
// changed, for a position outside the list or a badge that cannot.  A
// badge taken off never leaves maximum HP or HP below 1, even where other
// changes to maximum HP have eaten into the badge's own +5.
bool PutOnBadge(int position);
bool TakeOffBadge(int position);
// What the equipped badges add to maximum HP: the part of it that taking
// them off would take away again.
int EquippedBadgeMaxHp(const PlayerState& player);

// One row of a badge list: the badge's position in PlayerState.badges,
// the y of its name, and whether it is drawn in full colour (it is on, or
// it fits) rather than greyed.
struct BadgeListRow {
    int badge = 0;
    int y = 0;
    bool full = true;
    bool operator==(const BadgeListRow&) const = default;
};
// The rows of `view` from `firstRow`: up to BADGE_ROWS_SHOWN of all owned
// badges, or of the equipped ones.
std::vector<BadgeListRow> BadgeListRows(const PlayerState& player, uint8_t view, int firstRow);
// The two view labels, each centred on its tab by the width of its
// Shift-JIS bytes, then the free BP line; measured with `labelFont`.
std::vector<MenuText> BadgeListLabels(const PlayerState& player, int labelFont);

// ---------------------------------------------------------------------------
// Decks
// ---------------------------------------------------------------------------
constexpr int DECK_EDIT_CARDS = 22;      // the deck edit offers card ids 1..22
constexpr int DECK_ROWS_SHOWN = 12;

// One more copy of `cardId` in deck `deck`, the list kept in ascending id
// order: only while the deck holds fewer copies than the player owns and
// fewer cards than PlayerState.deckMax.  False, with nothing changed,
// otherwise.
bool AddCardToDeck(PlayerState& player, int deck, int cardId);
// One copy of `cardId` taken out of deck `deck`; false when it holds none.
bool TakeCardFromDeck(PlayerState& player, int deck, int cardId);

// The card rows of a deck page: DECK_ROWS_SHOWN cards from `firstCardId`,
// each its name (or "？？？？" while none is owned), then the copies in
// deck `deck` over the copies owned.
std::vector<MenuText> DeckCardRows(const PlayerState& player, int deck, int firstCardId);
// The deck edit's count of the cards that deck `deck` still has room for.
MenuText DeckRoomText(const PlayerState& player, int deck);

// The pause menu's items tab: the bag as a grid of two columns, and the
// items that work outside battle used from it.
#pragma once

#include <cstdint>
#include <string>

struct PauseMenu;

// What an item id does when it is used from the menu.
enum class MenuItemUse : uint8_t {
    REFUSED,       // the battle-only items (and any id the game does not know)
    HEALS,         // HP up by the row's amount
    FILLS_SPIRIT,  // spirit power to its maximum
    RETURN_GATE,   // the menu closes and the party warps to the village
};

struct MenuItemEffect {
    MenuItemUse use = MenuItemUse::REFUSED;
    int heal = 0;   // HP for HEALS, before the badge
};

// The effect of `itemId`; REFUSED for an id outside the table.
MenuItemEffect MenuItemEffectOf(int itemId);

// The equipped badge that makes the heals 1.2 times as strong.
constexpr uint8_t BADGE_STRONGER_MENU_HEALS = 33;

// The HP a heal item gives (with the badge, 1.2 times, truncated); 0 for
// the spirit item and every item that heals nothing.
int MenuHealAmount(int itemId, bool strongerHeals);
// The message shown while the item acts: the HP it gives (as computed,
// also when less was missing) or the spirit refill; "" for the others.
std::string MenuItemMessage(int itemId, bool strongerHeals);

// The item cursor after the arrows newly pressed in `pressed` (right, left,
// up, down in this order, each applied), on a bag of `bagSize` items:
// left and right step one place, up and down one row of two, never past
// the first or the last item.
int MoveItemCursor(int cursor, uint32_t pressed, int bagSize);

// Uses the bag item at `bagIndex` (nothing for an index outside the bag):
// the return item closes the menu and runs the warp; a heal or the spirit
// item shows its message for 60 frames, acts, and leaves the bag one
// shorter, the list to be entered again on its first item (or the tab bar
// when the bag is empty).  The battle-only items are refused by the list
// before it gets here, and here too.
void UseItemFromMenu(PauseMenu& menu, int bagIndex);

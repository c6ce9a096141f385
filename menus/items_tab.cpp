// The pause menu's items tab: the bag as a grid of two columns, the heals
// and the spirit refill used between battles, and the return item that
// takes the party home.  The battle items are refused here.
#include "menus/items_tab.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "battle/battle_items.h"
#include "events/story_events.h"
#include "field/pickups.h"
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// One row per item id the bag can hold.
struct ItemUseRow {
    int id;
    MenuItemEffect effect;
};
const ItemUseRow MENU_ITEM_USES[] = {
    {ITEM_SMALL_HEAL, {MenuItemUse::HEALS, 5}},
    {ITEM_MIDDLE_HEAL, {MenuItemUse::HEALS, 15}},
    {ITEM_LARGE_HEAL, {MenuItemUse::HEALS, 50}},
    {ITEM_THUNDER, {MenuItemUse::REFUSED, 0}},
    {ITEM_SPIRIT, {MenuItemUse::FILLS_SPIRIT, 0}},
    {ITEM_FIELD_ONLY, {MenuItemUse::RETURN_GATE, 0}},
    {ITEM_TWINKLE, {MenuItemUse::REFUSED, 0}},
};

constexpr double STRONGER_HEAL_FACTOR = 1.2;
constexpr const char* HEAL_SOUND = ".\\SE\\Heal.wav";
constexpr int USE_MESSAGE_FRAMES = 60;

// The grid: two items to a row, 70 px apart; the icon, the name and the
// cursor of each column.
constexpr int BAG_COLUMNS = 2;
constexpr int ROW_PITCH = 70;
constexpr int ICON_X[BAG_COLUMNS] = {50, 350}, ICON_Y = 50;
constexpr int NAME_X[BAG_COLUMNS] = {110, 410}, NAME_Y = 65;
constexpr int CURSOR_X[BAG_COLUMNS] = {10, 310}, CURSOR_Y = 60;

constexpr int MESSAGE_CENTRE_X = 320, MESSAGE_CENTRE_Y = 240;
constexpr double MESSAGE_WINDOW_SCALE = 0.7;
constexpr int MESSAGE_Y = 230;
constexpr int DEFAULT_FONT_SIZE = 20;

Color PageInk() { return MakeColor(32, 32, 32); }

int Column(int i) { return i % BAG_COLUMNS; }
int RowY(int top, int i) { return top + ROW_PITCH * (i / BAG_COLUMNS); }

bool StrongerHeals() { return FindEquippedBadge(BADGE_STRONGER_MENU_HEALS) != 0; }

// What every page of the tab shows: the tab bar, the icons and the names.
void DrawBagPage() {
    const MenuResources& r = gMenuResources;
    r.DrawTabBar(TAB_ITEMS);
    r.DrawBagIcons(gPlayerState);
    const int count = static_cast<int>(gPlayerState.bag.size());
    for (int i = 0; i < count; ++i)
        DrawTextWithFont(NAME_X[Column(i)], RowY(NAME_Y, i), gPlayerState.bag[static_cast<size_t>(i)].name.c_str(),
                         PageInk(), r.pageFont);
}

void DrawItemLines(const ItemRecord& item) { gMenuResources.DrawExplanationBox(item.lines[0], item.lines[1]); }

// The item list: the cursor starts on the first item at every entry.
void RunItemList(PauseMenu& menu) {
    const uint32_t buttonA = static_cast<uint32_t>(gConfig.buttonA);
    const uint32_t buttonB = static_cast<uint32_t>(gConfig.buttonB);
    int cursor = 0;
    bool use = false;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        const std::vector<ItemRecord>& bag = gPlayerState.bag;
        const int count = static_cast<int>(bag.size());
        if (count == 0) {
            menu.itemsState = PAUSE_MENU_STATE_TAB_BAR;
            return LoopStep::Exit;
        }
        cursor = std::clamp(cursor, 0, count - 1);
        // The frame shows the cursor as it stood before this frame's keys.
        DrawBagPage();
        gMenuResources.DrawMenuCursor(CURSOR_X[Column(cursor)], RowY(CURSOR_Y, cursor));
        DrawItemLines(bag[static_cast<size_t>(cursor)]);

        if (in.pressed & buttonA) {
            PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
            // A refused item changes nothing; the keys after A still act.
            if (MenuItemEffectOf(bag[static_cast<size_t>(cursor)].id).use == MenuItemUse::REFUSED) {
                PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1);
            } else {
                use = true;
                return LoopStep::Exit;
            }
        }
        if (in.pressed & buttonB) {
            PlaySoundHandle(gSoundBank.cancelSound, PLAY_BACKGROUND, 1);
            menu.itemsState = PAUSE_MENU_STATE_TAB_BAR;
            return LoopStep::Exit;
        }
        // The sound plays also where the cursor cannot go further.
        for (uint32_t arrow : {PAD_RIGHT, PAD_LEFT, PAD_UP, PAD_DOWN})
            if (in.pressed & arrow) PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
        cursor = MoveItemCursor(cursor, in.pressed, count);
        return LoopStep::Next;
    });
    if (use) UseItemFromMenu(menu, cursor);
}

}  // namespace

MenuItemEffect MenuItemEffectOf(int itemId) {
    for (const ItemUseRow& row : MENU_ITEM_USES)
        if (row.id == itemId) return row.effect;
    return {};
}

int MenuHealAmount(int itemId, bool strongerHeals) {
    const MenuItemEffect effect = MenuItemEffectOf(itemId);
    if (effect.use != MenuItemUse::HEALS) return 0;
    return strongerHeals ? static_cast<int>(effect.heal * STRONGER_HEAL_FACTOR) : effect.heal;
}

std::string MenuItemMessage(int itemId, bool strongerHeals) {
    switch (MenuItemEffectOf(itemId).use) {
    case MenuItemUse::FILLS_SPIRIT:
        return "霊力が全回復した！";
    case MenuItemUse::HEALS: {
        char text[64];
        std::snprintf(text, sizeof text, "HPが%d回復した！", MenuHealAmount(itemId, strongerHeals));
        return text;
    }
    case MenuItemUse::REFUSED:
    case MenuItemUse::RETURN_GATE:
        break;
    }
    return "";
}

int MoveItemCursor(int cursor, uint32_t pressed, int bagSize) {
    const int last = std::max(bagSize - 1, 0);
    if (pressed & PAD_RIGHT) cursor = std::min(cursor + 1, last);
    if (pressed & PAD_LEFT) cursor = std::max(cursor - 1, 0);
    if (pressed & PAD_UP) cursor = std::max(cursor - BAG_COLUMNS, 0);
    if (pressed & PAD_DOWN) cursor = std::min(cursor + BAG_COLUMNS, last);
    return cursor;
}

void UseItemFromMenu(PauseMenu& menu, int bagIndex) {
    std::vector<ItemRecord>& bag = gPlayerState.bag;
    if (bagIndex < 0 || bagIndex >= static_cast<int>(bag.size())) return;
    const ItemRecord item = bag[static_cast<size_t>(bagIndex)];
    const MenuItemEffect effect = MenuItemEffectOf(item.id);
    if (effect.use == MenuItemUse::REFUSED) return;

    if (effect.use == MenuItemUse::RETURN_GATE) {
        PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
        // The menu is told to close and the item is gone before the warp
        // runs; the menu closes when the warp returns.
        menu.itemsState = PAUSE_MENU_STATE_CLOSE;
        bag.erase(bag.begin() + bagIndex);
        menu.leaveRequested = 1;
        PlayReturnGateEvent();
        return;
    }

    const bool stronger = StrongerHeals();
    const int amount = MenuHealAmount(item.id, stronger);
    const std::string message = MenuItemMessage(item.id, stronger);
    PlaySoundFile(HEAL_SOUND);
    SetDefaultFontSize(DEFAULT_FONT_SIZE);
    // Measured in the default font, drawn in the page font.
    const int width = MeasureFormattedTextDefaultFont("%s", message.c_str());
    // A closed window cuts the message short; the item still acts.
    RunTimedLoop(USE_MESSAGE_FRAMES, [&](int) {
        DrawBagPage();
        DrawItemLines(item);
        gMenuResources.DrawMessageWindow(message, width);
    });

    PlayerState& p = gPlayerState;
    if (effect.use == MenuItemUse::FILLS_SPIRIT)
        p.spiritPower = p.maxSpiritPower;
    else
        p.hp = std::min(p.hp + amount, p.maxHp);

    bag.erase(bag.begin() + bagIndex);
    // Otherwise the list is entered again, on its first item.
    if (bag.empty()) menu.itemsState = PAUSE_MENU_STATE_TAB_BAR;
}

uint8_t RunItemsTab(PauseMenu& menu) {
    SetDefaultFontSize(DEFAULT_FONT_SIZE);
    if (PumpWindowMessages() != 0) return 0;
    switch (menu.itemsState) {
    case PAUSE_MENU_STATE_TAB_BAR:
        RunTabBarState(menu, menu.itemsState, gPlayerState.bag.empty() ? TabBarA::NOTHING : TabBarA::ENTERS,
                       DrawBagPage);
        break;
    case PAUSE_MENU_STATE_PAGE:
        RunItemList(menu);
        break;
    case PAUSE_MENU_STATE_CLOSE:
        break;
    default:
        // The tab has no second page.
        menu.itemsState = PAUSE_MENU_STATE_TAB_BAR;
        break;
    }
    return menu.itemsState == PAUSE_MENU_STATE_CLOSE;
}

// ---------------------------------------------------------------------------
// The tab's drawing pieces
// ---------------------------------------------------------------------------
void MenuResources::DrawBagIcons(const PlayerState& player) const {
    const int count = static_cast<int>(player.bag.size());
    for (int i = 0; i < count; ++i) {
        const ItemRecord& item = player.bag[static_cast<size_t>(i)];
        if (item.id != 0) DrawImage(ICON_X[Column(i)], RowY(ICON_Y, i), item.icon, 1);
    }
}

void MenuResources::DrawMessageWindow(const std::string& text, int width) const {
    DrawImageRotated(MESSAGE_CENTRE_X, MESSAGE_CENTRE_Y, MESSAGE_WINDOW_SCALE, 0, textWindow, 1, 0);
    DrawTextWithFont(MESSAGE_CENTRE_X - width / 2, MESSAGE_Y, text.c_str(), PageInk(), pageFont);
}

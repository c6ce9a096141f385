/*
 * Draws a room with speech bubbles, yes/no windows and lists over it, and waits there for the
 * player's answer. The waiting functions read the pad once, then give RunFrameLoop a lambda that
 * paints the scene from the backdrop up and returns Exit on an answer. The answer leaves through a
 * captured local, while the loop's bool separates a real answer from a closed window. World,
 * player, view and sounds come from globals, and the coins change through PayCoins and
 * ReceiveCoins. Pictures travel as plain int handles, so the ServicePictures holding them must
 * outlive the call that draws with them.
 */
#include "menus/service_screen.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "events/scene_toolkit.h"
#include "exploration/yes_no_choice.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/item_records.h"
#include "field/pickups.h"
#include "menus/list_cursor.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr Color WHITE = 0xFFFFFF;

// The money box.
constexpr int MONEY_LEFT = 400, MONEY_TOP = 350, MONEY_RIGHT = 610, MONEY_BOTTOM = 380;
constexpr int MONEY_TEXT_X = 410, MONEY_TEXT_Y = 355;

// A list's rows: the name and the price on the row's line, the picture
// centred beside the name, the cursor a little higher at the left edge.
constexpr int ROW_PITCH = 24;
constexpr int NAME_X = 210;
constexpr int ICON_X = 190, ICON_DROP = 10;
constexpr double ICON_SCALE = 0.4;
constexpr int CURSOR_X = 145, CURSOR_RISE = 5;

// The badge won is held this far over the player's centre.
constexpr double HELD_BADGE_RISE = 80;

Color ServiceInk() { return MakeColor(32, 32, 32); }

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

// With `restart` set the bubble's reveal begins afresh; without it the reveal carries on from the
// frame before. The page functions therefore restart once ahead of their loop and pass false on
// each frame, since restarting every frame would hold the text at its beginning.
void DrawBubble(SpeakerPoint at, const PageLines& lines, bool restart) {
    gView.DrawSpeechBubble(lines.line1, lines.line2, lines.line3, restart ? 1 : 0, at.x, at.y, 0);
}

// The list frame: entries [top, end) in rows 0, 1, ..., the cursor on
// entry `cursor`.
void DrawListFrame(std::span<const ServiceListEntry> entries, const ServiceListLayout& layout, int cursorPicture,
                   const ListCursor& at, int end, const std::function<void(int)>& explain) {
    DrawServiceBackdrop();
    if (layout.box) layout.box();
    DrawImage(layout.windowX, layout.windowY, layout.window, 1);
    // Rows count from `top`, not from the first entry: with firstRowY 60 and top 3, entry 5 stands
    // at 60 + 24 * 2 = 108. The caller must keep `end` within the entries, as the index is not
    // checked here.
    for (int i = at.top; i < end; ++i) {
        const ServiceListEntry& e = entries[static_cast<size_t>(i)];
        const int y = layout.firstRowY + ROW_PITCH * (i - at.top);
        DrawTextWithFont(NAME_X, y, e.name.c_str(), ServiceInk(), gView.talkFont);
        if (!e.price.empty())
            DrawTextWithFont(e.priceX ? e.priceX : layout.priceX, y, e.price.c_str(), ServiceInk(), gView.talkFont);
        DrawImageRotated(ICON_X, y + ICON_DROP, ICON_SCALE, 0, e.picture, 1, 0);
    }
    DrawImage(CURSOR_X, layout.firstRowY - CURSOR_RISE + ROW_PITCH * (at.position - at.top), cursorPicture, 1);
    if (explain) explain(at.position);
}

}  // namespace

// The house's layers with the filter switched around the actors, which a
// DrawFieldScene list cannot say; the party stands still whatever its walk
// state was.
void DrawServiceBackdrop(ServiceBackdrop backdrop) {
    const GameWorld& w = gWorld;
    gView.DrawFieldBackground();
    SetTextureFilter(FILTER_BILINEAR);
    gView.DrawNpcs();
    gView.DrawPartner(PARTNER_POSE_IDLE, w.facing, 0, 0, 0, 0);
    gView.DrawPlayer(w.facing, 0, 0, 0, 0);
    // Each test excludes one value, so ENEMIES_THEN_OBJECTS passes both and the objects land over
    // the enemies.
    if (backdrop != ServiceBackdrop::OBJECTS) gView.DrawFieldEnemies();
    if (backdrop != ServiceBackdrop::ENEMIES) gView.DrawStageObjects();
    // Back to nearest, so that the bubbles, windows and text drawn next are not smoothed.
    SetTextureFilter(FILTER_NEAREST);
}

SpeakerPoint VillagerPoint(size_t villager) {
    const GameWorld& w = gWorld;
    double x = gPlayerState.x, y = gPlayerState.y;
    // An index past the end keeps the player's position, which also covers a room without
    // villagers.
    if (villager < w.npcs.size()) {
        x = w.npcs[villager].x;
        y = w.npcs[villager].y;
    }
    return {static_cast<int>(std::trunc(x - w.cameraX)), static_cast<int>(std::trunc(y - w.cameraY))};
}

SpeakerPoint KeeperPoint() { return VillagerPoint(0); }

// The villager count is one past the last valid index, so this lookup falls through to the player.
SpeakerPoint PlayerPoint() { return VillagerPoint(gWorld.npcs.size()); }

void DrawServiceBubble(const PageLines& lines) { DrawBubble(KeeperPoint(), lines, false); }

// Without the WINDOW list, listWindow stays 0 and just the cursor is loaded.
ServicePictures::ServicePictures(List list) {
    cursor = LoadChoiceCursor();
    if (list == List::WINDOW) listWindow = LoadGraphic("ShopWindow.png");
}

ServicePictures::~ServicePictures() {
    ReleaseHandle(cursor);
    ReleaseHandle(listWindow);
}

bool ShowSpeakerPage(SpeakerPoint speaker, const PageLines& lines, const std::function<void()>& extras,
                     ServiceBackdrop backdrop) {
    DrawBubble(speaker, {" "}, true);
    // Read before the loop so that an A still held from the previous page is not taken as a new
    // press and does not skip this one.
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    return RunFrameLoop(previous, [&](const FrameInput& in) {
        DrawServiceBackdrop(backdrop);
        DrawBubble(speaker, lines, false);
        if (extras) extras();
        if (NewlyPressedA(in)) {
            Play(gSoundBank.confirmSound);
            return LoopStep::Exit;
        }
        return LoopStep::Next;
    });
}

bool ShowServicePage(const PageLines& lines, const std::function<void()>& extras, ServiceBackdrop backdrop) {
    return ShowSpeakerPage(KeeperPoint(), lines, extras, backdrop);
}

ServiceAnswer AskSpeakerChoice(SpeakerPoint speaker, const PageLines& lines, int cursorPicture, ChoiceRules rules,
                               const std::function<void()>& extras, ServiceBackdrop backdrop) {
    YesNo choice = rules.start == ServiceAnswer::NO ? YesNo::NO : YesNo::YES;
    ServiceAnswer answer = ServiceAnswer::YES;
    DrawBubble(speaker, {" "}, true);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const bool open = RunFrameLoop(previous, [&](const FrameInput& in) {
        // The toggle comes before the A test, so Down and A in the same frame take the choice just
        // moved to. Up and Down together toggle once.
        if (in.pressed & (PAD_UP | PAD_DOWN)) {
            choice = choice == YesNo::YES ? YesNo::NO : YesNo::YES;
            Play(gSoundBank.cursorSound);
        }
        if (NewlyPressedA(in)) {
            if (choice == YesNo::YES || rules.confirmSoundOnNo) Play(gSoundBank.confirmSound);
            answer = choice == YesNo::YES ? ServiceAnswer::YES : ServiceAnswer::NO;
            return LoopStep::Exit;
        }
        // A has already returned by this point, so it wins when both buttons arrive in one frame.
        if (rules.cancel != ChoiceCancel::IGNORED && (in.pressed & static_cast<uint32_t>(gConfig.buttonB))) {
            if (rules.cancel == ChoiceCancel::CANCEL_SOUND) Play(gSoundBank.cancelSound);
            answer = ServiceAnswer::LEFT;
            return LoopStep::Exit;
        }
        DrawServiceBackdrop(backdrop);
        DrawBubble(speaker, lines, false);
        if (extras) extras();
        DrawYesNoChoice(choice, cursorPicture);
        return LoopStep::Next;
    });
    // `answer` still holds its initial YES if the window closes mid-question, so the loop's result
    // must be checked first.
    return open ? answer : ServiceAnswer::CLOSED;
}

ServiceAnswer AskServiceChoice(const PageLines& lines, ChoiceCancel cancel, int cursorPicture,
                               const std::function<void()>& extras, ServiceBackdrop backdrop) {
    return AskSpeakerChoice(KeeperPoint(), lines, cursorPicture, {.cancel = cancel}, extras, backdrop);
}

void DrawMoneyBox() {
    DrawRectShape(MONEY_LEFT, MONEY_TOP, MONEY_RIGHT, MONEY_BOTTOM, WHITE, 1);
    DrawFormattedTextWithFont(MONEY_TEXT_X, MONEY_TEXT_Y, ServiceInk(), gView.talkFont, "所持金　%d円",
                              gPlayerState.coins);
}

bool PayCoins(int price) {
    int& coins = gPlayerState.coins;
    // A negative price would add coins if it got through. A price equal to the coins is accepted
    // and leaves 0.
    if (price < 0 || coins < price) return false;
    coins -= price;
    return true;
}

bool ReceiveCoins(int amount) {
    int& coins = gPlayerState.coins;
    // Comparing against MAX_COINS - amount avoids overflowing the sum: with 2147483000 coins and
    // 1000 to add, the limit is 2147482647 and the coins are refused. The negative test must stay
    // first, because subtracting a negative amount would itself overflow.
    if (amount < 0 || coins > MAX_COINS - amount) return false;
    coins += amount;
    return true;
}

int RunServiceList(std::span<const ServiceListEntry> entries, const ServiceListLayout& layout, int cursorPicture,
                   const std::function<void(int cursor)>& explain) {
    const int count = static_cast<int>(entries.size());
    // The loop draws and explains the entry under the cursor from its first frame, so an empty
    // list has to leave before it.
    if (count == 0) return SERVICE_LIST_LEFT;
    const int rowsShown = layout.rowsShown > 0 ? layout.rowsShown : count;
    ListCursor at;
    int taken = SERVICE_LIST_LEFT;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const bool open = RunFrameLoop(previous, [&](const FrameInput& in) {
        // Drawn ahead of the input, so a cursor move shows on the next frame. The min stops a
        // short list at its end: 4 entries with 10 rows give 4.
        DrawListFrame(entries, layout, cursorPicture, at, std::min(at.top + rowsShown, count), explain);
        if (in.pressed & PAD_DOWN) {
            MoveListCursorDown(at, count, rowsShown);
            Play(gSoundBank.cursorSound);
        } else if (in.pressed & PAD_UP) {
            MoveListCursorUp(at, count, rowsShown);
            Play(gSoundBank.cursorSound);
        }
        if (NewlyPressedA(in)) {
            Play(gSoundBank.confirmSound);
            // The position already includes a move made in this same frame.
            taken = at.position;
            return LoopStep::Exit;
        }
        if (in.pressed & static_cast<uint32_t>(gConfig.buttonB)) {
            Play(gSoundBank.cancelSound);
            taken = SERVICE_LIST_LEFT;
            return LoopStep::Exit;
        }
        return LoopStep::Next;
    });
    return open ? taken : SERVICE_LIST_CLOSED;
}

int RunServiceList(std::span<const ServiceListEntry> entries, const ServicePictures& pictures,
                   const std::function<void(int cursor)>& explain) {
    // rowsShown keeps its default 0, which the main overload turns into the entry count, so this
    // list does not scroll.
    return RunServiceList(entries, ServiceListLayout{.window = pictures.listWindow}, pictures.cursor, explain);
}

int RunScrollingServiceList(std::span<const ServiceListEntry> entries, const ServicePictures& pictures,
                            const std::function<void(int cursor)>& explain) {
    return RunServiceList(entries, ServiceListLayout{.window = pictures.listWindow, .rowsShown = SHOP_LIST_ROWS},
                          pictures.cursor, explain);
}

bool ShowBadgeGetWindow(const BadgeRecord& badge) {
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    return RunFrameLoop(previous, [&](const FrameInput& in) {
        if (NewlyPressedA(in)) return LoopStep::Exit;
        DrawServiceBackdrop(ServiceBackdrop::ENEMIES_THEN_OBJECTS);
        const PlayerState& p = gPlayerState;
        // DrawServiceBackdrop left the filter at nearest, so the scaled badge picture needs its
        // own switch to bilinear and back.
        SetTextureFilter(FILTER_BILINEAR);
        DrawAtStagePoint(badge.icon, p.x, p.y - HELD_BADGE_RISE);
        SetTextureFilter(FILTER_NEAREST);
        ShowItemGetBanner(badge.name, 1);
        gView.DrawBottomTextBox(badge.lines[0], badge.lines[1]);
        return LoopStep::Next;
    });
}

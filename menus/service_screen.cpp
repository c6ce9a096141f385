#include "menus/service_screen.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "exploration/yes_no_choice.h"
#include "field/field_view.h"
#include "field/game_world.h"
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

// The list window and its rows.
constexpr int LIST_WINDOW_X = 140, LIST_WINDOW_Y = 40;
constexpr int ROW_TOP = 60, ROW_PITCH = 24;
constexpr int NAME_X = 210, PRICE_X = 380;
constexpr int ICON_X = 190, ICON_DROP = 10;
constexpr double ICON_SCALE = 0.4;
constexpr int CURSOR_X = 145, CURSOR_TOP = 55;

Color ServiceInk() { return MakeColor(32, 32, 32); }

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

// Where the keeper's bubble points: the first villager's screen point.  A
// room without villagers points it at the player instead.
void KeeperPoint(int& x, int& y) {
    const GameWorld& w = gWorld;
    double sx = gPlayerState.x, sy = gPlayerState.y;
    if (!w.npcs.empty()) {
        sx = w.npcs.front().x;
        sy = w.npcs.front().y;
    }
    x = static_cast<int>(std::trunc(sx - w.cameraX));
    y = static_cast<int>(std::trunc(sy - w.cameraY));
}

// The keeper's bubble; `restart` puts its reveal back to nothing.
void DrawKeeperBubble(const PageLines& lines, bool restart) {
    int x = 0, y = 0;
    KeeperPoint(x, y);
    gView.DrawSpeechBubble(lines.line1, lines.line2, lines.line3, restart ? 1 : 0, x, y, 0);
}

// The list frame both lists share: entries [top, end) in rows 0, 1, ...,
// the cursor on entry `cursor`.
void DrawListFrame(std::span<const ServiceListEntry> entries, const ServicePictures& pictures, int top,
                   int end, int cursor, const std::function<void(int)>& explain) {
    DrawServiceBackdrop();
    DrawMoneyBox();
    DrawImage(LIST_WINDOW_X, LIST_WINDOW_Y, pictures.listWindow, 1);
    for (int i = top; i < end; ++i) {
        const ServiceListEntry& e = entries[static_cast<size_t>(i)];
        const int y = ROW_TOP + ROW_PITCH * (i - top);
        DrawTextWithFont(NAME_X, y, e.name.c_str(), ServiceInk(), gView.talkFont);
        if (!e.price.empty()) DrawTextWithFont(PRICE_X, y, e.price.c_str(), ServiceInk(), gView.talkFont);
        DrawImageRotated(ICON_X, y + ICON_DROP, ICON_SCALE, 0, e.picture, 1, 0);
    }
    DrawImage(CURSOR_X, CURSOR_TOP + ROW_PITCH * (cursor - top), pictures.cursor, 1);
    if (explain) explain(cursor);
}

// Runs a list, the whole of it or (scrolling) SHOP_LIST_ROWS entries from
// the top index.  The frame is drawn before the input acts on it.
int RunList(std::span<const ServiceListEntry> entries, const ServicePictures& pictures,
            const std::function<void(int)>& explain, bool scrolling) {
    const int count = static_cast<int>(entries.size());
    if (count == 0) return SERVICE_LIST_LEFT;
    ScrollingCursor at;
    int taken = SERVICE_LIST_LEFT;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const bool open = RunFrameLoop(previous, [&](const FrameInput& in) {
        const int end = scrolling ? std::min(at.top + SHOP_LIST_ROWS, count) : count;
        DrawListFrame(entries, pictures, at.top, end, at.cursor, explain);
        if (in.pressed & (PAD_DOWN | PAD_UP)) {
            const bool down = (in.pressed & PAD_DOWN) != 0;
            if (scrolling) {
                StepScrollingCursor(at, count, down);
            } else {
                at.cursor = down ? (at.cursor + 1) % count : (at.cursor + count - 1) % count;
            }
            Play(gSoundBank.cursorSound);
        }
        if (NewlyPressedA(in)) {
            Play(gSoundBank.confirmSound);
            taken = at.cursor;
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
    if (backdrop != ServiceBackdrop::OBJECTS) gView.DrawFieldEnemies();
    if (backdrop != ServiceBackdrop::ENEMIES) gView.DrawStageObjects();
    SetTextureFilter(FILTER_NEAREST);
}

void DrawServiceBubble(const PageLines& lines) { DrawKeeperBubble(lines, false); }

ServicePictures::ServicePictures(List list) {
    cursor = LoadChoiceCursor();
    if (list == List::WINDOW) listWindow = LoadGraphic("ShopWindow.png");
}

ServicePictures::~ServicePictures() {
    ReleaseHandle(cursor);
    ReleaseHandle(listWindow);
}

bool ShowServicePage(const PageLines& lines, const std::function<void()>& extras, ServiceBackdrop backdrop) {
    DrawKeeperBubble({" "}, true);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    return RunFrameLoop(previous, [&](const FrameInput& in) {
        DrawServiceBackdrop(backdrop);
        DrawKeeperBubble(lines, false);
        if (extras) extras();
        if (NewlyPressedA(in)) {
            Play(gSoundBank.confirmSound);
            return LoopStep::Exit;
        }
        return LoopStep::Next;
    });
}

ServiceAnswer AskServiceChoice(const PageLines& lines, ChoiceCancel cancel, int cursorPicture,
                               const std::function<void()>& extras, ServiceBackdrop backdrop) {
    YesNo choice = YesNo::YES;
    ServiceAnswer answer = ServiceAnswer::YES;
    DrawKeeperBubble({" "}, true);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const bool open = RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & (PAD_UP | PAD_DOWN)) {
            choice = choice == YesNo::YES ? YesNo::NO : YesNo::YES;
            Play(gSoundBank.cursorSound);
        }
        if (NewlyPressedA(in)) {
            Play(gSoundBank.confirmSound);
            answer = choice == YesNo::YES ? ServiceAnswer::YES : ServiceAnswer::NO;
            return LoopStep::Exit;
        }
        if (cancel != ChoiceCancel::IGNORED && (in.pressed & static_cast<uint32_t>(gConfig.buttonB))) {
            if (cancel == ChoiceCancel::CANCEL_SOUND) Play(gSoundBank.cancelSound);
            answer = ServiceAnswer::LEFT;
            return LoopStep::Exit;
        }
        DrawServiceBackdrop(backdrop);
        DrawKeeperBubble(lines, false);
        if (extras) extras();
        DrawYesNoChoice(choice, cursorPicture);
        return LoopStep::Next;
    });
    return open ? answer : ServiceAnswer::CLOSED;
}

void DrawMoneyBox() {
    DrawRectShape(MONEY_LEFT, MONEY_TOP, MONEY_RIGHT, MONEY_BOTTOM, WHITE, 1);
    DrawFormattedTextWithFont(MONEY_TEXT_X, MONEY_TEXT_Y, ServiceInk(), gView.talkFont, "所持金　%d円",
                              gPlayerState.coins);
}

bool PayCoins(int price) {
    int& coins = gPlayerState.coins;
    if (price < 0 || coins < price) return false;
    coins -= price;
    return true;
}

bool ReceiveCoins(int amount) {
    int& coins = gPlayerState.coins;
    if (amount < 0 || coins > MAX_COINS - amount) return false;
    coins += amount;
    return true;
}

int RunServiceList(std::span<const ServiceListEntry> entries, const ServicePictures& pictures,
                   const std::function<void(int cursor)>& explain) {
    return RunList(entries, pictures, explain, false);
}

void StepScrollingCursor(ScrollingCursor& at, int count, bool down) {
    if (count <= 0) {
        at = {};
        return;
    }
    if (down) {
        const int top = at.top;
        ++at.cursor;
        if (at.cursor >= top + SHOP_LIST_ROWS) ++at.top;
        if (at.cursor > count - 1) at = {};
    } else {
        --at.cursor;
        if (at.cursor < at.top) at.top = std::max(at.top - 1, 0);
        if (at.cursor < 0) {
            at.cursor = count - 1;
            at.top = std::max(0, count - SHOP_LIST_ROWS);
        }
    }
}

int RunScrollingServiceList(std::span<const ServiceListEntry> entries, const ServicePictures& pictures,
                            const std::function<void(int cursor)>& explain) {
    return RunList(entries, pictures, explain, true);
}

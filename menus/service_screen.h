// The screen language every village service speaks: the interior behind
// the pages, the keeper's page, the yes/no window under it, the money box,
// the list window (plain and scrolling) and the explanation box.  Each
// piece that runs frames returns when A or B ends it, or at once when the
// window was closed; the service then runs its remaining steps without
// pages and returns.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>

#include "shell/scene_pages.h"

// What the interior shows besides the villagers and the party.  Most pages
// show the stage objects; a few pages of some services show the field
// enemies as well or instead.
enum class ServiceBackdrop : uint8_t { OBJECTS, ENEMIES, ENEMIES_THEN_OBJECTS };

// The interior: field background, villagers, the partner idle and the
// player facing GameWorld.facing, then the layers `backdrop` names, under
// the bilinear filter.  Never flips.
void DrawServiceBackdrop(ServiceBackdrop backdrop = ServiceBackdrop::OBJECTS);

// The pictures a service holds for its call: the cursor (".\Graphic\icon.bmp"
// under the usual colour key) and, for the list services, the list window
// (".\Graphic\ShopWindow.png").  Released when the service ends, on every
// way out.
class ServicePictures {
public:
    enum class List : uint8_t { NONE, WINDOW };
    explicit ServicePictures(List list = List::NONE);
    ~ServicePictures();
    ServicePictures(const ServicePictures&) = delete;
    ServicePictures& operator=(const ServicePictures&) = delete;

    int cursor = 0;
    int listWindow = 0;
};

// A page the keeper (the first villager) speaks: the bubble with `lines`,
// its tail at the keeper's screen point, and `extras` (the money box, say)
// drawn over it each frame.  Ends on a new press of A with the confirm
// sound.  False when the window was closed.
bool ShowServicePage(const PageLines& lines, const std::function<void()>& extras = {},
                     ServiceBackdrop backdrop = ServiceBackdrop::OBJECTS);

// The keeper's bubble with `lines` going on with its reveal, for a screen
// of a service's own (a menu under the keeper's question).  Never flips.
void DrawServiceBubble(const PageLines& lines);

// What B does on a service's yes/no window.
enum class ChoiceCancel : uint8_t {
    IGNORED,       // only A answers
    CANCEL_SOUND,  // the cancel sound, and the service leaves
    SILENT,        // the service leaves without a sound
};
enum class ServiceAnswer : uint8_t { YES, NO, LEFT, CLOSED };

// The keeper's page with the yes/no window under the bubble; the choice
// starts on yes.  Up or down toggles it with the cursor sound; A takes it
// with the confirm sound.
ServiceAnswer AskServiceChoice(const PageLines& lines, ChoiceCancel cancel, int cursorPicture,
                               const std::function<void()>& extras = {},
                               ServiceBackdrop backdrop = ServiceBackdrop::OBJECTS);

// "所持金　%d円" with the coins, in its white box at the lower right.
void DrawMoneyBox();

// The coins a player can hold: the save file keeps them as a signed 32-bit
// number.  Every payment goes through these checks.
constexpr int MAX_COINS = std::numeric_limits<int32_t>::max();
// Takes `price` (0 or more) when the coins hold it; false, nothing changed,
// when they do not.
bool PayCoins(int price);
// Adds `amount` (0 or more) when the coins stay within MAX_COINS; false,
// nothing changed, when they would not.
bool ReceiveCoins(int amount);

// One row of a list window: a name, a price label ("" for none) and the
// entry's picture, drawn at 0.4 beside the name.
struct ServiceListEntry {
    std::string name;
    std::string price;
    int picture = 0;
};

// How a list ended: the entry taken, or left with B (cancel sound), or the
// window closed.
constexpr int SERVICE_LIST_LEFT = -1;
constexpr int SERVICE_LIST_CLOSED = -2;

// The list window over every entry, over the backdrop and the money box;
// `explain(cursor)` draws the explanation box for the entry under the
// cursor.  The cursor starts on the first entry and wraps both ways.
int RunServiceList(std::span<const ServiceListEntry> entries, const ServicePictures& pictures,
                   const std::function<void(int cursor)>& explain);

// The scrolling list: SHOP_LIST_ROWS entries from a top index are shown.
constexpr int SHOP_LIST_ROWS = 10;
struct ScrollingCursor {
    int cursor = 0;
    int top = 0;
};
// One press of down (or up) on a list of `count` entries.
void StepScrollingCursor(ScrollingCursor& at, int count, bool down);
int RunScrollingServiceList(std::span<const ServiceListEntry> entries, const ServicePictures& pictures,
                            const std::function<void(int cursor)>& explain);

// The screen language every village service speaks: the interior behind
// the pages, the keeper's page, the yes/no window under it, the money box,
// the list window (plain and scrolling) and the explanation box.  Each
// piece that runs frames returns when A or B ends it, or at once when the
// window was closed; the service then runs its remaining steps without
// pages and returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>

#include "shell/scene_pages.h"

struct BadgeRecord;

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

// Where a bubble's tail points: a speaker's stage point through the camera,
// in whole pixels.
struct SpeakerPoint {
    int x = 0, y = 0;
};
// Villager `villager` of the room; the player for a villager the room does
// not hold.  The keeper is the first villager.
SpeakerPoint VillagerPoint(size_t villager);
SpeakerPoint KeeperPoint();
SpeakerPoint PlayerPoint();

// A page `speaker` says: the bubble with `lines` and `extras` (the money
// box, say) drawn over it each frame.  Ends on a new press of A with the
// confirm sound.  False when the window was closed.
bool ShowSpeakerPage(SpeakerPoint speaker, const PageLines& lines, const std::function<void()>& extras = {},
                     ServiceBackdrop backdrop = ServiceBackdrop::OBJECTS);
// The same, spoken by the keeper.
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

// How a yes/no window answers: what B does, the answer the cursor starts
// on (YES or NO), and whether A on "いいえ" sounds as A on "はい" does.
struct ChoiceRules {
    ChoiceCancel cancel = ChoiceCancel::IGNORED;
    ServiceAnswer start = ServiceAnswer::YES;
    bool confirmSoundOnNo = true;
};

// `speaker`'s page with the yes/no window under the bubble.  Up or down
// toggles the choice with the cursor sound; A takes it with the confirm
// sound.
ServiceAnswer AskSpeakerChoice(SpeakerPoint speaker, const PageLines& lines, int cursorPicture, ChoiceRules rules,
                               const std::function<void()>& extras = {},
                               ServiceBackdrop backdrop = ServiceBackdrop::OBJECTS);
// The keeper's yes/no, starting on yes.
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
// entry's picture, drawn at 0.4 beside the name.  The price stands in the
// list's price column unless the row gives its own.
struct ServiceListEntry {
    std::string name;
    std::string price;
    int picture = 0;
    int priceX = 0;
};

// How a list ended: the entry taken, or left with B (cancel sound), or the
// window closed.
constexpr int SERVICE_LIST_LEFT = -1;
constexpr int SERVICE_LIST_CLOSED = -2;

// Rows shown at once by the keeper's scrolling lists.
constexpr int SHOP_LIST_ROWS = 10;

// Where a list stands: its window picture at (windowX, windowY), the first
// row's y (each further row 24 px lower), how many rows it shows at once
// (0: every entry; a longer list scrolls) and the box drawn before the
// window.  The defaults are the keeper's list.
struct ServiceListLayout {
    int window = 0;
    int windowX = 140, windowY = 40;
    int firstRowY = 60;
    int rowsShown = 0;
    int priceX = 380;
    std::function<void()> box = DrawMoneyBox;
};

// The list over the backdrop; `explain(cursor)` draws the explanation box
// of the entry under the cursor.  The cursor starts on the first entry and
// wraps both ways.  The entry's index, SERVICE_LIST_LEFT (also at once for
// an empty list) or SERVICE_LIST_CLOSED.
int RunServiceList(std::span<const ServiceListEntry> entries, const ServiceListLayout& layout, int cursorPicture,
                   const std::function<void(int cursor)>& explain);
// The keeper's list window over every entry.
int RunServiceList(std::span<const ServiceListEntry> entries, const ServicePictures& pictures,
                   const std::function<void(int cursor)>& explain);
// The keeper's scrolling list: SHOP_LIST_ROWS entries at a time.
int RunScrollingServiceList(std::span<const ServiceListEntry> entries, const ServicePictures& pictures,
                            const std::function<void(int cursor)>& explain);

// The window of a badge won at a counter: its picture held over the
// player's head, the get banner with its name (no bag warning) and its two
// lines in the bottom box, over the room with its field enemies and stage
// objects, until A is newly pressed (no sound).  False when the window was
// closed.
bool ShowBadgeGetWindow(const BadgeRecord& badge);

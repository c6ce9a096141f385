// The pause menu that START opens on the field: six tabs over one shared
// menu object, the menu's pictures, the drawing pieces the tabs share, and
// the tab-bar page every tab shows in its first state.
//
// A tab is a handler that runs one page at a time and returns; RunPauseMenu
// calls the handler of the current tab again and again until one returns
// non-zero.  Each page reads the pad once on entry as its previous pad, so a
// key still held from the page before does not act, and returns as soon as
// one of its keys changes the tab or the tab's page state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PlayerState;

// ---------------------------------------------------------------------------
// The menu object
// ---------------------------------------------------------------------------
enum PauseMenuTab : uint8_t {
    TAB_STATUS = 0,
    TAB_ITEMS = 1,
    TAB_PARTNERS = 2,
    TAB_BADGES = 3,
    TAB_DECK = 4,
    TAB_CONFIG = 5,
};
constexpr int PAUSE_MENU_TAB_COUNT = 6;

// The tab to the right of `tab` (after the config tab comes the status
// tab) and to its left (before the status tab comes the config tab).
PauseMenuTab NextTab(PauseMenuTab tab);
PauseMenuTab PreviousTab(PauseMenuTab tab);

// The page a tab shows.  The status tab has no state: it only ever shows
// its tab-bar page.
enum PauseMenuState : uint8_t {
    PAUSE_MENU_STATE_TAB_BAR = 0,       // the player browses the tab bar
    PAUSE_MENU_STATE_PAGE = 1,          // inside the tab
    PAUSE_MENU_STATE_SECOND_PAGE = 2,   // the partner skills, the badge equip list, the deck edit
    PAUSE_MENU_STATE_CLOSE = 255,       // close the menu
};

// The card explanations: slot k holds the two lines of card id k + 1, each
// at most CARD_LINE_MAX_BYTES bytes as Shift-JIS counts them.
constexpr int CARD_LINE_SLOTS = 25;
constexpr int CARD_LINE_MAX_BYTES = 79;
constexpr const char* CARD_EXPLAIN_FILE = ".\\Data\\CardExplainList.txt";

struct PauseMenu {
    PauseMenuTab tab = TAB_STATUS;
    // Set by the items tab once the return item has moved the party; the
    // result of RunPauseMenu.  Cleared at every opening.
    uint8_t leaveRequested = 0;
    PauseMenuState itemsState = PAUSE_MENU_STATE_TAB_BAR;
    PauseMenuState badgesState = PAUSE_MENU_STATE_TAB_BAR;
    uint8_t badgeView = 0;     // the badge list the badges tab shows
    PauseMenuState deckState = PAUSE_MENU_STATE_TAB_BAR;
    uint8_t deckShown = 0;     // 0..3, the deck the deck tab shows
    std::string cardLines[CARD_LINE_SLOTS][2];
    PauseMenuState partnersState = PAUSE_MENU_STATE_TAB_BAR;
    uint8_t partnerCursor = 0;  // the partner the partners tab highlights
    PauseMenuState configState = PAUSE_MENU_STATE_TAB_BAR;

    // Loads the menu's pictures and the card explanations, then slides the
    // status page in over the field as the caller drew it (the screen as it
    // stands).  Starts on the status tab with the leave flag clear.
    void OpenPauseMenu();
};

// The six tab handlers in tab order.  Each returns non-zero when the menu
// is to close.  The state-driven ones (all but the status tab) return 0
// when the window has closed; the loop around them sees the close itself.
using PauseTabHandler = uint8_t (*)(PauseMenu& menu);
extern const PauseTabHandler PAUSE_MENU_TABS[PAUSE_MENU_TAB_COUNT];
// The handler of `tab`; nullptr for a value outside the six tabs.
PauseTabHandler PauseMenuTabHandler(int tab);

uint8_t RunStatusTab(PauseMenu& menu);
uint8_t RunItemsTab(PauseMenu& menu);
uint8_t RunPartnersTab(PauseMenu& menu);
uint8_t RunBadgesTab(PauseMenu& menu);
uint8_t RunDeckTab(PauseMenu& menu);
uint8_t RunConfigTab(PauseMenu& menu);

// ---------------------------------------------------------------------------
// The tab-bar page
// ---------------------------------------------------------------------------
// What A does on a tab-bar page.  The config tab tests A right after B,
// every other tab after left and right.
enum class TabBarA : uint8_t {
    NOTHING,           // the status tab, an empty bag, no badge owned
    ENTERS,            // after B, right and left
    ENTERS_AFTER_B,    // the config tab's order
};

// How a tab-bar page ended.
enum class TabBarEnd : uint8_t {
    CLOSE,          // B, with the cancel sound
    TAB_CHANGED,    // right or left, with the cursor sound; menu.tab moved
    ENTERED,        // A, with the confirm sound
    WINDOW_CLOSED,
};

// The tab-bar page: each frame, with the newly pressed keys, B closes,
// right and left change the tab, A enters as `a` says; otherwise it draws
// DrawTabBar, then `drawPage` (the tab's own picture of its first page),
// and flips.
TabBarEnd RunTabBarPage(PauseMenu& menu, TabBarA a, const std::function<void()>& drawPage);

// The same for a tab with a page state: B sets `state` to
// PAUSE_MENU_STATE_CLOSE and A to PAUSE_MENU_STATE_PAGE.  Every
// state-driven tab runs this in PAUSE_MENU_STATE_TAB_BAR.
void RunTabBarState(PauseMenu& menu, PauseMenuState& state, TabBarA a, const std::function<void()>& drawPage);

// ---------------------------------------------------------------------------
// The menu's pictures
// ---------------------------------------------------------------------------
constexpr int SPIRIT_HEXAGON_ICONS = 5;    // 0 to 4 quarters
constexpr int MENU_CARD_PICTURES = 25;     // card ids 1..25

// Picture handles are 0 while not loaded.  The fonts belong to gView: the
// menu only copies their handles and never releases them.
struct MenuResources {
    int cursorIcon = 0;
    int tabPictures[PAUSE_MENU_TAB_COUNT] = {};
    int spiritIcons[SPIRIT_HEXAGON_ICONS] = {};
    int cardGaugeIcon = 0;
    int coinIcon = 0;
    int standPicture = 0;
    // A grey copy of each owned badge's picture, in the order of
    // PlayerState.badges; 0 at the place of a badge without a picture, so
    // that position i is always badge i.
    std::vector<int> greyBadgePictures;
    int pageFrames[PAUSE_MENU_TAB_COUNT] = {};
    int textWindow = 0;
    int panelWindow = 0;
    int skillWindow = 0;
    int badgeViewTabs[2] = {};
    int bpPips[2] = {};     // 0: a free badge point, 1: a point in use
    int cardPictures[MENU_CARD_PICTURES] = {};   // entry k: card id k + 1
    int explainFont = 0;
    int labelFont = 0;
    int pageFont = 0;
    int moodFont = 0;

    // Loads every picture for the player as he is now (his hammer level,
    // his badges: each owned badge's BadgeRecord.icon is loaded as well)
    // and takes the four fonts from gView.
    void LoadMenuResources();
    // Releases what LoadMenuResources loaded, the owned badges' icons
    // included, and forgets the handles.  Nothing when nothing is loaded.
    void FreeMenuResources();
    // Forgets every handle without releasing it, for when every picture
    // has just been released at once: the config page's load releases all
    // pictures and fonts before it starts the saved game, and must call
    // this right after that release, so that the close of the menu does
    // not release the new game's pictures (its badges' icons).
    void ForgetHandles();

    // Clears the screen, then the current tab's page frame and the six
    // tabs with their labels, all but the current one greyed.
    void DrawTabBar(PauseMenuTab current) const;
    // The cursor with its top-left corner at (x, y).
    void DrawMenuCursor(int x, int y) const;
    // The player's standing portrait at (0, 80).
    void DrawStandPicture() const;
    // One hexagon per point of maximum spirit power from (420, 138).
    void DrawSpiritHexagons(const PlayerState& player) const;
    // The text window at (20, 385) with line 1 at (40, 398) and line 2 at
    // (40, 428) when it holds more than 2 bytes; each line is cut at
    // CARD_LINE_MAX_BYTES bytes.
    void DrawExplanationBox(const std::string& line1, const std::string& line2) const;
    // The peach coin at an eighth of its size, centred on (455, 425).
    void DrawPeachCoinIcon() const;

    // The items tab: each bag item's icon, two to a row from (50, 50) and
    // (350, 50), 70 px apart; and a one-line message in the text window
    // shrunk to 0.7 over the middle of the screen, the text `width` wide.
    void DrawBagIcons(const PlayerState& player) const;
    void DrawMessageWindow(const std::string& text, int width) const;
    // The partners tab: the party's figures in two rows of three, the
    // highlighted one animated with its name under it, the others greyed
    // and still.  Each call also advances the figures' animation counter.
    void DrawPartnerFigures(int highlighted) const;
    // The panel of `partner`'s rank, field ability and the skills its rank
    // has opened, with their costs.
    void DrawSkillList(int partner) const;
    // The badges tab's page: the two view tabs, the free BP with one pip
    // per point, and the rows of the view (menus/badges_and_deck.h).  The
    // view-choice page shows the first rows of either view; the equip list
    // shows the view from `firstRow`, the equipped view through the
    // positions of the equipped badges in PlayerState.badges.
    void DrawBadgeList(int firstRow, uint8_t view) const;
    void DrawBadgeEquipList(int firstRow, uint8_t view, const std::vector<int>& equippedPositions) const;
    // The deck tab's pieces: the four deck names with the battle deck's
    // mark, the cards of `deck` in list order, and card id k + 1's
    // picture at (320, 50).
    void DrawDeckMoods(int deck) const;
    void DrawDeckCards(int deck) const;
    void DrawCardPicture(int k) const;

private:
    bool loaded_ = false;
};

// The quarters (0..4) the hexagon of spirit point `index` (from 0) holds.
int SpiritHexagonQuarters(double spiritPower, int index);

// ---------------------------------------------------------------------------
// The card explanations
// ---------------------------------------------------------------------------
// The file's tokens taken in pairs into slots 0 to 24 (line 1 and line 2
// of each card); a token longer than CARD_LINE_MAX_BYTES is cut on a
// character boundary, a missing file or a card with one line left gives
// empty lines, each with a warning naming the file and the line.  Returns
// the slots that got at least their first line.
int ReadCardExplanations(const char* path, std::string (&lines)[CARD_LINE_SLOTS][2]);

// ---------------------------------------------------------------------------
// The status page
// ---------------------------------------------------------------------------
// A text of a page: its top-left corner and the text as drawn.
struct MenuText {
    int x = 0, y = 0;
    std::string text;
    bool operator==(const MenuText&) const = default;
};

// The status tab's own page, and the still picture of it that the opening
// slides in (with the defence line, the money a line lower and no peach
// coins).
enum class StatusLayout : uint8_t { TAB, SLIDE_IN };
std::vector<MenuText> StatusTexts(const PlayerState& player, StatusLayout layout);

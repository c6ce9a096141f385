// The pause menu's frame: the opening with its slide-in, the tab loop, the
// tab-bar page every tab shares, the card explanations and the settings
// file written at every close.
#include "menus/pause_menu.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "field/stage_data.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

// Indexed by the PauseMenuTab value, so the order here has to match the enum. RunPauseMenu looks
// the current tab up through PauseMenuTabHandler, and the handler runs one page and returns,
// leaving its outcome in the shared PauseMenu object, which decides what the next pass calls.
const PauseTabHandler PAUSE_MENU_TABS[PAUSE_MENU_TAB_COUNT] = {
    RunStatusTab, RunItemsTab, RunPartnersTab, RunBadgesTab, RunDeckTab, RunConfigTab,
};

PauseTabHandler PauseMenuTabHandler(int tab) {
    // PauseMenuTab is a uint8_t underneath and can hold values past the table; these give nullptr,
    // which RunPauseMenu answers by going back to the status tab.
    return tab >= 0 && tab < PAUSE_MENU_TAB_COUNT ? PAUSE_MENU_TABS[tab] : nullptr;
}

PauseMenuTab NextTab(PauseMenuTab tab) {
    return static_cast<PauseMenuTab>((static_cast<int>(tab) + 1) % PAUSE_MENU_TAB_COUNT);
}

PauseMenuTab PreviousTab(PauseMenuTab tab) {
    // The count is added before the subtraction because % keeps the sign in C++: from tab 0, (0 +
    // 6 - 1) % 6 gives 5, while -1 % 6 would stay -1.
    return static_cast<PauseMenuTab>((static_cast<int>(tab) + PAUSE_MENU_TAB_COUNT - 1) % PAUSE_MENU_TAB_COUNT);
}

// ---------------------------------------------------------------------------
// The tab-bar page
// ---------------------------------------------------------------------------
TabBarEnd RunTabBarPage(PauseMenu& menu, TabBarA a, const std::function<void()>& drawPage) {
    const uint32_t buttonA = static_cast<uint32_t>(gConfig.buttonA);
    const uint32_t buttonB = static_cast<uint32_t>(gConfig.buttonB);
    // Keeps this value when the loop ends without one of the key branches below having set
    // another.
    TabBarEnd end = TabBarEnd::WINDOW_CLOSED;
    // A key still held from the page before does not act here.
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    // Shared by the two places that test A; `a` lets at most one of them run, so the confirm sound
    // plays once.
    const auto enter = [&](const FrameInput& in) {
        if (a == TabBarA::NOTHING || !(in.pressed & buttonA)) return false;
        PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
        end = TabBarEnd::ENTERED;
        return true;
    };
    // The order of the tests decides between keys pressed in the same frame. B beats everything;
    // with A and right together, ENTERS changes the tab while ENTERS_AFTER_B enters the page.
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & buttonB) {
            PlaySoundHandle(gSoundBank.cancelSound, PLAY_BACKGROUND, 1);
            end = TabBarEnd::CLOSE;
            return LoopStep::Exit;
        }
        if (a == TabBarA::ENTERS_AFTER_B && enter(in)) return LoopStep::Exit;
        if (in.pressed & PAD_RIGHT) {
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
            menu.tab = NextTab(menu.tab);
            end = TabBarEnd::TAB_CHANGED;
            return LoopStep::Exit;
        }
        if (in.pressed & PAD_LEFT) {
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
            menu.tab = PreviousTab(menu.tab);
            end = TabBarEnd::TAB_CHANGED;
            return LoopStep::Exit;
        }
        if (a == TabBarA::ENTERS && enter(in)) return LoopStep::Exit;
        gMenuResources.DrawTabBar(menu.tab);
        // An empty std::function throws when called, so a tab may pass none and get the bare tab
        // bar.
        if (drawPage) drawPage();
        return LoopStep::Next;
    });
    return end;
}

void RunTabBarState(PauseMenu& menu, PauseMenuState& state, TabBarA a, const std::function<void()>& drawPage) {
    switch (RunTabBarPage(menu, a, drawPage)) {
    case TabBarEnd::CLOSE:
        state = PAUSE_MENU_STATE_CLOSE;
        break;
    case TabBarEnd::ENTERED:
        state = PAUSE_MENU_STATE_PAGE;
        break;
    // The state stays as it was, so a tab left with the arrows shows its tab bar again when the
    // player comes back.
    case TabBarEnd::TAB_CHANGED:
    case TabBarEnd::WINDOW_CLOSED:
        break;
    }
}

// ---------------------------------------------------------------------------
// The card explanations
// ---------------------------------------------------------------------------
namespace {

// A token as the file holds it, with the line it starts on.
struct RawLine {
    std::string sjis;
    int line = 0;
};

// `opened` tells a missing file, which is warned about, from an empty one, which just leaves every
// slot empty.
struct CardExplanationFile {
    bool opened = false;
    std::vector<RawLine> tokens;   // at most two per slot
};

CardExplanationFile ParseCardExplanations(const char* path) {
    CardExplanationFile file;
    TokenReader reader(path);
    file.opened = reader.Opened();
    // A longer file fills the slots; the rest is not read.
    std::string token;
    // The size is tested first, so nothing is read once 2 * 25 = 50 tokens are held; that also
    // keeps t / 2 within the slots in ReadCardExplanations.
    while (file.tokens.size() < static_cast<size_t>(2 * CARD_LINE_SLOTS) && reader.Next(token))
        file.tokens.push_back({token, reader.Line()});
    return file;
}

}  // namespace

int ReadCardExplanations(const char* path, std::string (&lines)[CARD_LINE_SLOTS][2]) {
    // The array outlives a visit to the menu, so lines of an earlier reading must not show through
    // where this one has none.
    for (auto& slot : lines) slot[0].clear(), slot[1].clear();
    const CardExplanationFile file = ParseCardExplanations(path);
    if (!file.opened) {
        std::fprintf(stderr, "warning: %s cannot be opened; the cards have no explanations\n", path);
        return 0;
    }
    const int count = static_cast<int>(file.tokens.size());
    for (int t = 0; t < count; ++t) {
        const RawLine& raw = file.tokens[static_cast<size_t>(t)];
        std::string text = SjisToUtf8(raw.sjis);
        // The limit counts Shift-JIS bytes, not text.size(): a kanji of two bytes there usually
        // takes three in UTF-8.
        if (SjisLength(text) > CARD_LINE_MAX_BYTES) {
            WarnBadEntry(path, raw.line,
                         "explanation line longer than " + std::to_string(CARD_LINE_MAX_BYTES) + " bytes; cut");
            text = SjisPrefix(text, CARD_LINE_MAX_BYTES);
        }
        // Token 5 goes to slot 2, second line, which is card id 3. Pairing goes by position alone,
        // so a line left out in the middle of the file shifts every later one.
        lines[t / 2][t % 2] = std::move(text);
    }
    // With 7 tokens the warning names card 7 / 2 + 1 = 4, and the result is (7 + 1) / 2 = 4 slots.
    // An odd count also means back() has a token.
    if (count % 2 == 1)
        WarnBadEntry(path, file.tokens.back().line,
                     "card " + std::to_string(count / 2 + 1) + " has no second explanation line");
    return (count + 1) / 2;
}

// ---------------------------------------------------------------------------
// Opening and the tab loop
// ---------------------------------------------------------------------------
namespace {

// The slide-in: the page comes in from the right edge, faster each frame.
constexpr int SLIDE_START_X = SCREEN_WIDTH;
// The page stands at SCREEN_WIDTH less 64, then 132 (64 + 68), then 204 (another 72), and so on.
constexpr int SLIDE_FIRST_STEP = 64;
constexpr int SLIDE_STEP_GROWTH = 4;

// Draws with the loaded pictures and fonts, so LoadMenuResources must have run.
void DrawStatusStill() {
    const MenuResources& r = gMenuResources;
    r.DrawTabBar(TAB_STATUS);
    r.DrawStandPicture();
    for (const MenuText& t : StatusTexts(gPlayerState, StatusLayout::SLIDE_IN))
        DrawTextWithFont(t.x, t.y, t.text.c_str(), MakeColor(32, 32, 32), r.pageFont);
    r.DrawSpiritHexagons(gPlayerState);
}

}  // namespace

void PauseMenu::OpenPauseMenu() {
    const int fieldSnapshot = CreateBlankImage(SCREEN_WIDTH, SCREEN_HEIGHT);
    const int pageSnapshot = CreateBlankImage(SCREEN_WIDTH, SCREEN_HEIGHT);
    tab = TAB_STATUS;
    leaveRequested = 0;
    gMenuResources.LoadMenuResources();
    ReadCardExplanations(CARD_EXPLAIN_FILE, cardLines);

    // Must come before the first ClearDrawTarget, which wipes the field the caller drew.
    CaptureScreenToImage(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, fieldSnapshot);
    ClearDrawTarget();
    DrawStatusStill();
    CaptureScreenToImage(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, pageSnapshot);
    ClearDrawTarget();

    // Two still pictures instead of the field and the page drawn again in
    // every frame.  The frame that would put the page past the left edge
    // is not shown: the status page itself follows at 0.
    int x = SLIDE_START_X;
    int step = SLIDE_FIRST_STEP;
    // The slide ignores its input, so the starting value does not matter; the tab's page reads the
    // pad afresh.
    uint32_t previous = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        ClearDrawTarget();
        DrawImage(0, 0, fieldSnapshot, 0);
        x -= step;
        step += SLIDE_STEP_GROWTH;
        DrawImage(x, 0, pageSnapshot, 0);
        // An x of exactly 0 is still shown; only a negative one ends the slide.
        return x < 0 ? LoopStep::Exit : LoopStep::Next;
    });

    ReleaseHandle(fieldSnapshot);
    ReleaseHandle(pageSnapshot);
}

int RunPauseMenu() {
    PauseMenu& menu = gPauseMenu;
    menu.OpenPauseMenu();
    // OpenPauseMenu resets the tab and the leave flag but not the page states; without this a tab
    // could start in the PAUSE_MENU_STATE_CLOSE of the last visit.
    menu.itemsState = menu.badgesState = menu.deckState = PAUSE_MENU_STATE_TAB_BAR;
    menu.partnersState = menu.configState = PAUSE_MENU_STATE_TAB_BAR;
    menu.badgeView = 0;
    // A chosenDeck past the end shows the last deck; the player's own value is left alone.
    menu.deckShown = static_cast<uint8_t>(std::min<int>(gPlayerState.chosenDeck, DECK_COUNT - 1));

    while (PumpWindowMessages() == 0) {
        const PauseTabHandler handler = PauseMenuTabHandler(menu.tab);
        if (!handler) {
            menu.tab = TAB_STATUS;
            continue;
        }
        if (handler(menu) != 0) break;
    }

    // Also when the window was closed: the settings changed in this visit
    // are kept.
    if (!WriteConfigFile(gConfig))
        std::fprintf(stderr, "warning: %s could not be written; the settings of this visit are not kept\n",
                     CONFIG_FILE);
    // Each opening loads the pictures again, so they are held only for one visit.
    gMenuResources.FreeMenuResources();
    return menu.leaveRequested ? 1 : 0;
}

#include "harness/menu_pilot.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "harness/event_battle_fixture.h"
#include "menus/badges_and_deck.h"
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// The badges by id as the master list names them, a row per badge in the
// order they are worn.  A badge not in the table is not worth its BP to
// this player: the card draws, the HP readout, the coins and the quick
// partner change win no fight by themselves, and the jump command would
// take the C shot away.
constexpr uint8_t BADGES_BY_WORTH[] = {
    // Strength.
    10,   // パワープラス: the hammer 1 stronger, each shot 0.5
    14,   // パワープラスP: the partner's attack 1 stronger
    // HP and defence.
    28,   // 防御プラス: every blow taken 1 weaker
    4,    // HPプラス: 5 more HP
    39,   // ワオン: HP and spirit full after every battle won
    16,   // ショウリノブレンノー: 15 % of the HP and 2 spirit after a win
    11,   // ナイス防御: a guard takes 1 more off the blow
    5,    // ハッピー: 1 HP back at every turn's end
    33,   // ピーチ好き: peaches heal a fifth more
    15,   // イツーモケンコー: no statuses from the enemies' hits
    7,    // タマーニゼッペキ: a guard now and then takes the whole blow
    3,    // ピンチ絶壁: the same at a third of the HP
    // Spirit.
    9,    // 霊力プラス: 1 more spirit
    25,   // レイリョクセツヤク: the player's shots and skills half a point cheaper
    26,   // レイリョクセツヤクP: the partner's skills half a point cheaper
    // The special moves, each a row of the hammer's list at a spirit cost:
    // the battle pilot swings the plain hammer, the list's first row, so
    // they only fill BP that nothing else wants.  ドカン's move strikes
    // hardest.
    2,    // ドカン: バコーンハンマー, 5 more damage
    1,    // ガツーン: ゴツーンハンマー, 2 more damage
    13,   // つらぬき: カンツウハンマー through any defence
};

// The cards by id as the card list names them, a row per card in the order
// they go into the deck (see the battle pilot's card rules: PickCard).
constexpr uint8_t CARDS_BY_WORTH[] = {
    // The attacks, played where they beat the hammer, and the spirit they
    // and the combo and the partner's skills spend: a card played is gone
    // until the next battle, so the spirit card comes right after the
    // strongest attack, before the spirit runs dry in a boss battle.
    3,    // れんぎり: a cut for every A pressed, some 75 of them
    // パリン: an armoured enemy's defence taken away.  A defence of one
    // turns aside every cut and the drill's turns, so an armoured boss
    // leaves the party the hammer alone without it.
    12,
    7,    // 霊力: the spirit full, the turn kept
    19,   // 千斬りのスペル: the same cuts at twice the sword
    17,   // 大岩のスペル: a rock under every enemy
    21,   // 要石ハンマー: every enemy, stage by stage
    18,   // ルスコのスペル: two counters
    1,    // レーザー: beams over the enemies at the player's height
    5,    // じしん: every enemy on the ground
    // The heals and the shelters.
    8,    // いやし: 30 % of the HP where no item heals
    6,    // 石柱: shelter while the partner fights on
    20,   // 無念のスペル: half the damage in a boss battle
    // The boss battles' support.
    16, 10, 14, 15, 11, 13, 9,
};

constexpr int DECK_EDIT_ROWS = DECK_EDIT_CARDS;

std::vector<uint8_t> DeckHeld(const PlayerState& p, int deck) {
    if (deck < 0 || deck >= DECK_COUNT) return {};
    return {p.decks[deck].begin(), p.decks[deck].end()};
}

bool BadgesLeft(const PlayerState& p) {
    return EquippedBadgePositions(p) != MenuPilot::BadgesToWear(p);
}

bool DeckLeft(const PlayerState& p) { return DeckHeld(p, p.chosenDeck) != MenuPilot::DeckToBuild(p); }

uint32_t A() { return static_cast<uint32_t>(gConfig.buttonA); }
uint32_t B() { return static_cast<uint32_t>(gConfig.buttonB); }

}  // namespace

bool PauseMenuOpen() { return gMenuResources.cursorIcon != 0; }

std::vector<int> MenuPilot::BadgesToWear(const PlayerState& p) {
    std::vector<int> chosen;
    int bp = 0;
    for (uint8_t id : BADGES_BY_WORTH)
        for (size_t i = 0; i < p.badges.size(); ++i) {
            const BadgeRecord& b = p.badges[i];
            if (b.id != id || bp + BadgeBp(b) > p.bpMax) continue;
            bp += BadgeBp(b);
            chosen.push_back(static_cast<int>(i));
        }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

std::vector<uint8_t> MenuPilot::DeckToBuild(const PlayerState& p) {
    std::vector<uint8_t> deck;
    // A copy of every card in the table's order, then a second of each, and
    // so on, while the deck has room.
    for (int copy = 1; static_cast<int>(deck.size()) < p.deckMax; ++copy) {
        bool any = false;
        for (uint8_t id : CARDS_BY_WORTH) {
            if (static_cast<int>(deck.size()) >= p.deckMax) break;
            if (p.ownedCards[id - 1] < copy || CardGaugeCost(id) > p.deckMax) continue;
            deck.push_back(id);
            any = true;
        }
        if (!any) break;
    }
    std::sort(deck.begin(), deck.end());
    return deck;
}

bool MenuPilot::WorkLeft(const PlayerState& p) { return BadgesLeft(p) || DeckLeft(p); }

void MenuPilot::BeginVisit() {
    frame_ = -1;
    pad_ = 0;
    presses_ = 0;
    list_ = List::NONE;
}

uint32_t MenuPilot::Pad() {
    const int frame = GetFlipCount();
    if (frame == frame_) return pad_;
    frame_ = frame;
    if (!PauseMenuOpen()) {
        list_ = List::NONE;
        return pad_ = 0;
    }
    pad_ = Decide(frame % 2 != 0);
    if (pad_ != 0) {
        ++presses_;
        lastKey_ = pad_;
    }
    return pad_;
}

// Inside a tab the page finishes its work or backs out to the tab bar; on
// the tab bar the pilot moves to the tab with work left and enters it, or
// closes the menu once nothing is left.
uint32_t MenuPilot::Decide(bool odd) {
    const PauseMenu& m = gPauseMenu;
    const PlayerState& p = gPlayerState;
    if (m.tab == TAB_BADGES && m.badgesState != PAUSE_MENU_STATE_TAB_BAR) return BadgesPage(odd);
    if (m.tab == TAB_DECK && m.deckState != PAUSE_MENU_STATE_TAB_BAR) return DeckPage(odd);
    list_ = List::NONE;
    if (!odd) return 0;
    const bool badges = !GaveUp() && BadgesLeft(p), deck = !GaveUp() && DeckLeft(p);
    if (!badges && !deck) return B();
    const PauseMenuTab tab = badges ? TAB_BADGES : TAB_DECK;
    if (m.tab != tab) return m.tab < tab ? PAD_RIGHT : PAD_LEFT;
    return A();
}

// The view choice: the list of all badges.  The equip list: a badge worn
// that the table does not choose taken off, then a chosen one put on.
uint32_t MenuPilot::BadgesPage(bool odd) {
    const PauseMenu& m = gPauseMenu;
    const PlayerState& p = gPlayerState;
    const bool work = !GaveUp() && BadgesLeft(p);
    if (m.badgesState == PAUSE_MENU_STATE_PAGE) {
        list_ = List::NONE;
        if (!odd) return 0;
        if (!work) return B();
        return m.badgeView == BADGE_VIEW_ALL ? A() : PAD_UP;
    }
    if (m.badgesState != PAUSE_MENU_STATE_SECOND_PAGE || m.badgeView != BADGE_VIEW_ALL) return odd ? B() : 0u;
    const int n = static_cast<int>(p.badges.size());
    if (list_ != List::BADGES) {
        EnterList();
        list_ = List::BADGES;
        return 0;
    }
    HearCursor(n);
    if (!work) return odd ? B() : 0u;
    const std::vector<int> wanted = BadgesToWear(p);
    const auto isWanted = [&](int i) { return std::find(wanted.begin(), wanted.end(), i) != wanted.end(); };
    for (int i = 0; i < n; ++i)
        if (p.badges[static_cast<size_t>(i)].equipped && !isWanted(i)) return WalkTo(i, n, A(), odd);
    for (int i : wanted)
        if (!p.badges[static_cast<size_t>(i)].equipped) return WalkTo(i, n, A(), odd);
    return odd ? B() : 0u;
}

// The deck choice: A edits the deck shown, the battle deck.  The edit: a
// copy the table does not want taken out, then a wanted one put in.
uint32_t MenuPilot::DeckPage(bool odd) {
    const PauseMenu& m = gPauseMenu;
    const PlayerState& p = gPlayerState;
    const bool work = !GaveUp() && DeckLeft(p);
    if (m.deckState == PAUSE_MENU_STATE_PAGE) {
        list_ = List::NONE;
        if (!odd) return 0;
        return work ? A() : B();
    }
    if (m.deckState != PAUSE_MENU_STATE_SECOND_PAGE) return odd ? B() : 0u;
    if (list_ != List::DECK) {
        EnterList();
        list_ = List::DECK;
        return 0;
    }
    HearCursor(DECK_EDIT_ROWS);
    if (!work) return odd ? B() : 0u;
    const int d = p.chosenDeck;
    int wanted[CARD_ID_COUNT + 1] = {};
    for (uint8_t id : DeckToBuild(p)) ++wanted[id];
    for (int id = 1; id <= DECK_EDIT_CARDS; ++id)
        if (p.deckCardCounts[d][id] > wanted[id]) return WalkTo(id - 1, DECK_EDIT_ROWS, PAD_LEFT, odd);
    for (int id = 1; id <= DECK_EDIT_CARDS; ++id)
        if (p.deckCardCounts[d][id] < wanted[id]) return WalkTo(id - 1, DECK_EDIT_ROWS, PAD_RIGHT, odd);
    return odd ? B() : 0u;
}

uint32_t MenuPilot::WalkTo(int row, int rows, uint32_t key, bool odd) {
    if (!odd) return 0;
    if (cursor_ == row) return key;
    const int down = ((row - cursor_) % rows + rows) % rows;
    return down <= rows - down ? PAD_DOWN : PAD_UP;
}

// A cursor sound after up or down is a move; after anything else (a card
// put into the deck or taken out) it is not.
void MenuPilot::HearCursor(int rows) {
    if (!IsSoundPlaying(gSoundBank.cursorSound)) return;
    StopSoundHandle(gSoundBank.cursorSound);
    if (rows <= 0) return;
    if (lastKey_ & PAD_DOWN) cursor_ = (cursor_ + 1) % rows;
    else if (lastKey_ & PAD_UP) cursor_ = (cursor_ + rows - 1) % rows;
}

// Every list starts on its first row; the cursor sounds of the pages
// before it are not its own.
void MenuPilot::EnterList() {
    cursor_ = 0;
    lastKey_ = 0;
    StopSoundHandle(gSoundBank.cursorSound);
}

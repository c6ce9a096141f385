// The pause menu's badges and deck tabs as a player arranges them between
// battles: the best badges the BP allows are worn, by a table of what counts
// most in a fight, and the battle deck is filled with the cards the battle
// pilot plays.  The pilot reads only what the pages show (the badges' names,
// their BP and pips, the free BP, the cards' rows with their copies) and
// walks each list's cursor by ear, a move for every cursor sound, as the
// list starts on its first row whenever the page is entered.
//
// The tables (a rule per row, the first row first):
//  badges: strength first (the hammer's, then the partner's), then HP and
//    defence, then spirit, then the special moves; each worn where its BP
//    still fits after the rows above it, a badge worn now that the table
//    does not choose taken off first, so that its BP is free for the one
//    that is;
//  deck: the strongest attack card the battle pilot plays where it beats
//    the hammer, the armour break that opens an armoured boss to it, the
//    spirit card, the other attacks, then the heals, then
//    the boss battles' support; a copy of each before a second of any, and
//    no spell that costs more of the gauge than the deck can raise.  The counters
//    (cards 2 and 4), which the battle pilot keeps in the hand, and the
//    unfinished cards stay out.
#pragma once

#include <cstdint>
#include <vector>

struct PlayerState;

// The menu's pictures are loaded while it is open.
bool PauseMenuOpen();

class MenuPilot {
public:
    // The badges to wear, as positions in PlayerState.badges.
    static std::vector<int> BadgesToWear(const PlayerState& player);
    // The battle deck to build: card ids in ascending order, as the deck
    // tab keeps its lists.
    static std::vector<uint8_t> DeckToBuild(const PlayerState& player);
    // Whether the badges worn or the battle deck differ from the tables'.
    static bool WorkLeft(const PlayerState& player);

    // A visit of the menu begins (the menu opens on its status tab).
    void BeginVisit();
    // The pad for this frame while the menu is open: the badges tab, the
    // deck tab, then B on a tab-bar page to close the menu.  0 while the
    // menu is not open.
    uint32_t Pad();
    // The keys given in this visit, and whether the pilot stopped short
    // of its tables (a list that would not do as told).
    int Presses() const { return presses_; }
    bool GaveUp() const { return presses_ >= MAX_PRESSES; }

    // A visit's keys, well above what any arrangement takes: past them the
    // pilot only closes the menu.
    static constexpr int MAX_PRESSES = 400;

private:
    uint32_t Decide(bool odd);
    uint32_t BadgesPage(bool odd);
    uint32_t DeckPage(bool odd);
    // The list's cursor walked to `row` of `rows` the shorter way round,
    // then `key` there.
    uint32_t WalkTo(int row, int rows, uint32_t key, bool odd);
    void HearCursor(int rows);
    void EnterList();

    int frame_ = -1;
    uint32_t pad_ = 0;
    int presses_ = 0;
    // The list page under way (none, the badge equip list, the deck edit),
    // its cursor as heard and the last key given in it.
    enum class List : uint8_t { NONE, BADGES, DECK } list_ = List::NONE;
    int cursor_ = 0;
    uint32_t lastKey_ = 0;
};

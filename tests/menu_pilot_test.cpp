// The menu pilot in the real pause menu, from its opening on the status tab
// to its close, driven by the pad alone: the badges it ends up wearing
// within the BP, and the battle deck it builds from the cards owned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "field/master_lists.h"
#include "harness/menu_pilot.h"
#include "harness/pause_menu_fixture.h"
#include "menus/badges_and_deck.h"
#include "menus/pause_menu.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

using pause_menu_test::FRAME_CAP;

class MenuPilotTest : public PauseMenuTest {
protected:
    // The menu opened as START opens it, the pilot's pad its only input.
    // Fails when the pilot did not close it before the frame cap.
    void Visit() {
        const int cap = game_.Frame() + FRAME_CAP;
        game_.CloseAtFrame(cap);
        pilot_.BeginVisit();
        SetScriptedPad([this] { return pilot_.Pad(); });
        EXPECT_EQ(RunPauseMenu(), 0);
        EXPECT_LT(game_.Frame(), cap) << "the menu was not closed";
        EXPECT_FALSE(pilot_.GaveUp());
        EXPECT_FALSE(PauseMenuOpen());
    }

    // Badges by id from the master list, the starred ones worn (their BP
    // in use and their effects on the figures as the menu applies them).
    static void OwnBadges(int bpMax, const std::vector<int>& ids, const std::vector<int>& worn = {}) {
        PlayerState& p = gPlayerState;
        p.bpMax = bpMax;
        p.bpUsed = 0;
        p.badges.clear();
        for (int id : ids) p.badges.push_back(MakeBadgeRecordWithoutIcon(id));
        for (size_t i = 0; i < p.badges.size(); ++i) {
            if (std::find(worn.begin(), worn.end(), static_cast<int>(i)) != worn.end()) {
                ASSERT_TRUE(PutOnBadge(static_cast<int>(i)));
            }
        }
    }
    static std::vector<int> WornIds() {
        std::vector<int> ids;
        for (const BadgeRecord& b : gPlayerState.badges)
            if (b.equipped) ids.push_back(b.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Copies owned by card id; deck `deck` holds `cards`.
    static void OwnCards(int deckMax, const std::vector<std::pair<int, int>>& owned) {
        PlayerState& p = gPlayerState;
        p.deckMax = deckMax;
        for (int& n : p.ownedCards) n = 0;
        for (auto [id, copies] : owned) p.ownedCards[id - 1] = copies;
    }
    static void FillDeck(int deck, const std::vector<int>& cards) {
        PlayerState& p = gPlayerState;
        for (int id : cards) {
            p.decks[deck].push_back(static_cast<uint8_t>(id));
            ++p.deckCardCounts[deck][id];
        }
        p.deckSizes[deck] = static_cast<uint8_t>(cards.size());
    }
    static std::vector<int> Deck(int deck) { return {gPlayerState.decks[deck].begin(), gPlayerState.decks[deck].end()}; }

    MenuPilot pilot_;
};

// The master list's BP: 1 ガツーン 2, 2 ドカン 2, 4 HPプラス 3, 5 ハッピー 2,
// 8 HPミエール 2, 9 霊力プラス 3, 10 パワープラス 9, 11 ナイス防御 2,
// 24 なりきん 2, 28 防御プラス 4.
struct BadgeCase {
    const char* name;
    int bpMax;
    std::vector<int> owned;   // badge ids in the list's order
    std::vector<int> worn;    // positions worn as the menu opens
    std::vector<int> expected;  // ids worn as it closes, ascending
};

TEST_F(MenuPilotTest, WearsTheBestBadgesTheBpAllowsThroughTheBadgesTab) {
    const BadgeCase cases[] = {
        {"HP before a special move, though the move comes first in the list", 3, {2, 4, 5}, {}, {4}},
        {"a badge of no use comes off for a better one", 3, {24, 5, 4}, {0}, {4}},
        {"strength first, what is left of the BP filled by the rows below", 12, {9, 1, 4, 10}, {}, {4, 10}},
        {"a ten-row list: the cursor wraps and the list scrolls", 6, {8, 24, 24, 24, 24, 24, 24, 24, 28, 11}, {0},
         {11, 28}},
        {"the best already worn: nothing changes", 3, {5, 4, 8}, {1}, {4}},
        {"no BP for any: the menu is left as it was", 1, {4, 28}, {}, {}},
    };
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        OwnBadges(c.bpMax, c.owned, c.worn);
        Visit();
        EXPECT_EQ(WornIds(), c.expected);
        int bp = 0;
        for (const BadgeRecord& b : gPlayerState.badges) bp += b.equipped ? BadgeBp(b) : 0;
        EXPECT_EQ(gPlayerState.bpUsed, bp);
        EXPECT_FALSE(MenuPilot::WorkLeft(gPlayerState));
    }
}

// What the badges do comes through the menu's own put-on: the figures move.
TEST_F(MenuPilotTest, TheBadgesPutOnChangeTheFiguresAsTheMenuDoes) {
    PlayerState& p = gPlayerState;
    p.maxHp = p.hp = 20;
    p.hammerPower = 1;
    OwnBadges(12, {24, 10, 4}, {0});
    Visit();
    EXPECT_EQ(WornIds(), (std::vector<int>{4, 10}));
    EXPECT_EQ(p.maxHp, 25);
    EXPECT_EQ(p.hp, 20);
    EXPECT_EQ(p.hammerPower, 2);
}

struct DeckCase {
    const char* name;
    int deckMax;
    std::vector<std::pair<int, int>> owned;   // card id, copies
    int chosenDeck;
    std::vector<int> before;   // the chosen deck as the menu opens
    std::vector<int> expected;
};

// Cards: 1 laser, 2 and 4 the counters, 3 the mash, 6 the pillar, 7 the
// spirit, 8 the heal, 16 the iron wall, 17 the rock spell (2 of the gauge),
// 19 the mash spell (3), 21 the great hammer (5), 23 unfinished.
TEST_F(MenuPilotTest, BuildsTheBattleDeckFromTheCardsOwnedThroughTheDeckTab) {
    const DeckCase cases[] = {
        {"the strongest attack and the spirit first, as far as the deck has room", 2,
         {{1, 1}, {2, 1}, {3, 1}, {6, 1}, {7, 1}}, 0, {}, {3, 7}},
        {"the counters come out, a second copy goes in after one of each", 4, {{2, 1}, {3, 2}, {4, 1}, {8, 1}}, 0,
         {2, 4}, {3, 3, 8}},
        {"a spell waits for a deck that can raise its gauge", 2, {{7, 1}, {17, 1}, {19, 1}}, 0, {}, {7, 17}},
        {"the deck chosen for battle is the one built, far rows reached", 6, {{16, 1}, {21, 1}, {23, 1}}, 2, {},
         {16, 21}},
        {"the deck already built: nothing changes", 2, {{3, 1}, {7, 1}}, 1, {3, 7}, {3, 7}},
        {"the armour break before the spirit card", 2, {{3, 1}, {7, 1}, {12, 1}}, 0, {3, 7}, {3, 12}},
    };
    for (const DeckCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        for (int d = 0; d < DECK_COUNT; ++d) {
            p.decks[d].clear();
            for (int& n : p.deckCardCounts[d]) n = 0;
            p.deckSizes[d] = 0;
        }
        OwnCards(c.deckMax, c.owned);
        p.chosenDeck = static_cast<uint8_t>(c.chosenDeck);
        FillDeck(c.chosenDeck, c.before);
        Visit();
        EXPECT_EQ(p.chosenDeck, c.chosenDeck);
        EXPECT_EQ(Deck(c.chosenDeck), c.expected);
        EXPECT_EQ(p.deckSizes[c.chosenDeck], c.expected.size());
        for (int d = 0; d < DECK_COUNT; ++d) {
            if (d != c.chosenDeck) {
                EXPECT_TRUE(p.decks[d].empty()) << "deck " << d;
            }
        }
    }
}

// The field's visit after a badge and a card were found does both tabs.
TEST_F(MenuPilotTest, OneVisitArrangesTheBadgesAndTheDeck) {
    OwnBadges(3, {5, 4});
    OwnCards(2, {{3, 1}, {4, 1}});
    Visit();
    EXPECT_EQ(WornIds(), (std::vector<int>{4}));
    EXPECT_EQ(Deck(0), (std::vector<int>{3}));
}

}  // namespace

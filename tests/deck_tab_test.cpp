// The deck tab: filling a deck within its limit and the copies owned, the
// card rows, the deck edit and the battle deck choice played with
// scripted keys, and the chosen deck kept through a save and a load.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "field/game_world.h"
#include "harness/harness.h"
#include "harness/pause_menu_fixture.h"
#include "menus/badges_and_deck.h"
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B;
constexpr uint32_t UP = PAD_UP, DOWN = PAD_DOWN, LEFT = PAD_LEFT, RIGHT = PAD_RIGHT;

class DeckTabTest : public PauseMenuTest {
protected:
    // Deck `deck` holds `cards` (in ascending order), with its counts and size.
    static void FillDeck(int deck, const std::vector<int>& cards) {
        PlayerState& p = gPlayerState;
        p.decks[deck].clear();
        for (int& n : p.deckCardCounts[deck]) n = 0;
        for (int id : cards) {
            p.decks[deck].push_back(static_cast<uint8_t>(id));
            ++p.deckCardCounts[deck][id];
        }
        p.deckSizes[deck] = static_cast<uint8_t>(cards.size());
    }
    static std::vector<int> Deck(int deck) {
        return {gPlayerState.decks[deck].begin(), gPlayerState.decks[deck].end()};
    }
    // Every deck's list, counts and size agree.
    static void ExpectConsistent(int deck) {
        const PlayerState& p = gPlayerState;
        EXPECT_EQ(p.deckSizes[deck], p.decks[deck].size());
        for (int id = 1; id <= CARD_ID_COUNT; ++id) {
            int n = 0;
            for (uint8_t c : p.decks[deck]) n += c == id;
            EXPECT_EQ(p.deckCardCounts[deck][id], n) << "card " << id;
        }
    }
    uint8_t RunFrom(PauseMenuState state, int shown, const std::vector<uint32_t>& pads) {
        gPauseMenu.tab = TAB_DECK;
        gPauseMenu.deckState = state;
        gPauseMenu.deckShown = static_cast<uint8_t>(shown);
        Silence();
        Pads(pads);
        return RunDeckTab(gPauseMenu);
    }
};

TEST_F(DeckTabTest, ADeckTakesNoMoreThanItsLimitAndTheCopiesOwned) {
    struct Case {
        const char* name;
        int deckMax;
        std::vector<int> before;
        int owned3, owned5;    // copies of cards 3 and 5
        bool add;              // else take out
        int card;
        bool done;
        std::vector<int> after;
        const char* room;
    };
    const Case cases[] = {
        {"into a deck in order", 5, {2, 9}, 1, 1, true, 5, true, {2, 5, 9}, "のこり　2枚まで"},
        {"a full deck", 2, {2, 9}, 1, 1, true, 5, false, {2, 9}, "のこり　0枚まで"},
        {"every owned copy already in", 5, {3}, 1, 1, true, 3, false, {3}, "のこり　4枚まで"},
        {"a second copy owned", 5, {3, 9}, 2, 1, true, 3, true, {3, 3, 9}, "のこり　2枚まで"},
        {"a card never owned", 5, {}, 0, 1, true, 3, false, {}, "のこり　5枚まで"},
        {"one copy of two out", 5, {2, 3, 3}, 2, 1, false, 3, true, {2, 3}, "のこり　3枚まで"},
        {"a card the deck does not hold", 5, {2}, 1, 1, false, 3, false, {2}, "のこり　4枚まで"},
        {"a card id past the last", 5, {2}, 1, 1, true, 26, false, {2}, "のこり　4枚まで"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        p.deckMax = c.deckMax;
        for (int& n : p.ownedCards) n = 9;
        p.ownedCards[2] = c.owned3;
        p.ownedCards[4] = c.owned5;
        FillDeck(1, c.before);
        EXPECT_EQ(c.add ? AddCardToDeck(p, 1, c.card) : TakeCardFromDeck(p, 1, c.card), c.done);
        EXPECT_EQ(Deck(1), c.after);
        ExpectConsistent(1);
        EXPECT_EQ(DeckRoomText(p, 1), (MenuText{400, 80, c.room}));
    }
}

TEST_F(DeckTabTest, CardRowsNameOnlyTheCardsOwned) {
    PlayerState& p = gPlayerState;
    for (int id = 1; id <= CARD_ID_COUNT; ++id) p.cardNames[id] = "card" + std::to_string(id);
    p.ownedCards[10] = 2;   // card 11
    p.ownedCards[21] = 12;  // card 22
    FillDeck(2, {11, 22});
    const std::vector<MenuText> rows = DeckCardRows(p, 2, 11);
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows[0], (MenuText{40, 140, "card11"}));
    EXPECT_EQ(rows[1], (MenuText{270, 140, " 1/ 2"}));
    EXPECT_EQ(rows[2], (MenuText{40, 160, "？？？？"}));
    EXPECT_EQ(rows[3], (MenuText{270, 160, " 0/ 0"}));
    EXPECT_EQ(rows[22], (MenuText{40, 360, "card22"}));
    EXPECT_EQ(rows[23], (MenuText{270, 360, " 1/12"}));
}

TEST_F(DeckTabTest, TheDeckEditAddsAndTakesOutUnderTheCursor) {
    gMenuResources.LoadMenuResources();
    PlayerState& p = gPlayerState;
    p.deckMax = 4;
    p.ownedCards[0] = 1;    // card 1
    p.ownedCards[2] = 1;    // card 3
    p.ownedCards[21] = 3;   // card 22
    // Card 3 (down twice): right twice adds one, the second is refused.
    EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_SECOND_PAGE, 3, {0, DOWN, 0, DOWN, RIGHT, 0, RIGHT, B}), 0);
    EXPECT_EQ(Deck(3), (std::vector<int>{3}));
    EXPECT_TRUE(Heard(gSoundBank.refusalSound));
    EXPECT_EQ(gPauseMenu.deckState, PAUSE_MENU_STATE_PAGE);
    // Up from card 1 is card 22: three in; the fourth is over the limit.
    EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_SECOND_PAGE, 3, {0, UP | RIGHT, 0, RIGHT, 0, RIGHT, B}), 0);
    EXPECT_EQ(Deck(3), (std::vector<int>{3, 22, 22, 22}));
    EXPECT_FALSE(Heard(gSoundBank.refusalSound));
    EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_SECOND_PAGE, 3, {0, RIGHT, B}), 0);
    EXPECT_TRUE(Heard(gSoundBank.refusalSound)) << "card 1 is owned, but the deck is full";
    EXPECT_EQ(Deck(3), (std::vector<int>{3, 22, 22, 22}));
    // Down from card 22 is card 1 again: left there holds nothing; card 3
    // comes out once.
    EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_SECOND_PAGE, 3, {0, UP, DOWN, LEFT, DOWN, 0, DOWN, LEFT, 0, LEFT, B}), 0);
    EXPECT_EQ(Deck(3), (std::vector<int>{22, 22, 22}));
    EXPECT_TRUE(Heard(gSoundBank.refusalSound));
    ExpectConsistent(3);
    gMenuResources.FreeMenuResources();
}

TEST_F(DeckTabTest, TheBattleDeckChosenForEditingIsKeptThroughASave) {
    gMenuResources.LoadMenuResources();
    PlayerState& p = gPlayerState;
    ApplyNewGameStatistics(p);
    ApplyNewGamePartners();
    p.partnerCount = 1;
    p.deckMax = 3;
    p.ownedCards[4] = 2;   // card 5
    gWorld.saveSlot = 1;
    // From "喜" right to "怒", right to "哀"; left from "喜" goes round to "楽".
    EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_PAGE, 0, {0, LEFT}), 0);
    EXPECT_EQ(gPauseMenu.deckShown, 3);
    EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_PAGE, 0, {0, RIGHT}), 0);
    EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_PAGE, gPauseMenu.deckShown, {0, RIGHT}), 0);
    EXPECT_EQ(gPauseMenu.deckShown, 2);
    EXPECT_EQ(p.chosenDeck, 0) << "browsing chooses nothing";
    EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_PAGE, 2, {0, A}), 0);
    EXPECT_EQ(gPauseMenu.deckState, PAUSE_MENU_STATE_SECOND_PAGE);
    EXPECT_EQ(p.chosenDeck, 2);
    // Card 5 in, then out of the edit and the tab without other changes.
    EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_SECOND_PAGE, 2, {0, DOWN, 0, DOWN, 0, DOWN, 0, DOWN, RIGHT, B}), 0);
    EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_PAGE, 2, {0, B}), 0);
    EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_TAB_BAR, 2, {0, B}), 1);
    EXPECT_EQ(p.chosenDeck, 2);
    gMenuResources.FreeMenuResources();

    ASSERT_TRUE(WriteSaveFile(1));
    p.chosenDeck = 0;
    FillDeck(2, {});
    p.ownedCards[4] = 0;
    EXPECT_EQ(LoadSaveFile(), SaveLoad::Loaded);
    EXPECT_EQ(p.chosenDeck, 2);
    EXPECT_EQ(Deck(2), (std::vector<int>{5}));
    EXPECT_EQ(p.deckSizes[2], 1);
    EXPECT_EQ(p.deckCardCounts[2][5], 1);
    std::filesystem::remove(std::filesystem::path(pause_menu_test::LinkedGame()) / SaveFileName(1));
}

}  // namespace

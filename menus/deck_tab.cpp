// The deck tab: the four decks, named by four moods, the choice of the
// deck taken into battle, and the edit that fills a deck from the cards
// owned.  Choosing a deck to edit also makes it the battle deck.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "menus/badges_and_deck.h"
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// Keeps a deck in three matching places in the player state: the ordered card list, the copies per
// card id and a byte-sized total, which adding and taking a card update together. The page states
// run one at a time from the tab's entry function: tab bar, deck choice, then edit, with B leading
// one step back. A page hands over by writing the menu's deck state and leaving its frame loop, so
// the next call picks up the new state. Card ids start at 1, while the owned counts, card pictures
// and explanation lines are indexed from 0.
bool IsDeck(int deck) { return deck >= 0 && deck < DECK_COUNT; }
bool IsCardId(int id) { return id >= 1 && id <= CARD_ID_COUNT; }

}  // namespace

// ---------------------------------------------------------------------------
// Filling the decks
// ---------------------------------------------------------------------------
bool AddCardToDeck(PlayerState& p, int deck, int cardId) {
    // Both indexes are checked before any array is touched; a refused call changes nothing.
    if (!IsDeck(deck) || !IsCardId(cardId)) return false;
    std::list<uint8_t>& cards = p.decks[deck];
    // Copies are indexed by the id itself, the owned counts by id - 1. Mixing the two up would
    // compare a card with its neighbour.
    int& copies = p.deckCardCounts[deck][cardId];
    // Two separate limits: with 2 copies owned and 2 in the deck a third is refused even if there
    // is room, and a deck at deckMax refuses any card.
    if (copies >= p.ownedCards[cardId - 1] || static_cast<int>(cards.size()) >= p.deckMax) return false;
    ++copies;
    // After any copies it already holds: the list stays in ascending order.
    const uint8_t id = static_cast<uint8_t>(cardId);
    // upper_bound relies on the list being sorted already. Adding 5 to 3, 5, 5, 9 puts it just
    // before the 9.
    cards.insert(std::upper_bound(cards.begin(), cards.end(), id), id);
    // The stored size is a byte, so the list's length is held at 255 rather than wrapping round to
    // 0.
    p.deckSizes[deck] = static_cast<uint8_t>(std::min<size_t>(cards.size(), 255));
    return true;
}

// The reverse of adding. The copy count decides whether there is something to take, and one list
// entry goes with it, so further copies of the card stay in the deck.
bool TakeCardFromDeck(PlayerState& p, int deck, int cardId) {
    if (!IsDeck(deck) || !IsCardId(cardId)) return false;
    int& copies = p.deckCardCounts[deck][cardId];
    if (copies <= 0) return false;
    --copies;
    std::list<uint8_t>& cards = p.decks[deck];
    const auto first = std::find(cards.begin(), cards.end(), static_cast<uint8_t>(cardId));
    // Erasing end() is undefined, so the list is left alone when the card is not found in it.
    if (first != cards.end()) cards.erase(first);
    p.deckSizes[deck] = static_cast<uint8_t>(std::min<size_t>(cards.size(), 255));
    return true;
}

// ---------------------------------------------------------------------------
// The texts
// ---------------------------------------------------------------------------
namespace {

constexpr int ROW_NAME_X = 40, ROW_COUNT_X = 270, ROW_FIRST_Y = 140, ROW_PITCH = 20;
constexpr const char* UNKNOWN_CARD = "？？？？";
constexpr int ROOM_X = 400, ROOM_Y = 80;

// Both numbers are padded to two places so the slashes line up down the column: 1 of 3 gives " 1/
// 3".
std::string CopiesText(int inDeck, int owned) {
    char text[32];
    std::snprintf(text, sizeof text, "%2d/%2d", inDeck, owned);
    return text;
}

}  // namespace

// Builds two texts per row, name and count, for consecutive card ids. A deck index out of range
// shows 0 copies instead of reading past the table.
std::vector<MenuText> DeckCardRows(const PlayerState& p, int deck, int firstCardId) {
    std::vector<MenuText> texts;
    for (int r = 0; r < DECK_ROWS_SHOWN; ++r) {
        const int id = firstCardId + r;
        // A window reaching past the last card leaves its lower rows blank. The y comes from r, so
        // the rows that remain keep their places.
        if (!IsCardId(id)) continue;
        const int y = ROW_FIRST_Y + ROW_PITCH * r;
        const int owned = p.ownedCards[id - 1];
        // A card the player does not own hides its name, but its count is still shown.
        texts.push_back({ROW_NAME_X, y, owned >= 1 ? SjisPrefix(p.cardNames[id], CARD_NAME_MAX_SJIS_BYTES) : UNKNOWN_CARD});
        texts.push_back({ROW_COUNT_X, y, CopiesText(IsDeck(deck) ? p.deckCardCounts[deck][id] : 0, owned)});
    }
    return texts;
}

// Room is deckMax less the list's length: a limit of 10 with 7 cards held gives 3. An invalid deck
// counts as empty.
MenuText DeckRoomText(const PlayerState& p, int deck) {
    const int held = IsDeck(deck) ? static_cast<int>(p.decks[deck].size()) : 0;
    return {ROOM_X, ROOM_Y, "のこり　" + std::to_string(p.deckMax - held) + "枚まで"};
}

// ---------------------------------------------------------------------------
// The drawing pieces
// ---------------------------------------------------------------------------
namespace {

struct Mood {
    const char* name;
    int x;
    int r, g, b;
};
constexpr Mood MOODS[DECK_COUNT] = {
    {"喜", 50, 0, 255, 0},
    {"怒", 110, 255, 0, 0},
    {"哀", 170, 0, 0, 255},
    {"楽", 230, 255, 255, 0},
};
constexpr int MOOD_Y = 80;
constexpr int OTHER_DECK_TINT = 160;
constexpr int BATTLE_MARK_X = 36, BATTLE_MARK_PITCH = 60, BATTLE_MARK_Y = 88;

constexpr double DECK_CARD_SCALE = 0.6;
constexpr int DECK_CARD_X = 380, DECK_CARD_Y = 160, DECK_CARD_PITCH_X = 25, DECK_CARD_PITCH_Y = 45;
constexpr int DECK_CARDS_PER_ROW = 10;
constexpr int CARD_PICTURE_X = 320, CARD_PICTURE_Y = 50;

// Text is not tinted by the platform: the tint goes into the colour.
int Tinted(int channel, int tint) { return channel * tint / 255; }

}  // namespace

void MenuResources::DrawDeckMoods(int deck) const {
    for (int d = 0; d < DECK_COUNT; ++d) {
        const Mood& m = MOODS[d];
        // The deck on view keeps its full colour; on the others a channel of 255 drops to 255 *
        // 160 / 255 = 160.
        const int tint = d == deck ? 255 : OTHER_DECK_TINT;
        DrawTextWithFont(m.x, MOOD_Y, m.name, MakeColor(Tinted(m.r, tint), Tinted(m.g, tint), Tinted(m.b, tint)),
                         moodFont);
    }
    const int chosen = gPlayerState.chosenDeck;
    // The mark follows the battle deck, which can differ from the highlighted one while the player
    // browses. For deck 2 it stands at x = 36 + 60 * 2 = 156, just left of that mood's name at
    // 170.
    if (IsDeck(chosen))
        DrawTextWithFont(BATTLE_MARK_X + BATTLE_MARK_PITCH * chosen, BATTLE_MARK_Y, "E", MakeColor(0, 0, 0),
                         explainFont);
}

void MenuResources::DrawDeckCards(int deck) const {
    if (!IsDeck(deck)) return;
    // Smooth filtering is for the shrunken cards; it is set back to nearest after the loop so that
    // later drawing is not affected.
    SetTextureFilter(FILTER_BILINEAR);
    int i = 0;
    for (uint8_t id : gPlayerState.decks[deck]) {
        // An id outside the card range is not drawn but still uses up its place, because i
        // advances regardless. Position 12 falls in the second row, third column: x = 380 + 25 * 2
        // = 430, y = 160 + 45 = 205.
        if (IsCardId(id))
            DrawImageRotated(DECK_CARD_X + DECK_CARD_PITCH_X * (i % DECK_CARDS_PER_ROW),
                             DECK_CARD_Y + DECK_CARD_PITCH_Y * (i / DECK_CARDS_PER_ROW), DECK_CARD_SCALE, 0,
                             cardPictures[id - 1], 1, 0);
        ++i;
    }
    SetTextureFilter(FILTER_NEAREST);
}

// k is the card's id less one, as the edit page's cursor counts.
void MenuResources::DrawCardPicture(int k) const {
    if (k >= 0 && k < MENU_CARD_PICTURES) DrawImage(CARD_PICTURE_X, CARD_PICTURE_Y, cardPictures[k], 1);
}

// ---------------------------------------------------------------------------
// The pages
// ---------------------------------------------------------------------------
namespace {

constexpr int CHOICE_CURSOR_X = 25, CHOICE_CURSOR_PITCH = 60, CHOICE_CURSOR_Y = 55;
constexpr int EDIT_CURSOR_X = 10, EDIT_CURSOR_Y = 134;

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

void DrawTexts(const std::vector<MenuText>& texts) {
    for (const MenuText& t : texts)
        DrawTextWithFont(t.x, t.y, t.text.c_str(), MakeColor(32, 32, 32), gMenuResources.pageFont);
}

// An out-of-range deckShown is read as deck 0, so the pages can use the result as an index without
// checking again.
int ShownDeck(const PauseMenu& menu) { return IsDeck(menu.deckShown) ? menu.deckShown : 0; }

// The first page under the tab bar, and the deck choice's picture before
// its cursor.
void DrawDeckOverview(const PauseMenu& menu) {
    const MenuResources& r = gMenuResources;
    const int deck = ShownDeck(menu);
    r.DrawDeckMoods(deck);
    r.DrawDeckCards(deck);
    DrawTexts(DeckCardRows(gPlayerState, deck, 1));
}

void RunDeckTabBar(PauseMenu& menu) {
    RunTabBarState(menu, menu.deckState, TabBarA::ENTERS, [&] { DrawDeckOverview(menu); });
}

// Every handled key leaves the loop, even a move between decks; the state stays on this page then,
// and the next call starts it again with the new deck.
void RunDeckChoice(PauseMenu& menu) {
    const uint32_t buttonA = static_cast<uint32_t>(gConfig.buttonA);
    const uint32_t buttonB = static_cast<uint32_t>(gConfig.buttonB);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        const int deck = ShownDeck(menu);
        // Keys are tried in a fixed order and the first match returns, so B wins over a direction
        // or A pressed in the same frame.
        if (in.pressed & buttonB) {
            Play(gSoundBank.cancelSound);
            menu.deckState = PAUSE_MENU_STATE_TAB_BAR;
            return LoopStep::Exit;
        }
        if (in.pressed & PAD_RIGHT) {
            Play(gSoundBank.cursorSound);
            menu.deckShown = static_cast<uint8_t>((deck + 1) % DECK_COUNT);
            return LoopStep::Exit;
        }
        if (in.pressed & PAD_LEFT) {
            Play(gSoundBank.cursorSound);
            // Adding DECK_COUNT - 1 steps back without going negative: from deck 0, (0 + 3) % 4 =
            // 3.
            menu.deckShown = static_cast<uint8_t>((deck + DECK_COUNT - 1) % DECK_COUNT);
            return LoopStep::Exit;
        }
        if (in.pressed & buttonA) {
            Play(gSoundBank.confirmSound);
            menu.deckState = PAUSE_MENU_STATE_SECOND_PAGE;
            gPlayerState.chosenDeck = static_cast<uint8_t>(deck);
            return LoopStep::Exit;
        }
        gMenuResources.DrawTabBar(menu.tab);
        DrawDeckOverview(menu);
        gMenuResources.DrawMenuCursor(CHOICE_CURSOR_X + CHOICE_CURSOR_PITCH * deck, CHOICE_CURSOR_Y);
        return LoopStep::Next;
    });
}

void RunDeckEdit(PauseMenu& menu) {
    const uint32_t buttonB = static_cast<uint32_t>(gConfig.buttonB);
    // The deck is fixed for the whole edit; the list cursor starts afresh at each entry.
    const int d = ShownDeck(menu);
    ListCursor cursor;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        PlayerState& p = gPlayerState;
        const MenuResources& r = gMenuResources;
        if (in.pressed & buttonB) {
            Play(gSoundBank.cancelSound);
            menu.deckState = PAUSE_MENU_STATE_PAGE;
            return LoopStep::Exit;
        }
        if (in.pressed & PAD_UP) {
            Play(gSoundBank.cursorSound);
            MoveListCursorUp(cursor, DECK_EDIT_CARDS, DECK_ROWS_SHOWN);
        }
        if (in.pressed & PAD_DOWN) {
            Play(gSoundBank.cursorSound);
            MoveListCursorDown(cursor, DECK_EDIT_CARDS, DECK_ROWS_SHOWN);
        }
        // Read after the moves, so a card added or taken in the same frame is the one the cursor
        // has just reached. Its id is b + 1.
        const int b = cursor.position;
        // The change itself happens while the sound is being chosen: the returned bool tells a
        // done change from a refused one.
        if (in.pressed & PAD_RIGHT) Play(AddCardToDeck(p, d, b + 1) ? gSoundBank.cursorSound : gSoundBank.refusalSound);
        if (in.pressed & PAD_LEFT)
            Play(TakeCardFromDeck(p, d, b + 1) ? gSoundBank.cursorSound : gSoundBank.refusalSound);

        r.DrawTabBar(menu.tab);
        r.DrawDeckMoods(d);
        r.DrawDeckCards(d);
        // Picture and explanation stay hidden for a card not owned, in step with the hidden name
        // in the list.
        if (p.ownedCards[b] >= 1) {
            r.DrawCardPicture(b);
            r.DrawExplanationBox(menu.cardLines[b][0], menu.cardLines[b][1]);
        }
        // The cursor's row is its distance from the top of the window: position 7 with top 5 gives
        // y = 134 + 20 * 2 = 174.
        r.DrawMenuCursor(EDIT_CURSOR_X, EDIT_CURSOR_Y + ROW_PITCH * (b - cursor.top));
        DrawTexts(DeckCardRows(p, d, cursor.top + 1));
        DrawTexts({DeckRoomText(p, d)});
        return LoopStep::Next;
    });
}

}  // namespace

// Runs one state per call and returns 1 once that state is CLOSE, otherwise 0. When the message
// pump reports an end, it returns 0 and leaves the state as it was.
uint8_t RunDeckTab(PauseMenu& menu) {
    if (PumpWindowMessages() != 0) return 0;
    switch (menu.deckState) {
    case PAUSE_MENU_STATE_TAB_BAR:
        RunDeckTabBar(menu);
        break;
    case PAUSE_MENU_STATE_PAGE:
        RunDeckChoice(menu);
        break;
    case PAUSE_MENU_STATE_SECOND_PAGE:
        RunDeckEdit(menu);
        break;
    case PAUSE_MENU_STATE_CLOSE:
        break;
    // An unknown state falls back to the tab bar, which the next call then runs.
    default:
        menu.deckState = PAUSE_MENU_STATE_TAB_BAR;
        break;
    }
    return menu.deckState == PAUSE_MENU_STATE_CLOSE;
}

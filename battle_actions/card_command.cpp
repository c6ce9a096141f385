// Command D: the leftmost card of the hand is played.  The card pays its
// gauge cost with cards from the left of the hand (a dear card discards
// the ones after it), and its effect decides what happens to the turn.  A
// card the player backs out of inside its effect gives the cards and the
// gauge back as they were.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "battle/battle_hud.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/card_effects.h"
#include "battle_actions/player_commands.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// What a card needs before it is played, and whether the command shows its
// name first (the other cards present themselves in their effects).
struct CardRule {
    uint8_t gaugeCost;
    bool needsSpirit;   // as much spirit as the gauge cost; the effect pays it
    bool showsName;
};
// By card id; id 0 is no card.
constexpr CardRule CARD_RULES[CARD_ID_COUNT + 1] = {
    {1, false, false},   // 0
    {1, true, false},    // 1
    {1, true, true},     // 2
    {1, true, false},    // 3
    {1, true, true},     // 4
    {1, true, false},    // 5
    {1, true, false},    // 6
    {1, false, true},    // 7
    {1, false, true},    // 8
    {1, false, true},    // 9
    {1, false, true},    // 10
    {1, false, true},    // 11
    {1, false, false},   // 12
    {1, false, true},    // 13
    {1, false, true},    // 14
    {1, false, true},    // 15
    {1, false, true},    // 16
    {2, true, false},    // 17
    {3, true, true},     // 18
    {3, true, false},    // 19
    {4, true, false},    // 20
    {5, true, false},    // 21
    {5, true, false},    // 22
    {5, true, false},    // 23
    {1, true, false},    // 24
    {1, true, false},    // 25
};

// The card that blocks itself for the rest of the turn once played.
constexpr uint8_t GAUGE_BOOST_CARD = 13;
// The card whose effect takes the hand itself: the command pays nothing.
constexpr uint8_t REDRAW_CARD = 9;
constexpr int CARD_CANCELLED = -1;

// The name slides in from the left in 10 frames and rests for 40.
constexpr int NAME_FRAMES = 50;
constexpr int NAME_START_X = -180;
constexpr int NAME_STEP_X = 20;
constexpr int NAME_REST_X = 20;
constexpr int NAME_Y = 80;
constexpr int CARD_PLAYER_POSE = PLAYER_FRAMES_CARD;

constexpr int HAND_SLOTS = static_cast<int>(CARD_GAUGE_MAX);

void Refuse() { PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1); }

// Hand slots filled: the whole part of the gauge.
int CardsInHand() { return std::clamp(static_cast<int>(gPlayerState.cardGauge), 0, HAND_SLOTS); }

void ShowCardName(uint8_t card) {
    const std::string& name = gPlayerState.cardNames[card];
    PlaySoundFile(".\\SE\\UseItem.wav");
    RunTimedLoop(NAME_FRAMES, [&](int n) {
        DrawBattleBackground();
        DrawPlayerSprite(CARD_PLAYER_POSE);
        DrawEnemies();
        DrawPartnerSprite(0);
        DrawTextWithFont(std::min(NAME_START_X + NAME_STEP_X * n, NAME_REST_X), NAME_Y, name.c_str(),
                         MakeColor(150, 150, 255), gView.spellFont);
        DrawBattleOverlay();
    });
}

// The leftmost card leaves: the others move one slot left.
void PayOneCard() {
    PlayerState& p = gPlayerState;
    const int n = CardsInHand();
    for (int slot = 1; slot < n; ++slot) p.hand[slot] = p.hand[slot + 1];
    if (n >= 1) p.hand[n] = 0;
    p.cardGauge -= 1;
}

// A cancel comes before the effect has paid, drawn or moved anything, so
// the hand as it was and the gauge points paid are all there is to give
// back.  (Pushing the paid cards back in one at a time, each push moving
// the whole hand one slot right, would copy the first card over the
// second for a cost of three or more.)
void GiveCardsBack(int cost, const uint8_t (&before)[HAND_SLOTS + 1]) {
    PlayerState& p = gPlayerState;
    p.cardGauge += cost;
    std::copy(std::begin(before), std::end(before), std::begin(p.hand));
}

}  // namespace

void RunCardCommand() {
    PlayerState& p = gPlayerState;
    const uint8_t card = p.hand[1];
    p.cardInUse = static_cast<int8_t>(card);
    uint8_t before[HAND_SLOTS + 1] = {};
    static_assert(sizeof before == sizeof p.hand);
    std::copy(std::begin(p.hand), std::end(p.hand), std::begin(before));

    // A card without an effect (the ids past the table) is refused like any
    // card the player cannot afford.
    const CardEffect effect = CardEffectFor(card);
    if (!effect) return Refuse();
    const CardRule& rule = CARD_RULES[card];
    const int cost = rule.gaugeCost;
    if ((card == GAUGE_BOOST_CARD && gGaugeCardUsed) || p.cardGauge < cost ||
        (rule.needsSpirit && p.spiritPower < cost))
        return Refuse();

    if (rule.showsName) ShowCardName(card);

    const bool pays = card != REDRAW_CARD;
    if (pays)
        for (int k = 0; k < cost; ++k) PayOneCard();

    if (effect() != CARD_CANCELLED) return;
    if (pays) GiveCardsBack(cost, before);
    gBattlePhase = BATTLE_PHASE_PLAYER;
}

// The card table, and the cards that need no action command: the counter
// stances, the stone pillar, the recoveries, the redraw, the statuses the
// player gives himself and the counters that build up over a battle.
#include "battle/card_effects.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "battle/battle_entry.h"
#include "battle/battle_hud.h"
#include "battle/battle_items.h"
#include "battle/battle_pieces.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/card_gauge.h"
#include "battle/statuses.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

const CardEffect CARD_EFFECT_TABLE[CARD_EFFECT_COUNT] = {
    CardRangeLaser,        // 1
    ArmCounterStance,      // 2
    CardMashStrike,        // 3
    ArmCounterStance,      // 4
    CardQuakeMeter,        // 5
    CardStonePillar,       // 6
    CardFullSpirit,        // 7
    CardHealPercent,       // 8
    CardRedraw,            // 9
    CardGuardUp,           // 10
    CardSpiritRegenUp,     // 11
    CardArmourBreak,       // 12
    CardGaugeBoost,        // 13
    CardWideGraze,         // 14
    CardReckless,          // 15
    CardIronWall,          // 16
    CardButtonMashSpell,   // 17
    ArmCounterStance,      // 18
    CardMashSpell,         // 19
    CardSlashSpell,        // 20
    CardFinaleSpell,       // 21
};

CardEffect CardEffectFor(int id) {
    if (id < 1 || id > CARD_EFFECT_COUNT) return nullptr;
    return CARD_EFFECT_TABLE[id - 1];
}

namespace {

constexpr int CARD_PLAYED = 0;
constexpr int CARD_CANCELLED = -1;

// The player's spirit discount gives this much back of every spirit cost.
constexpr double SPIRIT_DISCOUNT = 0.5;

// The stance each stance card arms and the spirit it takes.
struct StanceCard {
    uint8_t card;
    uint8_t stance;
    double spirit;
};
constexpr StanceCard STANCE_CARDS[] = {
    {2, 1, 1},
    {4, 2, 1},
    {18, 4, 3},
};

// The stone pillar falls from above the screen onto the player.
constexpr double PILLAR_START_Y = -300;
constexpr double PILLAR_FALL_STEP = 15;
// It lands once it is this far above the player's point.
constexpr double PILLAR_LANDING_ABOVE = 16;
// A fall from the start onto the lowest point of the screen takes about 50
// frames; no fall lasts longer than this.
constexpr int PILLAR_FALL_FRAME_CAP = 120;
constexpr int PILLAR_PLAYER_POSE_ROW = 9;
constexpr int PILLAR_DURABILITY_VALUE = 5;   // gSkillCardValues entry

constexpr double HEAL_SHARE = 0.3;

constexpr int8_t STATUS_CARD_TURNS = 3;
constexpr int GRAZE_WINDOW_GAIN = 30;
constexpr int IRON_WALL_DEFENCE = 100;
// Iron wall comes on the third play of card 16 in a battle.
constexpr int IRON_WALL_PLAYS = 3;

// Spirit regained per turn rises by this at each of the first plays of
// card 11 in a battle.
constexpr double SPIRIT_REGEN_STEP = 0.25;
constexpr int SPIRIT_REGEN_PLAYS = 4;

// Card 13 is eight gauge steps: two cards' worth.
constexpr int GAUGE_BOOST_STEPS = 8;

void TakeSpirit(double amount) {
    PlayerState& p = gPlayerState;
    p.spiritPower -= amount;
    if (gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT]) p.spiritPower += SPIRIT_DISCOUNT;
}

// Gives the player `id` for STATUS_CARD_TURNS turns.  True when the status
// is new; one already held only has its turns renewed.
bool GiveOrRenewPlayerStatus(StatusId id) {
    PlayerState& p = gPlayerState;
    if (const std::optional<size_t> held = PlayerStatusIndex(id)) {
        p.statuses[*held].turns = STATUS_CARD_TURNS;
        return false;
    }
    p.statuses.push_back({id, STATUS_CARD_TURNS});
    return true;
}

int HandSlotsHeld() {
    return std::clamp(static_cast<int>(static_cast<float>(gPlayerState.cardGauge)), 0,
                      static_cast<int>(CARD_GAUGE_MAX));
}

}  // namespace

int ArmCounterStance() {
    PlayerState& p = gPlayerState;
    const auto card = std::find_if(std::begin(STANCE_CARDS), std::end(STANCE_CARDS),
                                   [&](const StanceCard& s) { return s.card == p.cardInUse; });
    // Only the stance cards arm a stance; any other card in use plays
    // nothing and is given back.
    if (card == std::end(STANCE_CARDS)) return CARD_CANCELLED;
    p.counterStance = card->stance;
    TakeSpirit(card->spirit);
    HandOverAfterPlayer();
    return CARD_PLAYED;
}

int CardStonePillar() {
    PlayerState& p = gPlayerState;
    gBattlePhase = BATTLE_PHASE_ACTING;
    double y = PILLAR_START_Y;
    int frames = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput&) {
        y += PILLAR_FALL_STEP;
        if (y > p.y - PILLAR_LANDING_ABOVE) {
            PlaySoundFile(".\\SE\\Quake.wav");
            return LoopStep::Exit;
        }
        // A player placed far below the screen still gets his pillar.
        if (++frames > PILLAR_FALL_FRAME_CAP) return LoopStep::Exit;
        DrawBattleBackground();
        DrawEnemies();
        DrawPartnerSprite(0);
        DrawBattlePlayerPose(PILLAR_PLAYER_POSE_ROW, 0);
        DrawPillar(static_cast<float>(p.x), static_cast<float>(y), false);
        DrawBattleOverlay();
        return LoopStep::Next;
    });
    gPillarDurability = static_cast<int>(gSkillCardValues[PILLAR_DURABILITY_VALUE]);
    gPillarUp = 1;
    HandOverAfterPlayer();
    return CARD_PLAYED;
}

int CardFullSpirit() {
    RestoreSpirit(static_cast<int16_t>(gPlayerState.maxSpiritPower), 0);
    return CARD_PLAYED;
}

int CardHealPercent() {
    const PlayerState& p = gPlayerState;
    HealPlayer(static_cast<int16_t>(p.maxHp * HEAL_SHARE));
    HandOverAfterPlayer();
    return CARD_PLAYED;
}

int CardRedraw() {
    PlayerState& p = gPlayerState;
    // The card command took nothing for this card: the whole hand, this
    // card too, goes to the back of the pile.
    const float gauge = static_cast<float>(p.cardGauge);
    const int held = HandSlotsHeld();
    for (int slot = 1; slot <= held; ++slot) {
        p.drawPile.push_back(p.hand[slot]);
        p.hand[slot] = 0;
    }
    p.cardGauge = 0;

    std::vector<uint8_t> pile(p.drawPile.begin(), p.drawPile.end());
    const int size = static_cast<int>(pile.size());
    for (int k = 0; k < size; ++k) {
        const int a = RandomUpTo(size - 1);
        const int b = RandomUpTo(size - 1);
        std::swap(pile[static_cast<size_t>(a)], pile[static_cast<size_t>(b)]);
    }
    p.drawPile.assign(pile.begin(), pile.end());

    // The gauge fills back to where it was, drawing the new hand.
    const int steps = static_cast<int>(gauge / static_cast<float>(CARD_GAUGE_STEP));
    for (int k = 0; k < steps; ++k) AddCardGauge();
    return CARD_PLAYED;
}

int CardGuardUp() {
    PlayerState& p = gPlayerState;
    if (const std::optional<size_t> broken = PlayerStatusIndex(STATUS_ARMOUR_BREAK)) {
        p.statuses.erase(p.statuses.begin() + static_cast<std::ptrdiff_t>(*broken));
        p.defence = p.baseDefence;
    }
    if (GiveOrRenewPlayerStatus(STATUS_GUARD_UP)) {
        p.defence += 1;
        p.defenceBonus += 1;
    }
    return CARD_PLAYED;
}

int CardSpiritRegenUp() {
    if (gSpiritCardUses < SPIRIT_REGEN_PLAYS) {
        gPlayerState.spiritRegen += SPIRIT_REGEN_STEP;
        gSpiritCardUses += 1;
    }
    return CARD_PLAYED;
}

int CardGaugeBoost() {
    for (int k = 0; k < GAUGE_BOOST_STEPS; ++k) AddCardGauge();
    gGaugeCardUsed = 1;
    return CARD_PLAYED;
}

int CardWideGraze() {
    if (GiveOrRenewPlayerStatus(STATUS_WIDE_GRAZE)) gPlayerState.grazeWindow += GRAZE_WINDOW_GAIN;
    return CARD_PLAYED;
}

int CardReckless() {
    PlayerState& p = gPlayerState;
    if (GiveOrRenewPlayerStatus(STATUS_RECKLESS)) {
        p.attackBuffCount += 1;
        p.attackBonus += 1;
        p.defence -= 1;
        p.defenceBonus -= 1;
    }
    return CARD_PLAYED;
}

int CardIronWall() {
    PlayerState& p = gPlayerState;
    gIronWallCardUses += 1;
    if (gIronWallCardUses < IRON_WALL_PLAYS) return CARD_PLAYED;
    // A wall already up is only renewed, and the count keeps building.
    if (GiveOrRenewPlayerStatus(STATUS_IRON_WALL)) {
        p.defence += IRON_WALL_DEFENCE;
        gIronWallCardUses = 0;
    }
    return CARD_PLAYED;
}

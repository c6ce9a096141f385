// Every card of the deck, played through the card command by a player who
// taps A (confirming targets, fixing meters, mashing) against two enemies of
// defence 1 at skill level 4: each is played, does what it is for, and leaves the hand and
// the gauge agreeing on how many cards are held.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "battle/battle_types.h"
#include "battle/statuses.h"
#include "battle_actions/player_commands.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr uint32_t PAD_A = 16;   // the default A
constexpr int TAP_EVERY = 4;
// The longest card (the mashed columns) takes some 400 frames.
constexpr int FRAME_CAP = 1500;
constexpr int16_t ENEMY_HP = 40;

int EnemyHp() { return gEnemies[0].hp + gEnemies[1].hp; }

int HandCount() {
    int n = 0;
    for (int slot = 1; slot <= 5; ++slot) n += gPlayerState.hand[slot] != 0;
    return n;
}

class CardDeck : public BattleTest {};

TEST_F(CardDeck, EveryCardIsPlayedAndDoesWhatItIsFor) {
    const PlayerState& p = gPlayerState;
    using Check = std::function<bool()>;
    const auto hurt = [] { return EnemyHp() < 2 * ENEMY_HP; };
    const auto playerHas = [](StatusId id) { return [id] { return PlayerHasStatus(id); }; };
    struct Case {
        int card;
        Check done;
    } cases[] = {
        {1, hurt},
        {2, [&] { return p.counterStance == 1; }},
        {3, hurt},
        {4, [&] { return p.counterStance == 2; }},
        {5, hurt},
        {6, [] { return gPillarUp != 0 && gPillarDurability > 0; }},
        {7, [&] { return p.spiritPower == p.maxSpiritPower; }},
        {8, [&] { return p.hp > 1; }},
        {9, [] { return HandCount() > 0; }},
        {10, playerHas(STATUS_GUARD_UP)},
        {11, [&] { return p.spiritRegen == 0.25; }},
        {12, [] { return EnemyHasStatus(0, STATUS_ARMOUR_BREAK) || EnemyHasStatus(1, STATUS_ARMOUR_BREAK); }},
        {13, [] { return gGaugeCardUsed != 0; }},
        {14, playerHas(STATUS_WIDE_GRAZE)},
        {15, playerHas(STATUS_RECKLESS)},
        {16, [] { return gIronWallCardUses == 1; }},
        {17, hurt},
        {18, [&] { return p.counterStance == 4; }},
        {19, hurt},
        {20, playerHas(STATUS_HALF_DAMAGE)},
        {21, hurt},
    };
    SetScriptedPad([] { return GetFlipCount() % TAP_EVERY == 0 ? PAD_A : 0u; });
    for (const Case& c : cases) {
        SCOPED_TRACE("card " + std::to_string(c.card));
        ResetBattleState();
        PlaceEnemy(0, 0, 400, 330, ENEMY_HP);
        PlaceEnemy(1, 0, 480, 330, ENEMY_HP);
        gEnemies[0].defence = gEnemies[1].defence = 1;
        gPartnerActsFirst = 1;
        PlayerState& player = gPlayerState;
        player.statuses.clear();
        player.hp = 1;
        player.spiritPower = player.maxSpiritPower = 9;
        player.spiritRegen = 0;
        player.counterStance = 0;
        player.commandRepeat = 0;
        player.x = player.homeX = 140;
        player.y = player.homeY = 314;
        // Skill level 4: every striking card beats defence 1 (the mashed
        // strike's 0.4 + 0.2 a level first passes it there).
        player.skillLevel = 4;
        UpdateSkillCardValues();
        player.vx = 0;
        // A full hand led by the card; a pile to draw from for the cards
        // that fill the gauge.
        player.hand[1] = static_cast<uint8_t>(c.card);
        for (int slot = 2; slot <= 5; ++slot) player.hand[slot] = 7;
        player.cardGauge = 5;
        player.drawPile.assign(8, 8);
        SeedRandom(static_cast<uint32_t>(c.card));
        gBattlePhase = BATTLE_PHASE_PLAYER;
        const int start = game_.Frame();
        game_.CloseAtFrame(start + FRAME_CAP);

        RunCardCommand();

        ASSERT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
        EXPECT_EQ(player.cardInUse, c.card);
        EXPECT_TRUE(c.done()) << "the card did what it is for";
        EXPECT_GE(player.cardGauge, 0);
        EXPECT_LE(player.cardGauge, 5);
        EXPECT_EQ(HandCount(), static_cast<int>(player.cardGauge)) << "one card a whole gauge point";
        EXPECT_EQ(player.x, player.homeX) << "the player is back home";
        EXPECT_NE(gBattlePhase, BATTLE_PHASE_ACTING);
    }
}

}  // namespace

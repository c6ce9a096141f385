// The spell cards: backing out, the per-enemy mashing of card 17 and its
// columns, card 19's strikes with and without the spell badge, card 20's
// half damage, and the great hammer's stages and targets.
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_types.h"
#include "battle/card_effects.h"
#include "battle/statuses.h"
#include "field/item_records.h"
#include "harness/card_fixture.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

class SpellCards : public CardTest {
protected:
    // A beaten enemy in `slot`, hidden as a beaten one is.
    static void PlaceBeaten(int slot, float x) {
        PlaceEnemy(slot, 0, x, 330, 0);
        gEnemies[slot].alive = 0;
        gEnemies[slot].defeatShown = 1;
        ++gDefeatedCount;
    }
};

TEST_F(SpellCards, BackingOutOfTheTargetPaysNothingAndDrawsNoMore) {
    struct Case {
        int8_t card;
        CardEffect effect;
    } cases[] = {{17, CardButtonMashSpell}, {19, CardMashSpell}, {20, CardSlashSpell}, {21, CardFinaleSpell}};
    for (const Case& c : cases) {
        StartRow(100);
        PlaceEnemy(0, 0, 540, 330, 10);
        ScriptPresses({{1, BUTTON_B}});
        const int start = game_.Frame();
        EXPECT_EQ(Play(c.card, c.effect), -1) << "card " << int{c.card};
        EXPECT_EQ(game_.Frame() - start, 1) << "card " << int{c.card} << ": only the target choice was shown";
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER) << "card " << int{c.card};
        EXPECT_EQ(gPlayerState.spiritPower, SPIRIT) << "card " << int{c.card};
        EXPECT_EQ(gEnemies[0].hp, 10) << "card " << int{c.card};
        EXPECT_EQ(gPlayerState.y, HOME_Y) << "card " << int{c.card};
        EXPECT_TRUE(gPlayerState.statuses.empty()) << "card " << int{c.card};
    }
}

// The mashing lasts 80 frames for every living enemy; its frame i is the
// frame 1 + i from the start (it shares frame 1 with the confirm).  A
// column resolves to 1 + floor(w / 7.5) - defence with w the meter less 1;
// five a press, 60 at most.  Slots 0..3 answer to A..D; a fifth enemy
// (a boss's) has no button and its column rises with the meter at 1.
TEST_F(SpellCards, EveryEnemyHasAButtonToMashAndAColumnUnderIt) {
    const int16_t defences[5] = {0, 1, 1, 1, 0};
    std::vector<int> twelve;
    for (int i = 1; i <= 12; ++i) twelve.push_back(2 * i);
    struct Case {
        const char* what;
        int enemies;
        uint32_t button;
        std::vector<int> frames;
        std::vector<int16_t> hpAfter;
    } cases[] = {
        {"two enemies: B on mashing frames 2 and 159", 2, BUTTON_B, {2, 159}, {10 - 1, 10 - 1}},
        {"two enemies: frame 160 is past the mashing", 2, BUTTON_B, {2, 160}, {10 - 1, 10}},
        {"twelve presses fill the meter: 8 against defence 1", 2, BUTTON_B, twelve, {10 - 1, 10 - 7}},
        {"five enemies: D on frames 2 and 399", 5, BUTTON_D, {2, 399}, {10 - 1, 10, 10, 10 - 1, 10 - 1}},
    };
    for (const Case& c : cases) {
        StartRow(800);
        for (int s = 0; s < c.enemies; ++s) {
            PlaceEnemy(s, 0, static_cast<float>(220 + 80 * s), 330, 10);
            gEnemies[s].defence = defences[s];
        }
        std::vector<std::pair<int, uint32_t>> presses = {{1, BUTTON_A}};
        for (int f : c.frames) presses.push_back({1 + f, c.button});
        ScriptPresses(presses);
        EXPECT_EQ(Play(17, CardButtonMashSpell), 0) << c.what;
        for (int s = 0; s < c.enemies; ++s) EXPECT_EQ(gEnemies[s].hp, c.hpAfter[s]) << c.what << ", slot " << s;
        EXPECT_EQ(gPlayerState.spiritPower, SPIRIT - 2) << c.what;
        EXPECT_EQ(gPlayerState.y, HOME_Y) << c.what;
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY) << c.what;
    }
}

// Already in reach, the player waits out the 60 frames of the cut-in from
// the confirm on; A on every other frame then gives 74 fresh presses in
// the 150 frames of mashing.
TEST_F(SpellCards, TheMashSpellStrikesTwiceTheSkillAPressOrThriceWithTheSpellBadge) {
    struct Case {
        const char* what;
        bool badge;
        int16_t hpAfter;
    } cases[] = {
        {"without the badge: 2 x 1 against defence 1", false, 200 - 74},
        {"with badge 34: 3 x 1 against defence 1", true, 200 - 148},
    };
    for (const Case& c : cases) {
        StartRow(600);
        gSkillCardValues[3] = 1;
        gPlayerState.badges.clear();
        if (c.badge) {
            BadgeRecord badge;
            badge.id = 34;
            badge.equipped = 1;
            gPlayerState.badges.push_back(badge);
        }
        PlaceEnemy(0, 0, 540, 330, 200);
        gEnemies[0].defence = 1;
        gPlayerState.x = 540 - 70;
        std::vector<std::pair<int, uint32_t>> presses;
        for (int f = 1; f < 400; f += 2) presses.push_back({f, BUTTON_A});
        ScriptPresses(presses);
        EXPECT_EQ(Play(19, CardMashSpell), 0) << c.what;
        EXPECT_EQ(gEnemies[0].hp, c.hpAfter) << c.what;
        EXPECT_EQ(gPlayerState.spiritPower, SPIRIT - 3) << c.what;
        EXPECT_EQ(gPlayerState.x, HOME_X) << c.what;
        EXPECT_EQ(gPlayerState.y, HOME_Y) << c.what;
    }
    gPlayerState.badges.clear();
}

TEST_F(SpellCards, TheSlashSpellHalvesTheDamageForFiveTurnsAndRenewsItToFive) {
    struct Case {
        const char* what;
        std::vector<StatusEntry> before;
        std::vector<StatusEntry> after;
    } cases[] = {
        {"a new status", {{STATUS_GUARD_UP, 3}}, {{STATUS_GUARD_UP, 3}, {STATUS_HALF_DAMAGE, 5}}},
        {"renewed, not added", {{STATUS_HALF_DAMAGE, 2}, {STATUS_GUARD_UP, 3}},
         {{STATUS_HALF_DAMAGE, 5}, {STATUS_GUARD_UP, 3}}},
    };
    for (const Case& c : cases) {
        StartRow(300);
        PlaceEnemy(0, 0, 540, 330, 10);
        gPlayerState.statuses = c.before;
        ScriptPresses({{1, BUTTON_A}});
        EXPECT_EQ(Play(20, CardSlashSpell), 0) << c.what;
        ASSERT_EQ(gPlayerState.statuses.size(), c.after.size()) << c.what;
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(gPlayerState.statuses[i].id, c.after[i].id) << c.what << ", entry " << i;
            EXPECT_EQ(gPlayerState.statuses[i].turns, c.after[i].turns) << c.what << ", entry " << i;
        }
        EXPECT_EQ(gPlayerState.spiritPower, SPIRIT - 4) << c.what;
        EXPECT_EQ(gPlayerState.y, HOME_Y) << c.what;
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY) << c.what;
    }
}

// The great hammer's meter counts 6, 9, 12, ... on its frames 0, 1, 2, ...
// while it rises from 3; the marks of the three stages stand at 231, 234
// and 237.  Stage 1's frame k is the frame 1 + k from the start; a passed
// stage presents its pressed frame and 25 more, so stage 2's frame k is
// 27 + k1 + k, and stage 3's 53 + k1 + k2 + k.  Each stage passed adds 8
// to the blow (8 with none) and 0.25 to the hammer.  Slots 0 and 2 are
// beaten: the stages strike the first one, two or three living enemies
// (slots 1, 3, 4), with none passed the first living one when the turn
// had no default target.  The leap lands 360 x scale + 10 short of the
// aim, after a 180 px step back from home (x -40).
TEST_F(SpellCards, TheGreatHammerGrowsWithEveryStageAndStrikesTheFirstLivingEnemies) {
    struct Case {
        const char* what;
        std::vector<int> stageFrames;
        int16_t hp1, hp3, hp4;   // 100 each, defence 1
        double lowestX;
    } cases[] = {
        // Aim 300 - 80; landing 220 - 180 - 10 = 30, right of the step back.
        {"228 misses the first mark", {74}, 100 - 7, 100, 100, -40},
        // Aim (300 + 460) / 2 - 120 = 260; landing 260 - 270 - 10 = -20.
        {"231 passes the first, 231 misses the second", {75, 75}, 100 - 15, 100 - 15, 100, -40},
        // Aim (300 + 540) / 2 - 160 = 260; landing 260 - 360 - 10 = -110.
        {"234 passes the second, 234 misses the third", {75, 76, 76}, 100 - 23, 100 - 23, 100 - 23, -110},
        // Aim 390 - 160 x 1.25 = 190; landing 190 - 450 - 10 = -270.
        {"237 passes all three", {75, 76, 77}, 100 - 31, 100 - 31, 100 - 31, -270},
    };
    for (const Case& c : cases) {
        StartRow(900);
        PlaceBeaten(0, 220);
        PlaceEnemy(1, 0, 300, 330, 100);
        PlaceBeaten(2, 380);
        PlaceEnemy(3, 0, 460, 330, 100);
        PlaceEnemy(4, 0, 540, 330, 100);
        for (int s : {1, 3, 4}) gEnemies[s].defence = 1;
        gTarget = NO_TARGET;
        std::vector<std::pair<int, uint32_t>> presses = {{1, BUTTON_A}};
        const int offsets[3] = {1, 27, 53};
        int sum = 0;
        for (size_t i = 0; i < c.stageFrames.size(); ++i) {
            sum += c.stageFrames[i];
            presses.push_back({offsets[i] + sum, BUTTON_A});
        }
        ScriptPresses(presses);
        double lowest = 0, highest = 0;
        TrackPlayerX(850, lowest, highest);
        EXPECT_EQ(Play(21, CardFinaleSpell), 0) << c.what;
        EXPECT_EQ(gEnemies[1].hp, c.hp1) << c.what;
        EXPECT_EQ(gEnemies[3].hp, c.hp3) << c.what;
        EXPECT_EQ(gEnemies[4].hp, c.hp4) << c.what;
        EXPECT_EQ(gEnemies[0].hp, 0) << c.what << ": the beaten are not struck";
        EXPECT_EQ(gEnemies[2].hp, 0) << c.what << ": the beaten are not struck";
        EXPECT_NEAR(lowest, c.lowestX, 1e-6) << c.what;
        EXPECT_EQ(gPlayerState.spiritPower, SPIRIT) << c.what;
        EXPECT_EQ(gPlayerState.x, HOME_X) << c.what;
        EXPECT_EQ(gPlayerState.y, HOME_Y) << c.what;
        for (int s : {1, 3, 4}) EXPECT_EQ(gEnemies[s].y, 330) << c.what;
    }
}

}  // namespace

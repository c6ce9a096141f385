// Sorrel's actions: the lift brings only a flyer down and deals nothing,
// the blade's and the taunt's mash meters at the edges of their 100 frames
// and the twelfth press, and the buster spark's waves (right and wrong
// answers, each wave's own three seconds, one entry more after each
// completed wave) with the beam's damage they lead to.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/statuses.h"
#include "battle_actions/partner_skills.h"
#include "harness/partner_fixture.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B;
// The change of places back at the end of the partner's turn.
constexpr int SWAP = 5;

// A pad script counted from the call of an action: entry i is read while i
// frames have been presented.  The target choice is confirmed by A at
// CONFIRM (its first frame has to see the pad empty).
constexpr int CONFIRM = 1;
struct Script {
    std::vector<uint32_t> pads = std::vector<uint32_t>(CONFIRM + 1, 0u);
    Script() { pads[CONFIRM] = A; }
    void Press(int index, uint32_t mask) {
        if (static_cast<int>(pads.size()) < index + 2) pads.resize(static_cast<size_t>(index + 2), 0u);
        pads[static_cast<size_t>(index)] |= mask;
    }
};

// Fresh presses of `mask` (pad empty in between) at the mash frames
// first, first + 2, ... : `count` of them.  Mash frame f is read at
// CONFIRM + f.
Script Mashed(uint32_t mask, int first, int count) {
    Script s;
    for (int i = 0; i < count; ++i) s.Press(CONFIRM + first + 2 * i, mask);
    return s;
}

class SorrelActions : public PartnerSkillTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PartnerSkillTest::SetUp());
        StartSorrel();
    }
    void StartSorrel(int rank = 2) {
        StartRow(PARTNER_SORREL, rank);
        gPlayerState.drawPile = {7, 8};
        gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = 0;
    }
    void TearDown() override {
        gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = 0;
        PartnerSkillTest::TearDown();
    }
    static void SetDefence(int slot, int16_t defence) { gEnemies[slot].defence = gEnemies[slot].baseDefence = defence; }
    static int8_t TauntTurns(int slot) {
        for (const StatusEntry& s : gEnemies[slot].statuses)
            if (s.id == STATUS_TAUNTED) return s.turns;
        return 0;
    }
};

// ---------------------------------------------------------------------------
// The lift
// ---------------------------------------------------------------------------
TEST_F(SorrelActions, TheLiftBringsOnlyAFlyerDownAndDealsNothing) {
    struct Case {
        const char* name;
        Altitude before, after;
    };
    const Case cases[] = {
        {"a flyer is knocked down", ALTITUDE_HIGH_AIR, ALTITUDE_KNOCKED_DOWN},
        {"one knocked down already stays down", ALTITUDE_KNOCKED_DOWN, ALTITUDE_KNOCKED_DOWN},
        {"one on the ground stays there (it must not fly at the end of the turn)", ALTITUDE_GROUND,
         ALTITUDE_GROUND},
        {"one in low air stays there", ALTITUDE_LOW_AIR, ALTITUDE_LOW_AIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSorrel();
        gEnemies[0].altitude = c.before;
        const double spirit = gPlayerState.spiritPower, gauge = gPlayerState.cardGauge;
        Pads(Script().pads);
        const int start = game_.Frame();
        int8_t struck = 5;

        EXPECT_EQ(SorrelLiftAttack(&struck), PARTNER_ATTACK_CANCELLED) << "nothing follows the lift";

        EXPECT_EQ(gEnemies[0].altitude, c.after);
        EXPECT_EQ(game_.Frame() - start, CONFIRM + 20 + 40 + SWAP) << "20 frames raising, 40 after the knock";
        EXPECT_TRUE(Played(".\\SE\\Pachin.wav"));
        EXPECT_EQ(gEnemies[0].hp, 20);
        EXPECT_EQ(struck, 5);
        EXPECT_EQ(gPlayerState.spiritPower, spirit);
        EXPECT_EQ(gPlayerState.cardGauge, gauge) << "the lift adds nothing to the gauge";
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY) << "the lift hands the turn on itself";
    }

    // With two flyers the one already knocked down is the target.
    StartSorrel();
    gEnemies[0].altitude = ALTITUDE_HIGH_AIR;
    PlaceEnemy(1, 0, 480, 230, 20);
    gEnemies[1].altitude = ALTITUDE_HIGH_AIR;
    PlaceEnemy(2, 0, 420, 330, 20);
    gEnemies[2].altitude = ALTITUDE_KNOCKED_DOWN;
    Pads(Script().pads);
    int8_t struck = -1;
    SorrelLiftAttack(&struck);
    EXPECT_EQ(gEnemies[0].altitude, ALTITUDE_HIGH_AIR);
    EXPECT_EQ(gEnemies[1].altitude, ALTITUDE_HIGH_AIR);
}


// ---------------------------------------------------------------------------
// The hidden blade
// ---------------------------------------------------------------------------
TEST_F(SorrelActions, TheBladesTwelfthRightPressWithinItsHundredFramesAddsOne) {
    struct Case {
        const char* name;
        Script pads;
        int16_t damage;   // rank 2: 2 x 1.5 + 3 = 6, one more when full
    };
    Script heldFromTheConfirm = Mashed(PAD_RIGHT, 3, 11);
    heldFromTheConfirm.Press(CONFIRM, PAD_RIGHT);
    heldFromTheConfirm.Press(CONFIRM + 1, PAD_RIGHT);
    const Case cases[] = {
        {"no presses", Script(), 6},
        {"eleven presses (110)", Mashed(PAD_RIGHT, 1, 11), 6},
        {"twelve from the first frame that can see one", Mashed(PAD_RIGHT, 1, 12), 7},
        {"twelve, the last on frame 99", Mashed(PAD_RIGHT, 77, 12), 7},
        {"twelve, the last on frame 100, too late", Mashed(PAD_RIGHT, 78, 12), 6},
        {"a right held since the confirm is no press", heldFromTheConfirm, 6},
        {"fourteen stop at the top", Mashed(PAD_RIGHT, 1, 14), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSorrel();
        Pads(c.pads.pads);
        SorrelHiddenBladeSkill();
        EXPECT_EQ(gEnemies[0].hp, 20 - c.damage);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
    }
}

TEST_F(SorrelActions, TheBladeSlashesTheGroundAndLowAirByRankBadgesAndDefence) {
    struct Case {
        const char* name;
        int rank, badges;
        int16_t defence;
        bool full;
        int16_t damage;
        int16_t lowAirDamage;   // the same without defence
    };
    const Case cases[] = {
        {"rank 0, nothing mashed: the worst", 0, 0, 0, false, 3, 3},
        {"rank 0, full", 0, 0, 0, true, 4, 4},
        {"rank 1 cuts 1.5 down to 1", 1, 0, 0, false, 4, 4},
        {"rank 2, two badges, full: the best", 2, 2, 0, true, 9, 9},
        {"defence taken off before the cut", 1, 1, 2, false, 3, 5},
        {"defence above the damage: nothing", 0, 0, 5, false, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSorrel(c.rank);
        gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = static_cast<uint8_t>(c.badges);
        SetDefence(0, c.defence);
        PlaceEnemy(1, 0, 480, 318, 20);
        gEnemies[1].altitude = ALTITUDE_LOW_AIR;
        PlaceEnemy(2, 0, 420, 230, 20);
        gEnemies[2].altitude = ALTITUDE_HIGH_AIR;
        PlaceEnemy(3, 0, 360, 330, 20);
        gEnemies[3].altitude = ALTITUDE_KNOCKED_DOWN;
        Pads((c.full ? Mashed(PAD_RIGHT, 1, 12) : Script()).pads);

        SorrelHiddenBladeSkill();

        EXPECT_EQ(gEnemies[0].hp, 20 - c.damage) << "on the ground";
        EXPECT_EQ(gEnemies[1].hp, 20 - c.lowAirDamage) << "in low air, defence 0";
        EXPECT_EQ(gEnemies[2].hp, 20) << "high air is out of reach";
        EXPECT_EQ(gEnemies[3].hp, 20) << "the blade reaches altitudes 0 and 1 only";
        EXPECT_EQ(gPlayerState.spiritPower, 8.5);
        EXPECT_EQ(gPlayerState.cardGauge, 4.25);
        EXPECT_TRUE(Played(".\\SE\\HSlash.wav"));
        for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(gEnemies[slot].pose, 0) << slot;
    }
}

TEST_F(SorrelActions, BOnTheTargetChoiceBacksOutOfEveryActionWithNothingPaidOrDone) {
    for (PartnerSkill skill : {SorrelHiddenBladeSkill, SorrelTauntSkill, SorrelBusterSparkSpell, +[] {
             int8_t struck = 5;
             EXPECT_EQ(SorrelLiftAttack(&struck), PARTNER_ATTACK_CANCELLED);
             EXPECT_EQ(struck, 5);
         }}) {
        StartSorrel();
        gEnemies[0].altitude = ALTITUDE_HIGH_AIR;
        Pads({0, B});
        skill();
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
        EXPECT_EQ(gPlayerState.spiritPower, 10);
        EXPECT_EQ(gPlayerState.cardGauge, 4);
        EXPECT_EQ(gEnemies[0].hp, 20);
        EXPECT_EQ(gEnemies[0].altitude, ALTITUDE_HIGH_AIR);
        EXPECT_TRUE(gEnemies[0].statuses.empty());
    }
}

// ---------------------------------------------------------------------------
// The taunt
// ---------------------------------------------------------------------------
TEST_F(SorrelActions, TheTauntLastsThreeTurnsAfterTwelveDownPressesElseOne) {
    struct Case {
        const char* name;
        Script pads;
        int8_t turns;
    };
    const Case cases[] = {
        {"no presses", Script(), 1},
        {"eleven presses (110)", Mashed(PAD_DOWN, 1, 11), 1},
        {"twelve from the first frame that can see one", Mashed(PAD_DOWN, 1, 12), 3},
        {"twelve, the last on frame 99", Mashed(PAD_DOWN, 77, 12), 3},
        {"twelve, the last on frame 100, too late", Mashed(PAD_DOWN, 78, 12), 1},
        {"up is not down", Mashed(PAD_UP, 1, 12), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSorrel();
        SetDefence(0, 3);
        PlaceEnemy(1, 0, 480, 230, 20);
        gEnemies[1].altitude = ALTITUDE_HIGH_AIR;
        PlaceEnemy(2, 0, 420, 330, 20);
        gEnemies[2].alive = 0;
        Pads(c.pads.pads);

        SorrelTauntSkill();

        EXPECT_EQ(TauntTurns(0), c.turns);
        EXPECT_EQ(TauntTurns(1), c.turns) << "a flyer is taunted too";
        EXPECT_EQ(TauntTurns(2), 0) << "a beaten enemy is not";
        EXPECT_EQ(gEnemies[0].defence, 1) << "defence 2 lower";
        EXPECT_EQ(gEnemies[0].attackBonus, 2) << "attack 2 higher";
        EXPECT_EQ(gEnemies[1].defence, 0) << "not below 0";
        EXPECT_EQ(gEnemies[0].hp, 20);
        EXPECT_EQ(gPlayerState.spiritPower, 8.5);
        EXPECT_EQ(gPlayerState.cardGauge, 4) << "the taunt adds nothing to the gauge";
        EXPECT_TRUE(Played(".\\SE\\Angry.wav"));
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
    }
}

// ---------------------------------------------------------------------------
// The buster spark
// ---------------------------------------------------------------------------
// What a roll of the wave's generator asks for.
constexpr uint32_t ENTRY_MASKS[] = {PAD_RIGHT, PAD_LEFT, PAD_UP, PAD_DOWN, BUTTON_A, BUTTON_B, BUTTON_C, BUTTON_D};
// Presses that answer a wave wrongly: anything but the entry's own.
uint32_t WrongFor(uint32_t mask) { return mask == PAD_LEFT ? PAD_RIGHT : PAD_LEFT; }

// The wave entries the generator gives after SeedRandom(seed).
std::vector<uint32_t> EntriesAfterSeed(uint32_t seed, int count) {
    SeedRandom(seed);
    std::vector<uint32_t> masks;
    for (int i = 0; i < count; ++i) masks.push_back(ENTRY_MASKS[RandomUpTo(7)]);
    return masks;
}

// The spell's course in frames from its call: the target choice is
// confirmed at CONFIRM, the wait for an empty pad takes one frame, and
// wave frame g of the first wave is read at FIRST_WAVE + g.  A wave that
// ends on its frame g has presented g + 1 frames (180 when its time runs
// out); a completed wave is followed by a charge-up, the last one by the
// cut-in and the dimmed charge-up, then the beam ticks on its first frame.
constexpr int FIRST_WAVE = CONFIRM + 1;
constexpr int WAVE_FRAMES = 180;
constexpr int CHARGE = 55, CUT_IN = 60;
constexpr uint32_t SEED_1 = 11, SEED_2 = 23;

// One wave as the test plays it: the first `right` entries answered from
// wave frame `first` on, every second frame, then optionally one wrong
// press two frames later.
struct WavePlay {
    int right;
    int first = 1;
    bool wrongAfter = false;
};

TEST_F(SorrelActions, TheSparksWavesGrowByOneAndEachCompletedOneLengthensTheBeam) {
    ASSERT_EQ(static_cast<uint32_t>(gConfig.buttonC), BUTTON_C);
    ASSERT_EQ(static_cast<uint32_t>(gConfig.buttonD), BUTTON_D);
    struct Case {
        const char* name;
        std::vector<WavePlay> waves;   // the last one played fails
        int16_t damage;                // 3 for each entry of the last wave
    };
    const Case cases[] = {
        {"two right, then a wrong one: the worst, a beam of three", {{2, 1, true}}, 9},
        {"the first wave's last answer on its frame 180 is too late", {{3, 176}}, 9},
        {"completed on frame 179 each, the second with four: the best", {{3, 175}, {4, 173}}, 15},
        {"the second wave asks for four, its fourth on its frame 180 is too late", {{3}, {4, 174}}, 12},
    };
    const std::vector<uint32_t> wave1 = EntriesAfterSeed(SEED_1, 3);
    const std::vector<uint32_t> wave2 = EntriesAfterSeed(SEED_2, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSorrel();
        // Defence 1 turns every tick into nothing.
        PlaceEnemy(1, 0, 480, 330, 20);
        SetDefence(1, 1);
        const int start = game_.Frame();
        Script s;
        int waveStart = FIRST_WAVE;   // the pad index of the wave's frame 0
        for (size_t w = 0; w < c.waves.size(); ++w) {
            const WavePlay& play = c.waves[w];
            const std::vector<uint32_t>& entries = w == 0 ? wave1 : wave2;
            // The entries come from a generator seeded just before the wave
            // is filled: after the wait's frame, or when the charge-up before
            // it (which rolls its sparks first) ends.
            game_.AtFrame(start + waveStart, [seed = w == 0 ? SEED_1 : SEED_2] { SeedRandom(seed); });
            int g = play.first;
            for (int i = 0; i < play.right; ++i, g += 2) s.Press(waveStart + g, entries[static_cast<size_t>(i)]);
            if (w + 1 < c.waves.size()) {
                waveStart += g - 2 + 1 + CHARGE;
                continue;
            }
            if (play.wrongAfter) s.Press(waveStart + g, WrongFor(entries[static_cast<size_t>(play.right)]));
            const int beam = waveStart + (play.wrongAfter ? g + 1 : WAVE_FRAMES) + CUT_IN + CHARGE;
            game_.AtFrame(start + beam + 1, [&] { EXPECT_TRUE(IsSoundPlaying(gSoundBank.noDamageSound)); });
        }
        Pads(s.pads);

        SorrelBusterSparkSpell();

        EXPECT_EQ(gEnemies[0].hp, 20 - c.damage);
        EXPECT_EQ(gEnemies[1].hp, 20);
        EXPECT_EQ(gPlayerState.spiritPower, 6);
        EXPECT_EQ(gPlayerState.cardGauge, 0);
        EXPECT_EQ(gPlayerState.hand[1], 0) << "four cards paid";
        EXPECT_TRUE(Played(".\\SE\\Spark.mp3"));
        EXPECT_EQ(gEnemies[0].pose, 0);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
    }
}

}  // namespace

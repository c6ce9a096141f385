// The enemy phase and the melee, played with a scripted pad against an
// enemy of the first kind (the standard leap); the guard and graze polls;
// and what a hit does to the player, the pillar and the partner.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/enemy_phase.h"
#include "battle/player_damage.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// The standard leap from x 280: a walk of 10 frames to x 200, a pause of
// 300 ms (18 frames of the test clock), then 28 frames of wind-up (the
// contact follows the last), 20 of follow-through.
constexpr float LEAP_HOME_X = 280;
constexpr float ENEMY_Y = 330;
constexpr int WALK_FRAMES = 10;
constexpr int PAUSE_FRAMES = 18;
constexpr int WINDUP_FRAMES = 28;
constexpr int LAST_WINDUP = WINDUP_FRAMES - 1;
// No melee of these takes longer.
constexpr int MELEE_FRAME_CAP = 200;

class EnemyPhase : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        ResetButtonEdgeDetector();
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 10;
        p.defence = p.baseDefence = 0;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.counterStance = 0;
        p.statuses.clear();
    }

    // A leaping enemy in `slot`, home at (x, ENEMY_Y), with melee 3.
    static EnemySlot& Leaper(int slot, float x = LEAP_HOME_X) {
        PlaceEnemy(slot, 0, x, ENEMY_Y);
        gEnemies[slot].melee = 3;
        return gEnemies[slot];
    }

    // A taps at these frames counted from now.
    void TapAAt(const std::vector<int>& frames) {
        const int base = game_.Frame();
        std::vector<uint32_t> pad;
        for (int f : frames) {
            if (static_cast<int>(pad.size()) <= base + f) pad.resize(static_cast<size_t>(base + f + 1), 0);
            pad[static_cast<size_t>(base + f)] = BUTTON_A;
        }
        game_.ScriptPad(pad);
    }

    // One melee of slot 0; the HP it cost.
    int MeleeCost() {
        const int hp = gPlayerState.hp;
        const int start = game_.Frame();
        gActingEnemy = 0;
        RunEnemyMelee();
        EXPECT_LT(game_.Frame() - start, MELEE_FRAME_CAP);
        return hp - gPlayerState.hp;
    }
};

TEST_F(EnemyPhase, TheMeleeTakesItsAttackLessTheDefenceAndAGuardOnTimeTakesOneMore) {
    struct Case {
        const char* what;
        int melee, attackBonus, defence;
        bool halfDamage;
        std::vector<int> taps;   // wind-up frames, 0 the first
        int cost;
    } cases[] = {
        {"unguarded", 3, 0, 0, false, {}, 3},
        {"the defence", 3, 0, 1, false, {}, 2},
        {"the attack bonus", 3, 1, 0, false, {}, 4},
        {"a guard on the contact frame", 3, 0, 0, false, {LAST_WINDUP}, 2},
        {"a guard 7 frames before the contact", 3, 0, 0, false, {LAST_WINDUP - 7}, 2},
        {"a guard 8 frames before the contact is too early", 3, 0, 0, false, {LAST_WINDUP - 8}, 3},
        {"a second press does not guard again", 3, 0, 0, false, {5, LAST_WINDUP - 2}, 3},
        {"a press before the wind-up does not count", 3, 0, 0, false, {-3}, 3},
        {"half damage halves the sum first", 7, 0, 1, true, {}, 2},
        {"half damage, the bonus inside the halving", 6, 1, 0, true, {}, 3},
        {"half damage, then the guard", 7, 0, 1, true, {LAST_WINDUP - 1}, 1},
        {"a defence above the attack never heals", 3, 0, 5, false, {}, 0},
        {"a guard against a hit of 1 leaves 0", 2, 0, 1, false, {LAST_WINDUP}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemySlot& e = Leaper(0);
        e.melee = c.melee;
        e.attackBonus = static_cast<int16_t>(c.attackBonus);
        gPlayerState.hp = 10;
        gPlayerState.defence = static_cast<int16_t>(c.defence);
        gPlayerState.statuses.clear();
        if (c.halfDamage) gPlayerState.statuses.push_back({STATUS_HALF_DAMAGE, 3});
        std::vector<int> taps;
        for (int t : c.taps) taps.push_back(WALK_FRAMES + PAUSE_FRAMES + t);
        TapAAt(taps);
        EXPECT_EQ(MeleeCost(), c.cost);
    }
}

TEST_F(EnemyPhase, TheLeaperWalksHomeAndStandsExactlyThere) {
    struct Case {
        const char* what;
        float homeX;
        int frames;
    } cases[] = {
        // 10 frames in, the pause, 28 + 20 of the attack, back from x 224
        // in 7 steps.
        {"from the left of home", LEAP_HOME_X, 10 + PAUSE_FRAMES + 28 + 20 + 7},
        // The bounce ends at x 224, right on its home: no step to take.
        {"the bounce ends on its home", 224, 3 + PAUSE_FRAMES + 28 + 20},
        // The bounce ends at x 218, past its home at 210.
        {"the bounce ends past its home", 210, 2 + PAUSE_FRAMES + 28 + 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemySlot& e = Leaper(0, c.homeX);
        gPlayerState.hp = 10;
        const int start = game_.Frame();
        gActingEnemy = 0;
        EXPECT_EQ(RunEnemyMelee(), 0);
        EXPECT_EQ(game_.Frame() - start, c.frames);
        EXPECT_EQ(e.x, c.homeX);
        EXPECT_EQ(e.y, ENEMY_Y);
        EXPECT_TRUE(std::isfinite(e.vy));
        EXPECT_EQ(gPlayerState.x, 140);
        EXPECT_EQ(gPlayerState.y, 314);
        EXPECT_EQ(gPlayerState.hp, 7);
    }
}

TEST_F(EnemyPhase, OnlyLivingEnemiesWithAWholeAttackAct) {
    // A kind without the melee's scripts, a C value without a C volley
    // (kind 59 has none), a beaten leaper and a kind that acts only through
    // its boss's phase: none acts, and none rolls for ever.
    PlaceEnemy(0, 1, 500, ENEMY_Y);
    gEnemies[0].melee = 3;
    PlaceEnemy(1, 59, 450, ENEMY_Y);
    gEnemies[1].cShotPower = 2;
    gEnemies[1].cShotHits = 3;
    Leaper(2, 400).alive = 0;
    PlaceEnemy(3, 11, 350, ENEMY_Y);
    gEnemies[3].melee = 3;
    gBattlePhase = BATTLE_PHASE_ENEMY;
    int start = game_.Frame();
    RunEnemyPhase();
    EXPECT_EQ(game_.Frame(), start);
    EXPECT_EQ(gPlayerState.hp, 10);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);

    // A leaper behind them does attack.
    Leaper(4);
    start = game_.Frame();
    RunEnemyPhase();
    EXPECT_EQ(gPlayerState.hp, 7);
    EXPECT_EQ(game_.Frame() - start, 10 + PAUSE_FRAMES + 28 + 20 + 7);
    EXPECT_EQ(gActingEnemy, 5);
}

TEST_F(EnemyPhase, HpReachingZeroLosesTheBattleAndEndsThePhase) {
    Leaper(0);
    Leaper(1, 320);
    gPlayerState.hp = 2;
    RunEnemyPhase();
    EXPECT_EQ(gPlayerState.hp, 0);
    EXPECT_EQ(gBattleLost, 1);
    // The second enemy never came to act.
    EXPECT_EQ(gActingEnemy, 0);
}

TEST_F(EnemyPhase, ThePhaseStaysWithTheEnemiesOnlyWhileNobodyCanAct) {
    struct Case {
        const char* what;
        bool asleep, pillar;
        int koTurns;
        BattlePhase phase;
    } cases[] = {
        {"anyone", false, false, 0, BATTLE_PHASE_PLAYER},
        {"the partner knocked out", false, false, 2, BATTLE_PHASE_PLAYER},
        {"the player asleep, the partner fit", true, false, 0, BATTLE_PHASE_PLAYER},
        {"asleep and knocked out", true, false, 2, BATTLE_PHASE_ENEMY},
        {"behind the pillar and knocked out", false, true, 1, BATTLE_PHASE_ENEMY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPlayerAsleep = c.asleep;
        gPillarUp = c.pillar;
        gPartnerKoTurns = static_cast<int16_t>(c.koTurns);
        gBattlePhase = BATTLE_PHASE_NONE;
        RunEnemyPhase();
        EXPECT_EQ(gBattlePhase, c.phase);
    }
}

// ---------------------------------------------------------------------------
// The guard and graze polls
// ---------------------------------------------------------------------------
TEST_F(EnemyPhase, GuardAndGrazeOpenOneNineFrameWindowPerAttack) {
    struct Case {
        const char* what;
        std::vector<int> aFrames;   // A held on these polls
        std::vector<int> timers;    // polls 0..15
    } cases[] = {
        {"a tap at poll 2, more taps later", {2, 6, 13}, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0}},
        {"held through the reset", {0, 1, 2, 3}, std::vector<int>(16, 0)},
        {"held from poll 4", {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int routine = 0; routine < 2; ++routine) {
            SCOPED_TRACE(std::string(c.what) + (routine == 0 ? " (guard)" : " (graze)"));
            const int base = game_.Frame();
            std::vector<uint32_t> pad(static_cast<size_t>(base + 16), 0);
            for (int f : c.aFrames) pad[static_cast<size_t>(base + f)] = BUTTON_A;
            game_.ScriptPad(pad);
            std::vector<int> timers;
            for (int poll = 0; poll < 16; ++poll) {
                uint8_t countered = 0;
                timers.push_back(routine == 0 ? PollGuardKey(poll == 0, countered) : PollGrazeKey(poll == 0));
                EXPECT_EQ(countered, 0);
                FlipScreen();
            }
            EXPECT_EQ(timers, c.timers);
        }
    }
}

TEST_F(EnemyPhase, AnArmedStanceAnswersTheGuardPressUnlessBlind) {
    for (const bool blind : {false, true}) {
        SCOPED_TRACE(blind ? "blind" : "seeing");
        EnemySlot& e = Leaper(0);
        e.charged = 1;
        gActingEnemy = 0;
        gBlind = blind;
        gPlayerState.counterStance = 3;
        const int base = game_.Frame();
        std::vector<uint32_t> pad(static_cast<size_t>(base + 3), 0);
        pad[static_cast<size_t>(base + 1)] = BUTTON_A;
        game_.ScriptPad(pad);
        uint8_t countered = 0;
        EXPECT_EQ(PollGuardKey(true, countered), 0);
        FlipScreen();
        EXPECT_EQ(PollGuardKey(false, countered), blind ? 1 : -1);
        EXPECT_EQ(countered, blind ? 0 : 1);
        EXPECT_EQ(e.charged, blind ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------
// Hits on the player and the partner
// ---------------------------------------------------------------------------
struct Hit {
    float damage;
    PlayerHitType type = HIT_ORDINARY;
    int16_t guardTimer = 0;
    uint8_t dodged = 0;
};
struct HitResult {
    float damage = 0;
    uint8_t dodged = 0, rating = 0, hitShown = 0;
    int16_t guardResult = GUARD_NONE;
};

HitResult HitPlayer(const Hit& hit) {
    HitResult r;
    r.damage = hit.damage;
    r.dodged = hit.dodged;
    ApplyDamageToPlayer(r.damage, r.dodged, r.rating, hit.type, hit.guardTimer, r.hitShown, r.guardResult);
    return r;
}

// Holds a mended fault: a hit of negative damage would heal past the
// maximum; it takes nothing instead.
TEST_F(EnemyPhase, AHitTakesHpThePillarOrThePartnersTurnsAndNeverHeals) {
    struct Case {
        const char* what;
        Hit hit;
        int damageDown = 0;          // copies of the damage-down badge
        bool pillar = false, substitute = false;
        int durability = 0;
        int hp;                      // from 10
        int16_t guardResult;
        int durabilityAfter = 0;
        bool pillarAfter = false;
    } cases[] = {
        {"an ordinary hit", {3}, 0, false, false, 0, 7, GUARD_NONE},
        {"a fraction costs a whole point", {2.5f}, 0, false, false, 0, 7, GUARD_NONE},
        {"a guarded hit is marked", {3, HIT_ORDINARY, 4}, 0, false, false, 0, 7, GUARD_MADE},
        {"two damage-down badges take one point", {3, HIT_ORDINARY, 1}, 2, false, false, 0, 8, GUARD_MADE},
        {"damage down only on a guard", {3}, 1, false, false, 0, 7, GUARD_NONE},
        {"a negative hit does not heal", {-4}, 0, false, false, 0, 10, GUARD_NONE},
        {"nor an unguardable one", {-4, HIT_UNGUARDABLE}, 0, false, false, 0, 10, GUARD_NONE},
        {"an unguardable hit ignores the guard", {3, HIT_UNGUARDABLE, 4}, 0, false, false, 0, 7, GUARD_NONE},
        {"a dodge set by the caller spares it", {3, HIT_UNGUARDABLE, 0, 1}, 0, false, false, 0, 10, GUARD_NONE},
        {"HP stops at 0", {15}, 0, false, false, 0, 0, GUARD_NONE},
        {"the pillar takes it", {4}, 0, true, false, 10, 10, GUARD_NONE, 6, true},
        {"the pillar falls below 1", {4}, 0, true, false, 4, 10, GUARD_NONE, 0, false},
        {"a huge hit brings the pillar down", {300}, 0, true, false, 10, 10, GUARD_NONE, -290, false},
        {"the substitute spares the player", {4}, 0, false, true, 0, 10, GUARD_NONE, -4, false},
        {"a hit past the substitute", {4, HIT_PAST_SUBSTITUTE}, 0, false, true, 0, 6, GUARD_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPlayerState.hp = 10;
        gBadgeFlags[BADGE_FLAG_DAMAGE_DOWN] = static_cast<uint8_t>(c.damageDown);
        gPillarUp = c.pillar;
        gSubstitute = c.substitute;
        gPillarDurability = c.durability;
        const HitResult r = HitPlayer(c.hit);
        EXPECT_EQ(gPlayerState.hp, c.hp);
        EXPECT_EQ(r.guardResult, c.guardResult);
        EXPECT_EQ(r.rating, c.guardResult == GUARD_MADE ? RATING_NICE : 0);
        EXPECT_GE(r.damage, 0);
        EXPECT_EQ(gPillarDurability, c.durabilityAfter);
        EXPECT_EQ(gPillarUp, c.pillarAfter ? 1 : 0);
    }

    // A hit on the partner knocks it out for as many turns as it did, and
    // replaces an earlier knock-out, so a hit of 0 ends it.
    struct PartnerCase {
        float damage;
        bool unguardable;
        int koTurns;
    } partnerCases[] = {{0, false, 0}, {2.7f, false, 2}, {-3, true, 0}, {4, true, 4}};
    for (const PartnerCase& c : partnerCases) {
        SCOPED_TRACE(c.damage);
        gPartnerKoTurns = 3;
        float damage = c.damage;
        uint8_t dodged = 0, rating = 0, hitShown = 0;
        int16_t guardResult = GUARD_NONE;
        ApplyDamageToPartner(damage, dodged, rating, c.unguardable, 0, hitShown, guardResult);
        EXPECT_EQ(gPartnerKoTurns, c.koTurns);
    }
}

TEST_F(EnemyPhase, TheDodgeBadgesAnswerOnlyAGuard) {
    gPlayerState.maxHp = 10;
    for (const BadgeFlag badge : {BADGE_FLAG_PINCH_DODGE, BADGE_FLAG_LUCKY_DODGE}) {
        SCOPED_TRACE(badge);
        gBadgeFlags[BADGE_FLAG_PINCH_DODGE] = gBadgeFlags[BADGE_FLAG_LUCKY_DODGE] = 0;
        gBadgeFlags[badge] = 1;
        for (const int16_t guardTimer : {0, 2}) {
            int dodges = 0;
            for (int i = 0; i < 200; ++i) {
                gPlayerState.hp = 3;   // in a pinch
                const HitResult r = HitPlayer({2, HIT_ORDINARY, guardTimer});
                if (r.rating == RATING_PERFECT_GUARD) {
                    ++dodges;
                    EXPECT_EQ(gPlayerState.hp, 3);
                } else {
                    EXPECT_EQ(gPlayerState.hp, 1);
                }
            }
            if (guardTimer == 0) {
                EXPECT_EQ(dodges, 0);
            } else {
                EXPECT_GT(dodges, 0);
                EXPECT_LT(dodges, 200);
            }
        }
    }
}

}  // namespace

// Lupine's attacks: the vacuum that swallows a doll (hidden, no kill
// counted) and the pose that calls the first free doll back; the edges at
// which the self-heal, the defence buff and the mist decline, and what each
// does when it acts; the poison spell's volley: its hits, the graze (and
// the mist that refuses it), the fields, the pillar, the purple field's two
// chances to evade, and what the spell leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_view.h"
#include "battle/statuses.h"
#include "battle_actions/boss_attacks.h"
#include "field/field_view.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int LUPINE_KIND = 47;
constexpr int DOLL_KIND = 48;
constexpr int LUPINE_SLOT = 3;
constexpr float LUPINE_X = 540, LUPINE_Y = 300;
// The generated doll: 64 x 64, on the ground, 6 HP; slot 0 stands at 317.
constexpr float DOLL_HOME_Y = 360 - 32;
constexpr float SLOT_0_HOME_X = 317;
constexpr int16_t LUPINE_MAX_HP = 120;
// No action of these tests takes longer.
constexpr int ACTION_FRAME_CAP = 800;

// One draw an action will make: RandomUpTo(top), accepted when `wanted`.
struct Draw {
    int top;
    std::function<bool(int)> wanted;
};
std::function<bool(int)> Between(int lo, int hi) {
    return [lo, hi](int r) { return r >= lo && r <= hi; };
}
std::function<bool(int)> Any() {
    return [](int) { return true; };
}

// Seeds the generator so that its next draws are accepted one by one.
void SeedForDraws(const std::vector<Draw>& draws) {
    for (uint32_t seed = 1; seed < 400000; ++seed) {
        SeedRandom(seed);
        bool all = true;
        for (const Draw& d : draws)
            if (!d.wanted(RandomUpTo(d.top))) {
                all = false;
                break;
            }
        if (all) {
            SeedRandom(seed);
            return;
        }
    }
    ADD_FAILURE() << "no seed gives the draws";
}

class LupineAttacks : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        // The world whose pictures hold Lupine and her dolls.
        gBattleView.FreeBattleGraphics();
        LoadStage(5, 1);
        gBattleView.LoadBattleGraphics();
        ResetButtonEdgeDetector();
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 40;
        p.defence = p.baseDefence = 1;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.counterStance = 0;
        p.grazeWindow = 30;
        p.statuses.clear();
        gBossState = BossState();
        gBossState.summonClock = game_.Clock() - 1000;
        LupineBattle("---");
    }

    // Dolls in slots 0..2 ('L' out at its place, '-' hidden) and Lupine in
    // slot 3, acting.
    static void LupineBattle(const std::string& dolls) {
        ResetBattleState();
        float x = SLOT_0_HOME_X;
        for (int slot = 0; slot < 3; ++slot, x += 84) {
            PlaceEnemy(slot, DOLL_KIND, x, DOLL_HOME_Y, 20);
            const bool out = dolls[static_cast<size_t>(slot)] == 'L';
            gEnemies[slot].alive = out;
            gEnemies[slot].defeatShown = !out;
        }
        PlaceEnemy(LUPINE_SLOT, LUPINE_KIND, LUPINE_X, LUPINE_Y, LUPINE_MAX_HP);
        EnemySlot& lupine = gEnemies[LUPINE_SLOT];
        lupine.defence = lupine.baseDefence = 3;
        lupine.cShotPower = 4;
        lupine.cShotHits = 4;
        gActingEnemy = LUPINE_SLOT;
    }

    static EnemySlot& Lupine() { return gEnemies[LUPINE_SLOT]; }

    // Runs `action` and returns the frames it took, failing past the cap.
    int FramesOf(const std::function<void()>& action) {
        const int start = game_.Frame();
        action();
        const int frames = game_.Frame() - start;
        EXPECT_LT(frames, ACTION_FRAME_CAP);
        return frames;
    }
};

// ---------------------------------------------------------------------------
// The vacuum and the pose
// ---------------------------------------------------------------------------
TEST_F(LupineAttacks, TheVacuumSwallowsTheDollHiddenWithNoKillAndSheKeepsAsSheWas) {
    LupineBattle("LL-");
    EnemySlot& doll = gEnemies[1];
    doll.x = doll.homeX = 400;
    doll.statuses = {{STATUS_POISON, 2}, {STATUS_ATTACK_UP, 3}};
    doll.attackBonus = 2;
    Lupine().hp = 100;
    const int handles = CountLiveHandles();

    // 30 frames of rising wind; the doll starts at 400 and speeds up by 1 a
    // frame (1 + 2 + ... + 16 = 136 px short of her 140, the 17th step
    // reaches her), so 16 pull frames are shown; 30 frames of dying wind.
    EXPECT_EQ(FramesOf([] { LupineVacuumAttack(1); }), 30 + 16 + 30);

    EXPECT_EQ(doll.alive, 0);
    EXPECT_EQ(doll.defeatShown, 1);
    EXPECT_TRUE(doll.statuses.empty());
    EXPECT_EQ(doll.attackBonus, 0);
    EXPECT_GE(doll.x, LUPINE_X);
    EXPECT_EQ(gDefeatedCount, 0);
    EXPECT_EQ(doll.countedDefeated, 0);
    // The other doll stays out; she gains nothing by herself (the action
    // the doll gives her is the phase's).
    EXPECT_EQ(gEnemies[0].alive, 1);
    EXPECT_EQ(Lupine().hp, 100);
    EXPECT_TRUE(Lupine().statuses.empty());
    EXPECT_EQ(Lupine().charged, 0);
    EXPECT_EQ(Lupine().x, LUPINE_X);
    EXPECT_EQ(CountLiveHandles(), handles);
}

TEST_F(LupineAttacks, TheVacuumLeavesAnythingButALivingDollAlone) {
    struct Case {
        const char* what;
        int8_t slot;
    } cases[] = {
        {"a hidden doll", 2}, {"her own slot", LUPINE_SLOT}, {"no slot", -1}, {"past the table", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LupineBattle("LL-");
        EXPECT_EQ(FramesOf([&] { LupineVacuumAttack(c.slot); }), 0);
        EXPECT_EQ(gEnemies[0].alive + gEnemies[1].alive + gEnemies[2].alive, 2);
        EXPECT_EQ(Lupine().alive, 1);
        EXPECT_EQ(gEnemies[2].defeatShown, 1);
    }
}

TEST_F(LupineAttacks, ThePoseCallsADollBackIntoTheFirstFreeSlot) {
    struct Case {
        const char* what;
        const char* dolls;
        int called;        // -1: nobody comes
        float homeX;
    } cases[] = {
        {"every doll swallowed: slot 0, at its fixed place", "---", 0, SLOT_0_HOME_X},
        // Right of slot 0's doll: 317 + 32 + 32 + 20.
        {"slot 0 out: slot 1, beside it", "L--", 1, 401},
        {"a gap is filled first", "L-L", 1, 401},
        {"four out: nobody comes", "LLL", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LupineBattle(c.dolls);
        gBossState.summonStep = 0;
        gBossState.summonClock = game_.Clock() - 1000;
        int result = 99;
        // 30 frames of her pose, then 30 that call for help.
        EXPECT_EQ(FramesOf([&] { result = LupineVacuumPose(); }), 60);
        EXPECT_EQ(result, BOSS_ACTION_DONE);
        int alive = 0;
        for (int slot = 0; slot < 3; ++slot) alive += gEnemies[slot].alive;
        const int before = static_cast<int>(std::count(c.dolls, c.dolls + 3, 'L'));
        EXPECT_EQ(alive, before + (c.called >= 0 ? 1 : 0));
        if (c.called < 0) continue;
        const EnemySlot& doll = gEnemies[c.called];
        EXPECT_EQ(gBossState.summonSlot, c.called);
        EXPECT_EQ(doll.kind, DOLL_KIND);
        EXPECT_EQ(doll.alive, 1);
        EXPECT_EQ(doll.defeatShown, 0);
        EXPECT_EQ(doll.hp, 6);
        EXPECT_EQ(doll.hp, doll.maxHp);
        EXPECT_TRUE(doll.statuses.empty());
        // The flight ended at home.
        EXPECT_EQ(doll.homeX, c.homeX);
        EXPECT_EQ(doll.x, c.homeX);
        EXPECT_EQ(doll.homeY, DOLL_HOME_Y);
        EXPECT_EQ(doll.y, DOLL_HOME_Y);
    }
}

// ---------------------------------------------------------------------------
// The self-heal, the defence buff and the mist
// ---------------------------------------------------------------------------
TEST_F(LupineAttacks, TheSelfHealWaitsTillSheIsTenDownAndThenHealsTenSixtyOneTimesIn101) {
    struct Case {
        const char* what;
        int16_t hp;
        std::vector<Draw> draws;
        int result;
        int16_t after;
    } cases[] = {
        {"exactly 10 down, a roll of 40 heals", 110, {{100, Between(40, 40)}}, BOSS_ACTION_DONE, 120},
        {"10 down, a roll of 39 declines", 110, {{100, Between(39, 39)}}, BOSS_ACTION_DECLINED, 110},
        {"9 down declines whatever the roll", 111, {{100, Between(40, 100)}}, BOSS_ACTION_DECLINED, 111},
        {"far down, ten more", 50, {{100, Between(40, 100)}}, BOSS_ACTION_DONE, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LupineBattle("---");
        Lupine().hp = c.hp;
        SeedForDraws(c.draws);
        int result = 99;
        const int frames = FramesOf([&] { result = LupineSelfHeal(); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Lupine().hp, c.after);
        EXPECT_EQ(frames > 0, c.result == BOSS_ACTION_DONE) << "a declined heal draws nothing";
    }
}

TEST_F(LupineAttacks, TheDefenceBuffRaisesHerDefenceByThreeForFiveTurnsAndCannotStack) {
    struct Case {
        const char* what;
        bool marked;
        std::vector<Draw> draws;
        int result;
    } cases[] = {
        {"a roll of 300 buffs", false, {{1000, Between(300, 300)}}, BOSS_ACTION_DONE},
        {"a roll of 299 declines", false, {{1000, Between(299, 299)}}, BOSS_ACTION_DECLINED},
        {"the running buff's marker declines whatever the roll", true, {{1000, Between(300, 1000)}},
         BOSS_ACTION_DECLINED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LupineBattle("---");
        if (c.marked) Lupine().statuses.push_back({STATUS_BARRIER, 2});
        const std::vector<StatusEntry> before = Lupine().statuses;
        SeedForDraws(c.draws);
        int result = 99;
        const int frames = FramesOf([&] { result = LupineDefenceBuff(); });
        EXPECT_EQ(result, c.result);
        if (c.result == BOSS_ACTION_DECLINED) {
            EXPECT_EQ(frames, 0);
            EXPECT_EQ(Lupine().defence, 3);
            EXPECT_EQ(Lupine().statuses.size(), before.size());
            continue;
        }
        EXPECT_GT(frames, 30);
        EXPECT_EQ(Lupine().defence, 6);
        EXPECT_EQ(Lupine().defenceBonus, 3);
        ASSERT_EQ(Lupine().statuses.size(), 2u);
        EXPECT_EQ(Lupine().statuses[0].id, STATUS_BARRIER);
        EXPECT_EQ(Lupine().statuses[0].turns, 5);
        EXPECT_EQ(Lupine().statuses[1].id, STATUS_DEFENCE_UP);
        EXPECT_EQ(Lupine().statuses[1].turns, 5);
        // A second try while it runs is refused.
        SeedForDraws({{1000, Between(300, 1000)}});
        EXPECT_EQ(LupineDefenceBuff(), BOSS_ACTION_DECLINED);
        EXPECT_EQ(Lupine().defence, 6);
    }
}

TEST_F(LupineAttacks, TheMistStopsTheGrazeForSixTurnsAndIsNeverCastOnAPlayerWhoCannotGraze) {
    struct Case {
        const char* what;
        bool misted;
        std::vector<Draw> draws;
        int result;
    } cases[] = {
        {"a roll of 5000 casts it", false, {{10000, Between(5000, 5000)}}, BOSS_ACTION_DONE},
        {"a roll of 4999 declines", false, {{10000, Between(4999, 4999)}}, BOSS_ACTION_DECLINED},
        {"a player in the mist already: declined whatever the roll", true, {{10000, Between(5000, 10000)}},
         BOSS_ACTION_DECLINED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPlayerState.statuses.clear();
        if (c.misted) gPlayerState.statuses.push_back({STATUS_NO_GRAZE, 2});
        SeedForDraws(c.draws);
        int result = 99;
        const int frames = FramesOf([&] { result = LupineMistAttack(); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(frames, c.result == BOSS_ACTION_DONE ? 90 : 0);
        ASSERT_EQ(gPlayerState.statuses.size(), c.misted || c.result == BOSS_ACTION_DONE ? 1u : 0u);
        if (!gPlayerState.statuses.empty()) {
            EXPECT_EQ(gPlayerState.statuses[0].id, STATUS_NO_GRAZE);
            EXPECT_EQ(gPlayerState.statuses[0].turns, c.misted ? 2 : 6);
        }
    }
}

TEST_F(LupineAttacks, TheMistShowsTheSetUpsThreePicturesInTurnSixFramesEachOverThePlayer) {
    constexpr uint32_t COLOURS[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int i = 0; i < 3; ++i) gBattleView.bossImages[BOSS_BARRIER_FIRST + i] = FlatPicture(60, 60, COLOURS[i]);
    // Frame f shows picture (f / 6) mod 3, at alpha 200 over the player:
    // its colour is the strongest at the player's centre.
    const int base = game_.Frame();
    std::vector<std::pair<int, uint32_t>> seen;
    for (int f : {0, 5, 6, 12, 18}) {
        game_.AtFrame(base + f + 1, [&seen, f] {
            seen.push_back({f, Rgb(ReadBackBufferPixel(static_cast<int>(gPlayerState.x),
                                                       static_cast<int>(gPlayerState.y)))});
        });
    }
    SeedForDraws({{10000, Between(5000, 10000)}});
    ASSERT_EQ(LupineMistAttack(), BOSS_ACTION_DONE);
    ASSERT_EQ(seen.size(), 5u);
    const int expected[] = {0, 0, 1, 2, 0};
    for (size_t k = 0; k < seen.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(seen[k].first));
        const uint32_t rgb = seen[k].second;
        const int channels[3] = {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                                 static_cast<int>(rgb & 0xFF)};
        const int want = expected[k];
        EXPECT_GE(channels[want], 190);
        for (int other = 0; other < 3; ++other) {
            if (other == want) continue;
            EXPECT_LT(channels[other], 70);
        }
    }
    for (int i = 0; i < 3; ++i) {
        ReleaseHandle(gBattleView.bossImages[BOSS_BARRIER_FIRST + i]);
        gBattleView.bossImages[BOSS_BARRIER_FIRST + i] = 0;
    }
}

// ---------------------------------------------------------------------------
// The poison spell
// ---------------------------------------------------------------------------
// Lupine close in front of the player, level with him: every bullet, fanned
// by at most 12 degrees, crosses the player's hit box.  The spell's 60 title
// and 30 held frames come before the flight.
class PoisonSpell : public LupineAttacks {
protected:
    static constexpr float CLOSE_X = 200, CLOSE_Y = 314;
    static constexpr int FLIGHT_FROM = 90;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LupineAttacks::SetUp());
        Close();
    }
    static void Close() {
        LupineBattle("---");
        EnemySlot& e = Lupine();
        e.x = e.homeX = CLOSE_X;
        e.y = e.homeY = CLOSE_Y;
        e.charged = 1;
        // Neither counts in the spell's damage.
        e.attackBonus = 5;
        e.bShotPower = 9;
    }
    // A held A from a little before the flight to a little into it: a fresh
    // press on the flight's first frame.
    void GrazeAtOnce() {
        const int base = game_.Frame();
        std::vector<uint32_t> pad(static_cast<size_t>(base + FLIGHT_FROM - 5), 0);
        pad.resize(static_cast<size_t>(base + FLIGHT_FROM + 5), BUTTON_A);
        game_.ScriptPad(pad);
    }
};

TEST_F(PoisonSpell, EveryBulletHitsForItsPowerLessTheDefenceUnlessGrazedOrTheFieldsSaySo) {
    // Four bullets of C power 4 against defence 1: 3 each, 12 in all.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool graze;
        int hp;
        int pillar;
    } cases[] = {
        {"four hits: 12, her attack bonus not added", [] {}, false, 28, 0},
        {"the half-damage status does not halve it", [] { gPlayerState.statuses.push_back({STATUS_HALF_DAMAGE, 2}); },
         false, 28, 0},
        {"a graze on the first flight frame lets every bullet by", [] {}, true, 40, 0},
        {"her mist refuses the graze", [] { gPlayerState.statuses.push_back({STATUS_NO_GRAZE, 3}); }, true, 28, 0},
        {"the red field: no bullet hits", [] { gRedField = 1; }, false, 40, 0},
        {"the stone pillar takes it all", [] {
             gPillarUp = 1;
             gPillarDurability = 20;
         },
         false, 40, 8},
        {"the pillar falls when it runs out", [] {
             gPillarUp = 1;
             gPillarDurability = 10;
         },
         false, 40, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        gPlayerState.hp = 40;
        gPlayerState.statuses.clear();
        gRedField = 0;
        gPillarUp = 0;
        gPillarDurability = 0;
        c.arrange();
        const FrameList bankList = gView.enemyCBullets[LUPINE_KIND];
        // The sound file last played is held until the next: not counted.
        StopSoundFile();
        const int handles = CountLiveHandles();
        if (c.graze) GrazeAtOnce();
        FramesOf(LupinePoisonSpell);
        EXPECT_EQ(gPlayerState.hp, c.hp);
        if (c.pillar != 0) {
            EXPECT_EQ(gPillarDurability, c.pillar);
            EXPECT_EQ(gPillarUp, c.pillar >= 1 ? 1 : 0);
        }
        // A C volley: its hits give no status, her poison included.
        EXPECT_FALSE(PlayerHasStatus(STATUS_POISON));
        // What the spell leaves: the charge spent, her schedule 4 apart,
        // her at home, the player at home, every picture it loaded gone.
        const EnemySlot& e = Lupine();
        EXPECT_EQ(e.charged, 0);
        EXPECT_EQ(e.cShotSchedule, (std::vector<int16_t>{4, 8, 12}));
        EXPECT_EQ(e.x, CLOSE_X);
        EXPECT_EQ(e.y, CLOSE_Y);
        EXPECT_EQ(gPlayerState.x, 140);
        EXPECT_EQ(gPlayerState.y, 314);
        EXPECT_TRUE(gEnemyVolley.x.empty());
        EXPECT_EQ(gView.enemyCBullets[LUPINE_KIND], bankList);
        StopSoundFile();
        EXPECT_EQ(CountLiveHandles(), handles);
        game_.ScriptPad({});
    }
    gRedField = 0;
    gPillarUp = 0;
}

TEST_F(PoisonSpell, ThePurpleFieldGivesTwoChancesToEscapeTheVolleyAndThenTheDamageRule) {
    // The spell draws a speed and a turn for each of its four bullets, then
    // the volley's evasion (above 9999 of 0..20000), then the damage rule's
    // own (10000 or more).
    struct Case {
        const char* what;
        std::function<bool(int)> volleyRoll, ruleRoll;
        int hp;
    } cases[] = {
        {"the volley is evaded", Between(10000, 20000), Any(), 40},
        {"the volley lands but the damage rule's miss spares him", Between(0, 9999), Between(10000, 20000), 40},
        {"neither: 12", Between(0, 9999), Between(0, 9999), 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        gPlayerState.hp = 40;
        gPurpleField = 1;
        std::vector<Draw> draws;
        for (int i = 0; i < 4; ++i) {
            draws.push_back({8, Any()});
            draws.push_back({24, Any()});
        }
        draws.push_back({20000, c.volleyRoll});
        draws.push_back({20000, c.ruleRoll});
        SeedForDraws(draws);
        FramesOf(LupinePoisonSpell);
        EXPECT_EQ(gPlayerState.hp, c.hp);
        EXPECT_EQ(Lupine().charged, 0);
    }
    gPurpleField = 0;
}

TEST_F(PoisonSpell, WithoutBulletsTheSpellEndsAfterItsTitleAndHoldSpendingTheCharge) {
    Lupine().cShotHits = 0;
    EXPECT_EQ(FramesOf(LupinePoisonSpell), FLIGHT_FROM);
    EXPECT_EQ(Lupine().charged, 0);
    EXPECT_TRUE(Lupine().cShotSchedule.empty());
    EXPECT_EQ(gPlayerState.hp, 40);
}

}  // namespace

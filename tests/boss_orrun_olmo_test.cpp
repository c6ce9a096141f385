// The Orrun sisters' harvest spell (its half-HP trigger, its once per
// battle, its heal and defence), the big Olmo's self-heal, her call for a
// small Olmo into a hidden slot, and her unguardable chain spell with its
// spirit drain.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/battle_slots.h"
#include "battle_actions/boss_attacks.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// No action here takes longer, its heal and buff displays included.
constexpr int ACTION_FRAME_CAP = 600;
constexpr int HARVA_KIND = 45;
constexpr int TEALA_KIND = 46;
constexpr int SMALL_OLMO_KIND = 28;
constexpr int SMALL_OLMO_HP = 15;   // the generated list's
constexpr int BIG_OLMO_KIND = 33;
constexpr int OLMO_SLOT = 2;
constexpr int OLMO_WORLD = 4;

class OrrunOlmoTest : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 40;
        p.defence = p.baseDefence = 2;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.counterStance = 0;
        p.statuses.clear();
    }

    // The graphics bank of `world`, for the sizes of its bosses' pictures.
    static void UseWorldBank(int world) {
        gBattleView.FreeBattleGraphics();
        LoadStage(world, 1);
        gBattleView.LoadBattleGraphics();
    }

    // Runs `action` and returns the frames it drew; the handles it held are
    // all given back.
    int FramesOf(const std::function<void()>& action) {
        StopSoundFile();
        const int handles = CountLiveHandles();
        const int start = game_.Frame();
        action();
        const int frames = game_.Frame() - start;
        EXPECT_LT(frames, ACTION_FRAME_CAP);
        StopSoundFile();
        EXPECT_EQ(CountLiveHandles(), handles) << "every picture and sound is released";
        return frames;
    }

    // Holds `mask` on these frames of an action started now (0 its first).
    void PressOn(uint32_t mask, const std::vector<int>& frames) {
        const int base = game_.Frame();
        std::vector<uint32_t> pad;
        for (int f : frames) {
            if (static_cast<int>(pad.size()) <= base + f) pad.resize(static_cast<size_t>(base + f + 1), 0);
            pad[static_cast<size_t>(base + f)] = mask;
        }
        game_.ScriptPad(pad);
    }
};

// ---------------------------------------------------------------------------
// The harvest spell
// ---------------------------------------------------------------------------
class OrrunSistersHarvest : public OrrunOlmoTest {
protected:
    // Harva in slot 0 and Teala in slot 1, each with her HP of `maxHp`;
    // a sister at 0 HP or below is beaten.
    static void Sisters(int16_t harvaHp, int16_t teala, int16_t maxHp = 80) {
        ResetBattleState();
        PlaceEnemy(0, HARVA_KIND, 470, 310, maxHp);
        PlaceEnemy(1, TEALA_KIND, 370, 310, maxHp);
        const int16_t hps[] = {harvaHp, teala};
        for (int i = 0; i < 2; ++i) {
            EnemySlot& e = gEnemies[i];
            e.hp = hps[i];
            e.alive = e.hp > 0;
            e.defence = e.baseDefence = 2;
        }
    }
};

TEST_F(OrrunSistersHarvest, ItIsCastOnlyWhenALivingSisterIsDownToHalfHerHp) {
    struct Case {
        const char* what;
        int16_t harva, teala, maxHp;
        uint8_t spellUsed;
        bool casts;
    } cases[] = {
        {"both above half", 41, 80, 80, 0, false},
        {"Harva at exactly half", 40, 80, 80, 0, true},
        {"Teala, of an odd maximum: 40 of 81 is below half", 81, 40, 81, 0, true},
        {"Teala, of an odd maximum: 41 of 81 is above half", 81, 41, 81, 0, false},
        {"a beaten sister's HP does not count", -5, 80, 80, 0, false},
        {"the beaten one does not stop the other", -5, 30, 80, 0, true},
        {"already cast this battle", 10, 10, 80, 1, false},
        {"any once-per-battle spell blocks it", 10, 10, 80, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sisters(c.harva, c.teala, c.maxHp);
        gBossSpellUsed = c.spellUsed;
        int result = 99;
        const int frames = FramesOf([&] { result = OrrunSistersHarvestSpell(); });
        EXPECT_EQ(result, c.casts ? BOSS_ACTION_DONE : BOSS_ACTION_DECLINED);
        // Title 60, gathering 30, circling 120, then the heal and the buff.
        if (c.casts) {
            EXPECT_GT(frames, 210);
            EXPECT_EQ(gBossSpellUsed, 1);
        } else {
            EXPECT_EQ(frames, 0);
            EXPECT_EQ(gBossSpellUsed, c.spellUsed);
            EXPECT_EQ(gEnemies[0].hp, c.harva);
            EXPECT_EQ(gEnemies[1].hp, c.teala);
            EXPECT_EQ(gEnemies[0].defence, 2);
            EXPECT_TRUE(gEnemies[0].statuses.empty());
        }
    }
}

TEST_F(OrrunSistersHarvest, ItHealsBothBy30UpToTheirMaximumAndHardensThemOnce) {
    Sisters(20, 70);
    EXPECT_GT(FramesOf([] { EXPECT_EQ(OrrunSistersHarvestSpell(), BOSS_ACTION_DONE); }), 210);
    EXPECT_EQ(gEnemies[0].hp, 50);
    EXPECT_EQ(gEnemies[1].hp, 80) << "capped at the maximum";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const EnemySlot& e = gEnemies[i];
        EXPECT_EQ(e.defence, 5);
        ASSERT_EQ(e.statuses.size(), 1u);
        EXPECT_EQ(e.statuses[0].id, STATUS_DEFENCE_UP);
        EXPECT_EQ(e.statuses[0].turns, 6);
    }
    // The next time either is low, the spell declines.
    gEnemies[0].hp = 5;
    EXPECT_EQ(FramesOf([] { EXPECT_EQ(OrrunSistersHarvestSpell(), BOSS_ACTION_DECLINED); }), 0);
    EXPECT_EQ(gEnemies[0].hp, 5);
    EXPECT_EQ(gEnemies[0].defence, 5);
}

// ---------------------------------------------------------------------------
// Olmo
// ---------------------------------------------------------------------------
class OlmoActions : public OrrunOlmoTest {
protected:
    // The big Olmo in slot 2 with `hp` of 90; slots 0 and 1 hold small
    // Olmos, living where `alive` says ('L'), hidden otherwise.
    static void OlmoBattle(int16_t hp, const char* alive = "--") {
        ResetBattleState();
        PlaceEnemy(OLMO_SLOT, BIG_OLMO_KIND, 480, 300, 90);
        EnemySlot& olmo = gEnemies[OLMO_SLOT];
        olmo.hp = hp;
        olmo.melee = 7;
        for (int i = 0; i < 2; ++i) {
            PlaceEnemy(i, SMALL_OLMO_KIND, 300.0f + 70 * static_cast<float>(i), 328, 16);
            gEnemies[i].hp = 9;
            gEnemies[i].alive = alive[i] == 'L';
            gEnemies[i].defeatShown = alive[i] != 'L';
        }
        gActingEnemy = OLMO_SLOT;
    }
};

TEST_F(OlmoActions, HerSelfHealRestores30UpToHerMaximum) {
    struct Case {
        int16_t hp, after;
    } cases[] = {{50, 80}, {60, 90}, {70, 90}, {90, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        OlmoBattle(c.hp, "LL");
        gEnemies[OLMO_SLOT].pose = 3;
        const int frames = FramesOf(OlmoSelfHeal);
        EXPECT_GE(frames, 50);
        EXPECT_EQ(gEnemies[OLMO_SLOT].hp, c.after);
        EXPECT_EQ(gEnemies[0].hp, 9) << "she heals herself only";
        EXPECT_EQ(gEnemies[1].hp, 9);
        EXPECT_EQ(gEnemies[OLMO_SLOT].pose, 0);
    }
}

TEST_F(OlmoActions, ASmallOlmoDropsIntoTheHighestHiddenSlotBesideItsNeighbour) {
    // The generated small Olmo is 64 x 64 on the ground (10 HP); the big
    // one is a strip of two 96 px pictures, so 96 wide.
    UseWorldBank(OLMO_WORLD);
    struct Case {
        const char* alive;
        int slot;
        float x;
    } cases[] = {
        // Beside the big Olmo only a quarter of her width counts, no gap:
        // 480 - (24 / 2 + 64 / 2).
        {"--", 1, 480 - 44},
        // Beside a small one at 370: 370 - (32 + 32).
        {"-L", 0, 370 - 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alive);
        OlmoBattle(60, c.alive);
        EnemySlot& e = gEnemies[c.slot];
        e.statuses.push_back({STATUS_POISON, 2});
        // It falls from beside the big Olmo and never sinks below its place.
        std::vector<float> xs, ys;
        const int start = game_.Frame();
        for (int f = 1; f <= 40; ++f)
            game_.AtFrame(start + f, [&] {
                xs.push_back(e.x);
                ys.push_back(e.y);
            });
        const int frames = FramesOf(OlmoSummon);
        EXPECT_EQ(frames, 40 + 15);
        EXPECT_EQ(e.kind, SMALL_OLMO_KIND);
        EXPECT_EQ(e.alive, 1);
        EXPECT_EQ(e.defeatShown, 0);
        EXPECT_EQ(e.hp, SMALL_OLMO_HP);
        EXPECT_TRUE(e.statuses.empty());
        EXPECT_TRUE(e.bShotSchedule.empty());
        EXPECT_TRUE(e.cShotSchedule.empty());
        EXPECT_EQ(e.x, c.x);
        EXPECT_EQ(e.homeX, c.x);
        EXPECT_EQ(e.y, 360 - 32);
        EXPECT_EQ(e.homeY, 360 - 32);
        ASSERT_EQ(xs.size(), 40u);
        // Start (440, 300): the first step is a fortieth of the way.
        EXPECT_NEAR(xs[0], 440 + (c.x - 440) / 40, 1e-3);
        EXPECT_NEAR(xs[39], c.x, 1e-3);
        EXPECT_NEAR(ys[0], 300, 1e-3);
        EXPECT_NEAR(ys[1], 300.2, 1e-3);
        for (float y : ys) EXPECT_LE(y, 328);
        EXPECT_EQ(ys[39], 328) << "it has landed";
        // The other small Olmo and the big one stay where they were.
        EXPECT_EQ(gEnemies[OLMO_SLOT].x, 480);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(gEnemies[i].pose, 0);
    }
}

TEST_F(OlmoActions, WithNoHiddenSlotNobodyIsSummoned) {
    OlmoBattle(60, "LL");
    const std::vector<float> xs = {gEnemies[0].x, gEnemies[1].x};
    EXPECT_EQ(FramesOf(OlmoSummon), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(gEnemies[i].hp, 9);
        EXPECT_EQ(gEnemies[i].x, xs[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(gEnemyCount, 3);
}

// The chain: title 60 frames, throw 10, hold 100, pull back 10.  The hit
// is resolved after the throw's last frame.
constexpr int CHAIN_FRAMES = 180;
constexpr int CHAIN_HIT_AFTER = 70;

TEST_F(OlmoActions, TheChainCannotBeGuardedAndDrainsTheSpiritForThreeTurns) {
    std::vector<int> everyFrame;
    for (int f = 0; f < CHAIN_FRAMES; ++f) everyFrame.push_back(f);
    struct Case {
        const char* what;
        uint32_t mask;                     // the button held
        std::vector<int> presses;          // on these frames of the spell
        int16_t defence;
        std::vector<StatusEntry> held;
        bool badge;
        bool substitute;
        bool missed;                       // the purple field rolls a miss
        int hp;
        std::vector<StatusEntry> after;
    } cases[] = {
        {"no input: 5 less defence 2", 0, {}, 2, {}, false, false, false, 37, {{STATUS_SPIRIT_DRAIN, 3}}},
        {"A on every frame changes nothing", BUTTON_A, everyFrame, 2, {}, false, false, false, 37,
         {{STATUS_SPIRIT_DRAIN, 3}}},
        {"A on the frame of the hit", BUTTON_A, {CHAIN_HIT_AFTER - 1}, 2, {}, false, false, false, 37,
         {{STATUS_SPIRIT_DRAIN, 3}}},
        {"defence 5: no damage, the drain still", 0, {}, 5, {}, false, false, false, 40,
         {{STATUS_SPIRIT_DRAIN, 3}}},
        {"defence 8 does not heal", 0, {}, 8, {}, false, false, false, 40, {{STATUS_SPIRIT_DRAIN, 3}}},
        {"a running drain starts its three turns again", 0, {}, 2, {{STATUS_POISON, 2}, {STATUS_SPIRIT_DRAIN, 1}},
         false, false, false, 37, {{STATUS_POISON, 2}, {STATUS_SPIRIT_DRAIN, 3}}},
        {"a longer drain is cut back to three, not stacked", 0, {}, 2, {{STATUS_SPIRIT_DRAIN, 5}}, false, false,
         false, 37, {{STATUS_SPIRIT_DRAIN, 3}}},
        {"the status badge keeps it off", 0, {}, 2, {}, true, false, false, 37, {}},
        {"the substitute takes Olmo's melee and no drain", 0, {}, 2, {}, false, true, false, 40, {}},
        {"a miss through the purple field: no drain", 0, {}, 2, {}, false, false, true, 40, {}},
        {"a miss still renews a running drain", 0, {}, 2, {{STATUS_SPIRIT_DRAIN, 2}}, false, false, true, 40,
         {{STATUS_SPIRIT_DRAIN, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OlmoBattle(100);
        PlayerState& p = gPlayerState;
        p.hp = 40;
        p.defence = c.defence;
        p.statuses = c.held;
        gBadgeFlags[BADGE_FLAG_NO_HIT_STATUS] = c.badge;
        gSubstitute = c.substitute;
        gPillarUp = 0;
        gPillarDurability = 0;
        gPurpleField = c.missed;
        gBattlePhase = BATTLE_PHASE_ENEMY;
        const float partnerY = gPartnerY;
        PressOn(c.mask, c.presses);
        // The purple field's roll is the first draw of the hit: RandomUpTo
        // of 20000, 10000 or more misses.
        if (c.missed) {
            game_.AtFrame(game_.Frame() + CHAIN_HIT_AFTER, [] {
                for (uint32_t seed = 1;; ++seed) {
                    SeedRandom(seed);
                    if (RandomUpTo(20000) >= 10000 || seed > 10000) {
                        SeedRandom(seed);
                        return;
                    }
                }
            });
        }
        EXPECT_EQ(FramesOf(OlmoChainSpell), CHAIN_FRAMES) << "no pause, however much it dealt";
        EXPECT_EQ(p.hp, c.hp);
        ASSERT_EQ(p.statuses.size(), c.after.size());
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(p.statuses[i].id, c.after[i].id);
            EXPECT_EQ(p.statuses[i].turns, c.after[i].turns);
        }
        if (c.substitute) {
            EXPECT_EQ(gPillarDurability, -7) << "the substitute took her melee of 7";
        }
        EXPECT_EQ(gPartnerY, partnerY);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
        game_.ScriptPad({});
    }
}

}  // namespace

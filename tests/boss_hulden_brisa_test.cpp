// The doll maker's battle: Hulden's slash with its walk, window and
// damage; Brisa's big dolls and doll spell with theirs; the doll spell
// hiding the three dolls; the summon filling the highest free slot, or
// doing nothing when none is free; and the entrance leaving the second
// stage's layout with the player and the partner untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle_actions/boss_attacks.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// No action of these tests takes longer (its displays included).
constexpr int ACTION_FRAME_CAP = 600;
// The 250 ms pause passes as 15 frames of the test clock.
constexpr int PAUSE_FRAMES = 15;
constexpr int HULDEN_KIND = 13;
constexpr int BRISA_KIND = 14;
constexpr int DOLL_KIND = 10;
constexpr int BRISA_SLOT = 3;

// The second stage as the generated game lays it out: Brisa's sprite is
// 96 px square and the dolls' 64, all of them at altitude 1 (20 px up).
constexpr float STAGE_X[4] = {272, 356, 440, 540};
constexpr float STAGE_Y[4] = {308, 308, 308, 292};

class HuldenBrisa : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        // The doll maker's world: its bank holds Hulden's, Brisa's and
        // the dark dolls' pictures.
        LoadStage(2, 1);
        ResetButtonEdgeDetector();
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 30;
        p.defence = p.baseDefence = 1;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.counterStance = 0;
        p.statuses.clear();
    }

    // A press of A on these frames of an action started now (0 its first).
    void PressAOn(const std::vector<int>& frames) {
        const int base = game_.Frame();
        std::vector<uint32_t> pad;
        for (int f : frames) {
            if (static_cast<int>(pad.size()) <= base + f) pad.resize(static_cast<size_t>(base + f + 1), 0);
            pad[static_cast<size_t>(base + f)] = BUTTON_A;
        }
        game_.ScriptPad(pad);
    }

    // Runs `action` and returns the frames it took, failing past the cap.
    int FramesOf(const std::function<void()>& action) {
        const int start = game_.Frame();
        action();
        const int frames = game_.Frame() - start;
        EXPECT_LT(frames, ACTION_FRAME_CAP);
        return frames;
    }

    // Hulden alone in slot 0 at x `x` (home there), melee 4.
    static void ArrangeHulden(float x) {
        ResetBattleState();
        PlaceEnemy(0, HULDEN_KIND, x, 300, 35);
        gEnemies[0].melee = 4;
        gActingEnemy = 0;
    }

    // The second stage with Brisa (melee 4) and the dolls alive as asked.
    static void ArrangeBrisa(const std::vector<bool>& dollsAlive) {
        ResetBattleState();
        for (int slot = 0; slot < 3; ++slot) {
            PlaceEnemy(slot, DOLL_KIND, STAGE_X[slot], STAGE_Y[slot], 15);
            gEnemies[slot].alive = dollsAlive[static_cast<size_t>(slot)] ? 1 : 0;
            gEnemies[slot].defeatShown = dollsAlive[static_cast<size_t>(slot)] ? 0 : 1;
        }
        PlaceEnemy(BRISA_SLOT, BRISA_KIND, STAGE_X[3], STAGE_Y[3], 45);
        gEnemies[BRISA_SLOT].melee = 4;
        gActingEnemy = BRISA_SLOT;
    }

    static void ExpectHidden(int slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_EQ(gEnemies[slot].alive, 0);
        EXPECT_EQ(gEnemies[slot].defeatShown, 1);
    }
};

// ---------------------------------------------------------------------------
// Hulden's slash
// ---------------------------------------------------------------------------
TEST_F(HuldenBrisa, HuldenWalksUpSlashesInASixtyFrameWindowAndWalksHome) {
    // She walks left 4 px a frame while she stands more than 60 px right
    // of the player (x 140), then the window of 60 frames; a press holds
    // the guard for nine frames.  Melee 4 - guard - defence + 1.
    struct Case {
        const char* what;
        float x;
        int walkIn, walkHome;   // frames
        std::vector<int> presses;   // window frames
        int16_t defence;
        bool counterArmed;
        int damage;
    } cases[] = {
        {"from 40 px away: ten steps in, seven of 6 px home", 240, 10, 7, {}, 1, false, 3},
        {"pressed nine frames before the end", 240, 10, 7, {51}, 1, false, 2},
        {"pressed ten frames before the end: passed", 240, 10, 7, {50}, 1, false, 3},
        {"closer than 60 px: no walk at all", 180, 0, 0, {59}, 1, false, 2},
        {"exactly 60 px off: no walk", 200, 0, 0, {}, 1, false, 3},
        {"defence 4: nothing, the star and no pause", 200, 0, 0, {}, 4, false, 0},
        {"the counter stance answers the press", 240, 10, 0, {5}, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrangeHulden(c.x);
        gPlayerState.hp = 30;
        gPlayerState.defence = c.defence;
        gPlayerState.counterStance = c.counterArmed ? 4 : 0;
        std::vector<int> frames;
        for (int w : c.presses) frames.push_back(c.walkIn + w);
        PressAOn(frames);
        const int took = FramesOf([] { HuldenSlashAttack(); });
        EXPECT_EQ(30 - gPlayerState.hp, c.damage);
        if (c.counterArmed) {
            // The slash ends where the counter met it: no walk home.
            EXPECT_EQ(gEnemies[0].x, 200);
            continue;
        }
        EXPECT_EQ(took, c.walkIn + 60 + 40 + (c.damage > 0 ? PAUSE_FRAMES : 0) + c.walkHome);
        EXPECT_EQ(gEnemies[0].x, c.x);
        EXPECT_EQ(gPlayerState.x, gPlayerState.homeX);
    }
}

// ---------------------------------------------------------------------------
// Brisa's big dolls
// ---------------------------------------------------------------------------
TEST_F(HuldenBrisa, TheBigDollsAreGuardedInTheLastNineFramesOfTheirFlight) {
    // 30 frames of her call, then the 15 frames of the flight are the
    // window.  Melee 4 against defence 1: 3, guarded 2.
    constexpr int WINDOW_FROM = 30;
    struct Case {
        const char* what;
        std::vector<int> presses;   // window frames
        bool counterArmed, pillar;
        int damage;
    } cases[] = {
        {"no press", {}, false, false, 3},
        {"pressed nine frames before the end", {6}, false, false, 2},
        {"pressed ten frames before the end: passed", {5}, false, false, 3},
        {"the stone pillar takes it", {}, false, true, 0},
        {"the counter stance answers the press", {2}, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrangeBrisa({true, false, false});
        gPlayerState.hp = 30;
        gPlayerState.counterStance = c.counterArmed ? 4 : 0;
        gPillarUp = c.pillar;
        gPillarDurability = c.pillar ? 2 : 0;
        std::vector<int> frames;
        for (int w : c.presses) frames.push_back(WINDOW_FROM + w);
        PressAOn(frames);
        const int took = FramesOf([] { BrisaBigDollAttack(); });
        EXPECT_EQ(30 - gPlayerState.hp, c.damage);
        if (c.pillar) {
            // 3 from a durability of 2: it falls.
            EXPECT_EQ(gPillarDurability, -1);
            EXPECT_EQ(gPillarUp, 0);
        }
        if (c.counterArmed) continue;
        EXPECT_EQ(took, WINDOW_FROM + 15 + 30 + PAUSE_FRAMES);
        // She never left her place; the doll beside her neither.
        EXPECT_EQ(gEnemies[BRISA_SLOT].x, STAGE_X[3]);
        EXPECT_EQ(gEnemies[BRISA_SLOT].y, STAGE_Y[3]);
        EXPECT_EQ(gEnemies[0].x, STAGE_X[0]);
    }
}

// ---------------------------------------------------------------------------
// The doll spell
// ---------------------------------------------------------------------------
TEST_F(HuldenBrisa, TheDollSpellHidesTheThreeDollsAndHitsForTenLessDefence) {
    // 90 frames of gathering, 60 of the title; the 20 frames of the throw
    // are the window.  Strength 10 against defence 3: 7, guarded 6.  In a
    // pinch (6 HP of 30) badge 3 turns a guarded bomb into nothing when
    // the draw of 0..999 is 500 or more.
    constexpr int WINDOW_FROM = 90 + 60;
    enum class Pinch { None, Dodges, Fails };
    struct Case {
        const char* what;
        std::vector<int> presses;   // window frames
        bool counterArmed;
        Pinch pinch;
        int damage;
    } cases[] = {
        {"no press", {}, false, Pinch::None, 7},
        {"pressed nine frames before the end", {11}, false, Pinch::None, 6},
        {"pressed ten frames before the end: passed", {10}, false, Pinch::None, 7},
        {"pressed while the title is shown: passed", {-5}, false, Pinch::None, 7},
        {"in a pinch, a draw of 500 or more dodges", {19}, false, Pinch::Dodges, 0},
        {"in a pinch, a draw below 500 does not", {19}, false, Pinch::Fails, 6},
        {"the counter stance answers the press", {3}, true, Pinch::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrangeBrisa({true, true, true});
        PlayerState& p = gPlayerState;
        p.hp = c.pinch == Pinch::None ? 30 : 6;
        const int hp = p.hp;
        p.defence = 3;
        p.counterStance = c.counterArmed ? 4 : 0;
        if (c.pinch != Pinch::None) {
            gBadgeFlags[BADGE_FLAG_PINCH_DODGE] = 1;
            uint32_t seed = 1;
            for (;; ++seed) {
                ASSERT_LT(seed, 1000u);
                SeedRandom(seed);
                if ((RandomUpTo(999) >= 500) == (c.pinch == Pinch::Dodges)) break;
            }
            SeedRandom(seed);
        }
        std::vector<int> frames;
        for (int w : c.presses) frames.push_back(WINDOW_FROM + w);
        PressAOn(frames);
        StopSoundFile();
        const int handles = CountLiveHandles();
        const int took = FramesOf([] { BrisaDollSpell(); });
        StopSoundFile();
        EXPECT_EQ(CountLiveHandles(), handles);
        EXPECT_EQ(hp - p.hp, c.damage);
        for (int slot = 0; slot < 3; ++slot) ExpectHidden(slot);
        EXPECT_EQ(gEnemies[BRISA_SLOT].alive, 1);
        EXPECT_EQ(gEnemyCount, 4);
        if (c.counterArmed) continue;
        EXPECT_EQ(took, WINDOW_FROM + 20 + 40 + (c.damage > 0 ? PAUSE_FRAMES : 0));
        EXPECT_EQ(gEnemies[BRISA_SLOT].x, STAGE_X[3]);
    }
}

// ---------------------------------------------------------------------------
// The doll summon
// ---------------------------------------------------------------------------
TEST_F(HuldenBrisa, TheSummonFillsTheHighestFreeSlotOrDoesNothing) {
    // The dark doll of the generated game: 3 HP, melee 2, three B bullets,
    // no C shot; the further bullets leave on frames 4 and 8.
    struct Case {
        const char* what;
        std::vector<bool> alive;
        int slot;  // -1: none free
        float x;   // its sprite 20 px left of its neighbour's
    } cases[] = {
        {"all three hidden: next to Brisa", {false, false, false}, 2, 440},
        {"the middle one free: next to the third doll", {true, false, true}, 1, 356},
        {"only the first free", {false, true, true}, 0, 272},
        {"none free: nothing happens", {true, true, true}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrangeBrisa(c.alive);
        // A hidden slot still holds whatever its last enemy left (the doll
        // spell leaves its dolls gathered by Brisa).
        for (int slot = 0; slot < 3; ++slot) {
            EnemySlot& e = gEnemies[slot];
            if (e.alive) continue;
            e.hp = -3;
            e.statuses.push_back({STATUS_GUARD_UP, 2});
            e.x = STAGE_X[3] + 30;
            gPendingDamage[slot] = 4;
        }
        for (int slot = 0; slot < 4; ++slot)
            if (gEnemies[slot].alive) gEnemies[slot].hp = static_cast<int16_t>(5 + slot);
        StopSoundFile();
        const int handles = CountLiveHandles();
        const int took = FramesOf([] { BrisaSummonDoll(); });
        EXPECT_EQ(CountLiveHandles(), handles);
        EXPECT_EQ(gEnemyCount, 4);
        for (int slot = 0; slot < ENEMY_SLOT_COUNT; ++slot) {
            if (slot == c.slot) continue;
            SCOPED_TRACE("untouched slot " + std::to_string(slot));
            const bool wasAlive = slot < 3 ? c.alive[static_cast<size_t>(slot)] : slot == BRISA_SLOT;
            EXPECT_EQ(gEnemies[slot].alive, wasAlive ? 1 : 0);
            if (!wasAlive) continue;
            EXPECT_EQ(gEnemies[slot].hp, 5 + slot);
            EXPECT_EQ(gEnemies[slot].x, STAGE_X[slot]);
        }
        if (c.slot < 0) {
            EXPECT_EQ(took, 0);
            continue;
        }
        EXPECT_EQ(took, 10 + 10);
        const EnemySlot& e = gEnemies[c.slot];
        EXPECT_EQ(e.alive, 1);
        EXPECT_EQ(e.defeatShown, 0);
        EXPECT_EQ(e.kind, DOLL_KIND);
        EXPECT_EQ(e.hp, 3);
        EXPECT_EQ(e.maxHp, 3);
        EXPECT_EQ(e.melee, 2);
        EXPECT_TRUE(e.statuses.empty());
        EXPECT_EQ(gPendingDamage[c.slot], 0);
        EXPECT_EQ(e.bShotSchedule, (std::vector<int16_t>{4, 8}));
        EXPECT_TRUE(e.cShotSchedule.empty());
        EXPECT_EQ(e.x, c.x);
        EXPECT_EQ(e.y, STAGE_Y[c.slot]);
        EXPECT_EQ(e.homeX, c.x);
        EXPECT_EQ(e.homeY, STAGE_Y[c.slot]);
        for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(gEnemies[slot].pose, 0);
    }
}

// ---------------------------------------------------------------------------
// The entrance
// ---------------------------------------------------------------------------
TEST_F(HuldenBrisa, TheEntranceLeavesTheSecondStagesLayout) {
    // The first stage just won: Hulden beaten in slot 0 of one; the other
    // slots hold what an earlier battle left in them.
    ResetBattleState();
    PlaceEnemy(0, HULDEN_KIND, 390, 300, 35);
    gEnemies[0].alive = 0;
    gEnemies[0].defeatShown = 1;
    gEnemies[0].hp = -2;
    for (int slot = 1; slot < 4; ++slot) {
        EnemySlot& e = gEnemies[slot];
        e.kind = 47;
        e.alive = 0;
        e.defeatShown = 1;
        e.charged = 1;
        e.attackBonus = 2;
        e.defence = 7;
        e.pose = 3;
        e.statuses.push_back({STATUS_GUARD_UP, 2});
        e.bShotSchedule = {5, 10};
        e.cShotSchedule = {3};
        gPendingDamage[slot] = 6;
    }
    gEnemyCount = 1;
    gDefeatedCount = 1;
    gTarget = 2;
    gPartnerActsFirst = 1;
    gTurnCount = 6;
    gBattleFled = 1;
    gBattlePhase = BATTLE_PHASE_ENEMY;
    gPillarUp = 1;
    gPillarDurability = 4;
    gBattleLost = 1;
    // The party as the stage change left it.
    PlayerState& p = gPlayerState;
    p.hp = 17;
    p.x = 220;
    p.homeX = 220;
    p.cardGauge = 2;
    gPartnerX = 140;
    gPartnerHomeX = 140;
    gSubstitute = 1;
    gPurpleField = 1;

    const int took = FramesOf([] { BrisaEntrance(); });
    EXPECT_EQ(took, 0);

    EXPECT_EQ(gEnemyCount, 4);
    struct Expected {
        int kind;
        int hp;
        int melee;
        bool hidden;
    } expected[4] = {
        {DOLL_KIND, 3, 2, true},
        {DOLL_KIND, 3, 2, true},
        {DOLL_KIND, 3, 2, true},
        {BRISA_KIND, 16, 3, false},
    };
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const EnemySlot& e = gEnemies[slot];
        const Expected& x = expected[slot];
        EXPECT_EQ(e.kind, x.kind);
        EXPECT_EQ(e.alive, x.hidden ? 0 : 1);
        EXPECT_EQ(e.defeatShown, x.hidden ? 1 : 0);
        EXPECT_EQ(e.hp, x.hp);
        EXPECT_EQ(e.maxHp, x.hp);
        EXPECT_EQ(e.melee, x.melee);
        // Neither kind has a defence in the generated game.
        EXPECT_EQ(e.defence, 0);
        EXPECT_EQ(e.baseDefence, 0);
        EXPECT_EQ(e.pose, 0);
        EXPECT_TRUE(e.statuses.empty());
        EXPECT_TRUE(e.bShotSchedule.empty());
        EXPECT_TRUE(e.cShotSchedule.empty());
        EXPECT_EQ(e.charged, 0);
        EXPECT_EQ(e.attackBonus, 0);
        EXPECT_EQ(gPendingDamage[slot], 0);
        EXPECT_EQ(e.x, STAGE_X[slot]);
        EXPECT_EQ(e.y, STAGE_Y[slot]);
        EXPECT_EQ(e.homeX, STAGE_X[slot]);
        EXPECT_EQ(e.homeY, STAGE_Y[slot]);
    }

    EXPECT_EQ(gTarget, 0);
    EXPECT_EQ(gDefeatedCount, 0);
    EXPECT_EQ(gPartnerActsFirst, 0);
    EXPECT_EQ(gTurnCount, 1);
    EXPECT_EQ(gBattleFled, 0);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
    EXPECT_EQ(gPillarUp, 0);
    EXPECT_EQ(gPillarDurability, 0);
    EXPECT_EQ(gBattleLost, 0);
    // The party goes on as it stood; the fields stay.
    EXPECT_EQ(p.hp, 17);
    EXPECT_EQ(p.x, 220);
    EXPECT_EQ(p.homeX, 220);
    EXPECT_EQ(p.cardGauge, 2);
    EXPECT_EQ(gPartnerX, 140);
    EXPECT_EQ(gPartnerHomeX, 140);
    EXPECT_EQ(gSubstitute, 1);
    EXPECT_EQ(gPurpleField, 1);

    // The entry's first summon of the stage brings the third doll in
    // beside Brisa.
    gActingEnemy = BRISA_SLOT;
    FramesOf([] { BrisaSummonDoll(); });
    EXPECT_EQ(gEnemies[2].alive, 1);
    EXPECT_EQ(gEnemies[2].x, STAGE_X[2]);
    EXPECT_EQ(gEnemies[2].bShotSchedule, (std::vector<int16_t>{4, 8}));
}

}  // namespace

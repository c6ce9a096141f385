// Every enemy kind of the generated enemy list, alone against a player who
// only defends (and taps A now and then, so guards, grazes and counters are
// tried): a few seeded turns of the enemy's own attacks end within a frame
// cap, leave the battle in a sound state and never touch memory they should
// not (the suite runs under the sanitizers).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/battle_setup.h"
#include "battle/enemy_list.h"
#include "battle/enemy_phase.h"
#include "battle/statuses.h"
#include "battle_actions/player_commands.h"
#include "field/field_view.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"

namespace {

constexpr int KINDS = ENEMY_KIND_COUNT;
// An attack is a few hundred frames; a stuck loop runs into this.
constexpr int FRAME_CAP_PER_KIND = 4000;
constexpr uint32_t PAD_A = 16;   // the default A
// The A taps: one press every this many frames.
constexpr int TAP_EVERY = 9;
// A defender sturdy enough to see every attack of a kind through.
constexpr int16_t DEFENDER_HP = 99;
// The worlds that have an area 1, in the order they are searched for one
// that loads a kind's pictures; kinds no world loads fight without them.
constexpr int WORLDS[] = {0, 1, 2, 3, 4, 5, 6, 10};
constexpr int NO_WORLD = -1;

int WorldOf(int kind) {
    for (int world : WORLDS) {
        const std::vector<int>& kinds = EnemyKindsForWorld(world);
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) return world;
    }
    return NO_WORLD;
}

bool Finite(double v) { return std::isfinite(v); }

// The three attacks by their handler: melee, B shot, C shot.
struct Attack {
    const char* name;
    int handler;
};
constexpr Attack ATTACKS[] = {{"melee", 0}, {"B shot", 2}, {"C shot", 3}};

// One test per world, so each graphics bank is loaded once (world 10, the
// dungeon, loads no kind that another world does not).
class EnemyKindSweep : public BattleTest, public testing::WithParamInterface<int> {
protected:
    // Kind `kind` alone in slot 0, set up as a battle sets it up.
    void StartBattleWith(int kind) {
        ResetBattleState();
        gEnemies[0].kind = static_cast<int16_t>(kind);
        gEnemyCount = 1;
        InitBattle();
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = DEFENDER_HP;
        SeedRandom(static_cast<uint32_t>(1000 + kind));
    }
};

TEST_P(EnemyKindSweep, EveryAttackOfEveryKindEndsSoundlyAgainstADefender) {
    const int world = GetParam();
    if (world != NO_WORLD) {
        gBattleView.FreeBattleGraphics();
        LoadStage(world, 1);
        gBattleView.LoadBattleGraphics();
    }
    SetScriptedPad([] { return GetFlipCount() % TAP_EVERY == 0 ? PAD_A : 0u; });
    int swept = 0;
    for (int kind = 0; kind < KINDS; ++kind) {
        if (WorldOf(kind) != world) continue;
        SCOPED_TRACE("kind " + std::to_string(kind));
        ++swept;
        EnemySlot row;
        testing::internal::CaptureStderr();
        const bool read = ReadEnemyListRow(kind, row);
        const std::string told = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(read) << "every kind has a row";
        EXPECT_EQ(told.find("but no"), std::string::npos) << "every attack value has its scripts: " << told;
        StartBattleWith(kind);
        const int start = game_.Frame();
        game_.CloseAtFrame(start + FRAME_CAP_PER_KIND);
        PlayerState& p = gPlayerState;
        for (const Attack& attack : ATTACKS) {
            SCOPED_TRACE(attack.name);
            if (gEnemies[0].alive == 0) break;   // the thief ran off, the self-destructing kinds are gone
            RunDefendCommand();
            gBattlePhase = BATTLE_PHASE_ENEMY;
            gActingEnemy = 0;
            ENEMY_ACTION_TABLE[attack.handler]();
            EndTurn();

            ASSERT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
            EXPECT_GE(p.hp, 0);
            EXPECT_LE(p.hp, p.maxHp);
            EXPECT_EQ(p.x, p.homeX) << "the player is back home after every attack";
            EXPECT_EQ(p.y, p.homeY);
            const EnemySlot& e = gEnemies[0];
            EXPECT_TRUE(Finite(e.x) && Finite(e.y) && Finite(e.vx) && Finite(e.vy));
            if (e.alive) {
                EXPECT_EQ(e.x, e.homeX) << "the enemy is back home";
            }
            EXPECT_TRUE(gEnemyVolley.x.empty()) << "the volley's bullets are freed";
            EXPECT_EQ(gEnemyActionPicture, 0);
        }
    }
    EXPECT_GT(swept, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryWorld, EnemyKindSweep, testing::Values(0, 1, 2, 3, 4, 5, 6, NO_WORLD),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == NO_WORLD ? std::string("NoPictures")
                                                           : "World" + std::to_string(info.param);
                         });

}  // namespace

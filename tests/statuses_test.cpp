// Statuses on the player and the enemies: what adding, renewing and
// ending each one changes; what enemy hits inflict; and the bookkeeping of
// the end of turn.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/statuses.h"
#include "harness/battle_fixture.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

class Statuses : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 10;
        p.spiritPower = 0;
        p.maxSpiritPower = 5;
        p.spiritRegen = 0;
        p.defence = p.baseDefence = 0;
        p.attackBonus = p.defenceBonus = 0;
        p.grazeWindow = 30;
        p.statuses.clear();
        p.counterStance = 0;
        p.defending = 0;
        PlaceEnemy(0, 0, 500, 330);
    }
};

// The values a status may change on an enemy.
struct EnemyValues {
    int defence, attackBonus;
    bool operator==(const EnemyValues&) const = default;
};
EnemyValues ValuesOf(const EnemySlot& e) { return {e.defence, e.attackBonus}; }
void PrintTo(const EnemyValues& v, std::ostream* os) {
    *os << "defence " << v.defence << ", attack +" << v.attackBonus;
}

TEST_F(Statuses, EachEnemyStatusChangesItsValuesWhenAddedAndUndoesThemAtItsEnd) {
    // An enemy of defence 3 (its base) and no bonus; each status for 2
    // turns with amount 2, given a second time for 1 turn, then two ends of
    // turn.
    struct Case {
        StatusId id;
        int startDefence;
        EnemyValues added;
        EnemyValues ended;
    } cases[] = {
        {STATUS_ARMOUR_BREAK, 3, {0, 0}, {3, 0}},
        {STATUS_TAUNTED, 3, {1, 2}, {3, 0}},
        {STATUS_DEFENCE_UP, 3, {5, 0}, {3, 0}},
        // The enemy's attack-up is not undone when it ends.
        {STATUS_ATTACK_UP, 3, {3, 2}, {3, 2}},
        // A boss's raised defence: the spell raised it, its end restores the base.
        {STATUS_FIRE_RAT, 5, {5, 0}, {3, 0}},
        {STATUS_BURN, 3, {3, 0}, {3, 0}},
        {STATUS_EVASION, 3, {3, 0}, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        PlaceEnemy(0, 0, 500, 330);
        EnemySlot& e = gEnemies[0];
        e.baseDefence = 3;
        e.defence = static_cast<int16_t>(c.startDefence);
        ApplyEnemyStatus(0, c.id, 2, 2);
        EXPECT_EQ(ValuesOf(e), c.added);
        ASSERT_EQ(FindEnemyStatus(0, c.id), 0);
        ApplyEnemyStatus(0, c.id, 1, 2);
        ASSERT_EQ(e.statuses.size(), 1u);
        EXPECT_EQ(e.statuses[0].turns, 2);
        EXPECT_EQ(ValuesOf(e), c.added);
        EndTurn();
        EXPECT_EQ(FindEnemyStatus(0, c.id), 0);
        EXPECT_EQ(ValuesOf(e), c.added);
        EndTurn();
        EXPECT_EQ(FindEnemyStatus(0, c.id), STATUS_NOT_FOUND);
        EXPECT_EQ(ValuesOf(e), c.ended);
    }
}

TEST_F(Statuses, ArmourBreakAndTheStatusesItBars) {
    EnemySlot& e = gEnemies[0];
    e.defence = e.baseDefence = 3;

    // A defence-up is taken away by the armour break; a taunt or a defence-up
    // on an armour-broken enemy adds nothing at all.
    ApplyEnemyStatus(0, STATUS_DEFENCE_UP, 3, 2);
    ApplyEnemyStatus(0, STATUS_ARMOUR_BREAK, 1, 0);
    EXPECT_EQ(FindEnemyStatus(0, STATUS_DEFENCE_UP), STATUS_NOT_FOUND);
    ApplyEnemyStatus(0, STATUS_TAUNTED, 3, 0);
    ApplyEnemyStatus(0, STATUS_DEFENCE_UP, 3, 2);
    ASSERT_EQ(e.statuses.size(), 1u);
    EXPECT_EQ(ValuesOf(e), (EnemyValues{0, 0}));

    // The armour break ends on a taunted enemy: its defence rests 2 below
    // its base; the taunt's own end then gives the 2 back.
    PlaceEnemy(0, 0, 500, 330);
    e.defence = e.baseDefence = 3;
    ApplyEnemyStatus(0, STATUS_TAUNTED, 2, 0);
    ApplyEnemyStatus(0, STATUS_ARMOUR_BREAK, 1, 0);
    EndTurn();
    EXPECT_EQ(ValuesOf(e), (EnemyValues{1, 2}));
    EndTurn();
    EXPECT_EQ(ValuesOf(e), (EnemyValues{3, 0}));

    // A taunt at defence 1 stops at 0, and its end does not climb past the
    // base.
    PlaceEnemy(0, 0, 500, 330);
    e.defence = e.baseDefence = 1;
    ApplyEnemyStatus(0, STATUS_TAUNTED, 1, 0);
    EXPECT_EQ(e.defence, 0);
    EndTurn();
    EXPECT_EQ(ValuesOf(e), (EnemyValues{1, 0}));
}

TEST_F(Statuses, FindAndRemoveEnemyStatuses) {
    EnemySlot& e = gEnemies[0];
    EXPECT_EQ(FindEnemyStatus(0, STATUS_BURN), STATUS_NOT_FOUND);
    EXPECT_EQ(FindEnemyStatus(ENEMY_SLOT_COUNT, STATUS_BURN), STATUS_NOT_FOUND);
    e.statuses = {{STATUS_BURN, 2}, {STATUS_EVASION, 2}, {STATUS_BURN, 1}};
    EXPECT_EQ(FindEnemyStatus(0, STATUS_EVASION), 1);
    RemoveEnemyStatus(0, 0);
    RemoveEnemyStatus(0, 7);
    EXPECT_EQ(FindEnemyStatus(0, STATUS_BURN), 1);
    EXPECT_EQ(e.statuses.size(), 2u);
    EXPECT_EQ(FindPlayerStatus(STATUS_POISON), 0);
    gPlayerState.statuses = {{STATUS_BLIND, 1}, {STATUS_POISON, 1}};
    EXPECT_EQ(FindPlayerStatus(STATUS_POISON), 2);
}

// The values a status may change on the player.
struct PlayerValues {
    int defence = 0, defenceBonus = 0, attackBonus = 0, grazeWindow = 30;
    int blind = 0, purpleField = 0, asleep = 0;
    bool operator==(const PlayerValues&) const = default;
};
PlayerValues PlayerNow() {
    const PlayerState& p = gPlayerState;
    return {p.defence, p.defenceBonus, p.attackBonus, p.grazeWindow, gBlind, gPurpleField, gPlayerAsleep};
}
void SetPlayer(const PlayerValues& v) {
    PlayerState& p = gPlayerState;
    p.defence = static_cast<int16_t>(v.defence);
    p.defenceBonus = static_cast<int8_t>(v.defenceBonus);
    p.attackBonus = static_cast<int8_t>(v.attackBonus);
    p.grazeWindow = static_cast<int16_t>(v.grazeWindow);
    gBlind = static_cast<uint8_t>(v.blind);
    gPurpleField = static_cast<uint8_t>(v.purpleField);
    gPlayerAsleep = static_cast<uint8_t>(v.asleep);
}
void PrintTo(const PlayerValues& v, std::ostream* os) {
    *os << "defence " << v.defence << " (bonus " << v.defenceBonus << "), attack +" << v.attackBonus << ", graze "
        << v.grazeWindow << ", blind " << v.blind << ", purple " << v.purpleField << ", asleep " << v.asleep;
}

TEST_F(Statuses, EachPlayerStatusIsUndoneAtItsEnd) {
    // The values as the card or hit that gave the status left them; the
    // entry has one turn left.  Base defence 2.
    struct Case {
        const char* what;
        std::vector<StatusEntry> entries;
        PlayerValues before, after;
    } cases[] = {
        {"guard up", {{STATUS_GUARD_UP, 1}}, {3, 1}, {2, 0}},
        {"guard up at defence 0", {{STATUS_GUARD_UP, 1}}, {0, 1}, {0, 0}},
        {"guard up under an armour break", {{STATUS_GUARD_UP, 1}, {STATUS_ARMOUR_BREAK, 3}}, {0, 1}, {0, 1}},
        {"reckless", {{STATUS_RECKLESS, 1}}, {1, -1, 1}, {2, 0, 0}},
        {"iron wall", {{STATUS_IRON_WALL, 1}}, {102}, {2}},
        {"iron wall after an armour break took the defence", {{STATUS_IRON_WALL, 1}}, {0}, {0}},
        {"armour break", {{STATUS_ARMOUR_BREAK, 1}}, {0}, {2}},
        {"blind", {{STATUS_BLIND, 1}}, {2, 0, 0, 30, 1}, {2}},
        {"evasion", {{STATUS_EVASION, 1}}, {2, 0, 0, 30, 0, 1}, {2}},
        {"wide graze", {{STATUS_WIDE_GRAZE, 1}}, {2, 0, 0, 60}, {2}},
        {"sleep", {{STATUS_SLEEP, 1}}, {2, 0, 0, 30, 0, 0, 1}, {2}},
        {"defence up", {{STATUS_DEFENCE_UP, 1}}, {4, 2}, {3, 1}},
        {"attack up ends by 1", {{STATUS_ATTACK_UP, 1}}, {2, 0, 2}, {2, 0, 1}},
        {"half damage", {{STATUS_HALF_DAMAGE, 1}}, {2}, {2}},
        {"an inert entry stays", {{STATUS_NONE, 0}}, {2}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPlayerState.baseDefence = 2;
        gPlayerState.statuses = c.entries;
        SetPlayer(c.before);
        EndTurn();
        EXPECT_EQ(PlayerNow(), c.after);
        EXPECT_EQ(FindPlayerStatus(static_cast<StatusId>(c.entries[0].id)) != 0, c.entries[0].id == STATUS_NONE);
    }
}

TEST_F(Statuses, BuffsGivenToThePlayerAreRenewedNotStacked) {
    ApplyPlayerStatus(0, STATUS_DEFENCE_UP, 3, 2);
    ApplyPlayerStatus(0, STATUS_ATTACK_UP, 2, 1);
    ApplyPlayerStatus(0, STATUS_DEFENCE_UP, 1, 2);
    EXPECT_EQ(PlayerNow(), (PlayerValues{2, 2, 1}));
    ASSERT_EQ(gPlayerState.statuses.size(), 2u);
    EXPECT_EQ(gPlayerState.statuses[0].turns, 3);
    ApplyPlayerStatus(0, STATUS_ATTACK_UP, 5, 1);
    EXPECT_EQ(gPlayerState.statuses[1].turns, 5);
    EXPECT_EQ(gPlayerState.attackBonus, 1);

    // Under an armour break a defence-up gives nothing.
    gPlayerState.statuses = {{STATUS_ARMOUR_BREAK, 2}};
    SetPlayer({});
    ApplyPlayerStatus(0, STATUS_DEFENCE_UP, 3, 2);
    EXPECT_EQ(gPlayerState.statuses.size(), 1u);
    EXPECT_EQ(PlayerNow(), PlayerValues{});
}

TEST_F(Statuses, EnemyHitsInflictTheirKindsStatus) {
    EnemySlot& e = gEnemies[0];

    // The thief takes at most 1000 coins, and only what there is; half
    // damage does not stop it.
    struct Theft {
        int coins, left, taken;
    } thefts[] = {{5000, 4000, 1000}, {300, 0, 300}, {0, 0, 0}};
    for (const Theft& t : thefts) {
        SCOPED_TRACE(t.coins);
        PlaceEnemy(0, 18, 500, 330);
        gPlayerState.coins = t.coins;
        gPlayerState.statuses = {{STATUS_HALF_DAMAGE, 3}};
        EXPECT_FALSE(InflictStatusOnHit(0));
        EXPECT_EQ(gPlayerState.coins, t.left);
        EXPECT_EQ(e.stolenCoins, t.taken);
        EXPECT_EQ(e.charged, 1);
        EXPECT_EQ(gPlayerState.statuses.size(), 1u);
    }

    // Kind 47 always poisons, and renews the poison it gave.
    PlaceEnemy(0, 47, 500, 330);
    gPlayerState.statuses.clear();
    EXPECT_TRUE(InflictStatusOnHit(0));
    ASSERT_EQ(gPlayerState.statuses.size(), 1u);
    gPlayerState.statuses[0].turns = 1;
    EXPECT_TRUE(InflictStatusOnHit(0));
    ASSERT_EQ(gPlayerState.statuses.size(), 1u);
    EXPECT_EQ(gPlayerState.statuses[0].id, STATUS_POISON);
    EXPECT_EQ(gPlayerState.statuses[0].turns, 3);

    // Half damage keeps every other status off; kinds without one give none.
    gPlayerState.statuses = {{STATUS_HALF_DAMAGE, 3}};
    EXPECT_FALSE(InflictStatusOnHit(0));
    gPlayerState.statuses.clear();
    PlaceEnemy(0, 0, 500, 330);
    EXPECT_FALSE(InflictStatusOnHit(0));
    EXPECT_TRUE(gPlayerState.statuses.empty());
}

TEST_F(Statuses, PoisonAndSpiritAtTheEndOfTurn) {
    PlayerState& p = gPlayerState;
    // The turn counter starts at 1, so the first end of turn regains spirit;
    // it stops at the maximum.
    struct Case {
        double spirit, regen, after;
    } cases[] = {{1, 1, 2}, {4.5, 1, 5}, {2, 0.25, 2.25}};
    for (const Case& c : cases) {
        gTurnCount = 1;
        p.spiritPower = c.spirit;
        p.spiritRegen = c.regen;
        EndTurn();
        EXPECT_EQ(gTurnCount, 2);
        EXPECT_DOUBLE_EQ(p.spiritPower, c.after);
    }

    // Spirit drain takes 2 after the regain, not below 0.
    p.spiritRegen = 1;
    p.spiritPower = 0.5;
    p.statuses = {{STATUS_SPIRIT_DRAIN, 3}};
    EndTurn();
    EXPECT_DOUBLE_EQ(p.spiritPower, 0);

    // A tenth of a maximum below 10 is 0: a poisoned player at 1 HP lives on.
    p.maxHp = 9;
    p.hp = 1;
    p.statuses = {{STATUS_POISON, 2}};
    EndTurn();
    EXPECT_EQ(p.hp, 1);
    EXPECT_EQ(gBattleLost, 0);
    ASSERT_EQ(p.statuses.size(), 1u);
    EXPECT_EQ(p.statuses[0].turns, 1);
}

TEST_F(Statuses, TheEndOfTurnClearsTheTurnsStateAndChoosesWhoActsNext) {
    PlayerState& p = gPlayerState;
    p.defence = 2;
    p.defending = 1;
    p.counterStance = 2;
    p.battlePose = 5;
    gChargeCount = 2;
    gRedField = gGaugeCardUsed = gPartnerActsFirst = 1;
    gEnemies[0].altitude = ALTITUDE_KNOCKED_DOWN;
    EndTurn();
    EXPECT_EQ(p.defence, 1);
    EXPECT_EQ(p.defending, 0);
    EXPECT_EQ(p.counterStance, 0);
    EXPECT_EQ(p.battlePose, 0);
    EXPECT_EQ(gChargeCount, 0);
    EXPECT_EQ(gRedField, 0);
    EXPECT_EQ(gGaugeCardUsed, 0);
    EXPECT_EQ(gPartnerActsFirst, 0);
    EXPECT_EQ(gEnemies[0].altitude, ALTITUDE_HIGH_AIR);
    // The stance that answers two attacks outlasts the turn.
    p.counterStance = 4;
    EndTurn();
    EXPECT_EQ(p.counterStance, 4);

    struct Case {
        const char* what;
        bool substitute, asleep, pillar;
        int koTurns;
        BattlePhase phase;
        int actsFirst, koAfter;
    } cases[] = {
        {"nothing out of the way", false, false, false, 0, BATTLE_PHASE_PLAYER, 0, 0},
        {"the substitute goes back behind", true, false, false, 0, BATTLE_PHASE_PLAYER, 1, 0},
        {"the substitute, the player asleep", true, true, false, 0, BATTLE_PHASE_ENEMY, 0, 0},
        {"the substitute outlasts a knock-out", true, false, false, 2, BATTLE_PHASE_PLAYER, 1, 2},
        {"a knock-out counts down", false, false, false, 2, BATTLE_PHASE_PLAYER, 1, 1},
        {"a knock-out ends", false, false, false, 1, BATTLE_PHASE_PLAYER, 0, 0},
        {"knocked out, behind the pillar", false, false, true, 2, BATTLE_PHASE_ENEMY, 1, 1},
        {"asleep: the partner acts", false, true, false, 0, BATTLE_PHASE_PARTNER, 0, 0},
        {"behind the pillar: the partner acts", false, false, true, 0, BATTLE_PHASE_PARTNER, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gSubstitute = c.substitute;
        gPlayerAsleep = c.asleep;
        gPillarUp = c.pillar;
        gPillarDurability = c.pillar ? 10 : 0;
        gPartnerKoTurns = static_cast<int16_t>(c.koTurns);
        gBattlePhase = BATTLE_PHASE_PLAYER;
        EndTurn();
        EXPECT_EQ(gBattlePhase, c.phase);
        EXPECT_EQ(gPartnerActsFirst, c.actsFirst);
        EXPECT_EQ(gPartnerKoTurns, c.koAfter);
        EXPECT_EQ(gSubstitute, 0);
        EXPECT_EQ(gSubstituteLastTurn, c.substitute ? 1 : 0);
    }
}

}  // namespace

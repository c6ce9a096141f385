// The bosses' enemy phases: which action each slot takes by its boss's
// rules (Brisa's doll turn, the ghosts' summons, Olmo's HP bands with her
// heal limit and spell interval, Wenna's two actions, Lupine's dolls, the
// tries of Kosti, Nebbin and the sisters), the plain roll of the boss's
// helpers, and the HP check that ends a phase on a defeat or lets the
// phoenix feather carry it on.
//
// Most slots hold a kind that acts only through its boss's phase: the
// standard drivers return at once for it, so a phase runs without frames
// and the actions it chose are read from the phases' test observer.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle_actions/boss_phases.h"
#include "battle_actions/boss_rolls.h"
#include "battle_actions/event_battle_parts.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// No standard driver has a script for this kind.
constexpr int QUIET_KIND = 11;
// The standard leap (a real melee with frames).
constexpr int LEAPER_KIND = 0;
constexpr int FRAME_CAP = 2000;

struct Seen {
    std::string action;
    int slot;
    auto operator<=>(const Seen&) const = default;
};
void PrintTo(const Seen& s, std::ostream* os) { *os << s.action << "@" << s.slot; }
using Seens = std::vector<Seen>;

// One draw the phase will make: RandomUpTo(top), accepted when `wanted`.
struct Draw {
    int top;
    std::function<bool(int)> wanted;
};
std::function<bool(int)> Between(int lo, int hi) {
    return [lo, hi](int r) { return r >= lo && r <= hi; };
}
std::function<bool(int)> Even() {
    return [](int r) { return r % 2 == 0; };
}
std::function<bool(int)> Odd() {
    return [](int r) { return r % 2 != 0; };
}

// Seeds the generator so that its next draws are accepted one by one.
void SeedForDraws(const std::vector<Draw>& draws) {
    for (uint32_t seed = 1; seed < 400000; ++seed) {
        SeedRandom(seed);
        bool all = true;
        for (const Draw& d : draws) {
            if (!d.wanted(RandomUpTo(d.top))) {
                all = false;
                break;
            }
        }
        if (all) {
            SeedRandom(seed);
            return;
        }
    }
    ADD_FAILURE() << "no seed gives the draws";
}

class BossPhases : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        ResetButtonEdgeDetector();
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 40;
        p.defence = p.baseDefence = 0;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.counterStance = 0;
        p.statuses.clear();
        gBossState = BossState();
        // The box's, Brisa's and the ghosts' actions are long scenes of
        // their own; the rules here are about which of them a phase runs.
        standIns_ = {"BlackBoxJumpAttack", "BlackBoxSummonBook", "HuldenSlashAttack", "BrisaSummonDoll",
                     "BrisaBigDollAttack", "BrisaDollSpell", "GhostSummon", "SecondGhostSummon"};
        SetBossActionStandIn([this](const char* action) {
            seen_.push_back({action, gActingEnemy});
            if (onAction_) onAction_(action);
            return standIns_.count(action) != 0;
        });
    }
    void TearDown() override {
        SetBossActionStandIn({});
        BattleTest::TearDown();
    }

    // A quiet enemy in `slot`; hidden (not alive, defeat shown) unless `alive`.
    static EnemySlot& Quiet(int slot, bool alive = true, int melee = 1, double bShot = 0, double cShot = 0) {
        PlaceEnemy(slot, QUIET_KIND, 200.0f + 90 * static_cast<float>(slot), 330, 30);
        EnemySlot& e = gEnemies[slot];
        e.melee = melee;
        e.bShotPower = bShot;
        e.cShotPower = cShot;
        e.alive = alive;
        e.defeatShown = !alive;
        return e;
    }
    // Slots 0..n-1 quiet, 'L' alive and '-' hidden.
    static void QuietSlots(const std::string& pattern) {
        for (size_t i = 0; i < pattern.size(); ++i) Quiet(static_cast<int>(i), pattern[i] == 'L');
    }

    // Lupine in slot 3, her tries declining without a draw: the buff's
    // marker is on her, she is unhurt, the player is in her mist already.
    // The pose's own calls for help bring nobody: no summon starts and none
    // is under way (a test's observer brings the doll instead).
    EnemySlot& LupineWhoseTriesDecline() {
        EnemySlot& lupine = Quiet(3);
        lupine.statuses.push_back({STATUS_BARRIER, 9});
        gPlayerState.statuses = {{STATUS_NO_GRAZE, 9}};
        gBossState.summonStep = 13;
        gBossState.summonClock = game_.Clock() + 1000000;
        return lupine;
    }

    // Olmo in slot 2 at `hp` with `heals` used, on `turn` (her last spell
    // at turn 0), the small Olmos (without attacks) out or hidden.
    static void OlmoAt(int16_t hp, int8_t heals, uint8_t turn, bool smallOnesOut) {
        Quiet(0, smallOnesOut, 0);
        Quiet(1, smallOnesOut, 0);
        Quiet(2, true, 5).hp = hp;
        gBossState.healCount = heals;
        gBossState.lastSpellTurn = 0;
        gTurnCount = turn;
    }
    // Wenna in slot 0 at her own defence or above it.
    static void WennaAt(bool charged, bool buffed) {
        EnemySlot& wenna = Quiet(0);
        wenna.charged = charged;
        wenna.baseDefence = 1;
        wenna.defence = buffed ? 4 : 1;
    }
    // The box in slot 3 with its books (`pattern`, without attacks, so
    // they draw nothing) in slots 0..2.
    static void BoxWithBooks(const char* pattern, int boxMelee) {
        for (int slot = 0; slot < 3; ++slot) Quiet(slot, pattern[slot] == 'L', 0);
        Quiet(3, true, boxMelee);
    }
    // LupineWhoseTriesDecline with her doll slots hidden, the pose calling
    // slot 1 in, who is gone once swallowed.
    EnemySlot& LupineWithADollToCall() {
        QuietSlots("---");
        EnemySlot& lupine = LupineWhoseTriesDecline();
        onAction_ = [](const std::string& action) {
            if (action == "LupineVacuumPose") Quiet(1);
            if (action == "LupineVacuumAttack") gEnemies[1].alive = 0;
        };
        return lupine;
    }

    // Kosti in slot 0 at `hp` of 100, in her evasion or not, her ordinary
    // actions standing in.
    void KostiAt(int16_t hp, bool evading) {
        EnemySlot& kosti = Quiet(0);
        kosti.maxHp = 100;
        kosti.hp = hp;
        if (evading) kosti.statuses.push_back({STATUS_EVASION, 3});
        standIns_.insert("RunEnemyPhase");
    }
    // Nebbin in slot 2 at `hp` of 100, both big spells cast, her ordinary
    // actions standing in.
    void NebbinAt(int16_t hp) {
        QuietSlots("--L");
        EnemySlot& nebbin = gEnemies[2];
        nebbin.maxHp = 100;
        nebbin.hp = hp;
        gBossSpellUsed = 2;
        standIns_.insert("RunEnemyPhase");
    }

    // Runs the phase with the enemy phase under way.
    Seens RunPhase(void (*phase)()) {
        seen_.clear();
        gBattlePhase = BATTLE_PHASE_ENEMY;
        const int start = game_.Frame();
        phase();
        EXPECT_LT(game_.Frame() - start, FRAME_CAP);
        return seen_;
    }

    // The actions of slot `slot` in `seen`.
    static std::vector<std::string> Of(const Seens& seen, int slot) {
        std::vector<std::string> names;
        for (const Seen& s : seen)
            if (s.slot == slot) names.push_back(s.action);
        return names;
    }

    Seens seen_;
    std::function<void(const std::string&)> onAction_;
    // The boss actions the test plays itself (they do not run).
    std::set<std::string> standIns_;
};

// ---------------------------------------------------------------------------
// The fixed orders
// ---------------------------------------------------------------------------
TEST_F(BossPhases, PhasesWithoutRollsRunTheirActionsInOrder) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        void (*phase)();
        Seens expected;
        BattlePhase phaseAfter;
        bool ordinaryPhaseWins = false;
    } cases[] = {
        {"Hulden slashes from every living slot", [] { Quiet(0); }, RunHuldenEnemyPhase,
         {{"HuldenSlashAttack", 0}}, BATTLE_PHASE_PLAYER},
        {"Brisa with all four slots out: the dolls wait, the spell and one summon",
         [] { QuietSlots("LLLL"); }, RunBrisaEnemyPhase,
         {{"BrisaDollSpell", 3}, {"BrisaSummonDoll", 3}}, BATTLE_PHASE_PLAYER},
        {"Kosti: every try declines, so a second ordinary phase", [] { QuietSlots("L"); }, RunKostiEnemyPhase,
         {{"RunEnemyPhase", 0}, {"KostiChargeUp", 0}, {"KostiIllusionSpell", 0}, {"KostiBulletSpell", 0},
          {"RunEnemyPhase", 0}},
         BATTLE_PHASE_PLAYER},
        {"Nebbin: five tries, a second ordinary phase, no eyes",
         [] {
             QuietSlots("--L");
             gPartnerKoTurns = 1;  // the gravestone declines whatever its roll
         },
         RunNebbinEnemyPhase,
         {{"RunEnemyPhase", 0}, {"NebbinTrainSpell", 2}, {"NebbinSummonSpell", 2}, {"NebbinEyeSpell", 2},
          {"NebbinWarpAttack", 2}, {"NebbinGraveAttack", 2}, {"RunEnemyPhase", 2}},
         BATTLE_PHASE_PLAYER},
        {"Nebbin's eyes shoot once after her turn",
         [] {
             QuietSlots("--L");
             gPartnerKoTurns = 1;
             gFloatingEffects.push_back(FloatingEffect());
         },
         RunNebbinEnemyPhase,
         {{"RunEnemyPhase", 0}, {"NebbinTrainSpell", 2}, {"NebbinSummonSpell", 2}, {"NebbinEyeSpell", 2},
          {"NebbinWarpAttack", 2}, {"NebbinGraveAttack", 2}, {"RunEnemyPhase", 2},
          {"NebbinGrazeBulletAttack", 2}},
         BATTLE_PHASE_PLAYER},
        // Holds a mended fault: beaten, she went on casting from her empty
        // place, drawn back on the field for each spell.
        {"Nebbin beaten, her servants standing: no tries, no second phase, her eyes still shoot",
         [] {
             QuietSlots("LL-");
             gFloatingEffects.push_back(FloatingEffect());
         },
         RunNebbinEnemyPhase, {{"RunEnemyPhase", 0}, {"NebbinGrazeBulletAttack", 2}}, BATTLE_PHASE_PLAYER},
        {"the sisters try their harvest first", [] { QuietSlots("LL"); }, RunOrrunSistersEnemyPhase,
         {{"OrrunSistersHarvestSpell", 0}, {"RunEnemyPhase", 0}}, BATTLE_PHASE_PLAYER},
        {"the sisters' harvest only once a battle",
         [] {
             QuietSlots("LL");
             gBossSpellUsed = 1;
         },
         RunOrrunSistersEnemyPhase, {{"RunEnemyPhase", 0}}, BATTLE_PHASE_PLAYER},
        {"Kosti's ordinary phase beats the last enemy: nothing more, the loop sees the victory",
         [] { QuietSlots("L"); }, RunKostiEnemyPhase, {{"RunEnemyPhase", 0}}, BATTLE_PHASE_ENEMY, true},
        {"the same for Nebbin", [] { QuietSlots("--L"); }, RunNebbinEnemyPhase, {{"RunEnemyPhase", 0}},
         BATTLE_PHASE_ENEMY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleState();
        c.arrange();
        onAction_ = nullptr;
        if (c.ordinaryPhaseWins)
            onAction_ = [](const std::string& action) {
                if (action == "RunEnemyPhase") gDefeatedCount = static_cast<int8_t>(gEnemyCount);
            };
        EXPECT_EQ(RunPhase(c.phase), c.expected);
        EXPECT_EQ(gBattlePhase, c.phaseAfter);
        EXPECT_EQ(gBattleLost, 0);
    }
    onAction_ = nullptr;
}

// ---------------------------------------------------------------------------
// The plain roll and the box
// ---------------------------------------------------------------------------
// Holds a mended fault: a slot with no attack of any kind would be rolled
// for ever; it is skipped.
TEST_F(BossPhases, ThePlainRollTakesOnlyTheAttacksTheSlotHasAndSkipsASlotWithNone) {
    struct Case {
        const char* what;
        int melee;
        double bShot, cShot;
        std::set<std::string> actions;
    } cases[] = {
        {"melee only", 2, 0, 0, {"RunEnemyMelee"}},
        {"B shot only", 0, 1, 0, {"RunEnemyBShot"}},
        {"C shot only", 0, 0, 1, {"RunEnemyCShot"}},
        {"all three", 2, 1, 1, {"RunEnemyMelee", "RunEnemyBShot", "RunEnemyCShot"}},
        {"none at all: no action rather than a roll for ever", 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleState();
        QuietSlots("-LLL");                            // books and the box
        Quiet(0, true, c.melee, c.bShot, c.cShot);   // the book under test
        std::set<std::string> taken;
        for (int turn = 0; turn < 40; ++turn) {
            SeedRandom(static_cast<uint32_t>(turn + 1));
            const std::vector<std::string> book = Of(RunPhase(RunBlackBoxEnemyPhase), 0);
            EXPECT_LE(book.size(), 1u);
            taken.insert(book.begin(), book.end());
        }
        EXPECT_EQ(taken, c.actions);
    }
}

TEST_F(BossPhases, TheBoxSendsOutABookOnlyWhileASlotIsFree) {
    struct Case {
        const char* what;
        const char* books;
        int boxMelee;
        std::set<std::string> actions;
    } cases[] = {
        {"every book out: only the jump", "LLL", 3, {"BlackBoxJumpAttack"}},
        {"a free slot: the jump or a book", "L-L", 3, {"BlackBoxJumpAttack", "BlackBoxSummonBook"}},
        {"a box without melee draws again below the split: only books", "L-L", 0, {"BlackBoxSummonBook"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleState();
        QuietSlots(c.books);
        Quiet(3, true, c.boxMelee);
        std::set<std::string> taken;
        for (int turn = 0; turn < 40; ++turn) {
            SeedRandom(static_cast<uint32_t>(turn + 1));
            const std::vector<std::string> box = Of(RunPhase(RunBlackBoxEnemyPhase), 3);
            ASSERT_EQ(box.size(), 1u);
            taken.insert(box[0]);
        }
        EXPECT_EQ(taken, c.actions);
    }
}

// ---------------------------------------------------------------------------
// Brisa
// ---------------------------------------------------------------------------
TEST_F(BossPhases, BrisaWithAFreeSlotSummonsOrThrowsThenSummonsAgainOrCasts) {
    std::set<Seens> turns;
    for (int turn = 0; turn < 30; ++turn) {
        ResetBattleState();
        QuietSlots("L-LL");
        // A summoned doll fills the free slot.
        onAction_ = [](const std::string& action) {
            if (action == "BrisaSummonDoll") Quiet(1);
        };
        SeedRandom(static_cast<uint32_t>(turn + 1));
        const Seens seen = RunPhase(RunBrisaEnemyPhase);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
        turns.insert(seen);
    }
    onAction_ = nullptr;
    // The dolls in slots 0 and 2 roll their melee; Brisa's even draw
    // summons (and with every slot filled she casts), an odd one throws
    // the big dolls (and a doll is summoned after).
    const Seens dolls = {{"RunEnemyMelee", 0}, {"RunEnemyMelee", 2}};
    Seens summonFirst = dolls, throwFirst = dolls;
    summonFirst.insert(summonFirst.end(), {{"BrisaSummonDoll", 3}, {"BrisaDollSpell", 3}});
    throwFirst.insert(throwFirst.end(), {{"BrisaBigDollAttack", 3}, {"BrisaSummonDoll", 3}});
    EXPECT_EQ(turns, (std::set<Seens>{summonFirst, throwFirst}));
}

// ---------------------------------------------------------------------------
// The ghosts
// ---------------------------------------------------------------------------
TEST_F(BossPhases, TheGhostsSummonOnlyWhileASlotIsFree) {
    constexpr int TURNS = 1200;
    struct Case {
        const char* what;
        void (*phase)();
        const char* pattern;
        const char* summon;
        double lowest, highest;   // the share of turns of slot 3 that summon
    } cases[] = {
        // 19999 draws of 60000 lie above 40000.
        {"first battle, the lone ghost", RunGhostEnemyPhase, "---L", "GhostSummon", 0.29, 0.375},
        {"first battle, all four out", RunGhostEnemyPhase, "LLLL", "GhostSummon", 0, 0},
        {"second battle, the lone ghost always", RunSecondGhostEnemyPhase, "---L", "SecondGhostSummon", 1, 1},
        // 39999 draws of 80000 lie above 40000.
        {"second battle, two out", RunSecondGhostEnemyPhase, "L--L", "SecondGhostSummon", 0.45, 0.55},
        {"second battle, all four out", RunSecondGhostEnemyPhase, "LLLL", "SecondGhostSummon", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleState();
        QuietSlots(c.pattern);
        SeedRandom(7);
        int summons = 0;
        for (int turn = 0; turn < TURNS; ++turn) {
            const std::vector<std::string> ghost = Of(RunPhase(c.phase), 3);
            ASSERT_EQ(ghost.size(), 1u);
            if (ghost[0] == c.summon) {
                ++summons;
            } else {
                EXPECT_EQ(ghost[0], "RunEnemyMelee");
            }
        }
        const double share = static_cast<double>(summons) / TURNS;
        EXPECT_GE(share, c.lowest);
        EXPECT_LE(share, c.highest);
    }
}

// ---------------------------------------------------------------------------
// Olmo
// ---------------------------------------------------------------------------
TEST_F(BossPhases, OlmoChoosesByHerHpHerHealsAndHerLastSpell) {
    struct Case {
        const char* what;
        int16_t hp;
        int8_t heals;
        uint8_t turn;
        int lastSpell;
        int lo, hi;           // Olmo's draw
        bool smallOnesOut;
        const char* action;
        int8_t healsAfter;
        int lastSpellAfter;
    } cases[] = {
        {"80 HP, low draw: melee", 80, 0, 1, 0, 0, 179999, false, "RunEnemyMelee", 0, 0},
        {"80 HP: summon", 80, 0, 1, 0, 180000, 279999, false, "OlmoSummon", 0, 0},
        {"80 HP, both small ones out: melee for the summon", 80, 0, 1, 0, 180000, 279999, true, "RunEnemyMelee", 0,
         0},
        {"80 HP: a heal while fewer than three", 80, 2, 1, 0, 280000, 399999, false, "OlmoSelfHeal", 3, 0},
        {"80 HP, three heals used: the chain spell", 80, 3, 5, 1, 280000, 399999, false, "OlmoChainSpell", 3, 5},
        {"80 HP, three heals used, within four turns: melee", 80, 3, 4, 1, 280000, 399999, false, "RunEnemyMelee", 3,
         1},
        {"80 HP, high draw: the chain spell", 80, 0, 9, 5, 400000, 500000, false, "OlmoChainSpell", 0, 9},
        {"81 HP: melee", 81, 0, 1, 0, 0, 199999, false, "RunEnemyMelee", 0, 0},
        {"81 HP: summon", 81, 0, 1, 0, 200000, 349999, false, "OlmoSummon", 0, 0},
        {"119 HP, high draw within four turns: melee, no heal", 119, 0, 3, 0, 350000, 500000, false, "RunEnemyMelee",
         0, 0},
        {"119 HP, high draw: the chain spell", 119, 0, 4, 0, 350000, 500000, false, "OlmoChainSpell", 0, 4},
        {"120 HP: melee", 120, 0, 9, 0, 0, 349999, false, "RunEnemyMelee", 0, 0},
        {"120 HP, high draw: summon, never the spell", 120, 0, 9, 0, 350000, 500000, false, "OlmoSummon", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleState();
        // Small Olmos without any attack: they draw, then skip their roll.
        Quiet(0, c.smallOnesOut, 0);
        Quiet(1, c.smallOnesOut, 0);
        Quiet(2, true, 5).hp = c.hp;
        gBossState.healCount = c.heals;
        gBossState.lastSpellTurn = c.lastSpell;
        gTurnCount = c.turn;
        std::vector<Draw> draws;
        if (c.smallOnesOut) draws = {{500000, Between(0, 500000)}, {500000, Between(0, 500000)}};
        draws.push_back({500000, Between(c.lo, c.hi)});
        SeedForDraws(draws);
        EXPECT_EQ(RunPhase(RunOlmoEnemyPhase), (Seens{{c.action, 2}}));
        EXPECT_EQ(gBossState.healCount, c.healsAfter);
        EXPECT_EQ(gBossState.lastSpellTurn, c.lastSpellAfter);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
    }
}

// ---------------------------------------------------------------------------
// Wenna
// ---------------------------------------------------------------------------
TEST_F(BossPhases, WennaActsTwiceByHerChargeAndHerDefence) {
    struct Case {
        const char* what;
        bool charged;
        bool buffed;          // defence above its base
        std::vector<Draw> draws;
        std::vector<std::string> actions;
    } cases[] = {
        {"fire, then the charge", false, false, {{400000, Between(200000, 400000)}, {600000, Between(0, 199999)}},
         {"WennaFireSpell", "EnemyChargeUp"}},
        {"rabbits, then fire", false, false, {{400000, Between(0, 199999)}, {600000, Between(200000, 399999)}},
         {"WennaRabbitAttack", "WennaFireSpell"}},
        {"buffed: rabbits for the fire, and rabbits", false, true,
         {{400000, Between(200000, 400000)}, {400000, Between(200000, 400000)}},
         {"WennaRabbitAttack", "WennaRabbitAttack"}},
        {"charged: the ceiling, then rabbits", true, false,
         {{400000, Between(0, 199999)}, {600000, Between(400000, 600000)}}, {"WennaCeilingSpell", "WennaRabbitAttack"}},
        {"charged and buffed: the dragon bullets, then the charge", true, true,
         {{400000, Between(200000, 400000)}, {400000, Between(0, 199999)}},
         {"WennaDragonBulletSpell", "EnemyChargeUp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleState();
        EnemySlot& wenna = Quiet(0);
        wenna.charged = c.charged;
        wenna.baseDefence = 1;
        wenna.defence = c.buffed ? 4 : 1;
        SeedForDraws(c.draws);
        EXPECT_EQ(Of(RunPhase(RunWennaEnemyPhase), 0), c.actions);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
    }
}

TEST_F(BossPhases, WennaBeatenByHerFirstActionTakesNoSecond) {
    Quiet(0);
    // Her attack is countered and she falls.
    onAction_ = [](const std::string&) {
        gEnemies[0].alive = 0;
        gDefeatedCount = 1;
    };
    EXPECT_EQ(RunPhase(RunWennaEnemyPhase).size(), 1u);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
    EXPECT_EQ(gBattleLost, 0);
}

// ---------------------------------------------------------------------------
// Lupine
// ---------------------------------------------------------------------------
TEST_F(BossPhases, LupineSwallowsEachDollForAnActionAndRollsHerMeleeOrPose) {
    struct Case {
        const char* what;
        const char* dolls;
        bool charged;
        std::vector<Draw> draws;
        std::vector<std::string> actions;
    } cases[] = {
        {"no doll, melee: a second roll", "---", false, {{10000, Even()}, {10000, Odd()}},
         {"RunEnemyMelee", "LupineVacuumPose"}},
        {"no doll, melee twice", "---", false, {{10000, Even()}, {10000, Even()}}, {"RunEnemyMelee", "RunEnemyMelee"}},
        {"no doll, the pose: the doll it calls back is swallowed for a B shot", "---", false,
         {{10000, Odd()}, {10, Between(0, 2)}}, {"LupineVacuumPose", "LupineVacuumAttack", "RunEnemyBShot"}},
        {"no doll, the pose, no shot: every try declines, so the charge", "---", false,
         {{10000, Odd()}, {10, Between(3, 10)}},
         {"LupineVacuumPose", "LupineVacuumAttack", "LupineDefenceBuff", "LupineSelfHeal", "LupineMistAttack",
          "EnemyChargeUp"}},
        {"two dolls, charged: the poison spell spends the charge, so the second doll gives a B shot", "L-L", true,
         {{10, Between(0, 2)}, {10000, Even()}, {10000, Even()}},
         {"LupineVacuumAttack", "LupinePoisonSpell", "LupineVacuumAttack", "RunEnemyBShot", "RunEnemyMelee",
          "RunEnemyMelee"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleState();
        QuietSlots(c.dolls);
        LupineWhoseTriesDecline().charged = c.charged;
        // The pose brings a doll back; a swallowed doll is gone.
        onAction_ = [](const std::string& action) {
            if (action == "LupineVacuumPose") Quiet(1);
            if (action == "LupineVacuumAttack")
                for (int doll = 0; doll < 3; ++doll)
                    if (gEnemies[doll].alive) {
                        gEnemies[doll].alive = 0;
                        break;
                    }
        };
        SeedForDraws(c.draws);
        const Seens seen = RunPhase(RunLupineEnemyPhase);
        EXPECT_EQ(Of(seen, 3), c.actions);
        EXPECT_EQ(Of(seen, 3).size(), seen.size());   // she acts for every one of them
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
    }
    onAction_ = nullptr;
}

// The battle's observer hears the actions that ran, not the tries that
// declined: with every try of hers declining, Lupine's swallow of the doll
// her pose called back ends in the charge.
TEST_F(BossPhases, TheObserverHearsWhatRanAndNotTheTriesThatDeclined) {
    QuietSlots("---");
    LupineWhoseTriesDecline();
    onAction_ = [](const std::string& action) {
        if (action == "LupineVacuumPose") Quiet(1);
        if (action == "LupineVacuumAttack") gEnemies[1].alive = 0;
    };
    std::vector<std::string> ran;
    SetEventBattleObserver([&ran](const EventBattleNews& news) {
        if (news.what == EventBattleNews::What::RAN) ran.emplace_back(news.action);
    });
    SeedForDraws({{10000, Odd()}, {10, Between(3, 10)}});
    RunPhase(RunLupineEnemyPhase);
    SetEventBattleObserver(nullptr);
    onAction_ = nullptr;
    EXPECT_EQ(ran, (std::vector<std::string>{"LupineVacuumPose", "LupineVacuumAttack", "EnemyChargeUp"}));
}

// The observer also hears each roll drawn with a rolled way of fighting in
// play, and the chance that roll gives it: Olmo's summon only while a slot
// is free, her heal while she has one left, her chain spell from the
// fourth turn after the last; Lupine's heal only once she has ten HP to
// heal, her buff only while none runs, each behind the rolls she tries
// before it, and the pose at every draw; Wenna's
// fire only at her own defence; the box's book and the ghosts' summons
// only while a slot is free, and certain for one without its melee;
// Brisa's summon and big doll by the draw's parity.  Every roll a boss
// chooses a way of fighting by has a case here.
TEST_F(BossPhases, TheObserverHearsTheRollsDrawnAndTheChancesTheyGive) {
    using Offered = std::vector<std::pair<std::string, double>>;
    constexpr double OLMO_TOP = 500001, POSE_TOP = 10001, WENNA_TOP = 400001, WENNA_WIDE_TOP = 600001;
    // Lupine's tries after a swallow stand behind her B shot's roll.
    constexpr double SHOT = 3 / 11.0, NO_SHOT = 8 / 11.0, POSE = 5000 / POSE_TOP;
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::vector<Draw> draws;
        void (*phase)();
        Offered offered;
    } cases[] = {
        {"Olmo at 80 HP, a slot free, no heal used, the spell due",
         [] { OlmoAt(80, 0, 9, false); }, {{500000, Between(0, 179999)}}, RunOlmoEnemyPhase,
         {{"OlmoSummon", 100000 / OLMO_TOP},
          {"OlmoSelfHeal", 120000 / OLMO_TOP},
          {"OlmoChainSpell", 100001 / OLMO_TOP}}},
        {"Olmo at 80 HP, the small ones out, her heals used, the spell not due",
         [] { OlmoAt(80, 3, 3, true); },
         {{500000, Between(0, 500000)}, {500000, Between(0, 500000)}, {500000, Between(0, 179999)}},
         RunOlmoEnemyPhase, {}},
        {"Olmo at 80 HP, her heals used: the chain spell takes the heal's share",
         [] { OlmoAt(80, 3, 9, false); }, {{500000, Between(0, 179999)}}, RunOlmoEnemyPhase,
         {{"OlmoSummon", 100000 / OLMO_TOP}, {"OlmoChainSpell", 220001 / OLMO_TOP}}},
        {"Olmo at 120 HP: the summon alone", [] { OlmoAt(120, 0, 9, false); }, {{500000, Between(0, 349999)}},
         RunOlmoEnemyPhase, {{"OlmoSummon", 150001 / OLMO_TOP}}},
        // The pose's doll is swallowed in the same phase: its roll tells
        // what the doll's action may choose, the pose's chance before it.
        {"Lupine unhurt and buffed: the pose, then the shot alone",
         [this] { LupineWithADollToCall(); }, {{10000, Odd()}, {10, Between(3, 10)}},
         RunLupineEnemyPhase, {{"RunEnemyBShot", POSE * SHOT}, {"LupineVacuumPose", POSE}}},
        {"Lupine ten HP down and buffed: her heal behind the pose and the shot, declining",
         [this] {
             EnemySlot& lupine = LupineWithADollToCall();
             lupine.hp = static_cast<int16_t>(lupine.maxHp - 10);
         },
         {{10000, Odd()}, {10, Between(3, 10)}, {100, Between(0, 39)}}, RunLupineEnemyPhase,
         {{"RunEnemyBShot", POSE * SHOT}, {"LupineSelfHeal", POSE * NO_SHOT * 61 / 101.0}, {"LupineVacuumPose", POSE}}},
        {"Lupine without her buff, hurt, out of the mist: the shot, the buff, the heal and the mist in turn",
         [this] {
             EnemySlot& lupine = LupineWithADollToCall();
             lupine.statuses.clear();
             lupine.hp = 1;
             gPlayerState.statuses.clear();
         },
         {{10000, Odd()}, {10, Between(0, 2)}}, RunLupineEnemyPhase,
         {{"RunEnemyBShot", POSE * SHOT},
          {"LupineDefenceBuff", POSE * NO_SHOT * 701 / 1001.0},
          {"LupineSelfHeal", POSE * NO_SHOT * 300 / 1001.0 * 61 / 101.0},
          {"LupineMistAttack", POSE * NO_SHOT * 300 / 1001.0 * 40 / 101.0 * 5001 / 10001.0},
          {"LupineVacuumPose", POSE}}},
        {"Lupine hurt with a doll out: its action's tries, all declining, so she charges; then the melee and the "
         "pose, told nothing ahead, a charged action being the poison",
         [this] {
             EnemySlot& lupine = LupineWithADollToCall();
             lupine.hp = 1;
             Quiet(0);
         },
         {{10, Between(3, 10)}, {100, Between(0, 39)}, {10000, Even()}, {10000, Odd()}}, RunLupineEnemyPhase,
         {{"RunEnemyBShot", SHOT},
          {"LupineSelfHeal", NO_SHOT * 61 / 101.0},
          {"LupineVacuumPose", POSE},
          {"LupineVacuumPose", POSE}}},
        {"Wenna at her own defence: the fire, then the charge beside the fire on the wider roll",
         [] { WennaAt(false, false); }, {{400000, Between(0, 199999)}, {600000, Between(400000, 600000)}},
         RunWennaEnemyPhase,
         {{"WennaFireSpell", 200001 / WENNA_TOP},
          {"EnemyChargeUp", 200000 / WENNA_WIDE_TOP},
          {"WennaFireSpell", 200000 / WENNA_WIDE_TOP}}},
        {"Wenna with her defence raised: no fire, the charge on the narrow roll", [] { WennaAt(false, true); },
         {{400000, Between(0, 400000)}, {400000, Between(200000, 400000)}}, RunWennaEnemyPhase,
         {{"EnemyChargeUp", 200000 / WENNA_TOP}}},
        {"Wenna charged: the ceiling or the dragon bullets", [] { WennaAt(true, false); },
         {{400000, Between(0, 199999)}, {600000, Between(400000, 600000)}}, RunWennaEnemyPhase,
         {{"WennaCeilingSpell", 200000 / WENNA_TOP},
          {"WennaDragonBulletSpell", 200001 / WENNA_TOP},
          {"EnemyChargeUp", 200000 / WENNA_WIDE_TOP},
          {"WennaFireSpell", 200000 / WENNA_WIDE_TOP}}},
        {"the box with every book out: the jump is certain", [] { BoxWithBooks("LLL", 3); },
         {{39999, Between(0, 39999)}}, RunBlackBoxEnemyPhase, {{"BlackBoxJumpAttack", 1}}},
        {"the box with a book slot free: the jump or a book", [] { BoxWithBooks("L-L", 3); },
         {{39999, Between(0, 39999)}}, RunBlackBoxEnemyPhase,
         {{"BlackBoxJumpAttack", 20001 / 40000.0}, {"BlackBoxSummonBook", 19999 / 40000.0}}},
        {"the box without its melee draws again until it opens for a book", [] { BoxWithBooks("L-L", 0); },
         {{39999, Between(20001, 39999)}}, RunBlackBoxEnemyPhase, {{"BlackBoxSummonBook", 1}}},
        {"Brisa with a doll slot free: the summon on an even draw, the big doll on an odd one",
         [] {
             for (int slot = 0; slot < 4; ++slot) Quiet(slot, slot != 1, 0);
         },
         {{10000, Even()}}, RunBrisaEnemyPhase,
         {{"BrisaSummonDoll", 5001 / 10001.0}, {"BrisaBigDollAttack", 5000 / 10001.0}}},
        {"the lone ghost: its summon above its melee's band", [] { QuietSlots("---L"); },
         {{59999, Between(0, 40000)}}, RunGhostEnemyPhase, {{"GhostSummon", 19999 / 60000.0}}},
        {"a ghost without its melee draws again until it summons",
         [] {
             QuietSlots("---");
             Quiet(3, true, 0);
         },
         {{59999, Between(40001, 59999)}}, RunGhostEnemyPhase, {{"GhostSummon", 1}}},
        {"the second ghosts, two out: each may summon", [] { QuietSlots("L--L"); },
         {{79999, Between(0, 40000)}, {79999, Between(0, 40000)}}, RunSecondGhostEnemyPhase,
         {{"SecondGhostSummon", 39999 / 80000.0}, {"SecondGhostSummon", 39999 / 80000.0}}},
        // The dojo's masters: their ordinary actions stand in, so that only
        // their own draws are made.
        {"Kosti at a quarter of her HP: the afterimages and the wheel, both declining",
         [this] { KostiAt(25, false); }, {{9, Between(7, 9)}, {9, Between(6, 9)}}, RunKostiEnemyPhase,
         {{"KostiIllusionSpell", 7 / 10.0}, {"KostiBulletSpell", 6 / 10.0}}},
        {"Kosti in her evasion: the afterimages drawn for, out of play", [this] { KostiAt(25, true); },
         {{9, Between(0, 9)}, {9, Between(6, 9)}}, RunKostiEnemyPhase, {{"KostiBulletSpell", 6 / 10.0}}},
        {"Kosti at 40 of 100 HP: the wheel alone", [this] { KostiAt(40, false); }, {{9, Between(6, 9)}},
         RunKostiEnemyPhase, {{"KostiBulletSpell", 6 / 10.0}}},
        {"Nebbin at a quarter of her HP, her big spells cast: the eyes, the warp and the gravestone, declining",
         [this] { NebbinAt(25); }, {{9, Between(8, 9)}, {9, Between(4, 9)}, {9, Between(4, 9)}},
         RunNebbinEnemyPhase,
         {{"NebbinEyeSpell", 8 / 10.0}, {"NebbinWarpAttack", 4 / 10.0}, {"NebbinGraveAttack", 4 / 10.0}}},
        {"Nebbin at 65 of 100 HP: the warp and the gravestone", [this] { NebbinAt(65); },
         {{9, Between(4, 9)}, {9, Between(4, 9)}}, RunNebbinEnemyPhase,
         {{"NebbinWarpAttack", 4 / 10.0}, {"NebbinGraveAttack", 4 / 10.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleState();
        gPlayerState.statuses.clear();
        gBossState = BossState();
        c.setUp();
        Offered offered;
        SetEventBattleObserver([&offered](const EventBattleNews& news) {
            if (news.what == EventBattleNews::What::OFFERED) offered.emplace_back(news.action, news.chance);
        });
        SeedForDraws(c.draws);
        RunPhase(c.phase);
        SetEventBattleObserver(nullptr);
        onAction_ = nullptr;
        ASSERT_EQ(offered.size(), c.offered.size());
        for (size_t i = 0; i < offered.size(); ++i) {
            EXPECT_EQ(offered[i].first, c.offered[i].first);
            EXPECT_NEAR(offered[i].second, c.offered[i].second, 1e-9) << offered[i].first;
        }
    }
}

// A roll tells each way the share of the draws it then chooses that way
// for: over small rolls, drawn from many seeds, the way chosen is the one
// whose share holds the draw that stood, and the chance told is the count
// of such draws among those that stand.
TEST_F(BossPhases, ARollChoosesTheWaysByTheSharesItToldTheChancesOf) {
    constexpr int TOP = 9;
    const RollShare none{};
    struct Case {
        const char* what;
        RolledWay low, high;
        RollShare again;
    } cases[] = {
        {"two bands", {"low", DrawsBelow(4)}, {"high", DrawsFrom(4)}, none},
        {"a gap between them", {"low", DrawsBelow(3)}, {"high", {6, 8}}, none},
        {"one out of play", {"low", DrawsBelow(4), false}, {"high", DrawsFrom(4)}, none},
        {"by parity", {"even", EvenDraws()}, {"odd", OddDraws()}, none},
        {"odd ones of a band", {"odd low", {1, 6, RollShare::Parity::ODD}}, {"high", DrawsFrom(6)}, none},
        {"drawn again below 3", {"low", DrawsBelow(5)}, {"high", DrawsFrom(5)}, DrawsBelow(3)},
        {"drawn again over the whole low band", {"low", DrawsBelow(5)}, {"high", DrawsFrom(5)}, DrawsBelow(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RolledWay ways[] = {c.low, c.high};
        int standing = 0;
        int held[2] = {0, 0};
        for (int r = 0; r <= TOP; ++r) {
            if (c.again.Holds(r)) continue;
            ++standing;
            for (int w = 0; w < 2; ++w) held[w] += ways[w].share.Holds(r);
        }
        std::vector<std::pair<std::string, double>> told;
        SetEventBattleObserver([&told](const EventBattleNews& news) {
            if (news.what == EventBattleNews::What::OFFERED) told.emplace_back(news.action, news.chance);
        });
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            SeedRandom(seed);
            int r = RandomUpTo(TOP);
            while (c.again.Holds(r)) r = RandomUpTo(TOP);
            int expected = ROLL_NO_WAY;
            for (int w = 0; w < 2; ++w)
                if (ways[w].inPlay && ways[w].share.Holds(r)) expected = w;
            SeedRandom(seed);
            told.clear();
            EXPECT_EQ(ChooseByRedrawnRoll(TOP, {c.low, c.high}, c.again), expected) << "draw " << r;
        }
        SetEventBattleObserver(nullptr);
        size_t next = 0;
        for (int w = 0; w < 2; ++w) {
            const double chance = static_cast<double>(held[w]) / standing;
            if (!ways[w].inPlay || held[w] == 0) continue;
            ASSERT_LT(next, told.size());
            EXPECT_EQ(told[next].first, ways[w].action);
            EXPECT_DOUBLE_EQ(told[next].second, chance);
            EXPECT_DOUBLE_EQ(RollChance(ways[w].share, TOP, c.again), chance);
            ++next;
        }
        EXPECT_EQ(next, told.size()) << "a way told that no draw can choose";
    }
}

// ---------------------------------------------------------------------------
// The HP check
// ---------------------------------------------------------------------------
TEST_F(BossPhases, ADefeatEndsThePhaseAtOnceAndThePhoenixCarriesItOn) {
    struct Case {
        const char* what;
        uint8_t phoenix;
        Seens expected;
        uint8_t lost;
        BattlePhase phaseAfter;
    } cases[] = {
        {"no further ghost attacks", 0, {{"RunEnemyMelee", 0}}, 1, BATTLE_PHASE_ENEMY},
        {"the feather revives the player and every ghost attacks", 1,
         {{"RunEnemyMelee", 0}, {"RunEnemyMelee", 1}, {"RunEnemyMelee", 2}, {"RunEnemyMelee", 3}}, 0,
         BATTLE_PHASE_PLAYER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleState();
        // Four leaping ghosts out, so each always takes its melee (3).
        for (int slot = 0; slot < 4; ++slot) {
            PlaceEnemy(slot, LEAPER_KIND, 280.0f + 70 * static_cast<float>(slot), 330);
            gEnemies[slot].melee = 3;
        }
        gPlayerState.hp = 1;
        gPhoenixArmed = c.phoenix;
        int armedAtSecond = -1;
        onAction_ = [&armedAtSecond](const std::string&) {
            if (gActingEnemy != 1) return;
            // The revival has run before the next ghost; it gives the HP
            // back (the feather's own action is not this test's).
            armedAtSecond = gPhoenixArmed;
            gPlayerState.hp = 40;
        };
        EXPECT_EQ(RunPhase(RunGhostEnemyPhase), c.expected);
        EXPECT_EQ(gBattleLost, c.lost);
        EXPECT_EQ(gBattlePhase, c.phaseAfter);
        if (c.phoenix) {
            EXPECT_NE(armedAtSecond, 1);
            EXPECT_EQ(gPlayerState.hp, 40 - 3 * 3);
        } else {
            EXPECT_EQ(gPlayerState.hp, 0);
        }
    }
    onAction_ = nullptr;
}

}  // namespace

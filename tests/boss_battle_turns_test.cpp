// What the boss battles do from turn to turn: Wenna's heal after each enemy
// phase (30 in the first battle, 2 in the rematch, none after a defeat or,
// in the rematch, once she is beaten); the turn at which each battle's
// one-off event comes (her talk before the player's fourth turn, the
// rematch's after its first enemy phase, the ghosts' merge before the
// first enemy phase from the fourth turn on that finds two of them
// standing), and that it comes once; and Nebbin's battle passing over a
// knocked-out partner's turn, but not over the player's own.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "battle/battle_entry.h"
#include "battle/battle_types.h"
#include "battle_actions/event_battle_parts.h"
#include "field/master_lists.h"
#include "harness/event_battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// What the stand-in enemy phase leaves Wenna with.
constexpr int16_t HP_LEFT = 10;
constexpr uint8_t LAST_TURN = 6;   // the window closes as this turn's menu comes up

const char* Named(EventBossAction action) {
    switch (action) {
        case EventBossAction::BRISA_ENTRANCE:
            return "Brisa enters";
        case EventBossAction::BRISA_SUMMON_DOLL:
            return "doll summoned";
        case EventBossAction::GHOST_SUMMON:
            return "ghost summoned";
        case EventBossAction::SECOND_GHOST_SUMMON:
            return "second ghost summoned";
        case EventBossAction::GHOST_BATTLE_INTRO:
            return "ghosts merge";
        case EventBossAction::WENNA_BATTLE_INTRO:
            return "Wenna's talk";
        case EventBossAction::WENNA_REMATCH_INTRO:
            return "rematch talk";
    }
    return "?";
}

// The battle's turns as a log of "what turn": the player's and the
// partner's menus as they come up, the enemy phases and the bosses' actions.
class BossBattleTurns : public EventBattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EventBattleTest::SetUp());
        SetEventBossActionStandIn([this](EventBossAction action) {
            Log(Named(action));
            if (action == EventBossAction::WENNA_REMATCH_INTRO) hpAtRematchTalk = gEnemies[0].hp;
        });
    }
    void Log(const std::string& what) { log.push_back(what + " " + std::to_string(gTurnCount)); }
    // Logs each turn's player's menu (and the partner's with `partnerMenus`)
    // once, as the first frame of it is shown, and closes the window at
    // `lastTurn`'s player menu.  A menu is told by the frame-rate readout,
    // which only the command menus draw.
    void WatchMenus(bool partnerMenus, uint8_t lastTurn = LAST_TURN) {
        readoutCounter_ = gFrameRate.counter;
        const int from = game_.Frame() + 1;
        for (int frame = from; frame < from + FRAME_CAP; ++frame)
            game_.AtFrame(frame, [this, partnerMenus, lastTurn] {
                const bool menuShown = gFrameRate.counter != readoutCounter_;
                readoutCounter_ = gFrameRate.counter;
                if (!menuShown || gTurnCount == lastMenuTurn_[gBattlePhase == BATTLE_PHASE_PARTNER]) return;
                if (gBattlePhase == BATTLE_PHASE_PLAYER) {
                    lastMenuTurn_[0] = gTurnCount;
                    Log("menu");
                    hpAtMenus.push_back(gEnemies[0].hp);
                    if (gTurnCount >= lastTurn) RequestWindowClose();
                } else if (gBattlePhase == BATTLE_PHASE_PARTNER && partnerMenus) {
                    lastMenuTurn_[1] = gTurnCount;
                    Log("partner");
                }
            });
    }

    std::vector<std::string> log;
    std::vector<int16_t> hpAtMenus;
    int16_t hpAtRematchTalk = -1;

private:
    int readoutCounter_ = 0;
    int lastMenuTurn_[2] = {-1, -1};   // the player's, the partner's
};

// The stand-in phase logs itself and leaves Wenna at HP_LEFT; by the next
// menu she has healed by her battle's amount, every turn.  Her talk in the
// first battle comes before the player's fourth menu, the rematch's after
// the first enemy phase, once her 2 HP are back; neither comes again.
struct WennaTurnsCase {
    const char* name;
    std::vector<std::string> log;
    int16_t hpAtMenu;   // from the second menu on
    int16_t hpAtRematchTalk;
};
void PrintTo(const WennaTurnsCase& c, std::ostream* os) { *os << c.name; }

const WennaTurnsCase WENNA_TURNS[] = {
    {"Wenna",
     {"menu 1", "enemies 1", "menu 2", "enemies 2", "menu 3", "enemies 3", "Wenna's talk 4", "menu 4", "enemies 4",
      "menu 5", "enemies 5", "menu 6"},
     HP_LEFT + 30,
     -1},
    {"WennaRematch",
     {"menu 1", "enemies 1", "rematch talk 1", "menu 2", "enemies 2", "menu 3", "enemies 3", "menu 4", "enemies 4",
      "menu 5", "enemies 5", "menu 6"},
     HP_LEFT + 2,
     HP_LEFT + 2},
};

class WennaTurns : public BossBattleTurns, public ::testing::WithParamInterface<WennaTurnsCase> {
protected:
    // Her enemy phase only logs and leaves her at HP_LEFT, with room for
    // the heal whatever HP the generated data gives her.
    void HoldHerAtHpLeft() {
        AfterSetUp([] { gEnemies[0].maxHp = std::max<int16_t>(gEnemies[0].maxHp, HP_LEFT + 30); });
        SetEventEnemyPhaseStandIn([this] {
            Log("enemies");
            gEnemies[0].hp = HP_LEFT;
            gBattlePhase = BATTLE_PHASE_PLAYER;
        });
    }
};

TEST_P(WennaTurns, SheHealsAfterEveryEnemyPhaseAndTalksOnceAtHerTurn) {
    const WennaTurnsCase& c = GetParam();
    HoldHerAtHpLeft();
    BattlePilot pilot(Tactic::DEFEND);
    WatchMenus(false);
    EXPECT_EQ(Play(c.name, pilot), BATTLE_WON);

    EXPECT_EQ(log, c.log);
    ASSERT_EQ(hpAtMenus.size(), 6u);
    for (size_t turn = 1; turn < hpAtMenus.size(); ++turn)
        EXPECT_EQ(hpAtMenus[turn], c.hpAtMenu) << "at the menu of turn " << turn + 1;
    EXPECT_EQ(hpAtRematchTalk, c.hpAtRematchTalk);
}

// The fourth turn's menu runs three times: a C shot refused for want of
// spirit, the item list opened from the left-hand page and backed out of
// with B, then the defence.  Each battle's talk still comes once, on its
// turn.
TEST_P(WennaTurns, HerTalkComesOnceThoughTheFourthMenuRunsAgain) {
    const WennaTurnsCase& c = GetParam();
    HoldHerAtHpLeft();
    BattlePilot pilot(Tactic::DEFEND);
    WatchMenus(false);

    const uint32_t a = static_cast<uint32_t>(gConfig.buttonA), b = static_cast<uint32_t>(gConfig.buttonB),
                   shot = static_cast<uint32_t>(gConfig.buttonC);
    std::vector<uint32_t> script = {0, shot, 0, 0, PAD_LEFT, PAD_LEFT | a};
    script.insert(script.end(), 12, 0u);   // the command's banner, the list coming up
    script.push_back(b);
    script.insert(script.end(), 4, 0u);
    int scriptFrom = -1;
    bool refused = false, backedOut = false;
    int readout = gFrameRate.counter;
    const int from = game_.Frame() + 1;
    for (int frame = from; frame < from + FRAME_CAP; ++frame)
        game_.AtFrame(frame, [&] {
            const bool menuShown = gFrameRate.counter != readout;
            readout = gFrameRate.counter;
            if (scriptFrom < 0) {
                if (!menuShown || gTurnCount != 4 || gBattlePhase != BATTLE_PHASE_PLAYER) return;
                gPlayerState.spiritPower = 0;
                gPlayerState.bag = {MakeItemRecord(1)};
                StopSoundHandle(gSoundBank.refusalSound);
                StopSoundHandle(gSoundBank.cancelSound);
                scriptFrom = GetFlipCount();
                SetScriptedPad([&] {
                    const size_t i = static_cast<size_t>(GetFlipCount() - scriptFrom);
                    return i < script.size() ? script[i] : 0u;
                });
            } else if (GetFlipCount() - scriptFrom == static_cast<int>(script.size())) {
                refused = IsSoundPlaying(gSoundBank.refusalSound) != 0;
                backedOut = IsSoundPlaying(gSoundBank.cancelSound) != 0;
                SetScriptedPad([&pilot] { return pilot.Read(); });
            }
        });
    EXPECT_EQ(Play(c.name, pilot), BATTLE_WON);

    EXPECT_TRUE(refused) << "the shot was refused";
    EXPECT_TRUE(backedOut) << "the item list was backed out of";
    EXPECT_EQ(log, c.log);
}

INSTANTIATE_TEST_SUITE_P(BothBattles, WennaTurns, ::testing::ValuesIn(WENNA_TURNS),
                         [](const auto& info) { return std::string(info.param.name); });

// No heal after an enemy phase that defeats the player, nor in the rematch
// after one in which she falls; and no rematch talk then either.
TEST_F(BossBattleTurns, NoHealAfterADefeatNorInTheRematchOnceSheIsBeaten) {
    const struct {
        const char* name;
        bool playerFalls;   // else Wenna does
        int result;
    } cases[] = {
        {"Wenna", true, BATTLE_LOST}, {"WennaRematch", true, BATTLE_LOST}, {"WennaRematch", false, BATTLE_WON}};
    closeOnVictoryScreen = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.playerFalls ? ", the player falls" : ", she falls"));
        log.clear();
        const int16_t hpAfter = c.playerFalls ? HP_LEFT : 0;
        SetEventEnemyPhaseStandIn([&] {
            Log("enemies");
            gEnemies[0].hp = hpAfter;
            if (c.playerFalls) {
                gPlayerState.hp = 0;
                gBattleLost = 1;
            } else {
                gEnemies[0].alive = 0;
                gDefeatedCount = static_cast<int8_t>(gEnemyCount);
            }
        });
        BattlePilot pilot(Tactic::DEFEND);
        EXPECT_EQ(Play(c.name, pilot), c.result);
        EXPECT_EQ(gEnemies[0].hp, hpAfter) << "no heal";
        EXPECT_EQ(log, std::vector<std::string>{"enemies 1"});
        gPlayerState.hp = gPlayerState.maxHp;
    }
}

// The ghosts merge before the enemy phase of the first turn from the fourth
// on that finds more than one of them standing, and never again; a lone
// ghost, or a second one that fell before the fourth turn, never merges.
// (The opening's two summons stand in as no-ops: who stands is set here.)
struct MergeCase {
    const char* name;
    bool twoAtFirst;                // a second ghost in slot 2 from the start
    uint8_t riseAt;                 // a second ghost rises in this turn's enemy phase (0: none)
    uint8_t fallAt;                 // the second ghost falls in this turn's enemy phase (0: never)
    std::vector<std::string> log;   // after the opening's two summons
};
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

const MergeCase MERGE_CASES[] = {
    {"TwoFromTheStart",
     true,
     0,
     0,
     {"menu 1", "enemies 1", "menu 2", "enemies 2", "menu 3", "enemies 3", "menu 4", "ghosts merge 4", "enemies 4",
      "menu 5", "enemies 5", "menu 6", "enemies 6", "menu 7"}},
    {"ASecondRisingInTheFifthTurn",
     false,
     5,
     0,
     {"menu 1", "enemies 1", "menu 2", "enemies 2", "menu 3", "enemies 3", "menu 4", "enemies 4", "menu 5", "enemies 5",
      "menu 6", "ghosts merge 6", "enemies 6", "menu 7"}},
    {"ASecondFallingInTheThirdTurn",
     true,
     0,
     3,
     {"menu 1", "enemies 1", "menu 2", "enemies 2", "menu 3", "enemies 3", "menu 4", "enemies 4", "menu 5", "enemies 5",
      "menu 6", "enemies 6", "menu 7"}},
    {"ALoneGhost",
     false,
     0,
     0,
     {"menu 1", "enemies 1", "menu 2", "enemies 2", "menu 3", "enemies 3", "menu 4", "enemies 4", "menu 5", "enemies 5",
      "menu 6", "enemies 6", "menu 7"}},
};

class GhostMerge : public BossBattleTurns, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(GhostMerge, TheGhostsMergeOnceFromTheFourthTurnOnWhileTwoStand) {
    const MergeCase& c = GetParam();
    const auto stand = [](bool up) {
        EnemySlot& e = gEnemies[2];
        e.alive = up ? 1 : 0;
        e.defeatShown = up ? 0 : 1;
        e.hp = up ? 5 : 0;
    };
    if (c.twoAtFirst) AfterSetUp([stand] { stand(true); });
    SetEventEnemyPhaseStandIn([this, &c, stand] {
        Log("enemies");
        if (gTurnCount == c.riseAt) stand(true);
        if (gTurnCount == c.fallAt) stand(false);
        gBattlePhase = BATTLE_PHASE_PLAYER;
    });
    BattlePilot pilot(Tactic::DEFEND);
    WatchMenus(false, LAST_TURN + 1);
    EXPECT_EQ(Play("Ghost", pilot), BATTLE_WON);
    std::vector<std::string> expected = {"ghost summoned 1", "ghost summoned 1"};
    expected.insert(expected.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(log, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GhostMerge, ::testing::ValuesIn(MERGE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// With the partner knocked out from the first turn (the order not yet
// swapped for it), a command the player carries out hands the turn to the
// enemies, the partner's menu never coming up; a command refused (flight,
// which the dojo does not allow) leaves the player's menu up, the turn not
// spent.  A partner standing takes its turn.
struct KnockedOutCase {
    const char* name;
    int16_t koTurns;
    Tactic tactic;
    std::vector<std::string> log;
};
void PrintTo(const KnockedOutCase& c, std::ostream* os) { *os << c.name; }

const KnockedOutCase KNOCKED_OUT_CASES[] = {
    {"PartnerOutPlayerDefends", 9, Tactic::DEFEND, {"menu 1", "enemies 1", "menu 2", "enemies 2", "menu 3"}},
    {"PartnerStanding",
     0,
     Tactic::DEFEND,
     {"menu 1", "partner 1", "enemies 1", "menu 2", "partner 2", "enemies 2", "menu 3"}},
    {"PartnerOutFlightRefused", 9, Tactic::FLEE, {"menu 1"}},
};

class NebbinPartnerOut : public BossBattleTurns, public ::testing::WithParamInterface<KnockedOutCase> {};

TEST_P(NebbinPartnerOut, TheBattlePassesOverAKnockedOutPartnersTurnButNotThePlayers) {
    const KnockedOutCase& c = GetParam();
    AfterSetUp([&c] {
        gPartnerKoTurns = c.koTurns;
        gPartnerActsFirst = 0;
    });
    SetEventEnemyPhaseStandIn([this] {
        Log("enemies");
        gBattlePhase = BATTLE_PHASE_PLAYER;
    });
    BattlePilot pilot(c.tactic);
    WatchMenus(true, 3);
    // The refused flight is asked for again and again until this closes.
    if (c.tactic == Tactic::FLEE) game_.AtFrame(game_.Frame() + 600, [] { RequestWindowClose(); });
    EXPECT_EQ(Play("Nebbin", pilot), BATTLE_WON);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(gTurnCount, c.log.size() == 1 ? 1 : 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, NebbinPartnerOut, ::testing::ValuesIn(KNOCKED_OUT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}   // namespace

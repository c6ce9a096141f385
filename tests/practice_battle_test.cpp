// The practice battle: the refill after every enemy turn, HP and spirit
// put back however it ends, the manual in place of the items while it
// lasts, the six tutorial pages, and the victory music stopped at its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "harness/event_battle_fixture.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int HP_BEFORE = 25;
constexpr double SPIRIT_BEFORE = 3;

class PracticeBattle : public EventBattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EventBattleTest::SetUp());
        gPlayerState.hp = HP_BEFORE;
        gPlayerState.spiritPower = SPIRIT_BEFORE;
    }
    void ExpectRestored() {
        EXPECT_EQ(gPlayerState.hp, HP_BEFORE);
        EXPECT_EQ(gPlayerState.spiritPower, SPIRIT_BEFORE);
        EXPECT_EQ(std::string(gBattleView.leftCommandNames[COMMAND_A]), "アイテム");
    }
};

struct TurnStart {
    int hp;
    double spirit;
    int dummyHp;
    std::string leftA;
};

TEST_F(PracticeBattle, EveryTurnStartsRefilledAndAFlightPutsHpAndSpiritBack) {
    BattlePilot pilot(Tactic::ATTACK);
    std::vector<TurnStart> turns;
    pilot.onPlayerMenu = [&] {
        turns.push_back({gPlayerState.hp, gPlayerState.spiritPower, gEnemies[0].hp,
                         gBattleView.leftCommandNames[COMMAND_A]});
        // Three turns of attacks, then away.
        if (turns.size() == 3) pilot.SetTactic(Tactic::FLEE);
    };
    EXPECT_EQ(Play("Practice", pilot), 0);
    EXPECT_EQ(gBattleFled, 1);
    ASSERT_GE(turns.size(), 3u);
    // The first turn starts with full HP and the spirit the player had.
    EXPECT_EQ(turns[0].hp, 40);
    EXPECT_EQ(turns[0].spirit, SPIRIT_BEFORE);
    for (size_t i = 0; i < turns.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(turns[i].dummyHp, 1000);
        EXPECT_EQ(turns[i].leftA, "マニュアル");
        if (i > 0) {
            EXPECT_EQ(turns[i].hp, 40);
            EXPECT_EQ(turns[i].spirit, 10);
        }
    }
    EXPECT_EQ(pilot.modesAtMenus.front(), BATTLE_MODE_PRACTICE);
    ExpectRestored();
}

TEST_F(PracticeBattle, AWinPaysByTheLevelPutsHpAndSpiritBackAndStopsTheVictoryMusic) {
    closeOnVictoryScreen = true;
    AfterSetUp([] { gDefeatedCount = 1; });
    BattlePilot pilot(Tactic::CLOSE_AT_MENU);
    EXPECT_EQ(Play("Practice", pilot), 0);
    EXPECT_FALSE(pilot.menuReached);
    // Level 3: 60, counted at once as the screen was cut short.
    EXPECT_NEAR(999 - gPlayerState.nextExp, 60, 1);
    EXPECT_EQ(IsSoundPlaying(gSoundBank.victoryMusic), 0);
    ExpectRestored();
}

TEST_F(PracticeBattle, ADefeatPutsHpAndSpiritBackAndReturns0) {
    SetEventEnemyPhaseStandIn([] {
        gPlayerState.hp = 0;
        gBattleLost = 1;
    });
    BattlePilot pilot(Tactic::DEFEND);
    EXPECT_EQ(Play("Practice", pilot), 0);
    EXPECT_EQ(gBattleLost, 1);
    ExpectRestored();
}

class PracticeTutorial : public PracticeBattle, public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(PracticeTutorial, TheTutorialShowsSixPagesWhenAsked) {
    BattlePilot pilot(Tactic::CLOSE_AT_MENU);
    EXPECT_EQ(Play(GetParam().first, pilot), 0);
    EXPECT_TRUE(pilot.menuReached);
    EXPECT_EQ(pilot.pagesBeforeMenu, GetParam().second);
    ExpectRestored();
}

INSTANTIATE_TEST_SUITE_P(All, PracticeTutorial,
                         ::testing::Values(std::make_pair("PracticeTutorial", 6), std::make_pair("Practice", 0)),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace

// The dojo's three rungs on the side counter: which master fights at which
// value, what a win pays and what a loss leaves, played with the pad in
// the generated dojo (the masters' battles stand in as plain results).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_actions/event_battles.h"
#include "field/game_world.h"
#include "harness/place_fixture.h"
#include "menus/dojo.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B, DOWN = PAD_DOWN;
constexpr int WON = 0, LOST = 2;

class Dojo : public PlaceTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlaceTest::SetUp());
        Load(0, 9);
        ASSERT_GE(gWorld.npcs.size(), 3u) << "the dojo's three masters";
        StandAt(gWorld.npcs[0].x + 40);
        gSoundBank.areaMusic = LoadSoundFile(WriteTestWav("dojo-music", std::vector<int16_t>(4410, 1000)).c_str());
    }

    // Plays the talk with `master`, the pad pressing `before` one key at a
    // time with a free frame before each, then, once the battle's opening
    // transition is over, `after` in the same way; the battle, when it
    // comes, moves the player and returns `result`.  How many battles were
    // fought.
    int Talk(DojoMaster master, const std::vector<uint32_t>& before, int result,
             const std::vector<uint32_t>& after = {}) {
        std::vector<uint32_t> pads;
        auto press = [&pads](const std::vector<uint32_t>& keys) {
            for (uint32_t key : keys) {
                pads.push_back(0);
                pads.push_back(key);
            }
        };
        press(before);
        if (!after.empty()) pads.insert(pads.end(), TRANSITION_FRAMES + 2, 0u);
        press(after);
        ScriptFromNow(pads);
        game_.CloseAtFrame(game_.Frame() + static_cast<int>(pads.size()) + 200);
        int fought = 0;
        ChallengeDojo(master, [&] {
            ++fought;
            gPlayerState.x = 100;   // the battle position
            gPlayerState.y = 300;
            gPlayerState.hp = 4;
            StopSoundHandle(gSoundBank.areaMusic);
            return result;
        });
        return fought;
    }
    static constexpr int TRANSITION_FRAMES = 60;
    // The greeting, the announcement (where there is one), the question
    // and its window; the win or loss page and the get window after.
    const std::vector<uint32_t> upToTheBattle_ = {A, A, A, A};
    const std::vector<uint32_t> afterTheBattle_ = {A, A, A};
};

TEST(DojoRungs, EachMasterFightsOnHisOwnStretchOfTheCounter) {
    using enum DojoStanding;
    struct Case {
        int counter;
        DojoStanding fribb, kosti, nebbin;
    };
    const Case cases[] = {
        {0, OPEN, NOT_YET, NOT_YET},   {1, OPEN, NOT_YET, NOT_YET},   {49, OPEN, NOT_YET, NOT_YET},
        {50, WON, OPEN, NOT_YET},      {52, WON, OPEN, NOT_YET},      {99, WON, OPEN, NOT_YET},
        {100, WON, WON, OPEN},         {102, WON, WON, OPEN},         {149, WON, WON, OPEN},
        {150, WON, WON, WON},          {152, WON, WON, WON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        EXPECT_EQ(DojoRungStanding(DojoMaster::FRIBB, c.counter), c.fribb);
        EXPECT_EQ(DojoRungStanding(DojoMaster::KOSTI, c.counter), c.kosti);
        EXPECT_EQ(DojoRungStanding(DojoMaster::NEBBIN, c.counter), c.nebbin);
    }
    EXPECT_EQ(DojoOpponent(DojoMaster::FRIBB), &RunFribbBattle);
    EXPECT_EQ(DojoOpponent(DojoMaster::KOSTI), &RunKostiBattle);
    EXPECT_EQ(DojoOpponent(DojoMaster::NEBBIN), &RunNebbinBattle);
}

// Out of turn a master only talks; in turn a win moves the counter on by
// one rung and hands over an unequipped badge with its picture, and puts
// the player back where he stood, in whole pixels.
TEST_F(Dojo, AWinMovesTheCounterOnAndPaysTheMastersBadge) {
    struct Case {
        DojoMaster master;
        int16_t counter;
        bool fights;
        int badge;
    };
    const Case cases[] = {
        {DojoMaster::FRIBB, 1, true, 29},  {DojoMaster::KOSTI, 1, false, 0}, {DojoMaster::NEBBIN, 1, false, 0},
        {DojoMaster::FRIBB, 51, false, 0}, {DojoMaster::KOSTI, 51, true, 30}, {DojoMaster::NEBBIN, 51, false, 0},
        {DojoMaster::NEBBIN, 100, true, 39}, {DojoMaster::FRIBB, 150, false, 0}, {DojoMaster::KOSTI, 150, false, 0},
        {DojoMaster::NEBBIN, 150, false, 0},
    };
    PlayerState& p = gPlayerState;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.master) << " at " << c.counter);
        gWorld.sideProgress = c.counter;
        p.badges.clear();
        p.hp = 10;
        p.x = 500.75;
        p.y = 320.5;
        p.vx = 0;
        p.vy = 1.5;
        const int start = game_.Frame();
        EXPECT_EQ(Talk(c.master, upToTheBattle_, WON, afterTheBattle_), c.fights ? 1 : 0);
        EXPECT_LT(game_.Frame(), start + 8 + 62 + 6 + 200) << "the talk ended by itself";
        EXPECT_EQ(gWorld.sideProgress, c.counter + (c.fights ? 50 : 0));
        if (!c.fights) {
            EXPECT_TRUE(p.badges.empty());
            continue;
        }
        ASSERT_EQ(p.badges.size(), 1u);
        EXPECT_EQ(p.badges[0].id, c.badge);
        EXPECT_FALSE(p.badges[0].equipped);
        EXPECT_NE(p.badges[0].icon, 0);
        EXPECT_FALSE(p.badges[0].name.empty());
        EXPECT_EQ(p.x, 500);
        EXPECT_EQ(p.y, 320);
        EXPECT_EQ(p.vy, 1.5);
        EXPECT_EQ(p.hp, 4) << "a win leaves HP as the battle did";
        EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic)) << "the area music starts again";
    }
}

TEST_F(Dojo, ALossLeavesOneHpAndTheRungOpen) {
    PlayerState& p = gPlayerState;
    gWorld.sideProgress = 50;
    p.hp = p.maxHp = 10;
    p.x = 500.75;
    p.y = 320.5;
    EXPECT_EQ(Talk(DojoMaster::KOSTI, upToTheBattle_, LOST, afterTheBattle_), 1);
    EXPECT_EQ(p.hp, 1);
    EXPECT_EQ(gWorld.sideProgress, 50);
    EXPECT_TRUE(p.badges.empty());
    EXPECT_EQ(p.x, 500);
    EXPECT_EQ(p.y, 320);
    EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic)) << "no game over: the area music starts again";
    EXPECT_EQ(DojoRungStanding(DojoMaster::KOSTI, gWorld.sideProgress), DojoStanding::OPEN);
}

TEST_F(Dojo, NoOrBAtTheQuestionEndsTheTalkWithoutABattle) {
    // Fribb: the greeting, the question, then its window.
    for (const std::vector<uint32_t>& keys : {std::vector<uint32_t>{A, A, DOWN, A}, std::vector<uint32_t>{A, A, B}}) {
        gWorld.sideProgress = 0;
        const int start = game_.Frame();
        const int handles = CountLiveHandles();
        EXPECT_EQ(Talk(DojoMaster::FRIBB, keys, WON), 0);
        EXPECT_EQ(CountLiveHandles(), handles) << "the cursor released";
        EXPECT_EQ(game_.Frame(), start + 2 * static_cast<int>(keys.size()) - 1) << "it ends at the last key";
        EXPECT_EQ(gWorld.sideProgress, 0);
        EXPECT_TRUE(gPlayerState.badges.empty());
    }
}

}  // namespace

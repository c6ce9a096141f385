// The field battle start and the thrown hammer: what each battle result
// leaves on the field, a lost battle's rebuilt world, the record of beaten
// enemies, a party that cannot fight, and the hammer's flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "field/field_battle.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "field/stage_graphics.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

struct BattleCall {
    int index;
    int approach;
};

class FieldBattle : public FieldTest {
protected:
    FieldBattle() : FieldTest(HeadlessGame::GeneratedGame()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        ApplyNewGameStatistics(gPlayerState);
        gPlayerState.partnerCount = 1;
        gPlayerState.hammerLevel = 1;   // the hammer that can be thrown
        LoadSoundBank();
        // A battle moves the player about its own scene; the field must put
        // him back where he stood.
        SetBattleOutcome([this](int index, EncounterType approach) {
            calls_.push_back({index, approach});
            gPlayerState.x = 140;
            gPlayerState.y = 320;
            gPlayerState.vx = gPlayerState.vy = 0;
            const int result = results_.empty() ? BATTLE_WON : results_.front();
            if (!results_.empty()) results_.erase(results_.begin());
            return result;
        });
    }
    void TearDown() override {
        SetBattleOutcome(nullptr);
        FreeCollisionGrid();
        FieldTest::TearDown();
    }

    static void Load(int world, int area) {
        gWorld.world = static_cast<int16_t>(world);
        gWorld.area = static_cast<int16_t>(area);
        FreeCollisionGrid();
        LoadStageData(false);
        gView.LoadGraphicsBank();
    }

    // The player in open air in world 0 area 1 (its floor is at 263 there),
    // the hammer in his hand, thrown toward `facing`.
    static void Throw(Facing facing) {
        GameWorld& w = gWorld;
        gPlayerState.x = 300;
        gPlayerState.y = 160;
        w.facing = w.boomerangFacing = facing;
        w.boomerangActive = 1;
        w.boomerangX = gPlayerState.x + (facing == FACING_RIGHT ? 20 : -20);
        w.boomerangY = gPlayerState.y;
        w.boomerangVX = facing == FACING_RIGHT ? 20 : -20;
        w.boomerangVY = 0;
        w.boomerangAngle = 0;
    }

    // Runs the hammer until it is caught; the frames it flew, at most `limit`.
    static int Fly(int limit, double* farthest = nullptr) {
        int frames = 0;
        while (gWorld.boomerangActive && frames < limit) {
            UpdateBoomerang();
            ++frames;
            if (farthest) *farthest = std::max(*farthest, std::fabs(gWorld.boomerangX - gPlayerState.x));
        }
        return frames;
    }

    std::vector<BattleCall> calls_;
    std::vector<int> results_;
};

TEST_F(FieldBattle, EachResultPutsTheFieldBackAsItSays) {
    struct Case {
        const char* name;
        int world, area;
        EncounterType approach;
        int result;
        int16_t state;      // the enemy's afterwards
        bool recorded;      // beaten for good
        int invincible;     // the blink after a flight
    };
    const Case cases[] = {
        {"a touch, won", 0, 1, ENCOUNTER_TOUCH, BATTLE_WON, 0, true, 0},
        {"a touch, fled", 0, 1, ENCOUNTER_TOUCH, BATTLE_FLED, 1, false, 1},
        {"a hammer hit, fled: the enemy stays struck", 0, 1, ENCOUNTER_HAMMER, BATTLE_FLED, 2, false, 1},
        {"the thrown doll, won", 0, 1, ENCOUNTER_PARTNER, BATTLE_WON, 0, true, 0},
        {"a ground pound on a dungeon floor, won", WORLD_DUNGEON, 1, ENCOUNTER_GROUND_POUND, BATTLE_WON, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gWorld.defeatedEnemies.Clear();
        Load(c.world, c.area);
        ASSERT_FALSE(gWorld.fieldEnemies.empty());
        PlayerState& p = gPlayerState;
        p.x = 850;
        p.y = 215;
        p.vx = 2.5;
        p.vy = -3;
        gWorld.partnerAbilityState = 1;
        gWorld.musicFadeIn = 0;
        calls_.clear();
        results_ = {c.result};
        // A is still held from the battle's last screen as the field
        // takes over: the field must not see it as a new press.
        gWorld.prevPad = 0;
        SetScriptedPad([] { return static_cast<uint32_t>(gConfig.buttonA); });

        EXPECT_EQ(StartFieldBattle(0, c.approach), 0) << "2 only for a lost battle";
        SetScriptedPad(nullptr);

        ASSERT_EQ(calls_.size(), 1u);
        EXPECT_EQ(calls_[0].index, 0);
        EXPECT_EQ(calls_[0].approach, c.approach);
        EXPECT_EQ(p.x, 850);
        EXPECT_EQ(p.y, 215);
        EXPECT_EQ(p.vx, 2.5);
        EXPECT_EQ(p.vy, -3);
        EXPECT_EQ(gWorld.fieldEnemies[0].state, c.state);
        EXPECT_EQ(gWorld.defeatedEnemies.Has(c.world, c.area, 0), c.recorded);
        EXPECT_EQ(gWorld.invincibleTimer, c.invincible);
        EXPECT_EQ(gWorld.musicFadeIn, 1);
        EXPECT_EQ(gWorld.partnerAbilityState, 0);
        EXPECT_EQ(gWorld.prevPad, static_cast<uint32_t>(gConfig.buttonA)) << "the held key is the field's last";
    }
}

TEST_F(FieldBattle, ALostBattleRebuildsTheWorldAndStopsTheHammersHits) {
    Load(0, 1);
    Throw(FACING_RIGHT);
    // Two enemies in the hammer's way: the first battle is lost.
    ASSERT_GE(gWorld.fieldEnemies.size(), 2u);
    for (FieldEnemy& e : gWorld.fieldEnemies) {
        e.x = gWorld.boomerangX + 10;
        e.y = gWorld.boomerangY;
    }
    // The battle is lost; on the game-over screen A confirms, then B leaves
    // the file select on the slot in use, which has no file, so a new game
    // is built and its opening played.
    SetBattleOutcome([this](int index, EncounterType approach) {
        calls_.push_back({index, approach});
        const int now = game_.Frame();
        std::vector<uint32_t> script(static_cast<size_t>(now) + 300, 0);
        script[static_cast<size_t>(now) + 20] = 16;
        script[static_cast<size_t>(now) + 80] = 32;
        // Then the new game's opening: its pages turned, its practice declined.
        for (int i = 0; i < 1200; ++i) script.push_back(i % 2 ? 16 | PAD_DOWN : 0);
        game_.ScriptPad(script);
        game_.CloseAtFrame(now + 1800);
        return BATTLE_LOST;
    });
    gWorld.saveSlot = 3;
    gWorld.continueFromSave = 0;
    gWorld.storyProgress = 9;

    UpdateBoomerang();

    ASSERT_EQ(PumpWindowMessages(), 0);
    EXPECT_EQ(calls_.size(), 1u) << "no battle after the lost one";
    EXPECT_EQ(gWorld.storyProgress, 1);   // the new game's opening has run
    EXPECT_EQ(gWorld.boomerangActive, 0);
}

TEST_F(FieldBattle, TheDefeatRecordKeepsEveryEnemyApart) {
    struct Case {
        const char* name;
        int world, area, enemy;   // beaten
        int qWorld, qArea, qEnemy;
    };
    // Places an index of enemy + area x 10 + world x 300 would have mixed up.
    const Case cases[] = {
        {"the eleventh enemy of an area and the first of the next", 2, 4, 10, 2, 5, 0},
        {"the first of the next and the eleventh", 2, 5, 0, 2, 4, 10},
        {"the thirty-first area and the next world", 1, 30, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gWorld.defeatedEnemies.Clear();
        gWorld.defeatedEnemies.Add(c.world, c.area, c.enemy);
        EXPECT_TRUE(gWorld.defeatedEnemies.Has(c.world, c.area, c.enemy));
        EXPECT_FALSE(gWorld.defeatedEnemies.Has(c.qWorld, c.qArea, c.qEnemy));
    }

    // A battle won on the field leaves that enemy, and only it, inactive
    // when the stage is loaded again.
    gWorld.defeatedEnemies.Clear();
    Load(0, 1);
    ASSERT_GE(gWorld.fieldEnemies.size(), 2u);
    EXPECT_EQ(StartFieldBattle(1, ENCOUNTER_TOUCH), 0);
    Load(0, 1);
    EXPECT_EQ(gWorld.fieldEnemies[0].state, 1);
    EXPECT_EQ(gWorld.fieldEnemies[1].state, 0);

    // A party that cannot fight (here: the world's bank lacks the
    // fuzzball's battle pictures) starts nothing, however often the
    // enemy is struck, and is told once.
    gView.enemyFrames[0 * ENEMY_LISTS_EACH + ENEMY_FRAMES_MOVING].clear();
    gWorld.musicFadeIn = 0;
    calls_.clear();
    const int flips = GetFlipCount();
    testing::internal::CaptureStderr();
    for (int touch = 0; touch < 3; ++touch) EXPECT_EQ(StartFieldBattle(0, ENCOUNTER_HAMMER), BATTLE_WON);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(GetFlipCount(), flips) << "no transition";
    EXPECT_EQ(gWorld.musicFadeIn, 0);
    EXPECT_EQ(gWorld.fieldEnemies[0].state, 1) << "not marked struck by a freeze frame";
    EXPECT_FALSE(gWorld.defeatedEnemies.Has(0, 1, 0));
    const std::string warning = "party row 0 has no enemy";
    const size_t first = told.find(warning);
    EXPECT_NE(first, std::string::npos) << told;
    EXPECT_EQ(told.find(warning, first + 1), std::string::npos) << told;
}

TEST_F(FieldBattle, TheThrownHammerFliesOutAndHome) {
    Load(0, 1);
    for (Facing facing : {FACING_RIGHT, FACING_LEFT}) {
        SCOPED_TRACE(facing == FACING_RIGHT ? "thrown right" : "thrown left");
        Throw(facing);
        double farthest = 0;
        const int frames = Fly(60, &farthest);
        EXPECT_EQ(gWorld.boomerangActive, 0);
        // 20 frames out, slowing by 1 a frame, then back faster and faster.
        EXPECT_GE(frames, 38);
        EXPECT_LE(frames, 44);
        EXPECT_GE(farthest, 200);
        EXPECT_LE(farthest, 235);
        EXPECT_EQ(gWorld.boomerangX, gPlayerState.x);
        EXPECT_EQ(gWorld.boomerangY, gPlayerState.y);
    }

    // A wall right in front: it turns back at once.
    Throw(FACING_RIGHT);
    gWorld.grid.Fill(350, 0, 360, 263, 1);
    double farthest = 0;
    EXPECT_LE(Fly(20, &farthest), 12);
    EXPECT_EQ(gWorld.boomerangActive, 0);
    EXPECT_LT(farthest, 50);
    gWorld.grid.Fill(350, 0, 360, 263, 0);

    // Coming home less than a pixel from the player's x, off his height:
    // the homing line has no slope to speak of, the hammer is caught.
    Throw(FACING_RIGHT);
    gWorld.boomerangX = gPlayerState.x + 1.05;
    gWorld.boomerangY = gPlayerState.y + 30;
    gWorld.boomerangVX = -1;
    UpdateBoomerang();
    EXPECT_EQ(gWorld.boomerangActive, 0);
    EXPECT_TRUE(std::isfinite(gWorld.boomerangVY));
    EXPECT_LT(std::fabs(gWorld.boomerangVY), 100);
}

TEST_F(FieldBattle, TheThrownHammerBringsItemsAndStartsBattles) {
    Load(0, 1);
    Throw(FACING_RIGHT);
    gWorld.lyingItems.resize(1);
    gWorld.lyingItems[0].x = gPlayerState.x + 110;
    gWorld.lyingItems[0].y = gPlayerState.y + 10;
    FieldEnemy& e = gWorld.fieldEnemies[0];
    e.x = gPlayerState.x + 170;
    e.y = gPlayerState.y;
    Fly(60);
    EXPECT_EQ(gWorld.boomerangActive, 0);
    EXPECT_EQ(gWorld.lyingItems[0].x, gPlayerState.x);
    EXPECT_EQ(gWorld.lyingItems[0].y, gPlayerState.y);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].index, 0);
    EXPECT_EQ(calls_[0].approach, 3) << "the thrown hammer's approach";
    EXPECT_EQ(gWorld.fieldEnemies[0].state, 0);
}

}  // namespace

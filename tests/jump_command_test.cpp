// The jump: the stomp damage rule, the timed press of every jump routine
// at the edges of its window, the chain jump's shrinking windows, the arc
// onto enemies at various places, and the command's costs, refusals and
// hand-over.
//
// The frames below are worked out by hand for one stage: the player's feet
// at (420, 314), an enemy of kind 0 (a 64 x 64 picture) centred at
// (540, 328), 120 px right of the player, so that no walk is needed.  The
// enemy's centre is below the feet, so the jump is the short hop: it takes
// off at vy = -(7 + 0.7 x 10) = -14, and after n steps the feet are at
// 314 - 14n + 0.35n(n - 1).  They first reach the enemy's top band
// (y >= 328 - 32 - 10 = 286, falling) at n = 39 (y = 286.7; n = 38 gives
// 274.1): the contact comes in the 39th frame of the flight, after 38
// presented frames.  A bounce (vy = -12, +0.6 a frame) from there meets
// the enemy again at its 41st step (286.7 - 12n + 0.3n(n - 1) = 286.7;
// the 40th gives 274.7), after 40 more presented frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_view.h"
#include "battle_actions/jump.h"
#include "battle_actions/player_commands.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr uint32_t PAD_A = 16, PAD_B = 32;   // the default A and B
constexpr float ENEMY_X = 540, ENEMY_Y = 328;
constexpr double PLAYER_X = 420, PLAYER_Y = 314;
// The frame of the contact, counted from the routine's start, and the
// frames a bounce adds.
constexpr int HOP_CONTACT = 38;
constexpr int BOUNCE_FRAMES = 40;

TEST(JumpDamageRule, EveryMoveCountsItsBaseBonusChargeAndDefence) {
    struct Case {
        const char* what;
        uint8_t kind;
        int base, defence;
        bool charged, pressed;
        int damage;
    } cases[] = {
        {"plain, a miss: the base", 0, 1, 0, false, false, 1},
        {"plain, a good press: two stomps", 0, 1, 0, false, true, 2},
        {"plain, charged miss", 0, 1, 0, true, false, 2},
        {"plain, charged good press", 0, 1, 0, true, true, 4},
        {"plain: each stomp loses the defence", 0, 3, 1, false, true, 4},
        {"plain: defence above the base does nothing", 0, 1, 3, false, true, 0},
        {"+2, a miss", 1, 2, 1, false, false, 3},
        {"+2, a good press doubles the base only", 1, 2, 1, false, true, 5},
        {"+2: the charge doubles the bonus too, the defence comes after", 1, 2, 1, true, true, 11},
        {"+5, a miss", 2, 2, 1, false, false, 6},
        {"+5, a good press", 2, 2, 1, false, true, 8},
        {"+5, charged miss", 2, 2, 1, true, false, 13},
        {"piercing ignores defence 10", 3, 2, 10, false, false, 2},
        {"piercing, a good press adds one base", 3, 2, 10, false, true, 4},
        {"piercing, charged: the extra base is not doubled", 3, 2, 10, true, true, 6},
        {"piercing +2, a miss", 5, 2, 10, false, false, 4},
        {"piercing +2, a good press", 5, 2, 10, false, true, 6},
        {"piercing +2, charged good press", 5, 2, 10, true, true, 12},
        {"chain: the first stomp", 6, 3, 1, false, true, 2},
        {"chain: the first stomp charged", 6, 3, 1, true, false, 5},
        {"the charge does no damage", 7, 3, 0, false, true, 0},
        {"an unknown kind stomps as the plain jump", 9, 3, 1, false, true, 4},
        {"never below 0", 1, 1, 10, true, true, 0},
        {"a negative base does nothing", 3, -2, 0, false, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JumpDamage(c.kind, c.base, c.defence, c.charged, c.pressed), c.damage) << c.what;

    EXPECT_EQ(JumpBase(0, 0), 1);
    EXPECT_EQ(JumpBase(1, 2), 4);
    EXPECT_EQ(JumpBase(0, -3), -2);
}

TEST(JumpMoveList, CostsByKind) {
    const std::pair<uint8_t, double> costs[] = {{0, 0.0}, {1, 1.5}, {2, 3.0}, {3, 1.0}, {5, 2.0}, {6, 2.0}, {7, 1.0}};
    for (const auto& [kind, cost] : costs) {
        ASSERT_NE(FindJumpMove(kind), nullptr) << int(kind);
        EXPECT_EQ(FindJumpMove(kind)->spiritCost, cost) << int(kind);
    }
    EXPECT_EQ(FindJumpMove(4), nullptr) << "the boomerang has no jump";
}

TEST(JumpPressCounter, APressLivesWindowMinusOneFramesAndOnlyTheFirstCounts) {
    // Frames of a flight; true where A is newly pressed.
    struct Case {
        const char* what;
        int window;
        std::vector<int> presses;   // frames of the presses
        std::vector<int> alive;     // frames after whose step the press is alive
    } cases[] = {
        {"window 9: alive in the press frame and the 7 after", 9, {2}, {2, 3, 4, 5, 6, 7, 8, 9}},
        {"window 3: the press frame and one more", 3, {0}, {0, 1}},
        {"a second press is spent", 9, {0, 9}, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        JumpPressCounter press;
        std::vector<int> alive;
        for (int f = 0; f < 20; ++f) {
            bool pressed = false;
            for (int p : c.presses) pressed = pressed || p == f;
            press.Step(pressed, c.window);
            if (press.Alive()) alive.push_back(f);
        }
        EXPECT_EQ(alive, c.alive) << c.what;
    }
}

class JumpTest : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        SetGamePathObserver([this](const std::string& path, bool found) {
            if (!found) missing_.insert(path);
        });
        PlayerState& p = gPlayerState;
        p.homeX = 140;
        p.homeY = 314;
        p.hammerLevel = 0;
        p.jumpMoveCount = 0;
        p.jumpCommand = 1;
    }
    void TearDown() override {
        SetGamePathObserver(nullptr);
        EXPECT_TRUE(missing_.empty()) << "missing: " << *missing_.begin();
        EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
        BattleTest::TearDown();
    }
    // A fresh battle with the kind-0 enemy in slot 0 and the player ready
    // to jump from (PLAYER_X, PLAYER_Y).
    void Stage(int bootsLevel, int attackBonus, int16_t defence, int16_t hp = 20) {
        ResetBattleState();
        PlaceEnemy(0, 0, ENEMY_X, ENEMY_Y, hp);
        gEnemies[0].defence = defence;
        PlayerState& p = gPlayerState;
        p.x = PLAYER_X;
        p.y = PLAYER_Y;
        p.vx = 8;
        p.vy = 0;
        p.bootsLevel = static_cast<uint8_t>(bootsLevel);
        p.attackBonus = static_cast<int8_t>(attackBonus);
        p.chargeArmed = 0;
        int w = 0, h = 0;
        GetEnemyImageSize(0, &w, &h);
        ASSERT_EQ(w, 64) << "the frames here are worked out for a 64 x 64 enemy";
        ASSERT_EQ(h, 64);
    }
    // `mask` at the given frames from now (one frame each).
    void PressAt(const std::vector<int>& frames, uint32_t mask) {
        const int now = game_.Frame();
        int last = 0;
        for (int f : frames) last = std::max(last, f);
        std::vector<uint32_t> script(static_cast<size_t>(now + last + 2), 0);
        for (int f : frames) script[static_cast<size_t>(now + f)] |= mask;
        game_.ScriptPad(script);
    }
    std::set<std::string> missing_;
};

using JumpRoutine = int (*)(int8_t, uint8_t*);

TEST_F(JumpTest, TheTimedPressAtTheEdgesOfEveryWindow) {
    // Contact frames from the routine's start.  The high jump rises and
    // hovers 90 frames, then falls from y = 314 - 820 = -506 by 0, 1, 2, ...
    // and reaches the top 286 at its 41st step (-506 + 820 = 314 >= 286;
    // the 40th gives 274): contact at 90 + 40.  The piercing jumps first
    // wind up (30 or 60 frames) and send the wave (30 frames); the long
    // wind-up leaves the player 2 px lower (15 shakes), which still meets
    // the enemy at the 39th step (288.7; the 38th gives 276.1).
    constexpr int HIGH_CONTACT = 130;
    constexpr int PIERCING_CONTACT = 60 + HOP_CONTACT;
    constexpr int LONG_PIERCING_CONTACT = 90 + HOP_CONTACT;
    // A single stomp shows its hit for 29 presented frames.
    constexpr int SHOWN = 29;
    constexpr int NONE = 1000;   // no press
    struct Case {
        const char* what;
        JumpRoutine run;
        int contact;
        std::vector<int> presses;   // frames relative to the contact
        int bootsLevel;
        int16_t defence;
        int damage;
        uint8_t rating;            // 9: left untouched
        int frames;
    } cases[] = {
        // The plain jump: base 2, a good press bounces for a second stomp.
        {"plain: 8 before is spent", RunJump, HOP_CONTACT, {-8}, 1, 0, 2, 9, HOP_CONTACT},
        {"plain: 7 before, the window's first frame", RunJump, HOP_CONTACT, {-7}, 1, 0, 4, 1,
         HOP_CONTACT + BOUNCE_FRAMES},
        {"plain: in the contact frame, its last", RunJump, HOP_CONTACT, {0}, 1, 0, 4, 1, HOP_CONTACT + BOUNCE_FRAMES},
        {"plain: one after is too late", RunJump, HOP_CONTACT, {1}, 1, 0, 2, 9, HOP_CONTACT},
        {"plain: no press", RunJump, HOP_CONTACT, {NONE}, 1, 0, 2, 9, HOP_CONTACT},
        {"plain: only the first of two presses counts", RunJump, HOP_CONTACT, {-9, -3}, 1, 0, 2, 9, HOP_CONTACT},
        {"plain against 1: 8 before", RunJump, HOP_CONTACT, {-8}, 1, 1, 1, 9, HOP_CONTACT},
        {"plain against 1: 7 before", RunJump, HOP_CONTACT, {-7}, 1, 1, 2, 1, HOP_CONTACT + BOUNCE_FRAMES},
        {"plain against 1: at the contact", RunJump, HOP_CONTACT, {0}, 1, 1, 2, 1, HOP_CONTACT + BOUNCE_FRAMES},
        {"plain against 1: one after", RunJump, HOP_CONTACT, {1}, 1, 1, 1, 9, HOP_CONTACT},
        // Without damage the second bounce ends after its frame 20.
        {"plain: base 1 against 1 bounces without damage", RunJump, HOP_CONTACT, {0}, 0, 1, 0, 1, HOP_CONTACT + 21},
        // +2 against 1: (2 + 2) - 1 on a miss, (4 + 2) - 1 on a good press.
        {"+2: 8 before", RunJumpPlus2, HOP_CONTACT, {-8}, 1, 1, 3, 9, HOP_CONTACT + SHOWN},
        {"+2: 7 before", RunJumpPlus2, HOP_CONTACT, {-7}, 1, 1, 5, 1, HOP_CONTACT + SHOWN},
        {"+2: at the contact", RunJumpPlus2, HOP_CONTACT, {0}, 1, 1, 5, 1, HOP_CONTACT + SHOWN},
        {"+2: one after", RunJumpPlus2, HOP_CONTACT, {1}, 1, 1, 3, 9, HOP_CONTACT + SHOWN},
        // +5 against 1: (2 + 5) - 1, (4 + 5) - 1.
        {"+5: 8 before", RunHighJumpPlus5, HIGH_CONTACT, {-8}, 1, 1, 6, 9, HIGH_CONTACT + SHOWN},
        {"+5: 7 before", RunHighJumpPlus5, HIGH_CONTACT, {-7}, 1, 1, 8, 1, HIGH_CONTACT + SHOWN},
        {"+5: at the contact", RunHighJumpPlus5, HIGH_CONTACT, {0}, 1, 1, 8, 1, HIGH_CONTACT + SHOWN},
        {"+5: one after", RunHighJumpPlus5, HIGH_CONTACT, {1}, 1, 1, 6, 9, HIGH_CONTACT + SHOWN},
        // Piercing against 1: the base 2, and one base more after the bounce.
        {"piercing: 8 before", RunPiercingJump, PIERCING_CONTACT, {-8}, 1, 1, 2, 9, PIERCING_CONTACT},
        {"piercing: 7 before", RunPiercingJump, PIERCING_CONTACT, {-7}, 1, 1, 4, 1, PIERCING_CONTACT + BOUNCE_FRAMES},
        {"piercing: at the contact", RunPiercingJump, PIERCING_CONTACT, {0}, 1, 1, 4, 1,
         PIERCING_CONTACT + BOUNCE_FRAMES},
        {"piercing: one after", RunPiercingJump, PIERCING_CONTACT, {1}, 1, 1, 2, 9, PIERCING_CONTACT},
        // Piercing +2 against 1: 2 + 2, 4 + 2.
        {"piercing +2: 8 before", RunPiercingJumpPlus2, LONG_PIERCING_CONTACT, {-8}, 1, 1, 4, 9,
         LONG_PIERCING_CONTACT + SHOWN},
        {"piercing +2: 7 before", RunPiercingJumpPlus2, LONG_PIERCING_CONTACT, {-7}, 1, 1, 6, 1,
         LONG_PIERCING_CONTACT + SHOWN},
        {"piercing +2: at the contact", RunPiercingJumpPlus2, LONG_PIERCING_CONTACT, {0}, 1, 1, 6, 1,
         LONG_PIERCING_CONTACT + SHOWN},
        {"piercing +2: one after", RunPiercingJumpPlus2, LONG_PIERCING_CONTACT, {1}, 1, 1, 4, 9,
         LONG_PIERCING_CONTACT + SHOWN},
    };
    game_.CloseAtFrame(game_.Frame() + 5000);
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Stage(c.bootsLevel, 0, c.defence));
        std::vector<int> frames;
        for (int f : c.presses) frames.push_back(c.contact + f);
        PressAt(frames, PAD_A);
        uint8_t rating = 9;
        const int start = game_.Frame();
        EXPECT_EQ(c.run(0, &rating), c.damage) << c.what;
        EXPECT_EQ(rating, c.rating) << c.what;
        EXPECT_EQ(game_.Frame() - start, c.frames) << c.what;
        EXPECT_EQ(gEnemies[0].hp, 20) << c.what << ": the routine applies no damage";
    }
}

TEST_F(JumpTest, TheChainJumpsWindowsShrinkToThreeAndStay) {
    // Base 3.  The first descent's window is 8 (6 frames before the
    // contact at the earliest); the bounces' are 7, 6, 5, 4, 3, 3, so a
    // press counts from 5, 4, 3, 2, 1, 1 frames before their contact.
    // Each bounce meets the enemy 40 frames after the last contact.  The
    // stomps add 3, 2, 1, 1, ...: n bounces make 4 + n.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> presses;   // (stomp, frames from its contact); stomp 0 is the first
        int16_t defence;
        int bounces, damage;
    } cases[] = {
        {"every window at its first frame: 6, 5, 4, 3, 2, 1, 1 before",
         {{0, -6}, {1, -5}, {2, -4}, {3, -3}, {4, -2}, {5, -1}, {6, -1}}, 0, 7, 11},
        // One frame earlier ends the chain there; the presses before come
        // in the contact frames, the windows' last.
        {"first: 7 before is outside the window of 8", {{0, -7}}, 0, 0, 3},
        {"bounce 1: 6 before is outside", {{0, 0}, {1, -6}}, 0, 1, 5},
        {"bounce 2: 5 before is outside", {{0, 0}, {1, 0}, {2, -5}}, 0, 2, 6},
        {"bounce 3: 4 before is outside", {{0, 0}, {1, 0}, {2, 0}, {3, -4}}, 0, 3, 7},
        {"bounce 4: 3 before is outside", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, -3}}, 0, 4, 8},
        {"bounce 5: 2 before is outside", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, -2}}, 0, 5, 9},
        {"bounce 6: 2 before is outside", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, -2}}, 0, 6, 10},
        {"bounce 1: one after its contact is too late", {{0, 0}, {1, 1}}, 0, 1, 5},
        {"a first stomp of 1 keeps adding 1", {{0, 0}, {1, 0}}, 2, 2, 3},
        {"a first stomp of 0: the later stomps add nothing", {{0, 0}, {1, 0}}, 3, 2, 0},
        {"a first stomp below 0 too", {{0, 0}, {1, 0}}, 5, 2, 0},
    };
    game_.CloseAtFrame(game_.Frame() + 5000);
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Stage(0, 2, c.defence));
        std::vector<int> frames;
        for (const auto& [stomp, offset] : c.presses) frames.push_back(HOP_CONTACT + BOUNCE_FRAMES * stomp + offset);
        PressAt(frames, PAD_A);
        uint8_t bounces = 99;
        const int start = game_.Frame();
        EXPECT_EQ(RunChainJump(0, &bounces), c.damage) << c.what;
        EXPECT_EQ(bounces, c.bounces) << c.what;
        EXPECT_EQ(game_.Frame() - start, HOP_CONTACT + BOUNCE_FRAMES * c.bounces) << c.what;
    }
}

TEST_F(JumpTest, TheArcComesDownOnTheTargetFromAnywhere) {
    struct Enemy {
        float x, y;
        Altitude altitude;
    };
    struct Case {
        const char* what;
        JumpRoutine run;
        double playerX;
        std::vector<Enemy> enemies;   // the last is the target
    } cases[] = {
        {"a short hop onto a ground enemy", RunJump, PLAYER_X, {{540, 328, ALTITUDE_GROUND}}},
        {"a long hop over the first enemy to the second", RunJump, 180,
         {{300, 328, ALTITUDE_GROUND}, {540, 328, ALTITUDE_GROUND}}},
        {"a hop back to an enemy behind", RunJump, PLAYER_X, {{300, 328, ALTITUDE_GROUND}}},
        {"an arc up to an enemy in high air", RunJump, PLAYER_X, {{540, 228, ALTITUDE_HIGH_AIR}}},
        {"straight up to an enemy right above", RunJump, PLAYER_X, {{420, 228, ALTITUDE_HIGH_AIR}}},
        {"the piercing wave at an enemy right above", RunPiercingJump, PLAYER_X, {{420, 228, ALTITUDE_HIGH_AIR}}},
        {"an enemy on the player's very spot", RunPiercingJump, PLAYER_X, {{420, 314, ALTITUDE_GROUND}}},
        {"the hard hit's step back", RunJumpPlus2, PLAYER_X, {{540, 328, ALTITUDE_GROUND}}},
        {"a knocked-down enemy", RunJump, PLAYER_X, {{540, 328, ALTITUDE_KNOCKED_DOWN}}},
    };
    game_.CloseAtFrame(game_.Frame() + 3000);
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Stage(1, 0, 0));
        int slot = 0;
        for (const Enemy& e : c.enemies) {
            PlaceEnemy(slot, 0, e.x, e.y);
            gEnemies[slot].altitude = e.altitude;
            ++slot;
        }
        const int t = slot - 1;
        PlayerState& p = gPlayerState;
        p.x = c.playerX;
        game_.ScriptPad({});
        uint8_t rating = 0;
        const int start = game_.Frame();
        c.run(static_cast<int8_t>(t), &rating);
        EXPECT_LT(game_.Frame() - start, 300) << c.what;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what;
        EXPECT_LE(std::fabs(p.x - gEnemies[t].x), 32) << c.what << ": x " << p.x;
        EXPECT_LE(std::fabs(p.y - gEnemies[t].y), 32 + 10) << c.what << ": y " << p.y;
    }

    const WaveStep up = PiercingWaveStep(420, 314, 420, 214);
    EXPECT_EQ(up.x, 0);
    EXPECT_EQ(up.y, -28);
    const WaveStep here = PiercingWaveStep(420, 314, 420, 314);
    EXPECT_EQ(here.x, 28) << "level to the right when there is no direction";
    EXPECT_EQ(here.y, 0);
}

TEST_F(JumpTest, TheCommandStompsHandsOverAndBacksOut) {
    // Through the command: the target is confirmed with A on its second
    // frame; the player walks 35 frames from 140 to 420 (the 36th frame
    // sees it there), so the contact comes 38 frames after that.
    constexpr int CONTACT = 1 + 35 + HOP_CONTACT;
    struct Case {
        const char* what;
        int16_t defence, hp;
        uint8_t charged;
        bool press, backOut;
        int16_t hpAfter;
        BattlePhase phase;
    } cases[] = {
        {"a good press: two stomps of 1", 0, 5, 0, true, false, 3, BATTLE_PHASE_ENEMY},
        {"no press: one stomp", 0, 5, 0, false, false, 4, BATTLE_PHASE_ENEMY},
        {"defence 3 takes it all and the player still jumps back", 3, 5, 0, true, false, 5, BATTLE_PHASE_ENEMY},
        {"the charge doubles both stomps", 0, 9, 1, true, false, 5, BATTLE_PHASE_ENEMY},
        {"the last enemy beaten leaves the phase to the victory", 0, 2, 0, true, false, 0, BATTLE_PHASE_ACTING},
        {"backing out of the target costs nothing", 0, 5, 1, false, true, 5, BATTLE_PHASE_PLAYER},
    };
    game_.CloseAtFrame(game_.Frame() + 3000);
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Stage(0, 0, c.defence, c.hp));
        PlayerState& p = gPlayerState;
        p.x = p.homeX;
        p.chargeArmed = c.charged;
        gPartnerActsFirst = 1;
        gBattlePhase = BATTLE_PHASE_PLAYER;
        if (c.backOut) PressAt({1}, PAD_B);
        else if (c.press) PressAt({1, CONTACT - 3}, PAD_A);
        else PressAt({1}, PAD_A);
        const int handles = CountLiveHandles();
        RunJumpCommand(0);
        EXPECT_EQ(gEnemies[0].hp, c.hpAfter) << c.what;
        EXPECT_EQ(gBattlePhase, c.phase) << c.what;
        EXPECT_EQ(p.chargeArmed, c.backOut ? c.charged : 0) << c.what;
        EXPECT_EQ(gEnemies[0].x, gEnemies[0].alive ? ENEMY_X : 700) << c.what;
        EXPECT_EQ(p.x, 140) << c.what;
        EXPECT_EQ(p.y, 314) << c.what;
        EXPECT_LE(CountLiveHandles(), handles + 1) << c.what << ": only the one-shot effect may stay";
    }
}

TEST_F(JumpTest, TheListChargesEachMoveAndRefusesWhatThePlayerCannotPay) {
    static const char* const NAMES[] = {"ゴツーンジャンプ", "バコーンジャンプ", "カンツウジャンプ",
                                        "カンツウゴツーンジャンプ", "レンゾクジャンプ", "ジャンプチャージ"};
    const uint8_t kinds[] = {1, 2, 3, 5, 6, 7};
    // Base 1 against defence 0, no press: the plain jump, +2, +5,
    // piercing, piercing +2 and the chain take 1, 3, 6, 1, 3 and 1.
    struct Case {
        const char* what;
        int row;   // below 0: that many times up from row 0
        double spirit;
        bool discount, armed;
        bool accepted;
        double spiritAfter;
        int16_t hpAfter;
        uint8_t armedAfter;
    } cases[] = {
        {"the plain jump is free", 0, 0.0, false, false, true, 0.0, 19, 0},
        {"+2 at its cost of 1.5", 1, 1.5, false, false, true, 0.0, 17, 0},
        {"+2 refused a quarter short", 1, 1.25, false, false, false, 1.25, 20, 0},
        {"+2 at 1.0 with the discount", 1, 1.0, true, false, true, 0.0, 17, 0},
        {"+5 refused at 2.5", 2, 2.5, false, false, false, 2.5, 20, 0},
        {"+5 at 2.5 with the discount", 2, 2.5, true, false, true, 0.0, 14, 0},
        {"piercing at 1.0", 3, 1.25, false, false, true, 0.25, 19, 0},
        {"piercing +2 at 2.0", 4, 2.0, false, false, true, 0.0, 17, 0},
        {"the chain refused at 1.75", 5, 1.75, false, false, false, 1.75, 20, 0},
        {"the chain at 2.0", 5, 2.0, false, false, true, 0.0, 19, 0},
        {"the charge at 1.0 arms the next jump", 6, 1.0, false, false, true, 0.0, 20, 1},
        {"the charge refused while armed", 6, 5.0, false, true, false, 5.0, 20, 1},
        {"up from the plain jump wraps round to the last row", -1, 1.0, false, false, true, 0.0, 20, 1},
    };
    game_.CloseAtFrame(game_.Frame() + 6000);
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Stage(0, 0, 0));
        PlayerState& p = gPlayerState;
        p.x = p.homeX;
        p.jumpMoveCount = 6;
        for (int i = 0; i < 6; ++i) {
            p.jumpMoveKinds[i] = kinds[i];
            p.jumpMoveNames[i] = NAMES[i];
        }
        p.spiritPower = c.spirit;
        p.chargeArmed = c.armed;
        gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT] = c.discount;
        gPartnerActsFirst = 1;
        gBattlePhase = BATTLE_PHASE_PLAYER;
        // Down (or up) to the row, A for the move, A for the target, then
        // B: a refused move stays in the list, which B closes.
        const int moves = std::abs(c.row);
        std::vector<uint32_t> script(static_cast<size_t>(game_.Frame() + 2 * moves + 7), 0);
        const size_t now = static_cast<size_t>(game_.Frame());
        for (int r = 0; r < moves; ++r) script[now + 1 + 2 * r] = c.row < 0 ? PAD_UP : PAD_DOWN;
        script[now + 2 * moves + 1] = PAD_A;
        script[now + 2 * moves + 3] = PAD_A;
        script[now + 2 * moves + 5] = PAD_B;
        game_.ScriptPad(script);
        RunJumpCommand(0);
        EXPECT_EQ(p.spiritPower, c.spiritAfter) << c.what;
        EXPECT_EQ(gEnemies[0].hp, c.hpAfter) << c.what;
        EXPECT_EQ(gBattlePhase, c.accepted ? BATTLE_PHASE_ENEMY : BATTLE_PHASE_PLAYER) << c.what;
        EXPECT_EQ(p.chargeArmed, c.armedAfter) << c.what;
        EXPECT_EQ(p.x, 140) << c.what;
        EXPECT_EQ(p.y, 314) << c.what;
    }
    gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT] = 0;
}

}  // namespace

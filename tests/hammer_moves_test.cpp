// The hammer's special moves: the meter of each move against the press
// frame (damage and rating), the thrown hammer's passes, the spirit costs
// and refusals of the list, the charge, the combo window's frames, the
// jump onto a knocked-down enemy, and the damage a chain leaves to the
// hammer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_view.h"
#include "battle_actions/hammer.h"
#include "battle_actions/player_commands.h"
#include "field/item_records.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr uint32_t PAD_A = 16, PAD_B = 32;   // the default A and B
constexpr uint32_t PAD_DOWN_BIT = 0x1, PAD_UP_BIT = 0x8;

class HammerMoves : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        SetGamePathObserver([this](const std::string& path, bool found) {
            if (!found) missing_.insert(path);
        });
        game_.CloseAtFrame(game_.Frame() + 4000);   // the frame cap of every test here
        gPlayerState.badges.clear();
        ResetPlayer();
    }
    void TearDown() override {
        SetGamePathObserver(nullptr);
        EXPECT_TRUE(missing_.empty()) << "missing: " << *missing_.begin();
        EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
        gPlayerState.badges.clear();
        BattleTest::TearDown();
    }
    static void ResetPlayer() {
        PlayerState& p = gPlayerState;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.vx = p.vy = 0;
        p.hammerPower = 1;
        p.attackBonus = 0;
        p.bShotPower = 0;
        p.commandRepeat = 0;
        p.comboUnlocked = 0;
        p.hammerChargeArmed = 0;
        p.hammerLevel = 0;
        p.hammerMoveCount = 0;
        p.spiritPower = 10;
    }
    // `mask` at the given frames from now; nothing pressed otherwise.
    void PressAt(const std::vector<int>& frames, uint32_t mask) { PressAt({{frames, mask}}); }
    void PressAt(const std::vector<std::pair<std::vector<int>, uint32_t>>& presses) {
        const int now = game_.Frame();
        int last = 0;
        for (const auto& [frames, mask] : presses)
            for (int f : frames) last = std::max(last, f);
        std::vector<uint32_t> script(static_cast<size_t>(now + last + 2), 0);
        for (const auto& [frames, mask] : presses)
            for (int f : frames) script[static_cast<size_t>(now + f)] |= mask;
        game_.ScriptPad(script);
    }
    static std::vector<int> EveryOtherFrame(int from, int to) {
        std::vector<int> frames;
        for (int f = from; f <= to; f += 2) frames.push_back(f);
        return frames;
    }
    // The list of special moves holds these kinds, in this order.
    static void GiveMoves(const std::vector<uint8_t>& kinds) {
        static const char* const NAME = "わざ";
        PlayerState& p = gPlayerState;
        p.hammerMoveCount = static_cast<uint8_t>(kinds.size());
        for (size_t i = 0; i < kinds.size(); ++i) {
            p.hammerMoveKinds[i] = kinds[i];
            p.hammerMoveNames[i] = NAME;
        }
    }
    static void WearBadge(int id) {
        BadgeRecord badge;
        badge.id = id;
        badge.equipped = 1;
        gPlayerState.badges.push_back(badge);
    }

    // One swing of a meter move on an enemy at (540, 330), A pressed on
    // meter frame `pressFrame`, then the strike against defence 0 and 1.
    struct Swung {
        int16_t meter;
        int damage[2];
        uint8_t rating[2];
    };
    Swung Swing(int16_t (*routine)(), uint8_t kind, int pressFrame, double startX) {
        ResetBattleState();
        PlaceEnemy(0, 0, 540, 330, 20);
        gTarget = 0;
        ResetPlayer();
        PlayerState& p = gPlayerState;
        p.x = startX;
        p.attackBonus = 1;
        p.hammerPower = 2;
        PressAt({pressFrame}, PAD_A);
        Swung s{};
        s.meter = routine();
        for (int defence = 0; defence <= 1; ++defence) {
            gEnemies[0].x = 540;
            gEnemies[0].defence = static_cast<int16_t>(defence);
            gPendingDamage[0] = 0;
            s.rating[defence] = StrikeWithHammer(kind, s.meter);
            s.damage[defence] = static_cast<int>(gPendingDamage[0]);
        }
        return s;
    }

    // A row of a meter move's table: the meter frame A is pressed on, the
    // value taken, the damage against defence 0 and 1 and the rating.
    struct MeterRow {
        int pressFrame;
        int16_t meter;
        int damage0, damage1;
        uint8_t rating;
    };
    void CheckMeterTable(const char* move, int16_t (*routine)(), uint8_t kind, double startX,
                         const std::vector<MeterRow>& rows) {
        for (const MeterRow& r : rows) {
            const Swung s = Swing(routine, kind, r.pressFrame, startX);
            EXPECT_EQ(s.meter, r.meter) << move << ", press on meter frame " << r.pressFrame;
            EXPECT_EQ(s.damage[0], r.damage0) << move << ", frame " << r.pressFrame << ", defence 0";
            EXPECT_EQ(s.damage[1], r.damage1) << move << ", frame " << r.pressFrame << ", defence 1";
            EXPECT_EQ(s.rating[0], r.rating) << move << ", frame " << r.pressFrame;
            EXPECT_EQ(s.rating[1], r.rating) << move << ", frame " << r.pressFrame;
        }
    }

    std::set<std::string> missing_;
};

// The attack is 3 (bonus 1, hammer 2): the base is trunc(6 v / 100), 5 for
// v = 96 or 99 and 6 from v = 100 on.  The plain meter climbs 4 a frame
// and takes the value one step beyond the one shown (v = 4 (f + 1) on the
// way up), turns at 112 (frame 27) and comes down: the Nice window is
// frames 24 (100) to 30 (100 again).
TEST_F(HammerMoves, ThePlainHammersNiceWindow) {
    CheckMeterTable("plain hammer", RunHammer, 0, 470,
                    {
                        {23, 96, 5, 4, 0},
                        {24, 100, 6, 5, 1},
                        {30, 100, 6, 5, 1},
                        {31, 96, 5, 4, 0},
                    });
}

// The other swings climb 3 a frame (v = 3 (f + 1)), turn at 111 (frame 36)
// and take 102 on frames 33 and 39, 99 on frames 32 and 40.
TEST_F(HammerMoves, TheHammerPlus2sNiceWindow) {
    CheckMeterTable("hammer +2", RunHammerPlus2, 1, 140,
                    {
                        {32, 99, 7, 6, 0},
                        {33, 102, 8, 7, 1},
                        {39, 102, 8, 7, 1},
                        {40, 99, 7, 6, 0},
                    });
}

TEST_F(HammerMoves, TheHighHammerPlus5sNiceWindow) {
    CheckMeterTable("high hammer +5", RunHighHammerPlus5, 2, 140,
                    {
                        {32, 99, 10, 9, 0},
                        {33, 102, 11, 10, 1},
                        {39, 102, 11, 10, 1},
                        {40, 99, 10, 9, 0},
                    });
}

TEST_F(HammerMoves, ThePiercingHammersNiceWindowIgnoresTheDefence) {
    CheckMeterTable("piercing hammer", RunPiercingHammer, 3, 140,
                    {
                        {32, 99, 5, 5, 0},
                        {33, 102, 6, 6, 1},
                        {39, 102, 6, 6, 1},
                        {40, 99, 5, 5, 0},
                    });
}

TEST_F(HammerMoves, ThePiercingHammerPlus2sNiceWindowIgnoresTheDefence) {
    CheckMeterTable("piercing hammer +2", RunPiercingHammerPlus2, 5, 140,
                    {
                        {32, 99, 7, 7, 0},
                        {33, 102, 8, 8, 1},
                        {39, 102, 8, 8, 1},
                        {40, 99, 7, 7, 0},
                    });
}

// The thrown hammer's meter climbs 5 a frame and takes the value last shown
// (v = 5 f), turns at 115 (frame 23): 100 on frames 20 and 26, 95 on 19
// and 27.  With hammer power 2 each pass strikes for trunc(total + 2 v /
// 100 - defence) (the attack bonus does not count), twice on each ground
// or low-air enemy and never on one high in the air or knocked down.  The
// charge doubles the power and is used up.
TEST_F(HammerMoves, TheThrownHammerStrikesEveryGroundEnemyOnceEachWay) {
    struct Case {
        int pressFrame;
        bool charged;
        bool partnerFirst;
        int16_t meter;
        int16_t lossDefence0, lossDefence1, lossLowAir;
    } cases[] = {
        {19, false, false, 95, 2, 0, 2},    // 1.9 a pass: 1, then trunc(1 + 1.9); against 1: 0.9 is nothing
        {20, false, false, 100, 4, 2, 4},
        {26, false, false, 100, 4, 2, 4},
        {27, false, false, 95, 2, 0, 2},
        {20, true, false, 100, 8, 6, 8},
        {20, false, true, 100, 4, 2, 4},    // the partner has acted: the enemies' turn
    };
    for (const Case& c : cases) {
        ResetBattleState();
        ResetPlayer();
        PlayerState& p = gPlayerState;
        p.hammerPower = 2;
        p.attackBonus = 1;
        p.spiritPower = 5;
        p.hammerChargeArmed = c.charged ? 1 : 0;
        gPartnerActsFirst = c.partnerFirst ? 1 : 0;
        // The hammer leaves from x 160 and passes x 435 out and back (slot
        // 0, struck at 440) and x 534 (slot 1 at 540); slot 4 hovers low at
        // 600 (struck at 597).
        PlaceEnemy(0, 0, 440, 330, 20);
        PlaceEnemy(1, 0, 540, 330, 20);
        gEnemies[1].defence = 1;
        PlaceEnemy(2, 0, 340, 230, 20);
        gEnemies[2].altitude = ALTITUDE_HIGH_AIR;
        PlaceEnemy(3, 0, 400, 340, 20);
        gEnemies[3].altitude = ALTITUDE_KNOCKED_DOWN;
        PlaceEnemy(4, 0, 600, 318, 20);
        gEnemies[4].altitude = ALTITUDE_LOW_AIR;
        gTarget = 0;
        PressAt({c.pressFrame}, PAD_A);
        const std::string what = "press on meter frame " + std::to_string(c.pressFrame) +
                                 (c.charged ? ", charged" : "");
        EXPECT_EQ(RunHammerBoomerang(), c.meter) << what;
        EXPECT_EQ(20 - gEnemies[0].hp, c.lossDefence0) << what;
        EXPECT_EQ(20 - gEnemies[1].hp, c.lossDefence1) << what;
        EXPECT_EQ(gEnemies[2].hp, 20) << what << ": high in the air";
        EXPECT_EQ(gEnemies[3].hp, 20) << what << ": knocked down";
        EXPECT_EQ(20 - gEnemies[4].hp, c.lossLowAir) << what;
        EXPECT_DOUBLE_EQ(p.spiritPower, 3.5) << what;
        EXPECT_EQ(p.hammerChargeArmed, 0) << what;
        EXPECT_EQ(gBattlePhase, c.partnerFirst ? BATTLE_PHASE_ENEMY : BATTLE_PHASE_PARTNER) << what;
        EXPECT_EQ(p.homeX, c.partnerFirst ? 140 : 60) << what << ": the partner steps to the front";
    }
}

// The list tests the cost (0.5 lower with badge 25) before the move, the
// moves that pay after their swing pay the listed cost less the discount,
// the thrown hammer and the charge pay as they start.  Down on frame 1
// moves to the move's row; A is pressed on frames 3, 5 and 7 (the row, the
// target, the meter) and B on 11 and 13: a refused row stays open until
// the B.
TEST_F(HammerMoves, TheListTestsAndPaysTheSpiritCost) {
    struct Case {
        uint8_t kind;
        bool discount;
        double spirit;
        bool alreadyCharged;
        bool runs;
        double spiritAfter;
    } cases[] = {
        {1, false, 1.5, false, true, 0},
        {1, false, 1.25, false, false, 1.25},
        {2, false, 2.75, false, false, 2.75},
        {2, true, 2.5, false, true, 0},
        {2, true, 2.25, false, false, 2.25},
        {3, false, 0.75, false, false, 0.75},
        {3, true, 0.5, false, true, 0},
        {4, false, 1.5, false, true, 0},
        {4, true, 0.75, false, false, 0.75},
        {5, false, 1.75, false, false, 1.75},
        {5, true, 1.5, false, true, 0},
        {7, false, 1.0, false, true, 0},
        {7, true, 0.25, false, false, 0.25},
        {7, false, 5.0, true, false, 5.0},
        {6, false, 5.0, false, false, 5.0},   // never a hammer move
    };
    for (const Case& c : cases) {
        ResetBattleState();
        ResetPlayer();
        PlaceEnemy(0, 0, 540, 330, 20);
        gTarget = 0;
        PlayerState& p = gPlayerState;
        gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT] = c.discount ? 1 : 0;
        p.spiritPower = c.spirit;
        p.hammerChargeArmed = c.alreadyCharged ? 1 : 0;
        GiveMoves({c.kind});
        PressAt({{{1}, PAD_DOWN_BIT}, {{3, 5, 7}, PAD_A}, {{11, 13}, PAD_B}});
        RunHammerCommand(HAMMER_MENU);
        const std::string what = "kind " + std::to_string(c.kind) + " at " + std::to_string(c.spirit) +
                                 (c.discount ? " with the discount" : "");
        EXPECT_DOUBLE_EQ(p.spiritPower, c.spiritAfter) << what;
        EXPECT_EQ(gBattlePhase, c.runs ? BATTLE_PHASE_PARTNER : BATTLE_PHASE_PLAYER) << what;
        EXPECT_EQ(p.homeX, c.runs ? 60 : 140) << what << ": the partner steps to the front after a move";
        EXPECT_EQ(p.x, p.homeX) << what;
        EXPECT_EQ(p.y, 314) << what;
        EXPECT_EQ(p.hammerChargeArmed, c.alreadyCharged || (c.kind == 7 && c.runs) ? 1 : 0) << what;
    }
}

// With nothing in reach and the charge badge worn, only the charge rows
// show: the cursor starts on the first of them and up and down do nothing.
// The charge goes on without an enemy target.
TEST_F(HammerMoves, WithNothingInReachTheChargeBadgeOffersTheChargeAlone) {
    ResetBattleState();
    PlaceEnemy(0, 0, 540, 230, 20);
    gEnemies[0].altitude = ALTITUDE_HIGH_AIR;
    gTarget = NO_TARGET;
    WearBadge(27);
    PlayerState& p = gPlayerState;
    p.spiritPower = 2;
    GiveMoves({1, 7, 3, 7});
    PressAt({{{1}, PAD_DOWN_BIT}, {{3}, PAD_UP_BIT}, {{5, 7}, PAD_A}});
    RunHammerCommand(HAMMER_MENU);
    EXPECT_EQ(p.hammerChargeArmed, 1);
    EXPECT_DOUBLE_EQ(p.spiritPower, 1);
    EXPECT_EQ(gEnemies[0].hp, 20);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
    EXPECT_EQ(p.x, p.homeX);
    EXPECT_EQ(p.y, 314);
}

// The armed charge doubles the next hammer damage after the +2 or +5 and
// before the defence, once.
TEST_F(HammerMoves, TheChargeDoublesOneStrike) {
    struct Case {
        const char* what;
        uint8_t kind;
        int defence;
        int charged, uncharged;
    } cases[] = {
        // base 2 (attack 2 at half the meter)
        {"plain", 0, 1, 3, 1},
        {"+2", 1, 1, 7, 3},
        {"+5", 2, 1, 13, 6},
        {"piercing +2", 5, 3, 8, 4},
    };
    for (const Case& c : cases) {
        ResetBattleState();
        ResetPlayer();
        PlaceEnemy(0, 0, 540, 330, 20);
        gEnemies[0].defence = static_cast<int16_t>(c.defence);
        gTarget = 0;
        PlayerState& p = gPlayerState;
        p.hammerPower = 2;
        p.hammerChargeArmed = 1;
        StrikeWithHammer(c.kind, 50);
        EXPECT_EQ(gPendingDamage[0], c.charged) << c.what;
        EXPECT_EQ(p.hammerChargeArmed, 0) << c.what;
        StrikeWithHammer(c.kind, 50);
        EXPECT_EQ(gPendingDamage[0], c.uncharged) << c.what;
    }
}

// The first strike swings at half the meter; an armed charge doubles it.
TEST_F(HammerMoves, TheFirstStrikeUsesTheCharge) {
    ResetBattleState();
    PlaceEnemy(0, 0, 540, 330, 20);
    gEnemies[0].defence = 1;
    gTarget = 0;
    PlayerState& p = gPlayerState;
    p.x = 470;
    p.hammerPower = 2;
    p.hammerChargeArmed = 1;
    game_.ScriptPad({});
    RunHammerCommand(HAMMER_FIRST_STRIKE);
    EXPECT_EQ(gEnemies[0].hp, 17);
    EXPECT_EQ(p.hammerChargeArmed, 0);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
}

// The first strike's stance takes frames 0..29; the window reads B from
// frame 30.  With damage it lasts 30 frames (30..59); without, it ends on
// its frame 20 (frame 50).  The combo needs 1 spirit whatever the discount.
TEST_F(HammerMoves, TheComboWindowOpensAndClosesOnItsFrames) {
    struct Case {
        const char* what;
        int hammerPower, defence;
        int pressFrame;
        double spirit;
        bool discount;
        bool chains;
    } cases[] = {
        {"a hit: the frame before the window", 2, 0, 29, 5, false, false},
        {"a hit: the window's first frame", 2, 0, 30, 5, false, true},
        {"a hit: the window's last frame", 2, 0, 59, 5, false, true},
        {"a hit: the frame after the window", 2, 0, 60, 5, false, false},
        {"no damage: the window's first frame", 1, 1, 30, 5, false, true},
        {"no damage: the window's last frame", 1, 1, 50, 5, false, true},
        {"no damage: the frame after the window", 1, 1, 51, 5, false, false},
        {"exactly 1 spirit", 2, 0, 30, 1, false, true},
        {"the discount does not lower the combo's need", 2, 0, 30, 0.75, true, false},
    };
    for (const Case& c : cases) {
        ResetBattleState();
        ResetPlayer();
        PlaceEnemy(0, 0, 540, 330, 20);
        gEnemies[0].defence = static_cast<int16_t>(c.defence);
        gTarget = 0;
        PlayerState& p = gPlayerState;
        p.x = 470;
        p.hammerPower = c.hammerPower;
        p.comboUnlocked = 1;
        p.spiritPower = c.spirit;
        gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT] = c.discount ? 1 : 0;
        PressAt({c.pressFrame}, PAD_B);
        RunHammerCommand(HAMMER_FIRST_STRIKE);
        EXPECT_EQ(p.commandRepeat, c.chains ? 1 : 0) << c.what;
        EXPECT_EQ(p.x, 140) << c.what;
    }
}

// A hammer-B chain ends with the hammer, which applies every slot's pending
// damage: the B shot may have struck an enemy other than the hammer's
// target.  (The pending damage of slot 1 stands for such hits; the shot
// itself does nothing at B power 0.)  Alone, the hammer applies its
// target's only.
// Holds a mended fault: hits the chained shots showed on other enemies
// would never be applied; the hammer ending the chain applies them all.
TEST_F(HammerMoves, TheHammerEndingAChainAppliesEverySlotsPendingDamage) {
    struct Case {
        const char* what;
        bool pressB;
        int16_t otherHpAfter;
    } cases[] = {
        {"chained into the B shot", true, 3},
        {"alone", false, 5},
    };
    for (const Case& c : cases) {
        ResetBattleState();
        ResetPlayer();
        PlaceEnemy(0, 0, 540, 330, 20);
        PlaceEnemy(1, 0, 440, 330, 5);
        gTarget = 0;
        PlayerState& p = gPlayerState;
        p.x = 470;
        p.hammerPower = 2;
        p.comboUnlocked = 1;
        gPendingDamage[1] = 2;
        if (c.pressB)
            PressAt({32}, PAD_B);
        else
            game_.ScriptPad({});
        RunHammerCommand(HAMMER_FIRST_STRIKE);
        EXPECT_EQ(gEnemies[1].hp, c.otherHpAfter) << c.what;
        EXPECT_EQ(gEnemies[0].hp, 18) << c.what;
    }
}

// On a knocked-down enemy the swings that approach after (or before) their
// meter jump onto it and stand on it: x at its home x less half its width
// and 60, the feet 49 px above the lower half of its picture.  The piercing
// hammer +2 always leaps: 31 steps of a thirtieth of (540 - 70 - 140), back
// at the home height.
TEST_F(HammerMoves, TheSwingsJumpOntoAKnockedDownEnemy) {
    struct Case {
        const char* what;
        int16_t (*routine)();
        bool standsOnIt;
    } cases[] = {
        {"plain hammer", RunHammer, true},
        {"hammer +2", RunHammerPlus2, true},
        {"piercing hammer", RunPiercingHammer, true},
        {"piercing hammer +2", RunPiercingHammerPlus2, false},
    };
    for (const Case& c : cases) {
        ResetBattleState();
        ResetPlayer();
        PlaceEnemy(0, 0, 540, 340, 20);
        gEnemies[0].altitude = ALTITUDE_KNOCKED_DOWN;
        gTarget = 0;
        int w = 0, h = 0;
        GetEnemyImageSize(0, &w, &h);
        PressAt(EveryOtherFrame(1, 199), PAD_A);
        c.routine();
        const PlayerState& p = gPlayerState;
        if (c.standsOnIt) {
            EXPECT_EQ(p.x, 540 - w / 2 - 60) << c.what;
            EXPECT_EQ(p.y, 340 + h / 2 - 49) << c.what;
        } else {
            EXPECT_EQ(p.x, 481) << c.what;
            EXPECT_EQ(p.y, 314) << c.what;
        }
    }
}

// Holds a mended fault: the charge strikes nobody, so the player stays at
// home after it even when the enemy in front lies knocked down: there is
// no jump down from it and no walk back.
TEST_F(HammerMoves, AfterTheChargeThePlayerStaysHomeBesideAKnockedDownEnemy) {
    ResetBattleState();
    PlaceEnemy(0, 0, 540, 340, 20);
    gEnemies[0].altitude = ALTITUDE_KNOCKED_DOWN;
    gTarget = 0;
    gPartnerActsFirst = 1;   // the enemies act next: nobody changes places
    PlayerState& p = gPlayerState;
    GiveMoves({7});
    // Seen after every flip (the harness's own hook keeps the frame cap);
    // the looks outlive the command, which ends long before the last.
    struct Span {
        double leftmost, rightmost;
    };
    const auto span = std::make_shared<Span>(Span{p.x, p.x});
    const int start = game_.Frame();
    for (int f = 1; f <= 400; ++f)
        game_.AtFrame(start + f, [span] {
            span->leftmost = std::min(span->leftmost, gPlayerState.x);
            span->rightmost = std::max(span->rightmost, gPlayerState.x);
        });
    // Down to the charge, A for it and A for the player as its target.
    PressAt({{{1}, PAD_DOWN_BIT}, {{3, 5}, PAD_A}});
    RunHammerCommand(HAMMER_MENU);
    EXPECT_LT(game_.Frame() - start, 400);
    EXPECT_EQ(p.hammerChargeArmed, 1);
    EXPECT_EQ(span->leftmost, 140) << "the player left home";
    EXPECT_EQ(span->rightmost, 140);
    EXPECT_EQ(p.x, 140);
    EXPECT_EQ(p.y, 314);
    EXPECT_EQ(gEnemies[0].hp, 20);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
}

// The whole command on a knocked-down enemy: up onto it, the hit, and the
// jump back down to the home height before the walk home.
TEST_F(HammerMoves, AfterTheHitThePlayerJumpsBackDownFromAKnockedDownEnemy) {
    ResetBattleState();
    PlaceEnemy(0, 0, 540, 340, 20);
    gEnemies[0].altitude = ALTITUDE_KNOCKED_DOWN;
    gTarget = 0;
    PlayerState& p = gPlayerState;
    p.hammerPower = 20;   // a hit even at the bottom of the meter
    int w = 0, h = 0;
    GetEnemyImageSize(0, &w, &h);
    double highest = p.y;
    bool stoodOnIt = false;
    SetFlipHook([&] {
        highest = std::min(highest, p.y);
        if (p.y == 340 + h / 2 - 49 && p.x == 540 - w / 2 - 60) stoodOnIt = true;
    });
    // A for the target, then at once for the meter.
    PressAt(EveryOtherFrame(1, 199), PAD_A);
    RunHammerCommand(HAMMER_MENU);
    SetFlipHook(nullptr);
    EXPECT_TRUE(stoodOnIt);
    EXPECT_LT(highest, 314);
    EXPECT_EQ(p.y, 314);
    EXPECT_EQ(p.x, p.homeX);
    EXPECT_LT(gEnemies[0].hp, 20);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
}

}  // namespace

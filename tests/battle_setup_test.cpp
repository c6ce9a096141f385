// Battle set-up: badges into flags and special moves, the draw pile and the
// opening card, where the partner and the enemies stand, each kind's
// bullet schedules, one gauge step, and a party of the generated game set
// up as its rows say.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_setup.h"
#include "battle/card_gauge.h"
#include "battle/enemy_list.h"
#include "harness/battle_fixture.h"
#include "harness/enemy_data.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// One badge as the case tables write it. {13} is owned and worn, because equipped defaults to
// true; {1, false} is owned but left off.
struct Badge {
    int id;
    bool equipped = true;
};

// Replaces the whole badge list and keeps the order given. The order matters to the result: badge
// 13 before badge 1 gives the moves 3, 1, while 1, 1, 13 gives 1, 1, 3, 5, 5.
void WearBadges(const std::vector<Badge>& badges) {
    gPlayerState.badges.clear();
    for (const Badge& b : badges) {
        BadgeRecord record;
        record.id = b.id;
        record.equipped = b.equipped ? 1 : 0;
        gPlayerState.badges.push_back(record);
    }
}

// Copies only the first `count` entries, so whatever lies behind the count in the fixed array
// takes no part in a comparison.
std::vector<int> Kinds(const uint8_t* kinds, int count) { return std::vector<int>(kinds, kinds + count); }

// A multiset forgets the order but keeps duplicates, so a shuffled pile can be compared with its
// deck and a lost or doubled card still shows.
std::multiset<int> Cards(const std::list<uint8_t>& cards) { return std::multiset<int>(cards.begin(), cards.end()); }

// A set-up in a folder without battle pictures: the view's handles are
// released again at once.
void SetUpBattle() {
    InitBattle();
    gBattleView.FreeBattleGraphics();
}

}  // namespace

// Each case wears a list of badges on a fresh player, runs the set-up and compares the moves, the
// flags, the defence and the jump command. The piercing badge looks back at the hard hits already
// listed: for 1, 1, 13 it adds its own move 3 and then one move 5 for each of the two. Worn first,
// it finds none and adds 3 alone.
TEST(BattleSetup, BadgesBecomeFlagsAndSpecialMoves) {
    EnemyDataFolder data("setup-badges");
    ASSERT_TRUE(data.Started());
    struct Case {
        const char* what;
        std::vector<Badge> badges;
        // At level 1 the thrown hammer, move 4, follows the badges' moves. In the eight-move case
        // the level is 2 and nine badges are worn, yet no 4 appears: the badges' moves have taken
        // the eight places, and the ninth badge is dropped as well.
        int hammerLevel;
        std::vector<int> hammer, jump;
        // Maps a flag's index to its expected value. Counted flags hold the number of copies worn:
        // three of badge 14 make flag 7 equal 3, and two of badge 11 make flag 5 equal 2.
        std::map<int, int> flags;   // the rest are 0
        int defence;
        int jumpCommand;
    } cases[] = {
        {"the piercing badge worn before the hard hit", {{13}, {1}}, 0, {3, 1}, {3, 1}, {}, 0, 0},
        {"worn after two hard hits: one piercing hard hit each", {{1}, {1}, {13}}, 0, {1, 1, 3, 5, 5},
         {1, 1, 3, 5, 5}, {}, 0, 0},
        {"badges not worn count for nothing", {{1, false}, {11, false}, {28, false}}, 0, {}, {}, {}, 0, 0},
        {"the thrown hammer is the hammer's last move", {{2}}, 1, {2, 4}, {2}, {}, 0, 0},
        {"the chain is a jump alone", {{30}, {27}}, 0, {7}, {6, 7}, {}, 0, 0},
        {"eight moves at most", {{1}, {2}, {27}, {1}, {2}, {27}, {1}, {2}, {27}}, 2, {1, 2, 7, 1, 2, 7, 1, 2},
         {1, 2, 7, 1, 2, 7, 1, 2}, {}, 0, 0},
        {"flags, counted ones per copy",
         {{3}, {5}, {6}, {7}, {8}, {11}, {11}, {14}, {14}, {14}, {15}, {16}, {23}, {24}, {25}, {26}, {39}, {44}},
         0, {}, {}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {7, 3}, {8, 1}, {9, 1}, {16, 1}, {17, 1},
         {18, 1}, {19, 1}, {20, 1}, {22, 1}}, 0, 0},
        {"defence per copy and the jump command", {{28}, {28}, {29}, {40}}, 0, {}, {}, {}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPlayerState = PlayerState();
        gPlayerState.hammerLevel = static_cast<uint8_t>(c.hammerLevel);
        gPlayerState.hammerMoveCount = 3;   // the last battle's
        // A leftover that differs from both expected values, 0 and 2. It shows that the set-up
        // works the defence out afresh from the badges and does not add to what it finds.
        gPlayerState.defence = 5;
        // No case expects flag 21, so this stale 1 must be gone after the set-up. Without it, a
        // set-up that only raised flags and never lowered them could pass the first case.
        gBadgeFlags[21] = 1;
        WearBadges(c.badges);
        SetUpBattle();
        const PlayerState& p = gPlayerState;
        EXPECT_EQ(Kinds(p.hammerMoveKinds, p.hammerMoveCount), c.hammer);
        EXPECT_EQ(Kinds(p.jumpMoveKinds, p.jumpMoveCount), c.jump);
        // Walks the whole table and not just the named flags, so a badge that raises a wrong flag
        // fails too.
        for (int i = 0; i < BADGE_FLAG_COUNT; ++i) {
            const auto f = c.flags.find(i);
            EXPECT_EQ(gBadgeFlags[i], f == c.flags.end() ? 0 : f->second) << "flag " << i;
        }
        EXPECT_EQ(p.defence, c.defence);
        EXPECT_EQ(p.baseDefence, c.defence);
        EXPECT_EQ(p.jumpCommand, c.jumpCommand);
    }

    // The rows' texts, for a piercing hard hit and a piercing jump.
    gPlayerState = PlayerState();
    // Hard hit first, then piercing, gives the hammer moves 1, 3, 5. Index 2 is therefore the
    // combined move, while index 1 of the jump list is the plain piercing jump.
    WearBadges({{1}, {13}});
    SetUpBattle();
    const PlayerState& p = gPlayerState;
    ASSERT_EQ(p.hammerMoveCount, 3);
    EXPECT_STREQ(p.hammerMoveNames[2], "カンツウゴツーンハンマー");
    EXPECT_EQ(p.hammerMoveTexts[2][0], "敵1体を防御力を無視して殴る");
    EXPECT_EQ(p.hammerMoveTexts[2][1], "さらにハンマーのダメージ+2");
    EXPECT_STREQ(p.jumpMoveNames[1], "カンツウジャンプ");
    EXPECT_EQ(p.jumpMoveTexts[1][0], "敵1体を防御力を無視して踏みつける");
    // The unused second line is one full-width space, not an empty string.
    EXPECT_EQ(p.jumpMoveTexts[1][1], "　");
    // With no badge worn, the thrown hammer is the only move and must land at index 0. The player
    // is not reset here, so this also needs the move count of the set-up above to start again from
    // nothing. `p` still refers to the same global and reads the new rows.
    gPlayerState.hammerLevel = 1;
    WearBadges({});
    SetUpBattle();
    EXPECT_STREQ(p.hammerMoveNames[0], "ハンマーブーメラン");
    EXPECT_EQ(p.hammerMoveTexts[0][1], "対象は地上と低空の敵全体。コンボ不可");
}

// Holds a mended fault: the jump replaces the B shot exactly while its
// badge is worn.  A jump left from the battle before is lost when the badge
// came off by another way than the badges tab (badges emptied by a reset,
// a loaded game where it is not worn).
TEST(BattleSetup, TheJumpLastsExactlyAsLongAsItsBadgeIsWorn) {
    EnemyDataFolder data("setup-jump");
    ASSERT_TRUE(data.Started());
    const struct Case {
        const char* what;
        std::vector<Badge> badges;
        int jumpCommand;
    } cases[] = {
        {"worn", {{29}}, 1},
        {"worn among others", {{28}, {29}, {1}}, 1},
        {"owned, not worn", {{29, false}}, 0},
        {"no badges left", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPlayerState = PlayerState();
        // Starts from 1 in each case, so the two that expect 0 pass only if the set-up clears the
        // command, not merely if it leaves it alone.
        gPlayerState.jumpCommand = 1;   // the battle before had the badge on
        WearBadges(c.badges);
        SetUpBattle();
        EXPECT_EQ(gPlayerState.jumpCommand, c.jumpCommand);
    }
    // Leaves a plain player behind, since the global outlives this test.
    gPlayerState = PlayerState();
}

// For each seed the set-up starts from last-battle leftovers, then the gauge, the pile, the hand
// and the opening flags are checked together. The gauge ends at the number of cards dealt: one for
// an opening badge whose card is in the deck, one more for badge 12 if a card is left to draw.
TEST(BattleSetup, TheChosenDeckIsShuffledIntoThePileAndOneOpeningCardDealt) {
    EnemyDataFolder data("setup-cards");
    ASSERT_TRUE(data.Started());
    struct Case {
        const char* what;
        std::vector<Badge> badges;
        std::list<uint8_t> deck;
        double gauge;
        std::vector<int> opening;   // hand slot 1 holds one of these; empty: the hand stays empty
        bool openingFlag;           // one opening-card flag stays set: the dealt card's
        // Which opening card wins is random, so a case with several candidates needs several
        // seeds. From 12 seeds on, the test also demands that each candidate has been dealt at
        // least once; the six-card case runs only 6 and checks membership alone.
        uint32_t seeds;             // set-ups, each from its own seed
        bool pillarLeftUp = false;  // the last battle ended with the pillar and the substitute up
    } cases[] = {
        {"an empty deck deals nothing", {{12}, {17}}, {}, 0, {}, false, 1},
        {"no badge, no card", {}, {1, 2, 3, 4, 5}, 0, {}, false, 1},
        {"the iron-wall badge puts card 16 first", {{22}}, {1, 2, 16, 3}, 1, {16}, true, 2},
        {"an opening card not in the deck is forgotten", {{22}}, {1, 2, 3, 4}, 0, {}, false, 1},
        {"two opening badges leave one, either", {{17}, {18}}, {10, 11, 1, 2}, 1, {10, 11}, true, 12},
        {"all six leave one", {{17}, {18}, {19}, {20}, {21}, {22}}, {10, 11, 13, 14, 15, 16}, 1,
         {10, 11, 13, 14, 15, 16}, true, 6},
        {"the gauge badge draws one more", {{12}, {20}}, {13, 1, 2}, 2, {13}, true, 2},
        {"the gauge badge alone", {{12}}, {7, 8, 9}, 1, {7, 8, 9}, false, 2},
        {"the last battle's pillar does not hold the gauge", {{12}, {21}}, {15, 8}, 2, {15}, true, 1, true},
    };
    // The opening-card flags by the card each deals.
    const std::map<int, int> FLAG_OF_CARD = {{10, 10}, {11, 11}, {14, 12}, {13, 13}, {15, 14}, {16, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<int> dealt;
        for (uint32_t seed = 1; seed <= c.seeds; ++seed) {
            SeedRandom(seed);
            gPlayerState = PlayerState();
            gPlayerState.chosenDeck = 2;
            gPlayerState.decks[2] = c.deck;
            // A decoy in another deck. Card 21 is in none of the cases' decks, so dealing from
            // deck 0 instead of the chosen deck 2 would break the comparison of pile and hand with
            // the deck.
            gPlayerState.decks[0] = {21, 21};
            gPlayerState.cardGauge = 4;
            // Either of these stops the gauge from rising. In the last case they must be cleared
            // before badge 12's draw, or the gauge would stay at 1 for the opening card instead of
            // reaching 2.
            gPillarUp = gSubstitute = c.pillarLeftUp;
            WearBadges(c.badges);
            SetUpBattle();
            const PlayerState& p = gPlayerState;
            EXPECT_DOUBLE_EQ(p.cardGauge, c.gauge);
            // Pile and hand are pooled before comparing. A card dealt into the hand must have left
            // the pile: if it were copied, the pool would hold one card too many.
            std::multiset<int> all = Cards(p.drawPile);
            for (int slot = 1; slot <= 5; ++slot)
                if (p.hand[slot]) all.insert(p.hand[slot]);
            EXPECT_EQ(all, Cards(c.deck)) << "the pile and the hand are the deck";
            // The end pointer is exclusive, so this counts flags 10 to 15, the six opening-card
            // flags. However many opening badges are worn, at most one flag may survive.
            const int flags = static_cast<int>(
                std::count_if(&gBadgeFlags[10], &gBadgeFlags[16], [](uint8_t f) { return f != 0; }));
            EXPECT_EQ(flags, c.openingFlag ? 1 : 0);
            if (c.opening.empty()) {
                EXPECT_EQ(p.hand[1], 0);
                continue;
            }
            EXPECT_NE(std::find(c.opening.begin(), c.opening.end(), p.hand[1]), c.opening.end()) << int{p.hand[1]};
            // With the gauge badge alone a card is dealt but no opening flag belongs to it, so
            // there is nothing to look up. Otherwise the surviving flag must be the one for the
            // card actually in slot 1.
            if (c.openingFlag) {
                EXPECT_EQ(gBadgeFlags[FLAG_OF_CARD.at(p.hand[1])], 1);
            }
            dealt.insert(p.hand[1]);
        }
        if (c.seeds >= 12) {
            EXPECT_EQ(dealt.size(), c.opening.size()) << "any of them can be the one";
        }
    }

    // The shuffle moves cards about.
    std::set<std::list<uint8_t>> orders;
    // A pile left in deck order would give a single entry in the set however many seeds are tried.
    // Asking for more than 4 different orders from 8 seeds leaves room for a few repeats.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SeedRandom(seed);
        gPlayerState = PlayerState();
        gPlayerState.decks[0] = {1, 2, 3, 4, 5, 6};
        SetUpBattle();
        orders.insert(gPlayerState.drawPile);
    }
    EXPECT_GT(orders.size(), 4u);
}

// The expected places follow from the picture sizes. The rightmost enemy has its centre at x 540,
// and neighbours are a 20 px gap plus both half widths apart: widths 64 and 100 give 540 - 50 - 20
// - 32 = 438. On the ground y is 360 less half the height, so a height of 50 gives 335. Halves
// drop the fraction: 31 counts 15 and 91 counts 45.
TEST(BattleSetup, EnemiesStandFromTheRightByTheirPicturesAndTheirAltitude) {
    EnemyDataFolder data("setup-placement");
    ASSERT_TRUE(data.Started());
    // The last number of a row is the altitude: 0 ground, 1 low air, 2 high air, 255 knocked down.
    // With 64 px pictures, low air stands 12 px and high air 100 px above the ground's y of 328,
    // and 255 stands on the ground.
    data.WriteFullEnemyList({{0, "E0 1 10 1 0 0 0 0 0 0"},
                             {1, "E1 1 10 1 0 0 0 0 0 1"},
                             {2, "E2 1 10 1 0 0 0 0 0 2"},
                             {3, "E3 4 12 1 1.5 2 1 3 2 255"}});
    const struct {
        // Kinds 27, 28 and 33 break the half-width rule. The distance of 60 for 28 beside 27 is
        // the gap of 20 plus 20 for each, a quarter of their width of 80; with 27 on the left it
        // counts its full half, 40, which makes 80. Kind 33 counts its whole width: 20 + 32 + 200
        // = 252, on whichever side it stands.
        int kind, width, height;
    } pictures[] = {{0, 64, 64}, {1, 64, 64}, {2, 64, 64}, {3, 64, 64}, {4, 100, 50},
                    {6, 31, 91}, {27, 80, 64}, {28, 80, 64}, {33, 200, 96}};
    for (const auto& p : pictures) data.GivePicture(p.kind, p.width, p.height);

    struct Case {
        const char* what;
        std::vector<int> kinds;
        std::vector<float> x, y;
    } cases[] = {
        {"one enemy", {0}, {540}, {328}},
        {"two", {0, 4}, {438, 540}, {328, 335}},
        {"three, with odd sizes halved whole", {4, 6, 0}, {388, 473, 540}, {335, 315, 328}},
        {"low air, high air and knocked down", {1, 2, 3}, {372, 456, 540}, {316, 228, 328}},
        {"kind 27 counts half only on the right", {28, 27}, {480, 540}, {328, 328}},
        {"and in full on the left", {27, 28}, {460, 540}, {328, 328}},
        {"the wide kind counts its strip", {33, 0}, {288, 540}, {312, 328}},
        {"on either side", {0, 33}, {288, 540}, {328, 312}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset comes first, because kinds and count written before it would belong to the
        // state being wiped. The set-up then reads both to fill and place the slots.
        ResetBattleState();
        for (size_t i = 0; i < c.kinds.size(); ++i) gEnemies[i].kind = static_cast<int16_t>(c.kinds[i]);
        gEnemyCount = static_cast<int>(c.kinds.size());
        SetUpBattle();
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            const EnemySlot& e = gEnemies[i];
            EXPECT_EQ(e.x, c.x[i]) << "slot " << i;
            EXPECT_EQ(e.y, c.y[i]) << "slot " << i;
            EXPECT_EQ(e.homeX, e.x);
            EXPECT_EQ(e.homeY, e.y);
        }
    }

    // A slot's own values: the list's, unhurt, nothing of the last battle,
    // and its kind's bullet schedules.
    ResetBattleState();
    EnemySlot& e = gEnemies[0];
    e.kind = 3;
    // From here on the slot is filled with the remains of a beaten enemy. Each value differs from
    // the one expected afterwards, so a field the set-up forgets to write shows up.
    e.hp = -4;
    e.alive = 0;
    e.defeatShown = 1;
    e.pose = 6;
    e.statuses = {{STATUS_POISON, 2}};
    e.charged = e.noReward = 1;
    e.attackBonus = e.defenceBonus = 3;
    e.bShotSchedule = {99};
    gPendingDamage[0] = 7;
    gEnemyCount = 1;
    SetUpBattle();
    EXPECT_EQ(e.name, "E3");
    EXPECT_EQ(e.level, 4);
    EXPECT_EQ(e.hp, 12);
    EXPECT_EQ(e.maxHp, 12);
    EXPECT_EQ(e.defence, 2);
    EXPECT_EQ(e.baseDefence, 2);
    EXPECT_EQ(e.alive, 1);
    EXPECT_EQ(e.defeatShown, 0);
    EXPECT_EQ(e.pose, 0);
    EXPECT_TRUE(e.statuses.empty());
    EXPECT_EQ(e.charged + e.noReward + e.attackBonus + e.defenceBonus, 0);
    EXPECT_EQ(gPendingDamage[0], 0);
    EXPECT_EQ(e.bShotSchedule, (std::vector<int16_t>{10, 30}));
    EXPECT_EQ(e.cShotSchedule, (std::vector<int16_t>{10, 20}));

    // The partner stands 80 px left of the player on the ground line by its
    // first standing picture; three of them hover 40 px higher.
    const struct {
        // The ground line is again 360. A height of 80 gives 360 - 40 = 320 for partner 5, and 280
        // for partner 0, who hovers. Partners 0, 1 and 3 hover; 2 and 5 stand. The odd height 81
        // counts 40, so partner 1 gets 280 as well.
        int partner, height;
        float y;
    } partners[] = {{0, 80, 280}, {1, 81, 280}, {2, 91, 315}, {3, 64, 288}, {5, 80, 320}};
    for (const auto& q : partners) {
        SCOPED_TRACE(q.partner);
        ResetBattleState();
        gPlayerState.currentPartner = q.partner;
        // The partners' pose lists lie in one array, PARTNER_POSES_EACH to a partner, so this
        // index is the partner's first list. It has to be filled before the set-up, which takes
        // the height from it.
        gView.partnerPoses[q.partner * PARTNER_POSES_EACH] = {FlatPicture(50, q.height, 0x406080)};
        SetUpBattle();
        EXPECT_EQ(gPartnerX, 60);
        EXPECT_EQ(gPartnerY, q.y);
        EXPECT_EQ(gPartnerHomeX, 60);
        EXPECT_EQ(gPartnerHomeY, static_cast<int16_t>(q.y));
    }
}

// Many kinds space their bullets evenly and list one frame fewer than there are bullets: kind 0's
// C shot with 4 gives 10, 20, 30. Others keep a fixed list whatever the count: kind 20's C shot
// gives seven frames for 1 bullet, with 40 and 80 twice, so repeats must be kept. An empty list is
// a valid answer, as for kind 99.
TEST(BattleSetup, BulletSchedulesByKind) {
    struct Case {
        int kind;
        bool cShot;
        int hits;
        std::vector<int16_t> frames;
    } cases[] = {
        {0, true, 4, {10, 20, 30}}, {0, false, 4, {}},         {1, false, 5, {0}},
        {3, false, 1, {10, 30}},    {3, true, 1, {}},          {4, false, 3, {10, 20}},
        {5, false, 9, {20}},        {6, false, 3, {5, 10}},    {7, false, 3, {30, 60}},
        {7, true, 4, {1, 2, 3}},    {9, false, 2, {8}},        {12, false, 3, {4, 8}},
        {17, true, 5, {0, 24}},     {19, false, 3, {}},        {19, true, 3, {8, 16}},
        {20, true, 1, {0, 20, 40, 40, 60, 80, 80}},            {25, false, 2, {5}},
        {26, true, 2, {10}},        {34, false, 4, {30}},      {35, false, 3, {8, 16}},
        {40, false, 3, {6, 12}},    {45, false, 2, {30}},      {43, true, 3, {10, 20}},
        {46, false, 3, {1, 2}},     {46, true, 9, {1, 2}},     {49, false, 1, {30}},
        {62, false, 2, {10}},       {60, false, 1, {10, 60}},  {11, false, 5, {}},
        {44, true, 5, {}},          {99, false, 5, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BulletSchedule(c.kind, c.cShot, c.hits), c.frames)
            << "kind " << c.kind << (c.cShot ? " C" : " B") << " with " << c.hits << " bullets";
}

// One step adds 0.25, and a card is drawn when the whole part goes up; the new whole number is
// also the hand slot. Rounded to single precision, 1.99999999999 is already 2, so the step to
// 2.24999999999 crosses nothing and draws no card, though in double precision it would.
TEST(CardGauge, EachStepRisesAQuarterAndDrawsAtEveryWholeCard) {
    struct Case {
        const char* what;
        double gauge;
        std::list<uint8_t> pile;
        bool substitute, pillar;
        double after;
        int slot;   // the hand slot drawn into, 0 for none
    } cases[] = {
        {"1.75 to 2 draws into slot 2", 1.75, {7, 8}, false, false, 2.0, 2},
        {"within a card nothing is drawn", 1.5, {7}, false, false, 1.75, 0},
        {"an empty pile stops the gauge", 2.0, {}, false, false, 2.0, 0},
        {"4.75 to 5 draws into slot 5", 4.75, {9}, false, false, 5.0, 5},
        {"a full gauge stays full and draws nothing", 5.0, {9}, false, false, 5.0, 0},
        {"the substitute stops everything", 1.75, {7}, true, false, 1.75, 0},
        {"so does the pillar", 1.75, {7}, false, true, 1.75, 0},
        {"the old gauge is compared in single precision", 1.99999999999, {7}, false, false, 2.24999999999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPlayerState = PlayerState();
        gPlayerState.cardGauge = c.gauge;
        gPlayerState.drawPile = c.pile;
        gSubstitute = c.substitute;
        gPillarUp = c.pillar;
        AddCardGauge();
        EXPECT_DOUBLE_EQ(gPlayerState.cardGauge, c.after);
        // Builds the pile expected afterwards: a draw takes the front card and only that one.
        // Cases without a draw use slot 0, which the loop never reaches, so the hand must be empty
        // and the pile untouched.
        std::list<uint8_t> left = c.pile;
        for (int slot = 1; slot <= 5; ++slot) {
            if (slot == c.slot) {
                EXPECT_EQ(gPlayerState.hand[slot], c.pile.front());
                left.pop_front();
            } else {
                EXPECT_EQ(gPlayerState.hand[slot], 0) << "slot " << slot;
            }
        }
        EXPECT_EQ(gPlayerState.drawPile, left);
    }
    // Both would stop the gauge in whatever runs next, so they are put back to 0.
    gSubstitute = gPillarUp = 0;
    gPlayerState = PlayerState();
}

class GeneratedBattleSetup : public BattleTest {};

// Runs LoadEnemyParty on real generated data, with no separate set-up call: the one call must both
// fill the enemy slots and bring the rest of the battle to its starting state. The leftovers are
// written again in each round, so the second party cannot pass on the strength of the first
// round's clean state.
TEST_F(GeneratedBattleSetup, AFirstForestPartySetsUpAsItsRowsSay) {
    // The generator's first forest stage: field enemy 0 meets one fuzzball,
    // enemy 1 two.  A fuzzball is level 1, 3 HP, melee 1, no defence, on
    // the ground, its picture 64 x 64.
    struct Case {
        int fieldEnemy;
        // Expected centres from left to right. Two 64 px pictures give 540 - 32 - 20 - 32 = 456
        // for the left one.
        std::vector<float> x;
    } cases[] = {{0, {540}}, {1, {456, 540}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fieldEnemy);
        // What the last battle left behind.
        PlayerState& p = gPlayerState;
        p.x = 12;
        p.vx = -8;
        p.cardGauge = 3;
        p.defence = 4;
        p.grazeWindow = 2;
        p.statuses = {{STATUS_BLIND, 1}};
        p.counterStance = 2;
        p.hammerChargeArmed = 1;
        gBattlePhase = BATTLE_PHASE_ENEMY;
        gTurnCount = 9;
        gTarget = 3;
        gDefeatedCount = 2;
        gPillarUp = 1;
        gPillarDurability = 300;
        gBlind = gSubstitute = gBattleLost = gBattleFled = 1;
        gPartnerKoTurns = 2;
        gFloatingEffects.push_back({});
        // Releases the pictures already loaded, by the fixture or by the round before, since the
        // call below loads its own set.
        gBattleView.FreeBattleGraphics();

        LoadEnemyParty(c.fieldEnemy);

        // Fatal on purpose: with a wrong party size, the slot checks below would read enemies that
        // were not set up.
        ASSERT_EQ(gEnemyCount, static_cast<int>(c.x.size()));
        for (size_t i = 0; i < c.x.size(); ++i) {
            const EnemySlot& e = gEnemies[i];
            EXPECT_EQ(e.kind, 0);
            EXPECT_EQ(e.name, "ケダマ");
            EXPECT_EQ(e.level, 1);
            EXPECT_EQ(e.hp, 3);
            EXPECT_EQ(e.maxHp, 3);
            EXPECT_EQ(e.melee, 1);
            EXPECT_EQ(e.defence, 0);
            EXPECT_EQ(e.altitude, ALTITUDE_GROUND);
            EXPECT_EQ(e.alive, 1);
            EXPECT_EQ(e.x, c.x[i]);
            EXPECT_EQ(e.y, 328);
        }
        EXPECT_EQ(p.x, 140);
        EXPECT_EQ(p.y, 314);
        // The speed left at -8 must come back as 8, so the direction is restored and not just the
        // position.
        EXPECT_EQ(p.vx, 8);
        EXPECT_EQ(p.homeX, 140);
        EXPECT_EQ(p.homeY, 314);
        EXPECT_EQ(p.cardGauge, 0);
        EXPECT_EQ(p.defence, 0);
        EXPECT_EQ(p.grazeWindow, 30);
        EXPECT_EQ(p.spiritRegen, 1.0);
        EXPECT_TRUE(p.statuses.empty());
        EXPECT_EQ(p.counterStance + p.hammerChargeArmed, 0);
        // The new game's partner, 80 x 64 standing, hovers.
        EXPECT_EQ(gPartnerX, 60);
        EXPECT_EQ(gPartnerY, 280);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
        EXPECT_EQ(gTurnCount, 1);
        EXPECT_EQ(gTarget, 0);
        EXPECT_EQ(gDefeatedCount, 0);
        EXPECT_EQ(gPillarUp + gPillarDurability + gBlind + gSubstitute + gBattleLost + gBattleFled, 0);
        EXPECT_EQ(gPartnerKoTurns, 0);
        EXPECT_TRUE(gFloatingEffects.empty());
        // The hammer's row stands for the command table being filled in: it costs nothing, but is
        // refused while blind and needs light.
        const CommandCost& hammer = gCommandCosts[COMMAND_COST_HAMMER];
        EXPECT_EQ(hammer.spiritCost, 0);
        EXPECT_EQ(hammer.refusedWhileBlind, 1);
        EXPECT_EQ(hammer.needsLight, 1);
        EXPECT_EQ(hammer.gaugeCost, 0);
        EXPECT_EQ(hammer.target, TARGET_FIRST_REACHABLE);
        EXPECT_NE(gBattleView.pillarPicture, 0) << "the battle pictures are loaded";
    }
}

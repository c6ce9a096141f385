// The battle's heads-up display and command menu, drawn into the headless
// back buffer with flat pictures put in place of the game's, so that a
// pixel tells which picture was drawn where.  Text is checked by whether it
// is drawn in its place in its colour, or against the same text drawn by
// itself where the numbers say it stands.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_hud.h"
#include "battle/battle_types.h"
#include "battle/command_menu.h"
#include "field/field_view.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr uint32_t BLACK = 0x000000, WHITE = 0xFFFFFF, RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF;
constexpr uint32_t YELLOW = 0xFFFF00, CYAN = 0x00FFFF, GREY = 0x808080, ORANGE = 0xFF8000;
constexpr uint32_t BACK = 0x203040;

struct Screen {
    std::vector<uint32_t> pixels;
    Screen() { ReadBackBuffer(pixels); }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * SCREEN_WIDTH + x] & 0xFFFFFF; }
    // Pixels in [x1, x2) x [y1, y2) that `match` accepts.
    template <typename Match>
    int Count(int x1, int y1, int x2, int y2, Match match) const {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += match(At(x, y)) ? 1 : 0;
        return n;
    }
};

int R(uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }
int G(uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
int B(uint32_t c) { return static_cast<int>(c & 0xFF); }
bool IsWhite(uint32_t c) { return R(c) > 200 && G(c) > 200 && B(c) > 200; }
bool IsRed(uint32_t c) { return R(c) > 200 && G(c) < 60 && B(c) < 60; }
// Thin antialiased yellow text is mostly part-covered pixels.
bool IsYellow(uint32_t c) { return R(c) > 100 && G(c) > 100 && B(c) < R(c) / 3; }

// `top` drawn over `under` at opacity alpha / 255.
uint32_t Blend(uint32_t under, uint32_t top, int alpha) {
    auto mix = [&](int u, int t) { return (t * alpha + u * (255 - alpha)) / 255; };
    return static_cast<uint32_t>(mix(R(under), R(top)) << 16 | mix(G(under), G(top)) << 8 | mix(B(under), B(top)));
}
bool Near(uint32_t a, uint32_t b) {
    return std::abs(R(a) - R(b)) <= 3 && std::abs(G(a) - G(b)) <= 3 && std::abs(B(a) - B(b)) <= 3;
}
std::string Hex(uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", c);
    return text;
}

class BattleHud : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        // The backgrounds: one flat back picture over nothing else.
        gView.battleBackgrounds[0] = FlatPicture(SCREEN_WIDTH, SCREEN_HEIGHT, BACK);
        for (int i = 1; i < 4; ++i) gView.battleBackgrounds[i] = 0;
        // Heights the labels stand by: the player 80, the partner 50, enemy kind 0 40 x 60.
        gView.playerFrames[PLAYER_FRAMES_STANDING] = {FlatPicture(40, 80, GREY)};
        gView.partnerPoses[gPlayerState.currentPartner * PARTNER_POSES_EACH] = {FlatPicture(40, 50, GREY)};
        gView.enemyFrames[0] = {FlatPicture(40, 60, GREY)};
        gPlayerState.drawPile.clear();
        for (uint8_t& card : gPlayerState.hand) card = 0;
        gPlayerState.cardGauge = 0;
        gPlayerState.statuses.clear();
    }
};

// ---------------------------------------------------------------------------
// Status bar
// ---------------------------------------------------------------------------
TEST_F(BattleHud, TheCardRowShowsHandGaugeAndPile) {
    // Entry 0 (50 x 70) sizes the row: slot 0 is (20,390)-(70,460), the
    // others 0.6 size on the same bottom line, 30 wide from x 70.
    gView.cardPictures[0] = FlatPicture(50, 70, GREY);
    gView.cardPictures[5] = FlatPicture(60, 80, CYAN);   // the hand card, larger than the row's size
    gView.cardPictures[7] = FlatPicture(50, 70, RED);
    gView.cardPictures[8] = FlatPicture(50, 70, GREEN);
    gView.cardPictures[9] = FlatPicture(50, 70, BLUE);
    const uint32_t gauge[4] = {WHITE, ORANGE, YELLOW, 0x8000FF};
    for (int i = 0; i < 4; ++i) gView.cardGaugePictures[i] = FlatPicture(50, 70, gauge[i]);

    struct Rect {
        int x1, y1, x2, y2;
    };
    const Rect slots[5] = {{20, 390, 70, 460}, {70, 418, 100, 460}, {100, 418, 130, 460},
                           {130, 418, 160, 460}, {160, 418, 190, 460}};
    struct Case {
        const char* what;
        int handCards;
        double gauge;
        int pileCards;
        bool showPile;
        bool resultRow;
        uint32_t expected[5];   // each slot's colour, BLACK for no slot
    } cases[] = {
        {"1 card, gauge 1.5, pile 3", 1, 1.5, 3, false, false, {CYAN, YELLOW, WHITE, WHITE, BLACK}},
        // The pile's cards over every slot past the hand, front first.
        {"the same with the pile shown", 1, 1.5, 3, true, false,
         {CYAN, Blend(YELLOW, RED, 80), Blend(WHITE, GREEN, 80), Blend(WHITE, BLUE, 80), BLACK}},
        {"empty hand and pile", 0, 0.5, 0, true, false, {BLACK, BLACK, BLACK, BLACK, BLACK}},
        // The result screens: all five slots by the gauge, no pile.
        {"result row", 1, 1.5, 3, true, true, {CYAN, YELLOW, WHITE, WHITE, WHITE}},
    };
    for (const Case& c : cases) {
        PlayerState& p = gPlayerState;
        for (uint8_t& card : p.hand) card = 0;
        for (int i = 0; i < c.handCards; ++i) p.hand[1 + i] = 5;
        p.drawPile.clear();
        for (int i = 0; i < c.pileCards; ++i) p.drawPile.push_back(static_cast<uint8_t>(7 + i));
        p.cardGauge = c.gauge;
        gBadgeFlags[BADGE_FLAG_SHOW_DRAW_PILE] = c.showPile;
        ClearDrawTarget();
        DrawStatusBarElements(5, 5, c.resultRow);
        const Screen s;
        for (int i = 0; i < 5; ++i) {
            const Rect& r = slots[i];
            // Both corners and the middle of the slot.
            for (auto [x, y] : {std::pair{r.x1, r.y1}, std::pair{r.x2 - 1, r.y2 - 1},
                                std::pair{(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2}}) {
                EXPECT_TRUE(Near(s.At(x, y), c.expected[i]))
                    << c.what << ": slot " << i << " at " << x << "," << y << " is " << Hex(s.At(x, y));
            }
            if (i > 0) {
                EXPECT_EQ(s.At(r.x2 - 5, r.y1 - 1), BLACK) << c.what << ": above small slot " << i;
            }
        }
        // Only the result row draws the front card at its own size, showing
        // below the small slot beside it.
        EXPECT_EQ(s.At(75, 465), c.resultRow ? CYAN : BLACK) << c.what;
    }
}

TEST_F(BattleHud, SpiritHexagonsAndThePinch) {
    const uint32_t icons[5] = {GREY, RED, GREEN, BLUE, YELLOW};   // 0 to 4 quarters
    for (int i = 0; i < 5; ++i) gView.spiritIcons[i] = FlatPicture(20, 20, icons[i]);
    PlayerState& p = gPlayerState;
    p.spiritPower = 2.75;
    p.maxSpiritPower = 5;
    ClearDrawTarget();
    DrawStatusBarElements(4, 4);
    Screen s;
    // Top-left corners at (190 + 22i, 10): two full, three quarters, two empty.
    const uint32_t expected[6] = {YELLOW, YELLOW, BLUE, GREY, GREY, BLACK};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s.At(190 + 22 * i, 10), expected[i]) << "hexagon " << i;
        EXPECT_EQ(s.At(190 + 22 * i + 19, 29), expected[i]) << "hexagon " << i;
        EXPECT_EQ(s.At(190 + 22 * i + 20, 20), BLACK) << "gap after hexagon " << i;
    }

    struct Case {
        int hp, maxHp;
        bool pinch;
    } cases[] = {{30, 100, true}, {31, 100, false}, {3, 10, true}, {0, 10, true}, {10, 10, false}};
    for (const Case& c : cases) {
        p.hp = c.hp;
        p.maxHp = c.maxHp;
        ClearDrawTarget();
        DrawStatusBarElements(3, 3);
        s = Screen();
        const int yellow = s.Count(115, 10, 230, 40, IsYellow);
        EXPECT_EQ(yellow > 30, c.pinch) << c.hp << "/" << c.maxHp << ": " << yellow << " yellow pixels";
        EXPECT_EQ(s.Count(0, 0, 115, 48, IsYellow) + s.Count(0, 40, SCREEN_WIDTH, 48, IsYellow), 0);
    }
}

// ---------------------------------------------------------------------------
// The ordinary frame's numbers and labels
// ---------------------------------------------------------------------------
TEST_F(BattleHud, NumbersAndLabelsFollowThePhase) {
    // Kind 0 is 60 high at (400,300): its HP stands from y 340, its status
    // lines from y 240 up in steps of 18.  The player (80 high) at
    // (140,314) has his first line at y 264; the partner (50 high) at
    // (60,300) its knocked-out line at y 227.
    PlaceEnemy(0, 0, 400, 300, 7);
    gEnemies[0].statuses = {{STATUS_GUARD_UP, 2}, {STATUS_BURN, 3}};   // no label on an enemy, then one
    gBadgeFlags[BADGE_FLAG_ENEMY_HP] = 1;
    gPlayerState.x = 140;
    gPlayerState.y = 314;
    gPlayerState.statuses = {{STATUS_POISON, 2}};
    gPartnerX = 60;
    gPartnerY = 300;
    gPartnerKoTurns = 2;

    struct Case {
        BattlePhase phase;
        bool hp, labels;
    } cases[] = {
        {BATTLE_PHASE_PLAYER, true, true},
        {BATTLE_PHASE_PARTNER, true, true},
        {BATTLE_PHASE_ACTING, true, false},
        {BATTLE_PHASE_ENEMY, false, false},
    };
    for (const Case& c : cases) {
        gBattlePhase = c.phase;
        DrawBattleBackground();
        const Screen s;
        const int phase = c.phase;
        EXPECT_EQ(s.Count(370, 340, 430, 372, IsRed) > 10, c.hp) << "enemy HP, phase " << phase;
        // The burn label stands on the second line; the first stays empty.
        EXPECT_EQ(s.Count(340, 222, 460, 238, IsWhite) > 10, c.labels) << "enemy label, phase " << phase;
        EXPECT_EQ(s.Count(340, 240, 460, 258, IsWhite), 0) << "first enemy line, phase " << phase;
        EXPECT_EQ(s.Count(100, 264, 180, 280, IsWhite) > 10, c.labels) << "player label, phase " << phase;
        EXPECT_EQ(s.Count(100, 246, 180, 262, IsWhite), 0) << "player's second line, phase " << phase;
        EXPECT_EQ(s.Count(20, 227, 100, 243, IsWhite) > 10, c.labels) << "partner label, phase " << phase;
    }
}

// The label under an enemy tells how far its defence stands from its own,
// and nothing while it stands at its own.
TEST_F(BattleHud, TheDefenceLabelTellsTheRiseOrFall) {
    const struct {
        int16_t defence, own;
        const char* label;
    } cases[] = {
        {5, 3, "DEF +2"}, {1, 3, "DEF -2"}, {3, 3, ""}, {0, 4, "DEF -4"}, {12, 0, "DEF +12"},
    };
    for (const auto& c : cases) {
        EnemySlot e;
        e.defence = c.defence;
        e.baseDefence = c.own;
        EXPECT_EQ(EnemyDefenceLabel(e), c.label) << c.defence << " over " << c.own;
    }
}

TEST_F(BattleHud, EnemiesBelowTheGroundCastNoShadowInTheOrdinaryFrame) {
    gBattlePhase = BATTLE_PHASE_ENEMY;
    struct Case {
        const char* frame;
        float enemyY;
        bool shadow;
    } cases[] = {
        {"ordinary", 360, true}, {"ordinary", 361, false},
        {"dimmed", 361, true},   {"shaken", 361, true},
    };
    for (const Case& c : cases) {
        PlaceEnemy(0, 0, 400, c.enemyY);
        const int32_t before = gBattleView.frameCounter;
        const std::string frame = c.frame;
        if (frame == "ordinary") DrawBattleBackground();
        else if (frame == "dimmed") DrawDimmedBattleBackground();
        else DrawShakenBattleBackground(0, false);
        EXPECT_EQ(gBattleView.frameCounter, before + 1) << c.frame;
        DrawBattleOverlay();   // nothing to redraw: no field, not blind, not dark
        EXPECT_EQ(gBattleView.frameCounter, before + 1) << c.frame;
        const Screen s;
        // The shadow: an ellipse at (400,358), 22 wide each way and 6 high.
        const uint32_t ground = s.At(400, 340);
        const uint32_t centre = s.At(400, 358), edge = s.At(400 + 21, 358), beyond = s.At(400 + 24, 358);
        EXPECT_EQ(centre != ground, c.shadow) << c.frame << " " << c.enemyY << ": " << Hex(centre);
        EXPECT_EQ(edge != ground, c.shadow) << c.frame << " " << c.enemyY << ": " << Hex(edge);
        EXPECT_EQ(beyond, ground) << c.frame;
        if (c.shadow) {
            EXPECT_TRUE(Near(centre, Blend(ground, BLACK, 128))) << c.frame << ": " << Hex(centre);
        }
    }
}

// ---------------------------------------------------------------------------
// The command menu
// ---------------------------------------------------------------------------
TEST_F(BattleHud, CommandMenuRowsCostsAndCrosses) {
    // Icons 30 x 30 grey centred at (70 + 10k, 80 + 42k); the cross red 16 x 16 on them.
    for (auto& row : gBattleView.commandIcons)
        for (int& icon : row) icon = FlatPicture(30, 30, GREY);
    gBattleView.crossPicture = FlatPicture(16, 16, RED);
    gView.spiritIcons[4] = FlatPicture(20, 20, BLUE);
    gBattleView.leftIcon = FlatPicture(12, 12, CYAN);
    PlaceEnemy(0, 0, 400, 330);

    enum Mark { NONE, PLAIN, CROSSED };
    struct Case {
        const char* what;
        BattlePhase phase;
        bool leftPage;
        bool jump;
        bool discount;
        double spirit;
        double gauge;
        uint8_t frontCard;
        int rank;
        BattleMode mode;
        Mark rows[4];
        const char* shotCost;   // the text expected at B's and C's cost places, nullptr for none
    } cases[] = {
        // An ordinary front card costs only the discount, which is not shown.
        {"discounted shots", BATTLE_PHASE_PLAYER, false, false, true, 0.75, 1, 5, 0, BATTLE_MODE_NORMAL,
         {PLAIN, PLAIN, PLAIN, PLAIN}, "0.5"},
        {"full-price shots, no card drawn", BATTLE_PHASE_PLAYER, false, false, false, 0.75, 0.75, 5, 0,
         BATTLE_MODE_NORMAL, {PLAIN, CROSSED, CROSSED, CROSSED}, "1.0"},
        {"a spell card beyond the gauge", BATTLE_PHASE_PLAYER, false, false, false, 5, 1, 17, 0, BATTLE_MODE_NORMAL,
         {PLAIN, PLAIN, PLAIN, CROSSED}, "1.0"},
        {"the jump leaves no C", BATTLE_PHASE_PLAYER, false, true, false, 5, 1, 5, 0, BATTLE_MODE_NORMAL,
         {PLAIN, PLAIN, CROSSED, PLAIN}, nullptr},
        {"a rank-0 partner", BATTLE_PHASE_PARTNER, false, false, false, 5, 0, 5, 0, BATTLE_MODE_NORMAL,
         {PLAIN, PLAIN, NONE, NONE}, nullptr},
        // Its D costs 1 spirit and 1 card gauge.
        {"a rank-2 partner", BATTLE_PHASE_PARTNER, false, false, false, 5, 0.5, 5, 2, BATTLE_MODE_NORMAL,
         {PLAIN, PLAIN, PLAIN, CROSSED}, nullptr},
        {"the player's left page, no escape", BATTLE_PHASE_PLAYER, true, false, false, 5, 0, 5, 0,
         BATTLE_MODE_NO_ESCAPE, {CROSSED, PLAIN, PLAIN, CROSSED}, nullptr},
        {"the partner's left page, no escape", BATTLE_PHASE_PARTNER, true, false, false, 5, 0, 5, 0,
         BATTLE_MODE_NO_ESCAPE, {CROSSED, PLAIN, PLAIN, CROSSED}, nullptr},
        {"the left page, escape allowed", BATTLE_PHASE_PLAYER, true, false, false, 5, 0, 5, 0, BATTLE_MODE_NORMAL,
         {CROSSED, PLAIN, PLAIN, PLAIN}, nullptr},
    };
    gPlayerState.bag.clear();
    gPlayerState.currentPartner = PARTNER_OMRA;
    for (const Case& c : cases) {
        gBattlePhase = c.phase;
        gBattleMode = c.mode;
        gPlayerState.jumpCommand = c.jump;
        gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT] = c.discount;
        gPlayerState.spiritPower = c.spirit;
        gPlayerState.cardGauge = c.gauge;
        gPlayerState.hand[1] = c.frontCard;
        gPartners[PARTNER_OMRA].rank = c.rank;
        ClearDrawTarget();
        DrawCommandMenu(c.leftPage);
        const Screen s;
        for (int k = 0; k < 4; ++k) {
            const uint32_t expected = c.rows[k] == NONE ? BLACK : c.rows[k] == PLAIN ? GREY : RED;
            EXPECT_EQ(s.At(70 + 10 * k, 80 + 42 * k), expected) << c.what << ": row " << k;
        }
        if (c.phase == BATTLE_PHASE_PLAYER && !c.leftPage) {
            // The shots' hexagons at (260 + 10k, 70 + 42k), only when costs are shown.
            for (int k = 1; k <= 2; ++k)
                EXPECT_EQ(s.At(265 + 10 * k, 75 + 42 * k), c.shotCost ? BLUE : BLACK) << c.what << ": row " << k;
        }
        if (!c.shotCost) continue;
        // The cost text at (290 + 10k, 72 + 42k), the same pixels as the text drawn by itself there.
        for (int k = 1; k <= 2; ++k) {
            const int x = 290 + 10 * k, y = 72 + 42 * k;
            ClearDrawTarget();
            DrawTextWithFont(x, y, c.shotCost, WHITE, gView.commandFont);
            const Screen alone;
            int differing = 0, lit = 0;
            for (int py = y - 4; py < y + 30; ++py)
                for (int px = x - 6; px < x + 60; ++px) {
                    differing += s.At(px, py) != alone.At(px, py) ? 1 : 0;
                    lit += alone.At(px, py) != BLACK ? 1 : 0;
                }
            EXPECT_GT(lit, 20) << c.what;
            EXPECT_EQ(differing, 0) << c.what << ": row " << k;
        }
    }
}

}  // namespace

// The command list of the player's and the partner's turn.  Also writes
// gTarget (through SelectDefaultTarget) while it draws the hammer's and two
// partners' A rows; the turn loops rely on that default target.
#include "battle/command_menu.h"

#include <algorithm>

#include "battle/battle_entry.h"
#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "field/field_view.h"
#include "field/pickups.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr Color WHITE = 0xFFFFFF;
constexpr int ROWS = 4;
constexpr double GAUGE_ICON_SCALE = 0.4;
constexpr double SPIRIT_DISCOUNT = -0.5;
// The badge that lets the hammer swing at the air with nothing in reach.
constexpr uint8_t BADGE_HAMMER_IN_THE_AIR = 27;

struct Letter {
    const char* text;
    int r, g, b;
};
constexpr Letter LETTERS[ROWS] = {{"A", 0, 255, 0}, {"B", 255, 0, 0}, {"C", 120, 120, 255}, {"D", 255, 100, 255}};

// Where row k's pieces stand: each row steps 10 right and 42 down.
int IconX(int k) { return 70 + 10 * k; }
int IconY(int k) { return 80 + 42 * k; }
int TextX(int k) { return 30 + 10 * k; }
int TextY(int k) { return 70 + 42 * k; }
int NameX(int k) { return 100 + 10 * k; }

void DrawCentred(int x, int y, int picture, double scale = 1.0) { DrawImageRotated(x, y, scale, 0.0, picture, 1, 0); }

void DrawCross(int k) { DrawCentred(IconX(k), IconY(k), gBattleView.crossPicture); }

void DrawSpiritHexagon(int x, int y) { DrawImage(x, y, gView.spiritIcons[SPIRIT_ICON_COUNT - 1], 1); }
void DrawGaugeIcon(int x, int y, int entry) { DrawCentred(x, y, gView.cardGaugePictures[entry], GAUGE_ICON_SCALE); }
void DrawCost(int x, int y, double cost) {
    DrawFormattedTextWithFont(x, y, WHITE, gView.commandFont, "%.1f", cost);
}

bool AboveSpirit(double cost) { return cost > gPlayerState.spiritPower; }
bool AboveGauge(double cost) { return cost > gPlayerState.cardGauge; }

void DrawRowHead(int k, int icon, const char* name, bool chosen) {
    const Letter& l = LETTERS[k];
    DrawCentred(IconX(k), IconY(k), icon);
    DrawTextWithFont(TextX(k), TextY(k), l.text, chosen ? WHITE : MakeColor(l.r, l.g, l.b), gView.commandFont);
    if (name) DrawTextWithFont(NameX(k), TextY(k), name, WHITE, gView.commandFont);
}

// Sets gTarget to the default target on the way.
bool NothingInReach() {
    SelectDefaultTarget();
    return gTarget == NO_TARGET;
}

// ---------------------------------------------------------------------------
// The player's page
// ---------------------------------------------------------------------------
// The spell cards' spirit costs by card id, before the discount; every
// other card costs only the discount.
double CardSpiritCost(uint8_t cardId) {
    struct Row {
        uint8_t first, last;
        double cost;
    };
    static constexpr Row ROWS_BY_CARD[] = {{17, 17, 2}, {18, 19, 3}, {20, 20, 4}, {21, 23, 5}};
    for (const Row& r : ROWS_BY_CARD)
        if (cardId >= r.first && cardId <= r.last) return r.cost;
    return 0;
}

void DrawPlayerMarks(int k, double d) {
    const PlayerState& p = gPlayerState;
    switch (k) {
        case COMMAND_A:
            if (NothingInReach() && FindEquippedBadge(BADGE_HAMMER_IN_THE_AIR) == 0) DrawCross(k);
            break;
        case COMMAND_B:
        case COMMAND_C: {
            // The jump takes B's place and leaves no C.
            if (p.jumpCommand) {
                if (k == COMMAND_C) DrawCross(k);
                break;
            }
            const double cost = 1 + d;
            DrawSpiritHexagon(260 + 10 * k, 70 + 42 * k);
            DrawCost(290 + 10 * k, 72 + 42 * k, cost);
            if (p.spiritPower < cost) DrawCross(k);
            break;
        }
        case COMMAND_D: {
            if (p.cardGauge < 1) {
                DrawCross(k);
                break;
            }
            const double c = d + CardSpiritCost(p.hand[1]);
            if (c > 0) {
                DrawSpiritHexagon(290, 194);
                DrawGaugeIcon(330, 206, 3);
                DrawCost(345, 196, c);
                if (AboveSpirit(c) || AboveGauge(c)) DrawCross(k);
            }
            break;
        }
        default: break;
    }
}

// ---------------------------------------------------------------------------
// The partner's page
// ---------------------------------------------------------------------------
// Each partner's costs: B and C in spirit (before the discount), D in
// spirit and card gauge (no discount) except partner 1's, which is spirit
// only and discounted.
struct PartnerCosts {
    double b;
    double c;
    double d;
    bool dDiscountedSpiritOnly;
    bool cAlsoGauge;
};
constexpr PartnerCosts PARTNER_COSTS[PARTNER_COUNT] = {
    {0, 1.5, 1, false, false},    // partner 0
    {1, 1, 4, true, false},       // partner 1
    {1, 3, 3, false, false},      // partner 2
    {2, 3, 4, false, true},       // partner 3
    {1, 1, 3, false, false},      // partner 4
    {1.5, 1.5, 4, false, false},  // partner 5
};

// Partner 5 lifts only a flying enemy: its A needs the first living slot to
// be the first living slot in high air.  With nobody living the two are the
// same (neither exists), so nothing is crossed.
bool FirstLivingEnemyFlies() {
    for (int i = 0; i < std::clamp(static_cast<int>(gEnemyCount), 0, ENEMY_SLOT_COUNT); ++i)
        if (gEnemies[i].alive) return gEnemies[i].altitude == ALTITUDE_HIGH_AIR;
    return true;
}

void DrawPartnerMarks(int partner, int k, double d) {
    const PartnerCosts& costs = PARTNER_COSTS[partner];
    switch (k) {
        case COMMAND_A:
            if ((partner == PARTNER_OMRA || partner == PARTNER_DAKKA) && NothingInReach()) DrawCross(k);
            if (partner == PARTNER_SORREL && !FirstLivingEnemyFlies()) DrawCross(k);
            break;
        case COMMAND_B: {
            const double cost = d + costs.b;
            if (cost > 0) {
                DrawSpiritHexagon(270, 110);
                DrawCost(300, 112, cost);
            }
            if (AboveSpirit(cost)) DrawCross(k);
            break;
        }
        case COMMAND_C: {
            const double cost = d + costs.c;
            DrawSpiritHexagon(280, 152);
            if (costs.cAlsoGauge) {
                DrawGaugeIcon(320, 164, 0);
                DrawCost(335, 154, cost);
            } else {
                DrawCost(310, 154, cost);
            }
            if (AboveSpirit(cost) || (costs.cAlsoGauge && AboveGauge(cost))) DrawCross(k);
            break;
        }
        case COMMAND_D: {
            DrawSpiritHexagon(310, 194);
            if (costs.dDiscountedSpiritOnly) {
                const double cost = d + costs.d;
                DrawCost(340, 196, cost);
                if (AboveSpirit(cost)) DrawCross(k);
            } else {
                DrawGaugeIcon(350, 206, 3);
                DrawCost(365, 196, costs.d);
                if (AboveSpirit(costs.d) || AboveGauge(costs.d)) DrawCross(k);
            }
            break;
        }
        default: break;
    }
}

// ---------------------------------------------------------------------------
// The left-hand page
// ---------------------------------------------------------------------------
void DrawLeftPageMarks(int k) {
    if (k == COMMAND_A && gPlayerState.bag.empty()) DrawCross(k);
    if (k == COMMAND_D && gBattleMode == BATTLE_MODE_NO_ESCAPE) DrawCross(k);
}

}  // namespace

void DrawCommandMenu(bool leftPage, int chosenRow) {
    const BattleView& v = gBattleView;
    if (leftPage) {
        for (int k = 0; k < ROWS; ++k) {
            DrawRowHead(k, v.commandIcons[COMMAND_ICON_ROW_LEFT_HAND][k], v.leftCommandNames[k], k == chosenRow);
            DrawLeftPageMarks(k);
        }
        return;
    }

    const int partner = gPlayerState.currentPartner;
    const bool partnersTurn = gBattlePhase == BATTLE_PHASE_PARTNER;
    if (partnersTurn && (partner < 0 || partner >= PARTNER_COUNT)) return;   // no such partner to list
    const int owner = partnersTurn ? partner + 1 : COMMAND_ICON_ROW_PLAYER;
    const int rows = partnersTurn ? std::clamp(gPartners[partner].rank + 2, 2, ROWS) : ROWS;
    const double d = gBadgeFlags[partnersTurn ? BADGE_FLAG_PARTNER_DISCOUNT : BADGE_FLAG_PLAYER_DISCOUNT]
                         ? SPIRIT_DISCOUNT
                         : 0.0;
    for (int k = 0; k < rows; ++k) {
        DrawRowHead(k, v.commandIcons[owner][k], v.commandNames[4 * owner + k], k == chosenRow);
        if (chosenRow < 0) DrawImage(5, 120, v.leftIcon, 1);   // the hint that Left opens the other page
        if (partnersTurn) DrawPartnerMarks(partner, k, d);
        else DrawPlayerMarks(k, d);
    }
}

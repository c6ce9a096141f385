// The battle background with its heads-up display: the sky, the clouds and
// the back picture, the shadows, the status bar (HP, pinch, spirit, the card
// row, NEXT), the enemies' HP and the status labels over every actor.
//
// Every coordinate worked out from a real number is truncated toward zero;
// text centred on x starts at x minus half its measured width.
#include "battle/battle_hud.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/text_format.h"
#include "shell/player_state.h"

namespace {

constexpr Color WHITE = 0xFFFFFF;
constexpr Color BLACK = 0x000000;


// FieldView.hudFonts entries.
enum HudFont { FONT_ENEMY_HP = 0, FONT_LABEL = 1, FONT_PINCH = 2, FONT_BAR = 3 };

// Status bar elements, in drawing order.
enum StatusBarElement {
    BAR_TOP = 1,
    BAR_HP = 2,
    BAR_PINCH = 3,
    BAR_SPIRIT = 4,
    BAR_CARDS = 5,
    BAR_NEXT = 6,
};

constexpr int SHADOW_ALPHA = 128;
constexpr int SHADOW_Y = 358;
constexpr int SHADOW_RADIUS_X = 28;
constexpr int SHADOW_RADIUS_Y = 6;
constexpr int PILE_CARD_ALPHA = 80;
constexpr int DIM_TINT = 100;
constexpr double CLOUD_SCALE = 0.5;
constexpr int LABEL_LINE = 18;
constexpr int CARD_ROW_SLOTS = 5;
constexpr int CARD_ROW_LEFT = 20, CARD_ROW_TOP = 390;
constexpr double SMALL_CARD_SCALE = 0.6;

// Kinds the display treats apart.
constexpr int KIND_BIG_DARK_DOLL = 12;   // these two stand twice as tall as their first picture
constexpr int KIND_HULDEN = 13;
constexpr int KIND_COIN_THIEF = 18;      // holds stolen coins while charged
constexpr int KIND_GROWING = 23;         // cShotPower is its growth rate
constexpr int KIND_HANGING = 25;         // hangs from a thread
constexpr int KIND_STRIP = 33;           // a strip of two pictures; stands four times its height

// The clouds drift right and wrap round.  Every background operation keeps
// its own pair, so that each drifts at its own pace.
struct CloudDrift {
    float x = 0, y = 0;
    void Step() {
        x += 0.5f;
        if (x > 800) x = -160;
        y = 100;
    }
};

// ---------------------------------------------------------------------------
// Status labels
// ---------------------------------------------------------------------------
// One row per status id: its label on an enemy and on the player (nullptr
// where none is shown; the entry still takes its line).
struct StatusLabel {
    const char* onEnemy;
    const char* onPlayer;
};
constexpr StatusLabel STATUS_LABELS[STATUS_ID_COUNT] = {
    {nullptr, nullptr},                    // 0: inert
    {nullptr, "人形　%d"},                 // STATUS_GUARD_UP
    {nullptr, "制御棒　%d"},               // STATUS_RECKLESS
    {nullptr, "無敵　%d"},                 // STATUS_IRON_WALL
    {"パリン　%d", "パリン　%d"},          // STATUS_ARMOUR_BREAK
    {nullptr, "暗闇　%d"},                 // STATUS_BLIND
    {nullptr, "毒　%d"},                   // STATUS_POISON
    {"分身　%d", "分身　%d"},              // STATUS_EVASION
    {"火鼠　%d", nullptr},                 // STATUS_FIRE_RAT
    {nullptr, "団扇　%d"},                 // STATUS_WIDE_GRAZE
    {"ほのお　%d", nullptr},               // STATUS_BURN
    {nullptr, "衰弱　%d"},                 // STATUS_SPIRIT_DRAIN
    {"いかり　%d", nullptr},               // STATUS_TAUNTED
    {nullptr, "めまわし　%d"},             // STATUS_SLEEP
    {nullptr, "無念　%d"},                 // STATUS_HALF_DAMAGE
    {"防御UP　%d", "防御UP　%d"},          // STATUS_DEFENCE_UP
    {"攻撃UP　%d", "攻撃UP　%d"},          // STATUS_ATTACK_UP
    {nullptr, "グレイズ不可　%d"},         // STATUS_NO_GRAZE
    {"バリア　%d", nullptr},               // STATUS_BARRIER
    {nullptr, "千軍一騎　%d"},             // STATUS_LONE_RIDER
};
// An id outside the table has no label (it still takes its line).
const StatusLabel& LabelFor(int8_t id) {
    static constexpr StatusLabel NONE = {nullptr, nullptr};
    return id >= 0 && id < STATUS_ID_COUNT ? STATUS_LABELS[id] : NONE;
}

// ---------------------------------------------------------------------------
// Drawing helpers
// ---------------------------------------------------------------------------
// Text whose left edge is x minus half its measured width.
void DrawCentredText(double x, double y, Color color, int font, const std::string& text) {
    if (text.empty()) return;
    const int half = MeasureTextWithFont(text.c_str(), font) / 2;
    DrawTextWithFont(Trunc(x - half), Trunc(y), text.c_str(), color, font);
}

// A picture centred on a point, scale `scale`, transparent, not mirrored.
void DrawAt(double x, double y, int picture, double scale = 1.0, double angle = 0.0) {
    DrawImageRotated(Trunc(x), Trunc(y), scale, angle, picture, 1, 0);
}

int PictureHeight(int picture) {
    int w = 0, h = 0;
    GetImageSize(picture, &w, &h);
    return h;
}

// The height the labels and HP numbers of an enemy stand by: its kind's
// first picture, grown by its growth rate for the kind that grows (kept
// whole, so that every half and eighth below is a whole-number division).
int LabelHeight(const EnemySlot& e) {
    int w = 0, h = 0;
    GetEnemyKindPictureSize(e.kind, &w, &h);
    if (e.kind == KIND_GROWING) return Trunc(h * (1 + 0.6 * e.cShotPower));
    return h;
}

// The height the lift and the shaken frame's labels stand by: the kind's
// first picture, taller for the kinds drawn larger than it.
int StandingHeight(const EnemySlot& e) {
    int w = 0, h = 0;
    GetEnemyKindPictureSize(e.kind, &w, &h);
    if (e.kind == KIND_BIG_DARK_DOLL || e.kind == KIND_HULDEN) return h * 2;
    if (e.kind == KIND_STRIP) return h * 4;
    return h;
}

// Slots in use, within the slot array.
bool LabelPhase() { return gBattlePhase == BATTLE_PHASE_PLAYER || gBattlePhase == BATTLE_PHASE_PARTNER; }

// ---------------------------------------------------------------------------
// Layers
// ---------------------------------------------------------------------------
void DrawSkyAndClouds(const CloudDrift& clouds) {
    DrawImage(0, 0, gView.battleBackgrounds[BATTLE_BACKGROUND_SKY], 1);
    DrawAt(clouds.x, clouds.y, gView.battleBackgrounds[BATTLE_BACKGROUND_CLOUD_1], CLOUD_SCALE);
    DrawAt(clouds.x + 320, clouds.y + 60, gView.battleBackgrounds[BATTLE_BACKGROUND_CLOUD_2], CLOUD_SCALE);
}

// The player's, the partner's and the enemies' shadows; in the ordinary
// frame an enemy below the ground line casts none.
void DrawShadows(bool groundedEnemiesOnly) {
    SetBlendMode(BLEND_ALPHA, SHADOW_ALPHA);
    DrawEllipseShape(Trunc(gPlayerState.x), SHADOW_Y, SHADOW_RADIUS_X, SHADOW_RADIUS_Y, BLACK, 1);
    DrawEllipseShape(Trunc(gPartnerX), SHADOW_Y, SHADOW_RADIUS_X, SHADOW_RADIUS_Y, BLACK, 1);
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        const EnemySlot& e = gEnemies[i];
        if (e.defeatShown == 1) continue;
        if (groundedEnemiesOnly && e.y > BATTLE_GROUND_Y) continue;
        int w = 0, h = 0;
        GetEnemyImageSize(i, &w, &h);
        DrawEllipseShape(Trunc(e.x), SHADOW_Y, w / 2 + 2, SHADOW_RADIUS_Y, BLACK, 1);
    }
    SetBlendMode(BLEND_OPAQUE, 255);
}

// A knocked-down enemy stands on the lift until the end of the turn.
void DrawLifts() {
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        const EnemySlot& e = gEnemies[i];
        if (!e.alive || e.altitude != ALTITUDE_KNOCKED_DOWN) continue;
        int w = 0, h = 0;
        GetEnemyImageSize(i, &w, &h);
        DrawAt(e.homeX - w / 2 - 60, e.homeY + StandingHeight(e) / 2, gBattleView.liftPicture, 0.5);
    }
}

void DrawFloatingEffects() {
    for (const FloatingEffect& f : gFloatingEffects) DrawAt(f.x, f.y, f.picture, 1.0, f.angle);
}

// The swap hint while the one standing in front is about to act, and the
// rotate hint once two cards are drawn.
void DrawTurnIcons() {
    if ((gBattlePhase == BATTLE_PHASE_PLAYER && gPartnerActsFirst == 0) ||
        (gBattlePhase == BATTLE_PHASE_PARTNER && gPartnerActsFirst == 1))
        DrawImage(55, 360, gBattleView.swapIcon, 1);
    if (gPlayerState.cardGauge >= 2) DrawImage(180, 400, gBattleView.rotateIcon, 1);
}

// Every living enemy's HP under it, when its kind is known or the badge
// shows it; not during the enemy phase.
void DrawEnemyHpNumbers() {
    if (gBattlePhase == BATTLE_PHASE_ENEMY) return;
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        const EnemySlot& e = gEnemies[i];
        if (!e.alive || !ShowsEnemyHp(e)) continue;
        DrawCentredText(e.x, e.y + 10 + LabelHeight(e) / 2, MakeColor(255, 0, 0), gView.hudFonts[FONT_ENEMY_HP],
                        FormatText("%d", e.hp));
    }
}

// The label stacks' baselines.  P is the height of the standing picture:
// the player's first standing picture, the partner's first idle picture.
int PlayerLabelBase() {
    const int p = PictureHeight(FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]));
    return Trunc(gPlayerState.y - p / 2 - 10);
}
int PartnerKnockedOutY() {
    const int partner = gPlayerState.currentPartner;
    int p = 0;
    if (partner >= 0 && partner < PARTNER_COUNT)
        p = PictureHeight(FirstPicture(gView.partnerPoses[partner * PARTNER_POSES_EACH + PARTNER_POSE_IDLE]));
    return Trunc(gPartnerY - p / 2 - 48);
}

// The player's stack of status and card lines, the bonuses under him and
// the partner's knocked-out count.
void DrawPlayerAndPartnerLabels() {
    const PlayerState& p = gPlayerState;
    const int font = gView.hudFonts[FONT_LABEL];
    const int base = PlayerLabelBase();
    int line = 0;
    auto nextLine = [&](const std::string& text) {
        DrawCentredText(p.x, base - LABEL_LINE * line, WHITE, font, text);
        ++line;
    };
    for (const StatusEntry& s : p.statuses) {
        const char* label = LabelFor(s.id).onPlayer;
        nextLine(label ? FormatText(label, s.turns) : std::string());   // a status without a label keeps its line
    }
    if (gSpiritCardUses > 0) nextLine(FormatText("グリモ　Lv %d", gSpiritCardUses));
    if (gIronWallCardUses > 0) nextLine(FormatText("瑞滴　Lv %d", gIronWallCardUses));
    if (p.counterStance > 2) nextLine(FormatText("ルスコ　＠%d", p.counterStance - 2));
    if (gPhoenixArmed == 1) nextLine("フェニックス");
    if (gHpRegenPerTurn > 0) nextLine(FormatText("HP回復 %d", gHpRegenPerTurn));

    if (p.attackBonus > 0) DrawCentredText(p.x, p.y + 50, WHITE, font, FormatText("ATK +%d", p.attackBonus));
    if (p.attackBonus < 0) DrawCentredText(p.x, p.y + 50, WHITE, font, FormatText("ATK %d", p.attackBonus));
    if (p.defenceBonus > 0) DrawCentredText(p.x, p.y + 70, WHITE, font, FormatText("DEF +%d", p.defenceBonus));
    if (p.defenceBonus < 0) DrawCentredText(p.x, p.y + 70, WHITE, font, FormatText("DEF %d", p.defenceBonus));
    if (p.hammerChargeArmed) DrawCentredText(p.x + 5, p.y + 50, WHITE, font, FormatText("ハンマー×%d", 2));
    if (p.chargeArmed) DrawCentredText(p.x + 5, p.y + 50, WHITE, font, FormatText("ジャンプ×%d", 2));

    if (gPartnerKoTurns != 0)
        DrawCentredText(gPartnerX, PartnerKnockedOutY(), WHITE, font, FormatText("気絶　%d", gPartnerKoTurns));
}

// The enemies' status stacks, the thief's coins and the bonus lines, then
// the player's and the partner's labels; only in the player's and the
// partner's phases.  `attackLabel` is the enemies' attack line.
void DrawLabels(const char* attackLabel) {
    if (!LabelPhase()) return;
    const int font = gView.hudFonts[FONT_LABEL];
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        const EnemySlot& e = gEnemies[i];
        if (!e.alive) continue;
        const int h = LabelHeight(e);
        int k = 0;
        for (const StatusEntry& s : e.statuses) {
            if (const char* label = LabelFor(s.id).onEnemy)
                DrawCentredText(e.x, e.y - h / 2 - 30 - LABEL_LINE * k, WHITE, font, FormatText(label, s.turns));
            ++k;
        }
        if (e.kind == KIND_COIN_THIEF && e.charged) DrawAt(e.x, e.y - 80, gBattleView.yenPicture);
        if (e.attackBonus != 0) DrawCentredText(e.x, e.y + h / 8 + 75, WHITE, font, FormatText(attackLabel, e.attackBonus));
        const std::string defence = EnemyDefenceLabel(e);
        if (!defence.empty()) DrawCentredText(e.x, e.y + h / 8 + 90, WHITE, font, defence);
    }
    DrawPlayerAndPartnerLabels();
}

// In every phase: the thief's coins and the hanging kind's thread.
void DrawEnemyFixtures() {
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        const EnemySlot& e = gEnemies[i];
        if (!e.alive) continue;
        if (e.kind == KIND_COIN_THIEF && e.charged) DrawAt(e.x, e.y - 80, gBattleView.yenPicture);
        if (e.kind == KIND_HANGING) DrawRectShape(Trunc(e.x - 1), 49, Trunc(e.x + 1), BATTLE_GROUND_Y, WHITE, 1);
    }
}

// ---------------------------------------------------------------------------
// Status bar
// ---------------------------------------------------------------------------
void DrawSpiritHexagons() {
    const PlayerState& p = gPlayerState;
    int w = 0, h = 0;
    GetImageSize(gView.spiritIcons[0], &w, &h);
    const double s = p.spiritPower;
    for (int i = 0; i < p.maxSpiritPower; ++i) {
        int icon = 0;
        if (s >= i + 1) icon = SPIRIT_ICON_COUNT - 1;
        else if (s > i) icon = Trunc(4 * (s - Trunc(s)));   // the quarters filled
        DrawImage(190 + i * (w + 2), 10, gView.spiritIcons[icon], 1);
    }
}

int CardPicture(uint8_t cardId) { return cardId < CARD_PICTURE_COUNT ? gView.cardPictures[cardId] : 0; }

struct CardSlot {
    int x1, y1, x2, y2;
};
// Slot 0 is a full-size card; the others are 0.6-size cards standing on
// the same bottom line, side by side to its right.
CardSlot CardSlotRect(int i, int w, int h) {
    const double f = i == 0 ? 1.0 : SMALL_CARD_SCALE;
    return {Trunc(w + CARD_ROW_LEFT + (i - 1) * f * w), Trunc(CARD_ROW_TOP + h * (1 - f)),
            Trunc(w + CARD_ROW_LEFT + i * f * w), CARD_ROW_TOP + h};
}

// A drawn card while the gauge has passed the slot, the partly filled gauge
// in the slot it is filling, an empty gauge beyond.
int GaugeSlotPicture(int i) {
    const PlayerState& p = gPlayerState;
    const double g = p.cardGauge;
    if (g >= i + 1) return CardPicture(p.hand[i + 1]);
    if (i < g) return gView.cardGaugePictures[Trunc(4 * (g - i))];
    return gView.cardGaugePictures[0];
}

// The hand and the gauge, one slot per card in hand or in the pile (at most
// five); with the draw-pile badge the pile's next cards show translucent
// over the slots past the hand.
void DrawCardRow() {
    const PlayerState& p = gPlayerState;
    int w = 0, h = 0;
    GetImageSize(gView.cardPictures[0], &w, &h);
    int handCount = 0;
    while (handCount < CARD_ROW_SLOTS && p.hand[handCount + 1] != 0) ++handCount;
    const int slots = std::min(handCount + static_cast<int>(p.drawPile.size()), CARD_ROW_SLOTS);
    auto pileCard = p.drawPile.begin();
    for (int i = 0; i < slots; ++i) {
        const CardSlot r = CardSlotRect(i, w, h);
        DrawImageStretched(r.x1, r.y1, r.x2, r.y2, GaugeSlotPicture(i), 1);
        if (i >= handCount && gBadgeFlags[BADGE_FLAG_SHOW_DRAW_PILE] && pileCard != p.drawPile.end()) {
            SetBlendMode(BLEND_ALPHA, PILE_CARD_ALPHA);
            DrawImageStretched(r.x1, r.y1, r.x2, r.y2, CardPicture(*pileCard++), 1);
            SetBlendMode(BLEND_OPAQUE, 255);
        }
    }
}

// The result screens' row: the front card at its own size, then all five
// slots by the gauge, whatever the pile holds.
void DrawResultCardRow() {
    const PlayerState& p = gPlayerState;
    int w = 0, h = 0;
    GetImageSize(gView.cardPictures[0], &w, &h);
    DrawImage(CARD_ROW_LEFT, CARD_ROW_TOP, CardPicture(p.hand[1]), 1);
    for (int i = 0; i < CARD_ROW_SLOTS; ++i) {
        const CardSlot r = CardSlotRect(i, w, h);
        DrawImageStretched(r.x1, r.y1, r.x2, r.y2, GaugeSlotPicture(i), 1);
    }
}

void DrawStatusBarElement(int element, bool resultCardRow) {
    const PlayerState& p = gPlayerState;
    switch (element) {
        case BAR_TOP: DrawRectShape(0, 0, SCREEN_WIDTH, 48, MakeColor(255, 150, 50), 1); break;
        case BAR_HP:
            DrawFormattedTextWithFont(30, 16, WHITE, gView.hudFonts[FONT_BAR], "HP %d/%d", p.hp, p.maxHp);
            break;
        case BAR_PINCH:
            if (p.maxHp * PINCH_RATIO >= p.hp)
                DrawTextWithFont(120, 16, "ピンチ！", MakeColor(255, 255, 0), gView.hudFonts[FONT_PINCH]);
            break;
        case BAR_SPIRIT: DrawSpiritHexagons(); break;
        case BAR_CARDS: resultCardRow ? DrawResultCardRow() : DrawCardRow(); break;
        case BAR_NEXT:
            DrawFormattedTextWithFont(420, 16, WHITE, gView.hudFonts[FONT_BAR], "NEXT：%d EXP", Trunc(p.nextExp));
            break;
        default: break;
    }
}

// The red and purple fields' frames over the top bar.
void DrawFieldFrames() {
    if (gRedField) DrawRedFieldFrame();
    if (gPurpleField) DrawPurpleFieldFrame();
}

void DimPictures() { SetDrawTint(DIM_TINT, DIM_TINT, DIM_TINT); }
void UndimPictures() { SetDrawTint(255, 255, 255); }

}  // namespace

std::string EnemyDefenceLabel(const EnemySlot& e) {
    if (e.defence > e.baseDefence) return FormatText("DEF +%d", e.defence - e.baseDefence);
    if (e.defence < e.baseDefence) return FormatText("DEF %d", e.defence - e.baseDefence);
    return "";
}

std::string EnemyArmourBreakLabel(const EnemySlot& e) {
    for (const StatusEntry& s : e.statuses)
        if (s.id == STATUS_ARMOUR_BREAK) return FormatText(LabelFor(STATUS_ARMOUR_BREAK).onEnemy, s.turns);
    return "";
}

bool ShowsEnemyHp(const EnemySlot& e) {
    const bool known = e.kind >= 0 && e.kind < KNOWN_ENEMY_KIND_SLOTS && gKnownEnemyKinds[e.kind];
    return known || gBadgeFlags[BADGE_FLAG_ENEMY_HP];
}

void DrawStatusBarElements(int first, int last, bool resultCardRow) {
    for (int element = first; element <= last; ++element) DrawStatusBarElement(element, resultCardRow);
}

void DrawBattleBackground() {
    static CloudDrift clouds;
    gBattleView.AdvanceFrameCounter();
    clouds.Step();

    DrawSkyAndClouds(clouds);
    DrawImage(0, 0, gView.battleBackgrounds[BATTLE_BACKGROUND_BACK], 1);
    DrawShadows(true);
    DrawLifts();

    DrawStatusBarElements(BAR_TOP, BAR_TOP);
    DrawFloatingEffects();
    DrawStatusBarElements(BAR_HP, BAR_CARDS);
    DrawTurnIcons();
    DrawStatusBarElements(BAR_NEXT, BAR_NEXT);

    DrawEnemyHpNumbers();
    DrawLabels("ATK +%d");
    DrawEnemyFixtures();
}

void DrawDimmedBattleBackground() {
    static CloudDrift clouds;
    clouds.Step();
    gBattleView.AdvanceFrameCounter();

    DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, BLACK, 1);
    DrawRectShape(0, 320, SCREEN_WIDTH, SCREEN_HEIGHT, WHITE, 1);
    DimPictures();
    DrawSkyAndClouds(clouds);
    DrawImage(0, 0, gView.battleBackgrounds[BATTLE_BACKGROUND_BACK], 1);
    if (gBlind) DrawBlindDarkness();
    DrawShadows(false);
    DrawLifts();
    UndimPictures();

    DrawStatusBarElements(BAR_TOP, BAR_NEXT);
}

void DrawShakenBattleBackground(int offsetY, bool dimmed) {
    static CloudDrift clouds;
    clouds.Step();
    gBattleView.AdvanceFrameCounter();

    if (dimmed) DimPictures();
    DrawSkyAndClouds(clouds);
    DrawImage(0, offsetY, gView.battleBackgrounds[BATTLE_BACKGROUND_BACK], 1);
    UndimPictures();
    if (gBlind) DrawBlindDarkness();
    DrawShadows(false);

    DrawStatusBarElements(BAR_TOP, BAR_TOP);
    DrawFieldFrames();
    DrawStatusBarElements(BAR_HP, BAR_NEXT);

    if (!LabelPhase()) return;
    const int font = gView.hudFonts[FONT_LABEL];
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        const EnemySlot& e = gEnemies[i];
        if (!e.alive) continue;
        const int h = StandingHeight(e);
        if (ShowsEnemyHp(e))
            DrawFormattedTextWithFont(Trunc(e.x - 14), Trunc(e.y + 10 + h / 8), MakeColor(255, 0, 0),
                                      gView.hudFonts[FONT_ENEMY_HP], "%d", e.hp);
        // Every armour break stands on the line of the enemy's slot number.
        const std::string broken = EnemyArmourBreakLabel(e);
        if (!broken.empty()) DrawCentredText(e.x, e.y - h / 8 - 30 - LABEL_LINE * i, WHITE, font, broken);
    }
    DrawPlayerAndPartnerLabels();
}

void DrawBattleOverlay() {
    if (!gBlind && !gWorld.darkRoom && !gRedField && !gPurpleField) return;
    if (gBlind) DrawBlindDarkness();
    if (gWorld.darkRoom && gPlayerState.currentPartner != PARTNER_GRENN)   // the torch partner lights it
        DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, BLACK, 1);
    DrawStatusBarElements(BAR_TOP, BAR_TOP);
    DrawFieldFrames();
    DrawStatusBarElements(BAR_HP, BAR_NEXT);
    DrawEnemyHpNumbers();
    DrawLabels("Atk +%d");
}

// The battle's actors.  Every picture is read from gView's lists through
// FramePicture / FirstPicture (or the checked enemy lists), so a pose, frame
// or kind outside its list gives handle 0 and draws nothing instead of
// reading past the list.  Pictures are drawn centred with bilinear sampling
// and the filter goes back to nearest after each draw; a draw that changes
// the blend mode or the tint sets it back before it returns.
#include "battle/battle_sprites.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_view.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

const char* const PARTNER_BATTLE_NAMES[6] = {"おむらさん", "ろりむ", "ぴるか", "ぐれん", "だっか", "それる"};

namespace {

constexpr Color BLACK = 0x000000;
constexpr int COUNTER_WRAP = 100000;
// The alpha the player and the partner are drawn at while the red field is up.
constexpr int RED_FIELD_ALPHA = 128;
constexpr double HAMMER_POSE_SCALE = 1.12;
// Lying pictures (asleep, down) sit this much lower than standing ones.
constexpr int LYING_DROP = 17;
constexpr int RESULT_LYING_DROP = 35;
constexpr int RESULT_GROUND_Y = 415;
// The pose callers use for the player's lying picture, and the one that
// shows the pillar's silhouette (the flash of a hit on it).
constexpr int PLAYER_POSE_DOWN = 11;
constexpr int PILLAR_FLASH_POSE = 6;
constexpr int JUMP_SHOT_EXTRA_FRAME = 3;
constexpr int STEEL_FIST_PARTNER = PARTNER_DAKKA;
// Kind 23 grows with its C-shot power (its growth rate).
constexpr int GROWING_KIND = 23;
// Kind 18's charge means stolen coins, not a charge: it does not flash.
constexpr int THIEF_KIND = 18;

// A picture animated by `counter`: index counter mod the list's length.  A
// negative counter gives a negative index, which draws nothing.
int Animated(const FrameList& list, long counter) {
    if (list.empty()) return 0;
    return FramePicture(list, counter % static_cast<long>(list.size()));
}

int FrameCounter() { return gBattleView.frameCounter; }

void Advance(int& counter) {
    if (++counter > COUNTER_WRAP) counter = 0;
}

// A picture centred on a point, bilinear for the draw.
void DrawCentred(int picture, double x, double y, double scale = 1.0, double angle = 0.0, bool mirror = false) {
    if (picture <= 0) return;
    SetTextureFilter(FILTER_BILINEAR);
    DrawImageRotated(Trunc(x), Trunc(y), scale, angle, picture, 1, mirror ? 1 : 0);
    SetTextureFilter(FILTER_NEAREST);
}

// The player's and the partner's draws show through the red field.
class RedFieldAware {
public:
    RedFieldAware() : on_(gRedField != 0) {
        if (on_) SetBlendMode(BLEND_ALPHA, RED_FIELD_ALPHA);
    }
    ~RedFieldAware() {
        if (on_) SetBlendMode(BLEND_OPAQUE, 255);
    }
    RedFieldAware(const RedFieldAware&) = delete;
    RedFieldAware& operator=(const RedFieldAware&) = delete;

private:
    bool on_;
};

bool Holds(const std::vector<StatusEntry>& statuses, StatusId id) {
    return std::any_of(statuses.begin(), statuses.end(), [id](const StatusEntry& s) { return s.id == id; });
}

// A flash that swings the green and blue channels between 255 and 0.
struct TintOscillator {
    int value = 255;
    int step = -4;
    void Apply() {
        SetDrawTint(255, value, value);
        value += step;
        if (value > 255) step = -step;
        if (value < 0) {
            value = 0;
            step = -step;
        }
    }
};
TintOscillator gChargeFlash;
TintOscillator gSteelFistFlash;

int gResultPlayerCounter = 0;
int gResultPartnerCounter = 0;
int gRunMirroredCounter = 0;

// ---- the player -----------------------------------------------------------
const FrameList& PlayerFrames(int list) {
    static const FrameList none;
    return list >= 0 && list < PLAYER_FRAME_LISTS ? gView.playerFrames[list] : none;
}
const FrameList& PlayerPoses(int row) {
    static const FrameList none;
    return row >= 0 && row < PLAYER_POSE_LISTS ? gView.playerPoses[row] : none;
}

double PoseScale(int row) { return row == PLAYER_POSE_HAMMER ? HAMMER_POSE_SCALE : 1.0; }

void DrawPillarSilhouetteAtHome() {
    if (gPillarUp) DrawCentred(gBattleView.pillarSilhouette, gPlayerState.homeX, gPlayerState.homeY - 10);
}

// The key the jump shot's fourth frame throws.
void DrawJumpShotKey(int row, int n, double scale) {
    if (row == PLAYER_POSE_JUMP_SHOT && n == JUMP_SHOT_EXTRA_FRAME)
        DrawCentred(FirstPicture(PlayerFrames(PLAYER_FRAMES_KANAME)), gPlayerState.x + 50, gPlayerState.y + 12, scale);
}

// ---- the partner ----------------------------------------------------------
int Partner() { return gPlayerState.currentPartner; }

const FrameList& PartnerPoses(int pose) {
    static const FrameList none;
    const int partner = Partner();
    if (partner < 0 || partner >= PARTNER_COUNT || pose < 0 || pose >= PARTNER_POSES_EACH) return none;
    return gView.partnerPoses[partner * PARTNER_POSES_EACH + pose];
}
const FrameList& PartnerAttacks(int list) {
    static const FrameList none;
    const int partner = Partner();
    if (partner < 0 || partner >= PARTNER_COUNT || list < 0 || list >= PARTNER_ACTIONS_EACH) return none;
    return gView.partnerActionFrames[partner * PARTNER_ACTIONS_EACH + list];
}
const FrameList& PartnerVictory() {
    static const FrameList none;
    const int partner = Partner();
    return partner >= 0 && partner < PARTNER_COUNT ? gView.partnerVictoryFrames[partner] : none;
}

// ---- the enemies ----------------------------------------------------------
const EnemySlot* Slot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT ? &gEnemies[slot] : nullptr; }

double GrowthScale(const EnemySlot& e) { return 1 + 0.6 * e.cShotPower; }
double KindScale(const EnemySlot& e) { return e.kind == GROWING_KIND ? GrowthScale(e) : 1.0; }

// Idle animation speeds: every `frames` frames for the kinds of the row.
struct SpeedRow {
    int frames;
    std::initializer_list<int> kinds;
};

// The idle animation of the enemies' own frame.
const SpeedRow IDLE_SPEEDS[] = {
    {8, {10, 12, 13, 14, 17, 18, 20, 21, 24, 27, 34, 35, 36, 37, 44, 45, 47}},
    {10, {28, 29, 30, 31, 32, 46}},
    {12, {33}},
    {16, {49}},
    {30, {50}},
};
constexpr int IDLE_SPEED_OTHERS = 4;

// A single enemy in its pose: the kinds named here animate the pose's own
// list; every other kind animates its idle list.
const SpeedRow POSE_SPEEDS[] = {
    {8, {10, 12, 13, 14, 17, 18, 20, 21, 24, 27, 35, 36, 37, 44, 45, 46, 47}},
    {10, {28, 29, 30, 31, 32, 33}},
    {16, {49}},
};
constexpr int POSE_SPEED_OTHERS = 4;

// The row's speed for a kind, 0 when no row names it.
template <size_t N>
int SpeedOf(const SpeedRow (&rows)[N], int kind) {
    for (const SpeedRow& row : rows)
        if (std::find(row.kinds.begin(), row.kinds.end(), kind) != row.kinds.end()) return row.frames;
    return 0;
}

void DrawEnemyStatusPictures(const EnemySlot& e) {
    const int c = FrameCounter();
    for (const StatusEntry& s : e.statuses) {
        switch (s.id) {
            case STATUS_FIRE_RAT:
                DrawCentred(gBattleView.bossImages[BOSS_FIRE_RAT_FIRST + (c / 6) % 6], e.x - 20, e.y + 5);
                break;
            case STATUS_BURN:
                DrawCentred(gBattleView.firePictures[3 + (c / 4) % 2], e.x, e.y, 0.25);
                break;
            case STATUS_BARRIER:
                SetBlendMode(BLEND_ALPHA, 160);
                DrawCentred(gBattleView.bossImages[BOSS_BARRIER_FIRST + (c / 6) % 3], e.x, e.y);
                SetBlendMode(BLEND_OPAQUE, 255);
                break;
            default:
                break;
        }
    }
}

void DrawOneOfEnemies(const EnemySlot& e) {
    const bool flashing = e.charged && e.kind != THIEF_KIND;
    if (flashing) gChargeFlash.Apply();

    if (e.pose != 0) {
        // An enemy that evades shows no hit reaction (kind 23 always shows its pose).
        const bool evading = e.kind != GROWING_KIND && e.pose == ENEMY_FRAMES_DAMAGE && gAttackEvaded;
        const int list = evading ? static_cast<int>(ENEMY_FRAMES_MOVING) : e.pose;
        DrawCentred(FirstPicture(EnemyFrames(e.kind, list)), e.x, e.y, KindScale(e));
    } else {
        const int speed = SpeedOf(IDLE_SPEEDS, e.kind);
        const int every = speed != 0 ? speed : IDLE_SPEED_OTHERS;
        DrawCentred(Animated(EnemyFrames(e.kind, ENEMY_FRAMES_MOVING), FrameCounter() / every), e.x, e.y,
                    KindScale(e));
    }
    DrawEnemyStatusPictures(e);

    if (flashing) SetDrawTint(255, 255, 255);
}

// The size a scaled or squashed enemy is drawn at: its picture's, grown
// for kind 23.
void ScaledSize(const EnemySlot& e, int picture, int& w, int& h) {
    w = h = 0;
    GetImageSize(picture, &w, &h);
    if (e.kind == GROWING_KIND) {
        w = Trunc(w * GrowthScale(e));
        h = Trunc(h * GrowthScale(e));
    }
}

void DrawQuad(int picture, double left, double top, double right, double bottom) {
    if (picture <= 0) return;
    SetTextureFilter(FILTER_BILINEAR);
    DrawImageQuad(left, top, right, top, right, bottom, left, bottom, picture, 1);
    SetTextureFilter(FILTER_NEAREST);
}

const ItemRecord* BagItem(int n) {
    const std::vector<ItemRecord>& bag = gPlayerState.bag;
    return n >= 0 && n < static_cast<int>(bag.size()) ? &bag[static_cast<size_t>(n)] : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// The player
// ---------------------------------------------------------------------------
void DrawPlayerSprite(int16_t pose) {
    const PlayerState& p = gPlayerState;
    const int c = FrameCounter();
    if (gRedField) SetBlendMode(BLEND_ALPHA, RED_FIELD_ALPHA);
    if (Holds(p.statuses, STATUS_POISON)) SetDrawTint(0, 255, 0);

    int picture = 0;
    int drop = 0;
    if (gPillarUp) {
        picture = Animated(PlayerFrames(PLAYER_FRAMES_STANDING), c / 8);
    } else if (gPlayerAsleep || pose == PLAYER_POSE_DOWN) {
        picture = Animated(PlayerFrames(PLAYER_FRAMES_DOWN), c / 8);
        drop = LYING_DROP;
    } else if (pose == 0) {
        const bool pinch = p.hp > 0 && p.maxHp * PINCH_RATIO >= p.hp;
        picture = Animated(PlayerFrames(pinch ? PLAYER_FRAMES_PINCH : PLAYER_FRAMES_STANDING), c / 8);
    } else {
        picture = FirstPicture(PlayerFrames(pose));
    }
    DrawCentred(picture, p.x, p.y + drop);

    if (gPillarUp) {
        const int pillar = pose == PILLAR_FLASH_POSE ? gBattleView.pillarSilhouette : gBattleView.pillarPicture;
        DrawCentred(pillar, p.homeX, p.homeY - 10);
    }
    SetBlendMode(BLEND_OPAQUE, 255);
    SetDrawTint(255, 255, 255);
    if (Holds(p.statuses, STATUS_NO_GRAZE)) DrawPlayerOverlayEffect();
}

void DrawBattlePlayerPose(int row, int n) {
    const FrameList& list = PlayerPoses(row);
    if (n < 0 || n >= static_cast<int>(list.size())) return;
    RedFieldAware redField;
    const double scale = PoseScale(row);
    DrawCentred(FramePicture(list, n), gPlayerState.x, gPlayerState.y, scale);
    DrawJumpShotKey(row, n, scale);
    DrawPillarSilhouetteAtHome();
}

void DrawPlayerPoseMirrored(int row, int n) {
    const FrameList& list = PlayerPoses(row);
    if (n < 0 || n >= static_cast<int>(list.size())) return;
    DrawCentred(FramePicture(list, n), gPlayerState.x, gPlayerState.y, 1.0, 0.0, true);
    DrawJumpShotKey(row, n, 1.0);
}

// A blocking scene of its own rather than a RunFrameLoop screen: it lasts a
// fixed number of frames and neither reads the pad nor pumps messages.
void PlayPlayerPoseAnimation(int row) {
    const FrameList& list = PlayerPoses(row);
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        DrawBattleBackground();
        DrawPartnerSprite(0);
        DrawEnemies();
        {
            RedFieldAware redField;
            DrawCentred(FramePicture(list, i / 3), gPlayerState.x, gPlayerState.y, PoseScale(row));
            DrawPillarSilhouetteAtHome();
        }
        DrawBattleOverlay();
        FlipScreen();
    }
}

namespace {

// The damage bubble and its number; (bx, by) the bubble's top-left, the
// number's top at ty and its left edge at tx minus half its width.
void DrawDamageBubble(int16_t damage, int bx, int by, int tx, int ty) {
    DrawImage(bx, by, gView.numberBubble, 1);
    const int width = MeasureFormattedTextWithFont(gView.numberFont, "%d", damage);
    DrawFormattedTextWithFont(tx - width / 2, ty, MakeColor(255, 0, 0), gView.numberFont, "%d", damage);
}

void DamagePictureSize(int& w, int& h) {
    w = h = 0;
    GetImageSize(FirstPicture(PlayerFrames(PLAYER_FRAMES_DAMAGE)), &w, &h);
}

}  // namespace

void DrawDamageOnPlayer(int16_t damage) {
    int w = 0, h = 0;
    DamagePictureSize(w, h);
    // While the partner stands in as the substitute, the number is over it.
    const double x = gSubstitute ? gPartnerX : gPlayerState.x;
    const double y = gSubstitute ? gPartnerY : gPlayerState.y;
    DrawDamageBubble(damage, Trunc(x - w / 2 - 40), Trunc(y - h / 2 - 50), Trunc(x - w / 2 - 13),
                     Trunc(y - h / 2 - 40));
}

void DrawDamageAtLeftEdge(int16_t damage) {
    int w = 0, h = 0;
    DamagePictureSize(w, h);
    const double y = gSubstitute ? gPlayerState.y : gPartnerY;
    DrawDamageBubble(damage, 20 - w / 2, Trunc(y - h / 2 - 50), 47 - w / 2, Trunc(y - h / 2 - 40));
}

void DrawResultPlayer(float scale, uint8_t screen, bool animated, int8_t frame) {
    Advance(gResultPlayerCounter);
    int picture = 0;
    int drop = 0;
    switch (screen) {
        case 1: picture = Animated(gView.playerVictoryFrames, frame / 2); break;
        case 2: picture = FirstPicture(PlayerFrames(PLAYER_FRAMES_DAMAGE)); break;
        case 3:
            picture = FirstPicture(PlayerFrames(PLAYER_FRAMES_DOWN));
            drop = RESULT_LYING_DROP;
            break;
        default:
            if (animated) {
                // 0, 1, 2, 3, 4, 3, 2, 1, 0 over nine frames.
                picture = FramePicture(PlayerPoses(PLAYER_POSE_WALK), 4 - std::abs(frame % 9 - 4));
            } else {
                Advance(gResultPlayerCounter);
                picture = Animated(PlayerFrames(PLAYER_FRAMES_STANDING), gResultPlayerCounter / 8);
            }
            break;
    }
    DrawCentred(picture, gPlayerState.x, gPlayerState.y + drop, scale);
}

// ---------------------------------------------------------------------------
// The partner
// ---------------------------------------------------------------------------
void DrawPartnerSprite(int16_t pose) {
    RedFieldAware redField;
    if (gSteelFist && Partner() == STEEL_FIST_PARTNER) gSteelFistFlash.Apply();
    // Knocked out: the hit picture until the turns are counted down.
    const int picture = gPartnerKoTurns != 0 ? FirstPicture(PartnerPoses(PARTNER_POSE_DAMAGE))
                                             : Animated(PartnerPoses(pose), FrameCounter() / 8);
    DrawCentred(picture, gPartnerX, gPartnerY);
    SetDrawTint(255, 255, 255);
}

void DrawPartnerAnimFrame(int list, int n) {
    RedFieldAware redField;
    DrawCentred(FramePicture(PartnerPoses(list), n), gPartnerX, gPartnerY);
}

void DrawPartnerActionFrame(int list, int frame) {
    RedFieldAware redField;
    const int picture = Animated(PartnerAttacks(list), frame);
    const double y = Partner() == PARTNER_OMRA ? gPartnerY - 10 : gPartnerY;
    DrawCentred(picture, gPartnerX, y);
}

void DrawPartnerRunMirrored(int) {
    Advance(gRunMirroredCounter);
    const double y = Partner() == PARTNER_OMRA ? gPartnerY - 40 : gPartnerY;
    DrawCentred(Animated(PartnerPoses(PARTNER_POSE_IDLE), gRunMirroredCounter / 8), gPartnerX, y, 1.0, 0.0, true);
}

void DrawResultPartner(float scale, bool animated, int8_t frame) {
    Advance(gResultPartnerCounter);
    const FrameList& victory = PartnerVictory();
    int w = 0, h = 0;
    GetImageSize(FirstPicture(victory), &w, &h);
    const int base = RESULT_GROUND_Y - h;
    const int partner = Partner();
    const bool floats = partner == PARTNER_OMRA || partner == PARTNER_LORRIM || partner == PARTNER_GRENN;

    int picture = 0;
    double y = base;
    if (!animated) {
        picture = Animated(PartnerPoses(PARTNER_POSE_IDLE), gResultPartnerCounter / 8);
        y = base + (floats ? -30 : 0);
    } else {
        const int n = static_cast<int>(victory.size());
        switch (partner) {
            case PARTNER_OMRA:   // plays once and stays on its last picture
                picture = FramePicture(victory, std::min<int>(frame, 3 * n - 3) / 3);
                break;
            case PARTNER_PILKA: picture = Animated(victory, frame / 3); break;
            case PARTNER_LORRIM:
                picture = Animated(victory, frame);
                y = gPartnerY - 30;
                break;
            case PARTNER_GRENN:
                picture = Animated(victory, frame / 2);
                y = base - 30;
                break;
            default: picture = FramePicture(victory, std::min<int>(frame, 1)); break;
        }
    }
    DrawCentred(picture, gPartnerX, y, scale);
}

// ---------------------------------------------------------------------------
// The enemies
// ---------------------------------------------------------------------------
void DrawEnemies() {
    const int count = std::clamp(gEnemyCount, 0, ENEMY_SLOT_COUNT);
    for (int slot = 0; slot < count; ++slot)
        if (gEnemies[slot].alive) DrawOneOfEnemies(gEnemies[slot]);
}

void DrawEnemy(int slot, int anim) {
    const EnemySlot* e = Slot(slot);
    if (e && e->alive) {
        if (anim != 0) {
            DrawCentred(FirstPicture(EnemyFrames(e->kind, anim)), e->x, e->y);
        } else {
            const int speed = SpeedOf(POSE_SPEEDS, e->kind);
            const int list = speed != 0 ? e->pose : static_cast<int>(ENEMY_FRAMES_MOVING);
            const int every = speed != 0 ? speed : POSE_SPEED_OTHERS;
            DrawCentred(Animated(EnemyFrames(e->kind, list), FrameCounter() / every), e->x, e->y, KindScale(*e));
        }
    }
    DrawBlindDarknessOverEnemy();
}

void DrawEnemyScaled(int slot, int anim, float factor) {
    if (const EnemySlot* e = Slot(slot)) {
        const int picture = FirstPicture(EnemyFrames(e->kind, anim));
        int w = 0, h = 0;
        ScaledSize(*e, picture, w, h);
        const int cx = static_cast<int16_t>(e->x), cy = static_cast<int16_t>(e->y);
        const double half = w * static_cast<double>(factor) / 2;
        DrawQuad(picture, cx - half, cy - h / 2, cx + half, cy + h / 2);
    }
    DrawBlindDarknessOverEnemy();
}

void DrawEnemySquashed(int slot, int anim, float factor) {
    if (const EnemySlot* e = Slot(slot)) {
        const int picture = FirstPicture(EnemyFrames(e->kind, anim));
        int w = 0, h = 0;
        ScaledSize(*e, picture, w, h);
        const int cx = static_cast<int16_t>(e->x), cy = static_cast<int16_t>(e->y);
        DrawQuad(picture, cx - w / 2, cy + (0.5 - factor) * h * 0.5, cx + w / 2, cy + h / 2);
    }
    DrawBlindDarknessOverEnemy();
}

void DrawEnemyEffectFrame(int slot, int list, int n) {
    if (const EnemySlot* e = Slot(slot))
        DrawCentred(FramePicture(EnemyEffectFrames(e->kind, list), n), e->x, e->y, KindScale(*e));
    DrawBlindDarknessOverEnemy();
}

void DrawEnemyBulletImage(float x, float y, float angle, int kind) {
    if (kind < 0 || kind >= ENEMY_KIND_SLOTS) return;
    DrawCentred(FirstPicture(gView.enemyBBullets[kind]), x, y, 1.0, angle);
}

void DrawActingEnemyBBullet(float x, float y, float angle, int n) {
    const EnemySlot* e = Slot(gActingEnemy);
    if (!e || e->kind < 0 || e->kind >= ENEMY_KIND_SLOTS) return;
    DrawCentred(FramePicture(gView.enemyBBullets[e->kind], n), x, y, 1.0, angle);
}

void DrawActingEnemyCBullet(float x, float y, float angle) {
    const EnemySlot* e = Slot(gActingEnemy);
    if (!e || e->kind < 0 || e->kind >= ENEMY_KIND_SLOTS) return;
    DrawCentred(FirstPicture(gView.enemyCBullets[e->kind]), x, y, 1.0, angle);
}

void DrawEnemyInfoPanel(int slot) {
    const EnemySlot* e = Slot(slot);
    if (!e) return;
    DrawImage(200, 140, gBattleView.infoWindow, 1);
    const Color ink = MakeColor(48, 48, 48);
    const int font = gView.talkFont;
    DrawFormattedTextWithFont(220, 160, ink, font, "レベル　%d", e->level);
    DrawFormattedTextWithFont(220, 200, ink, font, "最大HP　%d", e->maxHp);
    DrawTextWithFont(220, 240, "攻撃力", ink, font);
    DrawFormattedTextWithFont(260, 280, ink, font, "打撃　 %d", e->melee);
    DrawFormattedTextWithFont(260, 320, ink, font, "B射撃　%d×%dHit", Trunc(e->bShotPower), e->bShotHits);
    DrawFormattedTextWithFont(260, 360, ink, font, "C射撃　%d×%dHit", Trunc(e->cShotPower), e->cShotHits);
    DrawFormattedTextWithFont(220, 400, ink, font, "防御力　%d", e->defence);
    DrawCentred(FirstPicture(EnemyFrames(e->kind, ENEMY_FRAMES_MOVING)), 500, 280);
}

// ---------------------------------------------------------------------------
// Lists
// ---------------------------------------------------------------------------
void DrawItemList() {
    // The window is drawn opaque through.
    DrawImage(20, 60, gBattleView.battleWindow, 0);
    const std::vector<ItemRecord>& bag = gPlayerState.bag;
    for (size_t j = 0; j < bag.size(); ++j) {
        if (bag[j].id == 0) continue;
        const int row = static_cast<int>(j);
        DrawCentred(bag[j].icon, 70, 90 + 24 * row, 0.4);
        DrawTextWithFont(90, 82 + 24 * row, bag[j].name.c_str(), BLACK, gView.listFont);
    }
}

void DrawItemIcon(int x, int y, int n) {
    if (const ItemRecord* item = BagItem(n)) DrawCentred(item->icon, x, y);
}

void DrawPartnerList(int cursor) {
    const int count = std::clamp(gPlayerState.partnerCount, 0, PARTNER_COUNT);
    for (int i = 0; i < count; ++i) {
        DrawCentred(FirstPicture(gView.partnerPoses[i * PARTNER_POSES_EACH + PARTNER_POSE_IDLE]), 70, 90 + 40 * i, 0.4);
        DrawTextWithFont(90, 82 + 40 * i, PARTNER_BATTLE_NAMES[i], BLACK, gView.listFont);
    }
    DrawImage(20, 75 + 40 * cursor, gView.nextCursor, 1);
    TellShownPiece(ShownPiece::LIST_CURSOR, cursor);
}

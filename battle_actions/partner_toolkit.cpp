// The pieces every partner action shares, and the three shows some of them
// open with.
#include "battle_actions/partner_toolkit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "battle/battle_entry.h"
#include "battle/battle_hud.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/enemy_damage.h"
#include "battle/target_select.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// ---- the spell cut-in ------------------------------------------------------
struct SpellShow {
    // The key that FindSpellShow compares. Rows are found by this value and not by position, so
    // their order is free.
    int8_t partner;
    const char* posePicture;   // drawn at the partner's place
    const char* cutInPicture;
    const char* title;
};
constexpr SpellShow SPELL_SHOWS[] = {
    {PARTNER_OMRA, ".\\Graphic\\Omra-Victory4.png", ".\\Graphic\\Omra-CutIn.png", "雷電「電光石火遊泳弾」"},
    {PARTNER_PILKA, ".\\Graphic\\Pilka-Default1.png", ".\\Graphic\\Pilka-CutIn.png", "秘薬「千軍一騎の薬」"},
    {PARTNER_GRENN, ".\\Graphic\\Grenn-Fire1.png", ".\\Graphic\\Grenn-CutIn.png", "「漣嶺人形」"},
    {PARTNER_DAKKA, ".\\Graphic\\Dakka-A4.png", ".\\Graphic\\Dakka-CutIn.png", "剛拳「一歩滅殺」"},
    {PARTNER_SORREL, ".\\Graphic\\Sorrel-S2.png", ".\\Graphic\\Sorrel-CutIn.png", "破滅「バスタースパーク」"},
};
constexpr const char* SPELL_SOUND = ".\\SE\\Spell.wav";
constexpr int CUT_IN_FRAMES = 60;
// The picture slides in from x CUT_IN_START by CUT_IN_STEP a frame and
// rests with its bottom edge on CUT_IN_BOTTOM; from CUT_IN_FADE_FROM on it
// fades by CUT_IN_FADE a frame.
constexpr int CUT_IN_START = -360, CUT_IN_STEP = 40, CUT_IN_BOTTOM = 390;
// The opacity is 240 on frame 20, 16 on frame 34 and 0 on frame 35; later frames give negative
// values.
constexpr int CUT_IN_FADE_FROM = 20, CUT_IN_FADE = 16;
// The title comes to rest on frame 10, one frame after the picture, which reaches x 0 on frame 9.
constexpr int TITLE_START = -180, TITLE_STEP = 20, TITLE_REST_X = 20, TITLE_Y = 80;

const SpellShow* FindSpellShow(int partner) {
    for (const SpellShow& s : SPELL_SHOWS)
        if (s.partner == partner) return &s;
    // No row for this partner is a normal result, and the caller has to test for it.
    return nullptr;
}

// ---- the star sparkle ------------------------------------------------------
constexpr const char* STAR_PICTURE = ".\\Graphic\\Effect-Star.png";
constexpr const char* POWER_UP_SOUND = ".\\SE\\PowerUp.wav";
constexpr int STAR_FRAMES = 40, AFTER_STAR_FRAMES = 30;
// After 39 steps the scale is 0.06, so the star is almost gone on its last frame without ever
// turning negative.
constexpr double STAR_FIRST_SCALE = 2.4, STAR_SHRINK = 0.06;
// Twelve degrees a frame, which makes one and a third turns over the 40 frames.
constexpr double STAR_TURN = std::numbers::pi / 15;

// ---- the spark charge ------------------------------------------------------
constexpr const char* SPARK_PICTURE = ".\\Graphic\\Sorrel-SparkCharge.png";
constexpr const char* CHARGE_POSE = ".\\Graphic\\Sorrel-S1.png";
constexpr const char* CHARGE_POSE_DIMMED = ".\\Graphic\\Sorrel-S2.png";
constexpr const char* SPARK_CHARGE_SOUND = ".\\SE\\SparkCharge.mp3";
// One spark is there from the start and fourteen join on frames 3 to 42, which adds up to exactly
// this number.
constexpr int SPARK_COUNT = 15;
constexpr int SPARK_FRAMES = 55;
// The sparks start on a fan SPARK_RADIUS from a spot SPARK_SPOT_DX right
// and SPARK_SPOT_DY below the partner and fly SPARK_SPEED a frame toward it.
constexpr int SPARK_ANGLE_SPREAD = 120, SPARK_ANGLE_LOWEST = -60;   // degrees
constexpr double SPARK_RADIUS = 80, SPARK_SPOT_DX = 77, SPARK_SPOT_DY = 12, SPARK_SPEED = 8;
// Shrinking by 0.15 brings 1.5 to nothing in ten frames, the same time a spark needs to cover the
// radius of 80 at speed 8. It vanishes as it arrives, so these values should change together.
constexpr double SPARK_SCALE = 1.5, SPARK_SHRINK = 0.15;
// One more spark joins on every SPARK_JOIN_EVERY-th frame up to frame
// SPARK_LAST_JOIN.
constexpr int SPARK_JOIN_EVERY = 3, SPARK_LAST_JOIN = 44;

struct Spark {
    int x = 0, y = 0;
    double angle = 0;   // radians
    double scale = SPARK_SCALE;
};

void DrawCentred(double x, double y, int picture) { DrawImageRotated(x, y, 1.0, 0.0, picture, 1, 0); }

}  // namespace

uint8_t ChoosePartnerTarget(TargetType type, const char* prompt) {
    const uint8_t slot = SelectTarget(type, prompt);
    if (slot == NO_TARGET) gBattlePhase = BATTLE_PHASE_PARTNER;
    return slot;
}

void PayPartnerSkill(double spirit, int gaugePoints) {
    PlayerState& p = gPlayerState;
    // The balance is not checked here, so the caller must know that the cost can be met. With the
    // discount, a skill of 1.5 takes 1.5 and returns 0.5, for a net cost of 1.
    p.spiritPower -= spirit;
    if (gBadgeFlags[BADGE_FLAG_PARTNER_DISCOUNT]) p.spiritPower += PARTNER_SPIRIT_DISCOUNT;
    for (int point = 0; point < gaugePoints; ++point) {
        // The whole part of the gauge is the number of cards held, worked out again for each point
        // because the last one lowered it. A gauge of 2.5 means two cards; below 1 no card moves
        // and the gauge just drops to 0.
        const int n = std::clamp(static_cast<int>(p.cardGauge), 0, static_cast<int>(CARD_GAUGE_MAX));
        // The hand counts from slot 1. With three cards, the second and third move to slots 1 and
        // 2 and slot 3 is then emptied; going upward keeps a card from being overwritten before it
        // is copied.
        for (int slot = 1; slot < n; ++slot) p.hand[slot] = p.hand[slot + 1];
        if (n >= 1) p.hand[n] = 0;
        p.cardGauge = std::max(0.0, p.cardGauge - 1);
    }
}

void DamageEnemiesByTotals(const int16_t totals[ENEMY_SLOT_COUNT]) {
    // Slots with a total of 0 are passed on too, so DamageEnemy is called for every slot in use.
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot)
        DamageEnemy(slot, std::max<int16_t>(totals[slot], 0));
}

void HandOverPartnerTurn() {
    // The places are swapped back before the turn is passed on, so the next side starts from the
    // normal order.
    SwapActionOrder(false);
    HandOverAfterPartner();
}

void FinishPartnerSkill(std::initializer_list<int> pictures, bool stopEffect) {
    // The handles are dead after this call, so a caller must not draw with them or release them
    // again.
    for (int picture : pictures)
        if (picture > 0) ReleaseHandle(picture);
    if (stopEffect) StopSoundFile();
    HandOverPartnerTurn();
}

void ShowPartnerSpellCutIn(int8_t partner) {
    const SpellShow* show = FindSpellShow(partner);
    // Returning before anything is loaded means there is nothing to release on this path.
    if (show == nullptr) return;
    const int pose = LoadImageFile(show->posePicture);
    const int cutIn = LoadImageFile(show->cutInPicture);
    const std::string title = show->title;
    int w = 0, h = 0;
    GetImageSize(cutIn, &w, &h);
    PlaySoundFile(SPELL_SOUND);

    RunTimedLoop(CUT_IN_FRAMES, [&](int f) {
        DrawDimmedBattleBackground();
        DrawPlayerSprite(0);
        DrawEnemies();
        DrawCentred(gPartnerX, gPartnerY, pose);
        DrawBattleOverlay();
        // The blend mode clamps the opacity, which runs below 0 at the end.
        if (f >= CUT_IN_FADE_FROM) SetBlendMode(BLEND_ALPHA, 256 - CUT_IN_FADE * (f - (CUT_IN_FADE_FROM - 1)));
        // Placing the top edge by the picture's own height keeps the bottom edge at 390 for
        // cut-ins of different sizes.
        DrawImage(std::min(CUT_IN_START + CUT_IN_STEP * f, 0), CUT_IN_BOTTOM - h, cutIn, 1);
        // Reset inside the frame, so the title stays at full strength while the picture fades and
        // the next frame's background is not blended.
        SetBlendMode(BLEND_OPAQUE, 255);
        DrawTextWithFont(std::min(TITLE_START + TITLE_STEP * f, TITLE_REST_X), TITLE_Y, title.c_str(),
                         MakeColor(150, 150, 255), gView.spellFont);
    });
    ReleaseHandle(pose);
    ReleaseHandle(cutIn);
}

void ShowPowerUpSparkle(int picture) {
    gBattlePhase = BATTLE_PHASE_ACTING;
    const int star = LoadImageFile(STAR_PICTURE);
    PlaySoundFile(POWER_UP_SOUND);
    // The partner's picture belongs to the caller and is not released here; only the star loaded
    // above is.
    const auto drawScene = [picture] {
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawCentred(gPartnerX, gPartnerY, picture);
        DrawEnemies();
    };
    RunTimedLoop(STAR_FRAMES, [&](int f) {
        drawScene();
        DrawImageRotated(gPartnerX, gPartnerY, STAR_FIRST_SCALE - STAR_SHRINK * f, (f + 1) * STAR_TURN, star, 1, 0);
    });
    RunTimedLoop(AFTER_STAR_FRAMES, [&](int) { drawScene(); });
    ReleaseHandle(star);
}

void ShowSparkCharge(uint8_t dimmed) {
    const PlayerState& p = gPlayerState;
    const int sparkPicture = LoadImageFile(SPARK_PICTURE);
    const int pose = LoadImageFile(CHARGE_POSE);
    const int dimmedPose = LoadImageFile(CHARGE_POSE_DIMMED);

    Spark sparks[SPARK_COUNT];
    for (Spark& s : sparks) {
        // A roll of 0 to 120 becomes an angle from -60 to 60 degrees, so the sparks start to the
        // right of the spot and fly in leftward.
        s.angle = (RandomUpTo(SPARK_ANGLE_SPREAD) + SPARK_ANGLE_LOWEST) * std::numbers::pi / 180.0;
        s.x = Trunc(std::cos(s.angle) * SPARK_RADIUS + gPartnerX + SPARK_SPOT_DX);
        s.y = Trunc(std::sin(s.angle) * SPARK_RADIUS + gPartnerY + SPARK_SPOT_DY);
    }
    PlaySoundFile(SPARK_CHARGE_SOUND);

    int active = 1;
    RunTimedLoop(SPARK_FRAMES, [&](int i) {
        if (dimmed) DrawDimmedBattleBackground();
        else DrawBattleBackground();
        DrawPlayerSprite(p.battlePose);
        DrawEnemies();
        DrawCentred(gPartnerX, gPartnerY, dimmed ? dimmedPose : pose);
        // Every spark got its place beforehand, but only the first ones in the array, up to the
        // active count, are drawn and moved. The others wait at their starting points at full
        // size.
        for (int k = 0; k < active; ++k) {
            Spark& s = sparks[k];
            DrawImageRotated(s.x, s.y, s.scale, s.angle, sparkPicture, 1, 0);
            // Subtracting the direction it was placed along moves the spark back toward the spot.
            // The position is cut to whole pixels each frame, so the path is approximate.
            s.x = Trunc(s.x - std::cos(s.angle) * SPARK_SPEED);
            s.y = Trunc(s.y - std::sin(s.angle) * SPARK_SPEED);
            s.scale = std::max(0.0, s.scale - SPARK_SHRINK);
        }
        // Raised after the drawing, so a spark that joins on frame 3 is first seen on frame 4. The
        // last joins on frame 42 and has shrunk away before the 55 frames end.
        if (i >= 1 && i <= SPARK_LAST_JOIN && i % SPARK_JOIN_EVERY == 0) active = std::min(active + 1, SPARK_COUNT);
    });
    ReleaseHandle(sparkPicture);
    ReleaseHandle(pose);
    ReleaseHandle(dimmedPose);
}

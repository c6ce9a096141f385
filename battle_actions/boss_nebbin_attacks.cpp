// Nebbin's two attacks: the warp, in which she flashes her blade, vanishes,
// opens a gate under the player and lifts him into a spinning cut that
// breaks his armour; and the gravestone she drops on the partner.  Her
// spells and her eyes are in boss_nebbin.cpp.
//
// Every loop pumps the window and ends when it closes; the pictures an
// attack loads are released on every way out of it.
#include <algorithm>
#include <cstdint>
#include <numbers>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/statuses.h"
#include "battle_actions/boss_attacks.h"
#include "battle_actions/boss_rolls.h"
#include "battle_actions/boss_toolkit.h"
#include "battle_actions/enemy_script_frames.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

constexpr int NEBBIN_FIRST_FORM_KIND = 36;

EnemySlot* ActingSlot() { return gActingEnemy < ENEMY_SLOT_COUNT ? &gEnemies[gActingEnemy] : nullptr; }

bool HpAbove(const EnemySlot& e, double share) { return e.hp > share * e.maxHp; }

// ---------------------------------------------------------------------------
// The warp
// ---------------------------------------------------------------------------
constexpr double WARP_HP_SHARE = 0.7;
constexpr double WARP_HP_SHARE_FIRST_FORM = 0.6;
// The attack comes when a draw of 0..ATTACK_ROLL is at most ATTACK_UP_TO
// (the gravestone uses the same odds).
constexpr int ATTACK_ROLL = 9;
constexpr int ATTACK_UP_TO = 3;
constexpr int WARP_DRAW_FRAMES = 60;
constexpr int WARP_FLASH_FRAMES = 5;
// The flash opens by this share of its half height a frame.
constexpr double WARP_FLASH_OPENING = 0.4;
constexpr int WARP_VANISH_FRAMES = 30;
constexpr double WARP_VANISH_STEP = 0.1;
constexpr int WARP_GATE_FRAMES = 30;
constexpr double WARP_GATE_STEP = 0.07;
constexpr double WARP_GATE_X = 160;
constexpr double WARP_GATE_Y = 360;
constexpr int WARP_CUT_FRAMES = 60;
constexpr int WARP_TICK_EVERY = 15;
constexpr int WARP_TICK = 3;
constexpr int WARP_TICK_HALVED = 1;
// The purple field: a draw of 0..WARP_MISS_ROLL below WARP_MISS_BELOW
// makes every tick miss.
constexpr int WARP_MISS_ROLL = 3;
constexpr int WARP_MISS_BELOW = 2;
constexpr float WARP_RISE = 10;
constexpr double WARP_SPIN_STEP = std::numbers::pi / 5;
constexpr double WARP_SECOND_BLADE = std::numbers::pi / 4;
constexpr int WARP_FALL_FRAMES = 60;
constexpr double WARP_FALL_VY = -10;
constexpr double WARP_BOUNCE_VY = -6;
constexpr int WARP_RETURN_FRAMES = 20;
// Where the cut's number bubble and number stand: the player's usual
// number at x 140, whatever the victim's x.
constexpr int WARP_BUBBLE_X = 100;
constexpr int WARP_NUMBER_X = 127;
constexpr int WARP_BUBBLE_ABOVE = 50;
constexpr int WARP_NUMBER_ABOVE = 40;
constexpr int8_t ARMOUR_BREAK_TURNS = 3;

// ---------------------------------------------------------------------------
// The gravestone
// ---------------------------------------------------------------------------
constexpr double GRAVE_HP_SHARE_FIRST_FORM = 0.8;
constexpr int GRAVE_POSE_FRAMES = 20;
constexpr int GRAVE_FALL_FRAMES = 40;
constexpr double GRAVE_X = 60;
constexpr double GRAVE_START_Y = -480;
constexpr double GRAVE_FALL_STEP = 20;
constexpr double GRAVE_LANDED_Y = GRAVE_START_Y + GRAVE_FALL_STEP * (GRAVE_FALL_FRAMES - 1);
constexpr int GRAVE_AFTERMATH_FRAMES = 30;
// Past the substitute the stone hits the player this hard; the partner it
// hits for GRAVE_ON_PARTNER less its charges.
constexpr int GRAVE_ON_PLAYER = 7;
constexpr int GRAVE_ON_PARTNER = 4;

// ---------------------------------------------------------------------------
// The warp
// ---------------------------------------------------------------------------
// `picture` squeezed to `widthShare` of its width, or `heightShare` of its
// height, about (x, y); smoothed when asked.
void DrawSqueezed(int picture, double x, double y, double widthShare, double heightShare, bool smooth) {
    if (picture <= 0) return;
    int w = 0, h = 0;
    GetImageSize(picture, &w, &h);
    const double hw = w * widthShare / 2, hh = h * heightShare / 2;
    if (smooth) SetTextureFilter(FILTER_BILINEAR);
    DrawImageQuad(x - hw, y - hh, x + hw, y - hh, x + hw, y + hh, x - hw, y + hh, picture, 1);
    if (smooth) SetTextureFilter(FILTER_NEAREST);
}

struct Warp {
    int slot = 0;
    bool onPartner = false;      // the substitute stands in for the player
    int flash = 0, gate = 0, warp = 0, blade = 0;
    double damage = 0;
    bool missed = false;

    double VictimY() const { return onPartner ? gPartnerY : gPlayerState.y; }
    void MoveVictimY(double dy) const {
        if (onPartner) {
            gPartnerY = static_cast<float>(gPartnerY + dy);
        } else {
            gPlayerState.y += dy;
        }
    }
    double VictimHomeY() const { return onPartner ? gPartnerHomeY : gPlayerState.homeY; }

    // The victim hurt, the other standing.
    static void DrawVictims(int16_t pose) { DrawPlayerAndPartner(pose, true); }

    // Every slot but hers.
    void DrawOthers() const {
        for (int i = 0; i < EnemySlotsInUse(); ++i)
            if (i != slot) DrawEnemy(i, 0);
    }

    // The cut's damage in the player's number bubble, over the victim.
    void DrawCutNumber() const {
        int w = 0, h = 0;
        GetImageSize(FirstPicture(gView.playerFrames[PLAYER_FRAMES_DAMAGE]), &w, &h);
        const double y = VictimY();
        DrawImage(WARP_BUBBLE_X - w / 2, Trunc(y - h / 2 - WARP_BUBBLE_ABOVE), gView.numberBubble, 1);
        const int width = MeasureFormattedTextWithFont(gView.numberFont, "%.0f", damage);
        DrawFormattedTextWithFont(WARP_NUMBER_X - width / 2 - w / 2, Trunc(y - h / 2 - WARP_NUMBER_ABOVE),
                                  MakeColor(255, 0, 0), gView.numberFont, "%.0f", damage);
    }

    // The cut: she rises out of the gate with the victim, her blade
    // spinning, the ticks counting up.
    bool Cut(EnemySlot& e) {
        const int tick = PlayerHasStatus(STATUS_HALF_DAMAGE) ? WARP_TICK_HALVED : WARP_TICK;
        const FrameList& rising = EnemyEffectFrames(NEBBIN_FIRST_FORM_KIND, EFFECT_ATTACK);
        double angle = 0;
        return RunTimedLoop(WARP_CUT_FRAMES, [&](int i) {
            if (i % WARP_TICK_EVERY == 0) {
                PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
                PlaySoundFile(".\\SE\\BrisaA.wav");
                if (!missed) damage += tick;
            }
            e.y -= WARP_RISE;
            MoveVictimY(-WARP_RISE);
            DrawBattleBackground();
            DrawVictims(ACTION_POSE_HURT);
            DrawOthers();
            DrawPictureAt(gate, WARP_GATE_X, WARP_GATE_Y);
            DrawPictureAt(FirstPicture(rising), e.x, e.y);
            if (blade > 0) {
                DrawImageRotated(e.x, e.y, 1.0, angle, blade, 1, 0);
                DrawImageRotated(e.x, e.y, 1.0, angle + WARP_SECOND_BLADE, blade, 1, 0);
            }
            DrawBattleOverlay();
            angle += WARP_SPIN_STEP;
            if (damage > 0) DrawCutNumber();
        });
    }

    // The victim falls back home and bounces once.
    bool Fall() {
        double vy = WARP_FALL_VY;
        int landings = 0;
        return RunTimedLoop(WARP_FALL_FRAMES, [&](int) {
            if (landings < 2) {
                MoveVictimY(vy);
                vy += 1;
                if (VictimY() >= VictimHomeY()) {
                    MoveVictimY(VictimHomeY() - VictimY());
                    ++landings;
                    vy = WARP_BOUNCE_VY;
                }
            }
            DrawBattleBackground();
            DrawEnemies();
            DrawVictims(ACTION_POSE_HURT);
            DrawBattleOverlay();
        });
    }

    // The pillar, or (behind the substitute) nothing, takes the cut.
    void TakeDamage() const {
        if (gPillarUp || gSubstitute) {
            gPillarDurability = static_cast<int>(gPillarDurability - damage);
            if (gPillarDurability <= 0) gPillarUp = 0;
        } else {
            PlayerState& p = gPlayerState;
            p.hp = std::max(0, static_cast<int>(p.hp - damage));
        }
    }
};

void PutPartyHome() {
    PlayerState& p = gPlayerState;
    p.x = p.homeX;
    p.y = p.homeY;
    gPartnerX = gPartnerHomeX;
    gPartnerY = gPartnerHomeY;
}

}  // namespace

// ---------------------------------------------------------------------------
// The warp
// ---------------------------------------------------------------------------
int NebbinWarpAttack() {
    EnemySlot* nebbin = ActingSlot();
    if (!nebbin) return BOSS_ACTION_DECLINED;
    const double share = nebbin->kind == NEBBIN_FIRST_FORM_KIND ? WARP_HP_SHARE_FIRST_FORM : WARP_HP_SHARE;
    if (HpAbove(*nebbin, share) || PlayerHasStatus(STATUS_ARMOUR_BREAK) ||
        ChooseByRoll(ATTACK_ROLL, {{"NebbinWarpAttack", DrawsBelow(ATTACK_UP_TO + 1)}}) == ROLL_NO_WAY)
        return BOSS_ACTION_DECLINED;
    EnemySlot& e = *nebbin;
    ActionPictures pictures, flashPicture;
    Warp warp;
    warp.slot = gActingEnemy;
    warp.onPartner = gSubstitute != 0;
    const int drawing = pictures.Load(".\\Graphic\\Nebbin-Sengun1.png");
    const int striking = pictures.Load(".\\Graphic\\Nebbin-Sengun2.png");
    warp.flash = flashPicture.Load(".\\Graphic\\Nebbin-Parin.png");
    warp.warp = pictures.Load(".\\Graphic\\Nebbin-Warp2.png");
    warp.gate = pictures.Load(".\\Graphic\\Nebbin-Gate.png");

    // She draws her blade, and it flashes across the player.
    PlaySoundFile(".\\SE\\Sasen.wav");
    bool open = RunTimedLoop(WARP_DRAW_FRAMES, [&](int) {
        DrawBattleBackground();
        DrawPlayerAndPartner(ACTION_POSE_STAND);
        DrawEnemiesWithPicture(warp.slot, drawing);
        DrawBattleOverlay();
    });
    if (open) {
        PlaySoundFile(".\\SE\\Parin.wav");
        int fw = 0, fh = 0;
        if (warp.flash > 0) GetImageSize(warp.flash, &fw, &fh);
        const double y = gPlayerState.y;
        open = RunTimedLoop(WARP_FLASH_FRAMES, [&](int j) {
            DrawBattleBackground();
            Warp::DrawVictims(ACTION_POSE_HURT);
            DrawEnemiesWithPicture(warp.slot, striking);
            const double c = fh / 2 * j * WARP_FLASH_OPENING;
            if (warp.flash > 0) DrawImageQuad(0, y - c, fw, y - c, fw, y + c, 0, y + c, warp.flash, 1);
        });
    }
    flashPicture.ReleaseAll();
    warp.flash = 0;
    warp.blade = pictures.Load(".\\Graphic\\Nebbin-Sengun.png");

    // She vanishes into the warp, and the gate opens under the player.
    double f = 1;
    if (open) {
        PlaySoundFile(".\\SE\\Nebbin-Warp.wav");
        open = RunTimedLoop(WARP_VANISH_FRAMES, [&](int) {
            DrawBattleBackground();
            Warp::DrawVictims(ACTION_POSE_HURT);
            warp.DrawOthers();
            DrawSqueezed(warp.warp, e.x, e.y, f, 1, true);
            f = std::max(0.0, f - WARP_VANISH_STEP);
        });
    }
    if (open) {
        f = 0;
        open = RunTimedLoop(WARP_GATE_FRAMES, [&](int) {
            DrawBattleBackground();
            Warp::DrawVictims(ACTION_POSE_HURT);
            warp.DrawOthers();
            DrawSqueezed(warp.gate, WARP_GATE_X, WARP_GATE_Y, 1, f, false);
            f = std::min(1.0, f + WARP_GATE_STEP);
        });
    }

    warp.missed = gPurpleField && RandomUpTo(WARP_MISS_ROLL) < WARP_MISS_BELOW;
    e.x = static_cast<float>(WARP_GATE_X);
    e.y = static_cast<float>(WARP_GATE_Y);
    if (open) open = warp.Cut(e);
    if (open) open = warp.Fall();

    // Everyone home; she comes back out of the warp.
    PutPartyHome();
    e.x = e.homeX;
    e.y = e.homeY;
    if (open) {
        f = 0;
        open = RunTimedLoop(WARP_RETURN_FRAMES, [&](int) {
            DrawBattleBackground();
            DrawPlayerAndPartner(ACTION_POSE_STAND);
            warp.DrawOthers();
            DrawSqueezed(warp.warp, e.x, e.y, f, 1, true);
            f = std::min(1.0, f + WARP_GATE_STEP);
        });
    }
    if (open) {
        warp.TakeDamage();
        if (warp.damage > 0) WaitMilliseconds(AFTER_HIT_PAUSE_MS);
    }
    ResetAfterAction(warp.slot);
    if (open && !warp.missed) {
        gPlayerState.defence = 0;
        ApplyPlayerStatus(0, STATUS_ARMOUR_BREAK, ARMOUR_BREAK_TURNS, 0);
    }
    return BOSS_ACTION_DONE;
}

// ---------------------------------------------------------------------------
// The gravestone
// ---------------------------------------------------------------------------
int NebbinGraveAttack() {
    EnemySlot* nebbin = ActingSlot();
    if (!nebbin) return BOSS_ACTION_DECLINED;
    if ((nebbin->kind == NEBBIN_FIRST_FORM_KIND && HpAbove(*nebbin, GRAVE_HP_SHARE_FIRST_FORM)) ||
        gPartnerKoTurns != 0 ||
        ChooseByRoll(ATTACK_ROLL, {{"NebbinGraveAttack", DrawsBelow(ATTACK_UP_TO + 1)}}) == ROLL_NO_WAY)
        return BOSS_ACTION_DECLINED;
    const int slot = gActingEnemy;
    ActionPictures pictures;
    const int stone = pictures.Load(".\\Graphic\\Nebbin-Grave.png");
    const int pose = pictures.Load(".\\Graphic\\Nebbin-Grave1.png");
    if (!RunTimedLoop(GRAVE_POSE_FRAMES, [&](int) {
            DrawBattleBackground();
            DrawPlayerAndPartner(ACTION_POSE_STAND);
            DrawEnemiesWithPicture(slot, pose);
            DrawBattleOverlay();
        }))
        return BOSS_ACTION_DONE;

    // The stone falls on the partner, or past the substitute on the player;
    // the one it falls on guards.
    PlaySoundFile(".\\SE\\Fall.wav");
    ActionHit hit;
    const WindowEnd end = RunGuardWindow(hit, GRAVE_FALL_FRAMES, [&](int f, int16_t guarding) {
        DrawBattleBackground();
        if (gSubstitute) {
            DrawPlayerSprite(guarding);
            DrawPartnerSprite(ACTION_POSE_STAND);
        } else {
            DrawPlayerSprite(ACTION_POSE_STAND);
            DrawPartnerSprite(guarding);
        }
        DrawEnemiesWithPicture(slot, pose);
        DrawPictureAt(stone, GRAVE_X, GRAVE_START_Y + GRAVE_FALL_STEP * f);
    });
    if (end != WindowEnd::Done) return BOSS_ACTION_DONE;

    PlaySoundFile(".\\SE\\Quake.wav");
    if (gSubstitute) {
        ApplyHitToPlayer(hit, static_cast<float>(GRAVE_ON_PLAYER - gPlayerState.defence - hit.guardState),
                         HIT_PAST_SUBSTITUTE);
    } else {
        ApplyHitToPartner(hit, static_cast<float>(GRAVE_ON_PARTNER - gChargeCount - hit.guardState));
    }

    AftermathLook look;
    look.damageShown = DamageShown::AtLeftEdge;
    const bool shown = RunAftermath(hit, GRAVE_AFTERMATH_FRAMES, look, [&](int) {
        DrawEnemiesWithPicture(slot, pose);
        DrawPictureAt(stone, GRAVE_X, GRAVE_LANDED_Y);
    });
    if (shown) PauseAfterHit(hit);
    ResetAfterAction(slot);
    return BOSS_ACTION_DONE;
}

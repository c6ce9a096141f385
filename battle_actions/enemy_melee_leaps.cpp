// The melee of the kinds that come at the player through the air: the
// standard leap and its variants, the high leaps, the dive from above, the
// hops, the swoop, the throws that fade out and reappear elsewhere.
//
// Every divisor that depends on where the enemy stands (a distance, a
// velocity, a wind-up) is checked, so that an enemy that starts on its
// target gets a still approach instead of an infinite or undefined one.
#include "battle_actions/enemy_melee_scripts.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "battle/battle_hud.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle_actions/enemy_script_frames.h"
#include "battle_actions/enemy_scripts.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* ESCAPE_SOUND = ".\\SE\\Escape.wav";
constexpr const char* HIGH_JUMP_SOUND = ".\\SE\\JumpE1.wav";
constexpr const char* JUMP_SOUND = ".\\SE\\Jump.wav";
constexpr const char* GRAZE_SOUND = ".\\SE\\Graze.wav";
constexpr const char* SLASH_SOUND = ".\\SE\\Slash.wav";
constexpr const char* SICKLE_SOUND = ".\\SE\\Kama-Swing.wav";
constexpr const char* KICK_SOUND = ".\\SE\\Kick.wav";
constexpr const char* WHOOSH_SOUND = ".\\SE\\BrisaA.wav";

constexpr int ATTACK_FRAME_0 = 0;
constexpr int ATTACK_FRAME_1 = 1;

// ---------------------------------------------------------------------------
// What the scripts share
// ---------------------------------------------------------------------------
bool InKindTable(int kind) { return kind >= 0 && kind < ENEMY_SCRIPT_KINDS; }

void SetAfterHit(int kind, float vx, float vy) {
    if (!InKindTable(kind)) return;
    gEnemyMotion.afterHitVx[kind] = vx;
    gEnemyMotion.afterHitVy[kind] = vy;
}

void SetAfterHitVx(int kind, float vx) {
    if (InKindTable(kind)) gEnemyMotion.afterHitVx[kind] = vx;
}

void PlayJumpSound() { PlaySoundHandle(gSoundBank.jumpSound, PLAY_BACKGROUND); }

// The slot loop of a pose with the acting enemy drawn by `drawActing`.
void DrawEnemiesWithActing(int slot, const std::function<void()>& drawActing) {
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        if (i == slot) {
            drawActing();
        } else {
            DrawEnemy(i, 0);
        }
    }
}

// One drawing of the acting enemy at an alpha (clamped by the platform),
// opaque again afterwards.
void DrawFaded(int alpha, const std::function<void()>& draw) {
    SetBlendMode(BLEND_ALPHA, alpha);
    draw();
    SetBlendMode(BLEND_OPAQUE, 255);
}

// The way home after a contact near the player: x steps by vx but never
// past home x.
void StepTowardHome(EnemySlot& e) {
    e.x += e.vx;
    if ((e.vx > 0 && e.x > e.homeX) || (e.vx < 0 && e.x < e.homeX)) e.x = e.homeX;
}

constexpr int FADE_FRAMES = 40;
constexpr int FADE_OUT_FRAMES = 20;
constexpr int FADE_ALPHA_FULL = 260;   // a little past opaque, so frame 0 is whole
constexpr int FADE_ALPHA_STEP = 13;

// The fade of the kinds that vanish and reappear: 20 frames fading out
// where the enemy stands, then 20 frames fading in at (x, y) in its first
// attack frame.  `beforeOverlay(frame)` runs after the enemies are drawn.
// False when the window was closed.
bool FadeOutAndInAt(uint8_t slot, float x, float y, const std::function<void(int)>& beforeOverlay = {}) {
    EnemySlot& e = gEnemies[slot];
    return RunTimedLoop(FADE_FRAMES, [&](int f) {
        const bool out = f < FADE_OUT_FRAMES;
        if (!out) {
            e.x = x;
            e.y = y;
        }
        DrawBattleScenery();
        DrawEnemiesWithActing(slot, [&] {
            if (out) {
                DrawFaded(FADE_ALPHA_FULL - FADE_ALPHA_STEP * f, [&] { DrawEnemy(slot, 0); });
            } else {
                DrawFaded(FADE_ALPHA_STEP * f - FADE_ALPHA_FULL,
                          [&] { DrawEnemyEffectFrame(slot, EFFECT_ATTACK, ATTACK_FRAME_0); });
            }
        });
        if (beforeOverlay) beforeOverlay(f);
        DrawBattleOverlay();
    });
}

// The throws of kinds 44 and 48: the fall that brings the enemy from 200 px
// above its home line down to y 330 over its wind-up.  No wind-up, no fall.
constexpr double THROW_LANDING_Y = 330;
constexpr double THROW_HEIGHT = 200;

float ThrowGravity(const EnemySlot& e) {
    const double w = e.windupFrames;
    if (w == 0) return 0;
    return static_cast<float>((THROW_LANDING_Y - (e.homeY - THROW_HEIGHT)) * 2 / (w * w));
}

// ---------------------------------------------------------------------------
// The leaps from the ground: walk in, pause, jump.
// ---------------------------------------------------------------------------
constexpr int LEAP_PAUSE_MS = 300;
constexpr float LEAP_GRAVITY = 1;

struct Leap {
    float fromX;
    bool overlay;   // the walk frames draw the overlay
    float vx, vy;
    int16_t windup, follow;
};
constexpr Leap STANDARD_LEAP{200, false, -2, -15, 28, 20};
constexpr Leap OVERLAID_LEAP{200, true, -2, -15, 28, 20};   // kind 19
constexpr Leap LONG_LEAP{300, false, -4, -10, 38, 6};       // kind 4

void LeapFromTheGround(uint8_t slot, const Leap& leap) {
    EnemySlot& e = gEnemies[slot];
    if (!WalkEnemyTo(e, leap.fromX, leap.overlay)) return;
    WaitMilliseconds(LEAP_PAUSE_MS);
    PlayJumpSound();
    e.vx = leap.vx;
    e.vy = leap.vy;
    e.windupFrames = leap.windup;
    e.followFrames = leap.follow;
}

// Kind 4 floats down at half the gravity.
constexpr float LONG_LEAP_GRAVITY = 0.5f;

void FallFloored(EnemySlot& e, float gravity) {
    e.x += e.vx;
    e.y += e.vy;
    FloorEnemy(e);
    e.vy += gravity;
}

// ---------------------------------------------------------------------------
// The high leaps of kinds 8 and 17: from where they stand, 28 frames up and
// down onto the aim point.
// ---------------------------------------------------------------------------
constexpr int HIGH_LEAP_FRAMES = 28;
constexpr float HIGH_LEAP_VY = -30;
constexpr float HIGH_LEAP_GRAVITY = 2;
constexpr int HOPPER_SHAKE_FRAMES = 40;
constexpr int16_t HOPPER_FOLLOW_FRAMES = 86;
constexpr int16_t JUMPER_FOLLOW_FRAMES = 28;
constexpr float JUMPER_AFTER_HIT_VX = 0, JUMPER_AFTER_HIT_VY = -24;

// Kind 8 sits on the player for 30 frames, then floats back home.
constexpr int HOPPER_SIT_FRAMES = 30;
constexpr double HOPPER_RETURN_FRAMES = 55;
constexpr float HOPPER_RETURN_GRAVITY = 0.5f;
// The follow-through's own counter, from 0 over each follow-through.
int gHopperFollowFrame = 0;

float HighLeapVx(const EnemySlot& e) { return static_cast<float>((ENEMY_AIM_X - e.x) / HIGH_LEAP_FRAMES); }

// ---------------------------------------------------------------------------
// Kind 9's dive: vanish, reappear 60 px higher, dive at the player.
// ---------------------------------------------------------------------------
constexpr float DIVE_RISE = 60;
constexpr float DIVE_VX = -20;
constexpr double DIVE_TO_X = 150;
constexpr int16_t DIVE_FOLLOW_FRAMES = 10;

// ---------------------------------------------------------------------------
// Kinds 16 and 21: bounce up to the player, then strike where they stand.
// ---------------------------------------------------------------------------
constexpr double HOP_PAST_PLAYER = 40;
constexpr int HOP_FRAMES = 40;
constexpr float HOP_VY = -6;
constexpr float HOP_GRAVITY = 1;
constexpr float HOP_BOUNCE_VY = 6;   // falling faster than this bounces
constexpr int HOP_REST_FRAMES = 30;
constexpr int16_t HOP_WINDUP_FRAMES = 15;
constexpr int16_t HOP_FOLLOW_FRAMES = 30;

// ---------------------------------------------------------------------------
// Kinds 40, 41, 42, 46: a straight swoop at a point 40 px right of the
// player.
// ---------------------------------------------------------------------------
constexpr int SWOOP_POSE_FRAMES = 20;
constexpr double SWOOP_TO_X = 180;
constexpr double SWOOP_SPEED = 16;
constexpr int16_t SWOOP_FOLLOW_FRAMES = 30;

// ---------------------------------------------------------------------------
// Kind 44: vanish, reappear far right and high up, fly in on an arc.
// ---------------------------------------------------------------------------
constexpr float ARC_FROM_X = 800;
constexpr double ARC_TO_X = 170;
constexpr int16_t ARC_WINDUP_FRAMES = 20;
constexpr int16_t ARC_FOLLOW_FRAMES = 50;
constexpr double ARC_EXTRA_VX = -10;
constexpr float ARC_VX_GAIN = 1;   // the arc slows down each frame
constexpr int ARC_FOLLOW_FLIGHT = 20;   // follow-through frames still flying
constexpr double ARC_TILT_DEGREES = 30;
constexpr int ARC_FADE_IN_STEP = 9;
constexpr int ARC_FADE_IN_FROM = 180;

// The angle of a velocity as atan(vy / vx), its limit when vx is 0.
double SlopeAngle(double vx, double vy) {
    if (vx != 0) return std::atan(vy / vx);
    if (vy == 0) return 0;
    return vy > 0 ? ENEMY_SCRIPT_PI / 2 : -ENEMY_SCRIPT_PI / 2;
}

void ArcStep(EnemySlot& e) {
    e.x += e.vx;
    e.y += e.vy;
    e.vy += ThrowGravity(e);
    e.vx += ARC_VX_GAIN;
}

// The first attack frame turned along the flight.
void DrawArcingEnemy(int slot) {
    const EnemySlot& e = gEnemies[slot];
    const double angle = SlopeAngle(e.vx, e.vy) + DegreesToRadians(ARC_TILT_DEGREES);
    DrawImageRotated(Trunc(e.x), Trunc(e.y), 1.0, angle, FirstPicture(EnemyEffectFrames(e.kind, EFFECT_ATTACK)), 1,
                     0);
}

// ---------------------------------------------------------------------------
// Kind 45 (and the countered motion of 50 and 55): a leap to x 200.
// ---------------------------------------------------------------------------
constexpr int POUNCE_POSE_FRAMES = 20;
constexpr double POUNCE_TO_X = 200;
constexpr int POUNCE_FRAMES = 31;
constexpr float POUNCE_VY = -24;
constexpr float POUNCE_GRAVITY = 1.6f;
constexpr int16_t POUNCE_FOLLOW_FRAMES = 60;

// ---------------------------------------------------------------------------
// Kind 47: a throw of itself at the player that keeps its speed through the
// contact.
// ---------------------------------------------------------------------------
constexpr int HURL_POSE_FRAMES = 30;
constexpr int HURL_FRAMES = 20;
constexpr double HURL_DROP_SCALE = 28;
constexpr double HURL_VY_BASE = 10;
constexpr float HURL_LIFT = 1;   // vy falls by this each frame
constexpr int HURL_FOLLOW_FLIGHT = 4;
constexpr int16_t HURL_FOLLOW_FRAMES = 40;

// ---------------------------------------------------------------------------
// Kinds 48, 49, 53, ...: vanish, reappear at (200, 180), hold, drop on the
// player.
// ---------------------------------------------------------------------------
constexpr float DROP_FROM_X = 200, DROP_FROM_Y = 180;
constexpr int DROP_KICK_FRAME = 20;
constexpr float DROP_VX = -10, DROP_VY = 20;
constexpr int16_t DROP_WINDUP_FRAMES = 20;
constexpr int16_t DROP_FOLLOW_FRAMES = 50;
constexpr int DROP_HOLD_FRAMES = 14;   // approach frames before it moves
constexpr int DROP_FOLLOW_FLIGHT = 3;
constexpr int DROP_VANISH_END = 30;    // follow-through frames fading out
constexpr int DROP_FADE_OUT_FROM = 290, DROP_FADE_OUT_STEP = 10;
constexpr int DROP_FADE_IN_STEP = 13, DROP_FADE_IN_FROM = 390;
constexpr float DROP_VX_GAIN = 1;

}  // namespace

// ---------------------------------------------------------------------------
// The standard leap (kinds 0, 5, 22, 27, 43, 59, 60) and kind 19's
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind0(uint8_t slot) { LeapFromTheGround(slot, STANDARD_LEAP); }

void EnemyMeleePrepareKind19(uint8_t slot) {
    LeapFromTheGround(slot, OVERLAID_LEAP);
    SetAfterHit(gEnemies[slot].kind, 4, -7);
}

// The leap is not floored: the contact comes while the enemy is still up.
void EnemyMeleeApproachKind0(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    e.x += e.vx;
    e.y += e.vy;
    e.vy += LEAP_GRAVITY;
    DrawEnemies();
}

void EnemyMeleeFollowKind0(uint8_t slot) {
    FallFloored(gEnemies[slot], LEAP_GRAVITY);
    DrawEnemies();
}

// ---------------------------------------------------------------------------
// Kind 4: the long, slow leap
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind4(uint8_t slot) { LeapFromTheGround(slot, LONG_LEAP); }

void EnemyMeleeApproachKind4(uint8_t slot) {
    FallFloored(gEnemies[slot], LONG_LEAP_GRAVITY);
    DrawEnemiesInPose(slot, EFFECT_ATTACK, ATTACK_FRAME_0);
}

void EnemyMeleeFollowKind4(uint8_t slot) {
    FallFloored(gEnemies[slot], LONG_LEAP_GRAVITY);
    DrawEnemiesInPose(slot, EFFECT_ATTACK, ATTACK_FRAME_1);
}

// ---------------------------------------------------------------------------
// Kind 8: shakes, leaps high onto the player, sits, floats home
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind8(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    gHopperFollowFrame = 0;
    if (!RunPoseFrames(slot, HOPPER_SHAKE_FRAMES, EFFECT_ATTACK, ATTACK_FRAME_0, true,
                       [&](int f) { ShakeStep(e.x, f); }))
        return;
    PlaySoundFile(HIGH_JUMP_SOUND);
    e.vx = HighLeapVx(e);
    e.vy = HIGH_LEAP_VY;
    e.windupFrames = HIGH_LEAP_FRAMES;
    e.followFrames = HOPPER_FOLLOW_FRAMES;
}

void EnemyMeleeApproachKind8(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    e.x += e.vx;
    e.y += e.vy;
    e.vy += HIGH_LEAP_GRAVITY;
    FloorEnemy(e);
    DrawEnemiesInPose(slot, EFFECT_ATTACK, e.vy > 0 ? ATTACK_FRAME_1 : ATTACK_FRAME_0);
}

void EnemyMeleeFollowKind8(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    const int c = gHopperFollowFrame++;
    const bool sitting = c < HOPPER_SIT_FRAMES;
    if (!sitting) {
        e.vx = static_cast<float>((e.homeX - ENEMY_AIM_X) / HOPPER_RETURN_FRAMES);
        StepTowardHome(e);
        e.y += e.vy;
        FloorEnemy(e);
        e.vy += HOPPER_RETURN_GRAVITY;
    }
    DrawEnemiesInPose(slot, EFFECT_ATTACK, sitting || e.vy > 0 ? ATTACK_FRAME_1 : ATTACK_FRAME_0);
}

// ---------------------------------------------------------------------------
// Kind 9: the dive
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind9(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    if (!FadeOutAndInAt(slot, e.x, e.homeY - DIVE_RISE)) return;
    PlaySoundFile(ESCAPE_SOUND);
    const int windup = Trunc((DIVE_TO_X - e.x) / DIVE_VX);
    e.vx = DIVE_VX;
    // Starting within a step of x 150 there is no dive to spread the drop over.
    e.vy = windup != 0 ? static_cast<float>((gPlayerState.y - e.y) / windup) : 0;
    e.windupFrames = static_cast<int16_t>(windup);
    e.followFrames = DIVE_FOLLOW_FRAMES;
}

// Kinds 9, 40, 41, 42, 46: a straight flight, not floored.
void EnemyMeleeApproachKind9(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    e.x += e.vx;
    e.y += e.vy;
    DrawEnemiesInPose(slot, EFFECT_ATTACK, ATTACK_FRAME_0);
}

// Kinds 9, 16, 21: hold the strike.
void EnemyMeleeFollowKind9(uint8_t slot) { DrawEnemiesInPose(slot, EFFECT_ATTACK, ATTACK_FRAME_0); }

// ---------------------------------------------------------------------------
// Kinds 16 and 21: the hops
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind16(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    e.vx = static_cast<float>((gPlayerState.x + HOP_PAST_PLAYER - e.x) / HOP_FRAMES);
    e.vy = HOP_VY;
    const bool open = RunPlainFrames(HOP_FRAMES, true, [&](int) {
        e.x += e.vx;
        e.y += e.vy;
        FloorEnemy(e);
        e.vy += HOP_GRAVITY;
        if (e.vy > HOP_BOUNCE_VY) {
            PlayJumpSound();
            e.vy = -e.vy;
        }
    });
    if (!open) return;
    e.y = e.homeY;
    if (!RunPlainFrames(HOP_REST_FRAMES, true, {})) return;
    e.vx = 0;
    e.vy = 0;
    e.windupFrames = HOP_WINDUP_FRAMES;
    e.followFrames = HOP_FOLLOW_FRAMES;
    SetAfterHitVx(e.kind, 0);
}

// It strikes where the hops left it.
void EnemyMeleeApproachKind16(uint8_t) { DrawEnemies(); }

// ---------------------------------------------------------------------------
// Kinds 17 and 20: the high leap without a wind-up
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind17(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    PlayJumpSound();
    e.vx = HighLeapVx(e);
    e.vy = HIGH_LEAP_VY;
    e.windupFrames = HIGH_LEAP_FRAMES;
    e.followFrames = JUMPER_FOLLOW_FRAMES;
    SetAfterHit(e.kind, JUMPER_AFTER_HIT_VX, JUMPER_AFTER_HIT_VY);
}

void EnemyMeleeApproachKind17(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    e.x += e.vx;
    e.y += e.vy;
    e.vy += HIGH_LEAP_GRAVITY;
    FloorEnemy(e);
    DrawEnemiesInPose(slot, EFFECT_ATTACK, ATTACK_FRAME_0);
}

// Bounces back up and home in as many frames as the leap took.
void EnemyMeleeFollowKind17(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    e.vx = static_cast<float>((e.homeX - ENEMY_AIM_X) / HIGH_LEAP_FRAMES);
    StepTowardHome(e);
    e.y += e.vy;
    FloorEnemy(e);
    e.vy += HIGH_LEAP_GRAVITY;
    DrawEnemiesInPose(slot, EFFECT_ATTACK, ATTACK_FRAME_0);
}

// ---------------------------------------------------------------------------
// Kinds 40, 41, 42, 46: the swoop
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind40(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    if (!RunPoseFrames(slot, SWOOP_POSE_FRAMES, EFFECT_ATTACK, ATTACK_FRAME_0, true)) return;
    PlaySoundFile(GRAZE_SOUND);
    // Aiming at 40 px right of the aim point is aiming from 40 px further left.
    double vx = 0, vy = 0;
    AimedFrom(e.x - (SWOOP_TO_X - ENEMY_AIM_X), e.y, SWOOP_SPEED, vx, vy);
    e.vx = static_cast<float>(vx);
    e.vy = static_cast<float>(vy);
    // Already at x 180 (straight above or below the point, or on it): the
    // swoop has no frames.
    e.windupFrames = static_cast<int16_t>(vx != 0 ? Trunc((SWOOP_TO_X - e.x) / vx) : 0);
    e.followFrames = SWOOP_FOLLOW_FRAMES;
    SetAfterHit(e.kind, 0, 0);
    gEnemyMotion.frame = 0;
}

void EnemyMeleeFollowKind40(uint8_t slot) {
    if (gEnemyMotion.frame == 0) PlaySoundFile(SLASH_SOUND);
    ++gEnemyMotion.frame;
    DrawEnemiesInPose(slot, EFFECT_ATTACK, ATTACK_FRAME_1);
}

// ---------------------------------------------------------------------------
// Kind 44: the arc from off screen
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind44(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    if (!FadeOutAndInAt(slot, ARC_FROM_X, e.homeY - static_cast<float>(THROW_HEIGHT))) return;
    PlaySoundFile(SICKLE_SOUND);
    e.vx = static_cast<float>((ARC_TO_X - e.x) / ARC_WINDUP_FRAMES + ARC_EXTRA_VX);
    e.vy = 0;
    e.windupFrames = ARC_WINDUP_FRAMES;
    e.followFrames = ARC_FOLLOW_FRAMES;
}

// The contact leaves the enemy flying on: the velocity it has is the one it
// keeps after the hit.
void EnemyMeleeApproachKind44(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    ArcStep(e);
    DrawEnemiesWithActing(slot, [&] { DrawArcingEnemy(slot); });
    SetAfterHit(e.kind, e.vx, e.vy);
    gEnemyMotion.frame = 0;
}

// Flies on for 20 frames, then fades in again at home.
void EnemyMeleeFollowKind44(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    const int c = gEnemyMotion.frame;
    if (c == 0) PlaySoundFile(WHOOSH_SOUND);
    if (c < ARC_FOLLOW_FLIGHT) {
        ArcStep(e);
        DrawEnemiesWithActing(slot, [&] { DrawArcingEnemy(slot); });
    } else {
        e.x = e.homeX;
        e.y = e.homeY;
        DrawEnemiesWithActing(slot, [&] {
            DrawFaded(ARC_FADE_IN_STEP * c - ARC_FADE_IN_FROM, [&] { DrawEnemy(slot, 0); });
        });
    }
    ++gEnemyMotion.frame;
}

// ---------------------------------------------------------------------------
// Kind 45 (also 65, and 50 and 55 when countered): the pounce
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind45(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    if (!RunPoseFrames(slot, POUNCE_POSE_FRAMES, EFFECT_ATTACK, ATTACK_FRAME_0, true)) return;
    PlaySoundFile(JUMP_SOUND);
    e.vx = static_cast<float>((POUNCE_TO_X - e.x) / POUNCE_FRAMES);
    e.vy = POUNCE_VY;
    e.windupFrames = POUNCE_FRAMES;
    e.followFrames = POUNCE_FOLLOW_FRAMES;
    gEnemyMotion.frame = 0;
}

void EnemyMeleeApproachKind45(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    e.x += e.vx;
    e.y += e.vy;
    e.vy += POUNCE_GRAVITY;
    FloorEnemy(e);
    DrawEnemiesInPose(slot, EFFECT_ATTACK, ATTACK_FRAME_0);
}

void EnemyMeleeFollowKind45(uint8_t slot) {
    if (gEnemyMotion.frame == 0) PlaySoundHandle(gSoundBank.niceHitSound, PLAY_BACKGROUND);
    ++gEnemyMotion.frame;
    DrawEnemiesInPose(slot, EFFECT_ATTACK, ATTACK_FRAME_1);
}

// ---------------------------------------------------------------------------
// Kind 47: the hurl
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind47(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    if (!RunPoseFrames(slot, HURL_POSE_FRAMES, EFFECT_ATTACK, ATTACK_FRAME_0, true)) return;
    PlaySoundFile(ESCAPE_SOUND);
    // Both divisors are constants: the hurl always takes 20 frames.
    e.vx = static_cast<float>((ENEMY_AIM_X - e.x) / HURL_FRAMES);
    e.vy = static_cast<float>(2 * (HURL_VY_BASE - (gPlayerState.y - e.y) / HURL_DROP_SCALE));
    e.windupFrames = HURL_FRAMES;
    e.followFrames = HURL_FOLLOW_FRAMES;
    gEnemyMotion.frame = 0;
}

void EnemyMeleeApproachKind47(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    e.x += e.vx;
    e.y += e.vy;
    e.vy -= HURL_LIFT;
    DrawEnemiesInPose(slot, EFFECT_ATTACK, ATTACK_FRAME_0);
}

// Flies on through the contact for 4 frames, then hangs there.
void EnemyMeleeFollowKind47(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    if (gEnemyMotion.frame < HURL_FOLLOW_FLIGHT) {
        e.x += e.vx;
        e.y += e.vy;
        e.vy -= HURL_LIFT;
    }
    gEnemyMotion.frame = std::min(gEnemyMotion.frame + 1, e.windupFrames - 1);
    DrawEnemiesInPose(slot, EFFECT_ATTACK, ATTACK_FRAME_0);
}

// ---------------------------------------------------------------------------
// Kinds 48, 49, 53, 54, 58, 64, 68, 69: the drop
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind48(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    const bool open = FadeOutAndInAt(slot, DROP_FROM_X, DROP_FROM_Y, [](int f) {
        if (f == DROP_KICK_FRAME) PlaySoundFile(KICK_SOUND);
    });
    if (!open) return;
    e.vx = DROP_VX;
    e.vy = DROP_VY;
    e.windupFrames = DROP_WINDUP_FRAMES;
    e.followFrames = DROP_FOLLOW_FRAMES;
    gEnemyMotion.frame = 0;
}

void EnemyMeleeApproachKind48(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    const bool moving = gEnemyMotion.frame >= DROP_HOLD_FRAMES;
    if (moving) {
        e.x += e.vx;
        e.y += e.vy;
    }
    DrawEnemiesInPose(slot, EFFECT_ATTACK, moving ? ATTACK_FRAME_1 : ATTACK_FRAME_0);
    if (++gEnemyMotion.frame >= e.windupFrames) gEnemyMotion.frame = 0;
}

// Bounces off for 3 frames, fades out, fades in again at home.
void EnemyMeleeFollowKind48(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    const int c = gEnemyMotion.frame;
    if (c == 0) PlaySoundFile(WHOOSH_SOUND);
    if (c < DROP_FOLLOW_FLIGHT) {
        e.x += e.vx;
        e.y += e.vy;
        e.vy += ThrowGravity(e);
        e.vx += DROP_VX_GAIN;
        DrawEnemiesInPose(slot, EFFECT_ATTACK, ATTACK_FRAME_1);
    } else if (c < DROP_VANISH_END) {
        DrawEnemiesWithActing(slot, [&] {
            DrawFaded(DROP_FADE_OUT_FROM - DROP_FADE_OUT_STEP * c,
                      [&] { DrawEnemyEffectFrame(slot, EFFECT_ATTACK, ATTACK_FRAME_1); });
        });
    } else {
        e.x = e.homeX;
        e.y = e.homeY;
        DrawEnemiesWithActing(slot, [&] {
            DrawFaded(DROP_FADE_IN_STEP * c - DROP_FADE_IN_FROM, [&] { DrawEnemy(slot, 0); });
        });
    }
    ++gEnemyMotion.frame;
}

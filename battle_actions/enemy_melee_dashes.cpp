// The melee of the kinds that dash along the ground at the player (some
// spinning, one diving out of a warp), that strike where they stand, the
// thief that runs off with its coins and the two kinds that blow
// themselves up on the contact.
#include "battle_actions/enemy_melee_scripts.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_hud.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/enemy_phase.h"
#include "battle_actions/enemy_script_frames.h"
#include "battle_actions/enemy_scripts.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* ESCAPE_SOUND = ".\\SE\\Escape.wav";
constexpr const char* SASEN_SOUND = ".\\SE\\Sasen.wav";
constexpr const char* KICK_SOUND = ".\\SE\\Kick.wav";
constexpr const char* WARP_SOUND = ".\\SE\\Nebbin-Warp.wav";
constexpr const char* WARP_PICTURE = ".\\Graphic\\Nebbin-Warp2.png";

// The dash: a wind-up on the spot, then straight along the ground to about
// x 150 and a bounce back off the player.
constexpr int WINDUP_POSE_FRAMES = 40;
constexpr float DASH_TO_X = 150;
constexpr float DASH_VX = -16;
constexpr int16_t DASH_FOLLOW_FRAMES = 21;
constexpr float BOUNCE_VX = 4, BOUNCE_VY = -10;
constexpr float FOLLOW_GRAVITY = 1;

// The self-destructing dasher runs on through its explosion.
constexpr int16_t EXPLOSION_FRAMES = 40;
constexpr int EXPLOSION_GROWING_FRAMES = 9;   // pictures 0..8, then 8 fades
constexpr int EXPLOSION_LAST_PICTURE = 8;
constexpr int EXPLOSION_ALPHA_AT_0 = 280;
constexpr int EXPLOSION_FADE = 8;

// The low walker that leaps or dashes, on a coin toss.
constexpr float WALKER_BELOW_PLAYER = 15;
constexpr float WALKER_VX = -4;
constexpr float WALKER_FROM_X = 240;
constexpr int WALKER_FRAME_EVERY = 8;
constexpr int WALKER_WALK_PICTURES = 4;
constexpr int WALKER_ROLL = 10000;
constexpr float WALKER_LEAP_VY = -15;
constexpr int16_t WALKER_LEAP_FRAMES = 28;
constexpr int16_t WALKER_DASH_FRAMES = 20;
constexpr int16_t WALKER_FOLLOW_FRAMES = 40;

// The thief: a hop, then off to the right with what it took.
constexpr float THIEF_FROM_X = 240;
constexpr int THIEF_HOP_FRAMES = 11;
constexpr float THIEF_HOP_STEP = 2, THIEF_HOP_FIRST = -10;
constexpr int THIEF_RUN_FRAMES = 60;
constexpr float THIEF_RUN_VX = 16;

// The lunger stands, winds up for 56 frames and lunges on the last.
constexpr float LUNGE_FROM_X = 220;
constexpr int16_t LUNGE_WINDUP_FRAMES = 56;
constexpr int16_t LUNGE_FOLLOW_FRAMES = 30;
constexpr float LUNGE_DX = -40;
constexpr int LUNGE_FRAME_EVERY = 15;
constexpr int LUNGE_FOLLOW_PICTURE = 4;

// The kickers strike in place through six attack pictures.
constexpr float KICK_FROM_X = 200;
constexpr int16_t KICK_WINDUP_FRAMES = 32;
constexpr int16_t KICK_FOLLOW_FRAMES = 30;
constexpr int KICK_CYCLE_LAST = 23;     // pictures 0..3 in turn, 3 frames each
constexpr int KICK_CYCLE_EVERY = 3;
constexpr int KICK_CYCLE_PICTURES = 4;
constexpr int KICK_RISE_EVERY = 4;      // then pictures 4 and 5, 4 frames each
constexpr int KICK_FOLLOW_PICTURE = 5;

// The slasher strikes in place as well, once through its attack pictures.
constexpr float SLASH_FROM_X = 240;
constexpr int16_t SLASH_WINDUP_FRAMES = 10;
constexpr int16_t SLASH_FOLLOW_FRAMES = 30;
constexpr int SLASH_FRAME_EVERY = 5;
constexpr int SLASH_FOLLOW_PICTURE = 2;

// The spinners turn 36 degrees a frame, winding up and dashing.
constexpr int SPINNER_KIND = 34;
constexpr int FAST_SPINNER_KIND = 35;
constexpr double SPIN_DEGREES = 36;
constexpr float SPINNER_VX = -24;
constexpr float FAST_SPINNER_VX = -30;

// The warper: it vanishes in its warp, reappears high above the screen and
// dives at the player.
constexpr int WARPER_KIND = 36;
constexpr int WARP_FRAMES = 30;
constexpr int WARP_NARROWING_STEPS = 10;   // the width falls by a tenth a frame
constexpr float WARP_LEFT_X = ENEMY_AIM_X, WARP_RIGHT_X = 600, WARP_Y = -200;
constexpr double DIVE_SPEED = 25;
constexpr int16_t DIVE_FOLLOW_FRAMES = 22;

EnemySlot* Acting(uint8_t slot) { return slot < ENEMY_SLOT_COUNT ? &gEnemies[slot] : nullptr; }

// The whole frames a move of `speed` px a frame takes from x to `toX`;
// none when the enemy already stands there or past it.
int16_t StepsTo(float x, float toX, float speed) {
    return static_cast<int16_t>(std::clamp(Trunc((toX - x) / speed), 0, ENEMY_SCRIPT_FRAME_CAP));
}

void SetAfterHit(int kind, float vx, float vy) {
    if (kind < 0 || kind >= ENEMY_SCRIPT_KINDS) return;
    gEnemyMotion.afterHitVx[kind] = vx;
    gEnemyMotion.afterHitVy[kind] = vy;
}

// A sound kept in gEnemyActionPicture, so that the end of the melee cuts it
// off if it still plays.
void PlayActionSound(const char* path) {
    const int handle = PlaySoundFile(path);
    gEnemyActionPicture = handle > 0 ? handle : 0;
}

// The dash of a wind-up along the ground; the enemy bounces off the player.
void StartDash(EnemySlot& e, float vx, int16_t followFrames) {
    PlaySoundFile(ESCAPE_SOUND);
    e.vx = vx;
    e.vy = 0;
    e.windupFrames = StepsTo(e.x, DASH_TO_X, vx);
    e.followFrames = followFrames;
    SetAfterHit(e.kind, BOUNCE_VX, BOUNCE_VY);
}

// The standing strikers neither move in the approach nor bounce.
void StandStill(EnemySlot& e, int16_t windupFrames, int16_t followFrames) {
    e.vx = 0;
    e.vy = 0;
    e.windupFrames = windupFrames;
    e.followFrames = followFrames;
    gEnemyMotion.frame = 0;
}

// The enemies as a pose draws them, the acting one drawn by `acting`.
template <class DrawActing>
void DrawEnemiesAround(int slot, DrawActing acting) {
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        if (i == slot) {
            acting();
        } else {
            DrawEnemy(i, 0);
        }
    }
}

void DrawSpinning(int picture, const EnemySlot& e, double turns) {
    if (picture <= 0) return;
    DrawImageRotated(Trunc(e.x), Trunc(e.y), 1.0, DegreesToRadians(SPIN_DEGREES * turns), picture, 1, 0);
}

// The spinners show one picture: the first spinner its damage picture
// (also for the kind that borrows its moves), the fast one and the warpers
// their first attack frame.
int SpinnerPicture() { return FirstPicture(EnemyFrames(SPINNER_KIND, ENEMY_FRAMES_DAMAGE)); }
int FastSpinnerPicture() { return FirstPicture(EnemyEffectFrames(FAST_SPINNER_KIND, EFFECT_ATTACK)); }
int WarperPicture() { return FirstPicture(EnemyEffectFrames(WARPER_KIND, EFFECT_ATTACK)); }

// The wind-up of the spinners: 40 turns on the spot.
bool SpinOnTheSpot(uint8_t slot, const EnemySlot& e, int picture) {
    int f = 0;
    uint32_t previous = 0;
    return RunFrameLoop(previous, [&](const FrameInput&) {
        if (f >= WINDUP_POSE_FRAMES) return LoopStep::Exit;
        DrawBattleScenery();
        DrawEnemiesAround(slot, [&] { DrawSpinning(picture, e, f); });
        DrawBattleOverlay();
        ++f;
        return LoopStep::Next;
    });
}

// The approach of the spinners: along the ground, turning on from where
// the last spin left off.
void SpinTowards(uint8_t slot, EnemySlot& e, int picture) {
    e.x += e.vx;
    e.y += e.vy;
    FloorEnemy(e);
    DrawEnemiesAround(slot, [&] { DrawSpinning(picture, e, gEnemyMotion.frame); });
    ++gEnemyMotion.frame;
}

// Frame c of the explosion the enemy turns into; the enemy is not drawn.
void DrawExplosion(uint8_t slot, const EnemySlot& e, int c) {
    const int b = c % EXPLOSION_FRAMES;
    DrawEnemiesAround(slot, [&] {
        const float y = e.y + static_cast<float>(b / 2);
        if (b < EXPLOSION_GROWING_FRAMES) {
            DrawExplosionFrame(e.x, y, b);
        } else {
            SetBlendMode(BLEND_ALPHA, EXPLOSION_ALPHA_AT_0 - EXPLOSION_FADE * b);
            DrawExplosionFrame(e.x, y, EXPLOSION_LAST_PICTURE);
            SetBlendMode(BLEND_OPAQUE, 255);
        }
    });
}

// F10 counts its explosion itself; its preparation starts it again.
int walkerExplosionFrame = 0;

// A picture a script loads for itself, released however the script ends.
class ScriptPicture {
public:
    explicit ScriptPicture(const char* path) : handle_(LoadImageFile(path)) {}
    ~ScriptPicture() {
        if (handle_ > 0) ReleaseHandle(handle_);
    }
    ScriptPicture(const ScriptPicture&) = delete;
    ScriptPicture& operator=(const ScriptPicture&) = delete;
    int handle() const { return handle_ > 0 ? handle_ : 0; }

private:
    int handle_;
};

// The warp closing round the enemy: its full height, its width narrowing
// to nothing.
bool WarpOut(uint8_t slot, const EnemySlot& e, int picture) {
    int w = 0, h = 0;
    if (picture > 0) GetImageSize(picture, &w, &h);
    int f = 0;
    uint32_t previous = 0;
    return RunFrameLoop(previous, [&](const FrameInput&) {
        if (f >= WARP_FRAMES) return LoopStep::Exit;
        DrawBattleScenery();
        DrawEnemiesAround(slot, [] {});
        if (picture > 0) {
            const double factor =
                static_cast<double>(std::max(WARP_NARROWING_STEPS - f, 0)) / WARP_NARROWING_STEPS;
            const double half = w * factor / 2, x = e.x, top = e.y - h / 2.0, bottom = e.y + h / 2.0;
            SetTextureFilter(FILTER_BILINEAR);
            DrawImageQuad(x - half, top, x + half, top, x + half, bottom, x - half, bottom, picture, 1);
            SetTextureFilter(FILTER_NEAREST);
        }
        DrawBattleOverlay();
        ++f;
        return LoopStep::Next;
    });
}

// The dive from (x, y) at the aim point: always leftwards and downwards at
// 25 px a frame, straight down from right above the player.  (The angle of
// the slope, whose cosine and sine these are, is not taken: from right
// above the player the slope is infinite.)
void AimDive(EnemySlot& e) {
    const double dx = ENEMY_AIM_X - e.x, dy = gPlayerState.y - e.y;
    const double distance = std::hypot(dx, dy);
    if (!(distance > 0)) {
        e.vx = 0;
        e.vy = static_cast<float>(DIVE_SPEED);
        e.windupFrames = 0;
        return;
    }
    e.vx = static_cast<float>(-DIVE_SPEED * std::fabs(dx) / distance);
    e.vy = static_cast<float>(DIVE_SPEED * std::fabs(dy) / distance);
    e.windupFrames = static_cast<int16_t>(std::clamp(Trunc(distance / DIVE_SPEED), 0, ENEMY_SCRIPT_FRAME_CAP));
}

}  // namespace

// ---------------------------------------------------------------------------
// The dashers: shake, then along the ground at the player
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind2(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    const bool open = RunPoseFrames(slot, WINDUP_POSE_FRAMES, EFFECT_ATTACK, 0, false,
                                    [&](int f) { ShakeStep(e->x, f); });
    if (!open) return;
    StartDash(*e, DASH_VX, DASH_FOLLOW_FRAMES);
}

void EnemyMeleeApproachKind2(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    e->x += e->vx;
    e->y += e->vy;
    FloorEnemy(*e);
    DrawEnemiesInPose(slot, EFFECT_ATTACK, 1);
}

void EnemyMeleeFollowKind2(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    e->x += e->vx;
    e->y += e->vy;
    FloorEnemy(*e);
    e->vy += FOLLOW_GRAVITY;
    DrawEnemiesInPose(slot, EFFECT_ATTACK, 0);
}

// The hanging dashers wind up without shaking.
void EnemyMeleePrepareKind25(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    if (!RunPoseFrames(slot, WINDUP_POSE_FRAMES, EFFECT_ATTACK, 0, true)) return;
    StartDash(*e, DASH_VX, DASH_FOLLOW_FRAMES);
}

void EnemyMeleeApproachKind18(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    e->x += e->vx;
    e->y += e->vy;
    FloorEnemy(*e);
    DrawEnemiesInPose(slot, EFFECT_ATTACK, 0);
}

// ---------------------------------------------------------------------------
// The thief: runs off with the coins it stole, else walks in and dashes
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind18(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    if (e->charged) {
        if (!RunPlainFrames(THIEF_HOP_FRAMES, true,
                            [&](int f) { e->y += THIEF_HOP_STEP * static_cast<float>(f) + THIEF_HOP_FIRST; }))
            return;
        PlaySoundFile(ESCAPE_SOUND);
        if (!RunPlainFrames(THIEF_RUN_FRAMES, true, [&](int) { e->x += THIEF_RUN_VX; })) return;
        // Gone for good: it counts as beaten but gives nothing.
        CountEnemyDefeat(*e);
        e->alive = 0;
        e->defeatShown = 1;
        e->noReward = 1;
        return;
    }
    if (!WalkEnemyTo(*e, THIEF_FROM_X, true)) return;
    e->vx = DASH_VX;
    e->vy = 0;
    e->windupFrames = StepsTo(e->x, DASH_TO_X, DASH_VX);
    e->followFrames = DASH_FOLLOW_FRAMES;
}

// ---------------------------------------------------------------------------
// The walker that leaps or dashes, and blows up on the contact
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind10(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    e->y = static_cast<float>(gPlayerState.y + WALKER_BELOW_PLAYER);
    e->vx = WALKER_VX;
    e->vy = 0;
    int f = 0;
    uint32_t previous = 0;
    const bool open = RunFrameLoop(previous, [&](const FrameInput&) {
        if (!(e->x > WALKER_FROM_X) || f >= ENEMY_SCRIPT_FRAME_CAP) return LoopStep::Exit;
        e->x += e->vx;
        e->y += e->vy;
        DrawBattleScenery();
        DrawEnemiesInPose(slot, EFFECT_ATTACK, (f / WALKER_FRAME_EVERY) % WALKER_WALK_PICTURES);
        DrawBattleOverlay();
        ++f;
        return LoopStep::Next;
    });
    if (!open) return;
    // An odd roll leaps, an even one dashes along the ground.
    if (RandomUpTo(WALKER_ROLL) % 2 != 0) {
        PlaySoundHandle(gSoundBank.jumpSound, PLAY_BACKGROUND);
        e->vy = WALKER_LEAP_VY;
        e->windupFrames = WALKER_LEAP_FRAMES;
    } else {
        e->vy = 0;
        e->windupFrames = WALKER_DASH_FRAMES;
    }
    e->vx = WALKER_VX;
    e->followFrames = WALKER_FOLLOW_FRAMES;
    walkerExplosionFrame = 0;
}

void EnemyMeleeApproachKind10(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    e->x += e->vx;
    e->y += e->vy;
    // It never sinks below the player's feet.
    const float lowest = static_cast<float>(gPlayerState.y + WALKER_BELOW_PLAYER);
    if (e->y > lowest) e->y = lowest;
    e->vy += FOLLOW_GRAVITY;
    DrawEnemiesInPose(slot, EFFECT_ATTACK, 0);
}

void EnemyMeleeFollowKind10(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    DrawExplosion(slot, *e, walkerExplosionFrame);
    walkerExplosionFrame = (walkerExplosionFrame + 1) % EXPLOSION_FRAMES;
}

// The shaking dasher that explodes.
void EnemyMeleePrepareKind38(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    const bool open = RunPoseFrames(slot, WINDUP_POSE_FRAMES, EFFECT_ATTACK, 0, false,
                                    [&](int f) { ShakeStep(e->x, f); });
    if (!open) return;
    StartDash(*e, DASH_VX, EXPLOSION_FRAMES);
    gEnemyMotion.frame = 0;
}

void EnemyMeleeFollowKind38(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    DrawExplosion(slot, *e, gEnemyMotion.frame);
    ++gEnemyMotion.frame;
}

// ---------------------------------------------------------------------------
// The standing strikers
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind24(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    if (!WalkEnemyTo(*e, LUNGE_FROM_X, true)) return;
    PlaySoundFile(SASEN_SOUND);
    StandStill(*e, LUNGE_WINDUP_FRAMES, LUNGE_FOLLOW_FRAMES);
}

void EnemyMeleeApproachKind24(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    const int shown = gEnemyMotion.frame / LUNGE_FRAME_EVERY;
    ++gEnemyMotion.frame;
    if (gEnemyMotion.frame == e->windupFrames) e->x += LUNGE_DX;
    DrawEnemiesInPose(slot, EFFECT_ATTACK, shown);
}

void EnemyMeleeFollowKind24(uint8_t slot) { DrawEnemiesInPose(slot, EFFECT_ATTACK, LUNGE_FOLLOW_PICTURE); }

void EnemyMeleePrepareKind28(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    if (!WalkEnemyTo(*e, KICK_FROM_X, true)) return;
    PlayActionSound(KICK_SOUND);
    StandStill(*e, KICK_WINDUP_FRAMES, KICK_FOLLOW_FRAMES);
}

// Four pictures in turn, then the two of the kick itself, held on the last.
void EnemyMeleeApproachKind28(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    const int c = gEnemyMotion.frame;
    const int shown = c <= KICK_CYCLE_LAST ? (c / KICK_CYCLE_EVERY) % KICK_CYCLE_PICTURES
                                           : (c - (KICK_CYCLE_LAST + 1)) / KICK_RISE_EVERY + KICK_CYCLE_PICTURES;
    gEnemyMotion.frame = std::max(std::min(c + 1, e->windupFrames - 1), 0);
    DrawEnemiesInPose(slot, EFFECT_ATTACK, shown);
}

void EnemyMeleeFollowKind28(uint8_t slot) { DrawEnemiesInPose(slot, EFFECT_ATTACK, KICK_FOLLOW_PICTURE); }

void EnemyMeleePrepareKind33(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    if (!WalkEnemyTo(*e, SLASH_FROM_X, true)) return;
    PlayActionSound(SASEN_SOUND);
    const bool open = RunPoseFrames(slot, WINDUP_POSE_FRAMES, EFFECT_ATTACK, 0, true,
                                    [&](int f) { ShakeStep(e->y, f); });
    if (!open) return;
    e->y = e->homeY;
    StandStill(*e, SLASH_WINDUP_FRAMES, SLASH_FOLLOW_FRAMES);
}

// Once through the attack pictures, held on the last.
void EnemyMeleeApproachKind33(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    const int c = gEnemyMotion.frame;
    const int pictures = static_cast<int>(EnemyEffectFrames(e->kind, EFFECT_ATTACK).size());
    gEnemyMotion.frame = std::max(std::min(c + 1, SLASH_FRAME_EVERY * pictures - 1), 0);
    DrawEnemiesInPose(slot, EFFECT_ATTACK, c / SLASH_FRAME_EVERY);
}

void EnemyMeleeFollowKind33(uint8_t slot) {
    gEnemyMotion.frame = 0;
    DrawEnemiesInPose(slot, EFFECT_ATTACK, SLASH_FOLLOW_PICTURE);
}

// ---------------------------------------------------------------------------
// The spinners
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind34(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    if (!SpinOnTheSpot(slot, *e, SpinnerPicture())) return;
    StartDash(*e, SPINNER_VX, DASH_FOLLOW_FRAMES);
}

void EnemyMeleeApproachKind34(uint8_t slot) {
    if (EnemySlot* e = Acting(slot)) SpinTowards(slot, *e, SpinnerPicture());
}

// Bounced off, it shows its damage picture.
void EnemyMeleeFollowKind34(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    e->x += e->vx;
    e->y += e->vy;
    FloorEnemy(*e);
    e->vy += FOLLOW_GRAVITY;
    DrawEnemiesAround(slot, [&] { DrawEnemy(slot, ENEMY_FRAMES_DAMAGE); });
}

void EnemyMeleePrepareKind35(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    if (!SpinOnTheSpot(slot, *e, FastSpinnerPicture())) return;
    StartDash(*e, FAST_SPINNER_VX, DASH_FOLLOW_FRAMES);
}

void EnemyMeleeApproachKind35(uint8_t slot) {
    if (EnemySlot* e = Acting(slot)) SpinTowards(slot, *e, FastSpinnerPicture());
}

// ---------------------------------------------------------------------------
// The warpers
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind36(uint8_t slot) {
    EnemySlot* e = Acting(slot);
    if (!e) return;
    const ScriptPicture warp(WARP_PICTURE);
    PlaySoundFile(WARP_SOUND);
    if (!WarpOut(slot, *e, warp.handle())) return;
    e->x = RandomUpTo(1) == 1 ? WARP_RIGHT_X : WARP_LEFT_X;
    e->y = WARP_Y;
    PlaySoundFile(ESCAPE_SOUND);
    AimDive(*e);
    e->followFrames = DIVE_FOLLOW_FRAMES;
    SetAfterHit(e->kind, BOUNCE_VX, BOUNCE_VY);
}

void EnemyMeleeApproachKind36(uint8_t slot) {
    if (EnemySlot* e = Acting(slot)) SpinTowards(slot, *e, WarperPicture());
}

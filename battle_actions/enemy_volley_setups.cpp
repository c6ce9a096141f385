// The volley set-ups.  Every set-up sizes the six bullet arrays to the count
// the driver flies (the slot's B or C hits), so neither side reads past what
// the other wrote.
#include "battle_actions/enemy_volley_setups.h"

#include "battle_actions/enemy_script_frames.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_hud.h"
#include "battle/battle_sprites.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"

namespace {

constexpr double AIMED_SPEED = 12;
constexpr int POSE_FRAMES = 30;
// The low hop of the aimed volleys: up and back to where it started.
constexpr float LOW_HOP_VY = -15;
constexpr float LOW_HOP_GRAVITY = 2;
constexpr int LOW_HOP_FRAMES = 16;
// The high hop of the fans: the enemy ends 120 px higher.
constexpr float HIGH_HOP_VY = -15;
constexpr float HIGH_HOP_GRAVITY = 1;
constexpr int HIGH_HOP_FRAMES = 15;
constexpr double FAN_SPEED = 8;
constexpr double FAN20_TURNS[] = {-4, 4, 0, -4, 4, 0, -4, 4};

bool Closed() { return PumpWindowMessages() != 0; }

// Every bullet from (x0, y0), aimed at `speed`, no acceleration.
void AimAll(int n, double x0, double y0, double speed) {
    AllocateVolley(n);
    EnemyVolley& v = gEnemyVolley;
    for (size_t i = 0; i < v.x.size(); ++i) {
        v.x[i] = x0;
        v.y[i] = y0;
        AimedFrom(x0, y0, speed, v.vx[i], v.vy[i]);
    }
}

bool PoseFrames(int slot, int frames, int list, int n, bool overlay) {
    return RunPoseFrames(slot, frames, list, n, overlay);
}

// The low hop in plain frames.
bool LowHop(EnemySlot& e, bool overlay) {
    e.vy = LOW_HOP_VY;
    int f = 0;
    uint32_t previous = 0;
    const bool open = RunFrameLoop(previous, [&](const FrameInput&) {
        if (f++ >= LOW_HOP_FRAMES) return LoopStep::Exit;
        e.y += e.vy;
        e.vy += LOW_HOP_GRAVITY;
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawPartnerSprite(0);
        DrawEnemies();
        if (overlay) DrawBattleOverlay();
        return LoopStep::Next;
    });
    e.vy = 0;
    return open;
}

// The high hop, the acting enemy in shooting frame (list, 0).
bool HighHop(int slot, EnemySlot& e, int list) {
    e.vy = HIGH_HOP_VY;
    int f = 0;
    uint32_t previous = 0;
    return RunFrameLoop(previous, [&](const FrameInput&) {
        if (f++ >= HIGH_HOP_FRAMES) return LoopStep::Exit;
        e.y += e.vy;
        e.vy += HIGH_HOP_GRAVITY;
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawPartnerSprite(0);
        DrawEnemiesInPose(slot, list, 0);
        return LoopStep::Next;
    });
}

void HopAndAim(uint8_t slot, bool overlay) {
    EnemySlot& e = gEnemies[slot];
    AimAll(VolleyCount(), e.x, e.y, AIMED_SPEED);
    if (!LowHop(e, overlay) || Closed()) return;
    PoseFrames(slot, POSE_FRAMES, EFFECT_B_SHOT, 0, overlay);
}

void AimFromLeftOf(uint8_t slot, double left, int list, bool overlay) {
    EnemySlot& e = gEnemies[slot];
    AimAll(VolleyCount(), e.x - left, e.y, AIMED_SPEED);
    PoseFrames(slot, POSE_FRAMES, list, 0, overlay);
}

}  // namespace

void EnemyBShotVolleyKind0(uint8_t slot) { HopAndAim(slot, true); }
void EnemyCShotVolleyKind0(uint8_t slot) { HopAndAim(slot, false); }

void EnemyBShotVolleyKind3(uint8_t slot) { AimFromLeftOf(slot, 37, EFFECT_B_SHOT, true); }
void EnemyCShotVolleyKind3(uint8_t slot) { AimFromLeftOf(slot, 37, EFFECT_C_SHOT, true); }

void EnemyBShotVolleyKind45(uint8_t slot) { AimFromLeftOf(slot, 30, EFFECT_B_SHOT, false); }

void EnemyCShotVolleyKind20(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    // A close during the hop still leaves whole bullets; the driver stops.
    HighHop(slot, e, EFFECT_C_SHOT);
    const int n = VolleyCount();
    AllocateVolley(n);
    EnemyVolley& v = gEnemyVolley;
    for (size_t i = 0; i < v.x.size(); ++i) {
        v.x[i] = e.x;
        v.y[i] = e.y;
        AimedFrom(e.x, e.y, FAN_SPEED, v.vx[i], v.vy[i]);
        TurnVelocity(v.vx[i], v.vy[i], FAN20_TURNS[i % std::size(FAN20_TURNS)]);
    }
    // The first two leave together.
    v.released = static_cast<int16_t>(std::min(2, std::max(n, 1)));
    e.charged = 0;
}

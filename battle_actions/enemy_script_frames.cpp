/*
 * Supplies the aiming maths, blocking frame loops and volley storage that enemy scripts build on.
 * A loop first lets its callback or walk step move the actors, then paints scenery, enemies and
 * finally the optional overlay, so later layers lie on top. Positions and bullets live in shared
 * globals, so a move made before drawing shows in the same frame.
 */
#include "battle_actions/enemy_script_frames.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_hud.h"
#include "battle/battle_sprites.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"

const double ENEMY_SCRIPT_PI = 2 * std::asin(1.0);

double DegreesToRadians(double degrees) { return degrees * ENEMY_SCRIPT_PI / 180; }

void FloorEnemy(EnemySlot& e) {
    if (e.y > e.homeY) e.y = e.homeY;
}

// Frame 0 adds 2, frame 2 takes it off and frame 4 adds it again; odd frames change nothing.
void ShakeStep(float& value, int frame) {
    if (frame % 2 != 0) return;
    value += (frame / 2) % 2 == 0 ? 2.0f : -2.0f;
}

void AimedFrom(double x0, double y0, double speed, double& vx, double& vy) {
    const double dx = ENEMY_AIM_X - x0, dy = gPlayerState.y - y0;
    const double length = std::hypot(dx, dy);
    // Guards the division below when start and aim point coincide.
    if (!(length > 0)) {
        vx = -speed;
        vy = 0;
        return;
    }
    vx = dx * speed / length;
    vy = dy * speed / length;
}

void TurnVelocity(double& vx, double& vy, double degrees) {
    const double a = DegreesToRadians(degrees);
    // Held in a temporary because the next line still needs the old vx.
    const double x = vx * std::cos(a) - vy * std::sin(a);
    vy = vx * std::sin(a) + vy * std::cos(a);
    vx = x;
}

void DrawEnemiesInPose(int slot, int list, int n) {
    // Keeps the loop inside the slot array whatever the stored count says.
    const int count = std::clamp(static_cast<int>(gEnemyCount), 0, ENEMY_SLOT_COUNT);
    for (int i = 0; i < count; ++i) {
        if (i == slot) {
            DrawEnemyEffectFrame(slot, list, n);
        } else {
            DrawEnemy(i, 0);
        }
    }
}

void DrawBattleScenery() {
    DrawBattleBackground();
    DrawPlayerSprite(0);
    DrawPartnerSprite(0);
}

bool RunPoseFrames(int slot, int frames, int list, int n, bool overlay, const std::function<void(int)>& each) {
    int f = 0;
    uint32_t previous = 0;
    return RunFrameLoop(previous, [&](const FrameInput&) {
        // Tested before drawing, so a count of zero or less draws nothing.
        if (f >= frames) return LoopStep::Exit;
        if (each) each(f);
        ++f;
        DrawBattleScenery();
        DrawEnemiesInPose(slot, list, n);
        if (overlay) DrawBattleOverlay();
        return LoopStep::Next;
    });
}

bool RunPlainFrames(int frames, bool overlay, const std::function<void(int)>& each) {
    int f = 0;
    uint32_t previous = 0;
    return RunFrameLoop(previous, [&](const FrameInput&) {
        if (f >= frames) return LoopStep::Exit;
        if (each) each(f);
        ++f;
        DrawBattleScenery();
        DrawEnemies();
        if (overlay) DrawBattleOverlay();
        return LoopStep::Next;
    });
}

bool WalkEnemyTo(EnemySlot& e, float limitX, bool overlay) {
    constexpr float WALK_SPEED = -8;
    e.vx = WALK_SPEED;
    e.vy = 0;
    int frames = 0;
    uint32_t previous = 0;
    return RunFrameLoop(previous, [&](const FrameInput&) {
        // The last step may overshoot: from x 205 with limit 200 the enemy stops at 197. The cap
        // ends a walk that never gets there.
        if (!(e.x > limitX) || frames++ >= ENEMY_SCRIPT_FRAME_CAP) return LoopStep::Exit;
        e.x += e.vx;
        e.y += e.vy;
        DrawBattleScenery();
        DrawEnemies();
        if (overlay) DrawBattleOverlay();
        return LoopStep::Next;
    });
}

int VolleyCount() { return static_cast<int>(gEnemyVolley.x.size()); }

void AllocateVolley(int n) {
    EnemyVolley& v = gEnemyVolley;
    const size_t size = static_cast<size_t>(std::max(n, 0));
    // Also clears bullets left from an earlier volley; a negative n gives empty arrays.
    for (auto* a : {&v.x, &v.y, &v.vx, &v.vy, &v.ax, &v.ay}) a->assign(size, 0.0);
}

/*
 * Plays three timed loops over one shared scene, moving the player only through gPlayerState.y.
 */
#include "battle_actions/player_charge.h"

#include "battle/battle_hud.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"

namespace {

constexpr int AURA_FRAMES = 40;
// The last frame, 39, still draws at 2.4 - 0.06 x 39 = 0.06, above zero.
constexpr double AURA_SCALE = 2.4, AURA_SHRINK = 0.06;
constexpr int HOP_FRAMES = 16;
// Speeds -15, -13 ... 15 cancel out over 16 frames; the top is 64 px up, after eight.
constexpr double HOP_SPEED = -15, HOP_GRAVITY = 2;
constexpr int STILL_FRAMES = 30;

void DrawAt(int picture, double x, double y, double scale = 1.0) {
    if (picture > 0) DrawImageRotated(Trunc(x), Trunc(y), scale, 0.0, picture, 1, 0);
}

}  // namespace

void PlayPlayerChargeUp(int face, int aura) {
    PlayerState& p = gPlayerState;
    const auto scene = [&] {
        DrawBattleBackground();
        DrawPartnerSprite(0);
        DrawAt(face, p.x, p.y);
        DrawEnemies();
        DrawBattleOverlay();
    };
    RunTimedLoop(AURA_FRAMES, [&](int f) {
        scene();
        SetDrawTint(0, 0, 0);
        DrawAt(aura, p.x, p.y, AURA_SCALE - AURA_SHRINK * f);
        // The tint outlasts the draw, so the next scene would come out black without this.
        SetDrawTint(255, 255, 255);
    });
    double vy = HOP_SPEED;
    RunTimedLoop(HOP_FRAMES, [&](int) {
        p.y += vy;
        vy += HOP_GRAVITY;
        scene();
    });
    // Matters when the hop was cut short or began away from homeY.
    p.y = p.homeY;
    RunTimedLoop(STILL_FRAMES, [&](int) { scene(); });
    // Releasing the charge's sound stops it.
    StopSoundFile();
}

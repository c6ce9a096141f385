#include "field/field_enemies.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "exploration/exploration.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

size_t ActiveFieldEnemyCount() {
    const int count = static_cast<int8_t>(gWorld.fieldEnemyCount);
    if (count <= 0) return 0;
    return std::min(static_cast<size_t>(count), gWorld.fieldEnemies.size());
}

int FieldEnemyPicture(const FieldEnemy& e) {
    if (e.kind < 0 || e.kind >= ENEMY_KIND_SLOTS) return 0;
    return FirstPicture(gView.enemyFrames[e.kind * ENEMY_LISTS_EACH + ENEMY_FRAMES_MOVING]);
}

namespace {

constexpr int BALLOON_FRAMES = 20;
constexpr double HOP_SPEED = -24;
constexpr double ENEMY_FALL_CAP = 20;
constexpr int HOPPER_REST_FRAMES = 60;

// Kinds that never shoot have no spawner; an inherited shooter behaviour
// (a kind without its own settings row) or a kind past the table must not
// reach one either.
void FireVolley(size_t index) {
    const int kind = gWorld.fieldEnemies[index].kind;
    if (kind < 0 || kind >= FIELD_ENEMY_KIND_COUNT) return;
    if (FieldEnemyShotSpawner spawner = FIELD_ENEMY_SHOT_TABLE[kind]) spawner(static_cast<int>(index));
}

bool SeesPlayer(const FieldEnemy& e) {
    if (gWorld.waveTimer != 0) return false;
    const double px = gPlayerState.x, py = gPlayerState.y;
    if (!(std::fabs(py - e.y) < e.sightHalfHeight)) return false;
    if (e.facing == FACING_LEFT) return px < e.x && e.x - px < e.sightHalfWidth;
    return px > e.x && px - e.x < e.sightHalfWidth;
}

void TurnAround(FieldEnemy& e) {
    e.turnTimer = 1;
    e.facing = Opposite(e.facing);
}

bool MovingBackwards(const FieldEnemy& e) {
    const double d = e.facing == FACING_RIGHT ? 1.0 : -1.0;
    return d * e.vx < 0;
}

// The random walk's new speed: a whole-number offset from the kind's speed
// in either direction.  A negative or absurd speed from the stage file
// leaves no offset rather than a negative or overflowing bound.
double RestartSpeed(double speed) {
    const double reach = std::clamp(std::trunc(speed), 0.0, 1.0e6);
    return speed - RandomUpTo(2 * static_cast<int>(reach));
}

// The attack step of shooters and hoppers: the frame counter runs from 1
// once the balloon is done; listed frames fire the further volleys; the
// step's end makes the enemy look again.
void RunAttackStep(size_t index) {
    {
        FieldEnemy& e = gWorld.fieldEnemies[index];
        e.vx = 0;
        e.state = 3;
        if (e.frameCounter > 0) {
            ++e.frameCounter;
            const int n = static_cast<int>(e.shotFrames.size());
            if (e.shotIndex >= 1 && e.shotIndex <= n &&
                e.frameCounter == e.shotFrames[static_cast<size_t>(e.shotIndex - 1)])
                FireVolley(index);
        }
    }
    FieldEnemy& e = gWorld.fieldEnemies[index];
    if (e.frameCounter >= e.shotTimer) {
        e.frameCounter = 0;
        e.noticed = 0;
    }
    // The balloon is done: the first volley, which a hopper fires as it
    // leaves the ground.
    if (e.balloonTimer == BALLOON_FRAMES) {
        e.shotFrames.clear();
        if (e.behaviour == HOPPER) e.vy = HOP_SPEED;
        e.frameCounter = 1;
        e.shotIndex = 0;
        FireVolley(index);
    }
}

// A hopper whose vertical speed is under one frame's gravity shows its
// walking frames: standing, and for the one frame at the top of a jump.
void StandHopperAtRest(FieldEnemy& e) {
    if (std::fabs(e.vy) < gWorld.gravity) e.state = 1;
}

void Walk(FieldEnemy& e) {
    if (e.frameCounter >= e.shotTimer && e.state == 1) {
        e.frameCounter = 0;
        if (e.behaviour == HOPPER) {
            e.shotTimer = HOPPER_REST_FRAMES;
            if (MovingBackwards(e)) TurnAround(e);
        } else {
            e.shotTimer = static_cast<int16_t>(10 + RandomUpTo(50));
            if (std::fabs(static_cast<float>(e.vx)) > 0) {
                e.savedVx = e.vx;
                e.vx = 0;
            } else {
                e.vx = RestartSpeed(e.speed);
            }
            if (MovingBackwards(e) || (e.vx == 0 && e.speed == 0)) TurnAround(e);
        }
    }
    ++e.frameCounter;
}

void UpdateEnemy(size_t index) {
    {
        FieldEnemy& e = gWorld.fieldEnemies[index];
        e.state = 1;
        const bool seen = SeesPlayer(e);
        if (seen && !e.noticed) {
            PlaySoundHandle(gSoundBank.noticeSound, PLAY_BACKGROUND, 1);
            e.noticed = 1;
            e.balloonTimer = 1;
            e.frameCounter = 0;
        } else if (!seen && e.noticed) {
            e.noticed = 0;
            e.balloonTimer = 1;  // the question balloon now
            e.frameCounter = 0;
        }
    }

    // A spawner may append to the stage vectors, so the enemy is looked up
    // again after each step that can call one.
    FieldEnemy* e = &gWorld.fieldEnemies[index];
    if (e->noticed) {
        switch (e->behaviour) {
            case CHASER:
                e->vx = gPlayerState.x < e->x ? -e->speed : e->speed;
                e->savedVx = e->vx;
                break;
            case SHOOTER:
                RunAttackStep(index);
                break;
            case HOPPER:
                RunAttackStep(index);
                StandHopperAtRest(gWorld.fieldEnemies[index]);
                break;
            default:
                break;
        }
        e = &gWorld.fieldEnemies[index];
    } else {
        Walk(*e);
    }

    if (e->balloonTimer > 0) {
        ++e->balloonTimer;
        if (e->balloonTimer > BALLOON_FRAMES) e->balloonTimer = 0;
    }
    if (e->ignoresLedges != 1) {
        e->vy += gWorld.gravity;
        if (e->vy > ENEMY_FALL_CAP) e->vy = ENEMY_FALL_CAP;
    }
}

}  // namespace

void UpdateFieldEnemies() {
    const size_t count = ActiveFieldEnemyCount();
    for (size_t i = 0; i < count && i < gWorld.fieldEnemies.size(); ++i) {
        if (gWorld.fieldEnemies[i].state == 0) continue;  // beaten
        UpdateEnemy(i);
    }
}

bool HazardTouchesPoint(float hx, float hy, int width, int height, double px, double py) {
    return std::fabs(static_cast<double>(hx) - px) < width + 10 - width / 4 &&
           std::fabs(static_cast<double>(hy) - py) < height + 15 - height / 4;
}

void UpdateFieldHazards() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    std::vector<Hazard>& hazards = w.hazards;

    // Partner 2's wave hides the player from every shot.
    const bool hidden = w.partnerAbilityState != 0 && p.currentPartner == PARTNER_PILKA;
    if (w.invincibleTimer < 1 && !hidden) {
        for (size_t i = 0; i < hazards.size();) {
            const Hazard h = hazards[i];
            int width = 0, height = 0;
            GetImageSize(h.picture, &width, &height);
            if (!HazardTouchesPoint(h.x, h.y, width, height, p.x, p.y)) {
                ++i;
                continue;
            }
            p.vx = 0;
            p.vy = 0;
            gView.hurtTimer = 1;
            p.hp = std::max(0, p.hp - h.damage);
            gView.hurtAmount = static_cast<uint8_t>(h.damage);
            PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND, 1);
            // The player turns to the shot that hit him.
            if (h.vx < 0) w.facing = FACING_RIGHT;
            else if (h.vx > 0) w.facing = FACING_LEFT;
            w.pushedBlock = 0;
            w.pushCounter = 0;
            hazards.erase(hazards.begin() + static_cast<std::ptrdiff_t>(i));  // the next slides into i
        }
    }

    const float right = static_cast<float>(w.stageWidth), bottom = static_cast<float>(w.stageHeight);
    std::erase_if(hazards, [&](const Hazard& h) { return h.x < 0 || h.y < 0 || h.x > right || h.y > bottom; });

    // A hazard resting exactly on the stage's top or left edge stays put.
    for (Hazard& h : hazards) {
        if (!(h.x > 0 && h.y > 0)) continue;
        h.x += h.vx;
        h.y += h.vy;
        h.vx += h.ax;
        h.vy += h.ay;
    }
}

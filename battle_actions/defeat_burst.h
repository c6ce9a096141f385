// The smoke that bursts off an enemy beaten by a thrown or rushing partner:
// eighty puffs flying up and to either side, fading as they go.  The same
// velocities drive the puffs of the enemy's own defeat frames.
#pragma once

#include <cmath>
#include <numbers>

#include "battle/battle_pieces.h"
#include "battle/enemy_phase.h"
#include "platform/platform.h"

// The burst is drawn from this frame of the defeat on.
constexpr int DEFEAT_BURST_FROM_FRAME = 51;

struct DefeatBurst {
    static constexpr int MAX_ANGLE = 180;   // degrees: upwards, to either side
    static constexpr int MAX_SPEED = 79;    // plus 1, in tenths of a px per frame
    static constexpr int OPACITY = 250;
    static constexpr int FADE = 10;

    float vx[SMOKE_PUFF_COUNT] = {}, vy[SMOKE_PUFF_COUNT] = {};
    float ox[SMOKE_PUFF_COUNT] = {}, oy[SMOKE_PUFF_COUNT] = {};
    int opacity = OPACITY;

    void Make() {
        for (int i = 0; i < SMOKE_PUFF_COUNT; ++i) {
            const double a = RandomUpTo(MAX_ANGLE) * std::numbers::pi / 180.0;
            const double r = RandomUpTo(MAX_SPEED) + 1;
            vx[i] = static_cast<float>(std::cos(a) * r / 10);
            vy[i] = static_cast<float>(-std::sin(a) * r / 10);
        }
    }
    // One frame of the smoke around (x, y); spent once it has faded out.
    void Step(float x, float y) {
        for (int i = 0; i < SMOKE_PUFF_COUNT; ++i) {
            ox[i] += vx[i];
            oy[i] += vy[i];
            if (opacity > 0) DrawDefeatSmoke(x + ox[i], y + oy[i], static_cast<int16_t>(opacity));
        }
        opacity -= FADE;
    }
};

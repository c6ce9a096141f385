// The star that springs off an enemy when a hit does no damage: it flies
// up and to the right, slowing, and stops where it is once its horizontal
// speed has run out (after ten frames).
#pragma once

#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_types.h"

struct StruckStar {
    double ox = 0, oy = 0;
    double vx = 5, vy = -7;

    void Restart() { *this = StruckStar(); }
    // One frame's motion.
    void Step() {
        if (vx > 0) {
            ox += vx;
            oy += vy;
        }
        vx -= 0.5;
        vy += 0.7;
    }
    // Above and right of the enemy's centre.
    void Draw(const EnemySlot& e) const {
        DrawNoDamageStar(static_cast<float>(Trunc(e.x + ox + 20)), static_cast<float>(Trunc(e.y + oy - 20)), 0);
    }
};

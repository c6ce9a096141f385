#include "field/collision.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// Truncation toward zero, kept inside int so that a wild coordinate can
// never overflow the conversion.
int TruncToInt(double v) {
    if (!(v > static_cast<double>(INT_MIN / 2))) return INT_MIN / 2;
    if (!(v < static_cast<double>(INT_MAX / 2))) return INT_MAX / 2;
    return static_cast<int>(v);
}

// True (and the truncated index) when v truncates into [0, limit).
bool CellIndex(float v, int limit, int& index) {
    // Anything above -1 truncates to 0 or more; NaN fails both tests.
    if (!(v > -1.0f) || !(v < static_cast<float>(limit))) return false;
    index = static_cast<int>(v);
    return index >= 0 && index < limit;
}

bool IsBlockStruckFromBelow(StageObjectType type) {
    switch (type) {
        case OBJECT_EMPTY_BLOCK: case OBJECT_ITEM_BLOCK: case OBJECT_HEAL_BLOCK: case OBJECT_SAVE_BLOCK:
        case OBJECT_BADGE_BLOCK: case OBJECT_SUPER_BLOCK: case OBJECT_LEVER: case OBJECT_HIDDEN_ITEM_BLOCK:
        case OBJECT_NUMBER_PANEL:
            return true;
        default:
            return false;
    }
}

bool IsHitByThrownThing(StageObjectType type) {
    return type == OBJECT_EXPLOSIVE_ROCK || type == OBJECT_PUSH_SWITCH || type == OBJECT_COLOR_SWITCH ||
           type == OBJECT_TIMER_SWITCH;
}

bool IsLift(StageObjectType type) { return type == OBJECT_LIFT || type == OBJECT_SUNFLOWER_LIFT; }

// Cells of rectangle a that are not in rectangle b, set to value.  Each
// rectangle is [x1, x2) x [y1, y2).
struct CellRect {
    int x1, y1, x2, y2;
};

void FillDifference(CollisionGrid& grid, const CellRect& a, const CellRect& b, uint8_t value) {
    grid.Fill(a.x1, a.y1, a.x2, std::min(a.y2, b.y1), value);   // rows above b
    grid.Fill(a.x1, std::max(a.y1, b.y2), a.x2, a.y2, value);   // rows below b
    const int y1 = std::max(a.y1, b.y1), y2 = std::min(a.y2, b.y2);
    grid.Fill(a.x1, y1, std::min(a.x2, b.x1), y2, value);       // left of b
    grid.Fill(std::max(a.x1, b.x2), y1, a.x2, y2, value);       // right of b
}

}  // namespace

uint8_t Collider::IsSolidAt(float x, float y) const {
    const GameWorld& w = gWorld;
    int column = 0, row = 0;
    if (!CellIndex(x, w.stageWidth, column)) return 1;
    if (!CellIndex(y, w.stageHeight, row)) return 0;
    // A stage without a grid of its size has nothing solid inside it.
    return w.grid.Contains(column, row) ? w.grid.At(column, row) : 0;
}

void MoveBlockFootprint(CollisionGrid& grid, int halfWidth, int halfHeight, int oldX, int oldY,
                        int newX, int newY) {
    if (oldX == newX && oldY == newY) return;
    const CellRect before{oldX - halfWidth, oldY - halfHeight, oldX + halfWidth, oldY + halfHeight};
    const CellRect after{newX - halfWidth, newY - halfHeight, newX + halfWidth, newY + halfHeight};
    FillDifference(grid, before, after, 0);
    FillDifference(grid, after, before, 1);
}

int Collider::MoveActorWithCollision(double& x, double& y, double& vx, double& vy, int actorIndex,
                                     int picture, uint8_t& airborne, CollisionMode mode,
                                     ObjectHandling objectHandling) const {
    GameWorld& w = gWorld;
    auto solid = [this](double px, double py) {
        return IsSolidAt(static_cast<float>(px), static_cast<float>(py)) != 0;
    };
    const double entryX = x, entryY = y;
    // Single-precision copies of the speeds, as the probes have always used.
    float vxf = static_cast<float>(vx);
    const float vyf = static_cast<float>(vy);

    // 1. The box.
    int width = 0, height = 0;
    GetImageSize(picture, &width, &height);
    switch (mode) {
        case COLLIDE_FLAT_PLAYER: width /= 32; break;
        case COLLIDE_FALLING_BLOCK: height /= 2; break;
        case COLLIDE_PUSHED_BLOCK: width += 160; height /= 2; break;
        default: break;
    }
    if (width < 4) width = 4;
    const int q = width / 4;
    const int hh = height / 2;
    const double bottom = y + hh;

    // 2. Ground under either foot, within three pixels.
    airborne = 1;
    for (int k = 1; k <= 3 && airborne; ++k)
        if (solid(x - q, bottom + k) || solid(x + q, bottom + k)) airborne = 0;

    FieldEnemy* enemy = nullptr;
    if (objectHandling == HANDLE_ENEMY && actorIndex >= 0 &&
        actorIndex < static_cast<int>(w.fieldEnemies.size()))
        enemy = &w.fieldEnemies[static_cast<size_t>(actorIndex)];

    // 3. Ledges: a walking enemy looks where its feet will be.
    if (enemy && !enemy->ignoresLedges &&
        (!solid(x - q + vx, bottom + 2) || !solid(x + q + vx, bottom + 2))) {
        if (enemy->noticed) {
            vx = 0;  // waits at the edge for the player
        } else if (vx != 0) {
            vx = -vx;
            enemy->facing = Opposite(enemy->facing);
            enemy->turnTimer = 1;
        }
    }

    // 4. Walls, probed at least one pixel ahead.
    double carryX = 0, carryY = 0;
    bool hitWall = false;
    if (vxf > 0 && vxf < 1) vxf = 1;
    else if (vxf < 0 && vxf > -1) vxf = -1;
    if (vxf != 0) {
        const int side = vxf > 0 ? 1 : -1;
        // A pushed block's box reaches 40 px past the block toward the partner.
        const int shift = mode == COLLIDE_PUSHED_BLOCK ? (w.partnerFacing == FACING_RIGHT ? -40 : 40) : 0;
        const double column = x + side * q + vxf + shift;
        bool blocked = false;
        for (int j = 1 - hh; j <= hh - 1 && !blocked; ++j) blocked = solid(column, y + j);
        if (blocked) {
            // Corner nudge: falling past a corner whose foot row is open.
            const double cornerX = x + side * (q + 2), cornerY = bottom - 1;
            const bool cornerInStage = cornerX > -1 && cornerX < w.stageWidth && cornerY > -1 &&
                                       cornerY < w.stageHeight;
            if (!solid(cornerX, cornerY) && cornerInStage && vyf >= 5 && vyf <= 7 &&
                gPlayerState.paperMode == 0 && vyf > 0)
                carryX = 5 * side;
            if (objectHandling == HANDLE_PLAYER || objectHandling == HANDLE_THROWN) {
                vx = 0;
                hitWall = objectHandling == HANDLE_THROWN;
            } else {
                vx = -vx;
                if (enemy) {
                    enemy->facing = Opposite(enemy->facing);
                    enemy->turnTimer = 1;
                }
            }
        }
    }

    // 5. Floors and ceilings, over the columns the box covers after this
    // frame's horizontal move.  Every row passed is swept, so no floor is
    // skipped however fast the fall.
    auto rowHasSolid = [&](int row) {
        for (int c = -q; c <= q - 1; ++c)
            if (solid(x + vx + c, row)) return true;
        return false;
    };
    if (vyf > 0) {
        const int first = TruncToInt(bottom);
        for (int r = first; r < bottom + vyf; ++r) {
            // Below the stage nothing is solid unless a column is off-stage,
            // and then the first row already is.
            if (r != first && r >= w.stageHeight) break;
            if (!rowHasSolid(r)) continue;
            vy = r - bottom;
            if (objectHandling == HANDLE_PLAYER && solid(x, bottom)) {
                w.respawnX = static_cast<int16_t>(TruncToInt(x));
                w.respawnY = static_cast<int16_t>(TruncToInt(y));
            }
            if (objectHandling == HANDLE_ITEM) vx = 0;
            break;
        }
    } else if (vyf < 0) {
        const double top = y - hh;
        const int first = TruncToInt(top);
        for (int r = first; r > top + vyf; --r) {
            if (r != first && r < 0) break;  // above the stage, as below it
            if (rowHasSolid(r)) {
                vy = 0;
                break;
            }
        }
    }

    // 6. Stage objects.
    for (size_t i = 0; i < w.stageObjects.size(); ++i) {
        const StageObject& o = w.stageObjects[i];
        const double reach = q + o.halfWidth;
        if (IsLift(o.type) && std::fabs(x - o.x) < reach && vyf > 0 &&
            bottom + vyf > o.y - o.halfHeight && bottom + vyf < o.y + o.halfHeight) {
            vy = 0;
            y = o.y - o.halfHeight - hh;
            airborne = 0;
            if (vyf > 1.5f) {
                PlaySoundHandle(gSoundBank.liftSound, PLAY_BACKGROUND, 1);
                w.actionTimer = 51;  // a landing ends any field action
            }
            if (o.param == 0) {
                if (o.angularSpeed > 0) carryY = o.angularSpeed;
                if (o.radius != 0) carryX = o.radius;
            } else if (o.param == 1) {
                const double a = o.phase + o.angularSpeed * std::numbers::pi / 180.0;
                carryY = o.centreY + o.radius + o.radius * std::sin(a) - o.y;
                if (o.radius != 0) carryX = o.centreX + o.radius * std::cos(a) - o.x;
            }
        }
        if (objectHandling == HANDLE_PLAYER && vyf < 0 && std::fabs(x - o.x) < reach &&
            IsBlockStruckFromBelow(o.type)) {
            const double newTop = y + vyf - hh;
            if (newTop >= o.y - o.halfHeight && newTop <= o.y + o.halfHeight)
                return static_cast<int>(i) + 1;
        }
        if (objectHandling == HANDLE_THROWN && IsHitByThrownThing(o.type) &&
            std::fabs(x + vxf - o.x) < o.halfWidth + q &&
            std::fabs(y + vyf - o.y) < o.halfHeight + height / 4)
            return static_cast<int>(i) + 1;
    }

    // 7. Carry limits: riding a lift replaces falling, and a carry too
    // large to be a ride cancels the actor's own speed on that axis.
    if (carryY != 0 && vyf > 0) vy = 0;
    if (std::fabs(carryY) > 20) vy = 0;
    if (std::fabs(carryX) > 20) vx = 0;

    // 8. A thrown thing that met a wall stays where it is.
    if (hitWall) return COLLIDE_HIT_WALL;

    // 9. The move.
    y += carryY;
    x += carryX;
    y += vy;
    x += vx;

    // 10. Every move ends on a whole row, toward zero.
    y = std::trunc(y);

    // 11. A block carries its solid footprint along, from where it stood to
    // the row it ends on.
    if ((mode == COLLIDE_FALLING_BLOCK || mode == COLLIDE_PUSHED_BLOCK) && actorIndex >= 0 &&
        actorIndex < static_cast<int>(w.stageObjects.size())) {
        const StageObject& block = w.stageObjects[static_cast<size_t>(actorIndex)];
        MoveBlockFootprint(w.grid, block.halfWidth, block.halfHeight, TruncToInt(entryX),
                           TruncToInt(entryY), TruncToInt(x), TruncToInt(y));
    }
    return 0;
}

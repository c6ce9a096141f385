// The field enemies' shots: what each shooting kind throws at the player
// when the field engine calls its spawner, and how the spawner shapes the
// volleys that follow (shots per volley, the frames of the further
// volleys, the cycle length).  The shots are hazards; the field engine
// moves them and takes their damage from then on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "exploration/exploration.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// Pi as twice the arc sine of 1, kept in single precision like all of the
// aiming.
const float SHOT_PI = static_cast<float>(2.0 * std::asin(1.0));

// The pull on a falling shot, per frame.
constexpr float SHOT_GRAVITY = 0.2f;

// How a volley's shots set out.
enum class Course : uint8_t {
    AIMED,   // straight at the player, or turned from that line
    ARC,     // a fixed horizontal speed toward the player, falling through his position
};

// What a spawner does to the schedule of further volleys.
enum class Schedule : uint8_t {
    UNTOUCHED,   // left as the engine left it
    EMPTIED,     // emptied at every call
    IF_FIRST,    // on the cycle's first volley: emptied, then the row's frames appended
};

// One shot of a volley.  Aimed: turned by turn * pi / turnParts from the
// line to the player (positive turns clockwise on the screen), at `speed`.
// Arc: `speed` is the horizontal speed.
struct ShotRow {
    int turn;
    int turnParts;
    float speed;
    int16_t damage;
};

constexpr ShotRow Aimed(float speed, int16_t damage) { return {0, 1, speed, damage}; }
constexpr ShotRow Turned(int turn, int turnParts, float speed, int16_t damage) {
    return {turn, turnParts, speed, damage};
}
constexpr ShotRow Arc(float horizontalSpeed, int16_t damage) { return {0, 1, horizontalSpeed, damage}; }

// One spawner.  Every spawner works in the same order: aim; shotsLeft (the
// number of shots); schedule; shotTimer; the shots; shotIndex.
struct VolleyRow {
    Course course;
    std::vector<ShotRow> shots;   // in the order they are appended
    float gravity;
    Schedule schedule;
    std::vector<int> frames;      // appended by IF_FIRST
    int16_t shotTimer;
    const char* picture;
    // The picture of the cycle's later volleys; nullptr: the same.
    const char* laterPicture;
    // Arcs leave this far from the enemy, toward the player.
    float arcStartOffset;
    // Whether the volley counts itself in shotIndex.
    bool countsVolley;
};

enum SpawnerId {
    SPAWNER_1, SPAWNER_3, SPAWNER_6, SPAWNER_7, SPAWNER_9, SPAWNER_17, SPAWNER_20, SPAWNER_25,
    SPAWNER_26, SPAWNER_27, SPAWNER_33, SPAWNER_40, SPAWNER_49, SPAWNER_52, SPAWNER_60, SPAWNER_62,
    SPAWNER_COUNT
};

using enum Course;
using enum Schedule;

// One row per spawner: course, shots, gravity; schedule, its frames, shotTimer,
// picture, later picture, arc start offset, counts the volley.
const VolleyRow VOLLEYS[SPAWNER_COUNT] = {
    // One arc per cycle: kind 1 leaves the schedule and shotIndex alone.
    /* FieldShotKind1 */ {ARC, {Arc(8, 1)}, SHOT_GRAVITY,
        UNTOUCHED, {}, 40, "Pixi-BBullet.png", nullptr, 0, false},
    /* FieldShotKind3 */ {AIMED, {Aimed(8, 1)}, 0,
        IF_FIRST, {10, 20}, 60, "Onmyoudama-BBullet.png", nullptr, 0, true},
    /* FieldShotKind6 */ {AIMED, {Aimed(20, 1)}, 0,
        IF_FIRST, {5, 10}, 60, "Zirbo-BBullet.png", nullptr, 0, true},
    /* FieldShotKind7 */ {AIMED, {Aimed(3, 1)}, 0,
        IF_FIRST, {}, 40, "Kuromaku-BBullet.png", nullptr, 0, true},
    /* FieldShotKind9 */ {AIMED, {Aimed(10, 1)}, 0,
        IF_FIRST, {8, 16, 24}, 70, "Book-BBullet.png", nullptr, 0, true},
    // No shot on the line itself: only the two turned ones.
    /* FieldShotKind17 */ {AIMED, {Turned(1, 12, 10, 1), Turned(-1, 12, 10, 1)}, 0,
        EMPTIED, {}, 60, "Usagi-BBullet.png", nullptr, 0, true},
    // A fan from 18 degrees anticlockwise to 18 clockwise.
    /* FieldShotKind20 */ {AIMED, {Turned(-2, 20, 10, 1), Turned(-1, 20, 10, 1), Aimed(10, 1),
                                   Turned(1, 20, 10, 1), Turned(2, 20, 10, 1)}, 0,
        EMPTIED, {}, 60, "HUsagi-CBullet.png", nullptr, 0, true},
    /* FieldShotKind25 */ {ARC, {Arc(6, 1), Arc(4, 1)}, SHOT_GRAVITY,
        EMPTIED, {}, 60, "Tsuchigumo-BBullet.png", nullptr, 10, true},
    /* FieldShotKind26 */ {AIMED, {Aimed(8, 1)}, 0,
        IF_FIRST, {10, 20, 30, 40}, 75, "OnmyoudamaN-BBullet.png", nullptr, 0, true},
    /* FieldShotKind27 */ {AIMED, {Aimed(6, 1)}, 0,
        IF_FIRST, {10}, 50, "Ichimokuren-BBullet.png", nullptr, 0, true},
    // Aimed, yet all three fall.
    /* FieldShotKind33 */ {AIMED, {Aimed(8, 1), Turned(1, 12, 8, 1), Turned(-1, 12, 8, 1)}, SHOT_GRAVITY,
        EMPTIED, {}, 40, "Pixi-BBullet.png", nullptr, 0, true},
    /* FieldShotKind40 */ {AIMED, {Aimed(8, 1), Turned(1, 20, 8, 2), Turned(-1, 20, 8, 2)}, 0,
        EMPTIED, {}, 40, "PFairy-BBullet.png", nullptr, 0, true},
    // The small ball opens the cycle, the large one follows.
    /* FieldShotKind49 */ {AIMED, {Aimed(8, 2)}, 0,
        IF_FIRST, {30}, 70, "ZFairy-BBullet.png", "ZFairy-BBulletL.png", 0, true},
    /* FieldShotKind52 */ {AIMED, {Aimed(8, 1), Turned(1, 20, 8, 1), Turned(-1, 20, 8, 1)}, 0,
        IF_FIRST, {10, 20}, 60, "OnmyoudamaH-BBullet.png", nullptr, 0, true},
    /* FieldShotKind60 */ {AIMED, {Aimed(20, 3)}, 0,
        IF_FIRST, {}, 30, "Book-CBullet.png", nullptr, 0, true},
    /* FieldShotKind62 */ {AIMED, {Aimed(8, 1), Turned(1, 20, 8, 1), Turned(-1, 20, 8, 1)}, 0,
        IF_FIRST, {10, 20, 30, 40}, 75, "OnmyoudamaL-BBullet.png", nullptr, 0, true},
};

// The shot pictures, loaded once each and shared by every shot of that
// name: nothing releases a shot's picture when the shot goes, so a load per
// shot would pile up pictures for as long as the stage lasts.  A handle
// that a bank reload has released is loaded again.
int ShotPicture(const char* name) {
    static std::map<std::string, int> loaded;
    int& handle = loaded[name];
    if (handle > 0 && GetImageSize(handle, nullptr, nullptr) == 0) return handle;
    SetColorKey(KEY_R, KEY_G, KEY_B);
    handle = LoadGraphic(name);
    return handle;
}

struct Velocity {
    float vx, vy;
};

// The velocity of `speed` along the line from the enemy to the player.
// With the player exactly on the enemy there is no line: the shot leaves
// the way the enemy faces.
Velocity AimAtPlayer(float ex, float ey, float px, float py, float speed, Facing facing) {
    const float dx = px - ex, dy = py - ey;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (!(d > 0) || !std::isfinite(d)) return {facing == FACING_RIGHT ? speed : -speed, 0};
    return {speed * dx / d, speed * dy / d};
}

// Turned by `angle` (radians, clockwise on the screen, y growing down).
Velocity Turn(Velocity v, float angle) {
    if (angle == 0) return v;
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.vx * c - v.vy * s, v.vy * c + v.vx * s};
}

float TurnAngle(const ShotRow& shot) {
    return static_cast<float>(shot.turn) * (SHOT_PI / static_cast<float>(shot.turnParts));
}

// The vertical speed that brings a shot leaving (sx, sy) at horizontal
// speed vx through (px, py) under the shot gravity.  A flight of no time
// (the player right above or below the start) has no such speed: the shot
// then leaves level and falls.
float ArcVerticalSpeed(float sx, float sy, float px, float py, float vx) {
    const float t = (px - sx) / vx;
    if (t == 0 || !std::isfinite(t)) return 0;
    return (py - sy) / t - t * SHOT_GRAVITY * 0.5f;
}

Hazard MakeShot(float x, float y, Velocity v, float gravity, int picture, int16_t damage) {
    Hazard h;
    h.x = x;
    h.y = y;
    h.vx = v.vx;
    h.vy = v.vy;
    h.ax = 0;
    h.ay = gravity;
    h.picture = picture;
    h.damage = damage;
    return h;
}

void FireVolley(const VolleyRow& row, int enemyIndex) {
    std::vector<FieldEnemy>& enemies = gWorld.fieldEnemies;
    if (enemyIndex < 0 || static_cast<size_t>(enemyIndex) >= enemies.size()) return;
    FieldEnemy& e = enemies[static_cast<size_t>(enemyIndex)];

    const float ex = static_cast<float>(e.x), ey = static_cast<float>(e.y);
    const float px = static_cast<float>(gPlayerState.x), py = static_cast<float>(gPlayerState.y);
    const bool firstOfCycle = e.shotIndex == 0;

    e.shotsLeft = static_cast<int16_t>(row.shots.size());
    switch (row.schedule) {
        case UNTOUCHED:
            break;
        case EMPTIED:
            e.shotFrames.clear();
            break;
        case IF_FIRST:
            if (firstOfCycle) e.shotFrames = row.frames;
            break;
    }
    e.shotTimer = row.shotTimer;

    const char* pictureName = !firstOfCycle && row.laterPicture ? row.laterPicture : row.picture;
    const int picture = ShotPicture(pictureName);
    const Facing facing = e.facing;
    std::vector<Hazard>& hazards = gWorld.hazards;
    if (row.course == ARC) {
        const float direction = px >= ex ? 1.0f : -1.0f;
        const float sx = ex + direction * row.arcStartOffset, sy = ey;
        for (const ShotRow& shot : row.shots) {
            const float vx = direction * shot.speed;
            hazards.push_back(MakeShot(sx, sy, {vx, ArcVerticalSpeed(sx, sy, px, py, vx)}, row.gravity, picture,
                                       shot.damage));
        }
    } else {
        for (const ShotRow& shot : row.shots) {
            const Velocity aimed = AimAtPlayer(ex, ey, px, py, shot.speed, facing);
            hazards.push_back(MakeShot(ex, ey, Turn(aimed, TurnAngle(shot)), row.gravity, picture, shot.damage));
        }
    }

    if (row.countsVolley) ++e.shotIndex;
}

void FieldShotKind1(int enemy) { FireVolley(VOLLEYS[SPAWNER_1], enemy); }
void FieldShotKind3(int enemy) { FireVolley(VOLLEYS[SPAWNER_3], enemy); }
void FieldShotKind6(int enemy) { FireVolley(VOLLEYS[SPAWNER_6], enemy); }
void FieldShotKind7(int enemy) { FireVolley(VOLLEYS[SPAWNER_7], enemy); }
void FieldShotKind9(int enemy) { FireVolley(VOLLEYS[SPAWNER_9], enemy); }
void FieldShotKind17(int enemy) { FireVolley(VOLLEYS[SPAWNER_17], enemy); }
void FieldShotKind20(int enemy) { FireVolley(VOLLEYS[SPAWNER_20], enemy); }
void FieldShotKind25(int enemy) { FireVolley(VOLLEYS[SPAWNER_25], enemy); }
void FieldShotKind26(int enemy) { FireVolley(VOLLEYS[SPAWNER_26], enemy); }
void FieldShotKind27(int enemy) { FireVolley(VOLLEYS[SPAWNER_27], enemy); }
void FieldShotKind33(int enemy) { FireVolley(VOLLEYS[SPAWNER_33], enemy); }
void FieldShotKind40(int enemy) { FireVolley(VOLLEYS[SPAWNER_40], enemy); }
void FieldShotKind49(int enemy) { FireVolley(VOLLEYS[SPAWNER_49], enemy); }
void FieldShotKind52(int enemy) { FireVolley(VOLLEYS[SPAWNER_52], enemy); }
void FieldShotKind60(int enemy) { FireVolley(VOLLEYS[SPAWNER_60], enemy); }
void FieldShotKind62(int enemy) { FireVolley(VOLLEYS[SPAWNER_62], enemy); }

}  // namespace

// By field-enemy kind; kinds without a spawner never shoot.
FieldEnemyShotSpawner FIELD_ENEMY_SHOT_TABLE[FIELD_ENEMY_KIND_COUNT] = {
    /*  0 */ nullptr,
    /*  1 */ FieldShotKind1,
    /*  2 */ nullptr,
    /*  3 */ FieldShotKind3,
    /*  4 */ nullptr,
    /*  5 */ nullptr,
    /*  6 */ FieldShotKind6,
    /*  7 */ FieldShotKind7,
    /*  8 */ nullptr,
    /*  9 */ FieldShotKind9,
    /* 10 */ nullptr,
    /* 11 */ FieldShotKind6,
    /* 12 */ FieldShotKind7,
    /* 13 */ nullptr,
    /* 14 */ FieldShotKind9,
    /* 15 */ nullptr,
    /* 16 */ FieldShotKind6,
    /* 17 */ FieldShotKind17,
    /* 18 */ nullptr,
    /* 19 */ FieldShotKind9,
    /* 20 */ FieldShotKind20,
    /* 21 */ FieldShotKind6,
    /* 22 */ FieldShotKind17,
    /* 23 */ nullptr,
    /* 24 */ FieldShotKind9,
    /* 25 */ FieldShotKind25,
    /* 26 */ FieldShotKind26,
    /* 27 */ FieldShotKind27,
    /* 28 */ nullptr,
    /* 29 */ FieldShotKind9,
    /* 30 */ nullptr,
    /* 31 */ nullptr,
    /* 32 */ FieldShotKind27,
    /* 33 */ FieldShotKind33,
    /* 34 */ FieldShotKind33,
    /* 35 */ nullptr,
    /* 36 */ nullptr,
    /* 37 */ FieldShotKind27,
    /* 38 */ FieldShotKind33,
    /* 39 */ FieldShotKind33,
    /* 40 */ FieldShotKind40,
    /* 41 */ FieldShotKind40,
    /* 42 */ FieldShotKind40,
    /* 43 */ FieldShotKind40,
    /* 44 */ FieldShotKind40,
    /* 45 */ FieldShotKind40,
    /* 46 */ FieldShotKind40,
    /* 47 */ FieldShotKind40,
    /* 48 */ FieldShotKind40,
    /* 49 */ FieldShotKind49,
    /* 50 */ FieldShotKind40,
    /* 51 */ FieldShotKind40,
    /* 52 */ FieldShotKind52,
    /* 53 */ FieldShotKind40,
    /* 54 */ FieldShotKind40,
    /* 55 */ FieldShotKind40,
    /* 56 */ FieldShotKind40,
    /* 57 */ FieldShotKind52,
    /* 58 */ FieldShotKind40,
    /* 59 */ FieldShotKind40,
    /* 60 */ FieldShotKind60,
    /* 61 */ FieldShotKind40,
    /* 62 */ FieldShotKind62,
    /* 63 */ FieldShotKind40,
    /* 64 */ FieldShotKind40,
};

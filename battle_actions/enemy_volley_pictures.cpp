// The volley set-ups that give every bullet a picture of its own.  Each one
// first releases the pictures its kind's B-shot bullet list kept from the
// previous volley, then appends one picture per bullet (the ring volley
// two in all); the pictures stay loaded until the kind's next volley or
// the next full reload of the picture bank.  A missing file appends 0,
// which draws nothing.  Aims are taken from the enemy's centre.
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "battle_actions/enemy_script_frames.h"
#include "battle_actions/enemy_volley_parts.h"
#include "battle_actions/enemy_volley_setups.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/globals.h"

namespace {

constexpr int POSE_FRAMES = 30;

// The kind's B-shot bullet list, emptied of the pictures it held; null for
// a kind outside the lists (its bullets then get no pictures).
FrameList* FreshBulletPictures(int kind) {
    if (kind < 0 || kind >= ENEMY_KIND_SLOTS) return nullptr;
    FrameList& list = gView.enemyBBullets[kind];
    for (int picture : list)
        if (picture > 0) ReleaseHandle(picture);
    list.clear();
    return &list;
}

void AppendPicture(FrameList* list, const char* path) {
    if (!list) return;
    const int handle = LoadImageFile(path);
    list->push_back(handle > 0 ? handle : 0);
}

// `pattern` holds one %d, filled with a number from 1 to `highest`.
void AppendNumberedPicture(FrameList* list, const char* pattern, int highest) {
    char path[96];
    std::snprintf(path, sizeof path, pattern, RandomUpTo(highest - 1) + 1);
    AppendPicture(list, path);
}

// The volley's arrays and the kind's emptied list.
FrameList* StartVolley(const EnemySlot& e) {
    AllocateVolley(VolleyCount());
    return FreshBulletPictures(e.kind);
}

size_t Count() { return static_cast<size_t>(VolleyCount()); }

// ---- kinds 10 and 12: aimed at the player's height give or take 25 px ----
constexpr double SPREAD_SPEED = 8;
constexpr int SPREAD_ROLL = 50;
constexpr int SPREAD_HALF = 25;
constexpr const char* LORRIM_BULLET = ".\\Graphic\\LorrimE-BBullet%d.png";
constexpr int LORRIM_BULLET_PICTURES = 7;

// Bullets from (x + dx, y + dy); the aim and the spread are measured from
// the centre, every bullet at the same horizontal speed.  An enemy on the
// aim point shoots straight left.
void SpreadAtPlayer(uint8_t slot, double dx, double dy) {
    const EnemySlot& e = gEnemies[slot];
    FrameList* pictures = StartVolley(e);
    const double toX = ENEMY_AIM_X - e.x, toY = gPlayerState.y - e.y;
    const double d = std::hypot(toX, toY);
    for (size_t i = 0; i < Count(); ++i) {
        const int r = RandomUpTo(SPREAD_ROLL) - SPREAD_HALF;
        if (d > 0) {
            PlaceBullet(i, e.x + dx, e.y + dy, SPREAD_SPEED * toX / d, SPREAD_SPEED * (toY + r) / d);
        } else {
            PlaceBullet(i, e.x + dx, e.y + dy, -SPREAD_SPEED, 0);
        }
        AppendNumberedPicture(pictures, LORRIM_BULLET, LORRIM_BULLET_PICTURES);
    }
    RunPoseFrames(slot, POSE_FRAMES, EFFECT_B_SHOT, 0, false);
}

// ---- the rings of kinds 34 and 35 ------------------------------------------
constexpr double RING_SPEED = 12;
constexpr double RING34_LEFT = 37;
constexpr const char* RING34_PICTURES[] = {".\\Graphic\\RingBulletR.png", ".\\Graphic\\RingBulletB.png"};
constexpr double RING35_LEFT = 10;
constexpr int RING35_ROLL = 24;
constexpr int RING35_HALF = 12;
constexpr const char* RING35_EVEN = ".\\Graphic\\RingBulletY.png";
constexpr const char* RING35_ODD = ".\\Graphic\\RingBulletG.png";

// ---- the fairies of kinds 40 and 47 and the night fairy 49 ---------------
constexpr int FAIRY_POSE_FRAMES = 15;
constexpr double FAIRY_SPEED = 8;
constexpr double FAIRY40_LEFT = 10;
constexpr int FAIRY40_ROLL = 18;
constexpr int FAIRY40_HALF = 9;
constexpr const char* FAIRY40_BULLET = ".\\Graphic\\PFairy-BBullet.png";
constexpr double LUPINE_LEFT = 15;
constexpr const char* LUPINE_BULLET = ".\\Graphic\\Lupine-BBullet.png";
constexpr double NIGHT_FAIRY_LEFT = 10;
constexpr double NIGHT_FAIRY_SPEED = 15;
constexpr const char* NIGHT_FAIRY_FIRST = ".\\Graphic\\ZFairy-BBullet.png";
constexpr const char* NIGHT_FAIRY_OTHERS = ".\\Graphic\\ZFairy-BBulletL.png";

// ---- kind 46's rising petals -----------------------------------------------
constexpr double PETAL_LEFT = 24;
constexpr double PETAL_SPEED = 8;
// -102 to -122 degrees, in hundredths.
constexpr int PETAL_ROLL = 2000;
constexpr int PETAL_STEEPEST = 10200;
constexpr double PETAL_GRAVITY = 0.12;
constexpr const char* PETAL_BULLET = ".\\Graphic\\Teala-BBullet%d.png";
constexpr int PETAL_PICTURES = 3;

// ---- kind 60: two lobbed pixies, then books -------------------------------
constexpr size_t PIXIE_LOBS = 2;
constexpr double BOOK_LEFT = 50;
constexpr double BOOK_SPEED = 25;
constexpr const char* PIXIE_BULLET = ".\\Graphic\\Pixi-BBullet.png";
constexpr const char* BOOK_BULLET = ".\\Graphic\\Book-CBullet.png";
constexpr int PIXIE_FRAMES_PER_PICTURE = 20;

}  // namespace

void EnemyBShotVolleyKind10(uint8_t slot) { SpreadAtPlayer(slot, -10, 0); }
void EnemyBShotVolleyKind12(uint8_t slot) { SpreadAtPlayer(slot, -40, 10); }

void EnemyBShotVolleyKind34(uint8_t slot) {
    const EnemySlot& e = gEnemies[slot];
    FrameList* pictures = StartVolley(e);
    for (size_t i = 0; i < Count(); ++i) PlaceAimedBullet(i, e.x - RING34_LEFT, e.y, e.x, e.y, RING_SPEED);
    // Two pictures whatever the count: a third bullet has none and is not drawn.
    for (const char* path : RING34_PICTURES) AppendPicture(pictures, path);
    RunPoseFrames(slot, POSE_FRAMES, EFFECT_B_SHOT, 0, true);
}

void EnemyBShotVolleyKind35(uint8_t slot) {
    const EnemySlot& e = gEnemies[slot];
    FrameList* pictures = StartVolley(e);
    for (size_t i = 0; i < Count(); ++i) {
        const double a = DegreesToRadians(RandomUpTo(RING35_ROLL) - RING35_HALF);
        PlaceBullet(i, e.x - RING35_LEFT, e.y, -RING_SPEED * std::cos(a), RING_SPEED * std::sin(a));
        AppendPicture(pictures, i % 2 == 0 ? RING35_EVEN : RING35_ODD);
    }
    RunPoseFrames(slot, POSE_FRAMES, EFFECT_B_SHOT, 0, false);
}

void EnemyBShotVolleyKind40(uint8_t slot) {
    const EnemySlot& e = gEnemies[slot];
    FrameList* pictures = StartVolley(e);
    // Aimed where the player is once the pose is over.
    RunPoseFrames(slot, FAIRY_POSE_FRAMES, EFFECT_B_SHOT, 0, false);
    for (size_t i = 0; i < Count(); ++i) {
        const int turn = RandomUpTo(FAIRY40_ROLL) - FAIRY40_HALF;
        PlaceAimedBullet(i, e.x - FAIRY40_LEFT, e.y, e.x, e.y, FAIRY_SPEED, turn);
        AppendPicture(pictures, FAIRY40_BULLET);
    }
}

void EnemyBShotVolleyKind46(uint8_t slot) {
    const EnemySlot& e = gEnemies[slot];
    FrameList* pictures = StartVolley(e);
    for (size_t i = 0; i < Count(); ++i) {
        const double degrees = -(RandomUpTo(PETAL_ROLL) + PETAL_STEEPEST) / 100.0;
        const double a = DegreesToRadians(degrees);
        PlaceBullet(i, e.x - PETAL_LEFT, e.y, PETAL_SPEED * std::cos(a), PETAL_SPEED * std::sin(a), 0, PETAL_GRAVITY);
        AppendNumberedPicture(pictures, PETAL_BULLET, PETAL_PICTURES);
    }
    RunPoseFrames(slot, POSE_FRAMES, EFFECT_B_SHOT, 0, true);
}

void EnemyBShotVolleyKind47(uint8_t slot) {
    const EnemySlot& e = gEnemies[slot];
    FrameList* pictures = StartVolley(e);
    RunPoseFrames(slot, FAIRY_POSE_FRAMES, EFFECT_B_SHOT, 0, false);
    // A fixed fan: -8, -6, -4, ... degrees.
    for (size_t i = 0; i < Count(); ++i) {
        const double turn = 2.0 * static_cast<double>(i + 1) - 10;
        PlaceAimedBullet(i, e.x - LUPINE_LEFT, e.y, e.x, e.y, FAIRY_SPEED, turn);
        AppendPicture(pictures, LUPINE_BULLET);
    }
}

void EnemyBShotVolleyKind49(uint8_t slot) {
    const EnemySlot& e = gEnemies[slot];
    FrameList* pictures = StartVolley(e);
    RunPoseFrames(slot, POSE_FRAMES, EFFECT_B_SHOT, 0, false);
    for (size_t i = 0; i < Count(); ++i) {
        PlaceAimedBullet(i, e.x - NIGHT_FAIRY_LEFT, e.y, e.x, e.y, NIGHT_FAIRY_SPEED);
        AppendPicture(pictures, i == 0 ? NIGHT_FAIRY_FIRST : NIGHT_FAIRY_OTHERS);
    }
}

void EnemyBShotVolleyKind60(uint8_t slot) {
    const EnemySlot& e = gEnemies[slot];
    FrameList* pictures = StartVolley(e);
    for (size_t i = 0; i < Count(); ++i) {
        if (i < PIXIE_LOBS) {
            PlaceLobbedBullet(i, e.x, e.y);
            AppendPicture(pictures, PIXIE_BULLET);
        } else {
            PlaceAimedBullet(i, e.x - BOOK_LEFT, e.y, e.x, e.y, BOOK_SPEED);
            AppendPicture(pictures, BOOK_BULLET);
        }
    }
    RunSteppingPoseFrames(slot, POSE_FRAMES, EFFECT_B_SHOT, PIXIE_FRAMES_PER_PICTURE, false);
}

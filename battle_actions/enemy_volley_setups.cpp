// The volley set-ups that only aim their bullets.  Every set-up fills the
// six bullet arrays for the count the driver flies (the slot's B or C hits,
// whichever volley it serves), so neither side reads past what the other
// wrote and no bullet the driver flies is left where the arrays began.
// Aims are taken from the enemy's centre unless a set-up says otherwise.
#include "battle_actions/enemy_volley_setups.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "battle/battle_hud.h"
#include "battle/battle_sprites.h"
#include "battle/enemy_phase.h"
#include "battle_actions/enemy_script_frames.h"
#include "battle_actions/enemy_scripts.h"
#include "battle_actions/enemy_volley_parts.h"
#include "battle_actions/special_enemy_actions.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

// ---------------------------------------------------------------------------
// The shared pieces
// ---------------------------------------------------------------------------

void PlaceBullet(size_t i, double x, double y, double vx, double vy, double ax, double ay) {
    EnemyVolley& v = gEnemyVolley;
    if (i >= v.x.size() || i >= v.y.size() || i >= v.vx.size() || i >= v.vy.size() || i >= v.ax.size() ||
        i >= v.ay.size())
        return;
    v.x[i] = x;
    v.y[i] = y;
    v.vx[i] = vx;
    v.vy[i] = vy;
    v.ax[i] = ax;
    v.ay[i] = ay;
}

void PlaceAimedBullet(size_t i, double x, double y, double fromX, double fromY, double speed, double degrees) {
    double vx = 0, vy = 0;
    AimedFrom(fromX, fromY, speed, vx, vy);
    if (degrees != 0) TurnVelocity(vx, vy, degrees);
    PlaceBullet(i, x, y, vx, vy);
}

void PlaceLobbedBullet(size_t i, double x, double y) {
    constexpr double LOB_FRAMES = 30;
    constexpr double LOB_GRAVITY = 0.15;
    PlaceBullet(i, x, y, (ENEMY_AIM_X - x) / LOB_FRAMES, 0, 0, LOB_GRAVITY);
}

bool RunSteppingPoseFrames(int slot, int frames, int list, int framesPerPicture, bool overlay) {
    const int step = std::max(framesPerPicture, 1);
    int f = 0;
    uint32_t previous = 0;
    return RunFrameLoop(previous, [&](const FrameInput&) {
        if (f >= frames) return LoopStep::Exit;
        DrawBattleScenery();
        DrawEnemiesInPose(slot, list, f / step);
        if (overlay) DrawBattleOverlay();
        ++f;
        return LoopStep::Next;
    });
}

bool VolleyWindowClosed() { return PumpWindowMessages() != 0; }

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
// The bullets that leave together at the start of a fan.
constexpr int FAN_OPENING_BULLETS = 2;

// Every bullet from (x0, y0), aimed at `speed` from (fromX, fromY).
void AimAll(double x0, double y0, double fromX, double fromY, double speed) {
    AllocateVolley(VolleyCount());
    for (size_t i = 0; i < static_cast<size_t>(VolleyCount()); ++i)
        PlaceAimedBullet(i, x0, y0, fromX, fromY, speed);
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
        DrawBattleScenery();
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
        DrawBattleScenery();
        DrawEnemiesInPose(slot, list, 0);
        return LoopStep::Next;
    });
}

// The aimed volleys with a low hop: the bullets wait `belowCentre` px below
// the enemy's centre and are aimed from there; the overlay is drawn in the
// hop and the pose alike or in neither.
struct HopVolley {
    double belowCentre;
    bool overlay;
    int poseList;
};
constexpr HopVolley HOP_B0{0, true, EFFECT_B_SHOT};
constexpr HopVolley HOP_C0{0, false, EFFECT_B_SHOT};
constexpr HopVolley HOP_KIND4{45, false, EFFECT_B_SHOT};
constexpr HopVolley HOP_C19{0, true, EFFECT_C_SHOT};

void HopAndAim(uint8_t slot, const HopVolley& h) {
    EnemySlot& e = gEnemies[slot];
    const double y0 = e.y + h.belowCentre;
    AimAll(e.x, y0, e.x, y0, AIMED_SPEED);
    if (!LowHop(e, h.overlay) || VolleyWindowClosed()) return;
    RunPoseFrames(slot, POSE_FRAMES, h.poseList, 0, h.overlay);
}

// The aimed volleys that shoot where they stand: from `left` px left of the
// centre, aimed from the centre.
struct StandingVolley {
    double left;
    double speed;
    int poseList;
    bool overlay;
};
constexpr StandingVolley STAND_B3{37, AIMED_SPEED, EFFECT_B_SHOT, true};
constexpr StandingVolley STAND_C3{37, AIMED_SPEED, EFFECT_C_SHOT, true};
constexpr StandingVolley STAND_B6{15, 24, EFFECT_B_SHOT, false};
constexpr StandingVolley STAND_B7{10, 4, EFFECT_B_SHOT, false};
constexpr StandingVolley STAND_B9{15, AIMED_SPEED, EFFECT_B_SHOT, false};
constexpr StandingVolley STAND_C9{65, AIMED_SPEED, EFFECT_C_SHOT, false};
constexpr StandingVolley STAND_B45{30, AIMED_SPEED, EFFECT_B_SHOT, false};
// Kind 6 holds its pose for a random 10 to 30 frames.
constexpr int B6_POSE_ROLL = 20;
constexpr int B6_POSE_MIN = 10;

void AimStanding(uint8_t slot, const StandingVolley& s, int poseFrames = POSE_FRAMES) {
    const EnemySlot& e = gEnemies[slot];
    AimAll(e.x - s.left, e.y, e.x, e.y, s.speed);
    RunPoseFrames(slot, poseFrames, s.poseList, 0, s.overlay);
}

// The fans: bullet i aimed at `speed` from the enemy's centre and turned by
// turns[i mod the fan's width], so a count larger than the fan repeats it
// and a smaller one takes its first bullets.  The first two leave together.
template <size_t K>
void AimFan(const EnemySlot& e, double speed, const double (&turns)[K]) {
    AllocateVolley(VolleyCount());
    const size_t n = static_cast<size_t>(VolleyCount());
    for (size_t i = 0; i < n; ++i) PlaceAimedBullet(i, e.x, e.y, e.x, e.y, speed, turns[i % K]);
    gEnemyVolley.released = static_cast<int16_t>(std::clamp(static_cast<int>(n), 1, FAN_OPENING_BULLETS));
}

constexpr double HOP_FAN_SPEED = 8;
constexpr double B17_TURNS[] = {-6, 6, 0};
constexpr double C17_TURNS[] = {-10, 10, 0};
constexpr double C20_TURNS[] = {-4, 4, 0, -4, 4, 0, -4, 4};
constexpr double C46_SPEED = 5;
constexpr double C46_TURNS[] = {-15, 15, 0};
constexpr int C46_POSE_FRAMES = 45;

// A close during the hop still leaves whole bullets; the driver stops.
template <size_t K>
void HopAndFan(uint8_t slot, int hopList, const double (&turns)[K]) {
    EnemySlot& e = gEnemies[slot];
    HighHop(slot, e, hopList);
    AimFan(e, HOP_FAN_SPEED, turns);
}

// Kind 7's C volley: the later bullets are faster, bullet i at
// 10 - count + 1.5 i.
constexpr double C7_TOP_SPEED = 10;
constexpr double C7_SPEED_STEP = 1.5;

// Kind 25's fan: 7.5 px a frame from -135 degrees, 5 degrees further
// clockwise per bullet, falling back under the lob's gravity.
constexpr double B25_LEFT = 10;
constexpr double B25_SPEED = 7.5;
constexpr double B25_FIRST_DEGREES = -135;
constexpr double B25_STEP_DEGREES = 5;
constexpr double B25_GRAVITY = 0.15;

// The rock throwers: they rise 20 px and hold the rocks 60 px above and
// 20 px right of their centre for a random 15 to 45 frames.
constexpr float B28_RISE = 20;
constexpr double B28_RIGHT = 20;
constexpr double B28_ABOVE = 60;
constexpr double B28_SPEED = 24;
constexpr int B28_WAIT_ROLL = 30;
constexpr int B28_WAIT_MIN = 15;
constexpr const char* THROW_SOUND = ".\\SE\\Throw.wav";

// The angle a bullet is drawn at, as the flight draws it: the slope of its
// velocity, straight up or down when it has no horizontal speed.
double SlopeAngle(double vx, double vy) {
    if (vx == 0) return vy == 0 ? 0.0 : std::copysign(ENEMY_SCRIPT_PI / 2, vy);
    return std::atan(vy / vx);
}

// The waiting rocks show B-shot bullet pictures 0 and 1 in turn, two frames
// each; a kind with a single picture shows it throughout.
int WaitingRockPicture(int kind, int counter) {
    const int shown = (counter / 2) % 2;
    if (kind < 0 || kind >= ENEMY_KIND_SLOTS) return shown;
    const int held = static_cast<int>(gView.enemyBBullets[kind].size());
    return std::min(shown, std::max(held - 1, 0));
}

// Kind 36's daggers: straight left at 24 px a frame, each from its own
// height within 20 px of 8 px below the centre.
constexpr double B36_RIGHT = 10;
constexpr double B36_BELOW = 8;
constexpr int B36_SPREAD_ROLL = 40;
constexpr int B36_SPREAD_HALF = 20;
constexpr double B36_SPEED = 24;

}  // namespace

// ---------------------------------------------------------------------------
// The set-ups
// ---------------------------------------------------------------------------

void EnemyBShotVolleyKind0(uint8_t slot) { HopAndAim(slot, HOP_B0); }
void EnemyCShotVolleyKind0(uint8_t slot) { HopAndAim(slot, HOP_C0); }

void EnemyBShotVolleyKind1(uint8_t slot) {
    const EnemySlot& e = gEnemies[slot];
    AllocateVolley(VolleyCount());
    for (size_t i = 0; i < static_cast<size_t>(VolleyCount()); ++i) PlaceLobbedBullet(i, e.x, e.y);
    constexpr int FRAMES_PER_PICTURE = 20;
    RunSteppingPoseFrames(slot, POSE_FRAMES, EFFECT_B_SHOT, FRAMES_PER_PICTURE, false);
}

void EnemyBShotVolleyKind3(uint8_t slot) { AimStanding(slot, STAND_B3); }
void EnemyCShotVolleyKind3(uint8_t slot) { AimStanding(slot, STAND_C3); }

void EnemyBShotVolleyKind4(uint8_t slot) { HopAndAim(slot, HOP_KIND4); }
void EnemyCShotVolleyKind4(uint8_t slot) { HopAndAim(slot, HOP_KIND4); }

void EnemyBShotVolleyKind6(uint8_t slot) {
    // The pose's length is rolled after the bullets are placed.
    const EnemySlot& e = gEnemies[slot];
    AimAll(e.x - STAND_B6.left, e.y, e.x, e.y, STAND_B6.speed);
    RunPoseFrames(slot, RandomUpTo(B6_POSE_ROLL) + B6_POSE_MIN, STAND_B6.poseList, 0, STAND_B6.overlay);
}

void EnemyBShotVolleyKind7(uint8_t slot) { AimStanding(slot, STAND_B7); }

void EnemyCShotVolleyKind7(uint8_t slot) {
    const EnemySlot& e = gEnemies[slot];
    const int n = VolleyCount();
    AllocateVolley(n);
    for (int i = 0; i < n; ++i)
        PlaceAimedBullet(static_cast<size_t>(i), e.x - STAND_B7.left, e.y, e.x, e.y,
                         C7_TOP_SPEED - n + C7_SPEED_STEP * i);
    RunPoseFrames(slot, POSE_FRAMES, EFFECT_C_SHOT, 0, false);
}

void EnemyBShotVolleyKind9(uint8_t slot) { AimStanding(slot, STAND_B9); }
void EnemyCShotVolleyKind9(uint8_t slot) { AimStanding(slot, STAND_C9); }

void EnemyBShotVolleyKind17(uint8_t slot) { HopAndFan(slot, EFFECT_B_SHOT, B17_TURNS); }
void EnemyCShotVolleyKind17(uint8_t slot) { HopAndFan(slot, EFFECT_B_SHOT, C17_TURNS); }

void EnemyBShotVolleyKind19(uint8_t slot) {
    if (gEnemies[slot].charged) {
        RunEnemyCShot();
    } else {
        EnemyChargeUp(slot);
    }
    // The action is the whole turn: no bullet is left for a B flight, so
    // the driver flies none.
    AllocateVolley(0);
}

void EnemyCShotVolleyKind19(uint8_t slot) {
    HopAndAim(slot, HOP_C19);
    gEnemies[slot].charged = 0;
}

void EnemyCShotVolleyKind20(uint8_t slot) {
    HopAndFan(slot, EFFECT_C_SHOT, C20_TURNS);
    gEnemies[slot].charged = 0;
}

void EnemyBShotVolleyKind25(uint8_t slot) {
    const EnemySlot& e = gEnemies[slot];
    AllocateVolley(VolleyCount());
    for (size_t i = 0; i < static_cast<size_t>(VolleyCount()); ++i) {
        const double a = DegreesToRadians(B25_FIRST_DEGREES + B25_STEP_DEGREES * static_cast<double>(i));
        PlaceBullet(i, e.x - B25_LEFT, e.y, B25_SPEED * std::cos(a), B25_SPEED * std::sin(a), 0, B25_GRAVITY);
    }
    RunPoseFrames(slot, POSE_FRAMES, EFFECT_B_SHOT, 0, true);
}

void EnemyBShotVolleyKind28(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    e.y -= B28_RISE;
    const double x0 = e.x + B28_RIGHT, y0 = e.y - B28_ABOVE;
    AimAll(x0, y0, x0, y0, B28_SPEED);
    gEnemyMotion.frame = 0;
    const int wait = RandomUpTo(B28_WAIT_ROLL) + B28_WAIT_MIN;
    const EnemyVolley& v = gEnemyVolley;
    uint32_t previous = 0;
    const bool open = RunFrameLoop(previous, [&](const FrameInput&) {
        int32_t& counter = gEnemyMotion.frame;
        if (counter >= wait) return LoopStep::Exit;
        DrawBattleScenery();
        DrawEnemiesInPose(slot, EFFECT_B_SHOT, 0);
        const int picture = WaitingRockPicture(e.kind, counter);
        for (size_t i = 0; i < v.x.size(); ++i)
            DrawActingEnemyBBullet(static_cast<float>(v.x[i]), static_cast<float>(v.y[i]),
                                   static_cast<float>(SlopeAngle(v.vx[i], v.vy[i])), picture);
        ++counter;
        DrawBattleOverlay();
        return LoopStep::Next;
    });
    if (open) PlaySoundFile(THROW_SOUND);
}

void EnemyBShotVolleyKind36(uint8_t slot) {
    const EnemySlot& e = gEnemies[slot];
    AllocateVolley(VolleyCount());
    for (size_t i = 0; i < static_cast<size_t>(VolleyCount()); ++i) {
        const double y0 = e.y + B36_BELOW + RandomUpTo(B36_SPREAD_ROLL) - B36_SPREAD_HALF;
        PlaceBullet(i, e.x + B36_RIGHT, y0, -B36_SPEED, 0);
    }
    RunPoseFrames(slot, POSE_FRAMES, EFFECT_B_SHOT, 0, false);
}

void EnemyBShotVolleyKind45(uint8_t slot) { AimStanding(slot, STAND_B45); }

void EnemyCShotVolleyKind46(uint8_t slot) {
    AimFan(gEnemies[slot], C46_SPEED, C46_TURNS);
    RunPoseFrames(slot, C46_POSE_FRAMES, EFFECT_B_SHOT, 0, true);
}

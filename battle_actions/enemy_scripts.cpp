// The enemies' moves by kind.  The per-kind table below names every
// script a kind has; the six tables the drivers read are its columns.
// Kinds without a row, and empty cells, have no such move: the enemy phase
// never offers an attack whose scripts are missing.
#include "battle_actions/enemy_scripts.h"

#include "battle_actions/enemy_volley_setups.h"

#include "battle/battle_hud.h"
#include "battle/battle_sprites.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"

namespace {

// ---------------------------------------------------------------------------
// Shared pieces of the scripts
// ---------------------------------------------------------------------------
// The walk of a preparation: 8 px a frame to the left while the enemy is
// right of `limitX`.
constexpr float WALK_SPEED = -8;
// Far more frames than any walk across the screen needs.
constexpr int WALK_FRAME_CAP = 600;

// Lands the enemy on its home line when a move took it below.
void Floor(EnemySlot& e) {
    if (e.y > e.homeY) e.y = e.homeY;
}

// The walk of a preparation in plain frames (the overlay only where the
// kind's walk shows it).  False when the window was closed.
bool WalkTo(EnemySlot& e, float limitX, bool withOverlay) {
    e.vx = WALK_SPEED;
    e.vy = 0;
    int frames = 0;
    uint32_t previous = 0;
    return RunFrameLoop(previous, [&](const FrameInput&) {
        if (!(e.x > limitX) || frames++ >= WALK_FRAME_CAP) return LoopStep::Exit;
        e.x += e.vx;
        e.y += e.vy;
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawPartnerSprite(0);
        DrawEnemies();
        if (withOverlay) DrawBattleOverlay();
        return LoopStep::Next;
    });
}

// ---------------------------------------------------------------------------
// The standard melee: walk in, leap at the player, bounce off, walk home.
// ---------------------------------------------------------------------------
constexpr float LEAP_FROM_X = 200;
constexpr int LEAP_PAUSE_MS = 300;
constexpr float LEAP_VX = -2, LEAP_VY = -15;
constexpr int16_t LEAP_WINDUP_FRAMES = 28;
constexpr int16_t LEAP_FOLLOW_FRAMES = 20;
constexpr float LEAP_GRAVITY = 1;

void EnemyMeleePrepareKind0(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    if (!WalkTo(e, LEAP_FROM_X, false)) return;
    WaitMilliseconds(LEAP_PAUSE_MS);
    PlaySoundHandle(gSoundBank.jumpSound, PLAY_BACKGROUND);
    e.vx = LEAP_VX;
    e.vy = LEAP_VY;
    e.windupFrames = LEAP_WINDUP_FRAMES;
    e.followFrames = LEAP_FOLLOW_FRAMES;
}

// The leap is not floored: the contact comes while the enemy is still up.
void EnemyMeleeApproachKind0(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    e.x += e.vx;
    e.y += e.vy;
    e.vy += LEAP_GRAVITY;
    DrawEnemies();
}

void EnemyMeleeFollowKind0(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    e.x += e.vx;
    e.y += e.vy;
    Floor(e);
    e.vy += LEAP_GRAVITY;
    DrawEnemies();
}

// ---------------------------------------------------------------------------
// The tables
// ---------------------------------------------------------------------------
struct KindScripts {
    int kind;
    EnemyScript prepare, approach, follow, bVolley, cVolley, countered;
};

constexpr EnemyScript P0 = EnemyMeleePrepareKind0;
constexpr EnemyScript A0 = EnemyMeleeApproachKind0;
constexpr EnemyScript F0 = EnemyMeleeFollowKind0;
constexpr EnemyScript B0 = EnemyBShotVolleyKind0;
constexpr EnemyScript C0 = EnemyCShotVolleyKind0;
constexpr EnemyScript B3 = EnemyBShotVolleyKind3;
constexpr EnemyScript C3 = EnemyCShotVolleyKind3;
constexpr EnemyScript B45 = EnemyBShotVolleyKind45;
constexpr EnemyScript C20 = EnemyCShotVolleyKind20;
constexpr EnemyScript NONE = nullptr;

// The countered motion is the approach of the kind, but for the few kinds
// that are thrown back in another way.
constexpr KindScripts KIND_SCRIPTS[] = {
    // kind  prepare  approach  follow  B volley  C volley  countered
    {0, P0, A0, F0, B0, C0, A0},
    {3, NONE, NONE, NONE, B3, C3, NONE},
    {5, P0, A0, F0, B0, C0, A0},
    {19, NONE, A0, F0, NONE, NONE, A0},
    {20, NONE, NONE, NONE, NONE, C20, NONE},
    {21, NONE, NONE, NONE, B0, C0, NONE},
    {22, P0, A0, F0, B0, C0, A0},
    {26, NONE, NONE, NONE, B3, C3, NONE},
    {27, P0, NONE, F0, B0, C0, NONE},
    {43, P0, A0, F0, B0, C0, A0},
    {45, NONE, NONE, NONE, B45, B45, NONE},
    {48, NONE, NONE, NONE, B0, C0, NONE},
    {50, NONE, NONE, NONE, B45, B45, NONE},
    {52, NONE, NONE, NONE, B3, NONE, NONE},
    {53, NONE, NONE, NONE, B0, C0, NONE},
    {55, NONE, NONE, NONE, B45, NONE, NONE},
    {57, NONE, NONE, NONE, B3, NONE, NONE},
    {58, NONE, NONE, NONE, B0, NONE, NONE},
    {59, P0, A0, F0, NONE, NONE, A0},
    {60, P0, A0, F0, NONE, NONE, NONE},
    {62, NONE, NONE, NONE, B3, NONE, NONE},
    {63, NONE, NONE, NONE, B0, NONE, NONE},
    {65, NONE, NONE, NONE, B45, NONE, NONE},
    {67, NONE, NONE, NONE, B3, NONE, NONE},
    {68, NONE, NONE, NONE, B0, NONE, NONE},
};

constexpr EnemyScriptTable Column(EnemyScript KindScripts::*column) {
    EnemyScriptTable table{};
    for (const KindScripts& row : KIND_SCRIPTS) table[static_cast<size_t>(row.kind)] = row.*column;
    return table;
}

// The velocity a kind bounces off with after the contact; every other kind
// stops dead.  A component of ENEMY_FOLLOW_KEEP or more keeps the
// approach's speed.
struct AfterHitRow {
    int kind;
    float vx, vy;
};
constexpr AfterHitRow AFTER_HIT[] = {
    {0, 4, -7},
    {5, 4, -7},
    {2, 4, -10},
    {18, 4, -10},
    {26, 4, -10},
    {51, 4, -10},
    {52, 4, -10},
    {59, 4, -10},
    {61, 4, -10},
    {62, 4, -10},
    {4, -4, ENEMY_FOLLOW_KEEP},                    // keeps falling
    {8, 0, -12},
    {22, 4, 0},
    {43, 4, -7},
    {47, -ENEMY_FOLLOW_KEEP, -ENEMY_FOLLOW_KEEP},  // keeps its whole velocity
    {49, -ENEMY_FOLLOW_KEEP, -ENEMY_FOLLOW_KEEP},
};

bool InTable(int kind) { return kind >= 0 && kind < ENEMY_SCRIPT_KINDS; }

}  // namespace

EnemyMotion::EnemyMotion() {
    for (const AfterHitRow& row : AFTER_HIT) {
        afterHitVx[row.kind] = row.vx;
        afterHitVy[row.kind] = row.vy;
    }
}

const EnemyScriptTable ENEMY_MELEE_PREPARE_SCRIPTS = Column(&KindScripts::prepare);
const EnemyScriptTable ENEMY_MELEE_APPROACH_SCRIPTS = Column(&KindScripts::approach);
const EnemyScriptTable ENEMY_MELEE_FOLLOW_SCRIPTS = Column(&KindScripts::follow);
const EnemyScriptTable ENEMY_B_SHOT_SCRIPTS = Column(&KindScripts::bVolley);
const EnemyScriptTable ENEMY_C_SHOT_SCRIPTS = Column(&KindScripts::cVolley);
const EnemyScriptTable ENEMY_COUNTERED_MOTION_SCRIPTS = Column(&KindScripts::countered);

EnemyScript EnemyScriptFor(const EnemyScriptTable& table, int kind) {
    return InTable(kind) ? table[static_cast<size_t>(kind)] : nullptr;
}

float AfterHitVx(int kind) { return InTable(kind) ? gEnemyMotion.afterHitVx[kind] : 0; }
float AfterHitVy(int kind) { return InTable(kind) ? gEnemyMotion.afterHitVy[kind] : 0; }

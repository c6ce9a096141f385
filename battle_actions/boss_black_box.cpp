// The black box's two actions: the hops across the field that end in a
// leap onto the player, and the book it lets out of its open lid into a
// free slot.  Every loop pumps the window and stops when it closes; the
// hop home, which ends on a position, also has a frame cap.
#include "battle_actions/boss_attacks.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "battle/battle_hud.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle_actions/boss_toolkit.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// ---------------------------------------------------------------------------
// The jump attack
// ---------------------------------------------------------------------------
// The hops: 6 px a frame, thrown up at 10 px a frame, 1 px a frame of
// gravity; once it falls faster than 10 px a frame it bounces back up.
constexpr float HOP_VX = 6;
constexpr float HOP_VY = -10;
constexpr float GRAVITY = 1;
constexpr float BOUNCE_ABOVE = 10;
constexpr int HOP_OUT_FRAMES = 40;
constexpr int PAUSE_FRAMES = 30;
// The leap: 20 frames thrown up at 20 px a frame, so it rises 210 px and
// comes down over the player.
constexpr int LEAP_FRAMES = 20;
constexpr float LEAP_VY = -20;
constexpr int HOVER_FRAMES = 15;
constexpr int GUARD_FRAMES = 15;
constexpr int AFTERMATH_FRAMES = 30;
// The hop home is some 70 frames from the player's side.
constexpr int HOP_HOME_FRAME_CAP = 600;
constexpr const char* LEAP_SOUND = ".\\SE\\JumpE1.wav";

// ---------------------------------------------------------------------------
// The book summon
// ---------------------------------------------------------------------------
constexpr int BOOK_KIND = 9;
constexpr const char* OPEN_BOX_PICTURE = ".\\Graphic\\BlackBox-Open.png";
constexpr const char* BOOK_PICTURE = ".\\Graphic\\Book1.png";
constexpr int LID_OPEN_FRAMES = 30;
constexpr int BOOK_FLIGHT_FRAMES = 20;
constexpr int BOOK_HOLD_FRAMES = 30;
// The book leaves from just above the box's centre and grows as it flies.
constexpr double BOOK_START_ABOVE = 10;
constexpr double BOOK_GROWTH_PER_FRAME = 0.05;
// Further bullets of a book's volleys leave on these frames.
const std::vector<int16_t> BOOK_B_SHOT_SCHEDULE = {8, 16, 24, 32, 40};
const std::vector<int16_t> BOOK_C_SHOT_SCHEDULE = {10, 20, 30};

bool ValidSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

// The frame every step of the attack shows but the guard window.
void DrawStandardFrame() {
    DrawBattleBackground();
    DrawPlayerAndPartner(ACTION_POSE_STAND);
    DrawEnemies();
}

// Falls by its speed, never below its home line, and gathers speed.
void Fall(EnemySlot& e) {
    e.y = std::min(e.y + e.vy, e.homeY);
    e.vy += GRAVITY;
}

// One frame of a hop: on landing it springs up again with the jump sound.
void Hop(EnemySlot& e) {
    e.x += e.vx;
    Fall(e);
    if (e.vy > BOUNCE_ABOVE) {
        PlaySoundHandle(gSoundBank.jumpSound, PLAY_BACKGROUND);
        e.vy = -e.vy;
    }
}

bool RunStandardFrames(int frames, const std::function<void()>& move) {
    return RunTimedLoop(frames, [&](int) {
        if (move) move();
        DrawStandardFrame();
    });
}

}  // namespace

void BlackBoxJumpAttack() {
    const int slot = gActingEnemy;
    if (!ValidSlot(slot)) return;
    EnemySlot& e = gEnemies[slot];
    const PlayerState& p = gPlayerState;

    // Hops forward, a little way out of its column.
    e.vx = -HOP_VX;
    e.vy = HOP_VY;
    if (!RunStandardFrames(HOP_OUT_FRAMES, [&] { Hop(e); })) return;
    e.y = e.homeY;
    if (!RunStandardFrames(PAUSE_FRAMES, {})) return;

    // The leap that brings it down over the player.
    PlaySoundFile(LEAP_SOUND);
    e.vx = static_cast<float>((p.x - e.x) / LEAP_FRAMES);
    e.vy = LEAP_VY;
    if (!RunStandardFrames(LEAP_FRAMES, [&] {
            e.x += e.vx;
            e.y += e.vy;
            e.vy += GRAVITY;
        }))
        return;
    if (!RunStandardFrames(HOVER_FRAMES, {})) return;

    ActionHit hit;
    const WindowEnd end = RunGuardWindow(hit, GUARD_FRAMES, [&](int, int16_t pose) {
        Fall(e);
        DrawBattleBackground();
        DrawPartnerSprite(ACTION_POSE_STAND);
        DrawPlayerSprite(pose);
        DrawEnemies();
    });
    if (end != WindowEnd::Done) return;

    ApplyDirectHit(hit, e.melee);
    if (!RunAftermath(hit, AFTERMATH_FRAMES, AftermathLook(), [&](int) {
            Fall(e);
            DrawEnemies();
        }))
        return;
    PauseAfterHit(hit);

    // Home again in hops.
    e.vx = HOP_VX;
    e.vy = HOP_VY;
    int frames = 0;
    uint32_t previous = 0;
    const bool open = RunFrameLoop(previous, [&](const FrameInput&) {
        if (!(e.x < e.homeX) || frames >= HOP_HOME_FRAME_CAP) return LoopStep::Exit;
        ++frames;
        Hop(e);
        DrawStandardFrame();
        return LoopStep::Next;
    });
    if (!open) return;
    ResetAfterAction(slot);
}

void BlackBoxSummonBook() {
    const int box = gActingEnemy;
    const int slot = FindHiddenSlot();
    // Every book is out: there is nowhere to send another.
    if (!ValidSlot(box) || slot < 0) return;
    ActionPictures pictures;
    const int openBox = pictures.Load(OPEN_BOX_PICTURE);

    if (!RunTimedLoop(LID_OPEN_FRAMES, [&](int) {
            DrawBattleBackground();
            DrawPlayerAndPartner(ACTION_POSE_STAND);
            DrawEnemiesWithPicture(box, openBox);
        }))
        return;

    if (!SummonIntoSlot(slot, BOOK_KIND, BOOK_B_SHOT_SCHEDULE, BOOK_C_SHOT_SCHEDULE)) return;
    SummonFlight flight;
    flight.slot = slot;
    flight.summoner = box;
    flight.summonerPicture = openBox;
    flight.picture = pictures.Load(BOOK_PICTURE);
    flight.startX = gEnemies[box].x;
    flight.startY = gEnemies[box].y - BOOK_START_ABOVE;
    flight.frames = BOOK_FLIGHT_FRAMES;
    flight.holdFrames = BOOK_HOLD_FRAMES;
    flight.scale = [](int frame) { return BOOK_GROWTH_PER_FRAME * frame; };
    FlySummonIn(flight);
}

// The steps every card with an action command takes: the opening, the
// spirit cost, the hand-over, reaching the target and the rebound.
#include "battle/card_steps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "battle/battle_entry.h"
#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_view.h"
#include "battle/target_select.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr double SPIRIT_DISCOUNT = 0.5;
// The player walks up to this far left of the target's centre.
constexpr double WALK_REACH = 70;
constexpr double WALK_SPEED = 8;
// The jump onto a knocked-down target: its pull, the lift of its start,
// how many rising steps the search counts at most, and where she lands.
constexpr double JUMP_GRAVITY = 0.7;
constexpr double JUMP_LIFT = 3.5;
constexpr int JUMP_SEARCH_LIMIT = 100;
constexpr double JUMP_AIM_LEFT = 60;
constexpr int JUMP_SLACK = 10;
constexpr int STAND_ON_TARGET_DROP = 49;
// The rebound's spring and its frames at most.
constexpr double REBOUND_SPRING = -12;
constexpr int REBOUND_FRAMES = 90;
// Caps of the loops whose end depends on positions: a walk from the left
// edge takes under 100 frames and the jump under 60.
constexpr int WALK_FRAME_CAP = 600;
constexpr int JUMP_FRAME_CAP = 300;

bool IsSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

void JumpOnto(int t) {
    PlayerState& p = gPlayerState;
    const EnemySlot& e = gEnemies[t];
    int w = 0, h = 0;
    GetEnemyImageSize(t, &w, &h);
    const double drop = p.y - (e.y - h / 8);
    // The rising steps the jump needs to come down onto the enemy.
    int c = 0;
    while (c < JUMP_SEARCH_LIMIT && JUMP_GRAVITY * (c + 1) * c / 2 <= drop) ++c;
    p.vy = -(JUMP_GRAVITY * std::min(c + 1, JUMP_SEARCH_LIMIT) + JUMP_LIFT);
    const int n = c + 5;
    p.vx = (e.x - JUMP_AIM_LEFT - p.x) / (2 * n);
    PlaySoundHandle(gSoundBank.jumpSound, PLAY_BACKGROUND, 1);
    int frames = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput&) {
        p.x += p.vx;
        p.y += p.vy;
        p.vy += JUMP_GRAVITY;
        if (std::fabs(e.y - p.y) <= h / 8 + JUMP_SLACK && p.vy > 0) return LoopStep::Exit;
        DrawBattleBackground();
        DrawBattlePlayerPose(PLAYER_POSE_JUMP_SHOT, p.vy >= 0 ? 1 : 0);
        DrawPartnerSprite(0);
        DrawEnemies();
        return ++frames >= JUMP_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
    GetEnemyImageSize(t, &w, &h);
    p.x = e.homeX - w / 2 - JUMP_AIM_LEFT;
    p.y = e.homeY + h / 2 - STAND_ON_TARGET_DROP;
}

void WalkTo(int t, const char* prompt) {
    PlayerState& p = gPlayerState;
    const EnemySlot& e = gEnemies[t];
    // A hammer or a jump before may have left the speed pointing home (or
    // at 0): the walk would then never arrive.
    p.vx = WALK_SPEED;
    int n = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput&) {
        if (!(e.x - WALK_REACH - p.x > 0)) return LoopStep::Exit;
        p.x += p.vx;
        ClearDrawTarget();
        DrawBattleBackground();
        DrawEnemies();
        DrawBattlePlayerPose(PLAYER_POSE_DASH, 2 - std::abs((n / 4) % 5 - 2));
        DrawPartnerSprite(0);
        if (prompt) DrawActionPrompt(prompt, false);
        return ++n >= WALK_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
}

}  // namespace

ScenePicture::ScenePicture(const char* fileName) : handle_(LoadGraphic(fileName)) {}

ScenePicture::~ScenePicture() { Release(); }

void ScenePicture::Size(int& width, int& height) const {
    width = height = 0;
    if (GetImageSize(handle_, &width, &height) != 0) width = height = 0;
}

void ScenePicture::Release() {
    if (handle_ > 0) ReleaseHandle(handle_);
    handle_ = 0;
}

uint8_t OpenCardEffect(TargetType type, const char* prompt) {
    gBattlePhase = BATTLE_PHASE_ACTING;
    const uint8_t slot = SelectTarget(type, prompt);
    if (slot == NO_TARGET) gBattlePhase = BATTLE_PHASE_PLAYER;
    return slot;
}

void PayCardSpirit(double cost) {
    PlayerState& p = gPlayerState;
    p.spiritPower -= cost;
    if (gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT]) p.spiritPower += SPIRIT_DISCOUNT;
}

int16_t CardDamage(double value) {
    if (!(value > std::numeric_limits<int16_t>::min())) return std::numeric_limits<int16_t>::min();
    if (value >= std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(Trunc(value));
}

void HandOverAfterCard() {
    if (gDefeatedCount < gEnemyCount) HandOverAfterPlayer();
}

Approach ReachCardTarget(int t, const char* prompt) {
    if (!IsSlot(t)) return Approach::Walked;
    if (gEnemies[t].altitude == ALTITUDE_KNOCKED_DOWN) {
        JumpOnto(t);
        return Approach::Jumped;
    }
    WalkTo(t, prompt);
    return Approach::Walked;
}

void ReboundFromCardTarget(int t) {
    PlayerState& p = gPlayerState;
    if (IsSlot(t) && gEnemies[t].altitude == ALTITUDE_KNOCKED_DOWN) {
        p.vx = -p.vx;
        p.vy = REBOUND_SPRING;
        int frames = 0;
        uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
        RunFrameLoop(previous, [&](const FrameInput&) {
            p.y += p.vy;
            p.x += p.vx;
            p.vy += 1;
            if (p.y > p.homeY) {
                p.y = p.homeY;
                return LoopStep::Exit;
            }
            DrawBattleBackground();
            DrawPartnerSprite(0);
            for (int s = 0; s < EnemySlotsInUse(); ++s) DrawEnemy(s, s == t ? 1 : 0);
            DrawBattlePlayerPose(PLAYER_POSE_JUMP_SHOT, p.vy >= 0 ? 1 : 0);
            return ++frames >= REBOUND_FRAMES ? LoopStep::Last : LoopStep::Next;
        });
        // Cut short (the frame cap or a closed window), she lands anyway.
        p.y = p.homeY;
    }
    p.vx = -p.vx;
}

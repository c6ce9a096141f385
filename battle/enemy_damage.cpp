// Damage to enemies: the HP an attack takes, the hit displays every attack
// shares, and the walk home while the beaten enemies play their defeats.
#include "battle/enemy_damage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/enemy_phase.h"
#include "battle/summons.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr int ANIMATED_HIT_FRAMES = 45;
// Frames of the animated display in which a struck enemy shows its first
// hit picture before it reels.
constexpr int HIT_FLASH_FRAMES = 4;
constexpr int16_t POSE_IDLE = 0;
constexpr int16_t POSE_REELING = 1;
constexpr int16_t POSE_STRUCK = 6;
// The player's pose row whose hits show the rating over the player instead.
constexpr int RATING_OVER_PLAYER_ROW = 7;
constexpr int8_t RATING_OVER_PLAYER = 1;
constexpr int HIGHEST_ENEMY_RATING = 3;
// The damage bubble: its width, the left edge it keeps to near the right
// side of the screen, and the number's centre within it.
constexpr int BUBBLE_WIDTH = 57;
constexpr int BUBBLE_RIGHTMOST_X = 583;
constexpr int BUBBLE_NUMBER_CENTRE = 27;

// The walk home: the defeats' smoke starts at frame 51 from this opacity
// and fades by 10 a frame.
constexpr int SMOKE_START_FRAME = 51;
constexpr int SMOKE_START_OPACITY = 260;
constexpr int SMOKE_FADE = 10;
// The overlay is left off while the player stands at the left edge.
constexpr double OVERLAY_MIN_PLAYER_X = 100;
// Speeds of a walk home that was given none, and the frames after which a
// walk home ends wherever it stands (a kind-13 defeat takes 255 frames).
constexpr double PLAYER_WALK_HOME_SPEED = 8;
constexpr double PARTNER_WALK_HOME_SPEED = 10;
constexpr double MIN_WALK_SPEED = 1;
constexpr int WALK_HOME_FRAME_CAP = 600;
constexpr int PARTNER_LORRIM_POSE = 1;

bool IsSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

// The size of the first picture of the kind's hit reaction (list 1).
void HitPictureSize(int kind, int& w, int& h) {
    w = h = ENEMY_DEFAULT_PICTURE_SIZE;
    const int picture = FirstPicture(EnemyFrames(kind, ENEMY_FRAMES_DAMAGE));
    int pw = 0, ph = 0;
    if (picture != 0 && GetImageSize(picture, &pw, &ph) == 0 && pw > 0 && ph > 0) {
        w = pw;
        h = ph;
    }
}

void DrawCentred(int picture, double x, double y, double scale = 1.0, double angle = 0.0) {
    if (picture <= 0) return;
    DrawImageRotated(Trunc(x), Trunc(y), scale, angle, picture, 1, 0);
}

// The scene under a hit display: the enemies, the player in the attack's
// pose and the overlay.
void DrawStruckScene(int poseRow, int poseFrame) {
    DrawEnemies();
    DrawBattlePlayerPose(poseRow, poseFrame);
    DrawBattleOverlay();
}

// One slot of ApplyDamageToEnemies: its reaction, the scene, its number.
void DrawOneSlotHit(int slot, float value, int poseRow, int poseFrame, int hits, uint8_t rating) {
    EnemySlot& e = gEnemies[slot];
    if (value > 0 && e.alive) {
        e.pose = hits > 1 ? POSE_REELING : POSE_STRUCK;
        DrawStruckScene(poseRow, poseFrame);
        const int d = Trunc(value);
        if (d >= 1) ShowEnemyHit(slot, static_cast<int16_t>(d), rating);
    } else {
        DrawStruckScene(poseRow, poseFrame);
    }
}

void ShowOneSlotQuietly(int slot, float value, int hits, uint8_t rating) {
    EnemySlot& e = gEnemies[slot];
    const int d = Trunc(value);
    if (d > 0 && e.alive) {
        e.pose = hits > 1 ? POSE_REELING : POSE_STRUCK;
        ShowEnemyHit(slot, static_cast<int16_t>(d), rating);
    }
}

// The picture of the walk cycle 0, 1, 2, 3, 4, 3, 2, 1, 0 for frame t
// (from 1), each picture for two frames.
int WalkCycleFrame(int t) { return 4 - std::abs((t - 1) / 2 % 9 - 4); }

// A speed to walk home at: the given one, or `fallback` when it is too
// slow to arrive.
double WalkSpeed(double v, double fallback) { return std::fabs(v) >= MIN_WALK_SPEED ? std::fabs(v) : fallback; }

// One step toward home on one axis, never past it.
double StepHome(double position, double home, double speed) {
    if (position < home) return std::min(home, position + speed);
    if (position > home) return std::max(home, position - speed);
    return position;
}

// The defeats of every beaten enemy that has not shown its defeat yet,
// frame by frame, with one set of smoke puffs for all of them.
class DefeatPlayback {
public:
    DefeatPlayback() { PrepareSmokePuffs(dx_, dy_); }

    // Draws frame t (from 1); true when every slot in use is done.
    bool Step(int t) {
        if (t >= SMOKE_START_FRAME) {
            opacity_ -= SMOKE_FADE;
            for (int i = 0; i < SMOKE_PUFF_COUNT; ++i) {
                ox_[i] += dx_[i];
                oy_[i] += dy_[i];
            }
        }
        bool done = true;
        for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
            EnemySlot& e = gEnemies[slot];
            if (e.alive || e.defeatShown) {
                e.pose = POSE_IDLE;
                continue;
            }
            if (t >= SMOKE_START_FRAME)
                for (int i = 0; i < SMOKE_PUFF_COUNT; ++i)
                    DrawDefeatSmoke(e.x + ox_[i], e.y + oy_[i], static_cast<int16_t>(opacity_));
            if (StepEnemyDefeat(slot, t, dx_, dy_) == 0) done = false;
        }
        return done;
    }

    // Every beaten enemy's defeat counts as shown from now on.
    static void MarkShown() {
        for (int slot = 0; slot < EnemySlotsInUse(); ++slot)
            if (!gEnemies[slot].alive) gEnemies[slot].defeatShown = 1;
    }

private:
    float dx_[SMOKE_PUFF_COUNT] = {}, dy_[SMOKE_PUFF_COUNT] = {};
    float ox_[SMOKE_PUFF_COUNT] = {}, oy_[SMOKE_PUFF_COUNT] = {};
    int opacity_ = SMOKE_START_OPACITY;
};

}  // namespace

void DamageEnemy(int slot, int16_t amount) {
    // A hit that takes nothing never heals; an evaded attack takes nothing.
    if (gAttackEvaded || amount <= 0 || !IsSlot(slot)) return;
    EnemySlot& e = gEnemies[slot];
    // Held in 16 bits; far below zero it stays at the lowest value rather
    // than wrapping round to a healthy enemy.
    const int hp = std::max<int>(e.hp - amount, std::numeric_limits<int16_t>::min());
    e.hp = static_cast<int16_t>(hp);
    if (e.hp <= 0 && e.alive != 0) {
        CountEnemyDefeat(e);
        e.alive = 0;
    }
}

void ShowEnemyHit(int slot, int16_t damage, uint8_t rating) {
    if (!IsSlot(slot) || !gEnemies[slot].alive) return;
    const EnemySlot& e = gEnemies[slot];
    int w = 0, h = 0;
    HitPictureSize(e.kind, w, h);
    // The summoner calls for help at every hit it takes; the summon itself
    // decides whether anyone comes.
    if (e.kind == SUMMONER_KIND) SummonEnemy(slot);
    if (rating > 0)
        DrawCentred(gView.ratingStamps[std::min<int>(rating, HIGHEST_ENEMY_RATING)], e.x - w / 2 - 60,
                    e.y - h / 3 - 60);
    if (gAttackEvaded) return;
    int bx = Trunc(e.x + w / 2);
    if (bx + BUBBLE_WIDTH > SCREEN_WIDTH) bx = BUBBLE_RIGHTMOST_X;
    DrawImage(bx, Trunc(e.y - h / 2 - 50), gView.numberBubble, 1);
    const int width = MeasureFormattedTextWithFont(gView.numberFont, "%d", damage);
    DrawFormattedTextWithFont(bx + BUBBLE_NUMBER_CENTRE - width / 2, Trunc(e.y - h / 2 - 40), MakeColor(255, 0, 0),
                              gView.numberFont, "%d", damage);
    TellShownPiece(ShownPiece::DAMAGE_NUMBER, damage);
}

void ApplyDamageToEnemiesAnimated(const float* values, int slot, int poseRow, int poseFrame, DamageMode mode,
                                  uint8_t rating) {
    auto showSlot = [&](int s, float value, int frame) {
        EnemySlot& e = gEnemies[s];
        if (!(value > 0) || !e.alive) return;
        e.pose = frame < HIT_FLASH_FRAMES ? POSE_STRUCK : POSE_REELING;
        const int d = Trunc(value);
        if (d < 1) return;
        if (mode == DAMAGE_ONE_SLOT && poseRow == RATING_OVER_PLAYER_ROW) {
            ShowEnemyHit(s, static_cast<int16_t>(d), 0);
            DrawRatingStamp(RATING_OVER_PLAYER);
        } else {
            ShowEnemyHit(s, static_cast<int16_t>(d), rating);
        }
    };
    RunTimedLoop(ANIMATED_HIT_FRAMES, [&](int frame) {
        DrawBattleBackground();
        DrawEnemies();
        DrawPartnerSprite(0);
        DrawBattlePlayerPose(poseRow, poseFrame);
        DrawBattleOverlay();
        if (mode == DAMAGE_ONE_SLOT && IsSlot(slot)) {
            showSlot(slot, values[0], frame);
        } else if (mode == DAMAGE_PER_SLOT) {
            for (int s = 0; s < EnemySlotsInUse(); ++s) showSlot(s, values[s], frame);
        }
    });
    if (mode == DAMAGE_ONE_SLOT && IsSlot(slot)) {
        gEnemies[slot].pose = POSE_IDLE;
    } else if (mode == DAMAGE_PER_SLOT) {
        for (EnemySlot& e : gEnemies) e.pose = POSE_IDLE;
    }
}

void ApplyDamageToEnemies(const float* values, int slot, int poseRow, int poseFrame, DamageMode mode, int hits,
                          uint8_t rating) {
    DrawBattleBackground();
    DrawPartnerSprite(0);
    if (mode == DAMAGE_ONE_SLOT) {
        if (IsSlot(slot)) DrawOneSlotHit(slot, values[0], poseRow, poseFrame, hits, rating);
    } else if (mode == DAMAGE_PER_SLOT) {
        // The scene is drawn again for every slot, so a later slot's scene
        // covers an earlier number where they overlap.
        for (int s = 0; s < EnemySlotsInUse(); ++s) DrawOneSlotHit(s, values[s], poseRow, poseFrame, hits, rating);
    }
}

void ApplyDamageToEnemiesQuiet(const float* values, int slot, int, int, DamageMode mode, int hits, uint8_t rating) {
    if (mode == DAMAGE_ONE_SLOT) {
        if (IsSlot(slot)) ShowOneSlotQuietly(slot, values[0], hits, rating);
    } else if (mode == DAMAGE_PER_SLOT) {
        for (int s = 0; s < EnemySlotsInUse(); ++s) ShowOneSlotQuietly(s, values[s], hits, rating);
    }
}

void FinishPlayerAttack() {
    PlayerState& p = gPlayerState;
    DefeatPlayback defeats;
    // The walk always heads home, from either side, at a speed that gets
    // there: a command that left the player's speed at 0 or pointing away
    // would otherwise never end.
    const double speed = WalkSpeed(p.vx, PLAYER_WALK_HOME_SPEED);
    if (p.x != p.homeX) p.vx = p.x > p.homeX ? -speed : speed;
    int t = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput&) {
        ++t;
        DrawBattleBackground();
        if (p.x == p.homeX) {
            DrawPlayerSprite(0);
        } else {
            p.x = StepHome(p.x, p.homeX, speed);
            DrawBattlePlayerPose(PLAYER_POSE_WALK, WalkCycleFrame(t));
        }
        DrawPartnerSprite(0);
        DrawEnemies();
        const bool defeatsDone = defeats.Step(t);
        if (p.x >= OVERLAY_MIN_PLAYER_X) DrawBattleOverlay();
        const bool done = defeatsDone && p.x == p.homeX;
        return done || t >= WALK_HOME_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
    // After the frame cap or a closed window the player stands at home too.
    p.x = p.homeX;
    DefeatPlayback::MarkShown();
}

void FinishPartnerAttack() {
    DefeatPlayback defeats;
    const double speedX = PARTNER_WALK_HOME_SPEED;
    if (gPartnerX != gPartnerHomeX) gPartnerVx = static_cast<float>(gPartnerX > gPartnerHomeX ? -speedX : speedX);
    // The partner comes back on each axis from either side; one left above
    // home without a falling speed comes down at the walk speed.
    const double speedY = WalkSpeed(gPartnerVy, PARTNER_WALK_HOME_SPEED);
    auto atHome = [] { return gPartnerX == gPartnerHomeX && gPartnerY == gPartnerHomeY; };
    int t = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput&) {
        ++t;
        DrawBattleBackground();
        DrawPlayerSprite(0);
        if (atHome()) {
            DrawPartnerSprite(0);
        } else {
            gPartnerX = static_cast<float>(StepHome(gPartnerX, gPartnerHomeX, speedX));
            gPartnerY = static_cast<float>(StepHome(gPartnerY, gPartnerHomeY, speedY));
            if (gPlayerState.currentPartner == PARTNER_LORRIM)
                DrawPartnerSprite(PARTNER_LORRIM_POSE);
            else
                DrawPartnerAnimFrame(PARTNER_POSE_WALK, WalkCycleFrame(t));
        }
        DrawEnemies();
        const bool defeatsDone = defeats.Step(t);
        if (gPlayerState.x >= OVERLAY_MIN_PLAYER_X) DrawBattleOverlay();
        const bool done = defeatsDone && atHome();
        return done || t >= WALK_HOME_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
    gPartnerX = gPartnerHomeX;
    gPartnerY = gPartnerHomeY;
    DefeatPlayback::MarkShown();
}

// The counter attacks the stance cards arm.  An enemy attack driver calls
// one when the armed stance answers the player's press: stance 1 strikes
// back at a volley, stance 2 dashes into a melee attacker, and stance 4 (3
// once it has been used) flies through any attack and knocks the attacker
// up.  The callers end their attack afterwards and hand the turn on.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/card_effects.h"
#include "battle/card_gauge.h"
#include "battle/enemy_damage.h"
#include "battle_actions/enemy_scripts.h"
#include "field/field_view.h"
#include "field/pickups.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int16_t POSE_IDLE = 0;
constexpr int16_t POSE_REELING = 1;
constexpr int16_t POSE_STRUCK = 6;
constexpr int8_t RATING_NICE = 1;

// The counters' strength: gSkillCardValues entries.
constexpr int COUNTER_STRIKE_VALUE = 2;
constexpr int COUNTER_BOOST_VALUE = 4;

// ---- stance 1 -----------------------------------------------------------------
constexpr int VOLLEY_COUNTER_SWING_ROW = 0;
constexpr int VOLLEY_COUNTER_HIT_ROW = 5;
constexpr int VOLLEY_COUNTER_HIT_FRAME = 1;

// ---- the dashes of stances 2 and 4 -----------------------------------------------
// A dash ends this close to the enemy's centre.
constexpr double DASH_REACH_X = 30;
constexpr double DASH_REACH_Y = 40;
// The dash never points downward, so an enemy far below the player is never
// reached; it ends here, where every reachable enemy has long been reached.
constexpr int DASH_FRAME_CAP = 240;
constexpr int HIT_FRAMES = 40;

// ---- stance 2 -----------------------------------------------------------------
constexpr double MELEE_DASH_SPEED = 15;
constexpr int MELEE_DASH_ROW = 7;
constexpr int MELEE_DASH_PICTURE = 1;

// ---- stance 4 -----------------------------------------------------------------
constexpr double ANY_DASH_SPEED = 25;
constexpr int ANY_DASH_ROW = 10;
constexpr uint8_t ANY_CUT_IN_CARD = 18;
constexpr uint8_t ANY_CUT_IN_ROW = 7;
constexpr int ANY_EFFECT_ALPHA = 200;
constexpr const char* ANY_EFFECT_PICTURE = ".\\Graphic\\Effect-Rusko.png";
// The badge that strengthens this counter.
constexpr uint8_t BADGE_COUNTER_BOOST = 34;
constexpr double ANY_DAMAGE = 8;
constexpr double ANY_BOOST_BONUS = 4;
// The enemy is knocked up, then bounces once on landing.
constexpr float KNOCK_UP_VY = -40;
constexpr float BOUNCE_VY = -6;
constexpr int KNOCK_UP_FRAMES = 40;
// The player comes back into the screen from the upper left.
constexpr double RETURN_START_X = -84;
constexpr double RETURN_LIFT = 200;
constexpr double RETURN_VX = 6;
constexpr double RETURN_VY = -7;
constexpr int RETURN_FRAMES = 60;
constexpr int RETURN_FALL_ROW = 2;
constexpr int RETURN_FALL_PICTURE = 1;

// The volleys' bullets while the counter flies through them.
constexpr double BULLET_OUT_LEFT_OF_X = -50;
constexpr double BULLET_PARKED_X = -51;
constexpr double BULLET_FLOOR_Y = 360;
constexpr int ATTACK_MELEE = 0;
constexpr int ATTACK_B_VOLLEY = 1;
constexpr int ATTACK_C_VOLLEY = 2;
// Kinds whose B bullets each have a picture of their own.
constexpr int OWN_BULLET_PICTURE_KINDS[] = {10, 12};

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

bool IsSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

// atan(vy / vx), its limit when vx is 0.
double SlopeAngle(double vx, double vy) {
    if (vx != 0) return std::atan(vy / vx);
    if (vy == 0) return 0;
    return std::copysign(std::acos(0.0), vy);
}

// The counter's dash: `speed` toward the enemy's centre, never downward.
struct Dash {
    double vx = 0, vy = 0;
    double angle = 0;

    void Aim(const EnemySlot& e, double speed) {
        const PlayerState& p = gPlayerState;
        const double dx = e.x - p.x, dy = e.y - p.y;
        const double distance = std::hypot(dx, dy);
        // Standing on the enemy's centre the player has nowhere to go.
        vx = distance > 0 ? speed * dx / distance : 0;
        vy = distance > 0 ? speed * dy / distance : 0;
        if (vy > 0) vy = 0;
        angle = SlopeAngle(vx, vy);
        if (p.x > e.x) angle = -angle;
    }

    void Move() const {
        gPlayerState.x += vx;
        gPlayerState.y += vy;
    }

    static bool Reached(const EnemySlot& e) {
        const PlayerState& p = gPlayerState;
        return std::fabs(p.x - e.x) <= DASH_REACH_X && std::fabs(p.y - e.y) <= DASH_REACH_Y;
    }
};

void DrawPlayerPicture(int picture, double angle) {
    if (picture <= 0) return;
    DrawImageRotated(gPlayerState.x, gPlayerState.y, 1.0, angle, picture, 1, 0);
}

// The dash runs until the enemy is reached (that frame is not drawn).
void RunDash(EnemySlot& e, double speed, Dash& dash, const std::function<void()>& draw) {
    int frames = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput&) {
        dash.Aim(e, speed);
        dash.Move();
        if (Dash::Reached(e) || ++frames > DASH_FRAME_CAP) return LoopStep::Exit;
        draw();
        return LoopStep::Next;
    });
}

double StrikeDamage(const EnemySlot& e) {
    return std::max(0.0, gSkillCardValues[COUNTER_STRIKE_VALUE] - e.defence);
}

void RunCounteredMotion(int slot) {
    if (const EnemyScript script = EnemyScriptFor(ENEMY_COUNTERED_MOTION_SCRIPTS, gEnemies[slot].kind))
        script(static_cast<uint8_t>(slot));
}

// ---- stance 4: the attack goes on while the player flies through it ----------
double BulletAngle(size_t i) { return SlopeAngle(gEnemyVolley.vx[i], gEnemyVolley.vy[i]); }

void StepVolley(int slot, int attackKind) {
    const int count = std::clamp(gEnemyCount, 0, ENEMY_SLOT_COUNT);
    for (int i = 0; i < count; ++i) {
        if (i == slot) {
            DrawEnemyEffectFrame(slot, attackKind, 0);
        } else if (gEnemies[i].alive > 0) {
            DrawEnemy(i, 0);
        }
    }
    EnemyVolley& v = gEnemyVolley;
    const size_t n = std::min({v.x.size(), v.y.size(), v.vx.size(), v.vy.size(), v.ax.size(), v.ay.size()});
    const int kind = gEnemies[slot].kind;
    const bool ownPictures = std::find(std::begin(OWN_BULLET_PICTURE_KINDS), std::end(OWN_BULLET_PICTURE_KINDS),
                                       kind) != std::end(OWN_BULLET_PICTURE_KINDS);
    for (size_t i = 0; i < n; ++i) {
        if (!(v.x[i] < BULLET_OUT_LEFT_OF_X)) v.x[i] += v.vx[i];
        v.y[i] += v.vy[i];
        v.vx[i] += v.ax[i];
        v.vy[i] += v.ay[i];
        if (v.x[i] < BULLET_OUT_LEFT_OF_X) v.x[i] = BULLET_PARKED_X;
        if (v.y[i] > BULLET_FLOOR_Y) v.vy[i] = -v.vy[i];
        const float x = static_cast<float>(v.x[i]), y = static_cast<float>(v.y[i]);
        const float angle = static_cast<float>(BulletAngle(i));
        if (ownPictures) {
            DrawActingEnemyBBullet(x, y, angle, static_cast<int>(i));
        } else if (attackKind == ATTACK_B_VOLLEY) {
            DrawEnemyBulletImage(x, y, angle, kind);
        } else {
            DrawActingEnemyCBullet(x, y, angle);
        }
    }
}

void StepAttackInProgress(int slot, int attackKind) {
    if (attackKind == ATTACK_MELEE) {
        RunCounteredMotion(slot);
    } else if (attackKind == ATTACK_B_VOLLEY || attackKind == ATTACK_C_VOLLEY) {
        StepVolley(slot, attackKind);
    }
}

void DrawFlyingPlayer(double angle, int effect) {
    DrawPlayerPicture(FirstPicture(gView.playerPoses[ANY_DASH_ROW]), angle);
    SetBlendMode(BLEND_ALPHA, ANY_EFFECT_ALPHA);
    DrawPlayerPicture(effect, angle);
    SetBlendMode(BLEND_OPAQUE, 255);
}

void DrawDimmedScene() {
    DrawDimmedBattleBackground();
    DrawEnemies();
    DrawPartnerSprite(0);
}

}  // namespace

int CounterVolley() {
    const int slot = gActingEnemy;
    if (!IsSlot(slot)) return 0;
    EnemySlot& e = gEnemies[slot];
    PlayPlayerPoseAnimation(VOLLEY_COUNTER_SWING_ROW);
    const float damage = static_cast<float>(StrikeDamage(e));
    Play(gSoundBank.niceSound);
    Play(gSoundBank.niceHitSound);
    PlaySoundFile(".\\SE\\Hiken.wav");
    ApplyDamageToEnemiesAnimated(&damage, slot, VOLLEY_COUNTER_HIT_ROW, VOLLEY_COUNTER_HIT_FRAME, DAMAGE_ONE_SLOT, 0);
    e.pose = POSE_IDLE;
    DamageEnemy(slot, static_cast<int16_t>(damage));
    FinishPlayerAttack();
    e.charged = 0;
    gPlayerState.x = PLAYER_BATTLE_HOME_X;
    return 0;
}

int CounterMelee() {
    const int slot = gActingEnemy;
    if (!IsSlot(slot)) return 0;
    EnemySlot& e = gEnemies[slot];
    const int dashPicture = FramePicture(gView.playerPoses[MELEE_DASH_ROW], MELEE_DASH_PICTURE);
    PlaySoundFile(".\\SE\\Graze.wav");
    Dash dash;
    RunDash(e, MELEE_DASH_SPEED, dash, [&] {
        DrawBattleBackground();
        DrawPartnerSprite(0);
        RunCounteredMotion(slot);
        DrawPlayerPicture(dashPicture, dash.angle);
    });

    // The blow shows here; the caller throws the enemy back and damages it.
    const double damage = StrikeDamage(e);
    if (damage > 0) {
        Play(gSoundBank.hitSound);
        Play(gSoundBank.niceSound);
    } else {
        Play(gSoundBank.noDamageSound);
    }
    RunTimedLoop(HIT_FRAMES, [&](int frame) {
        e.pose = frame == 0 ? POSE_STRUCK : POSE_REELING;
        DrawBattleBackground();
        DrawEnemies();
        DrawPartnerSprite(0);
        DrawPlayerPicture(dashPicture, dash.angle);
        ShowEnemyHit(slot, static_cast<int16_t>(damage), 0);
        DrawRatingStamp(RATING_NICE);
    });
    e.charged = 0;
    return 0;
}

int CounterAny(int attackKind) {
    const int slot = gActingEnemy;
    if (!IsSlot(slot)) return 0;
    EnemySlot& e = gEnemies[slot];
    PlayerState& p = gPlayerState;
    const int effect = LoadImageFile(ANY_EFFECT_PICTURE);

    // 1. The attack moves on by one frame behind the cut-in.
    StepAttackInProgress(slot, attackKind);
    ShowPlayerSpellCutIn(ANY_CUT_IN_CARD, ANY_CUT_IN_ROW, 0);

    // 2. The dash through the attack.
    Dash dash;
    RunDash(e, ANY_DASH_SPEED, dash, [&] {
        DrawDimmedScene();
        StepAttackInProgress(slot, attackKind);
        DrawFlyingPlayer(dash.angle, effect);
        gEnemyMotion.beamFrame += 1;
    });

    // 3. The blow.
    double damage = ANY_DAMAGE - e.defence;
    if (FindEquippedBadge(BADGE_COUNTER_BOOST) != 0)
        damage = gSkillCardValues[COUNTER_BOOST_VALUE] + ANY_BOOST_BONUS - e.defence;
    damage = std::max(0.0, damage);
    if (damage > 0) {
        Play(gSoundBank.hitSound);
        Play(gSoundBank.niceSound);
        Play(gSoundBank.niceHitSound);
    } else {
        Play(gSoundBank.noDamageSound);
    }
    const int16_t shown = static_cast<int16_t>(damage);
    e.pose = POSE_STRUCK;
    RunTimedLoop(HIT_FRAMES, [&](int) {
        DrawDimmedScene();
        DrawFlyingPlayer(dash.angle, effect);
        ShowEnemyHit(slot, shown, 0);
        DrawRatingStamp(RATING_NICE);
    });

    // 4. The enemy is knocked up while the player flies on out of the screen.
    e.vy = KNOCK_UP_VY;
    e.pose = POSE_REELING;
    RunTimedLoop(KNOCK_UP_FRAMES, [&](int) {
        dash.Move();
        e.y = std::min(e.y + e.vy, e.homeY);
        e.vy += 1;
        DrawDimmedScene();
        DrawFlyingPlayer(dash.angle, effect);
    });

    // 5. The player drops back in from the upper left; the enemy lands and
    // bounces once.
    p.x = RETURN_START_X;
    p.y = p.homeY - RETURN_LIFT;
    p.vx = RETURN_VX;
    p.vy = RETURN_VY;
    e.y = e.homeY;
    int landings = 0;
    RunTimedLoop(RETURN_FRAMES, [&](int) {
        e.y += e.vy;
        e.vy += 1;
        if (e.y >= e.homeY) {
            e.y = e.homeY;
            e.vy = landings++ == 0 ? BOUNCE_VY : 0;
        }
        if (p.x < p.homeX) p.x = std::min(p.x + p.vx, static_cast<double>(p.homeX));
        if (p.y != p.homeY) {
            p.y += p.vy;
            p.vy += 1;
            if (p.y >= p.homeY) p.y = p.homeY;
        }
        DrawDimmedScene();
        if (p.y != p.homeY) {
            DrawBattlePlayerPose(RETURN_FALL_ROW, RETURN_FALL_PICTURE);
        } else {
            DrawPlayerSprite(0);
        }
    });

    // 6. The damage, and the stance spends one of its answers.
    DamageEnemy(slot, shown);
    p.x = p.homeX;
    p.y = p.homeY;
    FinishPlayerAttack();
    e.vx = e.vy = 0;
    e.y = e.homeY;
    const uint8_t stance = p.counterStance;
    p.counterStance = stance >= 4 ? static_cast<uint8_t>(stance - 1) : 0;
    e.charged = 0;
    ReleaseHandle(effect);
    return 0;
}

// The player's shots.  The B shot flies at one enemy and drills it six
// times; the C shot lets the player hop, fixes the firing height with A and
// fires a fan of ten small bullets to the right, each of which strikes the
// first enemy it meets.  Both take part in the combo: hammer, then B shot,
// then C shot, or B shot then C shot, each link started from the previous
// one's window and a quarter weaker per link before it.  The links gather
// their hits in gPendingDamage; the link that ends the chain applies every
// slot's gathered damage.
#include "battle_actions/shots.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "battle/battle_entry.h"
#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "battle/card_gauge.h"
#include "battle/enemy_damage.h"
#include "battle/target_select.h"
#include "battle_actions/player_commands.h"
#include "battle_actions/struck_star.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr double COMBO_STEP = 0.25;        // the strength a link loses per link before it
constexpr double ATTACK_SHARE = 0.5;       // of the attack bonus in a shot's hit
constexpr double SHOT_COST = 1.0;
constexpr double SPIRIT_DISCOUNT = 0.5;    // badge 25
constexpr double COMBO_SPIRIT = 1.0;       // needed to chain, whatever the discount
constexpr double MUZZLE_X = 50;            // the shots leave this far right of the player

constexpr int WINDUP_FRAMES = 10;
constexpr int WINDUP_FRAMES_PER_PICTURE = 5;
constexpr int COMBO_WINDOW_FRAMES = 30;
constexpr int16_t POSE_REELING = 1;
constexpr int16_t POSE_STRUCK = 6;

// The B shot.
constexpr float B_STEP_X = 12;
constexpr int B_REACH_X = 18, B_REACH_Y = 10;   // beyond the halves of the picture
constexpr int B_HIT_FRAMES = 18;
constexpr int B_HIT_EVERY = 3;                   // six hits in the 18 frames
constexpr float B_DRIFT_X = 1.2f;
constexpr float B_DRIFT_SHARE = 10;              // of the flight's slope
// A shot aimed at a living enemy always meets it; one that meets nobody
// (a target behind the muzzle) ends its flight off the screen.
constexpr float B_LOST_MARGIN = 200;
constexpr int B_FLIGHT_FRAME_CAP = 240;

// The C shot.
struct BulletRow {
    double degrees;   // positive downwards
    double speed;
};
constexpr BulletRow C_BULLET_ROWS[C_SHOT_BULLETS] = {
    {10, 13}, {6, 14}, {2, 14}, {-2, 14}, {-6, 14}, {-10, 13}, {-6, 12}, {-2, 12}, {2, 12}, {6, 12},
};
constexpr const char* C_PROMPT = "発射位置をAで決めろ！";
constexpr double HOP_SPEED = 15;
constexpr double HOP_GRAVITY = 1;
constexpr float C_GONE_X = SCREEN_WIDTH;        // every bullet at or past it ends the flight
constexpr float PARKED_X = 700, PARKED_Y = 500;  // where a bullet that struck waits
constexpr int C_FLIGHT_FRAME_CAP = 300;
// The picture of the jump row that fires in the air.
constexpr int C_FIRE_PICTURE = 3;

uint32_t ButtonA() { return static_cast<uint32_t>(gConfig.buttonA); }
uint32_t ButtonB() { return static_cast<uint32_t>(gConfig.buttonB); }
uint32_t ButtonC() { return static_cast<uint32_t>(gConfig.buttonC); }

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

void PayForShot() {
    gPlayerState.spiritPower -= SHOT_COST - (gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT] ? SPIRIT_DISCOUNT : 0.0);
}

// The enemies a previous link struck keep reeling.
void KeepPendingReeling() {
    for (int s = 0; s < EnemySlotsInUse(); ++s)
        if (gPendingDamage[s] > 0) gEnemies[s].pose = POSE_REELING;
}

// The hand-over after a shot: to the enemies when the partner has acted,
// else to the partner, whom the player lets to the front unless a link
// further up the chain does that.
void HandOver(bool swapOrder) {
    if (gDefeatedCount >= gEnemyCount) return;   // the battle loop sees the victory
    if (gPartnerActsFirst) {
        gBattlePhase = BATTLE_PHASE_ENEMY;
        return;
    }
    gBattlePhase = BATTLE_PHASE_PLAYER;
    if (swapOrder) SwapActionOrder(false);
    gBattlePhase = BATTLE_PHASE_PARTNER;
}

// The link that ends a combo applies every slot's gathered damage and
// clears it: the shot may have struck an enemy other than the first link's
// target, whose hits would otherwise be lost.
void ApplyChainDamage() {
    for (int s = 0; s < EnemySlotsInUse(); ++s) {
        const int amount = std::min(Trunc(gPendingDamage[s]), static_cast<int>(std::numeric_limits<int16_t>::max()));
        DamageEnemy(s, static_cast<int16_t>(amount));
        gPendingDamage[s] = 0;
    }
}

bool CanChain(const FrameInput& in, uint32_t button) {
    const PlayerState& p = gPlayerState;
    return (in.pressed & button) && p.spiritPower >= COMBO_SPIRIT && p.comboUnlocked;
}

// An enemy still flying in to a summon takes part in the chain.
void WakeSummons() {
    for (int s = 0; s < EnemySlotsInUse(); ++s)
        if (SummonUnderWay(gEnemies[s])) gEnemies[s].alive = 1;
}

// ---- the B shot --------------------------------------------------------------
bool BShotMeets(int slot, float sx, float sy) {
    const EnemySlot& e = gEnemies[slot];
    if (!e.alive) return false;
    int w = 0, h = 0;
    GetEnemyImageSize(slot, &w, &h);
    return std::fabs(e.x - sx) < w / 2 + B_REACH_X && std::fabs(e.y - sy) <= h / 2 + B_REACH_Y;
}

// The slot the shot at (sx, sy) strikes, or -1.  Without badge 6 the first
// enemy in the way, at any altitude, takes the shot.
int BShotStrikes(int chosen, float sx, float sy) {
    if (gBadgeFlags[BADGE_FLAG_BSHOT_AID]) return BShotMeets(chosen, sx, sy) ? chosen : -1;
    for (int s = 0; s < EnemySlotsInUse(); ++s)
        if (BShotMeets(s, sx, sy)) return s;
    return -1;
}

// ---- the C shot --------------------------------------------------------------
struct Bullet {
    float x = 0, y = 0, vx = 0, vy = 0;
    bool spent = false;   // it struck and waits off the screen
};

struct CShotSlot {
    bool hit = false;
    bool noDamage = false;
    StruckStar star;
};

enum class HeightChoice { Fixed, Cancelled };

// The player hops in place until A fixes the firing height where he is;
// B backs out.  A closed window fixes the height as it stands.
HeightChoice SetFiringHeight(uint32_t& previous) {
    PlayerState& p = gPlayerState;
    bool hopStarts = true;
    HeightChoice choice = HeightChoice::Fixed;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if (hopStarts) {
            Play(gSoundBank.jumpSound);
            p.vy = -HOP_SPEED;
            hopStarts = false;
        } else {
            p.vy += HOP_GRAVITY;
        }
        p.y += p.vy;
        if (p.y > p.homeY) {
            p.y = p.homeY;
            hopStarts = true;
        }
        DrawBattleBackground();
        DrawPartnerSprite(0);
        DrawEnemies();
        DrawBattlePlayerPose(PLAYER_POSE_JUMP_SHOT, p.vy > 0 ? 1 : 0);
        DrawBattleOverlay();
        DrawActionPrompt(C_PROMPT, false);
        if (in.pressed & ButtonA()) return LoopStep::Exit;
        if (in.pressed & ButtonB()) {
            Play(gSoundBank.cancelSound);
            p.y = p.homeY;
            choice = HeightChoice::Cancelled;
            return LoopStep::Exit;
        }
        return LoopStep::Next;
    });
    return choice;
}

// Bullet `b` against every living slot: it strikes the first it meets,
// gathers that slot's damage and waits off the screen.
void StrikeWithBullet(Bullet& b, CShotSlot slots[ENEMY_SLOT_COUNT]) {
    const PlayerState& p = gPlayerState;
    for (int s = 0; s < EnemySlotsInUse(); ++s) {
        EnemySlot& e = gEnemies[s];
        if (!e.alive) continue;
        int w = 0, h = 0;
        GetEnemyImageSize(s, &w, &h);
        if (!(std::fabs(e.x - b.x) < w / 2 && std::fabs(e.y - b.y) <= h / 2)) continue;
        b = Bullet{PARKED_X, PARKED_Y, 0, 0, true};
        const double hit = ShotHitDamage(p.commandRepeat, p.attackBonus, p.cShotPower, e.defence);
        gPendingDamage[s] += static_cast<float>(hit);
        if (hit > 0) {
            Play(gSoundBank.hitSound);
            e.pose = POSE_REELING;
            slots[s].hit = true;
        } else {
            slots[s].noDamage = true;
            slots[s].star.Restart();
            Play(gSoundBank.noDamageSound);
        }
        return;
    }
}

void DrawCShotFlight(const Bullet bullets[C_SHOT_BULLETS], CShotSlot slots[ENEMY_SLOT_COUNT]) {
    DrawBattleBackground();
    DrawBattlePlayerPose(PLAYER_POSE_JUMP_SHOT, C_FIRE_PICTURE);
    DrawPartnerSprite(0);
    DrawEnemies();
    DrawBattleOverlay();
    for (int s = 0; s < EnemySlotsInUse(); ++s) {
        EnemySlot& e = gEnemies[s];
        if (gPendingDamage[s] > 0) {
            e.pose = slots[s].hit ? POSE_STRUCK : POSE_REELING;
            ShowEnemyHit(s, static_cast<int16_t>(Trunc(gPendingDamage[s])), 0);
        } else if (slots[s].noDamage) {
            slots[s].star.Step();
            slots[s].star.Draw(e);
        }
    }
    for (int i = 0; i < C_SHOT_BULLETS; ++i) {
        const Bullet& b = bullets[i];
        // A waiting bullet has no heading.
        DrawPlayerSmallShot(b.x, b.y, static_cast<float>(std::atan2(b.vy, b.vx)));
    }
}

}  // namespace

double ShotHitDamage(int links, int attackBonus, double power, int defence) {
    const double factor = 1.0 - COMBO_STEP * links;
    return std::max(factor * (ATTACK_SHARE * attackBonus + power) - defence, 0.0);
}

ShotVelocity CShotBulletVelocity(int bullet) {
    if (bullet < 0 || bullet >= C_SHOT_BULLETS) return {};
    const BulletRow& row = C_BULLET_ROWS[bullet];
    const double a = row.degrees * std::numbers::pi / 180.0;
    return {std::cos(a) * row.speed, std::sin(a) * row.speed};
}

void RunBShotCommand() {
    PlayerState& p = gPlayerState;
    float sx = static_cast<float>(p.x + MUZZLE_X), sy = static_cast<float>(p.y);
    gBattlePhase = BATTLE_PHASE_ACTING;
    int s = gTarget;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    if (p.commandRepeat <= 0) {
        const uint8_t chosen = SelectTarget(TARGET_CHOOSE, nullptr);
        if (chosen == NO_TARGET) {
            gBattlePhase = BATTLE_PHASE_PLAYER;
            return;
        }
        s = chosen;
        // The press that confirmed the target is not a press of the window.
        previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    }
    if (s < 0 || s >= EnemySlotsInUse()) {
        gBattlePhase = BATTLE_PHASE_PLAYER;
        return;
    }

    const EnemySlot& aim = gEnemies[s];
    const float dx = aim.x - sx;
    // Aimed straight up or down the shot flies level rather than nowhere.
    const float slope = dx != 0 ? (aim.y - sy) * B_STEP_X / dx : 0.0f;
    const float angle = std::atan(slope / B_STEP_X);
    PayForShot();
    KeepPendingReeling();

    RunTimedLoop(WINDUP_FRAMES, [](int i) {
        DrawBattleBackground();
        DrawBattlePlayerPose(PLAYER_POSE_BSHOT, i / WINDUP_FRAMES_PER_PICTURE);
        DrawPartnerSprite(0);
        DrawEnemies();
    });
    AddCardGauge();
    Play(gSoundBank.shotSound);

    int struck = -1;
    int frames = 0;
    uint32_t flightPad = previous;
    RunFrameLoop(flightPad, [&](const FrameInput&) {
        sx += B_STEP_X;
        sy += slope;
        struck = BShotStrikes(s, sx, sy);
        if (struck >= 0) return LoopStep::Exit;
        if (sx > SCREEN_WIDTH + B_LOST_MARGIN || std::fabs(sy) > SCREEN_HEIGHT + B_LOST_MARGIN ||
            ++frames >= B_FLIGHT_FRAME_CAP)
            return LoopStep::Exit;
        DrawBattleBackground();
        DrawBattlePlayerPose(PLAYER_POSE_BSHOT, 1);
        DrawPartnerSprite(0);
        DrawEnemies();
        DrawPlayerShot(sx, sy, angle);
        return LoopStep::Next;
    });

    bool chainedOn = false;
    if (struck >= 0) {
        s = struck;
        const EnemySlot& e = gEnemies[s];
        const double hit = ShotHitDamage(p.commandRepeat, p.attackBonus, p.bShotPower, e.defence);
        StruckStar star;
        RunTimedLoop(B_HIT_FRAMES, [&](int j) {
            if (j % B_HIT_EVERY == 0) {
                gPendingDamage[s] += static_cast<float>(hit);
                Play(hit > 0 ? gSoundBank.drillSound : gSoundBank.noDamageSound);
            }
            if (!(hit > 0)) star.Step();
            ApplyDamageToEnemies(&gPendingDamage[s], s, PLAYER_POSE_BSHOT, 1, DAMAGE_ONE_SLOT, j % B_HIT_EVERY, 0);
            sx += B_DRIFT_X;
            sy += slope / B_DRIFT_SHARE;
            DrawPlayerShot(sx, sy, angle);
            if (!(hit > 0)) star.Draw(e);
        });

        int k = 0;
        RunFrameLoop(previous, [&](const FrameInput& in) {
            if (CanChain(in, ButtonC())) {
                ++p.commandRepeat;
                WakeSummons();
                RunCShotCommand();
                chainedOn = true;
                return LoopStep::Exit;
            }
            ApplyDamageToEnemies(&gPendingDamage[s], s, PLAYER_POSE_BSHOT, 1, DAMAGE_ONE_SLOT, k, 0);
            return ++k >= COMBO_WINDOW_FRAMES ? LoopStep::Last : LoopStep::Next;
        });
    }

    // A shot with no link before or after it applies its damage; a chain's
    // damage is applied by the C shot, or by the hammer that started it.
    if (!chainedOn && p.commandRepeat < 1) {
        ApplyChainDamage();
        FinishPlayerAttack();
    }
    HandOver(p.commandRepeat < 1);
}

void RunCShotCommand() {
    PlayerState& p = gPlayerState;
    gBattlePhase = BATTLE_PHASE_ACTING;
    CShotSlot slots[ENEMY_SLOT_COUNT];
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    if (p.commandRepeat < 1) {
        if (SelectTarget(TARGET_ALL, C_PROMPT) == NO_TARGET) {
            gBattlePhase = BATTLE_PHASE_PLAYER;
            return;
        }
        // The press that confirmed the attack does not fix the height too.
        previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
        if (SetFiringHeight(previous) == HeightChoice::Cancelled) {
            gBattlePhase = BATTLE_PHASE_PLAYER;
            return;
        }
    }

    Bullet bullets[C_SHOT_BULLETS];
    for (int i = 0; i < C_SHOT_BULLETS; ++i) {
        const ShotVelocity v = CShotBulletVelocity(i);
        bullets[i] = Bullet{static_cast<float>(p.x + MUZZLE_X), static_cast<float>(p.y), static_cast<float>(v.vx),
                            static_cast<float>(v.vy), false};
    }
    PayForShot();
    AddCardGauge();
    KeepPendingReeling();

    RunTimedLoop(WINDUP_FRAMES, [](int i) {
        DrawBattleBackground();
        DrawBattlePlayerPose(PLAYER_POSE_JUMP_SHOT, 2 + i / WINDUP_FRAMES_PER_PICTURE);
        DrawPartnerSprite(0);
        DrawEnemies();
        DrawBattleOverlay();
    });
    Play(gSoundBank.shotSound);

    int frames = 0;
    uint32_t flightPad = previous;
    RunFrameLoop(flightPad, [&](const FrameInput&) {
        bool allGone = true;
        for (Bullet& b : bullets) {
            b.x += b.vx;
            b.y += b.vy;
            if (b.x < C_GONE_X) allGone = false;
        }
        if (allGone) return LoopStep::Exit;
        for (Bullet& b : bullets)
            if (!b.spent) StrikeWithBullet(b, slots);
        DrawCShotFlight(bullets, slots);
        return ++frames >= C_FLIGHT_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });

    ApplyDamageToEnemiesAnimated(gPendingDamage, 0, PLAYER_POSE_JUMP_SHOT, C_FIRE_PICTURE, DAMAGE_PER_SLOT, 0);
    // The third link of a hammer chain that began on a knocked-down enemy:
    // the hammer brings the player down from it itself.
    const bool onKnockedDown = gTarget < ENEMY_SLOT_COUNT && gEnemies[gTarget].altitude == ALTITUDE_KNOCKED_DOWN;
    if (!(onKnockedDown && p.commandRepeat == 2)) p.y = p.homeY;
    ApplyChainDamage();
    if (p.commandRepeat < 2) FinishPlayerAttack();
    for (EnemySlot& e : gEnemies) e.pose = 0;
    HandOver(p.commandRepeat < 2);
}

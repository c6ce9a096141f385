#include "battle/enemy_phase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/battle_entry.h"
#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/card_gauge.h"
#include "battle/enemy_damage.h"
#include "battle/player_damage.h"
#include "battle/statuses.h"
#include "battle_actions/enemy_scripts.h"
#include "battle_actions/partner_skills.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"

const EnemyActionHandler ENEMY_ACTION_TABLE[4] = {RunEnemyMelee, RunEnemyMelee, RunEnemyBShot, RunEnemyCShot};

namespace {

// ---------------------------------------------------------------------------
// The roll
// ---------------------------------------------------------------------------
constexpr int MELEE_ROLLS_BELOW = 20000;
constexpr int B_SHOT_ROLLS_BELOW = 30000;
constexpr int CHARGING_KINDS[] = {19, 20};
// A roll that keeps missing the slot's attacks gives up after this many
// tries and takes the first attack the slot has.
constexpr int ROLL_TRIES = 64;
// How often one slot may be told to act again in one phase.
constexpr int ACT_AGAIN_CAP = 16;

bool IsChargingKind(int kind) {
    return std::find(std::begin(CHARGING_KINDS), std::end(CHARGING_KINDS), kind) != std::end(CHARGING_KINDS);
}

bool HasScript(const EnemyScriptTable& table, int kind) { return EnemyScriptFor(table, kind) != nullptr; }

// The attacks a slot can make: its value in the enemy list and every
// script the attack's driver calls.
struct UsableAttacks {
    bool melee = false, bShot = false, cShot = false;
    bool Any() const { return melee || bShot || cShot; }
    bool Accepts(int roll) const {
        if (roll < MELEE_ROLLS_BELOW) return melee;
        if (roll < B_SHOT_ROLLS_BELOW) return bShot;
        return cShot;
    }
    int First() const { return melee ? 0 : bShot ? MELEE_ROLLS_BELOW : B_SHOT_ROLLS_BELOW; }
};

UsableAttacks AttacksOf(const EnemySlot& e) {
    UsableAttacks a;
    a.melee = e.melee != 0 && HasScript(ENEMY_MELEE_PREPARE_SCRIPTS, e.kind) &&
              HasScript(ENEMY_MELEE_APPROACH_SCRIPTS, e.kind);
    a.bShot = e.bShotPower != 0 && e.bShotHits > 0 && HasScript(ENEMY_B_SHOT_SCRIPTS, e.kind);
    // An uncharged kind 19 or 20 never fires its C volley.
    a.cShot = e.cShotPower != 0 && e.cShotHits > 0 && HasScript(ENEMY_C_SHOT_SCRIPTS, e.kind) &&
              !(IsChargingKind(e.kind) && !e.charged);
    return a;
}

enum class Roll { Attack, NoAttack, WindowClosed };

// The roll of one slot: 0..ENEMY_ACTION_ROLL, drawn until it names an
// attack the slot can make.  A slot with none makes no roll at all.
Roll RollAction(const EnemySlot& e, int& roll) {
    const UsableAttacks attacks = AttacksOf(e);
    if (IsChargingKind(e.kind) && e.charged && attacks.bShot) {
        roll = ENEMY_CHARGED_ROLL;
        return Roll::Attack;
    }
    if (!attacks.Any()) return Roll::NoAttack;
    for (int i = 0; i < ROLL_TRIES; ++i) {
        if (PumpWindowMessages() != 0) return Roll::WindowClosed;
        roll = RandomUpTo(ENEMY_ACTION_ROLL);
        if (attacks.Accepts(roll)) return Roll::Attack;
    }
    roll = attacks.First();
    return Roll::Attack;
}

bool WindowClosed() { return PumpWindowMessages() != 0; }

// ---------------------------------------------------------------------------
// Drawing helpers
// ---------------------------------------------------------------------------
void DrawPictureCentred(int picture, double x, double y) {
    if (picture > 0) DrawImageRotated(static_cast<int>(x), static_cast<int>(y), 1.0, 0.0, picture, 1, 0);
}

void DrawPlayerSilhouette() { DrawPictureCentred(gView.playerSilhouette, gPlayerState.x, gPlayerState.y); }

void SetAllPosesIdle() {
    for (EnemySlot& e : gEnemies) e.pose = 0;
}

// The sound a preparation left in gEnemyActionPicture is cut off.
void ReleaseActionPicture() {
    ReleaseHandle(gEnemyActionPicture);
    gEnemyActionPicture = 0;
}

// ---------------------------------------------------------------------------
// The melee
// ---------------------------------------------------------------------------
constexpr int THIEF_KIND = 18;
// The clapping hands are a whole attack in the preparation of these kinds.
constexpr int CLAPPING_KINDS[] = {50, 55, 65};
constexpr int SELF_DESTRUCT_KINDS[] = {10, 38};
// A guard press opens a window that closes when its timer passes this.
constexpr int GUARD_TIMER_LAST = 9;
constexpr int16_t PLAYER_POSE_HIT = 1;
constexpr int16_t PLAYER_POSE_GUARD = 4;
constexpr int16_t PLAYER_POSE_FLASH = 6;
constexpr float WALK_HOME_SPEED = 8;
// Far more frames than a walk across the screen takes.
constexpr int WALK_HOME_FRAME_CAP = 600;

template <size_t N>
bool Among(const int (&kinds)[N], int kind) {
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

bool SelfDestructs(int kind) { return Among(SELF_DESTRUCT_KINDS, kind); }

// The guard of the wind-up: one press per melee; the window runs from the
// press frame through the 7 frames after it.
struct MeleeGuard {
    bool pressed = false;
    int timer = 0;
    int16_t result = GUARD_NONE;

    // Reads the press of this frame (the shared edge detector, read every
    // frame so that a press is new against the last frame).
    void Poll(bool canGuard) {
        if (IsButtonNewlyPressed(static_cast<uint32_t>(gConfig.buttonA)) && canGuard && !pressed) {
            pressed = true;
            timer = 1;
        }
    }
    void Advance() {
        if (timer <= 0) return;
        if (++timer > GUARD_TIMER_LAST) {
            timer = 0;
            result = GUARD_NONE;
        } else {
            result = GUARD_MADE;
        }
    }
};

int MeleeDamage(const EnemySlot& e, int guardResult) {
    const PlayerState& p = gPlayerState;
    if (gSubstitute) return e.melee;
    int sum = e.attackBonus + e.melee;
    if (PlayerHasStatus(STATUS_HALF_DAMAGE)) sum /= 2;
    // A guard (result 2) takes one point off.
    return sum - p.defence - guardResult + 1;
}

// What the follow-through shows of the contact.
struct Contact {
    float damage = 0;
    uint8_t dodged = 0, rating = 0, hitShown = 0;
    int16_t guardResult = GUARD_NONE;
    bool tookHit = false;   // damage reached its target
    bool sparked = false;   // the hit gave a status
    bool pressed = false;   // a guard press was made
    bool Guarded() const { return guardResult == GUARD_MADE; }
    bool Shown() const { return tookHit || hitShown; }
};

void DrawActorsAfterContact(const Contact& c, int frame) {
    if (frame == 0 && c.Shown()) {
        if (gSubstitute) {
            DrawPlayerSprite(0);
            DrawPartnerSprite(PLAYER_POSE_FLASH);
        } else {
            if (c.dodged) {
                DrawPlayerSilhouette();
            } else {
                DrawPlayerSprite(PLAYER_POSE_FLASH);
            }
            DrawPartnerSprite(0);
        }
        return;
    }
    int16_t pose = 0;
    if (c.tookHit && !gSubstitute) {
        pose = PLAYER_POSE_HIT;
    } else if (c.pressed) {
        pose = PLAYER_POSE_GUARD;
    }
    DrawPlayerSprite(pose);
    DrawPartnerSprite(0);
}

void DrawSparkOnPlayer(const Contact& c, int frame) {
    if (c.sparked) DrawHitSpark(static_cast<float>(gPlayerState.x), static_cast<float>(gPlayerState.y), frame);
}

// The end of every melee but a self-destruction: the enemy home, the player
// home, the sound cut off, every pose idle.
void EndMelee(EnemySlot& e) {
    e.x = e.homeX;
    e.y = e.homeY;
    gPlayerState.x = gPlayerState.homeX;
    gPlayerState.y = gPlayerState.homeY;
    ReleaseActionPicture();
    SetAllPosesIdle();
}

void SelfDestruct(EnemySlot& e) {
    CountEnemyDefeat(e);
    e.alive = 0;
    e.defeatShown = 1;
    e.statuses.clear();
    e.attackBonus = 0;
    e.defence = e.baseDefence;
    ReleaseActionPicture();
    SetAllPosesIdle();
}

// The enemy walks back to its home at 8 px a frame, sloping to its home
// height; it stands exactly at home afterwards.
void WalkHome(EnemySlot& e, const Contact& contact, int sparkFrameFrom) {
    e.vx = WALK_HOME_SPEED;
    const float distance = e.homeX - e.x;
    e.vy = distance > 0 ? (e.homeY - e.y) * WALK_HOME_SPEED / distance : 0;
    int frames = 0;
    uint32_t previous = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        if (!(e.x < e.homeX) || frames >= WALK_HOME_FRAME_CAP) return LoopStep::Exit;
        e.x += e.vx;
        e.y += e.vy;
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawPartnerSprite(0);
        DrawEnemies();
        DrawBattleOverlay();
        DrawSparkOnPlayer(contact, sparkFrameFrom + frames);
        ++frames;
        return LoopStep::Next;
    });
    EndMelee(e);
}

// A counter stance answers the guard press instead.
void Counter(int slot) {
    if (gPlayerState.counterStance == 2) {
        CounterMelee();
        KnockBackCounteredEnemy(slot);
    } else {
        CounterAny(0);
    }
}

// ---------------------------------------------------------------------------
// The defeat
// ---------------------------------------------------------------------------
constexpr int DEFEAT_HOP = 2;
constexpr int DEFEAT_FLIP_FROM = 31;
constexpr int DEFEAT_SMOKE_FROM = 51;
constexpr int DEFEAT_LAST_FRAME = 80;
constexpr float DEFEAT_FLIP_SCALE = 0.2f;
constexpr int DEFEAT_SMOKE_ALPHA_AT_0 = 760;
constexpr int DEFEAT_SMOKE_FADE = 10;
constexpr int BOSS_EXPLODING_KIND = 13;
constexpr int BOSS_EXPLOSION_EVERY = 20;
constexpr int BOSS_DEFEAT_LAST_FRAME = 255;
constexpr int EXPLOSION_LAST_FRAME = 8;
constexpr int PUFF_MAX_ANGLE = 180;
constexpr int PUFF_MAX_SPEED = 39;

// Where the exploding boss's current blast is, picked every 20 frames.
float gBossBlastX = 0, gBossBlastY = 0;

void DrawBossDefeat(const EnemySlot& e, int slot, int t) {
    DrawEnemyScaled(slot, 1, 1.0f);
    if (t % BOSS_EXPLOSION_EVERY == 0) {
        gBossBlastX = static_cast<float>(RandomUpTo(150) - 75);
        gBossBlastY = static_cast<float>(RandomUpTo(200) - 100);
        PlaySoundHandle(gSoundBank.bombSound, PLAY_BACKGROUND);
    }
    const int h = t % BOSS_EXPLOSION_EVERY;
    const float x = e.x + gBossBlastX, y = e.y + gBossBlastY + h / 2;
    if (h > EXPLOSION_LAST_FRAME) {
        SetBlendMode(BLEND_ALPHA, 280 - 16 * h);
        DrawExplosionFrame(x, y, EXPLOSION_LAST_FRAME);
        SetBlendMode(BLEND_OPAQUE, 255);
    } else {
        DrawExplosionFrame(x, y, h);
    }
    SetBlendMode(BLEND_ALPHA, t);
    DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(255, 255, 255), 1);
    SetBlendMode(BLEND_OPAQUE, 255);
}

// ---------------------------------------------------------------------------
// The knock-back of a countered enemy
// ---------------------------------------------------------------------------
constexpr float KNOCKBACK_VX = 2, KNOCKBACK_VY = 1;
constexpr float FLY_HOME_SPEED = 8;
constexpr int KNOCKBACK_FRAME_CAP = 600;
constexpr int PLAYER_FALL_ROW = 2;

// The player drops back to its home height, 1 px/frame faster each frame.
void PlayerFalls() {
    PlayerState& p = gPlayerState;
    if (p.y >= p.homeY) {
        p.y = p.homeY;
        return;
    }
    p.y += p.vy;
    p.vy += 1;
    if (p.y > p.homeY) p.y = p.homeY;
}

void DrawKnockBackFrame() {
    DrawBattleBackground();
    DrawPartnerSprite(0);
    DrawEnemies();
    if (gPlayerState.y < gPlayerState.homeY) {
        DrawBattlePlayerPose(PLAYER_FALL_ROW, 1);
    } else {
        DrawPlayerSprite(0);
    }
}

// Frames of `step` until it returns false or the cap; false when the
// window was closed.
template <typename Step>
bool RunFramesWhile(int cap, Step step) {
    int frames = 0;
    uint32_t previous = 0;
    return RunFrameLoop(previous, [&](const FrameInput&) {
        if (frames++ >= cap || !step()) return LoopStep::Exit;
        return LoopStep::Next;
    });
}

}  // namespace

// ---------------------------------------------------------------------------
// The enemy phase
// ---------------------------------------------------------------------------
void RunEnemyPhase() {
    gActingEnemy = 0;
    gAttackEvaded = 0;
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        gActingEnemy = static_cast<uint8_t>(i);
        // Only a living enemy rolls; a negative result lets it act again.
        for (int act = 0; act < ACT_AGAIN_CAP && gEnemies[i].alive > 0; ++act) {
            int roll = 0;
            const Roll r = RollAction(gEnemies[i], roll);
            if (r == Roll::WindowClosed) return;
            if (r == Roll::NoAttack) break;
            if (ENEMY_ACTION_TABLE[roll / ENEMY_ACTION_ROLL_STEP]() >= 0) break;
        }
        PlayerState& p = gPlayerState;
        if (p.hp < 0) p.hp = 0;
        if (p.hp == 0) {
            if (gPhoenixArmed == 1) {
                RunPhoenixRevival();
            } else {
                PlayBattleGameOver();
                gBattleLost = 1;
                return;
            }
        }
        ++gActingEnemy;
    }
    if (gPlayerAsleep || gPillarUp) {
        gBattlePhase = BATTLE_PHASE_ENEMY;
        if (gPartnerKoTurns != 0) return;
    }
    gBattlePhase = BATTLE_PHASE_PLAYER;
}

int RunEnemyMelee() {
    const int slot = gActingEnemy;
    if (slot >= ENEMY_SLOT_COUNT) return 0;
    EnemySlot& e = gEnemies[slot];
    const EnemyScript prepare = EnemyScriptFor(ENEMY_MELEE_PREPARE_SCRIPTS, e.kind);
    const EnemyScript approach = EnemyScriptFor(ENEMY_MELEE_APPROACH_SCRIPTS, e.kind);
    const EnemyScript follow = EnemyScriptFor(ENEMY_MELEE_FOLLOW_SCRIPTS, e.kind);
    if (!prepare || !approach) return 0;

    // 1. The preparation; the thief that has stolen and the clapping hands
    // finish their whole action in it.
    prepare(static_cast<uint8_t>(slot));
    if ((e.kind == THIEF_KIND && e.charged) || Among(CLAPPING_KINDS, e.kind) || WindowClosed()) {
        ReleaseActionPicture();
        return 0;
    }

    // 2. The wind-up, with the guard.
    const bool canGuard = !gPillarUp && !gSubstitute && !gPlayerAsleep;
    const uint8_t stance = gPlayerState.counterStance;
    MeleeGuard guard;
    bool countered = false;
    int frame = 0;
    uint32_t previous = 0;
    const bool open = RunFrameLoop(previous, [&](const FrameInput&) {
        if (frame >= e.windupFrames) return LoopStep::Exit;
        ++frame;
        guard.Poll(canGuard);
        if (guard.pressed && stance >= 2 && !gBlind) {
            countered = true;
            return LoopStep::Exit;
        }
        guard.Advance();
        DrawBattleBackground();
        DrawPlayerSprite(guard.pressed ? PLAYER_POSE_GUARD : 0);
        DrawPartnerSprite(0);
        approach(static_cast<uint8_t>(slot));
        DrawBattleOverlay();
        return LoopStep::Next;
    });
    if (countered) {
        Counter(slot);
        ReleaseActionPicture();
        SetAllPosesIdle();
        return 0;
    }
    if (!open) {
        ReleaseActionPicture();
        return 0;
    }

    // 3. The damage, which the guard, the badges and the fields may lower,
    // dodge or redirect.
    Contact c;
    c.pressed = guard.pressed;
    c.guardResult = guard.result;
    c.damage = static_cast<int16_t>(MeleeDamage(e, guard.result));
    ApplyDamageToPlayer(c.damage, c.dodged, c.rating, HIT_ORDINARY, static_cast<int16_t>(guard.timer), c.hitShown,
                        c.guardResult);
    const int16_t shown = static_cast<int16_t>(c.damage);

    // 4. A landed hit, with the status it may give.
    if (c.damage > 0 && !c.Guarded()) {
        c.tookHit = true;
        if (!gBadgeFlags[BADGE_FLAG_NO_HIT_STATUS] && !gSubstitute && !gPillarUp) c.sparked = InflictStatusOnHit(slot);
    }

    // 5. The bounce off the contact.
    if (SelfDestructs(e.kind)) PlaySoundHandle(gSoundBank.bombSound, PLAY_BACKGROUND);
    const float vx = AfterHitVx(e.kind), vy = AfterHitVy(e.kind);
    if (std::fabs(vx) < ENEMY_FOLLOW_KEEP) e.vx = vx;
    if (std::fabs(vy) < ENEMY_FOLLOW_KEEP) e.vy = vy;

    // 6. The follow-through.
    NoDamageStar star;
    bool starSounded = false;
    const bool followed = RunTimedLoop(e.followFrames, [&](int f) {
        DrawBattleBackground();
        DrawActorsAfterContact(c, f);
        if (follow) {
            follow(static_cast<uint8_t>(slot));
        } else {
            DrawEnemies();
        }
        DrawBattleOverlay();
        DrawSparkOnPlayer(c, f);
        if (c.damage > 0) {
            DrawDamageOnPlayer(shown);
            if (c.Guarded()) DrawRatingStamp(static_cast<int8_t>(c.rating));
        } else if (!c.dodged) {
            star.Step();
            star.Draw();
            if (c.Guarded()) DrawRatingStamp(static_cast<int8_t>(c.rating));
            if (!starSounded) PlaySoundHandle(gSoundBank.noDamageSound, PLAY_BACKGROUND);
            starSounded = true;
        }
    });

    // 7. Some kinds blow themselves up.
    if (SelfDestructs(e.kind)) {
        SelfDestruct(e);
        return 0;
    }
    // 8. The walk home.
    if (!followed) {
        EndMelee(e);
        return 0;
    }
    WalkHome(e, c, std::max<int>(e.followFrames, 0));
    return 0;
}

void NoDamageStar::Step() {
    if (vx < 0) {
        offsetX += vx;
        offsetY += vy;
    }
    vx += 0.5f;
    vy += 0.7f;
}

void NoDamageStar::Draw() const {
    const double x = gSubstitute ? gPartnerX : gPlayerState.x;
    const double y = gSubstitute ? gPartnerY : gPlayerState.y;
    DrawNoDamageStar(static_cast<float>(x + offsetX - 20), static_cast<float>(y + offsetY - 20), 0);
}

// ---------------------------------------------------------------------------
// The defeat and the knock-back
// ---------------------------------------------------------------------------
void PrepareSmokePuffs(float dx[SMOKE_PUFF_COUNT], float dy[SMOKE_PUFF_COUNT]) {
    for (int i = 0; i < SMOKE_PUFF_COUNT; ++i) {
        const double angle = RandomUpTo(PUFF_MAX_ANGLE) * std::numbers::pi / 180.0;
        const double speed = RandomUpTo(PUFF_MAX_SPEED) + 1;
        dx[i] = static_cast<float>(std::cos(angle) * speed / 10);
        dy[i] = static_cast<float>(-std::sin(angle) * speed / 10);
    }
}

int StepEnemyDefeat(int slot, int t, const float dx[SMOKE_PUFF_COUNT], const float dy[SMOKE_PUFF_COUNT]) {
    if (slot < 0 || slot >= ENEMY_SLOT_COUNT) return 1;
    EnemySlot& e = gEnemies[slot];
    const bool boss = e.kind == BOSS_EXPLODING_KIND;
    const bool finished = boss ? t >= BOSS_DEFEAT_LAST_FRAME : t > DEFEAT_LAST_FRAME;
    if (finished) {
        e.defeatShown = 1;
        if (gPlayerState.x >= 100) DrawBattleOverlay();
        return 1;
    }
    // The beaten enemy hops on the spot, 2 px up and down.
    const float hop = (t / 2) % 2 != 0 ? -DEFEAT_HOP : DEFEAT_HOP;
    if (t < DEFEAT_FLIP_FROM || boss) {
        e.y += hop;
        if (boss && t >= DEFEAT_FLIP_FROM) {
            DrawBossDefeat(e, slot, t);
        } else {
            DrawEnemyScaled(slot, 1, 1.0f);
        }
    } else if (t < DEFEAT_SMOKE_FROM) {
        // It flips over twice: the picture narrows to nothing and widens.
        const float scale = t <= 40 ? DEFEAT_FLIP_SCALE * (35 - t) : DEFEAT_FLIP_SCALE * (t - 45);
        DrawEnemyScaled(slot, 1, scale);
    } else {
        if (t == DEFEAT_SMOKE_FROM) PlaySoundFile(".\\SE\\Pichun.wav");
        const int alpha = DEFEAT_SMOKE_ALPHA_AT_0 - DEFEAT_SMOKE_FADE * t;
        const int spread = t - (DEFEAT_SMOKE_FROM - 1);
        for (int i = 0; i < SMOKE_PUFF_COUNT; ++i)
            DrawDefeatSmoke(e.x + spread * dx[i], e.y + spread * dy[i], static_cast<int16_t>(alpha));
        DrawEnemySquashed(slot, 1,
                          static_cast<float>(std::sin(std::numbers::pi * (DEFEAT_LAST_FRAME - t) / 60.0)));
    }
    if (gPlayerState.x >= 100) DrawBattleOverlay();
    return 0;
}

void KnockBackCounteredEnemy(int slot) {
    if (slot < 0 || slot >= ENEMY_SLOT_COUNT) return;
    EnemySlot& e = gEnemies[slot];
    PlayerState& p = gPlayerState;
    float dx[SMOKE_PUFF_COUNT], dy[SMOKE_PUFF_COUNT];
    PrepareSmokePuffs(dx, dy);
    e.pose = 1;
    e.vx = KNOCKBACK_VX;
    e.vy = KNOCKBACK_VY;
    p.vy = 1;

    // 1. A ground enemy caught in the air falls back to its home line.
    bool open = true;
    if (e.altitude == ALTITUDE_GROUND && e.y < e.homeY) {
        open = RunFramesWhile(KNOCKBACK_FRAME_CAP, [&] {
            if (!(e.y < e.homeY)) return false;
            e.x += e.vx;
            e.y += e.vy;
            e.vy += 1;
            PlayerFalls();
            DrawKnockBackFrame();
            return true;
        });
        e.y = std::min(e.y, e.homeY);
    }

    // 2. The damage, then the flight home.
    e.vx = FLY_HOME_SPEED;
    e.pose = 0;
    const float distance = e.homeX - e.x;
    e.vy = e.altitude == ALTITUDE_LOW_AIR && distance > 0 ? (e.homeY - e.y) * FLY_HOME_SPEED / distance : 0;
    const bool wasAlive = e.alive != 0;
    const int damage = static_cast<int>(gSkillCardValues[2] - e.defence);
    DamageEnemy(slot, static_cast<int16_t>(std::max(0, damage)));

    // 3. A beaten enemy plays its defeat while the player still falls.
    if (open && wasAlive && !e.alive) {
        int t = 0;
        open = RunFramesWhile(KNOCKBACK_FRAME_CAP, [&] {
            PlayerFalls();
            DrawKnockBackFrame();
            return StepEnemyDefeat(slot, ++t, dx, dy) == 0;
        });
        e.defeatShown = 1;
    }

    // 4. Home, or until the player has landed when the enemy is gone.
    if (open) {
        RunFramesWhile(KNOCKBACK_FRAME_CAP, [&] {
            if (!(e.x <= e.homeX)) return false;
            e.x += e.vx;
            e.y += e.vy;
            PlayerFalls();
            if (p.y >= p.homeY && e.defeatShown) return false;
            DrawKnockBackFrame();
            return true;
        });
    }
    e.x = e.homeX;
    e.y = e.homeY;
    p.x = PLAYER_BATTLE_HOME_X;
    p.y = p.homeY;
}

void DrawExplosionFrame(float x, float y, int n) {
    DrawPictureCentred(FramePicture(gView.explosionFrames, n), x, y);
}

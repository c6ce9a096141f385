// The enemies' B-shot and C-shot volleys: the kind's set-up places the
// bullets, the driver releases them on the kind's schedule, flies them, and
// runs the graze, the stance counters, the hits and the damage.  The two
// volleys differ in a few rules only, gathered in VolleyRules.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_sprites.h"
#include "battle/battle_view.h"
#include "battle/card_gauge.h"
#include "battle/enemy_phase.h"
#include "battle/statuses.h"
#include "battle_actions/enemy_scripts.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

constexpr int CHARGING_KINDS[] = {19, 20};
// The purple field: a roll above this of RandomUpTo(EVADE_ROLL) evades.
constexpr int EVADE_ROLL = 20000;
constexpr int EVADE_ABOVE = 9999;
// A bullet left of this, or (B shots) below OUT_BELOW_Y, is out.
constexpr double OUT_LEFT_OF_X = -50;
constexpr double OUT_BELOW_Y = 600;
constexpr double PARKED_X = -51;
constexpr double PARKED_HIT_Y = 500;
// No volley takes longer; a bullet that stays on screen ends it here.
constexpr int VOLLEY_FRAME_CAP = 600;
constexpr int16_t POSE_IDLE = 0;
constexpr int16_t POSE_HIT = 1;
constexpr int16_t POSE_GRAZE = 5;
constexpr int16_t POSE_FLASH = 6;
constexpr int DASH_POSE_ROW = 5;
constexpr double DASH_SPEED = 10;
constexpr double DASH_STOP_BEFORE_ENEMY = 50;
constexpr double GRAZE_STEP = 2;
constexpr int GRAZE_REACH = 20;
constexpr int HIT_BOX_MARGIN = 20;
constexpr int CLOSING_HIT_FRAMES = 30;
constexpr int CLOSING_STAR_FRAMES = 20;
constexpr int CLOSING_NICE_FRAMES = 20;
constexpr int COUNTER_VOLLEY_KIND_B = 1;
constexpr int COUNTER_VOLLEY_KIND_C = 2;

// Kinds whose bullets each have a picture of their own in the B list.
constexpr int OWN_PICTURE_KINDS[] = {10, 12, 34, 35, 46, 49, 60};
// Kinds whose hit box is the bullet's own picture.
constexpr int OWN_HIT_BOX_KINDS[] = {49, 60};
// Kinds shown in their second shooting frame during a B volley / C volley.
constexpr int SECOND_B_FRAME_KINDS[] = {1, 28, 29, 30, 31, 33, 49, 60};
constexpr int SECOND_C_FRAME_KINDS[] = {1};

template <size_t N>
bool Among(const int (&kinds)[N], int kind) {
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

struct VolleyRules {
    bool cShot;
    int counterKind;
    int effectList;
    const EnemyScriptTable* scripts;
};
constexpr VolleyRules B_RULES{false, COUNTER_VOLLEY_KIND_B, 1, &ENEMY_B_SHOT_SCRIPTS};
constexpr VolleyRules C_RULES{true, COUNTER_VOLLEY_KIND_C, 2, &ENEMY_C_SHOT_SCRIPTS};

void ReleaseVolley() { gEnemyVolley = EnemyVolley(); }

void SetAllPosesIdle() {
    for (EnemySlot& e : gEnemies) e.pose = 0;
}

// The driver owns its bullets: one element per bullet it iterates.  Bullets
// a set-up did not place are parked (out from the start).
void SizeVolley(int n) {
    EnemyVolley& v = gEnemyVolley;
    const size_t placed = v.x.size();
    for (auto* a : {&v.x, &v.y, &v.vx, &v.vy, &v.ax, &v.ay}) a->resize(static_cast<size_t>(n), 0.0);
    for (size_t i = std::min(placed, static_cast<size_t>(n)); i < static_cast<size_t>(n); ++i) {
        v.x[i] = PARKED_X;
        v.y[i] = PARKED_HIT_Y;
    }
    v.released = static_cast<int16_t>(std::clamp<int>(v.released, 1, n));
}

void ParkBullet(size_t i) {
    EnemyVolley& v = gEnemyVolley;
    v.x[i] = PARKED_X;
    v.y[i] = PARKED_HIT_Y;
    v.vx[i] = v.vy[i] = v.ax[i] = v.ay[i] = 0;
}

double BulletAngle(size_t i) {
    const double vx = gEnemyVolley.vx[i], vy = gEnemyVolley.vy[i];
    if (vx == 0) return vy == 0 ? 0.0 : std::copysign(std::acos(0.0), vy);
    return std::atan(vy / vx);
}

// Half sizes of a bullet's hit box.
void HitBox(int picture, int& halfWidth, int& halfHeight) {
    int w = 0, h = 0;
    if (picture > 0) GetImageSize(picture, &w, &h);
    halfWidth = w / 4 + HIT_BOX_MARGIN;
    halfHeight = h / 4 + HIT_BOX_MARGIN;
}

struct Volley {
    Volley(const VolleyRules& r, int s, EnemySlot& en) : rules(r), slot(s), e(en) {}
    const VolleyRules& rules;
    int slot;
    EnemySlot& e;
    int n = 0;
    double perBullet = 0;
    bool evaded = false;

    int frameCounter = 0;
    double damage = 0;
    int grazeCounter = 0;
    bool grazePressed = false;
    bool vulnerable = true;
    bool counterUsed = false;
    bool dashing = false;
    bool hitThisFrame = false;
    bool starRunning = false;
    NoDamageStar star;
    int16_t pose = POSE_IDLE;

    const std::vector<int16_t>& Schedule() const { return rules.cShot ? e.cShotSchedule : e.bShotSchedule; }

    // The next bullet leaves when the counter reaches its entry; a schedule
    // that has run out, or whose next entry the counter has passed (an
    // entry 0 is never reached), releases nothing more.
    bool ScheduleSpent() const {
        const int released = gEnemyVolley.released;
        const std::vector<int16_t>& s = Schedule();
        return released >= n || static_cast<int>(s.size()) < released || s[static_cast<size_t>(released - 1)] <= frameCounter;
    }

    // True when every bullet is out.
    bool MoveBullets() {
        EnemyVolley& v = gEnemyVolley;
        int out = 0;
        for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
            if (static_cast<int>(i) < v.released) {
                if (v.x[i] >= OUT_LEFT_OF_X) v.x[i] += v.vx[i];
                v.y[i] += v.vy[i];
                v.vx[i] += v.ax[i];
                v.vy[i] += v.ay[i];
                if (v.x[i] < OUT_LEFT_OF_X || (!rules.cShot && v.y[i] > OUT_BELOW_Y)) v.x[i] = PARKED_X;
            }
            if (v.x[i] < OUT_LEFT_OF_X) ++out;
        }
        if (ScheduleSpent())
            for (int i = v.released; i < n; ++i)
                if (!(v.x[static_cast<size_t>(i)] < OUT_LEFT_OF_X)) ++out;
        return out >= n;
    }

    void Release() {
        EnemyVolley& v = gEnemyVolley;
        const std::vector<int16_t>& s = Schedule();
        auto entry = [&](int k) { return k < static_cast<int>(s.size()) ? s[static_cast<size_t>(k)] : -1; };
        if (v.released >= n || entry(v.released - 1) != frameCounter) return;
        const int16_t value = entry(v.released - 1);
        ++v.released;
        PlaySoundHandle(gSoundBank.shotSound, PLAY_BACKGROUND);
        // A C volley lets the entries that repeat this frame go together.
        if (rules.cShot)
            while (v.released < n && entry(v.released - 1) == value) ++v.released;
    }

    bool HighAir() const { return e.altitude == ALTITUDE_HIGH_AIR; }

    // The graze: the press frame and the grazeWindow - 1 frames after it
    // are immune.
    void Graze(bool freshA) {
        PlayerState& p = gPlayerState;
        // A stance-1 player dashes instead, unless the darkness stops the
        // counter; then he grazes like anyone.
        const uint8_t stance = p.counterStance;
        const bool grazes = stance == 0 || stance == 2 || HighAir() || (stance == 1 && gBlind);
        if (grazeCounter >= 1 && grazes) {
            p.x = std::max(p.x - GRAZE_STEP, static_cast<double>(p.homeX - GRAZE_REACH));
            p.y = std::max(p.y - GRAZE_STEP, static_cast<double>(p.homeY - GRAZE_REACH));
            ++grazeCounter;
            if (grazeCounter > p.grazeWindow) {
                grazeCounter = 0;
                vulnerable = true;
                pose = POSE_IDLE;
                p.x = p.homeX;
                p.y = p.homeY;
            }
        }
        const bool barred = gPillarUp || damage >= 1 || gSubstitute || gPlayerAsleep ||
                            (!rules.cShot && PlayerHasStatus(STATUS_NO_GRAZE));
        if (freshA && !grazePressed && !barred) {
            PlaySoundFile(".\\SE\\Graze.wav");
            grazePressed = true;
            grazeCounter = 1;
            vulnerable = false;
            pose = POSE_GRAZE;
        }
    }

    // True when a counter ended the flight.
    bool Counter() {
        if (!grazePressed) return false;
        PlayerState& p = gPlayerState;
        const uint8_t stance = p.counterStance;
        if (stance == 1 && !HighAir() && !gBlind) {
            dashing = true;
            p.vx = DASH_SPEED;
            p.x += p.vx;
            if (p.x >= e.x - DASH_STOP_BEFORE_ENEMY) {
                CounterVolley();
                for (size_t i = 0; i < static_cast<size_t>(n); ++i) ParkBullet(i);
                counterUsed = true;
                return true;
            }
        } else if (stance >= 3) {
            CounterAny(rules.counterKind);
            counterUsed = true;
            return true;
        }
        return false;
    }

    void Hits() {
        hitThisFrame = false;
        if (gRedField) return;
        EnemyVolley& v = gEnemyVolley;
        const double actorX = gSubstitute ? gPartnerX : gPlayerState.x;
        const double actorY = gSubstitute ? gPartnerY : gPlayerState.y;
        const FrameList& pictures = rules.cShot ? gView.enemyCBullets[e.kind] : gView.enemyBBullets[e.kind];
        const bool ownBox = !rules.cShot && Among(OWN_HIT_BOX_KINDS, e.kind);
        int halfW = 0, halfH = 0;
        HitBox(FirstPicture(pictures), halfW, halfH);
        // Bullets the schedule has not let go yet wait at the enemy.
        for (size_t i = 0; i < static_cast<size_t>(v.released); ++i) {
            if (ownBox) HitBox(FramePicture(pictures, static_cast<long>(i)), halfW, halfH);
            if (!(std::fabs(actorX - v.x[i]) < halfW && std::fabs(actorY - v.y[i]) <= halfH)) continue;
            damage += perBullet * (vulnerable ? 1 : 0);
            if (vulnerable) ParkBullet(i);
            if (damage > 0) {
                PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
                hitThisFrame = true;
                if (!gSubstitute) {
                    if (evaded) {
                        damage = 0;
                    } else {
                        AddCardGauge();
                    }
                }
            } else if (vulnerable) {
                star.Restart();
                starRunning = true;
                PlaySoundHandle(gSoundBank.noDamageSound, PLAY_BACKGROUND);
            }
        }
    }

    void DrawActingAndOthers() {
        const bool second = rules.cShot ? Among(SECOND_C_FRAME_KINDS, e.kind) : Among(SECOND_B_FRAME_KINDS, e.kind);
        const int f = second ? 1 : 0;
        const int count = std::clamp(gEnemyCount, 0, ENEMY_SLOT_COUNT);
        for (int i = 0; i < count; ++i) {
            if (i == slot) {
                DrawEnemyEffectFrame(slot, rules.effectList, f);
            } else if (gEnemies[i].alive > 0) {
                DrawEnemy(i, 0);
            }
        }
    }

    void DrawActors() {
        if (hitThisFrame) {
            const bool partnerHit = gSubstitute != 0;
            if (partnerHit) {
                DrawPlayerSprite(POSE_IDLE);
                DrawPartnerSprite(POSE_FLASH);
            } else {
                if (evaded) {
                    DrawPictureAtPlayer(gView.playerSilhouette);
                } else {
                    DrawPlayerSprite(POSE_FLASH);
                }
                DrawPartnerSprite(POSE_IDLE);
            }
            return;
        }
        int16_t shown = pose;
        if (damage > 0 && !(rules.cShot && gPillarUp)) shown = POSE_HIT;
        if (dashing) {
            DrawBattlePlayerPose(DASH_POSE_ROW, 0);
            DrawPartnerSprite(POSE_IDLE);
        } else if (gSubstitute) {
            DrawPlayerSprite(POSE_IDLE);
            DrawPartnerSprite(shown);
        } else {
            DrawPlayerSprite(shown);
            DrawPartnerSprite(POSE_IDLE);
        }
    }

    static void DrawPictureAtPlayer(int picture) {
        if (picture > 0)
            DrawImageRotated(static_cast<int>(gPlayerState.x), static_cast<int>(gPlayerState.y), 1.0, 0.0, picture, 1,
                             0);
    }

    void DrawBullets() {
        const EnemyVolley& v = gEnemyVolley;
        const bool own = Among(OWN_PICTURE_KINDS, e.kind);
        for (size_t i = 0; i < static_cast<size_t>(v.released); ++i) {
            const float x = static_cast<float>(v.x[i]), y = static_cast<float>(v.y[i]);
            const float angle = static_cast<float>(BulletAngle(i));
            if (rules.cShot) {
                DrawActingEnemyCBullet(x, y, angle);
            } else if (own) {
                DrawActingEnemyBBullet(x, y, angle, static_cast<int>(i));
            } else {
                DrawEnemyBulletImage(x, y, angle, e.kind);
            }
        }
    }

    void DrawFrame() {
        DrawBattleBackground();
        if (rules.cShot) DrawActingAndOthers();
        DrawActors();
        if (!rules.cShot) DrawActingAndOthers();
        DrawBullets();
        DrawBattleOverlay();
        if (damage > 0) {
            DrawDamageOnPlayer(static_cast<int16_t>(damage));
        } else if (starRunning) {
            star.Step();
            star.Draw();
        }
    }

    // `previous`: the pad before the set-up ran, so that a press on the
    // first flight frame is fresh and a button held throughout is not.
    void Fly(uint32_t previous) {
        PlaySoundHandle(gSoundBank.shotSound, PLAY_BACKGROUND);
        int frames = 0;
        RunFrameLoop(previous, [&](const FrameInput& input) {
            if (frames++ >= VOLLEY_FRAME_CAP) return LoopStep::Exit;
            if (MoveBullets() && vulnerable) return LoopStep::Exit;
            ++frameCounter;
            Release();
            Graze((input.pressed & static_cast<uint32_t>(gConfig.buttonA)) != 0);
            if (Counter()) return LoopStep::Exit;
            Hits();
            DrawFrame();
            return LoopStep::Next;
        });
        // The flight may end mid-graze only at the cap or a closed window.
        if (grazeCounter > 0) {
            gPlayerState.x = gPlayerState.homeX;
            gPlayerState.y = gPlayerState.homeY;
        }
    }

    void TakeDamage() {
        e.y = e.homeY;
        if (evaded) {
            damage = 0;
            PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
        }
        if (gPillarUp) {
            gPillarDurability = static_cast<int>(gPillarDurability - damage);
        } else if (!gSubstitute) {
            PlayerState& p = gPlayerState;
            p.hp = static_cast<int>(p.hp - damage);
            if (p.hp < 0) p.hp = 0;
        }
    }

    void Close() {
        const bool pillarStands = gPillarUp && gPillarDurability >= 1;
        if (damage > 0) {
            bool sparked = false;
            if (!rules.cShot && !gBadgeFlags[BADGE_FLAG_NO_HIT_STATUS] && !gSubstitute && !pillarStands)
                sparked = InflictStatusOnHit(slot);
            const int16_t shown = static_cast<int16_t>(damage);
            RunTimedLoop(CLOSING_HIT_FRAMES, [&](int f) {
                DrawBattleBackground();
                DrawEnemies();
                const int16_t actorPose = rules.cShot && pillarStands ? POSE_IDLE : POSE_HIT;
                if (gSubstitute) {
                    DrawPlayerSprite(POSE_IDLE);
                    DrawPartnerSprite(actorPose);
                } else {
                    DrawPlayerSprite(actorPose);
                    DrawPartnerSprite(POSE_IDLE);
                }
                DrawBattleOverlay();
                if (sparked)
                    DrawHitSpark(static_cast<float>(gPlayerState.x), static_cast<float>(gPlayerState.y), f);
                DrawDamageOnPlayer(shown);
            });
        } else if (starRunning) {
            RunTimedLoop(CLOSING_STAR_FRAMES, [&](int) {
                DrawBattleBackground();
                DrawEnemies();
                DrawPlayerSprite(POSE_IDLE);
                DrawPartnerSprite(POSE_IDLE);
                DrawBattleOverlay();
                star.Step();
                star.Draw();
            });
        } else if (!counterUsed && !gRedField && !(rules.cShot && evaded)) {
            PlaySoundHandle(gSoundBank.niceSound, PLAY_BACKGROUND);
            RunTimedLoop(CLOSING_NICE_FRAMES, [&](int) {
                DrawBattleBackground();
                DrawEnemies();
                DrawPlayerSprite(POSE_IDLE);
                DrawPartnerSprite(POSE_IDLE);
                DrawBattleOverlay();
                DrawRatingStamp(1);
            });
        }
    }
};

void EndVolley() {
    gPlayerState.x = gPlayerState.homeX;
    gPlayerState.y = gPlayerState.homeY;
    gPlayerState.vx = 0;
    SetAllPosesIdle();
    ReleaseVolley();
    if (gPillarDurability < 1) gPillarUp = 0;
}

int RunVolley(const VolleyRules& rules) {
    const int slot = gActingEnemy;
    if (slot >= ENEMY_SLOT_COUNT) return 0;
    EnemySlot& e = gEnemies[slot];
    Volley v(rules, slot, e);
    v.n = rules.cShot ? e.cShotHits : e.bShotHits;
    const double power = rules.cShot ? e.cShotPower : e.bShotPower;
    const PlayerState& p = gPlayerState;
    v.perBullet = PlayerHasStatus(STATUS_HALF_DAMAGE) ? (e.attackBonus + power) * 0.5 - p.defence
                                                             : e.attackBonus + power - p.defence;
    v.perBullet = std::max(0.0, v.perBullet);
    v.evaded = gPurpleField && RandomUpTo(EVADE_ROLL) > EVADE_ABOVE;
    if (rules.cShot) {
        const int special = RunSpecialEnemyAction();
        if (special < 1) return special;
    }

    ReleaseVolley();
    for (auto* a : {&gEnemyVolley.x, &gEnemyVolley.y, &gEnemyVolley.vx, &gEnemyVolley.vy, &gEnemyVolley.ax,
                    &gEnemyVolley.ay})
        a->assign(static_cast<size_t>(std::max(v.n, 0)), 0.0);
    gEnemyVolley.released = 1;
    const EnemyScript setUp = EnemyScriptFor(*rules.scripts, e.kind);
    const uint32_t padBefore = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    if (setUp) setUp(static_cast<uint8_t>(slot));
    // The charging kinds' B entry is their whole action.
    if (!rules.cShot && Among(CHARGING_KINDS, e.kind)) {
        ReleaseVolley();
        return 0;
    }
    // No bullet phase without a set-up and bullets, nor after a close: a
    // set-up that placed none (the charge-up of a kind that also charges
    // through its B entry) ends the volley here.
    if (!setUp || v.n <= 0 || gEnemyVolley.x.empty() || PumpWindowMessages() != 0) {
        EndVolley();
        return 0;
    }
    SizeVolley(v.n);
    v.Fly(padBefore);
    const bool closed = PumpWindowMessages() != 0;
    v.TakeDamage();
    if (!closed) v.Close();
    EndVolley();
    return 0;
}

}  // namespace

int RunEnemyBShot() { return RunVolley(B_RULES); }
int RunEnemyCShot() { return RunVolley(C_RULES); }

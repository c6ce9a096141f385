// Lupine's attacks: she breathes in and swallows a doll that is out, calls
// one back with the same pose, heals herself, raises her defence, clouds
// the player in a mist that stops his grazes, and, once charged, casts her
// poison spell: a C volley of her own set-up whose damage goes through the
// player's damage rule.  Every loop pumps the window and ends when it
// closes; the flight of a doll and of the volley have frame caps; the
// pictures an action loads are released on every way out of it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_view.h"
#include "battle/card_gauge.h"
#include "battle/enemy_phase.h"
#include "battle/player_damage.h"
#include "battle/statuses.h"
#include "battle/summons.h"
#include "battle_actions/boss_attacks.h"
#include "battle_actions/boss_toolkit.h"
#include "battle_actions/enemy_script_frames.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

// The acting slot (Lupine), or -1 when gActingEnemy names no slot.
int LupineSlot() { return ValidSlot(gActingEnemy) ? gActingEnemy : -1; }

void SetPosesIdle() {
    for (int i = 0; i < EnemySlotsInUse(); ++i) gEnemies[i].pose = 0;
}

// ---------------------------------------------------------------------------
// The vacuum
// ---------------------------------------------------------------------------
constexpr const char* BREATH_PICTURE = ".\\Graphic\\Lupine-vacuum.png";
constexpr const char* DOLL_HURT_PICTURE = ".\\Graphic\\Quib-Damage.png";
constexpr const char* WIND_PICTURE_PATTERN = ".\\Graphic\\Lupine-vacuum%d.png";
constexpr int WIND_PICTURES = 7;
constexpr int WIND_FRAMES_PER_PICTURE = 2;
constexpr double WIND_LEFT_OF_LUPINE = 150;
constexpr int WIND_FADE_FRAMES = 30;
constexpr int WIND_FADE_STEP = 9;
constexpr int WIND_FADE_OUT_FROM = 270;
// The doll is pulled in this many frames at most.
constexpr int PULL_FRAME_CAP = 120;
constexpr float PULL_SPEED_STEP = 1;
// The pose that calls a doll back: 30 frames, then 30 that call for help.
constexpr int CALL_POSE_FRAMES = 30;
constexpr int CALL_FRAMES = 30;

struct WindPictures {
    ActionPictures held;
    int breath = 0;
    int dollHurt = 0;
    int wind[WIND_PICTURES] = {};

    WindPictures() {
        breath = held.Load(BREATH_PICTURE);
        dollHurt = held.Load(DOLL_HURT_PICTURE);
        for (int n = 0; n < WIND_PICTURES; ++n) {
            char path[64];
            std::snprintf(path, sizeof path, WIND_PICTURE_PATTERN, n + 1);
            wind[n] = held.Load(path);
        }
    }
};

// The wind in front of her on the action's frame `frame`, at `alpha`.
void DrawWind(const WindPictures& pictures, const EnemySlot& lupine, int frame, int alpha) {
    const int picture = pictures.wind[(frame / WIND_FRAMES_PER_PICTURE) % WIND_PICTURES];
    if (picture <= 0) return;
    SetBlendMode(BLEND_ALPHA, std::clamp(alpha, 0, 255));
    DrawPictureAt(picture, lupine.x - WIND_LEFT_OF_LUPINE, lupine.y);
    SetBlendMode(BLEND_OPAQUE, 255);
}

// Background, the player and the partner standing, and the slots: Lupine
// breathing in, the doll being pulled (when `pulled` is a slot) shrunk to
// `scale` in its hurt picture, every other slot as it stands.
void DrawVacuumScene(const WindPictures& pictures, int lupineSlot, int pulled = -1, double scale = 1) {
    DrawBattleScenery();
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        const EnemySlot& e = gEnemies[i];
        if (i == lupineSlot) {
            DrawPictureAt(pictures.breath, e.x, e.y);
        } else if (i == pulled) {
            if (pictures.dollHurt > 0) DrawImageRotated(e.x, e.y, scale, 0.0, pictures.dollHurt, 1, 0);
        } else {
            DrawEnemy(i, 0);
        }
    }
}

// How far the pulled doll has shrunk: the share of its way to her still
// ahead of it.  A doll that starts on her home is already swallowed.
double PulledScale(const EnemySlot& doll, const EnemySlot& lupine) {
    const double way = static_cast<double>(lupine.homeX) - doll.homeX;
    if (way == 0) return 0;
    return std::max(0.0, (static_cast<double>(lupine.x) - doll.x) / way);
}

// Gone into her: hidden (not counted as beaten), its statuses and bonus
// gone with it.
void Swallow(EnemySlot& doll) {
    doll.alive = 0;
    doll.defeatShown = 1;
    doll.statuses.clear();
    doll.attackBonus = 0;
    doll.vx = 0;
}

// ---------------------------------------------------------------------------
// The self-heal, the defence buff and the mist
// ---------------------------------------------------------------------------
constexpr int HEAL_ONLY_BELOW_MAX_BY = 10;
constexpr int HEAL_ROLL = 100;
constexpr int HEAL_DECLINE_BELOW = 40;
constexpr int16_t HEAL_AMOUNT = 10;

constexpr int BUFF_ROLL = 1000;
constexpr int BUFF_DECLINE_BELOW = 300;
constexpr int8_t BUFF_TURNS = 5;
constexpr int8_t BUFF_DEFENCE = 3;
constexpr int BUFF_POSE_FRAMES = 30;

constexpr int MIST_ROLL = 10000;
constexpr int MIST_DECLINE_BELOW = 5000;
constexpr int MIST_FRAMES = 90;
constexpr int MIST_FRAMES_PER_PICTURE = 6;
constexpr int MIST_PICTURES = 3;
constexpr int MIST_ALPHA = 200;
constexpr int8_t MIST_TURNS = 6;

// ---------------------------------------------------------------------------
// The poison spell
// ---------------------------------------------------------------------------
constexpr const char* POISON_TITLE = "毒符「眠り人形の毒霧」";
constexpr const char* POISON_CUT_IN = ".\\Graphic\\Lupine-CutIn.png";
constexpr const char* POISON_BULLET = ".\\Graphic\\Lupine-BBullet.png";
// Her spell pose: frame 0 of her B-shot effect list.
constexpr int SPELL_POSE_LIST = EFFECT_B_SHOT;
constexpr int SPELL_HOLD_FRAMES = 30;
// The bullets leave 4 frames apart, from 20 px left of and 5 px below her
// centre, aimed at the player give or take 12 degrees at 8 to 16 px a frame.
constexpr int BULLET_SPACING = 4;
constexpr double BULLET_FROM_LEFT = 20;
constexpr double BULLET_FROM_BELOW = 5;
constexpr double BULLET_SLOWEST = 8;
constexpr int BULLET_SPEED_ROLL = 8;
constexpr int BULLET_TURN_ROLL = 24;
constexpr int BULLET_TURN_HALF = 12;

// The purple field: a roll above this of RandomUpTo(EVADE_ROLL) evades.
constexpr int EVADE_ROLL = 20000;
constexpr int EVADE_ABOVE = 9999;
constexpr double OUT_LEFT_OF_X = -50;
constexpr double PARKED_X = -51;
constexpr double PARKED_HIT_Y = 500;
// No volley takes longer; a bullet that stays on screen ends it here.
constexpr int VOLLEY_FRAME_CAP = 600;
constexpr int DASH_POSE_ROW = 5;
constexpr double DASH_SPEED = 10;
constexpr double DASH_STOP_BEFORE_ENEMY = 50;
constexpr double GRAZE_STEP = 2;
constexpr int GRAZE_REACH = 20;
constexpr int HIT_BOX_MARGIN = 20;
constexpr int CLOSING_HIT_FRAMES = 30;
constexpr int CLOSING_STAR_FRAMES = 20;
constexpr int CLOSING_NICE_FRAMES = 20;
constexpr int COUNTER_VOLLEY_KIND_C = 2;

// Her C-bullet list holds one picture per bullet of the spell while it
// runs; the list the bank gave her is put back afterwards, and the spell's
// own pictures are released.
class SpellBulletPictures {
public:
    SpellBulletPictures(int kind, int count) : list_(ListOf(kind)) {
        if (!list_) return;
        saved_ = *list_;
        list_->clear();
        for (int i = 0; i < count; ++i) {
            const int handle = LoadImageFile(POISON_BULLET);
            list_->push_back(handle > 0 ? handle : 0);
        }
    }
    ~SpellBulletPictures() {
        if (!list_) return;
        for (int picture : *list_)
            if (picture > 0) ReleaseHandle(picture);
        *list_ = saved_;
    }
    SpellBulletPictures(const SpellBulletPictures&) = delete;
    SpellBulletPictures& operator=(const SpellBulletPictures&) = delete;

    int First() const { return list_ ? FirstPicture(*list_) : 0; }

private:
    static FrameList* ListOf(int kind) {
        return kind >= 0 && kind < ENEMY_KIND_SLOTS ? &gView.enemyCBullets[kind] : nullptr;
    }
    FrameList* list_;
    FrameList saved_;
};

void DrawSpellScene(int slot) {
    DrawDimmedBattleBackground();
    DrawPlayerAndPartner(ACTION_POSE_STAND);
    DrawEnemiesInPose(slot, SPELL_POSE_LIST, 0);
}

double BulletAngle(size_t i) {
    const double vx = gEnemyVolley.vx[i], vy = gEnemyVolley.vy[i];
    if (vx == 0) return vy == 0 ? 0.0 : std::copysign(std::acos(0.0), vy);
    return std::atan(vy / vx);
}

void ParkBullet(size_t i) {
    EnemyVolley& v = gEnemyVolley;
    v.x[i] = PARKED_X;
    v.y[i] = PARKED_HIT_Y;
    v.vx[i] = v.vy[i] = v.ax[i] = v.ay[i] = 0;
}

// The flight of the poison volley, by the C volley's rules: the bullets
// leave on her C schedule, a fresh A grazes (not under the mist), the
// counter stances answer, the hits add up.
struct PoisonVolley {
    PoisonVolley(int s, EnemySlot& en, int bullets, double power, int hitBox)
        : slot(s), e(en), n(bullets), perBullet(power), bulletPicture(hitBox) {}
    int slot;
    EnemySlot& e;
    int n;
    double perBullet;
    int bulletPicture;   // sizes the hit box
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
    int16_t pose = ACTION_POSE_STAND;

    int ScheduleEntry(int k) const {
        const std::vector<int16_t>& s = e.cShotSchedule;
        return k >= 0 && k < static_cast<int>(s.size()) ? s[static_cast<size_t>(k)] : -1;
    }

    // Nothing more leaves: every bullet is out, the schedule has run out,
    // or the counter has passed its next entry.
    bool ScheduleSpent() const {
        const int released = gEnemyVolley.released;
        return released >= n || static_cast<int>(e.cShotSchedule.size()) < released ||
               ScheduleEntry(released - 1) <= frameCounter;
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
                if (v.x[i] < OUT_LEFT_OF_X) v.x[i] = PARKED_X;
            }
            if (v.x[i] < OUT_LEFT_OF_X) ++out;
        }
        if (ScheduleSpent())
            for (int i = v.released; i < n; ++i)
                if (!(v.x[static_cast<size_t>(i)] < OUT_LEFT_OF_X)) ++out;
        return out >= n;
    }

    // Entries that repeat the frame's value let their bullets go together.
    void Release() {
        EnemyVolley& v = gEnemyVolley;
        if (v.released >= n || ScheduleEntry(v.released - 1) != frameCounter) return;
        const int value = ScheduleEntry(v.released - 1);
        ++v.released;
        PlaySoundHandle(gSoundBank.shotSound, PLAY_BACKGROUND);
        while (v.released < n && ScheduleEntry(v.released - 1) == value) ++v.released;
    }

    bool HighAir() const { return e.altitude == ALTITUDE_HIGH_AIR; }

    // The graze: the press frame and the grazeWindow - 1 frames after it
    // are immune, the player pushed back up and left meanwhile.  Her mist
    // refuses it.
    void Graze(bool freshA) {
        PlayerState& p = gPlayerState;
        const uint8_t stance = p.counterStance;
        const bool pushed = stance == 0 || stance == 2 || HighAir() || (stance == 1 && gBlind);
        if (grazeCounter >= 1 && pushed) {
            p.x = std::max(p.x - GRAZE_STEP, static_cast<double>(p.homeX - GRAZE_REACH));
            p.y = std::max(p.y - GRAZE_STEP, static_cast<double>(p.homeY - GRAZE_REACH));
            ++grazeCounter;
            if (grazeCounter > p.grazeWindow) {
                grazeCounter = 0;
                vulnerable = true;
                pose = ACTION_POSE_STAND;
                p.x = p.homeX;
                p.y = p.homeY;
            }
        }
        const bool barred = gPillarUp || damage >= 1 || gSubstitute || gPlayerAsleep ||
                            PlayerHasStatus(STATUS_NO_GRAZE);
        if (freshA && !grazePressed && !barred) {
            PlaySoundFile(".\\SE\\Graze.wav");
            grazePressed = true;
            grazeCounter = 1;
            vulnerable = false;
            pose = ACTION_POSE_GRAZE;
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
            CounterAny(COUNTER_VOLLEY_KIND_C);
            KnockBackCounteredEnemy(slot);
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
        int w = 0, h = 0;
        if (bulletPicture > 0) GetImageSize(bulletPicture, &w, &h);
        const int halfW = w / 4 + HIT_BOX_MARGIN, halfH = h / 4 + HIT_BOX_MARGIN;
        for (size_t i = 0; i < static_cast<size_t>(v.released); ++i) {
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

    void DrawActors() const {
        if (hitThisFrame) {
            if (gSubstitute) {
                DrawPlayerSprite(ACTION_POSE_STAND);
                DrawPartnerSprite(ACTION_POSE_FLASH);
            } else {
                if (evaded) {
                    DrawPictureAt(gView.playerSilhouette, gPlayerState.x, gPlayerState.y);
                } else {
                    DrawPlayerSprite(ACTION_POSE_FLASH);
                }
                DrawPartnerSprite(ACTION_POSE_STAND);
            }
            return;
        }
        int16_t shown = pose;
        if (damage > 0 && !gPillarUp) shown = ACTION_POSE_HURT;
        if (dashing) {
            DrawBattlePlayerPose(DASH_POSE_ROW, 0);
            DrawPartnerSprite(ACTION_POSE_STAND);
        } else {
            DrawPlayerAndPartner(shown, true);
        }
    }

    void DrawFrame() {
        DrawBattleBackground();
        DrawEnemiesInPose(slot, EFFECT_C_SHOT, 0);
        DrawActors();
        const EnemyVolley& v = gEnemyVolley;
        for (size_t i = 0; i < static_cast<size_t>(v.released); ++i)
            DrawEnemyBulletImage(static_cast<float>(v.x[i]), static_cast<float>(v.y[i]),
                                 static_cast<float>(BulletAngle(i)), e.kind);
        DrawBattleOverlay();
        if (damage > 0) {
            DrawDamageOnPlayer(static_cast<int16_t>(damage));
        } else if (starRunning) {
            star.Step();
            star.Draw();
        }
    }

    // `previous`: the pad before the spell began, so that a press on the
    // first flight frame is fresh and a button held throughout is not.
    void Fly(uint32_t previous) {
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
        if (grazeCounter > 0) {
            gPlayerState.x = gPlayerState.homeX;
            gPlayerState.y = gPlayerState.homeY;
        }
    }

    // The damage through the player's damage rule: the guard and the
    // badges apply, with the graze count as the guard timer; it takes the
    // HP or the pillar.
    void TakeDamage() {
        if (evaded) {
            damage = 0;
            PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
        }
        float dealt = static_cast<float>(damage);
        uint8_t dodged = 0, rating = 0, hitShown = 0;
        int16_t guardResult = GUARD_NONE;
        ApplyDamageToPlayer(dealt, dodged, rating, HIT_ORDINARY, static_cast<int16_t>(grazeCounter), hitShown,
                            guardResult);
        damage = dealt;
    }

    static void DrawClosingScene(int16_t actorPose) {
        DrawBattleBackground();
        DrawEnemies();
        DrawPlayerAndPartner(actorPose, true);
        DrawBattleOverlay();
    }

    void Close() {
        if (damage > 0) {
            const bool pillarStands = gPillarUp && gPillarDurability >= 1;
            const int16_t shown = static_cast<int16_t>(damage);
            RunTimedLoop(CLOSING_HIT_FRAMES, [&](int) {
                DrawClosingScene(pillarStands ? ACTION_POSE_STAND : ACTION_POSE_HURT);
                DrawDamageOnPlayer(shown);
            });
        } else if (starRunning) {
            RunTimedLoop(CLOSING_STAR_FRAMES, [&](int) {
                DrawClosingScene(ACTION_POSE_STAND);
                star.Step();
                star.Draw();
            });
        } else if (!counterUsed && !gRedField && !evaded) {
            PlaySoundHandle(gSoundBank.niceSound, PLAY_BACKGROUND);
            RunTimedLoop(CLOSING_NICE_FRAMES, [&](int) {
                DrawClosingScene(ACTION_POSE_STAND);
                DrawRatingStamp(RATING_NICE);
            });
        }
    }
};

// Every bullet from beside her, aimed at the player and turned at random.
void PlacePoisonBullets(const EnemySlot& e, int n) {
    AllocateVolley(n);
    EnemyVolley& v = gEnemyVolley;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        const double speed = BULLET_SLOWEST + RandomUpTo(BULLET_SPEED_ROLL);
        const double turn = RandomUpTo(BULLET_TURN_ROLL) - BULLET_TURN_HALF;
        double vx = 0, vy = 0;
        // Straight left when she stands on the aim point.
        AimedFrom(e.x, e.y, speed, vx, vy);
        TurnVelocity(vx, vy, turn);
        v.x[i] = e.x - BULLET_FROM_LEFT;
        v.y[i] = e.y + BULLET_FROM_BELOW;
        v.vx[i] = vx;
        v.vy[i] = vy;
    }
}

std::vector<int16_t> PoisonSchedule(int n) {
    std::vector<int16_t> schedule;
    for (int k = 1; k < n; ++k) schedule.push_back(static_cast<int16_t>(BULLET_SPACING * k));
    return schedule;
}

void EndPoisonVolley(EnemySlot& e) {
    PlayerState& p = gPlayerState;
    p.x = p.homeX;
    p.y = p.homeY;
    p.vx = 0;
    e.y = e.homeY;
    SetPosesIdle();
    gEnemyVolley = EnemyVolley();
    if (gPillarDurability < 1) gPillarUp = 0;
    e.charged = 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// The vacuum and the pose
// ---------------------------------------------------------------------------
void LupineVacuumAttack(int8_t dollSlot) {
    const int slot = LupineSlot();
    if (slot < 0 || !ValidSlot(dollSlot) || dollSlot == slot || !gEnemies[dollSlot].alive) return;
    EnemySlot& lupine = gEnemies[slot];
    EnemySlot& doll = gEnemies[dollSlot];
    const WindPictures pictures;
    int frame = 0;

    // The wind rises.
    bool open = RunTimedLoop(WIND_FADE_FRAMES, [&](int f) {
        DrawVacuumScene(pictures, slot);
        DrawWind(pictures, lupine, frame++, WIND_FADE_STEP * f);
    });
    if (!open) {
        SetPosesIdle();
        return;
    }

    // The doll is pulled in, faster and faster, shrinking as it nears her.
    doll.vx = 0;
    int pulled = 0;
    uint32_t previous = 0;
    open = RunFrameLoop(previous, [&](const FrameInput&) {
        if (pulled++ >= PULL_FRAME_CAP) return LoopStep::Exit;
        doll.vx += PULL_SPEED_STEP;
        doll.x += doll.vx;
        if (doll.x >= lupine.x) return LoopStep::Exit;
        DrawVacuumScene(pictures, slot, dollSlot, PulledScale(doll, lupine));
        DrawWind(pictures, lupine, frame++, 255);
        return LoopStep::Next;
    });
    Swallow(doll);

    // The wind dies down.
    if (open) {
        RunTimedLoop(WIND_FADE_FRAMES, [&](int f) {
            DrawVacuumScene(pictures, slot);
            DrawWind(pictures, lupine, frame++, WIND_FADE_OUT_FROM - WIND_FADE_STEP * f);
        });
    }
    SetPosesIdle();
}

int LupineVacuumPose() {
    const int slot = LupineSlot();
    if (slot < 0) return BOSS_ACTION_DONE;
    ActionPictures pictures;
    const int breath = pictures.Load(BREATH_PICTURE);
    auto scene = [&] {
        DrawBattleScenery();
        DrawEnemiesWithPicture(slot, breath);
    };
    if (RunTimedLoop(CALL_POSE_FRAMES, [&](int) { scene(); })) {
        // Each call carries the doll's flight on (and draws it in flight).
        RunTimedLoop(CALL_FRAMES, [&](int) {
            scene();
            SummonEnemy(slot);
        });
    }
    return BOSS_ACTION_DONE;
}

// ---------------------------------------------------------------------------
// The self-heal, the defence buff and the mist
// ---------------------------------------------------------------------------
int LupineSelfHeal() {
    const int slot = LupineSlot();
    if (slot < 0) return BOSS_ACTION_DECLINED;
    const EnemySlot& e = gEnemies[slot];
    if (e.hp > e.maxHp - HEAL_ONLY_BELOW_MAX_BY) return BOSS_ACTION_DECLINED;
    if (RandomUpTo(HEAL_ROLL) < HEAL_DECLINE_BELOW) return BOSS_ACTION_DECLINED;
    HealEnemies(HEAL_AMOUNT, static_cast<uint8_t>(slot));
    return BOSS_ACTION_DONE;
}

int LupineDefenceBuff() {
    const int slot = LupineSlot();
    if (slot < 0) return BOSS_ACTION_DECLINED;
    if (EnemyHasStatus(slot, STATUS_BARRIER)) return BOSS_ACTION_DECLINED;
    if (RandomUpTo(BUFF_ROLL) < BUFF_DECLINE_BELOW) return BOSS_ACTION_DECLINED;
    // The marker of the running buff: nothing else may raise it meanwhile.
    gEnemies[slot].statuses.push_back({STATUS_BARRIER, BUFF_TURNS});
    if (!RunPlainFrames(BUFF_POSE_FRAMES, false, {})) return BOSS_ACTION_DONE;
    BuffEnemies(true, static_cast<uint8_t>(slot), BUFF_DEFENCE, BUFF_TURNS);
    return BOSS_ACTION_DONE;
}

int LupineMistAttack() {
    if (PlayerHasStatus(STATUS_NO_GRAZE)) return BOSS_ACTION_DECLINED;
    if (RandomUpTo(MIST_ROLL) < MIST_DECLINE_BELOW) return BOSS_ACTION_DECLINED;
    const bool open = RunTimedLoop(MIST_FRAMES, [](int f) {
        DrawBattleBackground();
        DrawPlayerSprite(ACTION_POSE_STAND);
        const int mist = gBattleView.bossImages[BOSS_BARRIER_FIRST + (f / MIST_FRAMES_PER_PICTURE) % MIST_PICTURES];
        if (mist > 0) {
            SetBlendMode(BLEND_ALPHA, MIST_ALPHA);
            DrawPictureAt(mist, gPlayerState.x, gPlayerState.y);
            SetBlendMode(BLEND_OPAQUE, 255);
        }
        DrawPartnerSprite(ACTION_POSE_STAND);
        DrawEnemies();
    });
    if (open) ApplyPlayerStatus(0, STATUS_NO_GRAZE, MIST_TURNS, 0);
    return BOSS_ACTION_DONE;
}

// ---------------------------------------------------------------------------
// The poison spell
// ---------------------------------------------------------------------------
void LupinePoisonSpell() {
    const int slot = LupineSlot();
    if (slot < 0) return;
    EnemySlot& e = gEnemies[slot];
    const uint32_t padBefore = ReadPadState(PAD_KEYBOARD_AND_PAD1);

    ActionPictures pictures;
    SpellTitle title;
    title.text = POISON_TITLE;
    title.cutIn = pictures.Load(POISON_CUT_IN);
    if (!RunSpellTitle(title, [&](int) {
            DrawPlayerAndPartner(ACTION_POSE_STAND);
            DrawEnemiesInPose(slot, SPELL_POSE_LIST, 0);
        })) {
        e.charged = 0;
        return;
    }

    // Her own power less the defence: no attack bonus, no halving.
    gEnemyVolley = EnemyVolley();
    gEnemyVolley.released = 1;
    const double perBullet = std::max(0.0, e.cShotPower - gPlayerState.defence);
    const int n = e.cShotHits;
    e.cShotSchedule = PoisonSchedule(n);
    PlacePoisonBullets(e, n);
    const SpellBulletPictures bullets(e.kind, n);

    e.vy = 0;
    const bool open = RunTimedLoop(SPELL_HOLD_FRAMES, [&](int) { DrawSpellScene(slot); });
    PoisonVolley volley(slot, e, n, perBullet, bullets.First());
    volley.evaded = gPurpleField && RandomUpTo(EVADE_ROLL) > EVADE_ABOVE;
    // No flight without bullets, nor after a close.
    if (!open || n <= 0) {
        EndPoisonVolley(e);
        return;
    }
    PlaySoundHandle(gSoundBank.shotSound, PLAY_BACKGROUND);
    volley.Fly(padBefore);
    const bool closed = PumpWindowMessages() != 0;
    e.y = e.homeY;
    volley.TakeDamage();
    if (!closed) volley.Close();
    EndPoisonVolley(e);
}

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
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_view.h"
#include "battle/enemy_phase.h"
#include "battle/enemy_volley_flight.h"
#include "battle/player_damage.h"
#include "battle/statuses.h"
#include "battle/summons.h"
#include "battle_actions/boss_attacks.h"
#include "battle_actions/boss_rolls.h"
#include "battle_actions/boss_toolkit.h"
#include "battle_actions/enemy_script_frames.h"
#include "battle_actions/event_battle_parts.h"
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

// The counters' volley kind for a C shot.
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

// Her flight, by the C volley's rules: the bullets leave on her C
// schedule, the repeated entries together; a fresh A grazes, not asleep
// nor under her mist; the counter stances answer (the one that strikes
// throws her back); the hit box is the bullet picture's; she shoots from
// behind the actors.
VolleyFlightRules PoisonFlightRules(int slot, const EnemySlot& e, int hitBoxPicture) {
    VolleyFlightRules f;
    f.schedule = &e.cShotSchedule;
    f.repeatsLeaveTogether = true;
    f.refusals.sleep = true;
    f.refusals.noGrazeStatus = true;
    f.counterKind = COUNTER_VOLLEY_KIND_C;
    f.knockBackOnCounter = true;
    f.pillarHidesHurt = true;
    f.hitBoxPicture = hitBoxPicture;
    f.drawBehindActors = [slot] { DrawEnemiesInPose(slot, EFFECT_C_SHOT, 0); };
    const int kind = e.kind;
    f.drawBullet = [kind](size_t i) {
        const EnemyVolley& v = gEnemyVolley;
        DrawEnemyBulletImage(static_cast<float>(v.x[i]), static_cast<float>(v.y[i]),
                             static_cast<float>(VolleyBulletAngle(i)), kind);
    };
    return f;
}

// Every bullet from beside her, aimed at the player and turned at random.
void PlacePoisonBullets(const EnemySlot& e, int n) {
    StartVolley(n);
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

void EndPoisonVolley(EnemySlot& e) {
    EndFlight();
    e.y = e.homeY;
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
TriedWay LupineSelfHealTry() {
    const int slot = LupineSlot();
    const bool hurt = slot >= 0 && gEnemies[slot].hp <= gEnemies[slot].maxHp - HEAL_ONLY_BELOW_MAX_BY;
    return {"LupineSelfHeal", HEAL_ROLL, DrawsFrom(HEAL_DECLINE_BELOW), hurt};
}

TriedWay LupineDefenceBuffTry() {
    const int slot = LupineSlot();
    return {"LupineDefenceBuff", BUFF_ROLL, DrawsFrom(BUFF_DECLINE_BELOW),
            slot >= 0 && !EnemyHasStatus(slot, STATUS_BARRIER)};
}

TriedWay LupineMistAttackTry() {
    return {"LupineMistAttack", MIST_ROLL, DrawsFrom(MIST_DECLINE_BELOW), !PlayerHasStatus(STATUS_NO_GRAZE)};
}

int LupineSelfHeal() {
    if (!TakesItsRoll(LupineSelfHealTry())) return BOSS_ACTION_DECLINED;
    HealEnemies(HEAL_AMOUNT, static_cast<uint8_t>(LupineSlot()));
    return BOSS_ACTION_DONE;
}

int LupineDefenceBuff() {
    if (!TakesItsRoll(LupineDefenceBuffTry())) return BOSS_ACTION_DECLINED;
    const int slot = LupineSlot();
    // The marker of the running buff: nothing else may raise it meanwhile.
    gEnemies[slot].statuses.push_back({STATUS_BARRIER, BUFF_TURNS});
    if (!RunPlainFrames(BUFF_POSE_FRAMES, false, {})) return BOSS_ACTION_DONE;
    BuffEnemies(true, static_cast<uint8_t>(slot), BUFF_DEFENCE, BUFF_TURNS);
    return BOSS_ACTION_DONE;
}

int LupineMistAttack() {
    if (!TakesItsRoll(LupineMistAttackTry())) return BOSS_ACTION_DECLINED;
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
    const double perBullet = std::max(0.0, e.cShotPower - gPlayerState.defence);
    const int n = e.cShotHits;
    e.cShotSchedule = EvenVolleySchedule(n, BULLET_SPACING);
    PlacePoisonBullets(e, n);
    const SpellBulletPictures bullets(e.kind, n);

    e.vy = 0;
    const bool open = RunTimedLoop(SPELL_HOLD_FRAMES, [&](int) { DrawSpellScene(slot); });
    VolleyFlight volley(PoisonFlightRules(slot, e, bullets.First()), &e, slot, perBullet);
    volley.evaded = RollPurpleFieldEvade();
    // No flight without bullets, nor after a close.
    if (!open || n <= 0) {
        EndPoisonVolley(e);
        return;
    }
    // The pad before the spell began: a press on the first flight frame is
    // fresh and a button held throughout is not.
    volley.Fly(padBefore);
    const bool closed = PumpWindowMessages() != 0;
    e.y = e.homeY;
    // The purple field's miss first; then the player's damage rule, the
    // guard and the badges with the graze count as the guard timer, takes
    // the HP or the pillar.
    if (volley.evaded) {
        volley.damage = 0;
        PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
    }
    volley.damage =
        DamageThroughPlayerRule(volley.damage, false, HIT_ORDINARY, static_cast<int16_t>(volley.grazeCounter));
    if (!closed) {
        FlightClosing closing;
        closing.pillarHidesHurt = true;
        closing.evadeSpoilsNice = true;
        RunFlightClosing(volley, volley.damage, closing);
    }
    EndPoisonVolley(e);
}

// Wenna's dragon-bullet spell: a B-shot volley of bullets in five colours,
// one picture each, that bounce off the ground line and leave only at the
// left edge.  It flies as a B volley (the schedule, the graze and its
// push-back, the stance counters, the hit box, the hit and no-damage
// displays) with its own set-up, refuses the graze neither to sleep nor to
// the no-graze status, throws her back when a stance strikes, and hands
// the damage to the player's damage rule instead of taking it from the HP
// itself.
//
// The arrays, the schedule and the pictures are all made for the one count
// the flight iterates (her B hits), and a spell without bullets has no
// bullet phase.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "battle/battle_hud.h"
#include "battle/battle_sprites.h"
#include "battle/enemy_volley_flight.h"
#include "battle_actions/boss_attacks.h"
#include "battle_actions/boss_toolkit.h"
#include "battle_actions/enemy_script_frames.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr const char* DRAGON_TITLE = "竜術「五色の竜玉　－虹の礫－」";
constexpr const char* WENNA_CUT_IN = ".\\Graphic\\Bexo-CutIn.png";
// One of five colours per bullet: the %d is 1..5.
constexpr const char* DRAGON_BULLET = ".\\Graphic\\Bullet-Dragon%d.png";
constexpr int DRAGON_COLOURS = 5;
constexpr int WENNA_ATTACK_FRAME = 0;

// A further bullet leaves every 5 frames.
constexpr int16_t RELEASE_EVERY = 5;
// The bullets leave 90 px left of her centre at 12 px a frame, aimed at
// the player's height give or take 25 px.
constexpr double MUZZLE_LEFT = 90;
constexpr double BULLET_SPEED = 12;
constexpr int SPREAD_ROLL = 50;
constexpr int SPREAD_HALF = 25;
constexpr int SET_UP_FRAMES = 30;

// The counters' volley kind for a B shot.
constexpr int COUNTER_VOLLEY_KIND_B = 1;

bool ValidSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

// Her B-bullet list, or null for a kind outside the bank.
FrameList* BulletList(const EnemySlot& e) {
    if (e.kind < 0 || e.kind >= ENEMY_KIND_SLOTS) return nullptr;
    return &gView.enemyBBullets[e.kind];
}

void ReleaseList(FrameList* list) {
    if (!list) return;
    for (int picture : *list)
        if (picture > 0) ReleaseHandle(picture);
    list->clear();
}

// The bullets' pictures live in her B-bullet list while the spell runs;
// the list is emptied of what it held first, and of the spell's own
// pictures on every way out.
class DragonPictures {
public:
    explicit DragonPictures(const EnemySlot& e) : list_(BulletList(e)) { ReleaseList(list_); }
    ~DragonPictures() { ReleaseList(list_); }
    DragonPictures(const DragonPictures&) = delete;
    DragonPictures& operator=(const DragonPictures&) = delete;

    void AppendRandomColour() {
        char path[64];
        std::snprintf(path, sizeof path, DRAGON_BULLET, RandomUpTo(DRAGON_COLOURS - 1) + 1);
        const int handle = LoadImageFile(path);
        if (list_) list_->push_back(handle > 0 ? handle : 0);
    }
    int First() const { return list_ ? FirstPicture(*list_) : 0; }

private:
    FrameList* list_;
};

// Her flight: the B schedule she was given, the bullets bouncing, the
// hit box of the first bullet's picture, each bullet in its own picture
// in front of the actors.
VolleyFlightRules DragonFlightRules(int slot, const EnemySlot& e, int hitBoxPicture) {
    VolleyFlightRules f;
    f.schedule = &e.bShotSchedule;
    f.bouncesOffGround = true;
    f.counterKind = COUNTER_VOLLEY_KIND_B;
    f.knockBackOnCounter = true;
    f.hitBoxPicture = hitBoxPicture;
    f.drawInFrontOfActors = [slot] { DrawShooterAndOthers(slot, EFFECT_B_SHOT, 0); };
    f.drawBullet = [](size_t i) {
        const EnemyVolley& v = gEnemyVolley;
        DrawActingEnemyBBullet(static_cast<float>(v.x[i]), static_cast<float>(v.y[i]),
                               static_cast<float>(VolleyBulletAngle(i)), static_cast<int>(i));
    };
    return f;
}

// After the spell, however it ended: the player home, every pose 0, the
// arrays gone, the pillar down when spent; Wenna at her height and her
// charge used up.
void EndDragonSpell(EnemySlot& e) {
    EndFlight();
    e.y = e.homeY;
    e.charged = 0;
}

}  // namespace

void WennaDragonBulletSpell() {
    const int slot = gActingEnemy;
    if (!ValidSlot(slot)) return;
    EnemySlot& e = gEnemies[slot];
    const PlayerState& p = gPlayerState;

    ActionPictures pictures;
    SpellTitle title;
    title.text = DRAGON_TITLE;
    title.cutIn = pictures.Load(WENNA_CUT_IN);
    const bool titled = RunSpellTitle(title, [&](int) {
        DrawPlayerAndPartner(ACTION_POSE_STAND);
        DrawEnemiesInPose(slot, EFFECT_ATTACK, WENNA_ATTACK_FRAME);
    });
    const size_t n = e.bShotHits;
    if (!titled || n == 0) {
        EndDragonSpell(e);
        return;
    }

    // Neither her attack bonus nor the player's half damage counts here.
    const double perBullet = std::max(0.0, e.bShotPower - p.defence);
    StartVolley(static_cast<int>(n));
    e.bShotSchedule = EvenVolleySchedule(static_cast<int>(n), RELEASE_EVERY);

    // Aimed at the player's home x at his height; standing on that point
    // she shoots straight left.
    const double dx = ENEMY_AIM_X - e.x, dy = p.y - e.y;
    const double dist = std::sqrt(dx * dx + dy * dy);
    DragonPictures bulletPictures(e);
    EnemyVolley& v = gEnemyVolley;
    for (size_t k = 0; k < n; ++k) {
        const int r = RandomUpTo(SPREAD_ROLL) - SPREAD_HALF;
        v.x[k] = e.x - MUZZLE_LEFT;
        v.y[k] = e.y;
        v.vx[k] = dist > 0 ? BULLET_SPEED * dx / dist : -BULLET_SPEED;
        v.vy[k] = dist > 0 ? BULLET_SPEED * (dy + r) / dist : 0;
        bulletPictures.AppendRandomColour();
    }

    e.vy = 0;
    if (!RunTimedLoop(SET_UP_FRAMES, [&](int) {
            DrawDimmedBattleBackground();
            DrawPlayerAndPartner(ACTION_POSE_STAND);
            DrawEnemiesInPose(slot, EFFECT_ATTACK, WENNA_ATTACK_FRAME);
        })) {
        EndDragonSpell(e);
        return;
    }
    VolleyFlight volley(DragonFlightRules(slot, e, bulletPictures.First()), &e, slot, perBullet);
    volley.evaded = RollPurpleFieldEvade();
    const bool open = volley.Fly(ReadPadState(PAD_KEYBOARD_AND_PAD1));
    e.y = e.homeY;
    const bool showing = open && PumpWindowMessages() == 0;
    // The damage through the player's damage rule, the graze count as its
    // guard timer; then the hit, the star or the Nice.
    const float taken = DamageThroughPlayerRule(volley.damage, volley.evaded, HIT_ORDINARY,
                                                static_cast<int16_t>(volley.grazeCounter));
    if (showing) {
        FlightClosing closing;
        closing.hitGivesStatus = true;
        closing.shooterSlot = slot;
        RunFlightClosing(volley, taken, closing);
    }
    EndDragonSpell(e);
}

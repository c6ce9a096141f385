// The enemies' B-shot and C-shot volleys: the kind's set-up places the
// bullets, the driver flies them on the kind's schedule (the graze, the
// stance counters and the hits are the volley flight's), takes the damage
// and shows the closing.  The two volleys differ in a few rules only,
// gathered in VolleyRules and FlightRules.
#include <algorithm>
#include <cstdint>

#include "battle/battle_sprites.h"
#include "battle/enemy_phase.h"
#include "battle/enemy_volley_flight.h"
#include "battle/statuses.h"
#include "battle_actions/enemy_scripts.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

constexpr int CHARGING_KINDS[] = {19, 20};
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

// The driver owns its bullets: one element per bullet it iterates.  Bullets
// a set-up did not place are parked (out from the start).
void SizeVolley(int n) {
    EnemyVolley& v = gEnemyVolley;
    const size_t placed = v.x.size();
    for (auto* a : {&v.x, &v.y, &v.vx, &v.vy, &v.ax, &v.ay}) a->resize(static_cast<size_t>(n), 0.0);
    for (size_t i = std::min(placed, static_cast<size_t>(n)); i < static_cast<size_t>(n); ++i) ParkVolleyBullet(i);
    v.released = static_cast<int16_t>(std::clamp<int>(v.released, 1, n));
}

// The kind's flight: its schedule, its pictures and hit boxes, and what the
// C volley does differently from the B volley: repeated entries leave
// together, a bullet is out only past the left edge, the pillar hides the
// hurt pose, the no-graze status does not refuse the graze, and the
// shooter is drawn behind the actors.
VolleyFlightRules FlightRules(const VolleyRules& rules, int slot, const EnemySlot& e) {
    const bool c = rules.cShot;
    const FrameList& pictures = c ? gView.enemyCBullets[e.kind] : gView.enemyBBullets[e.kind];
    VolleyFlightRules f;
    f.schedule = c ? &e.cShotSchedule : &e.bShotSchedule;
    f.repeatsLeaveTogether = c;
    f.outBelowScreen = !c;
    f.refusals.sleep = true;
    f.refusals.noGrazeStatus = !c;
    f.counterKind = rules.counterKind;
    f.pillarHidesHurt = c;
    f.silhouetteOnWholePixels = true;
    f.hitBoxPicture = FirstPicture(pictures);
    if (!c && Among(OWN_HIT_BOX_KINDS, e.kind)) f.ownHitBoxes = &pictures;

    const bool second = c ? Among(SECOND_C_FRAME_KINDS, e.kind) : Among(SECOND_B_FRAME_KINDS, e.kind);
    const int list = rules.effectList, frame = second ? 1 : 0;
    auto shooterAndOthers = [slot, list, frame] { DrawShooterAndOthers(slot, list, frame); };
    if (c) {
        f.drawBehindActors = shooterAndOthers;
    } else {
        f.drawInFrontOfActors = shooterAndOthers;
    }
    const bool own = Among(OWN_PICTURE_KINDS, e.kind);
    const int kind = e.kind;
    f.drawBullet = [c, own, kind](size_t i) {
        const EnemyVolley& v = gEnemyVolley;
        const float x = static_cast<float>(v.x[i]), y = static_cast<float>(v.y[i]);
        const float angle = static_cast<float>(VolleyBulletAngle(i));
        if (c) {
            DrawActingEnemyCBullet(x, y, angle);
        } else if (own) {
            DrawActingEnemyBBullet(x, y, angle, static_cast<int>(i));
        } else {
            DrawEnemyBulletImage(x, y, angle, kind);
        }
    };
    return f;
}

// The damage straight off the HP (or the pillar); the substitute's hits
// cost nothing.
void TakeDamage(EnemySlot& e, FlightState& flight) {
    e.y = e.homeY;
    if (flight.evaded) {
        flight.damage = 0;
        PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
    }
    if (gPillarUp) {
        gPillarDurability = static_cast<int>(gPillarDurability - flight.damage);
    } else if (!gSubstitute) {
        PlayerState& p = gPlayerState;
        p.hp = static_cast<int>(p.hp - flight.damage);
        if (p.hp < 0) p.hp = 0;
    }
}

// Every slot's pose, in use or not.
void EndVolley() {
    EndFlight();
    for (EnemySlot& e : gEnemies) e.pose = 0;
}

int RunVolley(const VolleyRules& rules) {
    const int slot = gActingEnemy;
    if (slot >= ENEMY_SLOT_COUNT) return 0;
    EnemySlot& e = gEnemies[slot];
    const int n = rules.cShot ? e.cShotHits : e.bShotHits;
    const double power = rules.cShot ? e.cShotPower : e.bShotPower;
    const PlayerState& p = gPlayerState;
    double perBullet = PlayerHasStatus(STATUS_HALF_DAMAGE) ? (e.attackBonus + power) * 0.5 - p.defence
                                                           : e.attackBonus + power - p.defence;
    perBullet = std::max(0.0, perBullet);
    const bool evaded = RollPurpleFieldEvade();
    if (rules.cShot) {
        const int special = RunSpecialEnemyAction();
        if (special < 1) return special;
    }

    StartVolley(n);
    const EnemyScript setUp = EnemyScriptFor(*rules.scripts, e.kind);
    const uint32_t padBefore = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    if (setUp) setUp(static_cast<uint8_t>(slot));
    // The charging kinds' B entry is their whole action.
    if (!rules.cShot && Among(CHARGING_KINDS, e.kind)) {
        gEnemyVolley = EnemyVolley();
        return 0;
    }
    // No bullet phase without a set-up and bullets, nor after a close: a
    // set-up that placed none (the charge-up of a kind that also charges
    // through its B entry) ends the volley here.
    if (!setUp || n <= 0 || gEnemyVolley.x.empty() || PumpWindowMessages() != 0) {
        EndVolley();
        return 0;
    }
    SizeVolley(n);
    VolleyFlight flight(FlightRules(rules, slot, e), &e, slot, perBullet);
    flight.evaded = evaded;
    // The pad before the set-up ran: a press on the first flight frame is
    // fresh and a button held throughout is not.
    flight.Fly(padBefore);
    const bool closed = PumpWindowMessages() != 0;
    TakeDamage(e, flight);
    if (!closed) {
        FlightClosing closing;
        closing.pillarHidesHurt = rules.cShot;
        closing.evadeSpoilsNice = rules.cShot;
        closing.hitGivesStatus = !rules.cShot;
        closing.shooterSlot = slot;
        RunFlightClosing(flight, flight.damage, closing);
    }
    EndVolley();
    return 0;
}

}  // namespace

int RunEnemyBShot() { return RunVolley(B_RULES); }
int RunEnemyCShot() { return RunVolley(C_RULES); }

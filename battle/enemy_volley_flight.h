// The flight of an enemy volley: the bullets leave on a schedule and fly,
// a fresh A grazes and pushes the player back while it lasts, the counter
// stances answer the graze, the bullets that touch him add up the damage,
// and the closing shows the hit, the no-damage star or the Nice.  The B and
// C shots fly their volleys with it, and so do the bosses' bullet spells,
// each with the few rules of its own in VolleyFlightRules.
//
// The graze, the touch, the damage rule and the closing are also used on
// their own by actions that are no volley of bullets (the beam).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/enemy_phase.h"
#include "battle/player_damage.h"
#include "field/field_view.h"

struct EnemySlot;

// ---- the volley's arrays ---------------------------------------------------
// A new volley of n bullets, all at 0, the first one out.
void StartVolley(int n);
// Release frames for n bullets leaving `every` frames apart: the second on
// frame `every`, the third on 2 x `every`, ...
std::vector<int16_t> EvenVolleySchedule(int n, int every);
// Bullet i out of play: left of the screen, still.
void ParkVolleyBullet(size_t i);
// Bullet i's heading as drawn: the angle of its velocity, straight up or
// down when it has no x speed.
double VolleyBulletAngle(size_t i);
// The purple field's miss of a whole volley, rolled once.
bool RollPurpleFieldEvade();

// ---- drawing ---------------------------------------------------------------
// Every slot in use: the shooter in frame `frame` of its effect list `list`,
// every other living slot standing.
void DrawShooterAndOthers(int slot, int list, int frame);

// ---- the graze, the counters and the touch ---------------------------------
// What may refuse a fresh press of A its graze besides the pillar, a hit
// already taken and the substitute, which always do.
struct GrazeRefusals {
    bool sleep = false;
    bool noGrazeStatus = false;
};

// How the counter stances answered a graze.
enum class StanceAnswer : uint8_t {
    None,     // no answer (yet): the dash may still be on its way
    Dashed,   // the dash reached the shooter and countered
    Struck,   // a stance of 3 or more struck back at once
};

// True when the graze pushes the player back: always without a shooter to
// counter; else unless a stance-1 player dashes at a shooter within reach
// (the darkness stops the dash, and he grazes like anyone).
bool GrazePushesBack(const EnemySlot* shooter);

// What a flight remembers from its first frame to its closing.
struct FlightState {
    bool evaded = false;          // the purple field's miss, rolled before the flight
    double damage = 0;
    int grazeCounter = 0;         // frames into the graze's push-back; 0 outside it
    bool grazePressed = false;    // one graze a flight
    bool vulnerable = true;       // false while the graze keeps him immune
    bool counterUsed = false;
    bool dashing = false;
    bool hitThisFrame = false;
    bool starRunning = false;
    NoDamageStar star;
    int16_t pose = 0;             // the player's pose while nothing hits him

    // One frame of the push-back while the graze lasts (and `pushed`): up
    // and left, 2 px a frame, at most 20 px from home.  The press frame and
    // the grazeWindow - 1 frames after it are immune; then he is home and
    // can be hit again.
    void PushBack(bool pushed);
    // A fresh press of A starts the graze unless it is refused: its sound,
    // the immunity, the graze pose.
    void PressGraze(bool freshA, const GrazeRefusals& refusals);
    // Once the graze was pressed, the counter stances' answer against the
    // shooter, with the counters' volley kind `volleyKind`.
    StanceAnswer AnswerStance(const EnemySlot& shooter, int volleyKind);
    // After a bullet (or a stage of a beam) touched the player, its damage
    // already added: the hit (its sound and flash; the purple field's miss
    // or the card gauge), or the no-damage star when a hit on a player open
    // to it dealt nothing.
    void ScoreTouch();
    // The damage number so far, or the no-damage star (which moves on).
    void DrawDamageOrStar();
};

// The flight's damage through the player's damage rule (guard, badges, the
// pillar, the substitute); what it leaves to show.
float DamageThroughPlayerRule(double damage, bool dodged, PlayerHitType type, int16_t guardTimer,
                              int16_t guardResult = GUARD_NONE);

// ---- the closing -----------------------------------------------------------
struct FlightClosing {
    bool pillarHidesHurt = false;   // the actor stands, not hurt, behind a standing pillar
    bool evadeSpoilsNice = false;   // no Nice after the purple field's miss
    bool hitGivesStatus = false;    // the hit may give the shooter's status (B shots)
    int shooterSlot = 0;
};
// After the flight: `dealt` shown for 30 frames over the hurt actor, else
// the star's 20, else (no counter, no red field) the Nice's 20.
void RunFlightClosing(FlightState& state, double dealt, const FlightClosing& closing);
// After a flight however it ended: the player home and still, every slot in
// use in pose 0, the bullets gone, the pillar down once spent.
void EndFlight();

// ---- the flight ------------------------------------------------------------
struct VolleyFlightRules {
    // Release frames of the second and later bullets (counted from 1); an
    // entry the counter has passed releases nothing more.
    const std::vector<int16_t>* schedule = nullptr;
    bool repeatsLeaveTogether = false;   // entries that repeat a frame go with it
    bool outBelowScreen = false;         // a bullet below y 600 is out too
    bool bouncesOffGround = false;       // below the ground line a bullet turns up
    GrazeRefusals refusals;
    int counterKind = 0;
    bool knockBackOnCounter = false;     // the stance that strikes throws the shooter back
    bool pillarHidesHurt = false;        // the hurt pose waits while the pillar is up
    bool silhouetteOnWholePixels = false;
    // The hit box: half the picture's size and 20 px each way; with a list,
    // bullet i's own picture.
    int hitBoxPicture = 0;
    const FrameList* ownHitBoxes = nullptr;
    // A flight frame: background, drawBehindActors, the player and the
    // partner, drawInFrontOfActors, drawBullet for each bullet out, the
    // overlay, the damage or the star.
    std::function<void()> drawBehindActors;
    std::function<void()> drawInFrontOfActors;
    std::function<void(size_t bullet)> drawBullet;
};

class VolleyFlight : public FlightState {
public:
    // `shooter` null: nobody to counter, and the graze always pushes back.
    VolleyFlight(VolleyFlightRules rules, EnemySlot* shooter, int shooterSlot, double perBullet);

    // The bullets of gEnemyVolley, flown until all are out (and the player
    // is open to hits), a counter ends it, or the frame cap.  `previous`:
    // the pad the first frame's press is fresh against.  False when the
    // window was closed.
    bool Fly(uint32_t previous);

private:
    bool ScheduleSpent() const;
    int ScheduleEntry(int k) const;
    bool MoveBullets();
    void Release();
    bool Counter();
    void Hits();
    void DrawActors() const;
    void DrawFrame();

    VolleyFlightRules rules_;
    EnemySlot* shooter_;
    int slot_;
    double perBullet_;
    int n_ = 0;
    int frameCounter_ = 0;
};

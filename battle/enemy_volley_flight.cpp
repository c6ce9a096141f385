// The flight of an enemy volley and the graze, touch and closing pieces
// the flights and the beam share.
#include "battle/enemy_volley_flight.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/card_gauge.h"
#include "battle/statuses.h"
#include "battle_actions/boss_toolkit.h"
#include "battle_actions/enemy_script_frames.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

// The purple field: a roll above this of RandomUpTo(EVADE_ROLL) evades.
constexpr int EVADE_ROLL = 20000;
constexpr int EVADE_ABOVE = 9999;
// A bullet left of this, or (where the rules say) below OUT_BELOW_Y, is
// out; the bouncing bullets turn up below the ground line.
constexpr double OUT_LEFT_OF_X = -50;
constexpr double OUT_BELOW_Y = 600;
constexpr double GROUND_Y = 360;
// One pixel beyond OUT_LEFT_OF_X because the tests for out are strict: a bullet at exactly -50 is
// still in play, one at -51 is out.
constexpr double PARKED_X = -51;
constexpr double PARKED_HIT_Y = 500;
// No volley takes longer; a bullet that stays on screen (or bounces
// forever) ends it here.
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

// Half sizes of a bullet's hit box.
void HitBox(int picture, int& halfWidth, int& halfHeight) {
    int w = 0, h = 0;
    if (picture > 0) GetImageSize(picture, &w, &h);
    // Integer division: a picture 50 px wide gives 50 / 4 + 20 = 32. With no picture both sizes
    // stay 0 and the margin of 20 alone is left.
    halfWidth = w / 4 + HIT_BOX_MARGIN;
    halfHeight = h / 4 + HIT_BOX_MARGIN;
}

void DrawClosingScene(int16_t actorPose) {
    DrawBattleBackground();
    DrawEnemies();
    DrawPlayerAndPartner(actorPose, true);
    DrawBattleOverlay();
}

}  // namespace

// ---- the volley's arrays ---------------------------------------------------
void StartVolley(int n) {
    gEnemyVolley = EnemyVolley();
    AllocateVolley(n);
    // The first bullet has no schedule entry, so it must count as released here. From then on
    // entry released - 1 belongs to the next bullet to leave.
    gEnemyVolley.released = 1;
}

std::vector<int16_t> EvenVolleySchedule(int n, int every) {
    std::vector<int16_t> schedule;
    // For n = 4 and every = 10 this gives 10, 20, 30; an n of 1 or less leaves the schedule empty.
    for (int k = 1; k < n; ++k) schedule.push_back(static_cast<int16_t>(every * k));
    return schedule;
}

void ParkVolleyBullet(size_t i) {
    EnemyVolley& v = gEnemyVolley;
    v.x[i] = PARKED_X;
    v.y[i] = PARKED_HIT_Y;
    // MoveBullets keeps adding vy to y even for a bullet that is out, so the speeds must be
    // cleared too. Hits does not skip parked bullets either; only their distance keeps them from
    // touching.
    v.vx[i] = v.vy[i] = v.ax[i] = v.ay[i] = 0;
}

double VolleyBulletAngle(size_t i) {
    const double vx = gEnemyVolley.vx[i], vy = gEnemyVolley.vy[i];
    if (vx == 0) return vy == 0 ? 0.0 : std::copysign(std::acos(0.0), vy);
    // With atan instead of atan2 the result stays within a quarter turn of 0, and opposite
    // headings share an angle: velocities (-4, -4) and (4, 4) both give pi / 4.
    return std::atan(vy / vx);
}

// Without the purple field no random number is drawn at all. With it, a roll of 9999 still counts
// as a hit and 10000 evades.
bool RollPurpleFieldEvade() { return gPurpleField && RandomUpTo(EVADE_ROLL) > EVADE_ABOVE; }

// ---- drawing ---------------------------------------------------------------
void DrawShooterAndOthers(int slot, int list, int frame) {
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        if (i == slot) {
            DrawEnemyEffectFrame(slot, list, frame);
        } else if (gEnemies[i].alive > 0) {
            DrawEnemy(i, 0);
        }
    }
}

// ---- the graze, the counters and the touch ---------------------------------
bool GrazePushesBack(const EnemySlot* shooter) {
    if (!shooter) return true;
    const uint8_t stance = gPlayerState.counterStance;
    const bool highAir = shooter->altitude == ALTITUDE_HIGH_AIR;
    // A stance of 3 or more also gets false against a shooter below high air. In VolleyFlight that
    // stance strikes on the press frame and ends the flight, so no push-back is due.
    return stance == 0 || stance == 2 || highAir || (stance == 1 && gBlind);
}

void FlightState::PushBack(bool pushed) {
    // While `pushed` is false the counter stands still and the immunity does not run out, which
    // covers a stance-1 player for his whole dash.
    if (grazeCounter < 1 || !pushed) return;
    PlayerState& p = gPlayerState;
    p.x = std::max(p.x - GRAZE_STEP, static_cast<double>(p.homeX - GRAZE_REACH));
    p.y = std::max(p.y - GRAZE_STEP, static_cast<double>(p.homeY - GRAZE_REACH));
    ++grazeCounter;
    // With a grazeWindow of 15 the press sets 1 and the next 14 frames count up to 15. The frame
    // after makes 16 and sends him home, open to the hits tested later in that same frame.
    if (grazeCounter > p.grazeWindow) {
        grazeCounter = 0;
        vulnerable = true;
        pose = ACTION_POSE_STAND;
        p.x = p.homeX;
        p.y = p.homeY;
    }
}

void FlightState::PressGraze(bool freshA, const GrazeRefusals& refusals) {
    const bool refused = gPillarUp || damage >= 1 || gSubstitute || (refusals.sleep && gPlayerAsleep) ||
                         (refusals.noGrazeStatus && PlayerHasStatus(STATUS_NO_GRAZE));
    // A refused press leaves grazePressed false, so a later fresh press can still graze if the
    // refusal is gone by then.
    if (!freshA || grazePressed || refused) return;
    PlaySoundFile(".\\SE\\Graze.wav");
    grazePressed = true;
    grazeCounter = 1;
    vulnerable = false;
    pose = ACTION_POSE_GRAZE;
}

StanceAnswer FlightState::AnswerStance(const EnemySlot& shooter, int volleyKind) {
    if (!grazePressed) return StanceAnswer::None;
    PlayerState& p = gPlayerState;
    const uint8_t stance = p.counterStance;
    if (stance == 1 && shooter.altitude != ALTITUDE_HIGH_AIR && !gBlind) {
        dashing = true;
        p.vx = DASH_SPEED;
        p.x += p.vx;
        // Tested after the step. From x 100 against a shooter at 400 the mark is 350, reached on
        // the 25th step, and the press frame already takes the first one.
        if (p.x >= shooter.x - DASH_STOP_BEFORE_ENEMY) {
            CounterVolley();
            return StanceAnswer::Dashed;
        }
    } else if (stance >= 3) {
        CounterAny(volleyKind);
        return StanceAnswer::Struck;
    }
    return StanceAnswer::None;
}

void FlightState::ScoreTouch() {
    // This is the flight's total, not the share of this touch, so later touches sound and flash as
    // well.
    if (damage > 0) {
        PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
        hitThisFrame = true;
        if (!gSubstitute) {
            // The purple field's miss: nothing that touches counts.
            if (evaded) {
                // hitThisFrame stays true although the damage is gone: DrawActors needs it to show
                // the silhouette for this frame.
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

void FlightState::DrawDamageOrStar() {
    if (damage > 0) {
        DrawDamageOnPlayer(static_cast<int16_t>(damage));
    } else if (starRunning) {
        star.Step();
        star.Draw();
    }
}

float DamageThroughPlayerRule(double damage, bool dodged, PlayerHitType type, int16_t guardTimer,
                              int16_t guardResult) {
    float dealt = static_cast<float>(damage);
    uint8_t dodgedFlag = dodged ? 1 : 0, rating = 0, hitShown = 0;
    ApplyDamageToPlayer(dealt, dodgedFlag, rating, type, guardTimer, hitShown, guardResult);
    return dealt;
}

// ---- the closing -----------------------------------------------------------
void RunFlightClosing(FlightState& state, double dealt, const FlightClosing& closing) {
    // Durability counts here, not gPillarUp alone. If the volley's damage was taken off first, a
    // pillar going from 3 to 0 is still up but no longer stands, so the actor shows as hurt.
    const bool pillarStands = gPillarUp && gPillarDurability >= 1;
    if (dealt > 0) {
        bool sparked = false;
        if (closing.hitGivesStatus && !gBadgeFlags[BADGE_FLAG_NO_HIT_STATUS] && !gSubstitute && !pillarStands)
            sparked = InflictStatusOnHit(closing.shooterSlot);
        const int16_t shown = static_cast<int16_t>(dealt);
        const int16_t actorPose = closing.pillarHidesHurt && pillarStands ? ACTION_POSE_STAND : ACTION_POSE_HURT;
        RunTimedLoop(CLOSING_HIT_FRAMES, [&](int f) {
            DrawClosingScene(actorPose);
            if (sparked) DrawHitSpark(static_cast<float>(gPlayerState.x), static_cast<float>(gPlayerState.y), f);
            DrawDamageOnPlayer(shown);
        });
    } else if (state.starRunning) {
        // The star carries on from where the flight left it; a Restart here would make it jump
        // back.
        RunTimedLoop(CLOSING_STAR_FRAMES, [&](int) {
            DrawClosingScene(ACTION_POSE_STAND);
            state.star.Step();
            state.star.Draw();
        });
    } else if (!state.counterUsed && !gRedField && !(closing.evadeSpoilsNice && state.evaded)) {
        // A clean graze.
        PlaySoundHandle(gSoundBank.niceSound, PLAY_BACKGROUND);
        // Damage and the star have been ruled out above, and grazePressed is not asked: a flight
        // whose bullets all miss earns this without a graze.
        RunTimedLoop(CLOSING_NICE_FRAMES, [&](int) {
            DrawClosingScene(ACTION_POSE_STAND);
            DrawRatingStamp(RATING_NICE);
        });
    }
}

void EndFlight() {
    PlayerState& p = gPlayerState;
    p.x = p.homeX;
    p.y = p.homeY;
    p.vx = 0;
    for (int i = 0; i < EnemySlotsInUse(); ++i) gEnemies[i].pose = 0;
    // Drops the arrays, so bullet indexes are invalid from here on. Anything that still draws or
    // reads the volley must run before EndFlight.
    gEnemyVolley = EnemyVolley();
    if (gPillarDurability < 1) gPillarUp = 0;
}

// ---- the flight ------------------------------------------------------------
VolleyFlight::VolleyFlight(VolleyFlightRules rules, EnemySlot* shooter, int shooterSlot, double perBullet)
    : rules_(std::move(rules)), shooter_(shooter), slot_(shooterSlot), perBullet_(perBullet) {}

int VolleyFlight::ScheduleEntry(int k) const {
    // -1 serves both callers: Release runs with a counter of at least 1 and never matches it,
    // while ScheduleSpent finds it already passed.
    if (!rules_.schedule || k < 0 || k >= static_cast<int>(rules_.schedule->size())) return -1;
    return (*rules_.schedule)[static_cast<size_t>(k)];
}

// Nothing more leaves: every bullet is out, the schedule has run out, or
// the counter has passed its next entry (an entry 0 is never reached).
bool VolleyFlight::ScheduleSpent() const {
    const int released = gEnemyVolley.released;
    const int entries = rules_.schedule ? static_cast<int>(rules_.schedule->size()) : 0;
    // Release has already handled the current counter, so an entry equal to it was missed. With
    // entries 10, 10 and no leaving together, frame 10 lets bullet 2 go and bullet 3 never leaves.
    return released >= n_ || entries < released || ScheduleEntry(released - 1) <= frameCounter_;
}

// True when every bullet is out; bullets a spent schedule never lets go
// count as out.
bool VolleyFlight::MoveBullets() {
    EnemyVolley& v = gEnemyVolley;
    int out = 0;
    for (size_t i = 0; i < static_cast<size_t>(n_); ++i) {
        if (static_cast<int>(i) < v.released) {
            // A bullet past the left edge keeps its x for good, so an acceleration to the right
            // cannot bring it back into play.
            if (v.x[i] >= OUT_LEFT_OF_X) v.x[i] += v.vx[i];
            v.y[i] += v.vy[i];
            // Speed changes after the move: vx -4 with ax -1 travels 4 px on this frame, then 5,
            // then 6.
            v.vx[i] += v.ax[i];
            v.vy[i] += v.ay[i];
            if (v.x[i] < OUT_LEFT_OF_X || (rules_.outBelowScreen && v.y[i] > OUT_BELOW_Y)) v.x[i] = PARKED_X;
            // Only the speed turns; y is not set back to the line. At y 365 with vy 8 the next
            // frame lifts the bullet to 357.
            if (rules_.bouncesOffGround && v.y[i] > GROUND_Y) v.vy[i] = -v.vy[i];
        }
        if (v.x[i] < OUT_LEFT_OF_X) ++out;
    }
    // Without this, a bullet that can no longer leave would keep the flight going to the frame
    // cap. Those already left of the edge were counted in the loop above, so they are skipped
    // here.
    if (ScheduleSpent())
        for (int i = v.released; i < n_; ++i)
            if (!(v.x[static_cast<size_t>(i)] < OUT_LEFT_OF_X)) ++out;
    return out >= n_;
}

// The next bullet leaves when the counter reaches its entry.
void VolleyFlight::Release() {
    EnemyVolley& v = gEnemyVolley;
    // The test is for equality, so this must run once for each step of frameCounter_; a skipped
    // count would lose the bullet.
    if (v.released >= n_ || ScheduleEntry(v.released - 1) != frameCounter_) return;
    const int value = ScheduleEntry(v.released - 1);
    ++v.released;
    PlaySoundHandle(gSoundBank.shotSound, PLAY_BACKGROUND);
    // Entries 10, 10, 20 send two bullets on frame 10 with a single shot sound, and the third on
    // frame 20.
    if (rules_.repeatsLeaveTogether)
        while (v.released < n_ && ScheduleEntry(v.released - 1) == value) ++v.released;
}

// True when a counter ended the flight.
bool VolleyFlight::Counter() {
    if (!shooter_) return false;
    switch (AnswerStance(*shooter_, rules_.counterKind)) {
    case StanceAnswer::Dashed:
        for (size_t i = 0; i < static_cast<size_t>(n_); ++i) ParkVolleyBullet(i);
        counterUsed = true;
        return true;
    case StanceAnswer::Struck:
        if (rules_.knockBackOnCounter) KnockBackCounteredEnemy(slot_);
        counterUsed = true;
        return true;
    case StanceAnswer::None:
        break;
    }
    return false;
}

void VolleyFlight::Hits() {
    // Cleared before the red field's return, so the flash lasts one frame in either case.
    hitThisFrame = false;
    // The red field lets every bullet pass through.
    if (gRedField) return;
    EnemyVolley& v = gEnemyVolley;
    // With the substitute up the partner is the target, so the distances are measured from the
    // partner's position.
    const double actorX = gSubstitute ? gPartnerX : gPlayerState.x;
    const double actorY = gSubstitute ? gPartnerY : gPlayerState.y;
    int halfW = 0, halfH = 0;
    HitBox(rules_.hitBoxPicture, halfW, halfH);
    // Bullets the schedule has not let go yet wait at the shooter.
    for (size_t i = 0; i < static_cast<size_t>(v.released) && i < static_cast<size_t>(n_); ++i) {
        if (rules_.ownHitBoxes) HitBox(FramePicture(*rules_.ownHitBoxes, static_cast<long>(i)), halfW, halfH);
        if (!(std::fabs(actorX - v.x[i]) < halfW && std::fabs(actorY - v.y[i]) <= halfH)) continue;
        damage += perBullet_ * (vulnerable ? 1 : 0);
        // Parking makes each bullet hurt once. One that meets an immune player adds 0 and flies
        // on, and can still hit him when the immunity ends.
        if (vulnerable) ParkVolleyBullet(i);
        ScoreTouch();
    }
}

void VolleyFlight::DrawActors() const {
    if (hitThisFrame) {
        if (gSubstitute) {
            DrawPlayerSprite(ACTION_POSE_STAND);
            DrawPartnerSprite(ACTION_POSE_FLASH);
        } else {
            if (evaded) {
                const PlayerState& p = gPlayerState;
                if (rules_.silhouetteOnWholePixels) {
                    DrawPictureAt(gView.playerSilhouette, static_cast<int>(p.x), static_cast<int>(p.y));
                } else {
                    DrawPictureAt(gView.playerSilhouette, p.x, p.y);
                }
            } else {
                DrawPlayerSprite(ACTION_POSE_FLASH);
            }
            DrawPartnerSprite(ACTION_POSE_STAND);
        }
        return;
    }
    int16_t shown = pose;
    // gPillarUp is enough here, whatever its durability, since EndFlight is what takes a spent
    // pillar down.
    if (damage > 0 && !(rules_.pillarHidesHurt && gPillarUp)) shown = ACTION_POSE_HURT;
    if (dashing) {
        DrawBattlePlayerPose(DASH_POSE_ROW, 0);
        DrawPartnerSprite(ACTION_POSE_STAND);
    } else {
        DrawPlayerAndPartner(shown, true);
    }
}

void VolleyFlight::DrawFrame() {
    DrawBattleBackground();
    if (rules_.drawBehindActors) rules_.drawBehindActors();
    DrawActors();
    if (rules_.drawInFrontOfActors) rules_.drawInFrontOfActors();
    if (rules_.drawBullet)
        for (size_t i = 0; i < static_cast<size_t>(gEnemyVolley.released) && i < static_cast<size_t>(n_); ++i)
            rules_.drawBullet(i);
    DrawBattleOverlay();
    DrawDamageOrStar();
}

bool VolleyFlight::Fly(uint32_t previous) {
    const EnemyVolley& v = gEnemyVolley;
    size_t n = v.x.size();
    // The shortest of the six arrays sets n_, which keeps every index below it valid in all of
    // them.
    for (const auto* a : {&v.y, &v.vx, &v.vy, &v.ax, &v.ay}) n = std::min(n, a->size());
    n_ = static_cast<int>(n);
    PlaySoundHandle(gSoundBank.shotSound, PLAY_BACKGROUND);
    int frames = 0;
    const bool open = RunFrameLoop(previous, [&](const FrameInput& input) {
        if (frames++ >= VOLLEY_FRAME_CAP) return LoopStep::Exit;
        // MoveBullets comes first so that the bullets move on immune frames too. With all of them
        // out the flight still waits for the graze to finish and bring the player home.
        if (MoveBullets() && vulnerable) return LoopStep::Exit;
        // Counts from 1 on the first frame, so an entry of 10 releases on the tenth. That bullet
        // first moves on the eleventh, as MoveBullets has already run.
        ++frameCounter_;
        Release();
        PushBack(GrazePushesBack(shooter_));
        PressGraze((input.pressed & static_cast<uint32_t>(gConfig.buttonA)) != 0, rules_.refusals);
        // Answered before Hits, so no bullet can hurt the player on the frame his counter lands.
        if (Counter()) return LoopStep::Exit;
        Hits();
        DrawFrame();
        return LoopStep::Next;
    });
    // The flight may end mid-graze only at the cap or a closed window.
    if (grazeCounter > 0) {
        // A counter comes through here as well: the press set grazeCounter to 1 and neither dash
        // nor strike moves it on, so a player who dashed is home before the closing draws him.
        gPlayerState.x = gPlayerState.homeX;
        gPlayerState.y = gPlayerState.homeY;
    }
    return open;
}

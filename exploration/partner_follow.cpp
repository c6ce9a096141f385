// The partner's place on the field, once per field frame: the floaters are
// dragged along at the edge of a box around the player and bob up and
// down; the walkers stand still while the player is near and otherwise
// retrace his steps from a ring of his recent positions.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "exploration/exploration.h"
#include "field/collision.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// The floaters keep within this box around the player.
constexpr double FLOAT_REACH_X = 80;
constexpr double FLOAT_REACH_Y = 40;
// The bob offset turns back once it is larger than this either way.
constexpr double BOB_TURN = 1;
// A walker this far from the player (sideways) replays the trail.
constexpr double WALK_REACH_X = 80;
constexpr double WALK_FALL_CAP = 20;
// Farther than this the walker is put back beside the player at once.
constexpr double SNAP_DISTANCE = 800;
constexpr double SNAP_LIFT = 10;
// The replayed slot is this many places behind the slot written last, so a
// walker is 21 to 22 samples behind the player.
constexpr int REPLAY_BEHIND = 21;

// How each partner keeps up with the player.
struct FollowStyle {
    bool floats;
    double replayLift;   // a walker replays the player's path this much higher
};

// One row per partner, by index.
constexpr FollowStyle FOLLOW_STYLES[PARTNER_COUNT] = {
    {true, 0},     // Omra
    {true, 0},     // Lorrim
    {false, 10},   // Pilka walks a little above the path
    {true, 0},     // Grenn
    {false, 0},    // Dakka
    {false, 0},    // Sorrel
};

// nullptr for a partner outside the table: it does not move.
const FollowStyle* StyleOf(int partner) {
    return partner >= 0 && partner < PARTNER_COUNT ? &FOLLOW_STYLES[partner] : nullptr;
}

// The trail's slots are numbered 1..100 cyclically; slot n is element n - 1
// of the rings.  Any number maps into the ring, so no read can leave it.
int Element(int slot) { return ((slot - 1) % PARTNER_TRAIL_LENGTH + PARTNER_TRAIL_LENGTH) % PARTNER_TRAIL_LENGTH; }
double& TrailX(int slot) { return gWorld.partnerTrailX[Element(slot)]; }
double& TrailY(int slot) { return gWorld.partnerTrailY[Element(slot)]; }

void FollowFloating() {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (p.x - w.partnerX > FLOAT_REACH_X) w.partnerX = p.x - FLOAT_REACH_X;
    if (p.x - w.partnerX < -FLOAT_REACH_X) w.partnerX = p.x + FLOAT_REACH_X;
    if (p.y - w.partnerY > FLOAT_REACH_Y) w.partnerY = p.y - FLOAT_REACH_Y;
    if (p.y - w.partnerY < -FLOAT_REACH_Y) w.partnerY = p.y + FLOAT_REACH_Y;
    w.partnerVY += w.partnerBobSpeed;
    if (std::fabs(w.partnerVY) > BOB_TURN) w.partnerBobSpeed = -w.partnerBobSpeed;
    w.partnerY += w.partnerVY;
}

// `last` is the slot written last (0 right after a clear or a wrap).
void FollowWalking(const FollowStyle& style, int partner, int last) {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    int replay = last - REPLAY_BEHIND;
    if (replay < 1) replay += PARTNER_TRAIL_LENGTH;

    double noSpeedX = 0, noSpeedY = 0;
    double* vy = &noSpeedY;
    const bool replaying = std::fabs(w.partnerX - p.x) > WALK_REACH_X || w.partnerAirborne;
    if (replaying) {
        // An empty slot (x exactly 0) holds no sample yet: the partner waits.
        if (TrailX(replay) != 0) {
            w.partnerX = TrailX(replay);
            w.partnerY = TrailY(replay) - style.replayLift;
            // The player's vertical step at that sample; slot 1 has none
            // before it.
            if (replay > 1) w.partnerVY = TrailY(replay) - TrailY(replay - 1);
        }
    } else {
        w.partnerVY = std::min(w.partnerVY + w.gravity, WALK_FALL_CAP);
        if (w.partnerVY >= 0) vy = &w.partnerVY;
    }

    // The standing picture sizes the box; without one there is nothing to
    // collide with, and the partner stays where it is.
    const int box = FirstPicture(gView.partnerPoses[partner * PARTNER_POSES_EACH + PARTNER_POSE_IDLE]);
    if (box > 0)
        gCollider.MoveActorWithCollision(w.partnerX, w.partnerY, noSpeedX, *vy, -1, box, w.partnerAirborne,
                                         COLLIDE_NORMAL, HANDLE_THROWN);

    const double dx = w.partnerX - p.x, dy = w.partnerY - p.y;
    if (std::sqrt(dx * dx + dy * dy) > SNAP_DISTANCE) {
        w.partnerX = p.x;
        w.partnerY = TrailY(replaying ? replay : last + 1) - SNAP_LIFT;
    }
}

// A sample of the player's position while the partner is off the ground or
// was away from him; otherwise the whole trail is forgotten.
void RecordTrail(double startX, int last) {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (w.partnerAirborne || std::fabs(startX - p.x) > WALK_REACH_X) {
        const int slot = last + 1;
        TrailX(slot) = p.x;
        TrailY(slot) = p.y;
        w.partnerTrailIndex = slot == PARTNER_TRAIL_LENGTH ? 0 : slot;
        return;
    }
    w.partnerTrailIndex = 0;
    std::fill(std::begin(w.partnerTrailX), std::end(w.partnerTrailX), 0.0);
    std::fill(std::begin(w.partnerTrailY), std::end(w.partnerTrailY), 0.0);
}

}  // namespace

void UpdatePartnerFollow() {
    GameWorld& w = gWorld;
    const double startX = w.partnerX;
    // The slot written last; an index outside 0..99 counts as a fresh trail.
    int last = w.partnerTrailIndex;
    if (last < 0 || last >= PARTNER_TRAIL_LENGTH) last = 0;
    const int partner = gPlayerState.currentPartner;
    if (const FollowStyle* style = StyleOf(partner)) {
        // A floater stands still while its ability runs; a walker keeps up.
        if (!style->floats) FollowWalking(*style, partner, last);
        else if (w.partnerAbilityState == 0) FollowFloating();
    }
    RecordTrail(startX, last);
}

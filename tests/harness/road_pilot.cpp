#include "harness/road_pilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "battle/battle_items.h"
#include "exploration/exploration.h"
#include "field/collision.h"
#include "field/field_enemies.h"
#include "field/field_frame.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/player_control.h"
#include "field/stage_exits.h"
#include "field/stage_records.h"
#include "harness/event_battle_fixture.h"
#include "menus/card_shop.h"
#include "menus/shop_services.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = 16;
constexpr int LEG_FRAMES = 2400;
constexpr int STILL_FRAMES = 40;   // a window waits for its key
// The travel menu opens 20 px short of the square's right edge.
constexpr int TRAVEL_EDGE_REACH = 40;
// A gap is looked for just ahead of the feet, and the floor beyond it as
// far as a running jump carries (about 250 px; a walking one, 150).
constexpr int GAP_PROBE = 4;
constexpr int GAP_REACH = 220;
constexpr int RUN_TAP_STEPS = 4;       // let go, press, let go, press
constexpr double RUN_TO_BLOCK = 200;   // a save block farther off is run to
// The hammer reaches 65 px ahead: the player stands well inside that, and
// swings again if a swing did not press the switch.
constexpr double SWING_STAND_OFF = 30;
constexpr int SWING_EVERY = 30;
// A leg may begin with the player held a few frames (out of a pipe, after a
// scene): standing still then is no wall to jump, and a jump from under an
// object would strike it.
constexpr int START_FRAMES = 12;

uint32_t Toward(double dx) { return dx > 0 ? PAD_RIGHT : PAD_LEFT; }

bool AtCounterLeg(const Leg& leg) {
    return leg.kind == Leg::BUY || leg.kind == Leg::BUY_CARD || leg.kind == Leg::REST;
}

double FeetBelowCentre() {
    int width = 0, height = 0;
    GetImageSize(FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]), &width, &height);
    return height / 2.0;
}

constexpr double CONFIRM_STAND_OFF = 5;

// A shot on the field that meets the player within this many frames, as
// the eye follows it, is jumped over.
constexpr int SHOT_LEAD_FRAMES = 10;
bool ShotComing() {
    const PlayerState& p = gPlayerState;
    for (const Hazard& h : gWorld.hazards) {
        int width = 0, height = 0;
        GetImageSize(h.picture, &width, &height);
        float x = h.x, y = h.y, vx = h.vx, vy = h.vy;
        for (int k = 1; k <= SHOT_LEAD_FRAMES; ++k) {
            x += vx;
            y += vy;
            vx += h.ax;
            vy += h.ay;
            if (HazardTouchesPoint(x, y, width, height, p.x, p.y)) return true;
        }
    }
    return false;
}

// A on the ground next to a signboard, the black box or a chest acts on
// it instead of jumping.
bool NextToObjectWithAction() {
    const PlayerState& p = gPlayerState;
    for (const StageObject& o : gWorld.stageObjects) {
        if (o.type != OBJECT_SIGNBOARD && o.type != OBJECT_BLACK_BOX && o.type != OBJECT_CHEST) continue;
        if (std::fabs(o.x - p.x) < 30 && std::fabs(o.y - p.y) < 75) return true;
    }
    return false;
}

const StageObject* ObjectAt(int index) {
    const std::vector<StageObject>& objects = gWorld.stageObjects;
    return index >= 0 && static_cast<size_t>(index) < objects.size() ? &objects[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

std::string Describe(const std::vector<Stage>& stages) {
    std::string s;
    for (const Stage& st : stages) s += std::to_string(st.world) + "/" + std::to_string(st.area) + " ";
    return s;
}

RoadPilot::RoadPilot(std::vector<Leg> legs) : legs_(std::move(legs)) {}

uint32_t RoadPilot::Pad() {
    const int frame = GetFlipCount();
    if (frame != frame_) {
        frame_ = frame;
        pad_ = Decide();
    }
    return pad_;
}

uint32_t RoadPilot::Decide() {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    const Stage here{w.world, w.area};
    if (visited_.empty() || !(visited_.back() == here)) visited_.push_back(here);
    // A flip without a field frame of its own, or more flips than field
    // frames since the last one: a screen held the field.
    const int fieldFrame = FieldFramesBegun(), flip = GetFlipCount();
    heldField_ = fieldFrame == lastFieldFrame_;
    if (lastFlip_ >= 0 && (heldField_ || flip - lastFlip_ > fieldFrame - lastFieldFrame_)) screenSeen_ = true;
    lastFieldFrame_ = fieldFrame;
    lastFlip_ = flip;
    if (Done()) return 0;
    const Leg& leg = legs_[leg_];
    if (!legBegun_) {
        legBegun_ = true;
        if (PilotTraceOn())
            std::fprintf(stderr, "[road] leg %zu begins in %d/%d at (%.0f, %.0f), frame %d\n", leg_, w.world, w.area, p.x,
                         p.y, GetFlipCount());
        placeBefore_ = here;
        interiorBefore_ = w.houseInterior;
        storyBefore_ = w.storyProgress;
        pushDir_ = 0;
        struck_ = false;
        talked_ = false;
        talkFrames_ = 0;
        counterSkipped_ = false;
        counterKeys_.clear();
        counterKey_ = 0;
        superBlock_ = -1;
        rankUpSkipped_ = false;
        listSeen_ = false;
        listKey_ = 0;
        listKeyFlip_ = -100;
        if (leg.kind == Leg::RANK_UP) watch_.emplace();
    }
    if (Arrived(leg)) {
        watch_.reset();
        ++leg_;
        legBegun_ = false;
        saveLegBegun_ = false;
        rowsDown_ = 0;
        runTaps_ = 0;
        legFrames_ = 0;
        still_ = 0;   // a leg that ends at rest (a confirm) leaves no window waiting
        jumping_ = false;
        if (Done()) RequestWindowClose();
        return 0;
    }
    if (++legFrames_ > LEG_FRAMES) {
        ADD_FAILURE() << "stuck on leg " << leg_ << " in " << w.world << "/" << w.area << " at (" << p.x << ", " << p.y
                      << ")";
        leg_ = legs_.size();
        RequestWindowClose();
        return 0;
    }

    // A window that waits for a key shows as a frozen field; the damage
    // bubble, which holds the player still too, is none, nor is a block
    // leant on, which must not be let go.
    if (p.x == lastX_ && p.y == lastY_ && gView.hurtTimer == 0 && w.pushedBlock == 0) ++still_;
    else still_ = 0;
    lastX_ = p.x;
    lastY_ = p.y;
    if (AtCounterLeg(leg)) return AtCounter(leg);
    // The party list is still too, but takes its own keys.
    if (leg.kind == Leg::RANK_UP && JustShown(gShown.listFlip)) return AtPartyList(leg.value);
    // Stuck on an errand with the field running (a ledge between the
    // player and a block): given up.
    if (errand_.kind != Errand::NONE && still_ > STILL_FRAMES && !heldField_) GiveUpErrand();
    if (still_ > STILL_FRAMES) {
        // The travel menu opens on its first row as the player stands at
        // the square's right edge: down to the leg's row first, one press
        // a frame pair, then A as at any window.
        const bool atTravelEdge = p.x >= w.stageWidth - TRAVEL_EDGE_REACH;
        if (leg.kind == Leg::TRAVEL && atTravelEdge && rowsDown_ < leg.value) {
            if (still_ & 1) return 0;
            ++rowsDown_;
            return PAD_DOWN;
        }
        if (still_ & 1) windowAnswered_ = true;
        return (still_ & 1) ? A : 0;
    }

    // No errand draws the player past a block he is to push away from his
    // side.
    if (leg.kind != Leg::PUSH && ErrandToRun()) return RunErrand();

    // On the way, a shot about to meet the player is jumped over.
    const bool onTheWay = leg.kind == Leg::WALK || leg.kind == Leg::RUN || leg.kind == Leg::TRAVEL ||
                          leg.kind == Leg::FETCH;
    if (onTheWay && !jumping_ && !w.airborne && !NextToObjectWithAction() && ShotComing()) {
        const uint32_t way = leg.kind == Leg::FETCH ? 0u : leg.value > 0 || leg.kind == Leg::TRAVEL ? PAD_RIGHT : PAD_LEFT;
        return Jump(way);
    }

    // Carried over an edge into the next stage (knocked on by a hit near
    // it, or past it on the way) while the leg's work lies in the stage it
    // began in: back over the nearer edge, the one it came in by.
    const bool worksInPlace = leg.kind == Leg::CONFIRM || leg.kind == Leg::STRIKE || leg.kind == Leg::PUSH ||
                              leg.kind == Leg::LEVER || leg.kind == Leg::FETCH || leg.kind == Leg::SAVE ||
                              leg.kind == Leg::RANK_UP;
    if (worksInPlace && here != leg.to && placeBefore_ == leg.to && w.houseInterior == interiorBefore_)
        return Walk(p.x < w.stageWidth / 2.0 ? -1 : +1);

    switch (leg.kind) {
        case Leg::WALK: return Walk(leg.value);
        case Leg::RUN: return Run(leg.value);
        case Leg::TRAVEL: return Run(+1);
        case Leg::PIPE: return TakePipe(leg.value);
        case Leg::DOOR: return UseDoor(leg.value);
        case Leg::SAVE: return StrikeSaveBlock(leg.value);
        case Leg::CONFIRM: return ConfirmAt(leg.value);
        case Leg::STRIKE: return StrikeSwitch(leg.value);
        case Leg::PUSH: return PushBlock(leg.value);
        case Leg::LEVER: return StrikeFromBelow(leg.value);
        case Leg::RANK_UP: return StrikeSuperBlock();
        case Leg::FETCH: return Fetch(leg.value);
        case Leg::TALK: return TalkTo(leg.value);
        case Leg::BUY:
        case Leg::BUY_CARD:
        case Leg::REST: break;   // taken above, at the counter
    }
    return 0;
}

bool RoadPilot::Arrived(const Leg& leg) {
    const GameWorld& w = gWorld;
    const Stage here{w.world, w.area};
    const bool there = here == leg.to;
    switch (leg.kind) {
        // A walk to the place it starts in is one whose scene brings the
        // party back: done once that scene has moved the story on.
        case Leg::WALK:
        case Leg::RUN: return there && (here != placeBefore_ || w.storyProgress != storyBefore_);
        case Leg::PIPE:
        case Leg::TRAVEL: return there;
        case Leg::DOOR: return there && (here != placeBefore_ || w.houseInterior != interiorBefore_);
        case Leg::SAVE: return SaveWritten();
        case Leg::CONFIRM: return there && w.storyProgress != storyBefore_;
        case Leg::STRIKE: {
            const size_t i = static_cast<size_t>(leg.value);
            return there && leg.value >= 0 && i < w.stageObjects.size() &&
                   w.stageObjects[i].type != OBJECT_PUSH_SWITCH;
        }
        case Leg::PUSH: {
            const StageObject* block = ObjectAt(leg.value);
            return there && pushDir_ != 0 && block && std::fabs(block->x - blockFrom_) >= 2 * block->halfWidth;
        }
        // The object's screen is a notice that waits for a key: a field
        // enemy met under it holds the field too, with no key to wait for.
        case Leg::LEVER: return there && struck_ && screenSeen_ && windowAnswered_;
        // The list left, a partner taken or backed out of, and the field
        // running again.
        case Leg::RANK_UP: return there && (rankUpSkipped_ || (listSeen_ && !heldField_));
        case Leg::FETCH:
            return there && leg.value >= 0 && leg.value < ITEM_FLAG_COUNT && w.itemTakenFlags[leg.value] != 0;
        // The counter is left once the field runs again after its pages: a
        // key the pilot took as heard too soon must not open the talk anew.
        case Leg::BUY:
        case Leg::BUY_CARD:
        case Leg::REST:
            return counterSkipped_ ||
                   (talked_ && !heldField_ && (counterKey_ >= counterKeys_.size() || screenSeen_));
        // The talk and all that follows it (a battle, its pages) hold the
        // field: done when it runs again.
        case Leg::TALK: return there && talked_ && screenSeen_ && !heldField_;
    }
    return false;
}

// A full jump: A pressed anew on the ground, then held while rising.
uint32_t RoadPilot::Jump(uint32_t pad) {
    const PlayerState& p = gPlayerState;
    if (jumping_) {
        if (p.vy < 0) return pad | A;   // rising (the ground flag lags a frame)
        if (!gWorld.airborne && p.vy >= 0 && ++jumpRest_ > 2) jumping_ = false;
        return pad;
    }
    if (!gWorld.airborne && !(pad_ & A)) {
        jumping_ = true;
        jumpRest_ = 0;
        return pad | A;
    }
    return pad;
}

uint32_t RoadPilot::Walk(int dir) {
    const PlayerState& p = gPlayerState;
    const uint32_t pad = dir > 0 ? PAD_RIGHT : PAD_LEFT;
    // Held against a step or a pipe: jump over it.  Not next to a chest, a
    // signboard or the black box, where A acts on the object instead: the
    // player starting off from one, just opened, would open it again.
    if (!gWorld.airborne && std::fabs(p.vx) < 0.5 && legFrames_ > START_FRAMES) ++blocked_;
    else blocked_ = 0;
    if (jumping_ || (blocked_ > 3 && !NextToObjectWithAction())) return Jump(pad);
    return pad;
}

namespace {

bool FloorAt(double x, double feet, int below, int above) {
    for (int dy = -above; dy <= below; ++dy)
        if (gCollider.IsSolidAt(static_cast<float>(x), static_cast<float>(feet + dy))) return true;
    return false;
}

// On the ground at the end of the floor, where the floor goes on at about
// the same height within a running jump.
bool GapToJump(int dir) {
    const PlayerState& p = gPlayerState;
    const double feet = p.y + FeetBelowCentre();
    if (FloorAt(p.x + dir * GAP_PROBE, feet, 8, 2)) return false;
    for (int d = GAP_PROBE + 4; d <= GAP_REACH; d += 4)
        if (FloorAt(p.x + dir * d, feet, 12, 12)) return true;
    return false;
}

}  // namespace

// A double tap of the direction starts the run, tried whenever the player
// walks at full speed without running (so never in paper mode, which is
// slower): let go, press, let go, press and hold.
uint32_t RoadPilot::Run(int dir) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    const uint32_t pad = dir > 0 ? PAD_RIGHT : PAD_LEFT;
    const bool walking = !w.airborne && !jumping_ && std::fabs(p.vx) >= WALK_TOP_SPEED - 0.1;
    if (w.dashing) runTaps_ = 0;
    else if (runTaps_ == 0 && walking) runTaps_ = 1;
    else if (runTaps_ > 0) ++runTaps_;
    if (runTaps_ > RUN_TAP_STEPS) runTaps_ = 0;   // no run: tried again at full speed
    if (runTaps_ > 0 && runTaps_ < RUN_TAP_STEPS) return runTaps_ % 2 == 0 ? pad : 0;
    if (!w.airborne && !jumping_ && GapToJump(dir)) return Jump(pad);
    return Walk(dir);
}

// Toward x, slowing down as it comes near.
uint32_t RoadPilot::StandBy(double x) {
    const PlayerState& p = gPlayerState;
    const double want = std::clamp((x - p.x) / 6, -4.0, 4.0);
    if (p.vx < want - 0.3) return PAD_RIGHT;
    if (p.vx > want + 0.3) return PAD_LEFT;
    return 0;
}

// Onto the pipe's top, then down.
uint32_t RoadPilot::TakePipe(int index) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (index < 0 || static_cast<size_t>(index) >= w.stageObjects.size()) return 0;
    const StageObject& o = w.stageObjects[static_cast<size_t>(index)];
    const double dx = o.x - p.x;
    const double top = o.y - o.halfHeight;
    const double feet = p.y + FeetBelowCentre();
    if (!w.airborne && std::fabs(dx) < 20 && std::fabs(feet - top) <= 8) {
        ++downPresses_;
        return (downPresses_ & 1) ? PAD_DOWN : 0;
    }
    // Steer: toward the pipe, slowing down as it comes near.
    const double want = std::clamp(dx / 6, -4.0, 4.0);
    uint32_t pad = 0;
    if (p.vx < want - 0.3) pad = PAD_RIGHT;
    else if (p.vx > want + 0.3) pad = PAD_LEFT;
    const bool below = feet > top + 8;
    if (std::fabs(dx) >= 90) {
        // On the way: jump over what blocks it (another pipe, a step).
        pad = Toward(dx);
        if (!w.airborne && std::fabs(p.vx) < 0.5 && legFrames_ > START_FRAMES) ++blocked_;
        else blocked_ = 0;
        return jumping_ || blocked_ > 3 ? Jump(pad) : pad;
    }
    if (jumping_ || (below && !w.airborne)) return Jump(pad);
    return pad;
}

uint32_t RoadPilot::UseDoor(int index) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (index < 0 || static_cast<size_t>(index) >= w.stageObjects.size()) return 0;
    const double x = w.stageObjects[static_cast<size_t>(index)].x;
    if (std::fabs(x - p.x) < 15 && std::fabs(p.vx) < 0.3 && !w.airborne) {
        // The house services may not open the hut yet: after a few
        // presses the test opens it as going in would.
        if (++upPresses_ > 8) needsHut_ = true;
        return (upPresses_ & 1) ? PAD_UP : 0;
    }
    return StandBy(x);
}

namespace {
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

// The file is read as the leg begins and then once a frame: the prompt
// writes it inside one field frame, and the notice after it waits for a key.
bool RoadPilot::SaveWritten() {
    const std::string now = FileText(ResolveGamePath(SaveFileName(gWorld.saveSlot).c_str()));
    if (!saveLegBegun_) {
        saveLegBegun_ = true;
        fileBefore_ = now;
        return false;
    }
    return !now.empty() && now != fileBefore_;
}

// Beside the object, at rest on the ground, then A anew every other frame.
uint32_t RoadPilot::ConfirmAt(int index) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (Stage{w.world, w.area} != legs_[leg_].to) return 0;
    if (index < 0 || static_cast<size_t>(index) >= w.stageObjects.size()) return 0;
    const double x = w.stageObjects[static_cast<size_t>(index)].x;
    if (std::fabs(x - p.x) < 10 && std::fabs(p.vx) < 0.3 && !w.airborne) return (pad_ & A) ? 0 : A;
    // An object may stand at an edge's reach: the player comes to rest on
    // the near side of it, at a pace he can brake from in time.
    const double near = x - (x > p.x ? CONFIRM_STAND_OFF : -CONFIRM_STAND_OFF);
    if (std::fabs(x - p.x) >= 90 || jumping_) return Steer(x - p.x);
    return BrakeTo(near);
}

// Toward x at no more than the speed the walk's brake stops from within
// what is left (a brake takes the walk's acceleration off every frame).
uint32_t RoadPilot::BrakeTo(double x) {
    const PlayerState& p = gPlayerState;
    const double dx = x - p.x;
    const double reach = std::sqrt(2 * WALK_ACCELERATION * std::max(0.0, std::fabs(dx) - 1));
    const double want = std::copysign(std::min(WALK_TOP_SPEED, reach), dx);
    if (p.vx < want - 0.3) return PAD_RIGHT;
    if (p.vx > want + 0.3) return PAD_LEFT;
    return 0;
}

// Toward a point `dx` away: while it is still far, at full pace and over
// what blocks the way (a pipe, a step); near, slowing down to stand there.
uint32_t RoadPilot::Steer(double dx) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    constexpr double FAR = 90;
    if (jumping_ || std::fabs(dx) >= FAR) {
        const uint32_t pad = Toward(dx);
        if (!w.airborne && std::fabs(p.vx) < 0.5 && legFrames_ > START_FRAMES) ++blocked_;
        else blocked_ = 0;
        return jumping_ || blocked_ > 3 ? Jump(pad) : pad;
    }
    return StandBy(p.x + dx);
}

// Up to the block's height beside it (jumping up what blocks the way),
// walked into its near side facing it, C pressed anew to take hold (Dakka's
// ability), then held with the way on.  The ability reaches a block whose
// side is within 2 px of the player's front, 14 px from his centre, which
// is where the standing player's box meets it: walking on against the
// block brings him there.
uint32_t RoadPilot::PushBlock(int index) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (Stage{w.world, w.area} != legs_[leg_].to) return 0;
    const StageObject* block = ObjectAt(index);
    if (!block) return 0;
    const uint32_t C = static_cast<uint32_t>(gConfig.buttonC);
    // The block is taken as it stands once the field runs (a title card
    // between two stages shows the next stage's objects before their scene).
    if (pushDir_ == 0 && heldField_) return 0;
    if (pushDir_ == 0) {
        pushDir_ = p.x < block->x ? 1 : -1;
        blockFrom_ = block->x;
    }
    const uint32_t on = pushDir_ > 0 ? PAD_RIGHT : PAD_LEFT;
    if (w.pushedBlock == index + 1) return on | C;
    // dx: how far the player still has to go toward where the ability
    // puts him as it takes hold.
    constexpr double FRONT = 14, REACH = 2;
    const double standX = block->x - pushDir_ * (block->halfWidth + FRONT);
    const double dx = (standX - p.x) * pushDir_;
    const bool level = std::fabs(block->y - p.y) < block->halfWidth;
    if (!level || jumping_) {
        if (!w.airborne && std::fabs(p.vx) < 0.5 && legFrames_ > START_FRAMES) ++blocked_;
        else blocked_ = 0;
        return jumping_ || blocked_ > 3 ? Jump(on) : on;
    }
    if (w.airborne) return 0;
    const bool facing = w.facing == (pushDir_ > 0 ? FACING_RIGHT : FACING_LEFT);
    if (std::fabs(dx) <= REACH && facing && std::fabs(p.vx) < 0.5) return (pad_ & C) ? 0 : C;
    if (dx < -REACH) return pushDir_ > 0 ? PAD_LEFT : PAD_RIGHT;
    return on;
}

// Under the object, at rest, then a full jump into it; again while no
// screen has held the field since the jump began.
uint32_t RoadPilot::StrikeFromBelow(int index) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (Stage{w.world, w.area} != legs_[leg_].to) return 0;
    const StageObject* o = ObjectAt(index);
    if (!o) return 0;
    const double dx = o->x - p.x;
    constexpr double UNDER = 6;
    if (std::fabs(dx) < UNDER && jumping_) return Jump(0);
    if (std::fabs(dx) < UNDER && std::fabs(p.vx) < 0.3 && !w.airborne && !heldField_) {
        struck_ = true;
        screenSeen_ = false;
        windowAnswered_ = false;
        return Jump(0);
    }
    return Steer(dx);
}

namespace {

// The stage's first super block that still shows as fresh, -1 with none.
int FreshSuperBlock() {
    const std::vector<StageObject>& objects = gWorld.stageObjects;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].type == OBJECT_SUPER_BLOCK) return static_cast<int>(i);
    return -1;
}

}  // namespace

// The block is looked for once the field runs in the leg's stage; its
// pages are answered as any waiting window is.
uint32_t RoadPilot::StrikeSuperBlock() {
    const GameWorld& w = gWorld;
    if (Stage{w.world, w.area} != legs_[leg_].to) return 0;
    if (superBlock_ < 0) {
        if (heldField_) return 0;
        superBlock_ = FreshSuperBlock();
        if (superBlock_ < 0) {
            rankUpSkipped_ = true;
            return 0;
        }
    }
    return StrikeFromBelow(superBlock_);
}

// One key at a time, each pressed anew (the pad let go the frame before:
// the A that closed the last page may still be held as the list opens) and
// once the list has drawn the cursor after the last one (the list draws
// before it reads the frame's key): down or up to the partner's row, then
// A.  A cursor that moved against its key wrapped
// past the last row, so the list has no row for the partner; a list still
// up after the A refused the row.  Either way B backs out.
uint32_t RoadPilot::AtPartyList(int partner) {
    listSeen_ = true;
    if (pad_ != 0 || gShown.listFlip <= listKeyFlip_) return 0;
    const uint32_t buttonA = static_cast<uint32_t>(gConfig.buttonA);
    const uint32_t buttonB = static_cast<uint32_t>(gConfig.buttonB);
    const int row = gShown.listRow;
    const bool wrapped = (listKey_ == PAD_DOWN && row < rowBeforeKey_) || (listKey_ == PAD_UP && row > rowBeforeKey_);
    uint32_t key = row < partner ? PAD_DOWN : row > partner ? PAD_UP : buttonA;
    if (wrapped || listKey_ == buttonA || listKey_ == buttonB) key = buttonB;
    listKey_ = key;
    rowBeforeKey_ = row;
    listKeyFlip_ = GetFlipCount();
    return key;
}

// To the lying item that sets item flag `flag`; touching it takes it.
uint32_t RoadPilot::Fetch(int flag) {
    const GameWorld& w = gWorld;
    if (Stage{w.world, w.area} != legs_[leg_].to) return 0;
    for (const LyingItem& item : w.lyingItems)
        if (item.flagIndex == flag) return Steer(item.x - gPlayerState.x);
    return 0;
}

// Beside the switch on the side the player comes from, at rest, facing it,
// then a hammer swing every so often until it is pressed.
uint32_t RoadPilot::StrikeSwitch(int index) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (Stage{w.world, w.area} != legs_[leg_].to) return 0;
    if (index < 0 || static_cast<size_t>(index) >= w.stageObjects.size()) return 0;
    const StageObject& o = w.stageObjects[static_cast<size_t>(index)];
    const int side = p.x < o.x ? -1 : 1;
    const double x = o.x + side * (o.halfWidth + SWING_STAND_OFF);
    const Facing toward = side < 0 ? FACING_RIGHT : FACING_LEFT;
    if (std::fabs(x - p.x) < 15 && std::fabs(p.vx) < 0.5 && !w.airborne) {
        if (w.facing != toward) return side < 0 ? PAD_RIGHT : PAD_LEFT;
        return legFrames_ % SWING_EVERY == 0 ? static_cast<uint32_t>(gConfig.buttonB) : 0u;
    }
    return StandBy(x);
}

// Under the block, at rest, then a full jump into it; the prompt that
// follows freezes the field, and the frozen field's A answers "はい".
uint32_t RoadPilot::StrikeSaveBlock(int index) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (Stage{w.world, w.area} != legs_[leg_].to) return 0;
    if (index < 0 || static_cast<size_t>(index) >= w.stageObjects.size()) return 0;
    const double dx = w.stageObjects[static_cast<size_t>(index)].x - p.x;
    // Far off, at a run (its jumps keep their direction); near, slowing
    // down to stand under it.
    if (std::fabs(dx) > RUN_TO_BLOCK) return Run(dx > 0 ? 1 : -1);
    if (jumping_ || (std::fabs(dx) < 6 && std::fabs(p.vx) < 0.3 && !w.airborne)) return Jump(0);
    return StandBy(p.x + dx);
}

namespace {

// A key no screen answered with its sound in this long is taken as heard.
constexpr int KEY_WAIT_FRAMES = 90;
// Well within a keeper's reach (an eighth of the picture's width and 14 px).
constexpr double KEEPER_STAND_OFF = 10;

// How near villager `i` the player must stand for A to talk to it: its
// reach as the field measures it (by the width of its picture), less a
// little.
double TalkReach(size_t i) {
    int width = 0, height = 0;
    if (i < gView.npcFrames.size()) GetImageSize(FirstPicture(gView.npcFrames[i]), &width, &height);
    return width / 8.0 + 14 - 2;
}

// The counter's screens sound one of these as they take a key.
bool KeyHeard() {
    bool heard = false;
    for (int sound : {gSoundBank.confirmSound, gSoundBank.cursorSound, gSoundBank.cancelSound}) {
        if (!IsSoundPlaying(sound)) continue;
        heard = true;
        StopSoundHandle(sound);
    }
    return heard;
}

}  // namespace

// The keys as a player presses them through the keeper's pages, chosen as
// the talk begins.  The shop: the greeting and the question, then for each
// purchase the menu's first row, the shop's question, the item (down the
// list to its row), its price asked and answered yes, the thanks and the
// next question; at last the menu's last row ("なんでもない", up from the
// first).  The inn: the greeting, yes, the night, the morning and the
// farewell.
//
// What is bought, keeping `value` coins back, while the bag has room: a
// spirit item while the bag holds none, then middle heals while the coins
// pay for them, else small heals.
//
// The card service, the menu's second row: its question, the card (down
// the list to its row), its price asked and answered yes, the thanks and
// the next question; then up twice from the second row to the last.
std::vector<uint32_t> RoadPilot::CounterKeys(const Leg& leg) const {
    const PlayerState& p = gPlayerState;
    if (leg.kind == Leg::REST) return {A, A, A, A, A};
    if (leg.kind == Leg::BUY_CARD) return CardCounterKeys(leg.value);
    // The shop's list, in its order.
    constexpr int SMALL_ROW = 0, MIDDLE_ROW = 1, SPIRIT_ROW = 2;
    std::vector<uint32_t> keys = {A, A};
    int coins = p.coins;
    size_t room = static_cast<size_t>(BAG_CAPACITY) - std::min(p.bag.size(), static_cast<size_t>(BAG_CAPACITY));
    bool spiritHeld = std::any_of(p.bag.begin(), p.bag.end(), [](const ItemRecord& i) { return i.id == ITEM_SPIRIT; });
    // The shop's own prices, as each purchase raises the next: the counts
    // are raised here only to read them, and put back.
    std::array<uint8_t, ITEM_ID_SLOTS> bought{};
    std::copy(std::begin(gWorld.itemBuyCount), std::end(gWorld.itemBuyCount), bought.begin());
    const auto buy = [&](int itemId, int row) {
        const int price = ShopItemPrice(itemId);
        if (coins - price < leg.value) return false;
        coins -= price;
        uint8_t& count = gWorld.itemBuyCount[itemId];
        if (count < UINT8_MAX) ++count;
        keys.push_back(A);
        keys.push_back(A);
        for (int r = 0; r < row; ++r) keys.push_back(PAD_DOWN);
        for (int k = 0; k < 5; ++k) keys.push_back(A);
        --room;
        return true;
    };
    if (room > 0 && !spiritHeld) spiritHeld = buy(ITEM_SPIRIT, SPIRIT_ROW);
    while (room > 0 && (buy(ITEM_MIDDLE_HEAL, MIDDLE_ROW) || buy(ITEM_SMALL_HEAL, SMALL_ROW))) {
    }
    std::copy(bought.begin(), bought.end(), std::begin(gWorld.itemBuyCount));
    keys.push_back(PAD_UP);
    keys.push_back(A);
    return keys;
}

std::vector<uint32_t> RoadPilot::CardCounterKeys(int card) {
    std::vector<uint32_t> keys = {A, A, PAD_DOWN, A, A};
    const int row = CardRow(card);
    for (int r = 0; r < row; ++r) keys.push_back(PAD_DOWN);
    for (int k = 0; k < 5; ++k) keys.push_back(A);
    keys.insert(keys.end(), {PAD_UP, PAD_UP, A});
    return keys;
}

int RoadPilot::CardRow(int card) {
    const std::vector<int> stock = CardShopStock(gPlayerState, gWorld.storyProgress);
    const auto found = std::find(stock.begin(), stock.end(), card);
    return found == stock.end() ? -1 : static_cast<int>(found - stock.begin());
}

bool RoadPilot::CounterWanted(const Leg& leg) {
    const PlayerState& p = gPlayerState;
    switch (leg.kind) {
        case Leg::BUY: return true;
        case Leg::BUY_CARD: return CardRow(leg.value) >= 0 && p.coins >= CardPrice(leg.value);
        default: return p.coins >= INN_PRICE && (p.hp < p.maxHp || p.spiritPower < p.maxSpiritPower);
    }
}

uint32_t RoadPilot::AtCounter(const Leg& leg) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (!talked_) {
        if (!CounterWanted(leg) || w.npcs.empty()) {
            counterSkipped_ = true;
            return 0;
        }
        // Within the keeper's reach on the ground: A.
        const double dx = w.npcs[0].x - p.x;
        if (std::fabs(dx) < TalkReach(0) && !w.airborne) {
            if (pad_ & A) return 0;
            talked_ = true;
            counterKeys_ = CounterKeys(leg);
            counterKey_ = 0;
            keyFrames_ = 0;
            screenSeen_ = false;
            KeyHeard();
            return A;
        }
        return StandBy(w.npcs[0].x + (dx > 0 ? -KEEPER_STAND_OFF : KEEPER_STAND_OFF));
    }
    // A page still waiting once the keys are given (a key taken as heard
    // while the night or a fade held the counter): A, as a player would.
    if (counterKey_ >= counterKeys_.size()) return heldField_ && ++keyFrames_ % 2 == 0 ? A : 0u;
    if (!heldField_ && counterKey_ == 0 && keyFrames_ < 2) {
        ++keyFrames_;
        return 0;
    }
    if (KeyHeard() || ++keyFrames_ > KEY_WAIT_FRAMES) {
        ++counterKey_;
        keyFrames_ = 0;
        return 0;
    }
    return keyFrames_ % 2 == 0 ? counterKeys_[counterKey_] : 0u;
}

// A there on the ground opens the talk.  A press the field did not take
// (no talk opened within a few of its frames) is pressed again.
uint32_t RoadPilot::TalkTo(int index) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    constexpr int TALK_OPENS_WITHIN = 10;
    if (talked_) {
        if (screenSeen_ || heldField_ || ++talkFrames_ <= TALK_OPENS_WITHIN) return 0;
        talked_ = false;
    }
    const size_t i = static_cast<size_t>(index);
    if (index < 0 || i >= w.npcs.size()) return 0;
    const double dx = w.npcs[i].x - p.x;
    if (std::fabs(dx) < TalkReach(i) && !w.airborne && std::fabs(p.vx) < 0.5) {
        if (pad_ & A) return 0;
        talked_ = true;
        talkFrames_ = 0;
        screenSeen_ = false;
        return A;
    }
    return StandBy(w.npcs[i].x + (dx > 0 ? -KEEPER_STAND_OFF : KEEPER_STAND_OFF));
}

namespace {

// A player goes out of the way to a heal block once a fifth of the HP or
// half the spirit is gone, and to an item or badge block or an item lying
// about, if it lies this near.
constexpr double ERRAND_REACH = 500;
// A block standing over ground about as high as the player's, within a
// jump of it (on stairs the ground under the block lies higher or lower);
// a lying item about as high as the player's feet, or a step down.
constexpr double BLOCK_BELOW = 260, BLOCK_ABOVE = 40;
constexpr double LYING_ABOVE = 120, LYING_BELOW = 200;
constexpr int ERRAND_FRAMES = 400;
// Nothing near an edge is gone to: the way there could lead off the stage.
constexpr double EDGE_KEEP_OFF = EXIT_EDGE_REACH + 40;

bool WantsHealing() {
    const PlayerState& p = gPlayerState;
    return p.hp * 5 < p.maxHp * 4 || p.spiritPower * 2 < p.maxSpiritPower;
}

bool BagHasRoom() { return gPlayerState.bag.size() < static_cast<size_t>(BAG_CAPACITY); }

bool AwayFromEdges(double x) { return x > EDGE_KEEP_OFF && x < gWorld.stageWidth - EDGE_KEEP_OFF; }

// A block worth a jump: a heal block while healing is wanted, an item block
// while the bag has room, a badge block.
bool BlockWanted(const StageObject& o) {
    switch (o.type) {
        case OBJECT_HEAL_BLOCK: return WantsHealing();
        case OBJECT_ITEM_BLOCK: return BagHasRoom();
        case OBJECT_BADGE_BLOCK: return true;
        default: return false;
    }
}

// Spirit items the bag is let hold from the road: two see a long boss
// battle through, and a third would take the room of a heal the next shop
// could fill.
constexpr int SPIRIT_ITEMS_KEPT = 2;

int SpiritItemsHeld() {
    const std::vector<ItemRecord>& bag = gPlayerState.bag;
    return static_cast<int>(std::count_if(bag.begin(), bag.end(), [](const ItemRecord& i) { return i.id == ITEM_SPIRIT; }));
}

// A lying item worth the way: a bag item while the bag has room (a spirit
// item only while it holds fewer than it keeps), anything else always.
bool ItemWanted(const LyingItem& item) {
    if (item.kind != LYING_BAG_ITEM) return true;
    return BagHasRoom() && (item.id != ITEM_SPIRIT || SpiritItemsHeld() < SPIRIT_ITEMS_KEPT);
}

}  // namespace

// The errand under way, kept until it is done, given up (too long, or the
// thing is gone) or the stage changes; then the next one near the road.
bool RoadPilot::ErrandToRun() {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    const Stage here{w.world, w.area};
    if (!(here == errandStage_)) {
        errandStage_ = here;
        blocksSkipped_.clear();
        itemsSkipped_.clear();
        errand_ = Errand{};
    }
    if (errand_.kind == Errand::BLOCK) {
        const StageObject* o = ObjectAt(errand_.index);
        const bool done = !o || !BlockWanted(*o);
        if (done) errand_ = Errand{};
        else if (++errand_.frames > ERRAND_FRAMES) GiveUpErrand();
        if (errand_.kind != Errand::NONE) return true;
    }
    if (errand_.kind == Errand::ITEM) {
        const LyingItem* item = FindLyingItem(errand_.flag, errand_.index);
        if (!item) errand_ = Errand{};
        else if (++errand_.frames > ERRAND_FRAMES) GiveUpErrand();
        if (errand_.kind != Errand::NONE) return true;
    }
    if (heldField_ || w.houseInterior != 0 || w.airborne || w.pushedBlock != 0) return false;
    for (size_t i = 0; i < w.stageObjects.size(); ++i) {
        const StageObject& o = w.stageObjects[i];
        const int index = static_cast<int>(i);
        if (!BlockWanted(o) || !AwayFromEdges(o.x) ||
            std::find(blocksSkipped_.begin(), blocksSkipped_.end(), index) != blocksSkipped_.end())
            continue;
        if (std::fabs(o.x - p.x) > ERRAND_REACH || o.y > p.y + BLOCK_ABOVE || p.y - o.y > BLOCK_BELOW) continue;
        errand_ = Errand{Errand::BLOCK, index, 0, 0};
        return true;
    }
    for (const LyingItem& item : w.lyingItems) {
        if (!ItemWanted(item) || !AwayFromEdges(item.x) ||
            std::find(itemsSkipped_.begin(), itemsSkipped_.end(), item.flagIndex * 100 + item.id) != itemsSkipped_.end())
            continue;
        if (std::fabs(item.x - p.x) > ERRAND_REACH || p.y - item.y > LYING_ABOVE || item.y - p.y > LYING_BELOW) continue;
        errand_ = Errand{Errand::ITEM, item.id, item.flagIndex, 0};
        return true;
    }
    return false;
}

void RoadPilot::GiveUpErrand() {
    if (errand_.kind == Errand::BLOCK) blocksSkipped_.push_back(errand_.index);
    if (errand_.kind == Errand::ITEM) itemsSkipped_.push_back(errand_.flag * 100 + errand_.index);
    errand_ = Errand{};
    still_ = 0;
}

const LyingItem* RoadPilot::FindLyingItem(int flag, int id) const {
    for (const LyingItem& item : gWorld.lyingItems)
        if (item.flagIndex == flag && item.id == id) return &item;
    return nullptr;
}

uint32_t RoadPilot::RunErrand() {
    if (errand_.kind == Errand::BLOCK) return StrikeBlock(errand_.index);
    const LyingItem* item = FindLyingItem(errand_.flag, errand_.index);
    return item ? Steer(item->x - gPlayerState.x) : 0u;
}

// Under the block, at rest, then a full jump into it.
uint32_t RoadPilot::StrikeBlock(int index) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    const StageObject* o = ObjectAt(index);
    if (!o) return 0;
    const double dx = o->x - p.x;
    constexpr double UNDER = 6;
    if (std::fabs(dx) < UNDER && jumping_) return Jump(0);
    if (std::fabs(dx) < UNDER && std::fabs(p.vx) < 0.3 && !w.airborne && !heldField_) return Jump(0);
    return Steer(dx);
}

#include "harness/road_pilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

#include "field/field_frame.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"

namespace {

constexpr uint32_t A = 16;
constexpr int LEG_FRAMES = 2400;
constexpr int STILL_FRAMES = 40;   // a window waits for its key

uint32_t Toward(double dx) { return dx > 0 ? PAD_RIGHT : PAD_LEFT; }

double FeetBelowCentre() {
    int width = 0, height = 0;
    GetImageSize(FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]), &width, &height);
    return height / 2.0;
}

const StageObject* ObjectAt(int index) {
    const std::vector<StageObject>& objects = gWorld.stageObjects;
    return index >= 0 && static_cast<size_t>(index) < objects.size() ? &objects[static_cast<size_t>(index)] : nullptr;
}

// The square's right edge asks where to go instead of leading anywhere.
bool TravelMenuUp() {
    const GameWorld& w = gWorld;
    constexpr int EDGE = 20;
    return w.IsAt(PLACE_VILLAGE_SQUARE) && gPlayerState.x > w.stageWidth - EDGE;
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
        storyBefore_ = w.storyProgress;
        interiorBefore_ = w.houseInterior;
        startStage_ = here;
        leftStart_ = false;
        menuPresses_ = 0;
        pushDir_ = 0;
        struck_ = false;
    }
    if (!(here == startStage_)) leftStart_ = true;
    if (Arrived(leg)) {
        ++leg_;
        legBegun_ = false;
        saveLegBegun_ = false;
        legFrames_ = 0;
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
    // The menu reads its keys from the frame after the field frame that
    // opened it; the keys of that frame were the field's.
    if (leg.kind == Leg::WALK && leg.value > 0 && TravelMenuUp()) return heldField_ ? ChooseTravelRow(leg.to) : 0;

    // A window that waits for a key shows as a frozen field (a block leant
    // on stands still too, and must not be let go).
    if (p.x == lastX_ && p.y == lastY_ && w.pushedBlock == 0) ++still_;
    else still_ = 0;
    lastX_ = p.x;
    lastY_ = p.y;
    if (still_ > STILL_FRAMES) return (still_ & 1) ? A : 0;

    switch (leg.kind) {
        case Leg::WALK: return Walk(leg.value);
        case Leg::PIPE: return TakePipe(leg.value);
        case Leg::DOOR: return UseDoor(leg.value);
        case Leg::SAVE: return StrikeSaveBlock(leg.value);
        case Leg::CONFIRM: return ConfirmAt(leg.value);
        case Leg::PUSH: return PushBlock(leg.value);
        case Leg::STRIKE: return StrikeFromBelow(leg.value);
        case Leg::FETCH: return Fetch(leg.value);
    }
    return 0;
}

bool RoadPilot::Arrived(const Leg& leg) {
    const GameWorld& w = gWorld;
    const bool there = Stage{w.world, w.area} == leg.to;
    switch (leg.kind) {
        case Leg::WALK: return there && (leftStart_ || w.storyProgress != storyBefore_);
        case Leg::PIPE: return there;
        case Leg::DOOR: return there && w.houseInterior != interiorBefore_;
        case Leg::SAVE: return SaveWritten();
        case Leg::CONFIRM: return there && w.storyProgress != storyBefore_;
        case Leg::PUSH: {
            const StageObject* block = ObjectAt(leg.value);
            return there && pushDir_ != 0 && block && std::fabs(block->x - blockFrom_) >= 2 * block->halfWidth;
        }
        case Leg::STRIKE: return there && struck_ && screenSeen_;
        case Leg::FETCH:
            return there && leg.value >= 0 && leg.value < ITEM_FLAG_COUNT && w.itemTakenFlags[leg.value] != 0;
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

namespace {

// A gap in the ground just ahead with its far side at about the same
// height, near enough to jump to.  A drop with nothing across is walked
// off, as the road may lead down.
bool GapAhead(int dir) {
    constexpr int LOOK_AHEAD = 24, DROP = 48, FAR_SIDE = 180, SIDE_HEIGHT = 24;
    const CollisionGrid& g = gWorld.grid;
    const PlayerState& p = gPlayerState;
    const int feet = static_cast<int>(p.y + FeetBelowCentre());
    const auto solid = [&g](int x, int y) { return g.Contains(x, y) && g.At(x, y) != 0; };
    const auto groundAt = [&](int x) {
        for (int y = feet - SIDE_HEIGHT; y <= feet + SIDE_HEIGHT; ++y)
            if (solid(x, y)) return true;
        return false;
    };
    const int ahead = static_cast<int>(p.x) + dir * LOOK_AHEAD;
    if (!g.Contains(ahead, feet)) return false;
    for (int y = feet + 1; y <= feet + DROP; ++y)
        if (solid(ahead, y)) return false;
    for (int d = LOOK_AHEAD; d <= FAR_SIDE; d += 4)
        if (groundAt(static_cast<int>(p.x) + dir * d)) return true;
    return false;
}

}  // namespace

uint32_t RoadPilot::Walk(int dir) {
    const PlayerState& p = gPlayerState;
    const uint32_t pad = dir > 0 ? PAD_RIGHT : PAD_LEFT;
    // Held against a step or a pipe: jump over it; at a gap, across it.
    if (!gWorld.airborne && std::fabs(p.vx) < 0.5) ++blocked_;
    else blocked_ = 0;
    if (jumping_ || blocked_ > 3 || (!gWorld.airborne && GapAhead(dir))) return Jump(pad);
    return pad;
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
        if (!w.airborne && std::fabs(p.vx) < 0.5) ++blocked_;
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
    const double dx = w.stageObjects[static_cast<size_t>(index)].x - p.x;
    if (std::fabs(dx) < 15 && std::fabs(p.vx) < 0.3 && !w.airborne) {
        // The house services may not open the hut yet: after a few
        // presses the test opens it as going in would.
        if (++upPresses_ > 8) needsHut_ = true;
        return (upPresses_ & 1) ? PAD_UP : 0;
    }
    const double want = std::clamp(dx / 6, -4.0, 4.0);
    if (p.vx < want - 0.3) return PAD_RIGHT;
    if (p.vx > want + 0.3) return PAD_LEFT;
    return 0;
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
    const StageObject* o = ObjectAt(index);
    if (!o) return 0;
    const double dx = o->x - p.x;
    if (std::fabs(dx) < 10 && std::fabs(p.vx) < 0.3 && !w.airborne) return (pad_ & A) ? 0 : A;
    return Steer(dx, true);
}

// Toward a point `dx` away, slowing down as it comes near; while it is
// still far, at full pace and over what blocks the way (a pipe, a step).
uint32_t RoadPilot::Steer(double dx, bool jumpOverBlocks) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    constexpr double FAR = 90;
    if (jumpOverBlocks && (jumping_ || std::fabs(dx) >= FAR)) {
        const uint32_t pad = Toward(dx);
        if (!w.airborne && std::fabs(p.vx) < 0.5) ++blocked_;
        else blocked_ = 0;
        return jumping_ || blocked_ > 3 ? Jump(pad) : pad;
    }
    const double want = std::clamp(dx / 6, -4.0, 4.0);
    if (p.vx < want - 0.3) return PAD_RIGHT;
    if (p.vx > want + 0.3) return PAD_LEFT;
    return 0;
}

// Up to the block's height beside it (jumping up what blocks the way),
// against its near side facing it, C pressed anew to take hold (Dakka's
// ability), then held with the way on.  The ability reaches a block whose
// side is within 2 px of the player's front, 14 px from his centre; the
// standing player's box keeps him further off than that (the generated
// pictures are 64 px wide, a quarter of that each side), so he turns flat
// (R held) and creeps the last pixel in.
uint32_t RoadPilot::PushBlock(int index) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (Stage{w.world, w.area} != legs_[leg_].to) return 0;
    const StageObject* block = ObjectAt(index);
    if (!block) return 0;
    const uint32_t C = static_cast<uint32_t>(gConfig.buttonC), R = static_cast<uint32_t>(gConfig.buttonR);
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
    // puts him as it takes hold; within a pixel of it is within its reach.
    constexpr double FRONT = 14, NEAR_ENOUGH = 1, CREEP_FROM = 8;
    const double standX = block->x - pushDir_ * (block->halfWidth + FRONT);
    const double dx = (standX - p.x) * pushDir_;
    const bool level = std::fabs(block->y - p.y) < block->halfWidth;
    if (!level || jumping_) {
        if (!w.airborne && std::fabs(p.vx) < 0.5) ++blocked_;
        else blocked_ = 0;
        return jumping_ || blocked_ > 3 ? Jump(on) : on;
    }
    if (w.airborne) return 0;
    const bool facing = w.facing == (pushDir_ > 0 ? FACING_RIGHT : FACING_LEFT);
    if (std::fabs(dx) <= NEAR_ENOUGH && facing) return (pad_ & C) ? R : C | R;
    if (dx > CREEP_FROM) return on;
    if (!p.paperMode) return R;
    // Flat: a single step at a time from rest, back again past the place.
    const uint32_t back = pushDir_ > 0 ? PAD_LEFT : PAD_RIGHT;
    const uint32_t step = dx > 0 ? on : back;
    return p.vx == 0 && !(pad_ & (PAD_LEFT | PAD_RIGHT)) ? step | R : R;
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
        return Jump(0);
    }
    return Steer(dx, true);
}

// To the lying item that sets item flag `flag`; touching it takes it.
uint32_t RoadPilot::Fetch(int flag) {
    const GameWorld& w = gWorld;
    if (Stage{w.world, w.area} != legs_[leg_].to) return 0;
    for (const LyingItem& item : w.lyingItems)
        if (item.flagIndex == flag) return Steer(item.x - gPlayerState.x, true);
    return 0;
}

// Down once for each row above the wanted one, then A, each pressed anew.
uint32_t RoadPilot::ChooseTravelRow(const Stage& to) {
    const int row = to.world - WORLD_FOREST;
    const int press = menuPresses_++;
    if (press % 2 == 1) return 0;
    return press / 2 < row ? PAD_DOWN : A;
}

// Under the block, at rest, then a full jump into it; the prompt that
// follows freezes the field, and the frozen field's A answers "はい".
uint32_t RoadPilot::StrikeSaveBlock(int index) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (Stage{w.world, w.area} != legs_[leg_].to) return 0;
    if (index < 0 || static_cast<size_t>(index) >= w.stageObjects.size()) return 0;
    const double dx = w.stageObjects[static_cast<size_t>(index)].x - p.x;
    if (jumping_ || (std::fabs(dx) < 6 && std::fabs(p.vx) < 0.3 && !w.airborne)) return Jump(0);
    const double want = std::clamp(dx / 6, -4.0, 4.0);
    if (p.vx < want - 0.3) return PAD_RIGHT;
    if (p.vx > want + 0.3) return PAD_LEFT;
    return 0;
}

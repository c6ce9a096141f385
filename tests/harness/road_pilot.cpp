#include "harness/road_pilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "platform/seams.h"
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
    if (Done()) return 0;
    const Leg& leg = legs_[leg_];
    if (!legBegun_) {
        legBegun_ = true;
        storyBefore_ = w.storyProgress;
        interiorBefore_ = w.houseInterior;
    }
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

    // A window that waits for a key shows as a frozen field.
    if (p.x == lastX_ && p.y == lastY_) ++still_;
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
    }
    return 0;
}

bool RoadPilot::Arrived(const Leg& leg) {
    const GameWorld& w = gWorld;
    const bool there = Stage{w.world, w.area} == leg.to;
    switch (leg.kind) {
        case Leg::WALK:
        case Leg::PIPE: return there;
        case Leg::DOOR: return there && w.houseInterior != interiorBefore_;
        case Leg::SAVE: return SaveWritten();
        case Leg::CONFIRM: return there && w.storyProgress != storyBefore_;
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
    if (index < 0 || static_cast<size_t>(index) >= w.stageObjects.size()) return 0;
    const double dx = w.stageObjects[static_cast<size_t>(index)].x - p.x;
    if (std::fabs(dx) < 10 && std::fabs(p.vx) < 0.3 && !w.airborne) return (pad_ & A) ? 0 : A;
    const double want = std::clamp(dx / 6, -4.0, 4.0);
    if (p.vx < want - 0.3) return PAD_RIGHT;
    if (p.vx > want + 0.3) return PAD_LEFT;
    return 0;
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

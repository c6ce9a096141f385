// The road of a new game played through the field frame with scripted
// input: from the home through every stage of world 0 to the village,
// through the hut's pipes into world 1, through the stages its exits and
// pipes join, and down the first floors of the dungeon.  The input is a
// small pilot that reads where the player stands and presses what a player
// would: walk toward the edge or the pipe, jump at what blocks the way,
// press down on a pipe's top, up at a door, and A when a window waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_entry.h"
#include "events/story_progress.h"
#include "field/field_battle.h"
#include "field/field_view.h"
#include "field/game_driver.h"
#include "field/game_world.h"
#include "field/stage_exits.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = 16;

struct Stage {
    int world, area;
    bool operator==(const Stage&) const = default;
};

std::string Describe(const std::vector<Stage>& stages) {
    std::string s;
    for (const Stage& st : stages) s += std::to_string(st.world) + "/" + std::to_string(st.area) + " ";
    return s;
}

// One step of the road: walk off an edge, take a pipe (by its index in the
// stage), or go in at a door; done once the party stands in `to`.
struct Leg {
    enum Kind { WALK, PIPE, DOOR } kind;
    int value;   // WALK: -1 left, +1 right; PIPE, DOOR: the object's index
    Stage to;
};

class Pilot {
public:
    explicit Pilot(std::vector<Leg> legs) : legs_(std::move(legs)) {}

    // The pad for the current frame, worked out once a frame.
    uint32_t Pad() {
        const int frame = GetFlipCount();
        if (frame != frame_) {
            frame_ = frame;
            pad_ = Decide();
        }
        return pad_;
    }

    bool Done() const { return leg_ >= legs_.size(); }
    size_t LegsDone() const { return leg_; }
    const std::vector<Stage>& Visited() const { return visited_; }
    bool NeedsHut() const { return needsHut_; }
    void HutBuilt() { needsHut_ = false; }

private:
    static constexpr int LEG_FRAMES = 2400;
    static constexpr int STILL_FRAMES = 40;   // a window waits for its key

    uint32_t Decide() {
        const GameWorld& w = gWorld;
        const PlayerState& p = gPlayerState;
        const Stage here{w.world, w.area};
        if (visited_.empty() || !(visited_.back() == here)) visited_.push_back(here);
        // The road starts once the opening is over and the field runs.
        if (!started_ && w.storyProgress >= 1) {
            started_ = true;
            // Both ghosts under the village count as met: their battles
            // are not part of this road.
            gWorld.sideProgress = 2;
        }
        if (!started_ || Done()) return 0;
        const Leg& leg = legs_[leg_];
        if (here == leg.to && (leg.kind != Leg::DOOR || w.houseInterior != 0)) {
            ++leg_;
            legFrames_ = 0;
            jumping_ = false;
            if (Done()) RequestWindowClose();
            return 0;
        }
        if (++legFrames_ > LEG_FRAMES) {
            ADD_FAILURE() << "stuck on leg " << leg_ << " in " << w.world << "/" << w.area << " at (" << p.x << ", "
                          << p.y << ")";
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
        }
        return 0;
    }

    static uint32_t Toward(double dx) { return dx > 0 ? PAD_RIGHT : PAD_LEFT; }

    // A full jump: A pressed anew on the ground, then held while rising.
    uint32_t Jump(uint32_t pad) {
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

    uint32_t Walk(int dir) {
        const PlayerState& p = gPlayerState;
        const uint32_t pad = dir > 0 ? PAD_RIGHT : PAD_LEFT;
        // Held against a step or a pipe: jump over it.
        if (!gWorld.airborne && std::fabs(p.vx) < 0.5) ++blocked_;
        else blocked_ = 0;
        if (jumping_ || blocked_ > 3) return Jump(pad);
        return pad;
    }

    // Onto the pipe's top, then down.
    uint32_t TakePipe(int index) {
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

    uint32_t UseDoor(int index) {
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

    static double FeetBelowCentre() {
        int width = 0, height = 0;
        GetImageSize(FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]), &width, &height);
        return height / 2.0;
    }

    std::vector<Leg> legs_;
    size_t leg_ = 0;
    int frame_ = -1;
    uint32_t pad_ = 0;
    int legFrames_ = 0;
    int still_ = 0;
    double lastX_ = 0, lastY_ = 0;
    int blocked_ = 0;
    bool jumping_ = false;
    int jumpRest_ = 0;
    int downPresses_ = 0;
    int upPresses_ = 0;
    bool needsHut_ = false;
    bool started_ = false;
    std::vector<Stage> visited_;
};

TEST(StageExitsWorldWalk, ANewGameWalksFromTheHomeToTheDungeonFloors) {
    HeadlessGame game(HeadlessGame::GeneratedGameCopy("world-walk"));
    ASSERT_TRUE(game.Started());
    LoadSoundBank();
    gConfig = DefaultConfig();
    gWorld = GameWorld();
    gPlayerState = PlayerState();
    gWorld.saveSlot = 1;
    gWorld.continueFromSave = 0;

    constexpr int L = -1, R = 1;
    const std::vector<Leg> road = {
        {Leg::WALK, L, {0, 0}},  {Leg::WALK, R, {0, 1}},  {Leg::WALK, R, {0, 2}},  {Leg::WALK, R, {0, 3}},
        {Leg::WALK, R, {0, 4}},  {Leg::WALK, R, {0, 5}},  {Leg::PIPE, 5, {0, 6}},  {Leg::PIPE, 0, {0, 5}},
        {Leg::WALK, R, {0, 7}},  {Leg::PIPE, 0, {0, 8}},  {Leg::DOOR, 4, {0, 8}},  {Leg::PIPE, 7, {0, 9}},
        {Leg::PIPE, 0, {0, 8}},  {Leg::PIPE, 6, {1, 1}},  {Leg::WALK, R, {1, 2}},  {Leg::PIPE, 0, {1, 3}},
        {Leg::PIPE, 1, {1, 4}},  {Leg::PIPE, 0, {1, 3}},  {Leg::PIPE, 2, {1, 5}},  {Leg::WALK, L, {1, 6}},
        {Leg::WALK, L, {1, 7}},  {Leg::WALK, R, {1, 6}},  {Leg::WALK, R, {1, 5}},  {Leg::WALK, R, {1, 8}},
        {Leg::WALK, R, {1, 9}},  {Leg::PIPE, 0, {1, 10}}, {Leg::PIPE, 2, {1, 12}}, {Leg::WALK, R, {1, 13}},
        {Leg::WALK, L, {1, 12}}, {Leg::PIPE, 0, {1, 10}}, {Leg::PIPE, 3, {1, 11}}, {Leg::PIPE, 1, {10, 1}},
        {Leg::PIPE, 0, {10, 2}}, {Leg::PIPE, 0, {10, 3}},
    };
    Pilot pilot(road);
    // The opening's pages are turned, and its practice battle declined
    // (down and A together), before the pilot takes the pad.
    SetScriptedPad([&pilot] {
        if (gWorld.storyProgress < STORY_OMRA_JOINED) return GetFlipCount() % 2 ? 16u | PAD_DOWN : 0u;
        return pilot.Pad();
    });

    // The hut's door: until the house services open it, the test opens it
    // as going in would (the hut set up, the view on the hut), between two
    // frames of the field.  The road has a frame budget.
    const int lastFrame = game.Frame() + 60000;
    SetFlipHook([&pilot, lastFrame] {
        if (pilot.NeedsHut() && gWorld.houseInterior == 0 && SetUpVillageHut()) {
            gWorld.cameraX = static_cast<int>(gWorld.stageObjects[4].x) - 320;
            gWorld.cameraY = 0;
            pilot.HutBuilt();
        }
        if (GetFlipCount() >= lastFrame) RequestWindowClose();
        // The pilot does not dodge the shooters' shots, which would wear
        // him down to a game over on the way.
        gPlayerState.hp = gPlayerState.maxHp;
    });

    // Every battle is counted and won at once: the road wants the field's
    // part of a battle, not a fight the pilot's pad would have to play.
    int battles = 0;
    SetBattleOutcome([&battles](int, EncounterType) {
        ++battles;
        return static_cast<int>(BATTLE_WON);
    });

    // The story scenes met at the crossings are skipped: the road
    // wants the crossings, and the scenes have tests of their own.
    SetCrossingScenesStandIn(true);

    RunGame();
    SetCrossingScenesStandIn(false);
    SetBattleOutcome(nullptr);
    SetFlipHook(nullptr);
    SetScriptedPad(nullptr);

    // The pilot takes over on the road, where the opening leaves the party.
    const std::vector<Stage> expected = {
        {0, 1}, {0, 0}, {0, 1},  {0, 2},  {0, 3},  {0, 4},  {0, 5},  {0, 6},  {0, 5},  {0, 7}, {0, 8},
        {0, 9}, {0, 8}, {1, 1}, {1, 2},  {1, 3},  {1, 4},  {1, 3},  {1, 5},  {1, 6},  {1, 7},  {1, 6}, {1, 5},
        {1, 8}, {1, 9}, {1, 10}, {1, 12}, {1, 13}, {1, 12}, {1, 10}, {1, 11}, {10, 1}, {10, 2}, {10, 3},
    };
    EXPECT_TRUE(pilot.Done()) << pilot.LegsDone() << " of " << road.size() << " legs";
    EXPECT_EQ(pilot.Visited(), expected) << Describe(pilot.Visited());
    EXPECT_GT(battles, 0) << "the road passes field enemies";
    std::printf("  %d frames, %d field battles\n", game.Frame(), battles);
}

}  // namespace

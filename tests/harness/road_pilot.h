// A small pilot that plays the field from the pad along a road of legs: it
// reads where the player stands and presses what a player would: walk
// toward the edge or the pipe, jump at what blocks the way, press down on a
// pipe's top, up at a door, A beside an object to speak to, C held against
// a block to push it, a jump into a lever, down and A in the travel menu,
// and A when a window waits.  The window closes
// when the road is done, or when a leg takes too long (a failure).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Stage {
    int world, area;
    bool operator==(const Stage&) const = default;
};

// "w/a w/a ..." for a failure message.
std::string Describe(const std::vector<Stage>& stages);

// One step of the road: walk off an edge or take a pipe (by its index in
// the stage), done once the party stands in `to` (a walk that ends where it
// began, after a scene that took the party away and brought it back, once
// the story has moved on); go through a door, in or out, done once the
// party stands in `to` on the door's other side; strike a save block and
// answer "はい", done once the slot's file has been written anew; press A
// next to a stage object (the black box, a chest), done once the scene it
// starts has moved the story on; push a push block (Dakka's C held) away
// from the side the party stands on, done once it has moved its own width;
// jump into an object from below (a lever), done once the screen it opens
// has come and gone; or pick up the lying item that sets an item flag.
//
// Walking off the village square's right edge opens the travel menu: the
// row chosen is the one that leads to `to` (row r to world r + 2).
struct Leg {
    enum Kind { WALK, PIPE, DOOR, SAVE, CONFIRM, PUSH, STRIKE, FETCH } kind;
    // WALK: -1 left, +1 right; FETCH: the item flag; the others: the
    // object's index.
    int value;
    Stage to;
};

class RoadPilot {
public:
    explicit RoadPilot(std::vector<Leg> legs);

    // The pad for the current frame, worked out once a frame.
    uint32_t Pad();

    bool Done() const { return leg_ >= legs_.size(); }
    size_t LegsDone() const { return leg_; }
    const std::vector<Stage>& Visited() const { return visited_; }
    // A door that the house services do not open yet: the test opens it.
    bool NeedsHut() const { return needsHut_; }
    void HutBuilt() { needsHut_ = false; }

private:
    uint32_t Decide();
    uint32_t Jump(uint32_t pad);
    uint32_t Walk(int dir);
    uint32_t TakePipe(int index);
    uint32_t UseDoor(int index);
    uint32_t StrikeSaveBlock(int index);
    uint32_t ConfirmAt(int index);
    uint32_t PushBlock(int index);
    uint32_t StrikeFromBelow(int index);
    uint32_t Fetch(int flag);
    uint32_t ChooseTravelRow(const Stage& to);
    uint32_t Steer(double dx, bool jumpOverBlocks);
    bool Arrived(const Leg& leg);
    bool SaveWritten();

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
    bool saveLegBegun_ = false;
    std::string fileBefore_;   // the slot's file as the save leg began
    bool legBegun_ = false;
    int storyBefore_ = 0;      // the story value and the house shown as the leg began
    int interiorBefore_ = 0;
    Stage startStage_{};
    bool leftStart_ = false;   // the party has stood elsewhere since the leg began
    int menuPresses_ = 0;
    double blockFrom_ = 0;     // PUSH: where the block stood, and the way it goes
    int pushDir_ = 0;
    bool struck_ = false;      // STRIKE: a jump under the object has begun
    bool screenSeen_ = false;  // a screen held the field since then
    int lastFieldFrame_ = -1;
    bool heldField_ = false;   // this frame is a screen's, not the field's
    int lastFlip_ = -1;
    std::vector<Stage> visited_;
};

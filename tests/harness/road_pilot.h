// A small pilot that plays the field from the pad along a road of legs: it
// reads where the player stands and presses what a player would: walk
// toward the edge or the pipe, jump at what blocks the way, press down on a
// pipe's top, up at a door, and A when a window waits.  On the way it jumps
// the shots about to meet the player and goes out of its way to what lies
// near the road: a heal block when HP or spirit runs short, item and badge
// blocks, and the items lying about (a spirit item only while the bag holds
// fewer than two: the rest of the bag is kept for the heals a shop fills it
// with).  The window closes when the road is done, or when a leg takes too
// long (a failure).
//
// It reads what the field shows: where the party, the objects, the items
// and the shots stand, their pictures, the windows (a frozen field), and
// the cursor row a list tells as it draws it (harness/screen_watch.h).  The
// exceptions, read from the game's state:
//  - a shot's speed and the change in it, where a player reads them from
//    its flight: a shot fired close by meets the player before the three
//    frames its curve takes to see have passed, and followed by eye the
//    jumps come a frame or two late and the story plays out otherwise;
//  - the player's own speed and whether he is in the air: the motion the
//    pad just gave him, which a player feels rather than reads;
//  - whether a leg is done (the story moved on, a save written, an item
//    flag set): the road's bookkeeping, not a choice of play;
//  - the keys of a shop's counter, worked out as it opens from the prices
//    its list then shows, each purchase raising the next, and from the
//    row its card list shows a card on;
//  - HP, spirit and coins for a heal block or the inn: the status bar's
//    figures, read whether or not the bar is raised (the story pilot keeps
//    it raised; the road alone does not press SELECT).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "harness/screen_watch.h"

struct LyingItem;

struct Stage {
    int world, area;
    bool operator==(const Stage&) const = default;
};

// "w/a w/a ..." for a failure message.
std::string Describe(const std::vector<Stage>& stages);

// One step of the road:
// - WALK off an edge or take a PIPE (by its index in the stage), done once
//   the party stands in `to` (a walk to where it starts: once the scene at
//   the edge has brought the party back and moved the story on);
// - RUN off an edge: a walk at a run, which jumps a gap where the floor
//   goes on at its height beyond it and drops where it does not;
// - go through a DOOR, in or out, done once the party stands in `to` on
//   the door's other side (another area, or a house's inside or out);
// - strike a SAVE block and answer "はい" (running to it from afar), done
//   once the slot's file has been written anew;
// - CONFIRM: press A next to a stage object (the black box, a chest),
//   done once the scene it starts has moved the story on;
// - STRIKE a push switch with the hammer, done once it is pressed;
// - TRAVEL off the village square's right edge at a run into the travel
//   menu and choose its row `value`, done once the party stands in `to`;
// - PUSH a push block (Dakka's C held) away from the side the party stands
//   on, done once it has moved its own width;
// - LEVER: jump into an object from below, done once the notice it opens
//   has come and been answered;
// - FETCH the lying item that sets item flag `value`, done once it is taken;
// - BUY from the keeper inside the shop, as the bag holds and the coins pay
//   for keeping `value` coins back (a spirit item, then middle heals, else
//   small ones), done once the counter is left;
// - BUY_CARD: buy one copy of card `value` from the keeper's card list,
//   where the list offers it and the coins pay for it, done once the
//   counter is left (at once where the list or the coins say no);
// - REST at the inn (the keeper inside it), when the coins pay for it and
//   HP or spirit is short, done once the counter is left;
// - TALK to the villager `value` (its place in the stage's list) and answer
//   every page and question with A, a yes where one is asked; done once the
//   field runs again after the talk (a challenge's battle and the pages
//   after it over, or the talk's page closed);
// - RANK_UP partner `value` at the stage's first fresh super block: jump
//   into it from below, answer its pages with A, then at the party list
//   move the cursor to the partner's row and press A, done once the field
//   runs again.  Where the list has no such row (the cursor wraps past it)
//   or refuses it (greyed: the list stays after the A), B backs out and the
//   block stays fresh; where the stage shows no fresh block (only a used
//   one), the leg ends at once.
struct Leg {
    enum Kind {
        WALK, PIPE, DOOR, SAVE, CONFIRM, RUN, STRIKE, TRAVEL, PUSH, LEVER, FETCH, BUY, REST, TALK, BUY_CARD, RANK_UP
    } kind;
    // WALK, RUN: -1 left, +1 right; TRAVEL: the row; FETCH: the item flag;
    // BUY: the coins kept back; BUY_CARD: the card; TALK: the villager;
    // RANK_UP: the partner; the others: the object's index.
    int value;
    Stage to;
};

class RoadPilot {
public:
    explicit RoadPilot(std::vector<Leg> legs);

    // The pad for the current frame, worked out once a frame.
    uint32_t Pad();

    bool Done() const { return leg_ >= legs_.size(); }
    // A TALK leg's talk is under way: a battle that starts now is the one
    // the villager was asked for, fought to the end.
    bool Talking() const { return !Done() && legs_[leg_].kind == Leg::TALK && talked_; }
    size_t LegsDone() const { return leg_; }
    const std::vector<Stage>& Visited() const { return visited_; }
    // A door that the house services do not open yet: the test opens it.
    bool NeedsHut() const { return needsHut_; }
    void HutBuilt() { needsHut_ = false; }

    // BUY_CARD's keys from the keeper's greeting on, as the card list
    // stands for the story and the cards owned (the leg is taken only where
    // the list offers the card and the coins pay for it).
    static std::vector<uint32_t> CardCounterKeys(int card);

private:
    uint32_t Decide();
    uint32_t Jump(uint32_t pad);
    uint32_t Walk(int dir);
    uint32_t Run(int dir);
    uint32_t StandBy(double x);
    uint32_t TakePipe(int index);
    uint32_t UseDoor(int index);
    uint32_t StrikeSaveBlock(int index);
    uint32_t ConfirmAt(int index);
    uint32_t StrikeSwitch(int index);
    uint32_t PushBlock(int index);
    uint32_t StrikeFromBelow(int index);
    // RANK_UP: into the super block from below, then the party list's
    // cursor to the partner's row, A, and B where the list does not take it.
    uint32_t StrikeSuperBlock();
    uint32_t AtPartyList(int partner);
    uint32_t Fetch(int flag);
    // An errand off the road: a heal block when HP or spirit runs short,
    // an item or badge block, an item lying about; false with none (or
    // while a screen holds the field).
    bool ErrandToRun();
    uint32_t RunErrand();
    void GiveUpErrand();
    uint32_t StrikeBlock(int index);
    const LyingItem* FindLyingItem(int flag, int id) const;
    // BUY, BUY_CARD and REST: to the keeper, A, then the counter's keys one
    // by one.
    uint32_t AtCounter(const Leg& leg);
    // TALK: to the villager, A once in reach.
    uint32_t TalkTo(int index);
    std::vector<uint32_t> CounterKeys(const Leg& leg) const;
    // Whether the counter is worth a visit: the shop always; a card where
    // its list offers it and the coins pay for it; the inn where the coins
    // pay for a night and HP or spirit is short.
    static bool CounterWanted(const Leg& leg);
    // The row of the card list that shows `card`, -1 where it offers none.
    static int CardRow(int card);

    uint32_t Steer(double dx);
    uint32_t BrakeTo(double x);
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
    // As the current leg began: the place, the house inside and the story.
    bool legBegun_ = false;
    Stage placeBefore_{};
    int interiorBefore_ = 0;
    int storyBefore_ = 0;
    int rowsDown_ = 0;         // the travel menu's cursor moves on this leg
    int runTaps_ = 0;          // the double tap that starts a run
    std::string fileBefore_;   // the slot's file as the save leg began
    double blockFrom_ = 0;     // PUSH: where the block stood, and the way it goes
    int pushDir_ = 0;
    bool struck_ = false;      // LEVER: a jump under the object has begun
    bool screenSeen_ = false;  // a screen held the field since then
    bool windowAnswered_ = false;  // a waiting window was answered since then
    int lastFieldFrame_ = -1;
    bool heldField_ = false;   // this frame is a screen's, not the field's
    int lastFlip_ = -1;
    std::vector<Stage> visited_;
    // The counter's keys, the one pressed now, and the frames it has been
    // waiting for the sound that tells a screen took it.
    std::vector<uint32_t> counterKeys_;
    size_t counterKey_ = 0;
    int keyFrames_ = 0;
    bool talked_ = false;
    // RANK_UP: the block (-1 until the stage is there to look at), none
    // fresh in the stage, the list seen, and the list's last key, the row
    // shown before it and the flip it was pressed on.  The screen is
    // watched for the list's cursor only on this leg.
    int superBlock_ = -1;
    bool rankUpSkipped_ = false;
    bool listSeen_ = false;
    uint32_t listKey_ = 0;
    int rowBeforeKey_ = 0;
    int listKeyFlip_ = -100;
    std::optional<ScreenWatch> watch_;
    int talkFrames_ = 0;   // TALK: field frames since the A that was to open the talk
    bool counterSkipped_ = false;
    // The errand under way (a block by its index, a lying item by its flag
    // and id), the frames spent on it, and what this stage's errands gave
    // up on.
    struct Errand {
        enum Kind { NONE, BLOCK, ITEM } kind = NONE;
        int index = -1;
        int flag = 0;
        int frames = 0;
    };
    Errand errand_;
    Stage errandStage_{};
    std::vector<int> blocksSkipped_;
    std::vector<int> itemsSkipped_;   // flag x 100 + id
};

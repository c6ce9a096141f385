// The one shape every screen of the game has: pump the window messages,
// read the pad, work out the newly pressed buttons, update, draw, flip.
#pragma once

#include <cstdint>
#include <functional>

struct FrameInput {
    uint32_t pad = 0;      // held now
    uint32_t pressed = 0;  // held now and not in the previous pass
};

enum class LoopStep {
    Next,             // present the frame and go on
    Last,             // present the frame and leave
    NextWithoutFlip,  // go on without presenting or storing the input
    Exit,             // leave the loop now (the frame is not presented)
};

// Runs a blocking loop.  `previous` is the caller's last pad on entry and
// the last pad read on return.  Returns false when the window was closed.
bool RunFrameLoop(uint32_t& previous, const std::function<LoopStep(const FrameInput&)>& step);

// What every caller in the field does when a blocking screen returns into
// it: the input as it is now becomes both GameWorld.pad and
// GameWorld.prevPad, so the press that closed the screen (a confirm, a
// cancel) does not act again in the field.
void TakeInputAfterScreen();
// The same for a screen that keeps its own previous pad: the input as it is
// now becomes `previous`.
void TakeInputAfterScreen(uint32_t& previous);

// A loop of `frames` frames that reads no input: draw(i) for i = 0..frames-1,
// each presented.  Returns false when the window was closed.
bool RunTimedLoop(int frames, const std::function<void(int frame)>& draw);

// Waits, presenting the screen as it stands, until no button is held (the
// press that chose an action must not count in its sequence).  Gives up
// after NO_BUTTON_WAIT_CAP frames so that a stuck key cannot hang the game.
// Returns false when the window was closed.
constexpr int NO_BUTTON_WAIT_CAP = 600;
bool WaitUntilNoButtonHeld();

// True when any bit of `mask` is down now and was up at the previous call;
// one shared previous state for every caller.
bool IsButtonNewlyPressed(uint32_t mask);
// Forgets the shared previous state (a new process starts from 0).
void ResetButtonEdgeDetector();

// The frames-per-second readout's state: a cycle of twelve calls, the
// clock at its first call, and the last reading (0 until a cycle ends).
struct FrameRateReadout {
    int counter = 0;
    int cycleStart = 0;
    double fps = 0;
};

// The frames-per-second readout, drawn once per drawn frame.
void DrawFrameRate();
void ResetFrameRate();
double LastFrameRate();

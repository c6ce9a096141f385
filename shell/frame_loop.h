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
// the last pad read on return, for the caller to store.  Returns false when
// the window was closed.
bool RunFrameLoop(uint32_t& previous, const std::function<LoopStep(const FrameInput&)>& step);

// A loop of `frames` frames that reads no input: draw(i) for i = 0..frames-1,
// each presented.  Returns false when the window was closed.
bool RunTimedLoop(int frames, const std::function<void(int frame)>& draw);

// True when any bit of `mask` is down now and was up at the previous call;
// one shared previous state for every caller.
bool IsButtonNewlyPressed(uint32_t mask);
// Forgets the shared previous state (a new process starts from 0).
void ResetButtonEdgeDetector();

// The frames-per-second readout, drawn once per drawn frame.
void DrawFrameRate();
void ResetFrameRate();
double LastFrameRate();

/*
 * Supplies the loops that blocking screens run in, plus button and frame-rate helpers. Input is
 * compared with a stored earlier pad, either the caller's own or the shared gEdgeDetectorPad.
 */
#include "shell/frame_loop.h"

#include "platform/platform.h"
#include "shell/globals.h"

bool RunFrameLoop(uint32_t& previous, const std::function<LoopStep(const FrameInput&)>& step) {
    for (;;) {
        if (PumpWindowMessages() != 0) return false;
        FrameInput input;
        input.pad = ReadPadState(PAD_KEYBOARD_AND_PAD1);
        // With 0x10 held before and 0x30 now, only 0x20 is new.
        input.pressed = input.pad & ~previous;
        const LoopStep next = step(input);
        if (next == LoopStep::NextWithoutFlip) continue;
        // Stored before the Exit test, so the press that closes a screen is already old for the
        // caller. NextWithoutFlip skips this, and its press counts as new again.
        previous = input.pad;
        if (next == LoopStep::Exit) return true;
        FlipScreen();
        if (next == LoopStep::Last) return true;
    }
}

void TakeInputAfterScreen(uint32_t& previous) { previous = ReadPadState(PAD_KEYBOARD_AND_PAD1); }

void TakeInputAfterScreen() {
    TakeInputAfterScreen(gWorld.prevPad);
    gWorld.pad = gWorld.prevPad;
}

bool RunTimedLoop(int frames, const std::function<void(int frame)>& draw) {
    for (int i = 0; i < frames; ++i) {
        if (PumpWindowMessages() != 0) return false;
        draw(i);
        FlipScreen();
    }
    // Catches a close that arrived during the last frame.
    return PumpWindowMessages() == 0;
}

bool WaitUntilNoButtonHeld() {
    for (int frame = 0; frame < NO_BUTTON_WAIT_CAP; ++frame) {
        if (PumpWindowMessages() != 0) return false;
        if (ReadPadState(PAD_KEYBOARD_AND_PAD1) == 0) return true;
        FlipScreen();
    }
    return PumpWindowMessages() == 0;
}

bool IsButtonNewlyPressed(uint32_t mask) {
    const uint32_t now = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const bool pressed = ((now & ~gEdgeDetectorPad) & mask) != 0;
    // Stores the whole pad, not just `mask`: a new press of another button is used up by this
    // call.
    gEdgeDetectorPad = now;
    return pressed;
}

void ResetButtonEdgeDetector() { gEdgeDetectorPad = 0; }

void DrawFrameRate() {
    if (gFrameRate.counter == 0) gFrameRate.cycleStart = GetMillisecondClock();
    if (++gFrameRate.counter >= 12) {
        // Twelve calls span eleven intervals: 183 ms gives about 16.6 ms a frame, or 60.1 fps.
        const double msPerFrame = (GetMillisecondClock() - gFrameRate.cycleStart) / 11.0;
        // A frozen clock would divide by zero; keep the last reading then.
        if (msPerFrame > 0) gFrameRate.fps = 1000.0 / msPerFrame;
        gFrameRate.counter = 0;
    }
    DrawFormattedTextDefaultFont(540, 450, MakeColor(255, 255, 255), "%.2f fps", gFrameRate.fps);
}

void ResetFrameRate() { gFrameRate = FrameRateReadout{}; }
double LastFrameRate() { return gFrameRate.fps; }

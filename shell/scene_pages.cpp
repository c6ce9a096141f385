/*
 * Runs small modal screens on RunFrameLoop, each holding its caller until A is newly pressed or
 * the window closes. The three page functions first restart their window's text with a blank call,
 * then give RunPage two callbacks that it draws in order, scene below and window above.
 * WaitForNewlyPressedA has a loop of its own because its last frame must still be drawn and shown.
 */
#include "shell/scene_pages.h"

#include <cstdint>

#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"

bool NewlyPressedA(const FrameInput& in) { return (in.pressed & static_cast<uint32_t>(gConfig.buttonA)) != 0; }

namespace {

// The page loop both windows share; `window` draws the window over the scene.
bool RunPage(const std::function<void()>& scene, const std::function<void()>& window, PageClose close) {
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    return RunFrameLoop(previous, [&](const FrameInput& in) {
        // Tested before drawing, so the press leaves at once and the confirm sound plays a single
        // time.
        if (NewlyPressedA(in)) {
            if (close == PageClose::CONFIRM_SOUND) PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
            return LoopStep::Exit;
        }
        scene();
        window();
        return LoopStep::Next;
    });
}

}  // namespace

bool WaitForNewlyPressedA(const std::function<void()>& frame) {
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    return RunFrameLoop(previous, [&](const FrameInput& in) {
        // Drawn before the test, so LoopStep::Last has a finished picture to present.
        frame();
        return NewlyPressedA(in) ? LoopStep::Last : LoopStep::Next;
    });
}

bool ShowNoticePage(const PageLines& lines, const std::function<void()>& scene, PageClose close) {
    // The restart only clears the reveal; what it draws the scene covers.
    gView.DrawMessageBox(" ", "", "", 1, 0);
    // The restart argument is 0 here: a 1 on every frame would clear the reveal each time.
    return RunPage(scene, [&] { gView.DrawMessageBox(lines.line1, lines.line2, lines.line3, 0, 0); }, close);
}

bool ShowNoticePageUnder(const PageLines& lines, const std::function<void()>& scene,
                         const std::function<void()>& over, PageClose close) {
    gView.DrawMessageBox(" ", "", "", 1, 0);
    return RunPage(scene,
                   [&] {
                       // The window goes first; in the other order it would cover what `over`
                       // draws.
                       gView.DrawMessageBox(lines.line1, lines.line2, lines.line3, 0, 0);
                       over();
                   },
                   close);
}

bool ShowSpeechPage(const PageLines& lines, int tailX, int tailY, const std::function<void()>& scene, bool bigText,
                    PageClose close) {
    gView.DrawSpeechBubble(" ", "", "", 1, tailX, tailY, 0);
    return RunPage(scene,
                   [&] { gView.DrawSpeechBubble(lines.line1, lines.line2, lines.line3, 0, tailX, tailY, bigText); },
                   close);
}

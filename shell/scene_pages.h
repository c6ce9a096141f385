// The small screens that every scene, menu and service is made of, on top
// of RunFrameLoop: a wait for a new press of A, a page of the notice window
// and a page of the speech bubble, each over a scene the caller draws.
// Each starts from the pad as it is when it opens, so a key already held
// never counts as a new press.  None of them hands the input back to the
// field: the field code that opened the screen does (TakeInputAfterScreen).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// How a page ends on the press of A: quietly, or with the confirm sound.
enum class PageClose : uint8_t { SILENT, CONFIRM_SOUND };

// A page's one to three lines ("" for none).
struct PageLines {
    std::string line1 = {}, line2 = {}, line3 = {};
};

struct FrameInput;

// A newly pressed in this frame's input, by the A the settings bind.
bool NewlyPressedA(const FrameInput& in);

// Each frame draws `frame` until A is newly pressed; that frame is
// presented too.  False when the window was closed.
bool WaitForNewlyPressedA(const std::function<void()>& frame);

// A page of the notice window: the window's text is restarted, then each
// frame draws `scene` and the window with the page's lines until A is newly
// pressed; that frame is not presented, so the next page or screen draws
// the following one.  False when the window was closed.
bool ShowNoticePage(const PageLines& lines, const std::function<void()>& scene,
                    PageClose close = PageClose::CONFIRM_SOUND);

// A notice page with `over` drawn over the window each frame: a picture set
// into the room the page's lines leave.
bool ShowNoticePageUnder(const PageLines& lines, const std::function<void()>& scene,
                         const std::function<void()>& over, PageClose close = PageClose::CONFIRM_SOUND);

// A page of the speech bubble, as the notice page, with the bubble's tail
// aimed above the speaker's screen point (tailX, tailY); `bigText` shows
// line 1 alone in the big font.
bool ShowSpeechPage(const PageLines& lines, int tailX, int tailY, const std::function<void()>& scene,
                    bool bigText = false, PageClose close = PageClose::CONFIRM_SOUND);

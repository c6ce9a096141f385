// The pieces every story scene, and the places that play like scenes (the
// houses, the home, the doors, the travel menu), are made of.  Each scene
// spells out its own beats with its own numbers; these are the beats that
// recur with the same numbers everywhere.  The speech and notice pages are
// in shell/scene_pages.h; the field behind a scene is DrawFieldScene.
#pragma once

#include <cstdint>
#include <functional>

// ---------------------------------------------------------------------------
// Fades of the whole screen
// ---------------------------------------------------------------------------
// A black rectangle over the scene frame, 9 opacity steps a frame for 30
// frames: out 0, 9, ..., 261; in 270, 261, ..., 9.  Values above 255 count
// as fully black.
constexpr int SCENE_FADE_FRAMES = 30;
constexpr int SCENE_FADE_STEP = 9;
enum class Fade : uint8_t { OUT, IN };

constexpr int FadeOpacity(Fade fade, int frame) {
    return fade == Fade::OUT ? SCENE_FADE_STEP * frame : SCENE_FADE_STEP * (SCENE_FADE_FRAMES - frame);
}

// How far down the black reaches: most scenes cover (0,0)-(640,640), a few
// the screen alone.
constexpr int FADE_COVER_TALL = 640;
constexpr int FADE_COVER_SCREEN = 480;

// Runs a fade: each frame draws scene(frame) for frame 0..29, then the black
// at that frame's opacity, and presents it.  False when the window was
// closed (the fade ends at once).
bool RunScreenFade(Fade fade, const std::function<void(int frame)>& scene, int coverBottom = FADE_COVER_TALL);

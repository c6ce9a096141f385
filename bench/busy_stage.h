// The busy stage the field's measurements stand on: world 0 area 4 filled
// to a few dozen sprites on screen (field enemies of the world's kinds that
// stand still, lying items and hazards that hang in the air, the status bar
// shown), the player standing where nothing touches him, so that every
// frame is an ordinary one (no battle, no pickup).
//
// The game folder comes from SOLVETTA_GAME_DIR, or is generated beside the
// executable (<build>/bench/) by the asset generator of the same build.
#pragma once

#include <string>

constexpr double BUSY_PLAYER_X = 950;

enum class BusyWindow {
    Headless,  // SDL's dummy drivers unless the environment names others, fake clock, no pacing
    Real,      // the environment's video driver, the real clock, frame pacing on
};

// The generated game folder; "" when it cannot be made.
std::string BusyGameFolder();

// Starts the platform as the game runs it on the generated folder,
// headless: SDL's dummy drivers unless the environment names others, the
// fake clock, no pacing, no pad, no audio device.  False when there is no
// game folder or no window.
bool StartHeadlessPlatform();

// Starts the platform as the game runs it, loads the stage, fills it and
// settles it with `warmUpFrames` field frames, each flipped.  Sound is never
// heard: no audio device is opened.  False when there is no game folder or
// no window.
bool StartBusyStage(BusyWindow window, int warmUpFrames);

// Going through a door: it swings open, the player walks up to it (or
// steps on the spot in front of it) and it swings shut, each a short timed
// loop.  The home, the village houses and the mansion all do this; what
// differs is the layers each frame shows and their order, and what else
// runs every frame (the home's music), which the caller passes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

// The door's picture is squashed toward its hinge by 5 % a step
// (DrawObjectSquashed): 0 steps is shut, 24 is swung open past the hinge.
constexpr int DOOR_SWING_FRAMES = 24;
constexpr int DOOR_OPEN_STEPS = 24;
// The walk up to the door or on the spot: 20 frames, 2 px a frame.
constexpr int DOOR_WALK_FRAMES = 20;
constexpr double DOOR_WALK_STEP = 2;

// The layers a door frame can show.  The field scene's layers do not fit:
// outside a house these frames draw the stage objects without their doors,
// the one door squashed among the actors, and the player by his facing and
// walk counter alone.
enum DoorLayer : uint8_t {
    DOOR_LAYER_BACKGROUND,          // DrawFieldBackground
    DOOR_LAYER_DARK_DOORWAY,        // black over the door's box: the room behind it
    DOOR_LAYER_SMOOTH,              // the bilinear filter from here on
    DOOR_LAYER_OBJECTS_BUT_DOORS,   // DrawDoorsAndPipes(0)
    DOOR_LAYER_DOOR,                // the door, squashed by the frame's steps
    DOOR_LAYER_NPCS,
    DOOR_LAYER_FIELD_ENEMIES,
    DOOR_LAYER_PARTNER,             // standing, with the party's walk state
    DOOR_LAYER_PLAYER,              // facing, and the walk counter while walking
    DOOR_LAYER_VILLAGE_FOREGROUND,
};
using DoorLayers = std::span<const DoorLayer>;

struct DoorScene {
    int door = 0;            // the stage object; a missing one is not drawn and not walked to
    DoorLayers layers = {};
    // Runs at the start of every frame, before it is drawn.
    std::function<void()> eachFrame = {};
};

// One frame of the scene with the door squashed by `steps`; `walkCounter`
// goes to DrawPlayer.  The filter is back to nearest afterwards.  Never flips.
void DrawDoorFrame(const DoorScene& scene, int steps, int walkCounter);

// ".\SE\DoorOpen.wav", then 24 frames opening the door by 0..23 steps.
// Each returns false when the window was closed.
bool SwingDoorOpen(const DoorScene& scene);
// The player turns to the door (right when it is right of him) and walks
// 2 px a frame for 20 frames, put on the door's x once a step takes him 2 px
// or more past it; the walk counter counts each frame.  The door stays open.
bool WalkUpToDoor(const DoorScene& scene);
// 20 frames of the walk on the spot, the door open.
bool WalkOnTheSpot(const DoorScene& scene);
// 24 frames closing the door by 24..1 steps, then ".\SE\DoorClose.wav".
bool SwingDoorShut(const DoorScene& scene);

// The field behind a screen.  Every blocking screen that shows the stage
// under its own pictures (prompts, the get-item window, pipes, stage
// crossings, bumps, the battle's freeze frame, story scenes, menus) draws
// it with one DrawFieldScene call per frame, naming its layers in the order
// it wants them.  The orders differ from screen to screen on purpose: each
// screen's list is its own, and reads top to bottom as back to front.
//
// The field frame itself draws with its own routine: its layers also move
// the game on (the thrown doll and hammer, the ground pound, the torch).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

enum FieldLayer : uint8_t {
    LAYER_BACKGROUND,           // far background, stage picture, decor, lying items
    LAYER_STAGE_OBJECTS,
    LAYER_OBJECTS_OR_HOUSE,     // the stage objects; inside a house its doors and pipes
    LAYER_HOUSE_DOORS_SEEN_THROUGH,  // inside a house: its doors again, half seen, over the actors
    LAYER_NPCS,
    LAYER_NPCS_IN_VILLAGE_SQUARE,    // the villagers, in the village square only
    LAYER_FIELD_ENEMIES,
    LAYER_PARTNER,              // the partner standing (pose 0) with the party's walk state
    LAYER_PLAYER,               // the player as he stands
    LAYER_PLAYER_OR_SWING,      // the hammer pose while a field action runs, else as he stands
    LAYER_PLAYER_BLINKING,      // as LAYER_PLAYER_OR_SWING, but left out on blinking frames
    LAYER_STAGE_FOREGROUND,
    LAYER_WATER,                // the raised water of the flooded rooms
    LAYER_DARKNESS,             // a dark room without the torch
    LAYER_VILLAGE_FOREGROUND,   // the village square's fog
    LAYER_STATUS_BAR,           // the status bar fully shown
    LAYER_OWN,                  // the screen's own pictures, drawn by `own`
};

// True on the frames the blinking (invincible) player is left out.
bool PlayerBlinkedOut();

// Draws the layers in the order listed.  LAYER_OWN calls `own` at its place
// in the list (nothing when `own` is empty).  Never flips.
void DrawFieldScene(std::initializer_list<FieldLayer> layers, const std::function<void()>& own = {});

// A black rectangle over the whole view at `alpha` (values above 255 are
// fully black), the one the fades of the field's screens use.
void DrawBlackOver(int alpha);

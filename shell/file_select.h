// The file select and the two game-over screens.
#pragma once

// Low byte 1 when the player cancelled; 0 when a slot was chosen (or the
// window was closed).  A choice sets GameWorld.saveSlot and continueFromSave.
int RunFileSelect();
// The 180-frame death sequence on the field.
void RunFieldGameOver();
// The game-over screen; after a confirm, the file select and the game
// rebuilt in place.  Returns at once when the window is closed.
void RunGameOver();

// The cursor move of the 2 x 2 slot grid for a direction bit (exposed for tests).
int MoveSlotCursor(int cursor, unsigned direction);
// The place name of a slot summary ("" for none).
const char* PlaceName(int world, int area);

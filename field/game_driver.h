// The main driver that owns the field loop.
#pragma once

// Runs the whole game until the window is closed; returns 0.
int RunGame();
// Releases every picture at once and empties the field's decor list.
void ReleaseFieldImages();
// Frees everything the field loop holds when the game ends.
void CleanUpAfterGame();

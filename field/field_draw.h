// Pieces of the field's layer routines that other drawing code shares: the
// width of a sprite that is turning around and the centred quadrilateral
// every turning or squeezed sprite is drawn as.
#pragma once

// The width factor of a sprite with turn timer `turnTimer` (0, or 1..10
// while it turns).  Standing still it is -1 on the mirrored side and +1 on
// the other; a turn starts with the facing already changed, so the sprite
// narrows from its old side through 0 at timer 5 to its new side at 10.
double TurnWidthFactor(int turnTimer, bool mirroredSide);

// Draws `picture` as a quadrilateral centred on the screen point (cx, cy),
// `widthFactor` times its width (negative mirrors it) and `heightFactor`
// times its height, with the colour key.  A handle of 0 draws nothing.
void DrawPictureCentred(int picture, double cx, double cy, double widthFactor, double heightFactor = 1.0);

// One frame of the field: every actor's movement, contacts, battles and
// the services that objects trigger, and the field's draw layers.  It
// never flips; the field loop does.  Every blocking screen the field opens
// runs inside this frame (or inside player control), and the frame goes on
// from where it was when that screen returns.
#pragma once

void UpdateFieldFrame();

// How many field frames have begun since the program started.  A screen
// opened from the field runs inside one frame, so the count stands still
// while it is up: the scripted players tell a scene's end by it.
int FieldFramesBegun();

// The field's falling rule, once gravity is added: a fall faster than `cap`
// is cut to it; GameWorld.falling is set while the player goes down and
// cleared when he has no vertical speed (rising leaves it as it was).
void CapPlayerFall(double cap);

// The torch's contact test: while the torch is lit, every burnable
// obstacle the flame reaches is burnt.  The field frame calls it once a
// frame, after the partner and the player are drawn.
void BurnObstaclesWithTorch();

// Steps of the field frame that the doll chase, a field loop of its own,
// runs in its own order.
//
// Falling far below the stage puts the player back where he last stood
// safely, without harm.
void CatchFallOut();
// After a battle the area music comes back from silence in steps of 3,
// never louder than the music setting (GameWorld.musicFadeIn counts them).
void FadeMusicIn();
// The player never walks out of the view's left edge (GameWorld.playerMargin).
void KeepInsideLeftEdge();
// The blink after a hit and the turn-around count on and end by themselves.
void CountTimers();
// The thrown doll struck something: it is drawn as it lands, and flies
// back up with the bomb sound, its dust puff starting where it struck.
void DollLands();
// The status bar at `offset`, which slides 8 px a frame toward shown or
// hidden; fully hidden it is not drawn at all.
void SlideStatusBar(int& offset);

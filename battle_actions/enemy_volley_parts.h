// The pieces the volley set-ups share beyond the scripts' frames: placing
// one bullet, the lob, the aim (optionally turned) and the pose whose
// shooting frame steps on as it plays.  For the set-up files only.
#pragma once

#include <cstddef>

// Bullet i starts at (x, y) with velocity (vx, vy) and acceleration (ax, ay).
void PlaceBullet(size_t i, double x, double y, double vx, double vy, double ax = 0, double ay = 0);
// Bullet i starts at (x, y), aimed at `speed` from (fromX, fromY) and turned
// by `degrees`; no acceleration.
void PlaceAimedBullet(size_t i, double x, double y, double fromX, double fromY, double speed,
                      double degrees = 0);
// Bullet i lobbed from (x, y): it crosses to the aim column in 30 frames,
// starting level and falling under a gravity of 0.15 a frame.
void PlaceLobbedBullet(size_t i, double x, double y);
// `frames` pose frames in which frame f shows shooting frame
// f / framesPerPicture of `list`.  False when the window was closed.
bool RunSteppingPoseFrames(int slot, int frames, int list, int framesPerPicture, bool overlay);
// True once the window has been closed.
bool VolleyWindowClosed();

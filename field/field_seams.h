// Field-engine routines that player control starts but that live with the
// stage exits and pipes.
#pragma once

// Enters a pipe whose flag index names another pipe of the same area and
// comes out of that one; blocking.
void UsePipeInArea(int pipe);
// Enters a pipe that leads to another area or world (or the dungeon) and
// comes out at the destination's exit pipe; blocking, reloads the stage.
void WarpThroughPipe(int pipe);

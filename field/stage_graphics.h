// The second half of a stage load (FieldView::LoadStageGraphics, declared
// with FieldView): the stage picture and size, the collision grid from the
// stage's mask, the rocks and sleeve bars the mask marks, the object boxes
// stamped solid, the object and lying-item pictures, the world's
// backgrounds and the villagers' frames.
#pragma once

#include <cstdint>
#include <vector>

#include "field/collision_grid.h"
#include "field/stage_records.h"

// Mask colours (exact 8-bit red, green, blue; alpha is not read).
enum MaskColour : uint8_t {
    MASK_FREE = 0,
    MASK_SOLID,
    MASK_ROCK1,   // (43,43,43): decor "Rock1.png" centred on the pixel
    MASK_ROCK2,   // (74,74,74)
    MASK_ROCK3,   // (137,137,137)
    MASK_ROCK4,   // (184,184,184)
    MASK_SLEEVE_BAR,   // (129,69,0): a sleeve bar (object type 5) at the pixel
};

MaskColour ClassifyMaskColour(uint8_t r, uint8_t g, uint8_t b);

// A marker pixel of the mask; marker cells are free.
struct MaskMarker {
    int x = 0, y = 0;
    MaskColour colour = MASK_FREE;
};

// Sets the grid's cells from RGBA mask rows (maskWidth * 4 bytes a row),
// column by column and top to bottom within a column, and lists the
// marker pixels in that order.  Only the cells that both the mask and the
// grid cover are set; the others are left as they were.
void ScanMaskIntoGrid(const uint8_t* rgba, int maskWidth, int maskHeight, CollisionGrid& grid,
                      std::vector<MaskMarker>& markers);

// Sets the solid cells of an object's box, clipped to the grid: lifts,
// doors and signboards stamp nothing, a pipe the half its param names, a
// rotating platform five boxes along its diagonal, every other type its
// full box.
void StampObjectIntoGrid(const StageObject& object, CollisionGrid& grid);

// Releases the collision grid (the grid knows its own size).
void FreeCollisionGrid();

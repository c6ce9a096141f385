// One byte per stage pixel, 1 solid and 0 free, indexed [x][y].  The grid
// owns its storage and its size, so freeing it never depends on the stage
// size changing afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CollisionGrid {
public:
    void Allocate(int width, int height) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        cells_.assign(static_cast<size_t>(width_) * height_, 0);
    }
    void Free() {
        cells_.clear();
        cells_.shrink_to_fit();
        width_ = height_ = 0;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return cells_.empty(); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Unchecked access; callers test Contains where a cell may lie outside.
    uint8_t& At(int x, int y) { return cells_[static_cast<size_t>(x) * height_ + y]; }
    uint8_t At(int x, int y) const { return cells_[static_cast<size_t>(x) * height_ + y]; }
    // Cells outside the grid are skipped.
    void Set(int x, int y, uint8_t value) {
        if (Contains(x, y)) At(x, y) = value;
    }
    // Fills the rectangle [x1, x2) x [y1, y2), clipped to the grid.
    void Fill(int x1, int y1, int x2, int y2, uint8_t value) {
        if (x1 < 0) x1 = 0;
        if (y1 < 0) y1 = 0;
        if (x2 > width_) x2 = width_;
        if (y2 > height_) y2 = height_;
        for (int x = x1; x < x2; ++x)
            for (int y = y1; y < y2; ++y) At(x, y) = value;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> cells_;  // column by column
};

// The special-move list the hammer and the jump open: the cursor runs over
// rows 0..lastRow (wrapping, with the cursor sound), A takes the row unless
// it is refused (the refusal sound), B backs out.
#pragma once

#include <cstdint>
#include <functional>

struct MoveListChooser {
    int lastRow = 0;
    bool cursorMoves = true;                 // false: the cursor stays where it starts
    std::function<void(int cursor)> draw;    // the list, each frame
    std::function<bool(int row)> refused;
};

// The chosen row, or -1 when the player backed out or the window closed.
int ChooseMoveListRow(uint32_t& previous, int cursor, const MoveListChooser& list);

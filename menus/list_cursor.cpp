/*
 * Steps a list cursor one entry with wrap-around and moves the first row shown along with it; an
 * empty list resets both to 0.
 */
#include "menus/list_cursor.h"

#include <algorithm>

void MoveListCursorUp(ListCursor& c, int count, int visibleRows) {
    if (count <= 0) {
        c = {};
        return;
    }
    --c.position;
    if (c.position < c.top) c.top = std::max(0, c.top - 1);
    if (c.position < 0) {
        c.position = count - 1;
        // With 20 entries and 12 rows, top becomes 8.
        c.top = std::max(0, count - visibleRows);
    }
}

void MoveListCursorDown(ListCursor& c, int count, int visibleRows) {
    if (count <= 0) {
        c = {};
        return;
    }
    ++c.position;
    if (c.position >= c.top + visibleRows) ++c.top;
    if (c.position > count - 1) c = {};
}

// The cursor of a list that shows a window of its rows: the badge lists of
// the pause menu, the shop's storage and card lists, the exchange.
#pragma once

// The entry under the cursor and the first row shown.  Up from the first
// entry goes to the last one with the last rows shown, down from the last
// entry back to the first.
struct ListCursor {
    int position = 0;
    int top = 0;
    bool operator==(const ListCursor&) const = default;
};
void MoveListCursorUp(ListCursor& cursor, int count, int visibleRows);
void MoveListCursorDown(ListCursor& cursor, int count, int visibleRows);

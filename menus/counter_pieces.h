// The pieces of the shop counters that do not speak through the keeper or
// do not use the keeper's list window: pages aimed at any speaker (the
// exchange's villager, the player), and a list window with its own
// picture, place, price column and box beside it.  They use the service
// screen's backdrop, money box and yes/no window.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "menus/service_screen.h"

// The screen point a bubble's tail aims at.
struct SpeakerPoint {
    int x = 0, y = 0;
};
// Villager `npc` of the room, or the player, seen through the camera
// (whole pixels); (0, 0) for a villager the room does not hold.
SpeakerPoint VillagerPoint(int npc);
SpeakerPoint PlayerPoint();

// A page `speaker` says over the backdrop, `extras` drawn after the
// bubble; ends on a new press of A with the confirm sound.  False when the
// window was closed.
bool ShowCounterPage(const PageLines& lines, SpeakerPoint speaker, const std::function<void()>& extras = {});
// The same page with the yes/no window under the bubble; only A answers.
ServiceAnswer AskCounterChoice(const PageLines& lines, SpeakerPoint speaker, int cursorPicture,
                               const std::function<void()>& extras = {});

// One row of a counter list: the name, the price label at `priceX` ("" for
// none) and the picture drawn at 0.4 beside the name.
struct CounterListRow {
    std::string name;
    std::string price;
    int priceX = 0;
    int picture = 0;
};
// Where the list stands: its window picture at (windowX, windowY), the
// first row's y (each further row 24 px lower), and how many rows it shows
// at once (a longer list scrolls as the keeper's scrolling list does).
// `box` draws the money or coin box before the window.
struct CounterListLayout {
    int window = 0;
    int windowX = 0, windowY = 0;
    int firstRowY = 0;
    int rowsShown = 0;
    std::function<void()> box;
};
// Runs the list over the backdrop; `explain(cursor)` draws the explanation
// box of the entry under the cursor.  Down and up wrap round; A takes the
// entry under the cursor, B leaves with the cancel sound.  The entry's
// index, SERVICE_LIST_LEFT (also at once for an empty list) or
// SERVICE_LIST_CLOSED.
int RunCounterList(std::span<const CounterListRow> rows, const CounterListLayout& layout, int cursorPicture,
                   const std::function<void(int cursor)>& explain);

// The run of full-width spaces that ends every spoken page, so that the
// next-page cursor comes a moment after the words.
PageLines EndingInPause(PageLines lines);

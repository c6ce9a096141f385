// What the screen showed of the pieces the game tells as it draws them
// (battle/battle_pieces.h), by the flip each was drawn in: the pilots read
// it as a player's eye would.  One record for every pilot that watches.
#pragma once

#include <array>
#include <string>

struct ShownPieces {
    int promptFlip = -100;
    std::string prompt;
    int meterFlip = -100;
    int meter = 0, meterBefore = 0;
    int listFlip = -100;
    int listRow = 0;
    int targetFlip = -100;
    int targetSlot = -1;
    int damageFlip = -100;
    int damage = 0;
    // A spell's turning picture, its angle on the last three frames it
    // was drawn in (hundredths of a degree, the latest first).
    int turnFlip = -100;
    std::array<int, 3> turns{};
    int turnsSeen = 0;
    int speechFlip = -100;
};
extern ShownPieces gShown;

// A pilot watches while it reads the record: the first to watch starts it
// afresh and sets the observer, the last to stop takes the observer away.
void WatchTheScreen();
void StopWatching();

// Drawn on this frame or the one before (the loops read the pad before or
// after they draw).
bool JustShown(int flip);

// A watch for as long as it lives; a copy watches too.
class ScreenWatch {
public:
    ScreenWatch() { WatchTheScreen(); }
    ScreenWatch(const ScreenWatch&) { WatchTheScreen(); }
    ScreenWatch& operator=(const ScreenWatch&) = default;
    ~ScreenWatch() { StopWatching(); }
};

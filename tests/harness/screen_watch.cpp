/*
 * Keeps one record, gShown, of what the game last drew, filled by an observer that stamps each
 * piece with the flip it was drawn in. Watchers are counted: the first clears the record and sets
 * the observer, later ones share both, and the last to leave removes the observer. JustShown then
 * tells a piece still on the screen from an old stamp.
 */
#include "harness/screen_watch.h"

#include "battle/battle_pieces.h"
#include "platform/seams.h"

ShownPieces gShown;

namespace {
int gWatchers = 0;
}  // namespace

void WatchTheScreen() {
    if (gWatchers++ > 0) return;
    gShown = ShownPieces();
    SetShownPieceObserver([](ShownPiece piece, int value, const char* text) {
        const int flip = GetFlipCount();
        switch (piece) {
            case ShownPiece::ACTION_PROMPT:
                gShown.promptFlip = flip;
                gShown.prompt = text ? text : "";
                break;
            case ShownPiece::POWER_METER:
                // A second drawing in one flip leaves meterBefore alone. Drawn at 10 in flip 50
                // and at 14 in flip 51, the meter has meterBefore 10; drawn next in flip 60, it
                // has 0.
                if (gShown.meterFlip != flip) gShown.meterBefore = gShown.meterFlip == flip - 1 ? gShown.meter : 0;
                gShown.meterFlip = flip;
                gShown.meter = value;
                break;
            case ShownPiece::LIST_CURSOR:
                gShown.listFlip = flip;
                gShown.listRow = value;
                break;
            case ShownPiece::TARGET_CURSOR:
                gShown.targetFlip = flip;
                gShown.targetSlot = value;
                break;
            case ShownPiece::DAMAGE_NUMBER:
                gShown.damageFlip = flip;
                gShown.damage = value;
                break;
            case ShownPiece::TURNING_PICTURE:
                if (gShown.turnFlip == flip) break;
                // After a gap the count restarts at 1 while older angles stay in turns, so only
                // the first turnsSeen entries, three at most, come from consecutive flips.
                gShown.turnsSeen = gShown.turnFlip == flip - 1 ? gShown.turnsSeen + 1 : 1;
                gShown.turnFlip = flip;
                gShown.turns = {value, gShown.turns[0], gShown.turns[1]};
                break;
            case ShownPiece::SPEECH_WINDOW: gShown.speechFlip = flip; break;
        }
    });
}

void StopWatching() {
    if (--gWatchers == 0) SetShownPieceObserver(nullptr);
}

bool JustShown(int flip) { return flip >= GetFlipCount() - 1; }

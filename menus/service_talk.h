// The pieces that the doctor's trade, the dojo and the puzzle prize share
// beyond the keeper's pages of the service screen: pages and a yes/no
// spoken by any villager of the room (the dojo has three masters), a
// yes/no whose cursor starts on either answer, and the window that shows
// a badge just won.
#pragma once

#include <cstddef>
#include <functional>

#include "menus/service_screen.h"

struct BadgeRecord;

// Where a villager's bubble points: its stage position through the camera,
// truncated.  For a villager the room does not hold it points at the
// player, as the keeper's bubble does in a room without villagers.
struct SpeakerPoint {
    int x = 0, y = 0;
};
SpeakerPoint SpeakerTail(size_t villager);

// A service page spoken by `villager` (the keeper's page of the service
// screen, aimed at someone else).  Ends on a new press of A with the
// confirm sound; false when the window was closed.
bool ShowSpeakerPage(size_t villager, const PageLines& lines, ServiceBackdrop backdrop = ServiceBackdrop::OBJECTS);

// `villager`'s page with the yes/no window under it, the cursor first on
// `start` (YES or NO): the question of the doctor's trade and of the dojo.
// Up or down toggles it with the cursor sound; A takes it, with the confirm
// sound for a yes only; B leaves without a sound (LEFT).
ServiceAnswer AskSpeakerChoice(size_t villager, const PageLines& lines, ServiceAnswer start, int cursorPicture);

// The get window of a badge won at a counter: the badge's picture held
// over the player's head, the get banner with its name (no bag warning)
// and its two lines in the bottom box, over the room with its field
// enemies and stage objects, until A is newly pressed (no sound).  False
// when the window was closed.
bool ShowBadgeGetWindow(const BadgeRecord& badge);

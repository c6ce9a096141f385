// The village square's villager, Oskie: what she tells the party when it
// talks to her.  Her tips follow the story: the runaway peach at first,
// then combos, decks, and in the fog the first strikes.
#pragma once

#include <cstdint>
#include <span>

#include "shell/scene_pages.h"

// Who speaks a page of the talk: the bubble's tail points at them.
enum class TipSpeaker : uint8_t { OSKIE, PLAYER };

struct TipPage {
    TipSpeaker speaker;
    PageLines lines;
};

// The pages a talk to her shows at story value `story`, in order.
std::span<const TipPage> OskieTips(int16_t story);

// The signboards' notices, by the place the sign stands in: a place the
// table does not list shows one empty page.
#pragma once

#include <span>
#include <vector>

#include "field/places.h"
#include "shell/scene_pages.h"

struct Signboard {
    Place place;
    std::vector<PageLines> pages;
};

std::span<const Signboard> SignboardTable();
// The sign of `place`, or nullptr for a place without one.
const Signboard* FindSignboard(Place place);

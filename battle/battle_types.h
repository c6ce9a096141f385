// Battle types shared with the field and the menus.
#pragma once

#include <cstdint>

// A status and its remaining turns; id 0 is inert.
struct StatusEntry {
    int8_t id = 0;
    int8_t turns = 0;
};

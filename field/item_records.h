// A carried or stored item and an owned badge, built from the master lists
// by id.  Names are UTF-8, cut to what the game's 32-byte Shift-JIS name
// buffers hold (31 bytes).
#pragma once

#include <cstdint>
#include <string>

constexpr int ITEM_NAME_MAX_SJIS_BYTES = 31;

struct ItemRecord {
    int id = 0;      // 1..7
    int icon = 0;    // picture handle
    std::string name;
    std::string lines[2];
};

struct BadgeRecord {
    int id = 0;
    int icon = 0;
    int reserved = 0;  // 0 when a record is made
    std::string name;
    std::string lines[2];
    int bp = 0;
    uint8_t equipped = 0;
};

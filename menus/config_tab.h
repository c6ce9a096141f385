// The config tab: the volumes, the key configuration, loading a saved
// game, the battle practice and the way into the enemy encyclopedia.
// RunConfigTab itself is declared with the other tab handlers in
// menus/pause_menu.h.
#pragma once

#include <cstdint>

struct GameConfig;

// The rows of the config page, top to bottom.
enum ConfigRow : uint8_t {
    CONFIG_ROW_KEY_CONFIG = 0,
    CONFIG_ROW_MUSIC_VOLUME = 1,
    CONFIG_ROW_EFFECT_VOLUME = 2,
    CONFIG_ROW_LOAD = 3,
    CONFIG_ROW_PRACTICE = 4,
    CONFIG_ROW_ENCYCLOPEDIA = 5,
};
constexpr int CONFIG_ROW_COUNT = 6;

// One press of right or left on a volume row moves it this far.
constexpr int CONFIG_VOLUME_STEP = 10;

// The key configuration's rows: the eight masks of GameConfig in the order
// A, B, C, D, L, R, START, SELECT, then the row that leaves.
constexpr int KEY_CONFIG_MASK_ROWS = 8;
constexpr int KEY_CONFIG_BACK_ROW = KEY_CONFIG_MASK_ROWS;

// The pad button (1 to 12) a single-bit mask 0x10 .. 0x8000 stands for; 0
// for any other mask (none, a direction, two buttons at once).
int ButtonNumberOfMask(int mask);

// The mask of key-configuration row `row` (0..7); nullptr for any other row.
int* KeyConfigMask(GameConfig& config, int row);

// Whether giving row `row` the mask `mask` would leave every button of A
// also one of B's.  The tab bars test B before A, so no press of A could
// then enter a page of the menu, this one included, and the settings file
// would keep it so: the key configuration refuses such a mask.  Any other
// sharing of buttons between rows is allowed.
bool KeyMaskLocksOut(const GameConfig& config, int row, uint32_t mask);

// The key configuration: until A on its last row, or a closed window.
void RunKeyConfig();

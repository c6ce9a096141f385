// The settings: eight button masks and two volumes, in the order of
// "Config.ini".
#pragma once

#include <string>

struct GameConfig {
    int buttonA = 0;
    int buttonB = 0;
    int buttonC = 0;
    int buttonD = 0;
    int buttonL = 0;
    int buttonR = 0;
    int buttonStart = 0;
    int buttonSelect = 0;
    int bgmVolume = 0;
    int seVolume = 0;
};

constexpr const char* CONFIG_FILE = "Config.ini";

GameConfig DefaultConfig();
// Reads the settings file over the defaults.  Each value that parses is
// taken, in file order; a mask of 0 keeps its default (a zero mask would
// leave that button dead) and volumes are clamped to 0..255.  A missing
// file gives the defaults.
GameConfig ReadConfigFile(const char* path = CONFIG_FILE);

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

// The volumes the settings hold (the platform's own scale goes to 255).
constexpr int CONFIG_VOLUME_MAX = 250;

GameConfig DefaultConfig();
// Reads the settings file over the defaults.  Each value that parses is
// taken, in file order, until the first that does not; a mask of 0 keeps
// its default (a zero mask would leave that button dead) and so does a
// volume outside 0..CONFIG_VOLUME_MAX.  A missing file gives the defaults.
GameConfig ReadConfigFile(const char* path = CONFIG_FILE);

// The settings as the file holds them: the eight masks on one line, then
// the music and the effect volume on a line each, volumes kept in
// 0..CONFIG_VOLUME_MAX.
std::string FormatConfigText(const GameConfig& config);
// Replaces the settings file (a game path) with `config`, through a
// temporary file renamed over the old one, so that a failed write leaves
// the old file whole.  False when it could not be written.
bool WriteConfigFile(const GameConfig& config, const char* path = CONFIG_FILE);

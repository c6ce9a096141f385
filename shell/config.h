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
// Whether the key configuration could have given a button `mask`: the pad
// buttons newly pressed together in one frame, one or more of buttons 1 to
// 12; never none, never a direction (those move its cursor), never a bit
// the pad does not have.
bool IsKeyConfigMask(int mask);
// Reads the settings file over the defaults.  Each value that parses is
// taken, in file order, until the first that does not; a mask the key
// configuration could not have written keeps its default (such a mask may
// leave a button dead, START on the title among them, or put every button
// on every key), and so does a volume outside 0..CONFIG_VOLUME_MAX or a
// number past the int range.  Each of those, and a file that stops short
// of its ten values, is a warning naming the file and the line.  A missing
// file gives the defaults.
GameConfig ReadConfigFile(const char* path = CONFIG_FILE);

// The settings as the file holds them: the eight masks on one line, then
// the music and the effect volume on a line each, volumes kept in
// 0..CONFIG_VOLUME_MAX.
std::string FormatConfigText(const GameConfig& config);
// Replaces the settings file (a game path) with `config`, through a
// temporary file renamed over the old one, so that a failed write leaves
// the old file whole.  False when it could not be written.
bool WriteConfigFile(const GameConfig& config, const char* path = CONFIG_FILE);

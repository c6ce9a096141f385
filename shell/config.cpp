#include "shell/config.h"

#include <algorithm>
#include <cstdio>

#include "platform/platform.h"
#include "shell/save_file.h"

GameConfig DefaultConfig() {
    GameConfig c;
    c.buttonA = 16;
    c.buttonB = 32;
    c.buttonC = 64;
    c.buttonD = 128;
    c.buttonL = 1024;
    c.buttonR = 2048;
    c.buttonStart = 4096;
    c.buttonSelect = 8192;
    c.bgmVolume = 100;
    c.seVolume = 250;
    return c;
}

GameConfig ReadConfigFile(const char* path) {
    GameConfig config = DefaultConfig();
    const int file = OpenDataFile(path);
    if (file == -1) return config;
    int* masks[] = {&config.buttonA, &config.buttonB, &config.buttonC, &config.buttonD,
                    &config.buttonL, &config.buttonR, &config.buttonStart, &config.buttonSelect};
    int* volumes[] = {&config.bgmVolume, &config.seVolume};
    bool reading = true;
    for (int* mask : masks) {
        int value = 0;
        reading = reading && ScanFromFile(file, "%d", &value) == 1;
        if (reading && value != 0) *mask = value;
    }
    for (int* volume : volumes) {
        int value = 0;
        reading = reading && ScanFromFile(file, "%d", &value) == 1;
        if (reading && value >= 0 && value <= CONFIG_VOLUME_MAX) *volume = value;
    }
    CloseDataFile(file);
    return config;
}

std::string FormatConfigText(const GameConfig& c) {
    char text[160];
    std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %d\n%d\n%d\n", c.buttonA, c.buttonB, c.buttonC,
                  c.buttonD, c.buttonL, c.buttonR, c.buttonStart, c.buttonSelect,
                  std::clamp(c.bgmVolume, 0, CONFIG_VOLUME_MAX), std::clamp(c.seVolume, 0, CONFIG_VOLUME_MAX));
    return text;
}

bool WriteConfigFile(const GameConfig& config, const char* path) {
    return ReplaceFileContents(ResolveGamePath(path), FormatConfigText(config));
}

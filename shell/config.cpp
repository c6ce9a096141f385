#include "shell/config.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

#include "field/stage_data.h"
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

bool IsKeyConfigMask(int mask) {
    const uint32_t bits = static_cast<uint32_t>(mask);
    return bits != 0 && (bits & ~PAD_BUTTON_BITS) == 0;
}

namespace {

// One value of the settings file as "%d" reads it, with the line it starts on.
struct ScannedValue {
    bool number = false;  // false: the file ended, or text stands where a number should
    bool fits = false;    // within the int range
    int value = 0;
    std::string text;     // as written
    int line = 1;
};

// The settings file's values in order, read as "%d" reads them: white
// space between them is free, a number is an optional sign and digits, and
// whatever else stands in a number's place ends the reading.
class ConfigScanner {
public:
    explicit ConfigScanner(std::string text) : text_(std::move(text)) {}

    ScannedValue Next() {
        ScannedValue v;
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) {
            if (text_[at_] == '\n') ++line_;
            ++at_;
        }
        v.line = line_;
        const size_t start = at_;
        bool negative = false;
        if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) negative = text_[at_++] == '-';
        int64_t magnitude = 0;
        const size_t digits = at_;
        for (; at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])); ++at_)
            magnitude = std::min<int64_t>(magnitude * 10 + (text_[at_] - '0'), int64_t{1} << 40);
        if (at_ == digits) {
            size_t stop = start;
            while (stop < text_.size() && !std::isspace(static_cast<unsigned char>(text_[stop]))) ++stop;
            v.text = text_.substr(start, stop - start);
            return v;
        }
        const int64_t value = negative ? -magnitude : magnitude;
        v.number = true;
        v.fits = value >= INT32_MIN && value <= INT32_MAX;
        v.value = v.fits ? static_cast<int>(value) : 0;
        v.text = text_.substr(start, at_ - start);
        return v;
    }

private:
    std::string text_;
    size_t at_ = 0;
    int line_ = 1;
};

std::optional<std::string> ReadGameFileText(const char* path) {
    std::FILE* f = OpenGameFile(path, "rb");
    if (!f) return std::nullopt;
    std::string text;
    char chunk[512];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
    std::fclose(f);
    return text;
}

struct Setting {
    const char* name;
    int GameConfig::*field;
    bool mask;
};
constexpr Setting SETTINGS[] = {
    {"A", &GameConfig::buttonA, true},           {"B", &GameConfig::buttonB, true},
    {"C", &GameConfig::buttonC, true},           {"D", &GameConfig::buttonD, true},
    {"L", &GameConfig::buttonL, true},           {"R", &GameConfig::buttonR, true},
    {"START", &GameConfig::buttonStart, true},   {"SELECT", &GameConfig::buttonSelect, true},
    {"the music volume", &GameConfig::bgmVolume, false}, {"the effect volume", &GameConfig::seVolume, false},
};

// "pad button 9 (Escape)" for the single button of a default mask.
std::string DefaultButtonName(int mask) {
    const uint32_t bits = static_cast<uint32_t>(mask);
    const int number = std::countr_zero(bits) - std::countr_zero(PadButtonBit(1)) + 1;
    std::string name = "pad button " + std::to_string(number);
    const std::string key = KeyboardKeyName(bits);
    return key.empty() ? name : name + " (" + key + ")";
}

}  // namespace

GameConfig ReadConfigFile(const char* path) {
    GameConfig config = DefaultConfig();
    std::optional<std::string> text = ReadGameFileText(path);
    if (!text) return config;
    ConfigScanner scan(std::move(*text));
    for (const Setting& s : SETTINGS) {
        const ScannedValue v = scan.Next();
        const std::string what = s.mask ? std::string(s.name) + "'s mask" : s.name;
        if (!v.number) {
            WarnBadEntry(path, v.line,
                         (v.text.empty() ? "the file ends before " + what
                                         : "\"" + v.text + "\" stands where " + what + " should be") +
                             "; it and the settings after it keep their defaults");
            break;
        }
        const int kept = config.*s.field;
        if (s.mask && !(v.fits && IsKeyConfigMask(v.value))) {
            WarnBadEntry(path, v.line,
                         what + " " + v.text + " is not one or more of pad buttons 1 to " +
                             std::to_string(PAD_BUTTON_COUNT) + ", as the key configuration sets it; " + s.name +
                             " stays on " + DefaultButtonName(kept));
        } else if (!s.mask && !(v.fits && v.value >= 0 && v.value <= CONFIG_VOLUME_MAX)) {
            WarnBadEntry(path, v.line,
                         what + " " + v.text + " is outside 0 to " + std::to_string(CONFIG_VOLUME_MAX) +
                             "; it stays at " + std::to_string(kept));
        } else {
            config.*s.field = v.value;
        }
    }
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

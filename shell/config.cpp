/*
 * Turns the settings text into a GameConfig and back. Reading starts from the defaults and lays
 * the file over them: a scanner cuts numbers out of the text, a table in file order says which
 * field each belongs to, and a check by kind either stores the number or warns and leaves the
 * default. Writing puts out the same values in the same order, so the table and the format string
 * must change together.
 */
#include "shell/config.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "field/stage_data.h"
#include "platform/platform.h"
#include "shell/save_file.h"

GameConfig DefaultConfig() {
    GameConfig c;
    // Each default mask is a single bit, which DefaultButtonName relies on when a warning names
    // the button.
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
    // Zero needs its own test, since it has no bit outside the allowed set.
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
// whatever else stands in a number's place ends the reading (so "12abc"
// gives 12, then stops at "abc").
class ConfigScanner {
public:
    explicit ConfigScanner(const char* path) : tokens_(path) {}
    bool Opened() const { return tokens_.Opened(); }

    ScannedValue Next() {
        ScannedValue v;
        // A new token is fetched only when the last is used up, so "5-3" gives 5 and then -3, both
        // with the same line.
        if (rest_.empty()) line_ = tokens_.Next(rest_) ? tokens_.Line() : tokens_.LineReached();
        v.line = line_;
        size_t at = 0;
        bool negative = false;
        if (at < rest_.size() && (rest_[at] == '+' || rest_[at] == '-')) negative = rest_[at++] == '-';
        int64_t magnitude = 0;
        const size_t digits = at;
        // The cap keeps a long run of digits from overflowing, yet lies far beyond the int range,
        // so such a number still fails the fits test.
        for (; at < rest_.size() && std::isdigit(static_cast<unsigned char>(rest_[at])); ++at)
            magnitude = std::min<int64_t>(magnitude * 10 + (rest_[at] - '0'), int64_t{1} << 40);
        if (at == digits) {
            // The token is left in place, sign included, so further calls would return the same
            // text again.
            v.text = rest_;
            return v;
        }
        const int64_t value = negative ? -magnitude : magnitude;
        v.number = true;
        v.fits = value >= INT32_MIN && value <= INT32_MAX;
        // A number that does not fit reads as 0, which is a valid volume, so callers must test
        // fits first.
        v.value = v.fits ? static_cast<int>(value) : 0;
        v.text = rest_.substr(0, at);
        rest_.erase(0, at);
        return v;
    }

private:
    TokenReader tokens_;
    std::string rest_;  // what is left of the token under way
    int line_ = 1;
};

struct Setting {
    const char* name;
    int GameConfig::*field;
    bool mask;
};
// The order is the file's order, since values are matched to fields by position alone.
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
    // Counts bits up from button 1: with that at 16, the default START mask 4096 gives 12 - 4 + 1
    // = 9.
    const int number = std::countr_zero(bits) - std::countr_zero(PadButtonBit(1)) + 1;
    std::string name = "pad button " + std::to_string(number);
    const std::string key = KeyboardKeyName(bits);
    return key.empty() ? name : name + " (" + key + ")";
}

}  // namespace

GameConfig ReadConfigFile(const char* path) {
    GameConfig config = DefaultConfig();
    ConfigScanner scan(path);
    if (!scan.Opened()) return config;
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
        // Still the default here, because each field is visited once.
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
    // Eight masks of up to 11 characters, two clamped volumes of 3, ten separators and the
    // terminator need 105 bytes at most.
    char text[160];
    std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %d\n%d\n%d\n", c.buttonA, c.buttonB, c.buttonC,
                  c.buttonD, c.buttonL, c.buttonR, c.buttonStart, c.buttonSelect,
                  std::clamp(c.bgmVolume, 0, CONFIG_VOLUME_MAX), std::clamp(c.seVolume, 0, CONFIG_VOLUME_MAX));
    return text;
}

bool WriteConfigFile(const GameConfig& config, const char* path) {
    return ReplaceFileContents(ResolveGamePath(path), FormatConfigText(config));
}

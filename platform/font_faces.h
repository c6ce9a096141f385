// The game's font faces and the Debian font files that stand in for them,
// plus a few read-only queries on the text module for the tests.  Only
// platform/ and the tests include this file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// One face name as the game spells it.  `file` is the regular weight;
// `boldFile` is used from thickness 6 up (nullptr: `file` is emboldened
// instead, unless the design is already heavy).
struct FontFace {
    const char* name;
    const char* file;
    const char* boldFile;
    bool heavy;         // never emboldened by thickness
    bool alwaysBold;    // an extra-bold design: emboldened at every thickness
};

// The face for a name; unknown names (and nullptr) get the gothic.
const FontFace& FaceNamed(std::string_view name);
// Where a face file is read from: its own path, or the same file name in
// the folder set by SetFontFolder.
std::string FontFilePath(const char* file);
// "" reads the installed system files; any other folder replaces their
// location (so a build can ship its own copies, and tests can take them away).
void SetFontFolder(const std::string& folder);

// Queries on live fonts; 0 / false for an invalid handle.
// The line height SDL_ttf renders with, which is the character cell.
int FontCellHeight(int font);
bool FontHasGlyph(int font, char32_t codepoint);
// The rendered-text texture cache.
size_t TextCacheEntries();
size_t TextCacheCapacity();

}  // namespace plat

// The stage's three text tables (objects, field enemies, lying items) read
// into gWorld's stage vectors, the actors and objects the story adds, the
// per-stage resets and the random floors of the 100-floor dungeon.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "field/stage_records.h"

// ---------------------------------------------------------------------------
// Reading the data tables
// ---------------------------------------------------------------------------
// The longest token the tables hold; a longer run of bytes is cut here (on
// a Shift-JIS character boundary) and the rest of the run skipped.
constexpr int TOKEN_MAX_BYTES = 99;

// Whitespace-separated tokens of a Shift-JIS text file.  Tokens are split
// on ASCII white space in the raw bytes, before any conversion: a trail
// byte may be 0x5C or 0xA0, and neither ends a token.
class TokenReader {
public:
    // Reads the whole file (a game path); Opened() tells whether it existed.
    explicit TokenReader(const char* path);
    bool Opened() const { return opened_; }
    // The next token's raw bytes; false at the end of the file.
    bool Next(std::string& token);
    // Reads `count` tokens into `out`; false (and `out` left partial) when
    // the file ends first, so a record is kept only when it is complete.
    bool NextRecord(int count, std::vector<std::string>& out);
    // Skips up to `count` tokens; false when the file ended first.
    bool Skip(int count);
    // The 1-based line the last token read started on.
    int Line() const { return tokenLine_; }
    // The 1-based line the reading stands on (past the last token's white
    // space once Next found the end).
    int LineReached() const { return line_; }
    // Set once a token had to be cut.
    bool HadLongToken() const { return hadLongToken_; }

private:
    std::vector<char> bytes_;
    size_t pos_ = 0;
    int line_ = 1;
    int tokenLine_ = 0;
    bool opened_ = false;
    bool hadLongToken_ = false;
};

// The conversions the tables were written for: leading white space, a sign
// and digits as atoi reads them (0 when there are none; clamped to the int
// range instead of overflowing), and reals as atof reads them.
int TokenToInt(const std::string& token);
double TokenToReal(const std::string& token);

// Ends the program with a message naming the file that a stage cannot be
// played without.
[[noreturn]] void FatalDataError(const std::string& what);

// A warning on standard error naming the file and line of a bad entry.
void WarnBadEntry(const std::string& file, int line, const std::string& what);

// The game path of a stage table: "Object", "_Enemy" or "_Item".
std::string StageTablePath(int world, int area, const char* table);

// ---------------------------------------------------------------------------
// Field-enemy kinds
// ---------------------------------------------------------------------------
// An entry of a kind that the shot spawners and the picture lists do not
// cover (FIELD_ENEMY_KIND_COUNT and above) loads inactive.
struct FieldEnemyKindSettings {
    int16_t sightHalfWidth = 0, sightHalfHeight = 0;
    uint8_t ignoresLedges = 0;
    FieldEnemyBehaviour behaviour = CHASER;
};

// The settings row of a kind; false for a kind without a row (such an
// entry keeps the settings of the entry read before it).
bool FindFieldEnemyKindSettings(int kind, FieldEnemyKindSettings& out);

// The 51 dungeon kinds and the floor windows into them.
constexpr int DUNGEON_KIND_COUNT = 51;
extern const int DUNGEON_KIND_LIST[DUNGEON_KIND_COUNT];
struct DungeonFloorRange {
    int first = 0;
    int n = 0;   // the window holds n + 1 kinds
};
// The window of an enemy floor (floors that are no multiple of 10).
DungeonFloorRange DungeonFloorWindow(int floor);

// ---------------------------------------------------------------------------
// Stage objects
// ---------------------------------------------------------------------------
constexpr int STAGE_OBJECT_TYPE_COUNT = 35;   // types 0..34

// Collision half size of a type, set at load; false for the types that
// keep the size of the entry before them (6, 10, 16).
bool StageObjectHalfSize(StageObjectType type, int param, int& halfWidth, int& halfHeight);

// ---------------------------------------------------------------------------
// The load
// A villager record (GameWorld.npcs) at (x, y): only its place and facing
// mean anything, the rest is zero.
FieldEnemy MakeVillager(double x, double y, Facing facing);

// ---------------------------------------------------------------------------
// Fills gWorld's stage vectors for GameWorld.world and GameWorld.area.
// `continuing` is true when the stage is entered from a loaded save: the
// player then stands at the stage's (last) save block.  A missing object
// table, or a missing enemy or item table outside the dungeon, ends the
// program with a message naming the file.
void LoadStageData(bool continuing);

// The stage's pictures belong to what shows them: the stage objects, the
// lying items and the decor rocks.  Several may show one picture (the rocks
// of a kind, the mask's sleeve bars), so a picture is released only once
// nothing on the stage shows it any more; each crossing and each object
// removed then leaves no picture loaded until the next graphics bank.
//
// Whether a stage object, a lying item or a decor rock shows `picture`.
bool StagePictureShown(int picture);
// Releases `picture` unless something on the stage still shows it.
void ReleaseStagePicture(int picture);
// Empties GameWorld.stageObjects, or GameWorld.lyingItems, releasing the
// pictures nothing else shows.
void ClearStageObjects();
void ClearLyingItems();
// Removes one object or lying item (an index past the end removes nothing),
// releasing its pictures unless something else shows them.
void RemoveStageObject(size_t index);
void RemoveLyingItem(size_t index);
// `shown` shows `picture` from now on; the picture it showed is released
// unless something else shows it.
void ReplaceStagePicture(int& shown, int picture);

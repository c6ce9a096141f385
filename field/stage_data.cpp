/*
 * Turns the text tables of the current world and area into the live stage in gWorld: objects,
 * field enemies and lying items, then the villagers, doors and bosses that no table holds.
 * LoadStageData drives it in a fixed order: the old lists go first, the loaders append, the
 * fix-ups find entries by position, the per-visit state is reset, and the scripted actors come
 * last because that reset clears the villagers and the dark-room mark. A position in a list serves
 * as an identity for pipe targets, defeated enemies and fix-ups, so several entries are kept
 * inactive rather than dropped. Picture handles may be shared between entries, so one is released
 * once no object, item or decor shows it.
 */
#include "field/stage_data.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "events/story_events.h"
#include "events/story_progress.h"
#include "exploration/exploration.h"
#include "field/field_constants.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

// ---------------------------------------------------------------------------
// Token reading
// ---------------------------------------------------------------------------
namespace {

// The range 0x09 to 0x0D holds tab, line feed, vertical tab, form feed and carriage return, so CR
// LF line ends vanish between tokens. Bytes of 0x80 and up are not spaces, whatever the locale.
bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Lead bytes of two-byte Shift-JIS characters.
bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

// The whole file is taken into memory and closed again here. If it cannot be opened, the reader
// stays empty and Next reports the end at once, so a caller that must tell a missing file from an
// empty one has to ask Opened.
TokenReader::TokenReader(const char* path) {
    FILE* file = OpenGameFile(path, "rb");
    if (!file) return;
    opened_ = true;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes_.insert(bytes_.end(), chunk, chunk + got);
    std::fclose(file);
}

// Skips white space, counting line feeds, then takes the bytes up to the next white space. False
// means that only white space was left, and the token is then empty.
bool TokenReader::Next(std::string& token) {
    token.clear();
    while (pos_ < bytes_.size() && IsAsciiSpace(static_cast<unsigned char>(bytes_[pos_]))) {
        if (bytes_[pos_] == '\n') ++line_;
        ++pos_;
    }
    if (pos_ >= bytes_.size()) return false;
    // Noted before the token is read, so it is the line the token starts on.
    tokenLine_ = line_;
    const size_t start = pos_;
    while (pos_ < bytes_.size() && !IsAsciiSpace(static_cast<unsigned char>(bytes_[pos_]))) ++pos_;
    size_t length = pos_ - start;
    // An overlong token is shortened but pos_ already stands behind all of it, so the rest is not
    // read as a further token and the columns of the record stay aligned.
    if (length > static_cast<size_t>(TOKEN_MAX_BYTES)) {
        // Cut on a character boundary, so the kept part converts cleanly.
        size_t cut = 0;
        while (cut < length) {
            // If one byte of room is left and the next character takes two, the cut stops one byte
            // short of the limit instead of keeping half a character.
            const size_t step = IsSjisLead(static_cast<unsigned char>(bytes_[start + cut])) ? 2 : 1;
            if (cut + step > static_cast<size_t>(TOKEN_MAX_BYTES)) break;
            cut += step;
        }
        length = cut;
        hadLongToken_ = true;
    }
    token.assign(&bytes_[start], length);
    return true;
}

// Reads count tokens wherever the line breaks fall. An incomplete record at the end of the file
// gives false, and out then holds a mixture that must not be used; callers reuse one vector across
// records.
bool TokenReader::NextRecord(int count, std::vector<std::string>& out) {
    out.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        if (!Next(out[static_cast<size_t>(i)])) return false;
    return true;
}

bool TokenReader::Skip(int count) {
    std::string token;
    for (int i = 0; i < count; ++i)
        if (!Next(token)) return false;
    return true;
}

// Reads leading digits and ignores the rest: "12.7" gives 12, and a token that does not start with
// a number gives 0. Values too large or too small are held at the limits of int.
int TokenToInt(const std::string& token) {
    errno = 0;
    const long value = std::strtol(token.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double TokenToReal(const std::string& token) { return std::strtod(token.c_str(), nullptr); }

// Does not return. OpenStageTable relies on that: any reader it hands back has really been opened.
void FatalDataError(const std::string& what) {
    std::fprintf(stderr, "Solvetta cannot go on: %s\n", what.c_str());
    std::fflush(stderr);
    ShutdownPlatform();
    std::exit(1);
}

void WarnBadEntry(const std::string& file, int line, const std::string& what) {
    std::fprintf(stderr, "warning: %s, line %d: %s\n", file.c_str(), line, what.c_str());
}

// World 3, area 7 and "_Enemy" give .\Data\Stage3-7_Enemy.txt. The object table passes "Object"
// without an underscore, which gives Stage3-7Object.txt.
std::string StageTablePath(int world, int area, const char* table) {
    char path[64];
    std::snprintf(path, sizeof path, ".\\Data\\Stage%d-%d%s.txt", world, area, table);
    return path;
}

namespace {

// A table the stage cannot be played without.
TokenReader OpenStageTable(const std::string& path) {
    TokenReader reader(path.c_str());
    if (!reader.Opened())
        FatalDataError("the stage table \"" + path + "\" is missing (looked for " + ResolveGamePath(path.c_str()) +
                       ")");
    return reader;
}

}  // namespace

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------
namespace {

// One set of sight and behaviour values shared by every kind in the list. A kind should stand in
// one row, since the search stops at the first match.
struct KindSettingsRow {
    std::vector<int> kinds;
    FieldEnemyKindSettings settings;
};

// kinds, sight half width x half height, ignoresLedges, behaviour
const KindSettingsRow FIELD_ENEMY_KIND_SETTINGS[] = {
    {{0, 19, 43, 59}, {200, 50, 0, CHASER}},
    {{1}, {320, 150, 1, SHOOTER}},
    {{2, 51, 61}, {300, 50, 1, CHASER}},
    {{3, 9, 26, 52, 60, 62}, {320, 320, 1, SHOOTER}},
    {{5}, {100, 50, 0, CHASER}},
    {{6}, {320, 80, 1, SHOOTER}},
    {{7}, {320, 160, 1, SHOOTER}},
    {{8}, {300, 80, 0, CHASER}},
    {{10}, {240, 80, 1, CHASER}},
    {{17}, {600, 400, 0, HOPPER}},
    {{18}, {800, 80, 0, CHASER}},
    {{20}, {800, 400, 0, HOPPER}},
    {{25}, {360, 200, 1, SHOOTER}},
    {{27}, {3000, 3000, 1, SHOOTER}},
    {{28, 29, 30, 31}, {200, 80, 0, CHASER}},
    {{32}, {0, 0, 0, CHASER}},
    {{39}, {320, 250, 1, SHOOTER}},
    {{40, 41, 42}, {280, 200, 1, SHOOTER}},
    {{44}, {800, 100, 1, CHASER}},
    {{49}, {300, 200, 1, SHOOTER}},
    {{50}, {320, 100, 0, CHASER}},
};

// floors 1-9, 11-19, ..., 91-99: first position and n
const DungeonFloorRange DUNGEON_FLOOR_RANGES[] = {
    {0, 3}, {4, 4}, {9, 3}, {13, 7}, {21, 6}, {28, 5}, {34, 4}, {39, 3}, {43, 3}, {47, 3},
};

}  // namespace

// A kind stands here twice so that neighbouring floor ranges can share it: kind 9 ends the second
// range at position 8 and opens the third at position 9. Counting both first and first + n, the
// ranges cover positions 0 to 50 without a gap, so inserting a kind means shifting every later
// range.
const int DUNGEON_KIND_LIST[DUNGEON_KIND_COUNT] = {
    0,  1,  2,  3,  5,  6,  7,  8,  9,  9,  17, 18, 19, 19, 20, 39, 28, 29, 30, 31, 25, 28, 29, 30, 31, 27,
    26, 40, 27, 40, 41, 42, 43, 44, 44, 41, 42, 49, 51, 49, 51, 50, 52, 52, 60, 61, 62, 59, 60, 61, 62,
};

// Leaves out untouched when the kind has no row, kind 4 for example. LoadFieldEnemies uses this to
// carry the settings of the previous entry on.
bool FindFieldEnemyKindSettings(int kind, FieldEnemyKindSettings& out) {
    for (const KindSettingsRow& row : FIELD_ENEMY_KIND_SETTINGS)
        for (int k : row.kinds)
            if (k == kind) {
                out = row.settings;
                return true;
            }
    return false;
}

// Floor 57 gives row 5, which starts at position 28 with n 5. Floor 100 would give row 10 and is
// held at 9, the last row of the table.
DungeonFloorRange DungeonFloorWindow(int floor) {
    // Floors above 100 are never entered; they take the deepest window.
    int row = floor / 10;
    if (row < 0) row = 0;
    if (row > 9) row = 9;
    return DUNGEON_FLOOR_RANGES[row];
}

void FieldView::BuildDungeonEnemyTable() {
    // The table is rebuilt rather than appended to at every floor: all
    // lookups index from the start, so nothing else changes.
    dungeonKinds.assign(DUNGEON_KIND_LIST, DUNGEON_KIND_LIST + DUNGEON_KIND_COUNT);
}

// Writes w and h only for a type with a size of its own and returns false otherwise, so the
// caller's old values survive. The param picks the orientation of some types: a pipe with param 0
// or 1 stands upright at 50 x 100, with 2 or 3 it lies at 100 x 50.
bool StageObjectHalfSize(StageObjectType type, int param, int& w, int& h) {
    auto set = [&](int hw, int hh) {
        w = hw;
        h = hh;
        return true;
    };
    switch (type) {
        case OBJECT_EMPTY_BLOCK: case OBJECT_ITEM_BLOCK: case OBJECT_HEAL_BLOCK: case OBJECT_SAVE_BLOCK:
        case OBJECT_BADGE_BLOCK: case OBJECT_PUSH_SWITCH: case OBJECT_SUPER_BLOCK: case OBJECT_USED_SUPER_BLOCK:
        case OBJECT_ROTATING_PLATFORM: case OBJECT_LEVER: case OBJECT_COLOR_SWITCH: case OBJECT_POUND_BLOCK:
        case OBJECT_HIDDEN_ITEM_BLOCK: case OBJECT_TIMER_SWITCH: case OBJECT_NUMBER_PANEL:
            return set(25, 25);
        case OBJECT_LIFT: return set(35, 20);
        case OBJECT_SLEEVE_BAR: return set(18, 18);
        case OBJECT_BIG_BLOCK: case OBJECT_SUPER_BIG_BLOCK: case OBJECT_ULTRA_BIG_BLOCK: return set(115, 115);
        case OBJECT_PIPE: return param > 1 ? set(100, 50) : set(50, 100);
        case OBJECT_DOOR: return set(53, 58);
        case OBJECT_EXPLOSIVE_ROCK: return set(90, 100);
        case OBJECT_LATTICE: return set(20, 60);
        // Zero is a real size here, not a missing one: it is passed on to a following entry that
        // has no size of its own.
        case OBJECT_PRESSED_SWITCH: case OBJECT_CHEST: case OBJECT_PAPER_OBSTACLE: case OBJECT_PAPER_BALL: return set(0, 0);
        case OBJECT_WALL: return param != 0 ? set(200, 15) : set(15, 200);
        case OBJECT_PUSH_BLOCK: return set(50, 50);
        case OBJECT_LONG_WALL: return param != 0 ? set(375, 20) : set(20, 375);
        case OBJECT_SUNFLOWER_LIFT: return set(40, 10);
        default: return false;   // 6, 10, 16: the size of the entry before
    }
}

// ---------------------------------------------------------------------------
// The load
// ---------------------------------------------------------------------------
namespace {

// The types whose flagIndex counts in the taken-item flags, the same array the lying items use,
// and not in the object flags.
bool IsItemBlock(StageObjectType type) {
    return type == OBJECT_ITEM_BLOCK || type == OBJECT_BADGE_BLOCK || type == OBJECT_HIDDEN_ITEM_BLOCK;
}
bool IsPipe(StageObjectType type) { return type == OBJECT_PIPE; }

// An index out of range reads as not set, so the fix-ups can ask about any object, even a pipe
// whose flagIndex is a target.
bool ObjectFlagSet(int index) {
    return index >= 0 && index < OBJECT_FLAG_COUNT && gWorld.objectFlags[index] != 0;
}
bool ItemFlagSet(int index) { return index >= 0 && index < ITEM_FLAG_COUNT && gWorld.itemTakenFlags[index] != 0; }

// For objects that no table lists. The fields not given here, centreX, centreY, param and
// flagIndex among them, keep the defaults of StageObject.
StageObject MakeAddedObject(StageObjectType type, double x, double y, int halfWidth, int halfHeight) {
    StageObject o;
    o.type = type;
    o.x = x;
    o.y = y;
    o.halfWidth = halfWidth;
    o.halfHeight = halfHeight;
    return o;
}

// Appends to the list, which LoadStageData has emptied. A bad entry costs a warning and that one
// entry, not the stage.
void LoadStageObjects(bool continuing) {
    GameWorld& w = gWorld;
    // All dungeon floors share the object table of floor 1; what differs from floor to floor is
    // added by LoadDungeonFloor.
    const std::string path = w.world == WORLD_DUNGEON
                                 ? StageTablePath(WORLD_DUNGEON, AREA_DUNGEON_FIRST_FLOOR, "Object")
                                 : StageTablePath(w.world, w.area, "Object");
    TokenReader reader = OpenStageTable(path);
    // Passes over one record's width of tokens before the first entry.
    reader.Skip(9);

    // Types 6, 10 and 16 keep the half size of the entry before; the first
    // entry of a file starts from a block's size.
    int halfWidth = 25, halfHeight = 25;
    std::vector<int> lines;   // the file line of each kept object, for the pipe check
    std::vector<std::string> t;
    while (reader.NextRecord(9, t)) {
        const int line = reader.Line();
        const int type = TokenToInt(t[0]);
        // Tested before the cast, so that every StageObjectType made from the file is a known one.
        if (type < 0 || type >= STAGE_OBJECT_TYPE_COUNT) {
            WarnBadEntry(path, line, "unknown object type " + std::to_string(type) + "; entry dropped");
            continue;
        }
        StageObject o;
        o.type = static_cast<StageObjectType>(type);
        o.centreX = TokenToInt(t[1]);
        o.centreY = TokenToInt(t[2]);
        o.x = o.centreX;
        o.y = o.centreY;
        o.radius = TokenToReal(t[3]);
        o.angularSpeed = TokenToReal(t[4]);
        o.valueA = TokenToInt(t[5]);
        o.valueB = TokenToInt(t[6]);
        o.param = TokenToInt(t[7]);
        o.flagIndex = TokenToInt(t[8]);
        // Pipes hold their target in the flag index (checked below, once
        // the objects are known); item blocks index the taken-item flags.
        if (!IsPipe(o.type)) {
            const int limit = IsItemBlock(o.type) ? ITEM_FLAG_COUNT : OBJECT_FLAG_COUNT;
            if (o.flagIndex < 0 || o.flagIndex >= limit) {
                WarnBadEntry(path, line,
                             "flag index " + std::to_string(o.flagIndex) + " outside 0.." + std::to_string(limit - 1) +
                                 "; entry dropped");
                continue;
            }
        }

        // A pipe with flagIndex 3 leads to the object at position 2 and has nothing to do with
        // flag 3, so pipes are kept out of the flag test.
        const bool flagSet = !IsPipe(o.type) && ObjectFlagSet(o.flagIndex);
        if (flagSet && o.type == OBJECT_PAPER_OBSTACLE) {
            // A burnt obstacle stays gone but keeps its place in the list, as
            // it did when it burnt, so the objects after it keep theirs.  It
            // passes no size on to the next entry.
            o.type = OBJECT_REMOVED;
            o.halfWidth = o.halfHeight = 0;
            w.stageObjects.push_back(o);
            lines.push_back(line);
            continue;
        }
        // Broken blocks and blown-up rocks stay gone.
        switch (o.type) {
            // These leave no gap: the objects after them move up one place, as they do after
            // RemoveStageObject. They also skip the size lookup below, so they pass no size on.
            case OBJECT_BIG_BLOCK: case OBJECT_EXPLOSIVE_ROCK: case OBJECT_SUPER_BIG_BLOCK:
            case OBJECT_POUND_BLOCK: case OBJECT_ULTRA_BIG_BLOCK:
                if (flagSet) continue;
                break;
            default: break;
        }
        // The type changes before the size is looked up, so a switch already pressed gets the size
        // 0 x 0 of a pressed switch and not 25 x 25.
        if (flagSet) {
            // An opened lattice is raised (centreY keeps the file's value), a
            // pressed switch stays pressed and a used super block stays used.
            if (o.type == OBJECT_LATTICE) o.y -= 120;
            else if (o.type == OBJECT_PUSH_SWITCH) o.type = OBJECT_PRESSED_SWITCH;
            else if (o.type == OBJECT_SUPER_BLOCK) o.type = OBJECT_USED_SUPER_BLOCK;
        }
        // The result is not needed: when it is false, both variables still hold the size of an
        // earlier entry. A type 10 right after a lift becomes 35 x 20.
        StageObjectHalfSize(o.type, o.param, halfWidth, halfHeight);
        o.halfWidth = halfWidth;
        o.halfHeight = halfHeight;
        // A block whose item is taken stays in the list as an empty block, so the positions after
        // it do not change.
        if (IsItemBlock(o.type) && ItemFlagSet(o.flagIndex)) o.type = OBJECT_EMPTY_BLOCK;
        // Continuing a saved game puts the player at the save block. Only x is set, and the last
        // save block in the table decides.
        if (o.type == OBJECT_SAVE_BLOCK && continuing) gPlayerState.x = o.x;
        w.stageObjects.push_back(o);
        lines.push_back(line);
    }

    // A pipe that leads to a pipe of the same area names it by index + 1.
    for (size_t i = 0; i < w.stageObjects.size();) {
        const StageObject& o = w.stageObjects[i];
        // Wide enough for any index the file gives, the lowest included.
        const long long target = static_cast<long long>(o.flagIndex) - 1;
        // A flagIndex of 0 is no target: EnterPipe warps out of the area with such a pipe. With 5
        // objects in the list, 5 names the last one and 6 is dropped.
        if (IsPipe(o.type) && o.flagIndex != 0 &&
            (target < 0 || target >= static_cast<long long>(w.stageObjects.size()))) {
            // The warning has to come before the erase, because o refers into the vector. The two
            // lists shrink together so that lines[i] keeps belonging to object i.
            WarnBadEntry(path, lines[i],
                         "pipe target " + std::to_string(o.flagIndex) + " names no object; entry dropped");
            w.stageObjects.erase(w.stageObjects.begin() + static_cast<long>(i));
            lines.erase(lines.begin() + static_cast<long>(i));
            i = 0;   // the targets of the pipes already passed may have moved out of range
            continue;
        }
        ++i;
    }
}

// Gives an active enemy (state 1) that starts out to the left, with vx and facing in agreement.
// Callers set state to 0 afterwards for one that must stay inactive.
FieldEnemy MakeFieldEnemy(int kind, double x, double y, double speed, const FieldEnemyKindSettings& s) {
    FieldEnemy e;
    e.kind = static_cast<int16_t>(kind);
    e.x = x;
    e.y = y;
    e.speed = speed;
    e.vx = -1.0;
    e.vy = 0;
    e.savedVx = -1.0;
    e.state = 1;
    e.turnTimer = 0;
    e.frameCounter = 0;
    e.shotTimer = 10;
    e.facing = FACING_LEFT;
    e.noticed = 0;
    e.sightHalfWidth = s.sightHalfWidth;
    e.sightHalfHeight = s.sightHalfHeight;
    e.ignoresLedges = s.ignoresLedges;
    e.behaviour = s.behaviour;
    return e;
}

// A floor holds either one enemy drawn from its range or, on every tenth floor, a key item and a
// super block. Those tenth floors leave fieldEnemyCount alone and rely on LoadStageData having set
// it to 0.
void LoadDungeonFloor() {
    GameWorld& w = gWorld;
    w.fieldEnemies.clear();
    gView.BuildDungeonEnemyTable();
    const int floor = w.area;
    if (floor % 10 != 0) {
        const DungeonFloorRange range = DungeonFloorWindow(floor);
        const int kind = gView.dungeonKinds[static_cast<size_t>(range.first + RandomUpTo(range.n))];
        FieldEnemyKindSettings s;
        // Every kind in DUNGEON_KIND_LIST has a settings row, so s is filled whatever is drawn. A
        // kind added to that list needs a row too.
        FindFieldEnemyKindSettings(kind, s);
        FieldEnemy e = MakeFieldEnemy(kind, 320, 270, 3.0, s);
        if (kind == 27) e.vx = 0;
        w.fieldEnemies.push_back(e);
        w.fieldEnemyCount = 1;
        return;
    }
    LyingItem item;
    item.kind = LYING_KEY_ITEM;
    item.id = floor == 20 ? 6 : floor == 40 ? 7 : 5;   // super hammer, ultra hammer, power peach
    item.x = 320;
    item.y = 300;
    item.flagIndex = 0;
    w.lyingItems.push_back(item);
    w.stageObjects.push_back(MakeAddedObject(OBJECT_SUPER_BLOCK, 320, 200, 25, 25));
}

void LoadFieldEnemies() {
    GameWorld& w = gWorld;
    const std::string path = StageTablePath(w.world, w.area, "_Enemy");
    TokenReader reader = OpenStageTable(path);
    reader.Skip(9);
    w.fieldEnemies.clear();

    // Kinds without a settings row keep the settings of the entry before;
    // the first entry of a file starts from kind 0's.
    FieldEnemyKindSettings settings;
    FindFieldEnemyKindSettings(0, settings);
    std::vector<std::string> t;
    while (reader.NextRecord(9, t)) {
        const int line = reader.Line();
        // The position of the entry in the file, counted from 0. It identifies the enemy in
        // defeatedEnemies, so an entry must not be left out in the middle.
        const size_t n = w.fieldEnemies.size();
        // fieldEnemyCount has eight bits: 256 enemies would be stored as 0.
        if (n >= 255) {
            WarnBadEntry(path, line, "more than 255 field enemies; the rest are left out");
            break;
        }
        int kind = TokenToInt(t[0]);
        bool bad = false;
        if (kind < 0 || kind >= FIELD_ENEMY_KIND_COUNT) {
            // Kept in its place (inactive) so that the rows of the enemy-party
            // file still belong to the enemies after it.
            WarnBadEntry(path, line, "unknown enemy kind " + std::to_string(kind) + "; the enemy stays inactive");
            kind = 0;
            bad = true;
        }
        // An unknown kind has become 0 by now, so it also resets the settings that a following
        // kind without a row takes over.
        FindFieldEnemyKindSettings(kind, settings);
        FieldEnemy e = MakeFieldEnemy(kind, TokenToReal(t[1]), TokenToReal(t[2]), TokenToReal(t[3]), settings);
        e.spare1 = TokenToReal(t[4]);
        e.spare2 = TokenToReal(t[5]);
        e.spare3 = TokenToReal(t[6]);
        // A beaten enemy is loaded with state 0 instead of being skipped, which keeps the numbers
        // of those after it.
        if (bad || w.defeatedEnemies.Has(w.world, w.area, static_cast<int>(n))) e.state = 0;
        w.fieldEnemies.push_back(e);
    }
    // Every complete entry, and no more: the field loops index the vector
    // by this count.
    w.fieldEnemyCount = static_cast<uint8_t>(w.fieldEnemies.size());
}

void LoadLyingItems() {
    GameWorld& w = gWorld;
    const std::string path = StageTablePath(w.world, w.area, "_Item");
    TokenReader reader = OpenStageTable(path);
    reader.Skip(5);
    std::vector<std::string> t;
    while (reader.NextRecord(5, t)) {
        const int line = reader.Line();
        const int kind = TokenToInt(t[0]);
        const int id = TokenToInt(t[1]);
        const int flagIndex = TokenToInt(t[4]);
        // Ids by kind: bag and key items 1..7, badges 1..44, cards 1..25;
        // a peach coin's id is not read.
        static const int ID_LIMITS[] = {7, 7, 44, 25, INT_MAX};
        if (kind < 0 || kind > LYING_PEACH_COIN) {
            WarnBadEntry(path, line, "unknown item kind " + std::to_string(kind) + "; entry dropped");
            continue;
        }
        // The kind indexes ID_LIMITS, so its own range test has to come first. For a badge, kind
        // 2, the ids 1 to 44 pass and 45 is dropped.
        if (kind != LYING_PEACH_COIN && (id < 1 || id > ID_LIMITS[kind])) {
            WarnBadEntry(path, line,
                         "item id " + std::to_string(id) + " outside 1.." + std::to_string(ID_LIMITS[kind]) +
                             " for kind " + std::to_string(kind) + "; entry dropped");
            continue;
        }
        if (flagIndex < 0 || flagIndex >= ITEM_FLAG_COUNT) {
            WarnBadEntry(path, line, "flag index " + std::to_string(flagIndex) + " outside 0.." +
                                         std::to_string(ITEM_FLAG_COUNT - 1) + "; entry dropped");
            continue;
        }
        // Taken items are left out entirely, so a position in lyingItems can differ from the row
        // in the file.
        if (w.itemTakenFlags[flagIndex]) continue;
        LyingItem item;
        item.kind = static_cast<LyingItemKind>(kind);
        // Only a peach coin can still carry an id that does not fit into 16 bits here, and it gets
        // 0.
        item.id = static_cast<int16_t>(id >= INT16_MIN && id <= INT16_MAX ? id : 0);
        item.x = TokenToReal(t[2]);
        item.y = TokenToReal(t[3]);
        item.flagIndex = flagIndex;
        w.lyingItems.push_back(item);
    }
}

// Layouts that depend on earlier progress.  A fix-up whose object or item
// the stage does not hold is skipped.
void ApplyFixUps() {
    GameWorld& w = gWorld;
    // Looks the object up afresh at each use. The pointer must not be kept across a push_back,
    // which may move the whole list.
    auto object = [&](size_t i) -> StageObject* {
        return i < w.stageObjects.size() ? &w.stageObjects[i] : nullptr;
    };
    auto objectFlagOf = [&](size_t i) {
        const StageObject* o = object(i);
        return o && ObjectFlagSet(o->flagIndex);
    };
    const int world = w.world, area = w.area;
    // Entry 0 is the wanted item only while item flag 22 is clear; once an item is taken it is no
    // longer loaded and another may stand first.
    if (world == WORLD_BAMBOO && area == 4 && ObjectFlagSet(11) && !ItemFlagSet(22) && !w.lyingItems.empty())
        w.lyingItems[0].y = 546;
    // The bar is appended at the end, so positions 1 and 2, used just below, still mean the
    // entries of the table.
    if (world == WORLD_BAMBOO && area == 7 && objectFlagOf(0))
        w.stageObjects.push_back(MakeAddedObject(OBJECT_SLEEVE_BAR, 295, 60, 18, 18));
    if (world == WORLD_BAMBOO && area == 7 && objectFlagOf(1))
        if (StageObject* o = object(2)) o->y = 250;
    if (w.IsAt(PLACE_MANSION_ENTRANCE) && ObjectFlagSet(22)) {
        StageObject door = MakeAddedObject(OBJECT_DOOR, 700, 108, 53, 58);
        door.centreX = 700;
        door.centreY = 108;
        w.stageObjects.push_back(door);
    }
    // A relative shift, unlike the fixed heights elsewhere in this method. It is right only on a
    // freshly loaded object: a second run would raise it by 360 instead of 180.
    if (world == WORLD_BAMBOO && area == 9 && ObjectFlagSet(18))
        if (StageObject* o = object(2)) o->y -= 180;
    if (world == WORLD_BAMBOO && area == 10 && ObjectFlagSet(20))
        if (StageObject* o = object(1)) o->y -= 180;
    if (w.IsAt(PLACE_FIRST_FLOODED) && w.waterRaised == 1)
        if (StageObject* o = object(2)) o->y = 429;
    if (w.IsAt(PLACE_SECOND_FLOODED) && w.waterRaised == 1)
        if (StageObject* o = object(3)) o->y = 430;
}

// Puts back what belongs to one visit to an area. It leaves objects, enemies and items alone,
// since they are loaded by the time it runs.
void ResetStageState() {
    GameWorld& w = gWorld;
    w.hazards.clear();
    // The particles are not removed but parked 100 px beyond the right and bottom edges of the
    // stage.
    for (DebrisParticle& p : w.sparkles) {
        p.x = w.stageWidth + 100;
        p.y = w.stageHeight + 100;
    }
    w.gravity = 1.5f;
    w.playerMargin = 16;
    w.pickupHalfWidth = 28;
    w.lastLiftY = -100;
    w.dashing = 0;
    w.walkCounter = 0;
    w.invincibleTimer = 0;
    w.falling = 0;
    w.airborne = 0;
    w.hudShown = 0;
    w.blockFragmentsFlying = 0;
    w.facing = FACING_RIGHT;
    w.prevFacing = FACING_RIGHT;
    w.partnerFacing = FACING_RIGHT;
    w.turnTimer = 0;
    w.houseInterior = 0;
    w.partnerAbilityState = 0;
    w.boomerangActive = 0;
    w.waveTimer = 0;
    w.pushCounter = 0;
    w.actionTimer = 0;
    w.pushedBlock = 0;
    w.darkRoom = 0;
    gPlayerState.fieldAction = ACTION_NONE;
    gStoryEvents.pushedSwitchOrder.clear();
    // The torch does not survive a change of area. The sprite set is changed back only when it was
    // lit.
    if (w.torchLit) {
        SetPlayerSpriteSet(false);
        w.torchLit = 0;
    }
    for (double& v : w.partnerTrailX) v = 0;
    for (double& v : w.partnerTrailY) v = 0;
    // VillagerInReach pairs villagers and picture lists by index, so both are emptied together.
    w.npcs.clear();
    gView.npcFrames.clear();
}

// Appends what depends on the place and the story and stands in no table. It works on lists just
// loaded; running it twice for one load would double the doors and villagers.
void AddScriptedActors() {
    GameWorld& w = gWorld;
    if (w.IsAt(PLACE_KEDAMA_KING_ROAD) && w.storyProgress < STORY_KEDAMA_KING_BEATEN) {
        // The king fuzzball: its arrival scene takes it over at once, so it
        // needs no settings of its own.
        FieldEnemy king = MakeFieldEnemy(4, 800, 745, 0, FieldEnemyKindSettings{});
        king.shotTimer = 0;
        w.fieldEnemies.push_back(king);
        w.fieldEnemyCount = 1;
        StopSoundHandle(gSoundBank.areaMusic);
    }
    if (w.IsAt(PLACE_VILLAGE_SQUARE)) {
        w.stageObjects.push_back(MakeAddedObject(OBJECT_DOOR, 738, 361, 53, 58));
        w.stageObjects.push_back(MakeAddedObject(OBJECT_DOOR, 1581, 361, 53, 58));
        w.stageObjects.push_back(MakeAddedObject(OBJECT_DOOR, 2092, 357, 53, 58));
        w.npcs.push_back(MakeVillager(1000, 343, FACING_RIGHT));
    }
    // The order is the identity: TalkToVillager counts from 1 and picks the dojo opponent by that
    // number.
    if (w.IsAt(PLACE_DOJO)) {
        w.npcs.push_back(MakeVillager(300, 378, FACING_LEFT));
        w.npcs.push_back(MakeVillager(420, 372, FACING_LEFT));
        w.npcs.push_back(MakeVillager(540, 360, FACING_LEFT));
    }
    if (w.IsAt(PLACE_BLACK_BOX) && w.storyProgress < STORY_PAPER_MODE_LEARNED)
        w.stageObjects.push_back(MakeAddedObject(OBJECT_BLACK_BOX, 600, 1174, 0, 0));
    if (w.IsAt(PLACE_DOCTORS_LAB)) w.npcs.push_back(MakeVillager(508, 352, FACING_LEFT));
    // ResetStageState has just cleared this, so it can be set only after that call.
    if (IsDarkRoom(w.Here())) w.darkRoom = 1;
}

}  // namespace

FieldEnemy MakeVillager(double x, double y, Facing facing) {
    // Only the position and the facing of a villager mean anything; the
    // rest is zero.
    FieldEnemy v;
    v.vx = v.savedVx = 0;
    v.shotTimer = 0;
    v.state = 0;
    v.x = x;
    v.y = y;
    v.facing = facing;
    return v;
}

// Looks through the objects, the lying items and the decor for the handle. Numbers of 0 and below
// count as no picture.
bool StagePictureShown(int picture) {
    if (picture <= 0) return false;
    const GameWorld& w = gWorld;
    for (const StageObject& o : w.stageObjects)
        for (int shown : o.pictures)
            if (shown == picture) return true;
    for (const LyingItem& item : w.lyingItems)
        if (item.picture == picture) return true;
    for (const DecorItem& rock : gView.decor)
        if (rock.picture == picture) return true;
    return false;
}

// The caller must take the picture out of its own list first; while it still stands there it
// counts as shown and is not released.
void ReleaseStagePicture(int picture) {
    // A picture the bank load released with all the others is a stale
    // number by now, which releases nothing.
    if (!StagePictureShown(picture)) ReleaseHandle(picture);
}

// The list is swapped empty before the first release, so the objects being dropped do not keep
// their own pictures alive. A picture that a lying item or the decor also shows is kept.
void ClearStageObjects() {
    std::vector<StageObject> objects;
    objects.swap(gWorld.stageObjects);
    for (const StageObject& o : objects)
        for (int picture : o.pictures) ReleaseStagePicture(picture);
}

void ClearLyingItems() {
    std::vector<LyingItem> items;
    items.swap(gWorld.lyingItems);
    for (const LyingItem& item : items) ReleaseStagePicture(item.picture);
}

// The pictures are moved out before the erase destroys the object and released after it. Later
// objects move down one index, so a loop that removes must look at the same index again.
void RemoveStageObject(size_t index) {
    std::vector<StageObject>& objects = gWorld.stageObjects;
    if (index >= objects.size()) return;
    const std::vector<int> pictures = std::move(objects[index].pictures);
    objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(index));
    for (int picture : pictures) ReleaseStagePicture(picture);
}

void RemoveLyingItem(size_t index) {
    std::vector<LyingItem>& items = gWorld.lyingItems;
    if (index >= items.size()) return;
    const int picture = items[index].picture;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    ReleaseStagePicture(picture);
}

// The shown field may itself be part of an object or item, so the new number is stored before the
// old one is checked. Going from 12 to 15 releases 12 unless something else shows it; putting 12
// over 12 does nothing.
void ReplaceStagePicture(int& shown, int picture) {
    const int old = shown;
    shown = picture;
    if (old != picture) ReleaseStagePicture(old);
}

// World, area and the player's position must be set before the call: they choose the tables and
// place the partner.
void LoadStageData(bool continuing) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    gView.ShowLoadingScreen();

    p.battlePose = 1;
    p.vx = 0;
    w.partnerX = p.x - 80;
    w.partnerY = p.y - 30;
    w.partnerVX = w.partnerVY = 0;
    w.partnerBobSpeed = 0.05;

    // The loaders for objects and items only append, so without these two calls the last area's
    // entries would remain in front of the new ones.
    ClearLyingItems();
    ClearStageObjects();
    SetColorKey(KEY_R, KEY_G, KEY_B);

    LoadStageObjects(continuing);
    w.fieldEnemyCount = 0;
    if (w.world == WORLD_DUNGEON) {
        LoadDungeonFloor();
    } else {
        LoadFieldEnemies();
        LoadLyingItems();
    }
    // Runs before the scripted actors are added, while the positions are still those the loaders
    // gave.
    ApplyFixUps();
    ResetStageState();
    AddScriptedActors();
    // Buttons still held when the load ends count as already pressed, so a key held through the
    // loading screen does not set off an action in the first frame.
    w.prevPad = ReadPadState(PAD_KEYBOARD_AND_PAD1);
}

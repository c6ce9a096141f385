#include "battle/enemy_list.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>

#include "battle/battle_setup.h"
#include "battle/battle_sprites.h"
#include "battle_actions/enemy_scripts.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_data.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/globals.h"

namespace {

bool IsSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The longest run of whole Shift-JIS characters of `raw` within `maxBytes`.
std::string CutSjis(const std::string& raw, size_t maxBytes) {
    size_t cut = 0;
    while (cut < raw.size()) {
        const size_t step = IsSjisLeadByte(static_cast<unsigned char>(raw[cut])) ? 2 : 1;
        if (cut + step > maxBytes) break;
        cut += step;
    }
    return raw.substr(0, cut);
}

// The list's integers go into narrow fields: out-of-range values are held
// at the field's ends, so a typing slip cannot turn 40000 HP into a
// negative number.
int16_t ToInt16(const std::string& token) {
    return static_cast<int16_t>(std::clamp(TokenToInt(token), int{INT16_MIN}, int{INT16_MAX}));
}
uint8_t ToByte(const std::string& token) {
    return static_cast<uint8_t>(std::clamp(TokenToInt(token), 0, int{UINT8_MAX}));
}

// The enemy list's row of `kind`: false with the reason (and the line
// where the row starts, 0 for none) when there is none.
bool LoadListRow(int kind, EnemySlot& slot, std::string& why, int& line) {
    line = 0;
    if (kind < 0 || kind >= ENEMY_KIND_COUNT) {
        why = "enemy kind " + std::to_string(kind) + " is outside 0.." + std::to_string(ENEMY_KIND_COUNT - 1);
        return false;
    }
    TokenReader reader(ENEMY_LIST_PATH);
    if (!reader.Opened()) {
        why = "the enemy list is missing";
        return false;
    }
    std::vector<std::string> t;
    if (!reader.Skip(ENEMY_LIST_HEADER_TOKENS + ENEMY_LIST_ROW_TOKENS * kind) || !reader.Next(t.emplace_back())) {
        why = "the list has no row for enemy kind " + std::to_string(kind);
        return false;
    }
    line = reader.Line();
    std::vector<std::string> rest;
    if (!reader.NextRecord(ENEMY_LIST_ROW_TOKENS - 1, rest)) {
        why = "the row of enemy kind " + std::to_string(kind) + " is incomplete";
        return false;
    }
    t.insert(t.end(), rest.begin(), rest.end());

    slot.name = SjisToUtf8(CutSjis(t[0], ENEMY_NAME_MAX_SJIS_BYTES));
    slot.level = ToInt16(t[1]);
    slot.maxHp = ToInt16(t[2]);
    slot.melee = TokenToInt(t[3]);
    slot.bShotPower = TokenToReal(t[4]);
    slot.bShotHits = ToByte(t[5]);
    slot.cShotPower = TokenToReal(t[6]);
    slot.cShotHits = ToByte(t[7]);
    slot.defence = ToInt16(t[8]);
    slot.altitude = static_cast<Altitude>(ToByte(t[9]));
    return true;
}

// How many complete rows the enemy list holds; -1 when it is missing.
int EnemyListRowCount() {
    TokenReader reader(ENEMY_LIST_PATH);
    if (!reader.Opened()) return -1;
    int tokens = 0;
    std::string token;
    while (reader.Next(token)) ++tokens;
    return std::max(0, tokens - ENEMY_LIST_HEADER_TOKENS) / ENEMY_LIST_ROW_TOKENS;
}

// A warning naming the file (or place) and, where there is one, the line.
void Warn(const std::string& where, int line, const std::string& what) {
    if (line > 0) WarnBadEntry(where, line, what);
    else std::fprintf(stderr, "warning: %s: %s\n", where.c_str(), what.c_str());
}

// The field asks for the party every time the player touches the enemy:
// each bad entry is told once, not once a frame.  Keyed on the resolved
// path, so the same file of two game folders is two files.
void WarnOnce(const std::string& where, int line, const std::string& what) {
    static std::set<std::string> told;
    const std::string key = ResolveGamePath(where.c_str()) + '\n' + std::to_string(line) + '\n' + what;
    if (told.insert(key).second) Warn(where, line, what);
}

// Why `kind` cannot fight ("" when it can): it needs a row of the enemy
// list (`listRows` of them, -1 without a list) and the battle pictures of
// the loaded world.
std::string KindProblem(int kind, int listRows) {
    if (kind < 0 || kind >= ENEMY_KIND_COUNT)
        return "enemy kind " + std::to_string(kind) + " is outside 0.." + std::to_string(ENEMY_KIND_COUNT - 1);
    if (listRows < 0) return "enemy kind " + std::to_string(kind) + " cannot be read: the enemy list is missing";
    if (kind >= listRows) return "enemy kind " + std::to_string(kind) + " has no row in the enemy list";
    if (EnemyFrames(kind, ENEMY_FRAMES_MOVING).empty())
        return "enemy kind " + std::to_string(kind) + " has no battle pictures in this world";
    return "";
}

std::string DungeonFloorName(int floor) { return "dungeon floor " + std::to_string(floor); }

// The party's bands run over floors 1-10, 11-20, ..., 91-100: one floor
// later than the windows a floor's own field enemy is drawn from (0-9,
// 10-19, ...), over the same rows.  Floors outside 1..100 take the nearest
// band.
DungeonFloorRange DungeonPartyBand(int floor) {
    const int clamped = std::clamp(floor, int{AREA_DUNGEON_FIRST_FLOOR}, int{AREA_DUNGEON_LAST_FLOOR});
    if (clamped != floor)
        WarnOnce(DungeonFloorName(floor), 0, "outside " + std::to_string(AREA_DUNGEON_FIRST_FLOOR) + ".." +
                                              std::to_string(AREA_DUNGEON_LAST_FLOOR) +
                                              "; the enemies of floor " + std::to_string(clamped) + " are drawn");
    return DungeonFloorWindow(clamped - 1);
}

// The first field enemy's kind, the one that fights in slot 0 on a
// dungeon floor; false when the floor has none.
bool DungeonLeaderKind(int& kind) {
    if (gWorld.fieldEnemies.empty()) {
        WarnOnce(DungeonFloorName(gWorld.area), 0, "no field enemy to lead the party");
        return false;
    }
    kind = gWorld.fieldEnemies[0].kind;
    return true;
}

std::vector<int> DrawDungeonParty() {
    const int floor = gWorld.area;
    const DungeonFloorRange band = DungeonPartyBand(floor);
    const int count = RandomUpTo(2) + 2;
    std::vector<int> drawn;
    if (int leader = 0; DungeonLeaderKind(leader)) drawn.push_back(leader);
    for (int slot = 1; slot < count; ++slot) {
        const int entry = band.first + RandomUpTo(band.n);
        if (entry < 0 || static_cast<size_t>(entry) >= gView.dungeonKinds.size()) {
            WarnOnce(DungeonFloorName(floor), 0, "the dungeon's kind table has no entry " + std::to_string(entry) +
                                                  "; that enemy is left out");
            continue;
        }
        drawn.push_back(gView.dungeonKinds[static_cast<size_t>(entry)]);
    }
    const int listRows = EnemyListRowCount();
    std::vector<int> party;
    for (int kind : drawn) {
        const std::string problem = KindProblem(kind, listRows);
        if (problem.empty()) party.push_back(kind);
        else WarnOnce(DungeonFloorName(floor), 0, problem + "; that enemy is left out");
    }
    return party;
}

std::vector<int> ReadPartyRow(int fieldEnemyIndex) {
    const std::string path = EnemyPartyPath(gWorld.world, gWorld.area);
    const std::string row = "party row " + std::to_string(fieldEnemyIndex);
    if (fieldEnemyIndex < 0) {
        WarnOnce(path, 0, row + " does not exist; no battle");
        return {};
    }
    TokenReader reader(path.c_str());
    if (!reader.Opened()) {
        WarnOnce(path, 0, "the party file is missing; no battle");
        return {};
    }
    std::vector<std::string> t(PARTY_ROW_TOKENS);
    if (!reader.Skip(PARTY_ROW_TOKENS * fieldEnemyIndex) || !reader.Next(t[0])) {
        WarnOnce(path, 0, "the file ends before " + row + "; no battle");
        return {};
    }
    const int line = reader.Line();
    for (size_t k = 1; k < t.size(); ++k)
        if (!reader.Next(t[k])) {
            WarnOnce(path, line, row + " is incomplete; no battle");
            return {};
        }

    const int listRows = EnemyListRowCount();
    std::vector<int> party;
    for (const std::string& token : t) {
        const int kind = TokenToInt(token);
        if (kind < 0) continue;   // no enemy in this place
        const std::string problem = KindProblem(kind, listRows);
        if (problem.empty()) party.push_back(kind);
        else WarnOnce(path, line, row + ": " + problem + "; that enemy is left out");
    }
    if (party.empty()) WarnOnce(path, line, row + " has no enemy that can fight; no battle");
    return party;
}

// An attack value without the scripts that carry it out is never used: the
// enemy phase does not offer it.  Said once per row, so a list edited for a
// kind that cannot make that attack does not fail in silence.  The kinds
// that act only through their bosses' phases are left alone.
constexpr int BOSS_PHASE_KINDS[] = {11, 13, 14, 15};

void CheckRowAgainstScripts(int kind, const EnemySlot& row, int line) {
    if (std::find(std::begin(BOSS_PHASE_KINDS), std::end(BOSS_PHASE_KINDS), kind) != std::end(BOSS_PHASE_KINDS))
        return;
    const std::string who = "enemy kind " + std::to_string(kind);
    const bool meleeScripts = EnemyScriptFor(ENEMY_MELEE_PREPARE_SCRIPTS, kind) &&
                              EnemyScriptFor(ENEMY_MELEE_APPROACH_SCRIPTS, kind);
    if (row.melee != 0 && !meleeScripts) WarnOnce(ENEMY_LIST_PATH, line, who + " has a melee value but no melee");
    if (row.bShotPower != 0 && row.bShotHits > 0 && !EnemyScriptFor(ENEMY_B_SHOT_SCRIPTS, kind))
        WarnOnce(ENEMY_LIST_PATH, line, who + " has a B-shot value but no B volley");
    if (row.cShotPower != 0 && row.cShotHits > 0 && !EnemyScriptFor(ENEMY_C_SHOT_SCRIPTS, kind))
        WarnOnce(ENEMY_LIST_PATH, line, who + " has a C-shot value but no C volley");
}

}  // namespace

bool ReadEnemyListRow(int kind, EnemySlot& slot) {
    std::string why;
    int line = 0;
    EnemySlot read = slot;
    if (!LoadListRow(kind, read, why, line)) {
        Warn(ENEMY_LIST_PATH, line, why);
        return false;
    }
    CheckRowAgainstScripts(kind, read, line);
    slot = std::move(read);
    return true;
}

std::string EnemyPartyPath(int world, int area) { return StageTablePath(world, area, "_EnemyParty"); }

std::vector<int> ReadEnemyParty(int fieldEnemyIndex) {
    if (gWorld.world == WORLD_DUNGEON) return DrawDungeonParty();
    return ReadPartyRow(fieldEnemyIndex);
}

bool EnemyPartyCanFight(int fieldEnemyIndex) {
    if (gWorld.world != WORLD_DUNGEON) return !ReadPartyRow(fieldEnemyIndex).empty();
    // The draw of the rest is left to the battle: asking must not move the
    // random sequence.  The leader stands in every dungeon party.
    int leader = 0;
    if (!DungeonLeaderKind(leader)) return false;
    const std::string problem = KindProblem(leader, EnemyListRowCount());
    if (problem.empty()) return true;
    WarnOnce(DungeonFloorName(gWorld.area), 0, problem + "; no battle");
    return false;
}

void LoadEnemyParty(int fieldEnemyIndex) {
    const std::vector<int> party = ReadEnemyParty(fieldEnemyIndex);
    gEnemyCount = 0;
    for (int kind : party) {
        if (gEnemyCount >= PARTY_SLOT_COUNT) break;
        gEnemies[gEnemyCount++].kind = static_cast<int16_t>(kind);
    }
    InitBattle();
}

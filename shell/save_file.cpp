/*
 * Saves the game to a slot's text file and loads it back, with SaveRecord as the plain form in
 * between. Saving runs from CaptureSaveRecord through FormatSaveText to ReplaceFileContents, which
 * swaps the finished file in by renaming. Loading parses the text line by line, repairs values
 * with ValidateSaveRecord and only then lets ApplySaveRecord touch the globals. The record's
 * linesRead ties the loading steps together: a file may end early, and values from lines it lacks
 * are neither checked nor applied. The order and packing in FormatSaveText and ParseLine mirror
 * each other, so a change to one needs the same change in the other.
 */
#include "shell/save_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "events/story_progress.h"
#include "field/game_world.h"
#include "field/master_lists.h"
#include "field/places.h"
#include "field/stage_data.h"
#include "menus/badges_and_deck.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

// Slot 2 gives "savefile2.pat". Even the longest int, 11 characters with its sign, makes 23
// characters, so the buffer never cuts the name.
std::string SaveFileName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "savefile%d.pat", slot);
    return name;
}

// Opening for reading is the test, so a file that is there but cannot be opened counts as absent
// here, while ReadSlotFile tells the two apart through errno.
bool SaveFileExists(int slot) {
    std::FILE* f = OpenGameFile(SaveFileName(slot).c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// The bounds are tested in rising order and each belongs to the later group: progress equal to
// STORY_CHAPTER2_STARTED fails the second test and passes the third, giving 2.
int StageGroupOf(int s) {
    if (s < STORY_CHAPTER1_STARTED) return 0;
    if (s < STORY_CHAPTER2_STARTED) return 1;
    if (s < STORY_CHAPTER3_STARTED) return 2;
    return 3;
}

// ---------------------------------------------------------------------------
// Reading the text
// ---------------------------------------------------------------------------
namespace {

// Spelled out so that the result does not depend on the C locale. Line ends count as plain space,
// so a file with carriage returns reads the same.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The values of the text, one at a time.
class ValueReader {
public:
    // End covers both an exhausted text and a last token with no space after it; NotANumber is a
    // whole token that is not a 64-bit integer.
    enum class Result { Value, End, NotANumber };

    // Keeps only a view, so the caller's text has to outlive the reader.
    explicit ValueReader(std::string_view text) : text_(text) {}

    // Sets `value` only when the result is Value. The position moves past the token even when it
    // is not a number, so it would not be read twice.
    Result Next(int64_t& value) {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
        if (pos_ == text_.size()) return Result::End;
        const size_t start = pos_;
        while (pos_ < text_.size() && !IsSpace(text_[pos_])) ++pos_;
        // The writer ends every line with a newline: a last token with
        // nothing after it may be a number cut short.
        if (pos_ == text_.size()) return Result::End;
        return ToInteger(text_.substr(start, pos_ - start), value) ? Result::Value : Result::NotANumber;
    }

private:
    // A decimal integer with an optional sign that fits 64 bits.
    static bool ToInteger(std::string_view token, int64_t& value) {
        // Next hands over tokens of at least one character, which is what makes reading token[0]
        // valid.
        bool negative = false;
        size_t i = 0;
        if (token[0] == '+' || token[0] == '-') {
            negative = token[0] == '-';
            i = 1;
        }
        // A sign alone is not a number.
        if (i == token.size()) return false;
        constexpr uint64_t limit = uint64_t{1} << 63;  // the magnitude of INT64_MIN
        uint64_t magnitude = 0;
        for (; i < token.size(); ++i) {
            const char c = token[i];
            if (c < '0' || c > '9') return false;
            const auto digit = static_cast<uint64_t>(c - '0');
            // Tests before multiplying, so the magnitude never passes 2^63. With
            // 922337203685477580 gathered so far, a digit 8 reaches exactly 2^63 and is let
            // through, while a digit 9 lowers the quotient to 922337203685477579 and is refused.
            if (magnitude > (limit - digit) / 10) return false;
            magnitude = magnitude * 10 + digit;
        }
        // 2^63 itself fits only as a negative number.
        if (!negative && magnitude == limit) return false;
        // Negating in unsigned arithmetic avoids signed overflow: for 2^63 the subtraction wraps
        // to the same bits, which convert to INT64_MIN.
        value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

// Field k (from 0) of `bits` bits of a packed value; negative numbers keep
// their two's-complement bit pattern, as the 32-bit numbers written had.
int Field(int64_t value, int k, int bits = 8) {
    // The mask is built in 64 bits, so `bits` has to stay below 64. For example, Field(3075, 0) is
    // 3 and Field(3075, 1) is 12, since 3075 = 12 * 256 + 3.
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    return static_cast<int>((static_cast<uint64_t>(value) >> (k * bits)) & mask);
}

// Pins a 64-bit value to the nearest int rather than letting the cast wrap: 5000000000 becomes
// 2147483647, not some small number that might look valid.
int ToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Hands the reader's values to ParseLine in groups. Once one value fails, each later request fails
// too, so parsing cannot resume in the middle of a line.
class SaveParser {
public:
    explicit SaveParser(std::string_view text) : values_(text) {}

    // Separates a bad token from a text that merely ends: ParseSaveText calls the first damaged
    // however many lines came before it.
    bool notANumber = false;

    bool Value(int64_t& value) {
        if (stopped_) return false;
        switch (values_.Next(value)) {
            case ValueReader::Result::Value: return true;
            case ValueReader::Result::NotANumber: notANumber = true; break;
            case ValueReader::Result::End: break;
        }
        stopped_ = true;
        return false;
    }

    // Values until one for which `ends` holds (that one is dropped); false
    // when the text stops first.
    template <typename Ends>
    bool List(std::vector<int64_t>& out, Ends ends) {
        // The caller's vector is reused between lists, so what the last one left has to go first.
        // When the text stops early, the values read so far stay in `out` and the caller must
        // ignore them.
        out.clear();
        int64_t v = 0;
        while (Value(v)) {
            if (ends(v)) return true;
            out.push_back(v);
        }
        return false;
    }

    bool ZeroEndedList(std::vector<int64_t>& out) {
        return List(out, [](int64_t v) { return v == 0; });
    }

    // `count` values of 16 flags each into `flags`.
    bool Flags(uint8_t* flags, int count) {
        // Room for 16 values limits `count` to 16, and `flags` must hold 16 * count bytes. All
        // values are read before the first flag is set, which keeps ParseLine's promise for a line
        // cut short.
        int64_t values[16] = {};
        for (int i = 0; i < count; ++i)
            if (!Value(values[i])) return false;
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < 16; ++k) flags[16 * i + k] = static_cast<uint8_t>(Field(values[i], k, 1));
        return true;
    }

private:
    ValueReader values_;
    bool stopped_ = false;
};

// Reads line `line` (1..21) into the record; false when the text stops
// before the line is whole.  Every value of a line is read before any
// field is set, so a line cut short leaves the record as it was.
bool ParseLine(SaveParser& in, int line, SaveRecord& r) {
    int64_t v = 0, w = 0;
    std::vector<int64_t> list;
    switch (line) {
        case 1:
            if (!in.Value(v)) return false;
            r.world = Field(v, 0);
            r.area = Field(v, 1);
            return true;
        case 2:
            if (!in.Value(v)) return false;
            r.storyProgress = Field(v, 0);
            r.sideProgress = Field(v, 1);
            return true;
        case 3:
            if (!in.Value(v)) return false;
            r.level = Field(v, 0);
            r.hp = Field(v, 1);
            return true;
        case 4:
            if (!in.Value(v)) return false;
            r.maxHp = Field(v, 0);
            r.spiritQuarters = Field(v, 1);
            return true;
        case 5:
            if (!in.Value(v)) return false;
            r.maxSpiritPower = Field(v, 0);
            // The experience sits in bits 8 to 23, above the one-byte maximum. 25605 is 100 * 256
            // + 5, giving a maximum of 5 and a nextExp of 100.
            r.nextExp = Field(v >> 8, 0, 16);
            return true;
        case 6:
            if (!in.Value(v)) return false;
            r.bpMax = Field(v, 0);
            r.bpUsed = Field(v, 1);
            return true;
        case 7:
            if (!in.ZeroEndedList(list)) return false;
            r.badges.clear();
            // Each badge packs its id in the low byte and its worn state in the next. Badge 7 when
            // worn is 7 + 256 = 263.
            for (int64_t e : list) r.badges.push_back({Field(e, 0), static_cast<uint8_t>(Field(e, 1))});
            return true;
        case 8:
        // The bag and the storage share one format and differ only in the vector they fill.
        case 15: {
            if (!in.ZeroEndedList(list)) return false;
            std::vector<int>& items = line == 8 ? r.bag : r.storage;
            items.clear();
            for (int64_t e : list) items.push_back(ToInt(e));
            return true;
        }
        case 9:
            if (!in.Value(v)) return false;
            r.deckMax = Field(v, 0);
            r.chosenDeck = Field(v, 1);
            return true;
        case 10:
            if (!in.Value(v)) return false;
            r.partnerCount = Field(v, 0);
            r.currentPartner = Field(v, 1);
            return true;
        case 11:
            if (!in.Value(v) || !in.Value(w)) return false;
            r.peachCoins = Field(v, 0, 16);
            // The height is the upper half and may be negative, so the cast to int16_t restores
            // its sign. -1048573 has the bits FFF00003, which give y = -16 and 3 peach coins.
            r.y = static_cast<int16_t>(Field(v, 1, 16));
            r.coins = ToInt(w);
            return true;
        case 12:
            if (!in.Value(v)) return false;
            // Two bits for each partner, the first in the lowest: 9 is binary 1001, so partner 0
            // has rank 1 and partner 1 has rank 2.
            for (int k = 0; k < 6; ++k) r.partnerRanks[k] = Field(v, k, 2);
            return true;
        case 13: {
            // Decks and card counts are gathered in locals and moved into the record only after
            // the last of the 25 counts is read; a text ending among them would otherwise leave
            // half a line behind.
            std::vector<int> decks[4];
            for (std::vector<int>& deck : decks) {
                // A deck ends at any value below 1, not just at 0, so a negative number closes it
                // too.
                if (!in.List(list, [](int64_t e) { return e < 1; })) return false;
                for (int64_t e : list) deck.push_back(ToInt(e));
            }
            int64_t owned[25] = {};
            for (int64_t& n : owned)
                if (!in.Value(n)) return false;
            for (int k = 0; k < 4; ++k) r.decks[k] = std::move(decks[k]);
            for (int k = 0; k < 25; ++k) r.ownedCards[k] = ToInt(owned[k]);
            return true;
        }
        case 14: return in.Flags(r.itemTakenFlags, 12);
        case 16:
            if (!in.Value(v)) return false;
            r.hammerPower = Field(v, 0);
            r.bShotHalves = Field(v, 1);
            return true;
        case 17:
            if (!in.Value(v)) return false;
            r.cShotHalves = Field(v, 0);
            r.skillLevel = Field(v, 1);
            return true;
        case 18: return in.Flags(r.knownEnemyKinds, 6);
        case 19: return in.Flags(r.objectFlags, 16);
        case 20: return in.Flags(r.badgeTradeSold, 1);
        case 21: {
            // Ten byte-sized counts are spread over three values, four in the first, four in the
            // second and two in the third.
            int64_t u = 0;
            if (!in.Value(v) || !in.Value(w) || !in.Value(u)) return false;
            for (int k = 0; k < 4; ++k) {
                r.itemBuyCount[k] = static_cast<uint8_t>(Field(v, k));
                r.itemBuyCount[4 + k] = static_cast<uint8_t>(Field(w, k));
            }
            r.itemBuyCount[8] = static_cast<uint8_t>(Field(u, 0));
            r.itemBuyCount[9] = static_cast<uint8_t>(Field(u, 1));
            return true;
        }
        default: return false;
    }
}

}  // namespace

SaveParse ParseSaveText(std::string_view text, SaveRecord& out) {
    // The text is parsed into a local record, so `out` receives either the result or a fresh
    // record, never something half read.
    SaveRecord record;
    SaveParser in(text);
    while (record.linesRead < SAVE_LINE_COUNT && ParseLine(in, record.linesRead + 1, record)) ++record.linesRead;
    // One bad token rejects the whole text, even past the required lines, because the values after
    // it can no longer be trusted to be in step. A text that just ends is accepted once the
    // required lines are whole.
    if (in.notANumber || record.linesRead < SAVE_REQUIRED_LINES) {
        out = SaveRecord();
        return SaveParse::Damaged;
    }
    out = std::move(record);
    return out.linesRead == SAVE_LINE_COUNT ? SaveParse::Complete : SaveParse::Truncated;
}

// ---------------------------------------------------------------------------
// Checking the values
// ---------------------------------------------------------------------------
namespace {

// Stages the stage tables are made for: worlds 0..9 with areas 0..29 and
// the dungeon's 100 floors.
bool IsStageInRange(int world, int area) {
    if (world == WORLD_DUNGEON) return area >= AREA_DUNGEON_FIRST_FLOOR && area <= AREA_DUNGEON_LAST_FLOOR;
    return world >= WORLD_VILLAGE && world < WORLD_DUNGEON && area >= 0 && area < 30;
}

// Keeps the ids within [1, maxId] and at most `limit` of them.
int KeepValidIds(std::vector<int>& ids, int maxId, size_t limit) {
    // The size before both steps makes the result count the invalid ids as well as those cut off
    // the end. With maxId 50 and limit 2, {5, -1, 7, 9} becomes {5, 7} and the result is 2.
    const size_t before = ids.size();
    std::erase_if(ids, [&](int id) { return id < 1 || id > maxId; });
    if (ids.size() > limit) ids.resize(limit);
    return static_cast<int>(before - ids.size());
}

// Returns 1 only for a real change, so that the caller can add the results up into its count.
template <typename T>
int Reset(T& value, T to) {
    if (value == to) return 0;
    value = to;
    return 1;
}

}  // namespace

// Repairs the record in place and returns how many values it altered or dropped. It has to run
// before ApplySaveRecord, which uses card ids as array indices.
int ValidateSaveRecord(SaveRecord& r) {
    int changed = 0;
    const int lines = r.linesRead;
    // Lines the file did not reach still hold the record's defaults; skipping them keeps those
    // from being altered or counted.
    auto has = [&](int line) { return lines >= line; };
    // World and area fall back together, since an area means nothing without its world. The count
    // is 2 if both change and 1 if one was already 0.
    if (has(1) && !IsStageInRange(r.world, r.area)) changed += Reset(r.world, 0) + Reset(r.area, 0);
    // A player without HP would run straight into the game over.
    if (has(3) && r.hp < 1) changed += Reset(r.hp, 1);
    if (has(4) && r.maxHp < 1) changed += Reset(r.maxHp, 1);
    if (has(7)) {
        const size_t before = r.badges.size();
        std::erase_if(r.badges, [](const SavedBadge& b) { return b.id < 1 || b.id > SaveRecord::MAX_BADGE_ID; });
        changed += static_cast<int>(before - r.badges.size());
        // The worn state comes from a full byte, so something like 7 is brought to 1 and counted
        // as a change.
        for (SavedBadge& b : r.badges) changed += Reset<uint8_t>(b.equipped, b.equipped != 0 ? 1 : 0);
    }
    if (has(8)) changed += KeepValidIds(r.bag, SaveRecord::MAX_ITEM_ID, BAG_CAPACITY);
    // The value was read from an unsigned byte and cannot be negative, so only the upper bound
    // needs a test.
    if (has(9) && r.chosenDeck >= DECK_COUNT) changed += Reset(r.chosenDeck, 0);
    if (has(10)) {
        // The count is repaired before the current partner is compared with it. A count of 0
        // becomes 1, and a current partner of 4 is then out of range and becomes 0.
        if (r.partnerCount < 1 || r.partnerCount > PARTNER_COUNT) changed += Reset(r.partnerCount, 1);
        if (r.currentPartner >= r.partnerCount) changed += Reset(r.currentPartner, 0);
    }
    if (has(11) && r.coins < 0) changed += Reset(r.coins, 0);
    if (has(12))
        for (int& rank : r.partnerRanks)
            if (rank > 2) changed += Reset(rank, 0);
    if (has(13)) {
        for (std::vector<int>& deck : r.decks)
            changed += KeepValidIds(deck, SaveRecord::MAX_CARD_ID, static_cast<size_t>(r.deckMax));
        for (int& n : r.ownedCards)
            if (n < 0) changed += Reset(n, 0);
    }
    // Passing the list's own size as the limit means that only invalid ids are removed and the
    // length is not capped.
    if (has(15)) changed += KeepValidIds(r.storage, SaveRecord::MAX_ITEM_ID, r.storage.size());
    return changed;
}

// ---------------------------------------------------------------------------
// Writing the text
// ---------------------------------------------------------------------------
namespace {

// Gathers the whole text in memory, so the file is written only once the text is complete.
class SaveWriter {
public:
    // A packed value, printed as the 32-bit signed number it is.
    void Put(uint32_t packed, const char* after) {
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "%d%s", static_cast<int32_t>(packed), after);
        text += buffer;
    }
    void PutSigned(int value, const char* after) { Put(static_cast<uint32_t>(value), after); }
    // The closing 0 is the only mark of the list's end, so no value in the list may be 0: the
    // reader would stop there and take the rest for the next line.
    void PutList(const std::vector<uint32_t>& values) {
        for (uint32_t v : values) Put(v, " ");
        text += "0\n";
    }
    // The reverse of SaveParser::Flags: flag 16 * i + k becomes bit k of value i. Flags 0 and 3
    // alone give 1 + 8 = 9.
    void PutFlags(const uint8_t* flags, int count) {
        for (int i = 0; i < count; ++i) {
            uint32_t packed = 0;
            for (int k = 0; k < 16; ++k)
                if (flags[16 * i + k]) packed |= 1u << k;
            Put(packed, " ");
        }
        text += "\n";
    }

    std::string text;
};

// Masks both numbers to a byte so that neither spills into the other: Bytes(3, 12) is 3 + 12 * 256
// = 3075.
uint32_t Bytes(int low, int high) {
    return (static_cast<uint32_t>(low) & 0xFF) | (static_cast<uint32_t>(high) & 0xFF) << 8;
}

uint32_t ItemOrCardId(int id) { return static_cast<uint32_t>(id) & 0xFF; }

}  // namespace

// Expects values already within their fields, as CaptureSaveRecord leaves them: the masks here
// wrap a number that is too large instead of clamping it, so 256 in a byte would be saved as 0.
std::string FormatSaveText(const SaveRecord& r) {
    SaveWriter out;
    out.Put(Bytes(r.world, r.area), "\n");
    out.Put(Bytes(r.storyProgress, r.sideProgress), "\n");
    out.Put(Bytes(r.level, r.hp), "\n");
    out.Put(Bytes(r.maxHp, r.spiritQuarters), "\n");
    out.Put((static_cast<uint32_t>(r.nextExp) & 0xFFFF) << 8 | (static_cast<uint32_t>(r.maxSpiritPower) & 0xFF), "\n");
    out.Put(Bytes(r.bpMax, r.bpUsed), "\n");
    std::vector<uint32_t> list;
    for (const SavedBadge& b : r.badges) list.push_back(Bytes(b.id, b.equipped));
    out.PutList(list);
    list.clear();
    for (int id : r.bag) list.push_back(ItemOrCardId(id));
    out.PutList(list);
    out.Put(Bytes(r.deckMax, r.chosenDeck), "\n");
    out.Put(Bytes(r.partnerCount, r.currentPartner), "\n");
    // The cast and mask keep the low 16 bits of a negative height, which ParseLine turns back into
    // a signed number.
    out.Put((static_cast<uint32_t>(r.y) & 0xFFFF) << 16 | (static_cast<uint32_t>(r.peachCoins) & 0xFFFF), " ");
    out.PutSigned(r.coins, "\n");
    uint32_t ranks = 0;
    for (int k = 0; k < 6; ++k) ranks |= (static_cast<uint32_t>(r.partnerRanks[k]) & 3) << (2 * k);
    out.Put(ranks, "\n");
    for (const std::vector<int>& deck : r.decks) {
        list.clear();
        for (int id : deck) list.push_back(ItemOrCardId(id));
        out.PutList(list);
    }
    for (int n : r.ownedCards) out.PutSigned(n, " ");
    out.text += "\n";
    out.PutFlags(r.itemTakenFlags, 12);
    list.clear();
    for (int id : r.storage) list.push_back(ItemOrCardId(id));
    out.PutList(list);
    out.Put(Bytes(r.hammerPower, r.bShotHalves), "\n");
    out.Put(Bytes(r.cShotHalves, r.skillLevel), "\n");
    out.PutFlags(r.knownEnemyKinds, 6);
    out.PutFlags(r.objectFlags, 16);
    uint32_t sold = 0;
    for (int k = 0; k < 16; ++k)
        if (r.badgeTradeSold[k]) sold |= 1u << k;
    out.Put(sold, "\n");
    const uint8_t* c = r.itemBuyCount;
    // Packs four counts with the first in the lowest byte: 1, 0, 2, 0 gives 1 + 2 * 65536 =
    // 131073. A fourth count of 128 or more prints as a negative number, which Field reads back
    // unchanged.
    auto word = [&](int first) {
        return static_cast<uint32_t>(c[first]) | static_cast<uint32_t>(c[first + 1]) << 8 |
               static_cast<uint32_t>(c[first + 2]) << 16 | static_cast<uint32_t>(c[first + 3]) << 24;
    };
    out.Put(word(0), " ");
    out.Put(word(4), " ");
    out.Put(Bytes(c[8], c[9]), "\n");
    out.text += "0\n";
    return out.text;
}

// ---------------------------------------------------------------------------
// The game's state to and from a record
// ---------------------------------------------------------------------------
namespace {

// Truncated toward zero and clamped; NaN gives the lower end.
int ClampTrunc(double value, int low, int high) {
    // Written as a negated test because a comparison with NaN is false. Both bounds are checked
    // before the cast, since casting a double outside int's range is undefined.
    if (!(value >= low)) return low;
    if (value >= high) return high;
    return static_cast<int>(value);
}

// The ids a 0-ended list can hold: 0 would end the list, and an id above
// 255 would spill into the field above it.
template <typename Range, typename Id>
std::vector<int> WritableIds(const Range& entries, Id id) {
    std::vector<int> ids;
    for (const auto& e : entries) {
        const int n = id(e);
        if (n >= 1 && n <= 255) ids.push_back(n);
    }
    return ids;
}

void CopyFlags(uint8_t* to, const uint8_t* from, int count) {
    for (int i = 0; i < count; ++i) to[i] = from[i] != 0 ? 1 : 0;
}

bool StageTableExists(int world, int area) {
    // The dungeon's floors are all built from the first floor's table.
    const std::string path = world == WORLD_DUNGEON
                                 ? StageTablePath(WORLD_DUNGEON, AREA_DUNGEON_FIRST_FLOOR, "Object")
                                 : StageTablePath(world, area, "Object");
    std::FILE* f = OpenGameFile(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

void ReplaceMusic(int& handle, const char* file) {
    // The old sound has to be stopped and released while its handle is still known, because the
    // load overwrites the variable.
    StopSoundHandle(handle);
    ReleaseHandle(handle);
    handle = LoadSoundFile(file, 3);
    SetSoundVolume(gConfig.bgmVolume, handle);
}

// World 1 fights to the old battle and victory pieces.
void SetBattleAndVictoryMusic(const char* battle, const char* victory) {
    ReplaceMusic(gSoundBank.battleMusic, battle);
    ReplaceMusic(gSoundBank.victoryMusic, victory);
    gSoundBank.victoryFile = victory;
}

}  // namespace

// Brings the live state into the ranges the text can hold. Clamping matters here: an hp of 300 is
// saved as 255, where masking alone would give 44.
SaveRecord CaptureSaveRecord() {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    SaveRecord r;
    // All lines are filled from the live state, so the record counts as complete.
    r.linesRead = SAVE_LINE_COUNT;
    auto byte = [](int v) { return std::clamp(v, 0, 255); };
    r.world = byte(w.world);
    r.area = byte(w.area);
    r.storyProgress = byte(w.storyProgress);
    r.sideProgress = byte(w.sideProgress);
    r.hp = byte(p.hp);
    r.level = byte(p.level);
    // Spirit power is kept in quarters: 2.75 is saved as 11, and ApplySaveRecord multiplies by
    // 0.25 to get 2.75 back. Finer fractions are cut off.
    r.spiritQuarters = ClampTrunc(p.spiritPower * 4, 0, 255);
    r.maxHp = byte(p.maxHp);
    r.nextExp = ClampTrunc(p.nextExp, 0, 65535);
    r.maxSpiritPower = byte(p.maxSpiritPower);
    r.bpUsed = byte(p.bpUsed);
    r.bpMax = byte(p.bpMax);
    for (const BadgeRecord& b : p.badges)
        if (b.id >= 1 && b.id <= 255) r.badges.push_back({b.id, static_cast<uint8_t>(b.equipped != 0 ? 1 : 0)});
    r.bag = WritableIds(p.bag, [](const ItemRecord& e) { return e.id; });
    r.chosenDeck = p.chosenDeck;
    r.deckMax = byte(p.deckMax);
    r.currentPartner = byte(p.currentPartner);
    r.partnerCount = byte(p.partnerCount);
    // The height shares a 32-bit value with the peach coins and has 16 bits, hence these limits.
    r.y = ClampTrunc(p.y, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    r.peachCoins = std::clamp(p.peachCoins, 0, 65535);
    r.coins = p.coins;
    for (int k = 0; k < PARTNER_COUNT; ++k) r.partnerRanks[k] = std::clamp(gPartners[k].rank, 0, 3);
    for (int d = 0; d < DECK_COUNT; ++d) {
        // A deck longer than the deck size is written cut, so that the
        // next deck still starts where the reader looks for it.
        r.decks[d] = WritableIds(p.decks[d], [](uint8_t id) { return static_cast<int>(id); });
        if (r.decks[d].size() > static_cast<size_t>(r.deckMax)) r.decks[d].resize(static_cast<size_t>(r.deckMax));
    }
    std::copy(std::begin(p.ownedCards), std::end(p.ownedCards), r.ownedCards);
    CopyFlags(r.itemTakenFlags, w.itemTakenFlags, ITEM_FLAG_COUNT);
    r.storage = WritableIds(p.storage, [](const ItemRecord& e) { return e.id; });
    r.hammerPower = byte(p.hammerPower);
    // Shot powers are kept in halves, so 1.5 is saved as 3.
    r.bShotHalves = ClampTrunc(p.bShotPower * 2, 0, 255);
    r.cShotHalves = ClampTrunc(p.cShotPower * 2, 0, 255);
    r.skillLevel = ClampTrunc(p.skillLevel, 0, 255);
    CopyFlags(r.knownEnemyKinds, gKnownEnemyKinds, 96);
    CopyFlags(r.objectFlags, w.objectFlags, OBJECT_FLAG_COUNT);
    CopyFlags(r.badgeTradeSold, w.badgeTradeSold, BADGE_TRADE_SLOTS);
    std::copy(std::begin(w.itemBuyCount), std::end(w.itemBuyCount), r.itemBuyCount);
    return r;
}

// Works on the state of a new game: the lists are appended to and the card counts incremented, so
// applying a record twice would double them. The record should have been through
// ValidateSaveRecord first.
void ApplySaveRecord(const SaveRecord& r) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    auto has = [&](int line) { return r.linesRead >= line; };
    if (has(1)) {
        w.world = static_cast<int16_t>(r.world);
        w.area = static_cast<int16_t>(r.area);
    }
    if (has(2)) {
        w.storyProgress = static_cast<int16_t>(r.storyProgress);
        w.sideProgress = static_cast<int16_t>(r.sideProgress);
        // These abilities are not in the record but follow from the story progress. When both
        // hammer conditions hold, the second assignment wins and leaves level 2.
        const int s = r.storyProgress;
        if (s >= STORY_KEDAMA_KING_BEATEN) p.comboUnlocked = 1;
        if (s >= STORY_PAPER_MODE_LEARNED) p.paperUnlocked = 1;
        if (s >= STORY_SUPER_HAMMER_FOUND) p.hammerLevel = 1;
        if (s >= STORY_ORRUN_SISTERS_BEATEN) p.hammerLevel = 2;
        if (s >= STORY_SUPER_BOOTS_FOUND) p.bootsLevel = 1;
    }
    if (has(3)) {
        p.hp = r.hp;
        p.level = r.level;
    }
    if (has(4)) {
        p.spiritPower = r.spiritQuarters * 0.25;
        p.maxHp = r.maxHp;
    }
    if (has(5)) {
        p.nextExp = r.nextExp;
        p.maxSpiritPower = r.maxSpiritPower;
    }
    if (has(6)) {
        p.bpUsed = r.bpUsed;
        p.bpMax = r.bpMax;
    }
    if (has(7))
        for (const SavedBadge& b : r.badges) {
            // Only the id and the worn state are saved; the rest of the badge is made anew from
            // the id.
            BadgeRecord record = MakeBadgeRecord(b.id);
            record.equipped = b.equipped;
            p.badges.push_back(std::move(record));
        }
    // The badges take their BP from the lists as they are now, which need
    // not be what they cost when the game was saved: the points in use are
    // those of the badges worn, so that taking them all off frees every one.
    if (has(6)) {
        // Has to follow the loop that adds the badges, since the sum runs over the player's list.
        // Worn badges of 2 and 3 BP give 5, whatever total was saved.
        p.bpUsed = 0;
        for (const BadgeRecord& b : p.badges)
            if (b.equipped) p.bpUsed += BadgeBp(b);
    }
    if (has(8))
        for (int id : r.bag) p.bag.push_back(MakeItemRecord(id));
    if (has(9)) {
        p.chosenDeck = static_cast<uint8_t>(r.chosenDeck);
        p.deckMax = r.deckMax;
    }
    if (has(10)) {
        p.currentPartner = r.currentPartner;
        p.partnerCount = r.partnerCount;
    }
    if (has(11)) {
        p.y = r.y;
        w.cameraY = r.y - 240;
        // The horizontal position is not in the record, so the camera follows the x the player
        // already has.
        w.cameraX = static_cast<int>(p.x - 320);
        p.peachCoins = r.peachCoins;
        p.coins = r.coins;
    }
    if (has(12))
        for (int k = 0; k < PARTNER_COUNT; ++k) gPartners[k].rank = r.partnerRanks[k];
    if (has(13)) {
        for (int d = 0; d < DECK_COUNT; ++d) {
            for (int id : r.decks[d]) {
                p.decks[d].push_back(static_cast<uint8_t>(id));
                // The id is an index here; ValidateSaveRecord has dropped those outside 1 to
                // MAX_CARD_ID.
                ++p.deckCardCounts[d][id];
            }
            // The deck editor keeps the sizes in step with the lists.
            p.deckSizes[d] = static_cast<uint8_t>(std::min<size_t>(p.decks[d].size(), 255));
        }
        std::copy(std::begin(r.ownedCards), std::end(r.ownedCards), p.ownedCards);
    }
    if (has(14)) std::copy(std::begin(r.itemTakenFlags), std::end(r.itemTakenFlags), w.itemTakenFlags);
    if (has(15))
        for (int id : r.storage) p.storage.push_back(MakeItemRecord(id));
    if (has(16)) {
        p.hammerPower = r.hammerPower;
        p.bShotPower = r.bShotHalves * 0.5;
    }
    if (has(17)) {
        p.cShotPower = r.cShotHalves * 0.5;
        p.skillLevel = r.skillLevel;
        // Comes after the assignment; called earlier, it would run with the previous skill level
        // still in place.
        UpdateSkillCardValues();
    }
    if (p.spiritPower > p.maxSpiritPower) p.spiritPower = p.maxSpiritPower;
    if (has(18)) std::copy(std::begin(r.knownEnemyKinds), std::end(r.knownEnemyKinds), gKnownEnemyKinds);
    if (has(19)) std::copy(std::begin(r.objectFlags), std::end(r.objectFlags), w.objectFlags);
    if (has(20)) std::copy(std::begin(r.badgeTradeSold), std::end(r.badgeTradeSold), w.badgeTradeSold);
    if (has(21)) std::copy(std::begin(r.itemBuyCount), std::end(r.itemBuyCount), w.itemBuyCount);
    if (w.world == WORLD_UNDER_VILLAGE) SetBattleAndVictoryMusic(".\\BGM\\Battle-Old.mp3", ".\\BGM\\Victory-Old.mp3");
}

// ---------------------------------------------------------------------------
// The file
// ---------------------------------------------------------------------------
namespace {

// A slot's file parsed; nothing when there is no file.  A file that is
// there but cannot be opened or read (no permission, a folder of that
// name, a read error) is damaged like one whose text is.
std::optional<SaveParse> ReadSlotFile(const std::string& gamePath, SaveRecord& record) {
    record = SaveRecord();
    // Cleared so that an ENOENT left by some earlier call cannot make a failed open look like a
    // missing file.
    errno = 0;
    std::FILE* f = OpenGameFile(gamePath.c_str(), "rb");
    if (!f) {
        if (errno == ENOENT) return std::nullopt;
        return SaveParse::Damaged;
    }
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    // fread returns 0 both at the end and on an error, so the stream has to be asked, and before
    // fclose makes it unusable.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return SaveParse::Damaged;
    return ParseSaveText(text, record);
}

// A write may take only part of the bytes, so the rest is offered again. A signal's interruption
// is retried, and a result of 0 counts as failure so that the loop cannot spin forever.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A replacement is written to the file's name with this suffix, whose X's
// mkstemp makes unique with letters and digits, and renamed over the file.
constexpr std::string_view TEMP_SUFFIX = ".tmpXXXXXX";
// Has to equal the number of X's ending TEMP_SUFFIX; mkstemp requires six.
constexpr size_t TEMP_UNIQUE_CHARS = 6;

// True when `name` is what mkstemp makes of `base` + TEMP_SUFFIX.
bool IsTempFileOf(std::string_view name, std::string_view base) {
    const std::string_view fixed = TEMP_SUFFIX.substr(0, TEMP_SUFFIX.size() - TEMP_UNIQUE_CHARS);
    // The length is compared first, so the later pieces are known to exist. For the base
    // "savefile1.pat", "savefile1.pat.tmpa1B2c3" matches and "savefile1.pat.tmp" does not.
    if (name.size() != base.size() + TEMP_SUFFIX.size() || !name.starts_with(base) ||
        name.substr(base.size(), fixed.size()) != fixed)
        return false;
    return std::all_of(name.end() - TEMP_UNIQUE_CHARS, name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// The permissions a new file of this process gets, or the old file's.
mode_t ModeFor(const std::string& path) {
    // mkstemp creates files open to their owner alone, so without this mode a replaced file would
    // lose its former permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
    // umask can be read only by setting it, so it is set to 0 and put back at once. A mask of 022
    // gives a new file 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

// Puts `bytes` in place of the file at `path`, so that a reader of that name finds the old
// contents or the new, never a part. On false the old file is still there.
bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
    // The temporary file lies beside the target because a rename replaces a file in one step only
    // within one file system.
    std::string temp = path + std::string(TEMP_SUFFIX);
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // The data is flushed before the rename; otherwise a crash could leave the new name on a file
    // whose contents never reached the disk.
    bool ok = ::fchmod(fd, ModeFor(path)) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failure, and its own error also counts, as
    // it can report a late write error.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.  Should this
    // fail, the folder holds the old or the new file, each whole.
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent path, and an empty string cannot be opened as a folder.
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Clears what a write leaves when the process ends between mkstemp and the rename. It must not run
// during a write, whose temporary file would match as well.
void RemoveLeftoverTempFiles() {
    std::vector<std::string> names;
    for (int slot = 1; slot <= SAVE_SLOT_COUNT; ++slot) names.push_back(SaveFileName(slot));
    names.emplace_back(CONFIG_FILE);
    // Beside each file as the game finds it, the name the writes use; the
    // files all lie in the game folder, which is listed once.
    std::vector<std::string> bases;
    std::filesystem::path folder;
    for (const std::string& name : names) {
        const std::filesystem::path file = ResolveGamePath(name.c_str());
        folder = file.has_parent_path() ? file.parent_path() : ".";
        bases.push_back(file.filename().string());
    }
    std::error_code ec;
    // With the error code given, a folder that cannot be listed yields an empty range, so nothing
    // is removed and nothing is thrown.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string leftover = entry.path().filename().string();
        const bool ours = std::any_of(bases.begin(), bases.end(),
                                      [&](const std::string& base) { return IsTempFileOf(leftover, base); });
        // The name alone is not enough: a folder that happens to match is left alone.
        if (!ours || !entry.is_regular_file(ec)) continue;
        if (!std::filesystem::remove(entry.path(), ec))
            std::fprintf(stderr, "warning: cannot remove the unfinished write %s\n", entry.path().c_str());
    }
}

// Loads the slot in gWorld.saveSlot. Apart from the volumes, set whatever the outcome, game state
// stays untouched until ApplySaveRecord, so NoFile and Damaged leave the game as it was.
SaveLoad LoadSaveFile() {
    ApplyBgmVolume();
    ApplySeVolume();
    const std::string name = SaveFileName(gWorld.saveSlot);
    SaveRecord record;
    const std::optional<SaveParse> read = ReadSlotFile(name, record);
    if (!read) return SaveLoad::NoFile;
    const SaveParse parse = *read;
    if (parse == SaveParse::Damaged) {
        std::fprintf(stderr,
                     "warning: %s cannot be read or lacks one of its first %d lines; nothing of it was loaded\n",
                     name.c_str(), SAVE_REQUIRED_LINES);
        return SaveLoad::Damaged;
    }
    if (parse == SaveParse::Truncated)
        std::fprintf(stderr, "warning: %s ends after line %d; the rest starts as in a new game\n", name.c_str(),
                     record.linesRead);
    // Runs before the stage lookup, so that the table's path is built only from a world and area
    // within range.
    if (const int changed = ValidateSaveRecord(record))
        std::fprintf(stderr, "warning: %s: %d values out of range were skipped\n", name.c_str(), changed);
    // The stage loader cannot go on without the stage's object table.
    if (record.linesRead >= 1 && !StageTableExists(record.world, record.area)) {
        std::fprintf(stderr, "warning: %s: the stage %d-%d has no stage table; the game starts at 0-0\n",
                     name.c_str(), record.world, record.area);
        record.world = record.area = 0;
    }
    ApplySaveRecord(record);
    return parse == SaveParse::Complete ? SaveLoad::Loaded : SaveLoad::Partial;
}

// Reads a slot for display without changing game state. No file leaves the summary at its
// defaults, a damaged one sets both `exists` and `damaged`, and one that ends early is shown like
// a complete one.
SaveSummary ReadSaveSummary(int slot) {
    SaveSummary summary;
    SaveRecord r;
    const std::optional<SaveParse> read = ReadSlotFile(SaveFileName(slot), r);
    if (!read) return summary;
    summary.exists = true;
    if (*read == SaveParse::Damaged) {
        summary.damaged = true;
        return summary;
    }
    // The values as the file holds them; the loader's checks come later.
    summary.world = r.world;
    summary.area = r.area;
    summary.stageGroup = StageGroupOf(r.storyProgress);
    summary.level = r.level;
    // Six partners exist; a damaged count must not pick more pictures.
    // A file that ends before line 10 shows none.
    summary.partnerCount = std::clamp(r.partnerCount, 0, PARTNER_COUNT);
    return summary;
}

// The record is captured and formatted in memory before any file is created. False means that the
// slot's earlier file, if there was one, is still in place.
bool WriteSaveFile(int slot) {
    const std::string path = ResolveGamePath(SaveFileName(slot).c_str());
    return ReplaceFileContents(path, FormatSaveText(CaptureSaveRecord()));
}

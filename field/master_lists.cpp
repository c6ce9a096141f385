/*
 * Turns an id into finished game data: names, explanation lines, a badge's BP and icon handles.
 * ReadMasterEntry is the common path for single entries. It opens the list, steps over the tokens
 * of the earlier ids and converts the wanted ones to UTF-8, and the makers cut names and fill
 * records from the result. Icons go another way: a table function maps the id to a file name, and
 * LoadIcon turns that into a handle. An id must be in its record before an icon setter runs, since
 * the setters read it from there.
 */
#include "field/master_lists.h"

#include <cstdio>

#include "field/stage_data.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/player_state.h"

std::vector<std::string> ReadMasterListTokens(const char* path) {
    std::vector<std::string> tokens;
    TokenReader reader(path);
    std::string token;
    while (reader.Next(token)) tokens.push_back(SjisToUtf8(token));
    return tokens;
}

// The position in the file is the id: (id - 1) * tokensPerId tokens are stepped over and the next
// tokensPerId are taken. For id 3 with two tokens each, four are skipped and the fifth and sixth
// are returned. The value passed must therefore match the list's layout, or later ids read their
// neighbours' text.
bool ReadMasterEntry(const char* path, int id, int tokensPerId, std::vector<std::string>& out) {
    // Sized before any check can fail, so callers may index t[0] or t[1] without testing the
    // result.
    out.assign(static_cast<size_t>(tokensPerId), std::string());
    if (id < 1) {
        std::fprintf(stderr, "warning: %s: no entry for id %d\n", path, id);
        return false;
    }
    TokenReader reader(path);
    if (!reader.Opened()) {
        std::fprintf(stderr, "warning: the master list %s is missing\n", path);
        return false;
    }
    std::vector<std::string> raw;
    if (!reader.Skip((id - 1) * tokensPerId) || !reader.NextRecord(tokensPerId, raw)) {
        std::fprintf(stderr, "warning: %s: the list ends before id %d\n", path, id);
        return false;
    }
    // Conversion waits until the whole record has been read, so a record cut short leaves every
    // string empty, not half filled.
    for (int i = 0; i < tokensPerId; ++i) out[static_cast<size_t>(i)] = SjisToUtf8(raw[static_cast<size_t>(i)]);
    return true;
}

// An id that the lists lack still gives a record, with that id and empty texts.
ItemRecord MakeItemRecord(int id) {
    ItemRecord record;
    record.id = id;
    std::vector<std::string> t;
    ReadMasterEntry(ITEM_LIST_FILE, id, 1, t);
    // The limit counts Shift-JIS bytes although the token is already UTF-8: fifteen full-width
    // characters take 30 bytes and fit, a sixteenth would need 32 and is dropped.
    record.name = SjisPrefix(t[0], ITEM_NAME_MAX_SJIS_BYTES);
    ReadMasterEntry(ITEM_EXPLAIN_LIST_FILE, id, 2, t);
    record.lines[0] = t[0];
    record.lines[1] = t[1];
    SetItemIcon(record);
    return record;
}

// The icon stays 0 from the record's initializer until SetBadgeRecordIcon is called.
BadgeRecord MakeBadgeRecordWithoutIcon(int id) {
    BadgeRecord record;
    record.id = id;
    std::vector<std::string> t;
    ReadMasterEntry(BADGE_LIST_FILE, id, 2, t);
    record.name = SjisPrefix(t[0], ITEM_NAME_MAX_SJIS_BYTES);
    record.bp = TokenToInt(t[1]);
    ReadMasterEntry(BADGE_EXPLAIN_LIST_FILE, id, 2, t);
    record.lines[0] = t[0];
    record.lines[1] = t[1];
    record.equipped = 0;
    return record;
}

BadgeRecord MakeBadgeRecord(int id) {
    BadgeRecord record = MakeBadgeRecordWithoutIcon(id);
    SetBadgeRecordIcon(record);
    return record;
}

std::string CardName(int id) {
    std::vector<std::string> t;
    ReadMasterEntry(CARD_LIST_FILE, id, 1, t);
    return SjisPrefix(t[0], CARD_NAME_MAX_SJIS_BYTES);
}

// The array parameter is really a pointer, so the caller must supply two strings; both are
// overwritten, with empty text when the lookup fails.
void CardExplanation(int id, std::string lines[2]) {
    std::vector<std::string> t;
    ReadMasterEntry(CARD_EXPLAIN_LIST_FILE, id, 2, t);
    lines[0] = t[0];
    lines[1] = t[1];
}

// ---------------------------------------------------------------------------
// Icons
// ---------------------------------------------------------------------------
const char* ItemIconFile(int id) {
    switch (id) {
        case 1: return "Item-Momo.png";
        case 2: case 3: return "Item-MomoS.png";
        case 4: return "Item-Kaminari.png";
        case 5: return "Item-Potion.png";
        case 6: return "Item-ModoruGate.png";
        case 7: return "Item-Drink.png";
        default: return nullptr;
    }
}

// Kind 1 numbers its ids separately: id 5 is Item-PowerPeach.png here, but Item-Potion.png for
// other kinds.
const char* LyingItemIconFile(int kind, int id) {
    if (kind == 1) {
        switch (id) {
            case 1: return "Item-SHammerKey.png";
            case 5: return "Item-PowerPeach.png";
            case 6: return "SHammer.png";
            case 7: return "UHammer.png";
            default: return nullptr;
        }
    }
    // A bag item of id 7 has no picture while it lies on a stage.
    return id >= 1 && id <= 6 ? ItemIconFile(id) : nullptr;
}

// The index is the id, so the nullptr runs must stay to keep 39 and 44 in their places.
const char* BadgeIconFile(int id) {
    static const char* const ICONS[] = {
        nullptr,
        "Badge-Gatsun.png",          // 1
        "Badge-Dokan.png",           // 2
        "Badge-PinchZeppeki.png",    // 3
        "Badge-HP.png",              // 4
        "Badge-Happy.png",           // 5
        "Badge-Nerai.png",           // 6
        "Badge-TamaniZeppeki.png",   // 7
        "Badge-HPMieru.png",         // 8
        "Badge-RP.png",              // 9
        "Badge-PP.png",              // 10
        "Badge-NiceBougyo.png",      // 11
        "Badge-KatteniDraw.png",     // 12
        "Badge-Tsuranuki.png",       // 13
        "Badge-PPP.png",             // 14
        "Badge-Itsumo.png",          // 15
        "Badge-Brenno.png",          // 16
        "Badge-NingyouDraw.png",     // 17
        "Badge-GrimoreDraw.png",     // 18
        "Badge-UchiwaDraw.png",      // 19
        "Badge-HyoutanDraw.png",     // 20
        "Badge-SeigyobouDraw.png",   // 21
        "Badge-ZuitekiDraw.png",     // 22
        "Badge-SubayakuKawaru.png",  // 23
        "Badge-Narikin.png",         // 24
        "Badge-RSetsuyaku.png",      // 25
        "Badge-RSetsuyakuP.png",     // 26
        "Badge-HammerCharge.png",    // 27
        "Badge-BougyoPlus.png",      // 28
        "Badge-Jump.png",            // 29
        "Badge-RenzokuJump.png",     // 30
        "Badge-Skill.png",           // 31
        "Badge-Mawashi.png",         // 32
        "Badge-Momo.png",            // 33
        "Badge-PowerSpell.png",      // 34
        nullptr, nullptr, nullptr, nullptr,   // 35..38
        "Badge-Waon.png",            // 39
        nullptr, nullptr, nullptr, nullptr,   // 40..43
        "Badge-DeckMieru.png",       // 44
    };
    // Comes to 45 with entries 0 to 44, and follows the table when a row is appended.
    constexpr int COUNT = static_cast<int>(sizeof ICONS / sizeof ICONS[0]);
    return id >= 0 && id < COUNT ? ICONS[id] : nullptr;
}

namespace {

// A null name returns before touching `icon`, while a load that fails sets it to 0.
void LoadIcon(const char* file, int& icon) {
    if (!file) return;
    const std::string path = std::string(".\\Graphic\\") + file;
    const int handle = LoadImageFile(path.c_str());
    icon = handle > 0 ? handle : 0;
}

}  // namespace

void SetItemIcon(ItemRecord& record) { LoadIcon(ItemIconFile(record.id), record.icon); }
void SetLyingItemIcon(LyingItem& item) { LoadIcon(LyingItemIconFile(item.kind, item.id), item.picture); }
void SetBadgeRecordIcon(BadgeRecord& record) { LoadIcon(BadgeIconFile(record.id), record.icon); }
// Goes by the id alone and ignores item.kind, so the caller must know that the item is a badge.
void SetLyingBadgeIcon(LyingItem& item) { LoadIcon(BadgeIconFile(item.id), item.picture); }

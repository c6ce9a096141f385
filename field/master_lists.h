// The master lists: item, badge and card names and explanations in six
// Shift-JIS text files under ".\Data\", looked up by id (no cache: each
// lookup opens the file again), and the icon setters that pick an item's
// or badge's picture by id.
#pragma once

#include <string>
#include <vector>

#include "field/item_records.h"
#include "field/stage_records.h"

constexpr const char* ITEM_LIST_FILE = ".\\Data\\ItemList.txt";
constexpr const char* ITEM_EXPLAIN_LIST_FILE = ".\\Data\\ItemExplainList.txt";
constexpr const char* BADGE_LIST_FILE = ".\\Data\\BadgeList.txt";
constexpr const char* BADGE_EXPLAIN_LIST_FILE = ".\\Data\\BadgeExplainList.txt";
constexpr const char* CARD_LIST_FILE = ".\\Data\\CardList.txt";
constexpr const char* CARD_EXPLAIN_LIST_FILE = ".\\Data\\CardExplainList.txt";

// Every token of a list, converted to UTF-8 (empty when the file is missing).
std::vector<std::string> ReadMasterListTokens(const char* path);

// The `tokensPerId` tokens of id `id` (from 1), converted to UTF-8.  An id
// below 1 or past the end of the list, or a missing file, gives empty
// strings and a warning on standard error; false then.
bool ReadMasterEntry(const char* path, int id, int tokensPerId, std::vector<std::string>& out);

// Records built from the lists by id, with their icons.  Names are cut at
// what the game's name buffers hold, on a character boundary.
ItemRecord MakeItemRecord(int id);
BadgeRecord MakeBadgeRecord(int id);
// The same without loading the icon (a picked-up badge gets it from the menus).
BadgeRecord MakeBadgeRecordWithoutIcon(int id);
// A card's name (cut at CARD_NAME_MAX_SJIS_BYTES) and its two lines.
std::string CardName(int id);
void CardExplanation(int id, std::string lines[2]);

// The icon file of an item id or a badge id under ".\Graphic\", nullptr
// for an id without a picture.
const char* ItemIconFile(int id);
const char* LyingItemIconFile(int kind, int id);
const char* BadgeIconFile(int id);

// Each loads a new picture handle into the icon; an id without a picture
// leaves the icon as it was.  The handles are freed with the whole bank.
void SetItemIcon(ItemRecord& record);
void SetLyingItemIcon(LyingItem& item);
void SetBadgeRecordIcon(BadgeRecord& record);
void SetLyingBadgeIcon(LyingItem& item);

// The save files "savefile%d.pat" of slots 1 to 4.
//
// A save is 21 lines of decimal integers: single values, small fields
// packed as base-256 digits, flag arrays packed 16 to a value and lists of
// ids ended by 0.  Reading goes text -> SaveRecord (ParseSaveText, no game
// state touched) -> checked (ValidateSaveRecord) -> applied to the game
// (ApplySaveRecord); writing goes game -> SaveRecord (CaptureSaveRecord,
// clamped to the packed fields) -> text (FormatSaveText) -> a temporary
// file renamed over the old one.  The pure steps are what the fuzz target
// and the tests drive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int SAVE_SLOT_COUNT = 4;
constexpr int SAVE_LINE_COUNT = 21;
// The lines a save must hold whole for a game to start from it: the stage,
// the story counters and the player's statistics (level and HP, maximum HP
// and spirit, next EXP and maximum spirit, BP).  A file cut before them
// would mix a saved stage with new-game statistics, or read HP 0 from a
// cut line; the later lines each fall back to their new-game values alone.
constexpr int SAVE_REQUIRED_LINES = 6;

std::string SaveFileName(int slot);

// The whole of `bytes` replaces the file at `path` (a real path), or
// nothing changes: they go to a temporary file beside it that is renamed
// over the old one.  False when it could not be done (no temporary file
// is left behind then).
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

// Removes what a write stopped between its temporary file and the rename
// left beside the save files and the settings file; nothing else.
void RemoveLeftoverTempFiles();

// What the file select shows of a slot, read from the file's first lines.
struct SaveSummary {
    bool exists = false;
    // A file is there but no game can start from it (it cannot be read, or
    // it is not whole up to line SAVE_REQUIRED_LINES); the values below are 0.
    bool damaged = false;
    int world = 0;
    int area = 0;
    int stageGroup = 0;    // 0 prologue, 1..3 from the story counter
    int level = 0;
    int partnerCount = 0;  // 0..6
};

// Reads the file as the loader does, so that a slot the file select offers
// is one the loader takes.
SaveSummary ReadSaveSummary(int slot);
bool SaveFileExists(int slot);
// The stage group the file select shows for a story counter.
int StageGroupOf(int storyProgress);

struct SavedBadge {
    int id = 0;
    uint8_t equipped = 0;
    bool operator==(const SavedBadge&) const = default;
};

// The contents of a save file, each field unpacked to a plain number.
// Only the first `linesRead` lines were in the file; the fields of the
// later lines hold nothing and are not applied.
struct SaveRecord {
    // Highest ids the game hands out: items 1..7, badges 1..44, cards 1..25.
    static constexpr int MAX_ITEM_ID = 7;
    static constexpr int MAX_BADGE_ID = 44;
    static constexpr int MAX_CARD_ID = 25;

    int linesRead = 0;
    // Lines 1 and 2.
    int world = 0, area = 0;
    int storyProgress = 0, sideProgress = 0;
    // Lines 3 to 6.
    int hp = 0, level = 0;
    int spiritQuarters = 0, maxHp = 0;
    int nextExp = 0, maxSpiritPower = 0;
    int bpUsed = 0, bpMax = 0;
    // Lines 7 and 8.
    std::vector<SavedBadge> badges;
    std::vector<int> bag;
    // Lines 9 to 12.
    int chosenDeck = 0, deckMax = 0;
    int currentPartner = 0, partnerCount = 0;
    int y = 0;                // the player's y, whole pixels, -32768..32767
    int peachCoins = 0;       // 0..65535
    int coins = 0;
    int partnerRanks[6] = {};
    // Line 13.
    std::vector<int> decks[4];
    int ownedCards[25] = {};
    // Lines 14 and 15.
    uint8_t itemTakenFlags[192] = {};
    std::vector<int> storage;
    // Lines 16 and 17: shot powers in halves.
    int hammerPower = 0, bShotHalves = 0;
    int cShotHalves = 0, skillLevel = 0;
    // Lines 18 to 21.
    uint8_t knownEnemyKinds[96] = {};
    uint8_t objectFlags[256] = {};
    uint8_t badgeTradeSold[16] = {};
    uint8_t itemBuyCount[10] = {};

    bool operator==(const SaveRecord&) const = default;
};

enum class SaveParse {
    Complete,    // all 21 lines
    Truncated,   // the text ends early: linesRead (SAVE_REQUIRED_LINES or more) lines are whole
    Damaged,     // no game can start from it: a token that is no number, or
                 // fewer than SAVE_REQUIRED_LINES whole lines
};

// Reads the text as the game writes it.  Values are split on ASCII white
// space; the last token counts only when white space follows it (a file
// cut in the middle of a number would otherwise give a wrong value).  A
// line counts only when every value of it is there; a list without its
// closing 0 ends the reading.
SaveParse ParseSaveText(std::string_view text, SaveRecord& out);

// Skips or resets what the game could not use: unknown card, item and
// badge ids, a deck longer than the deck size, a bag over 10 items, a
// chosen deck, partner count or current partner out of range, ranks above
// 2, a stage outside the worlds, negative counts, HP or maximum HP below 1.
// Returns how many values it changed.
int ValidateSaveRecord(SaveRecord& record);

// The 21 lines for a record.  Packs in unsigned arithmetic; the numbers
// are the ones the format gives (line 21 may print negative numbers).
std::string FormatSaveText(const SaveRecord& record);

// The record of the current game, every value clamped to its field.
SaveRecord CaptureSaveRecord();
// Applies the first record.linesRead lines over the current (new-game)
// state: records rebuilt from the master lists, the BP in use summed from
// the rebuilt badges worn (the saved number is not used), unlocks derived
// from the story counter, skill values, deck sizes, the world-1 music.
void ApplySaveRecord(const SaveRecord& record);

enum class SaveLoad {
    NoFile,      // nothing but the volumes changed
    Loaded,
    Partial,     // a short file: the later lines kept their new-game values
    Damaged,     // the file is there but cannot be read or lacks one of the
                 // required lines: reported on standard error; nothing applied
};

// Reads the current slot's file over the new-game state (volumes first).
SaveLoad LoadSaveFile();

// Writes the current game to the slot's file: a temporary file in the same
// folder, flushed to the disk and renamed over the old one.  False when
// any step failed; the old file is then as it was.
bool WriteSaveFile(int slot);

// The save prompt at a struck save block: the block bounces, the player is
// asked, and on "はい" the game is written and the outcome shown.
void UseSaveBlock(int block);

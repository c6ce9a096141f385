// Fuzzes the save reader: any bytes are parsed, checked and applied over a
// fresh game.  Beyond the sanitizers, it stops on a broken promise of the
// reader: a damaged file leaves nothing behind, the checked record is
// within every range the game indexes with, checking twice changes
// nothing, a whole record writes back to text that reads as the same
// record, and the applied game state is within range.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "field/game_world.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"

namespace {

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "save reader broke its promise: %s\n", what);
    std::abort();
}

bool IdsWithin(const std::vector<int>& ids, int maxId) {
    for (int id : ids)
        if (id < 1 || id > maxId) return false;
    return true;
}

void RequireRecordInRange(const SaveRecord& r) {
    Require(r.hp >= 1 && r.maxHp >= 1, "HP");
    if (r.linesRead >= 1) {
        const bool stage = r.world == WORLD_DUNGEON ? r.area >= 1 && r.area <= 100
                                                    : r.world >= 0 && r.world < WORLD_DUNGEON && r.area >= 0 && r.area < 30;
        Require(stage, "world and area");
    }
    for (const SavedBadge& b : r.badges)
        Require(b.id >= 1 && b.id <= SaveRecord::MAX_BADGE_ID && b.equipped <= 1, "badge");
    Require(IdsWithin(r.bag, SaveRecord::MAX_ITEM_ID) && r.bag.size() <= BAG_CAPACITY, "bag");
    Require(IdsWithin(r.storage, SaveRecord::MAX_ITEM_ID), "storage");
    Require(r.chosenDeck >= 0 && r.chosenDeck < DECK_COUNT, "chosen deck");
    if (r.linesRead >= 10) {
        Require(r.partnerCount >= 1 && r.partnerCount <= PARTNER_COUNT, "partner count");
        Require(r.currentPartner >= 0 && r.currentPartner < r.partnerCount, "current partner");
    }
    for (int rank : r.partnerRanks) Require(rank >= 0 && rank <= 2, "partner rank");
    for (const std::vector<int>& deck : r.decks)
        Require(IdsWithin(deck, SaveRecord::MAX_CARD_ID) && deck.size() <= static_cast<size_t>(r.deckMax), "deck");
    for (int n : r.ownedCards) Require(n >= 0, "owned cards");
    Require(r.coins >= 0 && r.peachCoins >= 0 && r.peachCoins <= 65535, "money");
}

void RequireGameInRange() {
    const PlayerState& p = gPlayerState;
    Require(p.bag.size() <= BAG_CAPACITY, "applied bag");
    Require(p.partnerCount >= 1 && p.partnerCount <= PARTNER_COUNT, "applied partner count");
    Require(p.currentPartner >= 0 && p.currentPartner < p.partnerCount, "applied current partner");
    Require(p.chosenDeck < DECK_COUNT, "applied chosen deck");
    for (int d = 0; d < DECK_COUNT; ++d) {
        Require(p.deckSizes[d] == p.decks[d].size(), "applied deck size");
        for (uint8_t id : p.decks[d]) Require(id >= 1 && id <= SaveRecord::MAX_CARD_ID, "applied card id");
    }
    Require(p.spiritPower <= p.maxSpiritPower, "applied spirit");
    Require(p.hp >= 1, "applied HP");
}

// The new-game values the loader starts from, as far as the checks need.
void NewGame() {
    gWorld = GameWorld();
    gPlayerState = PlayerState();
    gPlayerState.partnerCount = 1;
    gPlayerState.maxSpiritPower = 5;
    gPlayerState.spiritPower = 5;
    for (PartnerRecord& partner : gPartners) partner = PartnerRecord();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SaveRecord record;
    const SaveParse parse = ParseSaveText(text, record);
    if (parse == SaveParse::Damaged) {
        Require(record == SaveRecord(), "a damaged file left values behind");
        return 0;
    }
    Require(record.linesRead >= SAVE_REQUIRED_LINES && record.linesRead <= SAVE_LINE_COUNT, "lines read");
    Require((parse == SaveParse::Complete) == (record.linesRead == SAVE_LINE_COUNT), "complete means 21 lines");
    ValidateSaveRecord(record);
    RequireRecordInRange(record);
    SaveRecord again = record;
    Require(ValidateSaveRecord(again) == 0 && again == record, "checking twice changed the record");

    if (parse == SaveParse::Complete) {
        SaveRecord reread;
        Require(ParseSaveText(FormatSaveText(record), reread) == SaveParse::Complete, "written text reads whole");
        Require(reread == record, "written text reads as the same record");
    }

    NewGame();
    ApplySaveRecord(record);
    RequireGameInRange();
    return 0;
}

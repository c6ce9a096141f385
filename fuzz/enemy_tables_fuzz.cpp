// Fuzzes the enemy list and the enemy-party files through a battle's
// set-up: any bytes as the list and a stage's party file, any row, the
// dungeon's random parties on any floor, with any badges and deck.  Beyond
// the sanitizers, it stops when a set-up battle holds what the battle would
// index or draw out of range: more than four enemies, a kind outside the
// list or without pictures, a name longer than its buffer, a slot not
// unhurt and alive, a rightmost enemy not at x 540, more special moves than
// the menus show, a gauge outside 0..5, cards that are not the deck's.
//
// Input: the row (signed byte), the floor (0 for an ordinary stage, else the
// floor + 1), the floor's own enemy kind (signed byte), a badge count and
// that many badge bytes (id, bit 7 equipped), a card count and that many
// card ids; then the enemy list and the party file, ended by a NUL byte.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string_view>

#include "battle/enemy_list.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_data.h"
#include "fuzz/tables_world.h"
#include "platform/sjis.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::string_view Rest() const {
        return pos_ < size_ ? std::string_view(reinterpret_cast<const char*>(data_) + pos_, size_ - pos_)
                            : std::string_view();
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

void RequireBattleInRange(const std::multiset<int>& deck) {
    Require(gEnemyCount >= 0 && gEnemyCount <= PARTY_SLOT_COUNT, "enemy count");
    for (int i = 0; i < gEnemyCount; ++i) {
        const EnemySlot& e = gEnemies[i];
        Require(e.kind >= 0 && e.kind < ENEMY_KIND_COUNT, "kind");
        Require(FuzzKindHasPictures(e.kind), "a kind without pictures fights");
        Require(Utf8ToSjis(e.name).size() <= ENEMY_NAME_MAX_SJIS_BYTES, "name length");
        Require(e.alive == 1 && e.hp == e.maxHp && e.baseDefence == e.defence, "slot set up");
        Require(std::isfinite(e.x) && std::isfinite(e.y) && e.homeX == e.x && e.homeY == e.y, "placement");
        Require(e.bShotSchedule.size() <= std::max<size_t>(e.bShotHits, 7), "B schedule");
        Require(e.cShotSchedule.size() <= std::max<size_t>(e.cShotHits, 7), "C schedule");
    }
    if (gEnemyCount > 0) Require(gEnemies[gEnemyCount - 1].x == ENEMY_RIGHTMOST_X, "the rightmost enemy");

    const PlayerState& p = gPlayerState;
    Require(p.hammerMoveCount <= SPECIAL_MOVE_SLOTS && p.jumpMoveCount <= SPECIAL_MOVE_SLOTS, "special moves");
    for (int i = 0; i < p.hammerMoveCount; ++i) Require(p.hammerMoveNames[i] != nullptr, "hammer move name");
    for (int i = 0; i < p.jumpMoveCount; ++i) Require(p.jumpMoveNames[i] != nullptr, "jump move name");
    Require(p.cardGauge >= 0 && p.cardGauge <= CARD_GAUGE_MAX, "card gauge");
    std::multiset<int> cards(p.drawPile.begin(), p.drawPile.end());
    for (int slot = 1; slot <= 5; ++slot)
        if (p.hand[slot]) cards.insert(p.hand[slot]);
    Require(cards == deck, "the pile and the hand are the deck");
    Require(std::count_if(&gBadgeFlags[BADGE_FLAG_OPENING_CARD_10], &gBadgeFlags[BADGE_FLAG_OPENING_CARD_16] + 1,
                          [](uint8_t f) { return f != 0; }) <= 1,
            "one opening card");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const int row = static_cast<int8_t>(in.Byte());
    const int floorByte = in.Byte();
    const int leaderKind = static_cast<int8_t>(in.Byte());

    gPlayerState = PlayerState();
    for (int n = in.Byte() % 16; n > 0; --n) {
        const uint8_t b = in.Byte();
        BadgeRecord badge;
        badge.id = b & 0x3F;
        badge.equipped = b >> 7;
        gPlayerState.badges.push_back(badge);
    }
    std::multiset<int> deck;
    for (int n = in.Byte() % 16; n > 0; --n) {
        const uint8_t card = static_cast<uint8_t>(1 + in.Byte() % CARD_ID_COUNT);
        gPlayerState.decks[0].push_back(card);
        deck.insert(card);
    }
    gPlayerState.hammerLevel = static_cast<uint8_t>(floorByte % 3);
    gPlayerState.currentPartner = leaderKind & 7;   // 6 and 7 name no partner

    gWorld = GameWorld();
    if (floorByte == 0) {
        gWorld.world = 0;
        gWorld.area = 1;
    } else {
        gWorld.world = WORLD_DUNGEON;
        gWorld.area = static_cast<int16_t>(floorByte - 1);
        if (leaderKind != -128) {
            FieldEnemy leader;
            leader.kind = static_cast<int16_t>(leaderKind);
            gWorld.fieldEnemies.push_back(leader);
        }
        gView.BuildDungeonEnemyTable();
        if (leaderKind < 0) gView.dungeonKinds.resize(static_cast<size_t>(-leaderKind) % DUNGEON_KIND_COUNT);
    }

    const std::vector<std::string_view> files = SplitAtNul(in.Rest(), 2);
    ClearFuzzFiles();
    SetFuzzFile(ENEMY_LIST_PATH, files[0]);
    SetFuzzFile(EnemyPartyPath(0, 1), files[1]);
    SeedFuzzRandom(static_cast<uint32_t>(size) * 2654435761u);

    for (EnemySlot& slot : gEnemies) slot = EnemySlot();
    const bool canFight = EnemyPartyCanFight(row);
    LoadEnemyParty(row);
    if (gWorld.world != WORLD_DUNGEON) Require(canFight == (gEnemyCount > 0), "the field's question and the party");
    else if (canFight) Require(gEnemyCount >= 1 && gEnemies[0].kind == leaderKind, "the floor's enemy leads");
    RequireBattleInRange(deck);

    EnemySlot slot;
    if (ReadEnemyListRow(leaderKind, slot))
        Require(leaderKind >= 0 && leaderKind < ENEMY_KIND_COUNT, "a row for a kind outside the list");
    return 0;
}

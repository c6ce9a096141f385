// Everything that belongs to the player character across the field and
// battles, and the six partners' records.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "battle/battle_types.h"
#include "field/field_constants.h"
#include "field/item_records.h"

constexpr int CARD_ID_COUNT = 25;      // card ids 1..25
constexpr int DECK_COUNT = 4;
constexpr int BAG_CAPACITY = 10;
constexpr int PARTNER_COUNT = 6;
constexpr int SPECIAL_MOVE_SLOTS = 8;
constexpr int CARD_NAME_MAX_SJIS_BYTES = 29;

enum PartnerId { PARTNER_OMRA = 0, PARTNER_LORRIM, PARTNER_PILKA, PARTNER_GRENN, PARTNER_DAKKA, PARTNER_SORREL };

struct PlayerState {
    int level = 0;
    int hp = 0;
    int maxHp = 0;
    double spiritPower = 0;       // in quarter steps
    int maxSpiritPower = 0;
    double spiritRegen = 0;
    double nextExp = 0;
    int bpMax = 0;
    int bpUsed = 0;
    int deckMax = 0;
    double cardGauge = 0;
    int8_t cardInUse = 0;
    double x = 0, y = 0;          // stage pixels on the field, screen pixels in battle
    double vx = 0, vy = 0;
    int homeX = 0, homeY = 0;
    int16_t battlePose = 0;
    int16_t commandRepeat = 0;
    int16_t attackBuffCount = 0;
    int16_t defence = 0;
    int16_t baseDefence = 0;
    int8_t attackBonus = 0;
    int8_t defenceBonus = 0;
    int16_t grazeWindow = 0;
    std::list<uint8_t> drawPile;
    std::list<uint8_t> decks[DECK_COUNT];
    uint8_t chosenDeck = 0;
    int ownedCards[CARD_ID_COUNT] = {};                // entry k: copies of card id k + 1
    int deckCardCounts[DECK_COUNT][CARD_ID_COUNT + 1] = {};  // indexed by the card id itself
    std::string cardNames[CARD_ID_COUNT + 1];          // by card id; slot 0 holds nothing
    std::vector<BadgeRecord> badges;
    uint8_t hand[6] = {};                              // slots 1..5, 0 = empty
    uint8_t deckSizes[DECK_COUNT] = {};
    uint8_t counterStance = 0;
    std::vector<StatusEntry> statuses;
    std::vector<ItemRecord> bag;
    std::vector<ItemRecord> storage;
    int coins = 0;
    int partnerCount = 0;
    int currentPartner = 0;
    const char* hammerMoveNames[SPECIAL_MOVE_SLOTS] = {};
    uint8_t hammerMoveKinds[SPECIAL_MOVE_SLOTS] = {};
    std::string hammerMoveTexts[SPECIAL_MOVE_SLOTS][2];
    uint8_t hammerMoveCount = 0;
    const char* jumpMoveNames[SPECIAL_MOVE_SLOTS] = {};
    uint8_t jumpMoveKinds[SPECIAL_MOVE_SLOTS] = {};
    std::string jumpMoveTexts[SPECIAL_MOVE_SLOTS][2];
    uint8_t jumpMoveCount = 0;
    uint8_t defending = 0;
    int peachCoins = 0;
    uint8_t comboUnlocked = 0;
    uint8_t paperUnlocked = 0;
    uint8_t paperMode = 0;
    uint8_t hammerLevel = 0;       // 0 normal, 1 super, 2 ultra
    uint8_t bootsLevel = 0;
    FieldAction fieldAction = ACTION_NONE;
    uint8_t jumpCommand = 0;
    uint8_t chargeArmed = 0;
    int hammerPower = 0;
    double bShotPower = 0;
    double cShotPower = 0;
    double skillLevel = 0;
    uint8_t hammerChargeArmed = 0;
};

struct PartnerRecord {
    int rank = 0;          // 0 normal, 1 super, 2 ultra
    int attack = 0;
    double skillFactor = 0;
    double skillCount = 0;
};

// The statistics every new game (and the dungeon) starts from.
void ApplyNewGameStatistics(PlayerState& player);
// Owned cards, decks, badges, bag and storage emptied.
void EmptyPlayerCollections(PlayerState& player);
void ApplyNewGamePartners();
// The six skill-card values of gSkillCardValues from
// gPlayerState.skillLevel; called wherever the skill level changes.
void UpdateSkillCardValues();
// Back to first-level values on the way into the 100-floor dungeon.
void ResetForDungeon();

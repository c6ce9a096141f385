// Items used in battle, and the recoveries the end of turn, victory and
// boss battles share.
#pragma once

#include <cstdint>

// 70-frame displays with their effect, capped at the maxima.
void HealPlayer(int16_t amount);
// `flag` changes nothing.
void RestoreSpirit(int16_t amount, uint8_t flag);

// ---- the item effects -------------------------------------------------------
// Every effect takes the bag index of the item used (its icon is shown held
// up) and returns one of these.  The item command removes the item only
// when it was used.
constexpr int BATTLE_ITEM_CANCELLED = -1;   // the target choice was cancelled
constexpr int BATTLE_ITEM_USED = 0;
using BattleItemEffect = int (*)(int bagIndex);

// The item ids the bag holds.
enum BattleItemId : int {
    ITEM_SMALL_HEAL = 1,
    ITEM_MIDDLE_HEAL = 2,
    ITEM_LARGE_HEAL = 3,
    ITEM_THUNDER = 4,
    ITEM_SPIRIT = 5,
    ITEM_FIELD_ONLY = 6,    // no battle effect
    ITEM_TWINKLE = 7,
};

// The effect of `itemId` in the player's item command, and in the
// partner's; nullptr for an id without one (item 6, any id outside the
// tables, and item 7 on the partner's turn).
BattleItemEffect PlayerBattleItemEffect(int itemId);
BattleItemEffect PartnerBattleItemEffect(int itemId);

// Blocking, 50 frames: the user holds the item of `bagIndex` up (the
// player while he stands right of x 100, else the partner).
void PlayUseItemAnimation(int bagIndex);

int UseSmallHealItemInBattle(int bagIndex);
int UseMiddleHealItemInBattle(int bagIndex);
int UseLargeHealItemInBattle(int bagIndex);
int UseSpiritItemInBattle(int bagIndex);
// Lightning strikes every slot in use in turn; every living enemy takes 5.
int UseThunderItem(int bagIndex);
int UseThunderItemForPartner(int bagIndex);
// Sparkles fall on the player, who loses poison, spirit drain and sleep.
int UseTwinkleItem(int bagIndex);

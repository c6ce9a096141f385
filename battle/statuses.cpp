/*
 * Keeps the lists of timed statuses on the player and the enemies and settles the end of a turn.
 * ApplyEnemyStatus and ApplyPlayerStatus look the id up in STATUS_RULES, make the value change
 * found there and then push the entry; enemy hits go through InflictStatusOnHit and GiveHitStatus
 * instead. EndTurn counts entries down, erases those that ran out and runs their end functions,
 * which read what is still listed. The lists live in gPlayerState and gEnemies, and gBlind and
 * gPlayerAsleep mirror two of the player's statuses.
 */
#include "battle/statuses.h"

#include <algorithm>
#include <vector>

#include "battle/battle_entry.h"
#include "battle/battle_items.h"
#include "battle/battle_slots.h"
#include "battle_actions/partner_skills.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

std::vector<StatusEntry>* EnemyStatuses(int slot) {
    return slot >= 0 && slot < ENEMY_SLOT_COUNT ? &gEnemies[slot].statuses : nullptr;
}

bool Holds(const std::vector<StatusEntry>& statuses, StatusId id) {
    return std::any_of(statuses.begin(), statuses.end(), [id](const StatusEntry& s) { return s.id == id; });
}
// The pointer goes into the vector, so it must not be used after a push_back or erase on that
// list.
StatusEntry* Find(std::vector<StatusEntry>& statuses, StatusId id) {
    const auto it = std::find_if(statuses.begin(), statuses.end(), [id](const StatusEntry& s) { return s.id == id; });
    return it == statuses.end() ? nullptr : &*it;
}

std::optional<size_t> IndexIn(const std::vector<StatusEntry>& statuses, StatusId id) {
    const auto it = std::find_if(statuses.begin(), statuses.end(), [id](const StatusEntry& s) { return s.id == id; });
    if (it == statuses.end()) return std::nullopt;
    return static_cast<size_t>(it - statuses.begin());
}

// Lowers `value` by `by`, not below 0.
template <typename T>
void LowerToZero(T& value, int by) {
    value = static_cast<T>(std::max(0, value - by));
}

// A taunted enemy's defence rests 2 below its base (not below 0).
constexpr int TAUNT_DEFENCE = 2;
constexpr int TAUNT_ATTACK = 2;
constexpr int IRON_WALL_DEFENCE = 100;
constexpr int WIDE_GRAZE_FRAMES = 30;

// Built from the base and the taunt alone, without any defence-up: under a taunt, base 5 rests at
// 3 and base 1 at 0.
int16_t RestingDefence(const EnemySlot& e) {
    if (!Holds(e.statuses, STATUS_TAUNTED)) return e.baseDefence;
    return static_cast<int16_t>(std::max(0, e.baseDefence - TAUNT_DEFENCE));
}

// ---- the value changes of each status ---------------------------------------
// Added to the player through ApplyPlayerStatus (the cards and skills that
// give the other statuses make their own changes).
void AddDefenceUpToPlayer(int amount) {
    gPlayerState.defence = static_cast<int16_t>(gPlayerState.defence + amount);
    gPlayerState.defenceBonus = static_cast<int8_t>(gPlayerState.defenceBonus + amount);
}
void AddAttackUpToPlayer(int amount) {
    gPlayerState.attackBonus = static_cast<int8_t>(gPlayerState.attackBonus + amount);
}

// Drops a held defence-up without running its end. Left in the list, it could run out during the
// break, and RestEnemyDefence would lift the defence from 0 too early.
void AddArmourBreakToEnemy(EnemySlot& e, int) {
    e.defence = 0;
    const auto it = std::find_if(e.statuses.begin(), e.statuses.end(),
                                 [](const StatusEntry& s) { return s.id == STATUS_DEFENCE_UP; });
    if (it != e.statuses.end()) e.statuses.erase(it);
}
void AddTauntToEnemy(EnemySlot& e, int) {
    LowerToZero(e.defence, TAUNT_DEFENCE);
    e.attackBonus = static_cast<int16_t>(e.attackBonus + TAUNT_ATTACK);
}
void AddDefenceUpToEnemy(EnemySlot& e, int amount) {
    e.defence = static_cast<int16_t>(e.defence + amount);
    e.defenceBonus = static_cast<int16_t>(amount);
}
void AddAttackUpToEnemy(EnemySlot& e, int amount) { e.attackBonus = static_cast<int16_t>(e.attackBonus + amount); }

// At expiry.
void EndPlayerGuard() {
    // While the break lasts nothing is taken off; EndPlayerArmourBreak later puts the defence back
    // to the base in one go.
    if (PlayerHasStatus(STATUS_ARMOUR_BREAK)) return;
    LowerToZero(gPlayerState.defence, 1);
    gPlayerState.defenceBonus = static_cast<int8_t>(gPlayerState.defenceBonus - 1);
}
void EndPlayerReckless() {
    PlayerState& p = gPlayerState;
    p.attackBonus = static_cast<int8_t>(p.attackBonus - 1);
    p.defence = static_cast<int16_t>(p.defence + 1);
    p.defenceBonus = static_cast<int8_t>(p.defenceBonus + 1);
}
// Never below 0, even when an armour break took the defence away meanwhile.
void EndPlayerIronWall() { LowerToZero(gPlayerState.defence, IRON_WALL_DEFENCE); }
void EndPlayerArmourBreak() { gPlayerState.defence = gPlayerState.baseDefence; }
void EndPlayerBlind() { gBlind = 0; }
void EndPlayerEvasion() { gPurpleField = 0; }
void EndPlayerWideGraze() {
    // Subtracts a share instead of resetting the window, so other changes to it survive.
    gPlayerState.grazeWindow = static_cast<int16_t>(gPlayerState.grazeWindow - WIDE_GRAZE_FRAMES);
}
void EndPlayerSleep() { gPlayerAsleep = 0; }
// The buffs' amounts are not kept: an attack-up ends by 1 whatever it gave.
void EndPlayerAttackUp() { gPlayerState.attackBonus = static_cast<int8_t>(gPlayerState.attackBonus - 1); }

// Runs after the ended entry is erased, so a taunt still held counts: base 5 goes to 3 here, not
// 5.
void RestEnemyDefence(EnemySlot& e) { e.defence = RestingDefence(e); }
void RestoreBaseDefence(EnemySlot& e) { e.defence = e.baseDefence; }
void EndEnemyTaunt(EnemySlot& e) {
    if (Holds(e.statuses, STATUS_ARMOUR_BREAK)) return;
    // The cap matters when the taunt could not take its full 2: with base 1 and no bonus the
    // defence fell to 0, and 0 + 2 is cut back to 1.
    e.defence = static_cast<int16_t>(std::min(e.defence + TAUNT_DEFENCE, e.baseDefence + e.defenceBonus));
    LowerToZero(e.attackBonus, TAUNT_ATTACK);
}

// One row per status id: what adding it changes and what its end undoes,
// on the player and on an enemy.  An enemy's attack-up is not undone.
struct StatusRule {
    StatusId id;
    bool refusedWhileArmourBroken;   // "bars": adding it to an armour-broken one does nothing
    // A nullptr in any of these four means no value changes here; the entry is still listed,
    // counted down and erased.
    void (*addToPlayer)(int amount);
    void (*addToEnemy)(EnemySlot& e, int amount);
    void (*endOnPlayer)();
    void (*endOnEnemy)(EnemySlot& e);
};
// Searched by id, so the row order is free, but an id needs a single row: RuleFor stops at the
// first match.
constexpr StatusRule STATUS_RULES[] = {
    // id                 bars   player add            enemy add              player end            enemy end
    {STATUS_GUARD_UP,     false, nullptr,              nullptr,               EndPlayerGuard,       nullptr},
    {STATUS_RECKLESS,     false, nullptr,              nullptr,               EndPlayerReckless,    nullptr},
    {STATUS_IRON_WALL,    false, nullptr,              nullptr,               EndPlayerIronWall,    nullptr},
    {STATUS_ARMOUR_BREAK, false, nullptr,              AddArmourBreakToEnemy, EndPlayerArmourBreak, RestEnemyDefence},
    {STATUS_BLIND,        false, nullptr,              nullptr,               EndPlayerBlind,       nullptr},
    {STATUS_POISON,       false, nullptr,              nullptr,               nullptr,              nullptr},
    {STATUS_EVASION,      false, nullptr,              nullptr,               EndPlayerEvasion,     nullptr},
    {STATUS_FIRE_RAT,     false, nullptr,              nullptr,               nullptr,              RestoreBaseDefence},
    {STATUS_WIDE_GRAZE,   false, nullptr,              nullptr,               EndPlayerWideGraze,   nullptr},
    {STATUS_BURN,         false, nullptr,              nullptr,               nullptr,              nullptr},
    {STATUS_SPIRIT_DRAIN, false, nullptr,              nullptr,               nullptr,              nullptr},
    {STATUS_TAUNTED,      true,  nullptr,              AddTauntToEnemy,       nullptr,              EndEnemyTaunt},
    {STATUS_SLEEP,        false, nullptr,              nullptr,               EndPlayerSleep,       nullptr},
    {STATUS_HALF_DAMAGE,  false, nullptr,              nullptr,               nullptr,              nullptr},
    {STATUS_DEFENCE_UP,   true,  AddDefenceUpToPlayer, AddDefenceUpToEnemy,   EndPlayerGuard,       RestEnemyDefence},
    {STATUS_ATTACK_UP,    false, AddAttackUpToPlayer,  AddAttackUpToEnemy,    EndPlayerAttackUp,    nullptr},
    {STATUS_NO_GRAZE,     false, nullptr,              nullptr,               nullptr,              nullptr},
    {STATUS_BARRIER,      false, nullptr,              nullptr,               nullptr,              nullptr},
};

// The rule of an id; nullptr for ids without one (they only run out).
const StatusRule* RuleFor(int id) {
    for (const StatusRule& rule : STATUS_RULES)
        if (rule.id == id) return &rule;
    return nullptr;
}

// ---- the statuses enemy hits inflict ----------------------------------------
constexpr int HIT_STATUS_ROLL = 10000;
// RandomUpTo includes its upper end, so a roll can be 10000; one more keeps the "below" test true
// for every roll.
constexpr int ALWAYS = HIT_STATUS_ROLL + 1;
constexpr int8_t HIT_STATUS_TURNS = 3;
constexpr int THIEF_KIND = 18;
constexpr int THEFT_COINS = 1000;

struct HitStatusRow {
    int kind;
    int chance;         // given when RandomUpTo(HIT_STATUS_ROLL) is below
    StatusId status;
};
// The first row that fits the kind decides, so a second row for it would not be reached. A chance
// of 8000 succeeds on rolls 0 to 7999.
constexpr HitStatusRow HIT_STATUSES[] = {
    {16, 5000, STATUS_BLIND},
    {25, 8000, STATUS_POISON},
    {40, 8000, STATUS_POISON},
    {41, 8000, STATUS_POISON},
    {42, 8000, STATUS_POISON},
    {35, 8000, STATUS_SLEEP},
    {44, 9000, STATUS_POISON},
    {47, ALWAYS, STATUS_POISON},
};

// The thief takes what the player has, up to its share, and keeps count of
// it for the victory to give back.
void StealCoins(EnemySlot& e) {
    // Of 300 coins all 300 go, of 2500 just 1000; a negative purse gives 0, so a theft cannot add
    // coins.
    const int taken = std::clamp(gPlayerState.coins, 0, THEFT_COINS);
    gPlayerState.coins -= taken;
    e.stolenCoins += taken;
    e.charged = 1;
}

void GiveHitStatus(StatusId status) {
    if (StatusEntry* held = Find(gPlayerState.statuses, status)) {
        // Set flat to 3, also when more turns were left; ApplyPlayerStatus would keep the longer
        // count.
        held->turns = HIT_STATUS_TURNS;
    } else {
        gPlayerState.statuses.push_back({status, HIT_STATUS_TURNS});
    }
    // The rule table has no player add for blind and sleep, so their flags are raised here;
    // EndPlayerBlind and EndPlayerSleep lower them at expiry.
    if (status == STATUS_BLIND) {
        gBlind = 1;
        PlaySoundFile(".\\SE\\BS-Blind.wav");
    }
    if (status == STATUS_SLEEP) gPlayerAsleep = 1;
}

// ---- the end of turn --------------------------------------------------------
constexpr int SPIRIT_DRAIN = 2;
constexpr int POISON_SHARE = 10;   // of the maximum HP, each end of turn
constexpr int TURN_HEAL_BADGE = 1;
constexpr int16_t KIND_49_REGEN = 4;
constexpr int FLIPPING_KIND = 25;

// STATUS_NONE entries neither age nor expire. A count of 3 goes to 2, 1 and 0, and so ends in the
// third end of turn.
bool Expired(const StatusEntry& s) { return s.id != STATUS_NONE && s.turns < 1; }
void CountDown(StatusEntry& s) {
    if (s.id != STATUS_NONE) s.turns = static_cast<int8_t>(s.turns - 1);
}

// The player at 0 HP: the feather revives, or the battle is lost.
void CheckPlayerDown() {
    if (gPlayerState.hp >= 1) return;
    if (gPhoenixArmed == 1) {
        RunPhoenixRevival();
    } else {
        PlayBattleGameOver();
        gBattleLost = 1;
    }
}

void ApplyPlayerStatusesOfTurn() {
    PlayerState& p = gPlayerState;
    // Effects come before the count-down, so a status in its last turn still acts. Walking by
    // index stays valid even if a call inside changes the list.
    for (size_t i = 0; i < p.statuses.size(); ++i) {
        const int8_t id = p.statuses[i].id;
        if (id == STATUS_SPIRIT_DRAIN) p.spiritPower = std::max(0.0, p.spiritPower - SPIRIT_DRAIN);
        if (id == STATUS_POISON) {
            // Cut to a whole number: 85 maximum HP loses 8, and below 10 the loss is 0.
            DamagePlayer(static_cast<int16_t>(p.maxHp / POISON_SHARE));
            CheckPlayerDown();
        }
    }
    for (StatusEntry& s : p.statuses) CountDown(s);
}

void EndExpiredPlayerStatuses() {
    std::vector<StatusEntry>& list = gPlayerState.statuses;
    for (size_t i = 0; i < list.size();) {
        if (!Expired(list[i])) {
            ++i;
            continue;
        }
        // The id is copied first because the erase moves the next entry into this place; for the
        // same reason i stays put.
        const int id = list[i].id;
        list.erase(list.begin() + static_cast<long>(i));
        // Undone against the rest of the list as it stands: an armour break
        // still held keeps a guard's defence.
        if (const StatusRule* rule = RuleFor(id); rule && rule->endOnPlayer) rule->endOnPlayer();
    }
}

void CountDownEnemyStatuses(EnemySlot& e) {
    for (StatusEntry& s : e.statuses) CountDown(s);
    for (size_t i = 0; i < e.statuses.size();) {
        if (!Expired(e.statuses[i])) {
            ++i;
            continue;
        }
        const int id = e.statuses[i].id;
        e.statuses.erase(e.statuses.begin() + static_cast<long>(i));
        // Ends run one by one in list order. With base 5, a defence-up of 2 and a taunt running
        // out together, the defence goes 5, 3, 5 or 5, 7, 5, depending on which is listed first.
        if (const StatusRule* rule = RuleFor(id); rule && rule->endOnEnemy) rule->endOnEnemy(e);
    }
}

bool PlayerCannotAct() { return gPlayerAsleep || gPillarUp; }

// Who acts first next turn, after the substitute and a knocked-out partner.
void ChooseNextActor(bool showSwap) {
    gSubstituteLastTurn = gSubstitute;
    // The cases exclude each other in this order, so the partner's knock-out count stands still on
    // a turn that ends a substitute.
    if (gSubstitute) {
        gSubstitute = 0;
        if (showSwap) SwapActionOrder(false);
        if (PlayerCannotAct()) {
            gBattlePhase = BATTLE_PHASE_ENEMY;
        } else {
            gPartnerActsFirst = 1;
        }
    } else if (gPartnerKoTurns != 0) {
        --gPartnerKoTurns;
        // A count of 2 drops to 1 and sets the flag; a count of 1 drops to 0 and leaves the 0 that
        // EndTurn wrote.
        if (gPartnerKoTurns != 0) gPartnerActsFirst = 1;
        if (PlayerCannotAct()) gBattlePhase = BATTLE_PHASE_ENEMY;
    } else if (PlayerCannotAct()) {
        if (showSwap) SwapActionOrder(false);
        gBattlePhase = BATTLE_PHASE_PARTNER;
    }
}

}  // namespace

std::optional<size_t> EnemyStatusIndex(int slot, StatusId id) {
    const std::vector<StatusEntry>* list = EnemyStatuses(slot);
    return list ? IndexIn(*list, id) : std::nullopt;
}
std::optional<size_t> PlayerStatusIndex(StatusId id) { return IndexIn(gPlayerState.statuses, id); }
bool EnemyHasStatus(int slot, StatusId id) { return EnemyStatusIndex(slot, id).has_value(); }
bool PlayerHasStatus(StatusId id) { return PlayerStatusIndex(id).has_value(); }

uint8_t FindEnemyStatus(int slot, StatusId id) {
    const std::optional<size_t> index = EnemyStatusIndex(slot, id);
    // 255 already means absent, so an entry at index 255 or beyond is reported as absent instead
    // of wrapping to a wrong index.
    return index && *index < STATUS_NOT_FOUND ? static_cast<uint8_t>(*index) : STATUS_NOT_FOUND;
}

int FindPlayerStatus(StatusId id) {
    const std::optional<size_t> index = PlayerStatusIndex(id);
    // Counts from 1 so that 0 is free to mean absent.
    return index ? static_cast<int>(*index) + 1 : 0;
}

void RemoveEnemyStatus(int slot, int index) {
    std::vector<StatusEntry>* list = EnemyStatuses(slot);
    // The status's end function is not run, so its value changes stay; an index outside the list
    // does nothing.
    if (list && index >= 0 && index < static_cast<int>(list->size())) list->erase(list->begin() + index);
}

void ApplyEnemyStatus(int slot, StatusId id, int8_t turns, int8_t amount) {
    if (slot < 0 || slot >= ENEMY_SLOT_COUNT) return;
    EnemySlot& e = gEnemies[slot];
    if (StatusEntry* held = Find(e.statuses, id)) {
        // Returning before the add function keeps the value change from being made twice. With 3
        // turns given, 2 left becomes 3 and 5 left stays 5.
        held->turns = std::max(held->turns, turns);
        return;
    }
    const StatusRule* rule = RuleFor(id);
    // Tested after the renewal, so a taunt held from before the break can still be prolonged.
    if (rule && rule->refusedWhileArmourBroken && Holds(e.statuses, STATUS_ARMOUR_BREAK)) return;
    if (rule && rule->addToEnemy) rule->addToEnemy(e, amount);
    // Pushed last, since the add function may itself erase from this list, as armour break does.
    e.statuses.push_back({id, turns});
}

void ApplyPlayerStatus(int, StatusId id, int8_t turns, int8_t amount) {
    std::vector<StatusEntry>& list = gPlayerState.statuses;
    if (StatusEntry* held = Find(list, id)) {
        held->turns = std::max(held->turns, turns);
        return;
    }
    const StatusRule* rule = RuleFor(id);
    if (rule && rule->refusedWhileArmourBroken && PlayerHasStatus(STATUS_ARMOUR_BREAK)) return;
    if (rule && rule->addToPlayer) rule->addToPlayer(amount);
    list.push_back({id, turns});
}

bool InflictStatusOnHit(int slot) {
    // Rolled before the checks, so each call makes one roll, even for a bad slot or a thief.
    const int r = RandomUpTo(HIT_STATUS_ROLL);
    if (slot < 0 || slot >= ENEMY_SLOT_COUNT) return false;
    EnemySlot& e = gEnemies[slot];
    // Comes before the half-damage test, so that status does not stop a theft; false because no
    // status was given.
    if (e.kind == THIEF_KIND) {
        StealCoins(e);
        return false;
    }
    if (PlayerHasStatus(STATUS_HALF_DAMAGE)) return false;
    for (const HitStatusRow& row : HIT_STATUSES) {
        if (row.kind != e.kind) continue;
        if (r >= row.chance) return false;
        GiveHitStatus(row.status);
        return true;
    }
    return false;
}

void EndTurn() {
    PlayerState& p = gPlayerState;
    // 1. The turn's own state.
    ++gTurnCount;
    p.battlePose = 0;
    gPartnerActsFirst = 0;
    if (p.defending) {
        LowerToZero(p.defence, 1);
        p.defending = 0;
    }
    gChargeCount = 0;
    if (p.counterStance < 3) p.counterStance = 0;

    // 2. Spirit.
    if (gTurnCount != 1) p.spiritPower += p.spiritRegen;
    // Capped before the statuses act, so a drain comes off the capped value: 9 plus 3 with a
    // maximum of 10 gives 10, then 8.
    p.spiritPower = std::min(p.spiritPower, static_cast<double>(p.maxSpiritPower));

    // 3, 4. The player's statuses act, count down and end.
    ApplyPlayerStatusesOfTurn();
    EndExpiredPlayerStatuses();

    // Once the battle is lost nothing more is shown: the displays would play
    // over the defeat that has already faded out.
    const bool show = !gBattleLost;

    // 5. Burn.
    if (show) ApplyBurnDamage();

    // 6. The enemies' statuses; knocked-down enemies rise again.
    bool flipping = false;
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        EnemySlot& e = gEnemies[slot];
        CountDownEnemyStatuses(e);
        if (e.altitude == ALTITUDE_KNOCKED_DOWN) e.altitude = ALTITUDE_HIGH_AIR;
        // Just noted here, so the flip is called once, after the whole loop, however many such
        // enemies there are.
        if (e.kind == FLIPPING_KIND) flipping = true;
    }
    if (flipping && show) FlipEnemyAltitudes();

    // 7.
    if (show) RegenEnemies(KIND_49_REGEN);
    gRedField = 0;

    // 8, 9.
    ChooseNextActor(show);
    gGaugeCardUsed = 0;

    // 10. Healing at the end of the turn, while the battle goes on.
    if (p.hp > 0 && gDefeatedCount < gEnemyCount) {
        // Both sources share one HealPlayer call: 3 per turn plus the badge's 1 heals 4. Without
        // regeneration the badge heals alone.
        const int badgeHeal = gBadgeFlags[BADGE_FLAG_TURN_HEAL] ? TURN_HEAL_BADGE : 0;
        if (gHpRegenPerTurn > 0) {
            HealPlayer(static_cast<int16_t>(gHpRegenPerTurn + badgeHeal));
        } else if (badgeHeal) {
            HealPlayer(static_cast<int16_t>(badgeHeal));
        }
    }
}

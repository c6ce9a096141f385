// The bosses' enemy phases.  Each goes through its slots and chooses, for
// every living enemy, between the standard drivers and the boss's own
// attacks, spells and summons; the player's HP is checked after every
// action.  The phases keep nothing between turns: what a boss remembers
// lives in gBossState, gBossSpellUsed, the slots and gFloatingEffects.
//
// Unlike the ordinary enemy phase, a boss phase always hands the turn back
// to the player (asleep or behind the pillar or not), leaves gAttackEvaded
// alone and takes no notice of the drivers' results.
#include "battle_actions/boss_phases.h"

#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "battle/battle_entry.h"
#include "battle/battle_slots.h"
#include "battle/enemy_phase.h"
#include "battle_actions/boss_attacks.h"
#include "battle_actions/boss_rolls.h"
#include "battle_actions/event_battle_parts.h"
#include "battle_actions/partner_skills.h"
#include "battle_actions/special_enemy_actions.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

std::function<bool(const char*)>& StandIn() {
    static std::function<bool(const char*)> standIn;
    return standIn;
}

// Every action of a phase goes through here, so that a test can stand in
// for it (or let it run, having seen it).
template <typename Action>
auto Run(const char* name, Action&& action) {
    using Result = decltype(std::forward<Action>(action)());
    if (StandIn() && StandIn()(name)) {
        if constexpr (std::is_void_v<Result>)
            return;
        else
            return static_cast<Result>(BOSS_ACTION_DECLINED);
    }
    if constexpr (std::is_void_v<Result>) {
        std::forward<Action>(action)();
        TellEventBattleRan(name);
    } else {
        const Result result = std::forward<Action>(action)();
        if (result != static_cast<Result>(BOSS_ACTION_DECLINED)) TellEventBattleRan(name);
        return result;
    }
}

void Melee() { Run("RunEnemyMelee", RunEnemyMelee); }
void BShot() { Run("RunEnemyBShot", RunEnemyBShot); }
void CShot() { Run("RunEnemyCShot", RunEnemyCShot); }
void OrdinaryPhase() { Run("RunEnemyPhase", RunEnemyPhase); }
void ChargeUp(int slot) {
    Run("EnemyChargeUp", [slot] { EnemyChargeUp(static_cast<uint8_t>(slot)); });
}

bool WindowClosed() { return PumpWindowMessages() != 0; }

void Act(int slot) { gActingEnemy = static_cast<uint8_t>(slot); }

bool Alive(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT && gEnemies[slot].alive != 0; }

// Counting up from slot 0 to the first slot that is not alive: every slot
// in use is alive.
bool AllSlotsAlive() {
    int n = 0;
    while (n < EnemySlotsInUse() && gEnemies[n].alive != 0) ++n;
    return n == gEnemyCount;
}

int CountAlive() {
    int n = 0;
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) n += gEnemies[slot].alive != 0;
    return n;
}

// The check after every action: a player at 0 HP is revived by the armed
// phoenix feather, or the battle is lost.  False when it is lost: the
// phase then returns at once and leaves gBattlePhase as it is.
bool PlayerStillStands() {
    PlayerState& p = gPlayerState;
    if (p.hp < 0) p.hp = 0;
    if (p.hp != 0) return true;
    if (gPhoenixArmed == 1) {
        RunPhoenixRevival();
        return true;
    }
    PlayBattleGameOver();
    gBattleLost = 1;
    return false;
}

// ---------------------------------------------------------------------------
// The rolls
// ---------------------------------------------------------------------------
constexpr int PLAIN_ROLL_TOP = 39999;
constexpr int PLAIN_MELEE_UP_TO = 20000;
constexpr int PLAIN_B_SHOT_UP_TO = 30000;
// A roll that keeps naming a missing attack is as good as certain to have
// found one long before this; past it the first attack the slot has is taken.
constexpr int ROLL_TRY_CAP = 10000;

// The plain roll of a slot that is not the boss: melee, B shot or C shot
// by the draw, drawn again while it names an attack the slot does not have.
// A slot with none of the three does nothing rather than drawing for ever;
// a closed window ends its turn without an action.
void RunPlainRoll() {
    const EnemySlot& e = gEnemies[gActingEnemy];
    const bool melee = e.melee != 0, bShot = e.bShotPower != 0, cShot = e.cShotPower != 0;
    if (!melee && !bShot && !cShot) return;
    for (int tries = 0; tries < ROLL_TRY_CAP; ++tries) {
        if (WindowClosed()) return;
        const int r = RandomUpTo(PLAIN_ROLL_TOP);
        if (r <= PLAIN_MELEE_UP_TO) {
            if (melee) return Melee();
        } else if (r <= PLAIN_B_SHOT_UP_TO) {
            if (bShot) return BShot();
        } else if (cShot) {
            return CShot();
        }
    }
    if (melee) return Melee();
    if (bShot) return BShot();
    CShot();
}

// The share of a boss roll's low band, up to `meleeUpTo`, that is the melee:
// a slot without a melee draws again while its draw lands there (the high
// band always acts, so the redraw ends).
RollShare MissingMelee(int meleeUpTo) {
    return gEnemies[gActingEnemy].melee != 0 ? RollShare{} : DrawsBelow(meleeUpTo + 1);
}

// ---------------------------------------------------------------------------
// Olmo
// ---------------------------------------------------------------------------
constexpr int OLMO_SLOT = 2;
constexpr int OLMO_ROLL_TOP = 500000;
constexpr int OLMO_HEAL_LIMIT = 3;
constexpr int OLMO_SPELL_EVERY_TURNS = 4;

// Her rolls by HP band: below `melee` the melee, below `summon` the summon,
// below `heal` the heal, else the chain spell.
struct OlmoBand {
    int hpAtMost;
    int melee, summon, heal;
    const char* name;   // as the battle's observer is told it
};
constexpr int OLMO_NONE = OLMO_ROLL_TOP + 1;
constexpr OlmoBand OLMO_BANDS[] = {
    {80, 180000, 280000, 400000, "OlmoLowBand"},
    {119, 200000, 350000, 350000, "OlmoMiddleBand"},
    {INT16_MAX, 350000, OLMO_NONE, OLMO_NONE, "OlmoHighBand"},
};

// Her turn: the roll chooses by her HP band between her summon (while a
// slot is free), her heal (while she has one left) and her chain spell (due
// from the fourth turn after the last; once her heals are used it takes
// their share too); any other draw is a plain melee.
void OlmoTurn() {
    const int hp = gEnemies[OLMO_SLOT].hp;
    const OlmoBand* band = &OLMO_BANDS[0];
    for (const OlmoBand& b : OLMO_BANDS) {
        band = &b;
        if (hp <= b.hpAtMost) break;
    }
    TellEventBattleRan(band->name);
    BossState& s = gBossState;
    const bool heals = s.healCount < OLMO_HEAL_LIMIT;
    const bool spellDue = static_cast<int32_t>(gTurnCount) - s.lastSpellTurn >= OLMO_SPELL_EVERY_TURNS;
    enum { SUMMON, HEAL, SPELL };
    switch (ChooseByRoll(OLMO_ROLL_TOP, {
                {"OlmoSummon", {band->melee, band->summon}, !AllSlotsAlive()},
                {"OlmoSelfHeal", {band->summon, band->heal}, heals},
                {"OlmoChainSpell", DrawsFrom(heals ? band->heal : band->summon), spellDue},
            })) {
        case SUMMON: return Run("OlmoSummon", OlmoSummon);
        case HEAL:
            Run("OlmoSelfHeal", OlmoSelfHeal);
            ++s.healCount;
            return;
        case SPELL:
            Run("OlmoChainSpell", OlmoChainSpell);
            s.lastSpellTurn = gTurnCount;
            return;
        default: return Melee();
    }
}

// ---------------------------------------------------------------------------
// Wenna
// ---------------------------------------------------------------------------
constexpr int WENNA_SLOT = 0;
constexpr int WENNA_ROLL_TOP = 400000;
constexpr int WENNA_WIDE_ROLL_TOP = 600000;
constexpr int WENNA_SPLIT = 200000;
constexpr int WENNA_SECOND_SPLIT = 400000;

bool WennaDefenceAtBase() {
    const EnemySlot& e = gEnemies[WENNA_SLOT];
    return e.defence == e.baseDefence;
}

void WennaFirstAction() {
    if (gEnemies[WENNA_SLOT].charged != 0) {
        enum { CEILING, DRAGON };
        if (ChooseByRoll(WENNA_ROLL_TOP, {{"WennaCeilingSpell", DrawsBelow(WENNA_SPLIT)},
                                          {"WennaDragonBulletSpell", DrawsFrom(WENNA_SPLIT)}}) == CEILING)
            return Run("WennaCeilingSpell", WennaCeilingSpell);
        return Run("WennaDragonBulletSpell", WennaDragonBulletSpell);
    }
    // Her fire only at her own defence: raised, it is the rabbit.
    if (ChooseByRoll(WENNA_ROLL_TOP, {{"WennaFireSpell", DrawsFrom(WENNA_SPLIT), WennaDefenceAtBase()}}) == 0)
        return Run("WennaFireSpell", WennaFireSpell);
    Run("WennaRabbitAttack", WennaRabbitAttack);
}

// At her own defence a wider roll gives the fire a share beside the charge;
// raised, the charge or the rabbit.
void WennaSecondAction() {
    enum { CHARGE, FIRE };
    const bool atBase = WennaDefenceAtBase();
    const int way = ChooseByRoll(atBase ? WENNA_WIDE_ROLL_TOP : WENNA_ROLL_TOP,
                                 {{"EnemyChargeUp", DrawsBelow(WENNA_SPLIT)},
                                  {"WennaFireSpell", {WENNA_SPLIT, WENNA_SECOND_SPLIT}, atBase}});
    if (way == CHARGE) return ChargeUp(WENNA_SLOT);
    if (way == FIRE) return Run("WennaFireSpell", WennaFireSpell);
    Run("WennaRabbitAttack", WennaRabbitAttack);
}

// ---------------------------------------------------------------------------
// Lupine
// ---------------------------------------------------------------------------
constexpr int LUPINE_SLOT = 3;
constexpr int LUPINE_DOLL_SLOTS = 3;
constexpr int LUPINE_SHOT_ROLL_TOP = 10;
constexpr int LUPINE_SHOT_BELOW = 3;
constexpr int LUPINE_POSE_ROLL_TOP = 10000;

// What she tries on a doll's action once the shot's roll passed, in order.
std::array<TriedWay, 4> LupineTries() {
    return {TriedWay{"RunEnemyBShot", LUPINE_SHOT_ROLL_TOP, DrawsBelow(LUPINE_SHOT_BELOW)}, LupineDefenceBuffTry(),
            LupineSelfHealTry(), LupineMistAttackTry()};
}

// One action of hers for a swallowed doll.  `toldAhead`: the roll that
// brought the doll already told the observer what the action may choose.
void LupineAction(bool toldAhead) {
    if (gEnemies[LUPINE_SLOT].charged != 0) return Run("LupinePoisonSpell", LupinePoisonSpell);
    const std::array<TriedWay, 4> tries = LupineTries();
    if (!toldAhead) TellTriedInTurn(tries);
    if (TakesItsRoll(tries[0])) return BShot();
    if (Run("LupineDefenceBuff", LupineDefenceBuff) != BOSS_ACTION_DECLINED) return;
    if (Run("LupineSelfHeal", LupineSelfHeal) != BOSS_ACTION_DECLINED) return;
    if (Run("LupineMistAttack", LupineMistAttack) != BOSS_ACTION_DECLINED) return;
    ChargeUp(LUPINE_SLOT);
}

// She swallows every living doll in turn, each giving her one action.
// `firstToldAhead`: the first doll's action was told by the pose's roll.
bool LupineSwallowsDolls(bool firstToldAhead = false) {
    for (int doll = 0; doll < LUPINE_DOLL_SLOTS; ++doll) {
        if (!Alive(doll)) continue;
        Act(LUPINE_SLOT);
        Run("LupineVacuumAttack", [doll] { LupineVacuumAttack(static_cast<int8_t>(doll)); });
        LupineAction(firstToldAhead);
        firstToldAhead = false;
        if (!PlayerStillStands()) return false;
    }
    return true;
}

// Her melee, or the pose that calls a doll back.  True when it was the melee.
// `swallowedAtOnce`: a doll the pose calls is swallowed in this phase, so
// the roll tells what its action may choose, the pose's chance before it.
bool LupineMeleeOrPose(bool& stands, bool swallowedAtOnce) {
    Act(LUPINE_SLOT);
    if (swallowedAtOnce && gEnemies[LUPINE_SLOT].charged == 0)
        TellTriedInTurn(LupineTries(), RollChance(OddDraws(), LUPINE_POSE_ROLL_TOP));
    const bool melee = ChooseByRoll(LUPINE_POSE_ROLL_TOP, {{"LupineVacuumPose", OddDraws()}}) == ROLL_NO_WAY;
    if (melee) {
        Melee();
    } else {
        Run("LupineVacuumPose", LupineVacuumPose);
    }
    stands = PlayerStillStands();
    return melee;
}

}  // namespace

void SetBossActionStandIn(std::function<bool(const char*)> standIn) { StandIn() = std::move(standIn); }

void RunHuldenEnemyPhase() {
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        if (!Alive(slot)) continue;
        Act(slot);
        Run("HuldenSlashAttack", HuldenSlashAttack);
        if (!PlayerStillStands()) return;
    }
    gBattlePhase = BATTLE_PHASE_PLAYER;
}

void RunBlackBoxEnemyPhase() {
    constexpr int BOX_SLOT = 3;
    constexpr int BOX_MELEE_UP_TO = 20000;
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        if (!Alive(slot)) continue;
        Act(slot);
        if (slot != BOX_SLOT) {
            RunPlainRoll();
        } else {
            // Every book out, the jump is certain; else the draw's high band
            // opens the box for a book (a box without a melee draws again
            // until it opens).
            const bool booksOut = AllSlotsAlive();
            enum { JUMP, BOOK };
            switch (ChooseByRedrawnRoll(PLAIN_ROLL_TOP,
                                        {{"BlackBoxJumpAttack", booksOut ? DrawsFrom(0) : DrawsBelow(BOX_MELEE_UP_TO + 1)},
                                         {"BlackBoxSummonBook", DrawsFrom(BOX_MELEE_UP_TO + 1), !booksOut}},
                                        MissingMelee(BOX_MELEE_UP_TO))) {
                case JUMP: Run("BlackBoxJumpAttack", BlackBoxJumpAttack); break;
                case BOOK: Run("BlackBoxSummonBook", BlackBoxSummonBook); break;
                default: break;
            }
        }
        if (!PlayerStillStands()) return;
    }
    gBattlePhase = BATTLE_PHASE_PLAYER;
}

void RunBrisaEnemyPhase() {
    constexpr int BRISA_SLOT = 3;
    constexpr int BRISA_ROLL_TOP = 10000;
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        if (!Alive(slot)) continue;
        // With every doll out, the dolls below her wait and Brisa acts.
        if (slot < BRISA_SLOT && BRISA_SLOT < EnemySlotsInUse() && AllSlotsAlive()) slot = BRISA_SLOT;
        Act(slot);
        if (slot != BRISA_SLOT) {
            RunPlainRoll();
        } else if (AllSlotsAlive()) {
            Run("BrisaDollSpell", BrisaDollSpell);
            Run("BrisaSummonDoll", BrisaSummonDoll);
        } else {
            enum { SUMMON, BIG_DOLL };
            if (ChooseByRoll(BRISA_ROLL_TOP, {{"BrisaSummonDoll", EvenDraws()}, {"BrisaBigDollAttack", OddDraws()}}) ==
                SUMMON) {
                Run("BrisaSummonDoll", BrisaSummonDoll);
            } else {
                Run("BrisaBigDollAttack", BrisaBigDollAttack);
            }
            if (AllSlotsAlive()) {
                Run("BrisaDollSpell", BrisaDollSpell);
            } else {
                Run("BrisaSummonDoll", BrisaSummonDoll);
            }
        }
        if (!PlayerStillStands()) return;
    }
    gBattlePhase = BATTLE_PHASE_PLAYER;
}

void RunGhostEnemyPhase() {
    constexpr int GHOST_ROLL_TOP = 59999;
    constexpr int GHOST_MELEE_UP_TO = 40000;
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        if (!Alive(slot)) continue;
        Act(slot);
        switch (ChooseByRedrawnRoll(GHOST_ROLL_TOP, {{"GhostSummon", DrawsFrom(GHOST_MELEE_UP_TO + 1), !AllSlotsAlive()}},
                                    MissingMelee(GHOST_MELEE_UP_TO))) {
            case 0: Run("GhostSummon", GhostSummon); break;
            case ROLL_NO_WAY: Melee(); break;
            default: break;
        }
        if (!PlayerStillStands()) return;
    }
    gBattlePhase = BATTLE_PHASE_PLAYER;
}

void RunSecondGhostEnemyPhase() {
    constexpr int GHOST_ROLL_TOP = 79999;
    constexpr int GHOST_MELEE_UP_TO = 40000;
    constexpr int FULL_HOUSE = 4;
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        if (!Alive(slot)) continue;
        Act(slot);
        if (CountAlive() == 1) {
            // The last ghost always calls the others back.
            Run("SecondGhostSummon", SecondGhostSummon);
        } else {
            switch (ChooseByRedrawnRoll(
                GHOST_ROLL_TOP,
                {{"SecondGhostSummon", DrawsFrom(GHOST_MELEE_UP_TO + 1), CountAlive() != FULL_HOUSE}},
                MissingMelee(GHOST_MELEE_UP_TO))) {
                case 0: Run("SecondGhostSummon", SecondGhostSummon); break;
                case ROLL_NO_WAY: Melee(); break;
                default: break;
            }
        }
        if (!PlayerStillStands()) return;
    }
    gBattlePhase = BATTLE_PHASE_PLAYER;
}

void RunOlmoEnemyPhase() {
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        if (!Alive(slot)) continue;
        Act(slot);
        // Every slot draws; only Olmo's draw decides anything.
        if (slot == OLMO_SLOT) {
            OlmoTurn();
        } else {
            RandomUpTo(OLMO_ROLL_TOP);
            RunPlainRoll();
        }
        if (!PlayerStillStands()) return;
    }
    if (!PlayerStillStands()) return;
    gBattlePhase = BATTLE_PHASE_PLAYER;
}

void RunWennaEnemyPhase() {
    Act(WENNA_SLOT);
    WennaFirstAction();
    if (!PlayerStillStands()) return;
    // Beaten by her own first action (a counter): the battle loop sees it.
    if (NoEnemiesLeft()) return;
    Act(WENNA_SLOT);
    WennaSecondAction();
    if (!PlayerStillStands()) return;
    gBattlePhase = BATTLE_PHASE_PLAYER;
}

void RunKostiEnemyPhase() {
    OrdinaryPhase();
    gBattlePhase = BATTLE_PHASE_ENEMY;
    if (NoEnemiesLeft() || gBattleLost == 1) return;
    Act(0);
    if (Run("KostiChargeUp", KostiChargeUp) == BOSS_ACTION_DECLINED &&
        Run("KostiIllusionSpell", KostiIllusionSpell) == BOSS_ACTION_DECLINED &&
        Run("KostiBulletSpell", KostiBulletSpell) == BOSS_ACTION_DECLINED)
        OrdinaryPhase();
    if (gBattleLost) return;
    if (!PlayerStillStands()) return;
    gBattlePhase = BATTLE_PHASE_PLAYER;
}

void RunNebbinEnemyPhase() {
    constexpr int NEBBIN_SLOT = 2;
    OrdinaryPhase();
    gBattlePhase = BATTLE_PHASE_ENEMY;
    if (NoEnemiesLeft() || gBattleLost == 1) return;
    // Beaten while her servants stand, she casts nothing more (her spells
    // would draw her back on the field) and calls no second round; the
    // eyes she left out still shoot.
    if (Alive(NEBBIN_SLOT)) {
        Act(NEBBIN_SLOT);
        if (Run("NebbinTrainSpell", NebbinTrainSpell) == BOSS_ACTION_DECLINED &&
            Run("NebbinSummonSpell", NebbinSummonSpell) == BOSS_ACTION_DECLINED &&
            Run("NebbinEyeSpell", NebbinEyeSpell) == BOSS_ACTION_DECLINED &&
            Run("NebbinWarpAttack", NebbinWarpAttack) == BOSS_ACTION_DECLINED &&
            Run("NebbinGraveAttack", NebbinGraveAttack) == BOSS_ACTION_DECLINED)
            OrdinaryPhase();
        if (gBattleLost) return;
        if (!PlayerStillStands()) return;
    }
    // Her eyes, left by the eye spell, shoot once a turn.
    if (!gFloatingEffects.empty()) {
        Act(NEBBIN_SLOT);
        Run("NebbinGrazeBulletAttack", NebbinGrazeBulletAttack);
        if (!PlayerStillStands()) return;
    }
    gBattlePhase = BATTLE_PHASE_PLAYER;
}

void RunLupineEnemyPhase() {
    Act(LUPINE_SLOT);
    if (!LupineSwallowsDolls()) return;
    bool stands = true;
    const bool meleeChosen = LupineMeleeOrPose(stands, true);
    if (!stands) return;
    // A doll the pose called back is swallowed at once.
    gBattlePhase = BATTLE_PHASE_ENEMY;
    if (!LupineSwallowsDolls(!meleeChosen)) return;
    if (meleeChosen) {
        LupineMeleeOrPose(stands, false);
        if (!stands) return;
    }
    gBattlePhase = BATTLE_PHASE_PLAYER;
}

void RunOrrunSistersEnemyPhase() {
    Act(0);
    if (!gBossSpellUsed && Run("OrrunSistersHarvestSpell", OrrunSistersHarvestSpell) != BOSS_ACTION_DECLINED) {
        gBattlePhase = BATTLE_PHASE_PLAYER;
        return;
    }
    gBattlePhase = BATTLE_PHASE_ENEMY;
    OrdinaryPhase();
    if (gBattleLost) return;
    if (!PlayerStillStands()) return;
    gBattlePhase = BATTLE_PHASE_PLAYER;
}

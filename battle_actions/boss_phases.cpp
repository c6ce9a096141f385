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

#include <cstdint>
#include <type_traits>
#include <utility>

#include "battle/battle_entry.h"
#include "battle/battle_slots.h"
#include "battle/enemy_phase.h"
#include "battle_actions/boss_attacks.h"
#include "battle_actions/event_battle_parts.h"
#include "battle_actions/partner_skills.h"
#include "battle_actions/special_enemy_actions.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

std::function<bool(const char*)>& Observer() {
    static std::function<bool(const char*)> observer;
    return observer;
}

// Every action of a phase goes through here, so that a test can see it (and
// stand in for it).
template <typename Action>
auto Run(const char* name, Action&& action) {
    using Result = decltype(std::forward<Action>(action)());
    if (Observer() && Observer()(name)) {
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

bool AllBeaten() { return gDefeatedCount >= gEnemyCount; }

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

// A boss roll of 0..`top` whose low band, up to `meleeUpTo`, is the melee:
// drawn again while the slot has no melee (the high band always acts, so
// the redraw ends).  -1 when the window was closed.
int BossRoll(int top, int meleeUpTo) {
    const bool melee = gEnemies[gActingEnemy].melee != 0;
    for (;;) {
        if (WindowClosed()) return -1;
        const int r = RandomUpTo(top);
        if (r > meleeUpTo || melee) return r;
    }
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
    const char* name;   // as a watcher is told it
};
constexpr int OLMO_NONE = OLMO_ROLL_TOP + 1;
constexpr OlmoBand OLMO_BANDS[] = {
    {80, 180000, 280000, 400000, "OlmoLowBand"},
    {119, 200000, 350000, 350000, "OlmoMiddleBand"},
    {INT16_MAX, 350000, OLMO_NONE, OLMO_NONE, "OlmoHighBand"},
};

void OlmoSummonOrMelee() {
    if (AllSlotsAlive()) return Melee();
    Run("OlmoSummon", OlmoSummon);
}

// The chain spell at most every fourth turn; a plain melee in between.
void OlmoChainSpellRule() {
    BossState& s = gBossState;
    if (static_cast<int32_t>(gTurnCount) - s.lastSpellTurn >= OLMO_SPELL_EVERY_TURNS) {
        Run("OlmoChainSpell", OlmoChainSpell);
        s.lastSpellTurn = gTurnCount;
    } else {
        Melee();
    }
}

// The ways of her roll in `band` that are in play as it is drawn.
void OfferOlmoTurn(const OlmoBand& band) {
    const BossState& s = gBossState;
    const bool heals = s.healCount < OLMO_HEAL_LIMIT;
    const auto offer = [](const char* action, int from, int below) {
        const double chance = DrawChance(from, below, OLMO_ROLL_TOP);
        if (chance > 0) TellEventBattleOffered(action, chance);
    };
    if (!AllSlotsAlive()) offer("OlmoSummon", band.melee, band.summon);
    if (heals) offer("OlmoSelfHeal", band.summon, band.heal);
    if (static_cast<int32_t>(gTurnCount) - s.lastSpellTurn >= OLMO_SPELL_EVERY_TURNS)
        offer("OlmoChainSpell", heals ? band.heal : band.summon, OLMO_ROLL_TOP + 1);
}

void OlmoTurn(int r) {
    const int hp = gEnemies[OLMO_SLOT].hp;
    const OlmoBand* band = &OLMO_BANDS[0];
    for (const OlmoBand& b : OLMO_BANDS) {
        band = &b;
        if (hp <= b.hpAtMost) break;
    }
    TellEventBattleRan(band->name);
    OfferOlmoTurn(*band);
    if (r < band->melee) return Melee();
    if (r < band->summon) return OlmoSummonOrMelee();
    if (r < band->heal) {
        BossState& s = gBossState;
        if (s.healCount < OLMO_HEAL_LIMIT) {
            Run("OlmoSelfHeal", OlmoSelfHeal);
            ++s.healCount;
            return;
        }
    }
    OlmoChainSpellRule();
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
        if (RandomUpTo(WENNA_ROLL_TOP) < WENNA_SPLIT) return Run("WennaCeilingSpell", WennaCeilingSpell);
        return Run("WennaDragonBulletSpell", WennaDragonBulletSpell);
    }
    if (WennaDefenceAtBase())
        TellEventBattleOffered("WennaFireSpell", DrawChance(WENNA_SPLIT, WENNA_ROLL_TOP + 1, WENNA_ROLL_TOP));
    if (RandomUpTo(WENNA_ROLL_TOP) >= WENNA_SPLIT && WennaDefenceAtBase()) return Run("WennaFireSpell", WennaFireSpell);
    Run("WennaRabbitAttack", WennaRabbitAttack);
}

void WennaSecondAction() {
    if (WennaDefenceAtBase()) {
        TellEventBattleOffered("EnemyChargeUp", DrawChance(0, WENNA_SPLIT, WENNA_WIDE_ROLL_TOP));
        TellEventBattleOffered("WennaFireSpell", DrawChance(WENNA_SPLIT, WENNA_SECOND_SPLIT, WENNA_WIDE_ROLL_TOP));
        const int r = RandomUpTo(WENNA_WIDE_ROLL_TOP);
        if (r < WENNA_SPLIT) return ChargeUp(WENNA_SLOT);
        if (r < WENNA_SECOND_SPLIT) return Run("WennaFireSpell", WennaFireSpell);
        Run("WennaRabbitAttack", WennaRabbitAttack);
        return;
    }
    TellEventBattleOffered("EnemyChargeUp", DrawChance(0, WENNA_SPLIT, WENNA_ROLL_TOP));
    if (RandomUpTo(WENNA_ROLL_TOP) < WENNA_SPLIT) return ChargeUp(WENNA_SLOT);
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

void LupineAction() {
    if (gEnemies[LUPINE_SLOT].charged != 0) return Run("LupinePoisonSpell", LupinePoisonSpell);
    if (RandomUpTo(LUPINE_SHOT_ROLL_TOP) < LUPINE_SHOT_BELOW) return BShot();
    if (Run("LupineDefenceBuff", LupineDefenceBuff) != BOSS_ACTION_DECLINED) return;
    if (Run("LupineSelfHeal", LupineSelfHeal) != BOSS_ACTION_DECLINED) return;
    if (Run("LupineMistAttack", LupineMistAttack) != BOSS_ACTION_DECLINED) return;
    ChargeUp(LUPINE_SLOT);
}

// She swallows every living doll in turn, each giving her one action.
bool LupineSwallowsDolls() {
    for (int doll = 0; doll < LUPINE_DOLL_SLOTS; ++doll) {
        if (!Alive(doll)) continue;
        Act(LUPINE_SLOT);
        Run("LupineVacuumAttack", [doll] { LupineVacuumAttack(static_cast<int8_t>(doll)); });
        LupineAction();
        if (!PlayerStillStands()) return false;
    }
    return true;
}

// Her melee, or the pose that calls a doll back.  True when it was the melee.
bool LupineMeleeOrPose(bool& stands) {
    Act(LUPINE_SLOT);
    TellEventBattleOffered("LupineVacuumPose", (LUPINE_POSE_ROLL_TOP / 2) / (LUPINE_POSE_ROLL_TOP + 1.0));
    const bool melee = RandomUpTo(LUPINE_POSE_ROLL_TOP) % 2 == 0;
    if (melee) {
        Melee();
    } else {
        Run("LupineVacuumPose", LupineVacuumPose);
    }
    stands = PlayerStillStands();
    return melee;
}

}  // namespace

void SetBossActionObserver(std::function<bool(const char*)> observer) { Observer() = std::move(observer); }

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
            // Every book out, the jump is certain; else the draw chooses (a
            // box without a melee draws again until it opens).
            const bool jumps = gEnemies[slot].melee != 0;
            if (AllSlotsAlive()) {
                TellEventBattleOffered("BlackBoxJumpAttack", 1);
            } else {
                if (jumps)
                    TellEventBattleOffered("BlackBoxJumpAttack", DrawChance(0, BOX_MELEE_UP_TO + 1, PLAIN_ROLL_TOP));
                TellEventBattleOffered("BlackBoxSummonBook",
                                       DrawChance(jumps ? BOX_MELEE_UP_TO + 1 : 0, PLAIN_ROLL_TOP + 1, PLAIN_ROLL_TOP));
            }
            if (const int r = BossRoll(PLAIN_ROLL_TOP, BOX_MELEE_UP_TO); r >= 0) {
                // The high band opens the box for a book unless every book stands.
                if (r <= BOX_MELEE_UP_TO || AllSlotsAlive()) {
                    Run("BlackBoxJumpAttack", BlackBoxJumpAttack);
                } else {
                    Run("BlackBoxSummonBook", BlackBoxSummonBook);
                }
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
            TellEventBattleOffered("BrisaBigDollAttack", (BRISA_ROLL_TOP / 2) / (BRISA_ROLL_TOP + 1.0));
            if (RandomUpTo(BRISA_ROLL_TOP) % 2 == 0) {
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
        const int r = BossRoll(GHOST_ROLL_TOP, GHOST_MELEE_UP_TO);
        if (r >= 0) {
            if (r <= GHOST_MELEE_UP_TO || AllSlotsAlive()) {
                Melee();
            } else {
                Run("GhostSummon", GhostSummon);
            }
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
            const int r = BossRoll(GHOST_ROLL_TOP, GHOST_MELEE_UP_TO);
            if (r >= 0) {
                if (r <= GHOST_MELEE_UP_TO || CountAlive() == FULL_HOUSE) {
                    Melee();
                } else {
                    Run("SecondGhostSummon", SecondGhostSummon);
                }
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
        const int r = RandomUpTo(OLMO_ROLL_TOP);
        if (slot == OLMO_SLOT) {
            OlmoTurn(r);
        } else {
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
    if (AllBeaten()) return;
    Act(WENNA_SLOT);
    WennaSecondAction();
    if (!PlayerStillStands()) return;
    gBattlePhase = BATTLE_PHASE_PLAYER;
}

void RunKostiEnemyPhase() {
    OrdinaryPhase();
    gBattlePhase = BATTLE_PHASE_ENEMY;
    if (AllBeaten() || gBattleLost == 1) return;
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
    if (AllBeaten() || gBattleLost == 1) return;
    Act(NEBBIN_SLOT);
    if (Run("NebbinTrainSpell", NebbinTrainSpell) == BOSS_ACTION_DECLINED &&
        Run("NebbinSummonSpell", NebbinSummonSpell) == BOSS_ACTION_DECLINED &&
        Run("NebbinEyeSpell", NebbinEyeSpell) == BOSS_ACTION_DECLINED &&
        Run("NebbinWarpAttack", NebbinWarpAttack) == BOSS_ACTION_DECLINED &&
        Run("NebbinGraveAttack", NebbinGraveAttack) == BOSS_ACTION_DECLINED)
        OrdinaryPhase();
    if (gBattleLost) return;
    if (!PlayerStillStands()) return;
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
    const bool meleeChosen = LupineMeleeOrPose(stands);
    if (!stands) return;
    // A doll the pose called back is swallowed at once.
    gBattlePhase = BATTLE_PHASE_ENEMY;
    if (!LupineSwallowsDolls()) return;
    if (meleeChosen) {
        LupineMeleeOrPose(stands);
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

// The bosses' own attacks, spells, summons and dialogues, called by their
// phases (battle_actions/boss_phases.h) and by the battle entries.  Each acts
// for the slot in gActingEnemy.  Those with an int result return
// BOSS_ACTION_DECLINED when their own condition does not hold (nothing was
// drawn or changed) and BOSS_ACTION_DONE when they acted.
#pragma once

#include <cstdint>

#include "battle_actions/boss_rolls.h"

constexpr int BOSS_ACTION_DECLINED = -1;
constexpr int BOSS_ACTION_DONE = 0;

// ---- the black box ---------------------------------------------------------
void BlackBoxJumpAttack();
// Called only while one of slots 0..2 is free.
void BlackBoxSummonBook();

// ---- Hulden and Brisa ------------------------------------------------------
void HuldenSlashAttack();
void BrisaDollSpell();
// Brisa's position is slot 3's.
void BrisaSummonDoll();
// Rebuilds the battle for the second stage, with Brisa in slot 3.
void BrisaEntrance();
// The result carries no meaning.
int BrisaBigDollAttack();

// ---- Wenna -----------------------------------------------------------------
// The result carries no meaning.
int WennaRabbitAttack();
void WennaCeilingSpell();
void WennaDragonBulletSpell();
void WennaFireSpell();
// The dialogue of her first battle's fourth turn, and of the rematch's first.
void WennaBattleIntro();
void WennaRematchIntro();

// ---- the ghosts ------------------------------------------------------------
void GhostSummon();
void SecondGhostSummon();
// The dialogue of the first ghost battle's fourth turn.
void GhostBattleIntro();

// ---- Kosti -----------------------------------------------------------------
int KostiChargeUp();
int KostiIllusionSpell();
int KostiBulletSpell();

// ---- Nebbin ----------------------------------------------------------------
int NebbinTrainSpell();
int NebbinSummonSpell();
int NebbinEyeSpell();
int NebbinWarpAttack();
int NebbinGraveAttack();
// Called only while gFloatingEffects holds her eyes; always acts.
int NebbinGrazeBulletAttack();

// ---- the Orrun sisters and Olmo -------------------------------------------
int OrrunSistersHarvestSpell();
void OlmoSelfHeal();
void OlmoSummon();
void OlmoChainSpell();

// ---- Lupine ----------------------------------------------------------------
// She swallows the doll in `dollSlot`.
void LupineVacuumAttack(int8_t dollSlot);
// Calls a doll back; returns 0.
int LupineVacuumPose();
int LupineSelfHeal();
int LupineDefenceBuff();
int LupineMistAttack();
// Each of those three as a way she tries (in play while its own condition
// holds), with the roll it draws: her phase tells the observer their
// chances before she tries them in turn.
TriedWay LupineSelfHealTry();
TriedWay LupineDefenceBuffTry();
TriedWay LupineMistAttackTry();
// Called only while she is charged.
void LupinePoisonSpell();

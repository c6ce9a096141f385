// What the game remembers: every object with static storage that more than
// one screen reads or writes.  They live from before the entry function to
// the end of the process and are never replaced, only their contents are
// (StartGame resets the player and the world, stage loading refills the
// stage vectors, the graphics bank reloads gView).  All of them are defined
// in shell/globals.cpp, in the order they are built.
//
// Platform state (window, pictures, sounds, fonts, files) is the platform
// layer's own and is not listed here; test hooks stay beside the code they
// stand in for.
#pragma once

#include <cstdint>

#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "battle_actions/enemy_scripts.h"
#include "events/story_events.h"
#include "field/collision.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "menus/menus.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"
#include "shell/title.h"

// ---------------------------------------------------------------------------
// Built in this order before the entry function runs, destroyed in the
// reverse order.
// ---------------------------------------------------------------------------
// The player's persistent and battle state.
extern PlayerState gPlayerState;
// The battle's enemies, the pictures floating over its background and its
// drawing object (the command names are filled when it is built).
extern EnemySlot gEnemies[ENEMY_SLOT_COUNT];
extern std::vector<FloatingEffect> gFloatingEffects;
extern BattleView gBattleView;
// The receiver of the enemies' scripts, with their after-hit speeds.
extern EnemyMotion gEnemyMotion;
// The field and world: input, control, the stage, the story counters, the
// camera and the stage vectors.
extern GameWorld gWorld;
// The move-and-collide step of the field frame's actors, and the one the
// partners' field abilities use.
extern Collider gCollider;
extern Collider gAbilityCollider;
// The receiver of story scenes, village services and field gimmicks.
extern StoryEventHost gStoryEvents;
// Every picture, frame list and font the field and the battles draw with.
extern FieldView gView;
// The pause menu's shared state, and its pictures (loaded only while the
// menu is open).
extern PauseMenu gPauseMenu;
extern MenuResources gMenuResources;

// ---------------------------------------------------------------------------
// Plain records that start zero-filled.
// ---------------------------------------------------------------------------
extern SoundBank gSoundBank;
extern GameConfig gConfig;
extern TitleScreen gTitle;
// The six partners' records, rank first.
extern PartnerRecord gPartners[PARTNER_COUNT];
extern PeachPuzzle gPeachPuzzle;
// The skill cards' strengths, scaled by the player's level when a save is
// loaded or a level is gained.
extern double gSkillCardValues[6];

// ---------------------------------------------------------------------------
// The battle in progress.  Battle set-up (InitBattle) gives every one of
// these its opening value; the battle leaves them as they end, and the field
// reads none of them.  "bool" entries hold 0 or 1.
// ---------------------------------------------------------------------------
extern BattlePhase gBattlePhase;
// The slot acting in the enemy phase.
extern uint8_t gActingEnemy;
// Damage gathered per slot during a multi-hit attack, applied at its end.
extern float gPendingDamage[ENEMY_SLOT_COUNT];
// The chosen enemy slot, NO_TARGET for none.
extern uint8_t gTarget;
// Enemies beaten; the battle is won when it reaches gEnemyCount.
extern int8_t gDefeatedCount;
// Slots in use.
extern int32_t gEnemyCount;
// bool: the partner stands in front and acts before the player (held at 1
// while the partner is knocked out).
extern uint8_t gPartnerActsFirst;
extern uint8_t gTurnCount;
extern uint8_t gBattleFled;
// bool: the stone pillar stands before the player and takes the hits.
extern uint8_t gPillarUp;
// Damage the pillar can still take; it falls below 1.  Wider than a byte,
// so that a big hit cannot wrap it round to a standing pillar.
extern int gPillarDurability;
extern uint8_t gBattleLost;
extern uint8_t gRedField;
extern uint8_t gPurpleField;
// bool: partner 1 takes the player's hits this turn; and last turn.
extern uint8_t gSubstitute;
extern uint8_t gSubstituteLastTurn;
extern uint8_t gBlind;
// The phoenix feather: 0 unused, 1 armed, 255 spent.
extern uint8_t gPhoenixArmed;
extern int8_t gHpRegenPerTurn;
extern BattleMode gBattleMode;
extern uint8_t gPlayerAsleep;
// bool: the attack in progress misses (its target holds STATUS_EVASION).
extern uint8_t gAttackEvaded;
// bool: card 13 was used this turn.
extern uint8_t gGaugeCardUsed;
// A once-per-battle boss spell has been cast.
extern uint8_t gBossSpellUsed;
// The bosses' memory between turns and the summon under way.
extern BossState gBossState;
extern uint8_t gBadgeFlags[BADGE_FLAG_COUNT];
extern CommandCost gCommandCosts[COMMAND_COST_COUNT];
extern EnemyVolley gEnemyVolley;
extern uint8_t gSpiritCardUses;
extern uint8_t gIronWallCardUses;
extern float gPartnerX, gPartnerY;
extern float gPartnerVx, gPartnerVy;
extern int16_t gPartnerHomeX, gPartnerHomeY;
extern int16_t gChargeCount;
// bool: partner 4's next attack does double damage.
extern uint8_t gSteelFist;
// Turns the partner cannot act.
extern int16_t gPartnerKoTurns;
// A sound a melee preparation started, cut off when the melee ends; 0 none.
extern int32_t gEnemyActionPicture;

// ---------------------------------------------------------------------------
// Field state kept outside GameWorld.
// ---------------------------------------------------------------------------
// Enemy kinds examined in battle, whose HP and data are shown (and listed in
// the encyclopedia); saved, cleared by StartGame.
extern uint8_t gKnownEnemyKinds[KNOWN_ENEMY_KIND_SLOTS];
// The millisecond clock at the last new press of right (DASH_RIGHT) and of
// left (DASH_LEFT); 0 for none yet, so the first press after start never
// starts a run.
extern int gDashTimes[2];
// The shake of a ground pound that has landed: the camera's y moves by it
// and it changes sign every frame it is applied.  Starts at 2.
extern int gPoundShake;

// ---------------------------------------------------------------------------
// Input and the frame-rate readout.
// ---------------------------------------------------------------------------
// The pad IsButtonNewlyPressed read at its previous call (0 at start); one
// for every caller.
extern uint32_t gEdgeDetectorPad;
// DrawFrameRate's cycle of twelve calls and its last reading.
extern FrameRateReadout gFrameRate;

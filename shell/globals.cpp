// Every global object of the game, defined in one place so that they are
// built in this order and destroyed in the reverse order (see globals.h).
#include "shell/globals.h"

PlayerState gPlayerState;
EnemySlot gEnemies[ENEMY_SLOT_COUNT];
std::vector<FloatingEffect> gFloatingEffects;
BattleView gBattleView;
EnemyMotion gEnemyMotion;
GameWorld gWorld;
Collider gCollider;
Collider gAbilityCollider;
StoryEventHost gStoryEvents;
FieldView gView;
PauseMenu gPauseMenu;
MenuResources gMenuResources;

// Plain records that start zero-filled.
SoundBank gSoundBank;
GameConfig gConfig;
TitleScreen gTitle;
PartnerRecord gPartners[PARTNER_COUNT];
PeachPuzzle gPeachPuzzle;
double gSkillCardValues[6];

// The battle in progress.
BattlePhase gBattlePhase = BATTLE_PHASE_PLAYER;
uint8_t gActingEnemy = 0;
float gPendingDamage[ENEMY_SLOT_COUNT];
uint8_t gTarget = 0;
int8_t gDefeatedCount = 0;
int32_t gEnemyCount = 0;
uint8_t gPartnerActsFirst = 0;
uint8_t gTurnCount = 0;
uint8_t gBattleFled = 0;
uint8_t gPillarUp = 0;
int gPillarDurability = 0;
uint8_t gBattleLost = 0;
uint8_t gRedField = 0;
uint8_t gPurpleField = 0;
uint8_t gSubstitute = 0;
uint8_t gSubstituteLastTurn = 0;
uint8_t gBlind = 0;
uint8_t gPhoenixArmed = 0;
int8_t gHpRegenPerTurn = 0;
BattleMode gBattleMode = BATTLE_MODE_NORMAL;
uint8_t gPlayerAsleep = 0;
uint8_t gAttackEvaded = 0;
uint8_t gGaugeCardUsed = 0;
uint8_t gBossSpellUsed = 0;
BossState gBossState;
uint8_t gBadgeFlags[BADGE_FLAG_COUNT];
CommandCost gCommandCosts[COMMAND_COST_COUNT];
EnemyVolley gEnemyVolley;
uint8_t gSpiritCardUses = 0;
uint8_t gIronWallCardUses = 0;
float gPartnerX = 0, gPartnerY = 0;
float gPartnerVx = 0, gPartnerVy = 0;
int16_t gPartnerHomeX = 0, gPartnerHomeY = 0;
int16_t gChargeCount = 0;
uint8_t gSteelFist = 0;
int16_t gPartnerKoTurns = 0;
int32_t gEnemyActionPicture = 0;

// Field state kept outside GameWorld.
uint8_t gKnownEnemyKinds[KNOWN_ENEMY_KIND_SLOTS];
int gDashTimes[2] = {0, 0};
int gPoundShake = 2;

// Input and the frame-rate readout.
uint32_t gEdgeDetectorPad = 0;
FrameRateReadout gFrameRate;

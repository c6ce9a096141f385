// Every global object of the game, defined in one place so that they are
// built in this order and destroyed in the reverse order (see globals.h).
#include "shell/globals.h"

PlayerState gPlayerState;
GameWorld gWorld;
Collider gCollider;
Collider gAbilityCollider;
StoryEventHost gStoryEvents;
FieldView gView;
PauseMenu gPauseMenu;

// Plain records that start zero-filled.
SoundBank gSoundBank;
GameConfig gConfig;
TitleScreen gTitle;
PartnerRecord gPartners[PARTNER_COUNT];
PeachPuzzle gPeachPuzzle;
double gSkillCardValues[6];

// Field state kept outside GameWorld.
uint8_t gKnownEnemyKinds[96];
int gDashTimes[2] = {0, 0};
int gPoundShake = 2;

// Input and the frame-rate readout.
uint32_t gEdgeDetectorPad = 0;
FrameRateReadout gFrameRate;

// The objects every subsystem shares.  They live for the whole process and
// only their contents are ever replaced.  Defined in one place so that
// they are built in this order and destroyed in the reverse order.
#include "events/story_events.h"
#include "field/collision.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "menus/menus.h"
#include "shell/config.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"
#include "shell/title.h"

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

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
// reverse order.  (The battle's enemy slots, floating effects, battle view
// and enemy motion constants come between the player and the world.)
// ---------------------------------------------------------------------------
// The player's persistent and battle state.
extern PlayerState gPlayerState;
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
extern PauseMenu gPauseMenu;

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
// Field state kept outside GameWorld.
// ---------------------------------------------------------------------------
// Enemy kinds met in battle (for the encyclopedia); saved, cleared by
// StartGame.
extern uint8_t gKnownEnemyKinds[96];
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

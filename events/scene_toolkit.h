// The pieces every story scene, and the places that play like scenes (the
// houses, the home, the doors, the travel menu), are made of.  Each scene
// spells out its own beats with its own numbers; these are the beats that
// recur with the same numbers everywhere.  The speech and notice pages are
// in shell/scene_pages.h; the field behind a scene is DrawFieldScene; a
// timed loop is RunTimedLoop (shell/frame_loop.h).
//
// Every piece that runs frames takes the scene's own drawing as a
// function: what the scene shows behind the piece, redrawn each frame.
// Every one returns false when the window was closed (its loop ended at
// once); the scene then goes on through its remaining steps, whose loops
// end at once as well.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>

#include "field/places.h"
#include "shell/scene_pages.h"

// ---------------------------------------------------------------------------
// Fades of the whole screen
// ---------------------------------------------------------------------------
// A black rectangle over the scene frame, 9 opacity steps a frame for 30
// frames: out 0, 9, ..., 261; in 270, 261, ..., 9.  Values above 255 count
// as fully black.
constexpr int SCENE_FADE_FRAMES = 30;
constexpr int SCENE_FADE_STEP = 9;
enum class Fade : uint8_t { OUT, IN };

constexpr int FadeOpacity(Fade fade, int frame) {
    return fade == Fade::OUT ? SCENE_FADE_STEP * frame : SCENE_FADE_STEP * (SCENE_FADE_FRAMES - frame);
}

// How far down the black reaches: most scenes cover (0,0)-(640,640), a few
// the screen alone.
constexpr int FADE_COVER_TALL = 640;
constexpr int FADE_COVER_SCREEN = 480;

// Runs a fade: each frame draws scene(frame) for frame 0..29, then the black
// at that frame's opacity, and presents it.  False when the window was
// closed (the fade ends at once).
bool RunScreenFade(Fade fade, const std::function<void(int frame)>& scene, int coverBottom = FADE_COVER_TALL);

// ---------------------------------------------------------------------------
// The scene frame
// ---------------------------------------------------------------------------
// The field background (far background, stage, decor, lying items), then
// the scene's actors in its own order, drawn by `actors` with the bilinear
// filter, which is set back to nearest after them.  The text window, if
// any, goes over it afterwards.  Never flips.
void DrawSceneFrame(const std::function<void()>& actors);

// A picture the scene draws in place of an actor (one of the player's
// expressions, a visitor, a boss before its battle): centred on the stage
// point (x, y) seen through the camera, at scale 1, with transparency.
void DrawAtStagePoint(int picture, double x, double y, bool mirror = false);

// ---------------------------------------------------------------------------
// Surprise marks
// ---------------------------------------------------------------------------
// The notice sound, then 30 frames in which the screen is cleared, the
// scene drawn and the exclamation mark drawn centred above each surprised
// actor.
constexpr int SURPRISE_FRAMES = 30;
constexpr int SURPRISE_MARK_RISE = 20;

// A surprised actor: its stage centre, and the picture whose height sets
// the mark above it (the actor's first standing picture).
struct SurprisedActor {
    double x = 0, y = 0;
    int standingPicture = 0;
};
// The player and the current partner where they stand now.
SurprisedActor SurprisedPlayer();
SurprisedActor SurprisedPartner();

// The mark's centre on the screen: (x - cameraX, y - h/2 - cameraY - 20)
// in whole pixels, the position truncated and h/2 cut down.
struct MarkCentre {
    int x = 0, y = 0;
};
MarkCentre SurpriseMarkPoint(const SurprisedActor& actor);

bool ShowSurpriseMarks(std::initializer_list<SurprisedActor> actors, const std::function<void()>& scene,
                       int frames = SURPRISE_FRAMES);

// ---------------------------------------------------------------------------
// The walk
// ---------------------------------------------------------------------------
// The player and the partner walk together, 4 px a frame along x (a
// negative step walks them left).  Each frame moves them, counts
// `walkCounter` on and draws scene(walkCounter): a walk begun with the
// counter at 0 shows walk pictures from 1, and a walk that goes on from an
// earlier one passes that one's counter on.
constexpr double SCENE_WALK_STEP = 4;
bool RunPartyWalk(int frames, int& walkCounter, const std::function<void(int walkCounter)>& scene,
                  double step = SCENE_WALK_STEP);
// The same while `goOn` holds, tested before each frame.  A walk that
// could never end (a zero step) stops after SCENE_WALK_CAP frames.
constexpr int SCENE_WALK_CAP = 2000;
bool RunPartyWalkWhile(const std::function<bool()>& goOn, int& walkCounter,
                       const std::function<void(int walkCounter)>& scene, double step = SCENE_WALK_STEP);

// ---------------------------------------------------------------------------
// The forced partner
// ---------------------------------------------------------------------------
// A line that a particular partner must speak.  RELOADED loads its
// pictures (LoadPartnerSprites) so that it is drawn in every pose; KEPT
// leaves them, and the partner is drawn by the standing picture every
// partner's idle list keeps (pose 0 only).
enum class PartnerSprites : uint8_t { KEPT, RELOADED };
// Makes `partner` current; returns the partner that was.
int ForcePartner(int partner, PartnerSprites sprites);
// Puts the kept partner back.
void RestorePartner(int kept, PartnerSprites sprites);

// ---------------------------------------------------------------------------
// Scene music
// ---------------------------------------------------------------------------
// Stops the area music and plays ".\BGM\<file>" (three play buffers)
// looping from its start at the music volume; returns its handle.
int StartSceneMusic(const char* file);
// What comes after the scene's track.
enum class AfterSceneMusic : uint8_t {
    AREA_MUSIC,      // the area music looping from its start
    NEW_AREA_MUSIC,  // PlayAreaMusic, after a room change
    SILENCE,         // nothing (a battle brings its own)
};
// Stops and releases the track (0 afterwards), then `after`.
void EndSceneMusic(int& track, AfterSceneMusic after);

// ---------------------------------------------------------------------------
// The event battle
// ---------------------------------------------------------------------------
// The transition's music: the standard battle track, or the entry's own.
enum class TransitionMusic : uint8_t { ENTRYS_OWN = 0, STANDARD = 1 };
// What of the player the scene keeps around the battle (the entries leave
// him at his battle position).
enum class KeptPlayer : uint8_t {
    EXACT,               // x, y, vx and vy as they were
    WHOLE_PIXELS,        // x and y cut to whole pixels, vx and vy as they were
    WHOLE_PIXELS_ONLY,   // x and y cut to whole pixels; the speeds as the battle left them
};
// Keeps the player, stops `sceneMusic` (0 for none), plays the opening
// transition (with the first-strike banner only when `firstStrike` is
// above 0: a battle the field began with a blow) and calls `entry` (an
// entry of battle_actions/event_battles.h).  A defeat runs the game over and
// returns false: the scene returns at once without writing its story
// value.  Any other result (a win; a flight where the battle allows one)
// puts the kept player back and returns true; the music after it is the
// scene's.
bool RunSceneBattle(const std::function<int()>& entry, TransitionMusic music, KeptPlayer kept, int sceneMusic = 0,
                    int8_t firstStrike = 0);

// ---------------------------------------------------------------------------
// The join notice
// ---------------------------------------------------------------------------
constexpr const char* JOIN_JINGLE = ".\\BGM\\nakama.mp3";
// The party grows to `partySize` (an assignment): the newcomer, partner
// partySize - 1, becomes current with its pictures loaded.
void JoinParty(int partySize);
// The notice window restarted, the area music stopped and the jingle
// played once; returns the jingle.
int StartJoinJingle();
// Once in every frame of the join's pages: whenever neither the jingle nor
// the area music plays, the area music starts looping from its start.
void KeepAreaMusicUnderJingle(int jingle);
// After the last page: the jingle stopped, the area music looping from its
// start unless it plays already, the jingle released (0 afterwards).
void EndJoinJingle(int& jingle);
// The whole join: JoinParty, the jingle, the notice pages (the first
// announces the newcomer), each over scene(page index), and the jingle's
// end.
bool ShowJoinNotice(int partySize, std::span<const PageLines> pages, const std::function<void(size_t page)>& scene);

// ---------------------------------------------------------------------------
// The power peach
// ---------------------------------------------------------------------------
constexpr int POWER_PEACH_RISE = 80;   // px above the player
// Some scenes show the peach on the first page alone.
enum class PeachShown : uint8_t { BOTH_PAGES, FIRST_PAGE };
// The peach's picture over the scene above the player, its sound, the two
// notice pages ("パワーピーチをゲット！", "べるかの攻撃力が強化されるぞ！")
// and the power-up menu.  The picture is released on return.
bool ShowPowerPeach(const std::function<void()>& scene, PeachShown shown = PeachShown::BOTH_PAGES);

// ---------------------------------------------------------------------------
// The room change
// ---------------------------------------------------------------------------
// STAGE_GRAPHICS reloads the stage's own pictures (the world stays the
// same); GRAPHICS_BANK releases every picture, the scene's own included,
// and reloads the whole bank (another world, or everything anew).
enum class RoomReload : uint8_t { STAGE_GRAPHICS, GRAPHICS_BANK };
// EMPTIED takes the villagers the load placed away again, for a scene that
// places its own.
enum class RoomVillagers : uint8_t { AS_LOADED, EMPTIED };
// Moves the party's stage to `to`: the old grid freed, its objects (with
// their pictures) and lying items dropped, the stage data of `to` loaded
// and its pictures by `reload`.  The scene places the party and the camera,
// starts the music and fades in.
void ChangeRoom(Place to, RoomReload reload, RoomVillagers villagers = RoomVillagers::AS_LOADED);

// ---------------------------------------------------------------------------
// The end
// ---------------------------------------------------------------------------
// Releases what the scene loaded (pictures and sounds alike) and writes its
// story value; the trigger site takes the input back.
void EndScene(int16_t storyValue, std::initializer_list<int> loaded = {});

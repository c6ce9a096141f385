/*
 * Moves the player between stages, by walking off a side edge or by going into a pipe. Constant
 * tables say where exits and pipes lead; the first fitting row wins, so row order is part of the
 * data. A move plays its leaving animation, writes the new world and area into gWorld, reloads the
 * stage, then places player, camera and partner by the new stage's size and objects. Story scenes
 * attached to a move play if their gate is open at that moment. When a timed loop returns false,
 * the move stops there.
 */
#include "field/stage_exits.h"

#include <algorithm>
#include <numbers>
#include <utility>
#include <vector>

#include "events/story_events.h"
#include "events/story_ladder.h"
#include "events/story_progress.h"
#include "field/collision.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_data.h"
#include "field/stage_graphics.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace {

// ---------------------------------------------------------------------------
// Table builders
// ---------------------------------------------------------------------------
constexpr ExitEdge L = ExitEdge::LEFT;
constexpr ExitEdge R = ExitEdge::RIGHT;

// The table structs hold 16-bit numbers, and a plain int parameter may not be narrowed inside
// braces, so the builders below cast through here. Numbers written in the tables must therefore
// fit -32768 to 32767.
constexpr int16_t S(int v) { return static_cast<int16_t>(v); }

constexpr ExitCondition Always() { return {}; }
constexpr ExitCondition Bottom() { return {ExitCondition::BOTTOM}; }
constexpr ExitCondition CamAtMost(int v) { return {ExitCondition::CAMERA_AT_MOST, S(v)}; }
constexpr ExitCondition CamAbove(int v) { return {ExitCondition::CAMERA_ABOVE, S(v)}; }
constexpr ExitCondition CamAtLeast(int v) { return {ExitCondition::CAMERA_AT_LEAST, S(v)}; }
constexpr ExitCondition CamIs(int v) { return {ExitCondition::CAMERA_IS, S(v)}; }
// Both bounds are left out: CamBetween(20, 341) holds for camera y 21 to 340. With CamAtMost(20)
// and CamAtLeast(341) it splits the right edge of bamboo area 2 into three bands without gap or
// overlap.
constexpr ExitCondition CamBetween(int a, int b) { return {ExitCondition::CAMERA_BETWEEN, S(a), S(b)}; }
// Keeps a low threshold from also taking the bottom of the stage, so that a separate Bottom() row
// for the same edge can lead elsewhere, as on the left of bamboo area 2.
constexpr ExitCondition CamAtMostNotBottom(int v) { return {ExitCondition::CAMERA_AT_MOST_NOT_BOTTOM, S(v)}; }
constexpr ExitCondition PlayerYAtLeast(int v) { return {ExitCondition::PLAYER_Y_AT_LEAST, S(v)}; }

constexpr EntryRule AtY(int y) { return {EntryRule::AT, S(y)}; }
// Measured up from the new stage's lower edge, so it can only be resolved after the reload: with
// 198, a stage 1000 high puts the player at y 802.
constexpr EntryRule FromBottom(int d) { return {EntryRule::FROM_BOTTOM, S(d)}; }
// Carries the old height over, shifted by d. Paired exits need opposite shifts to return the
// player to the same height: under the village, 5 to 6 uses -120 and 6 to 5 uses 120.
constexpr EntryRule KeptY(int d = 0) { return {EntryRule::KEPT, S(d)}; }

constexpr CameraRule At(int v) { return {CameraRule::VALUE, S(v)}; }
constexpr CameraRule Far() { return {CameraRule::FAR_EDGE}; }
constexpr CameraRule Kept() { return {CameraRule::KEPT}; }
// The parameters are in reading order, object then offset, while the struct takes the offset
// first. The object is an index into the objects of the stage being entered, not the one being
// left.
constexpr CameraRule ObjectAt(int object, int offset) { return {CameraRule::OBJECT, S(offset), S(object)}; }
// Works from the height the player had in the old stage, before the entry rule changes it. Leaving
// forest area 4 at y 354 with offset -240 gives camera y 114, the same value the way back sets
// outright.
constexpr CameraRule OldPlayerY(int offset) { return {CameraRule::OLD_PLAYER_Y, S(offset)}; }

using Gate = CrossingScene::Gate;
constexpr bool MUSIC = true;
constexpr bool QUIET = false;

// Two outcomes only: BEFORE_FADE_IN plays before the walk into the new stage, and whatever other
// time the story tables give plays after it.
constexpr CrossingScene::Time TimeOf(CrossingTime time) {
    return time == CrossingTime::BEFORE_FADE_IN ? CrossingScene::BEFORE_WALK_IN : CrossingScene::AFTER_WALK_IN;
}

// The scene of a rung, when and how the ladder says it plays.  The two
// scenes of the way into the mansion's far wing leave the input alone.
enum class Afterwards : uint8_t { TAKES_INPUT, SETTLES, TAKES_ENEMIES, KEEPS_INPUT };
// The ladder must hold a rung for the value, because the row found is used at once without a
// check. TAKES_ENEMIES also sets settles, so a scene that removes the enemies stops the player
// too. In Cross, keepsInput is read for scenes before the walk-in and takesEnemies for those after
// it.
constexpr CrossingScene Rung(int16_t value, Afterwards after = Afterwards::TAKES_INPUT) {
    const StoryRung* rung = FindStoryRung(value);
    CrossingScene scene{Gate::LADDER, value, TimeOf(rung->time), rung->scene, rung->play};
    scene.settles = after == Afterwards::SETTLES || after == Afterwards::TAKES_ENEMIES;
    scene.takesEnemies = after == Afterwards::TAKES_ENEMIES;
    scene.keepsInput = after == Afterwards::KEEPS_INPUT;
    return scene;
}
// The scene's number is stored in the same field a ladder value uses; the gate kind tells GateOpen
// which of the two it is and when to cast it back.
constexpr CrossingScene Side(SideScene which) {
    const SideSceneRow& row = SideSceneOf(which);
    return {Gate::SIDE_SCENE, static_cast<int16_t>(which), TimeOf(row.time), row.name, row.play};
}
constexpr Afterwards SETTLES = Afterwards::SETTLES;
constexpr Afterwards TAKES_ENEMIES = Afterwards::TAKES_ENEMIES;
constexpr Afterwards KEEPS_INPUT = Afterwards::KEEPS_INPUT;

// One row per exit, as (world, area, edge, condition) -> (world, area),
// entry y, camera (x, y), music, scenes.  The entry is at the opposite edge:
// x 0 after leaving right, the new stage's width after leaving left.  The
// scene first in table order of each kind also stops the player (Brisa
// before walking in, the king fuzzball after, which also takes the area's
// enemies with it).
const StageExit EXITS[] = {
    // World 0: the home and the road (the village is reached by a pipe).
    {WORLD_VILLAGE, AREA_HOME, R, Always(), WORLD_VILLAGE, 1, AtY(215), At(0), At(0), QUIET, {}},
    {WORLD_VILLAGE, 1, L, Always(), WORLD_VILLAGE, AREA_HOME, AtY(303), At(0), At(0), QUIET, {}},
    {WORLD_VILLAGE, 1, R, Always(), WORLD_VILLAGE, 2, AtY(370), At(0), At(0), QUIET, {}},
    {WORLD_VILLAGE, 2, L, Always(), WORLD_VILLAGE, 1, AtY(296), Far(), Far(), QUIET, {}},
    {WORLD_VILLAGE, 2, R, Always(), WORLD_VILLAGE, 3, FromBottom(198), At(0), Far(), QUIET, {}},
    {WORLD_VILLAGE, 3, L, Bottom(), WORLD_VILLAGE, 2, AtY(366), Far(), Far(), QUIET, {}},
    {WORLD_VILLAGE, 3, R, CamAtMost(0), WORLD_VILLAGE, 4, AtY(465), At(0), Far(), QUIET, {}},
    {WORLD_VILLAGE, 4, L, Always(), WORLD_VILLAGE, 3, AtY(72), Far(), At(0), QUIET, {}},
    {WORLD_VILLAGE, 4, R, Always(), WORLD_VILLAGE, 5, AtY(457), At(0), Far(), QUIET, {}},
    {WORLD_VILLAGE, 5, L, Always(), WORLD_VILLAGE, 4, AtY(470), Far(), Far(), QUIET, {}},
    {WORLD_VILLAGE, 5, R, Always(), WORLD_VILLAGE, AREA_KEDAMA_KING_ROAD, AtY(774), At(0), Far(), QUIET,
     {Rung(STORY_KEDAMA_KING_BEATEN, TAKES_ENEMIES)}},
    {WORLD_VILLAGE, AREA_KEDAMA_KING_ROAD, L, Always(), WORLD_VILLAGE, 5, AtY(415), Far(), Far(), QUIET, {}},

    // World 1: under the village.
    {WORLD_UNDER_VILLAGE, 1, R, Bottom(), WORLD_UNDER_VILLAGE, 2, AtY(353), At(0), Far(), QUIET,
     {Side(SideScene::FIRST_GHOST_AMBUSH)}},
    {WORLD_UNDER_VILLAGE, 2, L, Always(), WORLD_UNDER_VILLAGE, 1, AtY(673), Far(), Far(), QUIET, {}},
    {WORLD_UNDER_VILLAGE, 5, L, Bottom(), WORLD_UNDER_VILLAGE, 6, KeptY(-120), Far(), Far(), QUIET, {}},
    {WORLD_UNDER_VILLAGE, 5, R, Bottom(), WORLD_UNDER_VILLAGE, 8, KeptY(), At(0), Far(), QUIET, {}},
    {WORLD_UNDER_VILLAGE, 6, L, Bottom(), WORLD_UNDER_VILLAGE, 7, KeptY(), Far(), Far(), QUIET, {}},
    {WORLD_UNDER_VILLAGE, 6, R, Bottom(), WORLD_UNDER_VILLAGE, 5, KeptY(120), At(0), Far(), QUIET, {}},
    {WORLD_UNDER_VILLAGE, 7, R, Bottom(), WORLD_UNDER_VILLAGE, 6, KeptY(-2), At(0), Far(), QUIET, {}},
    {WORLD_UNDER_VILLAGE, 8, L, Bottom(), WORLD_UNDER_VILLAGE, 5, KeptY(), Far(), Far(), QUIET, {}},
    {WORLD_UNDER_VILLAGE, 8, R, Bottom(), WORLD_UNDER_VILLAGE, 9, AtY(218), At(0), Far(), QUIET, {}},
    {WORLD_UNDER_VILLAGE, 9, L, Bottom(), WORLD_UNDER_VILLAGE, 8, AtY(516), Far(), Far(), QUIET, {}},
    {WORLD_UNDER_VILLAGE, 12, R, Bottom(), WORLD_UNDER_VILLAGE, 13, KeptY(), At(0), Far(), QUIET,
     {Side(SideScene::SECOND_GHOST_AMBUSH)}},
    {WORLD_UNDER_VILLAGE, 13, L, Bottom(), WORLD_UNDER_VILLAGE, 12, KeptY(), Far(), Far(), QUIET, {}},

    // World 2: the forest.
    {WORLD_FOREST, 1, L, Always(), WORLD_VILLAGE, AREA_VILLAGE_SQUARE, AtY(373), Far(), Far(), MUSIC, {}},
    {WORLD_FOREST, 1, R, Always(), WORLD_FOREST, 2, AtY(639), At(0), Far(), QUIET, {}},
    {WORLD_FOREST, 2, L, Always(), WORLD_FOREST, 1, AtY(238), Far(), Far(), QUIET, {}},
    {WORLD_FOREST, 2, R, Always(), WORLD_FOREST, AREA_FOREST_INSIDE, AtY(457), At(0), Far(), MUSIC,
     {Rung(STORY_LORRIM_JOINED)}},
    {WORLD_FOREST, AREA_FOREST_INSIDE, L, Bottom(), WORLD_FOREST, 2, AtY(505), Far(), Far(), MUSIC, {}},
    {WORLD_FOREST, AREA_FOREST_INSIDE, R, Bottom(), WORLD_FOREST, 4, AtY(2834), At(0), Far(), QUIET, {}},
    {WORLD_FOREST, 4, L, Bottom(), WORLD_FOREST, AREA_FOREST_INSIDE, AtY(512), Far(), Far(), QUIET, {}},
    {WORLD_FOREST, 4, R, CamAtMost(120), WORLD_FOREST, 5, AtY(354), At(0), OldPlayerY(-240), QUIET, {}},
    {WORLD_FOREST, 5, L, CamAtMost(120), WORLD_FOREST, 4, AtY(354), Far(), At(114), QUIET, {}},
    {WORLD_FOREST, 5, R, CamAtMost(120), WORLD_FOREST, AREA_BLACK_BOX, KeptY(), At(0), Kept(), QUIET, {}},
    {WORLD_FOREST, 5, R, CamIs(1300), WORLD_FOREST, AREA_BLACK_BOX, KeptY(), At(0), Kept(), QUIET, {}},
    {WORLD_FOREST, 5, R, Bottom(), WORLD_FOREST, AREA_BLACK_BOX, KeptY(), At(0), Kept(), QUIET, {}},
    {WORLD_FOREST, AREA_BLACK_BOX, L, CamAtMost(120), WORLD_FOREST, 5, KeptY(), Far(), Kept(), QUIET, {}},
    {WORLD_FOREST, AREA_BLACK_BOX, L, CamIs(1300), WORLD_FOREST, 5, KeptY(), Far(), Kept(), QUIET, {}},
    {WORLD_FOREST, AREA_BLACK_BOX, L, Bottom(), WORLD_FOREST, 5, KeptY(), Far(), Kept(), QUIET, {}},
    {WORLD_FOREST, AREA_BLACK_BOX, R, Always(), WORLD_FOREST, 7, AtY(336), At(0), At(0), QUIET,
     {Rung(STORY_DOLL_CHASE_CLEARED)}},
    {WORLD_FOREST, 7, L, Always(), WORLD_FOREST, AREA_BLACK_BOX, AtY(2833), Far(), Far(), QUIET, {}},
    {WORLD_FOREST, 7, R, Always(), WORLD_FOREST, 8, AtY(336), At(0), At(0), QUIET,
     {Rung(STORY_BRISA_BEATEN, SETTLES)}},
    {WORLD_FOREST, 8, L, Always(), WORLD_FOREST, 7, KeptY(), Far(), Kept(), QUIET, {}},

    // World 3: the bamboo forest (1 to 5), whose upper path loops, and the
    // mansion (6 to 15).
    {WORLD_BAMBOO, 1, L, CamAtMost(0), WORLD_VILLAGE, AREA_VILLAGE_SQUARE, AtY(373), Far(), Far(), MUSIC, {}},
    {WORLD_BAMBOO, 1, R, CamAbove(50), WORLD_BAMBOO, 1, AtY(149), At(0), At(0), QUIET, {}},
    {WORLD_BAMBOO, 1, R, CamAtMost(50), WORLD_BAMBOO, 2, AtY(239), At(0), At(0), QUIET, {}},
    {WORLD_BAMBOO, 2, L, CamAtMostNotBottom(50), WORLD_BAMBOO, 1, AtY(239), Far(), Kept(), QUIET, {}},
    {WORLD_BAMBOO, 2, L, Bottom(), WORLD_BAMBOO, 3, AtY(385), Far(), At(0), QUIET, {}},
    {WORLD_BAMBOO, 2, R, CamBetween(20, 341), WORLD_BAMBOO, 4, AtY(1893), At(0), Far(), QUIET, {}},
    {WORLD_BAMBOO, 2, R, CamAtLeast(341), WORLD_BAMBOO, 1, AtY(149), At(0), At(0), QUIET, {}},
    {WORLD_BAMBOO, 2, R, CamAtMost(20), WORLD_BAMBOO, 2, AtY(239), At(0), At(0), QUIET, {}},
    {WORLD_BAMBOO, 3, R, PlayerYAtLeast(360), WORLD_BAMBOO, 2, AtY(915), At(0), Far(), QUIET, {}},
    {WORLD_BAMBOO, 4, L, Bottom(), WORLD_BAMBOO, 2, AtY(577), Far(), At(337), QUIET, {}},
    {WORLD_BAMBOO, 4, R, Bottom(), WORLD_BAMBOO, 5, AtY(385), At(0), Far(), QUIET,
     {Rung(STORY_PILKA_JOINED)}},
    {WORLD_BAMBOO, 5, L, CamAtMost(120), WORLD_BAMBOO, 4, AtY(1893), Far(), Far(), QUIET, {}},
    {WORLD_BAMBOO, 5, R, Always(), WORLD_BAMBOO, AREA_MANSION_ENTRANCE, AtY(302), At(0), Far(), MUSIC, {}},
    {WORLD_BAMBOO, AREA_MANSION_ENTRANCE, L, Always(), WORLD_BAMBOO, 5, AtY(298), Far(), Far(), MUSIC, {}},
    {WORLD_BAMBOO, AREA_MANSION_ENTRANCE, R, Always(), WORLD_BAMBOO, 7, AtY(352), At(0), Far(), QUIET, {}},
    {WORLD_BAMBOO, 7, L, Always(), WORLD_BAMBOO, AREA_MANSION_ENTRANCE, AtY(351), Far(), Far(), QUIET,
     {Rung(STORY_GRENN_JOINED)}},
    {WORLD_BAMBOO, 7, R, Always(), WORLD_BAMBOO, 9, AtY(355), At(0), Far(), QUIET, {}},
    {WORLD_BAMBOO, 9, L, Always(), WORLD_BAMBOO, 7, AtY(352), Far(), Far(), QUIET, {}},
    {WORLD_BAMBOO, 9, R, Always(), WORLD_BAMBOO, 10, KeptY(), At(0), Far(), QUIET, {}},
    {WORLD_BAMBOO, 10, L, Always(), WORLD_BAMBOO, 9, KeptY(), Far(), Far(), QUIET, {}},
    {WORLD_BAMBOO, 10, R, Always(), WORLD_BAMBOO, 11, AtY(352), At(0), Far(), QUIET,
     {Rung(STORY_WENNA_FIRST_MET, KEEPS_INPUT), Rung(STORY_WENNA_BEATEN, KEEPS_INPUT)}},
    {WORLD_BAMBOO, 11, L, Always(), WORLD_BAMBOO, 10, AtY(295), Far(), Far(), QUIET, {}},
    {WORLD_BAMBOO, AREA_MANSION_WING, R, Always(), WORLD_BAMBOO, 13, KeptY(), At(0), Far(), QUIET, {}},
    {WORLD_BAMBOO, 13, L, Always(), WORLD_BAMBOO, AREA_MANSION_WING, KeptY(), Far(), Far(), QUIET, {}},
    {WORLD_BAMBOO, 13, R, Always(), WORLD_BAMBOO, 14, KeptY(), At(0), Far(), QUIET, {}},
    {WORLD_BAMBOO, 14, L, Always(), WORLD_BAMBOO, 13, KeptY(), Far(), Far(), QUIET, {}},
    {WORLD_BAMBOO, 14, R, Always(), WORLD_BAMBOO, AREA_DOCTORS_LAB, KeptY(), At(0), Far(), QUIET,
     {Rung(STORY_REMEDY_PEACH_RECEIVED)}},
    {WORLD_BAMBOO, AREA_DOCTORS_LAB, L, Always(), WORLD_BAMBOO, 14, KeptY(), Far(), Far(), QUIET, {}},

    // World 4: underground (its other areas are joined by pipes).
    {WORLD_UNDERGROUND, AREA_UNDERGROUND_ENTRANCE, L, Always(), WORLD_VILLAGE, AREA_VILLAGE_SQUARE,
     AtY(373), Far(), Far(), MUSIC, {}},
    {WORLD_UNDERGROUND, 12, R, Always(), WORLD_UNDERGROUND, 13, AtY(351), At(0), At(0), QUIET,
     {Rung(STORY_OLMO_BEATEN)}},
    {WORLD_UNDERGROUND, 13, L, Always(), WORLD_UNDERGROUND, 12, AtY(351), At(0), At(0), QUIET, {}},

    // World 5: the fields.
    {WORLD_FLOWER_FIELD, 1, L, CamAtMost(0), WORLD_VILLAGE, AREA_VILLAGE_SQUARE, AtY(373), Far(), Far(), MUSIC, {}},
    {WORLD_FLOWER_FIELD, 1, R, Always(), WORLD_FLOWER_FIELD, 2, AtY(260), At(0), At(0), QUIET,
     {Rung(STORY_SORREL_GLIMPSED)}},
    {WORLD_FLOWER_FIELD, 2, L, Bottom(), WORLD_FLOWER_FIELD, 1, AtY(367), Far(), Far(), QUIET, {}},
    {WORLD_FLOWER_FIELD, 4, R, Always(), WORLD_FLOWER_FIELD, 5, AtY(301), At(0), Far(), QUIET,
     {Rung(STORY_SORREL_JOINED)}},
    {WORLD_FLOWER_FIELD, 5, L, Bottom(), WORLD_FLOWER_FIELD, 4, AtY(76), Far(), Far(), QUIET, {}},
    {WORLD_FLOWER_FIELD, 6, R, Always(), WORLD_FLOWER_FIELD, 7, AtY(1020), At(0), Far(), QUIET, {}},
    {WORLD_FLOWER_FIELD, 7, L, Bottom(), WORLD_FLOWER_FIELD, 6, AtY(352), Far(), Far(), QUIET, {}},
    {WORLD_FLOWER_FIELD, 7, R, Always(), WORLD_FLOWER_FIELD, 8, AtY(301), At(0), Far(), QUIET,
     {Rung(STORY_ORRUN_SISTERS_BEATEN)}},
    {WORLD_FLOWER_FIELD, 8, L, CamAtMost(0), WORLD_FLOWER_FIELD, 7, KeptY(), Far(), Far(), QUIET, {}},
    {WORLD_FLOWER_FIELD, 9, R, Always(), WORLD_FLOWER_FIELD, 12, AtY(641), At(0), Far(), QUIET, {}},
    {WORLD_FLOWER_FIELD, 12, L, Bottom(), WORLD_FLOWER_FIELD, 9, AtY(652), Far(), At(412), QUIET, {}},
    {WORLD_FLOWER_FIELD, 12, R, Always(), WORLD_FLOWER_FIELD, 14, AtY(89), At(0), At(0), QUIET, {}},
    {WORLD_FLOWER_FIELD, 14, L, CamAtMost(0), WORLD_FLOWER_FIELD, 12, AtY(89), Far(), At(0), QUIET, {}},
    {WORLD_FLOWER_FIELD, 14, R, Always(), WORLD_FLOWER_FIELD, 15, AtY(300), At(0), At(0), QUIET,
     {Rung(STORY_VERSION_END)}},
    {WORLD_FLOWER_FIELD, 15, L, CamAtMost(0), WORLD_FLOWER_FIELD, 14, AtY(390), Far(), At(0), QUIET, {}},
};

// Edges the story closes for a while: the mansion's door to the doctor
// until the remedy is fetched, and the fields' way back once the sisters
// are beaten.  The player is turned back instead of crossing.
const TurnBack TURN_BACKS[] = {
    {WORLD_BAMBOO, 10, R, Side(SideScene::TURN_BACK_UNTIL_REMEDY)},
    {WORLD_FLOWER_FIELD, 7, R, Side(SideScene::TURN_BACK_AFTER_SISTERS)},
};

// ---------------------------------------------------------------------------
// The pipe table
// ---------------------------------------------------------------------------
constexpr PipeMatch AnyPipe() { return {}; }
// The number is stored twice because a ONE_OF match compares the pipe with both fields; a field
// left at its default would be compared as well.
constexpr PipeMatch Pipe(int n) { return {PipeMatch::ONE_OF, S(n), S(n)}; }
constexpr PipeMatch Pipes(int a, int b) { return {PipeMatch::ONE_OF, S(a), S(b)}; }
constexpr PipeMatch PipesFrom(int n) { return {PipeMatch::AT_LEAST, S(n)}; }
// Matches just what AnyPipe does. It means "the rest" only through its place, so it has to stay
// behind the other pipe rows of its area; a row put after it would not be reached.
constexpr PipeMatch OtherPipe() { return {PipeMatch::OTHER}; }

// As -1 it is no index into the stage objects and no area used in these tables. WarpThroughPipe
// replaces it with the old area or the entered pipe before either is used.
constexpr int16_t SAME = -1;
constexpr bool CAMERA = true;
// The warp then sets no camera of its own, and the two empty camera rules of such a row are not
// read. The pipe exit animation still calls FollowCamera outside world 0 and area 8.
constexpr bool UNCHANGED = false;
using Extra = PipeRoute::Extra;

// One row per (world, areas, pipe) -> (world, area, exit pipe), camera,
// music and what else the warp does.  "SAME" as area keeps the area, as
// exit pipe lets the player out of the pipe he went into.
const PipeRoute PIPES[] = {
    // World 0: the cave below the road, the village square and its hut.
    {WORLD_VILLAGE, 5, 5, AnyPipe(), WORLD_VILLAGE, AREA_ROAD_CAVE, 0, CAMERA, At(0), At(0), MUSIC},
    {WORLD_VILLAGE, AREA_ROAD_CAVE, AREA_ROAD_CAVE, AnyPipe(), WORLD_VILLAGE, 5, 5, CAMERA, At(1130), Far(), MUSIC},
    {WORLD_VILLAGE, AREA_KEDAMA_KING_ROAD, AREA_KEDAMA_KING_ROAD, AnyPipe(), WORLD_VILLAGE, AREA_VILLAGE_SQUARE,
     0, CAMERA, At(0), At(0), MUSIC},
    {WORLD_VILLAGE, AREA_VILLAGE_SQUARE, AREA_VILLAGE_SQUARE, Pipe(0), WORLD_VILLAGE, AREA_KEDAMA_KING_ROAD,
     0, CAMERA, Far(), Far(), MUSIC},
    {WORLD_VILLAGE, AREA_VILLAGE_SQUARE, AREA_VILLAGE_SQUARE, Pipe(6), WORLD_UNDER_VILLAGE, 1,
     1, CAMERA, At(0), At(0), MUSIC},
    {WORLD_VILLAGE, AREA_VILLAGE_SQUARE, AREA_VILLAGE_SQUARE, Pipe(7), WORLD_VILLAGE, AREA_DOJO,
     0, CAMERA, At(0), At(0), MUSIC},
    {WORLD_VILLAGE, AREA_VILLAGE_SQUARE, AREA_VILLAGE_SQUARE, OtherPipe(), WORLD_VILLAGE, SAME,
     SAME, UNCHANGED, {}, {}, MUSIC},
    {WORLD_VILLAGE, AREA_DOJO, AREA_DOJO, AnyPipe(), WORLD_VILLAGE, AREA_VILLAGE_SQUARE,
     7, CAMERA, At(1772), At(0), MUSIC, Extra::HUT},

    // World 1: under the village, and the way into the dungeon.
    {WORLD_UNDER_VILLAGE, 1, 1, AnyPipe(), WORLD_VILLAGE, AREA_VILLAGE_SQUARE,
     6, CAMERA, At(1772), At(0), MUSIC, Extra::HUT},
    {WORLD_UNDER_VILLAGE, 2, 2, AnyPipe(), WORLD_UNDER_VILLAGE, 3, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDER_VILLAGE, 3, 3, Pipe(0), WORLD_UNDER_VILLAGE, 2, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDER_VILLAGE, 3, 3, Pipe(1), WORLD_UNDER_VILLAGE, 4, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDER_VILLAGE, 3, 3, Pipe(2), WORLD_UNDER_VILLAGE, 5, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDER_VILLAGE, 3, 3, OtherPipe(), WORLD_UNDER_VILLAGE, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDER_VILLAGE, 4, 4, AnyPipe(), WORLD_UNDER_VILLAGE, 3, 1, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDER_VILLAGE, 5, 5, AnyPipe(), WORLD_UNDER_VILLAGE, 3, 2, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDER_VILLAGE, 9, 9, AnyPipe(), WORLD_UNDER_VILLAGE, 10, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDER_VILLAGE, 10, 10, Pipes(0, 1), WORLD_UNDER_VILLAGE, 9, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDER_VILLAGE, 10, 10, Pipe(2), WORLD_UNDER_VILLAGE, 12, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDER_VILLAGE, 10, 10, Pipe(3), WORLD_UNDER_VILLAGE, AREA_DUNGEON_GATE, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDER_VILLAGE, AREA_DUNGEON_GATE, AREA_DUNGEON_GATE, Pipe(0), WORLD_UNDER_VILLAGE, 10,
     3, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDER_VILLAGE, AREA_DUNGEON_GATE, AREA_DUNGEON_GATE, Pipe(1), WORLD_DUNGEON, AREA_DUNGEON_FIRST_FLOOR,
     0, UNCHANGED, {}, {}, QUIET, Extra::ENTER_DUNGEON},
    {WORLD_UNDER_VILLAGE, AREA_DUNGEON_GATE, AREA_DUNGEON_GATE, OtherPipe(), WORLD_UNDER_VILLAGE, SAME,
     SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDER_VILLAGE, 12, 12, AnyPipe(), WORLD_UNDER_VILLAGE, 10, 2, UNCHANGED, {}, {}, QUIET},

    // World 3: the mansion's cellar.
    {WORLD_BAMBOO, 7, 7, AnyPipe(), WORLD_BAMBOO, 8, 0, CAMERA, At(0), ObjectAt(0, -240), QUIET},
    {WORLD_BAMBOO, 8, 8, AnyPipe(), WORLD_BAMBOO, 7, 2, CAMERA, ObjectAt(2, -320), At(0), QUIET},

    // World 4: underground.
    {WORLD_UNDERGROUND, AREA_UNDERGROUND_ENTRANCE, AREA_UNDERGROUND_ENTRANCE, AnyPipe(), WORLD_UNDERGROUND, 2,
     0, CAMERA, At(0), At(0), MUSIC},
    {WORLD_UNDERGROUND, 2, 2, Pipe(0), WORLD_UNDERGROUND, AREA_UNDERGROUND_ENTRANCE, 0, CAMERA, Far(), At(0), MUSIC},
    {WORLD_UNDERGROUND, 2, 2, Pipe(6), WORLD_UNDERGROUND, 3, 0, CAMERA, At(0), At(0), QUIET},
    {WORLD_UNDERGROUND, 2, 2, OtherPipe(), WORLD_UNDERGROUND, 2, 6, CAMERA, At(0), At(0), QUIET},
    {WORLD_UNDERGROUND, 3, 3, Pipe(0), WORLD_UNDERGROUND, 2, 6, CAMERA, At(0), At(0), QUIET},
    {WORLD_UNDERGROUND, 3, 3, Pipe(1), WORLD_UNDERGROUND, 5, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 3, 3, Pipe(2), WORLD_UNDERGROUND, 4, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 3, 3, OtherPipe(), WORLD_UNDERGROUND, SAME, SAME, CAMERA, At(0), At(0), QUIET},
    {WORLD_UNDERGROUND, 4, 4, AnyPipe(), WORLD_UNDERGROUND, 3, 2, CAMERA, At(0), At(0), QUIET},
    {WORLD_UNDERGROUND, 5, 5, Pipe(0), WORLD_UNDERGROUND, 3, 1, CAMERA, At(0), At(0), QUIET},
    {WORLD_UNDERGROUND, 5, 5, Pipe(1), WORLD_UNDERGROUND, 6, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 5, 5, OtherPipe(), WORLD_UNDERGROUND, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 6, 6, Pipe(0), WORLD_UNDERGROUND, 5, 1, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 6, 6, Pipe(1), WORLD_UNDERGROUND, 7, 1, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 6, 6, OtherPipe(), WORLD_UNDERGROUND, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 7, 7, Pipe(1), WORLD_UNDERGROUND, 6, 1, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 7, 7, Pipe(5), WORLD_UNDERGROUND, 9, 1, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 7, 7, Pipe(6), WORLD_UNDERGROUND, 8, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 7, 7, Pipe(8), WORLD_UNDERGROUND, 9, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 7, 7, OtherPipe(), WORLD_UNDERGROUND, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 8, 8, Pipes(0, 1), WORLD_UNDERGROUND, 7, 6, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 8, 8, OtherPipe(), WORLD_UNDERGROUND, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 9, 9, Pipe(0), WORLD_UNDERGROUND, 7, 8, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 9, 9, Pipe(1), WORLD_UNDERGROUND, 7, 5, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 9, 9, Pipe(2), WORLD_UNDERGROUND, 10, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 9, 9, OtherPipe(), WORLD_UNDERGROUND, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 10, 10, Pipes(0, 3), WORLD_UNDERGROUND, 9, 2, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 10, 10, Pipe(1), WORLD_UNDERGROUND, 11, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 10, 10, Pipe(2), WORLD_UNDERGROUND, 12, 2, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 10, 10, Pipe(4), WORLD_UNDERGROUND, 9, 2, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 10, 10, PipesFrom(5), WORLD_UNDERGROUND, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 11, 11, AnyPipe(), WORLD_UNDERGROUND, 10, 1, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNDERGROUND, 12, 12, AnyPipe(), WORLD_UNDERGROUND, 9, 2, UNCHANGED, {}, {}, QUIET},

    // World 5: the fields.
    {WORLD_FLOWER_FIELD, 2, 2, Pipe(4), WORLD_FLOWER_FIELD, 3, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 2, 2, Pipe(5), WORLD_FLOWER_FIELD, 4, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 2, 2, Pipe(6), WORLD_FLOWER_FIELD, 6, 2, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 2, 2, OtherPipe(), WORLD_FLOWER_FIELD, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 3, 3, AnyPipe(), WORLD_FLOWER_FIELD, 2, 4, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 4, 4, Pipe(0), WORLD_FLOWER_FIELD, 2, 5, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 4, 4, Pipe(1), WORLD_FLOWER_FIELD, 9, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 4, 4, OtherPipe(), WORLD_FLOWER_FIELD, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 6, 6, AnyPipe(), WORLD_FLOWER_FIELD, 2, 6, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 9, 9, Pipe(0), WORLD_FLOWER_FIELD, 4, 1, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 9, 9, Pipe(1), WORLD_FLOWER_FIELD, 10, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 9, 9, Pipe(5), WORLD_FLOWER_FIELD, 11, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 9, 9, OtherPipe(), WORLD_FLOWER_FIELD, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 10, 10, Pipe(0), WORLD_FLOWER_FIELD, 9, 1, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 10, 10, OtherPipe(), WORLD_FLOWER_FIELD, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 11, 11, AnyPipe(), WORLD_FLOWER_FIELD, 9, 5, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 12, 12, Pipe(0), WORLD_FLOWER_FIELD, 13, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 12, 12, Pipe(1), WORLD_FLOWER_FIELD, 9, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 12, 12, OtherPipe(), WORLD_FLOWER_FIELD, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_FLOWER_FIELD, 13, 13, AnyPipe(), WORLD_FLOWER_FIELD, 12, 0, UNCHANGED, {}, {}, QUIET},

    // World 6, reached only through pipes.  From area 1 only areas 1 to 3
    // can be reached, and no pipe leads back to the village.
    {WORLD_UNFINISHED, AREA_UNFINISHED_ENTRANCE, AREA_UNFINISHED_ENTRANCE, AnyPipe(), WORLD_UNFINISHED, 2,
     0, CAMERA, At(0), At(0), MUSIC},
    {WORLD_UNFINISHED, 2, 2, Pipe(0), WORLD_UNFINISHED, AREA_UNFINISHED_ENTRANCE, 0, CAMERA, Far(), At(0), MUSIC},
    {WORLD_UNFINISHED, 2, 2, Pipe(1), WORLD_UNFINISHED, 3, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNFINISHED, 2, 2, OtherPipe(), WORLD_UNFINISHED, SAME, SAME, CAMERA, At(0), At(0), QUIET},
    {WORLD_UNFINISHED, 3, 3, AnyPipe(), WORLD_UNFINISHED, 2, 1, CAMERA, At(0), At(0), QUIET},
    {WORLD_UNFINISHED, 4, 4, Pipe(0), WORLD_UNFINISHED, 2, 5, CAMERA, At(0), At(0), QUIET},
    {WORLD_UNFINISHED, 4, 4, Pipe(1), WORLD_UNFINISHED, 9, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNFINISHED, 4, 4, OtherPipe(), WORLD_UNFINISHED, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNFINISHED, 6, 6, AnyPipe(), WORLD_UNFINISHED, 2, 6, CAMERA, At(0), At(0), QUIET},
    {WORLD_UNFINISHED, 9, 9, Pipe(0), WORLD_UNFINISHED, 4, 1, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNFINISHED, 9, 9, Pipe(1), WORLD_UNFINISHED, 10, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNFINISHED, 9, 9, Pipe(5), WORLD_UNFINISHED, 11, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNFINISHED, 9, 9, OtherPipe(), WORLD_UNFINISHED, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNFINISHED, 10, 10, Pipe(0), WORLD_UNFINISHED, 9, 1, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNFINISHED, 10, 10, OtherPipe(), WORLD_UNFINISHED, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNFINISHED, 11, 11, AnyPipe(), WORLD_UNFINISHED, 9, 5, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNFINISHED, 12, 12, Pipe(0), WORLD_UNFINISHED, 13, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNFINISHED, 12, 12, Pipe(1), WORLD_UNFINISHED, 9, 0, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNFINISHED, 12, 12, OtherPipe(), WORLD_UNFINISHED, SAME, SAME, UNCHANGED, {}, {}, QUIET},
    {WORLD_UNFINISHED, 13, 13, AnyPipe(), WORLD_UNFINISHED, 12, 0, UNCHANGED, {}, {}, QUIET},

    // The dungeon: every pipe leads one floor deeper; the pipe of floor 100
    // ends the run, and the game returns as the save file of its slot holds
    // it.
    {WORLD_DUNGEON, AREA_DUNGEON_FIRST_FLOOR, AREA_DUNGEON_LAST_FLOOR - 1, AnyPipe(), WORLD_DUNGEON, SAME,
     0, UNCHANGED, {}, {}, QUIET, Extra::NEXT_FLOOR},
    {WORLD_DUNGEON, AREA_DUNGEON_LAST_FLOOR, AREA_DUNGEON_LAST_FLOOR, AnyPipe(), WORLD_UNDER_VILLAGE, AREA_DUNGEON_GATE,
     1, UNCHANGED, {}, {}, QUIET, Extra::LEAVE_DUNGEON},
};

// Scenes that wait for the party's arrival through a pipe.
struct PipeArrival {
    // Compared with gWorld after the new stage is loaded and the player has come out, so it names
    // where the party arrives, whichever pipe it came from.
    Place place;
    // Only the gate, the name and the play function count here; the scene's time is not looked at,
    // since a warp has no walk-in.
    CrossingScene scene;
    // When true, the scene also waits until GameWorld.waterRaised is set; when false, the water
    // plays no part.
    bool needsWater;
};
// The warp goes through the whole list, so two entries for one place would both play, in this
// order, if both gates were open.
const PipeArrival PIPE_ARRIVALS[] = {
    {{WORLD_UNDERGROUND, 3}, Rung(STORY_DARKNESS_EXPLAINED), false},
    {PLACE_FIRST_FLOODED, Rung(STORY_WATER_EXPLAINED), true},
    {PLACE_VILLAGE_SQUARE, Rung(STORY_VILLAGE_REACHED), false},
};

// ---------------------------------------------------------------------------
// Shared pieces
// ---------------------------------------------------------------------------
constexpr double MAX_WALK_OUT_FALL = 32;
// Added darkness per frame. The fade out draws 9 * k, so frame 10 gives 90; the fade in counts
// down by the same step.
constexpr int FADE_STEP = 9;
// Pixels the player moves per frame inside a pipe. The whole way in or out is this times
// PIPE_ANIMATION_FRAMES, so changing either number shifts where he ends up beside the mouth.
constexpr int PIPE_STEP = 2;
constexpr double PIPE_SPIN_UPRIGHT = 25;
constexpr double PIPE_SPIN_SIDEWAYS = 20;
constexpr int PARTNER_BEHIND = 80;
constexpr int PARTNER_ABOVE = 40;
constexpr int WALKING_PARTNER_DROP = 46;   // partner 2 stands on the ground beside the player
constexpr int WALKING_PARTNER_PIPE_RISE = 15;

constexpr int HUT_INTERIOR = 3;
// Index into the stage objects of the loaded square. The hut's signboard and pipes are placed
// relative to this object's x, so the order of the square's object table matters.
constexpr int HUT_DOOR = 4;

std::function<void(const char*)> gSceneObserver;
// While true, scenes are reported to the observer but not played; their gates are still asked as
// usual.
bool gScenesStoodIn = false;

// The observer hears of the scene first, and also when the scene is stood in for or has no play
// function. A caller's own follow-up, such as stopping the player, happens in those cases as well.
void Play(const CrossingScene& scene) {
    if (gSceneObserver) gSceneObserver(scene.name);
    if (!gScenesStoodIn && scene.play) scene.play();
}

// Asked anew just before each scene, so what an earlier scene changed in the story already counts
// for the next one. A scene without a gate is never open.
bool GateOpen(const CrossingScene& scene) {
    switch (scene.gate) {
        case Gate::NONE: return false;
        case Gate::LADDER: return StoryTriggerOpen(scene.value);
        case Gate::SIDE_SCENE: return SideSceneOpen(static_cast<SideScene>(scene.value));
    }
    return false;
}

// Looks at the player's x alone, not at his direction or height; a distance of exactly
// EXIT_EDGE_REACH counts. Were the reach 20, x 980 would be at the right edge of a stage 1000
// wide.
bool AtEdge(ExitEdge edge) {
    const double x = gPlayerState.x;
    return edge == ExitEdge::RIGHT ? x >= gWorld.stageWidth - EXIT_EDGE_REACH : x <= EXIT_EDGE_REACH;
}

bool ConditionHolds(const ExitCondition& c) {
    const int camera = gWorld.cameraY;
    // Uses at least rather than equal, so a stage no taller than the screen counts as being at its
    // bottom while the camera stands at 0.
    const bool bottom = camera >= gWorld.stageHeight - SCREEN_HEIGHT;
    switch (c.kind) {
        case ExitCondition::ALWAYS: return true;
        case ExitCondition::BOTTOM: return bottom;
        case ExitCondition::CAMERA_AT_MOST: return camera <= c.value;
        case ExitCondition::CAMERA_ABOVE: return camera > c.value;
        case ExitCondition::CAMERA_AT_LEAST: return camera >= c.value;
        case ExitCondition::CAMERA_IS: return camera == c.value;
        case ExitCondition::CAMERA_BETWEEN: return camera > c.value && camera < c.value2;
        case ExitCondition::CAMERA_AT_MOST_NOT_BOTTOM: return camera <= c.value && !bottom;
        // The one condition that reads the player's height instead of the camera's, so it does not
        // depend on how far the view has scrolled.
        case ExitCondition::PLAYER_Y_AT_LEAST: return gPlayerState.y >= c.value;
    }
    return false;
}

// Pipe numbers, camera rules and flag targets come from tables and stage data, so they are checked
// here before Object is used, which does no checking itself. The sign is tested before the cast,
// as a negative number would turn into a huge one.
bool ValidObject(int index) { return index >= 0 && static_cast<size_t>(index) < gWorld.stageObjects.size(); }

// The reference points into the vector. It must not be kept across a reload or a push_back, either
// of which can move or drop the objects.
const StageObject& Object(int index) { return gWorld.stageObjects[static_cast<size_t>(index)]; }

// A camera coordinate by its rule; false when it names an object the stage
// does not hold.
bool CameraValue(const CameraRule& rule, bool horizontal, int old, double oldPlayerY, int& out) {
    const GameWorld& w = gWorld;
    switch (rule.kind) {
        case CameraRule::VALUE: out = rule.value; return true;
        // Uses the size of the stage now loaded, which is why cameras are placed after
        // ReloadStage. A stage 2000 wide gives 2000 - SCREEN_WIDTH, the last position that still
        // fills the view.
        case CameraRule::FAR_EDGE: out = horizontal ? w.stageWidth - SCREEN_WIDTH : w.stageHeight - SCREEN_HEIGHT; return true;
        case CameraRule::KEPT: out = old; return true;
        case CameraRule::OBJECT:
            if (!ValidObject(rule.object)) return false;
            // The sum is cut toward zero to whole pixels: an object at y 700.5 with offset -240
            // gives 460.
            out = static_cast<int>((horizontal ? Object(rule.object).x : Object(rule.object).y) + rule.value);
            return true;
        case CameraRule::OLD_PLAYER_Y: out = static_cast<int>(oldPlayerY + rule.value); return true;
    }
    return false;
}

// Both coordinates, or FollowCamera when a rule names a missing object.
void PlaceCamera(const CameraRule& x, const CameraRule& y, int oldX, int oldY, double oldPlayerY) {
    // Both values are worked out before either is written, so a rule that fails for y does not
    // leave the camera with a new x beside an old y.
    int cx = 0, cy = 0;
    if (CameraValue(x, true, oldX, oldPlayerY, cx) && CameraValue(y, false, oldY, oldPlayerY, cy)) {
        gWorld.cameraX = cx;
        gWorld.cameraY = cy;
    } else {
        FollowCamera();
    }
}

// The old stage is dropped and the one of GameWorld.world and area loaded;
// the whole graphics bank when the world changed.
void ReloadStage(bool worldChanged) {
    // The old stage's grid, objects and items go before the new tables are read. References and
    // indices taken from the old objects are worthless after this point, so callers copy what they
    // still need beforehand.
    FreeCollisionGrid();
    ClearStageObjects();
    ClearLyingItems();
    // False because the stage is entered by moving, not from a loaded save; placing the player is
    // left to the caller.
    LoadStageData(false);
    // A crossing within one world loads only the stage's graphics; the bank is reloaded when the
    // caller reports another world.
    if (worldChanged) gView.LoadGraphicsBank();
    else gView.LoadStageGraphics();
}

// Only the sign of speed matters: walking right puts the partner 80 to the left of the player,
// walking left 80 to the right. The player must already stand at his entry point.
void PlacePartnerBehind(double speed) {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    w.partnerX = speed > 0 ? p.x - PARTNER_BEHIND : p.x + PARTNER_BEHIND;
    if (p.currentPartner == PARTNER_PILKA) {
        int width = 0, height = 0;
        GetImageSize(FirstPicture(gView.partnerPoses[PARTNER_PILKA * PARTNER_POSES_EACH + PARTNER_POSE_IDLE]), &width,
                     &height);
        // Holds the lower edge of the idle picture at 46 below the player's y, whatever the
        // picture's height. A picture 60 high is centred at y + 16, one 80 high at y + 6.
        w.partnerY = p.y + WALKING_PARTNER_DROP - height / 2;
    } else {
        w.partnerY = p.y - PARTNER_ABOVE;
    }
}

// Walks the player out under a growing black, swaps the stage, places him at the opposite edge and
// walks him in again. It runs its own frame loops and returns only when the whole crossing is
// over, so the caller must not hold objects of the old stage across it.
void Cross(const StageExit& exit) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const bool right = exit.edge == ExitEdge::RIGHT;
    const double speed = right ? CROSSING_WALK_SPEED : -CROSSING_WALK_SPEED;
    w.facing = right ? FACING_RIGHT : FACING_LEFT;

    const bool open = RunTimedLoop(CROSSING_WALK_FRAMES, [&](int k) {
        w.walkCounter += 1;
        // The sideways step is added directly, outside the collision call, so neither a wall nor
        // the stage's edge can stop the walk out.
        p.x += speed;
        w.partnerX += speed;
        // Gravity goes on during the walk, so a player who leaves in mid-jump keeps falling; the
        // limit of 32 per frame bounds how far one step can carry him down.
        p.vy = std::min(p.vy + w.gravity, MAX_WALK_OUT_FALL);
        // The collision call is given no sideways speed, since x has already been moved; it only
        // has to settle the vertical movement. It needs a variable of its own so that the walking
        // speed stays out of its reach.
        double noSideways = 0;
        gCollider.MoveActorWithCollision(p.x, p.y, noSideways, p.vy, -1,
                                         FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]), w.airborne,
                                         COLLIDE_NORMAL, HANDLE_PLAYER);
        DrawFieldScene({LAYER_BACKGROUND, LAYER_PARTNER, LAYER_PLAYER_OR_SWING, LAYER_FIELD_ENEMIES,
                        LAYER_STAGE_OBJECTS, LAYER_STAGE_FOREGROUND, LAYER_OWN, LAYER_WATER, LAYER_DARKNESS,
                        LAYER_VILLAGE_FOREGROUND},
                       [&] { DrawBlackOver(FADE_STEP * k); });
    });
    // Nothing of the new stage has been touched yet, so stopping here leaves world, area and
    // objects as they were.
    if (!open) return;

    const int oldWorld = w.world;
    // Taken after the walk out, so it includes falling done on the way. The kept entry height and
    // the OLD_PLAYER_Y camera both start from it, and p.y is overwritten below.
    const double oldY = p.y;
    const int oldCameraX = w.cameraX, oldCameraY = w.cameraY;
    w.world = exit.toWorld;
    w.area = exit.toArea;
    ReloadStage(w.world != oldWorld);

    // Leaving right means entering at the left edge, and the other way round. The width read here
    // is already that of the new stage.
    p.x = right ? 0 : w.stageWidth;
    switch (exit.entry.kind) {
        case EntryRule::AT: p.y = exit.entry.value; break;
        case EntryRule::FROM_BOTTOM: p.y = w.stageHeight - exit.entry.value; break;
        // With KeptY(-120), a player who left at y 500 enters at 380.
        case EntryRule::KEPT: p.y = oldY + exit.entry.value; break;
    }
    PlaceCamera(exit.cameraX, exit.cameraY, oldCameraX, oldCameraY, oldY);
    if (exit.music) PlayAreaMusic();
    // Follows the entry placement because it measures from the player's new position; the
    // partner's own walk out no longer matters.
    PlacePartnerBehind(speed);
    w.facing = right ? FACING_RIGHT : FACING_LEFT;

    // At most one scene plays here: the first open one ends the crossing, without the walk-in, the
    // fade in or the later scenes. For a row with two such scenes the table order therefore
    // decides which has precedence.
    for (const CrossingScene& scene : exit.scenes) {
        if (scene.time != CrossingScene::BEFORE_WALK_IN || !GateOpen(scene)) continue;
        Play(scene);
        if (scene.settles) {
            p.vx = 0;
            w.actionTimer = 0;
        }
        // A scene marked KEEPS_INPUT skips this call, so the input is left as the scene ended with
        // it.
        if (!scene.keepsInput) TakeInputAfterScreen();
        return;
    }

    // The walk in moves x only, without gravity or collision, so the entry height from the table
    // is the height he still has at the end of it.
    const bool stillOpen = RunTimedLoop(CROSSING_WALK_FRAMES, [&](int k) {
        p.x += speed;
        w.partnerX += speed;
        DrawFieldScene({LAYER_BACKGROUND, LAYER_PARTNER, LAYER_PLAYER, LAYER_FIELD_ENEMIES, LAYER_STAGE_OBJECTS});
        // The 270 is thirty steps of 9: k = 0 draws 270, k = 10 draws 180 and k = 30 would draw 0.
        // Changing FADE_STEP or the number of walk frames means changing this number too.
        DrawBlackOver(270 - FADE_STEP * k);
    });
    if (!stillOpen) return;

    // Unlike the loop before the walk-in, this one does not stop at the first scene. Each later
    // scene is tested after the earlier one has played, so a scene can open or close the gate of
    // the next.
    for (const CrossingScene& scene : exit.scenes) {
        if (scene.time != CrossingScene::AFTER_WALK_IN || !GateOpen(scene)) continue;
        Play(scene);
        if (scene.takesEnemies) {
            w.fieldEnemies.clear();
            // The enemies are counted apart from the vector, so both have to be emptied together;
            // a count left over would speak of enemies that are gone.
            w.fieldEnemyCount = 0;
        }
        if (scene.settles) {
            p.vx = 0;
            w.actionTimer = 0;
        }
    }
    TakeInputAfterScreen();
}

// ---------------------------------------------------------------------------
// Pipes
// ---------------------------------------------------------------------------
void DrawPipeFrame(int direction, int frame) {
    // A tenth of half a turn per frame: frame 5 is a quarter turn, frame 20 a full one.
    const double angle = frame * std::numbers::pi / 10;
    DrawFieldScene({LAYER_BACKGROUND, LAYER_OWN, LAYER_STAGE_OBJECTS, LAYER_NPCS, LAYER_FIELD_ENEMIES, LAYER_WATER,
                    LAYER_DARKNESS, LAYER_VILLAGE_FOREGROUND},
                   [&] {
                       // Upright pipes (0 and 1) show the spin, sideways ones the flip, each with
                       // its own size constant. Drawn in the callback, the player comes after the
                       // listed layers.
                       if (direction == 0 || direction == 1) gView.DrawPlayerSpin(PIPE_SPIN_UPRIGHT, angle);
                       else gView.DrawPlayerFlip(PIPE_SPIN_SIDEWAYS, angle);
                   });
}

// Per-frame motion of the player through a pipe that opens to `direction`,
// going in (sign +1) or coming out (sign -1).
void PipeMotion(int direction, int sign, double& dx, double& dy) {
    // Directions 0 to 3 open up, down, left and right. Since y grows downward, entering direction
    // 0 gives dy = 2 and leaving it dy = -2; entering direction 2 gives dx = 2, leaving it dx =
    // -2. Another direction gives no movement, so the animation plays on the spot.
    dx = dy = 0;
    switch (direction) {
        case 0: dy = PIPE_STEP * sign; break;
        case 1: dy = -PIPE_STEP * sign; break;
        case 2: dx = PIPE_STEP * sign; break;
        case 3: dx = -PIPE_STEP * sign; break;
        default: break;
    }
}

bool RunPipeAnimation(int direction, double dx, double dy) {
    PlayerState& p = gPlayerState;
    PlaySoundFile(".\\SE\\Dokan.wav");
    // Moves the player by a fixed step without any collision test, as he passes through the pipe's
    // own box. The result is that of the timed loop and tells the caller whether to go on.
    return RunTimedLoop(PIPE_ANIMATION_FRAMES, [&](int i) {
        p.x += dx;
        p.y += dy;
        DrawPipeFrame(direction, i);
    });
}

// OTHER takes every pipe; it is reached only when no row before it in its
// area took the pipe.
bool PipeMatches(const PipeRoute& row, int pipe) {
    switch (row.pipe.kind) {
        case PipeMatch::ANY: case PipeMatch::OTHER: return true;
        // A pair, not a range: Pipes(0, 3) takes 0 and 3 but leaves 1 and 2 to other rows.
        case PipeMatch::ONE_OF: return pipe == row.pipe.value || pipe == row.pipe.value2;
        case PipeMatch::AT_LEAST: return pipe >= row.pipe.value;
    }
    return false;
}

// The exit pipe in the new stage: the one the table names, or when the
// stage lacks it the first pipe it has; -1 for none.
int ExitPipeIn(int wanted) {
    // The number counts all objects of the stage, not just its pipes, so adding or reordering
    // objects in a stage table changes which pipe a route names. The fallback picks the
    // lowest-numbered pipe.
    if (ValidObject(wanted)) return wanted;
    const std::vector<StageObject>& objects = gWorld.stageObjects;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].type == OBJECT_PIPE) return static_cast<int>(i);
    return -1;
}

// Builds an object in code that no stage table lists. The real position is kept as given, the
// centre is cut to whole pixels, and signboard and pipe share one box of 100 by 200.
StageObject MakeHutObject(StageObjectType type, double x, double y, const char* picture) {
    StageObject o;
    o.type = type;
    o.x = x;
    o.y = y;
    o.centreX = static_cast<int>(x);
    o.centreY = static_cast<int>(y);
    o.halfWidth = 50;
    o.halfHeight = 100;
    o.hutFixture = 1;
    AppendGraphic(o.pictures, picture);
    return o;
}

}  // namespace

// ---------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------
std::span<const StageExit> StageExitTable() { return EXITS; }
std::span<const TurnBack> TurnBackTable() { return TURN_BACKS; }
std::span<const PipeRoute> PipeRouteTable() { return PIPES; }

// Replaces the observer set before; an empty function turns the reports off.
void SetCrossingSceneObserver(std::function<void(const char*)> observer) { gSceneObserver = std::move(observer); }
void SetCrossingScenesStandIn(bool standIn) { gScenesStoodIn = standIn; }

// Changes nothing, so it may be asked without crossing. Rows are tried in table order against edge
// and condition together; null means the player is not at an edge, or stands at one whose
// conditions do not hold, and simply stays.
const StageExit* FindStageExit() {
    const GameWorld& w = gWorld;
    for (const StageExit& exit : EXITS)
        if (exit.world == w.world && exit.area == w.area && AtEdge(exit.edge) && ConditionHolds(exit.condition))
            return &exit;
    return nullptr;
}

// Turn-backs are tested first because both of their edges also have a normal exit row; the other
// way round, the player would cross before he could be turned back. One call does at most one of
// the two.
void CheckStageExits() {
    GameWorld& w = gWorld;
    for (const TurnBack& turn : TURN_BACKS)
        if (turn.world == w.world && turn.area == w.area && AtEdge(turn.edge) && GateOpen(turn.scene)) {
            Play(turn.scene);
            TakeInputAfterScreen();
            return;
        }
    if (const StageExit* exit = FindStageExit()) Cross(*exit);
}

// Area bounds are inclusive, which lets one row serve all dungeon floors but the last. For
// example, pipe 3 of underground area 10 takes the Pipes(0, 3) row to area 9, while pipe 7 falls
// to PipesFrom(5) and stays. Null means that no row takes the pipe.
const PipeRoute* FindPipeRoute(int world, int area, int pipe) {
    for (const PipeRoute& row : PIPES)
        if (row.world == world && area >= row.firstArea && area <= row.lastArea && PipeMatches(row, pipe))
            return &row;
    return nullptr;
}

// A bad pipe index skips the animation but still handles the window messages, so the result means
// the same in both cases: whether the game should go on.
bool PlayPipeEnterAnimation(int pipe, int direction) {
    if (!ValidObject(pipe)) return PumpWindowMessages() == 0;
    PlayerState& p = gPlayerState;
    const StageObject& o = Object(pipe);
    // A sideways pipe lines the player up with its centre line and puts him 115 out on the side it
    // opens to. For an upright pipe only x is set; he keeps the height at which he stands at the
    // mouth.
    if (direction == 2 || direction == 3) {
        p.y = o.y;
        p.x = direction == 2 ? o.x - 115 : o.x + 115;
    } else {
        p.x = o.x;
    }
    double dx = 0, dy = 0;
    PipeMotion(direction, 1, dx, dy);
    return RunPipeAnimation(direction, dx, dy);
}

// Needs the stage that holds the pipe to be loaded already, as the index is looked up in the
// current objects. It also puts the partner at the player's side, so callers need not do so after
// a pipe.
bool PlayPipeExitAnimation(int pipe, int direction) {
    if (!ValidObject(pipe)) return PumpWindowMessages() == 0;
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const StageObject& o = Object(pipe);
    // The pipe's centre is the starting point, and the switch moves it to the mouth on one axis
    // only. A direction outside 0 to 3 leaves him at the centre.
    p.x = o.x;
    p.y = o.y;
    switch (direction) {
        case 0: p.y = o.y - PIPE_MOUTH_UPRIGHT; break;
        case 1: p.y = o.y + PIPE_MOUTH_UPRIGHT; break;
        case 2:
            p.x = o.x - PIPE_MOUTH_SIDEWAYS;
            w.facing = FACING_LEFT;
            break;
        case 3:
            p.x = o.x + PIPE_MOUTH_SIDEWAYS;
            w.facing = FACING_RIGHT;
            break;
        default: break;
    }
    // In world 0 and in every area 8 the camera stays where the warp put it.
    if (w.world != WORLD_VILLAGE && w.area != AREA_VILLAGE_SQUARE) FollowCamera();
    double dx = 0, dy = 0;
    // The sign is turned round against going in, so he moves away from the pipe: direction 3
    // starts to the right of it and goes on by 2 to the right each frame.
    PipeMotion(direction, -1, dx, dy);
    const bool open = RunPipeAnimation(direction, dx, dy);
    // Set only after the animation, which draws no partner, from the player's final position.
    // Partner PILKA is placed 15 higher than the player, the others level with him.
    w.partnerX = p.x;
    w.partnerY = p.currentPartner == PARTNER_PILKA ? p.y - WALKING_PARTNER_PIPE_RISE : p.y;
    // Speed from before the pipe must not carry on once control returns to the player.
    p.vx = 0;
    return open;
}

// Joins two pipes of one stage: nothing is reloaded, the view only pans from one to the other. If
// the pipe has no usable target, it returns before anything is played or moved.
void UsePipeInArea(int pipe) {
    GameWorld& w = gWorld;
    if (!ValidObject(pipe)) return;
    // The target comes from the stage file: only a pipe of this area will do.
    const int flag = Object(pipe).flagIndex;
    if (flag <= 0) return;
    // The stored number is one higher than the object's index, which leaves 0 to mean no target: 3
    // leads to object 2.
    const int target = flag - 1;
    if (!ValidObject(target) || Object(target).type != OBJECT_PIPE) return;

    if (!PlayPipeEnterAnimation(pipe, Object(pipe).param)) return;

    // The reference stays good through the pan, as neither a reload nor an added object comes
    // between.
    const StageObject& t = Object(target);
    // The goal puts the target pipe in the middle of the screen, held at 0 near the left and upper
    // edges; the two tests below hold it at the far edges in the same way.
    int goalX = std::max(0, static_cast<int>(t.x) - SCREEN_WIDTH / 2);
    int goalY = std::max(0, static_cast<int>(t.y) - SCREEN_HEIGHT / 2);
    if (t.x > w.stageWidth - SCREEN_WIDTH / 2) goalX = w.stageWidth - SCREEN_WIDTH;
    if (t.y > w.stageHeight - SCREEN_HEIGHT / 2) goalY = w.stageHeight - SCREEN_HEIGHT;
    // Whole-pixel steps, cut toward zero: the pan may stop short of its
    // goal but never passes it, so the view never shows past the stage.
    const int stepX = (goalX - w.cameraX) / PIPE_PAN_FRAMES;
    // If the distance were 100 over 30 frames, the step would be 3 and the pan would end at 90, 10
    // short of its goal.
    const int stepY = (goalY - w.cameraY) / PIPE_PAN_FRAMES;
    const bool open = RunTimedLoop(PIPE_PAN_FRAMES, [&](int) {
        w.cameraX += stepX;
        w.cameraY += stepY;
        // The pan shows the stage without the player: he is inside the pipe.
        DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_NPCS, LAYER_FIELD_ENEMIES});
    });
    // The player is still at the pipe he entered when the pan is cut short; only the exit
    // animation moves him to the target.
    if (!open) return;
    PlayPipeExitAnimation(target, Object(target).param);
}

// Has to run on a freshly loaded square, since it adds its objects at the end of the list on every
// call. Without the door object it changes nothing and returns false, and the caller falls back to
// FollowCamera.
bool SetUpVillageHut() {
    GameWorld& w = gWorld;
    if (!ValidObject(HUT_DOOR)) return false;
    // Copied as a number because the push_backs below may move the objects, which would leave a
    // reference to the door dangling.
    const int x4 = static_cast<int>(Object(HUT_DOOR).x);
    w.houseInterior = HUT_INTERIOR;
    // The old picture is released before its handle is overwritten; after that nothing would
    // remember it.
    ReleaseHandle(gView.interiorPictures[0]);
    gView.interiorPictures[0] = LoadGraphic("Boroya-House.png");
    // The order of adding is fixed by the pipe table, which calls the hut's pipes 6 and 7. Added
    // behind objects 0 to 4, the signboard becomes 5, the left pipe 6 and the right pipe 7.
    w.stageObjects.push_back(MakeHutObject(OBJECT_SIGNBOARD, x4 - 120, 369, "Kanban.png"));
    for (int side : {-1, 1}) {
        StageObject pipe = MakeHutObject(OBJECT_PIPE, x4 + side * 260, 420, "Dokan.png");
        // With the door at x 1000 the pipes stand at 740 and 1260, and the left one fills the grid
        // from x 690 to 790 and y 320 to 520.
        const int px = static_cast<int>(pipe.x), py = static_cast<int>(pipe.y);
        // The whole box is solid, cut at the stage's edges.
        w.grid.Fill(px - pipe.halfWidth, py - pipe.halfHeight, px + pipe.halfWidth, py + pipe.halfHeight, 1);
        // Moved in last, since the local pipe's box is still needed for the grid; its contents are
        // not to be used afterwards.
        w.stageObjects.push_back(std::move(pipe));
    }
    return true;
}

// Takes the player through a pipe to the stage its table row names: enter animation, fade, stage
// change, camera and music, hut, exit animation, then arrival scenes. The steps build on one
// another, since the exit pipe can only be found once the new stage and the hut's additions are in
// place.
void WarpThroughPipe(int pipe) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    if (!ValidObject(pipe)) return;
    if (!PlayPipeEnterAnimation(pipe, Object(pipe).param)) return;
    // No background: the last pipe frame stays under the fade, which
    // darkens it a little more each frame.
    const bool open = RunTimedLoop(PIPE_FADE_FRAMES, [&](int k) {
        DrawFieldScene({LAYER_STAGE_OBJECTS, LAYER_FIELD_ENEMIES, LAYER_NPCS, LAYER_OWN, LAYER_WATER, LAYER_DARKNESS,
                        LAYER_VILLAGE_FOREGROUND},
                       [&] { DrawBlackOver(FADE_STEP * k); });
    });
    if (!open) return;

    // A pipe the table does not list keeps the area and lets the player out
    // where he went in.
    static const PipeRoute STAY{0, 0, 0, AnyPipe(), 0, SAME, SAME, UNCHANGED, {}, {}, QUIET};
    // Looked up while world and area still name the stage being left; both are overwritten further
    // down.
    const PipeRoute* found = FindPipeRoute(w.world, w.area, pipe);
    const PipeRoute& route = found ? *found : STAY;
    const int fromWorld = w.world, fromArea = w.area;
    const int oldCameraX = w.cameraX, oldCameraY = w.cameraY;

    // The 0 that STAY holds as its world is a real world number, so a pipe without a row has to
    // take the current world here instead.
    int toWorld = found ? route.toWorld : fromWorld;
    int toArea = route.toArea == SAME ? fromArea : route.toArea;
    switch (route.extra) {
        case Extra::ENTER_DUNGEON: ResetForDungeon(); break;
        // The table row covers many floors and says SAME, so the next floor is worked out from the
        // present one: area 7 leads to area 8.
        case Extra::NEXT_FLOOR: toArea = fromArea + 1; break;
        case Extra::LEAVE_DUNGEON:
            // Everything of the dungeon run is lost: the game returns as
            // its save file holds it (read once: StartGame has read it
            // already when the game was continued from the file select).
            w.StartGame();
            // The flag keeps the file from being read a second time when StartGame has already
            // done so. Whatever place the loaded save holds is then overwritten by the route's
            // world and area below.
            if (!w.continueFromSave) LoadSaveFile();
            break;
        default: break;
    }
    w.world = static_cast<int16_t>(toWorld);
    w.area = static_cast<int16_t>(toArea);
    // Comes after the dungeon reset and the save reading, so the stage is loaded with the state
    // that these leave behind.
    ReloadStage(w.world != fromWorld || route.extra == Extra::LEAVE_DUNGEON);

    if (route.setsCamera) PlaceCamera(route.cameraX, route.cameraY, oldCameraX, oldCameraY, p.y);
    if (route.music) PlayAreaMusic();
    // Must stand between the reload, which clears the objects, and the search for the exit pipe,
    // because the hut rows let the player out of pipes 6 and 7, which this call adds.
    if (route.extra == Extra::HUT && !SetUpVillageHut()) FollowCamera();

    // SAME turns into the number of the pipe entered. It is used in rows that keep the area, where
    // that number still names the same pipe after the reload.
    const int exitPipe = ExitPipeIn(route.exitPipe == SAME ? pipe : route.exitPipe);
    if (exitPipe >= 0) {
        if (!PlayPipeExitAnimation(exitPipe, Object(exitPipe).param)) return;
    } else {
        // Without a pipe to come out of, the player keeps his old coordinates, pulled inside the
        // new stage: x 1500 becomes 999 in a stage 1000 wide. The inner max keeps the upper bound
        // from dropping below 0, since std::clamp requires its bounds in order.
        p.x = std::clamp(p.x, 0.0, static_cast<double>(std::max(0, w.stageWidth - 1)));
        p.y = std::clamp(p.y, 0.0, static_cast<double>(std::max(0, w.stageHeight - 1)));
        FollowCamera();
    }

    // Reached only when the player has come out and the game goes on, so a scene starts with the
    // new stage in place and the party standing in it.
    for (const PipeArrival& arrival : PIPE_ARRIVALS)
        if (w.IsAt(arrival.place) && GateOpen(arrival.scene) && (!arrival.needsWater || w.waterRaised))
            Play(arrival.scene);
    // Called whether or not a scene has played, as the animations alone have held the player's
    // control for many frames.
    TakeInputAfterScreen();
}

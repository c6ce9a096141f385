/*
 * Writes down the expected result of crossing between areas as two constant tables, one for stage
 * edges and one for pipes. Small constexpr helpers build the nested Place, Scene and PipeSet
 * values, so that a row stays on one line and reads like the column list above its table. The rows
 * are filled by position, so the helpers and the columns must follow the field order of the
 * structs in the header. Exits() and Pipes() hand out the tables in written order, and that order
 * carries meaning: for a crossing that two rows could take, the earlier one counts.
 */
#include "harness/connections.h"

namespace connections {
namespace {

// These fill the `right` column of an Exit. A passage walked both ways needs two rows: {0, 0, R,
// ...} leads to area 1, and {0, 1, L, ...} leads back to area 0. The column is a plain bool, so
// MUSIC or QUIET put here by mistake would still compile.
constexpr bool R = true, L = false;
// QUIET says only that the crossing starts no area music, not that the new area is silent. Going
// left from area 1 of world 2 to area 8 of world 0 is MUSIC, while going right to area 2 of the
// same world is QUIET.
constexpr bool MUSIC = true, QUIET = false;

// A fixed coordinate that does not depend on the stage sizes or on where the player stood. The
// places At(215), At(0), At(0) in the first row mean entry at y 215 with the camera at the stage's
// top left corner.
constexpr Place At(int v) { return {Place::AT, v}; }
// The result depends on the column it stands in, so it carries no number of its own. In a new
// stage of 2400 x 480 it means 1760 as camera x (2400 - 640) and 0 as camera y (480 - 480).
constexpr Place Far() { return {Place::FAR}; }
// `d` is given as a positive distance, because it is subtracted from the new stage's height.
// FromBottom(198) in a stage 480 high is an entry y of 282.
constexpr Place FromBottom(int d) { return {Place::FROM_BOTTOM, d}; }
// The offset is added to the old value of the same coordinate, and without an argument the value
// carries over as it was. Offsets of a two-way passage should cancel out: from area 5 to area 6 of
// world 1 the entry is Kept(-120) and the way back is Kept(120), so y 600 becomes 480 and then 600
// again.
constexpr Place Kept(int d = 0) { return {Place::KEPT, d}; }
// Unlike Kept, this starts from the player's y even when it fills a camera column. Leaving area 4
// of world 2 to the right at y 354 with OldY(-240) gives camera y 114, the same number the row
// back from area 5 writes as At(114).
constexpr Place OldY(int d) { return {Place::OLD_Y, d}; }
// The arguments come in the order object, offset, but Place stores the offset first, so they
// change places here. The column picks the axis: as camera x, Object(2, -320) with object 2 at x
// 1000 gives 680, which puts the object in the middle of a view 640 wide.
constexpr Place Object(int object, int d) { return {Place::OBJECT, d, object}; }
// Not the same as At(0): this expects whatever camera position the stage load produced, and the
// stored value of 0 must not be read as a coordinate.
constexpr Place Unchanged() { return {Place::UNCHANGED}; }

// A scene is absent when its name is null, so a reader has to test the name before treating it as
// a string.
constexpr Scene None() { return {}; }
// `story` and `side` are the progress values to set so that the gate is just open. Most rows need
// the story value alone, while PlayFirstGhostAmbushEvent has story 0 and side 50 because its gate
// counts side progress. The names are string literals, so the stored pointers stay valid for the
// whole run.
constexpr Scene After(const char* name, int story, int side = 0) { return {name, false, story, side, false}; }
// Sets `beforeWalkIn`, so the scene is expected ahead of the player's walk into the new area.
// There is no side argument: the fourth value is a fixed 0, and a scene gated by side progress
// would need another helper.
constexpr Scene Before(const char* name, int story) { return {name, true, story, 0, false}; }
// Differs from After only in the last flag, which tells the test to expect the area's field
// enemies gone once the scene is over. The row from area 5 to area 7 of world 0 uses it.
constexpr Scene AfterTakingEnemies(const char* name, int story) { return {name, false, story, 0, true}; }

using W = When;

// (world, area, edge, condition) -> (world, area), entry y, camera (x, y),
// music, scene.
const Exit EXITS[] = {
    {0, 0, R, W::ALWAYS, 0, 0, 0, 1, At(215), At(0), At(0), QUIET, None()},
    {0, 1, L, W::ALWAYS, 0, 0, 0, 0, At(303), At(0), At(0), QUIET, None()},
    {0, 1, R, W::ALWAYS, 0, 0, 0, 2, At(370), At(0), At(0), QUIET, None()},
    {0, 2, L, W::ALWAYS, 0, 0, 0, 1, At(296), Far(), Far(), QUIET, None()},
    {0, 2, R, W::ALWAYS, 0, 0, 0, 3, FromBottom(198), At(0), Far(), QUIET, None()},
    {0, 3, L, W::BOTTOM, 0, 0, 0, 2, At(366), Far(), Far(), QUIET, None()},
    {0, 3, R, W::CAMERA_AT_MOST, 0, 0, 0, 4, At(465), At(0), Far(), QUIET, None()},
    {0, 4, L, W::ALWAYS, 0, 0, 0, 3, At(72), Far(), At(0), QUIET, None()},
    {0, 4, R, W::ALWAYS, 0, 0, 0, 5, At(457), At(0), Far(), QUIET, None()},
    {0, 5, L, W::ALWAYS, 0, 0, 0, 4, At(470), Far(), Far(), QUIET, None()},
    {0, 5, R, W::ALWAYS, 0, 0, 0, 7, At(774), At(0), Far(), QUIET, AfterTakingEnemies("PlayKedamaKingEvent", 1)},
    {0, 7, L, W::ALWAYS, 0, 0, 0, 5, At(415), Far(), Far(), QUIET, None()},

    // Ghost wins count in sideProgress below the dojo's fifties.
    {1, 1, R, W::BOTTOM, 0, 0, 1, 2, At(353), At(0), Far(), QUIET, After("PlayFirstGhostAmbushEvent", 0, 50)},
    {1, 2, L, W::ALWAYS, 0, 0, 1, 1, At(673), Far(), Far(), QUIET, None()},
    {1, 5, L, W::BOTTOM, 0, 0, 1, 6, Kept(-120), Far(), Far(), QUIET, None()},
    {1, 5, R, W::BOTTOM, 0, 0, 1, 8, Kept(), At(0), Far(), QUIET, None()},
    {1, 6, L, W::BOTTOM, 0, 0, 1, 7, Kept(), Far(), Far(), QUIET, None()},
    {1, 6, R, W::BOTTOM, 0, 0, 1, 5, Kept(120), At(0), Far(), QUIET, None()},
    {1, 7, R, W::BOTTOM, 0, 0, 1, 6, Kept(-2), At(0), Far(), QUIET, None()},
    {1, 8, L, W::BOTTOM, 0, 0, 1, 5, Kept(), Far(), Far(), QUIET, None()},
    {1, 8, R, W::BOTTOM, 0, 0, 1, 9, At(218), At(0), Far(), QUIET, None()},
    {1, 9, L, W::BOTTOM, 0, 0, 1, 8, At(516), Far(), Far(), QUIET, None()},
    {1, 12, R, W::BOTTOM, 0, 0, 1, 13, Kept(), At(0), Far(), QUIET, After("PlaySecondGhostAmbushEvent", 0, 51)},
    {1, 13, L, W::BOTTOM, 0, 0, 1, 12, Kept(), Far(), Far(), QUIET, None()},

    {2, 1, L, W::ALWAYS, 0, 0, 0, 8, At(373), Far(), Far(), MUSIC, None()},
    {2, 1, R, W::ALWAYS, 0, 0, 2, 2, At(639), At(0), Far(), QUIET, None()},
    {2, 2, L, W::ALWAYS, 0, 0, 2, 1, At(238), Far(), Far(), QUIET, None()},
    {2, 2, R, W::ALWAYS, 0, 0, 2, 3, At(457), At(0), Far(), MUSIC, After("PlayPartnerJoinsEventLorrim", 4)},
    {2, 3, L, W::BOTTOM, 0, 0, 2, 2, At(505), Far(), Far(), MUSIC, None()},
    {2, 3, R, W::BOTTOM, 0, 0, 2, 4, At(2834), At(0), Far(), QUIET, None()},
    {2, 4, L, W::BOTTOM, 0, 0, 2, 3, At(512), Far(), Far(), QUIET, None()},
    {2, 4, R, W::CAMERA_AT_MOST, 120, 0, 2, 5, At(354), At(0), OldY(-240), QUIET, None()},
    {2, 5, L, W::CAMERA_AT_MOST, 120, 0, 2, 4, At(354), Far(), At(114), QUIET, None()},
    {2, 5, R, W::CAMERA_AT_MOST, 120, 0, 2, 6, Kept(), At(0), Kept(), QUIET, None()},
    {2, 5, R, W::CAMERA_IS, 1300, 0, 2, 6, Kept(), At(0), Kept(), QUIET, None()},
    {2, 5, R, W::BOTTOM, 0, 0, 2, 6, Kept(), At(0), Kept(), QUIET, None()},
    {2, 6, L, W::CAMERA_AT_MOST, 120, 0, 2, 5, Kept(), Far(), Kept(), QUIET, None()},
    {2, 6, L, W::CAMERA_IS, 1300, 0, 2, 5, Kept(), Far(), Kept(), QUIET, None()},
    {2, 6, L, W::BOTTOM, 0, 0, 2, 5, Kept(), Far(), Kept(), QUIET, None()},
    {2, 6, R, W::ALWAYS, 0, 0, 2, 7, At(336), At(0), At(0), QUIET, After("RunScriptedFieldSequence", 6)},
    {2, 7, L, W::ALWAYS, 0, 0, 2, 6, At(2833), Far(), Far(), QUIET, None()},
    {2, 7, R, W::ALWAYS, 0, 0, 2, 8, At(336), At(0), At(0), QUIET, Before("PlayBrisaEvent", 7)},
    {2, 8, L, W::ALWAYS, 0, 0, 2, 7, Kept(), Far(), Kept(), QUIET, None()},

    {3, 1, L, W::CAMERA_AT_MOST, 0, 0, 0, 8, At(373), Far(), Far(), MUSIC, None()},
    {3, 1, R, W::CAMERA_ABOVE, 50, 0, 3, 1, At(149), At(0), At(0), QUIET, None()},
    {3, 1, R, W::CAMERA_AT_MOST, 50, 0, 3, 2, At(239), At(0), At(0), QUIET, None()},
    {3, 2, L, W::CAMERA_AT_MOST_NOT_BOTTOM, 50, 0, 3, 1, At(239), Far(), Kept(), QUIET, None()},
    {3, 2, L, W::BOTTOM, 0, 0, 3, 3, At(385), Far(), At(0), QUIET, None()},
    {3, 2, R, W::CAMERA_BETWEEN, 20, 341, 3, 4, At(1893), At(0), Far(), QUIET, None()},
    {3, 2, R, W::CAMERA_AT_LEAST, 341, 0, 3, 1, At(149), At(0), At(0), QUIET, None()},
    {3, 2, R, W::CAMERA_AT_MOST, 20, 0, 3, 2, At(239), At(0), At(0), QUIET, None()},
    {3, 3, R, W::PLAYER_Y_AT_LEAST, 360, 0, 3, 2, At(915), At(0), Far(), QUIET, None()},
    {3, 4, L, W::BOTTOM, 0, 0, 3, 2, At(577), Far(), At(337), QUIET, None()},
    {3, 4, R, W::BOTTOM, 0, 0, 3, 5, At(385), At(0), Far(), QUIET, After("PlayPartnerJoinsEventPilka", 10)},
    {3, 5, L, W::CAMERA_AT_MOST, 120, 0, 3, 4, At(1893), Far(), Far(), QUIET, None()},
    {3, 5, R, W::ALWAYS, 0, 0, 3, 6, At(302), At(0), Far(), MUSIC, None()},
    {3, 6, L, W::ALWAYS, 0, 0, 3, 5, At(298), Far(), Far(), MUSIC, None()},
    {3, 6, R, W::ALWAYS, 0, 0, 3, 7, At(352), At(0), Far(), QUIET, None()},
    {3, 7, L, W::ALWAYS, 0, 0, 3, 6, At(351), Far(), Far(), QUIET, After("PlayPartnerJoinsEventGrenn", 13)},
    {3, 7, R, W::ALWAYS, 0, 0, 3, 9, At(355), At(0), Far(), QUIET, None()},
    {3, 9, L, W::ALWAYS, 0, 0, 3, 7, At(352), Far(), Far(), QUIET, None()},
    {3, 9, R, W::ALWAYS, 0, 0, 3, 10, Kept(), At(0), Far(), QUIET, None()},
    {3, 10, L, W::ALWAYS, 0, 0, 3, 9, Kept(), Far(), Far(), QUIET, None()},
    // The rematch of story 15 is the row's second scene.
    {3, 10, R, W::ALWAYS, 0, 0, 3, 11, At(352), At(0), Far(), QUIET, Before("PlayWennaChallengeEvent", 12)},
    {3, 11, L, W::ALWAYS, 0, 0, 3, 10, At(295), Far(), Far(), QUIET, None()},
    {3, 12, R, W::ALWAYS, 0, 0, 3, 13, Kept(), At(0), Far(), QUIET, None()},
    {3, 13, L, W::ALWAYS, 0, 0, 3, 12, Kept(), Far(), Far(), QUIET, None()},
    {3, 13, R, W::ALWAYS, 0, 0, 3, 14, Kept(), At(0), Far(), QUIET, None()},
    {3, 14, L, W::ALWAYS, 0, 0, 3, 13, Kept(), Far(), Far(), QUIET, None()},
    {3, 14, R, W::ALWAYS, 0, 0, 3, 15, Kept(), At(0), Far(), QUIET, Before("PlayPausaRemedyEvent", 14)},
    {3, 15, L, W::ALWAYS, 0, 0, 3, 14, Kept(), Far(), Far(), QUIET, None()},

    {4, 1, L, W::ALWAYS, 0, 0, 0, 8, At(373), Far(), Far(), MUSIC, None()},
    {4, 12, R, W::ALWAYS, 0, 0, 4, 13, At(351), At(0), At(0), QUIET, Before("PlayOlmoRampageEvent", 21)},
    {4, 13, L, W::ALWAYS, 0, 0, 4, 12, At(351), At(0), At(0), QUIET, None()},

    {5, 1, L, W::CAMERA_AT_MOST, 0, 0, 0, 8, At(373), Far(), Far(), MUSIC, None()},
    {5, 1, R, W::ALWAYS, 0, 0, 5, 2, At(260), At(0), At(0), QUIET, After("PlaySorrelGlimpseEvent", 24)},
    {5, 2, L, W::BOTTOM, 0, 0, 5, 1, At(367), Far(), Far(), QUIET, None()},
    {5, 4, R, W::ALWAYS, 0, 0, 5, 5, At(301), At(0), Far(), QUIET, Before("PlayPartnerJoinsEventSorrel", 25)},
    {5, 5, L, W::BOTTOM, 0, 0, 5, 4, At(76), Far(), Far(), QUIET, None()},
    {5, 6, R, W::ALWAYS, 0, 0, 5, 7, At(1020), At(0), Far(), QUIET, None()},
    {5, 7, L, W::BOTTOM, 0, 0, 5, 6, At(352), Far(), Far(), QUIET, None()},
    {5, 7, R, W::ALWAYS, 0, 0, 5, 8, At(301), At(0), Far(), QUIET, Before("PlayOrrunSistersEvent", 26)},
    {5, 8, L, W::CAMERA_AT_MOST, 0, 0, 5, 7, Kept(), Far(), Far(), QUIET, None()},
    {5, 9, R, W::ALWAYS, 0, 0, 5, 12, At(641), At(0), Far(), QUIET, None()},
    {5, 12, L, W::BOTTOM, 0, 0, 5, 9, At(652), Far(), At(412), QUIET, None()},
    {5, 12, R, W::ALWAYS, 0, 0, 5, 14, At(89), At(0), At(0), QUIET, None()},
    {5, 14, L, W::CAMERA_AT_MOST, 0, 0, 5, 12, At(89), Far(), At(0), QUIET, None()},
    {5, 14, R, W::ALWAYS, 0, 0, 5, 15, At(300), At(0), At(0), QUIET, Before("PlayLupineFinaleEvent", 27)},
    {5, 15, L, W::CAMERA_AT_MOST, 0, 0, 5, 14, At(390), Far(), At(0), QUIET, None()},
};

// The defaults of PipeSet already mean every pipe, and `n` and `m` play no part for this kind.
constexpr PipeSet Any() { return {}; }
// `m` keeps its default of -1, which is no pipe index, so a test of "n or m" matches the one pipe
// and nothing else.
constexpr PipeSet One(int n) { return {PipeSet::ONE_OF, n}; }
// For two pipes that share a destination. In area 10 of world 1, pipes 0 and 1 both lead to pipe 0
// of area 9, but the way back from there comes out at pipe 0 only.
constexpr PipeSet Two(int n, int m) { return {PipeSet::ONE_OF, n, m}; }
// Open at the top, so it needs no count of the area's pipes. In area 10 of world 4 the rows above
// it take pipes 0 to 4, and From(5) takes 5 and up.
constexpr PipeSet From(int n) { return {PipeSet::FROM, n}; }
// Its meaning depends on the rows above it. In area 8 of world 0, One(0), One(6) and One(7) come
// first, which leaves pipes 1 to 5 and 8 upwards. A new One row for an area must therefore go
// above the area's Other row, or it would not be reached.
constexpr PipeSet Other() { return {PipeSet::OTHER}; }

// Stands in the exit pipe column for a pipe that leads back out of itself: entering pipe 4 of area
// 3 in world 4 ends at pipe 4 of the same area.
constexpr int SAME = SAME_PIPE;
// The world number of the dungeon rows, whose areas are the floors. The 0 in the destination area
// of the row for floors 1 to 99 is only a filler, since NEXT_FLOOR makes the target the floor left
// plus one: 37 leads to 38, and 99 to 100, which has a row of its own.
constexpr int DUNGEON = 10;
using X = Pipe::Extra;
// The pipe rows use it for both camera columns or for neither, so a reader may test either one.
constexpr Place U = Unchanged();   // a row that sets no camera: U, U

// (world, areas, pipe) -> (world, area, exit pipe), camera (x, y), music,
// what else the warp does.
const Pipe PIPES[] = {
    {0, 5, 5, Any(), 0, 6, 0, At(0), At(0), MUSIC},
    {0, 6, 6, Any(), 0, 5, 5, At(1130), Far(), MUSIC},
    {0, 7, 7, Any(), 0, 8, 0, At(0), At(0), MUSIC},
    {0, 8, 8, One(0), 0, 7, 0, Far(), Far(), MUSIC},
    {0, 8, 8, One(6), 1, 1, 1, At(0), At(0), MUSIC},
    {0, 8, 8, One(7), 0, 9, 0, At(0), At(0), MUSIC},
    {0, 8, 8, Other(), 0, 8, SAME, U, U, MUSIC},
    {0, 9, 9, Any(), 0, 8, 7, At(1772), At(0), MUSIC, X::HUT},

    {1, 1, 1, Any(), 0, 8, 6, At(1772), At(0), MUSIC, X::HUT},
    {1, 2, 2, Any(), 1, 3, 0, U, U, QUIET},
    {1, 3, 3, One(0), 1, 2, 0, U, U, QUIET},
    {1, 3, 3, One(1), 1, 4, 0, U, U, QUIET},
    {1, 3, 3, One(2), 1, 5, 0, U, U, QUIET},
    {1, 3, 3, Other(), 1, 3, SAME, U, U, QUIET},
    {1, 4, 4, Any(), 1, 3, 1, U, U, QUIET},
    {1, 5, 5, Any(), 1, 3, 2, U, U, QUIET},
    {1, 9, 9, Any(), 1, 10, 0, U, U, QUIET},
    {1, 10, 10, Two(0, 1), 1, 9, 0, U, U, QUIET},
    {1, 10, 10, One(2), 1, 12, 0, U, U, QUIET},
    {1, 10, 10, One(3), 1, 11, 0, U, U, QUIET},
    {1, 11, 11, One(0), 1, 10, 3, U, U, QUIET},
    {1, 11, 11, One(1), DUNGEON, 1, 0, U, U, QUIET, X::ENTER_DUNGEON},
    {1, 11, 11, Other(), 1, 11, SAME, U, U, QUIET},
    {1, 12, 12, Any(), 1, 10, 2, U, U, QUIET},

    {3, 7, 7, Any(), 3, 8, 0, At(0), Object(0, -240), QUIET},
    {3, 8, 8, Any(), 3, 7, 2, Object(2, -320), At(0), QUIET},

    {4, 1, 1, Any(), 4, 2, 0, At(0), At(0), MUSIC},
    {4, 2, 2, One(0), 4, 1, 0, Far(), At(0), MUSIC},
    {4, 2, 2, One(6), 4, 3, 0, At(0), At(0), QUIET},
    {4, 2, 2, Other(), 4, 2, 6, At(0), At(0), QUIET},
    {4, 3, 3, One(0), 4, 2, 6, At(0), At(0), QUIET},
    {4, 3, 3, One(1), 4, 5, 0, U, U, QUIET},
    {4, 3, 3, One(2), 4, 4, 0, U, U, QUIET},
    {4, 3, 3, Other(), 4, 3, SAME, At(0), At(0), QUIET},
    {4, 4, 4, Any(), 4, 3, 2, At(0), At(0), QUIET},
    {4, 5, 5, One(0), 4, 3, 1, At(0), At(0), QUIET},
    {4, 5, 5, One(1), 4, 6, 0, U, U, QUIET},
    {4, 5, 5, Other(), 4, 5, SAME, U, U, QUIET},
    {4, 6, 6, One(0), 4, 5, 1, U, U, QUIET},
    {4, 6, 6, One(1), 4, 7, 1, U, U, QUIET},
    {4, 6, 6, Other(), 4, 6, SAME, U, U, QUIET},
    {4, 7, 7, One(1), 4, 6, 1, U, U, QUIET},
    {4, 7, 7, One(5), 4, 9, 1, U, U, QUIET},
    {4, 7, 7, One(6), 4, 8, 0, U, U, QUIET},
    {4, 7, 7, One(8), 4, 9, 0, U, U, QUIET},
    {4, 7, 7, Other(), 4, 7, SAME, U, U, QUIET},
    {4, 8, 8, Two(0, 1), 4, 7, 6, U, U, QUIET},
    {4, 8, 8, Other(), 4, 8, SAME, U, U, QUIET},
    {4, 9, 9, One(0), 4, 7, 8, U, U, QUIET},
    {4, 9, 9, One(1), 4, 7, 5, U, U, QUIET},
    {4, 9, 9, One(2), 4, 10, 0, U, U, QUIET},
    {4, 9, 9, Other(), 4, 9, SAME, U, U, QUIET},
    {4, 10, 10, Two(0, 3), 4, 9, 2, U, U, QUIET},
    {4, 10, 10, One(1), 4, 11, 0, U, U, QUIET},
    {4, 10, 10, One(2), 4, 12, 2, U, U, QUIET},
    {4, 10, 10, One(4), 4, 9, 2, U, U, QUIET},
    {4, 10, 10, From(5), 4, 10, SAME, U, U, QUIET},
    {4, 11, 11, Any(), 4, 10, 1, U, U, QUIET},
    {4, 12, 12, Any(), 4, 9, 2, U, U, QUIET},

    {5, 2, 2, One(4), 5, 3, 0, U, U, QUIET},
    {5, 2, 2, One(5), 5, 4, 0, U, U, QUIET},
    {5, 2, 2, One(6), 5, 6, 2, U, U, QUIET},
    {5, 2, 2, Other(), 5, 2, SAME, U, U, QUIET},
    {5, 3, 3, Any(), 5, 2, 4, U, U, QUIET},
    {5, 4, 4, One(0), 5, 2, 5, U, U, QUIET},
    {5, 4, 4, One(1), 5, 9, 0, U, U, QUIET},
    {5, 4, 4, Other(), 5, 4, SAME, U, U, QUIET},
    {5, 6, 6, Any(), 5, 2, 6, U, U, QUIET},
    {5, 9, 9, One(0), 5, 4, 1, U, U, QUIET},
    {5, 9, 9, One(1), 5, 10, 0, U, U, QUIET},
    {5, 9, 9, One(5), 5, 11, 0, U, U, QUIET},
    {5, 9, 9, Other(), 5, 9, SAME, U, U, QUIET},
    {5, 10, 10, One(0), 5, 9, 1, U, U, QUIET},
    {5, 10, 10, Other(), 5, 10, SAME, U, U, QUIET},
    {5, 11, 11, Any(), 5, 9, 5, U, U, QUIET},
    {5, 12, 12, One(0), 5, 13, 0, U, U, QUIET},
    {5, 12, 12, One(1), 5, 9, 0, U, U, QUIET},
    {5, 12, 12, Other(), 5, 12, SAME, U, U, QUIET},
    {5, 13, 13, Any(), 5, 12, 0, U, U, QUIET},

    {6, 1, 1, Any(), 6, 2, 0, At(0), At(0), MUSIC},
    {6, 2, 2, One(0), 6, 1, 0, Far(), At(0), MUSIC},
    {6, 2, 2, One(1), 6, 3, 0, U, U, QUIET},
    {6, 2, 2, Other(), 6, 2, SAME, At(0), At(0), QUIET},
    {6, 3, 3, Any(), 6, 2, 1, At(0), At(0), QUIET},
    {6, 4, 4, One(0), 6, 2, 5, At(0), At(0), QUIET},
    {6, 4, 4, One(1), 6, 9, 0, U, U, QUIET},
    {6, 4, 4, Other(), 6, 4, SAME, U, U, QUIET},
    {6, 6, 6, Any(), 6, 2, 6, At(0), At(0), QUIET},
    {6, 9, 9, One(0), 6, 4, 1, U, U, QUIET},
    {6, 9, 9, One(1), 6, 10, 0, U, U, QUIET},
    {6, 9, 9, One(5), 6, 11, 0, U, U, QUIET},
    {6, 9, 9, Other(), 6, 9, SAME, U, U, QUIET},
    {6, 10, 10, One(0), 6, 9, 1, U, U, QUIET},
    {6, 10, 10, Other(), 6, 10, SAME, U, U, QUIET},
    {6, 11, 11, Any(), 6, 9, 5, U, U, QUIET},
    {6, 12, 12, One(0), 6, 13, 0, U, U, QUIET},
    {6, 12, 12, One(1), 6, 9, 0, U, U, QUIET},
    {6, 12, 12, Other(), 6, 12, SAME, U, U, QUIET},
    {6, 13, 13, Any(), 6, 12, 0, U, U, QUIET},

    // Every floor's pipe leads one floor deeper; floor 100's ends the run
    // and the saved game returns.
    {DUNGEON, 1, 99, Any(), DUNGEON, 0, 0, U, U, QUIET, X::NEXT_FLOOR},
    {DUNGEON, 100, 100, Any(), 1, 11, 1, U, U, QUIET, X::LEAVE_DUNGEON},
};

}  // namespace

// The span takes its length from the array, so a new row needs no count changed. It is a view of
// static data and stays valid for the whole run.
std::span<const Exit> Exits() { return EXITS; }
// One row can cover a range of areas, as the one for floors 1 to 99 does, so a test that needs
// each area has to step from `firstArea` to `lastArea`.
std::span<const Pipe> Pipes() { return PIPES; }

}  // namespace connections

/*
 * Offers the regions the story has opened as a list and carries the party to the chosen one.
 * RunTravelMenu drives it in a fixed order: the list loop, the walk off to the right during the
 * fade-out, the change of room, the walk in during the fade-in, then a first-visit scene if one is
 * due. The cursor is an index into TRAVEL_DESTINATIONS from start to finish, so list, chapter logo
 * and target region all depend on the order of that table. Cancelling or closing the window leaves
 * before the world or area is touched.
 */
#include "exploration/travel_menu.h"

#include <algorithm>
#include <utility>

#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_ladder.h"
#include "events/story_progress.h"
#include "exploration/exploration.h"
#include "field/collision.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_driver.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// Turns the function's own name into the string handed to the arrival observer, so name and
// pointer cannot drift apart.
#define ARRIVAL(rung, f) TravelArrival{rung, #f, &f}
constexpr TravelArrival NO_ARRIVAL{};

// Row r leads to world r + 2, area 1.  The first arrivals underground and
// in the fields start a scene; the chapter cards come before the load.
const TravelDestination TRAVEL_DESTINATIONS[TRAVEL_DESTINATION_COUNT] = {
    // label, listed from, region, entry (x, y), camera (x, y), arrival
    {"ネムラの森方面", STORY_NEW_GAME, {WORLD_FOREST, 1}, 0, 319, 0, 0, NO_ARRIVAL},
    {"ハクセン館方面", STORY_DOCTOR_VISIT_DECIDED, {WORLD_BAMBOO, 1}, 0, 149, 0, 0, NO_ARRIVAL},
    {"地底方面", STORY_WENNA_BEATEN, {WORLD_UNDERGROUND, 1}, 0, 354, 0, 0,
     ARRIVAL(STORY_DAKKA_JOINED, PlayPartnerJoinsEventDakka)},
    {"カルミナ畑方面", STORY_FOG_ARRIVED, {WORLD_FLOWER_FIELD, 1}, 0, 354, 0, 0,
     ARRIVAL(STORY_SUNFLOWER_FIELD_REACHED, PlaySunflowerFieldArrivalEvent)},
};
#undef ARRIVAL

// The cursor and the labels share ROW_PITCH, so they stay aligned: on row 2 the cursor is drawn at
// y 75 + 48 = 123 and the label at 82 + 48 = 130.
constexpr int WINDOW_X = 20, WINDOW_Y = 60;
constexpr int CURSOR_X = 20, CURSOR_Y = 75;
constexpr int LABEL_X = 60, LABEL_Y = 82;
constexpr int ROW_PITCH = 24;
constexpr double MAX_FALL = 32;
const char* const PROMPT = "行き先を選んでください。";

// May be empty, and calling an empty std::function throws, so RunTravelMenu tests it first.
std::function<void(const char*)> gArrivalObserver;

void DrawMenu(int window, int cursor, int rows) {
    const GameWorld& w = gWorld;
    FieldView& v = gView;
    // The player stands in the menu whatever his walk was.
    DrawFieldScene({LAYER_BACKGROUND, LAYER_NPCS, LAYER_FIELD_ENEMIES, LAYER_PARTNER, LAYER_OWN, LAYER_STAGE_OBJECTS,
                    LAYER_VILLAGE_FOREGROUND},
                   [&] { v.DrawPlayer(w.facing, 0, 0, 0, 0); });
    DrawImage(WINDOW_X, WINDOW_Y, window, 1);
    DrawImage(CURSOR_X, CURSOR_Y + ROW_PITCH * cursor, v.nextCursor, 1);
    const Color ink = MakeColor(32, 32, 32);
    DrawRectShape(20, 5, 620, 55, MakeColor(255, 255, 255), 1);
    DrawTextWithFont(40, 11, PROMPT, ink, v.listFont);
    for (int r = 0; r < rows; ++r)
        DrawTextWithFont(LABEL_X, LABEL_Y + ROW_PITCH * r, TRAVEL_DESTINATIONS[r].label, ink, v.listFont);
}

enum class MenuEnd : uint8_t { CHOSEN, CANCELLED, CLOSED };

// CLOSED is the starting value and stands unless A or B ends the loop. The row taken comes back
// through cursor.
MenuEnd ChooseDestination(int window, int rows, int& cursor) {
    GameWorld& w = gWorld;
    const uint32_t buttonA = static_cast<uint32_t>(gConfig.buttonA);
    const uint32_t buttonB = static_cast<uint32_t>(gConfig.buttonB);
    MenuEnd end = MenuEnd::CLOSED;
    uint32_t previous = w.prevPad;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        DrawMenu(window, cursor, rows);
        w.pad = in.pad;
        if (in.pressed & PAD_DOWN) {
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
            // Wraps past the last listed row: with 3 rows, 2 goes to 0; with a single row the
            // cursor stays at 0. Movement is handled before A, so A pressed in the same frame
            // takes the row just moved to.
            cursor = cursor + 1 >= rows ? 0 : cursor + 1;
        }
        if (in.pressed & PAD_UP) {
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
            cursor = cursor <= 0 ? rows - 1 : cursor - 1;
        }
        if (in.pressed & buttonA) {
            PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
            w.prevPad = ReadPadState(PAD_KEYBOARD_AND_PAD1);
            end = MenuEnd::CHOSEN;
            return LoopStep::Exit;
        }
        if (in.pressed & buttonB) {
            end = MenuEnd::CANCELLED;
            return LoopStep::Exit;
        }
        w.prevPad = w.pad;
        return LoopStep::Next;
    });
    return end;
}

// The party on its way, the stage foreground over it on the way out only.
void DrawWalk(bool withForeground) {
    DrawSceneFrame([&] {
        DrawFieldScene({LAYER_PARTNER, LAYER_PLAYER_OR_SWING, LAYER_FIELD_ENEMIES, LAYER_STAGE_OBJECTS,
                        LAYER_VILLAGE_FOREGROUND});
        if (withForeground) DrawFieldScene({LAYER_STAGE_FOREGROUND});
    });
}

// Off to the right into the black, still falling and landing as on the
// field.  False when the window was closed.
bool WalkOut() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    return RunScreenFade(Fade::OUT, [&](int) {
        w.facing = FACING_RIGHT;
        w.walkCounter += 1;
        p.x += TRAVEL_WALK_STEP;
        w.partnerX += TRAVEL_WALK_STEP;
        p.vy = std::min(p.vy + w.gravity, MAX_FALL);
        // The step to the right is already added to p.x above, so the collider gets no sideways
        // speed and resolves only the fall. Passing the step here as well would count it twice.
        double noSideways = 0;
        gCollider.MoveActorWithCollision(p.x, p.y, noSideways, p.vy, -1,
                                         FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]), w.airborne,
                                         COLLIDE_NORMAL, HANDLE_PLAYER);
        DrawWalk(true);
    });
}

// The old field images are released before ChangeRoom loads the new place.
void Travel(int row, const TravelDestination& to) {
    GameWorld& w = gWorld;
    w.world = to.place.world;
    w.area = to.place.area;
    ShowChapterLogo(row);
    ReleaseFieldImages();
    ChangeRoom(to.place, RoomReload::GRAPHICS_BANK);
}

// Runs after the room is loaded. Unlike WalkOut it applies neither gravity nor collision, so the
// entry y in the table must already be the height the player stands at.
void WalkIn(const TravelDestination& to) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    w.cameraX = to.cameraX;
    w.cameraY = to.cameraY;
    p.x = to.entryX;
    p.y = to.entryY;
    PlayAreaMusic();
    w.facing = FACING_RIGHT;
    w.partnerY = p.y;
    w.partnerX = p.x - TRAVEL_PARTNER_BEHIND;
    RunScreenFade(Fade::IN, [&](int) {
        w.walkCounter += 1;
        p.x += TRAVEL_WALK_STEP;
        w.partnerX += TRAVEL_WALK_STEP;
        DrawWalk(false);
    });
}

}  // namespace

int TravelRowsShown(int story) {
    // The first row is listed at any story value. Counting stops at the first row not yet reached,
    // so the listed rows are an unbroken run from row 0 and shownFrom has to rise down the table.
    int rows = 1;
    while (rows < TRAVEL_DESTINATION_COUNT && story >= TRAVEL_DESTINATIONS[rows].shownFrom) ++rows;
    return rows;
}

// The pointer refers to the static table, so it stays valid and the caller does not free it.
const TravelDestination* TravelDestinationAt(int row) {
    return row >= 0 && row < TRAVEL_DESTINATION_COUNT ? &TRAVEL_DESTINATIONS[row] : nullptr;
}

void SetTravelArrivalObserver(std::function<void(const char*)> observer) { gArrivalObserver = std::move(observer); }

void RunTravelMenu() {
    PlayerState& p = gPlayerState;
    const int rows = TravelRowsShown(gWorld.storyProgress);
    int cursor = 0;
    const int window = LoadGraphic("BattleWindow.png");

    const MenuEnd end = ChooseDestination(window, rows, cursor);
    if (end == MenuEnd::CANCELLED) {
        // A step back from the edge, so that the menu does not open again
        // on the next frame.
        p.x -= TRAVEL_CANCEL_STEP_BACK;
        PlaySoundHandle(gSoundBank.cancelSound, PLAY_BACKGROUND, 1);
        ReleaseHandle(window);
        TakeInputAfterScreen();   // the B that cancelled does not swing the hammer
        return;
    }
    const TravelDestination* to = TravelDestinationAt(cursor);
    // The order of the tests matters: WalkOut moves the party, so it runs only once a destination
    // is settled. If it reports a closed window, no room is changed.
    if (end == MenuEnd::CLOSED || !to || !WalkOut()) {
        ReleaseHandle(window);
        return;
    }

    Travel(cursor, *to);
    WalkIn(*to);
    const TravelArrival& arrival = to->arrival;
    // The scene is started by its rung; the play pointer only tells whether the destination has
    // one.
    if (arrival.play && StoryTriggerOpen(arrival.rung)) {
        if (gArrivalObserver) gArrivalObserver(arrival.name);
        PlayRungScene(arrival.rung);
    }
    TakeInputAfterScreen();
    ReleaseHandle(window);
}

// The three houses of the village square.  A house is no stage of its own:
// the party stays on the square's stage at the door, the house's picture is
// drawn instead of the square's background, the camera stands still on the
// room, and the square's villager gives way to the house's own.  Going in
// and out slide the room's picture over the square.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "events/story_events.h"
#include "events/story_ladder.h"
#include "events/story_progress.h"
#include "exploration/door_sequence.h"
#include "exploration/exploration.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "field/stage_exits.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int INN_DOOR = 2, SHOP_DOOR = 3, HUT_DOOR = 4;

// A villager of a house: where it stands from the room's camera x and the
// player's y, its pictures as "<name><n>.png" for each n, and the story
// value it appears from.
struct HouseVillager {
    int fromCameraX, belowPlayer;
    const char* name;
    std::vector<int> pictures;
    int16_t fromStory = STORY_NEW_GAME;
};

struct House {
    int door;
    uint8_t interior;
    // The room's camera x: `cameraX`, or for the hut its door's x - 320.
    bool cameraOnDoor;
    int cameraX;
    const char* pictures[3];   // room, moving back strip, front; the hut's comes with its fixtures
    std::vector<HouseVillager> villagers;
    int SoundBank::*music;     // played instead of the area music; nullptr keeps the area music
};

const std::vector<House>& Houses() {
    static const std::vector<House> houses = {
        {INN_DOOR, 1, false, 160, {"Drovo-House.png", nullptr, nullptr},
         {{320, 0, "Drovo-Default", {1}}}, &SoundBank::houseMusic},
        {SHOP_DOOR, 2, false, 1010, {"Zalka-House.png", "Zalka-HouseBack.png", "Zalka-HouseFront.png"},
         {{320, 0, "Zalka-Default", {1, 2, 3, 4, 4, 4, 4, 4, 3, 2}},
          {160, 3, "Brisa-Default", {1, 2, 3, 4, 3, 2}, STORY_BRISA_BEATEN}},
         &SoundBank::shopMusic},
        {HUT_DOOR, 3, true, 0, {nullptr, nullptr, nullptr}, {}, nullptr},
    };
    return houses;
}

const House* FindHouse(int door) {
    for (const House& house : Houses())
        if (house.door == door) return &house;
    return nullptr;
}

// The square's villager, back when the party comes out.
constexpr double OSKIE_X = 1000, OSKIE_Y = 343;
constexpr int OSKIE_PICTURES[] = {1, 2, 3, 4, 3, 2};

// The hut's pipes stay solid from this row down: they stand on the ground.
constexpr int HUT_GROUND_ROW = 419;

// The room slides in from the screen's right edge, the mirror of the way
// out, which starts at its left edge.  (Starting from the partner's stage
// x instead would show an empty screen for many frames at the doors far
// along the square, and the room popping in part-way at the near ones.)
constexpr int SLIDE_IN_FROM = SCREEN_WIDTH;
constexpr int SLIDE_FIRST_SPEED = 2;

const StageObject* DoorObject(int door) {
    const std::vector<StageObject>& objects = gWorld.stageObjects;
    return door >= 0 && static_cast<size_t>(door) < objects.size() ? &objects[static_cast<size_t>(door)] : nullptr;
}

// Going in, the door opens behind the player and shuts in front of him,
// the villagers over it; coming out, the door is in front of the party.
constexpr DoorLayer GOING_IN[] = {DOOR_LAYER_BACKGROUND, DOOR_LAYER_SMOOTH, DOOR_LAYER_OBJECTS_BUT_DOORS,
                                  DOOR_LAYER_DOOR,       DOOR_LAYER_NPCS,   DOOR_LAYER_PLAYER,
                                  DOOR_LAYER_VILLAGE_FOREGROUND};
constexpr DoorLayer SHUT_BEHIND[] = {DOOR_LAYER_BACKGROUND, DOOR_LAYER_SMOOTH, DOOR_LAYER_OBJECTS_BUT_DOORS,
                                     DOOR_LAYER_NPCS,       DOOR_LAYER_PLAYER, DOOR_LAYER_DOOR,
                                     DOOR_LAYER_NPCS,       DOOR_LAYER_VILLAGE_FOREGROUND};
constexpr DoorLayer COMING_OUT[] = {DOOR_LAYER_BACKGROUND, DOOR_LAYER_SMOOTH,  DOOR_LAYER_OBJECTS_BUT_DOORS,
                                    DOOR_LAYER_NPCS,       DOOR_LAYER_PARTNER, DOOR_LAYER_PLAYER,
                                    DOOR_LAYER_DOOR,       DOOR_LAYER_VILLAGE_FOREGROUND};

void AddVillager(double x, double y, const char* name, const int* pictures, size_t count) {
    FrameList frames;
    for (size_t i = 0; i < count; ++i) AppendGraphic(frames, name + std::to_string(pictures[i]) + ".png");
    gWorld.npcs.push_back(MakeVillager(x, y, FACING_RIGHT));
    gView.npcFrames.push_back(std::move(frames));
}

void ClearVillagers() {
    gWorld.npcs.clear();
    gView.npcFrames.clear();
}

void RemoveSunflowerLifts() {
    std::vector<StageObject>& objects = gWorld.stageObjects;
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const StageObject& o) { return o.type == OBJECT_SUNFLOWER_LIFT; }),
                  objects.end());
}

void ReplaceInteriorPictures(const char* const (&files)[3]) {
    for (int i = 0; i < 3; ++i) {
        ReleaseHandle(gView.interiorPictures[i]);
        gView.interiorPictures[i] = files[i] ? LoadGraphic(files[i]) : 0;
    }
}

// The camera, the room's pictures, the villagers, the hut's fixtures and
// the music of the house.
void SetUpHouse(const House& house) {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    ReplaceInteriorPictures(house.pictures);
    if (house.cameraOnDoor) {
        if (const StageObject* door = DoorObject(house.door)) w.cameraX = static_cast<int>(door->x - SCREEN_WIDTH / 2);
        SetUpVillageHut();
    } else {
        w.cameraX = house.cameraX;
    }
    for (const HouseVillager& v : house.villagers)
        if (w.storyProgress >= v.fromStory)
            AddVillager(w.cameraX + v.fromCameraX, p.y + v.belowPlayer, v.name, v.pictures.data(), v.pictures.size());
    if (house.music) {
        StopSoundHandle(gSoundBank.areaMusic);
        PlaySoundHandle(gSoundBank.*house.music, PLAY_LOOP, 1);
    }
}

int CaptureScreen() {
    const int capture = CreateBlankImage(SCREEN_WIDTH, SCREEN_HEIGHT);
    CaptureScreenToImage(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, capture);
    return capture;
}

// The room as the party stands in it, captured unseen.
int CaptureRoomWithParty() {
    const GameWorld& w = gWorld;
    ClearDrawTarget();
    DrawImage(0, 0, gView.interiorPictures[0], 1);
    gView.DrawPlayer(w.facing, 0, 0, 0, 0);
    gView.DrawPartner(PARTNER_POSE_IDLE, w.facing, 0, 0, 0, 0);
    gView.DrawNpcs();
    return CaptureScreen();
}

// The room, drawn over nothing, slides in from the right a pixel faster
// every frame, the room's objects over it; done when it would pass the
// left edge.
bool SlideRoomIn(int capture) {
    int x = SLIDE_IN_FROM, v = SLIDE_FIRST_SPEED;
    uint32_t previous = gWorld.pad;
    return RunFrameLoop(previous, [&](const FrameInput&) {
        ClearDrawTarget();
        x -= v;
        v += 1;
        DrawImage(x, 0, capture, 0);
        if (x < 0) return LoopStep::Exit;
        gView.DrawStageObjects();
        return LoopStep::Next;
    });
}

// The room slides off to the right over the square, a pixel faster every
// frame; done when it has left the screen.
bool SlideRoomOut(int capture) {
    int x = 0, v = SLIDE_FIRST_SPEED;
    uint32_t previous = gWorld.pad;
    return RunFrameLoop(previous, [&](const FrameInput&) {
        ClearDrawTarget();
        gView.DrawFieldBackground();
        gView.DrawStageObjects();
        gView.DrawNpcs();
        gView.DrawVillageForeground();
        x += v;
        v += 1;
        DrawImage(x, 0, capture, 0);
        return x > SCREEN_WIDTH ? LoopStep::Exit : LoopStep::Next;
    });
}

// The hut's signboard and pipes go, whatever was added after them; the
// pipes' cells are freed above the ground only.
void TakeDownHutFixtures() {
    GameWorld& w = gWorld;
    for (const StageObject& o : w.stageObjects) {
        if (!o.hutFixture || o.type != OBJECT_PIPE) continue;
        const int x = static_cast<int>(o.x), y = static_cast<int>(o.y);
        w.grid.Fill(x - o.halfWidth, y - o.halfHeight, x + o.halfWidth, std::min(y + o.halfHeight, HUT_GROUND_ROW), 0);
    }
    std::vector<StageObject>& objects = w.stageObjects;
    objects.erase(std::remove_if(objects.begin(), objects.end(), [](const StageObject& o) { return o.hutFixture; }),
                  objects.end());
}

}  // namespace

void EnterVillageHouse(int door) {
    GameWorld& w = gWorld;
    const House* house = FindHouse(door);
    if (!house || !DoorObject(door)) return;
    gPlayerState.vx = 0;

    // The partner is not seen from here on: it is inside with the player.
    const DoorScene in{door, GOING_IN};
    if (!SwingDoorOpen(in) || !WalkUpToDoor(in) || !SwingDoorShut({door, SHUT_BEHIND})) return;

    RemoveSunflowerLifts();
    ClearVillagers();
    SetUpHouse(*house);
    const int capture = CaptureRoomWithParty();
    SlideRoomIn(capture);
    ReleaseHandle(capture);
    w.houseInterior = house->interior;
}

void LeaveVillageHouse(int door) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const StageObject* doorObject = DoorObject(door);
    if (!doorObject) return;
    const double doorX = doorObject->x;
    p.vx = 0;
    p.x = doorX;
    w.houseInterior = 0;

    ClearDrawTarget();
    DrawImage(0, 0, gView.interiorPictures[0], 1);
    gView.DrawStageObjects();
    gView.DrawNpcs();
    const int capture = CaptureScreen();

    ClearVillagers();
    AddVillager(OSKIE_X, OSKIE_Y, "Oskie-Default", OSKIE_PICTURES, std::size(OSKIE_PICTURES));
    TakeDownHutFixtures();
    w.cameraX = static_cast<int>(doorX - SCREEN_WIDTH / 2);

    const bool open = SlideRoomOut(capture);
    ReleaseHandle(capture);
    // The square's music goes on from where the house's cut it off.
    if (const House* house = FindHouse(door); house && house->music) {
        StopSoundHandle(gSoundBank.*house->music);
        PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 0);
    }
    if (!open) return;

    const DoorScene out{door, COMING_OUT};
    if (!SwingDoorOpen(out) || !WalkOnTheSpot(out) || !SwingDoorShut(out)) return;
    if (StoryTriggerOpen(STORY_DOCTOR_VISIT_DECIDED)) PlayRungScene(STORY_DOCTOR_VISIT_DECIDED);
}

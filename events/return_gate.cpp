// The return item's warp: the party spins and vanishes where it stands, the
// screen fades to black, and it reappears spinning in mid-air over the
// village square with Oskie standing there.  Neither story counter moves.
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>

#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_data.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* WARP_SOUND = ".\\SE\\Paper.wav";
constexpr int STILL_FRAMES = 30;
constexpr int SPIN_FRAMES = 15;
constexpr int GONE_FRAMES = 30;
// The square's landing point, in mid-air: gravity brings the party down.
constexpr double LANDING_X = 400, LANDING_Y = 50;
constexpr double OSKIE_X = 1000, OSKIE_Y = 343;
constexpr const char* OSKIE_PICTURES[] = {"Oskie-Default1.png", "Oskie-Default2.png", "Oskie-Default3.png",
                                          "Oskie-Default4.png", "Oskie-Default3.png", "Oskie-Default2.png"};

// The turn argument of the spin: up to 10 and back, the step turning when
// the counter passes 9 or falls below 1.  Both spins share it.
struct Spin {
    int counter = 0;
    int step = 1;
    void Advance() {
        counter += step;
        if (counter > 9) step = -1;
        if (counter < 1) step = 1;
    }
};

// Every frame shows the villagers and the doors and pipes first; `rest`
// draws what the beat adds.
void DrawWarpFrame(const std::function<void()>& rest) {
    DrawSceneFrame([&] {
        gView.DrawNpcs();
        gView.DrawDoorsAndPipes(0);
        if (rest) rest();
    });
}

bool RunSpin(Spin& spin) {
    const GameWorld& w = gWorld;
    PlaySoundFile(WARP_SOUND);
    return RunTimedLoop(SPIN_FRAMES, [&](int) {
        DrawWarpFrame([&] {
            gView.DrawFieldEnemies();
            gView.DrawPartner(PARTNER_POSE_IDLE, w.facing, 0, 0, 0, static_cast<int16_t>(spin.counter));
            gView.DrawPlayer(w.facing, 0, 0, 0, static_cast<int16_t>(spin.counter));
        });
        spin.Advance();
    });
}

void PutOskieInTheSquare() {
    FrameList frames;
    for (const char* picture : OSKIE_PICTURES) AppendGraphic(frames, picture);
    gWorld.npcs.push_back(MakeVillager(OSKIE_X, OSKIE_Y, FACING_RIGHT));
    gView.npcFrames.push_back(std::move(frames));
}

}  // namespace

void PlayReturnGateEvent() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const auto enemiesOnly = [] { DrawWarpFrame([] { gView.DrawFieldEnemies(); }); };

    RunTimedLoop(STILL_FRAMES, [](int) {
        DrawWarpFrame([] {
            gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
            gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
            gView.DrawFieldEnemies();
        });
    });
    Spin spin;
    RunSpin(spin);
    RunTimedLoop(GONE_FRAMES, [&](int) { enemiesOnly(); });
    RunScreenFade(Fade::OUT, [&](int) { enemiesOnly(); });

    // The square comes back as its files hold it, with Oskie as its only
    // villager whatever the stage load placed.
    ChangeRoom(PLACE_VILLAGE_SQUARE, RoomReload::GRAPHICS_BANK, RoomVillagers::EMPTIED);
    PutOskieInTheSquare();
    p.x = LANDING_X;
    p.y = LANDING_Y;
    w.partnerX = LANDING_X;
    w.partnerY = LANDING_Y;
    PlayAreaMusic();
    w.cameraX = static_cast<int>(p.x - SCREEN_WIDTH / 2);
    w.cameraY = 0;

    RunScreenFade(Fade::IN, [&](int) { enemiesOnly(); });
    RunSpin(spin);
}

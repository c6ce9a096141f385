/*
 * Sets up a new game's party, then lets a test load stages, drop the player onto the floor and
 * script the pads. Load goes before StandAt, which needs the stage's collision and the player's
 * pictures. The world of the last load is remembered per fixture, so each test begins with a full
 * bank load.
 */
#include "harness/place_fixture.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "field/collision.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "field/stage_graphics.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"
#include "tools/encode/audio_encode.h"

PlaceTest::PlaceTest() : FieldTest(HeadlessGame::GeneratedGame()) {}
PlaceTest::PlaceTest(const std::string& gameFolder) : FieldTest(gameFolder) {}

void PlaceTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
    gConfig = DefaultConfig();
    gConfig.seVolume = 0;
    ApplyNewGameStatistics(gPlayerState);
    ApplyNewGamePartners();
    gPlayerState.partnerCount = 1;
    LoadSoundBank();
}

void PlaceTest::TearDown() {
    FreeCollisionGrid();
    FieldTest::TearDown();
}

void PlaceTest::Load(int world, int area) {
    gWorld.world = static_cast<int16_t>(world);
    gWorld.area = static_cast<int16_t>(area);
    FreeCollisionGrid();
    gWorld.stageObjects.clear();
    gWorld.lyingItems.clear();
    LoadStageData(false);
    // With bankWorld_ at -1 the first load takes the whole bank; going from world 3 area 1 to
    // world 3 area 2 then reloads the stage graphics alone.
    if (bankWorld_ != world) gView.LoadGraphicsBank();
    else gView.LoadStageGraphics();
    bankWorld_ = world;
}

void PlaceTest::StandAt(double x) {
    PlayerState& p = gPlayerState;
    p.x = x;
    p.y = 0;
    p.vx = p.vy = 0;
    const int picture = FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]);
    for (int i = 0; i < 400; ++i) {
        // The fall speeds up by 1.5 a step, reaching the cap of 20 on the 14th; 400 steps bound
        // the loop.
        p.vy = std::min(p.vy + 1.5, 20.0);
        gCollider.MoveActorWithCollision(p.x, p.y, p.vx, p.vy, -1, picture, gWorld.airborne, COLLIDE_NORMAL,
                                         HANDLE_PLAYER);
        // Speed is at least 1.5 going into the move, so zero here means the floor stopped him.
        if (!gWorld.airborne && p.vy == 0) break;
    }
    p.vy = 0;
}

void PlaceTest::ScriptFromNow(const std::vector<uint32_t>& pads) {
    std::vector<uint32_t> script(static_cast<size_t>(game_.Frame()), 0u);
    script.insert(script.end(), pads.begin(), pads.end());
    game_.ScriptPad(std::move(script));
}

std::string WriteTestWav(const std::string& name, const std::vector<int16_t>& samples) {
    const std::string path = HeadlessGame::TempFolder(name) + "/" + name + ".wav";
    const std::vector<uint8_t> wav = EncodeWav(Pcm16{44100, 1, samples});
    // The temporary stream closes at the end of this statement, so the file is flushed before its
    // path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    return path;
}

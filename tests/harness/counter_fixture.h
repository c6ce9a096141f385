// The fixture of the shop's counters (the card shop, the badge exchange and
// the repair): the generated game with a new game's party, standing in the
// shop of the village square with its two villagers, and the services'
// keys scripted one press at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "harness/place_fixture.h"
#include "shell/globals.h"
#include "shell/player_state.h"

class CounterTest : public PlaceTest {
protected:
    static constexpr uint32_t A = BUTTON_A, B = BUTTON_B, DOWN = PAD_DOWN, UP = PAD_UP;
    static constexpr double KEEPER_X = 1330, VILLAGER_X = 1170, FLOOR_Y = 300;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlaceTest::SetUp());
        MakeBlankStage(2400, 480);
        GameWorld& w = gWorld;
        w.world = 0;
        w.area = 8;
        w.houseInterior = 2;
        w.cameraX = 1010;
        w.npcs = {MakeVillager(KEEPER_X, FLOOR_Y, FACING_RIGHT), MakeVillager(VILLAGER_X, FLOOR_Y + 3, FACING_RIGHT)};
        gView.npcFrames.assign(2, FrameList{});
        gPlayerState.x = VILLAGER_X;
        gPlayerState.y = FLOOR_Y;
    }
    void TearDown() override {
        gView.npcFrames.clear();
        PlaceTest::TearDown();
    }

    // Each key pressed for one frame and let go for one, after a frame with
    // nothing held.
    static std::vector<uint32_t> Presses(const std::vector<uint32_t>& keys) {
        std::vector<uint32_t> pads{0};
        for (uint32_t key : keys) pads.insert(pads.end(), {key, 0});
        return pads;
    }
    // The keys of the parts one after the other.
    static std::vector<uint32_t> Keys(std::initializer_list<std::vector<uint32_t>> parts) {
        std::vector<uint32_t> keys;
        for (const std::vector<uint32_t>& part : parts) keys.insert(keys.end(), part.begin(), part.end());
        return keys;
    }
    static std::vector<uint32_t> Times(uint32_t key, int times) {
        return std::vector<uint32_t>(static_cast<size_t>(times), key);
    }

    // Runs `service` over the scripted pads and returns the frames it took.
    // The window closes `cap` frames on, so a script that does not end the
    // service cannot hang the test (it fails it).
    int Run(const std::function<void()>& service, const std::vector<uint32_t>& pads, int cap = 600) {
        ScriptFromNow(pads);
        const int start = game_.Frame();
        game_.CloseAtFrame(start + cap);
        service();
        const int frames = game_.Frame() - start;
        EXPECT_LT(frames, cap) << "the service was still running when the window closed";
        return frames;
    }
};

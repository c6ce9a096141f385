/*
 * Takes the party through a door of the village square and runs the house's screens on scripted
 * pads, starting from an empty bag and storage and no coins. Run spaces its keys out with Presses
 * and hands them to RunPads, which sets a frame cap so that a screen that keeps waiting cannot
 * hang the test. For the menu sounds, Silence comes before the action and Heard after it.
 */
#include "harness/shop_fixture.h"

#include <gtest/gtest.h>

#include "exploration/exploration.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

void ShopTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(PlaceTest::SetUp());
    Load(WORLD_VILLAGE, AREA_VILLAGE_SQUARE);
    GameWorld& w = gWorld;
    ASSERT_GT(w.stageObjects.size(), static_cast<size_t>(door_));
    const double door = w.stageObjects[static_cast<size_t>(door_)].x;
    StandAt(door - 12);
    w.partnerX = door - 92;
    w.partnerY = gPlayerState.y - 40;
    w.facing = FACING_RIGHT;
    EnterVillageHouse(door_);
    ASSERT_EQ(w.houseInterior, door_ == INN_DOOR ? 1 : 2);
    ASSERT_FALSE(w.npcs.empty()) << "the keeper";
    PlayerState& p = gPlayerState;
    p.bag.clear();
    p.storage.clear();
    p.coins = 0;
}

std::vector<uint32_t> ShopTest::Presses(std::initializer_list<uint32_t> keys) {
    std::vector<uint32_t> pads;
    for (uint32_t k : keys) {
        // The empty frame before each key makes a repeated key a new press: {A, A} becomes 0, A,
        // 0, A.
        pads.push_back(0);
        pads.push_back(k);
    }
    return pads;
}

bool ShopTest::Run(const std::function<void()>& screen, std::initializer_list<uint32_t> keys) {
    return RunPads(screen, Presses(keys));
}

bool ShopTest::RunPads(const std::function<void()>& screen, const std::vector<uint32_t>& pads) {
    ScriptFromNow(pads);
    const int cap = game_.Frame() + SCREEN_FRAME_CAP;
    game_.CloseAtFrame(cap);
    screen();
    // Zero means the window is still open, so the screen returned before the cap closed it. The
    // cap is lifted afterwards, or it would cut off a later screen.
    const bool ended = PumpWindowMessages() == 0;
    EXPECT_TRUE(ended) << "the screen was still waiting " << SCREEN_FRAME_CAP << " frames on";
    game_.CloseAtFrame(-1);
    return ended;
}

void ShopTest::Silence() {
    // A sound still playing from an earlier press would make Heard answer true for an action that
    // made none.
    for (int sound : {gSoundBank.cursorSound, gSoundBank.confirmSound, gSoundBank.cancelSound,
                      gSoundBank.refusalSound})
        StopSoundHandle(sound);
}

bool ShopTest::Heard(int sound) { return IsSoundPlaying(sound) != 0; }

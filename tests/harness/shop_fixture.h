// The fixture of the village services' tests: the generated game with a
// new game's party standing in the shop (the village square's second
// house) or, for a fixture that asks for it, the inn, its keeper in front
// of the party, and the pads scripted as a run of single presses.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "harness/place_fixture.h"

class ShopTest : public PlaceTest {
protected:
    static constexpr int INN_DOOR = 2, SHOP_DOOR = 3;
    explicit ShopTest(int door = SHOP_DOOR) : door_(door) {}

    // Enters the house through its door; the bag and the storage are empty.
    void SetUp() override;

    // Each key pressed once and let go, one after another: every press is
    // new to whichever page or list reads it (0 is a frame of nothing).
    static std::vector<uint32_t> Presses(std::initializer_list<uint32_t> keys);

    // Runs `screen` with the presses scripted from now on.  A screen that
    // is still waiting SCREEN_FRAME_CAP frames later sees the window close
    // (and the test fails: every later screen of the test would end at
    // once).  True when the screen ended on its own.
    static constexpr int SCREEN_FRAME_CAP = 1200;
    bool Run(const std::function<void()>& screen, std::initializer_list<uint32_t> keys);
    // The same with the pads frame by frame.
    bool RunPads(const std::function<void()>& screen, const std::vector<uint32_t>& pads);

    // The menu sounds: stopped, and whether one has started since.
    static void Silence();
    static bool Heard(int sound);

private:
    int door_;
};

// The fixture of the pause menu's tests: a headless game over the
// generated set, seen from a folder of this process's own (the menu writes
// its settings file there at every close), with the default settings, the
// sound bank, the bank's fonts and a fresh menu object.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"

namespace pause_menu_test {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B;
constexpr uint32_t LEFT = PAD_LEFT, RIGHT = PAD_RIGHT, UP = PAD_UP, DOWN = PAD_DOWN;
constexpr int FRAME_CAP = 600;
// The slide-in presents eight frames before the status page.
constexpr int SLIDE_IN_FRAMES = 8;

// The generated game's pictures, data and sounds linked into a folder of
// this process's own.
const std::string& LinkedGame();

}  // namespace pause_menu_test

class PauseMenuTest : public FieldTest {
protected:
    PauseMenuTest() : FieldTest(pause_menu_test::LinkedGame()) {}

    void SetUp() override;
    void TearDown() override;

    static std::filesystem::path ConfigPath();

    // The pads from now on: entry i is read while i frames have been
    // presented from now.
    void Pads(const std::vector<uint32_t>& pads);
    // The pads after the slide-in, `pads` first read by the status page.
    void PadsAfterSlideIn(const std::vector<uint32_t>& pads);
    // Stops the menu's cursor, confirm, cancel and refusal sounds.
    static void Silence();
    static bool Heard(int sound);
};

// The shared base of the pause menu's tests: a headless game over the
// generated game's files seen from a folder of this process's own (the
// menu writes its settings file and the saves land there), the settings at
// their defaults, the sound bank, the bank fonts and a fresh menu.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/field_fixture.h"

// The generated game's pictures, data, sounds and music linked into a
// folder of this process's own.
const std::string& LinkedGame();

std::string ReadWholeFile(const std::filesystem::path& path);

class PauseMenuTest : public FieldTest {
protected:
    static constexpr int FRAME_CAP = 600;
    // The slide-in presents eight frames before the status page.
    static constexpr int SLIDE_IN_FRAMES = 8;

    PauseMenuTest() : FieldTest(LinkedGame()) {}

    // The defaults, the sound bank and fonts, a fresh menu without
    // pictures, a window that closes at FRAME_CAP and no settings file.
    void SetUp() override;
    // Forgets the menu's handles, which belong to the game this test started.
    void TearDown() override;

    static std::filesystem::path ConfigPath();

    // The pads from now on: entry i is read while i frames have been
    // presented from now.
    void Pads(const std::vector<uint32_t>& pads);
    // The pads after the slide-in, `pads` first read by the status page.
    void PadsAfterSlideIn(const std::vector<uint32_t>& pads);
    // Stops the cursor, confirm, cancel and refusal sounds, so that the
    // next play of each is heard.
    static void Silence();
    static bool Heard(int sound);
};

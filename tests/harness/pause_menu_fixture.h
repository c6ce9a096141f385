// The pause menu's tests share one game folder and one fixture: a headless
// game over the generated pictures, data and sounds, the menu and its
// pictures forgotten, and scripted pads counted from now.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/field_fixture.h"

// The generated game's pictures, data and sounds, seen from a folder of
// this process's own, so that the settings and save files the menu writes
// land there and not in the shared set.
const std::string& LinkedPauseMenuGame();

class PauseMenuFixture : public FieldTest {
protected:
    PauseMenuFixture() : FieldTest(LinkedPauseMenuGame()) {}

    void SetUp() override;
    void TearDown() override;

    static std::filesystem::path ConfigPath();

    // The pads from now on: entry i is read while i frames have been
    // presented from now.
    void Pads(const std::vector<uint32_t>& pads);
    // The pads after the slide-in, `pads` first read by the status page.
    void PadsAfterSlideIn(const std::vector<uint32_t>& pads);
    // Stops the menu's sounds, so that a check sees only what came after.
    static void Silence();
    static bool Heard(int sound);

    static constexpr int FRAME_CAP = 600;
    // The slide-in presents eight frames before the status page.
    static constexpr int SLIDE_IN_FRAMES = 8;
};

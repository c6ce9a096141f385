// The fixture of the places the party walks into (the home, the village
// houses, the mansion's doors, the signboards): the generated game with a
// new game's party, a stage loaded as a room change loads it, and the
// input scripted from the current frame on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "harness/field_fixture.h"

class PlaceTest : public FieldTest {
protected:
    PlaceTest();
    // The same on another game folder (one a test may write save files into).
    explicit PlaceTest(const std::string& gameFolder);

    // A new game's party and settings, the effects loaded and silenced (the
    // door and rest sounds share the output with the music a test listens to).
    void SetUp() override;
    void TearDown() override;

    // Loads a stage, with the whole bank when the world is not the one the
    // bank was loaded for.
    void Load(int world, int area);
    // Drops the player at x from the top of the stage until he stands.
    static void StandAt(double x);
    // The pad for the coming frames: pads[i] is read once i more flips have
    // happened; nothing is held after the script.
    void ScriptFromNow(const std::vector<uint32_t>& pads);

    int bankWorld_ = -1;
};

// A mono 16-bit WAV of `samples` at 44100 Hz under the test output folder;
// returns its path.
std::string WriteTestWav(const std::string& name, const std::vector<int16_t>& samples);

// The shared base of the field tests' fixtures and the stage makers they
// build their scenes with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "harness/harness.h"
#include "platform/platform.h"

// A headless game for each test, and the field's global state started
// afresh.  The world, the player and the loaded sounds are globals that
// every field step reads and writes: a test must not see what an earlier
// test in the same process left there, nor handles of an earlier game.
//
// A fixture that derives from this one sets up after it, stopping when it
// failed:
//     void SetUp() override {
//         ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
//         ...
//     }
// and calls FieldTest::TearDown() at the end of its own tear-down.
class FieldTest : public ::testing::Test {
protected:
    // `gameFolder` as for HeadlessGame ("" keeps the current folder).
    explicit FieldTest(const std::string& gameFolder = "") : game_(gameFolder) {}

    // Fails when the platform did not start; otherwise resets gWorld,
    // gPlayerState and gSoundBank.
    void SetUp() override;
    // Drops the world (its collision grid and the handles it holds), which
    // the game that made them does not outlive.
    void TearDown() override;

    HeadlessGame game_;
};

// The stage size alone; the collision grid is left as it is.
void SetStageSize(int width, int height);
// A stage of `width` x `height` whose collision grid is all free.
void MakeBlankStage(int width, int height);
// Makes the rectangle [x1, x2) x [y1, y2) of the grid solid, clipped to it.
void FillSolid(int x1, int y1, int x2, int y2);
// A solid floor across the whole stage from row `top` to its bottom.
void SolidFloor(int top);

// The pad buttons as the field reads them: A jumps and confirms, B swings
// the hammer, C starts the partner's ability, R turns to paper.
constexpr uint32_t BUTTON_A = PadButtonBit(1), BUTTON_B = PadButtonBit(2), BUTTON_C = PadButtonBit(3),
                   BUTTON_D = PadButtonBit(4), BUTTON_R = PadButtonBit(8);

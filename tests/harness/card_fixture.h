// The shared base of the card effect tests: the player at home with spirit
// to spend, the turn passing straight to the enemies after a card (so the
// hand-over moves no one), and presses scripted by frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/card_effects.h"
#include "harness/battle_fixture.h"
#include "shell/globals.h"
#include "shell/player_state.h"

class CardTest : public BattleTest {
protected:
    static constexpr double HOME_X = 140, HOME_Y = 314;
    static constexpr double SPIRIT = 5;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        ResetPlayer();
    }
    void TearDown() override {
        EXPECT_EQ(PumpWindowMessages(), 0) << "a frame cap was reached";
        BattleTest::TearDown();
    }

    // A fresh battle for one row of a table: no enemies, the player at home,
    // and a frame cap `frames` from now.
    void StartRow(int frames) {
        ResetBattleState();
        gPartnerActsFirst = 1;
        ResetPlayer();
        game_.CloseAtFrame(game_.Frame() + frames);
    }

    // One-frame presses, each at a frame counted from now (the target
    // choice confirms on frame 1 and the card's first loop shares that
    // frame); every other frame is empty.
    void ScriptPresses(const std::vector<std::pair<int, uint32_t>>& presses) {
        const int now = game_.Frame();
        int last = 0;
        for (const auto& press : presses) last = std::max(last, press.first);
        std::vector<uint32_t> script(static_cast<size_t>(now + last + 2), 0);
        for (const auto& [frame, mask] : presses) script[static_cast<size_t>(now + frame)] |= mask;
        game_.ScriptPad(script);
    }

    // What the card command does before the effect: the card in use.
    static int Play(int8_t card, CardEffect effect) {
        gPlayerState.cardInUse = card;
        return effect();
    }

    // The lowest and highest x the player stands at after the flips of the
    // next `frames` frames.
    void TrackPlayerX(int frames, double& lowest, double& highest) {
        lowest = highest = gPlayerState.x;
        for (int f = game_.Frame(); f <= game_.Frame() + frames; ++f)
            game_.AtFrame(f, [&lowest, &highest] {
                lowest = std::min(lowest, gPlayerState.x);
                highest = std::max(highest, gPlayerState.x);
            });
    }

private:
    static void ResetPlayer() {
        PlayerState& p = gPlayerState;
        p.x = p.homeX = static_cast<int>(HOME_X);
        p.y = p.homeY = static_cast<int>(HOME_Y);
        p.vx = p.vy = 0;
        p.spiritPower = SPIRIT;
        p.statuses.clear();
        p.cardInUse = 0;
    }
};

// The shared base of the tests of the partners' own actions: one enemy to
// strike, the player at home behind the partner who has stepped forward
// for its turn, spirit and gauge to spend, pads scripted by frame, and a
// frame cap that fails a test whose loop would spin.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

class PartnerSkillTest : public BattleTest {
protected:
    static constexpr float ENEMY_X = 540, ENEMY_Y = 330;
    static constexpr int PLAYER_HOME_X = 60, PLAYER_HOME_Y = 314;
    static constexpr float PARTNER_HOME_X = 140, PARTNER_HOME_Y = 300;
    static constexpr int FRAME_CAP = 4000;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        SetGamePathObserver([this](const std::string& path, bool) { played_.push_back(path); });
        StartRow(PARTNER_OMRA);
    }
    void TearDown() override {
        SetGamePathObserver(nullptr);
        EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
        BattleTest::TearDown();
    }

    // A fresh battle for one row of a table: `partner` at rank `rank` in
    // front of the player, one enemy of kind 0 with 20 HP at
    // (ENEMY_X, ENEMY_Y), spirit 10, gauge 4 with cards 3..6 in hand slots 1..4, the
    // partner having gone second (so the hand-over gives the enemies the
    // turn), and a frame cap FRAME_CAP frames from now.
    void StartRow(int partner, int rank = 2) {
        ResetBattleState();
        PlaceEnemy(0, 0, ENEMY_X, ENEMY_Y, 20);
        PlayerState& p = gPlayerState;
        p.x = p.homeX = PLAYER_HOME_X;
        p.y = p.homeY = PLAYER_HOME_Y;
        p.vx = p.vy = 0;
        gPartnerX = gPartnerHomeX = PARTNER_HOME_X;
        gPartnerY = gPartnerHomeY = PARTNER_HOME_Y;
        gPartnerVx = gPartnerVy = 0;
        p.spiritPower = 10;
        p.cardGauge = 4;
        // Slots 1..4 hold cards 3..6, slot 5 is empty.
        for (size_t i = 0; i < std::size(p.hand); ++i) p.hand[i] = static_cast<uint8_t>(i >= 1 && i <= 4 ? i + 2 : 0);
        p.statuses.clear();
        p.badges.clear();
        p.partnerCount = PARTNER_COUNT;
        p.currentPartner = static_cast<int8_t>(partner);
        gPartners[static_cast<size_t>(partner)].rank = rank;
        gPartnerActsFirst = 0;
        gBattlePhase = BATTLE_PHASE_ACTING;
        played_.clear();
        game_.CloseAtFrame(game_.Frame() + FRAME_CAP);
    }

    // The pads from now on: entry i is read while i frames have been
    // presented from now.
    void Pads(const std::vector<uint32_t>& pads) {
        std::vector<uint32_t> script(static_cast<size_t>(game_.Frame()), 0u);
        script.insert(script.end(), pads.begin(), pads.end());
        game_.ScriptPad(script);
    }
    // One-frame presses at frames counted from now; every other frame is
    // empty.  The frames after the last press are empty too.
    void Presses(const std::vector<std::pair<int, uint32_t>>& presses) {
        int last = 0;
        for (const auto& press : presses) last = std::max(last, press.first);
        std::vector<uint32_t> pads(static_cast<size_t>(last + 2), 0u);
        for (const auto& [frame, mask] : presses) pads[static_cast<size_t>(frame)] |= mask;
        Pads(pads);
    }

    // Seeds the generator so that its next RandomUpTo(n) gives what
    // `wanted` accepts.
    static void SeedSoThat(int n, const std::function<bool(int)>& wanted) {
        for (uint32_t seed = 1; seed < 100000; ++seed) {
            SeedRandom(seed);
            if (wanted(RandomUpTo(n))) {
                SeedRandom(seed);
                return;
            }
        }
        ADD_FAILURE() << "no seed gives the roll";
    }

    bool Played(const std::string& path) const {
        for (const std::string& p : played_)
            if (p == path) return true;
        return false;
    }

    std::vector<std::string> played_;
};

// The partner change in battle: the new partner hops in and stands at its
// own height, and the list's refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_actions/player_commands.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B;
constexpr const char* LEAVE_SOUND = ".\\SE\\nakama_change_IN.wav";
constexpr const char* ARRIVE_SOUND = ".\\SE\\nakama_change_OUT.wav";

// Each case calls StartWithTheFirstPartner, scripts the pads and runs the whole command, list and
// hops together. The result is read from the battle globals, the bank's sound handles and sounds_,
// which the path observer fills with the two hop effects.
class PartnerChange : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        SetGamePathObserver([this](const std::string& path, bool) {
            // Only the two hop effects are kept, so an empty list means that no change began.
            if (path == LEAVE_SOUND || path == ARRIVE_SOUND) sounds_.push_back({path, game_.Frame()});
        });
        game_.CloseAtFrame(game_.Frame() + 2000);
        PlayerState& p = gPlayerState;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.partnerCount = 4;
        PlaceEnemy(0, 0, 540, 330, 20);
    }
    void TearDown() override {
        SetGamePathObserver(nullptr);
        EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
        BattleTest::TearDown();
    }
    void Pads(const std::vector<uint32_t>& pads) {
        // Entries are counted from the first frame of the game, so zeros stand in for the frames
        // already presented and pads[0] is what the command reads first.
        std::vector<uint32_t> script(static_cast<size_t>(game_.Frame()), 0u);
        script.insert(script.end(), pads.begin(), pads.end());
        game_.ScriptPad(script);
    }
    // Partner 0 out, at (60, 300), the turn the player's.
    void StartWithTheFirstPartner() {
        gPlayerState.currentPartner = 0;
        gView.LoadPartnerSprites();
        // Position and home are set together, since a change rewrites the height of both.
        gPartnerX = gPartnerHomeX = 60;
        gPartnerY = gPartnerHomeY = 300;
        // A completed change can hand the turn to the enemy, so the phase is put back before each
        // case.
        gBattlePhase = BATTLE_PHASE_PLAYER;
        sounds_.clear();
        for (int h : {gSoundBank.refusalSound, gSoundBank.confirmSound, gSoundBank.cancelSound})
            StopSoundHandle(h);
    }
    static bool Heard(int sound) { return IsSoundPlaying(sound) != 0; }

    std::vector<std::pair<std::string, int>> sounds_;
};

TEST_F(PartnerChange, TheNewPartnerHopsInAndStandsAtItsOwnHeight) {
    struct Case {
        const char* name;
        std::vector<uint32_t> pads;
        int partner;
        int lift;   // above the ground line's half-picture height
        bool freeChange;
        BattlePhase phase;
    };
    // The zero between two presses of down lifts the pad, so the second counts as a press of its
    // own. Going up from row 0 gives 3 because the party is set to four.
    const Case cases[] = {
        {"down once: the doll, which floats", {0, PAD_DOWN, 0, A}, 1, 40, false, BATTLE_PHASE_ENEMY},
        {"down twice: the rabbit stands on the ground", {0, PAD_DOWN, 0, PAD_DOWN, 0, A}, 2, 0, false,
         BATTLE_PHASE_ENEMY},
        {"up from the first row comes to the last: the torch bearer floats", {0, PAD_UP, 0, A}, 3, 40, false,
         BATTLE_PHASE_ENEMY},
        {"badge 23: the change keeps the player's turn", {0, PAD_DOWN, 0, PAD_DOWN, 0, A}, 2, 0, true,
         BATTLE_PHASE_PLAYER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithTheFirstPartner();
        gPartnerActsFirst = 1;
        gBadgeFlags[BADGE_FLAG_FREE_CHANGE] = c.freeChange ? 1 : 0;
        const int start = game_.Frame();
        Pads(c.pads);
        RunPartnerChangeCommand();
        EXPECT_EQ(gPlayerState.currentPartner, c.partner);
        // The list until the A, then 20 frames off and 20 back on.
        EXPECT_EQ(game_.Frame() - start, static_cast<int>(c.pads.size()) - 1 + 40);
        EXPECT_EQ(gPartnerX, 60) << "back where it started";
        int w = 0, h = 0;
        GetImageSize(FirstPicture(gView.partnerPoses[c.partner * PARTNER_POSES_EACH + PARTNER_POSE_IDLE]), &w, &h);
        ASSERT_GT(h, 0) << "the new partner's pictures are loaded";
        // The partner's y is the middle of its picture, so 360 - h / 2 puts the lower edge on the
        // ground line at 360. With a picture 100 high, the rabbit would be at 310 and the floating
        // doll at 270.
        EXPECT_EQ(gPartnerY, 360 - h / 2 - c.lift);
        // The home height must follow as well, or the new partner would later return to the old
        // one's height.
        EXPECT_EQ(gPartnerHomeY, 360 - h / 2 - c.lift);
        EXPECT_EQ(gBattlePhase, c.phase);
        ASSERT_EQ(sounds_.size(), 2u);
        EXPECT_EQ(sounds_[0].first, LEAVE_SOUND);
        EXPECT_EQ(sounds_[1].first, ARRIVE_SOUND);
        EXPECT_EQ(sounds_[1].second - sounds_[0].second, 20);
    }
}

TEST_F(PartnerChange, TheListRefusesWhatCannotBeChanged) {
    struct Case {
        const char* name;
        int partnerCount;
        bool substitute;
        std::vector<uint32_t> pads;
        int flips;
        bool cancelled;   // B closed the list
    };
    // With zero flips the command refuses before the list is ever shown. In the other two cases A
    // is refused but the list stays open, and B ends it at entry 3 or entry 5. In the party of
    // one, down wraps back onto the partner already out, so A is refused there too.
    const Case cases[] = {
        {"while the doll stands in for the player", 4, true, {0, A}, 0, false},
        {"no partner in the party", 0, false, {0, A}, 0, false},
        {"the partner already out: the list stays until B", 4, false, {0, A, 0, B}, 3, true},
        {"a party of one has nobody to change to", 1, false, {0, PAD_DOWN, 0, A, 0, B}, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithTheFirstPartner();
        gPlayerState.partnerCount = c.partnerCount;
        // Written in every case, so that the second is refused for its empty party and not for the
        // substitute left from the first.
        gSubstitute = c.substitute ? 1 : 0;
        const int start = game_.Frame();
        Pads(c.pads);
        RunPartnerChangeCommand();
        EXPECT_EQ(game_.Frame() - start, c.flips);
        EXPECT_TRUE(Heard(gSoundBank.refusalSound));
        EXPECT_EQ(Heard(gSoundBank.cancelSound), c.cancelled);
        EXPECT_FALSE(Heard(gSoundBank.confirmSound));
        EXPECT_EQ(gPlayerState.currentPartner, 0);
        // Still the height set by hand at the start, not one worked out from a picture, so the
        // refusal has not placed the partner anew.
        EXPECT_EQ(gPartnerY, 300);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
        EXPECT_TRUE(sounds_.empty());
    }
}

}  // namespace

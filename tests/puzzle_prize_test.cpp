// The shop keeper's puzzle prize: the badge for a score of 300000 or more,
// once, and the offer that can be turned down before anything stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "field/game_world.h"
#include "harness/place_fixture.h"
#include "menus/menus.h"
#include "menus/puzzle_prize.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// Drives the puzzle's prize check and its offer through scripted pad input and counts frames to
// prove which pages appeared. The fixture loads a place, and the tests then read the global player
// state for badge 24. A script has to be queued before the call it feeds, since that call runs its
// own frames until its keys arrive or the window closes.
constexpr uint32_t A = BUTTON_A, B = BUTTON_B, DOWN = PAD_DOWN;

class PuzzlePrize : public PlaceTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlaceTest::SetUp());
        Load(0, 8);
        gWorld.houseInterior = 2;
        ASSERT_FALSE(gWorld.npcs.empty());
    }

    static int Owned(int id) {
        const std::vector<BadgeRecord>& badges = gPlayerState.badges;
        return static_cast<int>(std::count_if(badges.begin(), badges.end(), [id](const BadgeRecord& b) { return b.id == id; }));
    }
    // The congratulations page and the get window, each closed by A.
    void PressForThePrize() {
        // The zeros release the pad so that the second A is a new press. It lies at index 3, which
        // is why a paid prize ends at start + 3.
        ScriptFromNow({0, A, 0, A});
        game_.CloseAtFrame(game_.Frame() + 100);
    }
};

TEST_F(PuzzlePrize, TheBadgeIsPaidOnceForThreeHundredThousand) {
    struct Case {
        const char* name;
        int score;
        bool paid;
    };
    // The rows share one player state and must stay in this order: the second pays the badge, and
    // the last two are refused because it is then owned.
    const Case cases[] = {
        {"one point short", 299999, false},
        {"exactly enough", 300000, true},
        {"again, with the badge owned", 300000, false},
        {"a far higher score", 2000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressForThePrize();
        const int start = game_.Frame();
        EXPECT_EQ(AwardPuzzlePrize(c.score), c.paid);
        EXPECT_EQ(Owned(24), 1 - (c.score < 300000 ? 1 : 0));
        if (c.paid) {
            EXPECT_EQ(game_.Frame(), start + 3) << "the page and the window, each ended by its A";
            const BadgeRecord& badge = gPlayerState.badges.back();
            EXPECT_FALSE(badge.equipped);
            EXPECT_NE(badge.icon, 0);
            EXPECT_FALSE(badge.name.empty());
        } else {
            EXPECT_EQ(game_.Frame(), start) << "no page";
        }
    }
}

TEST_F(PuzzlePrize, ABadgeFromElsewhereCountsAsThePrize) {
    BadgeRecord badge;
    badge.id = 24;
    gPlayerState.badges.push_back(badge);
    EXPECT_FALSE(AwardPuzzlePrize(300000));
    EXPECT_EQ(Owned(24), 1);
}

// B does nothing on the offer; no leaves with the shop's music still on.
TEST_F(PuzzlePrize, NoToTheOfferLeavesBeforeTheMusicStops) {
    gSoundBank.shopMusic = LoadSoundFile(WriteTestWav("shop-music", std::vector<int16_t>(4410, 1000)).c_str());
    PlaySoundHandle(gSoundBank.shopMusic, PLAY_LOOP);
    // A at index 1, B at 3, down at 5 and A at 7. Had B ended the choice, the frame count would
    // stop at start + 3 instead of start + 7.
    ScriptFromNow({0, A, 0, B, 0, DOWN, 0, A});
    const int start = game_.Frame();
    game_.CloseAtFrame(start + 100);
    PlayPuzzleForPrize();
    EXPECT_EQ(game_.Frame(), start + 7) << "the choice ends at the last A, not at B";
    EXPECT_TRUE(IsSoundPlaying(gSoundBank.shopMusic));
    EXPECT_EQ(Owned(24), 0);
}

}  // namespace

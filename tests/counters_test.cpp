// The inn's and the shop's keepers on the generated game: the inn's price
// at exactly enough and one coin short, and the shop's menu wrapping and
// coming back after a service on the row last taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "exploration/exploration.h"
#include "field/master_lists.h"
#include "harness/shop_fixture.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B, UP = PAD_UP, DOWN = PAD_DOWN;
// Frames enough for the closing transition and the fade back in.
constexpr int REST_FRAMES = 100;

class InnCounter : public ShopTest {
protected:
    InnCounter() : ShopTest(INN_DOOR) {}
};

TEST_F(InnCounter, ANightCostsExactlyAThousand) {
    PlayerState& p = gPlayerState;
    p.maxHp = 20;
    p.maxSpiritPower = 4;
    const int tone = LoadSoundFile(WriteTestWav("inn-music", std::vector<int16_t>(4410, 1000)).c_str());
    ASSERT_GT(tone, 0);
    gSoundBank.houseMusic = tone;
    const struct Case {
        const char* name;
        int coins;
        std::initializer_list<uint32_t> keys;   // up to the answer page
        bool rests;
    } cases[] = {
        {"a thousand coins", 1000, {A, A, A}, true},
        {"one short: the refusal page", 999, {A, A, A}, false},
        {"no, with money enough", 5000, {A, DOWN, A, A}, false},
        {"up and down come back to yes", 1500, {A, UP, DOWN, A, A}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.coins = c.coins;
        p.hp = 3;
        p.spiritPower = 1.25;
        StopSoundHandle(tone);
        std::vector<uint32_t> pads = Presses(c.keys);
        if (c.rests) {
            pads.insert(pads.end(), REST_FRAMES, 0u);
            const std::vector<uint32_t> after = Presses({A, A});   // the morning's two pages
            pads.insert(pads.end(), after.begin(), after.end());
        }
        ASSERT_TRUE(RunPads(VisitInn, pads));
        EXPECT_EQ(p.coins, c.rests ? c.coins - 1000 : c.coins);
        EXPECT_EQ(p.hp, c.rests ? 20 : 3);
        EXPECT_EQ(p.spiritPower, c.rests ? 4 : 1.25);
        EXPECT_EQ(IsSoundPlaying(tone) != 0, c.rests) << "the inn's music starts again after the night";
    }
}

class ShopCounter : public ShopTest {};

TEST_F(ShopCounter, TheMenuWrapsAndComesBackOnTheRowLastTaken) {
    PlayerState& p = gPlayerState;
    const struct Case {
        const char* name;
        std::initializer_list<uint32_t> keys;   // from the menu on
        bool confirm;
    } cases[] = {
        // Up from the first row is "なんでもない": A, then the cancel sound.
        {"up wraps to the last row", {UP, A}, true},
        {"B leaves with the cancel sound alone", {B}, false},
        // Down from the last row is the first: buying, whose bag-full page
        // comes back to the menu under the next question, on the same row;
        // four down from there is withdrawing from the empty storage, and
        // the menu after it opens on that row, two above the last (a menu
        // opened on the first row again would sell instead).
        {"down wraps to the first row", {UP, DOWN, A, A, A, DOWN, DOWN, DOWN, DOWN, A, A, A, DOWN, DOWN, A}, true},
        // Withdrawing from an empty storage; then two rows down from it is
        // the last row again.
        {"the repeated menu", {DOWN, DOWN, DOWN, DOWN, A, A, A, DOWN, DOWN, A}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.bag.assign(10, MakeItemRecord(1));
        p.storage.clear();
        p.coins = 5000;
        std::vector<uint32_t> pads = Presses({A, A});   // the greeting and the question
        const std::vector<uint32_t> menu = Presses(c.keys);
        pads.insert(pads.end(), menu.begin(), menu.end());
        // The pages' confirm sounds are let go once the menu shows.
        game_.AtFrame(game_.Frame() + 4, [] { Silence(); });
        const int start = game_.Frame();
        ASSERT_TRUE(RunPads(VisitShop, pads));
        // Every press was read, each by the page or row the case means: a
        // row taken other than the case's would end the visit before its
        // last press.
        EXPECT_EQ(game_.Frame() - start, static_cast<int>(pads.size()) - 1) << "frames of the visit";
        EXPECT_TRUE(Heard(gSoundBank.cancelSound));
        EXPECT_EQ(Heard(gSoundBank.confirmSound), c.confirm);
        EXPECT_EQ(p.bag.size(), 10u);
        EXPECT_EQ(p.coins, 5000);
    }
}

}  // namespace

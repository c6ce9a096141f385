// The items of the bag in battle: which effect each id has in the two item
// tables, the heals and the spirit item through the item list, the
// lightning on every slot, the twinkle's cures, and the list's refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_items.h"
#include "battle_actions/player_commands.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B;
// PlayedAt compares whole strings, so these must match what the game hands to the path observer
// character for character, the leading dot and the backslashes included.
constexpr const char* THUNDER = ".\\SE\\Thunder.wav";
constexpr const char* SPARKLE_SOUND = ".\\SE\\HealBlock.wav";

TEST(BattleItemTables, EachIdHasTheEffectOfItsTable) {
    // The rows go past both ends: -1 and 255 must give a null pointer just like an id without an
    // effect, so a caller can look up an id from the bag and test the result before calling it.
    struct Case {
        int id;
        BattleItemEffect player, partner;
    };
    const Case cases[] = {
        {-1, nullptr, nullptr},
        {0, nullptr, nullptr},
        {1, UseSmallHealItemInBattle, UseSmallHealItemInBattle},
        {2, UseMiddleHealItemInBattle, UseMiddleHealItemInBattle},
        {3, UseLargeHealItemInBattle, UseLargeHealItemInBattle},
        {4, UseThunderItem, UseThunderItemForPartner},
        {5, UseSpiritItemInBattle, UseSpiritItemInBattle},
        {6, nullptr, nullptr},          // no battle effect
        {7, UseTwinkleItem, nullptr},   // the partner's list has no twinkle
        {8, nullptr, nullptr},
        {255, nullptr, nullptr},
    };
    // The effects are compared by address and not called, so this test needs no battle fixture.
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerBattleItemEffect(c.id), c.player) << "item " << c.id;
        EXPECT_EQ(PartnerBattleItemEffect(c.id), c.partner) << "item " << c.id;
    }
}

class BattleItems : public BattleTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp would return only from that call; the macro leaves
        // this one too, so nothing below works on a half-built battle.
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        SetGamePathObserver([this](const std::string& path, bool) { played_.push_back({path, game_.Frame()}); });
        // No test here plays this long; one that would spin ends failing.
        game_.CloseAtFrame(game_.Frame() + 4000);
        PlayerState& p = gPlayerState;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.hp = 10;
        p.maxHp = 100;
        p.spiritPower = 1.25;
        p.maxSpiritPower = 5;
        p.bag.clear();
        p.badges.clear();
        p.statuses.clear();
        PlaceEnemy(0, 0, 540, 330, 20);
        // A used item hands the turn to the enemies, without the swap.
        gPartnerActsFirst = 1;
        Hush();
    }
    // The observer's lambda holds this fixture, so it is removed first, before the base teardown
    // runs and the object goes. A nonzero PumpWindowMessages means the window has closed, which
    // fails a test that ran into the frame cap even if its own checks passed.
    void TearDown() override {
        SetGamePathObserver(nullptr);
        EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
        BattleTest::TearDown();
    }

    // The pads from now on: entry i is read while i frames have been
    // presented from now.
    void Pads(const std::vector<uint32_t>& pads) {
        // The script is indexed by the frames counted by game_, not by those since this call,
        // hence the padding. With 200 frames presented, {0, A} becomes 202 entries and A is read
        // at frame 201.
        std::vector<uint32_t> script(static_cast<size_t>(game_.Frame()), 0u);
        script.insert(script.end(), pads.begin(), pads.end());
        game_.ScriptPad(script);
    }
    // Items go behind those already carried, so a case that needs an exact bag clears it first.
    // The order given is the order of the rows in the list.
    static void Carry(const std::vector<int>& ids) {
        for (int id : ids) {
            ItemRecord item;
            item.id = id;
            gPlayerState.bag.push_back(item);
        }
    }
    static std::vector<int> BagIds() {
        std::vector<int> ids;
        for (const ItemRecord& item : gPlayerState.bag) ids.push_back(item.id);
        return ids;
    }
    // Heard asks whether a sound is still playing, so one left over from the set-up or an earlier
    // case would count as heard. The silence has to come before the call under test.
    static void Hush() {
        for (int h : {gSoundBank.refusalSound, gSoundBank.confirmSound, gSoundBank.cancelSound, gSoundBank.cursorSound})
            StopSoundHandle(h);
    }
    static bool Heard(int sound) { return IsSoundPlaying(sound) != 0; }
    // The frames at which `path` was played since the test began.
    std::vector<int> PlayedAt(const std::string& path) const {
        std::vector<int> frames;
        for (const auto& [p, frame] : played_)
            if (p == path) frames.push_back(frame);
        return frames;
    }

    std::vector<std::pair<std::string, int>> played_;
};

TEST_F(BattleItems, HealsAndSpiritThroughTheItemList) {
    // Choosing from the list and confirming the player as target take three
    // frames; the item held up takes 50 and the recovery display 70.
    constexpr int USED = 3 + 50 + 70;
    // The field flips is the number of frames presented until RunItemCommand returns. A used item
    // takes at least USED, 123 frames, and hands over the turn; a cancelled one takes as many
    // frames as the index of the B that ended it.
    struct Case {
        const char* name;
        std::vector<int> bag;
        bool badge33;
        int hp;
        double spirit;
        std::vector<uint32_t> pads;
        int hpAfter;
        double spiritAfter;
        std::vector<int> bagAfter;
        BattlePhase phase;
        int flips;
    };
    // In {0, A, 0, A} the presses are read after 1 and 3 frames. Each cursor step adds a press and
    // a release, so one step costs 2 frames more and two cost 4. The small and middle heals give 5
    // and 15, and badge 33 adds a fifth: 6 and 18. The large heal from 80 is cut at the maximum of
    // 100.
    const Case cases[] = {
        {"the small heal", {1}, false, 10, 1.25, {0, A, 0, A}, 15, 1.25, {}, BATTLE_PHASE_ENEMY, USED},
        {"the middle heal", {2}, false, 10, 1.25, {0, A, 0, A}, 25, 1.25, {}, BATTLE_PHASE_ENEMY, USED},
        {"the large heal stops at the maximum", {3}, false, 80, 1.25, {0, A, 0, A}, 100, 1.25, {},
         BATTLE_PHASE_ENEMY, USED},
        {"badge 33: the small heal gives 6", {1}, true, 10, 1.25, {0, A, 0, A}, 16, 1.25, {}, BATTLE_PHASE_ENEMY,
         USED},
        {"badge 33: the middle heal gives 18", {2}, true, 10, 1.25, {0, A, 0, A}, 28, 1.25, {}, BATTLE_PHASE_ENEMY,
         USED},
        {"badge 33: the large heal gives 60", {3}, true, 10, 1.25, {0, A, 0, A}, 70, 1.25, {}, BATTLE_PHASE_ENEMY,
         USED},
        {"a heal at full HP is used all the same", {1}, false, 100, 1.25, {0, A, 0, A}, 100, 1.25, {},
         BATTLE_PHASE_ENEMY, USED},
        {"the spirit item fills spirit to the maximum", {5}, false, 10, 1.25, {0, A, 0, A}, 10, 5, {},
         BATTLE_PHASE_ENEMY, USED},
        {"the spirit item cancelled at its target stays in the bag", {5}, false, 10, 1.25, {0, A, 0, B}, 10, 1.25,
         {5}, BATTLE_PHASE_PLAYER, 3},
        {"a heal cancelled at its target stays in the bag", {2}, false, 10, 1.25, {0, A, 0, B}, 10, 1.25, {2},
         BATTLE_PHASE_PLAYER, 3},
        {"B closes the list", {1}, false, 10, 1.25, {0, B}, 10, 1.25, {1}, BATTLE_PHASE_PLAYER, 1},
        {"up from the first row chooses the last", {6, 1}, false, 10, 1.25, {0, PAD_UP, 0, A, 0, A}, 15, 1.25, {6},
         BATTLE_PHASE_ENEMY, USED + 2},
        {"down past the last row comes back to the first", {1, 6}, false, 10, 1.25,
         {0, PAD_DOWN, 0, PAD_DOWN, 0, A, 0, A}, 15, 1.25, {6}, BATTLE_PHASE_ENEMY, USED + 4},
        {"the later items move up", {6, 2, 7}, false, 10, 1.25, {0, PAD_DOWN, 0, A, 0, A}, 25, 1.25, {6, 7},
         BATTLE_PHASE_ENEMY, USED + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        p.bag.clear();
        Carry(c.bag);
        p.badges.clear();
        if (c.badge33) {
            BadgeRecord badge;
            badge.id = 33;
            badge.equipped = 1;
            p.badges.push_back(badge);
        }
        p.hp = c.hp;
        p.spiritPower = c.spirit;
        // A used item in the case before left the phase at ENEMY. Without this line a cancelled
        // case could not show that it leaves the turn with the player.
        gBattlePhase = BATTLE_PHASE_PLAYER;
        const int start = game_.Frame();
        Pads(c.pads);
        RunItemCommand();
        EXPECT_EQ(p.hp, c.hpAfter);
        EXPECT_EQ(p.spiritPower, c.spiritAfter);
        EXPECT_EQ(BagIds(), c.bagAfter);
        EXPECT_EQ(gBattlePhase, c.phase);
        EXPECT_EQ(game_.Frame() - start, c.flips);
    }
}

// Holds a mended fault: an item without a battle effect is refused instead
// of calling an effect that does not exist.
TEST_F(BattleItems, TheListRefusesWhatHasNoBattleEffect) {
    struct Case {
        const char* name;
        int id;
        bool buzzer;   // else the cancel sound
    };
    const Case cases[] = {
        {"item 6 cannot be used in battle", 6, false},
        {"an id without an effect", 0, true},
        {"an id past the table", 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPlayerState.bag.clear();
        Carry({c.id});
        gBattlePhase = BATTLE_PHASE_PLAYER;
        Hush();
        const int start = game_.Frame();
        bool buzzer = false, cancel = false;
        // Sampled between the two presses: A is read after 1 frame and B after 3. Whatever sound B
        // makes as it closes the list can then not be mistaken for the answer to A.
        game_.AtFrame(start + 2, [&] {
            buzzer = Heard(gSoundBank.refusalSound);
            cancel = Heard(gSoundBank.cancelSound);
        });
        // A on the item, then B closes the list that stayed open.
        Pads({0, A, 0, B});
        RunItemCommand();
        EXPECT_EQ(buzzer, c.buzzer);
        EXPECT_EQ(cancel, !c.buzzer);
        EXPECT_EQ(game_.Frame() - start, 3) << "the list stayed open until B";
        EXPECT_EQ(BagIds(), std::vector<int>{c.id});
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
    }

    // An empty bag has nothing to list.
    gPlayerState.bag.clear();
    Hush();
    const int start = game_.Frame();
    RunItemCommand();
    EXPECT_EQ(game_.Frame() - start, 0);
    EXPECT_TRUE(Heard(gSoundBank.refusalSound));
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
}

TEST_F(BattleItems, ThunderStrikesEverySlotInUseAndTakesFiveFromTheLiving) {
    for (bool partner : {false, true}) {
        SCOPED_TRACE(partner ? "the partner's thunder" : "the player's thunder");
        // Both rounds use the same slots, so the enemies struck in the first are placed anew.
        // gPartnerActsFirst is set after the reset, which keeps the round independent of what the
        // reset leaves there.
        ResetBattleState();
        gPartnerActsFirst = 1;
        PlaceEnemy(0, 0, 540, 330, 20);
        PlaceEnemy(1, 0, 460, 330, 0);
        gEnemies[1].alive = 0;   // beaten before
        // Exactly the 5 HP one strike takes, so this enemy falls to 0 and raises the count from 1
        // to 2, while slot 0 keeps 20 - 5 = 15.
        PlaceEnemy(2, 0, 380, 330, 5);
        gDefeatedCount = 1;
        gPlayerState.bag.clear();
        Carry({4});
        played_.clear();
        // The partner's effect is called directly and needs one A. The player's goes through the
        // item list, where the row takes a press of its own, so the bag and the phase handed over
        // can be checked there as well.
        if (partner) {
            Pads({0, A});
            EXPECT_EQ(UseThunderItemForPartner(0), BATTLE_ITEM_USED);
        } else {
            Pads({0, A, 0, A});
            RunItemCommand();
            EXPECT_TRUE(gPlayerState.bag.empty());
            EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
        }
        EXPECT_EQ(gEnemies[0].hp, 15) << "struck once";
        EXPECT_EQ(gEnemies[0].alive, 1);
        EXPECT_EQ(gEnemies[1].alive, 0);
        EXPECT_EQ(gEnemies[2].hp, 0);
        EXPECT_EQ(gEnemies[2].alive, 0);
        EXPECT_EQ(gDefeatedCount, 2) << "the enemy beaten before is not counted again";
        // The thunder plays as the bolt starts and as it moves on to each
        // next slot, 21 frames a slot, the beaten one too.
        const std::vector<int> thunder = PlayedAt(THUNDER);
        // Three slots give four sounds, one at the start and one as each slot's 21 frames end. The
        // count is fatal because the gaps below tell nothing if a sound is missing.
        ASSERT_EQ(thunder.size(), 4u);
        for (size_t i = 1; i < thunder.size(); ++i) EXPECT_EQ(thunder[i] - thunder[i - 1], 21) << i;
        // The partner's lightning sets every pose back; the player's walk
        // home does it for the living.
        for (int slot = 0; slot < 3; ++slot) {
            if (!partner && !gEnemies[slot].alive) continue;
            EXPECT_EQ(gEnemies[slot].pose, 0) << "slot " << slot;
        }
    }
}

TEST_F(BattleItems, AThunderThatBeatsEveryEnemyLeavesTheTurnToTheVictory) {
    PlaceEnemy(0, 0, 540, 330, 5);
    PlaceEnemy(1, 0, 460, 330, 3);
    // With the partner still to act, a used item would change places and hand over the phase, as
    // the next test shows. Here both enemies fall to the 5 points, and an unchanged homeX and
    // phase show that the turn was not passed on.
    gPartnerActsFirst = 0;
    const int homeX = gPlayerState.homeX;
    Carry({4});
    gBattlePhase = BATTLE_PHASE_PLAYER;
    Pads({0, A, 0, A});
    RunItemCommand();
    EXPECT_EQ(gDefeatedCount, 2);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
    EXPECT_EQ(gPlayerState.homeX, homeX) << "no change of places";
    EXPECT_TRUE(gPlayerState.bag.empty());
}

TEST_F(BattleItems, AnItemUsedBeforeThePartnerActsHandsItTheTurn) {
    gPartnerActsFirst = 0;
    const int homeX = gPlayerState.homeX;
    Carry({1});
    gBattlePhase = BATTLE_PHASE_PLAYER;
    Pads({0, A, 0, A});
    RunItemCommand();
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
    EXPECT_NE(gPlayerState.homeX, homeX) << "the partner stepped to the front";
}

TEST_F(BattleItems, TheTwinkleCuresPoisonDrainAndSleepAlsoSideBySide) {
    struct Case {
        const char* name;
        std::vector<StatusEntry> before, after;
        bool asleep;
    };
    // Poison, sleep and drain stand next to each other because erasing a list entry moves the next
    // one into its place, and a loop that then steps on would skip it. What stays must keep its
    // order and its turns.
    const Case cases[] = {
        {"poison and sleep side by side",
         {{STATUS_GUARD_UP, 2}, {STATUS_POISON, 3}, {STATUS_SLEEP, 2}, {STATUS_SPIRIT_DRAIN, 1}, {STATUS_BLIND, 2}},
         {{STATUS_GUARD_UP, 2}, {STATUS_BLIND, 2}},
         true},
        {"sleep first, poison after it", {{STATUS_SLEEP, 1}, {STATUS_POISON, 1}}, {}, true},
        {"nothing to cure", {{STATUS_ATTACK_UP, 2}}, {{STATUS_ATTACK_UP, 2}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        p.statuses = c.before;
        // The sleep flag is kept apart from the status list. The cure has to clear both, or the
        // flag would outlive the status.
        gPlayerAsleep = c.asleep ? 1 : 0;
        gPartnerY = 250;
        gPartnerHomeY = 300;
        p.bag.clear();
        Carry({7});
        played_.clear();
        const int start = game_.Frame();
        // No target to choose: the list, 50 frames held up, 75 of sparkles.
        Pads({0, A});
        RunItemCommand();
        EXPECT_EQ(game_.Frame() - start, 1 + 50 + 75);
        // Fatal, because the loop below indexes p.statuses up to the expected size.
        ASSERT_EQ(p.statuses.size(), c.after.size());
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(p.statuses[i].id, c.after[i].id) << i;
            EXPECT_EQ(p.statuses[i].turns, c.after[i].turns) << i;
        }
        EXPECT_EQ(gPlayerAsleep, 0);
        EXPECT_EQ(gPartnerY, 300) << "the partner is back at its home height";
        EXPECT_EQ(PlayedAt(SPARKLE_SOUND).size(), 1u);
        EXPECT_TRUE(p.bag.empty());
    }
}

}  // namespace

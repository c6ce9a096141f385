// The partner's command menu and its commands that are not skills: what
// the menu lets each partner use at each rank and spirit, the sight rules
// of a dark area, L and R, the charge, the basic attack's way home while
// the struck enemy's defeat plays, and the partner-turn item list, change
// and escape.  Which command ran is told by the sounds (the chosen
// command's banner plays the confirm sound, a refusal the buzzer) and by
// the frames presented (the banner lasts five, a change of places five).
// A partner's own action that the menu lets run backs out of its target
// choice on a scripted B (the cancel sound) and gives the turn back to the
// menu; a refused one sounds the buzzer and shows no banner.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "battle/partner_turn.h"
#include "battle_actions/partner_commands.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B, C = BUTTON_C, D = BUTTON_D, R = BUTTON_R;
constexpr uint32_t L = PadButtonBit(7);
constexpr int BANNER = 5;
constexpr int SWAP = 5;
// Played compares whole strings, so this must match the requested path exactly, backslashes
// included.
constexpr const char* REPLACE_SOUND = ".\\SE\\Replace.wav";

// Fixture for a battle standing at the start of the partner's turn. The battle state is global, so
// a test that loops over rows has to put back whatever the row before it changed: positions,
// phase, bag, flags. The sounds and paths recorded here are likewise only meaningful for the run
// since they were last cleared.
class PartnerTurn : public BattleTest {
protected:
    void SetUp() override {
        // A fatal failure in the base set-up returns from here too, so the lines below do not work
        // on a battle that was never built.
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        // The observer holds a pointer to this fixture and appends to played_, which is why
        // TearDown has to remove it before the fixture is destroyed.
        SetGamePathObserver([this](const std::string& path, bool) { played_.push_back(path); });
        PlaceEnemy(0, 0, 540, 330, 20);
        // The partner's turn: it has stepped in front of the player.
        PlayerState& p = gPlayerState;
        // Current and home positions are set together, so nobody starts away from home. A change
        // of places exchanges the two x values: the player goes from 60 to 140 and the partner
        // from 140 to 60, which is how the tests tell that it happened.
        p.x = p.homeX = 60;
        p.y = p.homeY = 314;
        gPartnerX = gPartnerHomeX = 140;
        gPartnerY = gPartnerHomeY = 300;
        // With no spirit and no gauge, a command that has a price is refused unless the test
        // supplies the means.
        p.spiritPower = 0;
        p.cardGauge = 0;
        for (uint8_t& card : p.hand) card = 0;
        p.drawPile = {3, 4, 5};
        p.bag.clear();
        p.badges.clear();
        p.partnerCount = 4;
        p.currentPartner = PARTNER_OMRA;
        gBattlePhase = BATTLE_PHASE_PARTNER;
        // Heard only asks whether a sound is playing now, so anything left over from setting up
        // has to stop before the test begins.
        Hush();
        // No test here plays this long; one that would spin ends failing.
        game_.CloseAtFrame(game_.Frame() + 4000);
    }
    void TearDown() override {
        // Removed first, because it points into this fixture.
        SetGamePathObserver(nullptr);
        gWorld.darkRoom = 0;
        // Asked before the base class takes the battle down. A loop that spun until the frame cap
        // would otherwise end quietly and could pass.
        EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
        BattleTest::TearDown();
    }

    // The pads from now on: entry i is read while i frames have been
    // presented from now.
    void Pads(const std::vector<uint32_t>& pads) {
        // The script is indexed by absolute frame number, so the frames already presented are
        // filled with empty pads. If 40 frames have gone by, pads[2] lands at index 42 and is read
        // two frames from now.
        std::vector<uint32_t> script(static_cast<size_t>(game_.Frame()), 0u);
        script.insert(script.end(), pads.begin(), pads.end());
        game_.ScriptPad(script);
    }
    // Stops the four sounds the tests use as evidence. Without this, a buzzer from one row of a
    // table could still be playing and count as a refusal in the next.
    static void Hush() {
        for (int h : {gSoundBank.refusalSound, gSoundBank.confirmSound, gSoundBank.cancelSound, gSoundBank.cursorSound})
            StopSoundHandle(h);
    }
    // True only while the sound is still playing, so it must be asked soon after the event, and
    // after a Hush that came before the event.
    static bool Heard(int sound) { return IsSoundPlaying(sound) != 0; }
    // The command on frame 2, then B on the frame after the banner: the
    // action backs out of its target choice there, one frame after the
    // banner, and gives the turn back to the menu.
    static std::vector<uint32_t> MenuThenBackOut(uint32_t button) { return {0, 0, button, 0, 0, 0, 0, 0, B}; }
    static int BackedOut() { return Heard(gSoundBank.cancelSound) ? 1 : 0; }
    // Looks through the paths requested since played_ was last cleared. RunMenu clears it on
    // entry, so after RunMenu the answer covers that one call.
    bool Played(const std::string& path) const {
        for (const std::string& p : played_)
            if (p == path) return true;
        return false;
    }
    // Appends to the bag without emptying it; a caller that wants exactly these items clears the
    // bag first.
    static void Carry(const std::vector<int>& ids) {
        for (int id : ids) {
            ItemRecord item;
            item.id = id;
            gPlayerState.bag.push_back(item);
        }
    }
    // Seeds the generator so that its next RandomUpTo(n) gives what
    // `wanted` accepts.
    static void SeedSoThat(int n, const std::function<bool(int)>& wanted) {
        // Tries the seeds in order from 1, so the same request finds the same seed on every run.
        for (uint32_t seed = 1; seed < 100000; ++seed) {
            SeedRandom(seed);
            if (wanted(RandomUpTo(n))) {
                // The trial roll has already moved the generator on. Seeding again with the same
                // value rewinds it, so the code under test draws the accepted roll itself.
                SeedRandom(seed);
                return;
            }
        }
        // This failure does not stop the test, which goes on with whatever the last seed left
        // behind.
        ADD_FAILURE() << "no seed gives the roll";
    }

    // What one call of the menu showed: the frames it presented, whether a command's banner came
    // up, and whether it was refused. The two flags are read from the sounds after the call has
    // returned.
    struct Seen {
        int flips = 0;
        bool banner = false, buzzer = false;
    };
    // One call of the menu with `pads`.
    Seen RunMenu(const std::vector<uint32_t>& pads, BattleMode mode = BATTLE_MODE_NORMAL) {
        Hush();
        played_.clear();
        // Taken just before Pads, so the frame count and the script start from the same zero: a
        // press at pads[2] that ends the menu at once gives flips == 2.
        const int start = game_.Frame();
        Pads(pads);
        RunPartnerTurn(mode);
        return {game_.Frame() - start, Heard(gSoundBank.confirmSound), Heard(gSoundBank.refusalSound)};
    }

    std::vector<std::string> played_;
};

// ---------------------------------------------------------------------------
// The menu
// ---------------------------------------------------------------------------
TEST_F(PartnerTurn, EachSkillIsOfferedAtItsRankAndForItsSpiritAndGauge) {
    struct Case {
        const char* name;
        int partner, rank;
        double spirit, gauge;
        bool discount;
        uint32_t button;
        bool accepted;
        // Most rows leave this out and get 0, no feather. Both 1 and 255 must refuse a new one, so
        // the menu cannot test for 1 alone.
        uint8_t feather = 0;   // gPhoenixArmed
    };
    // Rows come in pairs around a price: the 1.5 skill runs at 1.5 and is refused at 1.25. The
    // badge takes 0.5 off the spirit only, so 1.5 becomes 1 and 4 becomes 3.5 while a gauge price
    // stays whole, and a free skill stays free. Where one resource is tested short, the other is
    // usually plentiful, so the refusal can have only one cause. The amounts are multiples of
    // 0.25, which a double holds exactly.
    const Case cases[] = {
        {"0: her first skill is free", 0, 2, 0, 0, false, B, true},
        {"0: and free with the discount badge too", 0, 2, 0, 0, true, B, true},
        {"0: the second costs 1.5", 0, 2, 1.5, 0, false, C, true},
        {"0: a quarter short", 0, 2, 1.25, 0, false, C, false},
        {"0: with the badge it costs 1", 0, 2, 1, 0, true, C, true},
        {"0: with the badge, a quarter short", 0, 2, 0.75, 0, true, C, false},
        {"0: the spell costs 1 and a gauge point", 0, 2, 1, 1, false, D, true},
        {"0: the spell without a whole gauge point", 0, 2, 5, 0.75, false, D, false},
        {"0: the spell's spirit short", 0, 2, 0.75, 5, false, D, false},
        {"0: the badge takes half off the spell's spirit", 0, 2, 0.5, 1, true, D, true},
        {"0: but nothing off its gauge point", 0, 2, 5, 0.75, true, D, false},
        {"0 at rank 0: the attack is there", 0, 0, 0, 0, false, A, true},
        {"0 at rank 0: the second skill is not", 0, 0, 5, 5, false, C, false},
        {"0 at rank 1: the second skill is", 0, 1, 5, 5, false, C, true},
        {"0 at rank 1: the spell is not", 0, 1, 5, 5, false, D, false},
        {"1: the first skill costs 1", 1, 2, 1, 0, false, B, true},
        {"1: a quarter short", 1, 2, 0.75, 0, false, B, false},
        {"1: the second costs 1", 1, 2, 1, 0, false, C, true},
        {"1: the spell costs 4 and no gauge", 1, 2, 4, 0, false, D, true},
        {"1: the spell a quarter short", 1, 2, 3.75, 5, false, D, false},
        {"1: the spell with the badge", 1, 2, 3.5, 0, true, D, true},
        {"2: the first skill costs 1", 2, 2, 1, 0, false, B, true},
        {"2: the second costs 3", 2, 2, 3, 0, false, C, true},
        {"2: a quarter short", 2, 2, 2.75, 5, false, C, false},
        {"2: the spell costs 3 and 3 gauge points", 2, 2, 3, 3, false, D, true},
        {"2: the spell's gauge short", 2, 2, 5, 2.75, false, D, false},
        {"3: the first skill costs 2", 3, 2, 2, 0, false, B, true},
        {"3: a quarter short", 3, 2, 1.75, 5, false, B, false},
        {"3: the feather costs 3 and 3 gauge points", 3, 2, 3, 3, false, C, true},
        {"3: the feather's gauge short", 3, 2, 5, 2.75, false, C, false},
        {"3: no second feather while one is armed", 3, 2, 5, 5, false, C, false, 1},
        {"3: nor after it revived the player", 3, 2, 5, 5, false, C, false, 255},
        {"3: the badge takes half off the feather's spirit", 3, 2, 2.5, 3, true, C, true},
        {"3: but nothing off its gauge", 3, 2, 5, 2.75, true, C, false},
        {"3: the spell costs 4 and 4 gauge points", 3, 2, 4, 4, false, D, true},
        {"3: the spell's gauge short", 3, 2, 5, 3.75, false, D, false},
        {"4: the first skill costs 1", 4, 2, 1, 0, false, B, true},
        {"4: the second costs 1", 4, 2, 1, 0, false, C, true},
        {"4: a quarter short", 4, 2, 0.75, 5, false, C, false},
        {"4: the spell costs 3 and 3 gauge points", 4, 2, 3, 3, false, D, true},
        {"4: the spell's spirit short", 4, 2, 2.75, 5, false, D, false},
        {"5: the first skill costs 1.5", 5, 2, 1.5, 0, false, B, true},
        {"5: a quarter short", 5, 2, 1.25, 5, false, B, false},
        {"5: the second costs 1.5", 5, 2, 1.5, 0, false, C, true},
        {"5: the spell costs 4 and 4 gauge points", 5, 2, 4, 4, false, D, true},
        {"5: the spell's gauge short", 5, 2, 5, 3.75, false, D, false},
        {"5: the spell with the badge", 5, 2, 3.5, 4, true, D, true},
    };
    // Every input of the price check is written anew for each row, since the rows share the global
    // state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        p.currentPartner = c.partner;
        gPartners[c.partner].rank = c.rank;
        p.spiritPower = c.spirit;
        p.cardGauge = c.gauge;
        gBadgeFlags[BADGE_FLAG_PARTNER_DISCOUNT] = c.discount ? 1 : 0;
        gPhoenixArmed = c.feather;
        gBattlePhase = BATTLE_PHASE_PARTNER;

        const Seen seen = RunMenu(MenuThenBackOut(c.button));

        // Accepted: 2 frames up to the press, 5 of banner and 1 more until B is read, 8 in all.
        // Refused: the menu returns on the frame that reads the press, so only the first 2 are
        // counted.
        EXPECT_EQ(seen.flips, c.accepted ? 2 + BANNER + 1 : 2);
        EXPECT_EQ(seen.banner, c.accepted);
        EXPECT_EQ(BackedOut(), c.accepted ? 1 : 0) << "the action itself ran, up to its target choice";
        EXPECT_EQ(seen.buzzer, !c.accepted);
        // The phase is what says whose turn it is. Left at the partner's, it lets the caller run
        // the menu once more, both after a refusal and after backing out.
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER) << "the menu opens again";
        // The menu only compares the price with what is there. An action that is backed out of
        // must therefore cost nothing, in spirit or in gauge.
        EXPECT_EQ(p.spiritPower, c.spirit) << "the menu takes nothing";
        EXPECT_EQ(p.cardGauge, c.gauge);
    }
}

TEST_F(PartnerTurn, TheEnemiesInSightAndReachDecideTheAttacks) {
    struct Case {
        const char* name;
        int partner;
        // Applied on top of the standard battle of one enemy on the ground in a lit room.
        std::function<void()> setUp;
        uint32_t button;
        bool accepted;
    };
    const auto flying = [] { gEnemies[0].altitude = ALTITUDE_HIGH_AIR; };
    // Enemy 0 stays on the ground and a second one flies behind it, which separates a rule about
    // the first living enemy from one that any enemy could satisfy.
    const auto groundThenFlying = [] {
        PlaceEnemy(1, 0, 480, 230);
        gEnemies[1].altitude = ALTITUDE_HIGH_AIR;
    };
    // Captures the lambda above by reference. That is sound because the table and the loop that
    // calls it end in this same scope.
    const auto beatenThenFlying = [&] {
        groundThenFlying();
        gEnemies[0].alive = 0;
    };
    const auto dark = [] { gWorld.darkRoom = 1; };
    // With rank 2, spirit 5 and gauge 5 no price or rank can refuse a row, so the outcome depends
    // on sight and reach alone. In the dark rows partner 0 keeps only the first skill, while
    // partner 3 keeps the attack and all three skills.
    const Case cases[] = {
        {"0's attack needs an enemy in reach", 0, flying, A, false},
        {"4's attack too", 4, flying, A, false},
        {"2's attack does not", 2, flying, A, true},
        {"0's attack with an enemy on the ground", 0, [] {}, A, true},
        {"5 lifts the first living enemy when it flies", 5, flying, A, true},
        {"5 cannot while the first living enemy stands on the ground", 5, groundThenFlying, A, false},
        {"5 looks past a beaten enemy", 5, beatenThenFlying, A, true},
        {"5 with nobody living", 5, [] { gEnemies[0].alive = 0; }, A, true},
        {"5's first skill needs an enemy in reach", 5, flying, B, false},
        {"1's first skill does not", 1, flying, B, true},
        {"in the dark, 0 cannot attack", 0, dark, A, false},
        {"in the dark, 0 can look an enemy up", 0, dark, B, true},
        {"in the dark, 0 has no second skill", 0, dark, C, false},
        {"in the dark, 0 has no spell", 0, dark, D, false},
        {"in the dark, 1 has no first skill", 1, dark, B, false},
        {"in the dark, 2 cannot attack", 2, dark, A, false},
        {"in the dark, 3 attacks", 3, dark, A, true},
        {"in the dark, 3 has her first skill", 3, dark, B, true},
        {"in the dark, 3 has her second skill", 3, dark, C, true},
        {"in the dark, 3 has her spell", 3, dark, D, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row did to the battle, such as the second enemy or a beaten
        // first one, before the standard enemy is placed again.
        ResetBattleState();
        PlaceEnemy(0, 0, 540, 330, 20);
        gWorld.darkRoom = 0;
        PlayerState& p = gPlayerState;
        p.currentPartner = c.partner;
        gPartners[c.partner].rank = 2;
        p.spiritPower = 5;
        p.cardGauge = 5;
        gBattlePhase = BATTLE_PHASE_PARTNER;
        // Has to come after the enemy is placed and the dark is switched off; run earlier, its
        // changes would be overwritten.
        c.setUp();

        const Seen seen = RunMenu(MenuThenBackOut(c.button));

        EXPECT_EQ(seen.flips, c.accepted ? 2 + BANNER + 1 : 2);
        EXPECT_EQ(seen.banner, c.accepted);
        EXPECT_EQ(BackedOut(), c.accepted ? 1 : 0) << "the action itself ran, up to its target choice";
        EXPECT_EQ(seen.buzzer, !c.accepted);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
    }
}

TEST_F(PartnerTurn, TheLeftHandPageRefusesWhatTheBattleDoesNotAllow) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        uint32_t button;
        BattleMode mode;
        int flips;
        bool banner;
    };
    // The first two rows use the same empty bag, the one SetUp left, and differ only in the battle
    // mode, so the mode alone turns a refusal into the manual. That row lasts 2 frames to the
    // press, 5 of banner and 2 of manual: 9, the index of the closing B in the script.
    const Case cases[] = {
        {"an empty bag lists nothing", [] {}, A, BATTLE_MODE_NORMAL, 2, false},
        {"the practice battle opens the manual instead", [] {}, A, BATTLE_MODE_PRACTICE, 2 + BANNER + 2, true},
        {"no escape from a dungeon floor", [] {}, D, BATTLE_MODE_NO_ESCAPE, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gBattlePhase = BATTLE_PHASE_PARTNER;
        c.setUp();
        // The manual closes on B.
        const Seen seen = RunMenu({0, PAD_LEFT, PAD_LEFT | c.button, 0, 0, 0, 0, 0, 0, B}, c.mode);
        EXPECT_EQ(seen.flips, c.flips);
        EXPECT_EQ(seen.banner, c.banner);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
    }
}

TEST_F(PartnerTurn, LGivesTheFrontBackOnlyWhenThePartnerWentFirstAndRTurnsTheHand) {
    // The partner at rank 0 has no spell: a D press ends a menu that stayed.
    gPartners[PARTNER_OMRA].rank = 0;
    // The frame on which D is pressed in the second half, late enough for L and R to have been
    // handled.
    constexpr int CAP = 12;

    // With the flag set, L is accepted and goes straight to the change of places, without a
    // banner: 2 + 5 = 7 frames.
    gPartnerActsFirst = 1;
    Seen seen = RunMenu({0, 0, L});
    EXPECT_EQ(seen.flips, 2 + SWAP);
    EXPECT_TRUE(Played(REPLACE_SOUND));
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
    // The flag is used up by giving the front back. The second half of the test relies on this: it
    // does not set the flag again, so its L must be refused.
    EXPECT_EQ(gPartnerActsFirst, 0);
    EXPECT_EQ(gPlayerState.x, 140) << "the player in front";
    EXPECT_EQ(gPartnerX, 60);

    PlayerState& p = gPlayerState;
    // Undoes the change of places from the first half, so that a second one would show in the x
    // values.
    p.x = p.homeX = 60;
    gPartnerX = gPartnerHomeX = 140;
    gBattlePhase = BATTLE_PHASE_PARTNER;
    p.cardGauge = 3.5;
    p.hand[1] = 4;
    p.hand[2] = 8;
    p.hand[3] = 12;
    // L is read on frame 2 and R on frame 4. The list is then padded to 12 entries, which puts D
    // at index 12.
    std::vector<uint32_t> pads = {0, 0, L, 0, R};
    pads.resize(CAP, 0);
    pads.push_back(D);
    // Read one frame after L is pressed. The buzzer flag RunMenu returns would not do, because the
    // refused D at the end sounds the buzzer as well.
    bool buzzerAtL = false;
    game_.AtFrame(game_.Frame() + 3, [&] { buzzerAtL = Heard(gSoundBank.refusalSound); });
    seen = RunMenu(pads);
    // A refused L keeps the same call of the menu running, unlike a refused command, which
    // returns. Had L returned, this would be 2 instead of 12.
    EXPECT_EQ(seen.flips, CAP) << "the menu stayed until D";
    EXPECT_TRUE(buzzerAtL);
    EXPECT_FALSE(Played(REPLACE_SOUND));
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
    EXPECT_EQ(p.x, 60);
    // The three cards in slots 1 to 3 move down one slot and the first wraps round to the last: 4,
    // 8, 12 becomes 8, 12, 4.
    EXPECT_EQ(p.hand[1], 8) << "R turned the hand one step";
    EXPECT_EQ(p.hand[2], 12);
    EXPECT_EQ(p.hand[3], 4);
}

// ---------------------------------------------------------------------------
// The charge and the basic attack
// ---------------------------------------------------------------------------
TEST_F(PartnerTurn, TheChargeRaisesTheGaugeAndPassesTheTurn) {
    struct Case {
        uint8_t partnerFirst;
        BattlePhase phase;
    };
    // The turn goes to whoever has not acted yet. A partner who went first leaves it to the
    // player; one who went second ends the party's round, and the enemies follow.
    const Case cases[] = {{1, BATTLE_PHASE_PLAYER}, {0, BATTLE_PHASE_ENEMY}};
    for (const Case& c : cases) {
        // Converted to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(c.partnerFirst));
        PlayerState& p = gPlayerState;
        p.x = p.homeX = 60;
        gPartnerX = gPartnerHomeX = 140;
        p.cardGauge = 0.25;
        gChargeCount = 1;
        gPartnerActsFirst = c.partnerFirst;
        gBattlePhase = BATTLE_PHASE_PARTNER;
        const Seen seen = RunMenu({0, PAD_LEFT, PAD_LEFT | C});
        // 2 frames to the press, 5 of banner and 5 for the change of places, 12 in all.
        EXPECT_EQ(seen.flips, 2 + BANNER + SWAP) << "no frames of its own";
        EXPECT_EQ(gChargeCount, 2);
        // One charge here adds half a gauge point: 0.25 + 0.5 = 0.75.
        EXPECT_EQ(p.cardGauge, 0.75);
        EXPECT_EQ(gBattlePhase, c.phase);
        EXPECT_EQ(p.x, 140) << "the player back in front";
        EXPECT_EQ(gPartnerX, 60);
    }
}

// The attack the wrapper runs in these tests: it leaves the partner at
// `end` with the speed `v` it went there with, and strikes `slot`.
struct FakeAttack {
    // The defaults are the partner's home with no speed, so a row that gives no attack data
    // describes a partner with no way to go back.
    float endX = 140, endY = 300, vx = 0, vy = 0;
    int8_t slot = 0;
    bool beats = false;
    bool cancels = false;
};
// RunFakeAttack receives only the slot pointer, so the current row reaches it through this global,
// which must be filled before the wrapper is called.
FakeAttack gFake;

int16_t RunFakeAttack(int8_t* struckSlot) {
    // Backing out hands the phase back to the partner and returns -1. It leaves the partner, the
    // enemies and *struckSlot alone, so the wrapper must not rely on the slot in this case.
    if (gFake.cancels) {
        gBattlePhase = BATTLE_PHASE_PARTNER;
        return -1;
    }
    gPartnerX = gFake.endX;
    gPartnerY = gFake.endY;
    gPartnerVx = gFake.vx;
    gPartnerVy = gFake.vy;
    *struckSlot = gFake.slot;
    if (gFake.slot >= 0) {
        EnemySlot& e = gEnemies[gFake.slot];
        // Displaces the enemy so that the test can see the wrapper put it back: 540 becomes 510
        // and has to be 540 again at the end.
        e.x -= 30;   // knocked back
        if (gFake.beats) {
            e.hp = 0;
            e.alive = 0;
        }
    }
    return 2;
}

TEST_F(PartnerTurn, TheBasicAttackBringsThePartnerHomeWhileTheDefeatPlays) {
    // A defeat draws frames 1 to 80 and reports its end on frame 81.
    constexpr int DEFEAT = 81;
    constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int partner;
        FakeAttack attack;
        int flips;   // before the change of places
        bool defeatShown;
    };
    // The way home takes distance divided by speed, with the sign of the speed ignored: (380 -
    // 140) / 8 = 30 frames, (300 - 200) / 10 = 10. A defeat runs alongside it, so the longer one
    // decides: 30 against 81 gives 81, and 1000 / 8 = 125 against 81 gives 125. With zero speed or
    // a NaN position no such count exists, and the partner must be home after one frame instead of
    // looping.
    const Case cases[] = {
        {"home, nobody beaten: only the change of places", 0, {}, 0, false},
        {"240 px out at 8 a frame, nobody beaten: 30 frames back", 0, {380, 300, 8, 0}, 30, false},
        {"thrown leftwards, it still comes back leftwards", 0, {380, 300, -8, 0}, 30, false},
        {"240 px out with a beaten enemy: the defeat is longer", 0, {380, 300, 8, 0, 0, true}, DEFEAT, true},
        {"1000 px out with a beaten enemy: the way back is longer", 1, {1140, 300, 8, 0, 0, true}, 125, true},
        {"100 px up at 10 a frame: 10 frames down", 0, {140, 200, 0, -10}, 10, false},
        {"the rabbit at home still shows the defeat", 2, {140, 300, 0, 0, 0, true}, DEFEAT, true},
        {"another partner at home does not", 4, {140, 300, 0, 0, 0, true}, 0, false},
        {"a beaten slot outside the battle is no defeat", 0, {380, 300, 8, 0, 7, false}, 30, false},
        {"no speed left to come back: home at once", 0, {380, 300, 0, 0}, 1, false},
        {"a position that is no number: home at once", 0, {NAN_F, 300, 8, 0}, 1, false},
        {"backing out of the target choice: the menu again at once", 0, {140, 300, 0, 0, 0, false, true}, 0, false},
    };
    // Outlives the loop: a case without frames leaves its reading pending.
    BattlePhase during = BATTLE_PHASE_NONE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetBattleState();
        PlaceEnemy(0, 0, 540, 330, 20);
        PlayerState& p = gPlayerState;
        p.currentPartner = c.partner;
        p.x = p.homeX = 60;
        gPartnerX = gPartnerHomeX = 140;
        gPartnerY = gPartnerHomeY = 300;
        gBattlePhase = BATTLE_PHASE_PARTNER;
        gFake = c.attack;
        const int start = game_.Frame();
        during = BATTLE_PHASE_NONE;
        // Due on the first frame the wrapper presents, while the partner is still on the way back
        // if there is a way back.
        game_.AtFrame(start + 1, [&] { during = gBattlePhase; });

        RunPartnerBasicAttackWith(RunFakeAttack);

        if (c.attack.cancels) {
            EXPECT_EQ(game_.Frame() - start, 0);
            EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
            EXPECT_EQ(p.x, 60) << "no change of places";
            // Nothing was struck and nobody moved, so the checks below do not apply.
            continue;
        }
        EXPECT_EQ(game_.Frame() - start, c.flips + SWAP);
        // With no frames of its own, the first frame presented already belongs to the change of
        // places, and the reading says nothing about the way home.
        if (c.flips > 0) {
            EXPECT_EQ(during, BATTLE_PHASE_ACTING);
        }
        EXPECT_EQ(gEnemies[0].defeatShown != 0, c.defeatShown);
        EXPECT_EQ(gEnemies[0].x, 540) << "the struck enemy back at its place";
        // Leftover speed must not survive the attack, since the partner now stands at home.
        EXPECT_EQ(gPartnerVx, 0);
        EXPECT_EQ(gPartnerVy, 0);
        // At home, then the change of places: the partner behind the player.
        EXPECT_EQ(gPartnerX, 60);
        EXPECT_EQ(gPartnerY, 300);
        EXPECT_EQ(p.x, 140);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
    }
}

// ---------------------------------------------------------------------------
// The partner-turn item list, change and escape
// ---------------------------------------------------------------------------
TEST_F(PartnerTurn, ThePartnersItemListHasNoTwinkleAndHandsTheTurnOnUnlessTheBattleIsWon) {
    struct Case {
        const char* name;
        std::vector<int> bag;
        std::vector<uint32_t> pads;
        int flips;
        bool buzzer;   // on the third frame
        std::vector<int> bagAfter;
        BattlePhase phase;
        double playerX;   // 140 after the change of places back
    };
    // In the heal row, down moves from item 7 to item 1, A on frame 3 chooses it and A on frame 5
    // chooses the target. That makes 5 + 50 + 70 and 5 for the change of places, 130 frames. The
    // unused item 7 has to stay in the bag.
    const Case cases[] = {
        // A on the twinkle, then B closes the list that stayed open.
        {"the twinkle is refused, the list stays", {7}, {0, A, 0, B}, 3, true, {7}, BATTLE_PHASE_PARTNER, 60},
        {"backing out of the list", {1}, {0, 0, B}, 2, false, {1}, BATTLE_PHASE_PARTNER, 60},
        // The list, the target, the item held up (50) and the heal (70).
        {"a heal is used and the turn passes", {7, 1}, {0, PAD_DOWN, 0, A, 0, A}, 5 + 50 + 70 + SWAP, false, {7},
         BATTLE_PHASE_ENEMY, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        p.x = p.homeX = 60;
        gPartnerX = gPartnerHomeX = 140;
        // Well below the maximum, so there is something to heal.
        p.hp = 5;
        p.maxHp = 20;
        p.bag.clear();
        Carry(c.bag);
        gBattlePhase = BATTLE_PHASE_PARTNER;
        Hush();
        const int start = game_.Frame();
        BattlePhase during = BATTLE_PHASE_NONE;
        bool buzzer = false;
        // Both callbacks write to locals of this pass through the loop. The shortest row lasts 2
        // frames, so they are due before those locals go out of scope.
        game_.AtFrame(start + 1, [&] { during = gBattlePhase; });
        // The refused A is read on frame 1, so its buzzer can be heard from the frame after. By
        // the end of the row it would be harder to tie to that press.
        game_.AtFrame(start + 2, [&] { buzzer = Heard(gSoundBank.refusalSound); });
        Pads(c.pads);

        RunItemOnPartnerTurn();

        EXPECT_EQ(game_.Frame() - start, c.flips);
        EXPECT_EQ(during, BATTLE_PHASE_ACTING) << "from the start of the list";
        EXPECT_EQ(buzzer, c.buzzer);
        std::vector<int> ids;
        for (const ItemRecord& item : p.bag) ids.push_back(item.id);
        EXPECT_EQ(ids, c.bagAfter);
        // The list changes the phase while it is open, so backing out has to restore the partner's
        // phase; otherwise the menu would not come back.
        EXPECT_EQ(gBattlePhase, c.phase);
        EXPECT_EQ(p.x, c.playerX);
    }

    // A thunder that beats the last enemy leaves the turn to the victory.
    PlayerState& p = gPlayerState;
    p.x = p.homeX = 60;
    gPartnerX = gPartnerHomeX = 140;
    // Low enough for one thunder to beat the only enemy in the battle.
    gEnemies[0].hp = 5;
    p.bag.clear();
    Carry({4});
    Pads({0, A, 0, A});
    RunItemOnPartnerTurn();
    EXPECT_EQ(gDefeatedCount, 1);
    EXPECT_TRUE(gPlayerState.bag.empty());
    EXPECT_EQ(gPlayerState.x, 60) << "no change of places after the last enemy fell";
    // The phase is still the one set when the list opened. Passing the turn on here would let
    // someone act in a battle that is already won.
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ACTING) << "nobody's turn";
}

TEST_F(PartnerTurn, TheChangeWorksBehindTheSubstituteAndBadge23KeepsTheTurn) {
    struct Case {
        const char* name;
        bool freeChange;
        std::vector<uint32_t> pads;
        int partner;
        BattlePhase phase;
        double playerX;
    };
    // The first two rows press the same buttons and differ only in the badge. Without it the
    // change costs the turn: the places are exchanged and the enemies follow. With it the new
    // partner stays in front, at the partner's phase, and the player stays at 60.
    const Case cases[] = {
        {"the doll comes in and the turn passes", false, {0, PAD_DOWN, 0, A}, 1, BATTLE_PHASE_ENEMY, 140},
        {"badge 23: the doll acts this turn", true, {0, PAD_DOWN, 0, A}, 1, BATTLE_PHASE_PARTNER, 60},
        {"backing out", false, {0, B}, 0, BATTLE_PHASE_PARTNER, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        // The rows before may have left the doll as the current partner. The sprites are loaded
        // again after the number is put back, so that the two agree.
        p.currentPartner = PARTNER_OMRA;
        gView.LoadPartnerSprites();
        p.x = p.homeX = 60;
        gPartnerX = gPartnerHomeX = 140;
        gSubstitute = 1;
        gBadgeFlags[BADGE_FLAG_FREE_CHANGE] = c.freeChange ? 1 : 0;
        gBattlePhase = BATTLE_PHASE_PARTNER;
        Hush();
        Pads(c.pads);

        RunPartnerChangeOnPartnerTurn();

        EXPECT_FALSE(Heard(gSoundBank.refusalSound)) << "the substitute does not keep the list shut";
        EXPECT_EQ(p.currentPartner, c.partner);
        EXPECT_EQ(gBattlePhase, c.phase);
        EXPECT_EQ(p.x, c.playerX);
    }
}

TEST_F(PartnerTurn, AFailedEscapeEndsThePartnersTurn) {
    // Frames of each stage in turn. Getting away takes 180 + 11 + 30 = 221; a fall takes 180 + 11
    // + 60 and 5 for the change of places, 256.
    constexpr int RACE = 180, HOP = 11, FLIGHT = 30, TUMBLE = 60;
    struct Case {
        const char* name;
        uint8_t partnerFirst;
        bool mash;
        int flips;
        bool fled;
        BattlePhase phase;
    };
    const Case cases[] = {
        {"mashed: away", 0, true, RACE + HOP + FLIGHT, true, BATTLE_PHASE_PARTNER},
        {"a fall, the partner after the player: the enemies act", 0, false, RACE + HOP + TUMBLE + SWAP, false,
         BATTLE_PHASE_ENEMY},
        {"a fall, the partner first: the player acts", 1, false, RACE + HOP + TUMBLE + SWAP, false,
         BATTLE_PHASE_PLAYER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        p.x = p.homeX = 60;
        p.y = p.homeY = 314;
        gPartnerX = gPartnerHomeX = 140;
        gPartnerY = gPartnerHomeY = 300;
        // The first row ends with this set, which would make a later fall look like an escape.
        gBattleFled = 0;
        gPartnerActsFirst = c.partnerFirst;
        gBattlePhase = BATTLE_PHASE_PARTNER;
        // A marker starting at 0 ends at 100; 90 presses beat it.
        SeedSoThat(95, [](int roll) { return roll == 0; });
        std::vector<uint32_t> pads;
        // Pressed on odd frames and released on even ones, since a button held down would not
        // count as new presses. Over 180 frames that gives 90 presses; a row that does not mash
        // sends empty pads throughout.
        for (int i = 0; i < RACE; ++i) pads.push_back(c.mash && i % 2 ? A : 0);
        Pads(pads);
        const int start = game_.Frame();

        RunEscapeOnPartnerTurn();

        EXPECT_EQ(game_.Frame() - start, c.flips);
        EXPECT_EQ(gBattleFled, c.fled ? 1 : 0);
        EXPECT_EQ(gBattlePhase, c.phase);
        // After an escape there is no change of places and no return home, so the positions are
        // only checked after a fall.
        if (!c.fled) {
            // The fall must end with the player at home and not where the tumble left off, and the
            // home itself has moved with the change of places.
            EXPECT_EQ(p.x, p.homeX);
            EXPECT_EQ(p.x, 140) << "back in front after the change of places";
        }
    }
}

}  // namespace

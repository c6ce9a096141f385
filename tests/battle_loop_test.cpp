// The battle's entry and phase loop, the player's command menu, the target
// choice, defending and fleeing, played headless with scripted pads.
// Battles are played up to the player's part of the turn.  Which command
// ran is told by the sounds (the chosen command's banner plays the confirm
// sound, a refusal the buzzer) and by the frames presented (the banner
// lasts five).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle/battle_entry.h"
#include "battle/player_turn.h"
#include "battle/target_select.h"
#include "battle_actions/player_commands.h"
#include "field/field_battle.h"
#include "field/places.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr uint32_t BUTTON_L = PadButtonBit(7);
constexpr int BANNER = 5;   // frames of the chosen command's banner
constexpr int SWAP = 5;     // frames of a change of places

// The cases of a test share the global player and battle state, and many of them move somebody,
// change the phase or leave a sound playing. Each loop therefore puts back by hand what the case
// before may have changed, and a new case that touches other state needs its own line there.
class BattleLoop : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        PlaceEnemy(0, 0, 540, 330);
        PlayerState& p = gPlayerState;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.spiritPower = 3;
        // With an empty gauge and no cards in the hand a card press is refused, which the menu
        // test relies on to close a menu that is still open.
        p.cardGauge = 0;
        for (uint8_t& card : p.hand) card = 0;
        p.bag.clear();
        p.badges.clear();
        // The fields are the spirit cost, the refusal while blind, the refusal in the dark, the
        // gauge cost and the target type, as the command cost test tries them one by one. The
        // hammer here costs nothing but needs sight, light and an enemy within reach.
        gCommandCosts[COMMAND_COST_HAMMER] = CommandCost{0, 1, 1, 0, TARGET_FIRST_REACHABLE};
        Hush();
        // No test here plays this long; one that would spin ends failing.
        game_.CloseAtFrame(game_.Frame() + 3000);
    }

    // The pads from now on: entry i is read while i frames have been
    // presented from now.
    void Pads(const std::vector<uint32_t>& pads) {
        // Pads are looked up by the total frame count, so the frames already gone are filled with
        // released pads. With 150 frames presented, {0, BUTTON_A} becomes 152 entries and A is
        // read at frame 151.
        std::vector<uint32_t> script(static_cast<size_t>(game_.Frame()), 0u);
        script.insert(script.end(), pads.begin(), pads.end());
        game_.ScriptPad(script);
    }
    // `pattern` over and over for `frames` frames.
    void RepeatPads(const std::vector<uint32_t>& pattern, int frames) {
        std::vector<uint32_t> pads;
        // Entry i takes pattern element i modulo its length: with three elements, frames 0, 3 and
        // 6 read the first. The pattern must not be empty, as the remainder would then divide by
        // zero.
        for (int i = 0; i < frames; ++i) pads.push_back(pattern[static_cast<size_t>(i) % pattern.size()]);
        Pads(pads);
    }
    // A battle run straight from its entry loads its own pictures.
    static void LeaveTheLoadingToTheBattle() { gBattleView.FreeBattleGraphics(); }

    // Tests tell what happened by which sound is still playing, so these four are silenced before
    // the call under test. A leftover buzzer would otherwise pass for a refusal.
    static void Hush() {
        for (int h : {gSoundBank.refusalSound, gSoundBank.confirmSound, gSoundBank.cancelSound, gSoundBank.cursorSound})
            StopSoundHandle(h);
    }
    static bool Heard(int sound) { return IsSoundPlaying(sound) != 0; }

    // The badge is added to those already worn, so a loop over cases has to clear the list first.
    static void Equip(int badge) {
        BadgeRecord b;
        b.id = badge;
        b.equipped = 1;
        gPlayerState.badges.push_back(b);
    }

    // Seeds the generator so that its next RandomUpTo(n) gives what
    // `wanted` accepts.
    static void SeedSoThat(int n, const std::function<bool(int)>& wanted) {
        // This works only if the code under test makes RandomUpTo(n), with the same n, its first
        // draw after the seeding. Anything else that draws a number has to run before this call.
        for (uint32_t seed = 1; seed < 100000; ++seed) {
            SeedRandom(seed);
            if (wanted(RandomUpTo(n))) {
                // The trial above has already used up the wanted roll. Seeding again puts the
                // generator back in front of it, so the code under test gets that roll and not the
                // one after it.
                SeedRandom(seed);
                return;
            }
        }
        ADD_FAILURE() << "no seed gives the roll";
    }

    // One slot per letter, L for living and any other for beaten, 60 pixels apart from right to
    // left. "LDL" gives x 540, 480 and 420 with slot 1 beaten. The reset comes first, so the enemy
    // placed by SetUp does not remain behind a shorter or different pattern.
    static void Living(const std::string& pattern) {
        ResetBattleState();
        for (size_t i = 0; i < pattern.size(); ++i) {
            PlaceEnemy(static_cast<int>(i), 0, 540.0f - 60 * static_cast<float>(i), 330);
            gEnemies[i].alive = pattern[i] == 'L';
        }
    }
};

// ---------------------------------------------------------------------------
// The player's turn
// ---------------------------------------------------------------------------
struct TurnSeen {
    // Frames presented from the call of the turn until it returned.
    int flips = 0;
    bool banner = false, buzzer = false;
};

TEST_F(BattleLoop, ACommandIsChosenByOneNewButtonAndRefusedAsTheMenuSays) {
    // A menu still open after CAP frames is closed by a card press, which
    // the empty gauge refuses; the sounds are taken just before it.
    constexpr int CAP = 20;
    // The closing card press sits at entry 20 and is read after 20 frames, so a menu that answered
    // nothing returns after exactly CAP frames. A smaller count means that a command ended the
    // turn earlier.
    constexpr int STILL_OPEN = CAP;
    struct Case {
        const char* name;
        // Runs after the loop has put the shared state back, so it needs to set just what makes
        // its case special.
        std::function<void()> setUp;
        std::vector<uint32_t> pads;
        BattleMode mode;
        int flips;   // until the turn returned
        bool banner, buzzer;
        BattlePhase phase;   // afterwards
        bool defending;
    };
    // The single enemy flies too high for the hammer, which leaves its target type with nothing to
    // reach.
    const auto highAir = [] { gEnemies[0].altitude = ALTITUDE_HIGH_AIR; };
    const Case cases[] = {
        {"A and B in one frame choose nothing", [] {}, {0, 0, BUTTON_A | BUTTON_B}, BATTLE_MODE_NORMAL, STILL_OPEN,
         false, false, BATTLE_PHASE_PLAYER, false},
        {"Left and A in one frame choose nothing, nor does the A still held on the left-hand page",
         [] { gPlayerState.bag.push_back(ItemRecord{}); }, {0, 0, PAD_LEFT | BUTTON_A, PAD_LEFT | BUTTON_A, PAD_LEFT},
         BATTLE_MODE_NORMAL, STILL_OPEN, false, false, BATTLE_PHASE_PLAYER, false},
        {"with the jump badge C is refused", [] { gPlayerState.jumpCommand = 1; }, {0, 0, BUTTON_C},
         BATTLE_MODE_NORMAL, 2, false, true, BATTLE_PHASE_PLAYER, false},
        {"the B shot is refused while blind", [] { gBlind = 1; }, {0, 0, BUTTON_B}, BATTLE_MODE_NORMAL, 2, false, true,
         BATTLE_PHASE_PLAYER, false},
        {"the hammer with nothing in reach is refused", highAir, {0, 0, BUTTON_A}, BATTLE_MODE_NORMAL, 2, false, true,
         BATTLE_PHASE_PLAYER, false},
        {"badge 27: the hammer is chosen after the buzzer",
         [&] {
             // Both are needed: without the flyer the hammer would not be refused, and without the
             // badge the refusal would end the turn after 2 frames. The 10 frames are 2 until A, 5
             // of banner and 3 in the target choice until B is read.
             highAir();
             Equip(27);
         },
         // B after the banner backs out of the hammer's target choice, which
         // has nothing to confirm; the frame that reads B is not presented.
         {0, 0, BUTTON_A, 0, 0, 0, 0, 0, 0, 0, BUTTON_B}, BATTLE_MODE_NORMAL, 10, true, true,
         BATTLE_PHASE_PLAYER, false},
        {"Left held, then C: the player defends and the partner steps forward", [] {},
         {0, PAD_LEFT, PAD_LEFT | BUTTON_C}, BATTLE_MODE_NORMAL, 2 + BANNER + SWAP, true, false,
         BATTLE_PHASE_PARTNER, true},
        {"Left held, then D in a battle without escape is refused", [] {}, {0, PAD_LEFT, PAD_LEFT | BUTTON_D},
         BATTLE_MODE_NO_ESCAPE, 2, false, true, BATTLE_PHASE_PLAYER, false},
        {"L changes places while the partner acts after the player", [] {}, {0, 0, BUTTON_L}, BATTLE_MODE_NORMAL,
         2 + SWAP, false, false, BATTLE_PHASE_PARTNER, false},
        {"L is refused while the partner acts first, and the menu stays", [] { gPartnerActsFirst = 1; },
         {0, 0, BUTTON_L}, BATTLE_MODE_NORMAL, STILL_OPEN, false, true, BATTLE_PHASE_PLAYER, false},
        {"L is refused while the partner is knocked out, and the menu stays", [] { gPartnerKoTurns = 2; },
         {0, 0, BUTTON_L}, BATTLE_MODE_NORMAL, STILL_OPEN, false, true, BATTLE_PHASE_PLAYER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        p.jumpCommand = 0;
        p.bag.clear();
        p.badges.clear();
        // A case that changes places leaves the player at 60 and the partner at 140. Both are set
        // back here, or the next change would start from the wrong side.
        p.x = p.homeX = 140;
        p.defending = 0;
        p.battlePose = 0;
        gPartnerX = gPartnerHomeX = 60;
        gEnemies[0].altitude = ALTITUDE_GROUND;
        gBlind = 0;
        gPartnerActsFirst = 0;
        gPartnerKoTurns = 0;
        gBattlePhase = BATTLE_PHASE_PLAYER;
        c.setUp();
        Hush();

        const int start = game_.Frame();
        std::vector<uint32_t> pads = c.pads;
        // Filling up to CAP entries puts the closing card press at index 20 whatever the length of
        // the case's own pads.
        pads.resize(CAP, 0);
        pads.push_back(BUTTON_D);
        Pads(pads);
        TurnSeen seen;
        bool atCap = false;
        // Registered just for the cases expected to reach the cap. The hook writes to locals of
        // this pass through the loop, and for a turn that ends after 2 frames it would still be
        // pending when they are gone.
        if (c.flips == STILL_OPEN)
            game_.AtFrame(start + CAP, [&] {
                atCap = true;
                seen.banner = Heard(gSoundBank.confirmSound);
                seen.buzzer = Heard(gSoundBank.refusalSound);
            });
        RunPlayerTurn(c.mode);
        seen.flips = game_.Frame() - start;
        // When the hook has run, its readings stand, since the refused card press has added a
        // buzzer of its own by now. Otherwise the turn ended on the tested command and the sounds
        // are read here.
        if (!atCap) {
            seen.banner = Heard(gSoundBank.confirmSound);
            seen.buzzer = Heard(gSoundBank.refusalSound);
        }

        EXPECT_EQ(seen.flips, c.flips);
        EXPECT_EQ(seen.banner, c.banner);
        EXPECT_EQ(seen.buzzer, c.buzzer);
        EXPECT_EQ(gBattlePhase, c.phase);
        EXPECT_EQ(p.defending != 0, c.defending);
        EXPECT_EQ(gBattleMode, c.mode);
    }
}

TEST_F(BattleLoop, RTurnsTheHandOneStepAndAnEmptyGaugeTurnsNothing) {
    struct Case {
        double gauge;
        // These stand for hand[1] to hand[5]; the loops below leave hand[0] out.
        uint8_t before[5];
        uint8_t after[5];
    };
    // The cases fit a hand of as many cards as the gauge has whole points. 3.5 turns three, so 4
    // goes behind 12 and not to the last slot; 1.75 holds a single card, and turning it changes
    // nothing.
    const Case cases[] = {
        {0, {4, 0, 0, 0, 0}, {4, 0, 0, 0, 0}},
        {1.75, {4, 0, 0, 0, 0}, {4, 0, 0, 0, 0}},
        {3.5, {4, 8, 12, 0, 0}, {8, 12, 4, 0, 0}},
        {5, {1, 2, 3, 4, 5}, {2, 3, 4, 5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        PlayerState& p = gPlayerState;
        p.cardGauge = c.gauge;
        for (int i = 0; i < 5; ++i) p.hand[1 + i] = c.before[i];
        const int start = game_.Frame();
        // R, then a C shot refused for want of spirit ends the turn.
        p.spiritPower = 0;
        // C at entry 4 is read after 4 frames, and without spirit it is refused at once. A count
        // of 4 therefore also shows that R itself took no time and did not end the turn.
        Pads({0, 0, BUTTON_R, 0, BUTTON_C});
        RunPlayerTurn(BATTLE_MODE_NORMAL);
        EXPECT_EQ(game_.Frame() - start, 4);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(p.hand[1 + i], c.after[i]) << "slot " << i + 1;
    }
}

// ---------------------------------------------------------------------------
// Target selection
// ---------------------------------------------------------------------------
TEST_F(BattleLoop, TheFreeCursorStepsToTheNextLivingEnemyAndWrapsAtBothEnds) {
    struct Case {
        const char* slots;   // L living, D beaten
        const char* moves;   // R right, L left
        int chosen;
    };
    // The cursor starts on the first living enemy. In "DLDL" that is slot 1, and one step left
    // wraps past slot 0 to slot 3. In "DDLDDDLD" two steps right go from 2 to 6 and back to 2. "L"
    // with "RL" stays on the one enemy there is.
    const Case cases[] = {
        {"LDL", "R", 2},     {"LDDL", "R", 3},    {"LDDDL", "R", 4},   {"LDDDL", "RL", 0},
        {"LDL", "RR", 0},    {"DLDL", "L", 3},    {"DLLD", "LL", 1},   {"DDLDDDLD", "RR", 2},
        {"LDDDL", "L", 4},   {"L", "RL", 0},      {"DDDL", "RRL", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slots) + " moved " + c.moves);
        Living(c.slots);
        // Each move is followed by a released frame so that two equal moves are two presses. "LDL"
        // with "R" becomes {0, right, 0, A}, four entries, and A is read after 3 frames, one less
        // than the number of entries.
        std::vector<uint32_t> pads = {0};
        for (const char* m = c.moves; *m; ++m) {
            pads.push_back(*m == 'R' ? PAD_RIGHT : PAD_LEFT);
            pads.push_back(0);
        }
        pads.push_back(BUTTON_A);
        const int start = game_.Frame();
        Pads(pads);
        EXPECT_EQ(SelectTarget(TARGET_CHOOSE, nullptr), c.chosen);
        EXPECT_EQ(game_.Frame() - start, static_cast<int>(pads.size()) - 1) << "chosen on the press";
    }
}

TEST_F(BattleLoop, AConfirmWithNothingToReachIsRefusedAndBCancels) {
    struct Case {
        const char* name;
        TargetType type;
        Altitude altitude;
        int16_t alive;
        bool refused;
    };
    // High air is out of reach and low air is not grounded, but an enemy knocked down can still be
    // reached. Choosing the player needs no living enemy and gives 0 like a choice of slot 0, so
    // the caller has to know the type to read the result.
    const Case cases[] = {
        {"the first reachable, with the only enemy in high air", TARGET_FIRST_REACHABLE, ALTITUDE_HIGH_AIR, 1, true},
        {"every grounded enemy, with the only one in low air", TARGET_ALL_GROUND, ALTITUDE_LOW_AIR, 1, true},
        {"every reachable enemy, with the only one in high air", TARGET_ALL_REACHABLE, ALTITUDE_HIGH_AIR, 1, true},
        {"every reachable enemy, with the only one knocked down", TARGET_ALL_REACHABLE, ALTITUDE_KNOCKED_DOWN, 1, false},
        {"every enemy, with the only one beaten", TARGET_ALL, ALTITUDE_GROUND, 0, true},
        {"the free choice, with the only enemy beaten", TARGET_CHOOSE, ALTITUDE_GROUND, 0, true},
        {"the player, with the only enemy beaten", TARGET_PLAYER, ALTITUDE_GROUND, 0, false},
        {"the first reachable, knocked down", TARGET_FIRST_REACHABLE, ALTITUDE_KNOCKED_DOWN, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Living("L");
        gEnemies[0].altitude = c.altitude;
        gEnemies[0].alive = c.alive;
        // Set to 1 beforehand so that both outcomes can be seen: a confirm on this enemy, which
        // has no evasion status, must clear it, and a cancel must leave it.
        gAttackEvaded = 1;
        Hush();
        const int start = game_.Frame();
        // An accepted A ends the choice after 1 frame and B is not read. A refused one keeps it
        // open until B is read after 3.
        Pads({0, BUTTON_A, 0, BUTTON_B});
        const uint8_t chosen = SelectTarget(c.type, "prompt");
        if (c.refused) {
            EXPECT_EQ(chosen, NO_TARGET);
            EXPECT_EQ(game_.Frame() - start, 3) << "the choice stayed open until B";
            EXPECT_TRUE(Heard(gSoundBank.refusalSound));
            EXPECT_TRUE(Heard(gSoundBank.cancelSound));
            EXPECT_FALSE(Heard(gSoundBank.confirmSound));
            EXPECT_EQ(gAttackEvaded, 1) << "B leaves the evasion as it was";
        } else {
            EXPECT_EQ(chosen, 0);
            EXPECT_EQ(game_.Frame() - start, 1);
            EXPECT_TRUE(Heard(gSoundBank.confirmSound));
            EXPECT_EQ(gAttackEvaded, 0);
        }
    }
}

// Holds a mended fault: the evasion roll was made on the first living
// enemy while the attack struck the chosen one; it is made on the target.
TEST_F(BattleLoop, TheEvasionRollIsMadeOnTheSlotThatWillBeAttacked) {
    // The flags say which of the two slots carries the evasion status; the value evaded is what
    // gAttackEvaded must hold once the target is confirmed.
    struct Case {
        const char* name;
        bool firstEvades, secondEvades;
        bool lucky;   // the roll lets an evading enemy dodge
        uint8_t evaded;
    };
    // Slot 0 flies out of reach; the first reachable enemy is slot 1.
    const Case cases[] = {
        {"the flying enemy's evasion does not spare the attacked one", true, false, true, 0},
        {"the attacked enemy evades on a lucky roll", false, true, true, 1},
        {"the attacked enemy is hit on an unlucky roll", false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Living("LL");
        gEnemies[0].altitude = ALTITUDE_HIGH_AIR;
        if (c.firstEvades) gEnemies[0].statuses.push_back({STATUS_EVASION, 3});
        if (c.secondEvades) gEnemies[1].statuses.push_back({STATUS_EVASION, 3});
        // Slot 0 is the wrong answer here, so the check for 1 afterwards shows that the selection
        // itself stored the target.
        gTarget = 0;
        gAttackEvaded = 0;
        // Rolls of 0..3: 0 and 1 let the enemy dodge.
        SeedSoThat(3, [&](int roll) { return (roll <= 1) == c.lucky; });
        Pads({0, BUTTON_A});
        EXPECT_EQ(SelectTarget(TARGET_FIRST_REACHABLE, nullptr), 1);
        EXPECT_EQ(gTarget, 1);
        EXPECT_EQ(gAttackEvaded, c.evaded);
    }
}

// ---------------------------------------------------------------------------
// Defending and fleeing
// ---------------------------------------------------------------------------
TEST_F(BattleLoop, DefendingTakesTheGuardAndHandsOnOrLetsThePartnerActAgain) {
    struct Case {
        const char* name;
        bool badge32;
        uint8_t partnerFirst, substitute;
        double spirit;
        bool refused;
        BattlePhase phase;
        uint8_t partnerFirstAfter;
        double spiritAfter, gaugeAfter;
    };
    // Guarding gives half a point of gauge, except where badge 32 buys the partner another action.
    // That costs one spirit, so 2 becomes 1, while 0.75 is too little and the plain path is taken.
    // The refused case must change neither guard, spirit, gauge nor phase.
    const Case cases[] = {
        {"the partner acts next", false, 0, 0, 2, false, BATTLE_PHASE_PARTNER, 0, 2, 0.5},
        {"the partner has acted: the enemies", false, 1, 0, 2, false, BATTLE_PHASE_ENEMY, 1, 2, 0.5},
        {"badge 32: the partner acts again for a point of spirit", true, 1, 0, 2, false, BATTLE_PHASE_PARTNER, 0, 1,
         0},
        {"badge 32 without the spirit: the enemies", true, 1, 0, 0.75, false, BATTLE_PHASE_ENEMY, 1, 0.75, 0.5},
        {"badge 32 while the substitute stands: refused", true, 1, 1, 2, true, BATTLE_PHASE_PLAYER, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        p.badges.clear();
        if (c.badge32) Equip(32);
        p.x = p.homeX = 140;
        // The cases that hand the turn to the partner change places, so both positions are set
        // back for the next one.
        gPartnerX = gPartnerHomeX = 60;
        p.spiritPower = c.spirit;
        p.cardGauge = 0;
        p.drawPile = {1, 2, 3};
        p.defence = p.defending = 0;
        p.battlePose = 0;
        gPartnerActsFirst = c.partnerFirst;
        gSubstitute = c.substitute;
        gBattlePhase = BATTLE_PHASE_PLAYER;
        Hush();

        RunDefendCommand();

        EXPECT_EQ(Heard(gSoundBank.refusalSound), c.refused);
        EXPECT_EQ(p.defending, c.refused ? 0 : 1);
        EXPECT_EQ(p.defence, c.refused ? 0 : 1);
        EXPECT_EQ(p.battlePose, c.refused ? 0 : PLAYER_FRAMES_GUARD);
        EXPECT_EQ(gBattlePhase, c.phase);
        EXPECT_EQ(gPartnerActsFirst, c.partnerFirstAfter);
        EXPECT_DOUBLE_EQ(p.spiritPower, c.spiritAfter);
        EXPECT_DOUBLE_EQ(p.cardGauge, c.gaugeAfter);
    }
    // The last case leaves the substitute standing, and the flag is global.
    gSubstitute = 0;
}

TEST_F(BattleLoop, TheEscapeRaceIsWonWhenTheBarEndsAtOrPastTheMarker) {
    // The marker moves 5 a frame and turns past 99 and below 1: from 90 it
    // ends the 180 frames at 10, from 0 at 100.  The bar starts at 60.
    struct Case {
        const char* name;
        int marker;
        int presses;
        bool fled;
    };
    // From 90 the marker reaches 100 in 2 frames; of the other 178, four full swings of 40 frames
    // lead back to 100 and the last 18 down to 10. From 0, four swings and 20 frames end at 100. A
    // press is worth 1, so 39 give 99 and 40 give 100, which is enough.
    const Case cases[] = {
        {"a marker that ends at 10 is beaten without pressing", 90, 0, true},
        {"a marker that ends at 100 is not beaten by 39 presses", 0, 39, false},
        {"but by 40", 0, 40, true},
    };
    // The frames of the race itself, of the hop after it, of running off when it is won, and of
    // the fall when it is lost. A won race takes 221 frames, a lost one 256 with the change of
    // places.
    constexpr int RACE = 180, HOP = 11, FLIGHT = 30, TUMBLE = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        p.x = p.homeX = 140;
        gPartnerX = gPartnerHomeX = 60;
        gBattleFled = 0;
        gPartnerActsFirst = 0;
        gBattlePhase = BATTLE_PHASE_PLAYER;
        PlaySoundHandle(gSoundBank.battleMusic, PLAY_LOOP, 1);
        std::vector<uint32_t> pads(RACE, 0);
        // The presses fall on the odd frames with a release between them. 40 presses end at frame
        // 79, well inside the race; more than 90 would run past the end of the vector.
        for (int i = 0; i < c.presses; ++i) pads[static_cast<size_t>(2 * i + 1)] = BUTTON_A;
        Pads(pads);
        // The marker's start is the first roll of 0 to 95, so the seeding has to stay close before
        // the command. A draw in between would move the marker elsewhere.
        SeedSoThat(95, [&](int roll) { return roll == c.marker; });
        const int start = game_.Frame();

        RunEscapeCommand();

        EXPECT_EQ(gBattleFled, c.fled ? 1 : 0);
        // The music was started for this check: a flight stops it, while a lost race lets the
        // battle and its music go on.
        EXPECT_EQ(IsSoundPlaying(gSoundBank.battleMusic) != 0, !c.fled);
        if (c.fled) {
            EXPECT_EQ(game_.Frame() - start, RACE + HOP + FLIGHT);
            EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER) << "the loop ends on the flight";
        } else {
            EXPECT_EQ(game_.Frame() - start, RACE + HOP + TUMBLE + SWAP);
            EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
            EXPECT_EQ(p.x, 60) << "back home, then places changed with the partner";
        }
    }
    gBattleFled = 0;
}

// ---------------------------------------------------------------------------
// The loop and its shared routines
// ---------------------------------------------------------------------------
TEST_F(BattleLoop, ChangingPlacesMovesBothAndHandsTheTurnUnlessBeatenHuldenLiesInFront) {
    struct Case {
        const char* name;
        int16_t kind, hp;
        uint8_t partnerFirst;
        double playerFrom, playerTo;
        // The partner's position is a float and its home an int16_t, where the player has a double
        // and an int, hence the casts in the loop below. The values are whole numbers, so they
        // compare exactly.
        float partnerFrom, partnerTo;
        int flips;
        BattlePhase phase;
        uint8_t partnerFirstAfter;
    };
    // The order flag flips with each change: whoever steps to the front, at 140, gets the phase.
    // Kind 13 with no HP left in slot 0 blocks everything, frames, positions, flag and phase; the
    // same kind with HP does not.
    const Case cases[] = {
        {"an ordinary enemy in front: the partner steps forward", 0, 5, 0, 140, 60, 60, 140, SWAP,
         BATTLE_PHASE_PARTNER, 1},
        {"the partner in front steps back", 0, 5, 1, 60, 140, 140, 60, SWAP, BATTLE_PHASE_PLAYER, 0},
        {"a beaten ordinary enemy in front", 0, 0, 0, 140, 60, 60, 140, SWAP, BATTLE_PHASE_PARTNER, 1},
        {"Hulden standing in front", 13, 5, 0, 140, 60, 60, 140, SWAP, BATTLE_PHASE_PARTNER, 1},
        {"Hulden beaten in front: nothing at all", 13, 0, 0, 140, 140, 60, 60, 0, BATTLE_PHASE_ENEMY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gEnemies[0].kind = c.kind;
        gEnemies[0].hp = c.hp;
        PlayerState& p = gPlayerState;
        p.x = c.playerFrom;
        p.homeX = static_cast<int>(c.playerFrom);
        gPartnerX = c.partnerFrom;
        gPartnerHomeX = static_cast<int16_t>(c.partnerFrom);
        gPartnerActsFirst = c.partnerFirst;
        // Neither outcome of a change of places is ENEMY, so this value survives only if the
        // routine did nothing.
        gBattlePhase = BATTLE_PHASE_ENEMY;
        const int start = game_.Frame();

        SwapActionOrder(true);

        EXPECT_EQ(game_.Frame() - start, c.flips);
        EXPECT_EQ(p.x, c.playerTo);
        EXPECT_EQ(p.homeX, static_cast<int>(c.playerTo));
        EXPECT_EQ(gPartnerX, c.partnerTo);
        EXPECT_EQ(gPartnerHomeX, static_cast<int16_t>(c.partnerTo));
        EXPECT_EQ(gBattlePhase, c.phase);
        EXPECT_EQ(gPartnerActsFirst, c.partnerFirstAfter);
    }
}

TEST_F(BattleLoop, CommandCostsAreTestedInTheirOrder) {
    struct Case {
        const char* name;
        CommandCost cost;
        bool partner;
        std::function<void()> setUp;
        bool usable;
    };
    const auto flyingFirst = [] {
        Living("LL");
        gEnemies[0].altitude = ALTITUDE_HIGH_AIR;
    };
    // Costs are listed as spirit, blind, dark, gauge and target type. A cost of 1.5 passes with 1
    // left once the player's discount is on, but the partner's discount is not counted when the
    // second argument says the player is asking.
    const Case cases[] = {
        {"spirit 1.5 with 1 left", {1.5, 0, 0, 0, TARGET_CHOOSE}, false, [] { gPlayerState.spiritPower = 1; }, false},
        {"the player's discount", {1.5, 0, 0, 0, TARGET_CHOOSE}, false,
         [] {
             gPlayerState.spiritPower = 1;
             gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT] = 1;
         },
         true},
        {"the partner's discount does not serve the player", {1.5, 0, 0, 0, TARGET_CHOOSE}, false,
         [] {
             gPlayerState.spiritPower = 1;
             gBadgeFlags[BADGE_FLAG_PARTNER_DISCOUNT] = 1;
         },
         false},
        {"gauge 2 with 1.75", {0, 0, 0, 2, TARGET_CHOOSE}, false, [] { gPlayerState.cardGauge = 1.75; }, false},
        {"blind", {0, 1, 0, 0, TARGET_CHOOSE}, false, [] { gBlind = 1; }, false},
        {"in the dark without the torch", {0, 0, 1, 0, TARGET_CHOOSE}, false, [] { gWorld.darkRoom = 1; }, false},
        {"in the dark with the torch partner", {0, 0, 1, 0, TARGET_CHOOSE}, false,
         [] {
             gWorld.darkRoom = 1;
             gPlayerState.currentPartner = PARTNER_GRENN;
         },
         true},
        {"every grounded enemy, a beaten one on the ground counts", {0, 0, 0, 0, TARGET_ALL_GROUND}, false,
         [] {
             // Slot 0 is beaten but still on the ground and slot 1 is alive in low air, so the one
             // grounded enemy is not a living one. The command is usable all the same: this test
             // looks at the altitude.
             Living("DL");
             gEnemies[1].altitude = ALTITUDE_LOW_AIR;
         },
         true},
        {"nothing reachable for every reachable enemy", {0, 0, 0, 0, TARGET_ALL_REACHABLE}, false,
         [] { gEnemies[0].altitude = ALTITUDE_HIGH_AIR; }, false},
        {"the knocked-down type with a flyer first", {0, 0, 0, 0, TARGET_KNOCKED_DOWN}, true, flyingFirst, true},
        {"the knocked-down type with a flyer behind a grounded one", {0, 0, 0, 0, TARGET_KNOCKED_DOWN}, true,
         [] {
             // The same two enemies in the other order: the flyer now stands behind a grounded
             // one, and the command is refused.
             Living("LL");
             gEnemies[1].altitude = ALTITUDE_HIGH_AIR;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset inside Living has to clear what a case set in the battle state: the partner's
        // discount case would pass as usable if the player's discount were still on. Spirit,
        // gauge, partner and the dark room are put back by hand.
        Living("L");
        gPlayerState.spiritPower = 5;
        gPlayerState.cardGauge = 5;
        gPlayerState.currentPartner = 0;
        gWorld.darkRoom = 0;
        c.setUp();
        Hush();
        EXPECT_EQ(CanUseCommand(c.cost, c.partner), c.usable);
        // The check sounds the buzzer itself on a refusal, so a caller that asks and gets false
        // has no need to play it again.
        EXPECT_EQ(Heard(gSoundBank.refusalSound), !c.usable);
    }
    gWorld.darkRoom = 0;
}

// Holds a mended fault: a command that left the turn with nobody would spin
// the loop without a frame; it is told once and the player acts again.
TEST_F(BattleLoop, AnUnknownPhaseIsToldAndThePlayerActsAgain) {
    LeaveTheLoadingToTheBattle();
    // The player keeps pressing a C shot he has no spirit for; meanwhile a
    // command leaves the turn with nobody.
    gPlayerState.spiritPower = 0;
    const int start = game_.Frame();
    // C is pressed on every odd frame, and 400 entries reach past the close at 330. Each refused
    // shot leaves the player to act again, so the battle is sure to be in his menu when the phase
    // is changed.
    RepeatPads({0, BUTTON_C}, 400);
    game_.AtFrame(start + 300, [] { gBattlePhase = BATTLE_PHASE_ACTING; });
    game_.CloseAtFrame(start + 330);
    testing::internal::CaptureStderr();
    const uint8_t result = RunBattle(0, ENCOUNTER_TOUCH);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, BATTLE_FLED) << "closed";
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
    const std::string warning = "battle phase 2 has no turn";
    const size_t at = told.find(warning);
    // Found once and not a second time: without the return to the player's phase the loop would
    // tell it again, or go round without presenting a frame and so never reach the closing frame.
    EXPECT_NE(at, std::string::npos) << told;
    EXPECT_EQ(told.find(warning, at + 1), std::string::npos) << told;
}

// Holds a mended fault: with the partner knocked out, only a command that
// used the player's turn hands it to the enemies.  A refused command, a
// cancelled target choice or a change of partner that costs no turn gives
// the menu back to the player, as it does while the partner stands.  One
// battle per case: each ends by closing the window.
struct KnockedOutCase {
    const char* name;
    // Spirit at the start of the battle; 0 makes the C shot fail for want of it.
    double spirit;
    bool freeChange;                 // the badge that makes a change cost no turn, two partners
    std::vector<uint32_t> presses;   // from the first press on, nothing after them
    bool enemiesAct;
};

// Entries count from the first press. With that at frame 50, B is read at 51, the step down at 60
// and A at 64. Left is given up for the step and the confirm, which go to the list and no longer
// to the menu page.
std::vector<uint32_t> ChangeToTheSecondPartner() {
    std::vector<uint32_t> pads(16, PAD_LEFT);
    pads[1] = PAD_LEFT | BUTTON_B;   // the change list, after its banner
    pads[10] = PAD_DOWN;             // to partner 1
    pads[14] = BUTTON_A;
    return pads;
}
// A is read at the first press, the banner takes 5 frames, and B at entry 10 leaves a few frames
// to spare, so it reaches the target choice and not the banner.
std::vector<uint32_t> HammerTargetCancelled() {
    std::vector<uint32_t> pads(12, 0u);
    pads[0] = BUTTON_A;   // the hammer, straight to its target choice
    pads[10] = BUTTON_B;
    return pads;
}

// GoogleTest finds this by the argument's type and uses it for the parameter in its messages.
// Without it a failing case would be shown as raw bytes of the struct.
void PrintTo(const KnockedOutCase& c, std::ostream* os) { *os << c.name; }

class KnockedOutPartner : public BattleLoop, public ::testing::WithParamInterface<KnockedOutCase> {};

TEST_P(KnockedOutPartner, OnlyACommandThatUsedTheTurnPassesIt) {
    // The menu is open from frame 40 on; the partner falls then, and the
    // command is tried from frame 50 on.
    constexpr int KNOCKED_OUT = 40, FIRST_PRESS = 50, CAP = 300;
    const KnockedOutCase& c = GetParam();
    SCOPED_TRACE(c.name);
    LeaveTheLoadingToTheBattle();
    PlayerState& p = gPlayerState;
    p.spiritPower = c.spirit;
    if (c.freeChange) {
        Equip(23);
        p.partnerCount = 2;
    }
    std::vector<uint32_t> pads(FIRST_PRESS, 0u);
    pads.insert(pads.end(), c.presses.begin(), c.presses.end());
    Pads(pads);
    const int start = game_.Frame();
    // The knock-out is set from inside the running battle, ten frames ahead of the first press, so
    // it is in force when the command is tried.
    game_.AtFrame(start + KNOCKED_OUT, [] { gPartnerKoTurns = 2; });
    game_.CloseAtFrame(start + CAP);
    // Shared with the hooks by value, so one that is still pending after the test body has ended
    // writes to memory that is still there.
    const auto enemiesActed = std::make_shared<bool>(false);
    // One hook per frame, because the enemies' phase can come and go well before the window
    // closes. The flag, once set, stays set; looking at the phase at the end would miss it.
    for (int f = 1; f <= CAP; ++f)
        game_.AtFrame(start + f, [enemiesActed] { *enemiesActed = *enemiesActed || gBattlePhase == BATTLE_PHASE_ENEMY; });

    RunBattle(0, ENCOUNTER_TOUCH);

    EXPECT_EQ(game_.Frame(), start + CAP) << "the battle ran until the window closed";
    EXPECT_EQ(*enemiesActed, c.enemiesAct);
    // When the enemies did act, the phase at the closing frame depends on how far the round has
    // come, so it is not checked then.
    if (!c.enemiesAct) {
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
    }
    p.badges.clear();
    // The case that changes partner leaves another one chosen and his sprites loaded. Both are put
    // back, the choice before the loading, so that later tests find the partner they expect.
    if (p.currentPartner != PARTNER_OMRA) {
        p.currentPartner = PARTNER_OMRA;
        gView.LoadPartnerSprites();
    }
}

// The first three commands leave the turn with the player. The last one uses it and shows that the
// hooks do notice the enemies' phase, without which the other three would prove little.
INSTANTIATE_TEST_SUITE_P(
    BattleLoop, KnockedOutPartner,
    ::testing::Values(KnockedOutCase{"a C shot without the spirit for it", 0, false, {BUTTON_C}, false},
                      KnockedOutCase{"the hammer's target choice cancelled", 3, false, HammerTargetCancelled(), false},
                      KnockedOutCase{"a change of partner that costs no turn", 3, true, ChangeToTheSecondPartner(),
                                     false},
                      KnockedOutCase{"defending uses the turn", 3, false, {PAD_LEFT, PAD_LEFT | BUTTON_C}, true}));

// Holds a mended fault: a battle ended by closing the window is never
// reported as won.
TEST_F(BattleLoop, AClosedWindowEndsTheBattleAtOnceAsIfNothingHadHappened) {
    LeaveTheLoadingToTheBattle();
    const int start = game_.Frame();
    game_.CloseAtFrame(start + 150);
    EXPECT_EQ(RunBattle(0, ENCOUNTER_TOUCH), BATTLE_FLED);
    EXPECT_EQ(game_.Frame(), start + 150) << "no frame after the close";
    // A closed window and a flight share the result BATTLE_FLED. This flag tells them apart: it is
    // set by a won escape and stays 0 here.
    EXPECT_EQ(gBattleFled, 0) << "nobody fled";
    EXPECT_EQ(gDefeatedCount, 0);
}

TEST_F(BattleLoop, AFieldBattleEndedByClosingTheWindowLeavesTheEnemyStanding) {
    LeaveTheLoadingToTheBattle();
    gWorld.defeatedEnemies.Clear();
    // Fatal, because the next line and the checks below use the first field enemy.
    ASSERT_FALSE(gWorld.fieldEnemies.empty());
    gWorld.fieldEnemies[0].state = 1;
    game_.CloseAtFrame(game_.Frame() + 250);
    // The checks together show that no victory was booked: the result is 0, the enemy keeps its
    // state of 1, and it is not entered among the defeated ones, which were emptied above so that
    // an older entry cannot mislead.
    EXPECT_EQ(StartFieldBattle(0, ENCOUNTER_TOUCH), 0);
    EXPECT_EQ(gWorld.fieldEnemies[0].state, 1) << "still standing";
    EXPECT_EQ(gWorld.invincibleTimer, 1) << "the field takes it as a flight";
    EXPECT_FALSE(gWorld.defeatedEnemies.Has(gWorld.world, gWorld.area, 0));
}

TEST_F(BattleLoop, FleeingEndsTheBattleAndIsRefusedOnTheDungeonFloors) {
    struct Case {
        const char* name;
        int world, area;
        bool fled;
    };
    // The case on the dungeon floor ends by closing the window, so it
    // comes last.
    const Case cases[] = {
        {"the forest's first stage", 0, 1, true},
        {"a dungeon floor", WORLD_DUNGEON, AREA_DUNGEON_FIRST_FLOOR, false},
    };
    constexpr int CAP = 900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads its stage first, since the place decides whether escape is allowed. The
        // reset then drops the enemies of the fixture, so a count above 0 afterwards shows that
        // the battle placed its own.
        LoadStage(c.world, c.area);
        ResetBattleState();
        LeaveTheLoadingToTheBattle();
        // Left held; D flees from the left-hand page; then A, mashed every
        // third frame, wins any race (and asks in the menu for an item,
        // which is refused or not, but never ends the battle).
        const int start = game_.Frame();
        // The 180 frames of a race hold 60 presses of A, more than the 40 that a marker at 100
        // takes. The extra 100 entries keep the pattern going beyond the closing frame.
        RepeatPads({PAD_LEFT, PAD_LEFT | BUTTON_D, PAD_LEFT | BUTTON_A}, CAP + 100);
        game_.CloseAtFrame(start + CAP);

        const uint8_t result = RunBattle(0, ENCOUNTER_TOUCH);

        EXPECT_GT(gEnemyCount, 0);
        // Both cases give this result, one by the flight and one by the closed window, so the
        // flag, the frame count and the mode below have to tell which it was.
        EXPECT_EQ(result, BATTLE_FLED);
        EXPECT_EQ(gBattleFled, c.fled ? 1 : 0);
        EXPECT_EQ(game_.Frame() - start < CAP, c.fled) << "a flight ends the battle before the window closes";
        EXPECT_EQ(gBattleMode, c.fled ? BATTLE_MODE_NORMAL : BATTLE_MODE_NO_ESCAPE);
    }
}

TEST_F(BattleLoop, TheDefeatSequencePlaysTwoHundredFramesAndEndsInBlack) {
    PlaySoundHandle(gSoundBank.battleMusic, PLAY_LOOP, 1);
    const int start = game_.Frame();
    PlayBattleGameOver();
    // The four parts of the sequence, 200 frames in all.
    EXPECT_EQ(game_.Frame() - start, 20 + 90 + 30 + 60);
    EXPECT_FALSE(IsSoundPlaying(gSoundBank.battleMusic));
    // The top, middle and bottom rows of the 480-line picture at its centre column, so a fade that
    // left a strip of the picture standing would be seen.
    for (int y : {0, 240, 479}) EXPECT_EQ(Rgb(game_.Pixel(320, y)), 0x000000u) << y;
    // The sequence moves both figures itself: SetUp put the player at 140, so 320 can only come
    // from here.
    EXPECT_EQ(gPlayerState.x, 320);
    EXPECT_EQ(gPartnerX, 200);
}

}  // namespace

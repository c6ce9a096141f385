// Pilka's actions: the big shot's second hit and its press window, the
// shot's damage at its best and worst, the red field that lets a volley
// pass, the purple field's evasion against a volley, and the potion's two
// buffs with their ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle_view.h"
#include "battle/enemy_phase.h"
#include "battle/statuses.h"
#include "battle_actions/partner_skills.h"
#include "harness/partner_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// Plays Pilka's battle actions with scripted pad input, then checks damage, payment, frame counts,
// sounds and live handles. Row builds the battle state of a case, Fire or a direct skill call runs
// the action from the current frame, and VolleyCost sends an enemy volley at the player to show
// whether a field protects him. The state lives in globals, so the looped cases each start with
// Row, and a test that raises a badge flag lowers it again. Press times are counted from the hit
// frame that HitFlightFrame works out from the enemy picture, not written as fixed numbers.
constexpr uint32_t A = BUTTON_A, B = BUTTON_B;
constexpr const char* FIELD_SOUND = ".\\SE\\FUR.wav";
constexpr const char* SPELL_SOUND = ".\\SE\\Spell.wav";
constexpr const char* POWER_UP_SOUND = ".\\SE\\PowerUp.wav";

// The shot's course in frames: the target choice confirmed on its second
// frame (one frame shown), the wind-up, then the flight.
constexpr int CHOICE_FRAMES = 1;
constexpr int WIND_UP = 12;
// Frames that follow the hit frame; EXPLOSION is added only when the second hit was earned. With a
// hit on flight frame 30 an untimed shot lasts 1 + 12 + 29 + 20 = 62 frames and a timed one 122.
constexpr int FIRST_HIT = 20;
constexpr int EXPLOSION = 60;
// Part of the totals of the skills and the potion, which change places before they return. The big
// shot's total leaves it out.
constexpr int SWAP = 5;
// The field shows: her pose, the field growing, the frame.
constexpr int FIELD_SHOW = 20 + 40 + 30;

class PilkaActions : public PartnerSkillTest {
protected:
    // A failed base set-up ends here instead of running on with a half-built battle. The edge
    // detector is reset so that a button held at the end of an earlier test cannot hide the first
    // press of this one.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PartnerSkillTest::SetUp());
        ResetButtonEdgeDetector();
        Row(0, 1, 0, 0);
    }

    // A fresh row: Pilka at `rank` with `attack`, `badges` copies of the
    // partner attack badge, the enemy with `defence`.
    void Row(int rank, int attack, int badges, int16_t defence) {
        // StartRow comes first because the lines after it replace single values of the state it
        // lays out.
        StartRow(PARTNER_PILKA, rank);
        gPartners[PARTNER_PILKA].attack = attack;
        gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = static_cast<uint8_t>(badges);
        gEnemies[0].defence = defence;
        gPlayerState.drawPile = {7, 8, 9};
        // Fire reports which of these sounds are playing when the shot is over, so one still
        // ringing from the previous case would be taken for this shot's.
        for (int h : {gSoundBank.hitSound, gSoundBank.noDamageSound, gSoundBank.niceSound, gSoundBank.bombSound})
            StopSoundHandle(h);
        StopSoundFile();
    }

    // The flight frame (1 the first) on which the shot from her muzzle, 20 px
    // right of her, flying 10 px a frame, comes within half the enemy's
    // width and 20 px of its centre.
    static int HitFlightFrame() {
        int w = 0, h = 0;
        // Example with a gap of 380 px between her muzzle and the enemy's centre and a picture 100
        // px wide: the shot must come closer than 70 px. Frame 31 leaves exactly 70, which is not
        // enough, so the answer is 32.
        GetEnemyImageSize(0, &w, &h);
        for (int n = 1; n < 100; ++n)
            if (ENEMY_X - (PARTNER_HOME_X + 20 + 10 * n) < w / 2 + 20) return n;
        // No hit within 99 frames; the timing test's check on n turns this into a failure.
        return -1;
    }
    // The pad entry read on flight frame n.
    static int FlightEntry(int n) { return CHOICE_FRAMES + WIND_UP + n - 1; }

    // What one shot left behind. The flags tell which sounds were still playing on return, which
    // is how the tests see a hit without damage and a timed second hit.
    struct Shot {
        int16_t result;
        int8_t struck;
        int flips;
        bool noDamage, nice, bomb;
    };
    // The shot confirmed at once, then A on each of the flight frames given
    // (1 the first).
    Shot Fire(const std::vector<int>& flightFrames) {
        // Entry 0 stays empty and entry 1 confirms the target, as the choice accepts A on its
        // second frame.
        std::vector<std::pair<int, uint32_t>> presses = {{1, A}};
        // Flight frame 1 is entry 1 + 12 + 1 - 1 = 13, so flight frame n is always entry 12 + n.
        for (int n : flightFrames) presses.push_back({FlightEntry(n), A});
        Presses(presses);
        const int start = game_.Frame();
        // A value that is no slot, so a struck slot of 0 can only have been written by the attack.
        int8_t struck = -1;
        const int16_t result = PilkaBigShotAttack(&struck);
        return {result,
                struck,
                game_.Frame() - start,
                IsSoundPlaying(gSoundBank.noDamageSound) != 0,
                IsSoundPlaying(gSoundBank.niceSound) != 0,
                IsSoundPlaying(gSoundBank.bombSound) != 0};
    }

    // One B volley of four bullets of 3 from an aimed shooter in slot 0 at
    // the player standing at x 140; the HP it cost.
    int VolleyCost() {
        // Puts a new shooter in slot 0, so checks on the enemy that Pilka's action met have to
        // come before this call.
        PlaceEnemy(0, 0, 400, 314);
        EnemySlot& e = gEnemies[0];
        e.bShotHits = 4;
        e.bShotPower = 3;
        e.bShotSchedule = {2, 4, 6};
        PlayerState& p = gPlayerState;
        // HP is filled up on each call, so two volleys in one case are measured apart. With
        // defence 0 a full volley costs 4 x 3 = 12, well below 40, so the player's HP never cuts
        // the result short.
        p.hp = p.maxHp = 40;
        p.defence = 0;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.counterStance = 0;
        p.grazeWindow = 30;
        gActingEnemy = 0;
        EXPECT_EQ(RunEnemyBShot(), 0);
        return 40 - p.hp;
    }
};

TEST_F(PilkaActions, TheSecondHitNeedsAPressOnTheHitFrameOrTheFourBefore) {
    const int n = HitFlightFrame();
    // The earliest press in the table is on n - 5, which must be a real flight frame; n of at
    // least 7 puts it on frame 2 or later, clear of the confirming A.
    ASSERT_GT(n, 6);
    struct Case {
        const char* name;
        std::vector<int> presses;   // flight frames
        int16_t damage;
    };
    // Rank 0, attack 1, defence 0: 1 a hit.
    const Case cases[] = {
        {"no press", {}, 1},
        {"five frames before the hit: too early", {n - 5}, 1},
        {"four frames before: the first of the window", {n - 4}, 3},
        {"on the hit frame: the last of the window", {n}, 3},
        {"the frame after the hit: too late", {n + 1}, 1},
        {"an early press is spent: a press in the window counts no more", {n - 5, n - 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the enemy its 20 HP back and silences the sounds, so each case stands alone.
        Row(0, 1, 0, 0);
        const Shot shot = Fire(c.presses);
        // Damage of 3 is possible only with the second hit: 1 from the first and 2 from the
        // second. The explosion's frames and its two sounds are expected in just these cases.
        const bool timed = c.damage == 3;
        EXPECT_EQ(shot.result, c.damage);
        EXPECT_EQ(gEnemies[0].hp, 20 - c.damage);
        EXPECT_EQ(shot.struck, 0);
        EXPECT_EQ(shot.bomb, timed);
        EXPECT_EQ(shot.nice, timed);
        // The hit frame itself is not shown.
        EXPECT_EQ(shot.flips, CHOICE_FRAMES + WIND_UP + n - 1 + FIRST_HIT + (timed ? EXPLOSION : 0));
        EXPECT_EQ(gEnemies[0].pose, 0);
        EXPECT_EQ(gPlayerState.cardGauge, 4.25) << "one gauge step for the shot";
        EXPECT_EQ(gPartnerX, PARTNER_HOME_X) << "she fires from her place";
    }
}

TEST_F(PilkaActions, TheShotAtItsBestAndWorst) {
    const int n = HitFlightFrame();
    struct Case {
        const char* name;
        int rank, attack, badges;
        int16_t defence;
        bool timed;
        int16_t damage;
        bool noDamage;
    };
    // The second hit is the first one's strength plus one, and defence is taken from each hit
    // separately. Strength 5 timed gives 5 + 6 = 11. With attack 1 and defence 1 the hits give 0
    // and 2 - 1 = 1, so the no-damage sound plays although HP is lost. With defence 3 both hits
    // end at 0 and not below.
    const Case cases[] = {
        {"rank 0, attack 1, untimed", 0, 1, 0, 0, false, 1, false},
        {"rank 0, attack 1, timed: twice and one more", 0, 1, 0, 0, true, 3, false},
        {"ultra with two attack badges, untimed", 2, 1, 2, 0, false, 5, false},
        {"ultra with two attack badges, timed", 2, 1, 2, 0, true, 11, false},
        {"the defence swallows the first hit; the second still deals 1", 0, 1, 0, 1, true, 1, true},
        {"defence 3, untimed: nothing", 0, 1, 0, 3, false, 0, true},
        {"defence 3, timed: the second hit does nothing either", 0, 1, 0, 3, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row(c.rank, c.attack, c.badges, c.defence);
        std::vector<int> presses;
        // Two frames before the hit lies inside the window of n - 4 to n.
        if (c.timed) presses.push_back(n - 2);
        const Shot shot = Fire(presses);
        EXPECT_EQ(shot.result, c.damage);
        EXPECT_EQ(gEnemies[0].hp, 20 - c.damage);
        EXPECT_EQ(shot.noDamage, c.noDamage);
        EXPECT_EQ(shot.bomb, c.timed);
    }
    // The flag is a global that would otherwise raise the damage in later tests.
    gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = 0;
}

TEST_F(PilkaActions, BackingOutOfTheChoicePaysNothingAndKeepsNoPicture) {
    struct Case {
        const char* name;
        void (*skill)();
    };
    const Case cases[] = {
        {"the red field", PilkaInfraredSkill},
        {"the purple field", PilkaUltravioletSkill},
        {"the potion", PilkaPotionSpell},
    };
    // Counted once before the loop, so a picture kept by one case also shows in the cases after
    // it.
    const int handles = CountLiveHandles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row(2, 1, 0, 0);
        // B on the second frame, because the choice's first frame has to see an empty pad.
        Pads({0, B});
        c.skill();
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
        EXPECT_EQ(gPlayerState.spiritPower, 10);
        EXPECT_EQ(gPlayerState.cardGauge, 4);
        EXPECT_EQ(CountLiveHandles(), handles);
    }
    // The big shot stands outside the table since it takes a slot pointer and returns a result.
    // Cancelled, it must leave that pointer's value alone.
    Row(2, 1, 0, 0);
    Pads({0, B});
    int8_t struck = -1;
    EXPECT_EQ(PilkaBigShotAttack(&struck), PARTNER_ATTACK_CANCELLED);
    EXPECT_EQ(struck, -1);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
    EXPECT_EQ(CountLiveHandles(), handles);
}

TEST_F(PilkaActions, TheRedFieldLetsTheVolleysOfThisTurnPassThroughThePlayer) {
    struct Case {
        const char* name;
        bool discount;
        double spiritAfter;
    };
    const Case cases[] = {{"1 spirit", false, 9}, {"0.5 with the discount badge", true, 9.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row(2, 1, 0, 0);
        gBadgeFlags[BADGE_FLAG_PARTNER_DISCOUNT] = c.discount ? 1 : 0;
        const int handles = CountLiveHandles();
        const int start = game_.Frame();
        Pads({0, A});

        PilkaInfraredSkill();

        // 1 frame of choice, 90 of show and 5 for the change of places make 96.
        EXPECT_EQ(game_.Frame() - start, 1 + FIELD_SHOW + SWAP);
        EXPECT_EQ(gRedField, 1);
        EXPECT_EQ(gPlayerState.spiritPower, c.spiritAfter);
        EXPECT_TRUE(Played(FIELD_SOUND));
        StopSoundFile();   // the field's sound may ring on
        EXPECT_EQ(CountLiveHandles(), handles) << "the field picture released";
        EXPECT_EQ(gPlayerState.x, PARTNER_HOME_X) << "the player in front again";
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);

        // The same volley is fired before and after the turn's end. The 12 HP it costs the second
        // time prove that the field, not a shooter that misses, made the first one free.
        EXPECT_EQ(VolleyCost(), 0) << "every bullet passes";
        EndTurn();
        EXPECT_EQ(gRedField, 0) << "the field lasts one turn";
        EXPECT_EQ(VolleyCost(), 12);
    }
    gBadgeFlags[BADGE_FLAG_PARTNER_DISCOUNT] = 0;
}

TEST_F(PilkaActions, ThePurpleFieldGivesThreeTurnsOfEvasionAgainstWhichVolleysMissByTheRoll) {
    struct Case {
        const char* name;
        std::vector<StatusEntry> held;
        bool missRoll;   // the volley's roll above 9999 of 0..20000
        int cost;
    };
    const Case cases[] = {
        {"a roll above half misses the volley", {}, true, 0},
        {"a roll of half or less lets it hit", {}, false, 12},
        {"an evasion with one turn left starts over at three", {{STATUS_EVASION, 1}}, true, 0},
        {"one with five turns is set to three too", {{STATUS_SPIRIT_DRAIN, 4}, {STATUS_EVASION, 5}}, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row(2, 1, 0, 0);
        // Set after Row so that the skill meets these statuses. The last case puts another status
        // in front, so the evasion has to be found by its id and not by its place.
        gPlayerState.statuses = c.held;
        const int handles = CountLiveHandles();
        const int start = game_.Frame();
        Pads({0, A});

        PilkaUltravioletSkill();

        EXPECT_EQ(game_.Frame() - start, 1 + FIELD_SHOW + SWAP);
        EXPECT_EQ(gPurpleField, 1);
        EXPECT_EQ(gPlayerState.spiritPower, 7);
        EXPECT_TRUE(Played(FIELD_SOUND));
        StopSoundFile();
        EXPECT_EQ(CountLiveHandles(), handles);
        // Counting the entries catches a skill that adds a second evasion beside the old one; the
        // turns must be 3 whether 1 or 5 were left.
        int evasions = 0;
        for (const StatusEntry& s : gPlayerState.statuses)
            if (s.id == STATUS_EVASION) {
                ++evasions;
                EXPECT_EQ(s.turns, 3);
            }
        EXPECT_EQ(evasions, 1);

        // Seeded directly before the volley, so that no random number drawn during the skill's
        // show can use up the wanted roll.
        SeedSoThat(20000, [&](int roll) { return c.missRoll ? roll > 9999 : roll <= 9999; });
        EXPECT_EQ(VolleyCost(), c.cost);

        // The field must outlive the second turn's end and go with the third, together with the
        // status.
        EndTurn();
        EndTurn();
        EXPECT_EQ(gPurpleField, 1) << "two turns on";
        EndTurn();
        EXPECT_EQ(gPurpleField, 0) << "the evasion's end takes the field down";
        EXPECT_FALSE(PlayerHasStatus(STATUS_EVASION));
    }
}

TEST_F(PilkaActions, ThePotionRaisesAttackAndDefenceByOneForTenTurns) {
    PlayerState& p = gPlayerState;
    p.attackBonus = 0;
    // Starting from 1 instead of 0 lets the last check tell a defence put back to its base from
    // one that was cleared.
    p.defence = p.baseDefence = 1;
    p.defenceBonus = 0;
    const int handles = CountLiveHandles();
    const int start = game_.Frame();
    Pads({0, A});

    PilkaPotionSpell();

    // The cut-in, her handing the potion over, the player drinking it, the
    // two buffs (10 growing frames and 60 more each), the change of places.
    EXPECT_EQ(game_.Frame() - start, 1 + 60 + 40 + 60 + 2 * (10 + 60) + SWAP);
    // The potion costs 3 spirit, from 10 to 7, and three gauge points, from 4 to 1.
    EXPECT_EQ(p.spiritPower, 7);
    EXPECT_EQ(p.cardGauge, 1);
    // The three front cards are paid and the one behind them moves up to slot 1.
    const uint8_t handAfter[] = {6, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.hand[1 + i], handAfter[i]) << "slot " << i + 1;
    EXPECT_EQ(p.attackBonus, 1);
    EXPECT_EQ(p.defence, 2);
    EXPECT_TRUE(Played(SPELL_SOUND));
    EXPECT_TRUE(Played(POWER_UP_SOUND));
    EXPECT_EQ(CountLiveHandles(), handles) << "both potion pictures released";
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);

    // Nine turn ends leave both buffs standing and the tenth removes them, which pins the length
    // from both sides.
    for (int turn = 1; turn <= 9; ++turn) EndTurn();
    EXPECT_TRUE(PlayerHasStatus(STATUS_ATTACK_UP));
    EXPECT_TRUE(PlayerHasStatus(STATUS_DEFENCE_UP));
    EXPECT_EQ(p.attackBonus, 1) << "nine turns on";
    EXPECT_EQ(p.defence, 2);
    EndTurn();
    EXPECT_FALSE(PlayerHasStatus(STATUS_ATTACK_UP));
    EXPECT_FALSE(PlayerHasStatus(STATUS_DEFENCE_UP));
    EXPECT_EQ(p.attackBonus, 0) << "ten turns on";
    EXPECT_EQ(p.defence, 1);
}

}  // namespace

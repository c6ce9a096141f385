// Lorrim's actions, played frame by frame with a scripted pad: the
// kamikaze run (her jump, the enemy she meets, the damage and the blast),
// the laser (the height A fixes, the passes by rank, the damage), the
// substitute (who it shields, the refusal in the turn after) and the
// explosion theatre (the mash count and the damage of each level).
//
// The fixture puts the player at y 314 and the partner's home at
// (140, 300); one enemy of kind 0 (64 x 64) stands at (540, 330) with 20 HP.
// A confirm on pad entry 1 ends the target choice after one frame; the
// action's own frame k then reads pad entry 1 + k, and is presented as
// frame 2 + k from the start.  (Its frames 0 and 1 still see the confirming
// A held, so the first fresh press can come on frame 2.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/enemy_phase.h"
#include "battle/statuses.h"
#include "battle_actions/partner_commands.h"
#include "battle_actions/partner_skills.h"
#include "harness/partner_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B;
constexpr int CONFIRM = 1;   // the pad entry of the target choice's confirm
// The ground she runs on: 13 px below the player's y of 314.
constexpr float FLOOR_Y = 327;
constexpr int BLAST_FRAMES = 40;
constexpr const char* LASER_SOUND = ".\\SE\\Raser.wav";
constexpr const char* FALL_SOUND = ".\\SE\\Fall.wav";
constexpr const char* SPELL_SOUND = ".\\SE\\Spell.wav";

class LorrimActions : public PartnerSkillTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PartnerSkillTest::SetUp());
        Row();
    }

    // A fresh row: Lorrim at `rank` with a new game's attack and laser
    // strength, a draw pile to charge the gauge from, every sound stopped.
    void Row(int rank = 2) {
        StartRow(PARTNER_LORRIM, rank);
        PartnerRecord& me = gPartners[PARTNER_LORRIM];
        me.attack = 3;
        me.skillFactor = 1.0;
        gPlayerState.drawPile = {7, 8};
        gPlayerState.defence = 0;
        ResetButtonEdgeDetector();
        Hush();
    }

    static void Hush() {
        StopSoundFile();
        for (int h : {gSoundBank.refusalSound, gSoundBank.confirmSound, gSoundBank.cancelSound, gSoundBank.jumpSound,
                      gSoundBank.hitSound, gSoundBank.noDamageSound, gSoundBank.niceSound, gSoundBank.niceHitSound,
                      gSoundBank.bombSound})
            StopSoundHandle(h);
    }
    static bool Heard(int sound) { return IsSoundPlaying(sound) != 0; }

    // The confirm, then one-frame A presses on the action's frames `frames`.
    void ConfirmThenPress(const std::vector<int>& frames) {
        std::vector<std::pair<int, uint32_t>> presses = {{CONFIRM, A}};
        for (int f : frames) presses.push_back({CONFIRM + f, A});
        Presses(presses);
    }
    // Runs `read` right after the action's frame `frame` is presented, for
    // an action that starts now.
    void AfterActionFrame(int frame, std::function<void()> read) {
        game_.AtFrame(game_.Frame() + 2 + frame, std::move(read));
    }
};

// ---------------------------------------------------------------------------
// The kamikaze
// ---------------------------------------------------------------------------
TEST_F(LorrimActions, TheKamikazeJumpLiftsHer120PxAndOnlyFromTheGround) {
    struct Case {
        const char* what;
        std::vector<int> presses;                // run frames
        std::vector<std::pair<int, float>> ys;   // run frame, her y
    };
    const Case cases[] = {
        {"no press: she drops onto the ground and runs on it", {}, {{0, FLOOR_Y}, {60, FLOOR_Y}}},
        {"the first frame a press can be fresh", {2}, {{2, FLOOR_Y}, {3, FLOOR_Y - 15}}},
        {"the jump: 120 px at the top, 30 frames in the air",
         {10},
         {{10, FLOOR_Y}, {11, FLOOR_Y - 15}, {24, FLOOR_Y - 119}, {25, FLOOR_Y - 120}, {26, FLOOR_Y - 120},
          {27, FLOOR_Y - 119}, {40, FLOOR_Y - 15}, {41, FLOOR_Y}, {42, FLOOR_Y}}},
        {"a second press just after the jump does nothing", {10, 12}, {{13, FLOOR_Y - 42}, {25, FLOOR_Y - 120}}},
        {"nor one on the last frame in the air", {10, 40}, {{41, FLOOR_Y}, {42, FLOOR_Y}, {43, FLOOR_Y}}},
        {"a press on the landing frame jumps again", {10, 41}, {{41, FLOOR_Y}, {42, FLOOR_Y - 15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row();
        std::vector<float> seen(c.ys.size(), -1000);
        float highest = FLOOR_Y;
        for (size_t i = 0; i < c.ys.size(); ++i) AfterActionFrame(c.ys[i].first, [&, i] { seen[i] = gPartnerY; });
        for (int k = 0; k < 80; ++k) AfterActionFrame(k, [&] { highest = std::min(highest, gPartnerY); });
        ConfirmThenPress(c.presses);
        int8_t struck = 3;
        LorrimKamikazeAttack(&struck);
        for (size_t i = 0; i < c.ys.size(); ++i) EXPECT_EQ(seen[i], c.ys[i].second) << "run frame " << c.ys[i].first;
        EXPECT_GE(highest, FLOOR_Y - 120) << "never more than 120 px up";
    }
}

TEST_F(LorrimActions, TheKamikazeStrikesTheFirstEnemySheMeetsOrBlowsUpOffTheScreen) {
    // She runs 4 px a frame from x 140 and meets the enemy (half width 32
    // + 10) at x 500, on run frame 89, which is not shown.  Off the ground
    // by 49 px or more she passes over it (half height 32 + 20, 3 px below
    // her ground): a jump on run frames 82..85 keeps her up from x 500 to
    // 580, and she leaves the screen past x 640 on run frame 125.
    struct Case {
        const char* what;
        int rank, attack, badges, defence;
        std::vector<int> presses;
        int16_t result;
        int8_t struck;
        int hp;
        bool nice, noDamage;
        int frames;   // from the start: the choice, the run, the blast
    };
    const Case cases[] = {
        {"rank 1, attack 3, a badge, defence 2", 1, 3, 1, 2, {}, 3, 0, 17, true, false, 1 + 89 + BLAST_FRAMES},
        {"rank 2, attack 3: the most", 2, 3, 0, 0, {}, 6, 0, 14, true, false, 1 + 89 + BLAST_FRAMES},
        {"rank 1: the half point is cut off", 1, 3, 0, 0, {}, 4, 0, 16, true, false, 1 + 89 + BLAST_FRAMES},
        {"the defence takes it all: the star", 0, 3, 0, 3, {}, 0, 0, 20, false, true, 1 + 89 + BLAST_FRAMES},
        {"and more than all", 0, 3, 0, 9, {}, 0, 0, 20, false, true, 1 + 89 + BLAST_FRAMES},
        {"a jump on run frame 81 lands on it at x 580", 1, 3, 1, 2, {81}, 3, 0, 17, true, false,
         1 + 109 + BLAST_FRAMES},
        {"on 82 she clears it and meets nobody", 1, 3, 1, 2, {82}, 0, -1, 20, false, false, 1 + 125 + BLAST_FRAMES},
        {"on 85 too", 1, 3, 1, 2, {85}, 0, -1, 20, false, false, 1 + 125 + BLAST_FRAMES},
        {"on 86 she is still low enough at x 500", 1, 3, 1, 2, {86}, 3, 0, 17, true, false, 1 + 89 + BLAST_FRAMES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row(c.rank);
        gPartners[PARTNER_LORRIM].attack = c.attack;
        gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = static_cast<uint8_t>(c.badges);
        gEnemies[0].defence = static_cast<int16_t>(c.defence);
        ConfirmThenPress(c.presses);
        int16_t blastPose = -1;
        // Ten frames before the end: in the blast.
        game_.AtFrame(game_.Frame() + c.frames - 10, [&] { blastPose = gEnemies[0].pose; });
        StopSoundFile();
        const int handles = CountLiveHandles();
        const int start = game_.Frame();
        int8_t struck = 3;

        EXPECT_EQ(LorrimKamikazeAttack(&struck), c.result);

        EXPECT_EQ(game_.Frame() - start, c.frames);
        EXPECT_EQ(struck, c.struck);
        EXPECT_EQ(gEnemies[0].hp, c.hp);
        EXPECT_EQ(gEnemies[0].pose, 0);
        EXPECT_EQ(blastPose, c.nice ? 10 : 0) << "the enemy caught in the blast";
        EXPECT_EQ(Heard(gSoundBank.niceSound), c.nice);
        EXPECT_EQ(Heard(gSoundBank.niceHitSound), c.nice);
        EXPECT_EQ(Heard(gSoundBank.noDamageSound), c.noDamage);
        EXPECT_TRUE(Heard(gSoundBank.bombSound));
        EXPECT_EQ(gPlayerState.cardGauge, 4.25) << "every run charges the gauge";
        EXPECT_EQ(gPlayerState.spiritPower, 10) << "the attack is free";
        // Left for the way home: above her home, to come down at 12 a frame.
        EXPECT_EQ(gPartnerX, PARTNER_HOME_X);
        EXPECT_EQ(gPartnerVx, 0);
        EXPECT_EQ(gPartnerVy, -12);
        EXPECT_LT(gPartnerY, PARTNER_HOME_Y);
        EXPECT_EQ(CountLiveHandles(), handles) << "the explosion released";
    }
}

TEST_F(LorrimActions, TheKamikazeBackedOutOfOrBroughtHome) {
    const int handles = CountLiveHandles();
    Pads({0, B});
    int8_t struck = 3;
    EXPECT_EQ(LorrimKamikazeAttack(&struck), PARTNER_ATTACK_CANCELLED);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
    EXPECT_EQ(struck, 3);
    EXPECT_EQ(CountLiveHandles(), handles);

    // Through the basic attack's course: she falls back home from the blast
    // and the enemies have the turn.
    Row(0);
    gEnemies[0].hp = 2;
    ConfirmThenPress({});
    RunPartnerBasicAttack();
    EXPECT_EQ(gEnemies[0].alive, 0);
    EXPECT_EQ(gPartnerY, PARTNER_HOME_Y);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
}

// ---------------------------------------------------------------------------
// The laser
// ---------------------------------------------------------------------------
// She floats from y 327 up 3 px a frame (324 on aim frame 0) to 147 (aim
// frame 59), back down to 327 (frame 119) and turns at the ground again on
// frame 120: 121 frames a round.  The beam runs 5 px below her and meets
// the enemy at y 330 (half height 32 + 15) while her y is 279 or lower down.
TEST_F(LorrimActions, TheLaserFiresAtTheHeightAFixesWhenever) {
    struct Case {
        const char* what;
        int press;   // aim frame
        bool struck;
    };
    const Case cases[] = {
        {"the first fresh press, near the ground", 2, true},
        {"the last height on the way up that meets it", 15, true},
        {"one frame higher", 16, false},
        {"near the top", 59, false},
        {"on the way down, one frame too high", 102, false},
        {"the first height on the way down that meets it", 103, true},
        {"four rounds later, as on frame 15: no time limit", 4 * 121 + 15, true},
        {"a round later, as on frame 16", 121 + 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row(2);
        ConfirmThenPress({c.press});
        const int start = game_.Frame();
        LorrimLaserSkill();
        // The aim, the 40 frames of the beam, 30 of the tail, the walk home
        // (one frame: the player stands there) and the change of places.
        EXPECT_EQ(game_.Frame() - start, 1 + c.press + 40 + 30 + 1 + 5);
        EXPECT_EQ(gEnemies[0].hp, c.struck ? 20 - 4 : 20) << "strength 1 at rank 2";
        EXPECT_EQ(gPlayerState.spiritPower, 9) << "it fires, on the line or not";
    }
}

TEST_F(LorrimActions, TheLaserPassesByRankAndItsDamage) {
    // b = badges + strength - defence, cut to a whole number, at least 0;
    // the first pass deals b, every later one 1 more while there is damage.
    struct Case {
        const char* what;
        int rank, badges;
        double strength;
        int defence;
        std::vector<int> passes;   // beam frames with a hit
        int damage;
        bool noDamage;
    };
    const Case cases[] = {
        {"rank 2, b 2: 5", 2, 1, 1.0, 0, {4, 14, 24, 34}, 5, false},
        {"rank 1, b 2: 4", 1, 1, 1.0, 0, {4, 17, 30}, 4, false},
        {"rank 0, b 2: 3", 0, 1, 1.0, 0, {4, 24}, 3, false},
        {"a half point of strength is cut off", 2, 0, 1.5, 0, {4, 14, 24, 34}, 4, false},
        {"defence leaves b at 0: nothing on any pass", 2, 0, 1.0, 1, {}, 0, true},
        {"defence above it: nothing either", 2, 0, 1.0, 4, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row(c.rank);
        gPartners[PARTNER_LORRIM].skillFactor = c.strength;
        gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = static_cast<uint8_t>(c.badges);
        gEnemies[0].defence = static_cast<int16_t>(c.defence);
        // Far above the beam.
        PlaceEnemy(1, 0, 480, 150, 20);
        constexpr int PRESS = 2;
        ConfirmThenPress({PRESS});
        std::vector<int> hits;
        bool noDamage = false;
        for (int i = 0; i < 40; ++i)
            AfterActionFrame(PRESS + i, [&, i] {
                if (Heard(gSoundBank.hitSound)) hits.push_back(i);
                noDamage = noDamage || Heard(gSoundBank.noDamageSound);
                StopSoundHandle(gSoundBank.hitSound);
            });
        StopSoundFile();
        played_.clear();
        const int handles = CountLiveHandles();

        LorrimLaserSkill();

        EXPECT_EQ(hits, c.passes);
        EXPECT_EQ(noDamage, c.noDamage);
        EXPECT_EQ(gEnemies[0].hp, 20 - c.damage);
        EXPECT_EQ(gEnemies[1].hp, 20) << "off the line";
        EXPECT_EQ(gEnemies[0].pose, 0);
        EXPECT_TRUE(Played(LASER_SOUND));
        EXPECT_EQ(gPlayerState.spiritPower, 9);
        EXPECT_EQ(gPlayerState.cardGauge, 4.25);
        EXPECT_EQ(gPartnerY, PARTNER_HOME_Y);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
        StopSoundFile();
        EXPECT_EQ(CountLiveHandles(), handles) << "every picture released";
    }
}

TEST_F(LorrimActions, TheLaserAndTheTheatreBackedOutOfCostNothing) {
    for (PartnerSkill skill : {LorrimLaserSkill, LorrimExplosionTheatreSpell}) {
        Row();
        const int handles = CountLiveHandles();
        Pads({0, B});
        skill();
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
        EXPECT_EQ(gPlayerState.spiritPower, 10);
        EXPECT_EQ(gPlayerState.cardGauge, 4);
        EXPECT_EQ(CountLiveHandles(), handles);
    }
}

// ---------------------------------------------------------------------------
// The substitute
// ---------------------------------------------------------------------------
TEST_F(LorrimActions, TheSubstituteStandsInOnceAndKeepsThePlaces) {
    struct Case {
        const char* what;
        std::vector<uint32_t> pads;
        bool lastTurn, partnerFirst, discount;
        BattlePhase phase;
        bool standsIn;
        double spirit;
        int frames;
        bool buzzer;
    };
    const Case cases[] = {
        {"chosen: the enemies act next", {0, A}, false, false, false, BATTLE_PHASE_ENEMY, true, 9, 1, false},
        {"after the partner went first the player acts", {0, A}, false, true, false, BATTLE_PHASE_PLAYER, true, 9,
         1, false},
        {"the discount badge gives half a point back", {0, A}, false, false, true, BATTLE_PHASE_ENEMY, true, 9.5, 1,
         false},
        {"backed out of", {0, B}, false, false, false, BATTLE_PHASE_PARTNER, false, 10, 1, false},
        {"she stood in last turn: refused at once", {0, A}, true, false, false, BATTLE_PHASE_PARTNER, false, 10, 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row();
        gSubstituteLastTurn = c.lastTurn;
        gPartnerActsFirst = c.partnerFirst;
        gBadgeFlags[BADGE_FLAG_PARTNER_DISCOUNT] = c.discount;
        gBattlePhase = BATTLE_PHASE_PARTNER;
        Pads(c.pads);
        const int start = game_.Frame();

        LorrimSubstituteSkill();

        EXPECT_EQ(game_.Frame() - start, c.frames) << "no change of places";
        EXPECT_EQ(gBattlePhase, c.phase);
        EXPECT_EQ(gSubstitute, c.standsIn ? 1 : 0);
        EXPECT_EQ(gPlayerState.spiritPower, c.spirit);
        EXPECT_EQ(Heard(gSoundBank.refusalSound), c.buzzer);
        EXPECT_EQ(gPartnerX, PARTNER_HOME_X);
        EXPECT_EQ(gPlayerState.x, PLAYER_HOME_X);
    }
}

TEST_F(LorrimActions, TheSubstituteTakesTheEnemysHitAndIsRefusedTheTurnAfter) {
    // One melee of a leaper with 3 against the player, with and without her.
    struct Case {
        const char* what;
        uint32_t choice;   // A stands her in, B backs out
        int hpCost;
        double gauge;
    };
    const Case cases[] = {
        {"she takes it: the player keeps every HP and the gauge stays", A, 0, 4},
        {"without her the player is hit and the gauge charges", B, 3, 4.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row();
        gPlayerState.hp = gPlayerState.maxHp = 10;
        PlaceEnemy(0, 0, 280, 330, 20);
        gEnemies[0].melee = 3;
        Pads({0, c.choice});
        LorrimSubstituteSkill();
        gActingEnemy = 0;
        RunEnemyMelee();
        EXPECT_EQ(gPlayerState.hp, 10 - c.hpCost);
        EXPECT_EQ(gPlayerState.cardGauge, c.gauge);
        if (c.choice == A) {
            EXPECT_TRUE(gPlayerState.statuses.empty()) << "no status through her";
        }
        EXPECT_EQ(gPartnerKoTurns, 0) << "she stands in without being knocked out";
    }

    // The turn's end sends her back behind the player and remembers her
    // turn in front: the next turn refuses her, the one after lets her.
    Row();
    Pads({0, A});
    LorrimSubstituteSkill();
    EndTurn();
    EXPECT_EQ(gSubstitute, 0);
    EXPECT_EQ(gSubstituteLastTurn, 1);
    const double spirit = gPlayerState.spiritPower;
    Hush();
    Pads({0, A});
    LorrimSubstituteSkill();
    EXPECT_TRUE(Heard(gSoundBank.refusalSound));
    EXPECT_EQ(gSubstitute, 0);
    EXPECT_EQ(gPlayerState.spiritPower, spirit) << "a refusal costs nothing";
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
    EndTurn();
    EXPECT_EQ(gSubstituteLastTurn, 0);
    Pads({0, A});
    LorrimSubstituteSkill();
    EXPECT_EQ(gSubstitute, 1);
}

// ---------------------------------------------------------------------------
// The explosion theatre
// ---------------------------------------------------------------------------
TEST_F(LorrimActions, TheTheatresMashCountSetsItsLevel) {
    // Each fresh A in the 180 frames adds 4 to a meter that stops at 112;
    // the level is meter / 28, so 7 presses a level.  Every enemy takes
    // 5 + badges + level - defence.
    const auto every2 = [](int n) {
        std::vector<int> frames;
        for (int i = 0; i < n; ++i) frames.push_back(2 + 2 * i);
        return frames;
    };
    const auto with = [](std::vector<int> frames, int last) {
        frames.push_back(last);
        return frames;
    };
    constexpr uint32_t GREEN = 0x00FF64, ORANGE = 0xFFB400;
    struct Case {
        const char* what;
        std::vector<int> presses;   // mash frames
        int badges;
        int level;
        uint32_t bar;   // the bar's colour at the end (0: no bar)
    };
    const Case cases[] = {
        {"no press, two badges: level 0", {}, 2, 0, 0},
        {"6 presses", every2(6), 0, 0, GREEN},
        {"7 presses: level 1", every2(7), 0, 1, GREEN},
        {"27 presses: level 3", every2(27), 0, 3, GREEN},
        {"28 presses fill the meter: level 4", every2(28), 0, 4, ORANGE},
        {"40 presses: still 4", every2(40), 0, 4, ORANGE},
        {"the last mash frame counts", with(every2(6), 179), 0, 1, GREEN},
        {"the frame after it does not", with(every2(6), 180), 0, 0, GREEN},
        {"the confirm held into the first frames does not", {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row();
        gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = static_cast<uint8_t>(c.badges);
        PlaceEnemy(1, 0, 480, 330, 20);
        gEnemies[1].defence = 8;
        if (std::string(c.what).find("held") != std::string::npos) {
            Pads({0, A, A, A, A, 0});
        } else {
            ConfirmThenPress(c.presses);
        }
        uint32_t bar = 0;
        AfterActionFrame(179, [&] { bar = Rgb(game_.Pixel(32, 90)); });
        StopSoundFile();
        played_.clear();
        const int handles = CountLiveHandles();

        LorrimExplosionTheatreSpell();

        EXPECT_EQ(gEnemies[0].hp, 20 - (5 + c.badges + c.level));
        EXPECT_EQ(gEnemies[1].hp, 20 - std::max(0, 5 + c.badges + c.level - 8)) << "defence 8";
        EXPECT_EQ(Heard(gSoundBank.niceSound), c.level > 0);
        EXPECT_EQ(Heard(gSoundBank.niceHitSound), c.level > 0);
        if (c.bar != 0) {
            EXPECT_EQ(bar, c.bar);
        }
        EXPECT_EQ(Played(FALL_SOUND), !c.presses.empty() && c.presses.front() < 180);
        EXPECT_FALSE(Played(SPELL_SOUND)) << "no cut-in";
        EXPECT_EQ(gPlayerState.spiritPower, 6);
        EXPECT_EQ(gPlayerState.cardGauge, 4.25) << "no gauge paid, one step charged";
        EXPECT_EQ(gPlayerState.hand[1], 3) << "no card paid";
        EXPECT_EQ(gPartnerX, PLAYER_HOME_X) << "home, then back behind the player";
        EXPECT_EQ(gPlayerState.x, PARTNER_HOME_X);
        EXPECT_EQ(gPartnerY, PARTNER_HOME_Y);
        EXPECT_EQ(gEnemies[0].pose, 0);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
        StopSoundFile();
        EXPECT_EQ(CountLiveHandles(), handles) << "every picture released";
    }
}

}  // namespace

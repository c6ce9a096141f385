// Dakka's actions: the punch at every hold length (the edges of its meter
// and of the wait for A), the throw at the edges of its swinging angle and
// on a hit, the steel fist and what spends it, and the one blow's three
// stages of mashing at their best and worst.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/battle_view.h"
#include "battle_actions/partner_commands.h"
#include "battle_actions/partner_skills.h"
#include "harness/partner_fixture.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B;
constexpr int16_t HP = 99;
constexpr int16_t NO_SLOT = 7;

class DakkaTest : public PartnerSkillTest {
protected:
    // Dakka at `rank` with her new-game attack of 4 and `badges` partner
    // attack badges; the enemy has HP to spare and a draw pile to feed the
    // gauge.
    void Start(int rank, int badges = 0, int16_t defence = 0) {
        StartRow(PARTNER_DAKKA, rank);
        gPartners[PARTNER_DAKKA].attack = 4;
        gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = static_cast<uint8_t>(badges);
        gEnemies[0].hp = gEnemies[0].maxHp = HP;
        gEnemies[0].defence = defence;
        gPlayerState.drawPile = {7, 8, 9};
        Hush();
    }
    void TearDown() override {
        gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = 0;
        PartnerSkillTest::TearDown();
    }
    static void Hush() {
        for (int h : {gSoundBank.hitSound, gSoundBank.noDamageSound, gSoundBank.niceSound, gSoundBank.niceHitSound,
                      gSoundBank.jumpSound})
            StopSoundHandle(h);
        StopSoundFile();
    }
    static bool Heard(int sound) { return IsSoundPlaying(sound) != 0; }

    struct Place {
        float partnerX, partnerY;
        double playerX, playerY;
    };
    // Where the partner and the player stand after each of the next
    // `frames` frames.
    std::vector<Place>& Track(int frames) {
        track_.clear();
        const int start = game_.Frame();
        for (int f = 1; f <= frames; ++f)
            game_.AtFrame(start + f, [this] {
                track_.push_back({gPartnerX, gPartnerY, gPlayerState.x, gPlayerState.y});
            });
        return track_;
    }
    std::vector<Place> track_;
};

// ---------------------------------------------------------------------------
// The punch
// ---------------------------------------------------------------------------
// The target choice takes A on the frame after the first (entry 1 of the
// pad script).  She starts 8 px short of her reach (70 px before the enemy
// at 540), so she walks one frame, and waits for A from entry 2 on.
constexpr float PUNCH_START_X = 462;
constexpr int WALK_FRAMES = 1;
constexpr int WAIT_START = 1 + WALK_FRAMES;
constexpr int NEVER = -1;

// `wait` frames without A once she stands before the enemy, then A held
// for `hold` frames (NEVER: no A at all after the choice).
std::vector<uint32_t> PunchPads(int wait, int hold) {
    std::vector<uint32_t> pads(WAIT_START, 0u);
    pads[1] = A;
    if (wait == NEVER) return pads;
    pads.insert(pads.end(), static_cast<size_t>(wait), 0u);
    pads.insert(pads.end(), static_cast<size_t>(hold), A);
    return pads;
}

TEST_F(DakkaTest, ThePunchLandsAsTheMeterStoodWhenAWasLetGo) {
    // The meter rises by 2 a frame while A is held; held h frames it is let
    // go at 2h.  Rank 2, attack 4, 3 badges: full strength is 10.
    constexpr int HELD_ON = 500;
    struct Case {
        const char* name;
        int wait, hold;
        int rank, badges, defence;
        bool steelFist;
        int16_t damage;
        bool nice, charged;
        int frames;   // the choice, the walk, the wait, the charge, the blow and the hit
    };
    const Case cases[] = {
        {"A never held: the wait ends after 120 frames, a quarter of 10", NEVER, 0, 2, 3, 0, false, 2, false, false,
         1 + WALK_FRAMES + 120 + 30},
        {"held on the last frame of the wait", 119, 50, 2, 3, 0, false, 10, true, true,
         1 + WALK_FRAMES + 119 + 51 + 4 + 30},
        {"held one frame after the wait: too late", 120, 50, 2, 3, 0, false, 2, false, false,
         1 + WALK_FRAMES + 120 + 30},
        {"let go at 2: nothing", 0, 1, 2, 3, 0, false, 0, false, true, 1 + WALK_FRAMES + 2 + 4 + 30},
        {"let go at 98: 98 %", 0, 49, 2, 3, 0, false, 9, false, true, 1 + WALK_FRAMES + 50 + 4 + 30},
        {"let go at 100: full and nice", 0, 50, 2, 3, 0, false, 10, true, true, 1 + WALK_FRAMES + 51 + 4 + 30},
        {"let go at 108: still nice", 0, 54, 2, 3, 0, false, 10, true, true, 1 + WALK_FRAMES + 55 + 4 + 30},
        {"let go at 110: a quarter", 0, 55, 2, 3, 0, false, 2, false, true, 1 + WALK_FRAMES + 56 + 4 + 30},
        {"held on: it fails at 110", 0, HELD_ON, 2, 3, 0, false, 2, false, true, 1 + WALK_FRAMES + 56 + 4 + 30},
        {"rank 0 without badges, never held: 1", NEVER, 0, 0, 0, 0, false, 1, false, false,
         1 + WALK_FRAMES + 120 + 30},
        {"rank 1: 1.5 counts before the meter", 0, 50, 1, 0, 0, false, 5, true, true, 1 + WALK_FRAMES + 51 + 4 + 30},
        {"the steel fist doubles the truncated 9.8", 0, 49, 2, 3, 0, true, 18, false, true,
         1 + WALK_FRAMES + 50 + 4 + 30},
        {"defence after the doubling", 0, 50, 2, 3, 3, true, 17, true, true, 1 + WALK_FRAMES + 51 + 4 + 30},
        {"defence as strong as the punch: nothing, still nice", 0, 50, 2, 3, 10, false, 0, true, true,
         1 + WALK_FRAMES + 51 + 4 + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.rank, c.badges, c.defence);
        gSteelFist = c.steelFist ? 1 : 0;
        gPartnerX = PUNCH_START_X;
        Pads(PunchPads(c.wait, c.hold));
        const int start = game_.Frame();
        int8_t struck = NO_SLOT;

        const int16_t damage = DakkaPunchAttack(&struck);

        EXPECT_EQ(damage, c.damage);
        EXPECT_EQ(gEnemies[0].hp, HP - c.damage);
        EXPECT_EQ(struck, 0);
        EXPECT_EQ(game_.Frame() - start, c.frames);
        EXPECT_EQ(Heard(gSoundBank.hitSound), c.damage > 0);
        EXPECT_EQ(Heard(gSoundBank.noDamageSound), c.damage == 0);
        EXPECT_EQ(Heard(gSoundBank.niceSound), c.nice);
        EXPECT_EQ(Heard(gSoundBank.niceHitSound), c.nice && c.damage > 0);
        EXPECT_EQ(Played(".\\SE\\Sasen.wav"), c.charged);
        EXPECT_EQ(gPlayerState.cardGauge, c.charged ? 4.25 : 4.0) << "the blow raises the gauge";
        EXPECT_EQ(gSteelFist, 0) << "spent, if it was armed";
        // The blow steps her in by 40 and pushes the enemy back by 20; the
        // way home turns her speed back.
        EXPECT_EQ(gPartnerX, 470 + (c.charged ? 40 : 0));
        EXPECT_EQ(gEnemies[0].x, ENEMY_X + (c.charged ? 20 : 0));
        EXPECT_EQ(gPartnerVx, 8);
        EXPECT_EQ(gPartnerY, PARTNER_HOME_Y);
        EXPECT_EQ(gEnemies[0].pose, 0);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ACTING) << "the way home and the hand-over are the command's";
    }
}

TEST_F(DakkaTest, APunchAtAKnockedDownEnemyJumpsOntoItAndBackDown) {
    Start(2, 3);
    EnemySlot& e = gEnemies[0];
    e.x = e.homeX = 400;
    e.y = e.homeY = 250;
    e.altitude = ALTITUDE_KNOCKED_DOWN;
    int w = 0, h = 0;
    GetEnemyImageSize(0, &w, &h);
    const std::vector<Place>& track = Track(600);
    Pads({0, A});
    const int start = game_.Frame();
    int8_t struck = NO_SLOT;

    EXPECT_EQ(DakkaPunchAttack(&struck), 2) << "never held: a quarter of 10";

    const int frames = game_.Frame() - start;
    ASSERT_LT(frames, 600);
    const float standX = static_cast<float>(400 - w / 2 - 60), standY = static_cast<float>(250 + h / 2 - 49);
    const auto standing = std::count_if(track.begin(), track.end(), [&](const Place& at) {
        return at.partnerX == standX && at.partnerY == standY;
    });
    EXPECT_EQ(standing, 120 + 30) << "she waits and strikes standing on it";
    EXPECT_FALSE(Played(".\\SE\\Sasen.wav")) << "never charged";
    EXPECT_EQ(gPartnerY, PARTNER_HOME_Y) << "back down at her own height";
    EXPECT_LE(gPartnerVx, 0) << "and turned back toward home";
    EXPECT_EQ(gEnemies[0].hp, HP - 2);
}

TEST_F(DakkaTest, RunAsTheCommandThePunchComesHomeAndPassesTheTurn) {
    Start(2, 3);
    gPartnerX = PUNCH_START_X;
    Pads(PunchPads(0, 50));
    RunPartnerBasicAttack();
    EXPECT_EQ(gEnemies[0].hp, HP - 10);
    EXPECT_EQ(gEnemies[0].x, ENEMY_X);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
    EXPECT_EQ(gPartnerY, PARTNER_HOME_Y);
}

// ---------------------------------------------------------------------------
// The throw
// ---------------------------------------------------------------------------
// The choice takes A at entry 1; aiming frame j reads entry 1 + j.
std::vector<uint32_t> ThrowPads(int aimFrame) {
    std::vector<uint32_t> pads(static_cast<size_t>(aimFrame) + 2, 0u);
    pads[1] = A;
    pads[static_cast<size_t>(aimFrame) + 1] = A;
    return pads;
}

TEST_F(DakkaTest, TheThrowLeavesAtTheAngleOfThePressSwingingBetweenLevelAndStraightUp) {
    // Held up at (155, 280) and thrown at 18.9 px a frame, falling by 0.7,
    // until he comes down to y 360.  The angle rises by 3 degrees a frame
    // from level to straight up at frame 30 and back to level at frame 60.
    // (Frame 1 cannot be a new press: A is still held from the choice.)
    struct Case {
        const char* name;
        int aimFrame;
        double farthestX, highestY;
    };
    const Case cases[] = {
        {"frame 29: 87 degrees", 29, 213.36, 16.10},
        {"frame 30: straight up", 30, 155.00, 15.40},
        {"frame 31: back at 87", 31, 213.36, 16.10},
        {"frame 59: 3 degrees on the way down", 59, 494.73, 278.72},
        {"frame 60: level", 60, 457.40, 280.00},
        {"frame 61: rising again", 61, 494.73, 278.72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(2);
        gEnemies[0].x = gEnemies[0].homeX = 1000;   // out of reach of every throw
        gSteelFist = 1;
        const std::vector<Place>& track = Track(1000);
        Pads(ThrowPads(c.aimFrame));

        DakkaThrowSkill();

        double farthest = 0, highest = 1000;
        for (const Place& at : track) {
            farthest = std::max(farthest, at.playerX);
            highest = std::min(highest, at.playerY);
        }
        EXPECT_NEAR(farthest, c.farthestX, 0.01);
        EXPECT_NEAR(highest, c.highestY, 0.01);
        EXPECT_EQ(gEnemies[0].hp, HP) << "a throw that misses deals nothing";
        EXPECT_EQ(gSteelFist, 1) << "nor spends the steel fist";
        EXPECT_EQ(gPlayerState.cardGauge, 4.0);
        EXPECT_EQ(gPlayerState.spiritPower, 9);
        EXPECT_TRUE(Played(".\\SE\\Throw.wav"));
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
    }
}

TEST_F(DakkaTest, TheThrownPlayerStrikesTheFirstEnemyHeMeets) {
    // A level throw passes (306, 300) on its eighth frame: slot 1 stands
    // there; slot 0 at (540, 330) is beyond where he lands.
    struct Case {
        const char* name;
        int rank, badges, defence;
        bool steelFist;
        int16_t damage;
    };
    const Case cases[] = {
        {"rank 2: 3 + 4", 2, 0, 0, false, 7},
        {"rank 1 with a badge: 1.5 + 4 + 1, truncated", 1, 1, 0, false, 6},
        {"defence above the throw: nothing", 2, 0, 9, false, 0},
        {"the steel fist doubles before defence", 2, 0, 2, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.rank, c.badges);
        PlaceEnemy(1, 0, 344, 312, HP);
        gEnemies[1].defence = static_cast<int16_t>(c.defence);
        gSteelFist = c.steelFist ? 1 : 0;
        Pads(ThrowPads(60));

        DakkaThrowSkill();

        EXPECT_EQ(gEnemies[1].hp, HP - c.damage);
        EXPECT_EQ(gEnemies[0].hp, HP);
        EXPECT_EQ(gSteelFist, 0);
        EXPECT_EQ(Heard(gSoundBank.hitSound), c.damage > 0);
        EXPECT_EQ(Heard(gSoundBank.niceHitSound), c.damage > 0);
        EXPECT_EQ(Heard(gSoundBank.noDamageSound), c.damage == 0);
        EXPECT_TRUE(Heard(gSoundBank.niceSound));
        EXPECT_EQ(gPlayerState.cardGauge, 4.25) << "a hit raises the gauge";
        EXPECT_EQ(gEnemies[1].pose, 0);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
    }
}

// ---------------------------------------------------------------------------
// The steel fist
// ---------------------------------------------------------------------------
TEST_F(DakkaTest, TheSteelFistArmsOnceAndTheNextHitSpendsIt) {
    Start(2);
    const int handles = CountLiveHandles();
    const std::vector<Place>& track = Track(200);
    Pads({0, A});
    const int start = game_.Frame();

    DakkaSteelFistSkill();

    // The choice, 40 frames of the closing ring, a 16-frame hop, 30
    // standing, and the change of places.
    EXPECT_EQ(game_.Frame() - start, 1 + 40 + 16 + 30 + 5);
    float highest = 1000;
    for (const Place& at : track) highest = std::min(highest, at.partnerY);
    EXPECT_EQ(highest, PARTNER_HOME_Y - 64) << "the hop rises by 15 + 13 + ... + 1";
    EXPECT_EQ(gSteelFist, 1);
    EXPECT_EQ(gPlayerState.spiritPower, 9);
    EXPECT_TRUE(Played(".\\SE\\Charge.wav"));
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
    // The charge sound stays in the one-shot slot: left out.
    StopSoundFile();
    EXPECT_EQ(CountLiveHandles(), handles) << "the ring released";

    // A second one before a hit costs again and changes nothing.
    gBattlePhase = BATTLE_PHASE_PARTNER;
    Pads({0, A});
    DakkaSteelFistSkill();
    EXPECT_EQ(gSteelFist, 1);
    EXPECT_EQ(gPlayerState.spiritPower, 8);

    // The punch spends it (shown in the punch's table); so does the one
    // blow (below) and a throw that hits.
}

// ---------------------------------------------------------------------------
// The one blow
// ---------------------------------------------------------------------------
constexpr int SPARKLE_FRAMES = 70;
constexpr float ONE_BLOW_ENEMY_X = 240;
constexpr int TOO_LATE = 10000;

// The spell's pad script.  Stage s ends with its 28th press of A on frame
// last[s] of the stage (counted from 0); the first 27 come on its frames 2,
// 4, .., 54.  A last press of TOO_LATE gives the stage only its 27.  The
// choice takes A at entry 1 and stage 1 reads entry 1 + j on its frame j;
// a filled stage is followed by the 70-frame sparkle.
std::vector<uint32_t> OneBlowPads(const std::vector<int>& last) {
    std::vector<uint32_t> pads(2, 0u);
    pads[1] = A;
    const auto press = [&pads](int entry) {
        if (pads.size() <= static_cast<size_t>(entry)) pads.resize(static_cast<size_t>(entry) + 2, 0u);
        pads[static_cast<size_t>(entry)] = A;
    };
    int base = 1;
    for (int l : last) {
        for (int j = 2; j <= 54; j += 2) press(base + j);
        if (l == TOO_LATE) break;
        press(base + l);
        base += l + 1 + SPARKLE_FRAMES;
    }
    return pads;
}

TEST_F(DakkaTest, TheOneBlowGrowsWithEveryStageFilledInTime) {
    // Stages of 240, 210 and 180 frames; 28 presses fill one.
    struct Case {
        const char* name;
        std::vector<int> last;
        int badges, defence;
        bool steelFist;
        int16_t damage;
    };
    const Case cases[] = {
        {"worst: the 28th press a frame too late, defence 5 against 6", {240, 56, 56}, 0, 5, false, 1},
        {"every stage filled on its last frame", {239, 209, 179}, 0, 0, false, 24},
        {"the second stage a frame too late", {56, 210, 56}, 0, 0, false, 12},
        {"the third stage a frame too late", {56, 56, 180}, 0, 0, false, 18},
        {"best, two badges, the steel fist and defence 4: (8 x 4) x 2 - 4, and no fourth stage",
         {56, 56, 56, 56}, 2, 4, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(2, c.badges, static_cast<int16_t>(c.defence));
        // Close by, so that her dash and her way home are short.
        gEnemies[0].x = gEnemies[0].homeX = ONE_BLOW_ENEMY_X;
        gSteelFist = c.steelFist ? 1 : 0;
        const int handles = CountLiveHandles();
        Pads(OneBlowPads(c.last));

        DakkaOneBlowSpell();

        EXPECT_EQ(gEnemies[0].hp, HP - c.damage);
        EXPECT_EQ(gSteelFist, 0);
        EXPECT_EQ(Heard(gSoundBank.hitSound), c.damage > 0);
        EXPECT_EQ(Heard(gSoundBank.niceHitSound), c.damage > 0);
        EXPECT_EQ(Heard(gSoundBank.noDamageSound), c.damage == 0);
        // 3 spirit and three cards from the front of the hand (3, 4, 5).
        EXPECT_EQ(gPlayerState.cardInUse, 3);
        EXPECT_EQ(gPlayerState.spiritPower, 7);
        EXPECT_EQ(gPlayerState.cardGauge, 1.0);
        EXPECT_EQ(gPlayerState.hand[1], 6);
        EXPECT_EQ(gPlayerState.hand[2], 0);
        // The enemy came back down where it stood; she is home and the
        // player and she traded places.
        EXPECT_EQ(gEnemies[0].y, ENEMY_Y);
        EXPECT_EQ(gEnemies[0].x, ONE_BLOW_ENEMY_X);
        EXPECT_EQ(gEnemies[0].vy, 0);
        EXPECT_EQ(gPartnerY, PARTNER_HOME_Y);
        EXPECT_EQ(gPartnerX, PLAYER_HOME_X);
        EXPECT_EQ(gPlayerState.x, PARTNER_HOME_X);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
        // The last show's sound stays in the one-shot slot: left out.
        StopSoundFile();
        EXPECT_EQ(CountLiveHandles(), handles) << "her pictures released";
    }
}

// ---------------------------------------------------------------------------
// Backing out
// ---------------------------------------------------------------------------
TEST_F(DakkaTest, BackingOutOfTheChoicePaysNothingAndOpensTheMenuAgain) {
    Start(2);
    gSteelFist = 1;
    const int handles = CountLiveHandles();
    const auto expectUntouched = [&] {
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
        EXPECT_EQ(gPlayerState.spiritPower, 10);
        EXPECT_EQ(gPlayerState.cardGauge, 4.0);
        EXPECT_EQ(gPlayerState.hand[1], 3);
        EXPECT_EQ(gSteelFist, 1);
        EXPECT_EQ(gEnemies[0].hp, HP);
        EXPECT_EQ(CountLiveHandles(), handles);
    };
    int8_t struck = NO_SLOT;
    gBattlePhase = BATTLE_PHASE_ACTING;
    Pads({0, B});
    EXPECT_EQ(DakkaPunchAttack(&struck), PARTNER_ATTACK_CANCELLED);
    EXPECT_EQ(struck, NO_SLOT);
    expectUntouched();
    for (PartnerSkill skill : {DakkaThrowSkill, DakkaSteelFistSkill, DakkaOneBlowSpell}) {
        gBattlePhase = BATTLE_PHASE_ACTING;
        Pads({0, B});
        skill();
        expectUntouched();
    }
}

}  // namespace

// Wenna's attacks: the guard windows of the two rabbits and of the falling
// ceiling, the fire spell's hardening, the dragon volley's hits, graze and
// the purple and red fields, and the two dialogues' pages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/statuses.h"
#include "battle_actions/boss_attacks.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int WENNA_KIND = 21;
constexpr int NO_PRESS = -1;

// Seeds the generator so that the draws `wanted` makes come out as it
// asks.
void SeedSoThat(const std::function<bool()>& wanted) {
    for (uint32_t seed = 1; seed < 20000; ++seed) {
        SeedRandom(seed);
        if (wanted()) {
            SeedRandom(seed);
            return;
        }
    }
    ADD_FAILURE() << "no seed gives the draws";
}

class WennaAttacks : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 20;
        p.defence = p.baseDefence = 2;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.counterStance = 0;
        p.grazeWindow = 30;
        p.statuses.clear();
        p.currentPartner = PARTNER_OMRA;
        PlaceWenna(500, 300);
    }

    // Wenna alone in slot 0, acting: melee 5, B shot 5 x 4, C shot 8,
    // defence 2, 60 HP, charged.
    static void PlaceWenna(float x, float y) {
        ResetBattleState();
        PlaceEnemy(0, WENNA_KIND, x, y, 60);
        EnemySlot& e = gEnemies[0];
        e.melee = 5;
        e.bShotPower = 5;
        e.bShotHits = 4;
        e.cShotPower = 8;
        e.defence = e.baseDefence = 2;
        e.charged = 1;
        gActingEnemy = 0;
        gPlayerState.hp = 20;
    }

    // One press of A on each of these frames of an action started now (0
    // its first); a negative frame presses nothing.
    void PressAOn(const std::vector<int>& frames) {
        const int base = game_.Frame();
        std::vector<uint32_t> pad;
        for (int f : frames) {
            if (f < 0) continue;
            if (static_cast<int>(pad.size()) <= base + f) pad.resize(static_cast<size_t>(base + f + 1), 0);
            pad[static_cast<size_t>(base + f)] = BUTTON_A;
        }
        game_.ScriptPad(pad);
    }
};

// ---------------------------------------------------------------------------
// The rabbits
// ---------------------------------------------------------------------------
TEST_F(WennaAttacks, EachRabbitIsGuardedByAPressInTheLastNineFramesOfItsOwnWindow) {
    // 30 pose frames (0..29), the first rabbit's window 30..58, the
    // second's 59..79.  Melee 5 against defence 2: 3 a rabbit, 2 guarded.
    // A countered press (stance 4 strikes back for 8 less her defence 2)
    // ends the attack before the second rabbit strikes.
    struct Case {
        const char* what;
        std::vector<int> presses;
        uint8_t stance;
        int hp, wennaHp;
    } cases[] = {
        {"no press: 3 + 3", {NO_PRESS}, 0, 14, 60},
        {"first rabbit, first guarding frame", {50}, 0, 15, 60},
        {"first rabbit, last frame", {58}, 0, 15, 60},
        {"first rabbit, one frame too early", {49}, 0, 14, 60},
        {"first rabbit, one frame too late", {59}, 0, 14, 60},
        {"second rabbit, first guarding frame", {71}, 0, 15, 60},
        {"second rabbit, last frame", {79}, 0, 15, 60},
        {"second rabbit, one frame too early", {70}, 0, 14, 60},
        {"second rabbit, one frame too late", {80}, 0, 14, 60},
        {"both guarded: 2 + 2", {50, 71}, 0, 16, 60},
        {"the first rabbit countered: no second", {40}, 4, 20, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceWenna(500, 300);
        gPlayerState.counterStance = c.stance;
        PressAOn(c.presses);
        StopSoundFile();
        const int handles = CountLiveHandles();
        WennaRabbitAttack();
        StopSoundFile();
        EXPECT_EQ(gPlayerState.hp, c.hp);
        EXPECT_EQ(gEnemies[0].hp, c.wennaHp);
        // Everyone back home, the rabbit picture gone with the attack.
        EXPECT_EQ(gEnemies[0].x, 500);
        EXPECT_EQ(gEnemies[0].y, 300);
        EXPECT_EQ(gPlayerState.x, 140);
        EXPECT_EQ(CountLiveHandles(), handles);
    }
}

// ---------------------------------------------------------------------------
// The fire spell
// ---------------------------------------------------------------------------
TEST_F(WennaAttacks, TheFireSpellHardensHerByTwoForTwoTurns) {
    const int start = game_.Frame();
    WennaFireSpell();
    // The title, then the flame.
    EXPECT_EQ(game_.Frame() - start, 120);
    const EnemySlot& e = gEnemies[0];
    ASSERT_EQ(e.statuses.size(), 1u);
    EXPECT_EQ(e.statuses[0].id, STATUS_FIRE_RAT);
    EXPECT_EQ(e.statuses[0].turns, 2);
    EXPECT_EQ(e.defence, 4);
    EXPECT_EQ(e.baseDefence, 2);
    // Her phase casts it only at her base defence.
    EXPECT_NE(e.defence, e.baseDefence);
    EXPECT_EQ(gSoundBank.oneShot, 0);
}

// ---------------------------------------------------------------------------
// The falling ceiling
// ---------------------------------------------------------------------------
TEST_F(WennaAttacks, TheCeilingIsGuardedInTheLastNineFramesOfItsFall) {
    // The title 0..59, her walk out 60..119, the fall 120..159.  C shot 8
    // against defence 2: 6, guarded 5.  Neither the substitute (who takes
    // her melee 5, whatever the defence) nor the player behind the pillar
    // can guard.  A countered press (stance 4: 8 less her defence 2) ends
    // the spell, and she comes back from out of the screen.
    struct Case {
        const char* what;
        int press;
        bool substitute, pillar;
        uint8_t stance;
        int hp, durability, wennaHp;
    } cases[] = {
        {"no press", NO_PRESS, false, false, 0, 14, 0, 60},
        {"first guarding frame", 151, false, false, 0, 15, 0, 60},
        {"last frame", 159, false, false, 0, 15, 0, 60},
        {"one frame too early", 150, false, false, 0, 14, 0, 60},
        {"one frame too late", 160, false, false, 0, 14, 0, 60},
        {"the substitute takes her melee", 155, true, false, 0, 20, -5, 60},
        {"the pillar takes it unguarded", 155, false, true, 0, 20, 14, 60},
        {"countered as it falls", 140, false, false, 4, 20, 0, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceWenna(500, 300);
        gSubstitute = c.substitute;
        gPillarUp = c.pillar;
        gPillarDurability = c.pillar ? 20 : 0;
        gPlayerState.counterStance = c.stance;
        float outOfSight = 0;
        game_.AtFrame(game_.Frame() + 130, [&] { outOfSight = gEnemies[0].x; });
        PressAOn({c.press});
        WennaCeilingSpell();
        EXPECT_EQ(gPlayerState.hp, c.hp);
        EXPECT_EQ(gPillarDurability, c.durability);
        EXPECT_EQ(gEnemies[0].hp, c.wennaHp);
        // She was out of the screen while it fell, and is back now with
        // her charge spent.
        EXPECT_EQ(outOfSight, 860);
        EXPECT_EQ(gEnemies[0].x, 500);
        EXPECT_EQ(gEnemies[0].y, 300);
        EXPECT_EQ(gEnemies[0].charged, 0);
    }
}

// ---------------------------------------------------------------------------
// The dragon volley
// ---------------------------------------------------------------------------
// Wenna at (596, 314), level with the player: every bullet leaves at
// x 506 at 12 px a frame straight at him, so bullet k (released 5k frames
// after the first) stands 18, 6, -6 and -18 px from him on flight frames
// 29..32 (+ 5k) and is hit on the first of them, whatever the size of its
// picture (a hit box between 18 and 30 px half-width).  The flight starts
// after the title (60 frames) and the set-up (30): flight frame j is
// action frame 89 + j.
constexpr float DRAGON_X = 596;
constexpr float DRAGON_Y = 314;
constexpr int FLIGHT_FROM = 89;

struct DragonRolls {
    bool centred = false;     // every bullet's spread 0
    int evade = -1;           // the volley's purple-field roll: 1 above 9999, 0 not, -1 any
    int dodge = -1;           // the damage rule's roll: 1 at least 10000, 0 not, -1 any
};

// The draws of the spell: per bullet its spread (0..50) and colour (0..4),
// then under the purple field the volley's roll and the damage rule's.
void SeedDragon(int bullets, const DragonRolls& rolls) {
    SeedSoThat([&] {
        for (int k = 0; k < bullets; ++k) {
            const int spread = RandomUpTo(50);
            RandomUpTo(4);
            if (rolls.centred && spread != 25) return false;
        }
        if (!gPurpleField) return true;
        const bool evaded = RandomUpTo(20000) > 9999;
        const bool dodged = RandomUpTo(20000) >= 10000;
        return (rolls.evade < 0 || evaded == (rolls.evade == 1)) && (rolls.dodge < 0 || dodged == (rolls.dodge == 1));
    });
}

TEST_F(WennaAttacks, TheDragonBulletsHitUnlessAFieldStopsThem) {
    // Four bullets of 5 - 2 = 3.
    struct Case {
        const char* what;
        bool purple, red;
        DragonRolls rolls;
        int hp;
    } cases[] = {
        {"all four hit", false, false, {}, 8},
        {"the purple field's miss: nothing, whatever touches", true, false, {false, 1, -1}, 20},
        {"the purple field's miss roll fails: all four", true, false, {false, 0, 0}, 8},
        {"the damage rule's own purple roll can still miss it", true, false, {false, 0, 1}, 20},
        {"the red field lets them through", false, true, {}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceWenna(DRAGON_X, DRAGON_Y);
        gPurpleField = c.purple;
        gRedField = c.red;
        SeedDragon(4, c.rolls);
        PressAOn({});
        WennaDragonBulletSpell();
        EXPECT_EQ(gPlayerState.hp, c.hp);
        const EnemySlot& e = gEnemies[0];
        // A further bullet every 5 frames, the charge spent, the bullets'
        // pictures gone with the volley.
        EXPECT_EQ(e.bShotSchedule, (std::vector<int16_t>{5, 10, 15}));
        EXPECT_EQ(e.charged, 0);
        EXPECT_EQ(e.y, DRAGON_Y);
        EXPECT_TRUE(gView.enemyBBullets[WENNA_KIND].empty());
        EXPECT_TRUE(gEnemyVolley.x.empty());
    }
}

TEST_F(WennaAttacks, AGrazeMustCoverTheWholePassOfTheBullet) {
    // One bullet, beside the player on flight frames 29..32.  A graze
    // keeps him safe for its press frame and the 29 after, so it must
    // start by frame 29 and last past frame 32: frames 3..29.
    struct Case {
        const char* what;
        int flightFrame;
        int hp;
    } cases[] = {
        {"no graze", NO_PRESS, 17},
        {"the first frame that covers the pass", 3, 20},
        {"the last frame, as it arrives", 29, 20},
        {"one frame too early: it ends as the bullet passes", 2, 17},
        {"one frame too late: already hit", 30, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceWenna(DRAGON_X, DRAGON_Y);
        gEnemies[0].bShotHits = 1;
        SeedDragon(1, {true, -1, -1});
        PressAOn({c.flightFrame < 0 ? NO_PRESS : FLIGHT_FROM + c.flightFrame});
        WennaDragonBulletSpell();
        EXPECT_EQ(gPlayerState.hp, c.hp);
        EXPECT_TRUE(gEnemies[0].bShotSchedule.empty());
        EXPECT_EQ(gPlayerState.x, 140);
        EXPECT_EQ(gPlayerState.y, 314);
    }
    // Neither sleep nor the no-graze status refuses this graze.
    PlaceWenna(DRAGON_X, DRAGON_Y);
    gEnemies[0].bShotHits = 1;
    gPlayerAsleep = 1;
    gPlayerState.statuses.push_back({STATUS_NO_GRAZE, 3});
    SeedDragon(1, {true, -1, -1});
    PressAOn({FLIGHT_FROM + 10});
    WennaDragonBulletSpell();
    EXPECT_EQ(gPlayerState.hp, 20);
    // Stance 4 answers the graze (8 less her defence 2), and she is thrown
    // back as well (the strike value 5 less 2).
    PlaceWenna(DRAGON_X, DRAGON_Y);
    gPlayerState.counterStance = 4;
    gSkillCardValues[2] = 5;
    SeedDragon(4, {});
    PressAOn({FLIGHT_FROM + 10});
    WennaDragonBulletSpell();
    EXPECT_EQ(gPlayerState.hp, 20);
    EXPECT_EQ(gEnemies[0].hp, 60 - 6 - 3);
    EXPECT_EQ(gEnemies[0].x, DRAGON_X);
    EXPECT_EQ(gEnemies[0].charged, 0);
}

TEST_F(WennaAttacks, ADragonSpellWithoutBulletsEndsAfterItsTitle) {
    gEnemies[0].bShotHits = 0;
    const int start = game_.Frame();
    WennaDragonBulletSpell();
    EXPECT_EQ(game_.Frame() - start, 60);
    EXPECT_EQ(gPlayerState.hp, 20);
    EXPECT_EQ(gEnemies[0].charged, 0);
}

// ---------------------------------------------------------------------------
// The dialogues
// ---------------------------------------------------------------------------
struct Seen {
    int partner = -1;
    float partnerY = 0;
};

TEST_F(WennaAttacks, TheDialoguesTurnAPageOnEachNewPressOfAAndEndOnAClose) {
    // Presses on frames 10, 20 and 30, each a page; A held from frame 40 to
    // 60 is one press only.  The speaking partner is recorded mid-page.
    struct Case {
        const char* what;
        std::function<void()> dialogue;
        int partnerBefore;
        Seen pages[3];
    } cases[] = {
        {"the first battle's: the second partner gives way to the first", WennaBattleIntro, PARTNER_PILKA,
         {{PARTNER_OMRA, 270}, {PARTNER_OMRA, 270}, {PARTNER_OMRA, 270}}},
        {"the rematch: the second partner steps in after Wenna's page", WennaRematchIntro, PARTNER_OMRA,
         {{PARTNER_OMRA, 300}, {PARTNER_PILKA, 342}, {PARTNER_PILKA, 342}}},
        {"the rematch with the second partner already out", WennaRematchIntro, PARTNER_PILKA,
         {{PARTNER_PILKA, 300}, {PARTNER_PILKA, 300}, {PARTNER_PILKA, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPlayerState.currentPartner = c.partnerBefore;
        gPartnerY = gPartnerHomeY = 300;
        const int start = game_.Frame();
        std::vector<uint32_t> pad(static_cast<size_t>(start + 31), 0);
        for (int f : {10, 20, 30}) pad[static_cast<size_t>(start + f)] = BUTTON_A;
        game_.ScriptPad(pad);
        Seen seen[3];
        for (int page = 0; page < 3; ++page)
            game_.AtFrame(start + 5 + 10 * page, [&seen, page] {
                seen[page] = {gPlayerState.currentPartner, gPartnerY};
            });
        const int handles = CountLiveHandles();
        c.dialogue();
        EXPECT_EQ(game_.Frame() - start, 30);
        for (int page = 0; page < 3; ++page) {
            EXPECT_EQ(seen[page].partner, c.pages[page].partner) << "page " << page;
            EXPECT_EQ(seen[page].partnerY, c.pages[page].partnerY) << "page " << page;
        }
        // The partner who was out comes back at home; the angry picture
        // is gone.
        EXPECT_EQ(gPlayerState.currentPartner, c.partnerBefore);
        EXPECT_EQ(gPartnerY, 300);
        EXPECT_LE(CountLiveHandles(), handles);
    }
    // A held A turns one page, not one a frame.
    const int start = game_.Frame();
    std::vector<uint32_t> pad(static_cast<size_t>(start + 120), 0);
    for (int f = 10; f < 60; ++f) pad[static_cast<size_t>(start + f)] = BUTTON_A;
    pad[static_cast<size_t>(start + 70)] = BUTTON_A;
    pad[static_cast<size_t>(start + 80)] = BUTTON_A;
    game_.ScriptPad(pad);
    WennaBattleIntro();
    EXPECT_EQ(game_.Frame() - start, 80);

    // A closed window ends either dialogue, the partner back.
    game_.ScriptPad({});
    game_.CloseAtFrame(game_.Frame() + 15);
    for (const auto& dialogue : {WennaBattleIntro, WennaRematchIntro}) {
        gPlayerState.currentPartner = PARTNER_DAKKA;
        gPartnerY = gPartnerHomeY = 300;
        dialogue();
        EXPECT_EQ(gPlayerState.currentPartner, PARTNER_DAKKA);
        EXPECT_EQ(gPartnerY, 300);
    }
    EXPECT_LE(game_.Frame() - start, 80 + 15);
}

}  // namespace

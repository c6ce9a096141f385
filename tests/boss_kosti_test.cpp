// Kosti's specials: when each declines, the evasion and the afterimages of
// her illusion, and the turning picture's ticks: where they fall, what a
// graze avoids and when one may start, what defence, the red and purple
// fields, the pillar and the substitute make of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/statuses.h"
#include "battle_actions/boss_attacks.h"
#include "harness/battle_fixture.h"
#include "harness/battle_pilot.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int KOSTI_KIND = 35;
constexpr float KOSTI_X = 460, KOSTI_Y = 300;
// The charge-up: 40 frames of the shrinking ring, a 16-frame hop, 30 more.
constexpr int CHARGE_FRAMES = 40 + 16 + 30;
// Either spell opens with its 60-frame title; the illusion then shows 60
// frames of afterimages.  The turning picture runs 360 frames, then 60
// frames of its close (damage or Nice) or none, then the 250 ms pause of
// 15 test-clock frames.
constexpr int TITLE_FRAMES = 60;
constexpr int ILLUSION_FRAMES = TITLE_FRAMES + 60;
constexpr int WHEEL_FRAMES = 360;
constexpr int PAUSE_FRAMES = 15;
constexpr int WHEEL_WITH_CLOSE = TITLE_FRAMES + WHEEL_FRAMES + 60 + PAUSE_FRAMES;
constexpr int WHEEL_WITHOUT_CLOSE = TITLE_FRAMES + WHEEL_FRAMES + PAUSE_FRAMES;
// The frames of the turning picture on which it passes within 2 degrees
// of a right angle with no tick on the frame before, worked out by hand
// from its start at 6 degrees, 0.75 degrees a frame growing by 0.01125 a
// frame: 90 degrees on frames 72 and 73, 180 on 121 and 122, then single
// frames; 810 degrees is turned past between two frames.
const std::vector<int> TICK_FRAMES = {72, 121, 160, 193, 222, 249, 273, 296, 338, 357};

// Seeds the generator so that its next draws RandomUpTo(n) give what each
// rule accepts, in order.
void SeedRolls(const std::vector<std::pair<int, std::function<bool(int)>>>& rolls) {
    for (uint32_t seed = 1; seed < 100000; ++seed) {
        SeedRandom(seed);
        bool all = true;
        for (const auto& [n, wanted] : rolls) all = all && wanted(RandomUpTo(n));
        if (all) {
            SeedRandom(seed);
            return;
        }
    }
    ADD_FAILURE() << "no seed gives the rolls";
}

std::function<bool(int)> Is(int value) {
    return [value](int r) { return r == value; };
}

class Kosti : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        ResetButtonEdgeDetector();
        Arrange(50);
    }

    // Kosti alone in slot 0 with `hp` of 50 HP, acting; the player at home
    // with 40 HP, defence 3 and the ordinary graze.
    static void Arrange(int16_t hp) {
        ResetBattleState();
        PlaceEnemy(0, KOSTI_KIND, KOSTI_X, KOSTI_Y, 50);
        EnemySlot& e = gEnemies[0];
        e.hp = hp;
        e.defence = e.baseDefence = 2;
        gActingEnemy = 0;
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 40;
        p.defence = 3;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.counterStance = 0;
        p.grazeWindow = 30;
        p.statuses.clear();
    }

    // A press of A on these frames of the turning picture's loop.
    void PressAOnWheelFrames(const std::vector<int>& frames) {
        const int base = game_.Frame() + TITLE_FRAMES;
        std::vector<uint32_t> pad;
        for (int f : frames) {
            if (static_cast<int>(pad.size()) <= base + f) pad.resize(static_cast<size_t>(base + f + 1), 0);
            pad[static_cast<size_t>(base + f)] = BUTTON_A;
        }
        game_.ScriptPad(pad);
    }

    // The loop frames on which `sound` started, when the spell starts now.
    void ListenOnWheelFrames(int sound, std::vector<int>& heard) {
        const int start = game_.Frame();
        for (int j = 0; j < WHEEL_FRAMES; ++j)
            game_.AtFrame(start + TITLE_FRAMES + 1 + j, [sound, j, &heard] {
                if (IsSoundPlaying(sound)) heard.push_back(j);
                StopSoundHandle(sound);
            });
    }

    // Runs `action`; its result, and the frames it took in `frames`.
    int Run(const std::function<int()>& action, int& frames) {
        const int start = game_.Frame();
        const int result = action();
        frames = game_.Frame() - start;
        StopSoundFile();
        return result;
    }
};

// ---------------------------------------------------------------------------
// The charge-up
// ---------------------------------------------------------------------------
TEST_F(Kosti, TheChargeUpNeedsAFifthOfHerHpOrLessNoAttackBonusAndNoRaisedDefence) {
    // Of 50 HP, a fifth is 10.  Base defence 2.
    struct Case {
        const char* what;
        int16_t hp, attackBonus, defence;
        int result;
    } cases[] = {
        {"at a fifth exactly", 10, 0, 2, 0},
        {"one above", 11, 0, 2, -1},
        {"an attack bonus of 1", 10, 1, 2, -1},
        {"defence raised by 1", 10, 0, 3, -1},
        {"a lowered defence does not stop her", 10, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(c.hp);
        EnemySlot& e = gEnemies[0];
        e.attackBonus = c.attackBonus;
        e.defence = c.defence;
        int frames = 0;
        EXPECT_EQ(Run(KostiChargeUp, frames), c.result);
        const bool acted = c.result == 0;
        EXPECT_EQ(frames, acted ? CHARGE_FRAMES : 0);
        EXPECT_EQ(e.attackBonus, acted ? 2 : c.attackBonus);
        EXPECT_EQ(e.defence, acted ? c.defence + 1 : c.defence);
        // The hop ends where it began; she is not charged like the
        // charging kinds.
        EXPECT_EQ(e.y, KOSTI_Y);
        EXPECT_EQ(e.charged, 0);
    }
    // While the bonus lasts she does not charge again, even with her
    // defence back at its base.
    EnemySlot& e = gEnemies[0];
    e.defence = e.baseDefence;
    int frames = 0;
    EXPECT_EQ(Run(KostiChargeUp, frames), -1);
    EXPECT_EQ(frames, 0);
}

// ---------------------------------------------------------------------------
// The illusion
// ---------------------------------------------------------------------------
TEST_F(Kosti, TheIllusionNeedsThreeTenthsOfHerHpOrLessARollUpTo6AndNoEvasionHeld) {
    // Of 50 HP, three tenths is 15.
    struct Case {
        const char* what;
        int16_t hp;
        int roll;
        int8_t evasionHeld;   // turns, 0 none
        int result;
    } cases[] = {
        {"at three tenths with a roll of 6", 15, 6, 0, 0},
        {"one HP above", 16, 0, 0, -1},
        {"a roll of 7", 15, 7, 0, -1},
        {"evasion held for one more turn", 15, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(c.hp);
        if (c.evasionHeld) gEnemies[0].statuses.push_back({STATUS_EVASION, c.evasionHeld});
        SeedRolls({{9, Is(c.roll)}});
        int frames = 0;
        EXPECT_EQ(Run(KostiIllusionSpell, frames), c.result);
        EXPECT_EQ(frames, c.result == 0 ? ILLUSION_FRAMES : 0);
        const auto held = EnemyStatusIndex(0, STATUS_EVASION);
        ASSERT_EQ(held.has_value(), c.result == 0 || c.evasionHeld > 0);
        if (held) {
            EXPECT_EQ(gEnemies[0].statuses[*held].turns, c.result == 0 ? 3 : c.evasionHeld);
        }
        EXPECT_EQ(gPlayerState.hp, 40);
    }
}

TEST_F(Kosti, TheIllusionsAfterimagesStandEitherSideOfHerInTurn) {
    // A flat picture as her first casting frame; the afterimages spread
    // 4 px a frame to 60 px, stay, and close in from frame 45.
    constexpr uint32_t COLOUR = 0x30D040;
    FrameList& casting = gView.enemyEffectFrames[KOSTI_KIND * ENEMY_LISTS_EACH + 1];
    const FrameList kept = casting;
    casting = {FlatPicture(20, 20, COLOUR)};
    struct Seen {
        int frame;
        int dx;          // where she shows, from her place
    } seen[] = {
        {9, +40},   // frame 9: offset 40, an odd frame: right
        {10, -44},  // frame 10: offset 44, even: left
        {30, -60},  // spread out, even
        {31, +60},  // odd
        {50, -36},  // closing in: 60 - 4 x 6
        {59, 0},    // back on her
    };
    Arrange(15);
    SeedRolls({{9, Is(0)}});
    const int start = game_.Frame();
    std::vector<std::pair<int, std::vector<int>>> found;
    for (const Seen& s : seen)
        game_.AtFrame(start + TITLE_FRAMES + 1 + s.frame, [&found, s, this] {
            // Her colour's columns along her centre line.
            std::vector<int> columns;
            for (int x = 300; x < 620; ++x)
                if (Rgb(game_.Pixel(x, static_cast<int>(KOSTI_Y))) == COLOUR) columns.push_back(x);
            found.emplace_back(s.frame, columns);
        });
    int frames = 0;
    EXPECT_EQ(Run(KostiIllusionSpell, frames), 0);
    ASSERT_EQ(found.size(), std::size(seen));
    for (size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(seen[i].frame);
        const std::vector<int>& columns = found[i].second;
        ASSERT_EQ(columns.size(), 20u);
        EXPECT_EQ(columns.front(), static_cast<int>(KOSTI_X) + seen[i].dx - 10);
    }
    // She is left at her place.
    EXPECT_EQ(gEnemies[0].x, KOSTI_X);
    ReleaseHandle(casting.front());
    casting = kept;
}

// ---------------------------------------------------------------------------
// The turning picture
// ---------------------------------------------------------------------------
TEST_F(Kosti, TheTurningPictureDeclinesAboveHalfHerHpOrOnARollAbove5) {
    // Of 50 HP, half is 25; the cast at 25 with a roll of 5 is below.
    struct Case {
        const char* what;
        int16_t hp;
        int roll;
        int result;
    } cases[] = {
        {"one HP above half", 26, 0, -1},
        {"a roll of 6", 25, 6, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(c.hp);
        SeedRolls({{9, Is(c.roll)}});
        int frames = 0;
        EXPECT_EQ(Run(KostiBulletSpell, frames), c.result);
        EXPECT_EQ(frames, 0);
        EXPECT_EQ(gPlayerState.hp, 40);
    }
}

TEST_F(Kosti, ItTicksOnceAtEachRightAngleItPassesCloseTo) {
    // Cast at half her HP with a roll of 5, the limits.
    Arrange(25);
    SeedRolls({{9, Is(5)}});
    std::vector<int> hits, nothings;
    ListenOnWheelFrames(gSoundBank.hitSound, hits);
    ListenOnWheelFrames(gSoundBank.noDamageSound, nothings);
    int frames = 0;
    EXPECT_EQ(Run(KostiBulletSpell, frames), 0);
    EXPECT_EQ(hits, TICK_FRAMES);
    EXPECT_TRUE(nothings.empty());
    // 4 - defence 3 a tick.
    EXPECT_EQ(gPlayerState.hp, 40 - 10);
    EXPECT_EQ(frames, WHEEL_WITH_CLOSE);
    EXPECT_EQ(gPlayerState.x, gPlayerState.homeX);
    EXPECT_EQ(gPlayerState.y, gPlayerState.homeY);
}

TEST_F(Kosti, AGrazeAvoidsTheTicksOfAWindowItCoversWhole) {
    // A graze pressed on frame P keeps the player out of reach on frames
    // P .. P + window - 1; the 90-degree window is frames 72 and 73 (a
    // tick on 72, or on 73 when 72 was grazed), the 180-degree one 121
    // and 122.  Every tick costs 1.
    struct Case {
        const char* what;
        std::vector<int> presses;
        int16_t window;
        uint8_t stance;
        bool asleep;
        int cost;
    } cases[] = {
        {"the first frame of the first window, the last of the second", {44, 121}, 30, 0, false, 8},
        {"the last of the first; the second 9 frames after the first ended", {72, 111}, 30, 0, false, 8},
        {"the second 8 frames after the first ended: refused", {72, 110}, 30, 0, false, 9},
        {"a frame early: back in reach on 73 and 122, which tick", {43, 92}, 30, 0, false, 10},
        {"a frame late: 72 and 121 have ticked", {73, 122}, 30, 0, false, 10},
        {"a press while the hurt display of 72 runs (to 79)", {79}, 50, 0, false, 10},
        {"a press once it has ended covers 121 and 122", {80}, 50, 0, false, 9},
        {"asleep: no graze", {44}, 30, 0, true, 10},
        {"a stance that does not lean back grazes as long", {44, 121}, 30, 1, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(20);
        PlayerState& p = gPlayerState;
        p.grazeWindow = c.window;
        p.counterStance = c.stance;
        gPlayerAsleep = c.asleep;
        SeedRolls({{9, Is(0)}});
        PressAOnWheelFrames(c.presses);
        int frames = 0;
        EXPECT_EQ(Run(KostiBulletSpell, frames), 0);
        EXPECT_EQ(40 - p.hp, c.cost);
        EXPECT_EQ(frames, WHEEL_WITH_CLOSE);
        EXPECT_EQ(p.x, p.homeX);
        EXPECT_EQ(p.y, p.homeY);
    }
}

// The battle pilot reads the picture's angle as it is drawn: pressed on
// the frame each right angle is met, its grazes keep it out of reach of
// all but one of the ten ticks (two windows come closer together than a
// graze and its rest).
TEST_F(Kosti, TheBattlePilotGrazesThePictureAsItMeetsEachRightAngle) {
    Arrange(25);
    SeedRolls({{9, Is(5)}});
    gBattlePhase = BATTLE_PHASE_ENEMY;
    BattlePilot pilot(Tactic::FIGHT);
    SetScriptedPad([&pilot] { return pilot.Read(); });
    int frames = 0;
    EXPECT_EQ(Run(KostiBulletSpell, frames), 0);
    SetScriptedPad(nullptr);
    EXPECT_EQ(40 - gPlayerState.hp, 1);
}

TEST_F(Kosti, AGrazeLeansThePlayerBackAtMost20PxAndBringsHimHome) {
    // Pressed on frame 100 with a 30-frame graze: 2 px a frame from the
    // frame after the press, 20 px at most, home on frame 130.
    struct Seen {
        int frame;
        double dx;
    } seen[] = {{100, 0}, {101, -2}, {105, -10}, {109, -18}, {110, -20}, {129, -20}, {130, 0}};
    Arrange(20);
    SeedRolls({{9, Is(0)}});
    PressAOnWheelFrames({100});
    const int start = game_.Frame();
    std::vector<double> xs, ys;
    for (const Seen& s : seen)
        game_.AtFrame(start + TITLE_FRAMES + 1 + s.frame, [&xs, &ys] {
            xs.push_back(gPlayerState.x - gPlayerState.homeX);
            ys.push_back(gPlayerState.y - gPlayerState.homeY);
        });
    int frames = 0;
    EXPECT_EQ(Run(KostiBulletSpell, frames), 0);
    ASSERT_EQ(xs.size(), std::size(seen));
    for (size_t i = 0; i < xs.size(); ++i) {
        SCOPED_TRACE(seen[i].frame);
        EXPECT_EQ(xs[i], seen[i].dx);
        EXPECT_EQ(ys[i], seen[i].dx);
    }
}

TEST_F(Kosti, DefenceAndTheFieldsDecideWhatTheTicksCost) {
    // The player starts with 30 of 40 HP.  Rolls: the cast (0..9), then in
    // the purple field the miss (0..3, below 2 misses).
    struct Case {
        const char* what;
        int16_t defence;
        bool red, purple;
        int missRoll;
        int hpAfter;
        bool hitsOnTicks, nothingsOnTicks;
        int frames;
    } cases[] = {
        {"defence 0: 4 a tick, HP stops at 0", 0, false, false, 0, 0, true, false, WHEEL_WITH_CLOSE},
        {"defence 4: every tick costs nothing, then Nice", 4, false, false, 0, 30, false, true,
         WHEEL_WITH_CLOSE},
        {"defence 5: nothing, and nothing healed", 5, false, false, 0, 30, false, true, WHEEL_WITH_CLOSE},
        {"the red field: no tick at all, no Nice", 3, true, false, 0, 30, false, false, WHEEL_WITHOUT_CLOSE},
        {"the purple field, a roll of 1: every tick misses", 3, false, true, 1, 30, true, false,
         WHEEL_WITHOUT_CLOSE},
        {"the purple field, a roll of 2: the ticks land", 3, false, true, 2, 20, true, false, WHEEL_WITH_CLOSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(20);
        PlayerState& p = gPlayerState;
        p.hp = 30;
        p.defence = c.defence;
        gRedField = c.red;
        gPurpleField = c.purple;
        if (c.purple) {
            SeedRolls({{9, Is(0)}, {3, Is(c.missRoll)}});
        } else {
            SeedRolls({{9, Is(0)}});
        }
        std::vector<int> hits, nothings;
        ListenOnWheelFrames(gSoundBank.hitSound, hits);
        ListenOnWheelFrames(gSoundBank.noDamageSound, nothings);
        int frames = 0;
        EXPECT_EQ(Run(KostiBulletSpell, frames), 0);
        EXPECT_EQ(p.hp, c.hpAfter);
        EXPECT_EQ(hits, c.hitsOnTicks ? TICK_FRAMES : std::vector<int>{});
        EXPECT_EQ(nothings, c.nothingsOnTicks ? TICK_FRAMES : std::vector<int>{});
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(Kosti, ThePillarAndTheSubstituteTakeTheTicksInsteadOfTheHp) {
    struct Case {
        const char* what;
        bool pillar, substitute;
        int durability;
        std::vector<int> presses;
        int durabilityAfter;
        bool pillarAfter;
    } cases[] = {
        // No graze behind the pillar nor with the substitute out.
        {"the pillar stands with 3 left; a graze is refused", true, false, 13, {44}, 3, true},
        {"the pillar falls at 0", true, false, 10, {}, 0, false},
        {"the substitute: a durability nothing uses", false, true, 0, {44}, -10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(20);
        gPillarUp = c.pillar;
        gSubstitute = c.substitute;
        gPillarDurability = c.durability;
        SeedRolls({{9, Is(0)}});
        PressAOnWheelFrames(c.presses);
        int frames = 0;
        EXPECT_EQ(Run(KostiBulletSpell, frames), 0);
        EXPECT_EQ(gPlayerState.hp, 40);
        EXPECT_EQ(gPillarDurability, c.durabilityAfter);
        EXPECT_EQ(gPillarUp != 0, c.pillarAfter);
        EXPECT_EQ(frames, WHEEL_WITH_CLOSE);
    }
}

}  // namespace

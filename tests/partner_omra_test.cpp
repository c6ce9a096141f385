// Omra's actions: the drill's hits by the turns wound in its 150 frames,
// her enemy data (the pages of her tips, the kind made known and kept in
// the save), the sleeve's reach and its 150 frames of aiming, and the
// spell's directions in their 300 frames.  The actions are driven by pads
// scripted frame by frame; what they did is read from the enemy's HP, the
// spirit and gauge paid, the frames presented and the sounds heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_view.h"
#include "battle_actions/partner_commands.h"
#include "battle_actions/partner_omra.h"
#include "battle_actions/partner_skills.h"
#include "harness/partner_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B, C = BUTTON_C;
constexpr uint32_t U = PAD_UP, R = PAD_RIGHT, D = PAD_DOWN, L = PAD_LEFT;
constexpr int16_t ENEMY_HP = 20;
// The player and the partner trade places back at every hand-over.
constexpr int SWAP_FRAMES = 5;
// Every action here opens with the target choice, confirmed by A on the
// frame that follows its first one.
constexpr int CHOSEN = 1;

// ---- the drill's timing --------------------------------------------------
// The partner flies from x 140 to 70 px short of the enemy at x 540 at 8 px
// a frame: 42 frames.  The 150 frames of winding read the pads from
// DRILL_FIRST on.
constexpr int FLIGHT_FRAMES = 42;
constexpr int DRILL_FIRST = CHOSEN + FLIGHT_FRAMES;
constexpr int DRILL_LAST = DRILL_FIRST + 149;

using Presses_ = std::vector<std::pair<int, uint32_t>>;

// One clockwise turn of the d-pad that starts at frame `from`.
Presses_ TurnAt(int from) {
    return {{from, U}, {from + 1, R}, {from + 2, D}, {from + 3, L}};
}
// `count` turns one after the other from `from`.
Presses_ TurnsFrom(int from, int count) {
    Presses_ presses;
    for (int t = 0; t < count; ++t)
        for (const auto& press : TurnAt(from + 4 * t)) presses.push_back(press);
    return presses;
}

class OmraActions : public PartnerSkillTest {
protected:
    // A row of a table: Omra at `rank` with her new-game strengths.
    void StartOmra(int rank) {
        StartRow(PARTNER_OMRA, rank);
        gPartners[PARTNER_OMRA].attack = 1;
        gPartners[PARTNER_OMRA].skillCount = 1.0;
        gPlayerState.drawPile = {7, 8};
    }
    // Seeds the generator with `seed` and tells which directions the spell
    // will show, in order: the target choice takes one roll first.
    static std::vector<uint32_t> DirectionsFor(uint32_t seed, int count) {
        SeedRandom(seed);
        RandomUpTo(3);
        std::vector<uint32_t> directions;
        const uint32_t byRoll[] = {R, L, U, D};
        for (int i = 0; i < count; ++i) directions.push_back(byRoll[RandomUpTo(3)]);
        SeedRandom(seed);
        return directions;
    }
    static bool Heard(int sound) { return IsSoundPlaying(sound) != 0; }
    static void Hush() {
        for (int h : {gSoundBank.refusalSound, gSoundBank.confirmSound, gSoundBank.noDamageSound,
                      gSoundBank.niceSound, gSoundBank.drillSound})
            StopSoundHandle(h);
    }
};

// ---------------------------------------------------------------------------
// The drill
// ---------------------------------------------------------------------------
class OmraDrill : public OmraActions {
protected:
    struct Row {
        const char* name;
        int rank;
        Presses_ presses;   // after the confirm
        int badges = 0;
        int16_t defence = 0;
        int16_t damage = 0;
    };
    static Presses_ Join(Presses_ a, const Presses_& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    void RunRows(const std::vector<Row>& rows) {
        for (const Row& c : rows) {
            SCOPED_TRACE(c.name);
            StartOmra(c.rank);
            gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = static_cast<uint8_t>(c.badges);
            gEnemies[0].defence = c.defence;
            Hush();
            Presses(Join({{CHOSEN, A}}, c.presses));
            int8_t struck = -1;

            EXPECT_EQ(OmraDrillAttack(&struck), c.damage);

            EXPECT_EQ(struck, 0);
            EXPECT_EQ(gEnemies[0].hp, ENEMY_HP - c.damage);
            EXPECT_EQ(gEnemies[0].pose, 0);
            EXPECT_EQ(Heard(gSoundBank.noDamageSound), c.damage == 0);
            EXPECT_EQ(gPartnerY, PARTNER_HOME_Y) << "back at her height for the way home";
            EXPECT_EQ(gPlayerState.spiritPower, 10) << "the drill is free";
            EXPECT_EQ(gPlayerState.cardGauge, 4.25) << "one gauge step";
        }
    }
};

// With attack 1 and no defence every hit deals 1: the damage counts the hits.
TEST_F(OmraDrill, EachFourTurnsLessTheRankAddAHit) {
    RunRows({
        {"rank 0 without turns: one hit", 0, {}, 0, 0, 1},
        {"rank 0, three turns: still one hit", 0, TurnsFrom(DRILL_FIRST + 10, 3), 0, 0, 1},
        {"rank 0, four turns: a second hit", 0, TurnsFrom(DRILL_FIRST + 10, 4), 0, 0, 2},
        {"rank 1, three turns: a second hit", 1, TurnsFrom(DRILL_FIRST + 10, 3), 0, 0, 2},
        {"rank 2, ten turns: six hits", 2, TurnsFrom(DRILL_FIRST + 10, 10), 0, 0, 6},
        {"the directions the other way round wind nothing", 2,
         {{DRILL_FIRST + 10, U}, {DRILL_FIRST + 11, L}, {DRILL_FIRST + 12, D}, {DRILL_FIRST + 13, R},
          {DRILL_FIRST + 14, U}, {DRILL_FIRST + 15, L}},
         0, 0, 1},
    });
}

TEST_F(OmraDrill, OnlyTurnsWithinTheDrillsFramesCount) {
    RunRows({
        {"a turn begun on the first frame counts", 2, TurnsFrom(DRILL_FIRST, 2), 0, 0, 2},
        {"a turn begun a frame before, in the flight, does not", 2,
         Join(TurnAt(DRILL_FIRST - 1), TurnAt(DRILL_FIRST + 10)), 0, 0, 1},
        {"a turn ended on the last frame counts", 2, Join(TurnAt(DRILL_FIRST + 10), TurnAt(DRILL_LAST - 3)), 0, 0,
         2},
        {"a turn ended a frame after does not", 2, Join(TurnAt(DRILL_FIRST + 10), TurnAt(DRILL_LAST - 2)), 0, 0, 1},
    });
}

TEST_F(OmraDrill, TheFirstHitTakesTheDefenceAndTheLaterOnesDealOne) {
    RunRows({
        {"the first hit deals attack and badges, the later ones 1", 2, TurnsFrom(DRILL_FIRST + 10, 2), 1, 0, 3},
        {"defence comes off the first hit", 2, TurnsFrom(DRILL_FIRST + 10, 2), 1, 1, 2},
        {"a defence as high as attack and badges: nothing, however wound", 2, TurnsFrom(DRILL_FIRST + 10, 10), 0, 1,
         0},
    });
}

TEST_F(OmraActions, TheDrillTakesSixFramesAHitAndLeavesTheWayHomeToTheCommand) {
    struct Case {
        const char* name;
        int turns;
        int frames;
    };
    // The choice, the flight, 150 frames of winding, six frames a hit and
    // 30 frames after them.
    const Case cases[] = {
        {"one hit", 0, DRILL_FIRST + 150 + 6 + 30},
        {"three hits", 4, DRILL_FIRST + 150 + 18 + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOmra(2);
        std::vector<std::pair<int, uint32_t>> presses = {{CHOSEN, A}};
        for (const auto& press : TurnsFrom(DRILL_FIRST + 10, c.turns)) presses.push_back(press);
        Presses(presses);
        const int start = game_.Frame();
        int8_t struck = -1;
        OmraDrillAttack(&struck);
        EXPECT_EQ(game_.Frame() - start, c.frames);
        EXPECT_GT(gPartnerX, PARTNER_HOME_X) << "she stays at the enemy";
        EXPECT_GT(gPartnerVx, 0) << "with a speed that, turned back, brings her home";
    }

    // Through the command: she flies home while the beaten enemy's defeat
    // plays, and the enemies have the turn.
    StartOmra(0);
    gEnemies[0].hp = 1;
    Presses({{CHOSEN, A}});
    RunPartnerBasicAttackWith(OmraDrillAttack);
    EXPECT_EQ(gEnemies[0].alive, 0);
    // (The hand-over moves her and her home alike.)
    EXPECT_EQ(gPartnerX, gPartnerHomeX);
    EXPECT_EQ(gPartnerY, PARTNER_HOME_Y);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
}

TEST_F(OmraActions, TheDrillComesDownOntoALyingEnemyAndNeedsNoSlopeRightInFrontOfIt) {
    struct Case {
        const char* name;
        float partnerX;
        bool flies;
    };
    const Case cases[] = {
        {"from her place", PARTNER_HOME_X, true},
        {"already at the enemy: no way to divide by", ENEMY_X - 70, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOmra(0);
        gEnemies[0].altitude = ALTITUDE_KNOCKED_DOWN;
        gPartnerX = c.partnerX;
        Presses({{CHOSEN, A}});
        int8_t struck = -1;
        EXPECT_EQ(OmraDrillAttack(&struck), 1);
        EXPECT_TRUE(std::isfinite(gPartnerVy));
        EXPECT_TRUE(std::isfinite(gPartnerY));
        int w = 0, h = 0;
        GetEnemyImageSize(0, &w, &h);
        if (c.flies) {
            // Down toward 49 px over the lower half of the lying enemy, at
            // the slope of her way there.
            EXPECT_GT(gPartnerVy, 0);
            EXPECT_NEAR(gPartnerY, ENEMY_Y + h / 2 - 49, 1.0) << "she stays down on it";
        } else {
            EXPECT_EQ(gPartnerVy, 0);
            EXPECT_EQ(gPartnerY, PARTNER_HOME_Y);
        }
    }
}

// ---------------------------------------------------------------------------
// Backing out of the target choice
// ---------------------------------------------------------------------------
TEST_F(OmraActions, BackingOutOfTheChoiceTakesNothingAndReopensTheMenu) {
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the drill",
         [] {
             int8_t struck = 3;
             EXPECT_EQ(OmraDrillAttack(&struck), PARTNER_ATTACK_CANCELLED);
             EXPECT_EQ(struck, 3);
         }},
        {"the enemy data", OmraEncyclopediaSkill},
        {"the sleeve", OmraSleeveShockSkill},
        {"the spell", OmraDirectionSequenceSpell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOmra(2);
        const int handles = CountLiveHandles();
        Presses({{CHOSEN, B}});
        c.run();
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
        EXPECT_EQ(gPlayerState.spiritPower, 10);
        EXPECT_EQ(gPlayerState.cardGauge, 4);
        EXPECT_EQ(gKnownEnemyKinds[0], 0);
        EXPECT_EQ(gEnemies[0].hp, ENEMY_HP);
        EXPECT_EQ(CountLiveHandles(), handles) << "no picture left loaded";
    }
}

// ---------------------------------------------------------------------------
// The tips
// ---------------------------------------------------------------------------
bool HasTip(int kind) { return (kind >= 0 && kind <= 21) || (kind >= 23 && kind <= 52) || (kind >= 59 && kind <= 62); }
bool HasNineLines(int kind) {
    for (int k : {33, 35, 36, 37, 38, 41, 47})
        if (k == kind) return true;
    return false;
}
bool EndsInIdeographicSpace(const std::string& line) {
    const std::string space = "\u3000";
    return line.size() >= space.size() && line.compare(line.size() - space.size(), space.size(), space) == 0;
}

TEST(OmraTips, SixLinesAKindNineForTheHardestAndBlankForTheKindsSheDoesNotKnow) {
    for (int kind = -1; kind <= KNOWN_ENEMY_KIND_SLOTS; ++kind) {
        SCOPED_TRACE(kind);
        const int lines = HasTip(kind) ? (HasNineLines(kind) ? 9 : 6) : 0;
        EXPECT_EQ(OmraTipLineCount(kind), lines);
        EXPECT_EQ(OmraTipPageCount(kind), lines == 9 ? 3 : 2);
        const OmraTipBuffers buffers = OmraTipLinesFor(kind);
        for (int i = 0; i < OMRA_TIP_LINES_MAX; ++i) {
            const std::string& line = buffers[static_cast<size_t>(i)];
            if (i >= lines) {
                EXPECT_EQ(line, "\u3000") << "line " << i + 1 << " is blank";
                continue;
            }
            EXPECT_TRUE(EndsInIdeographicSpace(line)) << "line " << i + 1 << ": " << line;
            EXPECT_LE(SjisLength(line), 79) << "line " << i + 1 << " fits its 80-byte buffer";
            EXPECT_EQ(Utf8ToSjis(line).find('?'), std::string::npos) << "line " << i + 1 << " is all Shift-JIS";
        }
        if (lines > 0) {
            const std::string& first = buffers[0];
            EXPECT_NE(first.find("」です"), std::string::npos) << "line 1 names the kind: " << first;
            EXPECT_NE(first.find("「"), std::string::npos) << first;
        }
    }
}

TEST(OmraTips, TheKindsThatShareTheirWordsShareThem) {
    const OmraTipBuffers kedama = OmraTipLinesFor(0);
    EXPECT_EQ(kedama[0], "おなじみの「けだま」です　");
    EXPECT_EQ(kedama[1], "このゲームでの「キング・オブ・ザコ」といったところですね　");
    EXPECT_EQ(kedama[3], "Ｃ射撃は３連射なので当たると痛いですが、ガードや　");
    EXPECT_EQ(kedama[4], "グレイズさえきっちりすればノーダメで倒せます　");
    EXPECT_EQ(kedama[5], "適当にあしらってやりましょう　");
    EXPECT_EQ(OmraTipLinesFor(1)[0], "「ピクシー」です　");
    EXPECT_EQ(OmraTipLinesFor(10)[0], "「ろりむ」です　");

    struct Sharing {
        const char* name;
        std::vector<int> kinds;
        std::vector<int> shared;   // lines, from 1
    };
    const Sharing sharings[] = {
        {"the Olmo dolls of every colour", {28, 29, 30, 31}, {2, 3, 4, 5, 6}},
        {"Nebbin and her true form", {36, 37}, {1, 2, 4, 5, 6, 7, 8}},
        {"the last three kinds", {60, 61, 62}, {3, 5, 6}},
    };
    for (const Sharing& s : sharings) {
        SCOPED_TRACE(s.name);
        const OmraTipBuffers first = OmraTipLinesFor(s.kinds[0]);
        for (size_t k = 1; k < s.kinds.size(); ++k) {
            const OmraTipBuffers other = OmraTipLinesFor(s.kinds[k]);
            for (int line = 1; line <= OmraTipLineCount(s.kinds[0]); ++line) {
                const bool shared = std::find(s.shared.begin(), s.shared.end(), line) != s.shared.end();
                const size_t i = static_cast<size_t>(line - 1);
                if (shared)
                    EXPECT_EQ(first[i], other[i]) << "kind " << s.kinds[k] << " line " << line;
                else
                    EXPECT_NE(first[i], other[i]) << "kind " << s.kinds[k] << " line " << line;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The enemy data
// ---------------------------------------------------------------------------
TEST_F(OmraActions, TheEnemyDataReadsThreeLinesAPageAndMakesTheKindKnown) {
    struct Case {
        int kind;
        int pages;
    };
    const Case cases[] = {
        {0, 2}, {33, 3}, {47, 3}, {62, 2},
        // Kinds she has no tip for show two pages of blank lines.
        {22, 2}, {53, 2}, {63, 2},
    };
    // A at frames 30, 40 and 50 turns the pages: the picture slides in for
    // 20 frames after the choice, so the first page is up from frame 21.
    const std::vector<std::pair<int, uint32_t>> presses = {{CHOSEN, A}, {30, A}, {40, A}, {50, A}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        StartOmra(0);
        gEnemies[0].kind = static_cast<int16_t>(c.kind);
        std::memset(gKnownEnemyKinds, 0, sizeof gKnownEnemyKinds);
        Hush();
        Presses(presses);
        const int start = game_.Frame();

        OmraEncyclopediaSkill();

        EXPECT_EQ(game_.Frame() - start, (c.pages == 3 ? 51 : 41) + SWAP_FRAMES);
        for (int kind = 0; kind < KNOWN_ENEMY_KIND_SLOTS; ++kind)
            EXPECT_EQ(gKnownEnemyKinds[kind], kind == c.kind) << "kind " << kind;
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
        EXPECT_EQ(gPlayerState.spiritPower, 10) << "free";
        EXPECT_EQ(gEnemies[0].hp, ENEMY_HP);
    }
}

TEST_F(OmraActions, AKindSheMadeKnownStaysKnownThroughASaveAndALoad) {
    StartOmra(0);
    gEnemies[0].kind = 5;
    std::memset(gKnownEnemyKinds, 0, sizeof gKnownEnemyKinds);
    Presses({{CHOSEN, A}, {30, A}, {40, A}});
    OmraEncyclopediaSkill();
    ASSERT_EQ(gKnownEnemyKinds[5], 1);

    const std::string text = FormatSaveText(CaptureSaveRecord());
    gWorld.StartGame();
    ASSERT_EQ(gKnownEnemyKinds[5], 0) << "a new game knows nothing";
    SaveRecord loaded;
    ASSERT_EQ(ParseSaveText(text, loaded), SaveParse::Complete);
    ValidateSaveRecord(loaded);
    ApplySaveRecord(loaded);

    for (int kind = 0; kind < KNOWN_ENEMY_KIND_SLOTS; ++kind)
        EXPECT_EQ(gKnownEnemyKinds[kind], kind == 5) << "kind " << kind;
}

// ---------------------------------------------------------------------------
// The sleeve
// ---------------------------------------------------------------------------
// She sinks 43 px from (140, 300) and the sleeve's tip starts 25 px right of
// her and 5 px below that.
constexpr float TIP_X = 140 + 25, TIP_Y = 300 + 48;
constexpr const char* BIRI = ".\\SE\\Biri.wav";

TEST_F(OmraActions, TheSleeveTouchesWithinAThirdOfTheEnemysPicture) {
    int w = 0, h = 0;
    GetEnemyImageSize(0, &w, &h);
    ASSERT_GT(w, 0);
    const float across = static_cast<float>(w / 3), upDown = static_cast<float>(h / 3);
    struct Case {
        const char* name;
        float dx, dy;
        bool touches;
    };
    const Case cases[] = {
        {"on the tip", 0, 0, true},
        {"just inside a third to the right", across - 1, 0, true},
        {"a third to the right is out", across, 0, false},
        {"just inside a third to the left", -(across - 1), 0, true},
        {"a third to the left is out", -across, 0, false},
        {"a third below is in", 0, upDown, true},
        {"a pixel more is out", 0, upDown + 1, false},
        {"a third above is in", 0, -upDown, true},
        {"a pixel more above is out", 0, -(upDown + 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOmra(0);
        gEnemies[0].x = gEnemies[0].homeX = TIP_X + c.dx;
        gEnemies[0].y = gEnemies[0].homeY = TIP_Y + c.dy;
        Presses({{CHOSEN, A}});
        const int start = game_.Frame();

        OmraSleeveShockSkill();

        EXPECT_EQ(gEnemies[0].hp, c.touches ? ENEMY_HP - 4 : ENEMY_HP);
        if (!c.touches) {
            EXPECT_EQ(game_.Frame() - start, CHOSEN + 150 + SWAP_FRAMES) << "150 frames of aiming";
        }
        EXPECT_EQ(gPlayerState.spiritPower, 8.5) << "paid, touched or not";
        EXPECT_EQ(gPartnerY, PARTNER_HOME_Y) << "she rises back";
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
    }
}

TEST_F(OmraActions, TheSleeveIsSteeredFourPixelsAFrameForAtMost150Frames) {
    // An enemy 400 px right of the tip: 95 steps of 4 px bring the tip to
    // 545, within 21 px of it.  The aiming's frame i reads the pad of frame
    // CHOSEN + i, so right held from frame 56 makes step 95 on its last
    // frame (149); from frame 57 it falls a step short.
    struct Case {
        const char* name;
        int rightFrom;
        bool touches;
    };
    const Case cases[] = {
        {"reached on the last frame", 56, true},
        {"a frame late", 57, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOmra(0);
        int w = 0, h = 0;
        GetEnemyImageSize(0, &w, &h);
        ASSERT_EQ(w / 3, 21) << "the generated kind-0 picture is 64 px wide";
        gEnemies[0].x = gEnemies[0].homeX = TIP_X + 400;
        gEnemies[0].y = gEnemies[0].homeY = TIP_Y;
        std::vector<uint32_t> pads(400, 0);
        pads[CHOSEN] = A;
        for (size_t i = static_cast<size_t>(c.rightFrom); i < pads.size(); ++i) pads[i] = R;
        Pads(pads);
        OmraSleeveShockSkill();
        EXPECT_EQ(gEnemies[0].hp, c.touches ? ENEMY_HP - 4 : ENEMY_HP);
    }
}

TEST_F(OmraActions, TheSleevesShockIgnoresDefenceAndGrowsWithRankAndBadges) {
    struct Case {
        const char* name;
        int rank, badges;
        int16_t defence;
        bool discount;
        int sparks;
        int16_t damage;
        double spiritAfter;
    };
    const Case cases[] = {
        {"rank 0: three sparks and the first charge", 0, 0, 0, false, 3, 4, 8.5},
        {"through any defence", 0, 0, 5, false, 3, 4, 8.5},
        {"rank 1", 1, 0, 0, false, 4, 5, 8.5},
        {"rank 2", 2, 0, 0, false, 5, 6, 8.5},
        {"rank 2 and two badges", 2, 2, 0, false, 7, 8, 8.5},
        {"the discount badge pays 1", 0, 0, 0, true, 3, 4, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOmra(c.rank);
        gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = static_cast<uint8_t>(c.badges);
        gBadgeFlags[BADGE_FLAG_PARTNER_DISCOUNT] = c.discount ? 1 : 0;
        gEnemies[0].defence = c.defence;
        gEnemies[0].x = gEnemies[0].homeX = TIP_X;
        gEnemies[0].y = gEnemies[0].homeY = TIP_Y;
        Presses({{CHOSEN, A}});

        OmraSleeveShockSkill();

        EXPECT_EQ(gEnemies[0].hp, ENEMY_HP - c.damage);
        EXPECT_EQ(std::count(played_.begin(), played_.end(), BIRI), c.sparks);
        EXPECT_EQ(gPlayerState.spiritPower, c.spiritAfter);
        EXPECT_EQ(gPlayerState.cardGauge, 4.25);
        EXPECT_EQ(gEnemies[0].pose, 0);
    }
}

// ---------------------------------------------------------------------------
// The spell
// ---------------------------------------------------------------------------
// The key that confirmed the choice is up on the frame after it: the wait
// for free keys ends there, and the input's frame i reads the pad of frame
// SEQUENCE_FIRST + i.  Its frame 0 finds no key held (that is what ended
// the wait), so the first press that can count is on the frame after.
constexpr int SEQUENCE_FIRST = CHOSEN + 1;
constexpr int FIRST_PRESS = SEQUENCE_FIRST + 1;
constexpr uint32_t SEED = 7;

Presses_ With(Presses_ a, const Presses_& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
uint32_t WrongFor(uint32_t direction) { return direction == R ? L : R; }

class OmraSpell : public OmraActions {
protected:
    struct Row {
        const char* name;
        Presses_ presses;
        int16_t damage;
        bool buzzer;
        int heldUntil = 0;   // A held from the choice to this frame
    };
    OmraSpell() : dirs_(DirectionsFor(SEED, 60)) {}

    // The first n directions, one every other frame from `from`.
    Presses_ InOrder(int from, int n) const {
        Presses_ presses;
        for (int k = 0; k < n; ++k) presses.push_back({from + 2 * k, dirs_[static_cast<size_t>(k)]});
        return presses;
    }
    uint32_t Dir(int k) const { return dirs_[static_cast<size_t>(k)]; }

    // Each row casts the spell on an enemy of 100 HP: the damage is one
    // strike more than the directions that counted.
    void RunRows(const std::vector<Row>& rows) {
        for (const Row& c : rows) {
            SCOPED_TRACE(c.name);
            StartOmra(2);
            gEnemies[0].hp = gEnemies[0].maxHp = 100;
            Hush();
            DirectionsFor(SEED, 0);
            if (c.heldUntil > 0) {
                int lastFrame = c.heldUntil;
                for (const auto& press : c.presses) lastFrame = std::max(lastFrame, press.first);
                std::vector<uint32_t> pads(static_cast<size_t>(lastFrame + 2), 0);
                for (int f = CHOSEN; f <= c.heldUntil; ++f) pads[static_cast<size_t>(f)] = A;
                for (const auto& [frame, mask] : c.presses) pads[static_cast<size_t>(frame)] |= mask;
                Pads(pads);
            } else {
                Presses(c.presses);
            }

            OmraDirectionSequenceSpell();

            EXPECT_EQ(gEnemies[0].hp, 100 - c.damage);
            EXPECT_EQ(Heard(gSoundBank.refusalSound), c.buzzer);
            EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
        }
    }

    const Presses_ confirm_ = {{CHOSEN, A}};
    std::vector<uint32_t> dirs_;
};

// These rows close the input with a wrong direction, so that they do not
// wait out its 300 frames.
TEST_F(OmraSpell, EveryDirectionPressedInOrderAddsAStrikeAndAWrongOneEndsTheInput) {
    const int first = FIRST_PRESS;
    RunRows({
        {"a wrong first direction ends it at once: one strike",
         With(confirm_, {{first, WrongFor(Dir(0))}, {first + 2, Dir(0)}}), 1, true},
        {"a direction the wait for free keys swallows",
         With(confirm_, {{SEQUENCE_FIRST, Dir(0)}, {first + 2, WrongFor(Dir(0))}}), 1, true},
        {"other keys never end it",
         With(confirm_, {{first, B}, {first + 1, C}, {first + 2, A}, {first + 4, Dir(0)}, {first + 6, Dir(1)},
                         {first + 8, WrongFor(Dir(2))}}),
         3, true},
        {"ten in a row from the first frame a press can count, then a wrong one",
         With(With(confirm_, InOrder(first, 10)), {{first + 20, WrongFor(Dir(10))}, {first + 22, Dir(10)}}), 11,
         true},
    });
}

TEST_F(OmraSpell, TheDirectionsCountFor300FramesFromWhenEveryKeyIsUp) {
    const int last = SEQUENCE_FIRST + 299;
    RunRows({
        {"the last frame counts", With(confirm_, {{last, Dir(0)}}), 2, false},
        {"a frame later does not", With(confirm_, {{last + 1, Dir(0)}}), 1, false},
        // With A held to frame 20 the input waits for it: its last frame
        // reads frame 21 + 299.
        {"a held key moves the window: its last frame", {{21 + 299, Dir(0)}}, 2, false, 20},
        {"a held key moves the window: a frame later", {{21 + 300, Dir(0)}}, 1, false, 20},
    });
}

TEST_F(OmraActions, TheSpellPaysASpiritAndACardAndStrikesThroughDefence) {
    StartOmra(2);
    gEnemies[0].defence = 5;
    const std::vector<uint32_t> dirs = DirectionsFor(SEED, 3);
    Presses({{CHOSEN, A}, {FIRST_PRESS, dirs[0]}, {FIRST_PRESS + 2, dirs[1]}, {FIRST_PRESS + 4, dirs[2]}});

    OmraDirectionSequenceSpell();

    EXPECT_EQ(gEnemies[0].hp, ENEMY_HP - 4) << "three presses, four strikes, defence ignored";
    EXPECT_EQ(gPlayerState.spiritPower, 9);
    EXPECT_EQ(gPlayerState.cardGauge, 3);
    const uint8_t hand[] = {4, 5, 6, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(gPlayerState.hand[1 + i], hand[i]) << "slot " << i + 1;
    EXPECT_EQ(gPartnerX, gPartnerHomeX) << "she casts from her place";
    EXPECT_EQ(gPartnerY, gPlayerState.y - 53) << "she ends 53 px over the player";
    EXPECT_EQ(gEnemies[0].pose, 0);
}

}  // namespace

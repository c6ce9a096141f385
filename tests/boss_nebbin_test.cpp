// Nebbin's actions: when each declines (her HP against its share of her
// maximum, the once-a-battle spells, the rolls, the statuses), the train's
// hits and the partner's knock-out, the summon filling her hidden slots,
// the eyes her eye spell leaves floating and the shot each of them fires
// (its graze window, its damage, the red and purple fields), the warp and
// its armour break, the gravestone on the partner, and the eyes' pictures
// released when the battle ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/statuses.h"
#include "battle_actions/boss_attacks.h"
#include "harness/battle_fixture.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int FRIBB = 34, KOSTI = 35, NEBBIN_FIRST_FORM = 36, NEBBIN = 37;
constexpr int NEBBIN_SLOT = 2;
constexpr float NEBBIN_X = 540, NEBBIN_Y = 300;
// No action of these tests takes longer.
constexpr int ACTION_FRAME_CAP = 600;
// The eye's shot waits this many frames before it flies.
constexpr int SHOT_AIM_FRAMES = 40;
constexpr double PI = 3.14159265358979323846;
// The pause after a hit that dealt damage: 250 ms of the fake clock.
constexpr int PAUSE_FRAMES = 15;

void WriteFlatPng(const std::string& path, int width, int height, uint32_t rgb) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.At(x, y);
            p[0] = rgb >> 16 & 0xFF;
            p[1] = rgb >> 8 & 0xFF;
            p[2] = rgb & 0xFF;
            p[3] = 255;
        }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodePng(image, bytes));
    ASSERT_TRUE(WriteWholeFile(path, bytes));
}

// The generated game with an eye of 32 x 32 and an eye's bullet of 24 x 24
// (whose hit box reaches 24 / 4 + 20 = 26 px each way).
const std::string& NebbinGame() {
    static const std::string folder = [] {
        const std::string copy = HeadlessGame::GeneratedGameCopy("nebbin");
        WriteFlatPng(copy + "/Graphic/Nebbin-Laplus.png", 32, 32, 0xC0C0FF);
        WriteFlatPng(copy + "/Graphic/Nebbin-LaplusBullet.png", 24, 24, 0xFFFF00);
        return copy;
    }();
    return folder;
}

// One draw an action will make: RandomUpTo(top), accepted when `wanted`.
struct Draw {
    int top;
    std::function<bool(int)> wanted;
};
std::function<bool(int)> AtMost(int v) {
    return [v](int r) { return r <= v; };
}
std::function<bool(int)> Above(int v) {
    return [v](int r) { return r > v; };
}

// Seeds the generator so that its next draws are accepted one by one.
void SeedForDraws(const std::vector<Draw>& draws) {
    for (uint32_t seed = 1; seed < 400000; ++seed) {
        SeedRandom(seed);
        bool all = true;
        for (const Draw& d : draws)
            if (!d.wanted(RandomUpTo(d.top))) {
                all = false;
                break;
            }
        if (all) {
            SeedRandom(seed);
            return;
        }
    }
    ADD_FAILURE() << "no seed gives the draws";
}

// The attacks' roll of 0..9 that lets them act (at most 3), and the eye
// spell's (at most 7).
const Draw ATTACK_ACTS{9, AtMost(3)};
const Draw EYES_OPEN{9, AtMost(7)};

class NebbinTest : public BattleTest {
protected:
    NebbinTest() : BattleTest(NebbinGame()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        ResetButtonEdgeDetector();
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 40;
        p.defence = p.baseDefence = 2;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.counterStance = 0;
        p.grazeWindow = 30;
        p.statuses.clear();
        NebbinBattle(NEBBIN, 100, 100);
    }

    // Her battle: Fribb and Kosti hidden in slots 0 and 1, her in slot 2.
    static void NebbinBattle(int kind, int16_t hp, int16_t maxHp) {
        ResetBattleState();
        PlaceEnemy(0, FRIBB, 380, 318);
        PlaceEnemy(1, KOSTI, 460, 312);
        for (int slot : {0, 1}) {
            gEnemies[slot].alive = 0;
            gEnemies[slot].defeatShown = 1;
        }
        PlaceEnemy(NEBBIN_SLOT, kind, NEBBIN_X, NEBBIN_Y, maxHp);
        gEnemies[NEBBIN_SLOT].hp = hp;
        gActingEnemy = NEBBIN_SLOT;
    }

    static EnemySlot& Nebbin() { return gEnemies[NEBBIN_SLOT]; }

    // A press of A seen on flight frame `f` (from 1) of an eye's shot
    // started now.
    void PressAOnFlightFrame(int f) {
        const size_t at = static_cast<size_t>(game_.Frame() + SHOT_AIM_FRAMES - 1 + f);
        std::vector<uint32_t> pad(at + 1, 0);
        pad[at] = BUTTON_A;
        game_.ScriptPad(pad);
    }
    // A press of A read by frame `f` (from 0) of an action started now.
    void PressAOn(int f) {
        const size_t at = static_cast<size_t>(game_.Frame() + f);
        std::vector<uint32_t> pad(at + 1, 0);
        pad[at] = BUTTON_A;
        game_.ScriptPad(pad);
    }

    // Runs `action`, returns its result and stores the frames it took.
    int Run(int (*action)()) {
        const int start = game_.Frame();
        const int result = action();
        frames_ = game_.Frame() - start;
        EXPECT_LT(frames_, ACTION_FRAME_CAP);
        return result;
    }

    // An eye of power 3 at (x, y) looking along `angle`, with a picture.
    static void AddEye(float x, float y, double angle = 0) {
        FloatingEffect eye;
        eye.x = x;
        eye.y = y;
        eye.power = 3;
        eye.picture = FlatPicture(32, 32, 0xC0C0FF);
        eye.angle = angle;
        gFloatingEffects.push_back(eye);
    }

    // The effect sound last played holds a handle of its own.
    static void ForgetOneShot() {
        ReleaseHandle(gSoundBank.oneShot);
        gSoundBank.oneShot = 0;
    }

    int frames_ = 0;
};

// ---------------------------------------------------------------------------
// When each declines
// ---------------------------------------------------------------------------
TEST_F(NebbinTest, EachActionDeclinesJustPastItsEdgeWithoutAFrame) {
    struct Case {
        const char* what;
        int (*action)();
        int kind;
        int16_t hp;        // of 100
        std::function<void()> arrange;
        std::vector<Draw> draws;
    } cases[] = {
        {"the train above 30 %", NebbinTrainSpell, NEBBIN, 31, [] {}, {}},
        {"the train after the train", NebbinTrainSpell, NEBBIN, 30, [] { gBossSpellUsed = 2; }, {}},
        {"the summon above half", NebbinSummonSpell, NEBBIN, 51, [] {}, {}},
        {"the summon after the summon", NebbinSummonSpell, NEBBIN, 50, [] { gBossSpellUsed = 1; }, {}},
        {"the summon after the train", NebbinSummonSpell, NEBBIN, 10, [] { gBossSpellUsed = 2; }, {}},
        {"the eyes above 60 %", NebbinEyeSpell, NEBBIN, 61, [] {}, {EYES_OPEN}},
        {"the first form's eyes above 40 %", NebbinEyeSpell, NEBBIN_FIRST_FORM, 41, [] {}, {EYES_OPEN}},
        {"the eyes while one still floats", NebbinEyeSpell, NEBBIN, 60, [] { AddEye(400, 200); }, {EYES_OPEN}},
        {"the eyes on a roll of 8", NebbinEyeSpell, NEBBIN, 60, [] {}, {{9, Above(7)}}},
        {"the warp above 70 %", NebbinWarpAttack, NEBBIN, 71, [] {}, {ATTACK_ACTS}},
        {"the first form's warp above 60 %", NebbinWarpAttack, NEBBIN_FIRST_FORM, 61, [] {}, {ATTACK_ACTS}},
        {"the warp on a broken armour", NebbinWarpAttack, NEBBIN, 70,
         [] { gPlayerState.statuses = {{STATUS_ARMOUR_BREAK, 2}}; }, {ATTACK_ACTS}},
        {"the warp on a roll of 4", NebbinWarpAttack, NEBBIN, 70, [] {}, {{9, Above(3)}}},
        {"the first form's gravestone above 80 %", NebbinGraveAttack, NEBBIN_FIRST_FORM, 81, [] {}, {ATTACK_ACTS}},
        {"the gravestone while the partner is out", NebbinGraveAttack, NEBBIN, 100, [] { gPartnerKoTurns = 1; },
         {ATTACK_ACTS}},
        {"the gravestone on a roll of 4", NebbinGraveAttack, NEBBIN, 100, [] {}, {{9, Above(3)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NebbinBattle(c.kind, c.hp, 100);
        gPlayerState.statuses.clear();
        c.arrange();
        const uint8_t spellUsed = gBossSpellUsed;
        const size_t eyes = gFloatingEffects.size();
        const int handles = CountLiveHandles();
        SeedForDraws(c.draws);
        EXPECT_EQ(Run(c.action), BOSS_ACTION_DECLINED);
        EXPECT_EQ(frames_, 0);
        EXPECT_EQ(gBossSpellUsed, spellUsed);
        EXPECT_EQ(gFloatingEffects.size(), eyes);
        EXPECT_EQ(CountLiveHandles(), handles);
        EXPECT_EQ(gEnemies[0].alive + gEnemies[1].alive, 0);
        EXPECT_EQ(gPlayerState.hp, 40);
        for (FloatingEffect& eye : gFloatingEffects) ReleaseHandle(eye.picture);
        gFloatingEffects.clear();
    }
}

// ---------------------------------------------------------------------------
// The train
// ---------------------------------------------------------------------------
TEST_F(NebbinTest, TheTrainHitsAtThePlayersColumnEvery24FramesAndKnocksThePartnerOut) {
    struct Case {
        const char* what;
        float nebbinX;
        std::function<void()> arrange;
        int hp, pillarDurability;
        uint8_t pillarUp;
        int16_t partnerOut;
    } cases[] = {
        // The gate at 570 is 430 px from the player: frames 21, 45, 69, 93
        // and 117 hit.
        {"five hits of 8", 540, [] {}, 0, 0, 0, 5},
        // Cast first, the train shuts the summon out (see the declines).
        {"before the summon", 540, [] { gBossSpellUsed = 0; }, 0, 0, 0, 5},
        {"halved, on a pillar that falls at 0", 540,
         [] {
             gPlayerState.statuses = {{STATUS_HALF_DAMAGE, 2}};
             gPillarUp = 1;
             gPillarDurability = 20;
         },
         40, 0, 0, 5},
        // The gate at 670 is 530 px away: 26 frames, never a train frame
        // mod 24; the partner's hit of 0 ends an earlier knock-out.
        {"too far to hit", 640, [] { gPartnerKoTurns = 2; }, 40, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NebbinBattle(NEBBIN, 30, 100);
        Nebbin().x = Nebbin().homeX = c.nebbinX;
        gBossSpellUsed = 1;   // after the summon
        gPlayerState.hp = 40;
        gPlayerState.statuses.clear();
        gPartnerKoTurns = 0;
        c.arrange();
        EXPECT_EQ(Run(NebbinTrainSpell), BOSS_ACTION_DONE);
        // Title 60, then 90 and 20 before the run of 120, the last car's
        // 30 and 20 still frames.
        EXPECT_EQ(frames_, 60 + 90 + 20 + 120 + 30 + 20);
        EXPECT_EQ(gPlayerState.hp, c.hp);
        EXPECT_EQ(gPillarDurability, c.pillarDurability);
        EXPECT_EQ(gPillarUp, c.pillarUp);
        EXPECT_EQ(gPartnerKoTurns, c.partnerOut);
        EXPECT_EQ(gBossSpellUsed, 2);
        // The shake is over.
        EXPECT_EQ(gPlayerState.y, 314);
        EXPECT_EQ(gPartnerY, gPartnerHomeY);
        EXPECT_EQ(Nebbin().y, NEBBIN_Y);
    }
}

// ---------------------------------------------------------------------------
// The summon
// ---------------------------------------------------------------------------
TEST_F(NebbinTest, TheSummonFillsHerHiddenSlotsWithKostiThenFribb) {
    // Kosti is 64 x 96 and Fribb 64 x 84 in the generated set, she 64 wide:
    // one step left is 32 + 32 + 20 = 84 px.
    struct Placed {
        int slot, kind;
        float x, y;
        int16_t hp, maxHp;
        std::vector<int16_t> bShots;
    };
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<Placed> placed;
    } cases[] = {
        {"slots 1 and 0", [] {},
         {{1, KOSTI, 540 - 84, 360 - 48, 100, 100, {8, 16, 24, 32}}, {0, FRIBB, 540 - 2 * 84, 360 - 42, 30, 30, {30}}}},
        // With slot 0 taken, Fribb goes up past her into the free slot 3.
        {"slot 1, then up into slot 3",
         [] {
             PlaceEnemy(0, FRIBB, 380, 318, 30);
             PlaceEnemy(3, KOSTI, 640, 312);
             gEnemies[3].alive = 0;
             gEnemies[3].defeatShown = 1;
         },
         {{1, KOSTI, 540 - 84, 360 - 48, 100, 100, {8, 16, 24, 32}}, {3, FRIBB, 540 + 84, 360 - 42, 30, 30, {30}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NebbinBattle(NEBBIN, 50, 100);
        c.arrange();
        gEnemies[1].statuses = {{STATUS_POISON, 2}};
        EXPECT_EQ(Run(NebbinSummonSpell), BOSS_ACTION_DONE);
        for (const Placed& p : c.placed) {
            SCOPED_TRACE(p.slot);
            const EnemySlot& e = gEnemies[p.slot];
            EXPECT_EQ(e.kind, p.kind);
            EXPECT_EQ(e.alive, 1);
            EXPECT_EQ(e.defeatShown, 0);
            EXPECT_EQ(e.hp, p.hp);
            EXPECT_EQ(e.maxHp, p.maxHp);
            EXPECT_EQ(e.x, p.x);
            EXPECT_EQ(e.y, p.y);
            EXPECT_EQ(e.homeX, p.x);
            EXPECT_EQ(e.homeY, p.y);
            EXPECT_EQ(e.bShotSchedule, p.bShots);
            EXPECT_TRUE(e.cShotSchedule.empty());
            EXPECT_TRUE(e.statuses.empty());
            EXPECT_EQ(e.baseDefence, e.defence);
        }
        EXPECT_EQ(gBossSpellUsed, 1);
        EXPECT_EQ(Nebbin().x, NEBBIN_X);
        EXPECT_EQ(Nebbin().y, NEBBIN_Y);
    }
}

// ---------------------------------------------------------------------------
// The eyes
// ---------------------------------------------------------------------------
TEST_F(NebbinTest, TheEyeSpellLeavesTenEyesLookingAtThePlayerAndTheBattlesEndTakesTheirPictures) {
    // Right at her edges: 60 % and the highest roll that casts.
    NebbinBattle(NEBBIN, 60, 100);
    ForgetOneShot();
    const int handles = CountLiveHandles();
    // What a battle's end leaves without eyes.
    gBattleView.FreeBattleGraphics();
    const int withoutBattle = CountLiveHandles();
    gBattleView.LoadBattleGraphics();
    ASSERT_EQ(CountLiveHandles(), handles);
    SeedForDraws({{9, [](int r) { return r == 7; }}});
    EXPECT_EQ(Run(NebbinEyeSpell), BOSS_ACTION_DONE);
    ForgetOneShot();
    // The title, eighty frames of eyes opening, thirty with all ten.
    EXPECT_EQ(frames_, 60 + 80 + 30);
    ASSERT_EQ(gFloatingEffects.size(), 10u);
    std::set<int> pictures;
    for (const FloatingEffect& eye : gFloatingEffects) {
        EXPECT_EQ(eye.power, 3);
        EXPECT_GE(eye.x, NEBBIN_X - 200);
        EXPECT_LE(eye.x, NEBBIN_X);
        EXPECT_GE(eye.y, 260 - 150);
        EXPECT_LE(eye.y, 260);
        // Above and right of the player, each looks down to the left: a
        // turn between a quarter turn up and none.
        EXPECT_LT(eye.angle, 0);
        EXPECT_GT(eye.angle, -PI / 2);
        EXPECT_GT(eye.picture, 0);
        pictures.insert(eye.picture);
    }
    EXPECT_EQ(pictures.size(), 10u) << "every eye has a picture of its own";
    EXPECT_EQ(CountLiveHandles(), handles + 10) << "the spell keeps only the eyes' pictures";

    // The battle ends with the eyes still out: their pictures go with it,
    // and the list that held them is empty.
    gBattleView.FreeBattleGraphics();
    EXPECT_TRUE(gFloatingEffects.empty());
    EXPECT_EQ(CountLiveHandles(), withoutBattle) << "no eye's picture outlives the battle";
    gBattleView.LoadBattleGraphics();

    // Her first form casts it from 40 % down.
    NebbinBattle(NEBBIN_FIRST_FORM, 40, 100);
    SeedForDraws({EYES_OPEN});
    EXPECT_EQ(Run(NebbinEyeSpell), BOSS_ACTION_DONE);
    EXPECT_EQ(gFloatingEffects.size(), 10u);
}

// ---------------------------------------------------------------------------
// The eye's shot
// ---------------------------------------------------------------------------
// The eye 240 px right of the player at his height: both bullets fly left
// at 12 px a frame and first touch him on their 18th frame (228 px on,
// 12 px short of him, inside the 26 px box).  The second leaves on frame
// 29 and moves from frame 30, so it touches him on frame 29 + 18 = 47.
constexpr float EYE_X = 380, EYE_Y = 314;

TEST_F(NebbinTest, TheEyesShotGrazesOnlyWithinItsWindow) {
    struct Case {
        const char* what;
        int grazeWindow;
        int pressOn;      // flight frame, 0 none
        int hp;
    } cases[] = {
        {"no graze: both bullets hit for 3", 30, 0, 34},
        {"a press on the first touch grazes the first; the second comes after the window", 30, 18, 37},
        {"a press one frame late: the first has hit, no graze", 30, 19, 34},
        {"a window of 60 from the first touch lets both pass", 60, 18, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NebbinBattle(NEBBIN, 100, 100);
        PlayerState& p = gPlayerState;
        p.hp = 40;
        p.defence = 0;
        p.grazeWindow = static_cast<int16_t>(c.grazeWindow);
        AddEye(EYE_X, EYE_Y);
        if (c.pressOn > 0) PressAOnFlightFrame(c.pressOn);
        EXPECT_EQ(Run(NebbinGrazeBulletAttack), BOSS_ACTION_DONE);
        EXPECT_EQ(p.hp, c.hp);
        EXPECT_EQ(p.x, 140);
        EXPECT_EQ(p.y, 314);
        EXPECT_TRUE(gFloatingEffects.empty());
        EXPECT_TRUE(gEnemyVolley.x.empty());
        game_.ScriptPad({});
    }
}

TEST_F(NebbinTest, TheEyesShotDealsItsPowerLessDefenceUnlessAFieldOrAShieldStopsIt) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<Draw> draws;
        int hp, pillarDurability;
    } cases[] = {
        {"halved: 3 / 2 is 1, twice", [] { gPlayerState.statuses = {{STATUS_HALF_DAMAGE, 2}}; }, {}, 38, 0},
        {"halved against defence 1 leaves nothing", [] {
             gPlayerState.statuses = {{STATUS_HALF_DAMAGE, 2}};
             gPlayerState.defence = 1;
         }, {}, 40, 0},
        {"the red field lets nothing hit", [] { gRedField = 1; }, {}, 40, 0},
        {"the purple field misses on a draw of 10000", [] { gPurpleField = 1; },
         {{20000, [](int r) { return r == 10000; }}}, 40, 0},
        {"the purple field on 9999 does not", [] { gPurpleField = 1; }, {{20000, [](int r) { return r == 9999; }}},
         34, 0},
        {"the pillar takes it", [] {
             gPillarUp = 1;
             gPillarDurability = 10;
         }, {}, 40, 4},
        {"behind the substitute nothing is lost", [] { gSubstitute = 1; }, {}, 40, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NebbinBattle(NEBBIN, 100, 100);
        PlayerState& p = gPlayerState;
        p.hp = 40;
        p.defence = 0;
        p.statuses.clear();
        gSubstitute = 0;
        // The substitute stands at the player's height.
        gPartnerY = gPartnerHomeY = 314;
        c.arrange();
        AddEye(EYE_X, EYE_Y);
        SeedForDraws(c.draws);
        EXPECT_EQ(Run(NebbinGrazeBulletAttack), BOSS_ACTION_DONE);
        EXPECT_EQ(p.hp, c.hp);
        EXPECT_EQ(gPillarDurability, c.pillarDurability);
    }
}

TEST_F(NebbinTest, TheEyeThatFiredGoesWithItsPictureAndTheOthersMoveUp) {
    AddEye(EYE_X, EYE_Y);
    AddEye(420, 180, 0.5);
    AddEye(430, 170, 0.25);
    const int second = gFloatingEffects[1].picture, third = gFloatingEffects[2].picture;
    ForgetOneShot();
    const int handles = CountLiveHandles();
    EXPECT_EQ(Run(NebbinGrazeBulletAttack), BOSS_ACTION_DONE);
    ForgetOneShot();
    ASSERT_EQ(gFloatingEffects.size(), 2u);
    EXPECT_EQ(gFloatingEffects[0].picture, second);
    EXPECT_EQ(gFloatingEffects[0].x, 420);
    EXPECT_EQ(gFloatingEffects[1].picture, third);
    EXPECT_EQ(CountLiveHandles(), handles - 1) << "the fired eye's picture, and nothing else, is gone";
    // An eye spell waits for the last eye to fire.
    Nebbin().hp = 10;
    SeedForDraws({EYES_OPEN});
    EXPECT_EQ(Run(NebbinEyeSpell), BOSS_ACTION_DECLINED);
}

// ---------------------------------------------------------------------------
// The warp
// ---------------------------------------------------------------------------
TEST_F(NebbinTest, TheWarpCutsFourTimesAndBreaksTheArmourUnlessThePurpleFieldMisses) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<Draw> draws;
        int hp, defence, pillarDurability;
        uint8_t pillarUp;
        bool broken;
    } cases[] = {
        {"at 70 % on a roll of 3: four ticks of 3", [] {}, {{9, [](int r) { return r == 3; }}}, 28, 0, 0, 0, true},
        {"the first form at 60 %: halved ticks on a pillar that falls at 0",
         [] {
             NebbinBattle(NEBBIN_FIRST_FORM, 60, 100);
             gPlayerState.statuses = {{STATUS_HALF_DAMAGE, 2}};
             gPillarUp = 1;
             gPillarDurability = 4;
         },
         {ATTACK_ACTS}, 40, 0, 0, 0, true},
        {"the purple field's draw of 1 misses every tick", [] { gPurpleField = 1; },
         {ATTACK_ACTS, {3, [](int r) { return r == 1; }}}, 40, 2, 0, 0, false},
        {"the substitute is lifted; no HP is lost, the armour still breaks", [] { gSubstitute = 1; },
         {ATTACK_ACTS}, 40, 0, -12, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NebbinBattle(NEBBIN, 70, 100);
        PlayerState& p = gPlayerState;
        p.hp = 40;
        p.defence = p.baseDefence = 2;
        p.statuses.clear();
        c.arrange();
        SeedForDraws(c.draws);
        EXPECT_EQ(Run(NebbinWarpAttack), BOSS_ACTION_DONE);
        // Every cut that does not miss deals damage, and the pause follows.
        EXPECT_EQ(frames_, 60 + 5 + 30 + 30 + 60 + 60 + 20 + (c.broken ? PAUSE_FRAMES : 0));
        EXPECT_EQ(p.hp, c.hp);
        EXPECT_EQ(p.defence, c.defence);
        EXPECT_EQ(gPillarDurability, c.pillarDurability);
        EXPECT_EQ(gPillarUp, c.pillarUp);
        const auto broken = PlayerStatusIndex(STATUS_ARMOUR_BREAK);
        ASSERT_EQ(broken.has_value(), c.broken);
        if (broken) {
            EXPECT_EQ(p.statuses[*broken].turns, 3);
        } else {
            EXPECT_TRUE(p.statuses.empty());
        }
        // Everyone is home again.
        EXPECT_EQ(p.x, 140);
        EXPECT_EQ(p.y, 314);
        EXPECT_EQ(gPartnerX, gPartnerHomeX);
        EXPECT_EQ(gPartnerY, gPartnerHomeY);
        EXPECT_EQ(Nebbin().x, NEBBIN_X);
        EXPECT_EQ(Nebbin().y, NEBBIN_Y);
        gPurpleField = gSubstitute = gPillarUp = 0;
        gPillarDurability = 0;
    }
}

// ---------------------------------------------------------------------------
// The gravestone
// ---------------------------------------------------------------------------
TEST_F(NebbinTest, TheGravestoneKnocksThePartnerOutOrFallsOnThePlayerPastTheSubstitute) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int pressOn;      // action frame, -1 none
        int hp;
        int16_t partnerOut;
    } cases[] = {
        {"on the partner: 4 less the guard state 1", [] {}, -1, 40, 3},
        {"the first form at 80 %, guarded in the last frames of the fall",
         [] { NebbinBattle(NEBBIN_FIRST_FORM, 80, 100); }, 20 + 35, 40, 2},
        {"less a charge", [] { gChargeCount = 1; }, -1, 40, 2},
        {"past the substitute: 7 less defence 2 less 1 on the player", [] { gSubstitute = 1; }, -1, 36, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NebbinBattle(NEBBIN, 100, 100);
        gPlayerState.hp = 40;
        gPartnerKoTurns = 0;
        gChargeCount = 0;
        gSubstitute = 0;
        c.arrange();
        SeedForDraws({ATTACK_ACTS});
        if (c.pressOn >= 0) PressAOn(c.pressOn);
        EXPECT_EQ(Run(NebbinGraveAttack), BOSS_ACTION_DONE);
        // 20 pose frames, the 40 of the fall, 30 of the aftermath, the pause.
        EXPECT_EQ(frames_, 20 + 40 + 30 + PAUSE_FRAMES);
        EXPECT_EQ(gPlayerState.hp, c.hp);
        EXPECT_EQ(gPartnerKoTurns, c.partnerOut);
        game_.ScriptPad({});
    }
}

}  // namespace

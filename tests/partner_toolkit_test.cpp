// What the partners' actions share: which action each command names, the
// payment in spirit and in hand cards, the damage by totals, the target
// choice and the hand-over, and the three shows (the spell cut-in, the star
// sparkle and the charge-up), timed frame by frame against flat pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_slots.h"
#include "battle_actions/partner_skills.h"
#include "battle_actions/partner_toolkit.h"
#include "harness/battle_fixture.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// Checks the helpers that the partners' actions are built from: the lookup tables, payment, target
// choice, damage by totals, hand-over and the three shows. The table and payment tests need only
// globals, while the others run in a headless game whose cut-in and star pictures are replaced by
// flat colours. Show tests register their pixel reads with AfterFrame first, then call the show,
// which blocks while the reads fire on their frames, and compare the results after it returns.
// One-shot sounds are stopped around the handle counts, as they hold a handle too.
constexpr uint32_t A = BUTTON_A, B = BUTTON_B;
// Pure colours, so an exact comparison tells a pixel drawn at full strength from one blended with
// the background.
constexpr uint32_t CUT_IN_RED = 0xFF0000, STAR_BLUE = 0x0000FF;
// With its bottom edge on y 390 a picture 100 px high covers rows 290 to 389, so the sampled row
// 340 runs through its middle.
constexpr int CUT_IN_W = 360, CUT_IN_H = 100;

// Returns void because the ASSERT macros leave the function with a plain return. A failure inside
// is recorded, but the caller carries on.
void WriteFlatPng(const std::string& path, int width, int height, uint32_t rgb) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    // Four bytes a pixel; the cast comes first so that the whole product is computed in size_t.
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.At(x, y);
            // The colour is packed as 0xRRGGBB: 0xFF0000 becomes the bytes 255, 0, 0 and then 255
            // for full opacity.
            p[0] = rgb >> 16 & 0xFF;
            p[1] = rgb >> 8 & 0xFF;
            p[2] = rgb & 0xFF;
            p[3] = 255;
        }
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodePng(image, bytes));
    ASSERT_TRUE(WriteWholeFile(path, bytes));
}

// The generated game with a flat red cut-in for partner 0 and a flat blue
// star.
const std::string& ShowsGame() {
    // The static local runs its initialiser once, on the first call, so all tests of the fixture
    // share one folder and the pictures are written a single time. Writing into a copy leaves the
    // common generated game as it was.
    static const std::string folder = [] {
        const std::string copy = HeadlessGame::GeneratedGameCopy("partner-shows");
        WriteFlatPng(copy + "/Graphic/Omra-CutIn.png", CUT_IN_W, CUT_IN_H, CUT_IN_RED);
        WriteFlatPng(copy + "/Graphic/Effect-Star.png", 100, 100, STAR_BLUE);
        return copy;
    }();
    return folder;
}

TEST(PartnerActionTables, EachCommandNamesItsPartnersAction) {
    struct Row {
        PartnerBasicAttack attack;
        PartnerSkill b, c, d;
    };
    // The row's index is the partner's number, so the order here must follow the partner
    // constants.
    const Row rows[PARTNER_COUNT] = {
        {OmraDrillAttack, OmraEncyclopediaSkill, OmraSleeveShockSkill, OmraDirectionSequenceSpell},
        {LorrimKamikazeAttack, LorrimLaserSkill, LorrimSubstituteSkill, LorrimExplosionTheatreSpell},
        {PilkaBigShotAttack, PilkaInfraredSkill, PilkaUltravioletSkill, PilkaPotionSpell},
        {GrennKickAttack, GrennTorchSkill, GrennPhoenixFeatherSkill, GrennSlotMachineSpell},
        {DakkaPunchAttack, DakkaThrowSkill, DakkaSteelFistSkill, DakkaOneBlowSpell},
        {SorrelLiftAttack, SorrelHiddenBladeSkill, SorrelTauntSkill, SorrelBusterSparkSpell},
    };
    for (int partner = 0; partner < PARTNER_COUNT; ++partner) {
        SCOPED_TRACE(partner);
        const Row& r = rows[partner];
        EXPECT_EQ(PartnerBasicAttackFor(partner), r.attack);
        EXPECT_EQ(PartnerSkillFor(partner, 0), r.b);
        EXPECT_EQ(PartnerSkillFor(partner, 1), r.c);
        EXPECT_EQ(PartnerSkillFor(partner, 2), r.d);
        // Valid skill indices are 0 to 2; one step outside on either side must give a null pointer
        // and not a neighbouring partner's action.
        EXPECT_EQ(PartnerSkillFor(partner, 3), nullptr);
        EXPECT_EQ(PartnerSkillFor(partner, -1), nullptr);
    }
    for (int outside : {-1, PARTNER_COUNT}) {
        EXPECT_EQ(PartnerBasicAttackFor(outside), nullptr);
        EXPECT_EQ(PartnerSkillFor(outside, 0), nullptr);
    }
}

TEST(PartnerPayment, SpiritLessTheDiscountAndTheFrontCardsOfTheHand) {
    struct Case {
        const char* name;
        double spirit;
        bool discount;
        double gauge;
        uint8_t hand[5];
        double cost;
        int points;
        double spiritAfter, gaugeAfter;
        uint8_t handAfter[5];
    };
    // Spirit falls by the cost, less 0.5 with the badge: 3 - (1.5 - 0.5) = 2. Each point takes 1
    // from the gauge and one card from the front, as in 3.75 to 2.75 with 8 and 9 moving up. A
    // gauge of 0.5 holds no whole card, so the hand stays and the gauge stops at 0. The amounts
    // are multiples of a quarter, which doubles hold exactly, so they can be compared for
    // equality.
    const Case cases[] = {
        {"1 spirit", 3, false, 0, {}, 1, 0, 2, 0, {}},
        {"1 spirit with the badge: exactly 0.5 paid", 3, true, 0, {}, 1, 0, 2.5, 0, {}},
        {"1.5 spirit with the badge", 3, true, 0, {}, 1.5, 0, 2, 0, {}},
        {"one point from 3.75: the cards behind move up", 5, false, 3.75, {7, 8, 9, 0, 0}, 1, 1, 4, 2.75,
         {8, 9, 0, 0, 0}},
        {"two points from a full hand", 5, false, 5, {1, 2, 3, 4, 5}, 0.5, 2, 4.5, 3, {3, 4, 5, 0, 0}},
        {"the last card", 1, false, 1.25, {6, 0, 0, 0, 0}, 1, 1, 0, 0.25, {0, 0, 0, 0, 0}},
        {"a point with no whole card in hand takes no card and no gauge below 0", 1, false, 0.5, {6, 0, 0, 0, 0}, 1,
         1, 0, 0, {6, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        p.spiritPower = c.spirit;
        p.cardGauge = c.gauge;
        // The five hand cards sit in slots 1 to 5, hence the offset of one.
        for (int i = 0; i < 5; ++i) p.hand[1 + i] = c.hand[i];
        gBadgeFlags[BADGE_FLAG_PARTNER_DISCOUNT] = c.discount ? 1 : 0;

        PayPartnerSkill(c.cost, c.points);

        EXPECT_EQ(p.spiritPower, c.spiritAfter);
        EXPECT_EQ(p.cardGauge, c.gaugeAfter);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(p.hand[1 + i], c.handAfter[i]) << "slot " << i + 1;
    }
    // This test has no fixture that would put the global flag back.
    gBadgeFlags[BADGE_FLAG_PARTNER_DISCOUNT] = 0;
}

// Fixture with one enemy in slot 0 and the partner standing in front of the player, as on the
// partner's turn.
class PartnerToolkit : public BattleTest {
protected:
    PartnerToolkit() : BattleTest(ShowsGame()) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        // Collects the paths the game reports, which Played searches. The lambda holds a pointer
        // to this fixture, so it has to be unhooked before the fixture is gone.
        SetGamePathObserver([this](const std::string& path, bool) { played_.push_back(path); });
        PlaceEnemy(0, 0, 540, 330, 20);
        PlayerState& p = gPlayerState;
        // The partner's turn: it stands in front of the player.
        p.x = p.homeX = 60;
        p.y = p.homeY = 314;
        gPartnerX = gPartnerHomeX = 140;
        gPartnerY = gPartnerHomeY = 300;
        // Neither the partner's menu phase nor one of the phases a hand-over sets, so a test can
        // see whether an action changed it.
        gBattlePhase = BATTLE_PHASE_ACTING;
        // A show or choice that never ends is stopped by closing the window after 2000 frames.
        game_.CloseAtFrame(game_.Frame() + 2000);
    }
    void TearDown() override {
        SetGamePathObserver(nullptr);
        // The pump returns something other than 0 once the window was closed, so a test that ran
        // into the cap fails here even if its own checks passed.
        EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
        BattleTest::TearDown();
    }
    void Pads(const std::vector<uint32_t>& pads) {
        // The script counts from the game's first frame, so the frames already shown are filled
        // with empty entries. At frame 7 the caller's entry 0 lands on index 7 and entry 1 on
        // index 8.
        std::vector<uint32_t> script(static_cast<size_t>(game_.Frame()), 0u);
        script.insert(script.end(), pads.begin(), pads.end());
        game_.ScriptPad(script);
    }
    bool Played(const std::string& path) const {
        // The path must match character for character, including the leading dot and the
        // backslashes.
        for (const std::string& p : played_)
            if (p == path) return true;
        return false;
    }
    // Reads `read` right after the frame `frame` (from 0) of a show that
    // starts now.
    void AfterFrame(int frame, std::function<void()> read) {
        // The counter goes up when a frame is presented, so frame 0 is on screen once it reads one
        // more than now. The start is taken at the time of this call, so reads have to be
        // registered directly before the show, with no frame presented in between.
        game_.AtFrame(game_.Frame() + frame + 1, std::move(read));
    }

    std::vector<std::string> played_;
};

TEST_F(PartnerToolkit, TheActionsNotBuiltAndACancelledChoiceGiveTheTurnBackToTheMenu) {
    // A built action's target choice is backed out of with B; an action
    // not built yet reads no pad.
    for (int partner = 0; partner < PARTNER_COUNT; ++partner) {
        SCOPED_TRACE(partner);
        int8_t struck = 3;
        // Set again before each action, since the cancel before it left the partner's menu phase
        // behind.
        gBattlePhase = BATTLE_PHASE_ACTING;
        // The script is tied to the current frame, so every action needs its own.
        Pads({0, B});
        EXPECT_EQ(PartnerBasicAttackFor(partner)(&struck), PARTNER_ATTACK_CANCELLED);
        EXPECT_EQ(struck, 3);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
        for (int skill = 0; skill < PARTNER_SKILLS_EACH; ++skill) {
            gBattlePhase = BATTLE_PHASE_ACTING;
            Pads({0, B});
            PartnerSkillFor(partner, skill)();
            EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER) << "skill " << skill;
        }
    }

    gBattlePhase = BATTLE_PHASE_ACTING;
    Pads({0, B});
    // The choice itself sets the menu phase on a cancel; a confirmed choice returns slot 0, the
    // only enemy, and leaves the phase alone for the action to go on.
    EXPECT_EQ(ChoosePartnerTarget(TARGET_CHOOSE, "prompt"), NO_TARGET);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);

    gBattlePhase = BATTLE_PHASE_ACTING;
    Pads({0, A});
    EXPECT_EQ(ChoosePartnerTarget(TARGET_CHOOSE, "prompt"), 0);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ACTING);
}

TEST_F(PartnerToolkit, TotalsStrikeEverySlotInUseAndNothingBelowZero) {
    PlaceEnemy(1, 0, 480, 330, 20);
    PlaceEnemy(2, 0, 420, 330, 3);
    PlaceEnemy(4, 0, 300, 330, 20);
    // Limits the strike to slots 0 to 2, so the 9 meant for slot 4 must not land although an enemy
    // stands there.
    gEnemyCount = 3;   // slot 4 is not in use
    const int16_t totals[ENEMY_SLOT_COUNT] = {5, -3, 3, 0, 9};
    DamageEnemiesByTotals(totals);
    EXPECT_EQ(gEnemies[0].hp, 15);
    EXPECT_EQ(gEnemies[1].hp, 20) << "a negative total heals nothing";
    EXPECT_EQ(gEnemies[2].hp, 0);
    EXPECT_EQ(gEnemies[2].alive, 0);
    EXPECT_EQ(gEnemies[4].hp, 20);
    // Only slot 2 falls, as its 3 HP meet a total of 3; slot 0 keeps 20 - 5 = 15.
    EXPECT_EQ(gDefeatedCount, 1);
}

TEST_F(PartnerToolkit, TheHandOverTradesPlacesAndPassesTheTurn) {
    struct Case {
        uint8_t partnerFirst;
        BattlePhase phase;
    };
    // Whoever has not acted yet comes next: the player if the partner went first, otherwise the
    // enemies.
    const Case cases[] = {{1, BATTLE_PHASE_PLAYER}, {0, BATTLE_PHASE_ENEMY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.partnerFirst));
        PlayerState& p = gPlayerState;
        // The hand-over swaps these positions, so they are set again for the second case.
        p.x = p.homeX = 60;
        gPartnerX = gPartnerHomeX = 140;
        gPartnerActsFirst = c.partnerFirst;
        gBattlePhase = BATTLE_PHASE_ACTING;
        const int picture = FlatPicture(4, 4, 0x00FF00);
        const int effect = PlaySoundFile(".\\SE\\Spell.wav");
        // Without a playing effect the later check that it was cut off would prove nothing.
        ASSERT_NE(IsSoundPlaying(effect), 0);
        const int handles = CountLiveHandles();
        const int start = game_.Frame();

        // Only the first entry is a picture; 0 and -1 must be passed over, so the count drops by
        // two: the picture and the sound.
        FinishPartnerSkill({picture, 0, -1}, true);

        EXPECT_EQ(game_.Frame() - start, 5) << "the change of places";
        EXPECT_EQ(CountLiveHandles(), handles - 2) << "the skill's picture and the effect released";
        EXPECT_EQ(IsSoundPlaying(effect), 0) << "the effect cut off";
        EXPECT_EQ(p.x, 140);
        EXPECT_EQ(gPartnerX, 60);
        EXPECT_EQ(gBattlePhase, c.phase);
    }
}

TEST_F(PartnerToolkit, TheCutInSlidesInFadesOutAndLastsSixtyFrames) {
    // The cut-in stands with its bottom edge on y 390: sampled on y 340.
    constexpr int Y = 340;
    struct Sample {
        int frame, x;
        bool opaqueRed;
    };
    // x = min(-360 + 40 f, 0); 360 wide.
    const Sample samples[] = {
        {0, 0, false},   {1, 39, true},   {1, 40, false},  {8, 319, true}, {8, 320, false},
        {9, 0, true},    {9, 359, true},  {9, 360, false}, {19, 200, true},
        {20, 200, false},   // 240 of 255: blended
        {35, 200, false},
    };
    // Sized in advance because the callbacks write to its elements by index while the show runs.
    std::vector<uint32_t> seen(std::size(samples));
    uint32_t at20 = 0, at34 = 0, at35 = 0, at59 = 0;
    bool titleAt59 = false;
    // The index is captured by value, since the callbacks run long after the loop has moved on. On
    // frame 1 the left edge is at -360 + 40 = -320, so the right edge lies at 40: x 39 is red and
    // x 40 is not.
    for (size_t i = 0; i < std::size(samples); ++i)
        AfterFrame(samples[i].frame, [&, i] { seen[i] = Rgb(game_.Pixel(samples[i].x, Y)); });
    AfterFrame(20, [&] { at20 = Rgb(game_.Pixel(200, Y)); });
    AfterFrame(34, [&] { at34 = Rgb(game_.Pixel(200, Y)); });
    AfterFrame(35, [&] { at35 = Rgb(game_.Pixel(200, Y)); });
    // Frame 59 is the last of the 60. One pixel of the exact title colour is enough, so the scan
    // does not depend on the shape of the letters.
    AfterFrame(59, [&] {
        at59 = Rgb(game_.Pixel(200, Y));
        // The title rests at (20, 80) in its lilac.
        for (int y = 80; y < 120 && !titleAt59; ++y)
            for (int x = 20; x < 300 && !titleAt59; ++x) titleAt59 = Rgb(game_.Pixel(x, y)) == 0x9696FF;
    });
    // The effect the show plays stays in the one-shot slot: left out.
    StopSoundFile();
    const int handles = CountLiveHandles();
    const int start = game_.Frame();

    ShowPartnerSpellCutIn(PARTNER_OMRA);
    StopSoundFile();

    EXPECT_EQ(game_.Frame() - start, 60);
    EXPECT_TRUE(Played(".\\SE\\Spell.wav"));
    EXPECT_EQ(CountLiveHandles(), handles) << "both pictures released";
    for (size_t i = 0; i < std::size(samples); ++i)
        EXPECT_EQ(seen[i] == CUT_IN_RED, samples[i].opaqueRed)
            << "frame " << samples[i].frame << " x " << samples[i].x << ": " << std::hex << seen[i];
    // At 240 of 255 the red channel keeps 255 x 240 / 255 = 240, which is 0xF0, even over black; a
    // brighter background can only raise it.
    EXPECT_GE(at20 >> 16, 0xF0u) << "still mostly red: " << std::hex << at20;
    EXPECT_LT(at34 >> 16, 0x40u) << "all but gone: " << std::hex << at34;
    // The same pixel on the last frame serves as the bare background, so its colour need not be
    // known here.
    EXPECT_EQ(at35, at59) << "gone from frame 35 on";
    EXPECT_TRUE(titleAt59);

    // Partner 1's spell has no show, nor has a partner outside the party.
    for (int8_t partner : {int8_t{PARTNER_LORRIM}, int8_t{-1}, int8_t{PARTNER_COUNT}}) {
        SCOPED_TRACE(static_cast<int>(partner));
        const int start = game_.Frame();
        ShowPartnerSpellCutIn(partner);
        EXPECT_EQ(game_.Frame() - start, 0);
    }
}

TEST_F(PartnerToolkit, TheSparkleShrinksTheStarToNothingInFortyFramesOfSeventy) {
    // The star is 100 px wide, centred on the partner at (140, 300): 240 at
    // first, 6 on frame 39, gone from frame 40.
    bool edgeAt0 = false, edgeAt39 = true, centreAt39 = false, centreAt40 = true;
    AfterFrame(0, [&] { edgeAt0 = Rgb(game_.Pixel(140 + 100, 300)) == STAR_BLUE; });
    AfterFrame(39, [&] {
        edgeAt39 = Rgb(game_.Pixel(140 + 10, 300)) == STAR_BLUE;
        centreAt39 = Rgb(game_.Pixel(140, 300)) == STAR_BLUE;
    });
    AfterFrame(40, [&] { centreAt40 = Rgb(game_.Pixel(140, 300)) == STAR_BLUE; });
    StopSoundFile();
    const int handles = CountLiveHandles();
    const int start = game_.Frame();

    ShowPowerUpSparkle(0);
    StopSoundFile();

    // The star is gone after 40 frames, but the show holds the game for 30 more.
    EXPECT_EQ(game_.Frame() - start, 70);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ACTING);
    EXPECT_TRUE(Played(".\\SE\\PowerUp.wav"));
    EXPECT_EQ(CountLiveHandles(), handles) << "the star released";
    EXPECT_TRUE(edgeAt0);
    EXPECT_FALSE(edgeAt39);
    EXPECT_TRUE(centreAt39);
    EXPECT_FALSE(centreAt40);
}

TEST_F(PartnerToolkit, TheSparkChargeLastsFiftyFiveFramesEitherWay) {
    for (uint8_t dimmed : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(static_cast<int>(dimmed));
        // Without this the second pass would find the sound recorded by the first and pass even if
        // it stayed silent.
        played_.clear();
        // Stopped before the count as well as after the show, so that neither count includes a
        // sound's handle and only the pictures are compared.
        StopSoundFile();
        const int handles = CountLiveHandles();
        const int start = game_.Frame();
        ShowSparkCharge(dimmed);
        StopSoundFile();
        EXPECT_EQ(game_.Frame() - start, 55);
        EXPECT_TRUE(Played(".\\SE\\SparkCharge.mp3"));
        EXPECT_EQ(CountLiveHandles(), handles) << "its three pictures released";
    }
}

}  // namespace

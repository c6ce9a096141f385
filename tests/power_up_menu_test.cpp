// The power-up menu after a power peach: what each row raises and by how
// much, the skill values derived again after any choice, and the texts
// each screen shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_entry.h"
#include "battle/power_up_menu.h"
#include "harness/field_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// Drives the power-up menu without a player: a scripted pad picks a row, and the tests read back
// the global player state, the global skill values, the file paths asked for and the frames spent.
// The fixture records paths through an observer and caps the run, so a menu still waiting for
// input ends. One test plays whole menus through RunPowerUpMenu; the other calls PowerUpMenuTexts
// directly and needs the skill values brought up to date first.
constexpr uint32_t A = BUTTON_A;

class PowerUpMenu : public FieldTest {
protected:
    PowerUpMenu() : FieldTest(HeadlessGame::GeneratedGame()) {}
    void SetUp() override {
        // A fatal failure in the base SetUp returns only from that function, so the macro is
        // needed to stop here as well.
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        SetStageSize(1000, 600);
        SetGamePathObserver([this](const std::string& path, bool) { paths_.push_back(path); });
        // The window closes 500 frames from now, so a script that never leaves the menu cannot
        // hang; TearDown reports it if that happened.
        game_.CloseAtFrame(game_.Frame() + 500);
    }
    void TearDown() override {
        // The observer holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed.
        SetGamePathObserver(nullptr);
        EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
        gPlayerState = PlayerState();
        FieldTest::TearDown();
    }
    // The script is indexed from frame 0, so the frames already run are filled with zeros: at
    // frame 12, pads[0] lands at index 12.
    void Pads(const std::vector<uint32_t>& pads) {
        std::vector<uint32_t> script(static_cast<size_t>(game_.Frame()), 0u);
        script.insert(script.end(), pads.begin(), pads.end());
        game_.ScriptPad(script);
    }
    int Asked(const std::string& path) const {
        int n = 0;
        for (const std::string& p : paths_) n += p == path;
        return n;
    }
    // The powers before a choice; the skill values are stale on purpose.
    static void Powers(double bShot, double cShot, double skill) {
        PlayerState& p = gPlayerState;
        p.bShotPower = bShot;
        p.cShotPower = cShot;
        p.skillLevel = skill;
        // No expected value is 99, so an entry the menu fails to derive again shows up in the
        // comparison.
        for (double& v : gSkillCardValues) v = 99;
    }
    std::vector<std::string> paths_;
};

// The skill values at skill levels 2 and 3.
const std::vector<double> SKILL_VALUES_AT_2 = {1.6, 9, 8, 0.8, 8, 20};
// In the order of gSkillCardValues, not of the screen: the 11 at index 1 is shown on the fifth
// skill line.
const std::vector<double> SKILL_VALUES_AT_3 = {2.0, 11, 10, 1.0, 10, 25};

TEST_F(PowerUpMenu, EachRowRaisesItsPowerByItsStepAndTheSkillValuesFollow) {
    struct Case {
        const char* name;
        std::vector<uint32_t> pads;   // the choice, then A on the result page
        int hammerLevel;
        double bShot, cShot, skill;
        const std::vector<double>& values;
        const char* standing;
    };
    // A 0 before every press releases the pad, so two downs count as two moves. The last two cases
    // wrap around the three rows in either direction.
    const Case cases[] = {
        {"A at once: the B shot, by half a point", {0, A, 0, A}, 0, 1.5, 1.5, 2, SKILL_VALUES_AT_2,
         ".\\Graphic\\Stand-Velka.png"},
        {"down: the C shot, by half a point", {0, PAD_DOWN, 0, A, 0, A}, 1, 1.0, 2.0, 2, SKILL_VALUES_AT_2,
         ".\\Graphic\\Stand-VelkaS.png"},
        {"down twice: the skills, by a level", {0, PAD_DOWN, 0, PAD_DOWN, 0, A, 0, A}, 2, 1.0, 1.5, 3,
         SKILL_VALUES_AT_3, ".\\Graphic\\Stand-Velka.png"},
        {"up from the first row: the skills", {0, PAD_UP, 0, A, 0, A}, 0, 1.0, 1.5, 3, SKILL_VALUES_AT_3,
         ".\\Graphic\\Stand-Velka.png"},
        {"down past the last row: the B shot again", {0, PAD_DOWN, 0, PAD_DOWN, 0, PAD_DOWN, 0, A, 0, A}, 0, 1.5,
         1.5, 2, SKILL_VALUES_AT_2, ".\\Graphic\\Stand-Velka.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Powers(1.0, 1.5, 2);
        gPlayerState.hammerLevel = static_cast<uint8_t>(c.hammerLevel);
        // Cleared for each case, so the counts of 1 below belong to this run alone.
        paths_.clear();
        const int start = game_.Frame();
        Pads(c.pads);
        RunPowerUpMenu();
        const PlayerState& p = gPlayerState;
        EXPECT_EQ(p.bShotPower, c.bShot);
        EXPECT_EQ(p.cShotPower, c.cShot);
        EXPECT_EQ(p.skillLevel, c.skill);
        // Values such as 1.6 and 0.8 have no exact binary form, hence the tolerant comparison; the
        // powers above move by halves and wholes, which are exact.
        for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(gSkillCardValues[i], c.values[static_cast<size_t>(i)]) << i;
        // The A of the choice and the last A are not presented.
        EXPECT_EQ(game_.Frame() - start, static_cast<int>(c.pads.size()) - 1);
        EXPECT_EQ(Asked(".\\SE\\Save.wav"), 1);
        EXPECT_EQ(Asked(c.standing), 1);
    }
}

TEST_F(PowerUpMenu, TheChoiceShowsTheStepAndTheResultTheNewValues) {
    using Texts = std::vector<PowerUpText>;
    // A wrong number of lines is reported without stopping, and the loop ends at the shorter list,
    // so the lines both have are still compared.
    const auto same = [](const Texts& got, const Texts& want) {
        EXPECT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
            EXPECT_EQ(got[i].x, want[i].x) << i;
            EXPECT_EQ(got[i].y, want[i].y) << i;
            EXPECT_EQ(got[i].text, want[i].text) << i;
        }
    };
    Powers(0.5, 1.5, 2);
    // Powers has just left 99 in every skill value; this derives those of level 2 before the texts
    // are built.
    UpdateSkillCardValues();
    {
        SCOPED_TRACE("the skill row chosen: every skill value with its step, the pillar's by 5");
        same(PowerUpMenuTexts(POWER_UP_SKILL, false), Texts{
         {310, 80, "B射撃　　 　0.5 × 6 HIT"},
         {310, 120, "C射撃　　 　1.5 × 10 HIT"},
         {310, 160, "スキル強化　2　→　3"},
         {330, 200, "蒼閃の威光 　1.6　→　2.0 × 7 HIT"},
         {330, 230, "碧閃の剣　　　8　→　10 × 1 HIT"},
         {330, 260, "蒼閃の剣　　　0.8　→　1.0 × n HIT"},
         {330, 290, "翔天撃　 　　　8　→　10 × 1 HIT"},
         {330, 320, "五轟　-相-　　9　→　11 × 1 HIT"},
         {330, 350, "崩天の岩柱　　耐久値　20　→　25"}});
    }
    {
        SCOPED_TRACE("the B shot chosen: only the three rows");
        // The second argument is false for the choice and true for the result. The arrow is only a
        // preview: the B shot is still 0.5 in the next block.
        same(PowerUpMenuTexts(POWER_UP_B_SHOT, false), Texts{
         {310, 80, "B射撃　　 　0.5　→　1.0 × 6 HIT"},
         {310, 120, "C射撃　　 　1.5 × 10 HIT"},
         {310, 160, "スキル強化　2"}});
    }
    {
        SCOPED_TRACE("after the skills: the new values without arrows");
        gPlayerState.skillLevel = 3;
        UpdateSkillCardValues();
        same(PowerUpMenuTexts(POWER_UP_SKILL, true), Texts{
         {310, 80, "B射撃　　 　0.5 × 6 HIT"},
         {310, 120, "C射撃　　 　1.5 × 10 HIT"},
         {310, 160, "スキル強化　3"},
         {330, 200, "蒼閃の威光 　2.0 × 7 HIT"},
         {330, 230, "碧閃の剣　　　10 × 1 HIT"},
         {330, 260, "蒼閃の剣　　　1.0 × n HIT"},
         {330, 290, "翔天撃　 　　　10 × 1 HIT"},
         {330, 320, "五轟　-相-　　11 × 1 HIT"},
         {330, 350, "崩天の岩柱　　耐久値　25"}});
    }
    {
        SCOPED_TRACE("after the C shot: the three rows");
        // This leaves the skill values at 99 again, which does no harm as no skill line is
        // expected here.
        Powers(0.5, 2.0, 2);
        same(PowerUpMenuTexts(POWER_UP_C_SHOT, true), Texts{
         {310, 80, "B射撃　　 　0.5 × 6 HIT"},
         {310, 120, "C射撃　　 　2.0 × 10 HIT"},
         {310, 160, "スキル強化　2"}});
    }
}

}  // namespace

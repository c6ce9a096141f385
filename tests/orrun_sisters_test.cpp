// The harvest sisters' scene on the generated game, started by walking out
// of the fields' area 7 to the right: won, it ends back in area 7 with the
// ultra hammer; lost, in the game over with nothing gained; and its lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "battle/battle_types.h"
#include "battle_actions/event_battle_parts.h"
#include "events/orrun_sisters.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_exits.h"
#include "field/stage_records.h"
#include "harness/scene_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int16_t FIELDS_EDGE = 7, CHEST_AREA = 8;

class OrrunSisters : public SceneTest {
protected:
    // The party of six with `current` leading, at `story`, with the super
    // hammer found long before.
    static void PartyOfSix(int current, int16_t story) {
        gPlayerState.hammerLevel = 1;
        SceneTest::Party(6, current);
        gWorld.storyProgress = story;
    }

    // How often `file` was opened after the first opening of `after`.
    int OpenedAfter(const std::string& after, const std::string& file) const {
        auto from = std::find(found_.begin(), found_.end(), after);
        return static_cast<int>(std::count(from, found_.end(), file));
    }
};

// ---------------------------------------------------------------------------
// Won
// ---------------------------------------------------------------------------
// Won, the party is back in area 7 (2400 x 1160), walked in from its right
// edge to 160 px short of it at y 1020, facing left, the partner 80 px
// behind (Pilka at 1010, a floating partner at 980), the view in the
// bottom-right corner, the area's music playing.  The partner who led in
// fought, though Omra spoke in between, and leads out.  The hammer is the
// ultra hammer: level 2, one more power, its swing and throw pictures
// taken after the battle; the chest of area 8 stays open.
struct WonCase {
    const char* name;
    int leader;
    int16_t story;
    double partnerY;
};
void PrintTo(const WonCase& c, std::ostream* out) { *out << c.name; }
class OrrunSistersWon : public OrrunSisters, public ::testing::WithParamInterface<WonCase> {};

TEST_P(OrrunSistersWon, TheSistersBeatenTheUltraHammerIsTakenBackToTheAreaBefore) {
    const WonCase& c = GetParam();
    Load(WORLD_FLOWER_FIELD, FIELDS_EDGE);
    PlayAreaMusic();
    StandAt(gWorld.stageWidth - 100);
    PartyOfSix(c.leader, c.story);
    const int hammerPower = gPlayerState.hammerPower;
    WatchFiles();
    BattlePilot pilot(Tactic::ATTACK);
    Fight(pilot, Outcome::WIN_AT_PLAYER_MENU);
    Play(pilot, CheckStageExits);

    ASSERT_FALSE(CapReached());
    ASSERT_FALSE(partnersInBattle_.empty()) << "the battle was fought";
    EXPECT_EQ(partnersInBattle_.front(), c.leader);

    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    EXPECT_EQ(w.storyProgress, STORY_ORRUN_SISTERS_BEATEN);
    EXPECT_EQ(w.world, WORLD_FLOWER_FIELD);
    EXPECT_EQ(w.area, FIELDS_EDGE);
    EXPECT_EQ(w.stageWidth, 2400) << "area 7's stage, not the chest's";
    EXPECT_EQ(p.x, 2240);
    EXPECT_EQ(p.y, 1020);
    EXPECT_EQ(w.facing, FACING_LEFT);
    EXPECT_EQ(w.cameraX, 1760);
    EXPECT_EQ(w.cameraY, 680);
    EXPECT_EQ(p.currentPartner, c.leader);
    EXPECT_EQ(p.partnerCount, 6);
    EXPECT_EQ(w.partnerX, 2320);
    EXPECT_EQ(w.partnerY, c.partnerY);
    EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic));

    EXPECT_EQ(p.hammerLevel, 2);
    EXPECT_EQ(p.hammerPower, hammerPower + 1);
    const FrameList& swing = gView.playerPoses[PLAYER_POSE_HAMMER];
    const FrameList& thrown = gView.playerPoses[PLAYER_POSE_HAMMER_THROW];
    EXPECT_EQ(swing.size(), 4u);
    EXPECT_EQ(thrown.size(), 3u);
    EXPECT_EQ(std::count(swing.begin(), swing.end(), 0) + std::count(thrown.begin(), thrown.end(), 0), 0);
    EXPECT_NE(gView.hammerPicture, 0);
    // Taken once the sisters lie beaten, after the battle.
    const struct {
        const char* file;
        int times;
    } taken[] = {{"Velka-NAttack1U.png", 1}, {"Velka-NAttack2U.png", 2}, {"Velka-DokanU.png", 1},
                 {"Velka-UHammer1.png", 1},  {"Velka-UHammer2.png", 2},  {"Velka-UHammer.png", 1}};
    for (const auto& t : taken) EXPECT_EQ(OpenedAfter("Orrun-Down.png", t.file), t.times) << t.file;
    for (const char* file : {"HarvaN1.png", "Harva3.png", "Teala4.png", "UHammer.png", "BigBlockU.png",
                             "Velka-AngryS2.png", "Velka-CloseEye.png", "nakama.mp3", "Battle-Orrun.mp3"})
        EXPECT_TRUE(Found(file)) << file;

    // The chest, area 8's first object, loads open.
    ForgetFiles();
    Load(WORLD_FLOWER_FIELD, CHEST_AREA);
    ASSERT_FALSE(w.stageObjects.empty());
    EXPECT_EQ(w.stageObjects[0].type, OBJECT_CHEST);
    EXPECT_EQ(w.objectFlags[static_cast<size_t>(w.stageObjects[0].flagIndex)], 1);
    EXPECT_EQ(std::count(found_.begin(), found_.end(), "TBox-open.png"), 1);
    EXPECT_EQ(std::count(found_.begin(), found_.end(), "TBox.png"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Leaders, OrrunSistersWon,
    ::testing::Values(WonCase{"Pilka", PARTNER_PILKA, STORY_SORREL_JOINED, 1010},
                      WonCase{"Grenn", PARTNER_GRENN, STORY_SORREL_GLIMPSED, 980}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Lost
// ---------------------------------------------------------------------------
// Lost, the game over follows (closed here as it shows, before its restart
// rebuilds the world) and nothing after the battle happens: the story
// value stays, no hammer is gained and the area is not left.  The chest's
// flag was set before the battle; a stage without its chest is left as it
// was, and the scene still plays through to the battle.
class OrrunSistersLost : public OrrunSisters, public ::testing::WithParamInterface<bool> {};

TEST_P(OrrunSistersLost, TheBattleLostEndsInTheGameOverWithTheStoryUnchanged) {
    const bool withChest = GetParam();
    Load(WORLD_FLOWER_FIELD, CHEST_AREA);
    ASSERT_FALSE(gWorld.stageObjects.empty());
    const size_t chestFlag = static_cast<size_t>(gWorld.stageObjects[0].flagIndex);
    gWorld.objectFlags[chestFlag] = 0;
    if (!withChest) gWorld.stageObjects.clear();
    StandAt(0);
    PartyOfSix(PARTNER_DAKKA, STORY_SORREL_JOINED);
    WatchFiles([](const std::string& file) {
        if (file == "Orrun-Down.png") ADD_FAILURE() << "the scene went on";
    });
    LoseTheBattle();
    BattlePilot pilot(Tactic::DEFEND);
    Play(pilot, PlayOrrunSistersEvent);

    EXPECT_FALSE(CapReached());
    EXPECT_TRUE(pilot.menuReached);
    EXPECT_TRUE(gameOver_);
    EXPECT_EQ(gWorld.storyProgress, STORY_SORREL_JOINED);
    EXPECT_EQ(gPlayerState.hammerLevel, 1);
    EXPECT_NE(gWorld.area, FIELDS_EDGE);
    EXPECT_EQ(gWorld.objectFlags[chestFlag], withChest ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(ChestOrNone, OrrunSistersLost, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "ChestFirst" : "NoObjects"); });

// ---------------------------------------------------------------------------
// The lines
// ---------------------------------------------------------------------------
// Every line fits its window: the bubble 27 full-width characters, the
// notice window 28 (18 px each from x 70 up to where its reveal ends at
// 584).  None ends in a pause of full-width spaces but the lines made of
// nothing else.  The notices read as the game words them.
TEST(OrrunSistersTexts, EveryLineFitsAndTheNoticesReadAsWorded) {
    const std::vector<SceneText> texts = OrrunSistersTexts();
    ASSERT_FALSE(texts.empty());
    for (const SceneText& t : texts) {
        SCOPED_TRACE(t.lines.line1);
        EXPECT_FALSE(t.bigText);
        EXPECT_GT(SjisLength(t.lines.line1), 0);
        for (const std::string* line : {&t.lines.line1, &t.lines.line2, &t.lines.line3}) {
            EXPECT_LE(SjisLength(*line), t.notice ? 56 : 54) << *line;
            const bool onlySpaces = line->find_first_not_of("\xE3\x80\x80") == std::string::npos;
            if (!onlySpaces) {
                EXPECT_FALSE(line->ends_with("　")) << *line;
            }
        }
    }
    const std::string nineSpaces = "　　　　　　　　　";
    const PageLines notices[] = {
        {"ウルトラハンマーをゲット！", "　　"},
        {"ウルトラハンマーをゲット！", "ハンマーの攻撃力が1アップ！"},
        {nineSpaces + "こんなブロックを壊せるようになったぞ！", nineSpaces},
        {"さらになかまをウルトラランクに", "ランクアップさせることができるようになったぞ！"},
    };
    for (const PageLines& notice : notices) {
        const bool shown = std::any_of(texts.begin(), texts.end(), [&](const SceneText& t) {
            return t.notice && t.lines.line1 == notice.line1 && t.lines.line2 == notice.line2 && t.lines.line3.empty();
        });
        EXPECT_TRUE(shown) << notice.line1 << " / " << notice.line2;
    }
}

}  // namespace

// The doll chase in the forest past the black box, on the generated game:
// the battles a touch and the thrown doll start, a lost one, the small
// dolls flying in, the chase's end at either edge, through its far end and
// with the window, and saving in it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_entry.h"
#include "battle_actions/event_battle_parts.h"
#include "events/doll_chase.h"
#include "events/story_events.h"
#include "field/collision.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "field/stage_exits.h"
#include "field/stage_graphics.h"
#include "harness/event_battle_fixture.h"
#include "harness/field_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A;
constexpr int FRAME_CAP = 3000;
constexpr int16_t STORY_BEFORE = 6;   // the black box has taught paper mode
constexpr int16_t STORY_AFTER = 7;
// The chase's area, 1920 px wide, and where its dolls are.
constexpr int FOREST = 2, CHASE_AREA = 7;
constexpr double BIG_DOLL_X = 1800, UPPER_BIG_DOLL_Y = 200, LOWER_BIG_DOLL_Y = 300;
constexpr int SMALL_KIND = 10, BIG_KIND = 12;

struct Asked {
    ChaseBattle battle;
    int firstStrike;
    bool banner;   // the transition showed the first-strike banner
    bool operator==(const Asked&) const = default;
};

class DollChase : public FieldTest {
protected:
    explicit DollChase(const std::string& folder = HeadlessGame::GeneratedGame()) : FieldTest(folder) {}

    // A new game's party with Lorrim current, standing in the chase's area
    // with its music playing; every battle won unless a test says otherwise.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        gConfig.seVolume = 0;
        ApplyNewGameStatistics(gPlayerState);
        ApplyNewGamePartners();
        gPlayerState.partnerCount = 2;
        gPlayerState.currentPartner = PARTNER_LORRIM;
        LoadSoundBank();
        Load(FOREST, CHASE_AREA);
        PlayAreaMusic();
        gWorld.storyProgress = STORY_BEFORE;
        SetChaseBattleStandIn([this](ChaseBattle battle, uint8_t firstStrike) {
            asked_.push_back({battle, firstStrike, bannerSeen_});
            xAtBattle_ = gPlayerState.x;
            vxAtBattle_ = gPlayerState.vx;
            if (onBattle_) onBattle_();
            return battleResult_;
        });
    }
    void TearDown() override {
        SetChaseBattleStandIn(nullptr);
        SetEventEnemyPhaseStandIn(nullptr);
        SetGamePathObserver(nullptr);
        SetScriptedPad(nullptr);
        FreeCollisionGrid();
        FieldTest::TearDown();
    }

    void Load(int world, int area) {
        gWorld.world = static_cast<int16_t>(world);
        gWorld.area = static_cast<int16_t>(area);
        FreeCollisionGrid();
        gWorld.stageObjects.clear();
        gWorld.lyingItems.clear();
        LoadStageData(false);
        gView.LoadGraphicsBank();
    }
    // Drops the player at x from the top of the stage until he stands,
    // the partner floating beside him.
    static void StandAt(double x) {
        PlayerState& p = gPlayerState;
        p.x = x;
        p.y = 0;
        p.vx = p.vy = 0;
        const int picture = FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]);
        for (int i = 0; i < 400; ++i) {
            p.vy = std::min(p.vy + 1.5, 20.0);
            gCollider.MoveActorWithCollision(p.x, p.y, p.vx, p.vy, -1, picture, gWorld.airborne, COLLIDE_NORMAL,
                                             HANDLE_PLAYER);
            if (!gWorld.airborne && p.vy == 0) break;
        }
        p.vy = 0;
        gWorld.partnerX = p.x - 40;
        gWorld.partnerY = p.y - 40;
    }

    // `chase` with the pad from `pad` each frame and the window closed
    // after `frames` frames (the frame cap); the first-strike banner is
    // looked for on every frame shown.
    void Run(std::function<uint32_t()> pad, void (*chase)() = RunScriptedFieldSequence, int frames = FRAME_CAP) {
        start_ = game_.Frame();
        cap_ = start_ + frames;
        game_.CloseAtFrame(cap_);
        for (int f = start_ + 1; f < cap_; ++f) game_.AtFrame(f, [this] { bannerSeen_ = bannerSeen_ || Banner(); });
        SetScriptedPad(std::move(pad));
        chase();
        SetScriptedPad([] { return 0u; });
    }
    bool CapReached() const { return game_.Frame() >= cap_; }

    // The red band of the transition's first-strike banner, at two of its corners.
    bool Banner() const {
        auto red = [this](int x, int y) {
            const uint32_t c = Rgb(game_.Pixel(x, y));
            return (c >> 16) > 150 && ((c >> 8) & 0xFF) < 40 && (c & 0xFF) < 40;
        };
        return red(133, 103) && red(506, 146);
    }

    static FieldEnemy SmallDollAt(double x, double y) {
        FieldEnemy e;
        e.kind = SMALL_KIND;
        e.x = x;
        e.y = y;
        e.vx = e.savedVx = -6;
        e.state = 1;
        return e;
    }
    // The thrown doll in flight at (x, y), not moving.
    static void ThrowDollTo(double x, double y) {
        GameWorld& w = gWorld;
        w.partnerAbilityState = 1;
        w.partnerX = x;
        w.partnerY = y;
        w.partnerVX = w.partnerVY = 0;
    }
    static std::vector<int> DollStates() {
        std::vector<int> states;
        for (const FieldEnemy& e : gWorld.fieldEnemies) states.push_back(e.state);
        return states;
    }

    std::vector<Asked> asked_;
    bool bannerSeen_ = false;
    int battleResult_ = BATTLE_WON;
    std::function<void()> onBattle_;
    double xAtBattle_ = 0, vxAtBattle_ = 0;
    int start_ = 0, cap_ = 0;
};

// ---------------------------------------------------------------------------
// The battles
// ---------------------------------------------------------------------------
// Walking right, the player meets a doll, or the thrown doll reaches one.
// A small doll is the dark dolls' battle, a big one (either) the big dark
// dolls'; the thrown doll's battles open with the first-strike banner and
// its blow.  Won, the doll met is gone (both big ones after theirs, which
// clears the chase), the player stands where he was in whole pixels,
// stopped after a touch and at his speed after the doll's blow, the
// doll's throw is over and the music comes back from silence.
struct BattleCase {
    const char* name;
    double playerX;
    bool throwDoll;
    bool small;               // a small doll is put where the player or the thrown doll meets it
    double dollX, dollY;      // the thrown doll's place
    Asked battle;
    int16_t story;
    std::vector<int> states;  // the dolls' after the battle
};

constexpr ChaseBattle DARK = ChaseBattle::DARK_DOLLS, BIG = ChaseBattle::BIG_DARK_DOLLS;
const BattleCase BATTLE_CASES[] = {
    {"WalkingIntoASmallDoll", 1000, false, true, 0, 0, {DARK, 0, false}, STORY_BEFORE, {1, 1, 0}},
    {"WalkingIntoTheLowerBigDoll", 1730, false, false, 0, 0, {BIG, 0, false}, STORY_AFTER, {0, 0}},
    {"TheThrownDollOnASmallDoll", 1000, true, true, 1150, 300, {DARK, 2, true}, STORY_BEFORE, {1, 1, 0}},
    {"TheThrownDollOnTheUpperBigDoll", 1000, true, false, BIG_DOLL_X, UPPER_BIG_DOLL_Y, {BIG, 2, true},
     STORY_AFTER, {0, 0}},
};

void PrintTo(const BattleCase& c, std::ostream* os) { *os << c.name; }

class ChaseBattles : public DollChase, public ::testing::WithParamInterface<BattleCase> {};

TEST_P(ChaseBattles, StartTheRightBattle) {
    const BattleCase& c = GetParam();
    StandAt(c.playerX);
    const double standY = gPlayerState.y;
    // After the first frame (the chase has set its dolls up): the small
    // doll and the thrown doll, where the next frame meets them.
    game_.AtFrame(game_.Frame() + 1, [&c] {
        const PlayerState& p = gPlayerState;
        const double x = c.throwDoll ? c.dollX : p.x + 20, y = c.throwDoll ? c.dollY : p.y;
        if (c.small) gWorld.fieldEnemies.push_back(SmallDollAt(x + 6, y));
        if (c.throwDoll) ThrowDollTo(c.dollX, c.dollY);
    });
    onBattle_ = [] { RequestWindowClose(); };   // the frame of the battle is the chase's last
    Run([] { return static_cast<uint32_t>(PAD_RIGHT); });

    ASSERT_FALSE(CapReached());
    EXPECT_EQ(asked_, std::vector<Asked>{c.battle});
    EXPECT_EQ(gWorld.storyProgress, c.story);
    EXPECT_EQ(DollStates(), c.states);
    const PlayerState& p = gPlayerState;
    EXPECT_EQ(p.x, std::trunc(xAtBattle_));
    EXPECT_EQ(p.y, standY);
    EXPECT_NE(vxAtBattle_, 0) << "the player was walking";
    EXPECT_EQ(p.vx, c.throwDoll ? vxAtBattle_ : 0);
    EXPECT_EQ(gWorld.actionTimer, 0);
    EXPECT_EQ(gWorld.musicFadeIn, 1);
    EXPECT_EQ(IsSoundPlaying(gSoundBank.areaMusic), 1);
    if (c.throwDoll) {
        EXPECT_NE(gWorld.partnerAbilityState, 1) << "the doll flies at the dolls no more";
    }
}

INSTANTIATE_TEST_SUITE_P(DollChase, ChaseBattles, ::testing::ValuesIn(BATTLE_CASES),
                         [](const ::testing::TestParamInfo<BattleCase>& info) { return info.param.name; });

// The big dolls' battle lost, fought for real: the game over follows
// (closed as it shows) and the story stays where it was.
TEST_F(DollChase, ALostBattleLeadsToTheGameOverWithTheStoryAsItWas) {
    SetChaseBattleStandIn(nullptr);
    StandAt(1760);   // at the lower big doll from the first frame
    SetEventEnemyPhaseStandIn([] {
        gPlayerState.hp = 0;
        gBattleLost = 1;
    });
    bool gameOver = false;
    SetGamePathObserver([&](const std::string& path, bool) {
        if (path.find("Velka-Down.png") == std::string::npos) return;
        gameOver = true;
        RequestWindowClose();
    });
    BattlePilot pilot(Tactic::DEFEND);
    const int first = game_.Frame();
    // The chase's first frame walks into the doll; the pilot plays from the battle on.
    Run([&] { return game_.Frame() == first ? 0u : pilot.Read(); });

    EXPECT_FALSE(CapReached());
    EXPECT_TRUE(pilot.menuReached) << "the battle ran";
    EXPECT_TRUE(gameOver);
    EXPECT_EQ(gEnemyCount, 2);
    EXPECT_EQ(gEnemies[0].kind, BIG_KIND) << "the big dark dolls' battle";
    EXPECT_EQ(gWorld.storyProgress, STORY_BEFORE);
}

// ---------------------------------------------------------------------------
// The dolls
// ---------------------------------------------------------------------------
// Only the two big dolls at first; a small one flies in every 40th frame
// from x 1750 at 6 px a frame, gone once it passes x 0, and none comes
// after the big dolls are beaten.
TEST_F(DollChase, SmallDollsFlyInUntilTheBigDollsAreBeaten) {
    StandAt(300);
    const std::vector<int> frames = {1, 39, 40, 79, 80, 81, 120};
    std::vector<size_t> dolls;
    for (int frame : frames) game_.AtFrame(game_.Frame() + frame, [&] { dolls.push_back(gWorld.fieldEnemies.size()); });
    const int first = game_.Frame();
    game_.AtFrame(first + 1, [] {
        const std::vector<FieldEnemy>& dolls = gWorld.fieldEnemies;
        ASSERT_EQ(dolls.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(dolls[i].kind, BIG_KIND);
            EXPECT_EQ(dolls[i].x, BIG_DOLL_X);
            EXPECT_EQ(dolls[i].vx, 0);
            EXPECT_EQ(dolls[i].state, 1);
        }
        EXPECT_EQ(dolls[0].y, UPPER_BIG_DOLL_Y);
        EXPECT_EQ(dolls[1].y, LOWER_BIG_DOLL_Y);
    });
    game_.AtFrame(first + 40, [] {
        ASSERT_EQ(gWorld.fieldEnemies.size(), 3u);
        const FieldEnemy& doll = gWorld.fieldEnemies[2];
        EXPECT_EQ(doll.kind, SMALL_KIND);
        EXPECT_EQ(doll.x, 1750 - 6) << "it has flown its first step";
        EXPECT_EQ(doll.vx, -6);
        EXPECT_EQ(doll.savedVx, -6);
        EXPECT_GE(doll.y, 100);
        EXPECT_LE(doll.y, 340);
        EXPECT_EQ(doll.state, 1);
    });
    // The first small doll all but out at the left; then the big dolls beaten.
    game_.AtFrame(first + 80, [] { gWorld.fieldEnemies[2].x = 5; });
    game_.AtFrame(first + 81, [] { gWorld.fieldEnemies[0].state = gWorld.fieldEnemies[1].state = 0; });
    Run([] { return 0u; }, RunScriptedFieldSequence, 121);

    EXPECT_EQ(dolls, (std::vector<size_t>{2, 2, 3, 3, 4, 3, 3})) << "after frames 1, 39, 40, 79, 80, 81 and 120";
    EXPECT_TRUE(asked_.empty()) << "no doll reached the player";
}

// ---------------------------------------------------------------------------
// The end
// ---------------------------------------------------------------------------
// Within 100 px of either edge the chase ends at once, without a battle
// and with the story as it was: at the right edge before the big dolls
// next to it are met, at the left as soon as the walk back gets there.
// Anywhere else it goes on until the window closes.
TEST_F(DollChase, ItEndsNearEitherEdgeOrWithTheWindow) {
    struct Case {
        const char* name;
        double x;
        uint32_t pad;
        int frames;      // the window closes after them
        int ranFrames;   // -1: some, ending at the left edge
    };
    // The closed window last: it stays closed.
    const Case cases[] = {
        {"at the right edge", 1920 - 100, 0, FRAME_CAP, 0},
        {"walking back to the left edge", 130, PAD_LEFT, FRAME_CAP, -1},
        {"a closed window", 600, PAD_RIGHT, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandAt(c.x);
        const int first = game_.Frame();
        const uint32_t pad = c.pad;
        Run([pad] { return pad; }, RunScriptedFieldSequence, c.frames);
        const double x = gPlayerState.x;
        if (c.ranFrames >= 0) {
            EXPECT_EQ(game_.Frame() - first, c.ranFrames);
        } else {
            EXPECT_FALSE(CapReached());
            EXPECT_LE(x, 100);
            EXPECT_GT(x, 100 - 6) << "it ended on the frame it got there";
        }
        EXPECT_TRUE(asked_.empty());
        EXPECT_EQ(gWorld.storyProgress, STORY_BEFORE);
        EXPECT_EQ(gWorld.area, CHASE_AREA);
    }
}

// The way through its far end: the player walks into the big dolls and
// beats them, takes the card lying beyond them and reaches the far edge,
// where the chase ends with the story on and no more small dolls coming.
// The field's crossing then leads on to the next area.
TEST_F(DollChase, TheWayThroughClearsItAndTheFieldGoesOn) {
    StandAt(1650);
    // Right all the way, and A taps (short hops, under no block) to take
    // the card's banner away.
    Run([this] {
        const bool tap = gPlayerState.x > 1700 && game_.Frame() % 2 == 1;
        return static_cast<uint32_t>(PAD_RIGHT) | (tap ? A : 0);
    });

    ASSERT_FALSE(CapReached());
    EXPECT_EQ(asked_, (std::vector<Asked>{{ChaseBattle::BIG_DARK_DOLLS, 0, false}}));
    EXPECT_EQ(gWorld.storyProgress, STORY_AFTER);
    EXPECT_EQ(DollStates(), (std::vector<int>{0, 0}));
    EXPECT_EQ(gWorld.world, FOREST);
    EXPECT_EQ(gWorld.area, CHASE_AREA);
    EXPECT_GE(gPlayerState.x, 1920 - 100);
    for (const LyingItem& item : gWorld.lyingItems) EXPECT_NE(item.x, 1800) << "the card was taken";
    EXPECT_EQ(gPlayerState.partnerCount, 2);
    EXPECT_EQ(gPlayerState.currentPartner, PARTNER_LORRIM);

    SetCrossingScenesStandIn(true);
    CheckStageExits();
    SetCrossingScenesStandIn(false);
    EXPECT_EQ(gWorld.area, 8);
}

// A save block struck in the chase saves as in the field: the file holds
// the chase's area and the story before it, and the chase goes on.
class DollChaseSaving : public DollChase {
protected:
    DollChaseSaving() : DollChase(HeadlessGame::GeneratedGameCopy("doll-chase-save")) {}
};

TEST_F(DollChaseSaving, ASaveBlockSavesAndTheChaseGoesOn) {
    gWorld.saveSlot = 1;
    const StageObject* block = nullptr;
    for (const StageObject& o : gWorld.stageObjects)
        if (o.type == OBJECT_SAVE_BLOCK) block = &o;
    ASSERT_NE(block, nullptr);
    StandAt(block->x);
    // Rising into the block's underside on the first frame.
    gPlayerState.y = block->y + block->halfHeight + 50;
    gPlayerState.vy = -12;
    // A taps say yes and close the notice; in the chase they only hop.
    Run([this] { return game_.Frame() % 2 == 1 ? A : 0u; }, RunScriptedFieldSequence, 300);

    std::ifstream file(GetGameFolder() + "/savefile1.pat");
    std::stringstream text;
    text << file.rdbuf();
    SaveRecord saved;
    ASSERT_EQ(ParseSaveText(text.str(), saved), SaveParse::Complete);
    EXPECT_EQ(saved.world, FOREST);
    EXPECT_EQ(saved.area, CHASE_AREA);
    EXPECT_EQ(saved.storyProgress, STORY_BEFORE);
    EXPECT_TRUE(CapReached()) << "the chase ran until the window closed";
    EXPECT_GT(gWorld.fieldEnemies.size(), 2u) << "small dolls kept coming";
}

}  // namespace

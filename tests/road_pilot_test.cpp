// The road pilot's legs one at a time on a small stage: a floor and what
// the leg works on, the pilot alone on the pad.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "battle/battle_items.h"
#include "field/field_frame.h"
#include "field/master_lists.h"
#include "field/stage_records.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "harness/road_pilot.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int FLOOR_TOP = 400;
constexpr double START_X = 300;
constexpr double BLOCK_X = 600, BLOCK_Y = 250;
constexpr int BLOCK_HALF = 25;
constexpr int BLOCK_FLAG = 7;
constexpr double DROP_Y = 200;
// Well past a leg's own limit: the pilot fails a stuck leg before this.
constexpr int FRAME_CAP = 4000;

class RoadPilotLeg : public FieldTest {
protected:
    RoadPilotLeg() : FieldTest(HeadlessGame::GeneratedGame()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        LoadSoundBank();
        ApplyNewGameStatistics(gPlayerState);
        ApplyNewGamePartners();
        GameWorld& w = gWorld;
        w.gravity = 1.5f;
        // The bank first: it sizes the stage as the place's own.
        gView.LoadGraphicsBank();
        SetPlayerSpriteSet(false);
        MakeBlankStage(1000, 600);
        SolidFloor(FLOOR_TOP);
        PlayerState& p = gPlayerState;
        p.x = START_X;
        p.y = DROP_Y;   // falls onto the floor as the field runs
        p.partnerCount = PARTNER_COUNT;
        p.hammerLevel = 1;
        p.currentPartner = PARTNER_OMRA;
        gView.LoadPartnerSprites();
        w.partnerX = START_X - 80;
        w.partnerY = p.y - 20;
    }
    void TearDown() override {
        SetScriptedPad(nullptr);
        FieldTest::TearDown();
    }

    // A super block over the floor, its box solid as a stage load makes it.
    static void AddSuperBlock(StageObjectType type) {
        StageObject block;
        block.type = type;
        block.x = BLOCK_X;
        block.y = BLOCK_Y;
        block.centreX = static_cast<int>(BLOCK_X);
        block.centreY = static_cast<int>(BLOCK_Y);
        block.halfWidth = block.halfHeight = BLOCK_HALF;
        block.flagIndex = BLOCK_FLAG;
        block.pictures = {LoadGraphic(type == OBJECT_SUPER_BLOCK ? "SuperBlock1.png" : "SuperBlockUsed.png")};
        gWorld.objectFlags[BLOCK_FLAG] = type == OBJECT_SUPER_BLOCK ? 0 : 1;
        const int x = static_cast<int>(BLOCK_X), y = static_cast<int>(BLOCK_Y);
        FillSolid(x - BLOCK_HALF, y - BLOCK_HALF, x + BLOCK_HALF, y + BLOCK_HALF);
        gWorld.stageObjects.push_back(block);
    }

    // The field runs with the pilot on the pad until the road is done (the
    // pilot closes the window) or the frame cap; whether it was done.
    bool Drive(const std::vector<Leg>& legs) {
        RoadPilot pilot(legs);
        SetScriptedPad([&pilot] { return pilot.Pad(); });
        game_.CloseAtFrame(game_.Frame() + FRAME_CAP);
        while (PumpWindowMessages() == 0) {
            UpdateFieldFrame();
            FlipScreen();
        }
        SetScriptedPad(nullptr);
        return pilot.Done();
    }

    static std::array<int, PARTNER_COUNT> Ranks() {
        std::array<int, PARTNER_COUNT> ranks{};
        for (int i = 0; i < PARTNER_COUNT; ++i) ranks[static_cast<size_t>(i)] = gPartners[i].rank;
        return ranks;
    }
};

struct RankUpCase {
    const char* name;
    int partner;
    int rank;              // the wanted partner's rank before
    int partners;          // in the party: the rows the list shows
    StageObjectType block;
    bool rankedUp;
    bool refused;          // the list sounded its refusal
};
const RankUpCase RANK_UP_CASES[] = {
    {"TheCurrentPartner", PARTNER_OMRA, 0, PARTNER_COUNT, OBJECT_SUPER_BLOCK, true, false},
    {"DownTheList", PARTNER_DAKKA, 0, PARTNER_COUNT, OBJECT_SUPER_BLOCK, true, false},
    {"SuperWithTheSuperHammerIsGreyed", PARTNER_PILKA, 1, PARTNER_COUNT, OBJECT_SUPER_BLOCK, false, true},
    {"UltraIsGreyed", PARTNER_OMRA, 2, PARTNER_COUNT, OBJECT_SUPER_BLOCK, false, true},
    {"NotInThePartyHasNoRow", PARTNER_SORREL, 0, 3, OBJECT_SUPER_BLOCK, false, false},
    {"TheBlockAlreadyUsed", PARTNER_LORRIM, 0, PARTNER_COUNT, OBJECT_USED_SUPER_BLOCK, false, false},
};

void PrintTo(const RankUpCase& c, std::ostream* os) { *os << c.name; }

class RoadPilotRankUp : public RoadPilotLeg, public ::testing::WithParamInterface<RankUpCase> {};

// The wanted partner gains a rank and the block is used up; a row the list
// refuses or does not show leaves the ranks and the block as they were, and
// the leg still ends.
TEST_P(RoadPilotRankUp, TakesTheWantedRowOrBacksOut) {
    const RankUpCase& c = GetParam();
    gPlayerState.partnerCount = c.partners;
    gPartners[c.partner].rank = c.rank;
    AddSuperBlock(c.block);
    std::array<int, PARTNER_COUNT> expected = Ranks();
    if (c.rankedUp) ++expected[static_cast<size_t>(c.partner)];
    const int start = game_.Frame();

    EXPECT_TRUE(Drive({{Leg::RANK_UP, c.partner, {gWorld.world, gWorld.area}}}));
    EXPECT_LT(game_.Frame() - start, FRAME_CAP) << "the leg ends by itself";
    EXPECT_EQ(Ranks(), expected);
    const bool used = c.rankedUp || c.block == OBJECT_USED_SUPER_BLOCK;
    EXPECT_EQ(gWorld.stageObjects.at(0).type, used ? OBJECT_USED_SUPER_BLOCK : OBJECT_SUPER_BLOCK);
    EXPECT_EQ(gWorld.objectFlags[BLOCK_FLAG], used ? 1 : 0);
    EXPECT_EQ(gPlayerState.currentPartner, c.rankedUp ? c.partner : PARTNER_OMRA);
    EXPECT_EQ(IsSoundPlaying(gSoundBank.refusalSound) != 0, c.refused);
}

INSTANTIATE_TEST_SUITE_P(All, RoadPilotRankUp, ::testing::ValuesIn(RANK_UP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A bag item lying behind the start, and the road's own item ahead: the
// errand back for the first is run only where the bag wants it.  Spirit
// items are left once the bag holds two, so that the rest of it is kept
// for heals.
struct LyingErrandCase {
    const char* name;
    int spiritHeld;
    int lyingId;
    bool taken;
};
const LyingErrandCase LYING_ERRAND_CASES[] = {
    {"ASpiritItemWhileOneIsHeld", 1, ITEM_SPIRIT, true},
    {"NoThirdSpiritItem", 2, ITEM_SPIRIT, false},
    {"AHealBesideTwoSpiritItems", 2, ITEM_SMALL_HEAL, true},
};

void PrintTo(const LyingErrandCase& c, std::ostream* os) { *os << c.name; }

class RoadPilotLyingItem : public RoadPilotLeg, public ::testing::WithParamInterface<LyingErrandCase> {};

TEST_P(RoadPilotLyingItem, GoesBackForWhatTheBagWants) {
    const LyingErrandCase& c = GetParam();
    constexpr int BEHIND_FLAG = 8, AHEAD_FLAG = 9;
    constexpr double ITEM_Y = FLOOR_TOP - 40;
    gPlayerState.bag.clear();
    for (int i = 0; i < c.spiritHeld; ++i) gPlayerState.bag.push_back(MakeItemRecord(ITEM_SPIRIT));
    LyingItem behind;
    behind.kind = LYING_BAG_ITEM;
    behind.id = static_cast<int16_t>(c.lyingId);
    behind.x = START_X - 100;
    behind.y = ITEM_Y;
    behind.flagIndex = BEHIND_FLAG;
    LyingItem ahead;
    ahead.kind = LYING_CARD;
    ahead.id = 1;
    ahead.x = START_X + 400;
    ahead.y = ITEM_Y;
    ahead.flagIndex = AHEAD_FLAG;
    // Their pictures, as a stage load gives them: their boxes on the floor.
    SetLyingItemIcon(behind);
    SetLyingItemIcon(ahead);
    gWorld.lyingItems = {behind, ahead};
    // The reach of a pickup, as a stage load sets it.
    gWorld.playerMargin = 16;
    gWorld.pickupHalfWidth = 28;

    EXPECT_TRUE(Drive({{Leg::FETCH, AHEAD_FLAG, {gWorld.world, gWorld.area}}}));
    EXPECT_EQ(gWorld.itemTakenFlags[BEHIND_FLAG] != 0, c.taken);
    EXPECT_EQ(gPlayerState.bag.size(), static_cast<size_t>(c.spiritHeld + (c.taken ? 1 : 0)));
}

INSTANTIATE_TEST_SUITE_P(All, RoadPilotLyingItem, ::testing::ValuesIn(LYING_ERRAND_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

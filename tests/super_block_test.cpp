// The super block: who the list lets rank up, what it announces, the
// rank-up with and without a swap, backing out, the sparkle shower, and a
// used block that stays used across a save and a load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle_pieces.h"
#include "exploration/exploration.h"
#include "exploration/super_block.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B;
constexpr uint32_t DOWN = PAD_DOWN;
constexpr int FRAME_CAP = 4000;
constexpr int FLOOR_TOP = 400;
constexpr double PLAYER_X = 500;
constexpr int BLOCK_FLAG = 7;
// From the choice on: the shower's 120 frames and the pose's 60.
constexpr int SHOWER_AND_POSE = 180;
// Each hop of a swap.
constexpr int HOP = 20;

// The generated game, copied once so that a test may save into it.
const std::string& SuperBlockGame() {
    static const std::string folder = HeadlessGame::GeneratedGameCopy("super-block");
    return folder;
}

class SuperBlock : public FieldTest {
protected:
    SuperBlock() : FieldTest(SuperBlockGame()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        LoadSoundBank();
        ApplyNewGamePartners();
        gWorld.gravity = 1.5f;
        MakeBlankStage(1000, 600);
        SolidFloor(FLOOR_TOP);
        SetPlayerSpriteSet(false);
        PlayerState& p = gPlayerState;
        int w = 0, h = 0;
        ASSERT_EQ(GetImageSize(FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]), &w, &h), 0);
        p.x = PLAYER_X;
        p.y = FLOOR_TOP - h / 2;   // standing on the floor
        playerY_ = p.y;
        p.partnerCount = PARTNER_COUNT;
        p.hammerLevel = 1;
        SetGamePathObserver([this](const std::string& path, bool) { paths_.push_back(path); });
        game_.CloseAtFrame(game_.Frame() + FRAME_CAP);
        StartWith(PARTNER_OMRA);
    }
    void TearDown() override {
        SetGamePathObserver(nullptr);
        EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
        FieldTest::TearDown();
    }

    // `partner` current beside the player, one fresh block above him,
    // nothing heard yet.
    void StartWith(int partner) {
        gPlayerState.currentPartner = partner;
        gView.LoadPartnerSprites();
        gWorld.partnerX = PLAYER_X - 80;
        gWorld.partnerY = playerY_ - 20;
        gWorld.stageObjects.clear();
        StageObject block;
        block.type = OBJECT_SUPER_BLOCK;
        block.x = PLAYER_X;
        block.y = 250.5;
        block.halfWidth = block.halfHeight = 25;
        block.flagIndex = BLOCK_FLAG;
        block.timer = 7;
        block.pictures = {LoadGraphic("SuperBlock1.png"), LoadGraphic("SuperBlock2.png")};
        gWorld.stageObjects.push_back(block);
        gWorld.objectFlags[BLOCK_FLAG] = 0;
        paths_.clear();
        for (int h : {gSoundBank.cursorSound, gSoundBank.confirmSound, gSoundBank.refusalSound, gSoundBank.cancelSound})
            StopSoundHandle(h);
    }

    // One press of each mask on every other frame from now: each page and
    // the list opens on a frame without a press and takes the next one.
    void Taps(const std::vector<uint32_t>& masks) {
        std::vector<uint32_t> script(static_cast<size_t>(game_.Frame()), 0u);
        for (uint32_t m : masks) {
            script.push_back(0);
            script.push_back(m);
        }
        game_.ScriptPad(script);
    }
    // Strikes block `object` with `taps`; returns the frames presented.
    int Use(const std::vector<uint32_t>& taps, int object = 0) {
        Taps(taps);
        const int start = game_.Frame();
        UseSuperBlock(object);
        return game_.Frame() - start;
    }
    bool Asked(const std::string& path) const { return std::find(paths_.begin(), paths_.end(), path) != paths_.end(); }
    static bool Heard(int sound) { return IsSoundPlaying(sound) != 0; }
    static const StageObject& Block() { return gWorld.stageObjects.at(0); }

    double playerY_ = 0;
    std::vector<std::string> paths_;   // every game path asked for
};

TEST_F(SuperBlock, RankingUpTheCurrentPartnerSkipsTheSwapAndUsesTheBlockUp) {
    SetPlayerSpriteSet(true);   // the torch goes out at the block
    ASSERT_EQ(gWorld.torchLit, 1);
    // Two pages, then the list takes the current partner.
    const int frames = Use({A, A, A});
    EXPECT_EQ(frames, 5 + SHOWER_AND_POSE) << "no swap";
    EXPECT_EQ(gPartners[PARTNER_OMRA].rank, 1);
    EXPECT_EQ(gPlayerState.currentPartner, PARTNER_OMRA);
    EXPECT_EQ(gWorld.partnerX, PLAYER_X - 80);
    EXPECT_EQ(gWorld.torchLit, 0);
    EXPECT_TRUE(Heard(gSoundBank.confirmSound));

    EXPECT_EQ(Block().type, OBJECT_USED_SUPER_BLOCK);
    EXPECT_EQ(gWorld.objectFlags[BLOCK_FLAG], 1);
    EXPECT_EQ(Block().timer, 0);
    EXPECT_EQ(Block().pictures.size(), 1u);
    EXPECT_TRUE(Asked(".\\Graphic\\SuperBlockUsed.png"));
    EXPECT_EQ(Block().y, 250) << "back at its height in whole pixels";

    EXPECT_TRUE(Asked(".\\SE\\Save.wav"));
    EXPECT_TRUE(Asked(".\\SE\\HealBlock.wav"));
    EXPECT_FALSE(Asked(".\\SE\\nakama_change_IN.wav"));

    // A used block is no super block any more.
    paths_.clear();
    EXPECT_EQ(Use({A, A, A}), 0);
    EXPECT_EQ(gPartners[PARTNER_OMRA].rank, 1);
}

TEST_F(SuperBlock, TheListTakesOnlyAPartnerWhoCanRankUp) {
    struct Case {
        const char* name;
        int rank;
        uint8_t hammer;
        std::vector<uint32_t> taps;
        int rankAfter;
        bool refused;
    };
    const Case cases[] = {
        {"normal", 0, 0, {A, A, A, B}, 1, false},
        {"super, with the super hammer", 1, 1, {A, A, A, B}, 1, true},
        {"super, with the ultra hammer", 1, 2, {A, A, A, B}, 2, false},
        {"ultra", 2, 2, {A, A, A, B}, 2, true},
        {"backed out", 0, 2, {A, A, B}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(PARTNER_PILKA);
        gPartners[PARTNER_PILKA].rank = c.rank;
        gPartners[PARTNER_OMRA].rank = 0;
        gPlayerState.hammerLevel = c.hammer;
        Use(c.taps);
        const bool rankedUp = c.rankAfter > c.rank;
        EXPECT_EQ(gPartners[PARTNER_PILKA].rank, c.rankAfter);
        EXPECT_EQ(gPartners[PARTNER_OMRA].rank, 0);
        EXPECT_EQ(Heard(gSoundBank.refusalSound), c.refused);
        EXPECT_EQ(Heard(gSoundBank.cancelSound), !rankedUp);
        // Backed out, the block stays fresh for another time.
        EXPECT_EQ(Block().type, rankedUp ? OBJECT_USED_SUPER_BLOCK : OBJECT_SUPER_BLOCK);
        EXPECT_EQ(gWorld.objectFlags[BLOCK_FLAG], rankedUp ? 1 : 0);
        EXPECT_EQ(Block().pictures.size(), rankedUp ? 1u : 2u);
    }
}

TEST_F(SuperBlock, ASwapAtTheBlockIsSilentAndLowersTheWalkers) {
    struct Case {
        const char* name;
        int downs;
        int partner;
        double bobSpeed, heightAbovePlayer;
    };
    const Case cases[] = {
        {"to Grenn, who floats", 3, PARTNER_GRENN, 0.05, 20},
        {"to Pilka, who walks", 2, PARTNER_PILKA, -0.03, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(PARTNER_OMRA);
        gWorld.partnerBobSpeed = -0.03;
        std::vector<uint32_t> taps = {A, A};
        taps.insert(taps.end(), static_cast<size_t>(c.downs), DOWN);
        taps.push_back(A);
        const int frames = Use(taps);
        EXPECT_EQ(frames, 5 + 2 * c.downs + 2 * HOP + SHOWER_AND_POSE);
        EXPECT_EQ(gPlayerState.currentPartner, c.partner);
        EXPECT_EQ(gPartners[c.partner].rank, 1);
        EXPECT_EQ(gPartners[PARTNER_OMRA].rank, 0);
        EXPECT_NEAR(gWorld.partnerX, PLAYER_X - 80, 1e-9);
        EXPECT_NEAR(gWorld.partnerY, playerY_ - c.heightAbovePlayer, 1e-9);
        EXPECT_EQ(gWorld.partnerBobSpeed, c.bobSpeed);
        EXPECT_FALSE(Asked(".\\SE\\nakama_change_IN.wav"));
        EXPECT_FALSE(Asked(".\\SE\\nakama_change_OUT.wav"));
    }
}

// A pilot finds a row by the cursor the list tells as it draws: from the
// partner beside the player, down and wrapping past the last row, or up.
TEST_F(SuperBlock, TheListTellsItsCursorRowAsItDrawsIt) {
    constexpr uint32_t UP = PAD_UP;
    struct Case {
        const char* name;
        int current, partners;
        std::vector<uint32_t> keys;
        std::vector<int> rows;   // each row told, once for each run of frames
    };
    const Case cases[] = {
        {"down from Lorrim", PARTNER_LORRIM, PARTNER_COUNT, {DOWN, DOWN}, {1, 2, 3}},
        {"down past the last row", PARTNER_LORRIM, 3, {DOWN, DOWN}, {1, 2, 0}},
        {"up past the first row", PARTNER_OMRA, 3, {UP}, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPlayerState.partnerCount = c.partners;
        StartWith(c.current);
        std::vector<int> told;
        SetShownPieceObserver([&told](ShownPiece piece, int value, const char*) {
            if (piece == ShownPiece::LIST_CURSOR && (told.empty() || told.back() != value)) told.push_back(value);
        });
        std::vector<uint32_t> taps = {A, A};
        taps.insert(taps.end(), c.keys.begin(), c.keys.end());
        taps.push_back(B);
        Use(taps);
        SetShownPieceObserver(nullptr);
        EXPECT_EQ(told, c.rows);
        EXPECT_EQ(Block().type, OBJECT_SUPER_BLOCK);
    }
}

TEST_F(SuperBlock, FifteenSparklesFallToJustBelowThePlayer) {
    gWorld.cameraX = 100;
    gWorld.cameraY = 50;
    gWorld.partnerX = 400;
    gWorld.partnerY = 280;
    gPlayerState.y = 300;
    // Screen y: a sparkle starts 55 px above the partner (175) and is done
    // once more than 55 px below the player (past 305): 3 px a frame, the
    // first fall included, so it shows for 43 frames.
    std::vector<RankUpSparkle> sparkles;
    std::vector<int> shownFrames;
    for (int counter = 0; counter < 120; ++counter) {
        StepRankUpSparkles(sparkles, counter);
        ASSERT_EQ(sparkles.size(), static_cast<size_t>(counter / 8 + 1));
        const RankUpSparkle& newest = sparkles.back();
        if (counter % 8 == 0) {
            EXPECT_GE(newest.x, 400 - 28 - 100);
            EXPECT_LE(newest.x, 400 + 28 - 100);
            EXPECT_EQ(newest.y, 178);
        }
        for (const RankUpSparkle& s : sparkles) {
            if (s.x > 0) {
                EXPECT_LE(s.y, 305);
            }
        }
        shownFrames.resize(sparkles.size());
        for (size_t i = 0; i < sparkles.size(); ++i)
            if (sparkles[i].x > 0) ++shownFrames[i];
    }
    ASSERT_EQ(sparkles.size(), 15u);
    // Those started up to frame 72 are done, the five after still fall.
    for (size_t i = 0; i < sparkles.size(); ++i) {
        SCOPED_TRACE(i);
        if (i < 10) {
            EXPECT_EQ(sparkles[i].x, -100);
            EXPECT_EQ(shownFrames[i], 43);
        } else {
            EXPECT_GT(sparkles[i].x, 0);
        }
    }
}

TEST_F(SuperBlock, TheListAnnouncesTheSkillOfTheNextRank) {
    struct Case {
        const char* name;
        int rank;
        uint8_t hammer;
        const char* skill;   // nullptr: no box
    };
    const Case cases[] = {
        {"normal", 0, 2, "「ビリビリそで」が使えるようになる"},
        {"super, with the super hammer", 1, 1, "「ビリビリそで」が使えるようになる"},
        {"super, with the ultra hammer", 1, 2, "「電光石火遊泳弾」が使えるようになる"},
        {"ultra", 2, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPartners[PARTNER_OMRA].rank = c.rank;
        gPlayerState.hammerLevel = c.hammer;
        const RankUpSkillNotice* notice = SkillNoticeFor(PARTNER_OMRA);
        if (!c.skill) {
            EXPECT_EQ(notice, nullptr);
            continue;
        }
        ASSERT_NE(notice, nullptr);
        EXPECT_STREQ(notice->skill, c.skill);
    }
    EXPECT_EQ(SkillNoticeFor(PARTNER_COUNT), nullptr);
    EXPECT_FALSE(CanRankUp(-1));
}

TEST_F(SuperBlock, EverySkillNoticeIsWordedAndFitsTheBottomBox) {
    const char* const skills[PARTNER_COUNT][2] = {
        {"「ビリビリそで」が使えるようになる", "「電光石火遊泳弾」が使えるようになる"},
        {"「みがわり」が使えるようになる", "「ロリムばくはつ劇場」が使えるようになる"},
        {"「F.U.V」が使えるようになる", "「千軍一騎の薬」が使えるようになる"},
        {"「フェニックスの羽」が使えるようになる", "「漣嶺人形」が使えるようになる"},
        {"「はがねのコブシ」が使えるようになる", "「一歩滅殺」が使えるようになる"},
        {"「ちょうはつ」が使えるようになる", "「バスタースパーク」が使えるようになる"},
    };
    for (int partner = 0; partner < PARTNER_COUNT; ++partner)
        for (int rank = 1; rank <= 2; ++rank) {
            SCOPED_TRACE(testing::Message() << "partner " << partner << " rank " << rank);
            const RankUpSkillNotice* notice = SkillNoticeAtRank(partner, rank);
            ASSERT_NE(notice, nullptr);
            EXPECT_STREQ(notice->skill, skills[partner][rank - 1]);
            EXPECT_GT(SjisLength(notice->description), 2);
            EXPECT_LE(SjisLength(notice->description), 44) << notice->description;
        }
    EXPECT_EQ(SkillNoticeAtRank(0, 0), nullptr);
    EXPECT_EQ(SkillNoticeAtRank(0, 3), nullptr);
    EXPECT_STREQ(RankName(0), "ランク　ノーマル");
    EXPECT_STREQ(RankName(1), "ランク　スーパー");
    EXPECT_STREQ(RankName(2), "ランク　ウルトラ");
    EXPECT_STREQ(RankName(3), "");
}

// The forest stage with the super block as its fourth object: used and
// saved there, it loads used with the game.
TEST_F(SuperBlock, AUsedBlockStaysUsedAfterASaveAndALoad) {
    constexpr int STAGE_BLOCK = 3;
    GameWorld& w = gWorld;
    w.world = WORLD_FOREST;
    w.area = 3;
    LoadStageData(false);
    ASSERT_GT(w.stageObjects.size(), static_cast<size_t>(STAGE_BLOCK));
    ASSERT_EQ(w.stageObjects[STAGE_BLOCK].type, OBJECT_SUPER_BLOCK);
    const int flag = w.stageObjects[STAGE_BLOCK].flagIndex;
    MakeBlankStage(2000, 600);
    SolidFloor(FLOOR_TOP);
    ApplyNewGameStatistics(gPlayerState);
    gPlayerState.x = PLAYER_X;
    gPlayerState.y = playerY_;

    Use({A, A, A}, STAGE_BLOCK);
    ASSERT_EQ(w.stageObjects[STAGE_BLOCK].type, OBJECT_USED_SUPER_BLOCK);
    w.saveSlot = 1;
    ASSERT_TRUE(WriteSaveFile(1));

    w = GameWorld();
    ApplyNewGamePartners();
    w.saveSlot = 1;
    w.continueFromSave = 1;
    w.StartGame();
    ASSERT_EQ(w.continueFromSave, 1);
    EXPECT_EQ(w.world, WORLD_FOREST);
    EXPECT_EQ(w.area, 3);
    EXPECT_EQ(w.objectFlags[flag], 1);
    ASSERT_GT(w.stageObjects.size(), static_cast<size_t>(STAGE_BLOCK));
    EXPECT_EQ(w.stageObjects[STAGE_BLOCK].type, OBJECT_USED_SUPER_BLOCK);
    EXPECT_EQ(gPartners[PARTNER_OMRA].rank, 1);
}

}  // namespace

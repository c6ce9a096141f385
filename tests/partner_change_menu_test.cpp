// The partner change menu on the field: the list held open by the change
// key, its cursor, the two ways of choosing, the swap beside the player,
// the field's refusal of the key, and the list's rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "exploration/exploration.h"
#include "exploration/party_change.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/player_control.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// The default partner-change key.
constexpr uint32_t L = PadButtonBit(7);
constexpr uint32_t A = BUTTON_A, C = BUTTON_C;
constexpr uint32_t DOWN = PAD_DOWN, UP = PAD_UP;
constexpr const char* LEAVE_SOUND = ".\\SE\\nakama_change_IN.wav";
constexpr const char* ARRIVE_SOUND = ".\\SE\\nakama_change_OUT.wav";
// The cap is counted from SetUp and shared by a test's whole case table, so new cases eat into it.
// The two-case confirm test, at 42 frames a case, uses 84 of the 2000.
constexpr int FRAME_CAP = 2000;
constexpr double PLAYER_X = 500, PLAYER_Y = 300;

// SetUp builds the field once per test. Each table case then calls StartWith to undo what the case
// before it left behind, and Run to script the pads and drive the menu to its end. What happened
// is read from the globals, from the sound handles through Heard, and from sounds_, which the path
// observer fills while the menu runs.
class PartnerChangeMenu : public FieldTest {
protected:
    PartnerChangeMenu() : FieldTest(HeadlessGame::GeneratedGame()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        // The scripts below press L directly. With the key on another button they would not hold
        // the menu open, so the test stops here instead of failing somewhere less clear.
        ASSERT_EQ(static_cast<uint32_t>(gConfig.buttonL), L);
        // StartWith and Heard use the handles in gSoundBank, so the bank has to be loaded before
        // the StartWith at the end of SetUp.
        LoadSoundBank();
        ApplyNewGamePartners();
        gWorld.gravity = 1.5f;
        MakeBlankStage(1000, 600);
        gPlayerState.x = PLAYER_X;
        gPlayerState.y = PLAYER_Y;
        gPlayerState.partnerCount = PARTNER_COUNT;
        // Only paths that begin with the effects folder are kept (rfind at position 0 is a prefix
        // test), each with the frame it was reported in, so a test can compare the whole list at
        // once.
        SetGamePathObserver([this](const std::string& path, bool) {
            if (path.rfind(".\\SE\\", 0) == 0) sounds_.push_back({path, game_.Frame()});
        });
        game_.CloseAtFrame(game_.Frame() + FRAME_CAP);
        StartWith(PARTNER_OMRA, 420, 280);
    }
    void TearDown() override {
        // The observer captured this fixture, so it is taken away before the fixture is destroyed.
        SetGamePathObserver(nullptr);
        EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
        FieldTest::TearDown();
    }

    // `partner` current at (x, y), nothing heard yet.
    void StartWith(int partner, double x, double y) {
        // The partner is set before the pictures are loaded, because what gets loaded depends on
        // who is current.
        gPlayerState.currentPartner = partner;
        gView.LoadPartnerSprites();
        gWorld.partnerX = x;
        gWorld.partnerY = y;
        sounds_.clear();
        // A sound still playing from the case before would make Heard true in this one.
        for (int h : {gSoundBank.cursorSound, gSoundBank.confirmSound}) StopSoundHandle(h);
    }
    // The pads from now on: entry i is read while i frames have been
    // presented from now.
    void Pads(const std::vector<uint32_t>& pads) {
        // The script is indexed by absolute frame number, so the frames already presented are
        // filled with zeros. At frame 42, for example, 42 zeros go in first and pads[0] becomes
        // entry 42.
        std::vector<uint32_t> script(static_cast<size_t>(game_.Frame()), 0u);
        script.insert(script.end(), pads.begin(), pads.end());
        game_.ScriptPad(script);
    }
    // Opens the menu with `pads` (the first holds the key that opened it);
    // returns the frames presented.
    int Run(const std::vector<uint32_t>& pads) {
        // The frame on which the list closes is not presented by the list. The frames it takes
        // therefore equal the index of the entry that ends it, plus 40 for the two hops if the
        // partner changes.
        Pads(pads);
        const int start = game_.Frame();
        RunPartnerChangeMenu();
        return game_.Frame() - start;
    }
    static bool Heard(int sound) { return IsSoundPlaying(sound) != 0; }

    std::vector<std::pair<std::string, int>> sounds_;   // effect files played, with the frame
};

TEST_F(PartnerChangeMenu, LettingTheKeyGoAtOnceClosesQuietlyWithoutAChange) {
    // Entry 0 still holds the key and one frame is shown; entry 1 has let it go. The cursor has
    // not left the current partner, so there is nobody to swap and no hop follows.
    const int frames = Run({L, 0});
    EXPECT_EQ(frames, 1) << "closed in the frame the key was let go";
    EXPECT_EQ(gPlayerState.currentPartner, PARTNER_OMRA);
    EXPECT_EQ(gWorld.partnerX, 420);
    EXPECT_EQ(gWorld.partnerY, 280);
    EXPECT_FALSE(Heard(gSoundBank.confirmSound));
    EXPECT_FALSE(Heard(gSoundBank.cursorSound));
    EXPECT_TRUE(sounds_.empty());
}

TEST_F(PartnerChangeMenu, TheCursorWrapsOverTheParty) {
    struct Case {
        const char* name;
        int party, start;
        std::vector<uint32_t> pads;
        int chosen;
    };
    // The cursor starts on the current partner's row. The party of three shows that it wraps at
    // partnerCount: down from row 2 must give 0, not 3. Down and up together cancel out, 5 to 0
    // and back to 5, yet the cursor sound must still be heard, which tells the pair apart from
    // input that was ignored.
    const Case cases[] = {
        {"down from the last of six", 6, 5, {L, L | DOWN, 0}, 0},
        {"up from the first of six", 6, 0, {L, L | UP, 0}, 5},
        {"down from the last of three", 3, 2, {L, L | DOWN, 0}, 0},
        {"down then up in one frame", 6, 5, {L, L | DOWN | UP, 0}, 5},
        {"a party of one", 1, 0, {L, L | DOWN, L, L | UP, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPlayerState.partnerCount = c.party;
        // This also silences the cursor sound, without which the check at the end of the loop
        // could pass on the previous case's move.
        StartWith(c.start, 420, 280);
        Run(c.pads);
        EXPECT_EQ(gPlayerState.currentPartner, c.chosen);
        EXPECT_TRUE(Heard(gSoundBank.cursorSound));
    }
}

TEST_F(PartnerChangeMenu, AConfirmsWithASoundAndLettingGoTakesQuietly) {
    struct Case {
        const char* name;
        uint32_t last;
        bool confirmSound;
    };
    const Case cases[] = {
        {"A", L | A, true},
        {"the key let go", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(PARTNER_OMRA, 420, 280);
        const int start = game_.Frame();
        // Two frames of the list, then two hops of 20 frames.
        EXPECT_EQ(Run({L, L | DOWN, c.last}), 42);
        EXPECT_EQ(gPlayerState.currentPartner, PARTNER_LORRIM);
        EXPECT_EQ(Heard(gSoundBank.confirmSound), c.confirmSound);
        // The leaving effect starts with the first hop, after the list's two frames, and the
        // arriving one with the second hop 20 frames later. Cursor and confirm sounds play from
        // the bank's handles and must not show up in this list.
        const std::vector<std::pair<std::string, int>> hops = {{LEAVE_SOUND, start + 2}, {ARRIVE_SOUND, start + 22}};
        EXPECT_EQ(sounds_, hops);
    }
}

TEST_F(PartnerChangeMenu, TheNewPartnerEndsBesideThePlayerOnTheOldOnesSide) {
    struct Case {
        const char* name;
        double fromX, fromY;
        double toX;
    };
    // The old partner's x only picks the side: 573 is right of 500 and gives 580, 420 gives 420,
    // and an exact tie at 500 goes to the left. Every case ends at height 280, whether the old
    // partner stood at 280, 250 or 200.
    const Case cases[] = {
        {"from the left", 420, 280, PLAYER_X - 80},
        {"from the right, higher up", 573, 250, PLAYER_X + 80},
        {"from right above the player", PLAYER_X, 200, PLAYER_X - 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(PARTNER_OMRA, c.fromX, c.fromY);
        // These are set to non-zero values so that the zeros expected afterwards can only come
        // from the change itself.
        gWorld.partnerAbilityState = 1;
        gWorld.partnerVX = 3;
        gWorld.partnerVY = -2;
        Run({L, L | DOWN, 0});
        EXPECT_EQ(gPlayerState.currentPartner, PARTNER_LORRIM);
        EXPECT_NEAR(gWorld.partnerX, c.toX, 1e-9);
        EXPECT_NEAR(gWorld.partnerY, PLAYER_Y - 20, 1e-9);
        EXPECT_EQ(gWorld.partnerAbilityState, 0);
        EXPECT_EQ(gWorld.partnerVX, 0);
        EXPECT_EQ(gWorld.partnerVY, 0);
        // The new partner's own pictures are loaded.
        EXPECT_FALSE(gView.partnerVictoryFrames[PARTNER_LORRIM].empty());
        // The old partner's pictures must be gone too, so the change leaves no second set loaded.
        EXPECT_TRUE(gView.partnerVictoryFrames[PARTNER_OMRA].empty());
    }
}

TEST_F(PartnerChangeMenu, OnlyOmraAndLorrimStartTheirBobAfresh) {
    struct Case {
        const char* name;
        int from;
        uint32_t move;
        int to;
        double bobSpeed;
    };
    const Case cases[] = {
        {"to Omra", PARTNER_LORRIM, UP, PARTNER_OMRA, 0.05},
        {"to Lorrim", PARTNER_OMRA, DOWN, PARTNER_LORRIM, 0.05},
        {"to Grenn", PARTNER_PILKA, DOWN, PARTNER_GRENN, -0.03},
        {"to Pilka", PARTNER_GRENN, UP, PARTNER_PILKA, -0.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.from, 420, 280);
        // A value other than the fresh 0.05 marks the old bob. It must survive a change to Grenn
        // or Pilka and be overwritten by a change to Omra or Lorrim.
        gWorld.partnerBobSpeed = -0.03;
        Run({L, L | c.move, 0});
        EXPECT_EQ(gPlayerState.currentPartner, c.to);
        EXPECT_EQ(gWorld.partnerBobSpeed, c.bobSpeed);
    }
}

// The field's control step opens the menu on a new press of the key, but
// not while the torch burns or a push block is held.
TEST_F(PartnerChangeMenu, TheFieldRefusesTheKeyWhileTheTorchBurnsOrABlockIsHeld) {
    struct Case {
        const char* name;
        uint8_t torch, pushedBlock;
        int partnerAfter;
    };
    const Case cases[] = {
        {"free hands", 0, 0, PARTNER_LORRIM},
        {"torch lit", 1, 0, PARTNER_OMRA},
        {"block held", 0, 1, PARTNER_OMRA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(PARTNER_OMRA, 420, 280);
        // Both flags are written in every case, so the lit torch of the second does not carry over
        // into the third.
        gWorld.torchLit = c.torch;
        gWorld.pushedBlock = c.pushedBlock;
        // The ability key is held all along (a held block needs it), so it
        // starts no ability.
        gWorld.prevPad = C;
        gWorld.airborne = 0;
        // Against a previous pad of C alone, L counts as newly pressed. The menu then runs inside
        // the single control step: entry 1 moves down to Lorrim and entry 2 lets L go, which takes
        // him. If the key is refused, Omra simply stays.
        Pads({L | C, L | C | DOWN, C});
        UpdatePlayerControl();
        EXPECT_EQ(gPlayerState.currentPartner, c.partnerAfter);
    }
}

TEST_F(PartnerChangeMenu, EveryDescriptionLineFitsTheBottomBox) {
    for (int partner = 0; partner < PARTNER_COUNT; ++partner)
        for (int line = 0; line < 2; ++line) {
            const std::string& text = PartnerChangeDescription(partner, line);
            EXPECT_GT(SjisLength(text), 2) << "partner " << partner << " line " << line;
            EXPECT_LE(SjisLength(text), 44) << "partner " << partner << " line " << line << ": " << text;
        }
    EXPECT_EQ(PartnerChangeDescription(PARTNER_COUNT, 0), "");
    EXPECT_EQ(PartnerChangeDescription(0, 2), "");
}

TEST_F(PartnerChangeMenu, TheListShowsAPortraitPerPartnerAndTheCursorOnTheHighlightedRow) {
    const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    // Each partner owns a block of PARTNER_POSES_EACH slots, so row 2's portrait sits at 2 *
    // PARTNER_POSES_EACH + PARTNER_POSE_IDLE. The fourth partner gets a picture as well, so that a
    // row drawn beyond the party of three would show up as yellow.
    for (int i = 0; i < 4; ++i) gView.partnerPoses[i * PARTNER_POSES_EACH + PARTNER_POSE_IDLE] = {FlatPicture(20, 20, colours[i])};
    gView.nextCursor = FlatPicture(10, 10, 0xFF00FF);
    gPlayerState.partnerCount = 3;
    // The list is drawn straight onto a cleared target, so a pixel of 0 below means that nothing
    // was drawn there.
    ClearDrawTarget();
    gView.DrawPartnerNameList(2);
    // Portraits at 0.4 centred at (70, 90 + 40 i); no fourth row.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Rgb(game_.Pixel(70, 90 + 40 * i)), colours[i]) << "row " << i;
    EXPECT_EQ(Rgb(game_.Pixel(70, 210)), 0u);
    // The picture is scaled down: 20 px at 0.4 leaves (70 + 6, 90) bare.
    EXPECT_EQ(Rgb(game_.Pixel(76, 90)), 0u);
    // The cursor's top-left at (20, 75 + 40 x 2).
    EXPECT_EQ(Rgb(game_.Pixel(21, 156)), 0xFF00FFu);
    // Row 1's cursor would start at (20, 115) and cover this pixel; only the highlighted row may
    // have one.
    EXPECT_EQ(Rgb(game_.Pixel(21, 116)), 0u);
}

}  // namespace

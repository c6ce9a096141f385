// The enemies' special actions: which kinds decline and what the C shot
// does then, the heals' targets, the leaf buff's refusal, the three-stage
// beam's stages and graze, the clapping hands' target and damage, and
// every picture released whichever way an action ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/enemy_phase.h"
#include "battle/statuses.h"
#include "battle_actions/special_enemy_actions.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

namespace fs = std::filesystem;

// No action of these tests takes longer (its displays included).
constexpr int ACTION_FRAME_CAP = 600;
constexpr int BEAM_KIND = 27;
constexpr int APPLE_KIND = 41;
constexpr int HARVEST_KIND = 45;
constexpr int LEAF_KIND = 46;
constexpr int HANDS_KIND = 50;
// The hands close in after 30 pose frames and 30 rising frames; window
// frame w is shown on flip HANDS_WINDOW_FROM + w of the action.
constexpr int HANDS_WINDOW_FROM = 60;

// Seeds the generator so that its next RandomUpTo(n) gives what `wanted`
// accepts.
void SeedSoThat(int n, const std::function<bool(int)>& wanted) {
    for (uint32_t seed = 1; seed < 10000; ++seed) {
        SeedRandom(seed);
        if (wanted(RandomUpTo(n))) {
            SeedRandom(seed);
            return;
        }
    }
    ADD_FAILURE() << "no seed gives the roll";
}

class SpecialActions : public BattleTest {
protected:
    SpecialActions() = default;
    explicit SpecialActions(const std::string& folder) : BattleTest(folder) {}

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
        gEnemyMotion.beamFrame = gEnemyMotion.frame = 0;
    }

    // A press of A on these frames of an action started now (0 its first).
    void PressAOn(const std::vector<int>& frames) {
        const int base = game_.Frame();
        std::vector<uint32_t> pad;
        for (int f : frames) {
            if (static_cast<int>(pad.size()) <= base + f) pad.resize(static_cast<size_t>(base + f + 1), 0);
            pad[static_cast<size_t>(base + f)] = BUTTON_A;
        }
        game_.ScriptPad(pad);
    }

    // Runs `action` and returns the frames it took, failing past the cap.
    int FramesOf(const std::function<void()>& action) {
        const int start = game_.Frame();
        action();
        const int frames = game_.Frame() - start;
        EXPECT_LT(frames, ACTION_FRAME_CAP);
        return frames;
    }

    static void Enemies(int kind, const std::vector<int16_t>& hp, int16_t maxHp) {
        ResetBattleState();
        for (size_t i = 0; i < hp.size(); ++i) {
            PlaceEnemy(static_cast<int>(i), kind, 460.0f - 90 * static_cast<float>(i), 330, maxHp);
            EnemySlot& e = gEnemies[i];
            e.hp = hp[i];
            e.alive = hp[i] > 0;
        }
    }

    static std::vector<int16_t> Hps(int count) {
        std::vector<int16_t> hps;
        for (int i = 0; i < count; ++i) hps.push_back(gEnemies[i].hp);
        return hps;
    }
};

// ---------------------------------------------------------------------------
// The dispatch
// ---------------------------------------------------------------------------
TEST_F(SpecialActions, TheCShotAsksTheKindsSpecialActionFirst) {
    struct Case {
        const char* what;
        int kind;
        std::function<void()> arrange;
        int result;
        bool drawsFrames;
    } cases[] = {
        {"the apple with nobody hurt: the enemy rolls again", APPLE_KIND, [] {}, -1, false},
        {"the harvest with nobody down by more than 10: it rolls again", HARVEST_KIND,
         [] { gEnemies[1].hp = static_cast<int16_t>(gEnemies[1].maxHp - 10); }, -1, false},
        {"the leaf buff with every living defence raised: its C volley follows", LEAF_KIND,
         [] {
             gEnemies[0].defence = 4;
             gEnemies[1].defence = 4;
             // A beaten enemy at its base defence does not count.
             gEnemies[2].alive = 0;
         },
         1, false},
        {"the beam is the whole C shot", BEAM_KIND, [] { gEnemies[0].cShotPower = 5; }, 0, true},
        {"an ordinary kind goes on with its volley", 0, [] {}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enemies(c.kind, {20, 20, 20}, 20);
        for (int i = 0; i < 3; ++i) gEnemies[i].defence = gEnemies[i].baseDefence = 3;
        c.arrange();
        gActingEnemy = 0;
        int result = 99;
        const int frames = FramesOf([&] { result = RunSpecialEnemyAction(); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(frames > 0, c.drawsFrames);
    }
    // The C-shot driver hands the apple's refusal on: the enemy rolls again.
    Enemies(APPLE_KIND, {16, 16}, 16);
    gEnemies[0].cShotPower = 3;
    gEnemies[0].cShotHits = 1;
    gActingEnemy = 0;
    EXPECT_EQ(RunEnemyCShot(), -1);
}

// ---------------------------------------------------------------------------
// The heals
// ---------------------------------------------------------------------------
TEST_F(SpecialActions, TheAppleLandsOnTheLivingEnemyThatLostTheMostEvenTheThrower) {
    // Each enemy has 10 HP at most; the thrower (slot 0) heals by its C
    // power 3.7, that is 3.
    struct Case {
        const char* what;
        std::vector<int16_t> before, after;
    } cases[] = {
        {"the thrower has lost the most", {2, 5, 9}, {5, 5, 9}},
        {"a tie goes to the lower slot", {9, 6, 6}, {9, 9, 6}},
        {"a beaten enemy is passed over; the heal stops at the maximum", {9, 0, 8}, {9, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enemies(APPLE_KIND, c.before, 10);
        gEnemies[0].cShotPower = 3.7;
        int result = 99;
        FramesOf([&] { result = EnemyThrowHealingApple(0); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Hps(3), c.after);
    }
}

TEST_F(SpecialActions, TheHarvestHealsEveryEnemySevenTimesInTen) {
    // Slot 1 has lost 15 of 20; the thrower (slot 0) heals everyone by 4.
    struct Case {
        const char* what;
        std::function<bool(int)> roll;
        int result;
        std::vector<int16_t> after;
    } cases[] = {
        {"a roll above 2999 harvests", [](int r) { return r > 2999; }, 0, {20, 9, 20}},
        {"a roll of 2999 or less declines", [](int r) { return r <= 2999; }, -1, {20, 5, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enemies(HARVEST_KIND, {20, 5, 18}, 20);
        gEnemies[0].cShotPower = 4;
        SeedSoThat(10000, c.roll);
        int result = 99;
        FramesOf([&] { result = EnemyHarvestHeal(0); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Hps(3), c.after);
    }
}

// ---------------------------------------------------------------------------
// The leaf buff
// ---------------------------------------------------------------------------
TEST_F(SpecialActions, TheLeafBuffIsRefusedOnceEveryLivingDefenceDiffersFromItsBase) {
    // Base defence 3 everywhere; the sisters in slots 0 and 1, slot 1 acting.
    struct Case {
        const char* what;
        bool firstAlive;
        int16_t firstDefence, secondDefence;
        int result;
        bool firstBuffed, secondBuffed;
    } cases[] = {
        {"one sister at her base: both are buffed", true, 3, 4, 0, true, true},
        {"both raised", true, 4, 4, -1, false, false},
        {"one lowered, one raised", true, 2, 4, -1, false, false},
        {"the first beaten at her base, the second raised", false, 3, 4, -1, false, false},
        {"the first beaten: only the second is buffed", false, 3, 3, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enemies(LEAF_KIND, {30, 30}, 30);
        gEnemies[0].alive = c.firstAlive;
        gEnemies[0].baseDefence = gEnemies[1].baseDefence = 3;
        gEnemies[0].defence = c.firstDefence;
        gEnemies[1].defence = c.secondDefence;
        int result = 99;
        FramesOf([&] { result = EnemyLeafDefenceBuff(1); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(EnemyHasStatus(0, STATUS_DEFENCE_UP), c.firstBuffed);
        EXPECT_EQ(EnemyHasStatus(1, STATUS_DEFENCE_UP), c.secondBuffed);
    }
}

// ---------------------------------------------------------------------------
// The three-stage beam
// ---------------------------------------------------------------------------
class Beam : public SpecialActions {
protected:
    // Kind 27 in slot 0 with C power 5 against defence 2: 3 a stage.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SpecialActions::SetUp());
        Arrange();
    }
    static void Arrange() {
        ResetBattleState();
        PlaceEnemy(0, BEAM_KIND, 400, 314, 12);
        gEnemies[0].cShotPower = 5;
        gEnemies[0].cShotHits = 2;
        gEnemies[0].charged = 1;
        gPlayerState.hp = 40;
        gActingEnemy = 0;
    }

    // One beam through the C-shot driver; the HP it cost.
    int BeamCost(int* frames = nullptr) {
        const int hp = gPlayerState.hp;
        const int took = FramesOf([] { EXPECT_EQ(RunEnemyCShot(), 0); });
        if (frames) *frames = took;
        EXPECT_TRUE(gEnemyVolley.x.empty());
        EXPECT_EQ(gEnemies[0].charged, 0);
        EXPECT_EQ(gPlayerState.x, gPlayerState.homeX);
        EXPECT_EQ(gPlayerState.y, gPlayerState.homeY);
        for (int32_t picture : gEnemyMotion.beamPictures) EXPECT_EQ(picture, 0);
        return hp - gPlayerState.hp;
    }
};

TEST_F(Beam, AGrazeHeldThroughAStagesWindowKeepsThatStageFromHitting) {
    // The stages are decided from frames 30, 50 and 70; a graze pushes the
    // player back from its press frame through grazeWindow frames more.
    struct Case {
        const char* what;
        double power;
        std::vector<int> presses;
        int16_t window;
        int cost;
        int frames;   // the beam's 90, its aftermath, the 15-frame pause
    } cases[] = {
        {"no graze: every stage hits", 5, {}, 30, 9, 90 + 30 + 15},
        {"a graze on 5 held to frame 49: the first stage is never decided", 5, {5}, 46, 6, 90 + 30 + 15},
        {"a graze held past every stage: Nice", 5, {5}, 90, 0, 90 + 20 + 15},
        {"a graze over before frame 30", 5, {5}, 10, 9, 90 + 30 + 15},
        {"no graze once damage was taken", 5, {35}, 46, 9, 90 + 30 + 15},
        {"one graze per beam", 5, {1, 27}, 25, 9, 90 + 30 + 15},
        {"a power below the defence: the no-damage star", 1, {}, 30, 0, 90 + 20 + 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange();
        gEnemies[0].cShotPower = c.power;
        gPlayerState.grazeWindow = c.window;
        PressAOn(c.presses);
        int frames = 0;
        EXPECT_EQ(BeamCost(&frames), c.cost);
        EXPECT_EQ(frames, c.frames);
    }
    // Its melee approach stands still and counts the beam's frames on.
    Arrange();
    gEnemyMotion.beamFrame = 7;
    EnemyMeleeApproachKind27(0);
    EXPECT_EQ(gEnemyMotion.beamFrame, 8);
    EXPECT_EQ(gEnemyVolley.released, 1);
    EXPECT_EQ(gEnemies[0].x, 400);
    EXPECT_EQ(gEnemies[0].y, 314);
}

TEST_F(Beam, WithTheSubstituteUpEveryStageAddsItsDamageOnce) {
    // The substitute's hits lower the durability nothing uses; the player
    // keeps every HP.
    gSubstitute = 1;
    gPillarDurability = 0;
    EXPECT_EQ(BeamCost(), 0);
    EXPECT_EQ(gPillarDurability, -9);
}

// ---------------------------------------------------------------------------
// The clapping hands
// ---------------------------------------------------------------------------
class Hands : public SpecialActions {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SpecialActions::SetUp());
        Arrange();
    }
    // Kind 50 in slot 0 with melee 5 and attack bonus 1 against defence 2.
    static void Arrange() {
        ResetBattleState();
        PlaceEnemy(0, HANDS_KIND, 400, 300, 30);
        gEnemies[0].melee = 5;
        gEnemies[0].attackBonus = 1;
        gPlayerState.hp = 40;
        gPlayerState.statuses.clear();
        gChargeCount = 1;
        gActingEnemy = 0;
    }
};

TEST_F(Hands, TheyHitThePartnerOnlyWhenItCanActAndNoSubstituteStands) {
    struct Case {
        const char* what;
        int16_t partnerKo;
        bool substitute, halfDamage;
        int roll;              // RandomUpTo(1) when it is drawn
        std::vector<int> presses;   // window frames
        int playerCost;
        int16_t partnerKoAfter;
    } cases[] = {
        // On the player: 1 + 5 - 2 - guard state + 1.
        {"the partner knocked out: the player", 2, false, false, 1, {}, 4, 2},
        {"the player guards in the last nine frames", 2, false, false, 1, {21}, 3, 2},
        {"a guard pressed too early has passed", 2, false, false, 1, {20}, 4, 2},
        {"half damage halves the sum first", 2, false, true, 1, {}, 1, 2},
        {"the substitute stands: the player is the target and takes nothing", 0, true, false, 1, {}, 0, 0},
        {"the roll spares the partner", 0, false, false, 0, {}, 4, 0},
        // On the partner: 4 - 1 charge - guard state, as turns knocked out.
        {"the roll picks the partner", 0, false, false, 1, {}, 0, 2},
        {"the partner's press guards", 0, false, false, 1, {25}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange();
        gPartnerKoTurns = c.partnerKo;
        gSubstitute = c.substitute;
        if (c.halfDamage) gPlayerState.statuses.push_back({STATUS_HALF_DAMAGE, 3});
        SeedSoThat(1, [&](int r) { return r == c.roll; });
        std::vector<int> frames;
        for (int w : c.presses) frames.push_back(HANDS_WINDOW_FROM + w);
        PressAOn(frames);
        FramesOf([] { EnemyMeleePrepareKind50(0); });
        EXPECT_EQ(40 - gPlayerState.hp, c.playerCost);
        EXPECT_EQ(gPartnerKoTurns, c.partnerKoAfter);
        EXPECT_EQ(gEnemies[0].y, gEnemies[0].homeY);
        EXPECT_EQ(gPlayerState.x, gPlayerState.homeX);
    }
}

// ---------------------------------------------------------------------------
// Pictures: a game whose every special-action picture exists
// ---------------------------------------------------------------------------
// `from`'s tree under `to`, each file a link to the original.
void LinkTree(const fs::path& from, const fs::path& to) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
}

// The generated game linked file by file, with stand-ins for the pictures
// the special actions load.
std::string GameWithActionPictures() {
    static const std::string folder = [] {
        const fs::path copy = HeadlessGame::TempFolder("special-action-pictures");
        LinkTree(HeadlessGame::GeneratedGame(), copy);
        const fs::path graphic = copy / "Graphic";
        const fs::path standIn = fs::path(HeadlessGame::GeneratedGame()) / "Graphic" / "NoDamageStar.png";
        for (const char* name : {"Effect-FUR.png", "ringo.png", "PFairyS-Heal.png", "Harva-BBullet.png",
                                 "Harva-Heal1.png", "Harva-Heal2.png", "Teala-momiji.png", "Ichimokuren-CBullet1.png",
                                 "Ichimokuren-CBullet2.png", "Ichimokuren-CBullet3.png", "Gimlo-Hand.png"}) {
            fs::remove(graphic / name);
            fs::create_symlink(standIn, graphic / name);
        }
        return copy.string();
    }();
    return folder;
}

class SpecialActionPictures : public SpecialActions {
protected:
    SpecialActionPictures() : SpecialActions(GameWithActionPictures()) {}

    // The handles held after `action` are those held before it; and it did
    // hold more while it ran.
    void ExpectReleased(const char* what, const std::function<void()>& action) {
        SCOPED_TRACE(what);
        StopSoundFile();
        const int before = CountLiveHandles();
        mostHandles_ = before;
        const int start = game_.Frame();
        for (int f = 1; f < ACTION_FRAME_CAP; ++f)
            game_.AtFrame(start + f, [this] { mostHandles_ = std::max(mostHandles_, CountLiveHandles()); });
        FramesOf(action);
        StopSoundFile();
        EXPECT_EQ(CountLiveHandles(), before);
        EXPECT_GT(mostHandles_, before);
    }

    int mostHandles_ = 0;
};

TEST_F(SpecialActionPictures, EveryPictureIsReleasedOnEveryWayOut) {
    ExpectReleased("the charge-up", [] {
        Enemies(19, {10}, 10);
        EnemyChargeUp(0);
        EXPECT_EQ(gEnemies[0].charged, 1);
        EXPECT_EQ(gEnemies[0].y, 330);
    });
    ExpectReleased("the apple", [] {
        Enemies(APPLE_KIND, {4, 10}, 10);
        EXPECT_EQ(EnemyThrowHealingApple(0), 0);
    });
    ExpectReleased("the harvest", [] {
        Enemies(HARVEST_KIND, {4, 20}, 20);
        SeedSoThat(10000, [](int r) { return r > 2999; });
        EXPECT_EQ(EnemyHarvestHeal(0), 0);
    });
    ExpectReleased("the leaf buff", [] {
        Enemies(LEAF_KIND, {30, 30}, 30);
        EXPECT_EQ(EnemyLeafDefenceBuff(0), 0);
    });
    ExpectReleased("the beam", [] {
        Enemies(BEAM_KIND, {12}, 12);
        gEnemies[0].cShotPower = 5;
        EnemyThreeStageVolley(0);
    });
    ExpectReleased("the hands", [] {
        Enemies(HANDS_KIND, {30}, 30);
        gEnemies[0].melee = 5;
        gPartnerKoTurns = 1;
        EnemyMeleePrepareKind50(0);
    });
    PlayerState& p = gPlayerState;
    p.hp = 40;

    // Stance 4 answers the guard press against the hands on window frame
    // 5: the action ends there with nothing of its own done, and lets its
    // picture go; the counter brings the player home and spends an answer.
    Enemies(HANDS_KIND, {30}, 30);
    gEnemies[0].melee = 5;
    PlaceEnemy(1, 0, 300, 330);
    gPartnerKoTurns = 1;
    p.counterStance = 4;
    p.x = 150;
    PressAOn({HANDS_WINDOW_FROM + 5});
    ExpectReleased("the countered hands", [] { EnemyMeleePrepareKind50(0); });
    EXPECT_EQ(p.hp, 40);
    EXPECT_EQ(p.x, p.homeX);
    EXPECT_EQ(p.counterStance, 3);
    EXPECT_EQ(gEnemyMotion.frame, 5);

    // A graze with stance 4 counters the beam on its press frame.
    p.x = p.homeX;
    Enemies(BEAM_KIND, {12}, 12);
    gEnemies[0].cShotPower = 5;
    gEnemies[0].charged = 1;
    PressAOn({3});
    ExpectReleased("the countered beam", [] { EnemyThreeStageVolley(0); });
    EXPECT_EQ(p.hp, 40);
    EXPECT_EQ(gEnemies[0].charged, 0);
    for (int32_t picture : gEnemyMotion.beamPictures) EXPECT_EQ(picture, 0);
    EXPECT_TRUE(gEnemyVolley.x.empty());
}

}  // namespace

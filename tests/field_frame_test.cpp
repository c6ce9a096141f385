// The field frame: its steps in their order, the contacts that start
// battles, and the draw layers that move the game on (the ground pound,
// the thrown hammer, the thrown doll, the wave, the status bar).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_entry.h"
#include "field/field_battle.h"
#include "field/field_frame.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"
#include "tools/encode/audio_encode.h"

namespace {

struct Battle {
    int index;
    int approach;
    bool operator==(const Battle&) const = default;
};

// Turns the list into text such as "[ (0,1) (1,1) ]" for the failure messages, index first and
// approach second.
std::string Describe(const std::vector<Battle>& battles) {
    std::string s = "[";
    for (const Battle& b : battles) s += " (" + std::to_string(b.index) + "," + std::to_string(b.approach) + ")";
    return s + " ]";
}

constexpr int FLOOR = 400;                       // the ground's top row
constexpr int PLAYER_HEIGHT = 90;
constexpr int ENEMY_SIZE = 40;
// Positions are centres, so the player stands at 400 - 45 = 355 and a 40 px enemy at 380. The
// pictures made in SetUp must keep these sizes for both to rest on the floor.
constexpr double STAND_Y = FLOOR - PLAYER_HEIGHT / 2;   // the player's centre on the ground
constexpr double ENEMY_Y = FLOOR - ENEMY_SIZE / 2;
constexpr double START_X = 320;

// How the battle is told it was started: 0 a touch, 1 the hammer, 2 the
// thrown doll, 4 a ground pound.
constexpr int TOUCH = 0, HAMMER = 1, THROWN_DOLL = 2, GROUND_POUND = 4;

// A one-screen stage (so the camera stays at the origin) with a floor, the
// player standing in the middle, and battles recorded instead of played.
class FieldFrame : public FieldTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        gView = FieldView();
        SetFieldBattleStandIn([this](int index, EncounterType approach) {
            battles_.push_back({index, approach});
            return onBattle_ ? onBattle_() : static_cast<int>(BATTLE_WON);
        });
        GameWorld& w = gWorld;
        w.gravity = 1.5f;
        MakeBlankStage(SCREEN_WIDTH, SCREEN_HEIGHT);
        SolidFloor(FLOOR);
        w.playerMargin = 16;
        w.pickupHalfWidth = 28;
        // At -80 the status bar is fully out of view; 0 is its place when shown.
        w.hudOffset = -80;
        w.hudSlideStep = 8;
        w.respawnX = static_cast<int16_t>(START_X);
        w.respawnY = static_cast<int16_t>(STAND_Y);
        // Contacts are measured with the picture sizes, so player and enemy need pictures even
        // though no test looks at them.
        gView.playerFrames[PLAYER_FRAMES_STANDING] = {CreateBlankImage(30, PLAYER_HEIGHT)};
        gView.enemyFrames[0] = {CreateBlankImage(ENEMY_SIZE, ENEMY_SIZE)};
        PlayerState& p = gPlayerState;
        p.x = START_X;
        p.y = STAND_Y;
        p.hp = p.maxHp = 10;
        p.currentPartner = PARTNER_OMRA;
    }
    void TearDown() override {
        SetFieldBattleStandIn(nullptr);
        gView = FieldView();
        FieldTest::TearDown();
    }

    // A field enemy of kind 0 that stays where it is put.
    static FieldEnemy& AddEnemy(double x, double y = ENEMY_Y, int16_t kind = 0) {
        FieldEnemy e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        // With all three speeds at 0 the enemy has nothing to walk with, so the offsets in the
        // test tables still hold when the contacts are checked.
        e.vx = e.savedVx = e.speed = 0;
        gWorld.fieldEnemies.push_back(e);
        gWorld.fieldEnemyCount = static_cast<uint8_t>(gWorld.fieldEnemies.size());
        return gWorld.fieldEnemies.back();
    }
    // Takes the full width and height and stores the halves. The picture gets the same size, so
    // the drawn block and its box agree.
    static StageObject& AddObject(int type, double x, double y, int width, int height) {
        StageObject o;
        o.type = static_cast<StageObjectType>(type);
        o.x = x;
        o.y = y;
        o.halfWidth = width / 2;
        o.halfHeight = height / 2;
        o.pictures = {CreateBlankImage(width, height)};
        gWorld.stageObjects.push_back(o);
        return gWorld.stageObjects.back();
    }
    // Starts an action in the middle by setting its timer too. Action 1 is the hammer swing, 2 the
    // hammer throw and 3 the ground pound. A swing at 6 strikes in the next update, and a pound at
    // 11 is coming down.
    static void StartAction(uint8_t action, int16_t timer) {
        gPlayerState.fieldAction = static_cast<FieldAction>(action);
        gWorld.actionTimer = timer;
    }
    // The thrown doll of partner 1, in flight at (x, y).
    static void ThrowDoll(double x, double y, double vx) {
        GameWorld& w = gWorld;
        gPlayerState.currentPartner = PARTNER_LORRIM;
        gView.partnerPoses[PARTNER_LORRIM * PARTNER_POSES_EACH] = {CreateBlankImage(20, 20)};
        // State 1 means in flight. The frame itself changes it to 2 when the doll lands and to 0
        // when it is back.
        w.partnerAbilityState = 1;
        w.partnerX = x;
        w.partnerY = y;
        w.partnerVX = vx;
        w.partnerVY = 0;
    }

    std::vector<Battle> battles_;
    // Left empty, each battle counts as won. A test sets it to choose another result or to change
    // the world as a battle would.
    std::function<int()> onBattle_;
};

TEST_F(FieldFrame, FallingFarBelowTheStageReturnsThePlayerUnharmed) {
    const struct {
        double depth;   // below the stage's bottom
        bool returned;
    } cases[] = {{299, false}, {300, true}, {900, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        PlayerState& p = gPlayerState;
        // Differs from START_X, so a player who was sent back can't be mistaken for one who
        // stayed.
        gWorld.respawnX = 100;
        gWorld.respawnY = static_cast<int16_t>(STAND_Y);
        p.x = START_X;
        // Exactly 300 px below the bottom already counts as lost, while at 299 the player goes on
        // falling.
        p.y = SCREEN_HEIGHT + c.depth;
        p.vx = 3;
        p.vy = 20;
        UpdateFieldFrame();
        if (c.returned) {
            EXPECT_EQ(p.x, 100);
            EXPECT_EQ(p.y, STAND_Y);
            EXPECT_EQ(p.vx, 0);
            EXPECT_EQ(p.vy, 0);
        } else {
            EXPECT_GT(p.y, SCREEN_HEIGHT + c.depth);
        }
        EXPECT_EQ(p.hp, 10);
    }
}

TEST_F(FieldFrame, BlinkingAfterAFlightStartsNoBattleFor180Frames) {
    AddEnemy(START_X + 20);
    // The timer counts up from 1 and blocks contacts for 180 frames. The enemy is within touch
    // from the start, so the first battle comes in frame 181.
    gWorld.invincibleTimer = 1;   // a flight has just ended
    int firstBattle = 0;
    // Stops at the first battle, or after 200 frames if there is none, which leaves firstBattle at
    // 0 and fails the check below.
    for (int frame = 1; frame <= 200 && firstBattle == 0; ++frame) {
        UpdateFieldFrame();
        if (!battles_.empty()) firstBattle = frame;
    }
    EXPECT_EQ(firstBattle, 181);
    ASSERT_FALSE(battles_.empty());
    EXPECT_EQ(battles_.front(), (Battle{0, TOUCH}));
}

TEST_F(FieldFrame, AHammerSwingStartsBattlesWithTheEnemiesAheadInIndexOrder) {
    const struct {
        const char* name;
        uint8_t facing;              // 0 right, 1 left
        // Offsets of 50 and 60 are within the hammer's reach but too far to touch the player, so
        // each battle here comes from the swing. 90 is out of reach.
        std::vector<double> offsets; // enemies' x from the player
        int16_t state;
        // A lost battle ends the pass: of two enemies in reach only the first is fought.
        int result;                  // of every battle
        std::vector<Battle> battles;
    } cases[] = {
        {"two ahead", 0, {50, 60}, 1, BATTLE_WON, {{0, HAMMER}, {1, HAMMER}}},
        {"two ahead, facing left", 1, {-50, -60}, 1, BATTLE_WON, {{0, HAMMER}, {1, HAMMER}}},
        {"the first battle lost", 0, {50, 60}, 1, BATTLE_LOST, {{0, HAMMER}}},
        {"one behind", 0, {-50, 60}, 1, BATTLE_WON, {{1, HAMMER}}},
        {"out of reach", 0, {90}, 1, BATTLE_WON, {}},
        {"beaten", 0, {50}, 0, BATTLE_WON, {}},
        {"stopped to shoot at the player", 0, {50}, 3, BATTLE_WON, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gWorld.fieldEnemies.clear();
        for (double dx : c.offsets) {
            FieldEnemy& e = AddEnemy(START_X + dx);
            e.state = c.state;
            if (c.state == 3) {
                // A shooter facing the player sees him and stops to shoot.
                e.behaviour = SHOOTER;
                // The frame updates the enemies too and works out their state again, so setting
                // state 3 is not enough. The enemy must see the player, 50 px away, to stay in it.
                e.sightHalfWidth = 200;
                e.sightHalfHeight = 100;
                e.facing = FACING_LEFT;
            }
        }
        battles_.clear();
        // Refers to the case of this round. The next round sets a new function before it runs a
        // frame.
        onBattle_ = [&c] { return c.result; };
        gWorld.facing = static_cast<Facing>(c.facing);
        gPlayerState.x = START_X;
        gPlayerState.y = STAND_Y;
        StartAction(1, 6);
        UpdateFieldFrame();
        EXPECT_EQ(battles_, c.battles) << Describe(battles_);
    }
}

TEST_F(FieldFrame, TouchingOrPoundingAnEnemyStartsItsBattle) {
    const struct {
        const char* name;
        // With the player standing, 30 px sideways touches and 35 doesn't. From above, 50 px
        // touches and 60 doesn't, so at 60 only a pound that is coming down can start the battle.
        double dx, y;               // the player against the enemy at (START_X, ENEMY_Y)
        uint8_t action;
        int16_t timer;
        int16_t state;
        std::vector<Battle> battles;
    } cases[] = {
        {"walking into it", 30, STAND_Y, 0, 0, 1, {{0, TOUCH}}},
        {"just out of reach", 35, STAND_Y, 0, 0, 1, {}},
        {"a pound coming down on it", 0, ENEMY_Y - 60, 3, 11, 1, {{0, GROUND_POUND}}},
        {"a pound still hanging in the air", 0, ENEMY_Y - 60, 3, 5, 1, {}},
        {"a pound close enough to touch", 0, ENEMY_Y - 50, 3, 5, 1, {{0, TOUCH}}},
        {"a beaten enemy", 0, STAND_Y, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gWorld.fieldEnemies.clear();
        AddEnemy(START_X).state = c.state;
        battles_.clear();
        gPlayerState.x = START_X + c.dx;
        gPlayerState.y = c.y;
        // A pound leaves a falling speed behind, which would move the player away from his place
        // in the next case.
        gPlayerState.vy = 0;
        StartAction(c.action, c.timer);
        UpdateFieldFrame();
        EXPECT_EQ(battles_, c.battles) << Describe(battles_);
    }
}

TEST_F(FieldFrame, ContactsOfOneFrameStartTheirBattlesInTheFramesOrder) {
    // A hammer swing reaches enemy 0, the player touches enemy 1 and the
    // thrown doll flies into enemy 2, all in the same frame.
    AddEnemy(START_X + 50);
    // Behind the player, who faces right, so the hammer misses it, but near enough to touch. The
    // enemy at 50 px is the other way round: hit by the swing, not touched.
    AddEnemy(START_X - 30);
    AddEnemy(START_X + 200);
    ThrowDoll(START_X + 200, ENEMY_Y, 0);
    StartAction(1, 6);
    UpdateFieldFrame();
    const std::vector<Battle> expected = {{0, HAMMER}, {1, TOUCH}, {2, THROWN_DOLL}};
    EXPECT_EQ(battles_, expected) << Describe(battles_);
}

TEST_F(FieldFrame, TheDollBreaksWhatItStruckUnlessItsBattleWasLost) {
    // The doll flies into a rock and an enemy at once; a lost battle has
    // rebuilt the world, where the rock's index names another object.
    for (int result : {BATTLE_WON, BATTLE_LOST}) {
        SCOPED_TRACE(result);
        gWorld.fieldEnemies.clear();
        gWorld.stageObjects.clear();
        gWorld.blockFragmentsFlying = 0;
        AddEnemy(520);
        // The rock reaches from x 515 to 555 and the doll, 20 px wide, starts at 520, so it
        // overlaps the rock and the enemy in the same frame.
        AddObject(11, 535, ENEMY_Y - 10, 40, 40);
        ThrowDoll(520, ENEMY_Y - 10, 4);
        onBattle_ = [result] {
            if (result == BATTLE_LOST) {
                // Does what a reload after a defeat would do: the old objects go and another block
                // takes index 0, the rock's place. If the frame used its noted index after the
                // battle, it would break this block.
                gWorld.stageObjects.clear();
                AddObject(7, 100, 100, 80, 80);
                gWorld.partnerAbilityState = 0;
            }
            return result;
        };
        UpdateFieldFrame();
        ASSERT_EQ(battles_.size(), 1u);
        battles_.clear();
        if (result == BATTLE_WON) {
            EXPECT_TRUE(gWorld.stageObjects.empty()) << "the rock breaks";
            EXPECT_EQ(gWorld.blockFragmentsFlying, 1);
            EXPECT_EQ(gWorld.partnerAbilityState, 2) << "and the doll lands";
        } else {
            ASSERT_EQ(gWorld.stageObjects.size(), 1u);
            EXPECT_EQ(gWorld.stageObjects[0].type, 7) << "the new world's block is untouched";
            EXPECT_EQ(gWorld.blockFragmentsFlying, 0);
            EXPECT_EQ(gWorld.partnerAbilityState, 0);
        }
    }
}

TEST_F(FieldFrame, TheDollLandsOffScreenThenFliesUpAndDropsBackToThePlayer) {
    // Starts 10 px past the right edge, so the very first update makes it land.
    ThrowDoll(SCREEN_WIDTH + 10, ENEMY_Y, 0);
    UpdateFieldFrame();
    GameWorld& w = gWorld;
    EXPECT_EQ(w.partnerAbilityState, 2);
    EXPECT_EQ(w.partnerVY, -12);
    // The dust rises where the doll came down, and not at the player.
    EXPECT_EQ(w.dustX, SCREEN_WIDTH + 10);
    EXPECT_EQ(w.dustY, static_cast<int>(ENEMY_Y));

    double highest = w.partnerY;
    int frames = 0;
    while (w.partnerAbilityState == 2 && frames < 300) {
        UpdateFieldFrame();
        // y grows downwards, so the smallest value is the highest point.
        highest = std::min(highest, w.partnerY);
        ++frames;
    }
    EXPECT_EQ(w.partnerAbilityState, 0);
    EXPECT_GT(gPlayerState.y - highest, 640) << "it leaves the screen upwards";
    EXPECT_EQ(w.partnerX, gPlayerState.x) << "and comes down on the player";
    // It counts as back once it has dropped more than 13 px below the player's centre.
    EXPECT_GT(w.partnerY, gPlayerState.y + 13);
    EXPECT_EQ(w.partnerVY, 0);
}

TEST_F(FieldFrame, AGroundPoundHangsThenDropsAndEndsThirtyFramesInAfterLanding) {
    PlayerState& p = gPlayerState;
    GameWorld& w = gWorld;
    p.y = 200;
    StartAction(3, 1);
    // It hangs in the air for ten frames...
    for (int frame = 1; frame <= 10; ++frame) {
        UpdateFieldFrame();
        EXPECT_EQ(p.y, 200) << frame;
        // The timer goes up by one a frame from 1, so it reads 11 after the tenth. That value ends
        // the hanging and starts the drop.
        EXPECT_EQ(w.actionTimer, frame + 1) << frame;
    }
    EXPECT_EQ(p.vy, 20) << "then drops at full speed";
    // ...falls with its timer held...
    int falling = 0;
    // From 200 down to 355 are 155 px, eight frames at 20 px each with the last one cut short by
    // the floor. The limit of 50 ends the loop if the pound never lands.
    while (p.y < STAND_Y && falling < 50) {
        UpdateFieldFrame();
        ++falling;
        EXPECT_EQ(w.actionTimer, 11);
        // Holds in the landing frame as well: the floor stops the position, but the speed is
        // cleared one frame later.
        EXPECT_EQ(p.vy, 20);
    }
    EXPECT_EQ(p.y, STAND_Y);
    // ...and on the ground the quake stops it, and the pound ends after 30.
    UpdateFieldFrame();
    EXPECT_EQ(w.actionTimer, 12);
    EXPECT_EQ(p.vy, 0);
    int grounded = 1;
    while (p.fieldAction == 3 && grounded < 50) {
        // The timer runs again on the ground: 12 after the first frame there, 30 after the
        // nineteenth. The twentieth frame ends the pound and sets the timer back to 0, hence the
        // 20 below.
        EXPECT_EQ(w.actionTimer, 11 + grounded);
        UpdateFieldFrame();
        ++grounded;
    }
    EXPECT_EQ(grounded, 20);
    EXPECT_EQ(w.actionTimer, 0);
    EXPECT_EQ(p.y, STAND_Y);
}

TEST_F(FieldFrame, ALandedPoundShakesTheViewTwoPixelsEachWay) {
    // Inside a house the camera does not follow, so the shake shows alone.
    GameWorld& w = gWorld;
    w.houseInterior = 1;
    w.cameraY = 0;
    // At 12 the pound has just landed, and the player has stood on the floor since SetUp.
    StartAction(3, 12);
    std::vector<int> cameraY;
    for (int i = 0; i < 5; ++i) {
        UpdateFieldFrame();
        cameraY.push_back(w.cameraY);
    }
    // Only the size of the first shift is fixed here. Its direction is taken as found, and the
    // later frames are compared with it.
    ASSERT_EQ(std::abs(cameraY[0]), 2);
    EXPECT_EQ(cameraY, (std::vector<int>{cameraY[0], 0, cameraY[0], 0, cameraY[0]}));
    // Not while the pound is still in the air.
    gPlayerState.y = 200;
    StartAction(3, 2);
    UpdateFieldFrame();
    // The fifth frame above left the camera at this value, so finding it unchanged means that this
    // frame added no shake.
    EXPECT_EQ(w.cameraY, cameraY[0]);
}

TEST_F(FieldFrame, TheThrownHammerLeavesTheHandAtTheSeventhFrame) {
    const struct {
        const char* name;
        uint8_t action;
        uint8_t facing;
        int direction;   // 0: never thrown
    } cases[] = {{"thrown right", 2, 0, 1}, {"thrown left", 2, 1, -1}, {"a swing", 1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld& w = gWorld;
        // The speed of 0 is the mark for not thrown yet, so the throw of the previous case has to
        // be wiped out.
        w.boomerangVX = 0;
        w.boomerangActive = 0;
        w.facing = static_cast<Facing>(c.facing);
        StartAction(c.action, 1);
        int thrownAt = 0;
        while (gPlayerState.fieldAction != 0) {
            UpdateFieldFrame();
            if (thrownAt == 0 && w.boomerangVX != 0) {
                // Noted once, in the first frame that shows a speed. The timer is read after the
                // update, so 7 is its value at the end of that frame.
                thrownAt = w.actionTimer;
                EXPECT_EQ(w.boomerangFacing, c.facing);
                EXPECT_GT(w.boomerangVX * c.direction, 0);
            }
        }
        EXPECT_EQ(thrownAt, c.direction != 0 ? 7 : 0);
    }
}

TEST_F(FieldFrame, TheMusicFadesBackInInStepsOfThreeNeverAboveTheSetting) {
    const std::string path = HeadlessGame::TempFolder("frame-fade") + "/Music.wav";
    {
        // One second of a constant level. Each output sample then depends on the volume alone and
        // not on the place in the sound, so single samples can be compared.
        const std::vector<uint8_t> wav = EncodeWav(Pcm16{44100, 1, std::vector<int16_t>(44100, 10000)});
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before it is loaded below.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()),
                                                    static_cast<std::streamsize>(wav.size()));
    }
    const struct {
        int setting;
        int steps;
        // A setting of 100 takes 33 steps up to 99, as 102 would be above it; 50 stops at 48 in
        // the same way. For 2 the first step of 3 is cut to 2, and for 0 to 0.
        int last;
    } cases[] = {{100, 33, 99}, {50, 16, 48}, {2, 1, 2}, {0, 1, 0}};
    int16_t out[2] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        gSoundBank.areaMusic = LoadSoundFile(path.c_str());
        ASSERT_GT(gSoundBank.areaMusic, 0);
        // Silent at the start, so what is heard later comes from the fade.
        SetSoundVolume(0, gSoundBank.areaMusic);
        PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP);
        gConfig.bgmVolume = c.setting;
        gWorld.musicFadeIn = 1;   // a battle has just ended
        int steps = 0, loudest = 0;
        while (gWorld.musicFadeIn > 0 && steps < 100) {
            UpdateFieldFrame();
            ++steps;
            AdvanceAudio(1, out);
            loudest = std::max<int>(loudest, out[0]);
        }
        EXPECT_EQ(steps, c.steps);
        const int reached = out[0];
        // Plays the same sound at the expected volume and compares the samples, so the test needs
        // to know nothing of how a volume becomes a level.
        SetSoundVolume(c.last, gSoundBank.areaMusic);
        AdvanceAudio(1, out);
        EXPECT_EQ(reached, out[0]) << "the fade ends at " << c.last;
        SetSoundVolume(c.setting, gSoundBank.areaMusic);
        AdvanceAudio(1, out);
        // The level at the full setting is the ceiling: no frame of the fade may have been louder.
        EXPECT_LE(loudest, out[0]);
        ReleaseHandle(gSoundBank.areaMusic);
    }
}

TEST_F(FieldFrame, TheStatusBarSlidesInAndOutAndStopsAtItsEnds) {
    const struct {
        int step;
        // The last value is repeated to show that the bar stays at its end. A step of 30 doesn't
        // divide 80, so it is cut off: -20 goes to 0 instead of 10, and -60 to -80 instead of -90.
        std::vector<int> in, out;   // offsets after each frame
    } cases[] = {
        {8, {-72, -64, -56, -48, -40, -32, -24, -16, -8, 0, 0}, {-8, -16, -24, -32, -40, -48, -56, -64, -72, -80, -80}},
        {30, {-50, -20, 0, 0}, {-30, -60, -80, -80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        GameWorld& w = gWorld;
        w.hudSlideStep = c.step;
        w.hudOffset = -80;
        std::vector<int> in, out;
        w.hudShown = 1;
        for (size_t i = 0; i < c.in.size(); ++i) {
            UpdateFieldFrame();
            in.push_back(w.hudOffset);
        }
        w.hudShown = 0;
        for (size_t i = 0; i < c.out.size(); ++i) {
            UpdateFieldFrame();
            out.push_back(w.hudOffset);
        }
        EXPECT_EQ(in, c.in);
        EXPECT_EQ(out, c.out);
    }
}

TEST_F(FieldFrame, TheHammerAndThePoundBreakTheBlocksTheyAreStrongEnoughFor) {
    const struct {
        const char* name;
        uint8_t action;
        int type;
        // Level 0 breaks the big block, 1 the super block as well and 2 the ultra block too. The
        // pound block gives way to a pound alone, whatever the hammer's level.
        uint8_t hammerLevel;
        bool broken;
    } cases[] = {
        {"big block", 1, 7, 0, true},         {"super block, normal hammer", 1, 19, 0, false},
        {"super block, super hammer", 1, 19, 1, true}, {"ultra block, super hammer", 1, 32, 1, false},
        {"ultra block, ultra hammer", 1, 32, 2, true}, {"pound block, hammer", 1, 26, 2, false},
        {"pound block, pound", 3, 26, 0, true},  {"big block, pound", 3, 7, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld& w = gWorld;
        w.stageObjects.clear();
        w.blockFragmentsFlying = 0;
        gPlayerState.hammerLevel = c.hammerLevel;
        gPlayerState.x = START_X;
        // A pound in the case before has set a falling speed, which must not move the player in
        // this one.
        gPlayerState.vy = 0;
        if (c.action == 1) {
            gPlayerState.y = STAND_Y;
            // The block's near side is 60 - 40 = 20 px from the player's centre, just clear of his
            // own 15 px, so he doesn't stand inside it.
            AddObject(c.type, START_X + 60, STAND_Y, 80, 80);
            StartAction(1, 6);
        } else {
            gPlayerState.y = 200;   // coming down on the block
            AddObject(c.type, START_X, 260, 80, 80);
            StartAction(3, 11);
        }
        UpdateFieldFrame();
        EXPECT_EQ(w.stageObjects.empty(), c.broken);
        EXPECT_EQ(w.blockFragmentsFlying, c.broken ? 1 : 0);
    }
}

TEST_F(FieldFrame, EnemyCountsAndKindsFromTheStageCannotReachPastTheLists) {
    const struct {
        const char* name;
        // The count is read as a signed byte: 200 becomes -56 and no enemy takes part. A count of
        // 5 with one enemy in the vector must stop after that one.
        uint8_t count;
        int16_t kind;
        size_t battles;
    } cases[] = {
        {"a count that reads as negative", 200, 0, 0},
        {"a count past the vector", 5, 0, 1},
        {"a kind without pictures", 1, 150, 1},
        {"a negative kind", 1, -4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gWorld.fieldEnemies.clear();
        // Nearly on top of the player, so even a kind without pictures, which has no size of its
        // own, is touched.
        AddEnemy(START_X + 10, STAND_Y, c.kind);
        gWorld.fieldEnemyCount = c.count;
        battles_.clear();
        UpdateFieldFrame();
        EXPECT_EQ(battles_.size(), c.battles);
    }
}

TEST_F(FieldFrame, AVillagerWithinReachTurnsToThePlayer) {
    // A 64 px villager is within reach closer than 64 / 8 + 14 px.
    GameWorld& w = gWorld;
    const struct {
        double dx;
        // The reach is 8 + 14 = 22 px and 22 itself is outside. A villager to the right of the
        // player turns left (1), one to the left turns right (0).
        uint8_t facing;   // the villager's facing afterwards (it starts at 5)
    } cases[] = {{21, 1}, {-21, 0}, {22, 5}, {-30, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        w.npcs.assign(2, FieldEnemy());
        for (FieldEnemy& v : w.npcs) {
            v.x = START_X + c.dx;
            v.y = STAND_Y;
            // Neither left nor right, so a villager who was not turned can be told from one who
            // was.
            v.facing = static_cast<Facing>(5);
        }
        gView.npcFrames = {{CreateBlankImage(64, 64)}};   // the second villager has no pictures
        gPlayerState.x = START_X;
        UpdateFieldFrame();
        EXPECT_EQ(w.npcs[0].facing, c.facing);
        EXPECT_EQ(w.npcs[1].facing, 5);
    }
}

TEST_F(FieldFrame, TheWaveGlowsRedAlongTheScreensEdges) {
    gPlayerState.currentPartner = PARTNER_PILKA;
    gPlayerState.spiritPower = 5;
    gWorld.partnerAbilityState = 1;
    game_.HoldPad(BUTTON_C, 1);   // the wave lasts while C is held
    UpdateFieldFrame();
    EXPECT_EQ(gWorld.partnerAbilityState, 1);
    // Ring k, one pixel wide, at alpha 240 - 4k over the cleared screen.
    for (int k : {0, 30, 59}) EXPECT_EQ(Rgb(game_.Pixel(k, 240)), static_cast<uint32_t>(240 - 4 * k) << 16) << k;
    // Sixty rings, 0 to 59, fade from 240 to 4. Row 240 is far from the top and the bottom, so the
    // distance from the side decides the ring and pixel 60 is the first one left black.
    EXPECT_EQ(Rgb(game_.Pixel(60, 240)), 0u);
    EXPECT_EQ(Rgb(game_.Pixel(SCREEN_WIDTH - 1, 240)), 240u << 16);
}

TEST_F(FieldFrame, DeathRunsTheDeathSequenceAndTheGameOverScreen) {
    // The case with 1 hp comes first and shows that a normal field frame flips no screen by
    // itself. With 0 hp the sequence runs through at least 120 frames of its own inside the one
    // call.
    for (int hp : {1, 0}) {
        SCOPED_TRACE(hp);
        const int before = game_.Frame();
        // Closing the game is what ends the wait for a key. Without it the call below would not
        // return.
        game_.CloseAtFrame(before + 400);   // the game-over screen waits for a key
        gPlayerState.hp = hp;
        UpdateFieldFrame();
        if (hp > 0) EXPECT_EQ(game_.Frame(), before);
        else EXPECT_GE(game_.Frame(), before + 120);
    }
}

// The whole frame over a stage of the generated game, its own pictures
// loaded: the player walks, jumps and swings the hammer through it.
TEST(FieldFrameScenario, TheFirstStagesPlayUnderTheFrame) {
    HeadlessGame game(HeadlessGame::GeneratedGame());
    ASSERT_TRUE(game.Started());
    // This test has no field fixture, so it sets the globals to a fresh state itself, here and
    // once more at its end.
    gWorld = GameWorld();
    gPlayerState = PlayerState();
    gConfig = DefaultConfig();
    gWorld.hudOffset = -80;
    gWorld.hudSlideStep = 8;
    gWorld.StartGame();
    gView.LoadGraphicsBank();
    std::vector<uint32_t> pad;
    for (int i = 0; i < 400; ++i) {
        uint32_t bits = PAD_RIGHT;
        if (i % 40 == 10) bits |= BUTTON_A;   // a jump
        // Replaces the bits instead of adding to them, so the walk pauses for the swing. In frame
        // 90 a jump and a swing fall together, and the swing wins.
        if (i % 60 == 30) bits = BUTTON_B;    // a hammer swing
        pad.push_back(bits);
    }
    game.ScriptPad(pad);
    const double startX = 200;
    int frames = 0;
    // Goes by the game's own frame count, which the script of 400 pad entries follows. The second
    // limit ends the loop if that count stands still.
    while (game.Frame() < 400 && frames < 2000) {
        UpdateFieldFrame();
        FlipScreen();
        ++frames;
    }
    game.SavePng("field-frame-first-stages");
    // Leaving the area puts the player at a new x, so a change of world or area counts as progress
    // just like 300 px within the first one.
    EXPECT_TRUE(gWorld.world != 0 || gWorld.area != 0 || gPlayerState.x > startX + 300)
        << "the player walked on: world " << gWorld.world << " area " << gWorld.area << " x " << gPlayerState.x;
    EXPECT_GT(gPlayerState.hp, 0);
    gWorld = GameWorld();
    gView = FieldView();
}

}  // namespace

// The home's bed and the village houses on the generated game: the rest
// restores the party and gives the music back at its volume, going into a
// house and out again puts the square back as it was, the hut takes away
// exactly what it brought, and the walk up to a door ends on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "exploration/door_sequence.h"
#include "exploration/exploration.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "harness/place_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A;
constexpr int DOOR = 9, SIGNBOARD = 10, PIPE = 8, SUNFLOWER_LIFT = 31;

std::vector<int> Types() {
    std::vector<int> types;
    for (const StageObject& o : gWorld.stageObjects) types.push_back(o.type);
    return types;
}

// ---------------------------------------------------------------------------
// The home
// ---------------------------------------------------------------------------
class HomeRest : public PlaceTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlaceTest::SetUp());
        Load(0, 0);
        ASSERT_FALSE(gWorld.stageObjects.empty());
        ASSERT_EQ(gWorld.stageObjects[0].type, DOOR) << "the home's door is object 0";
        door_ = gWorld.stageObjects[0].x;
        StandAt(door_ - 10);
        gWorld.partnerX = door_ - 90.75;
        gWorld.partnerY = gPlayerState.y - 40.5;
        PlayerState& p = gPlayerState;
        p.maxHp = 10;
        p.hp = 3;
        p.maxSpiritPower = 3;
        p.spiritPower = 0.5;
        // A steady tone: the output is the music's volume.
        gSoundBank.areaMusic = LoadSoundFile(WriteTestWav("home-music", std::vector<int16_t>(44100, 10000)).c_str());
        ASSERT_GT(gSoundBank.areaMusic, 0);
    }

    // The music's output after each flip of a call.  Listeners left over
    // from an earlier call stay deaf.
    std::vector<int> Listen(const std::function<void()>& call) {
        levels_.clear();
        const int call_ = ++calls_;
        const int start = game_.Frame();
        for (int f = start + 1; f <= start + 400; ++f)
            game_.AtFrame(f, [this, call_] {
                if (call_ != calls_) return;
                int16_t out[2] = {};
                AdvanceAudio(1, out);
                levels_.push_back(out[0]);
            });
        call();
        ++calls_;
        return levels_;
    }

    static int Level(int volume) {
        int16_t out[2] = {};
        SetSoundVolume(volume, gSoundBank.areaMusic);
        AdvanceAudio(1, out);
        return out[0];
    }

    double door_ = 0;
    std::vector<int> levels_;
    int calls_ = 0;
};

TEST_F(HomeRest, TheNightRestoresThePartyAndTheMusicComesBackExactly) {
    for (int bgm : {100, 37}) {
        SCOPED_TRACE(bgm);
        PlayerState& p = gPlayerState;
        p.hp = 3;
        p.spiritPower = 0.5;
        gConfig.bgmVolume = bgm;
        SetSoundVolume(bgm, gSoundBank.areaMusic);
        PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP);
        const double partnerX = gWorld.partnerX, partnerY = gWorld.partnerY;
        ScriptFromNow({0, 0, A});
        const std::vector<int> levels = Listen(RestAtHome);

        EXPECT_EQ(p.hp, 10);
        EXPECT_EQ(p.spiritPower, 3);
        EXPECT_EQ(p.x, door_) << "the player went in at the door and came out there";
        EXPECT_EQ(gWorld.partnerX, std::trunc(partnerX)) << "the partner is back where it stood";
        EXPECT_EQ(gWorld.partnerY, std::trunc(partnerY));

        // The music counter: up by one and then applied each frame of the
        // hop (20), the door opening (24) and the walk in (20); held while
        // the door shuts (24) and through the night (30 + 30); applied and
        // then down by one each frame of the way out (24 + 20 + 24).
        auto volume = [bgm](int c) { return std::clamp(bgm - bgm * c / 60, 0, bgm); };
        std::vector<int> expected = {bgm, bgm};   // the question's two frames
        for (int c = 1; c <= 64; ++c) expected.push_back(volume(c));
        expected.insert(expected.end(), 24 + 60, volume(64));
        for (int c = 64; c >= -3; --c) expected.push_back(volume(c));
        ASSERT_EQ(levels.size(), expected.size()) << "frames of the whole rest";
        std::map<int, int> level;
        for (int v : expected) level.emplace(v, 0);
        for (auto& [v, l] : level) l = Level(v);
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(levels[i], level[expected[i]]) << "frame " << i << ", volume " << expected[i];
        EXPECT_EQ(levels[2 + 59], 0) << "silent from the count of 60";
        EXPECT_EQ(levels.back(), Level(bgm)) << "the setting again";
        StopSoundHandle(gSoundBank.areaMusic);
    }
}

// After the hop into the player's arms the partner is out of sight until
// the rest puts it back: the door frames going in show only the player.
TEST_F(HomeRest, ThePartnerIsNotSeenFromTheHopUntilTheRestEnds) {
    constexpr uint32_t MARK = 0xFF00FF;
    const int partner = gPlayerState.currentPartner;
    FrameList kept[PARTNER_POSES_EACH];
    const int mark = FlatPicture(300, 300, MARK);
    for (int pose = 0; pose < PARTNER_POSES_EACH; ++pose) {
        FrameList& list = gView.partnerPoses[partner * PARTNER_POSES_EACH + pose];
        kept[pose] = list;
        list = {mark};
    }
    std::vector<int> marked;   // pixels of the partner's colour in each frame
    const int start = game_.Frame();
    for (int f = start + 1; f <= start + 400; ++f)
        game_.AtFrame(f, [&marked] {
            std::vector<uint32_t> screen;
            ReadBackBuffer(screen);
            marked.push_back(static_cast<int>(
                std::count_if(screen.begin(), screen.end(), [](uint32_t px) { return Rgb(px) == MARK; })));
        });
    ScriptFromNow({0, 0, A});
    RestAtHome();
    for (int pose = 0; pose < PARTNER_POSES_EACH; ++pose)
        gView.partnerPoses[partner * PARTNER_POSES_EACH + pose] = kept[pose];
    ReleaseHandle(mark);

    // The question (2 frames), the hop (20), the door opening and the walk
    // in (24 + 20), the door shutting (24), the night (60) and the way out
    // (24 + 20 + 24).
    constexpr size_t QUESTION = 2, HOP = 20;
    ASSERT_EQ(marked.size(), QUESTION + HOP + 24 + 20 + 24 + 60 + 24 + 20 + 24);
    EXPECT_GT(marked[0], 0) << "the partner stands behind the question";
    EXPECT_GT(marked[QUESTION], 0) << "and hops";
    for (size_t i = QUESTION + HOP; i < marked.size(); ++i)
        ASSERT_EQ(marked[i], 0) << "frame " << i << " of the rest";
}

TEST_F(HomeRest, NoOrAClosedWindowChangesNothing) {
    PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP);
    SetSoundVolume(gConfig.bgmVolume, gSoundBank.areaMusic);
    const PlayerState before = gPlayerState;
    const double partnerX = gWorld.partnerX, partnerY = gWorld.partnerY;
    const int handles = CountLiveHandles();
    auto unchanged = [&] {
        EXPECT_EQ(gPlayerState.hp, before.hp);
        EXPECT_EQ(gPlayerState.spiritPower, before.spiritPower);
        EXPECT_EQ(gPlayerState.x, before.x);
        EXPECT_EQ(gWorld.partnerX, partnerX);
        EXPECT_EQ(gWorld.partnerY, partnerY);
        EXPECT_EQ(CountLiveHandles(), handles) << "the cursor picture is released";
    };
    {
        SCOPED_TRACE("down, then A: no");
        const int start = game_.Frame();
        ScriptFromNow({0, PAD_DOWN, 0, A});
        RestAtHome();
        EXPECT_EQ(game_.Frame(), start + 3) << "the question alone";
        unchanged();
    }
    {
        SCOPED_TRACE("the window closed at the question");
        ScriptFromNow({});
        game_.CloseAtFrame(game_.Frame() + 2);
        RestAtHome();
        unchanged();
    }
}

// ---------------------------------------------------------------------------
// The village houses
// ---------------------------------------------------------------------------
class VillageHouses : public PlaceTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlaceTest::SetUp());
        Load(0, 8);
        ASSERT_EQ(Types(), (std::vector<int>{PIPE, 3, DOOR, DOOR, DOOR})) << "the square's doors are 2, 3 and 4";
        square_ = Types();
    }

    // Stands the player near a door with the partner behind him.
    static void ComeUpTo(int door) {
        const double x = gWorld.stageObjects[static_cast<size_t>(door)].x;
        StandAt(x - 12);
        gWorld.partnerX = x - 92.5;
        gWorld.partnerY = gPlayerState.y - 40;
        gWorld.facing = FACING_RIGHT;
    }
    static double DoorX(int door) { return gWorld.stageObjects[static_cast<size_t>(door)].x; }

    std::vector<int> square_;
};

struct Villager {
    double x, dy;   // y below the player's
    size_t pictures;
};

TEST_F(VillageHouses, GoingInAndOutPutsTheSquareBack) {
    // Going in: the door (24 + 20 + 24 frames) and the room sliding in from
    // the right edge at 2, 3, 4, ... px a frame (34 frames); going out the
    // same the other way.
    constexpr int WAY = 24 + 20 + 24 + 34;
    const struct Case {
        const char* name;
        int door, story;
        int interior, cameraX;
        std::vector<Villager> villagers;
    } cases[] = {
        {"the inn", 2, 3, 1, 160, {{480, 0, 1}}},
        {"the shop before Brisa is beaten", 3, 7, 2, 1010, {{1330, 0, 10}}},
        {"the shop from then on", 3, 9, 2, 1010, {{1330, 0, 10}, {1170, 3, 6}}},
        {"the hut", 4, 9, 3, 2092 - 320, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld& w = gWorld;
        const PlayerState& p = gPlayerState;
        w.storyProgress = static_cast<int16_t>(c.story);
        ComeUpTo(c.door);
        const double doorX = DoorX(c.door), y = p.y;

        int start = game_.Frame();
        EnterVillageHouse(c.door);
        EXPECT_EQ(game_.Frame(), start + WAY);
        EXPECT_EQ(w.houseInterior, c.interior);
        EXPECT_EQ(w.cameraX, c.cameraX);
        EXPECT_EQ(p.x, doorX);
        EXPECT_EQ(p.y, y);
        ASSERT_EQ(w.npcs.size(), c.villagers.size());
        ASSERT_EQ(gView.npcFrames.size(), c.villagers.size());
        for (size_t i = 0; i < c.villagers.size(); ++i) {
            EXPECT_EQ(w.npcs[i].x, c.villagers[i].x);
            EXPECT_EQ(w.npcs[i].y, y + c.villagers[i].dy);
            EXPECT_EQ(w.npcs[i].facing, FACING_RIGHT);
            EXPECT_EQ(gView.npcFrames[i].size(), c.villagers[i].pictures);
        }
        EXPECT_EQ(w.stageObjects.size(), square_.size() + (c.door == 4 ? 3 : 0));

        start = game_.Frame();
        LeaveVillageHouse(c.door);
        EXPECT_EQ(game_.Frame(), start + WAY);
        EXPECT_EQ(w.houseInterior, 0);
        EXPECT_EQ(w.cameraX, static_cast<int>(doorX) - 320);
        EXPECT_EQ(p.x, doorX);
        EXPECT_EQ(Types(), square_);
        ASSERT_EQ(w.npcs.size(), 1u) << "Oskie";
        EXPECT_EQ(w.npcs[0].x, 1000);
        EXPECT_EQ(w.npcs[0].y, 343);
        EXPECT_EQ(w.npcs[0].facing, FACING_RIGHT);
        ASSERT_EQ(gView.npcFrames.size(), 1u);
        EXPECT_EQ(gView.npcFrames[0].size(), 6u);
        // Leaving writes no story value (at story 8 itself it goes on into
        // the doctor-visit scene, which the village scenes' tests play).
        EXPECT_EQ(w.storyProgress, c.story);
    }
}

TEST_F(VillageHouses, TheHutTakesAwayExactlyWhatItBrought) {
    GameWorld& w = gWorld;
    const int x4 = static_cast<int>(DoorX(4));
    // A sunflower lift left in the square goes when the party goes in.
    StageObject lift;
    lift.type = OBJECT_SUNFLOWER_LIFT;
    lift.x = 1200;
    lift.y = 300;
    w.stageObjects.push_back(lift);
    const CollisionGrid before = w.grid;
    ComeUpTo(4);
    EnterVillageHouse(4);

    ASSERT_EQ(Types(), (std::vector<int>{PIPE, 3, DOOR, DOOR, DOOR, SIGNBOARD, PIPE, PIPE}));
    const struct {
        double x, y;
    } fixtures[] = {{x4 - 120.0, 369}, {x4 - 260.0, 420}, {x4 + 260.0, 420}};
    for (size_t i = 0; i < 3; ++i) {
        const StageObject& o = w.stageObjects[5 + i];
        EXPECT_EQ(o.x, fixtures[i].x);
        EXPECT_EQ(o.y, fixtures[i].y);
        EXPECT_EQ(o.halfWidth, 50);
        EXPECT_EQ(o.halfHeight, 100);
    }
    // The party puts a lift down inside the hut, after the hut's objects.
    w.stageObjects.push_back(lift);
    LeaveVillageHouse(4);

    EXPECT_EQ(Types(), (std::vector<int>{PIPE, 3, DOOR, DOOR, DOOR, SUNFLOWER_LIFT}));
    // The pipes' boxes are free again above row 419 and stay solid from
    // there down; every other cell is as before the hut.
    for (int x = 0; x < w.stageWidth; ++x) {
        const bool underPipe = (x >= x4 - 310 && x < x4 - 210) || (x >= x4 + 210 && x < x4 + 310);
        for (int y = 0; y < w.stageHeight; ++y) {
            int expected = before.At(x, y);
            if (underPipe && y >= 320 && y < 520) expected = y >= 419 ? 1 : 0;
            if (w.grid.At(x, y) != expected) {
                ADD_FAILURE() << "cell (" << x << ", " << y << ") is " << int(w.grid.At(x, y));
                return;
            }
        }
    }
}

TEST_F(VillageHouses, TheSquaresThingsStayOutOfEveryRoom) {
    // A room draws the square's objects other than the doors at half their
    // pictures' size, its camera stands still, the player walks between 14 px
    // from either edge of the view and takes a lying item 56 px either side.
    GameWorld& w = gWorld;
    const auto halfDrawn = [](const StageObject& o) {
        int width = 0, height = 0;
        GetImageSize(FirstPicture(o.pictures), &width, &height);
        return width / 4.0;
    };
    ASSERT_GT(halfDrawn(w.stageObjects[0]), 0);
    // The pipe the party comes out of from the cave, the camera at 0.
    EXPECT_GE(w.stageObjects[0].x - halfDrawn(w.stageObjects[0]), 0);
    EXPECT_LE(w.stageObjects[0].x + halfDrawn(w.stageObjects[0]), 640);
    const struct {
        const char* name;
        int door, cameraX;
    } rooms[] = {{"the inn", 2, 160}, {"the shop", 3, 1010}, {"the hut", 4, 2092 - 320}};
    for (const auto& room : rooms) {
        SCOPED_TRACE(room.name);
        ComeUpTo(room.door);
        EnterVillageHouse(room.door);
        ASSERT_EQ(w.cameraX, room.cameraX);
        const double left = room.cameraX, right = room.cameraX + 640.0;
        for (size_t i = 0; i < square_.size(); ++i) {
            const StageObject& o = w.stageObjects[i];
            if (o.type == DOOR) continue;
            const double half = halfDrawn(o);
            EXPECT_TRUE(o.x + half <= left || o.x - half >= right) << "object " << i << " at x " << o.x;
        }
        for (const LyingItem& item : w.lyingItems)
            EXPECT_TRUE(item.x <= left + 14 - 56 || item.x >= right - 14 + 56) << "lying item at x " << item.x;
        LeaveVillageHouse(room.door);
    }
}

TEST_F(VillageHouses, TheInnAndTheShopPlayTheirOwnMusicAndTheSquaresGoesOn) {
    // The square's music rises steadily, so its output tells where it plays.
    std::vector<int16_t> ramp(44100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i / 2);
    const std::string rampFile = WriteTestWav("square-music", ramp);
    const std::string toneFile = WriteTestWav("house-music", std::vector<int16_t>(44100, 5000));
    SoundBank& bank = gSoundBank;
    const struct Case {
        const char* name;
        int door;
        int SoundBank::*inside;   // nullptr: the square's music plays on
    } cases[] = {
        {"the inn", 2, &SoundBank::houseMusic},
        {"the shop", 3, &SoundBank::shopMusic},
        {"the hut", 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bank.areaMusic = LoadSoundFile(rampFile.c_str());
        bank.houseMusic = LoadSoundFile(toneFile.c_str());
        bank.shopMusic = LoadSoundFile(toneFile.c_str());
        SetSoundVolume(255, bank.areaMusic);
        PlaySoundHandle(bank.areaMusic, PLAY_LOOP);
        AdvanceAudio(20000);   // the square's music at about 10000
        ComeUpTo(c.door);
        EnterVillageHouse(c.door);
        EXPECT_EQ(IsSoundPlaying(bank.areaMusic), c.inside ? 0 : 1);
        if (c.inside) {
            EXPECT_EQ(IsSoundPlaying(bank.*c.inside), 1);
        }
        LeaveVillageHouse(c.door);
        EXPECT_EQ(IsSoundPlaying(bank.areaMusic), 1);
        EXPECT_EQ(IsSoundPlaying(bank.houseMusic), 0);
        EXPECT_EQ(IsSoundPlaying(bank.shopMusic), 0);
        int16_t out[2] = {};
        AdvanceAudio(1, out);
        EXPECT_GT(out[0], 9000) << "where it stopped, not from its start";
        EXPECT_LT(out[0], 11000);
        for (int* h : {&bank.areaMusic, &bank.houseMusic, &bank.shopMusic}) ReleaseHandle(*h);
    }
}

// ---------------------------------------------------------------------------
// The walk up to a door
// ---------------------------------------------------------------------------
class DoorWalk : public FieldTest {};

TEST_F(DoorWalk, EndsOnTheDoorsXWhereverItStartsWithinReach) {
    const struct Case {
        double from;   // the player's x; the door stands at 300
        Facing facing;
    } cases[] = {
        {275.5, FACING_RIGHT}, {299, FACING_RIGHT}, {300, FACING_LEFT}, {300.5, FACING_LEFT}, {324, FACING_LEFT},
    };
    MakeBlankStage(800, 480);
    StageObject door;
    door.type = OBJECT_DOOR;
    door.x = 300;
    door.y = 300;
    gWorld.stageObjects = {door};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        gPlayerState.x = c.from;
        gWorld.walkCounter = 5;
        gWorld.facing = Opposite(c.facing);
        const int start = game_.Frame();
        EXPECT_TRUE(WalkUpToDoor({0}));
        EXPECT_EQ(game_.Frame(), start + 20);
        EXPECT_EQ(gPlayerState.x, 300);
        EXPECT_EQ(gWorld.facing, c.facing);
        EXPECT_EQ(gWorld.walkCounter, 25);
    }
    // Without the door the player stands where he is.
    gWorld.stageObjects.clear();
    gPlayerState.x = 250;
    EXPECT_TRUE(WalkUpToDoor({0}));
    EXPECT_EQ(gPlayerState.x, 250);
}

}  // namespace

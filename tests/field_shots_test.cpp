// The field enemies' shots: what one volley of each kind appends to the
// hazards and writes back into the enemy, the aim, and a shooter whose
// shots hit the player on the field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_entry.h"
#include "exploration/exploration.h"
#include "field/field_battle.h"
#include "field/field_frame.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// Most of these tests put one enemy and the player into the global gWorld and gPlayerState, call
// that kind's entry in FIELD_ENEMY_SHOT_TABLE directly, and compare the appended hazards and the
// enemy's shot fields with hand-worked numbers. Pictures are told apart by size alone, so the
// generated game folder has to exist before a fixture is built. The enemy is placed before each
// scenario's first volley, because placing it also empties the hazards. The last test drives whole
// frames through UpdateFieldFrame instead, so sight, timers, movement and hits take part as well.
constexpr double PI = 3.14159265358979323846;

// The sixteen shot pictures, each written in a size of its own so that a
// shot's picture tells which file it is.
const char* const SHOT_PICTURES[] = {
    "Pixi-BBullet.png",        "Onmyoudama-BBullet.png",  "Zirbo-BBullet.png",       "Kuromaku-BBullet.png",
    "Book-BBullet.png",        "Usagi-BBullet.png",       "HUsagi-CBullet.png",      "Tsuchigumo-BBullet.png",
    "OnmyoudamaN-BBullet.png", "Ichimokuren-BBullet.png", "PFairy-BBullet.png",      "ZFairy-BBullet.png",
    "ZFairy-BBulletL.png",     "OnmyoudamaH-BBullet.png", "Book-CBullet.png",        "OnmyoudamaL-BBullet.png",
};

// The size follows from the place in SHOT_PICTURES: entry 4, Book-BBullet.png, is 14 x 38, and
// entry 10, PFairy-BBullet.png, is 20 x 50. Reordering the list changes these sizes, and the hit
// frames of the last test are worked out from the 14 x 38 one. A name not in the list gives 0 x 0.
std::pair<int, int> WrittenSize(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(SHOT_PICTURES)); ++i)
        if (name == SHOT_PICTURES[i]) return {10 + i, 30 + 2 * i};
    return {0, 0};
}

// A game folder with only the shot pictures in it, made once per run.
const std::string& ShotGame() {
    // The static runs the lambda on the first call only, and later calls return the same folder. A
    // picture that can't be encoded or written makes the result an empty string, which SetUp turns
    // into a test failure.
    static const std::string folder = [] {
        const std::string dir = HeadlessGame::TempFolder("field-shots");
        std::filesystem::create_directories(dir + "/Graphic");
        for (const char* name : SHOT_PICTURES) {
            const auto [w, h] = WrittenSize(name);
            RgbaImage image;
            image.width = w;
            image.height = h;
            image.pixels.assign(static_cast<size_t>(w) * h * 4, 200);
            std::vector<uint8_t> bytes;
            if (!EncodePng(image, bytes) || !WriteWholeFile(dir + "/Graphic/" + name, bytes)) return std::string();
        }
        return dir;
    }();
    return folder;
}

std::pair<int, int> SizeOf(int picture) {
    int w = 0, h = 0;
    GetImageSize(picture, &w, &h);
    return {w, h};
}

class FieldShots : public FieldTest {
protected:
    // The base class gets the folder here, so the pictures are written while the first fixture is
    // being constructed, ahead of any SetUp.
    FieldShots() : FieldTest(ShotGame()) {}

    void SetUp() override {
        ASSERT_FALSE(ShotGame().empty());
        // A fatal assertion only leaves the function it stands in, so without this wrapper the
        // test would go on after a failed base SetUp.
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
    }

    // The one enemy of the stage, at (500, 400).
    static FieldEnemy& OnlyEnemy(int kind, Facing facing = FACING_LEFT) {
        // Clearing both lists makes every call a fresh start: the new enemy is at index 0 and has
        // default shot fields. The returned reference points into the vector, so it is good only
        // until the list is next cleared or grown.
        gWorld.fieldEnemies.clear();
        gWorld.hazards.clear();
        FieldEnemy e;
        e.kind = static_cast<int16_t>(kind);
        e.x = 500;
        e.y = 400;
        e.facing = facing;
        gWorld.fieldEnemies.push_back(e);
        gWorld.fieldEnemyCount = 1;
        return gWorld.fieldEnemies.back();
    }
    static void Fire(int kind, int index = 0) {
        // The kind indexes the table without a range check, so it must be from 0 to
        // FIELD_ENEMY_KIND_COUNT - 1. The index given to the spawner is the enemy's place in
        // gWorld.fieldEnemies and is deliberately left unchecked, so that a test can pass a bad
        // one.
        const FieldEnemyShotSpawner spawner = FIELD_ENEMY_SHOT_TABLE[kind];
        ASSERT_NE(spawner, nullptr) << "kind " << kind;
        spawner(index);
    }
};

// An aimed shot: turned `degrees` clockwise on the screen from the line to
// the player, at `speed`.
struct AimedShot {
    // Screen y grows downwards, so adding a positive angle turns the shot clockwise as seen by the
    // player.
    double degrees, speed;
    int damage;
};
// An arc: where it leaves, its velocity.
struct ArcShot {
    // Only the x of the start is kept, since each shot in the table is expected to leave at the
    // enemy's own y.
    double x, vx, vy;
    int damage;
};

TEST_F(FieldShots, OneVolleyOfEachKind) {
    // The player 300 px left of and 400 px above the enemy: 500 px away.
    constexpr double EX = 500, EY = 400, PX = 200, PY = 0;
    // Values no spawner in the table writes, so finding them afterwards shows that the schedule
    // was left alone, while an empty list shows that it was cleared.
    const std::vector<int> SENTINEL = {7, 77};
    struct Case {
        const char* spawner;
        std::vector<int> kinds;
        // The expected shots are in the order the spawner appends them, aimed ones before arcs,
        // because hazards are matched by position.
        std::vector<AimedShot> aimed;
        std::vector<ArcShot> arcs;
        float gravity;
        int shotTimer;
        // The schedule after the cycle's first volley and after a later
        // one, each call finding {7, 77} there.
        std::vector<int> firstFrames, laterFrames;
        // What a volley adds to shotIndex. Kind 1 is the one case with 0, and it also leaves the
        // schedule untouched in both volleys.
        int indexStep;
        const char* picture;
        // The picture when shotIndex is already above 0. It differs from the first one for kind 49
        // only.
        const char* laterPicture;
    };
    // Arcs: flight time t = (200 - start x) / vx, vy = -400 / t - 0.1 t.
    const Case cases[] = {
        {"FieldShotKind1", {1}, {}, {{500, -8, -14.416667, 1}}, 0.2f, 40, SENTINEL, SENTINEL, 0,
         "Pixi-BBullet.png", "Pixi-BBullet.png"},
        {"FieldShotKind3", {3}, {{0, 8, 1}}, {}, 0, 60, {10, 20}, SENTINEL, 1, "Onmyoudama-BBullet.png",
         "Onmyoudama-BBullet.png"},
        {"FieldShotKind6", {6, 11, 16, 21}, {{0, 20, 1}}, {}, 0, 60, {5, 10}, SENTINEL, 1, "Zirbo-BBullet.png",
         "Zirbo-BBullet.png"},
        {"FieldShotKind7", {7, 12}, {{0, 3, 1}}, {}, 0, 40, {}, SENTINEL, 1, "Kuromaku-BBullet.png",
         "Kuromaku-BBullet.png"},
        {"FieldShotKind9", {9, 14, 19, 24, 29}, {{0, 10, 1}}, {}, 0, 70, {8, 16, 24}, SENTINEL, 1,
         "Book-BBullet.png", "Book-BBullet.png"},
        {"FieldShotKind17", {17, 22}, {{15, 10, 1}, {-15, 10, 1}}, {}, 0, 60, {}, {}, 1, "Usagi-BBullet.png",
         "Usagi-BBullet.png"},
        {"FieldShotKind20", {20}, {{-18, 10, 1}, {-9, 10, 1}, {0, 10, 1}, {9, 10, 1}, {18, 10, 1}}, {}, 0, 60, {},
         {}, 1, "HUsagi-CBullet.png", "HUsagi-CBullet.png"},
        {"FieldShotKind25", {25}, {}, {{490, -6, -13.109195, 1}, {490, -4, -12.767241, 1}}, 0.2f, 60, {}, {}, 1,
         "Tsuchigumo-BBullet.png", "Tsuchigumo-BBullet.png"},
        {"FieldShotKind26", {26}, {{0, 8, 1}}, {}, 0, 75, {10, 20, 30, 40}, SENTINEL, 1, "OnmyoudamaN-BBullet.png",
         "OnmyoudamaN-BBullet.png"},
        {"FieldShotKind27", {27, 32, 37}, {{0, 6, 1}}, {}, 0, 50, {10}, SENTINEL, 1, "Ichimokuren-BBullet.png",
         "Ichimokuren-BBullet.png"},
        {"FieldShotKind33", {33, 34, 38, 39}, {{0, 8, 1}, {15, 8, 1}, {-15, 8, 1}}, {}, 0.2f, 40, {}, {}, 1,
         "Pixi-BBullet.png", "Pixi-BBullet.png"},
        {"FieldShotKind40",
         {40, 41, 42, 43, 44, 45, 46, 47, 48, 50, 51, 53, 54, 55, 56, 58, 59, 61, 63, 64},
         {{0, 8, 1}, {9, 8, 2}, {-9, 8, 2}}, {}, 0, 40, {}, {}, 1, "PFairy-BBullet.png", "PFairy-BBullet.png"},
        {"FieldShotKind49", {49}, {{0, 8, 2}}, {}, 0, 70, {30}, SENTINEL, 1, "ZFairy-BBullet.png",
         "ZFairy-BBulletL.png"},
        {"FieldShotKind52", {52, 57}, {{0, 8, 1}, {9, 8, 1}, {-9, 8, 1}}, {}, 0, 60, {10, 20}, SENTINEL, 1,
         "OnmyoudamaH-BBullet.png", "OnmyoudamaH-BBullet.png"},
        {"FieldShotKind60", {60}, {{0, 20, 3}}, {}, 0, 30, {}, SENTINEL, 1, "Book-CBullet.png", "Book-CBullet.png"},
        {"FieldShotKind62", {62}, {{0, 8, 1}, {9, 8, 1}, {-9, 8, 1}}, {}, 0, 75, {10, 20, 30, 40}, SENTINEL, 1,
         "OnmyoudamaL-BBullet.png", "OnmyoudamaL-BBullet.png"},
    };
    // Kinds that never shoot, whose table entries must be null. A new kind has to go either here
    // or into a case above, or the closing loop fails.
    const std::set<int> silent = {0, 2, 4, 5, 8, 10, 13, 15, 18, 23, 28, 30, 31, 35, 36};

    std::set<int> covered;
    // The line to the player is atan2(-400, -300), a 3-4-5 triangle. A straight shot at speed 10,
    // such as kind 9's, therefore flies at vx -6, vy -8.
    const double line = std::atan2(PY - EY, PX - EX);
    gPlayerState.x = PX;
    gPlayerState.y = PY;
    for (const Case& c : cases) {
        for (const int kind : c.kinds) {
            SCOPED_TRACE(std::string(c.spawner) + ", kind " + std::to_string(kind));
            covered.insert(kind);
            const size_t count = c.aimed.size() + c.arcs.size();
            FieldEnemy& e = OnlyEnemy(kind);
            // Numbers no case expects, so a spawner that forgets to write the timer or the shot
            // count fails on the first volley.
            e.shotTimer = 999;
            e.shotsLeft = 99;
            for (int volley = 0; volley < 2; ++volley) {
                SCOPED_TRACE(volley == 0 ? "the cycle's first volley" : "a later volley");
                // A shotIndex of 0 marks the first volley of a cycle and 1 stands for any later
                // one. It is set by hand each time, so the second pass doesn't depend on what the
                // first wrote.
                const int16_t indexBefore = static_cast<int16_t>(volley == 0 ? 0 : 1);
                gWorld.hazards.clear();
                gWorld.fieldEnemies[0].shotIndex = indexBefore;
                gWorld.fieldEnemies[0].shotFrames = SENTINEL;
                ASSERT_NO_FATAL_FAILURE(Fire(kind));
                // The enemy is looked up again after the spawner has run, rather than read through
                // the reference taken before the loop.
                const FieldEnemy& after = gWorld.fieldEnemies[0];
                EXPECT_EQ(after.shotsLeft, static_cast<int>(count));
                EXPECT_EQ(after.shotTimer, c.shotTimer);
                EXPECT_EQ(after.shotFrames, volley == 0 ? c.firstFrames : c.laterFrames);
                EXPECT_EQ(after.shotIndex, indexBefore + c.indexStep);
                EXPECT_EQ(after.x, EX);
                EXPECT_EQ(after.y, EY);

                ASSERT_EQ(gWorld.hazards.size(), count);
                const auto size = WrittenSize(volley == 0 ? c.picture : c.laterPicture);
                for (size_t i = 0; i < count; ++i) {
                    SCOPED_TRACE("shot " + std::to_string(i));
                    const Hazard& h = gWorld.hazards[i];
                    EXPECT_EQ(SizeOf(h.picture), size);
                    EXPECT_EQ(h.ax, 0);
                    EXPECT_EQ(h.ay, c.gravity);
                    EXPECT_EQ(h.y, EY);
                    if (i < c.aimed.size()) {
                        const AimedShot& s = c.aimed[i];
                        const double angle = line + s.degrees * PI / 180;
                        EXPECT_EQ(h.x, EX);
                        EXPECT_NEAR(h.vx, s.speed * std::cos(angle), 1e-4);
                        EXPECT_NEAR(h.vy, s.speed * std::sin(angle), 1e-4);
                        EXPECT_EQ(h.damage, s.damage);
                    } else {
                        // Arcs follow the aimed shots, so the aimed count is taken off to get the
                        // arc's own index. The first arc of kind 25 starts at x 490 with vx -6: t
                        // = -290 / -6 = 48.33, and vy = -8.276 - 4.833 = -13.109.
                        const ArcShot& s = c.arcs[i - c.aimed.size()];
                        EXPECT_EQ(h.x, s.x);
                        EXPECT_EQ(h.vx, s.vx);
                        EXPECT_NEAR(h.vy, s.vy, 1e-4);
                        EXPECT_EQ(h.damage, s.damage);
                    }
                }
            }
        }
    }
    // Walks the whole table, so a kind in neither list is reported by number instead of going
    // untested.
    for (int kind = 0; kind < FIELD_ENEMY_KIND_COUNT; ++kind) {
        EXPECT_NE(covered.count(kind) + silent.count(kind), 0u) << "kind " << kind << " missing from the test";
        if (silent.count(kind)) {
            EXPECT_EQ(FIELD_ENEMY_SHOT_TABLE[kind], nullptr) << "kind " << kind;
        }
    }
}

TEST_F(FieldShots, AimedShotsHeadForThePlayerOrTheEnemysFacingWhenOnIt) {
    struct Case {
        const char* name;
        double dx, dy;   // the player from the enemy
        Facing facing;
        float vx, vy;    // kind 6's single shot, speed 20
    };
    // The offsets are easy to check by hand: (-300, -400) is 500 px long, so speed 20 splits into
    // -12 and -16. The last two rows have no direction at all, and there the facing decides.
    const Case cases[] = {
        {"up and to the left", -300, -400, FACING_LEFT, -12, -16},
        {"down and to the right", 30, 40, FACING_LEFT, 12, 16},
        {"level, to the right", 250, 0, FACING_LEFT, 20, 0},
        {"straight below", 0, 90, FACING_RIGHT, 0, 20},
        {"exactly on the enemy, facing left", 0, 0, FACING_LEFT, -20, 0},
        {"exactly on the enemy, facing right", 0, 0, FACING_RIGHT, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FieldEnemy& e = OnlyEnemy(6, c.facing);
        gPlayerState.x = e.x + c.dx;
        gPlayerState.y = e.y + c.dy;
        ASSERT_NO_FATAL_FAILURE(Fire(6));
        ASSERT_EQ(gWorld.hazards.size(), 1u);
        EXPECT_NEAR(gWorld.hazards[0].vx, c.vx, 1e-5);
        EXPECT_NEAR(gWorld.hazards[0].vy, c.vy, 1e-5);
    }

    // On the enemy, the spread keeps its shape around the facing.
    OnlyEnemy(40, FACING_RIGHT);
    gPlayerState.x = 500;
    gPlayerState.y = 400;
    ASSERT_NO_FATAL_FAILURE(Fire(40));
    ASSERT_EQ(gWorld.hazards.size(), 3u);
    // Shot 0 goes straight along the facing. Shots 1 and 2 are turned by 9 degrees, which is PI /
    // 20, so at speed 8 their vy is about 1.25 and -1.25.
    EXPECT_NEAR(gWorld.hazards[1].vy, 8 * std::sin(PI / 20), 1e-5) << "turned clockwise: downwards";
    EXPECT_NEAR(gWorld.hazards[2].vy, -8 * std::sin(PI / 20), 1e-5);

    // An arc with no flight time (the player right above its start) leaves
    // level at its horizontal speed.
    struct ArcCase {
        int kind;
        double px;
        float vx;
    };
    // Kind 25 starts its arcs 10 px to the side of the enemy, hence 510 rather than 500. The enemy
    // faces left in both cases, yet the expected vx is positive, so the facing doesn't set the
    // direction here.
    const ArcCase arcs[] = {{1, 500, 8}, {25, 510, 6}};
    for (const ArcCase& c : arcs) {
        SCOPED_TRACE("arc of kind " + std::to_string(c.kind));
        OnlyEnemy(c.kind);
        gPlayerState.x = c.px;
        gPlayerState.y = 100;
        ASSERT_NO_FATAL_FAILURE(Fire(c.kind));
        ASSERT_FALSE(gWorld.hazards.empty());
        EXPECT_EQ(gWorld.hazards[0].vx, c.vx);
        EXPECT_EQ(gWorld.hazards[0].vy, 0);
        // Dividing the height by a flight time of zero would give an infinity or a NaN. This looks
        // at every shot, including the second arc of kind 25, whose exact velocity isn't checked
        // here.
        for (const Hazard& h : gWorld.hazards) {
            EXPECT_TRUE(std::isfinite(h.vx) && std::isfinite(h.vy));
        }
    }
}

TEST_F(FieldShots, AMissingEnemyFiresNothing) {
    OnlyEnemy(40);
    // With a single enemy only index 0 exists, so these are below the range, just past its end and
    // far past it.
    for (const int index : {-1, 1, 127}) {
        ASSERT_NO_FATAL_FAILURE(Fire(40, index));
        EXPECT_TRUE(gWorld.hazards.empty()) << "index " << index;
    }
    // A volley of kind 40 would have raised this to 1, so the real enemy must not have been used
    // in place of the missing one.
    EXPECT_EQ(gWorld.fieldEnemies[0].shotIndex, 0);
}

TEST_F(FieldShots, VolleysShareOnePicturePerFileAndReloadItOnceReleased) {
    OnlyEnemy(40);
    gPlayerState.x = 200;
    gPlayerState.y = 400;
    ASSERT_NO_FATAL_FAILURE(Fire(40));
    // Counted after the first volley, so the one picture it loads is already part of the baseline.
    const int handles = CountLiveHandles();
    for (int volley = 0; volley < 30; ++volley) ASSERT_NO_FATAL_FAILURE(Fire(40));
    EXPECT_EQ(CountLiveHandles(), handles) << "no picture loaded per shot";

    // A bank reload releases every picture; the next volley loads its own.
    ReleaseAllImages();
    // The old shots still hold handles of released pictures, and removing them also makes the new
    // volley's first shot hazard 0.
    gWorld.hazards.clear();
    ASSERT_NO_FATAL_FAILURE(Fire(40));
    ASSERT_EQ(gWorld.hazards.size(), 3u);
    EXPECT_EQ(SizeOf(gWorld.hazards[0].picture), WrittenSize("PFairy-BBullet.png"));
}

// A one-screen stage with a floor; the player stands at x 300 and a flying
// book (kind 9, a shooter) hovers 200 px to his right at his height,
// looking his way.
class FieldShotsOnTheField : public FieldShots {
protected:
    static constexpr int FLOOR = 400, PLAYER_HEIGHT = 90;
    // Positions are picture centres: 400 - 45 = 355 puts the player's feet on the floor.
    static constexpr double STAND_Y = FLOOR - PLAYER_HEIGHT / 2;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldShots::SetUp());
        gConfig = DefaultConfig();
        gView = FieldView();
        // Battles are only counted and reported as won, so no real one runs. The lambda holds this
        // fixture's address, which is why TearDown has to take it out again.
        SetFieldBattleStandIn([this](int, EncounterType) {
            ++battles_;
            return static_cast<int>(BATTLE_WON);
        });
        GameWorld& w = gWorld;
        w.gravity = 1.5f;
        MakeBlankStage(SCREEN_WIDTH, SCREEN_HEIGHT);
        SolidFloor(FLOOR);
        w.playerMargin = 16;
        w.respawnX = 300;
        w.respawnY = static_cast<int16_t>(STAND_Y);
        // The frames go in after gView has been reset above, since the reset would throw them
        // away.
        gView.playerFrames[PLAYER_FRAMES_STANDING] = {CreateBlankImage(30, PLAYER_HEIGHT)};
        gView.enemyFrames[9 * ENEMY_LISTS_EACH] = {CreateBlankImage(40, 40)};
        PlayerState& p = gPlayerState;
        p.x = 300;
        p.y = STAND_Y;
        p.hp = p.maxHp = 10;
        p.currentPartner = PARTNER_OMRA;

        FieldEnemy e;
        e.kind = 9;
        e.behaviour = SHOOTER;
        e.x = 500;
        e.y = STAND_Y;
        // With no speed the book keeps its 200 px distance, which the expected hit frames rely on.
        e.vx = e.savedVx = e.speed = 0;
        e.ignoresLedges = 1;
        e.facing = FACING_LEFT;
        // The player is 200 px away at the same height, well within 300 by 50.
        e.sightHalfWidth = 300;
        e.sightHalfHeight = 50;
        w.fieldEnemies = {e};
        w.fieldEnemyCount = 1;
    }
    void TearDown() override {
        SetFieldBattleStandIn(nullptr);
        gView = FieldView();
        FieldShots::TearDown();
    }

    int battles_ = 0;
};

TEST_F(FieldShotsOnTheField, AShooterNoticesThePlayerAndItsVolleysHitHim) {
    // Seen in frame 1, the first volley in frame 20 and the scheduled ones
    // 7, 15 and 23 frames later.  A shot leaves 200 px off at 10 px a
    // frame; the book's 14 x 38 picture reaches 14 + 10 - 3 = 21 px, so the
    // check after 18 moves (20 px off) is the first that touches.
    std::vector<int> hitFrames;
    int hp = gPlayerState.hp;
    for (int frame = 1; frame <= 80; ++frame) {
        UpdateFieldFrame();
        // Comparing hp after each frame gives the exact frame of a hit, and two hits landing in
        // one frame would show as a loss of 2.
        if (gPlayerState.hp != hp) {
            EXPECT_EQ(hp - gPlayerState.hp, 1) << "frame " << frame;
            hitFrames.push_back(frame);
            hp = gPlayerState.hp;
        }
        if (frame == 20) {
            EXPECT_EQ(gWorld.hazards.size(), 1u) << "the first volley flies";
        }
    }
    // Volleys leave in frames 20, 27, 35 and 43, and each hits 18 frames later. Kind 9 sets its
    // shot timer to 70, more than the 60 frames that remain after frame 20, so a single cycle of
    // four hits is expected.
    EXPECT_EQ(hitFrames, (std::vector<int>{38, 45, 53, 61}));
    EXPECT_EQ(gPlayerState.hp, 6);
    EXPECT_TRUE(gWorld.hazards.empty()) << "every shot ended on the player";
    EXPECT_EQ(gWorld.facing, FACING_RIGHT) << "turned to the shots, which came from the right";
    // Being hit by a shot costs hp on the field but must not start a battle.
    EXPECT_EQ(battles_, 0);
}

}  // namespace

// The field's draw layers and the camera step, drawn into the headless
// back buffer from pictures made in the test (flat colours and halves or
// quarters of colours, so a pixel tells which picture, which frame and
// which way round was drawn), and one whole field of the generated game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "field/field_battle.h"
#include "field/field_constants.h"
#include "field/field_draw.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "harness/harness.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// Each drawing test fills the global view's frame lists with pictures in known colours, sets up
// the global world and player, clears the draw target, calls a draw routine and reads back pixels
// at chosen points. The scene object owns the headless platform and empties those globals before
// and after a test, so nothing carries over to the next. The draw routines also advance animation
// clocks, turn timers and the hurt timer, so one call stands for one frame and the number and
// order of calls matter. The camera test needs no platform and clears the globals itself.
constexpr uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, WHITE = 0xFFFFFF, BLACK = 0x000000;
constexpr uint32_t YELLOW = 0xFFFF00, CYAN = 0x00FFFF, MAGENTA = 0xFF00FF;

// A picture painted pixel by pixel (0xRRGGBB, opaque).
int Painted(int width, int height, const std::function<uint32_t(int, int)>& colour) {
    // The pixel image is only a workspace: it is painted, turned into a drawable picture and
    // released, and the caller gets the picture's handle. The platform must be running before this
    // is called, so tests build their scene first.
    const int pixels = CreatePixelImage(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            // The shift binds tighter than the mask, so each channel is moved down and then cut to
            // one byte: 0xFFFF00 gives 255, 255, 0.
            WritePixel(pixels, x, y, c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF, 255);
        }
    const int picture = CreateImageFromPixelImage(pixels);
    ReleasePixelImage(pixels);
    return picture;
}
int Flat(int width, int height, uint32_t colour) {
    return Painted(width, height, [colour](int, int) { return colour; });
}
// Left half red, right half blue: shows which way round it was drawn.
int Halves(int width, int height) {
    // The split is at the integer half: 40 wide gives red for x 0 to 19 and blue for 20 to 39.
    // Drawn centred, a pixel 10 to the left of the centre is red unless the picture is mirrored.
    return Painted(width, height, [width](int x, int) { return x < width / 2 ? RED : BLUE; });
}
// Quarters: top left red, top right green, bottom left blue, bottom right white.
int Quarters(int size) {
    // With four different corners, the colour that ends up at the top left tells the rotation:
    // white there means a half turn, green a quarter turn anticlockwise, blue a quarter turn
    // clockwise.
    return Painted(size, size, [size](int x, int y) {
        const bool left = x < size / 2, top = y < size / 2;
        return top ? (left ? RED : GREEN) : (left ? BLUE : WHITE);
    });
}

// A fresh world, player and view over a headless platform.
class Scene {
public:
    // The platform member is constructed before this body runs and destroyed after the
    // destructor's body, so both resets happen while the platform is alive.
    explicit Scene(const std::string& folder) : game_(folder) { Reset(); }
    ~Scene() { Reset(); }
    bool Started() const { return game_.Started(); }
    // Reduced by Rgb so that a screen pixel can be compared directly with the 0xRRGGBB constants.
    uint32_t At(int x, int y) const { return Rgb(game_.Pixel(x, y)); }
    HeadlessGame& Game() { return game_; }

private:
    static void Reset() {
        // These three are globals shared by the whole test program. A picture handle or timer left
        // in them would belong to a platform that is gone by the next test.
        gWorld = GameWorld();
        gPlayerState = PlayerState();
        gView = FieldView();
    }
    HeadlessGame game_;
};

// Writes a one-colour opaque PNG into the Graphic folder below the given game folder, so that code
// which loads a picture by file name finds one there. The folder must be the one the scene was
// started with.
std::string WriteGraphic(const std::string& folder, const std::string& name, int width, int height,
                         uint32_t colour) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    // Pixels are stored as red, green, blue, alpha bytes. The narrowing casts keep only the low
    // byte, so the shifts need no mask.
    for (int i = 0; i < width * height; ++i)
        image.pixels.insert(image.pixels.end(), {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                                 static_cast<uint8_t>(colour), 255});
    const std::string path = folder + "/Graphic/" + name;
    std::filesystem::create_directories(folder + "/Graphic");
    std::vector<uint8_t> bytes;
    EncodePng(image, bytes);
    WriteWholeFile(path, bytes);
    return path;
}

// The back buffer around a timer switch at (320, 240) and its label.
std::vector<uint32_t> SwitchBox() {
    // Copies a box of 120 by 80 pixels row by row into a vector of its own. Two such copies can be
    // compared whole, even after the back buffer has been drawn over.
    std::vector<uint32_t> pixels;
    ReadBackBuffer(pixels);
    std::vector<uint32_t> box;
    for (int y = 200; y < 280; ++y)
        for (int x = 260; x < 380; ++x) box.push_back(pixels[static_cast<size_t>(y * SCREEN_WIDTH + x)]);
    return box;
}

}  // namespace

// The view is 640 by 480, so a centred camera is the player's position less 320 and 240: 1000, 500
// gives 680, 260. The far limits are the stage size less the view size: 2000 - 640 = 1360 and 1000
// - 480 = 520. On a stage smaller than the view the same limit turns negative, 500 - 640 = -140,
// and it wins over the limit at 0.
TEST(FieldDraw, TheCameraFollowsThePlayerAndStaysOnTheStage) {
    struct Case {
        const char* what;
        int stageW, stageH;
        double px, py;
        int camX, camY;
        int expectX, expectY;
    } cases[] = {
        {"centres on the player", 2000, 1000, 1000, 500, 0, 0, 680, 260},
        {"comes back to the left and top edges", 2000, 1000, 100, 100, 500, 300, 0, 0},
        {"stops at the right and bottom edges", 2000, 1000, 1990, 990, 1000, 400, 1360, 520},
        {"stays at the right edge it reached", 2000, 1000, 1900, 240, 1360, 0, 1360, 0},
        {"a stage narrower than the view sits right", 500, 480, 250, 240, 0, 0, -140, 0},
        {"a stage lower than the view sits at the bottom", 1000, 400, 100, 200, 0, 0, 0, -80},
    };
    for (const Case& c : cases) {
        gWorld = GameWorld();
        gPlayerState = PlayerState();
        gWorld.stageWidth = c.stageW;
        gWorld.stageHeight = c.stageH;
        // The camera starts from a given place, not always from 0, because a clamp has to work
        // from both sides: one case starts at 500, 300 and must come all the way back to 0, 0.
        gWorld.cameraX = c.camX;
        gWorld.cameraY = c.camY;
        gPlayerState.x = c.px;
        gPlayerState.y = c.py;
        FollowCamera();
        EXPECT_EQ(gWorld.cameraX, c.expectX) << c.what;
        EXPECT_EQ(gWorld.cameraY, c.expectY) << c.what;
    }
    // No scene is used here, so the last case's stage and camera are cleared by hand for the tests
    // that follow.
    gWorld = GameWorld();
    gPlayerState = PlayerState();
}

// The clock moves on before the frame is chosen, so the first picture shows for seven calls and
// the eighth already shows the second. The loop makes 156 calls, 153 of them standing, which is
// enough to wrap: standing call 136 is 136 / 8 = 17, back to picture 0.
TEST(FieldDraw, AStandingPlayerCyclesSeventeenFramesAtOneEveryEightCalls) {
    Scene scene(HeadlessGame::TempFolder("draw-standing"));
    ASSERT_TRUE(scene.Started());
    // Seventeen flat frames, each its own colour; three walking frames.
    std::vector<uint32_t> colours;
    for (int i = 0; i < 17; ++i) {
        // The red channel runs from 10 to 250 and the green from 200 down to 40, so all stay
        // within a byte and no two frames share a colour.
        colours.push_back(static_cast<uint32_t>((i * 15 + 10) << 16 | (200 - i * 10) << 8 | 77));
        gView.playerFrames[PLAYER_FRAMES_STANDING].push_back(Flat(8, 8, colours.back()));
    }
    const uint32_t walking[] = {YELLOW, CYAN, MAGENTA};
    for (uint32_t c : walking) gView.playerPoses[PLAYER_POSE_WALK].push_back(Flat(8, 8, c));
    gPlayerState.x = 300;
    gPlayerState.y = 200;
    // The sprite stands one pixel low (the bob) at (300, 201).
    int standingCalls = 0;
    for (int call = 1; call <= 8 * 17 + 20; ++call) {
        ClearDrawTarget();
        // Calls 40 to 42 pass walk counts 3, 4 and 5, which pick walking pictures 0, 1 and 2. From
        // then on the standing count lags three behind the call number: call 48 is standing call
        // 45 and must still show picture 5, not 6.
        if (call >= 40 && call < 43) {
            // Walking does not move the standing clock on.
            const int walk = call - 37;
            gView.DrawPlayer(FACING_RIGHT, 0, 0, walk, 0);
            EXPECT_EQ(scene.At(300, 201), walking[walk % 3]) << "walk " << walk;
            continue;
        }
        ++standingCalls;
        gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
        ASSERT_EQ(scene.At(300, 201), colours[static_cast<size_t>(standingCalls / 8 % 17)]) << "call " << call;
    }
}

// A turn lasts ten frames. At 1 the old side is still shown at nearly full width, at 5 the sprite
// has no width and the background shows at both points, and at 10 the new side is complete.
TEST(FieldDraw, ATurnNarrowsTheSpriteToNothingAndWidensItMirrored) {
    Scene scene(HeadlessGame::TempFolder("draw-turn"));
    ASSERT_TRUE(scene.Started());
    // One standing picture is enough: the standing clock moves on during the eight cases, but it
    // can only come back to this same picture.
    gView.playerFrames[PLAYER_FRAMES_STANDING].push_back(Halves(40, 20));
    gPlayerState.x = 300;
    gPlayerState.y = 200;
    // Facing left is the mirrored side.  A turn starts with the facing
    // already changed.
    constexpr Facing R = FACING_RIGHT, L = FACING_LEFT;
    struct Case {
        Facing facing;
        int16_t turnTimer;
        uint32_t left, right;   // at 10 px either side of the centre
    } cases[] = {
        {R, 0, RED, BLUE},   {L, 0, BLUE, RED},                        // standing
        {L, 1, RED, BLUE},   {L, 5, BLACK, BLACK}, {L, 10, BLUE, RED},  // turning to the left
        {R, 1, BLUE, RED},   {R, 5, BLACK, BLACK}, {R, 10, RED, BLUE},  // turning to the right
    };
    for (const Case& c : cases) {
        ClearDrawTarget();
        gView.DrawPlayer(c.facing, 0, 0, 0, c.turnTimer);
        EXPECT_EQ(scene.At(290, 201), c.left) << "facing " << int(c.facing) << " timer " << c.turnTimer;
        EXPECT_EQ(scene.At(310, 201), c.right) << "facing " << int(c.facing) << " timer " << c.turnTimer;
    }
}

// Enemy pictures are painted the other way round from the player's: red on the left means facing
// left here, and facing right for the player. Code shared between the two has to keep that
// difference.
TEST(FieldDraw, AnEnemyPictureFacesLeftAndIsMirroredFacingRight) {
    Scene scene(HeadlessGame::TempFolder("draw-enemy-facing"));
    ASSERT_TRUE(scene.Started());
    gView.enemyFrames[0] = {Halves(40, 20)};
    // The draw moves a running turn on by one before it draws, so timer 1
    // shows the turn's second frame and timer 9 its last.
    constexpr Facing R = FACING_RIGHT, L = FACING_LEFT;
    struct Case {
        Facing facing;
        int16_t turnTimer;
        uint32_t left, right;   // at 10 px either side of the centre
    } cases[] = {
        {L, 0, RED, BLUE}, {R, 0, BLUE, RED},    // standing: as painted, mirrored
        {R, 1, RED, BLUE}, {R, 9, BLUE, RED},    // turning to the right
        {L, 1, BLUE, RED}, {L, 9, RED, BLUE},    // turning to the left
    };
    for (const Case& c : cases) {
        // Kind and state keep their defaults, and with those the draw takes its picture from list
        // 0, the one filled above.
        FieldEnemy e;
        e.x = 300;
        e.y = 200;
        e.facing = c.facing;
        e.turnTimer = c.turnTimer;
        // The draw changes the turn timer of the stored enemy, so each case puts in a fresh one.
        // The count is held apart from the vector and has to be set along with it.
        gWorld.fieldEnemies = {e};
        gWorld.fieldEnemyCount = 1;
        ClearDrawTarget();
        gView.DrawFieldEnemies();
        EXPECT_EQ(scene.At(290, 200), c.left) << "facing " << int(c.facing) << " timer " << c.turnTimer;
        EXPECT_EQ(scene.At(310, 200), c.right) << "facing " << int(c.facing) << " timer " << c.turnTimer;
    }
}

// The timer is read, drawn from and then advanced in one call. Call 1 draws white and leaves 2;
// call 30 still draws the damage picture but puts the timer back to 0, and the bubble, which
// depends on the new value, is already gone. Call 31 is an ordinary standing frame.
TEST(FieldDraw, TheDamageBubbleFlashesWhiteThenShowsTheDamagePictureForThirtyFrames) {
    Scene scene(HeadlessGame::TempFolder("draw-hurt"));
    ASSERT_TRUE(scene.Started());
    gView.playerFrames[PLAYER_FRAMES_STANDING].push_back(Flat(16, 16, GREEN));
    gView.playerFrames[PLAYER_FRAMES_WHITE].push_back(Flat(16, 16, WHITE));
    gView.playerFrames[PLAYER_FRAMES_DAMAGE].push_back(Flat(16, 16, RED));
    gView.numberBubble = Flat(20, 20, CYAN);
    gPlayerState.x = 300;
    gPlayerState.y = 200;
    gView.hurtTimer = 1;
    gView.hurtAmount = 3;
    for (int call = 1; call <= 31; ++call) {
        ClearDrawTarget();
        gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
        const uint32_t sprite = call == 1 ? WHITE : call <= 30 ? RED : GREEN;
        EXPECT_EQ(scene.At(300, 201), sprite) << "call " << call;
        EXPECT_EQ(gView.hurtTimer, call < 30 ? call + 1 : 0) << "call " << call;
        // The bubble's top left is at (x - 68, y - 92) while the timer runs.
        EXPECT_EQ(scene.At(300 - 66, 200 - 90), call < 30 ? CYAN : BLACK) << "call " << call;
    }
}

// The 40 px picture reaches 10 px from its centre at half size and 20 px at full size. A point 5
// px out therefore shows the corner in both cases, while the point 15 px out is black unless the
// object is drawn at full size.
TEST(FieldDraw, ObjectsAreDrawnAtTheirTypesAngleAndScale) {
    Scene scene(HeadlessGame::TempFolder("draw-objects"));
    ASSERT_TRUE(scene.Started());
    const int picture = Quarters(40);
    // Outdoors one routine draws all the types tried here; in an interior the work is split by a
    // flag. With 1 only type 9 of those tried appears, with 0 the others do and type 9 does not.
    // The rules differ too: type 16 is full size outdoors but half size inside, and type 28 needs
    // the torch lit only outdoors.
    enum Mode { OUTDOORS, INTERIOR_DOORS, INTERIOR_REST };
    struct Case {
        Mode mode;
        int type, param;
        uint8_t torch;
        uint32_t topLeft;   // 5 px up and left of the centre: which corner shows there
        uint32_t far;       // 15 px up and left: drawn at full size
    } cases[] = {
        {OUTDOORS, 8, 0, 0, RED, BLACK},     {OUTDOORS, 8, 1, 0, WHITE, BLACK},
        {OUTDOORS, 8, 2, 0, GREEN, BLACK},   {OUTDOORS, 8, 3, 0, BLUE, BLACK},
        {OUTDOORS, 8, 4, 0, BLACK, BLACK},   {OUTDOORS, 20, 0, 0, RED, BLACK},
        {OUTDOORS, 20, 1, 0, BLUE, BLACK},   {OUTDOORS, 20, 2, 0, BLACK, BLACK},
        {OUTDOORS, 24, 1, 0, BLUE, BLACK},   {OUTDOORS, 24, 2, 0, BLACK, BLACK},
        {OUTDOORS, 29, 0, 0, RED, BLACK},    {OUTDOORS, 29, 1, 0, BLUE, BLACK},
        {OUTDOORS, 28, 0, 0, BLACK, BLACK},  {OUTDOORS, 28, 0, 1, RED, BLACK},
        {OUTDOORS, 9, 0, 0, RED, RED},       {OUTDOORS, 16, 0, 0, RED, RED},
        {OUTDOORS, 5, 3, 0, RED, BLACK},
        {INTERIOR_DOORS, 9, 0, 0, RED, RED}, {INTERIOR_DOORS, 8, 1, 0, BLACK, BLACK},
        {INTERIOR_DOORS, 5, 0, 0, BLACK, BLACK},
        {INTERIOR_REST, 9, 0, 0, BLACK, BLACK}, {INTERIOR_REST, 8, 1, 0, WHITE, BLACK},
        {INTERIOR_REST, 8, 4, 0, BLACK, BLACK}, {INTERIOR_REST, 20, 1, 0, RED, BLACK},
        {INTERIOR_REST, 28, 0, 0, RED, BLACK},  {INTERIOR_REST, 16, 0, 0, RED, BLACK},
    };
    for (const Case& c : cases) {
        StageObject o;
        o.type = static_cast<StageObjectType>(c.type);
        o.param = c.param;
        o.x = 200;
        o.y = 200;
        o.pictures = {picture};
        gWorld.stageObjects = {o};
        gWorld.torchLit = c.torch;
        ClearDrawTarget();
        if (c.mode == OUTDOORS)
            gView.DrawStageObjects();
        else
            gView.DrawDoorsAndPipes(c.mode == INTERIOR_DOORS ? 1 : 0);
        const std::string what = "mode " + std::to_string(c.mode) + " type " + std::to_string(c.type) + " param " +
                                 std::to_string(c.param) + " torch " + std::to_string(c.torch);
        EXPECT_EQ(scene.At(195, 195), c.topLeft) << what;
        EXPECT_EQ(scene.At(185, 185), c.far) << what;
    }
}

// The object's timer doubles as its picture clock and wraps at three calls per picture. Two
// pictures make a cycle of 6, so ten calls leave it at 10 % 6 = 4 and the last call shows blue.
TEST(FieldDraw, AnObjectShowsEachPictureForThreeCallsAndTimerSwitchesKeepTheirTime) {
    Scene scene(HeadlessGame::TempFolder("draw-object-timer"));
    ASSERT_TRUE(scene.Started());
    StageObject animated;
    animated.type = OBJECT_SLEEVE_BAR;
    animated.x = animated.y = 100;
    animated.pictures = {Flat(20, 20, RED), Flat(20, 20, BLUE)};
    // With an empty list the cycle would be 0 long, so the clock has to stay at 0 and not be taken
    // modulo that length.
    StageObject bare;                  // no pictures at all
    bare.type = OBJECT_INVISIBLE_BLOCK;
    // For this type the same timer field holds the switch's running time. If the picture clock
    // touched it, drawing alone would shorten or restart the countdown.
    StageObject timerSwitch;
    timerSwitch.type = OBJECT_TIMER_SWITCH;
    timerSwitch.param = 10;
    timerSwitch.timer = 42;            // running; only the object step counts it
    gWorld.stageObjects = {animated, bare, timerSwitch};
    const uint32_t expected[] = {RED, RED, RED, BLUE, BLUE, BLUE, RED, RED, RED, BLUE};
    for (int call = 0; call < 10; ++call) {
        ClearDrawTarget();
        // Inside houses the objects are visited by the other routine; the
        // picture clock is the same.
        if (call % 2) gView.DrawStageObjects(); else gView.DrawDoorsAndPipes(0);
        EXPECT_EQ(scene.At(100, 100), expected[call]) << "call " << call;
    }
    EXPECT_EQ(gWorld.stageObjects[0].timer, 10 % 6);
    EXPECT_EQ(gWorld.stageObjects[1].timer, 0);
    EXPECT_EQ(gWorld.stageObjects[2].timer, 42);
}

// The timer counts steps up, 60 to the second, and the label is the full time less the whole
// seconds passed: 10 - 61 / 60 = 9 and 10 - 540 / 60 = 1. At 600 nothing is left and the switch
// resets.
TEST(FieldDraw, ATimerSwitchCountsItsSecondsDownAndShowsItsFullTimeAgainWhenItRunsOut) {
    const std::string folder = HeadlessGame::TempFolder("draw-timer-switch");
    Scene scene(folder);
    ASSERT_TRUE(scene.Started());
    // The idle picture is loaded from this file at the moment the switch runs out, so it has to
    // exist before that draw. Green sets it apart from the red running picture.
    WriteGraphic(folder, "Timer-Green.png", 30, 30, GREEN);
    gView.hudFonts[0] = CreateFontHandle("HGP創英角ﾎﾟｯﾌﾟ体", 28, 3, 3);
    ASSERT_GT(gView.hudFonts[0], 0);

    // What a switch at (320, 240) with this picture and label looks like.
    auto look = [](int picture, const char* label) {
        // The expected image is built with the same platform calls and the same font as the real
        // one, so the label can be checked pixel for pixel without knowing its glyphs. The text is
        // centred by taking half its measured width from 320.
        ClearDrawTarget();
        if (picture > 0) DrawImageRotated(320, 240, 0.5, 0.0, picture, 1, 0);
        DrawTextWithFont(320 - MeasureTextWithFont(label, gView.hudFonts[0]) / 2, 225, label, WHITE, gView.hudFonts[0]);
        return SwitchBox();
    };
    auto drawn = [] {
        ClearDrawTarget();
        gView.DrawStageObjects();
        return SwitchBox();
    };

    const int running = Flat(30, 30, RED);
    StageObject sw;
    sw.type = OBJECT_TIMER_SWITCH;
    sw.param = 10;
    sw.x = 320;
    sw.y = 240;
    sw.pictures = {running};
    struct Step {
        int timer;
        const char* label;
    } steps[] = {{0, "10"}, {1, "10"}, {60, "9"}, {61, "9"}, {540, "1"}};
    for (const Step& s : steps) {
        sw.timer = s.timer;
        gWorld.stageObjects = {sw};
        // Both sides draw into the one back buffer, but each clears it first and returns a copy,
        // so it does not matter which is evaluated first. Comparing inside EXPECT_TRUE keeps a
        // failure from printing the pixels.
        EXPECT_TRUE(drawn() == look(running, s.label)) << "timer " << s.timer << " should show " << s.label;
        EXPECT_EQ(gWorld.stageObjects[0].timer, s.timer);
    }

    // Ten seconds up: back to the idle picture and the full time, in the
    // same frame, and the running picture is let go.
    sw.timer = 600;
    gWorld.stageObjects = {sw};
    // Copied before the checks below, because look() draws over the back buffer.
    const std::vector<uint32_t> ranOut = drawn();
    const StageObject& after = gWorld.stageObjects[0];
    EXPECT_EQ(after.timer, 0);
    // An assertion and not an expectation, since the lines below index the first picture.
    ASSERT_EQ(after.pictures.size(), 1u);
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(after.pictures[0], &w, &h), 0);
    EXPECT_EQ(w, 30);
    // The old handle must fail its size query. A switch that kept it would leak one picture each
    // time it ran out.
    EXPECT_EQ(GetImageSize(running, &w, &h), -1) << "the running picture is released";
    EXPECT_TRUE(ranOut == look(after.pictures[0], "10"));
}

// The picture is call / divisor % 2, with a divisor that depends on the kind: kind 49 shows its
// second picture for calls 16 to 31 only. In state 3 a frame counter of 0 holds the first picture,
// while a counter of 1 lets it run at the kind's usual pace.
TEST(FieldDraw, EnemiesAnimateAtTheirKindsPaceWithTheirBalloons) {
    Scene scene(HeadlessGame::TempFolder("draw-enemies"));
    ASSERT_TRUE(scene.Started());
    const int red = Flat(16, 16, RED), blue = Flat(16, 16, BLUE), green = Flat(16, 16, GREEN);
    gView.exclaimMark = Flat(8, 8, YELLOW);
    gView.questionMark = Flat(8, 8, CYAN);
    struct Case {
        int16_t kind, state, frameCounter;
        int divisor;   // 0: always the first picture
        int8_t balloon;
        uint8_t noticed;
    } cases[] = {
        {0, 1, 0, 4, 1, 1}, {10, 1, 0, 8, 1, 0}, {28, 1, 0, 10, 0, 0}, {49, 1, 0, 16, 0, 0},
        {0, 3, 0, 0, 0, 0}, {0, 3, 1, 4, 0, 0},
    };
    for (int kind : {0, 10, 28, 49}) gView.enemyFrames[kind * ENEMY_LISTS_EACH] = {red, blue};
    // Green as the first picture of this list shows that state 3 reads it and not the moving list,
    // which begins with red.
    gView.enemyFrames[ENEMY_FRAMES_BSHOT] = {green, blue};   // kind 0, stopped to attack
    gWorld.fieldEnemies.clear();
    for (size_t i = 0; i < std::size(cases); ++i) {
        FieldEnemy e;
        e.kind = cases[i].kind;
        e.state = cases[i].state;
        e.frameCounter = cases[i].frameCounter;
        e.balloonTimer = cases[i].balloon;
        e.noticed = cases[i].noticed;
        // The enemies stand 80 px apart, from x 60 to 460, so their 16 px pictures and their
        // balloons cannot cover each other's sample points.
        e.x = 60 + 80 * static_cast<double>(i);
        e.y = 300;
        gWorld.fieldEnemies.push_back(e);
    }
    FieldEnemy turning;   // a turn runs 10 frames whatever it shows
    turning.kind = 0;
    turning.turnTimer = 1;
    turning.x = 600;
    turning.y = 100;
    gWorld.fieldEnemies.push_back(turning);
    gWorld.fieldEnemyCount = static_cast<uint8_t>(gWorld.fieldEnemies.size());

    for (int call = 1; call <= 40; ++call) {
        ClearDrawTarget();
        gView.DrawFieldEnemies();
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            const int x = 60 + 80 * static_cast<int>(i);
            const uint32_t first = c.state == 3 ? GREEN : RED;
            const uint32_t expected = c.divisor == 0 ? first : (call / c.divisor % 2 == 0 ? first : BLUE);
            EXPECT_EQ(scene.At(x, 300), expected) << "enemy " << i << " call " << call;
            const uint32_t balloon = c.balloon > 0 ? (c.noticed ? YELLOW : CYAN) : BLACK;
            // The balloon is centred 28 px up: half the enemy's 16 px height plus 20. A balloon
            // timer of 1 still shows after 40 calls, so drawing must not count it down.
            EXPECT_EQ(scene.At(x, 300 - 8 - 20), balloon) << "enemy " << i;
        }
        // The draw advances the turn: it starts at 1, reads 2 after the first call and 10 after
        // the ninth, and the tenth call ends it at 0.
        EXPECT_EQ(gWorld.fieldEnemies.back().turnTimer, call < 10 ? call + 1 : 0) << "call " << call;
    }
}

// Shots are drawn by the same routine as the enemies, so an early return when no enemy is left
// would hide them.
TEST(FieldDraw, ShotsStillFlyWhenEveryEnemyIsBeaten) {
    Scene scene(HeadlessGame::TempFolder("draw-hazards"));
    ASSERT_TRUE(scene.Started());
    FieldEnemy beaten;
    beaten.state = 0;
    beaten.x = 100;
    beaten.y = 100;
    // The beaten enemies are given a picture on purpose; otherwise the black pixel at 100, 100
    // would prove nothing.
    gView.enemyFrames[0] = {Flat(16, 16, GREEN)};
    gWorld.fieldEnemies = {beaten, beaten};
    gWorld.fieldEnemyCount = 2;
    // Mirrored while flying right (or standing still); upright at 0 / 0.
    struct Case {
        float vx, vy;
        uint32_t left, right;
    } cases[] = {{-3, 0, RED, BLUE}, {3, 0, BLUE, RED}, {0, 0, BLUE, RED}, {-2, 0.0001f, RED, BLUE}};
    const int shot = Halves(20, 10);
    // The last case adds a tiny vertical speed to a shot flying left: it must stay as painted and
    // not be flipped or turned over by its angle.
    for (const Case& c : cases) {
        Hazard h;
        h.x = 300;
        h.y = 200;
        h.vx = c.vx;
        h.vy = c.vy;
        h.picture = shot;
        gWorld.hazards = {h};
        ClearDrawTarget();
        gView.DrawFieldEnemies();
        EXPECT_EQ(scene.At(100, 100), BLACK) << "a beaten enemy is not drawn";
        EXPECT_EQ(scene.At(295, 200), c.left) << "vx " << c.vx << " vy " << c.vy;
        EXPECT_EQ(scene.At(305, 200), c.right) << "vx " << c.vx << " vy " << c.vy;
    }
}

// Holds a mended fault: an index outside a picture list would end the
// program; it draws nothing.
TEST(FieldDraw, EmptyFrameListsAndIndicesOutsideTheListsDrawNothing) {
    Scene scene(HeadlessGame::TempFolder("draw-empty"));
    ASSERT_TRUE(scene.Started());
    GameWorld& w = gWorld;
    // None of these objects has a picture, so each type's own drawing path meets an empty list.
    for (int type : {0, 6, 8, 20, 31, 33, 34}) {
        StageObject o;
        o.type = static_cast<StageObjectType>(type);
        o.param = type == 33 ? 0 : 1;
        o.timer = type == 33 ? 5 : 0;   // a switch of no time at all, running
        o.x = o.y = 200;
        w.stageObjects.push_back(o);
    }
    // Five kinds in four states give 20 enemies. Kind and state both go into the list index, so a
    // negative value such as -3 would reach before the first list if it were not checked.
    for (int16_t kind : {0, 25, 99, 150, -3}) {
        for (int16_t state : {1, 3, 13, -1}) {
            FieldEnemy e;
            e.kind = kind;
            e.state = state;
            e.frameCounter = 5;
            e.balloonTimer = 3;
            w.fieldEnemies.push_back(e);
        }
    }
    w.fieldEnemyCount = 100;   // more than there are
    w.npcs.resize(3);
    gView.npcFrames.resize(1);  // fewer lists than villagers, and that one empty
    w.lyingItems.resize(2);
    w.lyingItems[1].kind = LYING_PEACH_COIN;
    gPlayerState.currentPartner = 7;
    gView.hurtTimer = 5;

    // Repeated so that routines which move a clock on meet the empty lists with more than a
    // starting value.
    for (int frame = 0; frame < 3; ++frame) {
        ClearDrawTarget();
        gView.DrawFieldBackground();
        gView.DrawStageObjects();
        gView.DrawDoorsAndPipes(0);
        gView.DrawDoorsAndPipes(1);
        gView.DrawNpcs();
        gView.DrawPartner(0, FACING_LEFT, 0, 1, frame, 3);
        gView.DrawPartnerPose(12, FACING_RIGHT, 99);
        gView.DrawPartnerScaled(2.0);
        gView.DrawPlayer(FACING_LEFT, 1, 0, frame, 2);
        gView.DrawPlayer(FACING_RIGHT, 0, 1, 0, 0);
        gView.DrawPlayerPose(25, 99, FACING_LEFT);
        gView.DrawPlayerPose(PLAYER_POSE_HAMMER, -1, FACING_RIGHT);
        gView.DrawPlayerSpin(10, 0.5);
        gView.DrawPlayerFlip(10, 0.5);
        gView.DrawFieldEnemies();
        gView.DrawEffectParticles(4, 1);
        gView.DrawSparkles(1);
        gView.DrawCheckMark(-1);
        gView.DrawCheckMark(99);
        gView.DrawObjectSquashed(3, 99);
        gView.DrawObjectSquashed(3, 0);
        gView.DrawWaterLayer();
        gView.DrawStageForeground();
        gView.DrawVillageForeground();
    }
    // The objects without pictures must not have moved their clocks. The switch started at 5 with
    // a full time of 0 seconds, so it has already run out and must be back at 0.
    for (const StageObject& o : w.stageObjects) EXPECT_EQ(o.timer, 0) << "type " << o.type;
    // Nothing but the white threads of the spider kind (25) was drawn.
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(ReadBackBuffer(pixels));
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const uint32_t p = Rgb(pixels[static_cast<size_t>(y * SCREEN_WIDTH + x)]);
            if (x == 0 && y < 250) continue;   // the spiders' threads, at x 0
            // An assertion stops at the first wrong pixel; an expectation would go on to report
            // each one on the screen.
            ASSERT_EQ(p, BLACK) << "at " << x << ", " << y;
        }
}

// The window is 120 px square around the player's place on screen, not in the stage. With him at
// 300, 250 it covers x 240 to 359 and y 190 to 309; the points one pixel beyond each side must be
// black.
TEST(FieldDraw, DarknessLeavesAWindowAroundThePlayer) {
    Scene scene(HeadlessGame::TempFolder("draw-darkness"));
    ASSERT_TRUE(scene.Started());
    gPlayerState.x = 400;
    gPlayerState.y = 300;
    gWorld.cameraX = 100;
    gWorld.cameraY = 50;   // the player stands at (300, 250) on screen
    // The screen is filled with red first, so a pixel left open by the darkness can be told from
    // one painted black.
    DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, RED, 1);
    gView.DrawDarkness();
    const struct {
        int x, y;
        uint32_t colour;
    } points[] = {{240, 190, RED}, {359, 309, RED}, {239, 250, BLACK}, {360, 250, BLACK},
                  {300, 189, BLACK}, {300, 310, BLACK}, {10, 10, BLACK}, {630, 470, BLACK}};
    for (const auto& p : points) EXPECT_EQ(scene.At(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

TEST(FieldDraw, TheGeneratedGamesFieldDrawsWithASpeechBubble) {
    Scene scene(HeadlessGame::GeneratedGame());
    ASSERT_TRUE(scene.Started());
    gWorld.saveSlot = 1;
    gWorld.continueFromSave = 0;
    // The slot and the continue flag are set before the game starts, the graphics are loaded for
    // the world it sets up, and the player and partner are placed after that so that their
    // positions hold.
    gWorld.StartGame();
    gView.LoadGraphicsBank();
    gPlayerState.x = 420;
    gPlayerState.y = 300;
    gPlayerState.currentPartner = 0;
    gWorld.partnerX = 370;
    gWorld.partnerY = 280;
    // The camera has to follow the new position before the tail's screen coordinates are worked
    // out from it; with the old camera the tail would point elsewhere.
    FollowCamera();
    const int tailX = static_cast<int>(gPlayerState.x) - gWorld.cameraX;
    const int tailY = static_cast<int>(gPlayerState.y) - gWorld.cameraY;
    for (int frame = 0; frame < 60; ++frame) {
        ClearDrawTarget();
        gView.DrawFieldBackground();
        // Smooth filtering covers only the sprites between the two calls; the background and the
        // speech bubble are drawn with the nearest filter.
        SetTextureFilter(FILTER_BILINEAR);
        gView.DrawStageObjects();
        gView.DrawNpcs();
        gView.DrawPartner(0, gWorld.facing, 0, 0, 0, 0);
        gView.DrawPlayer(gWorld.facing, 0, 0, 0, 0);
        gView.DrawFieldEnemies();
        gView.DrawSparkles(gWorld.blockFragmentsFlying);
        gView.DrawVillageForeground();
        SetTextureFilter(FILTER_NEAREST);
        gView.DrawSpeechBubble("ここはモモの村。", "Velka, the hammer is ready.", "", frame == 0, tailX, tailY, 0);
    }
    const std::string png = scene.Game().SavePng("field-draw-speech-bubble");
    EXPECT_TRUE(std::filesystem::exists(png));
    // The tail's triangle is white and ends 75 px above the speaker.
    const int cx = (160 + 220 + tailX) / 3, cy = (70 + 70 + tailY - 75) / 3;
    // The sample is the mean of the tail's three corners, which lies inside the triangle wherever
    // the speaker stands.
    EXPECT_EQ(scene.At(cx, cy), WHITE);
    // The dark grey text of the first line is there, uncovered.
    int ink = 0;
    // Each matching pixel adds 1. A count over the first line's strip is used because the exact
    // place of the strokes depends on the font.
    for (int x = 70; x < 584; ++x)
        for (int y = 26; y < 52; ++y) ink += scene.At(x, y) == 0x303030;
    EXPECT_GT(ink, 20);
}

TEST(FieldDraw, TheBattleFreezeFrameShowsTheAttackThatBeganIt) {
    Scene scene(HeadlessGame::TempFolder("draw-freeze"));
    ASSERT_TRUE(scene.Started());
    // The standing player is a wide red block; the hammer pose's frame 2 and
    // the pound pose's frame 1 are narrow blocks of their own colour, so a
    // pixel beside the player's middle tells whether he was drawn standing
    // under the pose; the partner is blue, to the player's left.
    gView.playerFrames[PLAYER_FRAMES_STANDING] = {Flat(40, 90, RED)};
    gView.playerPoses[PLAYER_POSE_HAMMER] = {Flat(20, 20, WHITE), Flat(20, 20, WHITE), Flat(20, 20, YELLOW)};
    gView.playerPoses[PLAYER_POSE_POUND] = {Flat(20, 20, WHITE), Flat(20, 20, GREEN), Flat(20, 20, WHITE)};
    gView.partnerPoses[PARTNER_OMRA * PARTNER_POSES_EACH + PARTNER_POSE_IDLE] = {Flat(30, 30, BLUE)};
    // The stage is exactly as large as the view, so the camera stays at 0, 0 and stage positions
    // can be read as screen positions.
    gWorld.stageWidth = 640;
    gWorld.stageHeight = 480;
    gWorld.fieldEnemies.resize(1);
    gWorld.fieldEnemyCount = 1;
    gPlayerState.x = 300;
    gPlayerState.y = 300;
    gWorld.partnerX = 200;
    gWorld.partnerY = 300;
    struct Case {
        const char* name;
        EncounterType approach;
        FieldAction action;
        int16_t actionTimer;
        uint32_t middle, beside;
    };
    const Case cases[] = {
        {"touch", ENCOUNTER_TOUCH, ACTION_NONE, 0, RED, RED},
        {"hammer: the swing alone", ENCOUNTER_HAMMER, ACTION_HAMMER_SWING, 12, YELLOW, BLACK},
        {"pound: the pose over the player", ENCOUNTER_GROUND_POUND, ACTION_GROUND_POUND, 11, GREEN, RED},
        {"pound ended: the player", ENCOUNTER_GROUND_POUND, ACTION_NONE, 0, RED, RED},
    };
    for (const Case& c : cases) {
        // The approach alone does not choose the picture: a ground pound whose action has already
        // ended shows the standing player. The timers 12 and 11 pick hammer picture 2 and pound
        // picture 1.
        gPlayerState.fieldAction = c.action;
        gWorld.actionTimer = c.actionTimer;
        // A hammer or pound case leaves the enemy marked as struck, so the state is put back
        // before each draw; otherwise a later check could pass on an old mark.
        gWorld.fieldEnemies[0].state = 1;
        ClearDrawTarget();
        DrawBattleFreezeFrame(0, c.approach);
        EXPECT_EQ(scene.At(300, 301), c.middle) << c.name;
        // At 315 only the standing block, which spans 280 to 320, can be hit; the 20 px poses end
        // at 310. Black there means the swing replaced the player, red that the pose was laid over
        // him.
        EXPECT_EQ(scene.At(315, 301), c.beside) << c.name;
        EXPECT_EQ(scene.At(200, 301), BLUE) << c.name << ": the partner";
        EXPECT_EQ(gWorld.fieldEnemies[0].state, c.approach == ENCOUNTER_TOUCH ? 1 : FIELD_ENEMY_STRUCK) << c.name;
    }
}

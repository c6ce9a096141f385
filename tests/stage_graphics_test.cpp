// The collision grid from the stage mask: colours to cells, the rocks and
// sleeve bars the mask marks, the object boxes stamped solid, masks of
// another size, reloads, and the pictures the stage load picks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_graphics.h"
#include "harness/harness.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// Colour without alpha: Filled makes its pixels opaque, and Paint takes alpha as an argument of
// its own, so a test can vary it without touching the colour.
struct Rgb3 {
    uint8_t r, g, b;
};

// Builds an opaque image of one colour, four bytes a pixel in the order red, green, blue, alpha.
RgbaImage Filled(int width, int height, Rgb3 colour) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    // The width is widened to size_t first, so the product is not worked out in int.
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.At(x, y);
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = 255;
        }
    return image;
}

// Overwrites one pixel. The image must already have its size, and x and y must lie inside it; for
// the last pixel of a 6 x 5 mask that is (5, 4).
void Paint(RgbaImage& image, int x, int y, Rgb3 colour, uint8_t alpha = 255) {
    uint8_t* p = image.At(x, y);
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = alpha;
}

// Creates the parent folders before writing, so a fixture folder needs no Graphic folder
// beforehand. ASSERT_TRUE leaves just this helper: a failure marks the test as failed, but the
// caller carries on.
void WritePng(const std::string& path, const RgbaImage& image) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodePng(image, bytes));
    ASSERT_TRUE(WriteWholeFile(path, bytes));
}

constexpr Rgb3 WHITE{255, 255, 255};
constexpr Rgb3 BLACK{0, 0, 0};

// A game folder with a stage picture and mask; the world is cleared.
class GraphicsFixture {
public:
    // The members are built before this body runs, so the globals are cleared after the headless
    // game has started. They outlive the fixture; without the reset, stage objects or decor of an
    // earlier test would show up in the counts checked here.
    explicit GraphicsFixture(const std::string& name) : folder_(HeadlessGame::TempFolder(name)), game_(folder_) {
        gWorld = GameWorld();
        gPlayerState = PlayerState();
        gView.decor.clear();
        gView.npcFrames.clear();
    }
    bool Started() const { return game_.Started(); }
    // Writes both files and points the world at them, so the next LoadStageGraphics picks them up:
    // Stage(1, 2, ...) gives Stage1-2.png and Stage1-2M.png. The test has to make the load call
    // itself, and may call Stage again for another area.
    void Stage(int world, int area, const RgbaImage& picture, const RgbaImage& mask) {
        const std::string base = folder_ + "/Graphic/Stage" + std::to_string(world) + "-" + std::to_string(area);
        WritePng(base + ".png", picture);
        WritePng(base + "M.png", mask);
        gWorld.world = static_cast<int16_t>(world);
        gWorld.area = static_cast<int16_t>(area);
    }
    // A 4 x 4 white picture is enough, since the tests look at whether a handle exists or how many
    // frames there are, not at the pixels.
    void Picture(const std::string& name) { WritePng(folder_ + "/Graphic/" + name, Filled(4, 4, WHITE)); }
    const std::string& Folder() const { return folder_; }

private:
    // Must stay declared before game_: members are initialised in declaration order, and game_ is
    // built from this path.
    std::string folder_;
    HeadlessGame game_;
};

// x and y are the middle of the object, not a corner. Both the moving position and the fixed
// centre are set to it, so the box spans the half sizes to either side.
StageObject Object(int type, int x, int y, int halfWidth, int halfHeight, int param = 0) {
    StageObject o;
    o.type = static_cast<StageObjectType>(type);
    o.x = o.centreX = x;
    o.y = o.centreY = y;
    o.halfWidth = halfWidth;
    o.halfHeight = halfHeight;
    o.param = param;
    return o;
}

// The solid cells of a grid as rows of '#' and '.'.
std::vector<std::string> Cells(const CollisionGrid& grid) {
    // One string for each grid row, indexed [y][x], so the expected values in the tests read like
    // a picture with row 0 on top.
    std::vector<std::string> rows(static_cast<size_t>(grid.Height()), std::string(static_cast<size_t>(grid.Width()), '.'));
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y)
            if (grid.At(x, y)) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    return rows;
}

}  // namespace

// Each case puts one pixel at (1, 1) of a white 3 x 2 mask. Near misses such as 0,0,1 or 44,43,43
// must come out free, which rules out a tolerance in the colour match.
TEST(MaskColours, OnlyExactColoursCount) {
    const struct {
        Rgb3 colour;
        uint8_t alpha;
        MaskColour expected;
    } cases[] = {
        {{0, 0, 0}, 255, MASK_SOLID},       {{0, 0, 0}, 0, MASK_SOLID},          // alpha is not read
        {{0, 0, 1}, 255, MASK_FREE},        {{1, 0, 0}, 255, MASK_FREE},
        {{43, 43, 43}, 255, MASK_ROCK1},    {{74, 74, 74}, 255, MASK_ROCK2},
        {{137, 137, 137}, 255, MASK_ROCK3}, {{184, 184, 184}, 255, MASK_ROCK4},
        {{44, 43, 43}, 255, MASK_FREE},     {{129, 69, 0}, 255, MASK_SLEEVE_BAR},
        {{129, 69, 1}, 255, MASK_FREE},     {{255, 255, 255}, 255, MASK_FREE},
        {{0, 123, 140}, 255, MASK_FREE},
    };
    for (const auto& c : cases) {
        RgbaImage mask = Filled(3, 2, WHITE);
        Paint(mask, 1, 1, c.colour, c.alpha);
        CollisionGrid grid;
        grid.Allocate(3, 2);
        // Starting from a solid grid shows that free pixels write 0 too. On an empty grid, a scan
        // that skipped them would pass as well.
        grid.Fill(0, 0, 3, 2, 1);   // every cell is written by the scan
        std::vector<MaskMarker> markers;
        ScanMaskIntoGrid(mask.pixels.data(), 3, 2, grid, markers);
        const std::string where = std::to_string(c.colour.r) + "," + std::to_string(c.colour.g) + "," +
                                  std::to_string(c.colour.b);
        // A rock or sleeve bar colour leaves its cell free; just the black pixel gives '#'.
        EXPECT_EQ(Cells(grid), (std::vector<std::string>{"...", c.expected == MASK_SOLID ? ".#." : "..."})) << where;
        // A marker is what is neither solid nor free. It must be listed once, with the pixel's own
        // position; solid and free pixels add nothing to the list.
        const bool marker = c.expected != MASK_SOLID && c.expected != MASK_FREE;
        ASSERT_EQ(markers.size(), marker ? 1u : 0u) << where;
        if (marker) {
            EXPECT_EQ(markers[0].x, 1);
            EXPECT_EQ(markers[0].y, 1);
            EXPECT_EQ(markers[0].colour, c.expected) << where;
        }
    }
}

// The grid stays 4 x 3 while the mask varies. Cells the mask does not reach stay free, and mask
// pixels beyond the grid set no cell and give no marker.
TEST(MaskColours, AMaskOfAnotherSizeSetsOnlyTheOverlap) {
    const struct {
        int maskWidth, maskHeight;
        std::vector<std::string> cells;
    } cases[] = {
        {4, 3, {"####", "####", "####"}},
        {2, 2, {"##..", "##..", "...."}},
        {6, 5, {"####", "####", "####"}},
        {6, 1, {"####", "....", "...."}},
    };
    for (const auto& c : cases) {
        RgbaImage mask = Filled(c.maskWidth, c.maskHeight, BLACK);
        Paint(mask, c.maskWidth - 1, c.maskHeight - 1, {43, 43, 43});   // a rock, outside a smaller grid
        CollisionGrid grid;
        // No Fill here, so the dots expected outside the mask depend on Allocate leaving the cells
        // at 0.
        grid.Allocate(4, 3);
        std::vector<MaskMarker> markers;
        ScanMaskIntoGrid(mask.pixels.data(), c.maskWidth, c.maskHeight, grid, markers);
        std::vector<std::string> expected = c.cells;
        // The rock sits in the mask's last pixel. For 4 x 3 and 2 x 2 that is (3, 2) and (1, 1),
        // inside the grid: the cell turns free and one marker is listed. For 6 x 5 and 6 x 1 it is
        // (5, 4) and (5, 0), outside, so the black overlap has no gap and the list stays empty.
        const bool inside = c.maskWidth <= 4 && c.maskHeight <= 3;
        if (inside) expected[static_cast<size_t>(c.maskHeight - 1)][static_cast<size_t>(c.maskWidth - 1)] = '.';
        EXPECT_EQ(Cells(grid), expected) << c.maskWidth << " x " << c.maskHeight;
        EXPECT_EQ(markers.size(), inside ? 1u : 0u);
    }
}

// A box runs from centre minus half size up to, but not including, centre plus half size: the
// block at (6, 4) with halves 2 and 1 fills x 4..7 and y 3..4. A pipe fills half of its box: param
// 0 the upper, 1 the lower, 2 the left, 3 the right, and 4 none. The box past the corner would
// reach x 12 and y 8 and is cut at 11 and 7.
TEST(MaskColours, ObjectBoxesAreStampedByType) {
    // A 12 x 8 grid; objects at (6, 4).
    const struct {
        const char* name;
        StageObject object;
        std::vector<std::string> cells;
    } cases[] = {
        {"block", Object(0, 6, 4, 2, 1),
         {"............", "............", "............", "....####....", "....####....", "............",
          "............", "............"}},
        {"pipe open upwards", Object(8, 6, 4, 2, 2, 0),
         {"............", "............", "....####....", "....####....", "............", "............",
          "............", "............"}},
        {"pipe open downwards", Object(8, 6, 4, 2, 2, 1),
         {"............", "............", "............", "............", "....####....", "....####....",
          "............", "............"}},
        {"pipe to the right", Object(8, 6, 4, 2, 1, 2),
         {"............", "............", "............", "....##......", "....##......", "............",
          "............", "............"}},
        {"pipe to the left", Object(8, 6, 4, 2, 1, 3),
         {"............", "............", "............", "......##....", "......##....", "............",
          "............", "............"}},
        {"pipe of no side", Object(8, 6, 4, 2, 2, 4), std::vector<std::string>(8, "............")},
        {"lift", Object(4, 6, 4, 2, 2), std::vector<std::string>(8, "............")},
        {"door", Object(9, 6, 4, 2, 2), std::vector<std::string>(8, "............")},
        {"signboard", Object(10, 6, 4, 2, 2), std::vector<std::string>(8, "............")},
        {"pressed switch", Object(15, 6, 4, 0, 0), std::vector<std::string>(8, "............")},
        {"past the corner", Object(0, 11, 7, 2, 2),
         {"............", "............", "............", "............", "............", ".........###",
          ".........###", ".........###"}},
    };
    for (const auto& c : cases) {
        CollisionGrid grid;
        grid.Allocate(12, 8);
        StampObjectIntoGrid(c.object, grid);
        EXPECT_EQ(Cells(grid), c.cells) << c.name;
    }

    // A rotating platform: five boxes along its diagonal, 50 px apart.
    for (int param : {0, 1}) {
        CollisionGrid grid;
        grid.Allocate(300, 300);
        StampObjectIntoGrid(Object(20, 150, 150, 5, 5, param), grid);
        // With param 0 the boxes climb to the right, from (50, 250) to (250, 50); with param 1
        // they descend, from (50, 50) to (250, 250).
        for (int d = -100; d <= 100; d += 50) {
            const int y = param ? 150 + d : 150 - d;
            EXPECT_EQ(grid.At(150 + d, y), 1) << param << " " << d;
            // The same distance on the opposite diagonal must be free. The two diagonals cross at
            // (150, 150), so at d = 0 this is the middle box again and reads 1.
            EXPECT_EQ(grid.At(150 + d, param ? 150 - d : 150 + d), d == 0 ? 1 : 0) << param << " " << d;
        }
    }
}

// Runs the whole load once and follows the mask into the world: black to solid cells, rock colours
// to decor, the sleeve bar colour to a new stage object. It then reloads to see that nothing is
// added twice.
TEST(StageGraphics, TheMaskBuildsTheGridRocksAndSleeveBars) {
    GraphicsFixture fixture("stage-graphics-mask");
    ASSERT_TRUE(fixture.Started());
    RgbaImage mask = Filled(80, 60, WHITE);
    for (int x = 0; x < 80; ++x) Paint(mask, x, 59, BLACK);   // a floor
    Paint(mask, 10, 20, {43, 43, 43});
    Paint(mask, 10, 30, {184, 184, 184});
    Paint(mask, 50, 25, {129, 69, 0});
    fixture.Stage(1, 2, Filled(80, 60, {10, 20, 30}), mask);
    fixture.Picture("Rock1.png");
    fixture.Picture("Sode-Bar.png");
    // Put in before the load, because the load stamps the object boxes into the grid it has just
    // built. It keeps index 0, and the bar from the mask is appended behind it.
    gWorld.stageObjects.push_back(Object(0, 70, 10, 5, 5));

    gView.LoadStageGraphics();
    // The stage size is 80 x 60, the size of the picture; the mask has the same size here.
    EXPECT_EQ(gWorld.stageWidth, 80);
    EXPECT_EQ(gWorld.stageHeight, 60);
    ASSERT_EQ(gWorld.grid.Width(), 80);
    EXPECT_EQ(gWorld.grid.At(0, 59), 1);
    EXPECT_EQ(gWorld.grid.At(0, 58), 0);
    EXPECT_EQ(gWorld.grid.At(10, 20), 0);   // markers are free
    EXPECT_EQ(gWorld.grid.At(67, 7), 1);    // the block's box
    EXPECT_EQ(gWorld.maskImage, 0);         // released after the scan

    // Both rocks lie at x 10, so the one at y 20 comes first whether the mask is read by rows or
    // by columns. A rock without a picture file keeps its decor entry, with picture 0.
    ASSERT_EQ(gView.decor.size(), 2u);
    EXPECT_EQ(gView.decor[0].x, 10);
    EXPECT_EQ(gView.decor[0].y, 20);
    EXPECT_GT(gView.decor[0].picture, 0);
    EXPECT_EQ(gView.decor[1].picture, 0);   // no Rock4.png in this folder
    ASSERT_EQ(gWorld.stageObjects.size(), 2u);
    // A reference into the object list. It is not used after the reload below, which may rebuild
    // the list and leave it dangling.
    const StageObject& bar = gWorld.stageObjects[1];
    EXPECT_EQ(bar.type, 5);
    EXPECT_EQ(bar.x, 50);
    EXPECT_EQ(bar.centreY, 25);
    // The half size does not come from the picture, which is 4 x 4 in this folder.
    EXPECT_EQ(bar.halfWidth, 18);
    ASSERT_EQ(bar.pictures.size(), 1u);
    EXPECT_GT(bar.pictures[0], 0);
    // The bar's 36 x 36 box, x 32..67 and y 7..42, is solid.
    EXPECT_EQ(gWorld.grid.At(32, 7), 1);
    EXPECT_EQ(gWorld.grid.At(67, 42), 1);
    EXPECT_EQ(gWorld.grid.At(31, 20), 0);
    // The block reaches x 74, but just for y 5..14, so at y 20 the cell right of the bar is free.
    EXPECT_EQ(gWorld.grid.At(68, 20), 0);
    EXPECT_EQ(gWorld.grid.At(50, 6), 0);
    EXPECT_EQ(gWorld.grid.At(50, 43), 0);

    // The graphics again without the stage data (as the key-configuration
    // page and story scenes reload): one set of rocks and of sleeve bars.
    gView.LoadStageGraphics();
    EXPECT_EQ(gView.decor.size(), 2u);
    EXPECT_EQ(gWorld.stageObjects.size(), 2u);
    gView.LoadGraphicsBank();
    EXPECT_EQ(gView.decor.size(), 2u);
    EXPECT_EQ(gWorld.stageObjects.size(), 2u);

    // Freeing takes the size back to 0 as well, not just the cells.
    FreeCollisionGrid();
    EXPECT_TRUE(gWorld.grid.Empty());
    EXPECT_EQ(gWorld.grid.Width(), 0);
}

// The mask is narrower but taller than the stage. The grid takes its size from the picture, 40 x
// 30, and the overlap is 20 x 30. The load goes on after a warning instead of ending the program.
TEST(StageGraphics, AMaskSmallerThanTheStageLeavesTheRestFree) {
    GraphicsFixture fixture("stage-graphics-size");
    ASSERT_TRUE(fixture.Started());
    fixture.Stage(1, 3, Filled(40, 30, WHITE), Filled(20, 40, BLACK));
    // The capture has to start before the load and be fetched after it, since the warning goes to
    // stderr during the call.
    testing::internal::CaptureStderr();
    gView.LoadStageGraphics();
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("Stage1-3M.png"), std::string::npos) << warning;
    ASSERT_EQ(gWorld.grid.Width(), 40);
    ASSERT_EQ(gWorld.grid.Height(), 30);
    // (19, 29) is the last cell of the overlap and (20, 0) the first column past it, so an overlap
    // off by one column shows up.
    EXPECT_EQ(gWorld.grid.At(19, 29), 1);
    EXPECT_EQ(gWorld.grid.At(20, 0), 0);
    EXPECT_EQ(gWorld.grid.At(39, 29), 0);
}

// Checks the number of pictures for each object, in list order. Types 14 at index 1 and 6 differ
// in param: 2 gets a picture, 7 gets an empty list.
TEST(StageGraphics, ObjectsAndLyingItemsGetTheirPictures) {
    GraphicsFixture fixture("stage-graphics-pictures");
    ASSERT_TRUE(fixture.Started());
    fixture.Stage(0, 8, Filled(20, 20, WHITE), Filled(20, 20, WHITE));
    for (const char* name : {"Dokan.png", "Drovo-HouseDoor.png", "Zalka-Door.png", "Boroya-Door.png", "Switch-Green.png",
                             "SuperBlock1.png", "WS00012.png", "Item-PowerPeach.png"})
        fixture.Picture(name);
    // File objects 0 and 1, then the village doors at 2, 3 and 4.
    gWorld.stageObjects = {Object(8, 0, 0, 0, 0), Object(14, 0, 0, 0, 0, 2), Object(9, 0, 0, 0, 0),
                           Object(9, 0, 0, 0, 0), Object(9, 0, 0, 0, 0),     Object(17, 0, 0, 0, 0),
                           Object(14, 0, 0, 0, 0, 7), Object(6, 0, 0, 0, 0)};
    LyingItem card, peach, drink;
    card.kind = LYING_CARD;
    card.id = 12;
    peach.kind = LYING_KEY_ITEM;
    peach.id = 5;
    drink.kind = LYING_BAG_ITEM;
    drink.id = 7;   // has no picture while it lies on a stage
    gWorld.lyingItems = {card, peach, drink};
    gView.LoadStageGraphics();
    // One entry for each object above, in the same order; a new object needs its count here at the
    // same index.
    const std::vector<size_t> counts = {1, 1, 1, 1, 1, 10, 0, 0};
    for (size_t i = 0; i < counts.size(); ++i) {
        const FrameList& pictures = gWorld.stageObjects[i].pictures;
        ASSERT_EQ(pictures.size(), counts[i]) << i;
        // The first five have a single picture, which must be a real handle. For object 5 the ten
        // frames are counted but their handles are not looked at.
        if (i < 5) {
            EXPECT_GT(pictures[0], 0) << i;
        }
    }
    EXPECT_GT(gWorld.lyingItems[0].picture, 0);
    EXPECT_GT(gWorld.lyingItems[1].picture, 0);
    EXPECT_EQ(gWorld.lyingItems[2].picture, 0);
    // This village stage gets one set of six frames. Just the lengths are checked.
    ASSERT_EQ(gView.npcFrames.size(), 1u);
    EXPECT_EQ(gView.npcFrames[0].size(), 6u);
}

// Every arrival in the square loads the storage's icons anew: the ones of
// the last arrival are let go, so a long session holds one set.
TEST(StageGraphics, TheStoragesIconsAreHeldOnceHoweverOftenTheSquareLoads) {
    GraphicsFixture fixture("stage-graphics-storage-icons");
    ASSERT_TRUE(fixture.Started());
    fixture.Stage(0, 8, Filled(20, 20, WHITE), Filled(20, 20, WHITE));
    fixture.Picture("Item-Momo.png");
    fixture.Picture("Item-Potion.png");
    ItemRecord peach, potion;
    peach.id = 1;
    potion.id = 5;
    // The peach is in the storage twice, so a record must get its icon even when another with the
    // same id has one.
    gPlayerState.storage = {peach, potion, peach};
    gView.LoadStageGraphics();
    // An assertion that stops the test: with icons missing, the handle count below would stay
    // level without proving anything.
    for (const ItemRecord& item : gPlayerState.storage) ASSERT_GT(item.icon, 0);
    // The baseline is taken after the first load, so it already includes the stage's own pictures.
    // From then on the count must not move, and a single icon kept from an earlier arrival would
    // raise it.
    const int handles = CountLiveHandles();
    for (int arrival = 2; arrival <= 5; ++arrival) {
        gView.LoadStageGraphics();
        EXPECT_EQ(CountLiveHandles(), handles) << "arrival " << arrival;
    }
    // Letting the old icons go must not leave the records without one after the last arrival.
    for (const ItemRecord& item : gPlayerState.storage) EXPECT_GT(item.icon, 0);
}

// The folder holds some of the pictures on purpose, so a missing file must give no handle instead
// of stopping the load. For world 5 the choice changes between story 27 and 28, and in the village
// the foreground appears from 21 to 22.
TEST(StageGraphics, BackgroundsFollowTheWorldAndTheStory) {
    GraphicsFixture fixture("stage-graphics-backgrounds");
    ASSERT_TRUE(fixture.Started());
    for (const char* name : {"Back07.png", "Stage4B-After.png", "Stage0-8F.png", "Back01.png", "Back-sky.png"})
        fixture.Picture(name);
    const struct {
        int world, area, story;
        bool back, far, sky, foreground;
    } cases[] = {
        {5, 1, 27, true, false, false, false},   // Back07.png, Stage4B.png (missing)
        {5, 1, 28, false, true, false, false},   // Back07-After.png (missing), Stage4B-After.png
        {0, 8, 21, true, false, true, false},
        {0, 8, 22, true, false, true, true},
        {0, 7, 22, true, false, true, false},    // the village fog stays in the village
        {7, 1, 0, false, false, false, false},
    };
    // The cases share one fixture, so their order counts: a picture of the case before must be
    // gone where the next expects none. The last row follows one with back and sky set and expects
    // both cleared.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.world) + "-" + std::to_string(c.area) + " story " + std::to_string(c.story));
        fixture.Stage(c.world, c.area, Filled(8, 8, WHITE), Filled(8, 8, WHITE));
        // Set before the load, which reads the story progress when it picks the pictures.
        gWorld.storyProgress = static_cast<int16_t>(c.story);
        gView.LoadStageGraphics();
        EXPECT_EQ(gView.battleBackgrounds[0] > 0, c.back);
        EXPECT_EQ(gView.farBackground > 0, c.far);
        EXPECT_EQ(gView.battleBackgrounds[1] > 0, c.sky);
        EXPECT_EQ(gView.foreground > 0, c.foreground);
    }
}

TEST(StageGraphicsDeathTest, AMissingStagePictureOrMaskEndsTheProgramNamingIt) {
    // In this style the child process starts the test program afresh and repeats the test body up
    // to the death statement. It therefore writes the folder and removes the file for itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool maskMissing : {true, false}) {
        GraphicsFixture fixture(maskMissing ? "stage-graphics-no-mask" : "stage-graphics-no-picture");
        ASSERT_TRUE(fixture.Started());
        fixture.Stage(2, 5, Filled(8, 8, WHITE), Filled(8, 8, WHITE));
        const std::string base = fixture.Folder() + "/Graphic/Stage2-5";
        // Stage has written both files; taking one away leaves the other in place, so the message
        // can be about the missing one alone.
        std::filesystem::remove(maskMissing ? base + "M.png" : base + ".png");
        // The load must exit with code 1 and name the file on stderr. The two patterns cannot be
        // mistaken for each other, as the M stands before the dot in just one of them.
        EXPECT_EXIT(gView.LoadStageGraphics(), testing::ExitedWithCode(1),
                    maskMissing ? "Stage2-5M\\.png" : "Stage2-5\\.png");
    }
}

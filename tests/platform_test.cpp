// The platform layer under the headless drivers: handles, draw state,
// pictures, pixel images, files, Shift-JIS counts, input mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/image_codec.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"

namespace fs = std::filesystem;

namespace {

// A picture of solid columns, one colour each (0xRRGGBB, alpha 255).
RgbaImage Columns(const std::vector<uint32_t>& colours, int columnWidth, int height) {
    RgbaImage image;
    image.width = columnWidth * static_cast<int>(colours.size());
    image.height = height;
    image.pixels.resize(static_cast<size_t>(image.width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t c = colours[static_cast<size_t>(x / columnWidth)];
            uint8_t* p = image.At(x, y);
            p[0] = (c >> 16) & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = c & 0xFF;
            p[3] = 255;
        }
    }
    return image;
}

std::string WritePng(const std::string& folder, const std::string& name, const RgbaImage& image) {
    std::vector<uint8_t> png;
    EXPECT_TRUE(EncodePng(image, png));
    const std::string path = folder + "/" + name;
    fs::create_directories(fs::path(path).parent_path());
    EXPECT_TRUE(WriteWholeFile(path, png));
    return path;
}

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kKey = 0x007B8C;

}  // namespace

TEST(PlatformHandles, NumbersAreNeverReusedAndStaleReleasesAreHarmless) {
    HeadlessGame game(HeadlessGame::TempFolder("handles"));
    ASSERT_TRUE(game.Started());
    WritePng(GetGameFolder(), "Graphic/Red.png", Columns({kRed}, 8, 8));

    const int first = LoadImageFile(".\\Graphic\\Red.png");
    ASSERT_GT(first, 0);
    ReleaseAllImages();
    const int second = LoadImageFile(".\\Graphic\\Red.png");
    EXPECT_NE(first, second);
    ReleaseHandle(first);  // stale: must not free the new picture
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(second, &w, &h), 0);
    EXPECT_EQ(w, 8);

    // -1, 0 and unknown handles are no-ops everywhere.
    for (int bad : {-1, 0, 999999}) {
        DrawImage(0, 0, bad, 1);
        DrawImageRotated(10, 10, 1, 0, bad, 1, 0);
        ReleaseHandle(bad);
        PlaySoundHandle(bad, PLAY_BLOCKING);
        EXPECT_EQ(GetImageSize(bad, &w, &h), -1);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(IsSoundPlaying(bad), 0);
        EXPECT_EQ(MeasureTextWithFont("abc", bad), 0);
    }
    EXPECT_EQ(LoadImageFile(".\\Graphic\\Missing.png"), -1);
}

TEST(PlatformLifecycle, ShutdownIsIdempotentAndLaterCallsAreNoOps) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(PumpWindowMessages(), 0);
    RequestWindowClose();
    EXPECT_NE(PumpWindowMessages(), 0);
    EXPECT_NE(PumpWindowMessages(), 0);  // stays closed
    ShutdownPlatform();
    ShutdownPlatform();
    EXPECT_NE(PumpWindowMessages(), 0);
    FlipScreen();
    WaitMilliseconds(1000);
    WaitAnyKey();
    ClearDrawTarget();
    DrawRectShape(0, 0, 10, 10, MakeColor(255, 255, 255), 1);
    EXPECT_EQ(LoadImageFile("x.png"), -1);
    EXPECT_EQ(CreateFontHandle("ＭＳ Ｐゴシック", 20, 3, 2), -1);
    EXPECT_EQ(ReadPadState(), 0u);
}

TEST(PlatformLifecycle, WaitsReturnOnCloseAndPassFakeTime) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    const int before = game.Clock();
    WaitMilliseconds(500);
    EXPECT_GE(game.Clock() - before, 500);
    game.CloseAtFrame(game.Frame() + 3);
    WaitAnyKey();  // nothing pressed: returns only because the window closes
    EXPECT_NE(PumpWindowMessages(), 0);
}

TEST(PlatformLifecycle, WaitAnyKeyWaitsForANewPress) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    // A key held before the wait does not end it; the next press does.
    game.ScriptPad({PadButtonBit(1), PadButtonBit(1), PadButtonBit(1), 0, 0, PadButtonBit(2)});
    game.CloseAtFrame(1000);
    WaitAnyKey();
    EXPECT_EQ(PumpWindowMessages(), 0);
    EXPECT_GE(game.Frame(), 5);
}

// Under the dummy video driver no one sees a frame, but it is drawn at its
// flip all the same: its draws do not wait in SDL's queue, so a long run of
// frames holds no more of SDL's memory than a short one.
TEST(PlatformLifecycle, HeadlessFramesAreDrawnAtTheirFlip) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    const auto frame = [] {
        for (int i = 0; i < 20; ++i) DrawRectShape(i, i, 100 + i, 50 + i, MakeColor(10 * i, 0, 0), 1);
        FlipScreen();
    };
    for (int i = 0; i < 5; ++i) frame();
    const int before = SDL_GetNumAllocations();
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_LT(SDL_GetNumAllocations() - before, 100) << "allocations held after 2000 more draws";
}

TEST(PlatformDraw, BlendValuesAndTintsAreClamped) {
    HeadlessGame game(HeadlessGame::TempFolder("clamp"));
    ASSERT_TRUE(game.Started());
    struct Case {
        int blend;
        int expected;  // the red channel of white drawn over black
    } cases[] = {{270, 255}, {531, 255}, {256, 255}, {-261, 0}, {0, 0}, {128, 128}};
    for (const Case& c : cases) {
        ClearDrawTarget();
        SetBlendMode(BLEND_ALPHA, c.blend);
        DrawRectShape(0, 0, 4, 4, MakeColor(255, 255, 255), 1);
        SetBlendMode(BLEND_OPAQUE, 255);
        EXPECT_NEAR(static_cast<int>((game.Pixel(1, 1) >> 16) & 0xFF), c.expected, 1) << "blend " << c.blend;
    }

    WritePng(GetGameFolder(), "White.png", Columns({0xFFFFFF}, 4, 4));
    const int white = LoadImageFile("White.png");
    SetDrawTint(256, -86, 128);
    DrawImage(10, 10, white, 1);
    SetDrawTint(255, 255, 255);
    const uint32_t p = Rgb(game.Pixel(11, 11));
    EXPECT_EQ(p >> 16, 255u);
    EXPECT_EQ((p >> 8) & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 128, 1);
}

TEST(PlatformDraw, ColourKeyAndBackBufferSurviveFlipsAndCaptures) {
    HeadlessGame game(HeadlessGame::TempFolder("key"));
    ASSERT_TRUE(game.Started());
    WritePng(GetGameFolder(), "Graphic/Keyed.png", Columns({kKey, kGreen}, 4, 4));
    const int keyed = LoadImageFile(".\\Graphic\\Keyed.png");
    ASSERT_GT(keyed, 0);

    DrawRectShape(0, 0, 640, 480, MakeColor(255, 0, 0), 1);
    DrawImage(100, 100, keyed, 1);   // key column transparent
    DrawImage(200, 100, keyed, 0);   // drawn without transparency: the key colour shows
    EXPECT_EQ(Rgb(game.Pixel(101, 101)), kRed);
    EXPECT_EQ(Rgb(game.Pixel(105, 101)), kGreen);
    EXPECT_EQ(Rgb(game.Pixel(201, 101)), kKey);

    FlipScreen();
    FlipScreen();
    EXPECT_EQ(Rgb(game.Pixel(105, 101)), kGreen);

    const int capture = CreateBlankImage(640, 480);
    CaptureScreenToImage(0, 0, 640, 480, capture);
    ClearDrawTarget();
    DrawImage(0, 0, capture, 1);  // a capture is opaque even "with transparency"
    EXPECT_EQ(Rgb(game.Pixel(105, 101)), kGreen);
    EXPECT_EQ(Rgb(game.Pixel(300, 300)), kRed);

    // A picture with its own key.
    SetColorKey(0, 255, 0);
    const int ownKey = LoadImageFile(".\\Graphic\\Keyed.png");
    SetColorKey(KEY_R, KEY_G, KEY_B);
    DrawImage(300, 100, ownKey, 1);
    EXPECT_EQ(Rgb(game.Pixel(301, 101)), kKey);
    EXPECT_EQ(Rgb(game.Pixel(305, 101)), kRed);
    game.SavePng("platform-key");
}

TEST(PlatformDraw, ReversedCornersAndNegativeWidthsMirror) {
    HeadlessGame game(HeadlessGame::TempFolder("mirror"));
    ASSERT_TRUE(game.Started());
    WritePng(GetGameFolder(), "Two.png", Columns({kRed, kBlue}, 8, 8));
    const int two = LoadImageFile("Two.png");

    DrawImageStretched(10, 10, 42, 42, two, 1);    // as is, doubled
    DrawImageStretched(142, 110, 110, 142, two, 1);  // x reversed
    DrawImageQuad(242, 210, 210, 210, 210, 242, 242, 242, two, 1);  // negative width
    DrawImageRotated(326, 326, 2.0, 0.0, two, 1, 1);  // mirrored flag
    DrawImageRotated(426, 326, 1.0, M_PI, two, 1, 0);  // half a turn
    struct Case {
        int x, y;
        uint32_t left, right;  // colours near the left and right edges
    } cases[] = {{10, 10, kRed, kBlue}, {110, 110, kBlue, kRed}, {210, 210, kBlue, kRed},
                 {310, 314, kBlue, kRed}, {418, 318, kBlue, kRed}};
    for (const Case& c : cases) {
        EXPECT_EQ(Rgb(game.Pixel(c.x + 2, c.y + 4)), c.left) << c.x;
        EXPECT_EQ(Rgb(game.Pixel(c.x + (c.x == 418 ? 14 : 29), c.y + 4)), c.right) << c.x;
    }
    // Degenerate sizes draw nothing.
    ClearDrawTarget();
    DrawImageStretched(50, 50, 50, 90, two, 1);
    DrawImageQuad(60, 60, 60, 60, 60, 90, 60, 90, two, 1);
    DrawImageRotated(70, 70, 0.0, 0.0, two, 1, 0);
    DrawImageRotated(70, 70, 1.0, std::nan(""), two, 1, 0);  // a bad angle counts as 0
    EXPECT_EQ(Rgb(game.Pixel(50, 60)), 0u);
    EXPECT_EQ(Rgb(game.Pixel(64, 66)), kRed);
    game.SavePng("platform-mirror");
}

TEST(PlatformDraw, PartsAreClippedToThePicture) {
    HeadlessGame game(HeadlessGame::TempFolder("part"));
    ASSERT_TRUE(game.Started());
    WritePng(GetGameFolder(), "Two.png", Columns({kRed, kBlue}, 8, 8));
    const int two = LoadImageFile("Two.png");
    // A source starting left of the picture moves the destination along.
    DrawImagePart(100, 100, -4, 0, 12, 8, two, 1);
    EXPECT_EQ(Rgb(game.Pixel(101, 101)), 0u);
    EXPECT_EQ(Rgb(game.Pixel(104, 101)), kRed);
    EXPECT_EQ(Rgb(game.Pixel(111, 101)), kRed);
    EXPECT_EQ(Rgb(game.Pixel(112, 101)), 0u);
    // Mirrored, the clipped-off columns are the ones on the right.
    DrawImagePart(100, 150, -4, 0, 12, 8, two, 1, 1);
    EXPECT_EQ(Rgb(game.Pixel(100, 151)), kRed);
    EXPECT_EQ(Rgb(game.Pixel(107, 151)), kRed);
    EXPECT_EQ(Rgb(game.Pixel(108, 151)), 0u);
    // A part six times the picture's size only draws the picture.
    DrawImagePart(200, 200, 0, 0, 96, 96, two, 1);
    EXPECT_EQ(Rgb(game.Pixel(215, 207)), kBlue);
    EXPECT_EQ(Rgb(game.Pixel(216, 207)), 0u);
    // Sub-pictures show their part and outlive their parent.
    const int blue = CreateSubImage(8, 0, 8, 8, two);
    ReleaseHandle(two);
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(blue, &w, &h), 0);
    EXPECT_EQ(w, 8);
    DrawImage(300, 300, blue, 1);
    EXPECT_EQ(Rgb(game.Pixel(300, 300)), kBlue);
}

// A stretched copy past the screen's edges is cut to the screen by the
// platform; what shows must be what SDL's own stretched copy shows, pixel for
// pixel: the same draw into a target large enough that nothing is cut.
TEST(PlatformDraw, StretchedCopiesPastTheEdgesShowTheSamePicture) {
    HeadlessGame game(HeadlessGame::TempFolder("stretch-edges"));
    ASSERT_TRUE(game.Started());
    // Every pixel its own colour, so that a copy that takes a neighbour's
    // shows; some are the key colour, clear when drawn with transparency.
    constexpr int kCols = 160, kRows = 120;
    RgbaImage cells;
    cells.width = kCols;
    cells.height = kRows;
    cells.pixels.resize(kCols * kRows * 4);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            uint8_t* p = cells.At(col, row);
            const uint32_t c = (col * 7 + row * 3) % 11 == 0 ? kKey : 0x400000u + static_cast<uint32_t>(col * 0x100 + row);
            p[0] = (c >> 16) & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = c & 0xFF;
            p[3] = 255;
        }
    }
    WritePng(GetGameFolder(), "Cells.png", cells);
    const int picture = LoadImageFile("Cells.png");
    ASSERT_GT(picture, 0);

    struct Case {
        const char* name;
        int x1, y1, x2, y2;
    } cases[] = {
        {"inside", 100, 80, 540, 400},  // for comparison: nothing to cut
        {"past left and top", -93, -61, 300, 250},
        {"past right and bottom", 333, 271, 1001, 777},
        {"past every edge", -165, -130, 805, 610},
        {"far past the top left", -2000, -1500, 900, 700},
        {"shrunk past the bottom right", 560, 430, 660, 490},
        {"a zoomed backdrop", 0, -92, 838, 554},
    };
    SDL_Renderer* renderer = plat::Renderer();
    const auto uncut = [&](const Case& c, int trans) {
        const int ox = std::max(0, -c.x1), oy = std::max(0, -c.y1);
        SDL_Texture* whole = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                               ox + std::max(c.x2, SCREEN_WIDTH), oy + std::max(c.y2, SCREEN_HEIGHT));
        std::vector<uint32_t> pixels(SCREEN_WIDTH * SCREEN_HEIGHT);
        EXPECT_NE(whole, nullptr) << SDL_GetError();
        if (!whole) return pixels;
        SDL_SetRenderTarget(renderer, whole);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        DrawImageStretched(c.x1 + ox, c.y1 + oy, c.x2 + ox, c.y2 + oy, picture, trans);
        const SDL_Rect window{ox, oy, SCREEN_WIDTH, SCREEN_HEIGHT};
        SDL_RenderReadPixels(renderer, &window, SDL_PIXELFORMAT_ARGB8888, pixels.data(), SCREEN_WIDTH * 4);
        plat::RestoreDrawTarget();
        SDL_DestroyTexture(whole);
        return pixels;
    };
    for (const Case& c : cases) {
        for (int trans : {0, 1}) {
            const std::vector<uint32_t> want = uncut(c, trans);
            ClearDrawTarget();
            DrawImageStretched(c.x1, c.y1, c.x2, c.y2, picture, trans);
            std::vector<uint32_t> got;
            ASSERT_TRUE(ReadBackBuffer(got));
            int wrong = 0;
            for (size_t i = 0; i < got.size(); ++i) {
                if (Rgb(got[i]) == Rgb(want[i])) continue;
                if (++wrong <= 3)
                    ADD_FAILURE() << c.name << (trans ? " (clear key)" : "") << ": pixel " << i % SCREEN_WIDTH << ","
                                  << i / SCREEN_WIDTH << " is " << std::hex << Rgb(got[i]) << ", SDL shows "
                                  << Rgb(want[i]);
            }
            EXPECT_EQ(wrong, 0) << c.name << (trans ? " (clear key)" : "");
        }
    }
}

// The cut of one axis: pieces that tile the part of the copy inside the
// target, each showing by SDL's own stepping what the whole copy shows, and
// no more of them than the bound the cut's cost is stated with: over
// random cuts, and over the worst a search could find.
TEST(PlatformDraw, ACutAxisTilesTheTargetWithinItsBoundOfPieces) {
    // SDL's nearest stretch of len source pixels over size target pixels:
    // target pixel t of the copy shows source pixel (half + t * step) >> 16.
    const auto shows = [](int len, int size, int64_t t) {
        const int64_t step = (int64_t{len} << 16) / size;
        return static_cast<int>((step / 2 + t * step) >> 16);
    };
    int most = 0;
    const auto check = [&](int len, int d, int size, int limit) {
        std::vector<plat::Piece> pieces;
        plat::CutAxis(0, len, d, size, limit, pieces);
        most = std::max(most, static_cast<int>(pieces.size()));
        int at = std::max(d, 0);
        for (const plat::Piece& p : pieces) {
            if (p.dst != at || p.dstLen < 1 || p.src < 0 || p.srcLen < 1 || p.src + p.srcLen > len) {
                ADD_FAILURE() << "piece at " << p.dst << " of " << p.dstLen << " from " << p.src << " of " << p.srcLen;
                return false;
            }
            for (int u = 0; u < p.dstLen; ++u) {
                if (p.src + shows(p.srcLen, p.dstLen, u) != shows(len, size, p.dst + u - d)) {
                    ADD_FAILURE() << "target pixel " << p.dst + u << " shows another source pixel";
                    return false;
                }
            }
            at += p.dstLen;
        }
        EXPECT_EQ(at, std::min(d + size, limit));
        EXPECT_LE(static_cast<int>(pieces.size()), plat::CUT_AXIS_PIECES_MAX);
        return static_cast<int>(pieces.size()) <= plat::CUT_AXIS_PIECES_MAX;
    };
    struct Cut {
        int len, d, size, limit;
    };
    // The worst cuts a search found, climbing from some twenty million
    // random ones: sixteen pieces on the screen's width and fifteen on its
    // height; then two magnified ones, of thirteen and twelve.
    const Cut worst[] = {
        {2045, -62, 734, 640},    {1434, -14, 1961, 640},   {3529, -1707, 4826, 640}, {2253, -494, 3081, 640},
        {3782, -2825, 4811, 640}, {1385, -346, 1751, 480},  {3779, -480, 1354, 480},  {2880, -1523, 3641, 480},
        {519, -139, 2735, 640},   {1291, -97, 1426, 640},
    };
    for (const Cut& c : worst)
        EXPECT_TRUE(check(c.len, c.d, c.size, c.limit)) << c.len << " over " << c.size << " at " << c.d;
    std::mt19937 random(1);
    for (int i = 0; i < 20000; ++i) {
        const int limit = i % 2 ? 640 : 480;
        const int len = 1 + static_cast<int>(random() % 4096), size = 1 + static_cast<int>(random() % 8192);
        const int d = static_cast<int>(random() % static_cast<uint32_t>(size + limit)) - size;
        if (!check(len, d, size, limit)) {
            ADD_FAILURE() << len << " over " << size << " at " << d << " to " << limit;
            break;
        }
    }
    EXPECT_EQ(most, plat::CUT_AXIS_PIECES_MAX) << "the worst cuts reach the bound";
}

// SDL's large blocks come back for its next scratch surfaces: only where
// they fit without great waste, and cleared when they are asked for cleared.
TEST(PlatformMemory, FreedLargeBlocksAreHandedOutAgainAndCallocClearsThem) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    constexpr size_t kMegabyte = 1 << 20;
    auto* block = static_cast<unsigned char*>(SDL_malloc(kMegabyte));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xAB, kMegabyte);
    SDL_free(block);
    // Twice the size wanted is kept for a larger request, not this one.
    void* small = SDL_malloc(kMegabyte / 4);
    EXPECT_NE(small, block);
    auto* again = static_cast<unsigned char*>(SDL_calloc(kMegabyte / 8, 8));
    EXPECT_EQ(again, block);
    bool clear = true;
    for (size_t i = 0; i < kMegabyte; ++i) clear = clear && again[i] == 0;
    EXPECT_TRUE(clear);
    SDL_free(small);
    SDL_free(again);
}

#if defined(__SANITIZE_ADDRESS__)
// The kept blocks do not hide SDL's memory faults from AddressSanitizer: a
// kept block is out of bounds until it is handed out again, and then only as
// much of it as was asked for is in bounds; a block freed twice, or resized
// after its free, is reported.
TEST(PlatformMemory, TheSanitizerStillSeesFaultsInKeptBlocks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    static constexpr size_t kMegabyte = 1 << 20, kAsked = 600 * 1024;
    struct Case {
        const char* name;
        void (*misuse)();
        const char* report;
    } cases[] = {
        {"use after free",
         [] {
             auto* block = static_cast<volatile char*>(SDL_malloc(kMegabyte));
             SDL_free(const_cast<char*>(block));
             block[kMegabyte / 2] = 1;
         },
         "use-after-poison"},
        {"one past the end of a smaller request",
         [] {
             SDL_free(SDL_malloc(kMegabyte));
             auto* block = static_cast<volatile char*>(SDL_malloc(kAsked));
             block[kAsked] = 1;
         },
         "use-after-poison|heap-buffer-overflow"},
        {"double free",
         [] {
             void* block = SDL_malloc(kMegabyte);
             SDL_free(block);
             SDL_free(block);
         },
         "double-free"},
        {"realloc after free",
         [] {
             void* block = SDL_malloc(kMegabyte);
             SDL_free(block);
             SDL_free(SDL_realloc(block, 2 * kMegabyte));
         },
         "use-after-poison"},
    };
    for (const Case& c : cases) EXPECT_DEATH(c.misuse(), c.report) << c.name;
}
#endif

TEST(PlatformDraw, ShapesCoverHalfOpenAreas) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    const Color white = MakeColor(255, 255, 255);
    DrawRectShape(10, 10, 20, 20, white, 1);
    EXPECT_EQ(Rgb(game.Pixel(10, 10)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(game.Pixel(19, 19)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(game.Pixel(20, 20)), 0u);
    DrawRectShape(30, 30, 40, 40, white, 0);
    EXPECT_EQ(Rgb(game.Pixel(30, 35)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(game.Pixel(35, 35)), 0u);
    DrawCircleShape(100, 100, 12, white, 1);
    EXPECT_EQ(Rgb(game.Pixel(100, 100)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(game.Pixel(111, 100)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(game.Pixel(110, 110)), 0u);
    DrawEllipseShape(200, 100, 28, 6, white, 0);
    EXPECT_EQ(Rgb(game.Pixel(228, 100)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(game.Pixel(200, 94)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(game.Pixel(200, 100)), 0u);
    DrawTriangleShape(300, 300, 340, 300, 300, 340, white, 1);
    EXPECT_EQ(Rgb(game.Pixel(305, 305)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(game.Pixel(335, 335)), 0u);
    // A translucent outline blends every pixel once.
    ClearDrawTarget();
    SetBlendMode(BLEND_ALPHA, 128);
    DrawCircleShape(100, 100, 30, white, 0);
    SetBlendMode(BLEND_OPAQUE, 255);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(ReadBackBuffer(pixels));
    int lit = 0;
    for (uint32_t p : pixels) {
        const int r = (p >> 16) & 0xFF;
        if (r == 0) continue;
        ++lit;
        EXPECT_NEAR(r, 128, 1);
    }
    EXPECT_GT(lit, 100);
}

TEST(PlatformPixels, ReadsAreExactAndOutsideReadsZero) {
    HeadlessGame game(HeadlessGame::TempFolder("pixels"));
    ASSERT_TRUE(game.Started());
    RgbaImage mask = Columns({0x000000, 0x000001, 0x2B2B2B, kKey}, 1, 2);
    mask.At(3, 1)[3] = 0;  // alpha is kept, never used as a key
    WritePng(GetGameFolder(), "Graphic/Stage0-1M.png", mask);
    const int handle = LoadPixelImage(".\\Graphic\\stage0-1m.png");
    ASSERT_GT(handle, 0);
    int w = 0, h = 0;
    GetPixelImageSize(handle, &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    struct Case {
        int x, y, r, g, b, a, result;
    } cases[] = {{0, 0, 0, 0, 0, 255, 0},   {1, 0, 0, 0, 1, 255, 0},  {2, 1, 43, 43, 43, 255, 0},
                 {3, 0, 0, 123, 140, 255, 0}, {3, 1, 0, 123, 140, 0, 0}, {-1, 0, 0, 0, 0, 0, -1},
                 {4, 0, 0, 0, 0, 0, -1},    {0, 2, 0, 0, 0, 0, -1}};
    for (const Case& c : cases) {
        int r = 9, g = 9, b = 9, a = 9;
        EXPECT_EQ(ReadPixel(handle, c.x, c.y, &r, &g, &b, &a), c.result);
        EXPECT_EQ(r, c.r) << c.x << "," << c.y;
        EXPECT_EQ(g, c.g) << c.x << "," << c.y;
        EXPECT_EQ(b, c.b) << c.x << "," << c.y;
        EXPECT_EQ(a, c.a) << c.x << "," << c.y;
    }
    const int made = CreatePixelImage(2, 1);
    WritePixel(made, 0, 0, 300, -5, 17, 255);
    int r = 0, g = 0, b = 0, a = 0;
    ReadPixel(made, 0, 0, &r, &g, &b, &a);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 17);
    const int drawable = CreateImageFromPixelImage(made);
    DrawImage(0, 0, drawable, 1);
    EXPECT_EQ(Rgb(game.Pixel(0, 0)), 0xFF0011u);
    EXPECT_EQ(Rgb(game.Pixel(1, 0)), 0u);  // alpha 0 as written
}

TEST(PlatformColour, SixteenBitPackingMatchesNearKeyColours) {
    const uint16_t key = PackColor16(0, 123, 140);
    EXPECT_EQ(PackColor16(3, 121, 139), key);
    EXPECT_NE(PackColor16(8, 123, 140), key);
    EXPECT_NE(PackColor16(0, 124, 140), key);
    EXPECT_EQ(MakeColor(300, -1, 16), 0xFF0010u);
}

TEST(PlatformFiles, WindowsNamesMapWithCaseFallback) {
    const std::string folder = HeadlessGame::TempFolder("paths");
    fs::create_directories(folder + "/Graphic");
    fs::create_directories(folder + "/Data");
    std::ofstream(folder + "/Graphic/Kedama1.png") << "x";
    std::ofstream(folder + "/Graphic/Baku.BMP") << "x";
    std::ofstream(folder + "/Graphic/！.png") << "x";
    std::ofstream(folder + "/Data/EnemyList.txt") << "x";
    SetGameFolder(folder);
    struct Case {
        const char* asked;
        const char* found;  // relative to the folder; "" when missing
    } cases[] = {{".\\Graphic\\kedama1.png", "Graphic/Kedama1.png"},
                 {".\\Graphic\\baku.bmp", "Graphic/Baku.BMP"},
                 {".\\graphic\\！.png", "Graphic/！.png"},
                 {".\\DATA\\enemylist.TXT", "Data/EnemyList.txt"},
                 {"Graphic/Kedama1.png", "Graphic/Kedama1.png"},
                 {".\\Graphic\\Kedama2.png", ""}};
    for (const Case& c : cases) {
        std::FILE* f = OpenGameFile(c.asked, "rb");
        EXPECT_EQ(f != nullptr, c.found[0] != '\0') << c.asked;
        if (f) {
            std::fclose(f);
            EXPECT_EQ(ResolveGamePath(c.asked), folder + "/" + c.found);
        }
    }
    // A file made after a failed lookup is found by the next one.
    std::ofstream(folder + "/Graphic/Kedama2.png") << "x";
    EXPECT_EQ(ResolveGamePath(".\\Graphic\\kedama2.PNG"), folder + "/Graphic/Kedama2.png");
    // A new file in a differently cased folder lands in the existing folder.
    EXPECT_EQ(ResolveGamePath("graphic\\New.png"), folder + "/Graphic/New.png");
    SetGameFolder(".");
}

TEST(PlatformFiles, ReadLineReturnsAtMost99BytesACall) {
    HeadlessGame game(HeadlessGame::TempFolder("readline"));
    ASSERT_TRUE(game.Started());
    struct Case {
        std::string content;
        int calls;
    } cases[] = {
        {"a\nb\nc\n", 3},
        {"a\nb\nc", 3},
        {"a\r\nb\r\n", 2},
        {std::string(120, 'x') + "\n", 2},
        {std::string(99, 'x') + "\n", 2},   // the line end comes on a call of its own
        {std::string(98, 'x') + "\n", 1},
        {"", 0},
        {"\n\n", 2},
    };
    for (const Case& c : cases) {
        std::ofstream(GetGameFolder() + "/lines.txt", std::ios::binary) << c.content;
        const int file = OpenDataFile("lines.txt");
        ASSERT_GT(file, 0);
        char buffer[100];
        int calls = 0;
        while (ReadLine(file, buffer, sizeof buffer) >= 0) {
            EXPECT_LE(std::strlen(buffer), 99u);
            EXPECT_EQ(std::strchr(buffer, '\r'), nullptr);
            ++calls;
        }
        EXPECT_EQ(calls, c.calls) << c.content.size();
        CloseDataFile(file);
    }
    EXPECT_EQ(OpenDataFile("no-such-file.txt"), -1);
}

TEST(PlatformFiles, ScanFromFileReadsIntegersUntilTheEnd) {
    HeadlessGame game(HeadlessGame::TempFolder("scan"));
    ASSERT_TRUE(game.Started());
    std::ofstream(GetGameFolder() + "/Config.ini", std::ios::binary) << "16 32 -64\r\n100\r\nxyz";
    const int file = OpenDataFile("Config.ini");
    int values[3] = {}, v = 0;
    for (int& value : values) EXPECT_EQ(ScanFromFile(file, "%d", &value), 1);
    EXPECT_EQ(values[2], -64);
    EXPECT_EQ(ScanFromFile(file, "%d", &v), 1);
    EXPECT_EQ(v, 100);
    v = 7;
    EXPECT_EQ(ScanFromFile(file, "%d", &v), -1);  // garbage
    EXPECT_EQ(v, 7);
    ReleaseHandle(file);
    EXPECT_EQ(ScanFromFile(file, "%d", &v), -1);  // released
}

TEST(PlatformText, ShiftJisLengthsAndPrefixes) {
    struct Case {
        const char* text;
        int length;
    } cases[] = {{"すべて", 6}, {"　", 2}, {"ﾌｪﾆｯｸｽの羽", 10}, {"HP 10", 5}, {"そうびちゅう", 12}, {"", 0},
                 {"ＭＳ Ｐゴシック", 15}};
    for (const Case& c : cases) {
        EXPECT_EQ(SjisLength(c.text), c.length) << c.text;
        EXPECT_EQ(static_cast<int>(Utf8ToSjis(c.text).size()), c.length) << c.text;
        EXPECT_EQ(SjisToUtf8(Utf8ToSjis(c.text)), c.text);
    }
    EXPECT_EQ(SjisPrefix("すべて", 6), "すべて");
    EXPECT_EQ(SjisPrefix("すべて", 5), "すべ");  // never half a character
    EXPECT_EQ(SjisPrefix("ab漢字", 3), "ab");
    EXPECT_EQ(SjisPrefix("ｱｲｳ", 2), "ｱｲ");
    // Trail bytes 0x5C and 0xA0 belong to their character.
    EXPECT_EQ(Utf8ToSjis("ソ"), "\x83\x5C");
    EXPECT_EQ(SjisToUtf8("\x83\x5C"), "ソ");
    EXPECT_EQ(SjisToUtf8("a\x81"), "a\xEF\xBF\xBD");  // cut-off character
}

TEST(PlatformInput, KeysAndMouseButtonsMapToTheGameBits) {
    Uint8 keys[SDL_NUM_SCANCODES] = {};
    struct Case {
        SDL_Scancode key;
        uint32_t bit;
    } cases[] = {{SDL_SCANCODE_DOWN, 0x1},     {SDL_SCANCODE_KP_4, 0x2},     {SDL_SCANCODE_RIGHT, 0x4},
                 {SDL_SCANCODE_KP_8, 0x8},     {SDL_SCANCODE_Z, 0x10},       {SDL_SCANCODE_X, 0x20},
                 {SDL_SCANCODE_C, 0x40},       {SDL_SCANCODE_A, 0x80},       {SDL_SCANCODE_S, 0x100},
                 {SDL_SCANCODE_D, 0x200},      {SDL_SCANCODE_Q, 0x400},      {SDL_SCANCODE_W, 0x800},
                 {SDL_SCANCODE_ESCAPE, 0x1000}, {SDL_SCANCODE_SPACE, 0x2000}, {SDL_SCANCODE_RETURN, 0}};
    uint32_t all = 0;
    for (const Case& c : cases) {
        keys[c.key] = 1;
        EXPECT_EQ(plat::KeyboardMaskFrom(keys, SDL_NUM_SCANCODES) & ~all, c.bit) << c.key;
        all |= c.bit;
    }
    EXPECT_EQ(plat::MouseMaskFrom(SDL_BUTTON(SDL_BUTTON_LEFT)), 1);
    EXPECT_EQ(plat::MouseMaskFrom(SDL_BUTTON(SDL_BUTTON_RIGHT)), 2);
    EXPECT_EQ(plat::MouseMaskFrom(SDL_BUTTON(SDL_BUTTON_MIDDLE)), 4);
}

TEST(PlatformInput, ThePointerIsReportedInScreenPixelsOfAScaledWindow) {
    struct Case {
        int winW, winH, outW, outH, wx, wy, sx, sy;
    } cases[] = {
        {640, 480, 640, 480, 100, 200, 100, 200},     // unscaled
        {1280, 960, 1280, 960, 200, 400, 100, 200},   // twice the size
        {1280, 720, 1280, 720, 310, 300, 100, 200},   // 1.5 times, bars of 160 left and right
        {1280, 720, 1280, 720, 100, 300, -40, 200},   // on the left bar: outside the picture
        {1280, 720, 1280, 720, 159, 0, -1, 0},        // just left of the picture
        {640, 480, 1280, 960, 100, 200, 100, 200},    // high-DPI: the output has twice the pixels
        {800, 1000, 800, 1000, 400, 500, 320, 240},   // bars above and below: the centre
    };
    for (const Case& c : cases) {
        int sx = 0, sy = 0;
        plat::MapWindowPoint(c.wx, c.wy, c.winW, c.winH, c.outW, c.outH, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.winW << "x" << c.winH << " at " << c.wx << "," << c.wy;
        EXPECT_EQ(sy, c.sy) << c.winW << "x" << c.winH << " at " << c.wx << "," << c.wy;
    }
}

// A pad the test plugs in and out through SDL's virtual joysticks, laid out
// as SDL numbers a game controller's buttons and axes, with a mapping for
// its GUID so that SDL offers it as a game controller.
class VirtualPad {
public:
    bool Plug() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.name = "Test Pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return false;
        char guid[64] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
        const std::string mapping = std::string(guid) +
                                    ",Test Pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,"
                                    "rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,"
                                    "dpleft:b13,dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,"
                                    "lefttrigger:a4,righttrigger:a5,";
        if (SDL_GameControllerAddMapping(mapping.c_str()) < 0) return false;
        // The test's own handle, to press the buttons with.
        joystick_ = SDL_JoystickOpen(index);
        if (!joystick_) return false;
        id_ = SDL_JoystickInstanceID(joystick_);
        // Triggers at rest, so that none reads as pressed.
        for (const int trigger : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
            SDL_JoystickSetVirtualAxis(joystick_, trigger, SDL_JOYSTICK_AXIS_MIN);
        return true;
    }
    void Press(SDL_GameControllerButton button, bool down) {
        if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void Unplug() {
        if (!joystick_) return;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
    }
    ~VirtualPad() { Unplug(); }

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

// A pad plugged in while the game runs is read from the next frame on; pulled
// out with B held, it leaves nothing pressed; plugged in again, it is read
// again.  The game's frames read the pad once each, as its screens do.
TEST(PlatformInput, APadPluggedInMidGameIsReadAndPulledOutLeavesNothingHeld) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no game controller support";
    SetScriptedPad(nullptr);   // the devices themselves
    // The headless window never has the focus, without which SDL holds
    // back the pad's input.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const uint32_t A = PadButtonBit(1), B = PadButtonBit(2);

    VirtualPad pad;
    bool plugged = true;
    const int start = game.Frame();
    const auto at = [&](int frame, std::function<void()> action) { game.AtFrame(start + frame, std::move(action)); };
    at(5, [&] { plugged = plugged && pad.Plug(); });
    at(10, [&] { pad.Press(SDL_CONTROLLER_BUTTON_A, true); });
    at(12, [&] { pad.Press(SDL_CONTROLLER_BUTTON_A, false); });
    at(20, [&] { pad.Press(SDL_CONTROLLER_BUTTON_B, true); });
    at(25, [&] { pad.Unplug(); });   // B still held
    at(35, [&] { plugged = plugged && pad.Plug(); });
    at(40, [&] { pad.Press(SDL_CONTROLLER_BUTTON_A, true); });
    at(42, [&] { pad.Press(SDL_CONTROLLER_BUTTON_A, false); });

    std::vector<uint32_t> reads;
    for (int frame = 0; frame < 50; ++frame) {
        reads.push_back(ReadPadState());
        FlipScreen();
    }
    ASSERT_TRUE(plugged) << SDL_GetError();

    // What each frame reads (a change made at frame n is read by frame n):
    // A on 10 and 11, B from 20 until the pad is pulled out at 25, A again
    // on 40 and 41 from the pad plugged in again; nothing else.
    std::vector<uint32_t> expected(50, 0u);
    for (int frame : {10, 11, 40, 41}) expected[static_cast<size_t>(frame)] = A;
    for (int frame = 20; frame < 25; ++frame) expected[static_cast<size_t>(frame)] = B;
    for (size_t frame = 0; frame < reads.size(); ++frame) EXPECT_EQ(reads[frame], expected[frame]) << "frame " << frame;
    pad.Unplug();
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

TEST(PlatformRandom, RangeIsInclusiveAndSeeded) {
    HeadlessGame game("", 42);
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(RandomUpTo(0), 0);
    EXPECT_EQ(RandomUpTo(-5), 0);
    bool seen[4] = {};
    std::vector<int> draws;
    for (int i = 0; i < 400; ++i) {
        const int v = RandomUpTo(3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        seen[v] = true;
        draws.push_back(v);
    }
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_LE(RandomUpTo(600000), 600000);
    SeedRandom(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(RandomUpTo(3), draws[static_cast<size_t>(i)]);
}

// The real window and event path, under Xvfb (run by the test command with
// SDL_VIDEODRIVER=x11); skipped under the dummy driver.
TEST(PlatformX11Smoke, WindowDrawsFlipsAndCloses) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "x11") GTEST_SKIP() << "needs SDL_VIDEODRIVER=x11 (Xvfb)";
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    SetWindowTitle("ソルベッタ");
    for (int i = 0; i < 5 && PumpWindowMessages() == 0; ++i) {
        ClearDrawTarget();
        DrawRectShape(0, 0, 320, 240, MakeColor(0, 200, 0), 1);
        FlipScreen();
    }
    EXPECT_EQ(Rgb(game.Pixel(10, 10)), 0x00C800u);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_NE(PumpWindowMessages(), 0);
}

// One frame with everything the game draws with, dumped for looking at.
TEST(PlatformDraw, AFrameOfEveryKindOfDrawing) {
    HeadlessGame game(HeadlessGame::GeneratedGame());
    ASSERT_TRUE(game.Started());
    const int sprite = LoadImageFile(".\\Graphic\\Velka-Default1.png");
    const int window = LoadImageFile(".\\Graphic\\MessageWindow.png");
    const int font = CreateFontHandle("HGP創英角ﾎﾟｯﾌﾟ体", 20, 3, FONT_TYPE_ANTIALIAS_EDGE);
    const int gothic = CreateFontHandle("ＭＳ Ｐゴシック", 16, 3, FONT_TYPE_ANTIALIAS);
    ASSERT_GT(sprite, 0);
    ASSERT_GT(font, 0);

    DrawRectShape(0, 0, 640, 480, MakeColor(40, 90, 160), 1);
    DrawImage(20, 20, sprite, 1);                                   // keyed
    SetDrawTint(255, 80, 80);
    DrawImage(120, 20, sprite, 1);                                  // tinted
    SetDrawTint(255, 255, 255);
    SetTextureFilter(FILTER_BILINEAR);
    DrawImageRotated(300, 80, 1.5, M_PI / 6, sprite, 1, 0);         // rotated, scaled
    DrawImageRotated(420, 80, 1.0, 0.0, sprite, 1, 1);              // mirrored
    DrawImageQuad(480, 20, 620, 40, 600, 160, 500, 140, sprite, 1); // quad
    SetTextureFilter(FILTER_NEAREST);
    SetBlendMode(BLEND_ALPHA, 128);
    DrawImage(20, 140, sprite, 0);                                  // no transparency, half opaque
    SetBlendMode(BLEND_OPAQUE, 255);
    DrawCircleShape(200, 220, 30, MakeColor(255, 220, 0), 1);
    DrawEllipseShape(300, 240, 40, 10, MakeColor(0, 0, 0), 1);
    DrawTriangleShape(360, 260, 420, 200, 440, 260, MakeColor(0, 200, 80), 1);
    DrawLineShape(460, 200, 620, 260, MakeColor(255, 255, 255));
    DrawRectShape(470, 270, 620, 300, MakeColor(255, 255, 255), 0);
    DrawImage(0, 330, window, 1);
    DrawTextWithFont(40, 350, "ソルベッタへようこそ！　冒険をはじめよう。", MakeColor(255, 255, 255), font);
    DrawTextWithFont(40, 390, "ハンマーで ブロックを たたいてみよう", MakeColor(255, 255, 0), gothic);
    DrawFormattedTextDefaultFont(540, 450, MakeColor(255, 255, 255), "%.2f fps", 60.0);
    const std::string path = game.SavePng("platform-every-kind");

    // The sprite's key colour never reaches the screen where it is drawn keyed.
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(ReadBackBuffer(pixels));
    int keyPixels = 0;
    for (int y = 20; y < 130; ++y)
        for (int x = 20; x < 220; ++x)
            if (Rgb(pixels[static_cast<size_t>(y) * 640 + x]) == kKey) ++keyPixels;
    EXPECT_EQ(keyPixels, 0);
    EXPECT_NE(Rgb(game.Pixel(200, 220)), 0x285AA0u);  // the circle covers the background
}

// The text windows' typewriters (reveal counted in Shift-JIS bytes, the
// next-page cursor, restarts, covers that never hide a finished line), the
// bottom box, the status bar, the loading screen and the battle-start
// transition, drawn into the headless back buffer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "field/field_view.h"
#include "field/game_world.h"
#include "harness/harness.h"
#include "platform/image_codec.h"
#include "platform/mixer.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"
#include "tools/encode/audio_encode.h"

namespace {

// Tests draw a window, then judge it by back-buffer pixels: a known colour at one point, or a
// count of pixels that differ from a flat background. Windows starts a headless game, resets the
// shared globals the tests use and fills gView with fonts and single-colour pictures; Show clears
// the target and makes one draw call, so call counts stand for typewriter steps. Tests first send
// a restart call, since progress carries over from call to call. The loading and transition tests
// write their own picture or sound files and hand Windows the folder.
constexpr uint32_t WHITE = 0xFFFFFF, BLACK = 0x000000, MAGENTA = 0xFF00FF, NOTICE = 0x103342;
constexpr const char* POP = "HGP創英角ﾎﾟｯﾌﾟ体";
constexpr const char* GOTHIC = "ＭＳ Ｐゴシック";

// The windows with the bank's fonts and plain pictures: the notice window
// in its own colour, a white bubble, a magenta cursor.
class Windows {
public:
    // An empty folder gives the game a temporary one called after `name`; otherwise `folder` is
    // used, already filled by the test, and `name` has no effect.
    explicit Windows(const std::string& name, const std::string& folder = "")
        : game_(folder.empty() ? HeadlessGame::TempFolder(name) : folder) {
        // These globals outlive a test, so they are replaced before anything can fail. When the
        // game did not start, no font or picture is made, which is why tests assert Started()
        // first.
        gView = FieldView();
        gWorld = GameWorld();
        gPlayerState = PlayerState();
        if (!game_.Started()) return;
        gView.talkFont = CreateFontHandle(POP, 20, 2, 2);
        gView.bigTextFont = CreateFontHandle(POP, 40, 4, 2);
        gView.listFont = CreateFontHandle(GOTHIC, 20, 2, 2);
        gView.hudFonts[3] = CreateFontHandle(POP, 18, 2, 2);
        // Flat colours make the counting work: pixels unlike the window's colour are text, cursor
        // or something drawn over it. Magenta is kept for the cursor, so one pixel is enough to
        // recognise it.
        gView.alertWindow = FlatPicture(560, 120, NOTICE);
        gView.messageWindow = FlatPicture(620, 120, WHITE);
        gView.menuWindow = FlatPicture(600, 90, WHITE);
        gView.nextCursor = FlatPicture(12, 12, MAGENTA);
    }
    // The body runs before game_ is destroyed, so gView drops its font and picture handles while
    // the game that made them still exists.
    ~Windows() { gView = FieldView(); }
    bool Started() const { return game_.Started(); }
    HeadlessGame& Game() { return game_; }
    uint32_t At(int x, int y) const { return Rgb(game_.Pixel(x, y)); }
    // The cursor picture is 12 by 12 and stands at (555, 80), so it covers x 555 to 566 and y 80
    // to 91; this point is near its middle.
    bool CursorShown() const { return At(560, 85) == MAGENTA; }
    // Pixels in [x1, x2) x [y1, y2) that are not `background`.
    int Marks(int x1, int y1, int x2, int y2, uint32_t background) const {
        // The buffer is read once for the whole count, not once per pixel as repeated calls of At
        // would do. The rectangle must lie inside the screen, as the index is not checked.
        std::vector<uint32_t> pixels;
        ReadBackBuffer(pixels);
        int marks = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) marks += Rgb(pixels[static_cast<size_t>(y * SCREEN_WIDTH + x)]) != background;
        return marks;
    }
    // Copies whole rows from y1 up to but not including y2. Being a copy, it survives later
    // drawing, so two renderings can be compared.
    std::vector<uint32_t> Band(int y1, int y2) const {
        std::vector<uint32_t> pixels;
        ReadBackBuffer(pixels);
        return std::vector<uint32_t>(pixels.begin() + y1 * SCREEN_WIDTH, pixels.begin() + y2 * SCREEN_WIDTH);
    }

private:
    HeadlessGame game_;
};

enum Window { NOTICE_WINDOW, BUBBLE };

void Show(Window window, const std::string& l1, const std::string& l2, const std::string& l3, bool restart,
          bool big = false) {
    // Without the clear, text or a cursor from the call before could remain and be counted as
    // drawn by this one.
    ClearDrawTarget();
    if (window == NOTICE_WINDOW)
        gView.DrawMessageBox(l1, l2, l3, restart, big);
    else
        gView.DrawSpeechBubble(l1, l2, l3, restart, 320, 400, big);
}

const std::string TWENTY = "あいうえおかきくけこさしすせそたちつてと";

}  // namespace

// The notice window reveals 0.8 byte a call and the bubble one, and the first call shows nothing
// yet. The expected call is therefore the byte count divided by the speed, rounded down, plus one:
// 40 bytes give 50 + 1 = 51 and 40 + 1 = 41; 10 bytes give 12 + 1 = 13 and 11. The three lines of
// a page add up, 10 + 6 + 2 = 18 bytes giving 23 and 19, and big text keeps the same pace.
TEST(MessageWindow, TheCursorShowsOnceEveryShiftJisByteOfThePageIsRevealed) {
    Windows windows("windows-cursor");
    ASSERT_TRUE(windows.Started());
    ASSERT_EQ(SjisLength(TWENTY), 40);
    struct Case {
        Window window;
        std::string l1, l2, l3;
        bool big;
        int cursorCall;
    } cases[] = {
        {NOTICE_WINDOW, TWENTY, "", "", false, 51}, {BUBBLE, TWENTY, "", "", false, 41},
        {NOTICE_WINDOW, "", "", "", false, 1},      {BUBBLE, "", "", "", false, 1},
        // Ten bytes of ASCII are five characters; half-width kana are one byte each.
        {NOTICE_WINDOW, "ABCDEFGHIJ", "", "", false, 13}, {BUBBLE, "ABCDEFGHIJ", "", "", false, 11},
        {NOTICE_WINDOW, "ｱｲｳｴ", "", "", false, 6},        {BUBBLE, "ｱｲｳｴ", "", "", false, 5},
        {NOTICE_WINDOW, "あいうえお", "かきく", "さ", false, 23}, {BUBBLE, "あいうえお", "かきく", "さ", false, 19},
        {NOTICE_WINDOW, TWENTY, "", "", true, 51},  {BUBBLE, TWENTY, "", "", true, 41},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.window == NOTICE_WINDOW ? "notice " : "bubble ") + c.l1 + "/" + c.l2 +
                                 "/" + c.l3 + (c.big ? " big" : "");
        Show(c.window, "", "", "", true);   // start the page afresh
        int first = 0;
        // Calls count from 1, the restart above not included. The limit of 80 lies well past the
        // slowest case, 51, and a cursor that never shows leaves `first` at 0, which matches no
        // expected value.
        for (int call = 1; call <= 80 && first == 0; ++call) {
            Show(c.window, c.l1, c.l2, c.l3, false, c.big);
            if (windows.CursorShown()) first = call;
        }
        EXPECT_EQ(first, c.cursorCall) << what;
        // A finished page stays finished.
        for (int call = 0; call < 3; ++call) {
            Show(c.window, c.l1, c.l2, c.l3, false, c.big);
            EXPECT_TRUE(windows.CursorShown()) << what;
        }
    }
}

TEST(MessageWindow, ARestartDrawsItsFrameAndTheNextCallStartsFromNothing) {
    Windows windows("windows-restart");
    ASSERT_TRUE(windows.Started());
    const std::string line = "あいうえおかきくけこ";
    for (Window window : {NOTICE_WINDOW, BUBBLE}) {
        const uint32_t background = window == NOTICE_WINDOW ? NOTICE : WHITE;
        Show(window, "", "", "", true);
        // Ten characters are 20 bytes, finished by call 26 in the notice window and 21 in the
        // bubble, so 40 calls leave a complete page.
        for (int call = 0; call < 40; ++call) Show(window, line, "", "", false);
        // The restart flag takes effect after its own frame: this call still shows the full text
        // and cursor, and only the next one begins at zero bytes.
        Show(window, line, "", "", true);
        EXPECT_TRUE(windows.CursorShown()) << window;
        EXPECT_GT(windows.Marks(70, 26, 584, 52, background), 100) << window;
        Show(window, line, "", "", false);
        EXPECT_FALSE(windows.CursorShown()) << window;
        EXPECT_EQ(windows.Marks(70, 26, 584, 52, background), 0) << window;
    }
}

TEST(MessageWindow, TheNoticeWindowCoversWhatItHasNotRevealedYet) {
    Windows windows("windows-cover");
    ASSERT_TRUE(windows.Started());
    Show(NOTICE_WINDOW, "", "", "", true);
    // Nine calls reveal 7.2 bytes: three characters, 54 px.
    for (int call = 1; call <= 10; ++call) Show(NOTICE_WINDOW, TWENTY, "かきくけこ", "", false);
    EXPECT_GT(windows.Marks(70, 26, 124, 52, NOTICE), 50);
    // Text starts at x 70, so three characters of 18 px end at 124. Right of that the strip must
    // be pure window colour, with no edge of a hidden letter showing.
    EXPECT_EQ(windows.Marks(124, 26, 584, 52, NOTICE), 0);
    EXPECT_EQ(windows.Marks(70, 56, 584, 82, NOTICE), 0) << "line 2 waits for line 1";
}

TEST(MessageWindow, AFinishedLineIsNeverLeftPartlyCovered) {
    Windows windows("windows-finished");
    ASSERT_TRUE(windows.Started());
    const std::string lines[] = {
        "鍵付き宝箱を開けるための鍵",
        "WOW! MAX HP UP!",         // wide half-width letters, an odd byte count
        "HPが10かいふくした！",
    };
    // At least one of them runs past the notice window's 18 px a character.
    bool overruns = false;
    // Guards the test's own data: if no line were wider than 18 px for each two bytes, a cover cut
    // to that width could never clip a finished line and the comparison below would prove little.
    for (const std::string& l : lines)
        overruns |= MeasureTextWithFont(l.c_str(), gView.talkFont) > 18 * (SjisLength(l) / 2);
    EXPECT_TRUE(overruns);

    for (Window window : {NOTICE_WINDOW, BUBBLE}) {
        for (const std::string& l : lines) {
            for (int row = 0; row < 3; ++row) {
                // The line under test takes each of the three rows in turn beside short
                // neighbours. The longest page is 6 + 26 + 8 = 40 bytes, done by call 51, so 120
                // calls are ample.
                std::string page[3] = {"あいう", "かき", "さしすせ"};
                page[row] = l;
                Show(window, "", "", "", true);
                for (int call = 0; call < 120; ++call) Show(window, page[0], page[1], page[2], false);
                // Taken before the reference is drawn, because both use the same back buffer. Rows
                // 20 to 119 hold all three lines and the cursor, and lie within both window
                // pictures.
                const std::vector<uint32_t> shown = windows.Band(20, 120);
                // The same window with its lines simply written out.
                ClearDrawTarget();
                const bool notice = window == NOTICE_WINDOW;
                if (notice) {
                    DrawImage(40, 10, gView.alertWindow, 1);
                } else {
                    DrawImage(10, 5, gView.messageWindow, 1);
                    // The bubble's tail reaches into the compared rows, so the reference needs it
                    // too; its tip is 75 px above the y of 400 that Show passes.
                    DrawTriangleShape(160, 70, 220, 70, 320, 400 - 75, WHITE, 1);
                }
                for (int i = 0; i < 3; ++i)
                    DrawTextWithFont(70, 26 + 30 * i, page[i].c_str(), notice ? WHITE : 0x303030, gView.talkFont);
                DrawImage(555, 80, gView.nextCursor, 1);
                EXPECT_TRUE(shown == windows.Band(20, 120)) << (notice ? "notice " : "bubble ") << l << " as line "
                                                            << row + 1;
            }
        }
    }
}

TEST(MessageWindow, TheBottomBoxSkipsASecondLineOfOneCharacterOrLess) {
    Windows windows("windows-bottom");
    ASSERT_TRUE(windows.Started());
    const struct {
        const char* line2;
        // The limit is counted in bytes, not characters: "ab" and "あ" are both two bytes and
        // skipped, while "abc" with three is drawn.
        bool drawn;
    } cases[] = {{"a", false}, {"ab", false}, {"あ", false}, {"　", false}, {"abc", true}, {"あい", true}};
    for (const auto& c : cases) {
        ClearDrawTarget();
        gView.DrawBottomTextBox("うえのぎょう", c.line2);
        EXPECT_GT(windows.Marks(40, 398, 600, 424, WHITE), 0) << c.line2;
        EXPECT_EQ(windows.Marks(40, 428, 600, 470, WHITE) > 0, c.drawn) << c.line2;
    }
}

TEST(MessageWindow, TheStatusBarShowsSpiritPowerByTheQuarter) {
    Windows windows("windows-status");
    ASSERT_TRUE(windows.Started());
    // One grey for each fill level, from empty at 0 to full at 4, so a single pixel tells which
    // picture was drawn.
    const uint32_t icons[SPIRIT_ICON_COUNT] = {0x202020, 0x404040, 0x606060, 0x808080, 0xA0A0A0};
    for (int i = 0; i < SPIRIT_ICON_COUNT; ++i) gView.spiritIcons[i] = FlatPicture(20, 20, icons[i]);
    gPlayerState.maxSpiritPower = 4;
    gPlayerState.hp = 7;
    gPlayerState.maxHp = 10;
    const struct {
        double spirit;
        // Icon i shows four times (spirit - i), held between 0 and 4. For 2.75 the first two are
        // full, the third has 0.75 * 4 = 3 quarters and the fourth is empty.
        int shown[4];
    } cases[] = {{0, {0, 0, 0, 0}},    {0.25, {1, 0, 0, 0}}, {1.5, {4, 2, 0, 0}},
                 {2.75, {4, 4, 3, 0}}, {4, {4, 4, 4, 4}}};
    for (int offset : {0, -6}) {
        for (const auto& c : cases) {
            gPlayerState.spiritPower = c.spirit;
            ClearDrawTarget();
            gView.DrawFieldStatusBar(offset);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(windows.At(190 + i * 22 + 10, offset + 20), icons[c.shown[i]])
                    << "spirit " << c.spirit << " icon " << i << " offset " << offset;
            // The place where a fifth icon would stand must not hold even the empty picture, as
            // maxSpiritPower is 4.
            EXPECT_NE(windows.At(190 + 4 * 22 + 10, offset + 20), icons[0]) << "only four icons";
        }
    }
}

TEST(MessageWindow, TheLoadingScreenShowsOneOfItsThreePicturesForOneFrame) {
    const std::string folder = HeadlessGame::TempFolder("windows-loading");
    // Sizes and colours all differ, so the corner pixel identifies the picture and its edges can
    // be checked against its own size.
    const struct {
        const char* name;
        int w, h;
        uint32_t colour;
    } pictures[] = {{"Loading1.png", 100, 50, 0xFF0000}, {"Loading2.png", 80, 60, 0x00FF00},
                    {"Loading3.png", 60, 40, 0x0000FF}};
    std::filesystem::create_directories(folder + "/Graphic");
    for (const auto& p : pictures) {
        RgbaImage image;
        image.width = p.w;
        image.height = p.h;
        for (int i = 0; i < p.w * p.h; ++i)
            image.pixels.insert(image.pixels.end(), {uint8_t(p.colour >> 16), uint8_t(p.colour >> 8), uint8_t(p.colour), 255});
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(EncodePng(image, bytes));
        ASSERT_TRUE(WriteWholeFile(folder + "/Graphic/" + p.name, bytes));
    }
    Windows windows("windows-loading", folder);
    ASSERT_TRUE(windows.Started());
    bool seen[3] = {};
    // The choice is random, so many seeds are tried; each picture must turn up at least once by
    // the end.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SeedRandom(seed);
        const int before = GetFlipCount();
        gView.ShowLoadingScreen();
        EXPECT_EQ(GetFlipCount(), before + 1);
        EXPECT_EQ(gView.loadingPicture, 0);
        // Loading1 stands in the bottom-right corner, the others bottom-left.
        int shown = -1;
        // The second and third pictures share the bottom-left corner and are told apart by colour
        // alone. If none matches, `shown` stays -1 and the assertion stops the test before it is
        // used as an index.
        if (windows.At(639, 479) == pictures[0].colour) shown = 0;
        if (windows.At(0, 479) == pictures[1].colour) shown = 1;
        if (windows.At(0, 479) == pictures[2].colour) shown = 2;
        ASSERT_GE(shown, 0) << "seed " << seed;
        const auto& p = pictures[shown];
        const int left = shown == 0 ? 640 - p.w : 0;
        EXPECT_EQ(windows.At(left, 480 - p.h), p.colour) << shown;
        // One row above the top edge must be another colour, which pins the height as well as the
        // corner: Loading1, 50 px high, begins at y 430.
        EXPECT_NE(windows.At(left, 479 - p.h), p.colour) << shown;
        // Its line of text starts where it should and nowhere before.
        const int textX = shown == 0 ? 360 : shown == 1 ? 160 : p.w + 30;
        // The pictures reach into the text's rows, so the counts leave them out: on the left by
        // starting at the picture's right edge, for Loading1 by ending at 640 - 100 = 540.
        const int pictureRight = shown == 0 ? 0 : p.w;
        EXPECT_EQ(windows.Marks(pictureRight, 440, textX, 462, BLACK), 0) << shown;
        EXPECT_GT(windows.Marks(textX, 440, shown == 0 ? 640 - p.w : 640, 462, BLACK), 20) << shown;
        seen[shown] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(MessageWindow, TheBattleTransitionClosesOnThePlayerAndRaisesTheBattleMusic) {
    const std::string folder = HeadlessGame::TempFolder("windows-transition");
    std::filesystem::create_directories(folder + "/BGM");
    Pcm16 steady;
    // A constant level makes an output sample depend on the volume alone, wherever in the sound it
    // is taken.
    steady.samples.assign(44100 * 3, 20000);
    ASSERT_TRUE(WriteWholeFile(folder + "/BGM/Steady.wav", EncodeWav(steady)));
    struct Case {
        int8_t firstStrike;
        uint8_t startMusic;
        int closeAfter;   // frames before the window closes; 0: never
    } cases[] = {{1, 1, 0}, {0, 1, 0}, {0, 0, 10}};
    // Windows does not reset gConfig, so the volume set below is undone by hand after the loop.
    const GameConfig savedConfig = gConfig;
    for (const Case& c : cases) {
        Windows windows("windows-transition-run", folder);
        ASSERT_TRUE(windows.Started());
        gConfig.bgmVolume = 120;
        gSoundBank.areaMusic = LoadSoundFile(".\\BGM\\Steady.wav");
        gSoundBank.battleMusic = LoadSoundFile(".\\BGM\\Steady.wav");
        ASSERT_GT(gSoundBank.battleMusic, 0);
        PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP);
        gView.transitionPicture = CreateImageFromPixelImage(CreatePixelImage(40, 30));   // all opening
        gView.firstStrikeFont = CreateFontHandle(POP, 24, 6, 3);
        gPlayerState.x = 400;
        gPlayerState.y = 300;
        gWorld.cameraX = 100;
        gWorld.cameraY = 60;   // the player at (300, 240) on screen
        DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0x00FF00, 1);   // the field as it was

        const int start = GetFlipCount();
        // The box is 40 s by 30 s, s falling from 5.9 by 0.1 a frame; the
        // captured field shows through it, black around it.
        struct Look {
            // At frame 1 the box is 40 * 5.9 = 236 px wide, reaching 118 px to each side of x 300,
            // between the 110 and 125 tested. At frame 30, s is 3.0 and the reach 60, between 55
            // and 65.
            int frame;
            int inside, outside;   // x of a pixel on the player's row
        } looks[] = {{1, 300 + 110, 300 + 125}, {30, 300 + 55, 300 + 65}};
        int checked = 0;
        for (const Look& look : looks) {
            // The hook runs later, inside PlayBattleStartTransition, when this loop is over, so
            // `look` is copied. What is captured by reference must live until that call returns.
            windows.Game().AtFrame(start + look.frame, [&, look] {
                EXPECT_EQ(windows.At(look.inside, 240), 0x00FF00u) << "frame " << look.frame;
                EXPECT_EQ(windows.At(look.outside, 240), BLACK) << "frame " << look.frame;
                // In frame 1 the box begins at x 300 - 118 = 182 and later only shrinks, so x 135
                // lies in the black surround; red there comes from the first strike's display.
                EXPECT_EQ(windows.At(135, 105), c.firstStrike > 0 ? 0xB40000u : BLACK) << "frame " << look.frame;
                ++checked;
            });
        }
        // The battle music rises by 1/60 of the music volume each frame.
        std::vector<int> levels;
        windows.Game().AtFrame(start + 1, [&] {
            int16_t out[2];
            AdvanceAudio(1, out);
            levels.push_back(out[0]);
        });
        if (c.closeAfter > 0) windows.Game().CloseAtFrame(start + c.closeAfter);

        gView.PlayBattleStartTransition(c.firstStrike, c.startMusic);

        // A full run takes 60 frames, in which s falls from 5.9 to 0; a closed window ends it at
        // the frame of closing.
        const int frames = GetFlipCount() - start;
        EXPECT_EQ(frames, c.closeAfter > 0 ? c.closeAfter : 60);
        EXPECT_FALSE(IsSoundPlaying(gSoundBank.areaMusic));
        EXPECT_EQ(IsSoundPlaying(gSoundBank.battleMusic) != 0, c.startMusic != 0);
        if (c.closeAfter == 0) {
            // Proves that both hooks ran, since expectations inside a hook that never fires cannot
            // fail. A run closed at frame 10 does not reach frame 30, so it is left out.
            EXPECT_EQ(checked, 2);
            ASSERT_EQ(levels.size(), 1u);
            EXPECT_EQ(levels[0], 0) << "volume 0 in the first frame";
            int16_t out[2];
            AdvanceAudio(1, out);
            // In whole numbers 120 * 59 / 60 is 118: the rise begins at 0, so its sixtieth step is
            // still one short of full volume.
            EXPECT_NEAR(out[0], 20000 * plat::VolumeGain(120 * 59 / 60), 2.0) << "59/60 of 120 in the last frame";
        }
        // The handles belong to this round's game, and the Windows destructor clears only gView,
        // so the sound bank is emptied here before the next round loads its own.
        gSoundBank = SoundBank();
    }
    gConfig = savedConfig;
}

// Start-up, settings, sound bank, title and file select.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "field/game_world.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/entry.h"
#include "shell/file_select.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"
#include "shell/title.h"

namespace {

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The ten settings in the file's order: the button masks A, B, C, D, L, R,
// START, SELECT, then the music and the effect volume.
using Settings = std::array<int, 10>;
Settings Ten(const GameConfig& c) {
    return {c.buttonA, c.buttonB, c.buttonC,     c.buttonD,      c.buttonL,
            c.buttonR, c.buttonStart, c.buttonSelect, c.bgmVolume, c.seVolume};
}

}  // namespace

TEST(ShellConfig, DamagedSettingsFilesNeverLeaveAButtonDead) {
    HeadlessGame game(HeadlessGame::TempFolder("config"));
    ASSERT_TRUE(game.Started());
    const Settings defaults = {16, 32, 64, 128, 1024, 2048, 4096, 8192, 100, 250};
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
        Settings expected;
    };
    const Case cases[] = {
        {"missing", nullptr, defaults},
        {"written by the menu", "32 16 64 128 1024 2048 4096 8192\n40\n0\n",
         {32, 16, 64, 128, 1024, 2048, 4096, 8192, 40, 0}},
        {"partial", "48 64", {48, 64, 64, 128, 1024, 2048, 4096, 8192, 100, 250}},
        {"garbage", "abc 12 13", defaults},
        {"garbage midway", "48 64 x 1 2 3 4 5 6 7", {48, 64, 64, 128, 1024, 2048, 4096, 8192, 100, 250}},
        {"zero mask", "0 2048 64 128 1024 2048 4096 8192 100 250", {16, 2048, 64, 128, 1024, 2048, 4096, 8192, 100, 250}},
        {"volumes out of range", "16 32 64 128 1024 2048 4096 8192 999 -5",
         {16, 32, 64, 128, 1024, 2048, 4096, 8192, 100, 250}},
        {"volumes just past the ends", "16 32 64 128 1024 2048 4096 8192 251 -1",
         {16, 32, 64, 128, 1024, 2048, 4096, 8192, 100, 250}},
        {"volumes at the ends", "16 32 64 128 1024 2048 4096 8192 250 0",
         {16, 32, 64, 128, 1024, 2048, 4096, 8192, 250, 0}},
        {"empty", "", defaults},
    };
    for (const Case& c : cases) {
        const std::string path = GetGameFolder() + "/Config.ini";
        std::remove(path.c_str());
        if (c.content) WriteFile(path, c.content);
        EXPECT_EQ(Ten(ReadConfigFile("Config.ini")), c.expected) << c.name;
    }
    EXPECT_EQ(Ten(DefaultConfig()), defaults);
}

// A mask the key configuration could not have written (none, a direction,
// a bit the pad does not have, a number past the int range) keeps that
// button's default and says so, naming the file and the line; what the key
// configuration writes (one or more pad buttons) is kept without a word.
TEST(ShellConfig, MasksTheKeyConfigurationCannotWriteKeepTheirDefaultsWithAWarning) {
    HeadlessGame game(HeadlessGame::TempFolder("config-masks"));
    ASSERT_TRUE(game.Started());
    const Settings defaults = {16, 32, 64, 128, 1024, 2048, 4096, 8192, 100, 250};
    struct Case {
        const char* name;
        const char* content;
        Settings expected;
        int warnings;
        const char* said;  // one of the warnings, whole
    };
    const Case cases[] = {
        {"every mask the sign bit",
         "-2147483648 -2147483648 -2147483648 -2147483648 -2147483648 -2147483648 -2147483648 -2147483648\n100\n250\n",
         defaults, 8,
         "warning: Config.ini, line 1: START's mask -2147483648 is not one or more of pad buttons 1 to 12, as the "
         "key configuration sets it; START stays on pad button 9 (Escape)\n"},
        {"bits past the pad's", "65536 131072 262144 524288 1048576 2097152 4194304 8388608\n100\n250\n", defaults, 8,
         "warning: Config.ini, line 1: SELECT's mask 8388608 is not one or more of pad buttons 1 to 12, as the key "
         "configuration sets it; SELECT stays on pad button 10 (Space)\n"},
        {"directions", "1 2 4 8 3 5 6 7\n100\n250\n", defaults, 8,
         "warning: Config.ini, line 1: START's mask 6 is not one or more of pad buttons 1 to 12, as the key "
         "configuration sets it; START stays on pad button 9 (Escape)\n"},
        {"a number past the int range", "99999999999999999999 32 64 128 1024 2048 4096 8192\n100\n250\n", defaults, 1,
         "warning: Config.ini, line 1: A's mask 99999999999999999999 is not one or more of pad buttons 1 to 12, as "
         "the key configuration sets it; A stays on pad button 1 (Z)\n"},
        {"a pad button with a direction, on the line it stands on",
         "48 64\n\n128 1024 2048 512 4097 16\n100\n250\n", {48, 64, 128, 1024, 2048, 512, 4096, 16, 100, 250}, 1,
         "warning: Config.ini, line 3: START's mask 4097 is not one or more of pad buttons 1 to 12, as the key "
         "configuration sets it; START stays on pad button 9 (Escape)\n"},
        {"a volume out of range", "16 32 64 128 1024 2048 4096 8192\n100\n251\n", defaults, 1,
         "warning: Config.ini, line 3: the effect volume 251 is outside 0 to 250; it stays at 250\n"},
        {"text where a mask should be", "16 32\nx 128\n", defaults, 1,
         "warning: Config.ini, line 2: \"x\" stands where C's mask should be; it and the settings after it keep "
         "their defaults\n"},
        // As the key configuration writes them: buttons pressed together,
        // up to all twelve, shared between rows.
        {"written by the key configuration", "4112 32 48 128 1024 2048 32768 65520\n0\n250\n",
         {4112, 32, 48, 128, 1024, 2048, 32768, 65520, 0, 250}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(GetGameFolder() + "/Config.ini", c.content);
        testing::internal::CaptureStderr();
        const Settings read = Ten(ReadConfigFile("Config.ini"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(read, c.expected);
        int warnings = 0;
        for (size_t at = said.find("warning: "); at != std::string::npos; at = said.find("warning: ", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, c.warnings) << said;
        if (c.said) {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
    }
}

TEST(ShellSoundBank, AreaMusicFollowsWorldAndArea) {
    struct Case {
        int world, area, story;
        const char* file;
    } cases[] = {
        {0, 0, 0, nullptr},
        {0, 1, 0, ".\\BGM\\Stage0.mp3"},
        {0, 5, 0, ".\\BGM\\Stage0.mp3"},
        {0, 6, 0, ".\\BGM\\Cave.mp3"},
        {0, 7, 0, ".\\BGM\\Stage0.mp3"},
        {0, 8, 0, ".\\BGM\\Town.mp3"},
        {0, 9, 0, ".\\BGM\\Dojo.mp3"},
        {1, 3, 0, ".\\BGM\\Cave.mp3"},
        {2, 2, 0, ".\\BGM\\Stage0.mp3"},
        {2, 3, 0, ".\\BGM\\Forest.mp3"},
        {3, 5, 0, ".\\BGM\\Chikurin.mp3"},
        {3, 6, 0, ".\\BGM\\Hakusenkan.mp3"},
        {4, 1, 0, ".\\BGM\\Stage0.mp3"},
        {4, 2, 0, ".\\BGM\\stage3_titei2.mp3"},
        {5, 1, 27, ".\\BGM\\stage4_mae.mp3"},
        {5, 1, 28, ".\\BGM\\stage4_ato.mp3"},
        {6, 1, 0, ".\\BGM\\Stage0.mp3"},
        {6, 2, 0, ".\\BGM\\Stage5.ogg"},
        {10, 15, 0, nullptr},
    };
    for (const Case& c : cases) {
        const char* got = AreaMusicFile(c.world, c.area, c.story);
        EXPECT_EQ(got ? std::string(got) : "", c.file ? std::string(c.file) : "") << c.world << "-" << c.area;
    }
}

TEST(ShellSoundBank, WorldOneMusicIsRestoredElsewhere) {
    HeadlessGame game(HeadlessGame::TempFolder("music"));
    ASSERT_TRUE(game.Started());
    struct Step {
        int world, area;
        const char* victory;
    } steps[] = {
        {0, 8, ".\\BGM\\Victory.mp3"}, {1, 1, ".\\BGM\\Victory-Old.mp3"},
        {2, 3, ".\\BGM\\Victory.mp3"},  // a load from world 1 straight into world 2
        {1, 1, ".\\BGM\\Victory-Old.mp3"}, {0, 8, ".\\BGM\\Victory.mp3"},
    };
    for (const Step& s : steps) {
        gWorld.world = static_cast<int16_t>(s.world);
        gWorld.area = static_cast<int16_t>(s.area);
        PlayAreaMusic();
        EXPECT_EQ(gSoundBank.victoryFile, s.victory) << s.world;
    }
    gWorld.world = 10;
    gWorld.area = 3;
    PlayAreaMusic();
    EXPECT_EQ(gSoundBank.areaMusic, 0);
    EXPECT_EQ(gSoundBank.walkSound, 0);
}

TEST(ShellFileSelect, CursorMovesRoundTheFourSlots) {
    struct Case {
        int from;
        unsigned direction;
        int to;
    } cases[] = {
        {0, PAD_UP, 2},    {1, PAD_UP, 3},    {2, PAD_UP, 0},    {3, PAD_UP, 1},
        {0, PAD_DOWN, 2},  {1, PAD_DOWN, 3},  {2, PAD_DOWN, 0},  {3, PAD_DOWN, 1},
        {0, PAD_LEFT, 3},  {1, PAD_LEFT, 0},  {2, PAD_LEFT, 1},  {3, PAD_LEFT, 2},
        {0, PAD_RIGHT, 1}, {1, PAD_RIGHT, 2}, {2, PAD_RIGHT, 3}, {3, PAD_RIGHT, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MoveSlotCursor(c.from, c.direction), c.to) << c.from << " " << c.direction;
}

TEST(ShellFileSelect, SlotSummariesSurviveDamagedFiles) {
    HeadlessGame game(HeadlessGame::TempFolder("summary"));
    ASSERT_TRUE(game.Started());
    const std::string folder = GetGameFolder();
    // World 0 area 8, story 12, level 3; two badges, one item; 3 partners.
    WriteFile(folder + "/savefile1.pat", "2048\n12\n2563\n100\n200\n3\n257 2 0\n1 0\n2\n3\n");
    WriteFile(folder + "/savefile2.pat", "1\n2\n3\n4\n5\n6\n7 8");  // the badge list never ends
    WriteFile(folder + "/savefile3.pat", "1\n30\n9\n0\n0\n0\n0\n0\n0\n200\n");  // 200 partners
    struct Case {
        int slot;
        bool exists;
        int world, area, group, level, partners;
    } cases[] = {{1, true, 0, 8, 2, 3, 3}, {2, true, 1, 0, 0, 3, 0}, {3, true, 1, 0, 3, 9, 6},
                 {4, false, 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        const SaveSummary s = ReadSaveSummary(c.slot);
        EXPECT_EQ(s.exists, c.exists) << c.slot;
        EXPECT_EQ(s.world, c.world) << c.slot;
        EXPECT_EQ(s.area, c.area) << c.slot;
        EXPECT_EQ(s.stageGroup, c.group) << c.slot;
        EXPECT_EQ(s.level, c.level) << c.slot;
        EXPECT_EQ(s.partnerCount, c.partners) << c.slot;
    }
    EXPECT_STREQ(PlaceName(0, 8), "妖怪広場");
    EXPECT_STREQ(PlaceName(3, 6), "ハクセン館");
    EXPECT_STREQ(PlaceName(7, 1), "");
}

TEST(ShellFrameLoop, HeldButtonsActOnceAndTheEdgeDetectorIsShared) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    ResetButtonEdgeDetector();
    game.HoldPad(PadButtonBit(1), 5);
    EXPECT_TRUE(IsButtonNewlyPressed(PadButtonBit(1)));
    EXPECT_FALSE(IsButtonNewlyPressed(PadButtonBit(1)));  // a second caller in the same frame
    FlipScreen();
    EXPECT_FALSE(IsButtonNewlyPressed(PadButtonBit(1)));  // still held

    // In a blocking loop a held button is newly pressed in one pass only.
    game.ScriptPad({});
    const int start = game.Frame();
    std::vector<uint32_t> script(static_cast<size_t>(start), 0);
    script.insert(script.end(), {0, PadButtonBit(2), PadButtonBit(2), PadButtonBit(2), 0, PadButtonBit(2)});
    game.ScriptPad(script);
    uint32_t previous = 0;
    int presses = 0, passes = 0;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & PadButtonBit(2)) ++presses;
        return ++passes == 7 ? LoopStep::Exit : LoopStep::Next;
    });
    EXPECT_EQ(presses, 2);
}

TEST(ShellFrameLoop, TheReleaseWaitEndsOnReleaseOrAtItsCap) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    game.ScriptPad({});
    int start = game.Frame();
    game.HoldPad(PadButtonBit(1), 3);
    ASSERT_TRUE(WaitUntilNoButtonHeld());
    EXPECT_EQ(game.Frame() - start, 3);  // the three held frames were presented

    // A key that never comes up cannot hold the game.
    start = game.Frame();
    game.HoldPad(PadButtonBit(1), NO_BUTTON_WAIT_CAP + 50);
    ASSERT_TRUE(WaitUntilNoButtonHeld());
    EXPECT_EQ(game.Frame() - start, NO_BUTTON_WAIT_CAP);
}

TEST(ShellFrameLoop, FrameRateReadsZeroUntilTwelveFrames) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    ResetFrameRate();
    for (int i = 0; i < 11; ++i) {
        DrawFrameRate();
        EXPECT_EQ(LastFrameRate(), 0.0);
        FlipScreen();
    }
    DrawFrameRate();
    EXPECT_NEAR(LastFrameRate(), 60.0, 1.0);
    // A clock that stands still must not divide by zero.
    SetClockSource([] { return 1234; });
    for (int i = 0; i < 24; ++i) DrawFrameRate();
    EXPECT_NEAR(LastFrameRate(), 60.0, 1.0);
}

TEST(ShellEntry, ClosingOnTheTitleEndsWithoutAGame) {
    HeadlessGame game(HeadlessGame::TempFolder("close-title"));
    ASSERT_TRUE(game.Started());
    gWorld.saveSlot = 0;
    game.CloseAtFrame(30);  // during the intro
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(gWorld.saveSlot, 0);
    EXPECT_NE(PumpWindowMessages(), 0);
}

namespace {

// Sets (or, given null, removes) environment variables for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (const auto& [name, value] : vars) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value) setenv(name, value, 1);
            else unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

// The video driver SDL itself starts in the environment as it stands; ""
// when it starts none.
std::string VideoDriverSdlStarts() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return "";
    const char* name = SDL_GetCurrentVideoDriver();
    const std::string driver = name ? name : "";
    SDL_Quit();
    return driver;
}

// With no display to reach, SDL falls back to a driver that shows nothing
// and the title would run unseen until killed: the game ends at once with a
// message instead.  Asked for by name, such a driver is used.
TEST(ShellEntry, WithoutADisplayTheGameEndsAtOnceWithAMessage) {
    {
        // No driver asked for (SDL takes an empty name as none, and the
        // harness keeps it), no X server, no Wayland compositor.
        ScopedEnvironment noDisplay(
            {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", "solvetta-test-no-such-display"}});
        // A machine with a graphics card may still have a display without
        // them: the console, which SDL reaches through the card when no
        // desktop holds it (a desktop running keeps it from SDL).  There the
        // game rightly starts.
        const std::string found = VideoDriverSdlStarts();
        if (!found.empty() && found != "offscreen" && found != "dummy" && found != "evdev")
            GTEST_SKIP() << "SDL reaches a display here without X or Wayland: " << found;
        HeadlessGame game(HeadlessGame::TempFolder("no-display"));
        EXPECT_FALSE(game.Started());
        game.CloseAtFrame(1);  // should a window start after all, the title ends at once
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunProgram(), -1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("no display"), std::string::npos) << said;
    }
    // Software drawing: OpenGL would load system libraries that leak.
    ScopedEnvironment asked({{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_RENDER_DRIVER", "software"}});
    HeadlessGame game;
    EXPECT_TRUE(game.Started());
}

// A save or settings write killed between its temporary file and the
// rename leaves that file behind; the next start removes those of the
// game's own files, and nothing else.
TEST(ShellEntry, AStartRemovesWhatUnfinishedWritesLeftAndNothingElse) {
    const std::string folder = HeadlessGame::TempFolder("leftovers");
    const std::set<std::string> leftovers = {"savefile1.pat.tmpAb3dE9", "savefile4.pat.tmpZZZZZZ",
                                             "Config.ini.tmp0x1Y2z"};
    const std::set<std::string> kept = {
        "savefile1.pat",
        "savefile5.pat.tmpAb3dE9",    // no slot of the game's
        "savefile1.pat.tmpAb3dE",     // one short of mkstemp's six
        "savefile1.pat.tmpAb3dE9x",   // one more
        "savefile1.pat.tmp",
        "savefile2.pat.tmpAb-dE9",    // not a letter or digit
        "xsavefile3.pat.tmpAb3dE9",
        "notes.txt.tmpAb3dE9",
    };
    for (const std::set<std::string>* names : {&leftovers, &kept})
        for (const std::string& name : *names) WriteFile(folder + "/" + name, "1\n");
    std::filesystem::create_directory(folder + "/savefile2.pat.tmpQwErTy");  // a folder is not a file

    HeadlessGame game(folder);
    ASSERT_TRUE(game.Started());
    game.CloseAtFrame(1);
    EXPECT_EQ(RunProgram(), 0);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left.insert(entry.path().filename());
    std::set<std::string> expected = kept;
    expected.insert("savefile2.pat.tmpQwErTy");
    EXPECT_EQ(left, expected);
}

namespace {

// A script that presses `mask` for two frames at each of the given frames.
std::vector<uint32_t> PressesAt(std::initializer_list<std::pair<int, uint32_t>> presses, int length) {
    std::vector<uint32_t> script(static_cast<size_t>(length), 0);
    for (const auto& [frame, mask] : presses)
        for (int f = frame; f < frame + 2 && f < length; ++f) script[static_cast<size_t>(f)] |= mask;
    return script;
}

constexpr uint32_t kStart = 4096, kA = 16, kB = 32;

}  // namespace

TEST(ShellEntry, ANewGameStartsFromAnEmptySlot) {
    HeadlessGame game(HeadlessGame::GeneratedGameCopy("new-game"));
    ASSERT_TRUE(game.Started());
    // Intro 64 frames; START opens the file select, whose panels slide in
    // for 36 frames; A on the first slot fades out for 64 frames.
    game.ScriptPad(PressesAt({{80, kStart}, {130, kA}}, 600));
    // Pictures of the way through, for looking at.
    game.AtFrame(60, [&] { game.SavePng("title-intro"); });
    game.AtFrame(78, [&] { game.SavePng("title-prompt"); });
    game.AtFrame(125, [&] { game.SavePng("file-select"); });
    game.AtFrame(499, [&] { game.SavePng("new-game-field"); });
    game.CloseAtFrame(500);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(gWorld.saveSlot, 1);
    EXPECT_EQ(gWorld.continueFromSave, 0);
    EXPECT_EQ(gWorld.world, 0);
    EXPECT_EQ(gWorld.area, 1);          // the prologue's room change
    EXPECT_EQ(gWorld.storyProgress, 1); // the first partner joined
}

TEST(ShellEntry, AClosedWindowEndsEveryLoopAboveIt) {
    struct Case {
        const char* where;
        int closeAt;
    } cases[] = {{"file select slide-in", 90}, {"file select", 125}, {"fade after a choice", 150}};
    for (const Case& c : cases) {
        HeadlessGame game(HeadlessGame::GeneratedGame());
        ASSERT_TRUE(game.Started());
        gWorld.saveSlot = 0;
        game.ScriptPad(PressesAt({{80, kStart}, {130, kA}}, 300));
        game.CloseAtFrame(c.closeAt);
        EXPECT_EQ(RunProgram(), 0) << c.where;
        EXPECT_LE(game.Frame(), c.closeAt + 1) << c.where;  // each loop ends at its next pump
        if (c.closeAt < 130) {
            EXPECT_EQ(gWorld.saveSlot, 0) << c.where;
        }
    }
}

TEST(ShellTitle, CancellingTheFileSelectKeepsTheTitleMusicGoing) {
    HeadlessGame game(HeadlessGame::GeneratedGame());
    ASSERT_TRUE(game.Started());
    LoadSoundBank();
    int opened = 0;
    // Cancel the first file select, then open it again and choose slot 1.
    game.ScriptPad(PressesAt({{80, kStart}, {130, kB}, {140, kStart}, {190, kA}}, 400));
    game.AtFrame(135, [&] {
        if (IsSoundPlaying(gTitle.music)) ++opened;
    });
    EXPECT_EQ(RunTitle(), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(gWorld.saveSlot, 1);
}

// The files that left START on no key: the title now opens the file select
// on the default START, and a slot is chosen with the default A.
TEST(ShellTitle, ASettingsFileOfMasksNoKeyGivesCannotLockTheTitle) {
    const char* files[] = {
        "-2147483648 -2147483648 -2147483648 -2147483648 -2147483648 -2147483648 -2147483648 -2147483648\n100\n250\n",
        "65536 131072 262144 524288 1048576 2097152 4194304 8388608\n100\n250\n",
        "1 2 4 8 3 5 6 7\n100\n250\n",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        HeadlessGame game(HeadlessGame::TempFolder("config-title"));
        ASSERT_TRUE(game.Started());
        WriteFile(GetGameFolder() + "/Config.ini", file);
        gWorld.saveSlot = 0;
        game.ScriptPad(PressesAt({{80, kStart}, {130, kA}}, 400));
        game.CloseAtFrame(400);
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunTitle(), 0);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(gWorld.saveSlot, 1);
    }
}

TEST(ShellGameOver, AHeldConfirmWaitsAndACancelRebuildsTheSlotInUse) {
    HeadlessGame game(HeadlessGame::GeneratedGame());
    ASSERT_TRUE(game.Started());
    LoadSoundBank();
    gConfig = DefaultConfig();
    gWorld.saveSlot = 2;
    gWorld.continueFromSave = 1;  // slot 2 has no file: the rebuild must start a new game
    gWorld.storyProgress = 9;
    const int start = game.Frame();
    std::vector<uint32_t> script(static_cast<size_t>(start), kA);  // A held as the screen opens
    script.resize(static_cast<size_t>(start + 40), kA);
    std::vector<uint32_t> rest = PressesAt({{20, kA}, {80, kB}}, 200);
    script.insert(script.end(), rest.begin(), rest.end());
    // Then the new game's opening: its pages turned, its practice declined.
    for (int i = 0; i < 1200; ++i) script.push_back(i % 2 ? kA | PAD_DOWN : 0);
    game.ScriptPad(script);
    game.CloseAtFrame(start + 1600);
    RunGameOver();
    EXPECT_EQ(PumpWindowMessages(), 0) << "closed at frame " << game.Frame() - start;
    EXPECT_GE(game.Frame(), start + 60);   // the held A did not confirm
    EXPECT_EQ(gWorld.saveSlot, 2);
    EXPECT_EQ(gWorld.continueFromSave, 0);
    EXPECT_EQ(gWorld.storyProgress, 1);    // rebuilt as a new game, prologue and all
}

TEST(ShellFileSelect, ADamagedSlotIsRefusedAndKeptAsItIs) {
    HeadlessGame game(HeadlessGame::GeneratedGameCopy("damaged-slot"));
    ASSERT_TRUE(game.Started());
    LoadSoundBank();
    gConfig = DefaultConfig();
    const std::string path = GetGameFolder() + "/savefile1.pat";
    const std::string damaged = "2048\n12\n3\n";  // three lines: level 3 with HP 0
    WriteFile(path, damaged);
    gWorld.saveSlot = 0;
    gWorld.continueFromSave = 0;
    // The panels slide in for 36 frames; A on slot 1, then right and A on
    // slot 2 (empty), whose fade takes 64 frames.
    const int start = game.Frame();
    std::vector<uint32_t> script(static_cast<size_t>(start), 0);
    const std::vector<uint32_t> presses = PressesAt({{50, kA}, {70, PAD_RIGHT}, {80, kA}}, 200);
    script.insert(script.end(), presses.begin(), presses.end());
    game.ScriptPad(script);
    bool refusalHeard = false;
    game.AtFrame(start + 53, [&] {
        refusalHeard = IsSoundPlaying(gSoundBank.refusalSound) && !IsSoundPlaying(gSoundBank.confirmSound);
        game.SavePng("file-select-damaged");
    });
    game.CloseAtFrame(start + 300);
    EXPECT_EQ(RunFileSelect(), 0);
    EXPECT_TRUE(refusalHeard);
    EXPECT_LT(game.Frame(), start + 300) << "the second choice ended the screen";
    EXPECT_EQ(gWorld.saveSlot, 2);  // the first A did not choose slot 1
    EXPECT_EQ(gWorld.continueFromSave, 0);
    EXPECT_EQ(ReadFile(path), damaged);

    // Should the file reach the loader anyway, the game starts new.
    gWorld.saveSlot = 1;
    gWorld.continueFromSave = 1;
    gWorld.StartGame();
    EXPECT_EQ(gWorld.continueFromSave, 0);
    EXPECT_EQ(gPlayerState.level, 1);
    EXPECT_EQ(gPlayerState.hp, 10);
    EXPECT_EQ(gWorld.storyProgress, 0);
    EXPECT_EQ(ReadFile(path), damaged);
}

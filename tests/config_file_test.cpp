// The settings file as the pause menu writes it: its three lines, the
// volumes kept in range, a whole file replaced or none, and what the title
// screen's reader makes of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "harness/harness.h"
#include "platform/seams.h"
#include "shell/config.h"

namespace fs = std::filesystem;

namespace {

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Files in the folder besides the settings file (a temporary file left over).
int OtherFiles(const fs::path& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "Config.ini") ++n;
    return n;
}

bool SameSettings(const GameConfig& a, const GameConfig& b) {
    return a.buttonA == b.buttonA && a.buttonB == b.buttonB && a.buttonC == b.buttonC && a.buttonD == b.buttonD &&
           a.buttonL == b.buttonL && a.buttonR == b.buttonR && a.buttonStart == b.buttonStart &&
           a.buttonSelect == b.buttonSelect && a.bgmVolume == b.bgmVolume && a.seVolume == b.seVolume;
}

}  // namespace

TEST(ConfigFile, TheMenuWritesThreeLinesAndTheTitleReadsThemBack) {
    HeadlessGame game(HeadlessGame::TempFolder("config-write"));
    ASSERT_TRUE(game.Started());
    const fs::path path = fs::path(GetGameFolder()) / "Config.ini";
    struct Case {
        const char* name;
        GameConfig config;
        const char* text;
        GameConfig readBack;
    };
    GameConfig shared = DefaultConfig();
    shared.buttonA = shared.buttonB = 0x10;   // a button may serve two rows
    shared.buttonC = 0x30;                    // and a row two buttons
    shared.bgmVolume = 0;
    GameConfig loud = DefaultConfig();
    loud.bgmVolume = 300;
    loud.seVolume = -20;
    GameConfig loudKept = DefaultConfig();
    loudKept.bgmVolume = 250;
    loudKept.seVolume = 0;
    const Case cases[] = {
        {"defaults", DefaultConfig(), "16 32 64 128 1024 2048 4096 8192\n100\n250\n", DefaultConfig()},
        {"shared and combined masks", shared, "16 16 48 128 1024 2048 4096 8192\n0\n250\n", shared},
        {"volumes past the range", loud, "16 32 64 128 1024 2048 4096 8192\n250\n0\n", loudKept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A longer file from before: nothing of it may be left.
        std::ofstream(path) << "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27\n";
        ASSERT_TRUE(WriteConfigFile(c.config));
        EXPECT_EQ(ReadWholeFile(path), c.text);
        EXPECT_TRUE(SameSettings(ReadConfigFile(), c.readBack));
        EXPECT_EQ(OtherFiles(GetGameFolder()), 0) << "no temporary file left";
    }
}

TEST(ConfigFile, AWriteThatCannotBeDoneLeavesNothingBehind) {
    HeadlessGame game(HeadlessGame::TempFolder("config-fail"));
    ASSERT_TRUE(game.Started());
    // A folder where the file should be: the rename over it fails.
    const fs::path blocker = fs::path(GetGameFolder()) / "Config.ini";
    fs::create_directory(blocker);
    std::ofstream(blocker / "kept.txt") << "kept";
    EXPECT_FALSE(WriteConfigFile(DefaultConfig()));
    EXPECT_TRUE(fs::is_directory(blocker));
    EXPECT_EQ(ReadWholeFile(blocker / "kept.txt"), "kept");
    EXPECT_EQ(OtherFiles(GetGameFolder()), 0) << "the temporary file is removed";
}

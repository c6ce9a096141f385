/*
 * Gives the pause menu tests one game folder per process and resets the shared globals before each
 * test. The folder is built on first use, when the fixture's constructor asks for it, so it exists
 * before SetUp runs. Input is scripted against the running frame count.
 */
#include "harness/pause_menu_fixture.h"

#include <fstream>
#include <sstream>

#include "field/field_view.h"
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace fs = std::filesystem;

const std::string& LinkedGame() {
    static const std::string folder = [] {
        const std::string dir = HeadlessGame::TempFolder("pause-menu-game");
        // Just these four subfolders are links, so a file written at the top level, such as
        // Config.ini, stays out of the generated game.
        for (const char* part : {"Graphic", "Data", "SE", "BGM"})
            fs::create_directory_symlink(fs::path(HeadlessGame::GeneratedGame()) / part, fs::path(dir) / part);
        return dir;
    }();
    return folder;
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void PauseMenuTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
    gConfig = DefaultConfig();
    LoadSoundBank();
    gView.CreateBankFonts();
    gPauseMenu = PauseMenu();
    gMenuResources.ForgetHandles();
    gPlayerState.maxSpiritPower = 3;
    gPlayerState.spiritPower = 2;
    game_.CloseAtFrame(FRAME_CAP);
    // The folder outlives a single test, so settings written by an earlier one must go; a missing
    // file is no error here.
    fs::remove(ConfigPath());
}

void PauseMenuTest::TearDown() {
    gMenuResources.ForgetHandles();
    FieldTest::TearDown();
}

fs::path PauseMenuTest::ConfigPath() { return fs::path(LinkedGame()) / "Config.ini"; }

void PauseMenuTest::Pads(const std::vector<uint32_t>& pads) {
    // Script entries count from frame 0, so frames already presented are filled with empty pads:
    // at frame 30, pads[0] becomes entry 30.
    std::vector<uint32_t> script(static_cast<size_t>(game_.Frame()), 0u);
    script.insert(script.end(), pads.begin(), pads.end());
    game_.ScriptPad(script);
}

void PauseMenuTest::PadsAfterSlideIn(const std::vector<uint32_t>& pads) {
    std::vector<uint32_t> all(SLIDE_IN_FRAMES, 0u);
    all.insert(all.end(), pads.begin(), pads.end());
    Pads(all);
}

void PauseMenuTest::Silence() {
    for (int sound : {gSoundBank.cursorSound, gSoundBank.confirmSound, gSoundBank.cancelSound, gSoundBank.refusalSound})
        StopSoundHandle(sound);
}

bool PauseMenuTest::Heard(int sound) { return IsSoundPlaying(sound) != 0; }

// The signboards' notices and the mansion's pair of doors.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exploration/exploration.h"
#include "exploration/signboards.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "harness/place_fixture.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// Reads signboards with a scripted pad, checks their wording and measured width, and walks the
// player through a pair of doors both ways. The reading test writes a pad script that begins at
// the current frame, lets the sign run until it closes, then counts the presses in its own copy of
// that script up to the frame the game reached. The wording test looks the signs up in their table
// without opening them. The door test compares frame counts and positions, and its second trip
// starts where the first one ended.
constexpr uint32_t A = BUTTON_A;

// ---------------------------------------------------------------------------
// Signboards
// ---------------------------------------------------------------------------
class Signboards : public FieldTest {
protected:
    // The config and the button edge state are global, so both are reset for each test; a leftover
    // from an earlier one could change which press counts as new.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        ResetButtonEdgeDetector();
    }
    // The pad from now on; the press that opened the sign may still be held.
    void Script(const std::vector<uint32_t>& pads) {
        // Frames already played are padded with zeros, because the script is indexed by absolute
        // frame: pads[0] lands on the current frame.
        std::vector<uint32_t> script(static_cast<size_t>(game_.Frame()), 0u);
        script.insert(script.end(), pads.begin(), pads.end());
        // A copy stays here for PressesTaken, since the script itself is moved into the game.
        script_ = script;
        game_.ScriptPad(std::move(script));
    }
    // The new presses of A the sign took: the last one is read at the frame
    // the sign closed on, which is not shown.
    int PressesTaken(int from) const {
        int presses = 0;
        // The bound includes the current frame, or the closing press would be missed. The size
        // check covers a game that has run past the end of the script.
        for (int f = from; f <= game_.Frame() && f < static_cast<int>(script_.size()); ++f)
            if ((script_[static_cast<size_t>(f)] & A) && (f == 0 || !(script_[static_cast<size_t>(f) - 1] & A)))
                ++presses;
        return presses;
    }
    std::vector<uint32_t> script_;
};

TEST_F(Signboards, EachSignTurnsAPagePerNewPressOfA) {
    const struct Case {
        const char* name;
        int world, area;
        int pages;
    } cases[] = {
        {"the hut's warning", 0, 8, 1},      {"the dungeon's rules", 1, 11, 6}, {"the mansion's wing", 3, 12, 1},
        {"further in", 3, 13, 1},            {"the lab", 3, 14, 1},             {"the switch hint", 4, 6, 1},
        {"a sign with nothing on it", 2, 1, 1},
    };
    // Place 2/1 has no entry in the sign table, yet it still takes one press to close.
    for (const Case& c : cases) {
        for (bool held : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (held ? ", A still held from opening it" : ""));
            gWorld.world = static_cast<int16_t>(c.world);
            gWorld.area = static_cast<int16_t>(c.area);
            // A press every fourth frame, more than any sign needs.
            std::vector<uint32_t> pads = {held ? A : 0u, held ? A : 0u};
            // After the two lead-in frames, presses start at offsets 4, 8, 12 and so on. Six pages
            // therefore close at offset 24, with four presses to spare.
            for (int i = 0; i < 10; ++i) pads.insert(pads.end(), {0, 0, A, A});
            // Counting starts after the held frames, as their first one would look like a new
            // press. If the sign wrongly took the held A, it would close one press early and the
            // count would be one short.
            const int from = game_.Frame() + (held ? 2 : 0);
            Script(pads);
            ReadSignboard(0);
            ASSERT_EQ(PumpWindowMessages(), 0);
            EXPECT_EQ(PressesTaken(from), c.pages);
        }
    }
}

TEST_F(Signboards, TheNoticesAreTheSignsOwnWordsAndFitTheWindow) {
    // The width check at the end measures with gView.talkFont, so the fonts have to exist first.
    gView.CreateBankFonts();
    // The quoted notices, page by page.
    const struct Case {
        Place place;
        std::vector<PageLines> pages;
    } quoted[] = {
        {{0, 8}, {{"この土管の先、キケンにつき立ち入り禁止！", "入るなよ？絶対、絶対入るなよ？"}}},
        {{3, 12}, {{"この先　たち入り　きんし"}}},
        {{3, 13}, {{"この先　たち入り　かたくきんし！"}}},
        {{3, 14}, {{"この先　ひみつのラボ"}}},
        {{4, 6}, {{"スイッチのヒント：", "ここより前のマップに4色の何かがあったはず"}}},
    };
    for (const Case& c : quoted) {
        SCOPED_TRACE(std::to_string(c.place.world) + "/" + std::to_string(c.place.area));
        const Signboard* sign = FindSignboard(c.place);
        ASSERT_NE(sign, nullptr);
        // Stops here on a different page count, because the loop below indexes both lists
        // together. Lines that a quoted notice leaves out are compared as well, so extra text on a
        // sign fails.
        ASSERT_EQ(sign->pages.size(), c.pages.size());
        for (size_t i = 0; i < c.pages.size(); ++i) {
            EXPECT_EQ(sign->pages[i].line1, c.pages[i].line1);
            EXPECT_EQ(sign->pages[i].line2, c.pages[i].line2);
            EXPECT_EQ(sign->pages[i].line3, c.pages[i].line3);
        }
    }
    EXPECT_EQ(FindSignboard({2, 1}), nullptr);

    // The dungeon's rules: the heading, the rules' heading, rules 1 to 8 in
    // order, the note, and the farewell at the right end of the last line.
    const Signboard* rules = FindSignboard({1, 11});
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(rules->pages.size(), 6u);
    std::string all;
    // The line breaks keep a mark from matching across two lines.
    for (const PageLines& page : rules->pages) all += page.line1 + "\n" + page.line2 + "\n" + page.line3 + "\n";
    // If the heading is missing, this is npos, the largest value, and the order check of the first
    // mark fails.
    size_t at = all.find("この先　100階ダンジョン");
    // Calling rfind with position 0 tests only the start of the string.
    EXPECT_EQ(rules->pages[0].line2.rfind("　", 0), 0u) << "the heading is indented on the second line";
    for (const char* mark : {"『100階ダンジョン　ルール』", "①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "※"}) {
        // Each search starts from the beginning, so a mark that also appears before its
        // predecessor fails the order check.
        const size_t next = all.find(mark);
        EXPECT_NE(next, std::string::npos) << mark;
        EXPECT_GT(next, at) << mark << " in order";
        at = next;
    }
    const std::string& farewell = rules->pages[5].line3;
    const std::string end = "以上　ｸﾞｯﾄﾞﾗｯｸ";
    // Strictly longer, as there must be padding in front; this also keeps the subtraction below
    // from wrapping around.
    ASSERT_GT(farewell.size(), end.size());
    EXPECT_EQ(farewell.substr(farewell.size() - end.size()), end);
    EXPECT_EQ(farewell.rfind("　　　　", 0), 0u) << "pushed to the right by full-width spaces";

    // Every line of every sign fits between the window's text margin and
    // its right edge, and holds only what Shift-JIS can.
    for (const Signboard& sign : SignboardTable())
        for (const PageLines& page : sign.pages)
            for (const std::string* line : {&page.line1, &page.line2, &page.line3}) {
                SCOPED_TRACE(*line);
                // Text starts at x 70, which leaves at most 514 pixels for a line.
                EXPECT_LE(70 + MeasureTextWithFont(line->c_str(), gView.talkFont), 584);
                // A character that Shift-JIS lacks would not come back the same from the round
                // trip.
                EXPECT_EQ(SjisToUtf8(Utf8ToSjis(*line)), *line);
            }
}

// ---------------------------------------------------------------------------
// The mansion's doors
// ---------------------------------------------------------------------------
class MansionDoors : public PlaceTest {};

// The frame total is 167: 68 for each door, 30 for the fade and 1 for the loading screen.
TEST_F(MansionDoors, EachDoorLeadsToTheOther) {
    // The door (24 + 20 + 24 frames), the fade (30), the loading screen (1)
    // and the other door (24 + 20 + 24).
    constexpr int FRAMES = 24 + 20 + 24 + 30 + 1 + 24 + 20 + 24;
    const struct Case {
        int fromArea, door;
        int toArea, arrivalDoor;
    } cases[] = {
        {12, 1, 6, 2},
        {6, 2, 12, 1},
    };
    // Loaded only once: the first case must leave the player in area 6 for the second to start
    // there.
    Load(3, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromArea);
        ASSERT_EQ(gWorld.area, c.fromArea);
        ASSERT_GT(gWorld.stageObjects.size(), static_cast<size_t>(c.door));
        // This refers into the current area's object list, so it is used only before the trip; the
        // arrival door is looked up again afterwards.
        const StageObject& door = gWorld.stageObjects[static_cast<size_t>(c.door)];
        ASSERT_EQ(door.type, OBJECT_DOOR);
        StandAt(door.x + 15);
        const int start = game_.Frame();
        UseMansionDoor(c.door);
        EXPECT_EQ(game_.Frame(), start + FRAMES);

        EXPECT_EQ(gWorld.world, 3);
        ASSERT_EQ(gWorld.area, c.toArea);
        ASSERT_GT(gWorld.stageObjects.size(), static_cast<size_t>(c.arrivalDoor));
        const StageObject& arrival = gWorld.stageObjects[static_cast<size_t>(c.arrivalDoor)];
        EXPECT_EQ(arrival.type, OBJECT_DOOR);
        EXPECT_EQ(gPlayerState.x, arrival.x);
        EXPECT_EQ(gPlayerState.y, arrival.y + 11);
        // Following the camera once more must change nothing, which shows that the door had
        // already placed the view for the new position.
        const int cameraX = gWorld.cameraX, cameraY = gWorld.cameraY;
        FollowCamera();
        EXPECT_EQ(gWorld.cameraX, cameraX) << "the view follows the player";
        EXPECT_EQ(gWorld.cameraY, cameraY);
    }
}

}  // namespace

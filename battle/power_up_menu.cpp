// The power-up menu, a field screen over the field's background: three
// rows, each showing the step it would make, the choice applied and the
// skill values derived again, then a page with the new values.
#include "battle/power_up_menu.h"

#include <cstdio>

#include "battle/battle_entry.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// One row of the menu. `plain` takes one number and `arrow` two, both as doubles. The member
// pointer lets the same table show the player's value and, once the row is chosen, raise it by
// `step`, so the preview and the applied step cannot drift apart.
struct PowerUpRowRule {
    const char* plain;
    const char* arrow;   // current, current + step
    double PlayerState::*value;
    double step;
};
// Indexed by the PowerUpRow values and by the cursor, so the order here must match that enum. The
// skill row must stay at POWER_UP_SKILL, because that index also brings up the list of skill
// values.
const PowerUpRowRule POWER_UP_ROWS[POWER_UP_ROW_COUNT] = {
    {"B射撃　　 　%.1f × 6 HIT", "B射撃　　 　%.1f　→　%.1f × 6 HIT", &PlayerState::bShotPower, 0.5},
    {"C射撃　　 　%.1f × 10 HIT", "C射撃　　 　%.1f　→　%.1f × 10 HIT", &PlayerState::cShotPower, 0.5},
    {"スキル強化　%.0f", "スキル強化　%.0f　→　%.0f", &PlayerState::skillLevel, 1},
};

// The skill values in the order the screen lists them; `step` is what one
// skill level adds to each.
struct SkillValueRow {
    // The screen order differs from the array's: the second line reads entry 2 and the fifth reads
    // entry 1.
    int index;   // into gSkillCardValues
    const char* plain;
    const char* arrow;
    double step;
};
constexpr int SKILL_VALUE_ROW_COUNT = 6;
// These steps serve the preview alone. The result page reads gSkillCardValues after
// UpdateSkillCardValues has run, so a step that disagrees with that derivation makes the two pages
// show different numbers.
const SkillValueRow SKILL_VALUE_ROWS[SKILL_VALUE_ROW_COUNT] = {
    {0, "蒼閃の威光 　%.1f × 7 HIT", "蒼閃の威光 　%.1f　→　%.1f × 7 HIT", 0.4},
    {2, "碧閃の剣　　　%.0f × 1 HIT", "碧閃の剣　　　%.0f　→　%.0f × 1 HIT", 2},
    {3, "蒼閃の剣　　　%.1f × n HIT", "蒼閃の剣　　　%.1f　→　%.1f × n HIT", 0.2},
    {4, "翔天撃　 　　　%.0f × 1 HIT", "翔天撃　 　　　%.0f　→　%.0f × 1 HIT", 2},
    {1, "五轟　-相-　　%.0f × 1 HIT", "五轟　-相-　　%.0f　→　%.0f × 1 HIT", 2},
    {5, "崩天の岩柱　　耐久値　%.0f", "崩天の岩柱　　耐久値　%.0f　→　%.0f", 5},
};

// ROW_DY also spaces the cursor, which keeps it 7 px above its row's text: rows at y 80, 120 and
// 160, cursor at 73, 113 and 153.
constexpr int ROW_X = 310, ROW_Y0 = 80, ROW_DY = 40;
constexpr int SKILL_X = 330, SKILL_Y0 = 200, SKILL_DY = 30;
constexpr int CURSOR_X = 260, CURSOR_Y0 = 73;
constexpr int FRAME_X = 0, FRAME_Y = 30;
constexpr int STANDING_X = 0, STANDING_Y = 80;
constexpr int TITLE_BOX_X1 = 20, TITLE_BOX_Y1 = 5, TITLE_BOX_X2 = 620, TITLE_BOX_Y2 = 55;
constexpr int TITLE_X = 40, TITLE_Y = 11;
constexpr const char* TITLE = "強化する能力を選んでください";
constexpr const char* FRAME_PICTURE = ".\\Graphic\\MenuFrame.png";
constexpr const char* STANDING_PICTURE = ".\\Graphic\\Stand-Velka.png";
constexpr const char* SUPER_STANDING_PICTURE = ".\\Graphic\\Stand-VelkaS.png";
constexpr const char* APPLIED_SOUND = ".\\SE\\Save.wav";
// The hammer level whose standing picture carries the super hammer.
constexpr uint8_t SUPER_HAMMER_LEVEL = 1;

// A format with one conversion simply ignores `b`, so plain and arrow texts share this helper. The
// formats may hold only double conversions; a text over 159 bytes is cut, not overrun.
std::string Format(const char* format, double a, double b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

bool IsRow(int row) { return row >= 0 && row < POWER_UP_ROW_COUNT; }

void DrawBehind(int frame, int standing) {
    DrawFieldScene({LAYER_BACKGROUND});
    DrawImage(FRAME_X, FRAME_Y, frame, 1);
    DrawImage(STANDING_X, STANDING_Y, standing, 1);
}

void DrawTexts(const std::vector<PowerUpText>& texts) {
    const Color ink = MakeColor(32, 32, 32);
    for (const PowerUpText& t : texts) DrawTextWithFont(t.x, t.y, t.text.c_str(), ink, gView.listFont);
}

}  // namespace

// Builds the texts without drawing them. With row 0 and a B shot power of 2.0, the choice screen
// gives "2.0 → 2.5" in the first row and plain values in the other two; with `result` the three
// rows are plain.
std::vector<PowerUpText> PowerUpMenuTexts(int row, bool result) {
    const PlayerState& p = gPlayerState;
    std::vector<PowerUpText> texts;
    for (int i = 0; i < POWER_UP_ROW_COUNT; ++i) {
        const PowerUpRowRule& r = POWER_UP_ROWS[i];
        const double now = p.*r.value;
        const std::string text = !result && i == row ? Format(r.arrow, now, now + r.step) : Format(r.plain, now);
        texts.push_back({ROW_X, ROW_Y0 + ROW_DY * i, text});
    }
    // The skill values depend on the skill level alone among the three rows, so they are listed
    // just for that row, before and after the step.
    if (row == POWER_UP_SKILL) {
        for (int i = 0; i < SKILL_VALUE_ROW_COUNT; ++i) {
            const SkillValueRow& s = SKILL_VALUE_ROWS[i];
            const double now = gSkillCardValues[s.index];
            const std::string text = result ? Format(s.plain, now) : Format(s.arrow, now, now + s.step);
            texts.push_back({SKILL_X, SKILL_Y0 + SKILL_DY * i, text});
        }
    }
    return texts;
}

// Runs the choice loop, applies the chosen step, then shows the result page until A is pressed.
// The pictures are loaded once and stay in use through both loops.
void RunPowerUpMenu() {
    PlayerState& p = gPlayerState;
    const int frame = LoadImageFile(FRAME_PICTURE);
    const int standing =
        LoadImageFile(p.hammerLevel == SUPER_HAMMER_LEVEL ? SUPER_STANDING_PICTURE : STANDING_PICTURE);

    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    int n = 0;
    bool chosen = false;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        DrawBehind(frame, standing);
        DrawRectShape(TITLE_BOX_X1, TITLE_BOX_Y1, TITLE_BOX_X2, TITLE_BOX_Y2, MakeColor(255, 255, 255), 1);
        DrawTextWithFont(TITLE_X, TITLE_Y, TITLE, MakeColor(32, 32, 32), gView.listFont);
        // The texts and cursor are drawn before the input is handled, so a move shows from the
        // next frame.
        DrawTexts(PowerUpMenuTexts(n, false));
        DrawImage(CURSOR_X, CURSOR_Y0 + ROW_DY * n, gView.nextCursor, 1);
        if (in.pressed & PAD_DOWN) {
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
            n = (n + 1) % POWER_UP_ROW_COUNT;
        }
        if (in.pressed & PAD_UP) {
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
            // The row count is added before the modulo so that the value never goes negative: from
            // row 0, (0 + 3 - 1) % 3 gives row 2.
            n = (n + POWER_UP_ROW_COUNT - 1) % POWER_UP_ROW_COUNT;
        }
        if (in.pressed & static_cast<uint32_t>(gConfig.buttonA)) {
            PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
            // Tells a choice from a loop that ended because the window closed; `n` is a valid row
            // in both cases.
            chosen = true;
            return LoopStep::Exit;
        }
        return LoopStep::Next;
    });

    // A window closed before the choice strengthens nothing.
    if (chosen && IsRow(n)) {
        PlaySoundFile(APPLIED_SOUND);
        const PowerUpRowRule& r = POWER_UP_ROWS[n];
        // The order matters: the level is raised first, the skill values are derived from it, and
        // the result texts are built last. Building them earlier would show the old numbers.
        p.*r.value += r.step;
        UpdateSkillCardValues();
        const std::vector<PowerUpText> texts = PowerUpMenuTexts(n, true);
        RunFrameLoop(previous, [&](const FrameInput& in) {
            DrawBehind(frame, standing);
            DrawTexts(texts);
            if (in.pressed & static_cast<uint32_t>(gConfig.buttonA)) {
                PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
                return LoopStep::Exit;
            }
            return LoopStep::Next;
        });
    }

    // Reached with or without a choice, so both pictures are released either way.
    ReleaseHandle(frame);
    ReleaseHandle(standing);
    TakeInputAfterScreen();
}

// The config tab: the settings and the few services that have no other
// home.  The masks and volumes changed here live in gConfig and reach the
// settings file when the menu closes.
#include "menus/config_tab.h"

#include <algorithm>
#include <cstdio>

#include "battle_actions/event_battles.h"
#include "events/story_events.h"
#include "events/story_ladder.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_graphics.h"
#include "menus/encyclopedia.h"
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/file_select.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"
#include "shell/title.h"

namespace {

const char* const CONFIG_LABELS[CONFIG_ROW_COUNT] = {
    "キーコンフィグ", "BGM音量", "効果音音量", "ロード", "バトルプラクティス", "生き字引リスト",
};
constexpr int CONFIG_LABEL_X = 80, CONFIG_LABEL_Y = 80, CONFIG_ROW_PITCH = 60;
constexpr int CONFIG_CURSOR_X = 40, CONFIG_CURSOR_Y = 75;

// The gauges are right triangles growing to the right and up with the
// volume: base at y 160 for the music and 220 for the effects.
constexpr int GAUGE_LEFT_X = 240;
constexpr int MUSIC_GAUGE_BASE_Y = 160, EFFECT_GAUGE_BASE_Y = 220;
constexpr int GAUGE_FULL_HEIGHT = 40;

const char* const KEY_CONFIG_LABELS[KEY_CONFIG_MASK_ROWS] = {
    "A（決定・ジャンプなど）", "B（キャンセル・ハンマー）", "C（なかま特技使用）", "D（戦闘中以外不使用）",
    "L（行動順番入れ替え）",   "R（手札のカード送り）",     "START（メニュー）",   "SELECT（簡易ステータス表示切替）",
};
constexpr int KEY_LABEL_X = 80, KEY_BUTTON_X = 450, KEY_ROW_Y = 100, KEY_ROW_PITCH = 40;
constexpr int KEY_BACK_Y = 420;
constexpr int KEY_CURSOR_X = 40, KEY_CURSOR_Y = 95;
constexpr int KEY_HINT_X = 180, KEY_HINT1_Y = 50, KEY_HINT2_Y = 70;
constexpr int KEY_HINT_FONT_SIZE = 16, KEY_HINT_FONT_THICKNESS = 4;

Color PageInk() { return MakeColor(32, 32, 32); }

// The mask field of key-configuration row `row`, const or not.
template <class Config>
auto MaskField(Config& c, int row) -> decltype(&c.buttonA) {
    decltype(&c.buttonA) const masks[KEY_CONFIG_MASK_ROWS] = {&c.buttonA, &c.buttonB, &c.buttonC,     &c.buttonD,
                                                              &c.buttonL, &c.buttonR, &c.buttonStart, &c.buttonSelect};
    return row >= 0 && row < KEY_CONFIG_MASK_ROWS ? masks[row] : nullptr;
}

void PlaySound(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

void DrawVolumeGauge(int volume, int baseY) {
    const int v = std::clamp(volume, 0, CONFIG_VOLUME_MAX);
    DrawTriangleShape(GAUGE_LEFT_X, baseY, GAUGE_LEFT_X + v, baseY, GAUGE_LEFT_X + v,
                      baseY - v * GAUGE_FULL_HEIGHT / CONFIG_VOLUME_MAX, MakeColor(50, 200, 255), 1);
}

// The six labels and the two gauges, drawn under the tab bar on both pages.
void DrawConfigRows() {
    for (int r = 0; r < CONFIG_ROW_COUNT; ++r)
        DrawTextWithFont(CONFIG_LABEL_X, CONFIG_LABEL_Y + CONFIG_ROW_PITCH * r, CONFIG_LABELS[r], PageInk(),
                         gMenuResources.pageFont);
    DrawVolumeGauge(gConfig.bgmVolume, MUSIC_GAUGE_BASE_Y);
    DrawVolumeGauge(gConfig.seVolume, EFFECT_GAUGE_BASE_Y);
}

// Right (+) or left (-) on a row: the volume rows move their volume within
// 0..CONFIG_VOLUME_MAX and apply it even when it stayed at its end; every
// row sounds the cursor.
void StepRow(int row, int direction) {
    if (row == CONFIG_ROW_MUSIC_VOLUME) {
        gConfig.bgmVolume = std::clamp(gConfig.bgmVolume + direction * CONFIG_VOLUME_STEP, 0, CONFIG_VOLUME_MAX);
        ApplyBgmVolume();
    } else if (row == CONFIG_ROW_EFFECT_VOLUME) {
        gConfig.seVolume = std::clamp(gConfig.seVolume + direction * CONFIG_VOLUME_STEP, 0, CONFIG_VOLUME_MAX);
        ApplySeVolume();
    }
    PlaySound(gSoundBank.cursorSound);
}

// Where the player stood when the page opened; the practice battle moves
// him to his battle position and he is put back here.
struct KeptPosition {
    double x, y, vx, vy;
};

// A saved game, or a new one for an empty slot, replaces the game in
// progress.  False when the player backed out of the file select (or the
// window was closed there): nothing has changed.
bool LoadSavedGame() {
    PlaySound(gSoundBank.confirmSound);
    const int result = RunFileSelect();
    // The file select reports a closed window as a choice; a game must not
    // be started into a closed window.
    if (PumpWindowMessages() != 0) return false;
    if ((result & 0xFF) == 1) return false;

    FreeCollisionGrid();
    ReleaseAllImages();
    ReleaseAllFonts();
    // The menu's pictures went with all the others: it must not release
    // them again at its close, by then they would be the new game's.
    gMenuResources.ForgetHandles();
    gWorld.StartGame();
    gView.LoadGraphicsBank();
    FollowCamera();
    if (gWorld.continueFromSave) {
        PlayAreaMusic();
        if (StoryTriggerOpen(STORY_DOCTOR_VISIT_DECIDED)) PlayRungScene(STORY_DOCTOR_VISIT_DECIDED);
    } else {
        StopSoundHandle(gSoundBank.areaMusic);
        PlayPrologueEvent();
        PlayPartnerJoinsEventOmra();
    }
    return true;
}

void RunPracticeFromMenu(const KeptPosition& kept) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    // The torch goes out: the battle draws the normal sprite set.
    if (w.torchLit) SetPlayerSpriteSet(false);
    gView.PlayBattleStartTransition(0, 1);
    RunPracticeBattle(0);
    // The area music resumes from where the battle stopped it, silent, and
    // the field fades it back in.
    SetSoundVolume(0, gSoundBank.areaMusic);
    PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 0);
    w.musicFadeIn = 1;
    p.x = kept.x;
    p.y = kept.y;
    p.vx = kept.vx;
    p.vy = kept.vy;
    w.partnerAbilityState = 0;
    // The floating partners bob from rest again.
    if (p.currentPartner == 0 || p.currentPartner == 1) {
        w.partnerVX = w.partnerVY = 0;
        w.partnerBobSpeed = 0.05;
    }
}

// The config page: the cursor over the six rows.  Every sub-screen it
// starts returns into a fresh pad read, so the key that closed it (the B
// that left the encyclopedia, the file select) does not act here too.
void RunConfigPage(PauseMenu& menu) {
    const PlayerState& p = gPlayerState;
    const KeptPosition kept{p.x, p.y, p.vx, p.vy};
    int row = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const auto resume = [&] {
        TakeInputAfterScreen(previous);
        return LoopStep::NextWithoutFlip;
    };
    RunFrameLoop(previous, [&](const FrameInput& in) {
        const uint32_t pressed = in.pressed;
        if (pressed & PAD_DOWN) {
            PlaySound(gSoundBank.cursorSound);
            row = (row + 1) % CONFIG_ROW_COUNT;
        }
        if (pressed & PAD_UP) {
            PlaySound(gSoundBank.cursorSound);
            row = (row + CONFIG_ROW_COUNT - 1) % CONFIG_ROW_COUNT;
        }
        if (pressed & PAD_RIGHT) StepRow(row, +1);
        if (pressed & PAD_LEFT) StepRow(row, -1);
        const bool a = (pressed & static_cast<uint32_t>(gConfig.buttonA)) != 0;
        if (a) {
            switch (row) {
            case CONFIG_ROW_KEY_CONFIG:
                PlaySound(gSoundBank.confirmSound);
                RunKeyConfig();
                return resume();
            case CONFIG_ROW_LOAD:
                if (!LoadSavedGame()) return resume();
                menu.configState = PAUSE_MENU_STATE_CLOSE;
                return LoopStep::Exit;
            case CONFIG_ROW_PRACTICE:
                RunPracticeFromMenu(kept);
                menu.configState = PAUSE_MENU_STATE_CLOSE;
                return LoopStep::Exit;
            case CONFIG_ROW_ENCYCLOPEDIA:
                PlaySound(gSoundBank.confirmSound);
                RunEncyclopedia(menu.configState);
                return resume();
            default:
                break;   // the volume rows take no A
            }
        } else if (pressed & static_cast<uint32_t>(gConfig.buttonB)) {
            PlaySound(gSoundBank.cancelSound);
            menu.configState = PAUSE_MENU_STATE_TAB_BAR;
            return LoopStep::Exit;
        }
        gMenuResources.DrawTabBar(menu.tab);
        DrawConfigRows();
        gMenuResources.DrawMenuCursor(CONFIG_CURSOR_X, CONFIG_CURSOR_Y + CONFIG_ROW_PITCH * row);
        return LoopStep::Next;
    });
}

}  // namespace

int ButtonNumberOfMask(int mask) {
    for (int n = 1; n <= PAD_BUTTON_COUNT; ++n)
        if (static_cast<uint32_t>(mask) == PadButtonBit(n)) return n;
    return 0;
}

int* KeyConfigMask(GameConfig& config, int row) { return MaskField(config, row); }

bool KeyMaskLocksOut(const GameConfig& config, int row, uint32_t mask) {
    GameConfig after = config;
    int* field = MaskField(after, row);
    if (!field) return false;
    *field = static_cast<int>(mask);
    const uint32_t a = static_cast<uint32_t>(after.buttonA), b = static_cast<uint32_t>(after.buttonB);
    return (a & ~b) == 0;
}

void RunKeyConfig() {
    const int hintFont =
        CreateFontHandle(FONT_GOTHIC, KEY_HINT_FONT_SIZE, KEY_HINT_FONT_THICKNESS, FONT_TYPE_ANTIALIAS);
    int row = 0;
    // The page keeps its own previous pad: while a direction sideways is
    // newly pressed it is not updated, so the page stands still until the
    // key is let go.  The frame is still presented (as it stands) so that
    // the wait keeps the frame pace.
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    uint32_t loopPrevious = previous;
    RunFrameLoop(loopPrevious, [&](const FrameInput& in) {
        const uint32_t s = in.pad & ~previous;
        const uint32_t buttonA = static_cast<uint32_t>(gConfig.buttonA);
        if (s & (PAD_LEFT | PAD_RIGHT)) return LoopStep::Next;
        if (s & PAD_DOWN) {
            PlaySound(gSoundBank.cursorSound);
            row = (row + 1) % (KEY_CONFIG_BACK_ROW + 1);
        } else if (s & PAD_UP) {
            PlaySound(gSoundBank.cursorSound);
            row = (row + KEY_CONFIG_BACK_ROW) % (KEY_CONFIG_BACK_ROW + 1);
        } else if ((s & buttonA) && row == KEY_CONFIG_BACK_ROW) {
            PlaySound(gSoundBank.confirmSound);
            return LoopStep::Exit;
        } else if (s != 0) {
            // All the buttons newly pressed together become the mask; rows
            // may share buttons.  Only a mask that would shut the player out
            // of this page for good is refused.
            int* mask = KeyConfigMask(gConfig, row);
            if (KeyMaskLocksOut(gConfig, row, s)) {
                PlaySound(gSoundBank.refusalSound);
            } else {
                PlaySound(gSoundBank.confirmSound);
                if (mask) *mask = static_cast<int>(s);
            }
        }

        const MenuResources& r = gMenuResources;
        r.DrawTabBar(TAB_CONFIG);
        const Color hint = MakeColor(200, 0, 0);
        DrawTextWithFont(KEY_HINT_X, KEY_HINT1_Y, "変更したいボタンにカーソルを合わせ、", hint, hintFont);
        DrawTextWithFont(KEY_HINT_X, KEY_HINT2_Y, "PADの対応させたいボタンを押してください", hint, hintFont);
        for (int k = 0; k < KEY_CONFIG_MASK_ROWS; ++k) {
            const int y = KEY_ROW_Y + KEY_ROW_PITCH * k;
            DrawTextWithFont(KEY_LABEL_X, y, KEY_CONFIG_LABELS[k], PageInk(), r.pageFont);
            DrawFormattedTextWithFont(KEY_BUTTON_X, y, PageInk(), r.pageFont, "ボタン %d",
                                      ButtonNumberOfMask(*KeyConfigMask(gConfig, k)));
        }
        DrawTextWithFont(KEY_LABEL_X, KEY_BACK_Y, "もどる", PageInk(), r.pageFont);
        r.DrawMenuCursor(KEY_CURSOR_X, KEY_CURSOR_Y + KEY_ROW_PITCH * row);
        previous = in.pad;
        return LoopStep::Next;
    });
    ReleaseHandle(hintFont);
}

uint8_t RunConfigTab(PauseMenu& menu) {
    if (PumpWindowMessages() != 0) return 0;
    switch (menu.configState) {
    case PAUSE_MENU_STATE_TAB_BAR:
        RunTabBarState(menu, menu.configState, TabBarA::ENTERS_AFTER_B, DrawConfigRows);
        break;
    case PAUSE_MENU_STATE_PAGE:
        RunConfigPage(menu);
        break;
    case PAUSE_MENU_STATE_CLOSE:
        break;
    default:
        // The tab has no second page.
        menu.configState = PAUSE_MENU_STATE_TAB_BAR;
        break;
    }
    return menu.configState == PAUSE_MENU_STATE_CLOSE;
}

// The peach puzzle's screens: its own title menu, the two-step mode choice
// (clear rule, then control), the game with its countdown and frame-rate
// measurement, the drawing of the well, the pause and the game-over menu.
// They draw on a black screen of their own, not over the field.
#include <algorithm>
#include <cstdint>
#include <span>

#include "field/field_view.h"
#include "menus/menus.h"
#include "menus/peach_puzzle.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

// Everything but the menu cursor and the peaches is keyed with this colour.
constexpr int PUZZLE_KEY_R = 255, PUZZLE_KEY_G = 194, PUZZLE_KEY_B = 14;

const char* const PEACH_PICTURE_FILES[PUZZLE_COLOR_COUNT] = {
    ".\\Graphic\\BlockR.png", ".\\Graphic\\BlockG.png", ".\\Graphic\\BlockB.png",
    ".\\Graphic\\BlockY.png", ".\\Graphic\\BlockP.png",
};
const char* const GAUGE_PICTURE_FILES[3] = {
    ".\\Graphic\\Gauge.bmp", ".\\Graphic\\WGauge.bmp", ".\\Graphic\\YGauge.bmp"};

constexpr double PEACH_SCALE = 0.13;
constexpr int MENU_TEXT_X = 270;
constexpr int MENU_CURSOR_X = 235;
constexpr int MENU_ROW_HEIGHT = 32;
const Color WHITE = MakeColor(255, 255, 255);

// The frame's 24 x 24 pieces, stacked in its picture.
enum FramePiece { FRAME_LEFT = 0, FRAME_RIGHT, FRAME_BOTTOM, FRAME_TOP_RIGHT, FRAME_TOP_LEFT, FRAME_BOTTOM_LEFT,
                  FRAME_BOTTOM_RIGHT };

// The blink of a group: the white flash's alpha by its timer mod 6.
constexpr int FLASH_ALPHA[6] = {0, 51, 102, 153, 204, 255};

constexpr int EXPLOSION_FRAME_SIZE = 96;
constexpr int EXPLOSION_FRAMES_PER_ROW = 8;
constexpr int EXPLOSION_LAST_FRAME = 15;

constexpr int GAUGE_STRIP_UNIT = 250;  // gauge points per strip
constexpr int GAUGE_BLINK_PERIOD = 30;

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

int CellCentreX(int x) { return PUZZLE_WELL_LEFT + PUZZLE_CELL / 2 + PUZZLE_CELL * x; }
int CellCentreY(int y) { return PUZZLE_WELL_TOP + PUZZLE_CELL / 2 + PUZZLE_CELL * y; }

struct PuzzleText {
    int x, y;
    const char* text;
};
const PuzzleText CONTROL_HELP[] = {
    {430, 50, "A、右クリック："},        {430, 100, "　強制爆破(連結モード)"},
    {430, 150, "L、ホイール押し込み："}, {430, 200, "　高速ドロップ"},
    {430, 250, "D：ラッシュモード"},     {430, 300, "Start：ポーズ"},
};

// The mode choice's four rows, each with its explanation under the list.
struct ModeRow {
    const char* entry;
    const char* explanation[2];
};
const ModeRow MODE_ROWS[4] = {
    {"シンプルモード", {"5個以上つながるとすぐに消えるモード", ""}},
    {"連結モード", {"消えるまでの時間が長く、点滅している桃に", "新しく桃をつなげることができるモード"}},
    {"15パズルモード", {"いわゆる15パズルの要領で、", "カーソルと移動先の桃が入れ替わっていくモード"}},
    {"グラブモード (マウス使用)", {"マウスを使用し、ドラッグで桃を動かすモード", ""}},
};

}  // namespace

// ---------------------------------------------------------------------------
// Menus: one look for the title, the mode choice, the pause and the game over
// ---------------------------------------------------------------------------
namespace {

void DrawTintedBackground(int background) {
    ClearDrawTarget();
    SetDrawTint(100, 100, 100);
    DrawImage(0, 0, background, 0);
    SetDrawTint(255, 255, 255);
}

void DrawMenuEntries(std::span<const char* const> entries, int top, int row, int cursor) {
    for (size_t i = 0; i < entries.size(); ++i)
        DrawTextDefaultFont(MENU_TEXT_X, top + MENU_ROW_HEIGHT * static_cast<int>(i), entries[i], WHITE);
    DrawImage(MENU_CURSOR_X, top - 10 + MENU_ROW_HEIGHT * row, cursor, 1);
}

// Down and up move the row between `first` and `last` with the cursor
// sound; at an end nothing moves and nothing sounds.
void MoveMenuRow(uint8_t& row, uint32_t pressed, int first, int last, int cursorSound) {
    if ((pressed & PAD_DOWN) && row < last) {
        ++row;
        Play(cursorSound);
    }
    if ((pressed & PAD_UP) && row > first) {
        --row;
        Play(cursorSound);
    }
}

bool Pressed(const FrameInput& in, int button) { return (in.pressed & static_cast<uint32_t>(button)) != 0; }

// The game over's wait for a key on its way back to the title.  The key
// that ends it is taken as read: still held, it would act again on the
// title's first frame (one press leaving the game over and choosing on
// the title at once).
void WaitForAKey(uint32_t& prevPad) {
    WaitAnyKey();
    TakeInputAfterScreen(prevPad);
}

}  // namespace

// ---------------------------------------------------------------------------
// Entry and resources
// ---------------------------------------------------------------------------
int RunPeachPuzzle() {
    PeachPuzzle& puzzle = gPeachPuzzle;
    puzzle.LoadPuzzlePictures();
    puzzle.LoadPuzzleSounds();
    puzzle.RunPuzzleTitle();
    return puzzle.score;
}

void PeachPuzzle::LoadPuzzlePictures() {
    SetColorKey(PUZZLE_KEY_R, PUZZLE_KEY_G, PUZZLE_KEY_B);
    background = LoadImageFile(".\\Graphic\\PazuruBack.png");
    wellCursor = LoadImageFile(".\\Graphic\\Cursor.bmp");
    framePicture = LoadImageFile(".\\Graphic\\Frame.bmp");
    explosionSheet = LoadImageFile(".\\Graphic\\Baku.BMP");
    flashPicture = gView.MakeWhiteSilhouette(PEACH_PICTURE_FILES[0]);
    for (int g = 0; g < 3; ++g) gaugePictures[g] = LoadImageFile(GAUGE_PICTURE_FILES[g]);
    SetColorKey(KEY_R, KEY_G, KEY_B);
    menuCursor = LoadImageFile(".\\Graphic\\icon.bmp");
    for (int c = 0; c < PUZZLE_COLOR_COUNT; ++c) peachPictures[c] = LoadImageFile(PEACH_PICTURE_FILES[c]);
}

void PeachPuzzle::LoadPuzzleSounds() {
    music = LoadSoundFile(".\\BGM\\Pazuru.mp3", 3);
    SetSoundVolume(gConfig.bgmVolume, music);
    cursorSound = LoadSoundFile(".\\SE\\Cursor.wav", 3);
    countSound = LoadSoundFile(".\\SE\\Count.wav", 3);
    for (int& sound : explosionSounds) sound = LoadSoundFile(".\\SE\\Bakuon.wav", 3);
}

void PeachPuzzle::FreePuzzleResources() {
    StopSoundHandle(music);
    const auto release = [](int& handle) {
        ReleaseHandle(handle);
        handle = 0;
    };
    for (int* handle : {&background, &menuCursor, &framePicture, &wellCursor, &explosionSheet, &flashPicture,
                        &music, &cursorSound, &countSound})
        release(*handle);
    for (int& handle : peachPictures) release(handle);
    for (int& handle : gaugePictures) release(handle);
    for (int& handle : explosionSounds) release(handle);
}

// ---------------------------------------------------------------------------
// Title and mode choice
// ---------------------------------------------------------------------------
void PeachPuzzle::RunPuzzleTitle() {
    static const char* const ENTRIES[] = {"1Pモード", "ゲーム終了"};
    constexpr int TOP = 200;
    menuRow = 0;
    PlaySoundHandle(music, PLAY_LOOP, 1);
    SetDefaultFontSize(16);
    // prevPad is the loop's previous pad: the screens run from here leave
    // their own last pad in it, and the frame that ran them is not stored.
    RunFrameLoop(prevPad, [&](const FrameInput& in) {
        DrawTintedBackground(background);
        DrawMenuEntries(ENTRIES, TOP, menuRow, menuCursor);
        MoveMenuRow(menuRow, in.pressed, 0, 1, cursorSound);
        if (!Pressed(in, gConfig.buttonA)) return LoopStep::Next;
        Play(gSoundBank.confirmSound);
        if (menuRow != 0) return LoopStep::Exit;
        RunPuzzleModeSelect();
        // The menus of the choice and the game share the row; back on the
        // title the cursor starts again on "1Pモード", not on the row a
        // game's "タイトルに戻る" left ("ゲーム終了").
        menuRow = 0;
        return LoopStep::NextWithoutFlip;
    });
    // Also when the window was closed: nothing of the puzzle outlives it.
    FreePuzzleResources();
}

void PeachPuzzle::RunPuzzleModeSelect() {
    constexpr int TOP = 200;
    static const char* const ENTRIES[] = {MODE_ROWS[0].entry, MODE_ROWS[1].entry, MODE_ROWS[2].entry,
                                          MODE_ROWS[3].entry};
    // A retry plays its choice and its game inside the game over it was
    // chosen on, and that game over still waits for a key once they have
    // ended.  The choices follow one another here instead of nesting, so a
    // long run of retries does not deepen the stack: each retry adds one
    // key wait owed, paid when the last choice returns.
    int keyWaitsOwed = 0;
    for (;;) {
        WaitMilliseconds(500);
        menuRow = 0;
        int step = 0;
        bool played = false;
        PuzzleGameEnd end = PuzzleGameEnd::BACK_TO_TITLE;
        uint32_t afterGame = 0;
        const bool open = RunFrameLoop(prevPad, [&](const FrameInput& in) {
            DrawTintedBackground(background);
            DrawMenuEntries(ENTRIES, TOP, menuRow, menuCursor);
            const ModeRow& row = MODE_ROWS[std::min<int>(menuRow, 3)];
            DrawTextDefaultFont(40, 400, row.explanation[0], WHITE);
            DrawTextDefaultFont(40, 430, row.explanation[1], WHITE);
            if (Pressed(in, gConfig.buttonB)) {
                Play(gSoundBank.cancelSound);
                menuRow = 0;
                return LoopStep::Exit;
            }
            MoveMenuRow(menuRow, in.pressed, step == 0 ? 0 : 2, step == 0 ? 1 : 3, cursorSound);
            if (!Pressed(in, gConfig.buttonA)) return LoopStep::Next;
            Play(gSoundBank.confirmSound);
            if (step == 0) {
                clearRule = menuRow == 0 ? PUZZLE_RULE_SIMPLE : PUZZLE_RULE_LINKED;
                menuRow = 2;
                step = 1;
                return LoopStep::Next;
            }
            controlMode = menuRow == 2 ? PUZZLE_CONTROL_SLIDE : PUZZLE_CONTROL_MOUSE;
            end = RunPuzzleGame();
            played = true;
            afterGame = prevPad;
            return LoopStep::Exit;
        });
        // The game's last pad stays the previous one, not this menu's A.
        if (played) prevPad = afterGame;
        if (!open || end == PuzzleGameEnd::WINDOW_CLOSED) return;
        if (!played || end != PuzzleGameEnd::RETRY) break;
        ++keyWaitsOwed;
    }
    for (; keyWaitsOwed > 0 && PumpWindowMessages() == 0; --keyWaitsOwed) WaitForAKey(prevPad);
}

// ---------------------------------------------------------------------------
// The game
// ---------------------------------------------------------------------------
PuzzleGameEnd PeachPuzzle::RunPuzzleGame() {
    ResetPuzzleBoard();

    // The frame rate before play: twelve presented frames.  Its own loop:
    // each reading must follow a flip.
    int reading = GetMillisecondClock();
    int sum = 0;
    for (int i = 0; i < PUZZLE_MEASURED_FRAMES; ++i) {
        if (PumpWindowMessages() != 0) return PuzzleGameEnd::WINDOW_CLOSED;
        FlipScreen();
        const int now = GetMillisecondClock();
        frameTimes[i] = static_cast<int16_t>(std::clamp(now - reading, INT16_MIN + 0, INT16_MAX + 0));
        sum += now - reading;
        reading = now;
    }
    msPerFrame = sum / PUZZLE_MEASURED_FRAMES;
    fps = msPerFrame > 0 ? 1000 / msPerFrame : 0;

    RunPuzzleCountdown();
    startClock = GetMillisecondClock();

    // The rules read the pad and the mouse themselves, with previous states
    // of their own; the loop's input goes unused.
    constexpr int BATCH = 60;
    int batchFrames = 0;
    int batchStart = 0;
    PuzzleGameEnd end = PuzzleGameEnd::WINDOW_CLOSED;
    uint32_t unused = 0;
    RunFrameLoop(unused, [&](const FrameInput&) {
        if (batchFrames == BATCH) {
            const int ms = (GetMillisecondClock() - batchStart) / BATCH;
            msPerFrame = ms;
            fps = ms > 0 ? 1000.0 / ms : 0;
            batchFrames = 0;
        }
        if (batchFrames++ == 0) batchStart = GetMillisecondClock();
        if (gameOver) {
            end = RunPuzzleGameOver();
            return LoopStep::Exit;
        }
        ReadPuzzleInput();
        if (quitRequested) {
            end = PuzzleGameEnd::BACK_TO_TITLE;
            return LoopStep::Exit;
        }
        UpdatePuzzleClocks();
        DrawPuzzle();
        return LoopStep::Next;
    });
    if (PumpWindowMessages() != 0) return PuzzleGameEnd::WINDOW_CLOSED;
    return end;
}

void PeachPuzzle::RunPuzzleCountdown() {
    DrawPuzzle();
    WaitMilliseconds(1000);
    constexpr int SECONDS = 3;
    const int noted = GetMillisecondClock();
    int shown = 0;
    uint32_t unused = 0;
    const bool open = RunFrameLoop(unused, [&](const FrameInput&) {
        const int t = GetMillisecondClock() - noted;
        if (t >= SECONDS * 1000) return LoopStep::Exit;
        DrawPuzzle();
        SetDefaultFontSize(64);
        const int number = SECONDS - t / 1000;
        if (number != shown) {
            Play(countSound);
            shown = number;
        }
        DrawFormattedTextDefaultFont(300, 200, MakeColor(255, 200, 220), "%d", number);
        return LoopStep::Next;
    });
    if (open) Play(explosionSounds[0]);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
void PeachPuzzle::DrawWellFrame() const {
    const auto piece = [&](int x, int y, FramePiece p) {
        DrawImagePart(x, y, 0, PUZZLE_CELL * p, PUZZLE_CELL, PUZZLE_CELL, framePicture, 1);
    };
    const int left = PUZZLE_WELL_LEFT - PUZZLE_CELL, right = PUZZLE_WELL_LEFT + PUZZLE_CELL * PUZZLE_WELL_WIDTH;
    const int top = PUZZLE_WELL_TOP - PUZZLE_CELL, bottom = PUZZLE_WELL_TOP + PUZZLE_CELL * PUZZLE_WELL_HEIGHT;
    piece(left, top, FRAME_TOP_LEFT);
    piece(left, bottom, FRAME_BOTTOM_LEFT);
    piece(right, bottom, FRAME_BOTTOM_RIGHT);
    piece(right, top, FRAME_TOP_RIGHT);
    for (int k = 0; k < PUZZLE_WELL_HEIGHT; ++k) {
        piece(left, PUZZLE_WELL_TOP + PUZZLE_CELL * k, FRAME_LEFT);
        piece(right, PUZZLE_WELL_TOP + PUZZLE_CELL * k, FRAME_RIGHT);
    }
    for (int k = 0; k < PUZZLE_WELL_WIDTH; ++k) piece(PUZZLE_WELL_LEFT + PUZZLE_CELL * k, bottom, FRAME_BOTTOM);
}

void PeachPuzzle::DrawPuzzle() {
    const auto peachPicture = [&](int colour) {
        return colour >= 1 && colour <= PUZZLE_COLOR_COUNT ? peachPictures[colour - 1] : 0;
    };
    DrawTintedBackground(background);
    DrawWellFrame();

    // Falling pieces glide down between their steps.
    const double glide = fallInterval > 0 ? static_cast<double>(PUZZLE_CELL) * fallClock / fallInterval : 0;
    for (int s = 0; s < PUZZLE_PIECE_SLOTS; ++s) {
        const int x = pieceX[s], y = pieceY[s];
        if (pieceValue[s] == 0 || x < 0 || x >= PUZZLE_WELL_WIDTH || y < 0) continue;
        const double cy = static_cast<int>(CellCentreY(y) + glide);
        DrawImageRotated(CellCentreX(x), cy, PEACH_SCALE, 0, peachPicture(pieceValue[s]), 1, 0);
    }

    for (int y = 0; y < PUZZLE_WELL_HEIGHT; ++y)
        for (int x = 0; x < PUZZLE_WELL_WIDTH; ++x) {
            const uint8_t cell = well[x][y];
            const int timer = vanishTimer[x][y];
            if (cell != PUZZLE_EMPTY && cell != PUZZLE_HOLE) {
                if (!vanishMark[x][y] || timer < vanishTime) {
                    DrawImageRotated(CellCentreX(x), CellCentreY(y), PEACH_SCALE, 0, peachPicture(cell), 1, 0);
                    if (vanishMark[x][y]) {
                        SetBlendMode(BLEND_ALPHA, FLASH_ALPHA[timer % 6]);
                        DrawImageRotated(CellCentreX(x), CellCentreY(y), PEACH_SCALE, 0, flashPicture, 1, 0);
                        SetBlendMode(BLEND_OPAQUE, 255);
                    }
                } else if (const int f = (timer - vanishTime) / 2; f <= EXPLOSION_LAST_FRAME) {
                    DrawImagePart(CellCentreX(x) - EXPLOSION_FRAME_SIZE / 2, CellCentreY(y) - EXPLOSION_FRAME_SIZE / 2,
                                  EXPLOSION_FRAME_SIZE * (f % EXPLOSION_FRAMES_PER_ROW),
                                  EXPLOSION_FRAME_SIZE * (f / EXPLOSION_FRAMES_PER_ROW), EXPLOSION_FRAME_SIZE,
                                  EXPLOSION_FRAME_SIZE, explosionSheet, 1);
                }
            }
            AdvanceVanishTimers(x, y);
        }

    DrawImage(PUZZLE_WELL_LEFT + PUZZLE_CELL * cursorX, PUZZLE_WELL_TOP + PUZZLE_CELL * cursorY, wellCursor, 1);

    // The rush gauge: one strip per 250 points; a full gauge flashes white.
    if (rushGauge == PUZZLE_GAUGE_FULL && ++gaugeBlink > GAUGE_BLINK_PERIOD) gaugeBlink = 0;
    const int strips = std::clamp(rushGauge / GAUGE_STRIP_UNIT, 0, PUZZLE_GAUGE_FULL / GAUGE_STRIP_UNIT);
    for (int i = 0; i < strips; ++i) {
        if (rush) {
            DrawImage(270 + i, 446, gaugePictures[2], 1);
            continue;
        }
        DrawImage(270 + i, 446, gaugePictures[0], 1);
        if (rushGauge == PUZZLE_GAUGE_FULL) {
            SetBlendMode(BLEND_ALPHA, 8 * (gaugeBlink % GAUGE_BLINK_PERIOD));
            DrawImage(270 + i, 446, gaugePictures[1], 1);
        }
    }
    SetBlendMode(BLEND_OPAQUE, 255);

    SetDefaultFontSize(16);
    DrawFormattedTextDefaultFont(0, 50, WHITE, "経過時間　%d : %d ", elapsed / 60000, elapsed % 60000 / 1000);
    DrawFormattedTextDefaultFont(0, 100, WHITE, "スコア　%d ", score);
    DrawFormattedTextDefaultFont(0, 150, WHITE, "同時消し数　%d", removedCount);
    DrawFormattedTextDefaultFont(0, 200, WHITE, "連鎖数　%d ", chain);
    DrawTextDefaultFont(220, 450, "Rush", WHITE);
    DrawFormattedTextDefaultFont(540, 450, WHITE, "fps　%.2f", fps);
    for (const PuzzleText& t : CONTROL_HELP) DrawTextDefaultFont(t.x, t.y, t.text, WHITE);
}

// ---------------------------------------------------------------------------
// Pause and game over
// ---------------------------------------------------------------------------
void PeachPuzzle::RunPuzzlePause() {
    static const char* const ENTRIES[] = {"つづける", "タイトルに戻る"};
    constexpr int TOP = 250;
    menuRow = 0;
    // The clocks run on: the first update after the pause catches up.
    RunFrameLoop(prevPad, [&](const FrameInput& in) {
        DrawTintedBackground(background);
        SetDefaultFontSize(32);
        DrawTextDefaultFont(270, 200, "Pause", MakeColor(0, 0, 255));
        SetDefaultFontSize(16);
        DrawWellFrame();
        DrawMenuEntries(ENTRIES, TOP, menuRow, menuCursor);
        MoveMenuRow(menuRow, in.pressed, 0, 1, cursorSound);
        if (!Pressed(in, gConfig.buttonA)) return LoopStep::Next;
        Play(gSoundBank.confirmSound);
        if (menuRow == 1) quitRequested = 1;
        return LoopStep::Exit;
    });
}

PuzzleGameEnd PeachPuzzle::RunPuzzleGameOver() {
    static const char* const ENTRIES[] = {"リトライ", "タイトルに戻る"};
    constexpr int TOP = 250;
    SetDefaultFontSize(64);
    DrawTextDefaultFont(190, 200, "GameOver", MakeColor(255, 0, 0));
    FlipScreen();
    SetDefaultFontSize(16);
    WaitMilliseconds(2000);

    menuRow = 0;
    PuzzleGameEnd end = PuzzleGameEnd::WINDOW_CLOSED;
    // This menu's previous pad is its own, kept from the frame it last
    // presented, so a key held through the wait above counts as new.
    uint32_t previous = gameOverPrevPad;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        DrawTintedBackground(background);
        DrawWellFrame();
        DrawMenuEntries(ENTRIES, TOP, menuRow, menuCursor);
        MoveMenuRow(menuRow, in.pressed, 0, 1, cursorSound);
        if (!Pressed(in, gConfig.buttonA)) {
            gameOverPrevPad = in.pad;
            return LoopStep::Next;
        }
        Play(gSoundBank.confirmSound);
        end = menuRow == 0 ? PuzzleGameEnd::RETRY : PuzzleGameEnd::BACK_TO_TITLE;
        return LoopStep::Exit;
    });
    // A retry's key wait comes after the retried choice and its games: the
    // mode choice owes it.
    if (end == PuzzleGameEnd::BACK_TO_TITLE) WaitForAKey(prevPad);
    if (PumpWindowMessages() != 0) return PuzzleGameEnd::WINDOW_CLOSED;
    return end;
}

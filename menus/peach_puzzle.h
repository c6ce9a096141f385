// The peach puzzle: a falling-block minigame played for a prize at the
// village shop.  Peaches of five colours drop into a well 8 cells wide and
// 16 high; the player slides a hole through the well (or drags peaches with
// the mouse) so that peaches of one colour touch in groups, which blink and
// explode.  Peaches falling into the gap continue a chain.
//
// The state is one object (gPeachPuzzle): zero at program start and never
// reset as a whole; ResetPuzzleBoard starts a game.  The rules
// (peach_puzzle_rules.cpp) are functions of this state and the input and
// need no window; the screens (peach_puzzle_screens.cpp) run them.
#pragma once

#include <cstdint>
#include <vector>

constexpr int PUZZLE_WELL_WIDTH = 8;
constexpr int PUZZLE_WELL_HEIGHT = 16;
constexpr int PUZZLE_PIECE_SLOTS = 48;
constexpr int PUZZLE_COLOR_COUNT = 5;
constexpr int PUZZLE_EXPLOSION_SOUNDS = 50;
constexpr int PUZZLE_MEASURED_FRAMES = 12;

// What a cell of the well holds besides the colours 1 to 5.
constexpr uint8_t PUZZLE_EMPTY = 0;
constexpr uint8_t PUZZLE_HOLE = 7;  // the cell under the slide cursor

enum PuzzleClearRule : uint8_t { PUZZLE_RULE_SIMPLE = 0, PUZZLE_RULE_LINKED = 1 };
enum PuzzleControl : uint8_t { PUZZLE_CONTROL_SLIDE = 0, PUZZLE_CONTROL_MOUSE = 1 };

// Frames a group blinks before it explodes, by the clear rule; it then
// explodes for PUZZLE_EXPLOSION_FRAMES more and is removed by the first
// resolve after that.
constexpr int16_t PUZZLE_VANISH_TIME_SIMPLE = 30;
constexpr int16_t PUZZLE_VANISH_TIME_LINKED = 300;
constexpr int PUZZLE_EXPLOSION_FRAMES = 33;
// Peaches that make a group, normally and in rush mode.
constexpr uint8_t PUZZLE_GROUP_SIZE = 5;
constexpr uint8_t PUZZLE_RUSH_GROUP_SIZE = 4;
constexpr int PUZZLE_GAUGE_FULL = 30000;

// Milliseconds between steps of the falling pieces and between drops, when
// nothing speeds them up, and the quickest they become.
constexpr int PUZZLE_FALL_INTERVAL = 200;
constexpr int PUZZLE_SPAWN_INTERVAL = 1000;
constexpr int PUZZLE_FAST_FALL_INTERVAL = 10;
constexpr int PUZZLE_FAST_SPAWN_INTERVAL = 50;
constexpr int PUZZLE_LEVEL_STEP_MS = 2500;

// The well on the screen: inside 192 x 384 pixels from (220, 50), cells of
// 24 pixels.
constexpr int PUZZLE_WELL_LEFT = 220;
constexpr int PUZZLE_WELL_TOP = 50;
constexpr int PUZZLE_CELL = 24;

// How a game ended, as the mode choice sees it.
enum class PuzzleGameEnd : uint8_t { BACK_TO_TITLE, RETRY, WINDOW_CLOSED };

struct PeachPuzzle {
    // ---- the game -------------------------------------------------------
    // Cells are [column][row]: x 0..7 from the left, y 0..15 from the top.
    uint8_t well[PUZZLE_WELL_WIDTH][PUZZLE_WELL_HEIGHT] = {};
    uint8_t vanishMark[PUZZLE_WELL_WIDTH][PUZZLE_WELL_HEIGHT] = {};     // 1: blinks, will explode
    int16_t vanishTimer[PUZZLE_WELL_WIDTH][PUZZLE_WELL_HEIGHT] = {};    // frames since marked
    int16_t prevTimer[PUZZLE_WELL_WIDTH][PUZZLE_WELL_HEIGHT] = {};      // as the last resolve left it
    uint8_t fallMark[PUZZLE_WELL_WIDTH][PUZZLE_WELL_HEIGHT] = {};       // 1: an empty cell lies below
    // The group count's own view of the well and the cells it has counted.
    uint8_t groupVisited[PUZZLE_WELL_WIDTH][PUZZLE_WELL_HEIGHT] = {};
    uint8_t groupCopy[PUZZLE_WELL_WIDTH][PUZZLE_WELL_HEIGHT] = {};

    // Falling pieces: column -1 and colour 0 when free; row -1 is just above
    // the well.
    int8_t pieceX[PUZZLE_PIECE_SLOTS] = {};
    int8_t pieceY[PUZZLE_PIECE_SLOTS] = {};
    uint8_t pieceValue[PUZZLE_PIECE_SLOTS] = {};
    uint8_t pieceCanFall[PUZZLE_PIECE_SLOTS] = {};
    uint8_t nextPiece = 0;

    // Clocks and intervals in milliseconds.  They are full ints: a pause of
    // more than half a minute must not wrap them round.
    int fallClock = 0;
    int spawnClock = 0;
    int dropClock = 0;  // runs only while something in the well falls
    int levelClock = 0;
    int lastClock = 0;
    int frameDelta = 0;
    int startClock = 0;
    int elapsed = 0;
    int fallInterval = 0;
    int spawnInterval = 0;
    int16_t level = 0;

    uint8_t fallingAny = 0;
    int score = 0;
    uint8_t chain = 0;
    uint8_t removedCount = 0;
    // The columns of the peaches the last resolve that removed any took,
    // and the row of the last of them.  Each such resolve writes from the
    // front; entries past what it wrote keep earlier removals' columns.  A
    // linked explosion can take the whole well, so the list grows past its
    // usual 50 entries when it must.
    std::vector<uint8_t> clearedColumns = std::vector<uint8_t>(50, 0);
    uint8_t clearedRow = 0;

    int16_t vanishTime = 0;
    uint8_t vanishSize = 0;
    PuzzleClearRule clearRule = PUZZLE_RULE_SIMPLE;
    PuzzleControl controlMode = PUZZLE_CONTROL_SLIDE;
    uint8_t rush = 0;
    // Wider than the 0..30000 it holds, so that a long pause drains it
    // below zero instead of wrapping it.
    int rushGauge = 0;

    uint8_t cursorX = 0, cursorY = 0;
    uint8_t prevMouseX = 0, prevMouseY = 0;  // the mouse cell of the previous frame
    int mouseX = 0, mouseY = 0;              // the pointer in screen pixels
    // Input of the previous frame; also the previous pad of the title, the
    // mode choice and the pause.
    uint32_t prevPad = 0;
    int prevMouse = 0;

    uint8_t gameOver = 0;
    uint8_t quitRequested = 0;
    uint8_t nextExplosionSound = 0;

    // ---- the screens ----------------------------------------------------
    int background = 0;
    int menuCursor = 0;
    int framePicture = 0;
    int wellCursor = 0;
    int peachPictures[PUZZLE_COLOR_COUNT] = {};
    int explosionSheet = 0;
    int flashPicture = 0;
    int gaugePictures[3] = {};  // plain, white flash, rush
    int music = 0;
    int cursorSound = 0;
    int countSound = 0;
    int explosionSounds[PUZZLE_EXPLOSION_SOUNDS] = {};
    uint8_t menuRow = 0;
    int16_t frameTimes[PUZZLE_MEASURED_FRAMES] = {};
    double msPerFrame = 0;
    double fps = 0;
    int16_t gaugeBlink = 0;
    // The game-over menu's previous pad: the pad of the last frame that
    // menu presented, kept from one game over to the next.
    uint32_t gameOverPrevPad = 0;

    // ---- rules ----------------------------------------------------------
    void ResetPuzzleBoard();
    void ReadPuzzleInput();
    void UpdatePuzzleClocks();
    // One frame of the cell's vanish timer (the explosion sound as the cell
    // starts to explode); the drawing calls it once per cell.
    void AdvanceVanishTimers(int x, int y);
    void ResolvePuzzleClears();
    int CheckGroup(int x, int y);
    int CountGroupSimple(int x, int y, int count);
    int CountGroupLinked(int x, int y, int count);
    // The walk both counts share; `rule` says which neighbours join.
    int CountGroup(int x, int y, int count, PuzzleClearRule rule);
    void MarkFallingCells();
    void StepFallingCells();
    void MarkFallingPieces();
    void StepFallingPieces();
    void LandPiece(int x, int y, int slot);
    void SpawnPiece();
    void CheckChainGoesOn();
    void MovePeach(int dx, int dy);
    // Every blinking group explodes at once.
    void Ignite();

    // ---- screens --------------------------------------------------------
    void LoadPuzzlePictures();
    void LoadPuzzleSounds();
    void FreePuzzleResources();
    void RunPuzzleTitle();
    void RunPuzzleModeSelect();
    PuzzleGameEnd RunPuzzleGame();
    void RunPuzzleCountdown();
    // Draws the well and the texts; advances every cell's vanish timer.
    void DrawPuzzle();
    void DrawWellFrame() const;
    void RunPuzzlePause();
    PuzzleGameEnd RunPuzzleGameOver();
};

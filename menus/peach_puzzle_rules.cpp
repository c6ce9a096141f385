// The peach puzzle's rules: starting a game, one frame of input and of
// clocks, the falling peaches and pieces, the group count, the clears with
// their chain and score.  Nothing here draws; the sounds it plays are the
// puzzle's own handles (0, and so silent, when nothing is loaded).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "menus/peach_puzzle.h"
#include "platform/platform.h"
#include "shell/globals.h"

namespace {

constexpr int W = PUZZLE_WELL_WIDTH;
constexpr int H = PUZZLE_WELL_HEIGHT;
constexpr int BOTTOM = H - 1;

bool InWell(int x, int y) { return x >= 0 && x < W && y >= 0 && y < H; }

// The raw pad bit that lets drops fall while something explodes; it is the
// default L button, tested as such even when L has been moved elsewhere.
constexpr uint32_t RAW_FAST_DROP_BIT = 0x400;

constexpr int MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_MIDDLE = 4;

}  // namespace

// ---------------------------------------------------------------------------
// Starting a game
// ---------------------------------------------------------------------------
void PeachPuzzle::ResetPuzzleBoard() {
    lastClock = GetMillisecondClock();
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            well[x][y] = PUZZLE_EMPTY;
            vanishMark[x][y] = 0;
            vanishTimer[x][y] = 0;
            prevTimer[x][y] = 0;
            fallMark[x][y] = 0;
            groupVisited[x][y] = 0;
            groupCopy[x][y] = 0;
        }
    for (int s = 0; s < PUZZLE_PIECE_SLOTS; ++s) {
        pieceX[s] = 0;
        pieceY[s] = 0;
        pieceValue[s] = 0;
        pieceCanFall[s] = 0;
    }
    // The bottom six rows start full, no peach touching one of its colour
    // above or to its left (and so none at all).
    for (int y = H - 6; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int colour = 0;
            do {
                colour = RandomUpTo(PUZZLE_COLOR_COUNT - 1) + 1;
            } while ((y > 0 && colour == well[x][y - 1]) || (x > 0 && colour == well[x - 1][y]));
            well[x][y] = static_cast<uint8_t>(colour);
        }
    cursorX = prevMouseX = 4;
    cursorY = prevMouseY = 13;
    if (controlMode == PUZZLE_CONTROL_SLIDE) well[cursorX][cursorY] = PUZZLE_HOLE;

    fallClock = spawnClock = dropClock = levelClock = 0;
    fallInterval = PUZZLE_FALL_INTERVAL;
    spawnInterval = PUZZLE_SPAWN_INTERVAL;
    level = 0;
    score = 0;
    chain = 0;
    removedCount = 0;
    rush = 0;
    rushGauge = 0;
    vanishSize = PUZZLE_GROUP_SIZE;
    gameOver = 0;
    quitRequested = 0;
    nextPiece = 0;
    vanishTime = clearRule == PUZZLE_RULE_LINKED ? PUZZLE_VANISH_TIME_LINKED : PUZZLE_VANISH_TIME_SIMPLE;
    startClock = GetMillisecondClock();
}

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------
void PeachPuzzle::Ignite() {
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (vanishMark[x][y] && vanishTimer[x][y] < vanishTime) vanishTimer[x][y] = vanishTime;
}

void PeachPuzzle::ReadPuzzleInput() {
    const uint32_t pad = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const uint32_t pressed = pad & ~prevPad;
    int mouse = 0;
    fallInterval = PUZZLE_FALL_INTERVAL;
    spawnInterval = PUZZLE_SPAWN_INTERVAL;

    if (controlMode == PUZZLE_CONTROL_SLIDE) {
        if ((pressed & PAD_DOWN) && cursorY < BOTTOM) MovePeach(0, +1);
        if ((pressed & PAD_UP) && cursorY > 0) MovePeach(0, -1);
        if ((pressed & PAD_LEFT) && cursorX > 0) MovePeach(-1, 0);
        if ((pressed & PAD_RIGHT) && cursorX < W - 1) MovePeach(+1, 0);
    } else {
        mouse = ReadMouseButtons();
        if (mouse & MOUSE_LEFT) {
            GetMousePosition(&mouseX, &mouseY);
            const int right = PUZZLE_WELL_LEFT + W * PUZZLE_CELL, bottom = PUZZLE_WELL_TOP + H * PUZZLE_CELL;
            if (mouseX > PUZZLE_WELL_LEFT && mouseX < right && mouseY > PUZZLE_WELL_TOP && mouseY < bottom) {
                cursorX = static_cast<uint8_t>((mouseX - PUZZLE_WELL_LEFT) / PUZZLE_CELL);
                cursorY = static_cast<uint8_t>((mouseY - PUZZLE_WELL_TOP) / PUZZLE_CELL);
            }
            // Dragged: the peach under the pointer last frame comes to the
            // cell under it now.
            if ((prevMouse & MOUSE_LEFT) && (cursorX != prevMouseX || cursorY != prevMouseY))
                MovePeach(prevMouseX - cursorX, prevMouseY - cursorY);
        }
        if (clearRule == PUZZLE_RULE_LINKED && (mouse & MOUSE_RIGHT) && !(prevMouse & MOUSE_RIGHT)) Ignite();
        if (mouse & MOUSE_MIDDLE) {
            fallInterval = PUZZLE_FAST_FALL_INTERVAL;
            spawnInterval = PUZZLE_FAST_SPAWN_INTERVAL;
        }
        prevMouseX = cursorX;
        prevMouseY = cursorY;
    }

    if (clearRule == PUZZLE_RULE_LINKED && (pressed & static_cast<uint32_t>(gConfig.buttonA))) Ignite();
    if (pad & static_cast<uint32_t>(gConfig.buttonL)) {
        fallInterval = PUZZLE_FAST_FALL_INTERVAL;
        spawnInterval = PUZZLE_FAST_SPAWN_INTERVAL;
    }
    bool paused = false;
    if (pressed & static_cast<uint32_t>(gConfig.buttonStart)) {
        RunPuzzlePause();
        paused = true;
    }
    if ((pressed & static_cast<uint32_t>(gConfig.buttonD)) && rushGauge >= PUZZLE_GAUGE_FULL) {
        rush = 1;
        vanishSize = PUZZLE_RUSH_GROUP_SIZE;
    }
    // The pause leaves its own last pad as the previous one, so the A that
    // closed it does not act again in the well.
    if (!paused) prevPad = pad;
    prevMouse = mouse;
}

// ---------------------------------------------------------------------------
// Moving
// ---------------------------------------------------------------------------
void PeachPuzzle::MovePeach(int dx, int dy) {
    const int cx = cursorX, cy = cursorY;
    // A target out of the well, falling (an empty cell somewhere below it)
    // or exploding cannot be moved.
    const auto blocked = [&](int tx, int ty) {
        if (!InWell(tx, ty)) return true;
        if (well[tx][ty] != PUZZLE_EMPTY)
            for (int y = ty; y < H; ++y)
                if (well[tx][y] == PUZZLE_EMPTY) return true;
        return vanishTimer[tx][ty] > vanishTime;
    };
    if (dx != 0 && blocked(cx + dx, cy + dy)) dx = 0;
    if (dy != 0 && blocked(cx + dx, cy + dy)) dy = 0;
    const bool moved = dx != 0 || dy != 0;
    if (moved) {
        const int tx = cx + dx, ty = cy + dy;
        std::swap(well[cx][cy], well[tx][ty]);
        std::swap(vanishMark[cx][cy], vanishMark[tx][ty]);
        std::swap(vanishTimer[cx][cy], vanishTimer[tx][ty]);
        if (controlMode == PUZZLE_CONTROL_SLIDE) {
            cursorX = static_cast<uint8_t>(tx);
            cursorY = static_cast<uint8_t>(ty);
        }
        PlaySoundHandle(cursorSound, PLAY_BACKGROUND, 1);
    }
    ResolvePuzzleClears();
}

// ---------------------------------------------------------------------------
// Clocks
// ---------------------------------------------------------------------------
void PeachPuzzle::UpdatePuzzleClocks() {
    const int now = GetMillisecondClock();
    const int d = now - lastClock;
    lastClock = now;
    elapsed = now - startClock;
    fallClock += d;
    spawnClock += d;
    levelClock += d;
    frameDelta = d;

    fallInterval = std::max(PUZZLE_FAST_FALL_INTERVAL, fallInterval - level);
    spawnInterval = std::max(PUZZLE_FAST_SPAWN_INTERVAL, spawnInterval - 5 * level);

    MarkFallingCells();
    if (fallingAny) dropClock += d;

    if (spawnClock > spawnInterval) {
        bool exploding = false;
        for (int x = 0; x < W && !exploding; ++x)
            for (int y = 0; y < H && !exploding; ++y) exploding = vanishTimer[x][y] >= vanishTime;
        if (!exploding || (ReadPadState(PAD_KEYBOARD_AND_PAD1) & RAW_FAST_DROP_BIT)) {
            SpawnPiece();
            nextPiece = static_cast<uint8_t>((nextPiece + 1) % PUZZLE_PIECE_SLOTS);
        }
    }
    if (fallClock > fallInterval) {
        MarkFallingPieces();
        StepFallingPieces();
        fallClock = 0;
    }
    if (dropClock > fallInterval) {
        StepFallingCells();
        dropClock = 0;
    }
    if (levelClock > PUZZLE_LEVEL_STEP_MS) {
        if (spawnInterval > PUZZLE_FAST_SPAWN_INTERVAL && fallInterval > PUZZLE_FAST_FALL_INTERVAL) ++level;
        levelClock = 0;
    }
    if (rush) {
        rushGauge -= d;
        if (rushGauge <= 0) {
            rush = 0;
            vanishSize = PUZZLE_GROUP_SIZE;
        }
    }
}

void PeachPuzzle::AdvanceVanishTimers(int x, int y) {
    if (!InWell(x, y)) return;
    if (vanishTimer[x][y] == vanishTime) {
        const int sound = explosionSounds[nextExplosionSound % PUZZLE_EXPLOSION_SOUNDS];
        if (!IsSoundPlaying(sound)) {
            SetSoundVolume(3, sound);
            PlaySoundHandle(sound, PLAY_BACKGROUND, 1);
            nextExplosionSound = static_cast<uint8_t>((nextExplosionSound + 1) % PUZZLE_EXPLOSION_SOUNDS);
        }
    }
    if (vanishMark[x][y]) ++vanishTimer[x][y];
}

// ---------------------------------------------------------------------------
// Falling peaches in the well
// ---------------------------------------------------------------------------
void PeachPuzzle::MarkFallingCells() {
    fallingAny = 0;
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) fallMark[x][y] = 0;
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            if (well[x][y] != PUZZLE_EMPTY) continue;
            for (int above = 0; above < y; ++above)
                if (well[x][above] != PUZZLE_EMPTY && well[x][above] != PUZZLE_HOLE) {
                    fallMark[x][above] = 1;
                    fallingAny = 1;
                }
        }
}

void PeachPuzzle::StepFallingCells() {
    for (int x = 0; x < W; ++x)
        for (int y = BOTTOM - 1; y >= 0; --y) {
            if (!fallMark[x][y]) continue;
            // Peaches rest on the hole: nothing above it moves this step.
            if (well[x][y + 1] == PUZZLE_HOLE) break;
            if (well[x][y + 1] != PUZZLE_EMPTY) continue;
            well[x][y + 1] = well[x][y];
            vanishMark[x][y + 1] = vanishMark[x][y];
            vanishTimer[x][y + 1] = vanishTimer[x][y];
            well[x][y] = PUZZLE_EMPTY;
            vanishMark[x][y] = 0;
            vanishTimer[x][y] = 0;
        }
}

// ---------------------------------------------------------------------------
// Falling pieces
// ---------------------------------------------------------------------------
void PeachPuzzle::MarkFallingPieces() {
    for (int s = 0; s < PUZZLE_PIECE_SLOTS; ++s) {
        pieceCanFall[s] = 0;
        const int x = pieceX[s], y = pieceY[s];
        if (pieceValue[s] == 0 || y > BOTTOM - 1 || x < 0 || x >= W) continue;
        const uint8_t below = well[x][y + 1];
        if (below == PUZZLE_EMPTY) pieceCanFall[s] = 1;
        // Through the hole only when the cell under it is free.
        if (below == PUZZLE_HOLE) pieceCanFall[s] = y + 2 < H && well[x][y + 2] == PUZZLE_EMPTY;
    }
}

void PeachPuzzle::StepFallingPieces() {
    const auto restsOn = [&](int x, int y) {
        const uint8_t below = well[x][y + 1];
        return below != PUZZLE_EMPTY && below != PUZZLE_HOLE;
    };
    for (int s = 0; s < PUZZLE_PIECE_SLOTS; ++s) {
        if (!pieceCanFall[s]) {
            // A free slot passes through here too: it is freed again and
            // the well resolved once more.
            if (pieceY[s] <= BOTTOM) LandPiece(pieceX[s], pieceY[s], s);
            continue;
        }
        ++pieceY[s];
        const int x = pieceX[s], y = pieceY[s];
        if (y <= BOTTOM - 1 && x >= 0 && x < W && restsOn(x, y)) LandPiece(x, y, s);
        else if (y == BOTTOM) LandPiece(x, y, s);
    }
}

void PeachPuzzle::LandPiece(int x, int y, int slot) {
    if (slot < 0 || slot >= PUZZLE_PIECE_SLOTS) return;
    // A piece that reaches a column whose top cell is taken is lost.
    if (pieceValue[slot] != 0 && InWell(x, y) && well[x][0] == PUZZLE_EMPTY) well[x][y] = pieceValue[slot];
    pieceValue[slot] = 0;
    pieceX[slot] = -1;
    ResolvePuzzleClears();
}

void PeachPuzzle::SpawnPiece() {
    bool roomAtTop = false;
    for (int x = 0; x < W; ++x) roomAtTop = roomAtTop || well[x][0] == PUZZLE_EMPTY;
    if (!roomAtTop) {
        bool exploding = false;
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) exploding = exploding || vanishTimer[x][y] >= vanishTime;
        // The well may still clear: wait for it.
        if (fallingAny || exploding) spawnClock = 0;
        else gameOver = 1;
        return;
    }
    int column = 0;
    do {
        column = RandomUpTo(W - 1);
    } while (well[column][0] != PUZZLE_EMPTY);
    const int slot = nextPiece % PUZZLE_PIECE_SLOTS;
    pieceX[slot] = static_cast<int8_t>(column);
    pieceY[slot] = -1;
    pieceValue[slot] = static_cast<uint8_t>(RandomUpTo(PUZZLE_COLOR_COUNT - 1) + 1);
    spawnClock = 0;
}

// ---------------------------------------------------------------------------
// Groups
// ---------------------------------------------------------------------------
namespace {

constexpr int NEIGHBOUR_DX[4] = {1, 0, -1, 0};  // right, down, left, up
constexpr int NEIGHBOUR_DY[4] = {0, 1, 0, -1};

// False when the first empty-or-hole cell below (x, y) is empty: that
// peach is falling and is not counted.  Asked of the well itself, not of
// the count's copy, where the cells being explored are held empty: there
// every peach above a counted one would look as if it were falling, and a
// column of five would never count as one group.
bool Supported(const uint8_t (&well)[PUZZLE_WELL_WIDTH][PUZZLE_WELL_HEIGHT], int x, int y) {
    for (int below = y + 1; below < H; ++below) {
        if (well[x][below] == PUZZLE_EMPTY) return false;
        if (well[x][below] == PUZZLE_HOLE) return true;
    }
    return true;
}

}  // namespace

int PeachPuzzle::CountGroup(int x, int y, int count, PuzzleClearRule rule) {
    if (!Supported(well, x, y)) return count;
    ++count;
    groupVisited[x][y] = 1;
    const uint8_t colour = groupCopy[x][y];
    groupCopy[x][y] = PUZZLE_EMPTY;
    for (int n = 0; n < 4; ++n) {
        const int nx = x + NEIGHBOUR_DX[n], ny = y + NEIGHBOUR_DY[n];
        if (!InWell(nx, ny) || groupVisited[nx][ny] || groupCopy[nx][ny] != colour) continue;
        if (rule == PUZZLE_RULE_SIMPLE) {
            // Peaches that already blink do not join fresh ones.
            if (vanishTimer[nx][ny] != vanishTimer[x][y]) continue;
        } else {
            if (vanishTimer[nx][ny] > vanishTime) continue;  // already exploding
            // A peach touching a blinking group takes its time and explodes with it.
            vanishTimer[x][y] = std::max(vanishTimer[x][y], vanishTimer[nx][ny]);
        }
        count = CountGroup(nx, ny, count, rule);
    }
    groupCopy[x][y] = colour;
    return count;
}

int PeachPuzzle::CountGroupSimple(int x, int y, int count) { return CountGroup(x, y, count, PUZZLE_RULE_SIMPLE); }

int PeachPuzzle::CountGroupLinked(int x, int y, int count) { return CountGroup(x, y, count, PUZZLE_RULE_LINKED); }

int PeachPuzzle::CheckGroup(int x, int y) {
    if (!InWell(x, y)) return 0;
    std::memcpy(groupCopy, well, sizeof well);
    std::memset(groupVisited, 0, sizeof groupVisited);
    const int count = clearRule == PUZZLE_RULE_LINKED ? CountGroupLinked(x, y, 0) : CountGroupSimple(x, y, 0);
    return count >= vanishSize ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Resolving
// ---------------------------------------------------------------------------
void PeachPuzzle::ResolvePuzzleClears() {
    removedCount = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // A timer that no resolve has moved and no mark keeps going
            // was raised by a count that did not make a group: drop it.
            if (vanishTimer[x][y] == prevTimer[x][y] && vanishTimer[x][y] > 0 && !vanishMark[x][y])
                vanishTimer[x][y] = 0;
            if (well[x][y] == PUZZLE_EMPTY) continue;
            if (CheckGroup(x, y)) vanishMark[x][y] = 1;
            if (vanishTimer[x][y] >= vanishTime + PUZZLE_EXPLOSION_FRAMES) {
                if (vanishMark[x][y]) {
                    well[x][y] = PUZZLE_EMPTY;
                    if (removedCount >= clearedColumns.size()) clearedColumns.resize(removedCount + 1u, 0);
                    clearedColumns[removedCount] = static_cast<uint8_t>(x);
                    clearedRow = static_cast<uint8_t>(y);
                    ++removedCount;
                }
                vanishMark[x][y] = 0;
                vanishTimer[x][y] = 0;
            }
            prevTimer[x][y] = vanishTimer[x][y];
        }
    CheckChainGoesOn();
    if (removedCount == 0) return;

    if (chain < UINT8_MAX) ++chain;
    const int64_t n = removedCount, m = vanishSize, c = chain;
    const int64_t base = (n - m + 1) * (n - m) + n;
    const int64_t gain = c == 1 ? base * 10 : base * (c * c / 2) * 10;
    score = static_cast<int>(std::clamp<int64_t>(score + gain, INT_MIN, INT_MAX));
    if (!rush) {
        const int64_t gauge = rushGauge + (c * c / 2 + (n - 4) * 2) * 100;
        rushGauge = static_cast<int>(std::clamp<int64_t>(gauge, INT_MIN, PUZZLE_GAUGE_FULL));
    }
}

void PeachPuzzle::CheckChainGoesOn() {
    MarkFallingCells();
    if (fallingAny) return;
    for (int x = 0; x < W; ++x) {
        if (std::find(clearedColumns.begin(), clearedColumns.end(), static_cast<uint8_t>(x)) == clearedColumns.end())
            continue;
        for (int y = clearedRow; y < H; ++y)
            if (vanishMark[x][y]) return;
    }
    chain = 0;
}

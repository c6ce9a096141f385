/*
 * Lets the player pick one of four save slots and plays the two halves of a game over.
 * RunFileSelect loads a FileSelectScreen, slides its panels in over a capture of the screen and
 * leaves the choice in gWorld.saveSlot and gWorld.continueFromSave. RunFieldGameOver animates the
 * defeat with the field's own drawing. RunGameOver shows the falling letters, calls RunFileSelect
 * and rebuilds the world and graphics from what it left in gWorld, unless the window was closed.
 */
#include "shell/file_select.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "events/story_events.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_graphics.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"
#include "shell/title.h"

namespace {

// In PartnerId order: DrawSlotText shows the first partnerCount of them, so a count of 2 shows
// Omra and Lorrim.
constexpr const char* kPartnerPictures[PARTNER_COUNT] = {
    ".\\Graphic\\Omra-Default1.png", ".\\Graphic\\Lorrim-Default1.png", ".\\Graphic\\Pilka-Default1.png",
    ".\\Graphic\\Grenn-Default1.png", ".\\Graphic\\Dakka-Default1.png", ".\\Graphic\\Sorrel-Default1.png",
};

// Where slot k (0..3) sits: the panel's centre x and its row.
constexpr int kPanelCentreX[SAVE_SLOT_COUNT] = {125, 425, 125, 425};
constexpr int kPanelRowY[SAVE_SLOT_COUNT] = {40, 40, 240, 240};

// A damaged slot's lines are warmer than the white of the others, and the
// note after choosing one stays a second and a half.
constexpr int kDamagedR = 255, kDamagedG = 200, kDamagedB = 150;
constexpr int kRefusalNoteFrames = 90;

// Handles and slot summaries for one visit. There is no destructor, so each way out of
// RunFileSelect has to call Release, which also covers the background made there after Load.
struct FileSelectScreen {
    int panel = 0;
    int cursor = 0;
    int tabs[SAVE_SLOT_COUNT] = {};
    int partners[PARTNER_COUNT] = {};
    int textFont = 0;
    int labelFont = 0;
    int background = 0;
    SaveSummary slots[SAVE_SLOT_COUNT];
    int refusedSlot = -1;  // the damaged slot last chosen, while its note shows
    int refusalFrames = 0;

    void Load() {
        panel = LoadImageFile(".\\Graphic\\SaveFile.png");
        cursor = LoadImageFile(".\\Graphic\\icon.bmp");
        for (int k = 0; k < SAVE_SLOT_COUNT; ++k) {
            char name[40];
            std::snprintf(name, sizeof name, ".\\Graphic\\CommandTab%d.png", k + 1);
            tabs[k] = LoadImageFile(name);
        }
        for (int i = 0; i < PARTNER_COUNT; ++i) partners[i] = LoadImageFile(kPartnerPictures[i]);
        textFont = CreateFontHandle(FONT_GOTHIC, 20, 3, FONT_TYPE_ANTIALIAS);
        labelFont = CreateFontHandle(FONT_POP, 20, 3, FONT_TYPE_ANTIALIAS_EDGE);
        // Slots are 0..3 here, but save files count from 1. They are read once, so the screen
        // shows them as they were when it opened.
        for (int k = 0; k < SAVE_SLOT_COUNT; ++k) slots[k] = ReadSaveSummary(k + 1);
    }

    void Release() {
        for (int h : {panel, cursor, textFont, labelFont, background}) ReleaseHandle(h);
        for (int h : tabs) ReleaseHandle(h);
        for (int h : partners) ReleaseHandle(h);
    }

    void DrawBackground() const {
        // Dims the captured picture to 160/255, about 63 %. The tint must go back to full, or the
        // panels and text drawn next would be dimmed too.
        SetDrawTint(160, 160, 160);
        DrawImage(0, 0, background, 1);
        SetDrawTint(255, 255, 255);
    }

    void DrawPanel(int slot, int centreX) const {
        const int row = kPanelRowY[slot];
        DrawImage(centreX - 85, row, panel, 1);
        DrawImageRotated(centreX + 45, row, 1.0, 0.0, tabs[slot], 1, 0);
        char label[32];
        std::snprintf(label, sizeof label, "ファイル%d", slot + 1);
        DrawTextWithFont(centreX, row - 10, label, MakeColor(255, 255, 255), labelFont);
    }

    // Parity picks the column and half the row, so slot 3 starts at 360, 260. Empty and damaged
    // slots return before the summary's level and place are used.
    void DrawSlotText(int slot) const {
        const int ox = slot % 2 == 0 ? 60 : 360;
        const int oy = slot < 2 ? 60 : 260;
        const Color white = MakeColor(255, 255, 255);
        const SaveSummary& s = slots[slot];
        if (!s.exists) {
            DrawTextWithFont(ox, oy, "からっぽ", white, textFont);
            return;
        }
        if (s.damaged) {
            const Color warm = MakeColor(kDamagedR, kDamagedG, kDamagedB);
            DrawTextWithFont(ox + 20, oy, "データが壊れています", warm, textFont);
            if (slot == refusedSlot && refusalFrames > 0)
                DrawTextWithFont(ox + 60, oy + 30, "読み込めません", warm, textFont);
            return;
        }
        char line[64];
        if (s.stageGroup == 0) std::snprintf(line, sizeof line, "レベル %d　 プロローグ", s.level);
        else std::snprintf(line, sizeof line, "レベル %d　 ステージ%d", s.level, s.stageGroup);
        DrawTextWithFont(ox + 20, oy, line, white, textFont);
        DrawTextWithFont(ox + 60, oy + 30, PlaceName(s.world, s.area), white, textFont);
        for (int i = 0; i < s.partnerCount; ++i)
            DrawImageRotated(ox + 15 + 36 * i, oy + 100, 0.5, 0.0, partners[i], 1, 0);
    }

    void DrawSelection(int selected) const {
        DrawBackground();
        for (int k = 0; k < SAVE_SLOT_COUNT; ++k) DrawPanel(k, kPanelCentreX[k]);
        for (int k = 0; k < SAVE_SLOT_COUNT; ++k) DrawSlotText(k);
        const int ox = selected % 2 == 0 ? 60 : 360;
        const int oy = selected < 2 ? 60 : 260;
        DrawImageRotated(ox + 45, oy - 20, 1.0, 0.0, cursor, 1, 0);
    }
};

}  // namespace

const char* PlaceName(int world, int area) {
    switch (world) {
        case WORLD_VILLAGE:
            return (area == 1 || area == 5) ? "ザッコザコロード" : area == AREA_VILLAGE_SQUARE ? "妖怪広場" : "";
        case WORLD_UNDER_VILLAGE: return "妖怪広場地下";
        case WORLD_FOREST: return "ネムラの森";
        case WORLD_BAMBOO: return area >= AREA_MANSION_ENTRANCE ? "ハクセン館" : "トレヴ竹林";
        case WORLD_UNDERGROUND: return "地底";
        case WORLD_FLOWER_FIELD: return "カルミナ畑";
        default: return "";
    }
}

// Up and down both lead to the other row of the same column: up from 1 gives -1, so 3. Left and
// right run through 0..3 in reading order, so right from 1 drops to 2 and right from 3 returns to
// 0.
int MoveSlotCursor(int c, unsigned direction) {
    switch (direction) {
        case PAD_UP: return c - 2 < 0 ? c + 2 : c - 2;
        case PAD_DOWN: return c + 2 > 3 ? c - 2 : c + 2;
        case PAD_LEFT: return c == 0 ? 3 : c - 1;
        case PAD_RIGHT: return c == 3 ? 0 : c + 1;
        default: return c;
    }
}

int RunFileSelect() {
    FileSelectScreen screen;
    // Read before the loading and the slide, so a button held since the last screen does not count
    // as a new press.
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    screen.Load();
    screen.background = CreateBlankImage(SCREEN_WIDTH, SCREEN_HEIGHT);
    CaptureScreenToImage(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, screen.background);

    // The panels slide in from the right.
    int offset = 640, speed = 36;
    // The offset shrinks by 36, 35, 34 and so on: 29 steps cover 638 of the 640 pixels, and the
    // 30th reaches -5 and is held at 0. The frame count and first speed belong together: much
    // longer, and speed would turn negative and push the panels out again.
    if (!RunTimedLoop(36, [&](int) {
            screen.DrawBackground();
            for (int k = 0; k < SAVE_SLOT_COUNT; ++k) screen.DrawPanel(k, offset + kPanelCentreX[k]);
            offset = static_cast<int>(offset - speed);
            speed -= 1;
            if (offset < 0) offset = 0;
        })) {
        screen.Release();
        return 0;
    }

    int cursor = 0;
    int result = 0;
    const bool open = RunFrameLoop(previous, [&](const FrameInput& in) {
        // Counted down before a choice can set it, so the note is drawn at 90, 89 and so on to 1:
        // 90 frames.
        if (screen.refusalFrames > 0) --screen.refusalFrames;
        const bool chosen = (in.pressed & static_cast<uint32_t>(gConfig.buttonA)) != 0;
        // Tested first, so a damaged slot is never written to gWorld here. A refusal does not end
        // the pass: cancel, cursor moves and drawing still run.
        if (chosen && screen.slots[cursor].damaged) {
            // Refused with the field's refusal sound and a note, the file
            // left as it is: another slot can be chosen, and only a save
            // into this one replaces it.
            PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1);
            screen.refusedSlot = cursor;
            screen.refusalFrames = kRefusalNoteFrames;
        } else if (chosen) {
            PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
            // The selection as last shown becomes the picture to fade; 4 * i runs from 0 to 252
            // over the 64 frames.
            CaptureScreenToImage(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, screen.background);
            RunTimedLoop(64, [&](int i) {
                DrawImage(0, 0, screen.background, 1);
                DrawBlackOver(4 * i);
            });
            gWorld.saveSlot = static_cast<uint8_t>(cursor + 1);
            gWorld.continueFromSave = screen.slots[cursor].exists ? 1 : 0;
            result = 0;
            return LoopStep::Exit;
        }
        if (in.pressed & static_cast<uint32_t>(gConfig.buttonB)) {
            PlaySoundHandle(gSoundBank.cancelSound, PLAY_BACKGROUND, 1);
            result = 1;
            return LoopStep::Exit;
        }
        // Each newly pressed direction acts in turn, so down and right together take slot 0 to 2
        // and then to 3, with two sounds.
        for (unsigned direction : {PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT}) {
            if (in.pressed & direction) {
                cursor = MoveSlotCursor(cursor, direction);
                PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
            }
        }
        screen.DrawSelection(cursor);
        return LoopStep::Next;
    });
    screen.Release();
    // A closed window gives 0, the same as a choice, so the caller has to ask PumpWindowMessages
    // before acting on the result.
    return open ? result : 0;
}

void RunFieldGameOver() {
    // The field sequence needs the field's drawing; it shows the stage as
    // far as the field view draws it.
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    // The level the fade starts from. At 120, frame 30 sets 120 - 30 * 120 / 60 = 60 and frame 60
    // sets 0; later frames go negative and are held at 0.
    const int volume = gConfig.bgmVolume;
    // The player lies as one picture of his frame lists; the scene's own
    // pieces (the damage bubble, the fade) come between its layers.
    auto drawField = [&](int playerList, double yOffset, const std::function<void()>& overEnemies) {
        // Two calls because each takes a single callback: the first draws the player, the second
        // the caller's own piece.
        DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_PARTNER, LAYER_OWN}, [&] {
            const int picture = FirstPicture(gView.playerFrames[playerList]);
            DrawImageRotated(p.x - w.cameraX, p.y + yOffset - w.cameraY, 1.0, 0.0, picture, 1, w.facing == FACING_LEFT);
        });
        DrawFieldScene({LAYER_FIELD_ENEMIES, LAYER_OWN, LAYER_WATER, LAYER_DARKNESS}, overEnemies);
    };
    if (!RunTimedLoop(90, [&](int i) {
            // +2 at i = 0, -2 at i = 2, +2 at i = 4, and still on odd frames. It moves the
            // player's real y, so the bubble's position, worked out each frame, shakes along.
            if (i % 2 == 0) p.y += (i / 2) % 2 == 0 ? 2 : -2;  // a shudder
            // The music fades out over 60 frames and stays silent.
            SetSoundVolume(std::max(0, volume - i * volume / 60), gSoundBank.areaMusic);
            drawField(PLAYER_FRAMES_DAMAGE, 0, [&] {
                const int px = static_cast<int>(p.x) - w.cameraX, py = static_cast<int>(p.y) - w.cameraY;
                DrawImage(px - 68, py - 92, gView.numberBubble, 1);
                DrawFormattedTextWithFont(px - 52, py - 82, MakeColor(255, 0, 0), gView.numberFont, "%d",
                                          gView.hurtAmount);
            });
        }))
        return;
    StopSoundHandle(gSoundBank.areaMusic);
    PlaySoundFile(".\\SE\\Pichun.wav");
    if (!RunTimedLoop(30, [&](int) { drawField(PLAYER_FRAMES_DOWN, 35, {}); }))
        return;
    RunTimedLoop(60, [&](int i) {
        drawField(PLAYER_FRAMES_DOWN, 35, {});
        DrawBlackOver(5 * i);
    });
}

void RunGameOver() {
    SetColorKey(KEY_R, KEY_G, KEY_B);
    const int down = LoadImageFile(".\\Graphic\\Velka-Down.png");
    StopSoundHandle(gSoundBank.areaMusic);
    StopSoundHandle(gSoundBank.battleMusic);
    // Meant for this screen alone: FILTER_NEAREST comes back right after the loop, ahead of the
    // test for a close, so both ways out restore it.
    SetTextureFilter(FILTER_BILINEAR);
    RecreateTitleFonts();

    static constexpr const char* kLetters[8] = {"G", "A", "M", "E", "O", "V", "E", "R"};
    static constexpr int kLetterX[8] = {80, 136, 192, 248, 344, 400, 456, 512};
    int letterY[8];
    for (int& y : letterY) y = -20;
    int started = 1;

    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    bool confirmed = false;
    const bool open = RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & static_cast<uint32_t>(gConfig.buttonA)) {
            confirmed = true;
            return LoopStep::Exit;
        }
        // A letter drops from -20 by 20 a pass and is stopped at 161 on its tenth. Landing raises
        // `started`, so the next letter makes its first move in that same pass: the second lands
        // on pass 19 and the eighth on pass 73.
        for (int i = 0; i < started; ++i) {  // `started` may grow inside the loop
            if (letterY[i] >= 161) continue;
            letterY[i] += 20;
            if (letterY[i] >= 161) {
                letterY[i] = 161;
                if (started < 8) ++started;
            }
        }
        ClearDrawTarget();
        DrawEllipseShape(320, 360, 80, 10, MakeColor(255, 240, 210), 1);
        DrawImageRotated(320, 320, 1.6, 0.0, down, 1, 0);
        for (int i = 0; i < started; ++i)
            DrawTextWithFont(kLetterX[i], letterY[i], kLetters[i], MakeColor(255, 200, 0), gTitle.fonts[TITLE_FONT_LARGE]);
        return LoopStep::Next;
    });
    SetTextureFilter(FILTER_NEAREST);
    if (!open || !confirmed) {
        StopSoundHandle(gSoundBank.victoryMusic);
        ReleaseHandle(down);
        return;  // the close propagates; the entry shuts the platform down once
    }

    const int result = RunFileSelect();
    // RunFileSelect's 0 can mean a choice or a close; without this test a close would go on to
    // rebuild the game.
    if (PumpWindowMessages() != 0) return;
    // A cancel keeps the slot in use; whether it continues follows its file
    // as it is now, so a game saved since it began is continued, not restarted.
    if ((result & 0xFF) == 1) gWorld.continueFromSave = SaveFileExists(gWorld.saveSlot) ? 1 : 0;

    // The old grid, pictures and fonts go before StartGame and LoadGraphicsBank build new ones;
    // released later, the new ones would go with them.
    FreeCollisionGrid();
    ReleaseAllImages();
    ReleaseAllFonts();
    gWorld.StartGame();
    gView.LoadGraphicsBank();
    FollowCamera();
    StopSoundHandle(gSoundBank.victoryMusic);
    // Read after StartGame, which therefore has to leave the flag as the file select or the cancel
    // set it.
    if (gWorld.continueFromSave) {
        PlayAreaMusic();
    } else {
        StopSoundHandle(gSoundBank.areaMusic);
        PlayPrologueEvent();
        PlayPartnerJoinsEventOmra();
    }
}

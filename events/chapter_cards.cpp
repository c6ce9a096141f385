// The title card that opens each chapter on the first trip to its region:
// the chapter's logo uncovered from the left over the black the travel
// menu left, the player's angry face at the bottom left, then white
// silhouettes of the chapter's boss and its epithet fading in.  The card
// waits for A, fades out and marks the chapter as begun.
#include <cstdint>
#include <string>
#include <vector>

#include "events/story_events.h"

#include "events/story_ladder.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

struct Silhouette {
    const char* picture;
    int x, y;   // its centre on the screen
};

constexpr int MAX_SILHOUETTES = 5;

struct ChapterCard {
    const char* logo;
    const char* face;
    Silhouette silhouettes[MAX_SILHOUETTES];
    int silhouetteCount;
    const char* epithet;
    bool writesStory;
    int16_t writes;
};

// One row per travel-menu row.  The fields' card writes nothing: the
// arrival there, which follows it, moves the story on.
const ChapterCard CHAPTER_CARDS[] = {
    {"Rogo-Stage1.png", "Velka-Angry2.png",
     {{"Hulden1.png", 400, 270}, {"Brisa1.png", 580, 377}}, 2, "しがない人形遣い", true, STORY_CHAPTER1_STARTED},
    {"Rogo-Stage2.png", "Velka-Angry2.png", {{"Wenna1.png", 480, 377}}, 1, "ふじみのニート",
     true, STORY_CHAPTER2_STARTED},
    {"Rogo-Stage3.png", "Velka-AngryS2.png",
     {{"Olmo5.png", 290, 380}, {"Olmo4.png", 360, 380}, {"Olmo3.png", 430, 380}, {"Olmo2.png", 500, 380},
      {"Olmo1.png", 570, 380}},
     5, "一鬼当千", true, STORY_CHAPTER3_STARTED},
    {"Rogo-Stage4.png", "Velka-AngryS2.png", {{"Lupine1.png", 480, 250}}, 1,
     "花と毒につつまれて", false, 0},
};

const ChapterCard* ChapterCardAt(int row) {
    constexpr int rows = static_cast<int>(sizeof CHAPTER_CARDS / sizeof CHAPTER_CARDS[0]);
    return row >= 0 && row < rows ? &CHAPTER_CARDS[row] : nullptr;
}

constexpr const char* CARD_MUSIC = ".\\BGM\\stage_logo_short.mp3";
constexpr int PAUSE_MS = 500;
constexpr int LOGO_X = 40, LOGO_Y = 40;
constexpr int FACE_X = 120, FACE_Y = 374;
constexpr int EPITHET_X = 40, EPITHET_Y = 140;
constexpr int UNCOVER_STEPS = 120;   // frames 0..120, the last with the whole logo
constexpr int FADE_FRAMES = 120;
constexpr double FADE_RATE = 2.2;

// What the card has loaded; every handle is released at its end.
struct CardPictures {
    int logo = 0, logoWidth = 0, logoHeight = 0;
    int face = 0;
    std::vector<int> silhouettes;
};

void DrawCentred(int picture, int x, int y) { DrawImageRotated(x, y, 1.0, 0.0, picture, 1, 0); }

void DrawLogoAndFace(const CardPictures& p) {
    DrawImage(LOGO_X, LOGO_Y, p.logo, 1);
    DrawCentred(p.face, FACE_X, FACE_Y);
}

void DrawSilhouettesAndEpithet(const ChapterCard& card, const CardPictures& p) {
    for (size_t i = 0; i < p.silhouettes.size(); ++i)
        DrawCentred(p.silhouettes[i], card.silhouettes[i].x, card.silhouettes[i].y);
    DrawTextWithFont(EPITHET_X, EPITHET_Y, card.epithet, MakeColor(255, 255, 255), gView.talkFont);
}

void SetOpacity(double opacity) { SetBlendMode(BLEND_ALPHA, static_cast<int>(opacity)); }

void DrawWholeCard(const ChapterCard& card, const CardPictures& p) {
    ClearDrawTarget();
    DrawLogoAndFace(p);
    DrawSilhouettesAndEpithet(card, p);
}

// Holds the card until A is newly pressed against the field's previous pad;
// the field's pads are left as the press found them (no sound).
void HoldUntilA(const ChapterCard& card, const CardPictures& p) {
    GameWorld& w = gWorld;
    uint32_t previous = w.prevPad;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        DrawWholeCard(card, p);
        w.pad = in.pad;
        if ((in.pad & ~w.prevPad & static_cast<uint32_t>(gConfig.buttonA)) != 0) {
            w.prevPad = ReadPadState(PAD_KEYBOARD_AND_PAD1);
            return LoopStep::Exit;
        }
        w.prevPad = in.pad;
        return LoopStep::Next;
    });
}

}  // namespace

void ShowChapterLogo(int row) {
    const ChapterCard* card = ChapterCardAt(row);
    if (!card || !ChapterCardDue(row, gWorld.storyProgress)) return;

    WaitMilliseconds(PAUSE_MS);
    StopSoundHandle(gSoundBank.areaMusic);
    const int music = LoadSoundFile(CARD_MUSIC, 3);
    SetSoundVolume(gConfig.bgmVolume, music);
    PlaySoundHandle(music, PLAY_BACKGROUND, 1);

    CardPictures p;
    p.logo = LoadGraphic(card->logo);
    GetImageSize(p.logo, &p.logoWidth, &p.logoHeight);
    p.face = LoadGraphic(card->face);
    for (int i = 0; i < card->silhouetteCount; ++i) {
        const std::string path = std::string(".\\Graphic\\") + card->silhouettes[i].picture;
        p.silhouettes.push_back(gView.MakeWhiteSilhouette(path.c_str()));
    }

    // A closed window ends each loop at once; the pauses still run and the
    // chapter is still marked as begun.
    RunTimedLoop(UNCOVER_STEPS + 1, [&](int x) {
        DrawImagePart(LOGO_X, LOGO_Y, 0, 0, p.logoWidth * x / UNCOVER_STEPS, p.logoHeight, p.logo, 1);
        DrawCentred(p.face, FACE_X, FACE_Y);
    });
    WaitMilliseconds(PAUSE_MS);
    RunTimedLoop(FADE_FRAMES, [&](int i) {
        ClearDrawTarget();
        DrawLogoAndFace(p);
        SetOpacity(FADE_RATE * i);
        DrawSilhouettesAndEpithet(*card, p);
        SetBlendMode(BLEND_OPAQUE, 255);
    });
    HoldUntilA(*card, p);
    RunTimedLoop(FADE_FRAMES, [&](int i) {
        SetOpacity(255 - FADE_RATE * i);
        DrawWholeCard(*card, p);
        SetBlendMode(BLEND_OPAQUE, 255);
    });

    if (card->writesStory) gWorld.storyProgress = card->writes;
    for (int silhouette : p.silhouettes) ReleaseHandle(silhouette);
    ReleaseHandle(p.face);
    ReleaseHandle(p.logo);
    StopSoundHandle(music);
    ReleaseHandle(music);
}

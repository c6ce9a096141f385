// The doctor's hidden laboratory: the party walks up to Pausa, Pilka asks
// her master for the drug that weakens the immortality elixir, and Pausa
// hands it over soaked into a peach.  The peach is shown like a key item
// and goes into no bag: what comes next only asks whether the story has
// got this far.  The scene starts on the black screen the stage exit left
// and draws its own first frames; the area music plays on throughout.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "events/grenn_and_remedy.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/pickups.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/scene_pages.h"
#include "shell/sound_bank.h"

namespace {

// Pausa stands at her desk, facing the door the party comes in by.
constexpr double PAUSA_X = 508, PAUSA_Y = 352;
constexpr int PAUSA_FRAME_TICKS = 8;

// The party walks in 30 frames, stops for Pilka's call, and walks on 70
// (400 px in all).
constexpr int WALK_IN_FRAMES = 30;
constexpr int WALK_ON_FRAMES = 70;

// How high above the player each speaker floats or stands.
constexpr double PILKA_ABOVE_PLAYER = 10;
constexpr double OMRA_ABOVE_PLAYER = 40;
constexpr double GRENN_ABOVE_PILKA = 30;

// The peach is held up 80 px above the player.
constexpr int PEACH_RISE = 80;
const char* const PEACH_NAME = "アンチれんれいもも";
const char* const PEACH_DESCRIPTION = "アンチ漣嶺の薬を染み込ませた桃";

enum class Speaker : uint8_t { PLAYER, PARTNER, PAUSA };
enum class PlayerLook : uint8_t { SPRITE, CLOSED_EYES };

struct Page {
    Speaker speaker;
    PlayerLook player;
    PageLines lines;
};

constexpr Speaker PLAYER = Speaker::PLAYER;
constexpr Speaker PARTNER = Speaker::PARTNER;
constexpr Speaker PAUSA = Speaker::PAUSA;
constexpr PlayerLook SPRITE = PlayerLook::SPRITE;
constexpr PlayerLook CLOSED_EYES = PlayerLook::CLOSED_EYES;

const Page PILKA_CALLS[] = {
    {PARTNER, SPRITE, {"ししょー！"}},
};
const Page WHAT_BRINGS_YOU[] = {
    {PAUSA, SPRITE, {"あら、何の用かしら？", "ずいぶんめずらしい顔ぶれね。"}},
    {PLAYER, SPRITE, {"わたしの前髪に効く薬があるって聞いたんだけど。"}},
};
const Page OMRA_HUSHES[] = {
    {PARTNER, SPRITE, {"べるかさん、ちょっと黙っていてください。"}},
    {PLAYER, CLOSED_EYES, {"……ごめんなさい。"}},
};
const Page THE_REQUEST[] = {
    {PARTNER, SPRITE, {"漣嶺の薬を弱める薬を、少し分けてほしいんです！"}},
    {PAUSA, SPRITE, {"何に使うつもり？"}},
    {PARTNER, SPRITE, {"姫様への、ささやかな反抗です。"}},
    {PAUSA, SPRITE, {"ふふ、いいでしょう。", "これを持っていきなさい。"}},
};
const Page AFTER_THE_PEACH[] = {
    {PLAYER, CLOSED_EYES, {"（名前、ぜったい適当につけたわね……）"}},
    {PLAYER, SPRITE, {"そんなにあっさり渡しちゃっていいの？"}},
    {PARTNER, SPRITE, {"師匠もいろいろたまってるんですよ……。"}},
    {PAUSA, SPRITE, {"表向きは、そこのもふもふ対策よ。", "本当の理由は、この子が言ったとおりだけど。"}},
};
const Page GRENN_SNICKERS[] = {
    {PARTNER, SPRITE, {"くくっ。"}},
    {PAUSA, SPRITE, {"まだ試作品だから、効き目は短いわ。", "でも、痛い目を見せるには十分よ。"}},
    {PAUSA, SPRITE, {"あの引きこもりに、お灸をすえてきなさい。"}},
};
const Page PILKA_AGREES[] = {
    {PARTNER, SPRITE, {"はいっ、まかせてください！"}},
};

const std::span<const Page> ALL_PAGES[] = {PILKA_CALLS,    WHAT_BRINGS_YOU, OMRA_HUSHES, THE_REQUEST,
                                          AFTER_THE_PEACH, GRENN_SNICKERS,  PILKA_AGREES};

struct ScreenPoint {
    int x, y;
};
ScreenPoint OnScreen(double x, double y) {
    return {static_cast<int>(x) - gWorld.cameraX, static_cast<int>(y) - gWorld.cameraY};
}

// A partner who must speak: made current with its pictures loaded, unless
// it leads already; it floats or stands `above` px over the player.
void CallPartner(int partner, double above) {
    gWorld.partnerY = gPlayerState.y - above;
    if (gPlayerState.currentPartner != partner) ForcePartner(partner, PartnerSprites::RELOADED);
}

class RemedyScene {
public:
    RemedyScene() {
        for (int n : {1, 2, 3, 2, 1, 1}) AppendGraphic(pausaFrames_, "Pausa-Default" + std::to_string(n) + ".png");
        closedEyes_ = LoadGraphic("Velka-CloseEye.png");
    }

    void DrawPausa(int counter) const {
        DrawAtStagePoint(CyclePicture(pausaFrames_, counter / PAUSA_FRAME_TICKS), PAUSA_X, PAUSA_Y, true);
    }

    bool Walk(int frames) const {
        int walkCounter = 0;
        return RunPartyWalk(frames, walkCounter, [&](int counter) {
            DrawSceneFrame([&] {
                gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, counter, 0);
                gView.DrawPlayer(FACING_RIGHT, 0, 0, counter, 0);
                DrawPausa(counter);
            });
        });
    }

    bool ShowPages(std::span<const Page> pages) const {
        bool open = true;
        for (const Page& page : pages) open = ShowPage(page) && open;
        return open;
    }

    // Until a fresh A, which ends the beat before anything is drawn and
    // without the confirm sound: the peach over the player, its banner
    // (the full-bag warning kept off, as for every key item) and its line.
    bool HandOverThePeach() {
        const PlayerState& p = gPlayerState;
        peach_ = LoadGraphic("Item-Momo.png");
        PlaySoundFile(".\\SE\\GetItem.wav");
        uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
        return RunFrameLoop(previous, [&](const FrameInput& in) {
            if (NewlyPressedA(in)) return LoopStep::Exit;
            DrawSceneFrame([&] {
                DrawStanding(SPRITE);
                DrawAtStagePoint(FirstPicture(pausaFrames_), PAUSA_X, PAUSA_Y, true);
                DrawAtStagePoint(peach_, static_cast<int>(p.x), static_cast<int>(p.y - PEACH_RISE));
            });
            ShowItemGetBanner(PEACH_NAME, 1);
            gView.DrawBottomTextBox(PEACH_DESCRIPTION, "");
            return LoopStep::Next;
        });
    }

    void Release() {
        for (int picture : pausaFrames_) ReleaseHandle(picture);
        pausaFrames_.clear();
        ReleaseHandle(closedEyes_);
        ReleaseHandle(peach_);
        closedEyes_ = peach_ = 0;
    }

private:
    // Stage objects, the party standing and the field enemies; Pausa goes
    // over them.
    void DrawStanding(PlayerLook look) const {
        const PlayerState& p = gPlayerState;
        gView.DrawStageObjects();
        gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
        if (look == CLOSED_EYES) DrawAtStagePoint(closedEyes_, p.x, p.y);
        else gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
        gView.DrawFieldEnemies();
    }

    bool ShowPage(const Page& page) const {
        const PlayerState& p = gPlayerState;
        const GameWorld& w = gWorld;
        ScreenPoint tail = OnScreen(p.x, p.y);
        if (page.speaker == PARTNER) tail = OnScreen(w.partnerX, w.partnerY);
        if (page.speaker == PAUSA) tail = OnScreen(PAUSA_X, PAUSA_Y);
        int counter = 0;
        return ShowSpeechPage(page.lines, tail.x, tail.y, [&] {
            DrawSceneFrame([&] {
                DrawStanding(page.player);
                DrawPausa(counter++);
            });
        });
    }

    FrameList pausaFrames_;
    int closedEyes_ = 0, peach_ = 0;
};

}  // namespace

std::vector<SceneText> PausaRemedyTexts() {
    std::vector<SceneText> texts;
    for (std::span<const Page> pages : ALL_PAGES)
        for (const Page& page : pages) texts.push_back({page.lines, false, false});
    texts.push_back({{PEACH_NAME}, false, true});
    texts.push_back({{PEACH_DESCRIPTION}, false, true});
    return texts;
}

void PlayPausaRemedyEvent() {
    GameWorld& w = gWorld;
    RemedyScene scene;

    // A closed window ends every page and loop at once; the steps between
    // them still run and the story still moves on.
    scene.Walk(WALK_IN_FRAMES);
    CallPartner(PARTNER_PILKA, PILKA_ABOVE_PLAYER);
    scene.ShowPages(PILKA_CALLS);
    scene.Walk(WALK_ON_FRAMES);

    scene.ShowPages(WHAT_BRINGS_YOU);
    CallPartner(PARTNER_OMRA, OMRA_ABOVE_PLAYER);
    scene.ShowPages(OMRA_HUSHES);
    CallPartner(PARTNER_PILKA, PILKA_ABOVE_PLAYER);
    scene.ShowPages(THE_REQUEST);

    scene.HandOverThePeach();
    scene.ShowPages(AFTER_THE_PEACH);

    // Grenn snickers from 30 px higher without her pictures loaded: she is
    // drawn by the standing picture every partner keeps.  Pilka, whose
    // pictures stay loaded, has the last word.
    ForcePartner(PARTNER_GRENN, PartnerSprites::KEPT);
    w.partnerY -= GRENN_ABOVE_PILKA;
    scene.ShowPages(GRENN_SNICKERS);
    ForcePartner(PARTNER_PILKA, PartnerSprites::KEPT);
    w.partnerY += GRENN_ABOVE_PILKA;
    scene.ShowPages(PILKA_AGREES);

    scene.Release();
    EndScene(STORY_REMEDY_PEACH_RECEIVED);
}

// The fog comes over the village.  In the village shop Sorrel, who has not
// joined anyone yet, finishes her shopping, haggles with Zalka and her
// helper Brisa and leaves, to find the square under a fog.  Then the party
// walks in from the square's right edge; Lorrim, Omra and the player talk
// the fog over, Omra flies up to see where it comes from (the sunflower
// field), and Dakka sighs at the next trouble.  The party is left standing
// in the square.
//
// The fog itself is the square's own foreground from this point of the
// story on: the scene reloads the village with the story already there, so
// the fog is there the moment the square is seen.
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <vector>

#include "events/olmo_fog.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_data.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/scene_pages.h"
#include "shell/sound_bank.h"

namespace {

// The shop: Sorrel at its counter, drawn through the partner slot; Zalka
// and Brisa behind it as villagers.
constexpr uint8_t SHOP_INTERIOR = 2;
constexpr double SORREL_X = 1581, SHOP_FLOOR_Y = 373;
constexpr int SHOP_CAMERA_X = 1010;
const char* const SHOP_PICTURES[] = {"Zalka-House.png", "Zalka-HouseBack.png", "Zalka-HouseFront.png"};
constexpr double ZALKA_X = SHOP_CAMERA_X + 320, ZALKA_Y = 373;
constexpr double BRISA_X = SHOP_CAMERA_X + 160, BRISA_Y = 376;
const char* const ZALKA_PICTURES[] = {"Zalka-Default1.png", "Zalka-Default2.png", "Zalka-Default3.png",
                                      "Zalka-Default4.png", "Zalka-Default4.png", "Zalka-Default4.png",
                                      "Zalka-Default4.png", "Zalka-Default4.png", "Zalka-Default3.png",
                                      "Zalka-Default2.png"};
const char* const BRISA_PICTURES[] = {"Brisa-Default1.png", "Brisa-Default2.png", "Brisa-Default3.png",
                                      "Brisa-Default4.png", "Brisa-Default3.png", "Brisa-Default2.png"};
constexpr size_t ZALKA = 0, BRISA = 1;
// Oskie in the square, where she always stands.
constexpr double OSKIE_X = 1000, OSKIE_Y = 343;
const char* const OSKIE_PICTURES[] = {"Oskie-Default1.png", "Oskie-Default2.png", "Oskie-Default3.png",
                                      "Oskie-Default4.png", "Oskie-Default3.png", "Oskie-Default2.png"};

// The square's shop door (its fourth stage object), which closes behind
// Sorrel by 24 steps of 5 % of its width.
constexpr int SHOP_DOOR = 3;
constexpr int DOOR_CLOSING_STEPS = 24;

// The shop comes out of the dark over 60 frames (clear from the 30th).
constexpr int SHOP_FADE_IN_FRAMES = 60;
constexpr int FADE_IN_BLACK = 270, FADE_STEP = 9;
// The shop's picture slides off to the right, 2 px in its first frame and
// one more every frame, until it has left the screen.
constexpr double SLIDE_FIRST_STEP = 2, SLIDE_SPEED_UP = 1;
constexpr int SLIDE_GONE_PAST = 640;
// The dark pause before the party comes.
constexpr int DARK_PAUSE_FRAMES = 120;

// The party walks in from the square's right edge, the partner 60 px
// behind, on the square's floor.
constexpr double SQUARE_FLOOR_Y = 373, PARTNER_BEHIND = 60;
constexpr int WALK_IN_FRAMES = 30;
constexpr double FLOATING_ABOVE = 40;

// Omra flies up and away to look (6 px left and 8 up a frame), hovers,
// and comes back down 120 px further left than she went.
constexpr int FLY_UP_FRAMES = 90, HOVER_FRAMES = 90, FLY_DOWN_FRAMES = 85;
constexpr double FLY_STEP_X = 6, FLY_STEP_Y = 8, LANDS_FURTHER_LEFT = 120;

enum class Speaker : uint8_t { PLAYER, PARTNER, ZALKA, BRISA };
// How the player is drawn: his sprite facing left, or one of his faces
// (mirrored to face left too).
enum class Look : uint8_t { SPRITE, SURPRISED, CLOSED_EYES };

struct Page {
    Speaker speaker;
    Look look;
    PageLines lines;
    bool bigText = false;
};

constexpr bool BIG = true;
constexpr Speaker SORREL = Speaker::PARTNER;

const Page IN_THE_SHOP[] = {
    {SORREL, Look::SPRITE, {"ふう、お買い物はこれでおしまいっと。", "それにしても、このお店の値段って", "ずいぶん吹っかけてくれるじゃない。"}},
    {Speaker::ZALKA, Look::SPRITE, {"聞こえてるよ。", "そういうのは、せめて店の外で言っとくれ。"}},
    {SORREL, Look::SPRITE, {"じゃあ、お客さまの声ってことで。", "もう少し安くしてくれてもいいんじゃない？"}},
    {Speaker::ZALKA, Look::SPRITE, {"気に入らないなら買わなくていいんだよ。", "商売ってのはそういうもんさ。"}},
    {SORREL, Look::SPRITE, {"ふふん、まあいいわ。", "お金なんて、そのへんの雑魚から", "いくらでも巻き上げられるもの。"}},
    {Speaker::BRISA, Look::SPRITE, {"さっさと帰りなさいよ。"}},
    {SORREL, Look::SPRITE, {"あら、冷たいのね。", "もう用もないし、おいとまするわ。"}},
    {SORREL, Look::SPRITE, {"何かおもしろいこと、起きないかしら。"}},
};

const Page SORRELS_CRY = {SORREL, Look::SPRITE, {"な、なにこれ！？"}, BIG};

const Page THE_FOG = {Speaker::PLAYER, Look::SURPRISED, {"な、なによこの霧！？"}, BIG};

// Spoken with Lorrim leading.
const Page LORRIM_ON_THE_FOG[] = {
    {Speaker::PARTNER, Look::SPRITE, {"ヒドイ……ドクノ、キリ、デス。", "デモ、ニンギョウニハ、キキマセン。"}},
    {Speaker::PLAYER, Look::CLOSED_EYES,
     {"……でも、吸ってもなんともないわね。", "そんなに強い毒じゃないみたい。", "見通しは悪いけど、歩き回るぶんには平気そうね。"}},
};

// Spoken with Omra leading.
const Page OMRA_ON_THE_FOG[] = {
    {Speaker::PARTNER, Look::SPRITE, {"もし強い毒だったら、", "お話が暗くなりすぎちゃいますからね。"}},
    {Speaker::PLAYER, Look::CLOSED_EYES, {"あんたは黙ってなさい。"}},
    {Speaker::PLAYER, Look::SPRITE,
     {"それにしても、こんな霧は普通じゃないわ。", "きっとまた誰かが桃を食べて暴れてるのね。", "もしかしたら、別の事件かもしれないけど。"}},
    {Speaker::PLAYER, Look::CLOSED_EYES, {"この霧、どこから流れてきてるのかしら。"}},
    {Speaker::PARTNER, Look::SPRITE, {"ちょっと上から見てきましょうか？"}},
    {Speaker::PLAYER, Look::SPRITE, {"たまにはその空飛ぶ力も役に立つわね。", "まかせたわよ。"}},
    {Speaker::PARTNER, Look::SPRITE, {"「たまには」は余計です！"}},
};

const Page WHERE_IT_COMES_FROM[] = {
    {Speaker::PARTNER, Look::SPRITE, {"カルミナ畑のほうから流れてきているみたいです。"}},
    {Speaker::PLAYER, Look::SPRITE, {"それじゃ、さっそく出発よ！", "誰のしわざか知らないけど、", "ぶっ飛ばして霧を晴らしてやるわ！"}},
};

// Spoken with Dakka leading.
const Page DAKKA_SIGHS = {Speaker::PARTNER, Look::SPRITE,
                          {"やれやれ、次から次へと騒ぎが起きるね。", "この旅は苦労しそうだよ。"}};

struct ScreenPoint {
    int x, y;
};
ScreenPoint OnScreen(double x, double y) {
    return {static_cast<int>(x) - gWorld.cameraX, static_cast<int>(y) - gWorld.cameraY};
}

void AddVillager(double x, double y, std::span<const char* const> pictures) {
    FrameList frames;
    for (const char* picture : pictures) AppendGraphic(frames, picture);
    gWorld.npcs.push_back(MakeVillager(x, y, FACING_RIGHT));
    gView.npcFrames.push_back(std::move(frames));
}

// Takes every villager away, with their pictures.
void EmptyVillagers() {
    for (const FrameList& frames : gView.npcFrames)
        for (int picture : frames) ReleaseHandle(picture);
    gView.npcFrames.clear();
    gWorld.npcs.clear();
}

// A villager's tail point; the partner's for one the room lacks.
ScreenPoint VillagerTail(size_t index) {
    const std::vector<FieldEnemy>& npcs = gWorld.npcs;
    if (index >= npcs.size()) return OnScreen(gWorld.partnerX, gWorld.partnerY);
    return OnScreen(npcs[index].x, npcs[index].y);
}

ScreenPoint Tail(Speaker speaker) {
    switch (speaker) {
        case Speaker::PLAYER: return OnScreen(gPlayerState.x, gPlayerState.y);
        case Speaker::PARTNER: break;
        case Speaker::ZALKA: return VillagerTail(ZALKA);
        case Speaker::BRISA: return VillagerTail(BRISA);
    }
    return OnScreen(gWorld.partnerX, gWorld.partnerY);
}

void DrawPartnerStanding(Facing facing, int walkCounter = 0) {
    gView.DrawPartner(PARTNER_POSE_IDLE, facing, 0, 0, walkCounter, 0);
}

// The partner that must speak the next lines leads from here on, `above`
// the player's line.
void Lead(int partner, double above) {
    gWorld.partnerY = gPlayerState.y - above;
    if (gPlayerState.currentPartner != partner) ForcePartner(partner, PartnerSprites::RELOADED);
}

class FogScene {
public:
    int surprised = 0, closedEyes = 0, sorrelSurprised = 0;

    void DrawPlayer(Look look, int walkCounter = 0) const {
        const PlayerState& p = gPlayerState;
        switch (look) {
            case Look::SPRITE: gView.DrawPlayer(FACING_LEFT, 0, 0, walkCounter, 0); break;
            case Look::SURPRISED: DrawAtStagePoint(surprised, p.x, p.y, true); break;
            case Look::CLOSED_EYES: DrawAtStagePoint(closedEyes, p.x, p.y, true); break;
        }
    }

    // The square behind Sorrel as the shop door has closed on her.
    void SorrelOutside() const {
        DrawSceneFrame([&] {
            gView.DrawNpcs();
            DrawAtStagePoint(sorrelSurprised, gWorld.partnerX, gWorld.partnerY);
            gView.DrawDoorsAndPipes(0);
            gView.DrawObjectSquashed(DOOR_CLOSING_STEPS, SHOP_DOOR);
            gView.DrawVillageForeground();
        });
    }

    // The square with the party, the player drawn as `look`.
    void SquareFrame(Look look) const {
        DrawSceneFrame([&] {
            gView.DrawNpcs();
            DrawPartnerStanding(FACING_LEFT);
            DrawPlayer(look);
            gView.DrawStageObjects();
            gView.DrawVillageForeground();
        });
    }

    bool ShowSquarePage(const Page& page) const {
        const ScreenPoint tail = Tail(page.speaker);
        return ShowSpeechPage(page.lines, tail.x, tail.y, [&] { SquareFrame(page.look); }, page.bigText);
    }
    bool ShowSquarePages(std::span<const Page> pages) const {
        bool open = true;
        for (const Page& page : pages) open = ShowSquarePage(page) && open;
        return open;
    }

    void ReleasePictures() {
        for (int picture : {surprised, closedEyes, sorrelSurprised}) ReleaseHandle(picture);
        surprised = closedEyes = sorrelSurprised = 0;
    }
};

// The shop as Sorrel talks: its room, Zalka and Brisa, Sorrel at the
// counter facing them, and the square's objects.
void ShopFrame() {
    DrawSceneFrame([] {
        gView.DrawNpcs();
        DrawPartnerStanding(FACING_LEFT);
        gView.DrawStageObjects();
    });
}

bool ShowShopPages(std::span<const Page> pages) {
    bool open = true;
    for (const Page& page : pages) {
        const ScreenPoint tail = Tail(page.speaker);
        open = ShowSpeechPage(page.lines, tail.x, tail.y, ShopFrame, page.bigText) && open;
    }
    return open;
}

// The village shop with Sorrel in it: the village loaded anew (with the
// fog, the story being where it is), the shop's room, music and people.
void OpenTheShop() {
    GameWorld& w = gWorld;
    ChangeRoom(PLACE_VILLAGE_SQUARE, RoomReload::GRAPHICS_BANK, RoomVillagers::EMPTIED);
    w.houseInterior = SHOP_INTERIOR;
    w.partnerX = SORREL_X;
    w.facing = FACING_LEFT;
    w.partnerY = SHOP_FLOOR_Y;
    PlayAreaMusic();
    StopSoundHandle(gSoundBank.areaMusic);
    PlaySoundHandle(gSoundBank.shopMusic, PLAY_LOOP, 1);
    w.cameraX = SHOP_CAMERA_X;
    w.cameraY = 0;
    // The bank load has let go of every picture: the old handles are stale.
    for (size_t i = 0; i < std::size(SHOP_PICTURES); ++i) gView.interiorPictures[i] = LoadGraphic(SHOP_PICTURES[i]);
    AddVillager(ZALKA_X, ZALKA_Y, ZALKA_PICTURES);
    AddVillager(BRISA_X, BRISA_Y, BRISA_PICTURES);
}

// Sorrel steps out: the shop, caught as a picture, slides off the screen
// to the right, uncovering the square under its fog.  The frame that would
// show it gone is not shown.
bool TheShopSlidesAway() {
    GameWorld& w = gWorld;
    const int shopView = CreateBlankImage(SCREEN_WIDTH, SCREEN_HEIGHT);
    w.houseInterior = 0;
    DrawImage(0, 0, gView.interiorPictures[0], 1);
    gView.DrawStageObjects();
    gView.DrawNpcs();
    CaptureScreenToImage(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, shopView);

    EmptyVillagers();
    AddVillager(OSKIE_X, OSKIE_Y, OSKIE_PICTURES);
    w.cameraX = static_cast<int>(w.partnerX - SCREEN_WIDTH / 2);

    int slideX = 0;
    double slideSpeed = SLIDE_FIRST_STEP;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const bool open = RunFrameLoop(previous, [&](const FrameInput&) {
        ClearDrawTarget();
        DrawSceneFrame([] {
            gView.DrawStageObjects();
            gView.DrawNpcs();
            gView.DrawVillageForeground();
        });
        slideX = static_cast<int>(slideX + slideSpeed);
        slideSpeed += SLIDE_SPEED_UP;
        if (slideX > SLIDE_GONE_PAST) return LoopStep::Exit;
        DrawImage(slideX, 0, shopView, 1);
        return LoopStep::Next;
    });
    ReleaseHandle(shopView);
    return open;
}

// Omra flies up and off to the left to look, hovers, and comes back down.
bool OmraFliesUpToLook(const FogScene& scene) {
    GameWorld& w = gWorld;
    const auto frame = [&] {
        DrawSceneFrame([&] {
            gView.DrawNpcs();
            DrawPartnerStanding(FACING_LEFT);
            scene.DrawPlayer(Look::SPRITE);
            gView.DrawStageObjects();
            gView.DrawVillageForeground();
        });
    };
    bool open = RunTimedLoop(FLY_UP_FRAMES, [&](int) {
        w.partnerX -= FLY_STEP_X;
        w.partnerY -= FLY_STEP_Y;
        frame();
    });
    open = RunTimedLoop(HOVER_FRAMES, [&](int) { frame(); }) && open;
    open = RunTimedLoop(FLY_DOWN_FRAMES,
                        [&](int k) {
                            if (k == 0) w.partnerX -= LANDS_FURTHER_LEFT;
                            w.partnerX += FLY_STEP_X;
                            w.partnerY += FLY_STEP_Y;
                            frame();
                        }) &&
           open;
    return open;
}

}  // namespace

std::vector<SceneText> FogArrivesTexts() {
    std::vector<SceneText> texts;
    const auto add = [&](std::span<const Page> pages) {
        for (const Page& page : pages) texts.push_back({page.lines, page.bigText, false});
    };
    add(IN_THE_SHOP);
    add({&SORRELS_CRY, 1});
    add({&THE_FOG, 1});
    add(LORRIM_ON_THE_FOG);
    add(OMRA_ON_THE_FOG);
    add(WHERE_IT_COMES_FROM);
    add({&DAKKA_SIGHS, 1});
    return texts;
}

void PlayFogArrivesEvent() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    FogScene scene;

    // Sorrel is shown through the partner slot before she has joined.
    const int savedPartner = ForcePartner(PARTNER_SORREL, PartnerSprites::RELOADED);
    OpenTheShop();

    RunTimedLoop(SHOP_FADE_IN_FRAMES, [](int k) {
        DrawSceneFrame([] {
            gView.DrawDoorsAndPipes(0);
            gView.DrawNpcs();
            DrawPartnerStanding(FACING_LEFT);
            gView.DrawObjectSquashed(0, SHOP_DOOR);
        });
        DrawBlackOver(FADE_IN_BLACK - FADE_STEP * k);
    });
    ShowShopPages(IN_THE_SHOP);

    // Out into the square, the door closing behind her.
    TheShopSlidesAway();
    StopSoundHandle(gSoundBank.shopMusic);
    PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 0);
    PlaySoundFile(".\\SE\\DoorOpen.wav");
    RunTimedLoop(DOOR_CLOSING_STEPS, [](int k) {
        DrawSceneFrame([k] {
            gView.DrawDoorsAndPipes(0);
            gView.DrawNpcs();
            DrawPartnerStanding(FACING_RIGHT);
            gView.DrawObjectSquashed(k, SHOP_DOOR);
            gView.DrawVillageForeground();
        });
    });

    scene.sorrelSurprised = LoadGraphic("Sorrel-Surprised.png");
    const ScreenPoint sorrel = Tail(SORREL);
    ShowSpeechPage(SORRELS_CRY.lines, sorrel.x, sorrel.y, [&] { scene.SorrelOutside(); }, SORRELS_CRY.bigText);
    RunScreenFade(Fade::OUT, [&](int) { scene.SorrelOutside(); }, FADE_COVER_SCREEN);
    RunTimedLoop(DARK_PAUSE_FRAMES, [](int) {});

    // The party comes in from the square's right edge.
    RestorePartner(savedPartner, PartnerSprites::RELOADED);
    p.x = w.stageWidth;
    p.y = SQUARE_FLOOR_Y;
    w.cameraX = w.stageWidth - SCREEN_WIDTH;
    w.cameraY = w.stageHeight - SCREEN_HEIGHT;
    w.facing = FACING_LEFT;
    w.partnerX = w.stageWidth + PARTNER_BEHIND;
    w.partnerY = SQUARE_FLOOR_Y;
    scene.surprised = LoadGraphic("Velka-Surprise.png");
    scene.closedEyes = LoadGraphic("Velka-CloseEye.png");
    int walkCounter = 0;
    RunPartyWalk(
        WALK_IN_FRAMES, walkCounter,
        [&](int walk) {
            DrawSceneFrame([&] {
                DrawPartnerStanding(FACING_LEFT, walk);
                scene.DrawPlayer(Look::SPRITE, walk);
                gView.DrawFieldEnemies();
                gView.DrawStageObjects();
                gView.DrawVillageForeground();
            });
            DrawBlackOver(FADE_IN_BLACK - FADE_STEP * (walk - 1));
        },
        -SCENE_WALK_STEP);

    scene.ShowSquarePage(THE_FOG);
    Lead(PARTNER_LORRIM, FLOATING_ABOVE);
    scene.ShowSquarePages(LORRIM_ON_THE_FOG);
    Lead(PARTNER_OMRA, FLOATING_ABOVE);
    scene.ShowSquarePages(OMRA_ON_THE_FOG);
    OmraFliesUpToLook(scene);
    scene.ShowSquarePages(WHERE_IT_COMES_FROM);
    // Dakka takes the place where Omra came down.
    Lead(PARTNER_DAKKA, 0);
    scene.ShowSquarePage(DAKKA_SIGHS);

    // No fade: the field goes on at once in the square.
    EndScene(STORY_FOG_ARRIVED);
    scene.ReleasePictures();
}

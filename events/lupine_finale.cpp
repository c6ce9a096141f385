// The last scene of this version's story.  In the fields' far corner the
// party finds the poison doll Lupine, who ate a peach and fills the land
// with poison fog.  Omra and Sorrel tell who she is, the player and Sorrel
// say why they fight, and the party beats her.  She is blown away, drops a
// Power Peach, the fog clears from the fields on the spot (their far
// background and music change for good), and the party goes home to the
// village square, where two notices say that this version ends here.  Play
// then goes on in the village.
#include "events/lupine_finale.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "battle_actions/event_battles.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/scene_pages.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* SCENE_MUSIC = "Event-Vexa.ogg";
constexpr const char* AFTER_FOG_MUSIC = ".\\BGM\\stage4_ato.mp3";
constexpr const char* AFTER_FOG_FAR_BACKGROUND = "Stage4B-After.png";

// The party walks in from beyond the left edge, out of the black, and
// stops with the player at 160 and the partner at 80.
constexpr double ARRIVAL_Y = 300;
constexpr double PLAYER_FROM_X = -40, PARTNER_FROM_X = -120;
constexpr int ARRIVAL_FRAMES = 50;
constexpr int ARRIVAL_BLACK_FROM = 279, ARRIVAL_BLACK_STEP = 9;

// Lupine waits here, drawn by the scene: four pictures of 8 frames each.
constexpr double LUPINE_X = 460, LUPINE_Y = 240;
constexpr long LUPINE_PICTURES = 4;
constexpr int LUPINE_PACE = 8;
const char* const LUPINE_FILES[] = {"Lupine1.png", "Lupine2.png", "Lupine3.png", "Lupine2.png"};

// How far above the player each partner stands: the walking ones on the
// ground beside him, the floating ones higher.
double PartnerAbovePlayer(int partner) {
    switch (partner) {
        case PARTNER_PILKA: return 10;
        case PARTNER_DAKKA: return 0;
        case PARTNER_SORREL: return 3;
        default: return 40;
    }
}
void PlacePartnerBesidePlayer() { gWorld.partnerY = gPlayerState.y - PartnerAbovePlayer(gPlayerState.currentPartner); }

// The flight of the beaten doll and of her peach, which bounces on the
// ground line at 0.6 of its speed.
constexpr int FLIGHT_FRAMES = 120;
constexpr int FLIGHT_FROM_X = 400;
constexpr int FLEE_STEP_X = 8, FLEE_STEP_Y = 4;
const double FLEE_TURN = std::acos(-1.0) / 6;
constexpr int PEACH_DRIFT = 2, PEACH_GROUND = 321;
constexpr double PEACH_LAUNCH = -10, PEACH_GRAVITY = 1, PEACH_BOUNCE = -0.6;

// The fog clears: the old far background fades out over the new one, its
// opacity from 260 down by 2 a frame.  The new picture shows its top
// 346 rows, with the parallax of the field's far background.
constexpr int FOG_FRAMES = 130;
constexpr int FOG_OPACITY_FROM = 260, FOG_OPACITY_STEP = 2;
constexpr int AFTER_PART_HEIGHT = 346;

// Home: the party walks into the square from its right end, out of the
// black, the partner 60 px behind.
constexpr double VILLAGE_Y = 373;
constexpr double VILLAGE_PARTNER_BEHIND = 60;
constexpr int VILLAGE_WALK_FRAMES = 30;

// How the player is drawn: his sprite, or one of his faces.
enum class Look : uint8_t { SPRITE, ANGRY, CLOSED_EYES };
// How Lupine is drawn.  Her pictures face left: she looks away from the
// party until she notices it.
enum class Her : uint8_t { LOOKING_AWAY, FACING, ANGRY };
enum class Speaker : uint8_t { PLAYER, PARTNER, LUPINE };

struct Page {
    Speaker speaker;
    Look look;
    Her her;
    PageLines lines;
    bool bigText = false;
    // Sorrel in her fighting pose instead of her sprite.
    bool sorrelFights = false;
    // Sorrel's resolve stays shown in a bubble of its own under the page.
    bool underSorrelsResolve = false;
};

constexpr bool BIG = true;
constexpr bool FIGHTS = true;

const Page THE_CULPRIT = {Speaker::PLAYER, Look::SPRITE, Her::LOOKING_AWAY, {"どうやら、あいつが犯人みたいね。"}};

const Page SHE_NOTICES[] = {
    {Speaker::LUPINE, Look::SPRITE, Her::FACING, {"こんなところまでお客さんなんて、", "めずらしいわね。わたしに何の用？"}},
    {Speaker::PLAYER, Look::ANGRY, Her::FACING,
     {"この霧、あんたが桃の力で出してるのね。", "その桃、力ずくで返してもらうわよ！"}},
    {Speaker::PLAYER, Look::CLOSED_EYES, Her::FACING, {"……って、そもそもあんた誰よ？"}},
};

const Page OMRA_REMEMBERS[] = {
    {Speaker::PARTNER, Look::CLOSED_EYES, Her::FACING,
     {"たしか、すずらん畑に住んでいる", "動く人形がいると聞いたことがあります。"}},
    {Speaker::LUPINE, Look::CLOSED_EYES, Her::ANGRY, {"ちょっと！", "わたしを影のうすい子みたいに言わないでよ！"}},
};

const Page SORREL_KNOWS_HER[] = {
    {Speaker::PARTNER, Look::CLOSED_EYES, Her::ANGRY,
     {"知らなくて当然よ。", "すずらん畑から一歩も出ない引きこもりだもの。"}},
    {Speaker::LUPINE, Look::SPRITE, Her::FACING,
     {"あっ、それるまでいる！", "さては、そいつらと一緒に", "自分の土地を取り返しに来たのね！"}},
    {Speaker::PARTNER, Look::CLOSED_EYES, Her::FACING,
     {"ええ、そうよ。", "過ぎた力は持ち主を滅ぼすもの。", "少しおしおきしてあげるわ。"}},
    {Speaker::LUPINE, Look::SPRITE, Her::FACING,
     {"桃を食べてから、わたし絶好調なの！", "毒の霧は出し放題だし、", "クイブだっていくらでも作れるのよ！"}},
    {Speaker::LUPINE, Look::SPRITE, Her::FACING,
     {"この力があれば、どこだって天国よ。", "ここはわたしのステージなんだから、", "負けるはずないもん！"}},
    {Speaker::LUPINE, Look::SPRITE, Her::FACING,
     {"そういえば最近、あちこちで天人が", "異変を解決してまわってるらしいわね。", "正義の味方ごっこのつもり？"}},
    {Speaker::PLAYER, Look::CLOSED_EYES, Her::FACING,
     {"違うわよ。この種をまいたのは私自身。", "正義なんてない、あるのは勝ち負けだけ。", "ヒーローごっこに興味はないわ。"}},
    {Speaker::PLAYER, Look::ANGRY, Her::FACING,
     {"でも、あんたが桃を食べてここまでやった以上、", "種をまいた者として責任は取らせてもらうわ。"}},
};

const Page SORRELS_RESOLVE = {Speaker::PARTNER, Look::ANGRY, Her::FACING,
                              {"そして、私の花畑をあるべき姿に戻すわ。"}, false, FIGHTS};

const Page THE_VERDICT[] = {
    {Speaker::PLAYER, Look::ANGRY, Her::FACING, {"よって！"}, BIG, FIGHTS, true},
    {Speaker::PLAYER, Look::ANGRY, Her::FACING, {"全力であんたをぶっ潰す！"}, false, FIGHTS, true},
    {Speaker::PLAYER, Look::ANGRY, Her::FACING, {"以上！"}, BIG, FIGHTS, true},
};

const PageLines HER_YELP = {"きゃあああああああ！"};

// After the battle Lupine is gone; her column is not read.
const Page THE_FOG_LIFTS[] = {
    {Speaker::PLAYER, Look::CLOSED_EYES, Her::FACING, {"霧が晴れていくわね……。"}},
    {Speaker::PARTNER, Look::SPRITE, Her::FACING, {"骨が折れたけど、", "これでルピネも少しはおとなしくなるでしょう。"}},
    {Speaker::PLAYER, Look::SPRITE, Her::FACING, {"さ、帰りましょうか。", "次はどんな異変が起きるのかしらね。"}},
};

const PageLines VERSION_END_NOTICES[] = {
    {"このバージョンはここまでです", "プレイしていただきありがとうございました！"},
    {"なお、ステージ５までは完成次第フリーで公開予定です", "お楽しみに！"},
};

struct ScreenPoint {
    int x, y;
};
ScreenPoint OnScreen(double x, double y) {
    return {static_cast<int>(x) - gWorld.cameraX, static_cast<int>(y) - gWorld.cameraY};
}

void DrawBlack(int opacity) {
    SetBlendMode(BLEND_ALPHA, opacity);
    DrawRectShape(0, 0, SCREEN_WIDTH, FADE_COVER_TALL, MakeColor(0, 0, 0), 1);
    SetBlendMode(BLEND_OPAQUE, 255);
}

// A partner the lines need: made current, with its pictures, unless it is
// already; it stands beside the player as that partner does.
void BringForward(int partner) {
    if (gPlayerState.currentPartner != partner) ForcePartner(partner, PartnerSprites::RELOADED);
    PlacePartnerBesidePlayer();
}

class LupineScene {
public:
    // Drives Lupine's animation.
    int counter = 0;

    FrameList lupine;
    int lupineAngry = 0, lupineDamage = 0, sorrelFighting = 0;
    int angry = 0, closedEyes = 0;
    int peach = 0, afterPicture = 0;

    void LoadPictures() {
        for (const char* file : LUPINE_FILES) AppendGraphic(lupine, file);
        lupineAngry = LoadGraphic("Lupine-Angry.png");
        lupineDamage = LoadGraphic("Lupine-Damage.png");
        sorrelFighting = LoadGraphic("Sorrel-A1.png");
        angry = LoadGraphic("Velka-AngryU2.png");
        closedEyes = LoadGraphic("Velka-CloseEye.png");
    }

    void DrawLupine(Her her) const {
        const int picture = FramePicture(lupine, (counter / LUPINE_PACE) % LUPINE_PICTURES);
        switch (her) {
            case Her::LOOKING_AWAY: DrawAtStagePoint(picture, LUPINE_X, LUPINE_Y, true); break;
            case Her::FACING: DrawAtStagePoint(picture, LUPINE_X, LUPINE_Y); break;
            case Her::ANGRY: DrawAtStagePoint(lupineAngry, LUPINE_X, LUPINE_Y); break;
        }
    }
    void DrawPlayer(Look look, int walk = 0) const {
        const PlayerState& p = gPlayerState;
        switch (look) {
            case Look::SPRITE: gView.DrawPlayer(FACING_RIGHT, 0, 0, walk, 0); break;
            case Look::ANGRY: DrawAtStagePoint(angry, p.x, p.y); break;
            case Look::CLOSED_EYES: DrawAtStagePoint(closedEyes, p.x, p.y); break;
        }
    }
    void DrawPartner(bool sorrelFights = false, int walk = 0) const {
        if (sorrelFights) DrawAtStagePoint(sorrelFighting, gWorld.partnerX, gWorld.partnerY);
        else gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, walk, 0);
    }

    // The frame of a page before the battle.
    void TalkFrame(const Page& page) const {
        DrawSceneFrame([&] {
            gView.DrawStageObjects();
            DrawPartner(page.sorrelFights);
            DrawPlayer(page.look);
            DrawLupine(page.her);
        });
    }
    // The frame once she is gone.
    void AfterFrame(Look look) const {
        DrawSceneFrame([&] {
            gView.DrawStageObjects();
            DrawPartner();
            DrawPlayer(look);
        });
    }

    static ScreenPoint Tail(Speaker speaker) {
        switch (speaker) {
            case Speaker::PLAYER: return OnScreen(gPlayerState.x, gPlayerState.y);
            case Speaker::PARTNER: return OnScreen(gWorld.partnerX, gWorld.partnerY);
            case Speaker::LUPINE: return OnScreen(LUPINE_X, LUPINE_Y);
        }
        return OnScreen(gPlayerState.x, gPlayerState.y);
    }

    // Handles are never reused: after a game over that already let go of
    // them, these releases touch nothing.
    void ReleasePictures() {
        for (int picture : lupine) ReleaseHandle(picture);
        lupine.clear();
        for (int* handle : {&lupineAngry, &lupineDamage, &sorrelFighting, &angry, &closedEyes, &peach, &afterPicture}) {
            ReleaseHandle(*handle);
            *handle = 0;
        }
    }

    bool ShowTalk(const Page& page) {
        const ScreenPoint tail = Tail(page.speaker);
        return ShowSpeechPage(
            page.lines, tail.x, tail.y,
            [&] {
                ++counter;
                TalkFrame(page);
                // Both bubbles share the one reveal: the second goes on
                // from where the first has got to.
                if (page.underSorrelsResolve) {
                    const ScreenPoint her = Tail(Speaker::PARTNER);
                    const PageLines& resolve = SORRELS_RESOLVE.lines;
                    gView.DrawSpeechBubble(resolve.line1, resolve.line2, resolve.line3, 0, her.x, her.y, 0);
                }
            },
            page.bigText);
    }
    bool ShowTalks(std::span<const Page> pages) {
        bool open = true;
        for (const Page& page : pages) open = ShowTalk(page) && open;
        return open;
    }
    bool ShowAfterTalks(std::span<const Page> pages) const {
        bool open = true;
        for (const Page& page : pages) {
            const ScreenPoint tail = Tail(page.speaker);
            open = ShowSpeechPage(page.lines, tail.x, tail.y, [&] { AfterFrame(page.look); }, page.bigText) && open;
        }
        return open;
    }
};

// The party walks in out of the black while she looks away.
bool ThePartyWalksIn(LupineScene& scene) {
    int walk = 0;
    return RunPartyWalk(ARRIVAL_FRAMES, walk, [&](int k) {
        scene.counter = k;
        DrawSceneFrame([&] {
            scene.DrawPartner(false, k);
            scene.DrawPlayer(Look::SPRITE, k);
            scene.DrawLupine(Her::LOOKING_AWAY);
        });
        DrawBlack(ARRIVAL_BLACK_FROM - ARRIVAL_BLACK_STEP * k);
    });
}

// She wonders at the noise: a question mark over her, her animation held.
bool SheWonders(const LupineScene& scene) {
    const MarkCentre mark = SurpriseMarkPoint({LUPINE_X, LUPINE_Y, FirstPicture(scene.lupine)});
    PlaySoundHandle(gSoundBank.noticeSound, PLAY_BACKGROUND, 1);
    return RunTimedLoop(SURPRISE_FRAMES, [&](int) {
        ClearDrawTarget();
        scene.TalkFrame(THE_CULPRIT);
        DrawImageRotated(mark.x, mark.y, 1.0, 0.0, gView.questionMark, 1, 0);
    });
}

// She is blown away with a yelp and the peach bounces out of her.
bool SheIsBlownAway(const LupineScene& scene, int fromY) {
    LupineFlight flight = LupineFlight::From(fromY);
    gView.DrawSpeechBubble(" ", "", "", 1, 0, 0, 0);
    return RunTimedLoop(FLIGHT_FRAMES, [&](int) {
        flight.Step();
        DrawSceneFrame([&] {
            gView.DrawStageObjects();
            scene.DrawPartner();
            scene.DrawPlayer(Look::SPRITE);
            const ScreenPoint her = OnScreen(flight.fleeX, flight.fleeY);
            DrawImageRotated(her.x, her.y, 1.0, flight.fleeAngle, scene.lupineDamage, 1, 0);
            DrawAtStagePoint(scene.peach, flight.peachX, flight.peachY);
        });
        const ScreenPoint her = OnScreen(flight.fleeX, flight.fleeY);
        gView.DrawSpeechBubble(HER_YELP.line1, "", "", 0, her.x, her.y, 1);
    });
}

// The fog clears: the old, foggy far background (with the stage, drawn
// the field's way) fades out over the clear one; the stage itself stays
// solid over both.  The layers are this beat's own order, not the field's.
bool TheFogClears(const LupineScene& scene) {
    const GameWorld& w = gWorld;
    int width = 0, height = 0;
    GetImageSize(scene.afterPicture, &width, &height);
    return RunTimedLoop(FOG_FRAMES, [&](int i) {
        const int sourceY = height - SCREEN_HEIGHT + w.cameraY / 10 - (w.stageHeight - SCREEN_HEIGHT) / 10;
        DrawImagePart(0, 0, w.cameraX / 2, sourceY, SCREEN_WIDTH, AFTER_PART_HEIGHT, scene.afterPicture, 1);
        SetBlendMode(BLEND_ALPHA, FOG_OPACITY_FROM - FOG_OPACITY_STEP * i);
        gView.DrawFieldBackground();
        SetBlendMode(BLEND_OPAQUE, 255);
        DrawImagePart(0, 0, w.cameraX, w.cameraY, SCREEN_WIDTH, SCREEN_HEIGHT, gView.stagePicture, 1);
        SetTextureFilter(FILTER_BILINEAR);
        gView.DrawStageObjects();
        scene.DrawPartner();
        scene.DrawPlayer(Look::SPRITE);
        SetTextureFilter(FILTER_NEAREST);
    });
}

// The area music from here on is the clear fields' own.
void StartAfterFogMusic() {
    SoundBank& s = gSoundBank;
    StopSoundHandle(s.areaMusic);
    // The battle left the foggy track loaded: it is no longer wanted.
    ReleaseHandle(s.areaMusic);
    s.areaMusic = LoadSoundFile(AFTER_FOG_MUSIC, 3);
    SetSoundVolume(gConfig.bgmVolume, s.areaMusic);
    PlaySoundHandle(s.areaMusic, PLAY_LOOP, 1);
}

// Home to the square's right end, facing left.
void GoHome() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    ChangeRoom(PLACE_VILLAGE_SQUARE, RoomReload::GRAPHICS_BANK);
    p.x = w.stageWidth;
    p.y = VILLAGE_Y;
    w.cameraX = w.stageWidth - SCREEN_WIDTH;
    w.cameraY = w.stageHeight - SCREEN_HEIGHT;
    w.facing = FACING_LEFT;
    w.partnerX = w.stageWidth + VILLAGE_PARTNER_BEHIND;
    PlayAreaMusic();
}

void DrawPartyFacingLeft(int walk) {
    gView.DrawPartner(PARTNER_POSE_IDLE, FACING_LEFT, 0, 0, walk, 0);
    gView.DrawPlayer(FACING_LEFT, 0, 0, walk, 0);
}

// The party walks in out of the black.  Like every loop of the game it
// ends at once when the window has been closed.
bool WalkIntoTheSquare() {
    int walk = 0;
    return RunPartyWalk(
        VILLAGE_WALK_FRAMES, walk,
        [&](int k) {
            DrawSceneFrame([&] {
                DrawPartyFacingLeft(k);
                gView.DrawFieldEnemies();
                gView.DrawStageObjects();
            });
            DrawBlack(FadeOpacity(Fade::IN, k - 1));
        },
        -SCENE_WALK_STEP);
}

bool ShowTheEndNotices() {
    bool open = true;
    for (const PageLines& notice : VERSION_END_NOTICES)
        open = ShowNoticePage(notice, [] {
                   DrawSceneFrame([] {
                       gView.DrawStageObjects();
                       DrawPartyFacingLeft(0);
                   });
               }) &&
               open;
    return open;
}

}  // namespace

LupineFlight LupineFlight::From(int y) {
    LupineFlight f;
    f.fleeX = FLIGHT_FROM_X;
    f.fleeY = y;
    f.peachX = FLIGHT_FROM_X;
    f.peachY = y;
    f.peachSpeed = PEACH_LAUNCH;
    return f;
}

void LupineFlight::Step() {
    peachX -= PEACH_DRIFT;
    peachY = static_cast<int>(peachY + peachSpeed);
    peachSpeed += PEACH_GRAVITY;
    if (peachY > PEACH_GROUND) {
        peachY = PEACH_GROUND;
        peachSpeed *= PEACH_BOUNCE;
    }
    fleeX += FLEE_STEP_X;
    fleeY -= FLEE_STEP_Y;
    fleeAngle += FLEE_TURN;
}

std::vector<SceneText> LupineFinaleTexts() {
    std::vector<SceneText> texts;
    const auto add = [&](std::span<const Page> pages) {
        for (const Page& page : pages) texts.push_back({page.lines, page.bigText, false});
    };
    for (std::span<const Page> pages :
         {std::span<const Page>(&THE_CULPRIT, 1), std::span<const Page>(SHE_NOTICES),
          std::span<const Page>(OMRA_REMEMBERS), std::span<const Page>(SORREL_KNOWS_HER),
          std::span<const Page>(&SORRELS_RESOLVE, 1), std::span<const Page>(THE_VERDICT)})
        add(pages);
    texts.push_back({HER_YELP, true, false});
    add(THE_FOG_LIFTS);
    for (const PageLines& notice : VERSION_END_NOTICES) texts.push_back({notice, false, true});
    return texts;
}

void PlayLupineFinaleEvent() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    LupineScene scene;

    const int savedPartner = p.currentPartner;
    scene.LoadPictures();
    p.y = ARRIVAL_Y;
    p.x = PLAYER_FROM_X;
    w.partnerX = PARTNER_FROM_X;
    PlacePartnerBesidePlayer();
    int track = StartSceneMusic(SCENE_MUSIC);

    // The party comes up to her; she wonders who is there and turns.
    ThePartyWalksIn(scene);
    scene.ShowTalk(THE_CULPRIT);
    SheWonders(scene);
    scene.ShowTalks(SHE_NOTICES);

    // Omra remembers her; Sorrel knows her well.
    BringForward(PARTNER_OMRA);
    scene.ShowTalks(OMRA_REMEMBERS);
    BringForward(PARTNER_SORREL);
    scene.ShowTalks(SORREL_KNOWS_HER);
    scene.ShowTalk(SORRELS_RESOLVE);
    scene.ShowTalks(THE_VERDICT);

    // The battle is fought with the partner the party came with.
    RestorePartner(savedPartner, PartnerSprites::KEPT);
    EndSceneMusic(track, AfterSceneMusic::SILENCE);
    const bool won = RunSceneBattle(
        [] {
            gView.LoadPartnerSprites();
            return RunLupineBattle();
        },
        TransitionMusic::ENTRYS_OWN, KeptPlayer::WHOLE_PIXELS);
    if (!won) {
        scene.ReleasePictures();
        return;
    }

    StartAfterFogMusic();
    scene.peach = LoadGraphic("Item-PowerPeach.png");
    scene.afterPicture = LoadGraphic(AFTER_FOG_FAR_BACKGROUND);
    BringForward(PARTNER_SORREL);

    SheIsBlownAway(scene, static_cast<int>(p.y));
    ShowPowerPeach(
        [&] {
            DrawSceneFrame([&] {
                scene.DrawPartner();
                scene.DrawPlayer(Look::SPRITE);
                gView.DrawFieldEnemies();
            });
        },
        PeachShown::FIRST_PAGE);

    TheFogClears(scene);
    gView.farBackground = scene.afterPicture;
    scene.ShowAfterTalks(THE_FOG_LIFTS);

    RunScreenFade(Fade::OUT, [&](int) {
        DrawSceneFrame([&] {
            scene.DrawPartner();
            scene.DrawPlayer(Look::SPRITE);
            gView.DrawStageObjects();
        });
    });
    // The bank load in the move lets go of every picture, the scene's own
    // and the clear far background it set: nothing is left to release.
    GoHome();
    EndScene(STORY_VERSION_END);
    PlacePartnerBesidePlayer();
    WalkIntoTheSquare();

    // The square's music once from its start, under the last notices.
    StopSoundHandle(gSoundBank.areaMusic);
    PlaySoundHandle(gSoundBank.areaMusic, PLAY_BACKGROUND, 1);
    ShowTheEndNotices();
}

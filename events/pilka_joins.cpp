// Chapter 2 opens at the far side of the bamboo forest: Pilka comes leaping
// in, in a panic because the princess has gone wild.  The player guesses at
// once that she ate one of the runaway peaches, and Pilka, who would rather
// not leave her princess to this lot, comes along.  She joins as the third
// partner with the jingle and two lessons (her field ability and her battle
// skills).  Omra speaks for the party during the talk, whoever was at the
// player's side before.
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <vector>

#include "events/pilka_and_chests.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/scene_pages.h"

namespace {

// The party as the exit leaves it: Omra floats 40 px above the player.
constexpr double PARTNER_ABOVE = 40;

// The view slides 8 px a frame for 20 frames to the clearing ahead.
constexpr int PAN_FRAMES = 20;
constexpr int PAN_STEP = 8;

// Pilka leaps in from beyond the stage's right edge and comes down where
// she took off, 164 px further in.
constexpr double LEAP_IN_BEYOND_EDGE = 80, LEAP_IN_Y = 288;
constexpr int LEAP_IN_FRAMES = 41;
constexpr double LEAP_IN_STEP = 4;
constexpr float LEAP_IN_SPEED = -20, LEAP_IN_GRAVITY = 1;

// The party walks on toward her.
constexpr int WALK_FRAMES = 50;

// Then she leaps at the party, 301 px, and is held on the ground at 349.
constexpr int LEAP_AT_PARTY_FRAMES = 43;
constexpr double LEAP_AT_PARTY_STEP = 7, PILKA_GROUND = 349;
constexpr float LEAP_AT_PARTY_SPEED = -9, LEAP_AT_PARTY_GRAVITY = 0.5f;

// Omra leaves: she bobs up and down on a curve to the player while she
// shrinks away, 5 % a frame.
constexpr int LEAVING_FRAMES = 20;
constexpr int LEAVING_BOB_MIDDLE = 10;
constexpr double LEAVING_SHRINK = 0.05;

constexpr int PILKA_PARTY_SIZE = 3;

// Her standing animation changes picture every 8 frames, her flapping
// every 4.
constexpr int STANDING_FRAME_TIME = 8, FLAPPING_FRAME_TIME = 4;

enum class Speaker : uint8_t { PLAYER, PILKA, PARTNER };
// The player as a page shows him: his sprite or one of his faces.
enum class Look : uint8_t { SPRITE, CLOSED_EYES, ANGRY };
// Pilka: standing, flapping in a panic, or (once she is the field partner)
// not drawn by the scene at all.
enum class PilkaLook : uint8_t { STANDING, FLAPPING, HIDDEN };

struct Page {
    Speaker speaker;
    Look look;
    PilkaLook pilka;
    PageLines lines;
};

// She bursts in.
const Page DISASTER = {Speaker::PILKA, Look::SPRITE, PilkaLook::STANDING,
                       {"たいへん、たいへん、たいへんですー！", "とんでもないことになっちゃいましたー！"}};
// The player would rather she took them to her master.
const Page TAKE_US_TO_YOUR_MASTER = {Speaker::PLAYER, Look::SPRITE, PilkaLook::STANDING,
                                     {"ちょうどいいところに来たわね、ぴるか。", "あなたのお師匠様に会わせてちょうだい。"}};

// The talk once she has leapt up to the party; she faces them.
const Page THE_TALK[] = {
    {Speaker::PLAYER, Look::SPRITE, PilkaLook::FLAPPING, {"いったい何の騒ぎよ？"}},
    {Speaker::PILKA, Look::SPRITE, PilkaLook::FLAPPING,
     {"姫様がおかしくなっちゃったんです！", "ドカーン！バリバリ！ズドドドーン！って！"}},
    {Speaker::PLAYER, Look::CLOSED_EYES, PilkaLook::FLAPPING, {"……もしかして、変な桃でも食べたんじゃない？"}},
    {Speaker::PILKA, Look::CLOSED_EYES, PilkaLook::STANDING, {"ど、どうしてわかるんですか！？"}},
    {Speaker::PLAYER, Look::CLOSED_EYES, PilkaLook::STANDING, {"やっぱりそうだったのね。"}},
    {Speaker::PARTNER, Look::SPRITE, PilkaLook::STANDING,
     {"でも、運がよかったですね。", "ここで桃を回収するチャンスですよ。"}},
    {Speaker::PLAYER, Look::ANGRY, PilkaLook::STANDING,
     {"そうね。わたしの前髪を直してもらう前に、", "その引きこもりをぶっとばしてやるわ！"}},
    {Speaker::PILKA, Look::SPRITE, PilkaLook::STANDING, {"な、何か知ってるんですか？"}},
    {Speaker::PLAYER, Look::SPRITE, PilkaLook::STANDING,
     {"あれはもともと、わたしの桃なのよ。", "それがどういうわけか危ない桃になっちゃって、",
      "こうして回収してまわってるってわけ。"}},
    {Speaker::PLAYER, Look::SPRITE, PilkaLook::STANDING,
     {"くわしい説明はいらないわよね。", "遊んでいる人はもう知ってるんだし。"}},
    {Speaker::PILKA, Look::SPRITE, PilkaLook::STANDING, {"はにゃ？"}},
    {Speaker::PLAYER, Look::SPRITE, PilkaLook::STANDING, {"それで、あなたはどうするの？"}},
    {Speaker::PILKA, Look::SPRITE, PilkaLook::STANDING,
     {"姫様をぶっとばすのは気が進みませんけど……", "あなたたちだけに任せたら何をされるか",
      "わかりませんし、わたしもついていきます！"}},
    {Speaker::PLAYER, Look::SPRITE, PilkaLook::STANDING, {"話が早くて助かるわ。", "よろしくね、ぴるか。"}},
};

const PageLines JOIN_PAGES[] = {
    {"ぴるかがなかまになった！"},
    {"フィールドでCを押している間は、", "敵の弾に当たらなくなり、", "敵にも気づかれなくなるぞ！"},
    {"戦闘では敵１体に大ダメージの「座薬爆弾」や、", "１ターンの間敵の弾を消す「F.U.R」が使えるぞ！"},
};

// Afterwards, with Pilka at the player's side.
const Page HER_APRON[] = {
    {Speaker::PLAYER, Look::CLOSED_EYES, PilkaLook::HIDDEN, {"ところで、なんで割烹着なんか着てるの？"}},
    {Speaker::PILKA, Look::SPRITE, PilkaLook::STANDING,
     {"おそばを打っていたところだったので、", "あわててそのまま飛び出してきたんです。"}},
    {Speaker::PLAYER, Look::SPRITE, PilkaLook::STANDING, {"おそばはいいわね。"}},
    {Speaker::PILKA, Look::SPRITE, PilkaLook::STANDING, {"いいですよね。"}},
};

struct ScreenPoint {
    int x, y;
};
ScreenPoint OnScreen(double x, double y) {
    return {static_cast<int>(x) - gWorld.cameraX, static_cast<int>(y) - gWorld.cameraY};
}

class PilkaScene {
public:
    PilkaScene() {
        angry = LoadGraphic("Velka-Angry2.png");
        closedEyes = LoadGraphic("Velka-CloseEye.png");
        for (const char* file : {"Pilka-Default1.png", "Pilka-Default2.png", "Pilka-Default3.png",
                                 "Pilka-Default4.png", "Pilka-Default3.png", "Pilka-Default2.png"})
            AppendGraphic(standing, file);
        AppendGraphic(flapping, "Pilka-bata1.png");
        AppendGraphic(flapping, "Pilka-bata2.png");
        jumping = LoadGraphic("Pilka-Jump.png");
    }
    PilkaScene(const PilkaScene&) = delete;
    PilkaScene& operator=(const PilkaScene&) = delete;
    ~PilkaScene() {
        std::vector<int> loaded{angry, closedEyes, jumping};
        loaded.insert(loaded.end(), standing.begin(), standing.end());
        loaded.insert(loaded.end(), flapping.begin(), flapping.end());
        for (int handle : loaded) ReleaseHandle(handle);
    }

    double x = 0, y = 0;
    float speed = 0;
    // Drives her animations; most pages start it afresh.
    int counter = 0;
    int angry = 0, closedEyes = 0, jumping = 0;
    FrameList standing, flapping;

    // Her picture for this frame, the counter moved on.
    int Picture(PilkaLook look) {
        const int c = counter++;
        switch (look) {
            case PilkaLook::STANDING: return CyclePicture(standing, c / STANDING_FRAME_TIME);
            case PilkaLook::FLAPPING: return CyclePicture(flapping, c / FLAPPING_FRAME_TIME);
            case PilkaLook::HIDDEN: break;
        }
        return 0;
    }
    void Draw(PilkaLook look, bool mirror) {
        const int picture = Picture(look);
        if (look != PilkaLook::HIDDEN) DrawAtStagePoint(picture, x, y, mirror);
    }

    void DrawPlayer(Look look, int walkCounter = 0) {
        const PlayerState& p = gPlayerState;
        switch (look) {
            case Look::SPRITE: gView.DrawPlayer(FACING_RIGHT, 0, 0, walkCounter, 0); break;
            case Look::CLOSED_EYES: DrawAtStagePoint(closedEyes, p.x, p.y); break;
            case Look::ANGRY: DrawAtStagePoint(angry, p.x, p.y); break;
        }
    }

    ScreenPoint Tail(Speaker speaker) const {
        switch (speaker) {
            case Speaker::PLAYER: break;
            case Speaker::PILKA: return OnScreen(x, y);
            case Speaker::PARTNER: return OnScreen(gWorld.partnerX, gWorld.partnerY);
        }
        return OnScreen(gPlayerState.x, gPlayerState.y);
    }

    // A page over `frame`, with her animation started afresh.
    bool ShowPage(const Page& page, const std::function<void()>& frame) {
        counter = 0;
        const ScreenPoint tail = Tail(page.speaker);
        return ShowSpeechPage(page.lines, tail.x, tail.y, frame);
    }
};

void DrawOmra() { gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0); }
void DrawPilkaAsPartner() { gView.DrawPartner(PARTNER_POSE_IDLE, FACING_LEFT, 0, 0, 0, 0); }

// The clearing: the view slides on, Pilka leaps in and cries out, the party
// walks up, she notices them and leaps at them.
void SheLeapsIn(PilkaScene& scene) {
    GameWorld& w = gWorld;
    auto party = [&] {
        DrawOmra();
        scene.DrawPlayer(Look::SPRITE);
    };

    RunTimedLoop(PAN_FRAMES, [&](int) {
        w.cameraX += PAN_STEP;
        DrawSceneFrame(party);
    });

    scene.x = w.stageWidth + LEAP_IN_BEYOND_EDGE;
    scene.y = LEAP_IN_Y;
    scene.speed = LEAP_IN_SPEED;
    RunTimedLoop(LEAP_IN_FRAMES, [&](int) {
        scene.x -= LEAP_IN_STEP;
        scene.y += scene.speed;
        scene.speed += LEAP_IN_GRAVITY;
        ClearDrawTarget();
        DrawSceneFrame([&] {
            party();
            DrawAtStagePoint(scene.jumping, scene.x, scene.y, true);
        });
    });

    auto talking = [&] {
        DrawSceneFrame([&] {
            party();
            gView.DrawFieldEnemies();
            scene.Draw(PilkaLook::STANDING, false);
        });
    };
    scene.ShowPage(DISASTER, talking);

    int walkCounter = 0;
    scene.counter = 0;
    RunPartyWalk(WALK_FRAMES, walkCounter, [&](int counter) {
        ClearDrawTarget();
        DrawSceneFrame([&] {
            DrawOmra();
            scene.DrawPlayer(Look::SPRITE, counter);
            scene.Draw(PilkaLook::STANDING, false);
        });
    });

    scene.ShowPage(TAKE_US_TO_YOUR_MASTER, talking);

    scene.counter = 0;
    ShowSurpriseMarks({SurprisedActor{scene.x, scene.y, FirstPicture(scene.standing)}}, [&] {
        DrawSceneFrame([&] {
            party();
            scene.Draw(PilkaLook::STANDING, false);
        });
    });

    scene.speed = LEAP_AT_PARTY_SPEED;
    RunTimedLoop(LEAP_AT_PARTY_FRAMES, [&](int) {
        scene.x -= LEAP_AT_PARTY_STEP;
        scene.y += scene.speed;
        scene.speed += LEAP_AT_PARTY_GRAVITY;
        if (scene.y > PILKA_GROUND) scene.y = PILKA_GROUND;
        ClearDrawTarget();
        DrawSceneFrame([&] {
            party();
            DrawAtStagePoint(scene.jumping, scene.x, scene.y, true);
        });
    });
}

void TheyTalk(PilkaScene& scene) {
    for (const Page& page : THE_TALK)
        scene.ShowPage(page, [&] {
            DrawSceneFrame([&] {
                DrawOmra();
                scene.DrawPlayer(page.look);
                gView.DrawFieldEnemies();
                scene.Draw(page.pilka, true);
            });
        });
}

// Omra bobs off to the player and shrinks away.  The Part's animation runs
// its 20 frames whatever the window does; here a closed window ends it like
// every other loop, since nothing after it depends on where she got to.
void OmraLeaves(PilkaScene& scene) {
    GameWorld& w = gWorld;
    const double step = (gPlayerState.x - w.partnerX) / LEAVING_FRAMES;
    scene.counter = 0;
    RunTimedLoop(LEAVING_FRAMES, [&](int i) {
        w.partnerY += i - LEAVING_BOB_MIDDLE;
        w.partnerX += step;
        DrawSceneFrame([&] {
            gView.DrawNpcs();
            gView.DrawFieldEnemies();
            scene.DrawPlayer(Look::SPRITE);
            scene.Draw(PilkaLook::STANDING, true);
            gView.DrawStageObjects();
            gView.DrawPartnerScaled(1 - LEAVING_SHRINK * i);
        });
    });
}

// Pilka, now the field partner where she stands, joins with the jingle.
void SheJoins() {
    ShowJoinNotice(PILKA_PARTY_SIZE, JOIN_PAGES, [](size_t) {
        DrawSceneFrame([] {
            DrawPilkaAsPartner();
            gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
        });
    });
}

void HerApron(PilkaScene& scene) {
    for (const Page& page : HER_APRON)
        scene.ShowPage(page, [&] {
            DrawSceneFrame([&] {
                DrawPilkaAsPartner();
                scene.DrawPlayer(page.look);
                gView.DrawFieldEnemies();
                scene.Draw(page.pilka, true);
            });
        });
}

}  // namespace

std::vector<SceneText> PilkaJoinsTexts() {
    std::vector<SceneText> texts{{DISASTER.lines}, {TAKE_US_TO_YOUR_MASTER.lines}};
    for (const Page& page : THE_TALK) texts.push_back({page.lines});
    for (const PageLines& page : JOIN_PAGES) texts.push_back({page, false, true});
    for (const Page& page : HER_APRON) texts.push_back({page.lines});
    return texts;
}

void PlayPartnerJoinsEventPilka() {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    PilkaScene scene;

    // A closed window ends every page and loop at once; the steps between
    // them still run.
    w.partnerY = p.y - PARTNER_ABOVE;
    ForcePartner(PARTNER_OMRA, PartnerSprites::KEPT);
    FollowCamera();

    SheLeapsIn(scene);
    TheyTalk(scene);
    OmraLeaves(scene);

    w.partnerX = scene.x;
    w.partnerY = scene.y;
    SheJoins();
    HerApron(scene);

    EndScene(STORY_PILKA_JOINED);
}

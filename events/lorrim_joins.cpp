// Just inside the doll maker's forest: the doll Lorrim runs up crying for
// help with three dark dolls at its heels.  The party beats them, Lorrim
// tells how its mistress ate a strange peach and the dolls went wild, and
// joins as the second partner while Omra steps back.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <vector>

#include "battle_actions/event_battles.h"
#include "events/forest_scene_texts.h"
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
#include "shell/sound_bank.h"

namespace {

// The party walks on 120 px past where the crossing left it.
constexpr int WALK_FRAMES = 30;
constexpr double PARTNER_ABOVE = 40;

// Lorrim cries out from off the screen's right and runs in at 8 px a frame
// until it is 100 px from the player.
constexpr double LORRIM_START_X = 760;
constexpr double LORRIM_RUN_STEP = 8;
constexpr double LORRIM_STOPS_AHEAD = 100;

// The dark dolls come on at 4 px a frame, in a wedge about their reference
// point, until they are 220 px from the player; Lorrim flees at 15 px a
// frame to no more than 130 px behind the player.
constexpr double DOLLS_START_X = 760, DOLLS_ABOVE = 60;
constexpr double DOLLS_STEP = 4;
constexpr double DOLLS_STOP_AHEAD = 220;
constexpr double LORRIM_FLEE_STEP = 15;
constexpr double LORRIM_HIDES_BEHIND = 130;
struct Offset {
    double dx, dy;
};
constexpr Offset DOLL_WEDGE[] = {{50, -50}, {0, 0}, {50, 50}};

// Two victory hops: each 30-frame cycle stands 5 frames, then flies from
// -18 px a frame with 1.5 more a frame, flipping upwards past +18.
constexpr int HOP_FRAMES = 60;
constexpr int HOP_CYCLE = 30, HOP_STANDS = 5;
constexpr float HOP_SPEED = -18, HOP_GRAVITY = 1.5f, HOP_FASTEST = 18;

// Then Lorrim steps round to the player's right at 6 px a frame.
constexpr double LORRIM_WALK_STEP = 6;
constexpr double LORRIM_STANDS_RIGHT = 100;

// The old partner bobs over to the player and shrinks away in 20 frames.
constexpr int LEAVE_FRAMES = 20;
constexpr double LEAVE_SHRINK = 0.05;

// A loop that ends on a position can run at most this long.
constexpr int MOVE_CAP = 2000;

// Each animation shows a picture for 8 frames.
constexpr int FRAMES_PER_PICTURE = 8;

constexpr int LORRIM_PARTY_SIZE = 2;

// The rock Lorrim can blow up, shown on its notice page in the room the
// page's lines leave at their head.
constexpr int ROCK_X = 105, ROCK_Y = 70;
constexpr double ROCK_SCALE = 0.25;

enum class Speaker : uint8_t { PLAYER, PARTNER, LORRIM };
// How the player is drawn for a page.
enum class Look : uint8_t { STANDING, ANGRY, CLOSED_EYES };

struct Page {
    Speaker speaker;
    Look look;
    PageLines lines;
    bool bigText = false;
};

const Page CRY_FOR_HELP = {Speaker::LORRIM, Look::STANDING, {"だれか、たすけてー！"}, true};

const Page LORRIM_ARRIVES[] = {
    {Speaker::PLAYER, Look::STANDING, {"あら、この人形……", "たしか、あのトゲトゲしたやつのところの子よね？"}},
    {Speaker::LORRIM, Look::STANDING, {"助けてください！", "仲間たちに追いかけられているんです！"}},
    {Speaker::PLAYER, Look::STANDING, {"仲間たち？"}},
};

const Page THE_DARK_DOLLS[] = {
    {Speaker::PLAYER, Look::ANGRY, {"また人形？", "人形が人形に追いかけられてるなんて、変な話ね。"}},
    {Speaker::PARTNER, Look::ANGRY, {"よく見ると色が違いますね。", "黒いほうは、やる気まんまんみたいですよ。"}},
    {Speaker::PLAYER, Look::ANGRY, {"ここで無視したら、ゲームが進まないわ。", "しょうがないから、手を貸してあげる！"}},
};

const Page WHAT_HAPPENED[] = {
    {Speaker::LORRIM, Look::STANDING, {"ありがとうございます！", "おかげで助かりました。"}},
    {Speaker::PLAYER, Look::STANDING, {"でも、どうして仲間に追われてたの？"}},
    {Speaker::LORRIM, Look::STANDING, {"少し前に、ご主人さまが", "森で変な桃を拾ってきて、", "それを食べてしまったんです。"}},
    {Speaker::LORRIM, Look::STANDING, {"そうしたら急に様子が変わって、", "ほかの人形たちまで暴れだしたんです。"}},
    {Speaker::LORRIM, Look::STANDING,
     {"自分の意思を持っているわたしだけは平気だったので、", "助けを呼びに行くところでした。"}},
    {Speaker::PLAYER, Look::ANGRY, {"しまった、やっぱり遅かったみたいね……"}},
    {Speaker::PARTNER, Look::ANGRY, {"毛玉は大きくなっただけでしたけど、", "正気をなくすなんて大ごとですね。"}},
    {Speaker::LORRIM, Look::STANDING, {"お願いです、ご主人さまを止めてください！", "わたしもお手伝いします！"}},
    {Speaker::PLAYER, Look::CLOSED_EYES,
     {"どのみち、あの桃はわたしたちが探してるものよ。", "ついて来てくれるなら助かるわ。"}},
};

// The join's pages: its field ability, the rock page (its lines leave six
// full-width spaces at their head for the rock's picture) and its battle
// skills.
const PageLines JOIN_PAGES[] = {
    {"ろりむがなかまになった！"},
    {"フィールドでCを押すと、ろりむが前へ歩いていき、", "壁や敵にぶつかると爆発するぞ！",
     "歩いている間にもう一度Cを押すとジャンプするぞ！"},
    {"　　　　　　こんな岩を壊したり、", "　　　　　　スイッチを押したりできるぞ！"},
    {"戦闘では敵１体に体当たりして爆発する「カミカゼ」や、", "一直線上の敵すべてを攻撃する「レーザー」が使えるぞ！"},
};
constexpr size_t ROCK_PAGE = 2;

const Page NEW_COMPANION[] = {
    {Speaker::PARTNER, Look::STANDING, {"ほかにも人形たちがうろついていますけど、", "遠慮なくやっつけちゃってください。"}},
    {Speaker::PARTNER, Look::STANDING, {"替えはいくらでもいますから、", "少しくらい壊れても平気です。"}},
    {Speaker::PLAYER, Look::CLOSED_EYES, {"……意外と薄情なのね。"}},
    {Speaker::PARTNER, Look::CLOSED_EYES, {"あ、ごめんなさい。"}},
};

class LorrimScene {
public:
    double lorrimX = LORRIM_START_X, lorrimY = 0;
    double dollsX = DOLLS_START_X, dollsY = 0;
    FrameList lorrimFrames, dollFrames, cheerFrames;
    int angry = 0, closedEyes = 0, rock = 0;
    // Drives both animations; it runs on from one page to the next.
    long counter = 0;

    void LoadFirstPictures() {
        angry = LoadGraphic("Velka-Angry2.png");
        for (const char* name : {"Lorrim-Default1.png", "Lorrim-Default2.png", "Lorrim-Default3.png",
                                 "Lorrim-Default4.png", "Lorrim-Default3.png", "Lorrim-Default2.png"})
            AppendGraphic(lorrimFrames, name);
        for (const char* name :
             {"LorrimE1.png", "LorrimE2.png", "LorrimE3.png", "LorrimE4.png", "LorrimE3.png", "LorrimE2.png"})
            AppendGraphic(dollFrames, name);
    }
    void LoadLaterPictures() {
        closedEyes = LoadGraphic("Velka-CloseEye.png");
        rock = LoadGraphic("Bakuhatsu-iwa.png");
        AppendGraphic(cheerFrames, "Lorrim-Victory1.png");
        AppendGraphic(cheerFrames, "Lorrim-Victory2.png");
    }
    void ReleasePictures() const {
        for (const FrameList* list : {&lorrimFrames, &dollFrames, &cheerFrames})
            for (int picture : *list) ReleaseHandle(picture);
        for (int picture : {angry, closedEyes, rock}) ReleaseHandle(picture);
    }

    void DrawLorrim(bool mirror) const {
        DrawAtStagePoint(CyclePicture(lorrimFrames, counter / FRAMES_PER_PICTURE), lorrimX, lorrimY, mirror);
    }
    void DrawDolls() const {
        const int picture = CyclePicture(dollFrames, counter / FRAMES_PER_PICTURE);
        for (const Offset& o : DOLL_WEDGE) DrawAtStagePoint(picture, dollsX + o.dx, dollsY + o.dy);
    }
    void DrawPlayer(Look look) const {
        const PlayerState& p = gPlayerState;
        switch (look) {
            case Look::STANDING: gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0); break;
            case Look::ANGRY: DrawAtStagePoint(angry, p.x, p.y); break;
            case Look::CLOSED_EYES: DrawAtStagePoint(closedEyes, p.x, p.y); break;
        }
    }

    // Where a speaker's tail points: its screen position.
    void Tail(Speaker speaker, int& x, int& y) const {
        const GameWorld& w = gWorld;
        const PlayerState& p = gPlayerState;
        double sx = p.x, sy = p.y;
        if (speaker == Speaker::PARTNER) {
            sx = w.partnerX;
            sy = w.partnerY;
        } else if (speaker == Speaker::LORRIM) {
            sx = lorrimX;
            sy = lorrimY;
        }
        x = static_cast<int>(sx - w.cameraX);
        y = static_cast<int>(sy - w.cameraY);
    }

    // The pages in order over scene(look); false once the window is closed
    // (the later pages then end at once).
    bool ShowPages(std::span<const Page> pages, const std::function<void(Look)>& scene) {
        bool open = true;
        for (const Page& page : pages) {
            int tailX = 0, tailY = 0;
            Tail(page.speaker, tailX, tailY);
            open = ShowSpeechPage(
                       page.lines, tailX, tailY,
                       [&] {
                           scene(page.look);
                           ++counter;
                       },
                       page.bigText) &&
                   open;
        }
        return open;
    }
};

void DrawPartnerFacing(Facing facing) { gView.DrawPartner(PARTNER_POSE_IDLE, facing, 0, 0, 0, 0); }

// A loop that moves what `step` moves each frame and ends, before that
// frame is shown, once `step` reports its goal reached; otherwise it draws
// and shows the frame.  It gives up after MOVE_CAP frames.  False when the
// window was closed.
bool MoveUntil(const std::function<bool()>& step, const std::function<void()>& draw) {
    int frames = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    return RunFrameLoop(previous, [&](const FrameInput&) {
        if (step() || ++frames > MOVE_CAP) return LoopStep::Exit;
        draw();
        return LoopStep::Next;
    });
}

// The join's notice pages under the jingle.  The rock's page draws the
// rock over the window, into the room its lines leave.
bool ShowJoinPages(const LorrimScene& scene, const std::function<void()>& frame) {
    int jingle = StartJoinJingle();
    bool open = true;
    for (size_t i = 0; i < std::size(JOIN_PAGES) && open; ++i) {
        const PageLines& page = JOIN_PAGES[i];
        if (i != ROCK_PAGE) {
            open = ShowNoticePage(page, [&] {
                KeepAreaMusicUnderJingle(jingle);
                frame();
            });
            continue;
        }
        open = ShowNoticePageUnder(
            page,
            [&] {
                KeepAreaMusicUnderJingle(jingle);
                frame();
            },
            [&] { DrawImageRotated(ROCK_X, ROCK_Y, ROCK_SCALE, 0.0, scene.rock, 1, 0); });
    }
    EndJoinJingle(jingle);
    return open;
}

}  // namespace

std::vector<SceneText> LorrimJoinsTexts() {
    std::vector<SceneText> texts;
    auto add = [&](std::span<const Page> pages) {
        for (const Page& page : pages) texts.push_back({page.lines, page.bigText, false});
    };
    add({&CRY_FOR_HELP, 1});
    add(LORRIM_ARRIVES);
    add(THE_DARK_DOLLS);
    add(WHAT_HAPPENED);
    add(NEW_COMPANION);
    for (const PageLines& page : JOIN_PAGES) texts.push_back({page, false, true});
    return texts;
}

void PlayPartnerJoinsEventLorrim() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    LorrimScene scene;

    scene.LoadFirstPictures();
    w.partnerY = p.y - PARTNER_ABOVE;
    FollowCamera();

    int walkCounter = 0;
    RunPartyWalk(WALK_FRAMES, walkCounter, [](int counter) {
        DrawSceneFrame([&] {
            DrawPartnerFacing(FACING_RIGHT);
            gView.DrawPlayer(FACING_RIGHT, 0, 0, counter, 0);
        });
    });

    // The cry comes from where Lorrim will appear.
    scene.lorrimX = LORRIM_START_X;
    scene.lorrimY = p.y;
    auto party = [&](Look look) {
        DrawPartnerFacing(FACING_RIGHT);
        scene.DrawPlayer(look);
    };
    scene.ShowPages({&CRY_FOR_HELP, 1}, [&](Look look) { DrawSceneFrame([&] { party(look); }); });
    ShowSurpriseMarks({SurprisedPartner(), SurprisedPlayer()}, [&] { DrawSceneFrame([&] { party(Look::STANDING); }); });

    MoveUntil(
        [&] {
            scene.lorrimX -= LORRIM_RUN_STEP;
            return p.x + LORRIM_STOPS_AHEAD > scene.lorrimX;
        },
        [&] {
            ClearDrawTarget();
            DrawSceneFrame([&] {
                party(Look::STANDING);
                scene.DrawLorrim(true);
            });
            ++scene.counter;
        });
    scene.ShowPages(LORRIM_ARRIVES, [&](Look look) {
        DrawSceneFrame([&] {
            party(look);
            gView.DrawFieldEnemies();
            scene.DrawLorrim(true);
        });
    });

    // Lorrim looks back at what chases it.
    const SurprisedActor lorrim{scene.lorrimX, scene.lorrimY, FirstPicture(scene.lorrimFrames)};
    ShowSurpriseMarks({SurprisedPartner(), SurprisedPlayer(), lorrim}, [&] {
        DrawSceneFrame([&] {
            party(Look::STANDING);
            scene.DrawLorrim(false);
        });
    });

    scene.dollsX = DOLLS_START_X;
    scene.dollsY = p.y - DOLLS_ABOVE;
    MoveUntil(
        [&] {
            scene.dollsX -= DOLLS_STEP;
            scene.lorrimX = std::max(scene.lorrimX - LORRIM_FLEE_STEP, p.x - LORRIM_HIDES_BEHIND);
            return p.x + DOLLS_STOP_AHEAD > scene.dollsX;
        },
        [&] {
            ClearDrawTarget();
            DrawSceneFrame([&] {
                party(Look::STANDING);
                scene.DrawLorrim(false);
                scene.DrawDolls();
            });
            ++scene.counter;
        });
    scene.ShowPages(THE_DARK_DOLLS, [&](Look look) {
        DrawSceneFrame([&] {
            party(look);
            gView.DrawFieldEnemies();
            scene.DrawLorrim(false);
            scene.DrawDolls();
        });
    });

    if (!RunSceneBattle([] { return RunDarkDollsBattle(0); }, TransitionMusic::STANDARD,
                        KeptPlayer::WHOLE_PIXELS_ONLY)) {
        // Handles are never reused, so these releases cannot touch what the
        // game over loaded in their place.
        scene.ReleasePictures();
        return;
    }
    scene.LoadLaterPictures();

    float hopSpeed = HOP_SPEED;
    RunTimedLoop(HOP_FRAMES, [&](int k) {
        int picture = FramePicture(scene.cheerFrames, 0);
        if (k % HOP_CYCLE >= HOP_STANDS) {
            scene.lorrimY += hopSpeed;
            hopSpeed += HOP_GRAVITY;
            if (hopSpeed > HOP_FASTEST) hopSpeed = -hopSpeed;
            picture = FramePicture(scene.cheerFrames, 1);
        }
        ClearDrawTarget();
        DrawSceneFrame([&] {
            party(Look::STANDING);
            DrawAtStagePoint(picture, scene.lorrimX, scene.lorrimY);
        });
    });

    MoveUntil(
        [&] {
            scene.lorrimX += LORRIM_WALK_STEP;
            return scene.lorrimX > p.x + LORRIM_STANDS_RIGHT;
        },
        [&] {
            DrawSceneFrame([&] {
                party(Look::STANDING);
                scene.DrawLorrim(false);
            });
            ++scene.counter;
        });
    scene.ShowPages(WHAT_HAPPENED, [&](Look look) {
        DrawSceneFrame([&] {
            party(look);
            gView.DrawFieldEnemies();
            scene.DrawLorrim(true);
        });
    });

    // The old partner bobs over to the player and shrinks away.
    const double step = (p.x - w.partnerX) / LEAVE_FRAMES;
    RunTimedLoop(LEAVE_FRAMES, [&](int i) {
        w.partnerY += i - LEAVE_FRAMES / 2;
        w.partnerX += step;
        DrawSceneFrame([&] {
            gView.DrawNpcs();
            gView.DrawFieldEnemies();
            gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
            scene.DrawLorrim(true);
            gView.DrawStageObjects();
            gView.DrawPartnerScaled(1 - LEAVE_SHRINK * i);
        });
    });

    // Lorrim is the field partner from here, where it stood.
    JoinParty(LORRIM_PARTY_SIZE);
    w.partnerX = scene.lorrimX;
    w.partnerY = scene.lorrimY;
    auto joined = [&](Look look) {
        DrawPartnerFacing(FACING_LEFT);
        scene.DrawPlayer(look);
    };
    ShowJoinPages(scene, [&] { DrawSceneFrame([&] { joined(Look::STANDING); }); });
    scene.ShowPages(NEW_COMPANION, [&](Look look) {
        DrawSceneFrame([&] {
            joined(look);
            gView.DrawFieldEnemies();
        });
    });

    scene.ReleasePictures();
    EndScene(STORY_LORRIM_JOINED);
}

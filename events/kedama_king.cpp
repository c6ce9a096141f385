// The king fuzzball: on the last stretch of the road to the village a giant
// fuzzball calling itself a king blocks the way.  The party beats it, it
// shrinks back into a plain fuzzball in a cloud of smoke, looks about,
// hops and runs off, and drops the combo peach on its way.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "battle_actions/event_battles.h"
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

// The party's first steps, and where the king waits.  The stage load
// places the king there; the scene keeps that spot for a stage that lacks
// him, so that its tails and pictures still have a place.
constexpr int WALK_FRAMES = 25;
constexpr double PARTNER_ABOVE = 40;
constexpr double KING_LOAD_X = 800, KING_LOAD_Y = 745;
// The king comes up to this far right of the player, 4 px a frame.  A
// king that could never get there gives up after KING_WALK_CAP frames.
constexpr double KING_STOPS_SHORT = 240;
constexpr double KING_STEP = 4;
constexpr int KING_WALK_CAP = 2000;

// The shrinking: one puff of smoke launched a frame into a ring of slots,
// upwards at 0..180 degrees and 3.0..6.9 px a frame, while the hurt king
// shrinks toward his base, 79 px below his centre, by 0.01 a frame down to
// a fifth of his size.
constexpr int SMOKE_SLOTS = 80;
constexpr int SMOKE_MAX_ANGLE = 180;
constexpr int SMOKE_SPEED_SPREAD = 39, SMOKE_SLOWEST = 30;
constexpr double SMOKE_SPEED_UNIT = 10;
constexpr double SMOKE_SCALE = 0.5;
constexpr int FULL_SIZE = 100;
constexpr double SMALLEST_SCALE = 0.2;
constexpr double KING_BASE_BELOW = 79;

// The plain fuzzball stands this much lower than the king's centre.
constexpr double SHRUNK_DROP = 63;

// It looks about: the picture's width scale runs from `from` by `step` a
// frame (negative mirrors it).
struct LookAbout {
    int frames;
    double from, step;
};
constexpr LookAbout LOOKING_ABOUT[] = {
    {11, -1, 0.2}, {20, 1, 0}, {11, 1, -0.2}, {20, -1, 0}, {11, -1, 0.2}, {10, 1, 0},
};

// The hop lands where it took off: 16 frames from -15 px a frame, 2 more a
// frame.
constexpr int HOP_FRAMES = 16;
constexpr double HOP_SPEED = -15, HOP_GRAVITY = 2;

// The flight: the fuzzball runs off right at 15 px a frame while the peach
// it dropped bounces off to the left, each bounce half as high, until it
// rests.
constexpr int FLIGHT_FRAMES = 60;
constexpr double FLIGHT_STEP = 15;
constexpr int PEACH_STEP = 4;
constexpr float PEACH_LAUNCH = -10, PEACH_GRAVITY = 0.5f, PEACH_FIRST_BOUNCE = 10;
constexpr float PEACH_REBOUND = -0.5f, PEACH_BOUNCE_SHRINK = 0.5f, PEACH_AT_REST = 0.5f;

// How the player is drawn for a page.
enum class Look : uint8_t {
    RIGHT,          // standing, facing right
    LEFT,           // standing, facing left
    TURNING_LEFT,   // turning from right to left through the page's first frames
    TURNING_RIGHT,  // and back
    ANGRY,          // the angry picture
    CLOSED_EYES,    // eyes shut
};
enum class Speaker : uint8_t { PLAYER, PARTNER, KING };

struct Page {
    Speaker speaker;
    Look look;
    PageLines lines;
    bool bigText = false;
    bool withFieldEnemies = false;
};

// A run of full-width spaces ends every spoken page: the reveal runs on a
// little before the next-page cursor shows.
const std::string PAUSE = "　　　　";

const Page ON_THE_ROAD[] = {
    {Speaker::PLAYER, Look::RIGHT, {"このあたりに土管があるはずなんだけど……" + PAUSE}},
};
const Page WHO_GOES_THERE = {Speaker::KING, Look::RIGHT, {"なんだ　おまえらは！"}, true};

const Page THE_KING_BLOCKS_THE_WAY[] = {
    {Speaker::KING, Look::RIGHT, {"ここは　けだまキングさまの　なわばりだぞ！", "いますぐ　ひきかえせ！" + PAUSE},
     false, true},
    {Speaker::PLAYER, Look::ANGRY, {"なによこの毛玉、", "ムカつく大きさしてるわね。" + PAUSE}, false, true},
    {Speaker::PARTNER, Look::RIGHT, {"たしかに見ない顔ですね。" + PAUSE}, false, true},
    {Speaker::PARTNER, Look::RIGHT,
     {"漢字を使わずにしゃべるとバカっぽく見えますが、", "どうやらただのザコみたいですね。" + PAUSE}, false, true},
    {Speaker::PLAYER, Look::ANGRY,
     {"いきなり湧いて出たってことは、", "あの桃がからんでるかもしれないわ。", "さっさと片づけるわよ！" + PAUSE}, false,
     true},
    {Speaker::KING, Look::ANGRY, {"やるきか！" + PAUSE}, false, true},
    {Speaker::KING, Look::RIGHT, {"ならば　キングの　ちからを　みせてやる！" + PAUSE}, false, true},
};

const PageLines KINGS_DISMAY = {"そ、そんなー！"};

const PageLines COMBO_PEACH_NOTICES[] = {
    {"コンボピーチをゲット！"},
    {"戦闘中、ハンマーやＢ射撃から追加入力で", "連続攻撃コンボができるようになったぞ！"},
};

const Page WHAT_THE_PEACH_DID[] = {
    {Speaker::PLAYER, Look::TURNING_LEFT, {"今のってまさか、", "キングの中で変異したあの桃……？" + PAUSE}},
    {Speaker::PARTNER, Look::LEFT, {"ただの毛玉が桃を食べたくらいで", "あんなに大きくなるものでしょうか。" + PAUSE},
     false, true},
    {Speaker::PLAYER, Look::CLOSED_EYES,
     {"嫌な予感がするわね。", "あの桃は、ただの食べ物の", "はずなんだけど……。" + PAUSE}},
    {Speaker::PARTNER, Look::CLOSED_EYES, {"あの桃、自分で増えるんでしたよね？" + PAUSE}},
    {Speaker::PLAYER, Look::LEFT, {"ええ。その機能は、まだ未完成のはずだけど。" + PAUSE}},
    {Speaker::PARTNER, Look::CLOSED_EYES, {"じゃあ、ほかにもまだいるかもしれませんね。" + PAUSE}},
    {Speaker::PLAYER, Look::LEFT, {"キングのこともあるし、", "早いところ回収したほうが", "よさそうね。" + PAUSE}},
    {Speaker::PLAYER, Look::TURNING_RIGHT, {"急いでお店へ向かうわよ！" + PAUSE}},
};

struct Smoke {
    double x = 0, y = 0;     // offset from the king
    double vx = 0, vy = 0;
};

// The king for a scene that addresses him as the first field enemy: the
// stand-in when the stage holds none, so that no step reads past the list.
FieldEnemy& TheKing(FieldEnemy& standIn) {
    std::vector<FieldEnemy>& enemies = gWorld.fieldEnemies;
    return enemies.empty() ? standIn : enemies.front();
}

struct ScreenPoint {
    int x, y;
};
ScreenPoint OnScreen(double x, double y) {
    return {static_cast<int>(x) - gWorld.cameraX, static_cast<int>(y) - gWorld.cameraY};
}

void DrawPartnerStanding() { gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0); }

class KingScene {
public:
    KingScene() {
        standIn_.x = KING_LOAD_X;
        standIn_.y = KING_LOAD_Y;
    }

    FieldEnemy& King() { return TheKing(standIn_); }
    bool HasKing() const { return !gWorld.fieldEnemies.empty(); }

    int angry = 0, closedEyes = 0, hurtKing = 0, fuzzball = 0, smoke = 0, peach = 0;

    // The player as a page shows him; `turn` counts the turning pages'
    // frames up to the end of the turn.
    void DrawPlayer(Look look, int16_t& turn) {
        const PlayerState& p = gPlayerState;
        switch (look) {
            case Look::RIGHT: gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0); break;
            case Look::LEFT: gView.DrawPlayer(FACING_LEFT, 0, 0, 0, 0); break;
            case Look::TURNING_LEFT:
            case Look::TURNING_RIGHT:
                if (turn < TURN_FRAMES) ++turn;
                gView.DrawPlayer(look == Look::TURNING_LEFT ? FACING_LEFT : FACING_RIGHT, 0, 0, 0, turn);
                break;
            case Look::ANGRY: DrawAtStagePoint(angry, p.x, p.y); break;
            case Look::CLOSED_EYES: DrawAtStagePoint(closedEyes, p.x, p.y); break;
        }
    }

    ScreenPoint Tail(Speaker speaker) {
        const PlayerState& p = gPlayerState;
        switch (speaker) {
            case Speaker::PLAYER: return OnScreen(p.x, p.y);
            case Speaker::PARTNER: return OnScreen(gWorld.partnerX, gWorld.partnerY);
            case Speaker::KING: return OnScreen(King().x, King().y);
        }
        return OnScreen(p.x, p.y);
    }

    // The pages in order; false once the window is closed.
    bool ShowPages(std::span<const Page> pages) {
        bool open = true;
        for (const Page& page : pages) open = ShowPage(page) && open;
        return open;
    }

    bool ShowPage(const Page& page) {
        int16_t turn = 0;
        const ScreenPoint tail = Tail(page.speaker);
        return ShowSpeechPage(
            page.lines, tail.x, tail.y,
            [&] {
                DrawSceneFrame([&] {
                    DrawPartnerStanding();
                    DrawPlayer(page.look, turn);
                    if (page.withFieldEnemies) gView.DrawFieldEnemies();
                });
            },
            page.bigText);
    }

    // The plain fuzzball stretched across `widthScale` of its width about the
    // king's x (a negative scale mirrors it).
    void DrawFuzzballStretched(double widthScale) {
        int width = 0, height = 0;
        GetImageSize(fuzzball, &width, &height);
        const double x = King().x - gWorld.cameraX, y = King().y - gWorld.cameraY;
        const double half = widthScale * width / 2;
        DrawImageStretched(static_cast<int>(x - half), static_cast<int>(y - height / 2.0), static_cast<int>(x + half),
                           static_cast<int>(y + height / 2.0), fuzzball, 1);
    }

private:
    FieldEnemy standIn_;
};

// The king walks up to the party; the frame in which he is close enough is
// not shown.
bool KingComesUp(KingScene& scene) {
    const PlayerState& p = gPlayerState;
    int frames = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    return RunFrameLoop(previous, [&](const FrameInput&) {
        FieldEnemy& king = scene.King();
        king.x -= KING_STEP;
        if (p.x + KING_STOPS_SHORT > king.x || ++frames > KING_WALK_CAP) return LoopStep::Exit;
        ClearDrawTarget();
        DrawSceneFrame([&] {
            DrawPartnerStanding();
            gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
            gView.DrawFieldEnemies();
        });
        return LoopStep::Next;
    });
}

// The hurt king shrinks in his smoke until the page of his dismay is
// confirmed.
bool KingShrinks(KingScene& scene) {
    std::array<Smoke, SMOKE_SLOTS> puffs{};
    size_t next = 0;
    int size = FULL_SIZE;
    const ScreenPoint tail = scene.Tail(Speaker::KING);
    return ShowSpeechPage(
        KINGS_DISMAY, tail.x, tail.y,
        [&] {
            Smoke& launched = puffs[next];
            const double angle = RandomUpTo(SMOKE_MAX_ANGLE) * std::numbers::pi / 180;
            const double speed = (RandomUpTo(SMOKE_SPEED_SPREAD) + SMOKE_SLOWEST) / SMOKE_SPEED_UNIT;
            launched = {0, 0, std::cos(angle) * speed, std::sin(angle) * -speed};
            next = (next + 1) % puffs.size();
            for (Smoke& puff : puffs) {
                puff.x += puff.vx;
                puff.y += puff.vy;
            }
            const FieldEnemy& king = scene.King();
            const double k = std::max(size / static_cast<double>(FULL_SIZE), SMALLEST_SCALE);
            const double sink = (1 - k) * KING_BASE_BELOW;
            DrawSceneFrame([&] {
                for (const Smoke& puff : puffs)
                    DrawImageRotated(king.x + puff.x - gWorld.cameraX, king.y + puff.y + sink - gWorld.cameraY,
                                     SMOKE_SCALE, 0.0, scene.smoke, 1, 0);
                DrawPartnerStanding();
                gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
                DrawImageRotated(king.x - gWorld.cameraX, king.y + sink - gWorld.cameraY, k, 0.0, scene.hurtKing, 1, 0);
            });
            --size;
        },
        true);
}

// The fuzzball looks about, hops on the spot and runs off, dropping the
// peach.
bool FuzzballRunsOff(KingScene& scene) {
    auto party = [] {
        DrawPartnerStanding();
        gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
    };
    bool open = true;
    for (const LookAbout& phase : LOOKING_ABOUT)
        open = RunTimedLoop(phase.frames,
                            [&](int i) {
                                DrawSceneFrame([&] {
                                    party();
                                    scene.DrawFuzzballStretched(phase.from + phase.step * i);
                                });
                            }) &&
               open;

    double vy = HOP_SPEED;
    open = RunTimedLoop(HOP_FRAMES,
                        [&](int) {
                            FieldEnemy& king = scene.King();
                            king.y += vy;
                            vy += HOP_GRAVITY;
                            DrawSceneFrame([&] {
                                party();
                                DrawAtStagePoint(scene.fuzzball, king.x, king.y, true);
                            });
                        }) &&
           open;

    PlaySoundFile(".\\SE\\Escape.wav");
    int peachX = static_cast<int>(scene.King().x), peachY = static_cast<int>(scene.King().y);
    float peachVy = PEACH_LAUNCH, bounce = PEACH_FIRST_BOUNCE;
    open = RunTimedLoop(FLIGHT_FRAMES,
                        [&](int) {
                            peachY = static_cast<int>(peachY + peachVy);
                            peachVy += PEACH_GRAVITY;
                            peachX -= PEACH_STEP;
                            if (peachVy >= bounce) {
                                peachVy *= PEACH_REBOUND;
                                bounce *= PEACH_BOUNCE_SHRINK;
                                if (std::fabs(peachVy) <= PEACH_AT_REST) peachVy = 0;
                            }
                            FieldEnemy& king = scene.King();
                            king.x += FLIGHT_STEP;
                            DrawSceneFrame([&] {
                                party();
                                DrawAtStagePoint(scene.fuzzball, king.x, king.y, true);
                                DrawAtStagePoint(scene.peach, peachX, peachY);
                            });
                        }) &&
           open;
    return open;
}

bool ShowComboPeach(KingScene& scene) {
    const PlayerState& p = gPlayerState;
    PlaySoundFile(".\\SE\\power36.wav");
    bool open = true;
    for (const PageLines& notice : COMBO_PEACH_NOTICES)
        open = ShowNoticePage(notice,
                              [&] {
                                  DrawSceneFrame([&] {
                                      DrawPartnerStanding();
                                      gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
                                      DrawAtStagePoint(scene.peach, p.x, p.y - POWER_PEACH_RISE);
                                  });
                              }) &&
               open;
    return open;
}

}  // namespace

void PlayKedamaKingEvent() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    KingScene scene;

    scene.angry = LoadGraphic("Velka-Angry2.png");
    w.partnerY = p.y - PARTNER_ABOVE;
    int track = StartSceneMusic("ta42.mp3");
    FollowCamera();

    int walkCounter = 0;
    RunPartyWalk(WALK_FRAMES, walkCounter, [](int counter) {
        DrawSceneFrame([&] {
            DrawPartnerStanding();
            gView.DrawPlayer(FACING_RIGHT, 0, 0, counter, 0);
        });
    });
    scene.ShowPages(ON_THE_ROAD);
    scene.ShowPage(WHO_GOES_THERE);

    // The marks' heights are those of the first partner's and the player's
    // standing pictures.
    const int omraStanding =
        FirstPicture(gView.partnerPoses[PARTNER_OMRA * PARTNER_POSES_EACH + PARTNER_POSE_IDLE]);
    const SurprisedActor partner{w.partnerX, w.partnerY, omraStanding};
    ShowSurpriseMarks({partner, SurprisedPlayer()}, [] {
        DrawSceneFrame([] {
            DrawPartnerStanding();
            gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
        });
    });

    if (scene.HasKing()) {
        FieldEnemy& king = scene.King();
        king.noticed = 0;
        king.balloonTimer = 0;
        KingComesUp(scene);
    }
    scene.ShowPages(THE_KING_BLOCKS_THE_WAY);

    if (!RunSceneBattle(RunKedamaKingBattle, TransitionMusic::ENTRYS_OWN, KeptPlayer::WHOLE_PIXELS_ONLY, track)) {
        // Handles are never reused, so these releases cannot touch what the
        // game over loaded in their place.
        ReleaseHandle(track);
        ReleaseHandle(scene.angry);
        return;
    }
    PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 1);
    scene.hurtKing = LoadGraphic("KedamaKing-Damage.png");
    scene.fuzzball = LoadGraphic("Kedama1.png");
    scene.smoke = LoadGraphic("DeathSmoke.png");
    scene.peach = LoadGraphic("Item-ComboPeach.png");
    scene.closedEyes = LoadGraphic("Velka-CloseEye.png");

    KingShrinks(scene);
    scene.King().y += SHRUNK_DROP;
    FuzzballRunsOff(scene);
    ShowComboPeach(scene);
    scene.ShowPages(WHAT_THE_PEACH_DID);

    p.comboUnlocked = 1;
    EndScene(STORY_KEDAMA_KING_BEATEN, {scene.angry, scene.hurtKing, scene.fuzzball, scene.smoke, scene.peach,
                                        scene.closedEyes, track});
}

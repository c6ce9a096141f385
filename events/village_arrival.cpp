// The village square and its villager Oskie: the party's first arrival,
// when she chases the runaway peach across the square and trips; her tips
// when the party talks to her later; and, back from the doll maker's
// forest, the party's decision to see the doctor.
#include "events/village_arrival.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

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

// A run of full-width spaces ends every spoken page: the reveal runs on a
// little before the next-page cursor shows.
const std::string PAUSE = "　　　　";

// A point in window pixels, with the camera already subtracted. The speech pages take their tails
// in this form, while actors keep stage coordinates.
struct ScreenPoint {
    int x, y;
};
// The stage position is cut to a whole pixel before the camera is taken off: x 1000.7 with the
// camera at 600 gives 400. The result holds only while the camera rests, so take it after the last
// camera move.
ScreenPoint OnScreen(double x, double y) {
    return {static_cast<int>(x) - gWorld.cameraX, static_cast<int>(y) - gWorld.cameraY};
}

// Oskie is the square's first villager.  A square loaded without her gets
// a stand-in record where the loader puts her, so that no step reads past
// the villager list: the scenes move it and aim tails at it, and draw
// nothing of hers.
constexpr double OSKIE_HOME_X = 1000, OSKIE_HOME_Y = 343;

FieldEnemy OskieStandIn() {
    FieldEnemy standIn;
    standIn.x = OSKIE_HOME_X;
    standIn.y = OSKIE_HOME_Y;
    standIn.facing = FACING_RIGHT;
    return standIn;
}

FieldEnemy& Oskie(FieldEnemy& standIn) {
    std::vector<FieldEnemy>& villagers = gWorld.npcs;
    return villagers.empty() ? standIn : villagers.front();
}

// ---------------------------------------------------------------------------
// The arrival
// ---------------------------------------------------------------------------
// The chase comes in from the right while the view slides 40 px a frame
// after it; Oskie runs at 8 px a frame and turns every 400 px, the peach
// hops along ahead of her and turns when it is more than 399 px from where
// she last turned.
constexpr double CHASE_OSKIE_X = 1320, CHASE_OSKIE_Y = 360, CHASE_SPEED = 8;
// 80 px ahead of Oskie's start at 1320; both run at 8 px a frame, so the gap is kept until the
// peach first turns.
constexpr int CHASE_PEACH_X = 1400;
constexpr float PEACH_GROUND = 394;
// A full run slides the view 30 * 40 = 1200 px. Meanwhile Oskie goes from 1320 to 1560 and the
// peach from 1400 to 1640, which is where the turning part of the chase picks them up.
constexpr int CHASE_IN_FRAMES = 30;
constexpr int CAMERA_SLIDE = 40;
// Long enough for four turns each. Oskie turns at 1720, 1320, 1720 and 1320 (frames 20, 70, 120
// and 170), then runs 25 more frames to 1520, where she trips. She ends up running right again,
// the way the forward throw of the trip goes; changing this count or the speed can break that
// match.
constexpr int CHASE_FRAMES = 195;
// y grows downward, so a negative hop rises. From -6, the peach climbs 21 px, is back at ground
// height after 13 frames, and on the 14th would sink below it, which counts as the landing.
constexpr float PEACH_HOP = -6, PEACH_GRAVITY = 1;
constexpr double OSKIE_TURN_AFTER = 400;
constexpr int PEACH_TURN_BEYOND = 399;

// She trips: thrown up at 2 px a frame and forward at 10, slowing by 0.4 a
// frame, and lands on the ground at 395.
constexpr int TRIP_FRAMES = 60;
// From y 360 she rises 5 px, then falls and reaches the ground on frame 18. Her forward speed
// drops from 10 to 0.8 in 23 frames and stays there, so she slides about 158 px over the 60
// frames.
constexpr double TRIP_RISE = -2, TRIP_SPEED = 10, TRIP_SLOWING = 0.4, TRIP_GRAVITY = 0.5;
constexpr double TRIP_GROUND = 395;

// How long the scene holds on her lying there, whether or not there is a mark to show.
constexpr int NOTICE_FRAMES = 50;

// Then she is up again, and the party walks up to her.
constexpr double OSKIE_STANDS_Y = 343;
// The places the party is put at before the walk begins, the partner 80 px behind the player.
constexpr double WALK_PLAYER_X = 1150, WALK_PLAYER_Y = 373;
constexpr double WALK_PARTNER_X = 1070, WALK_PARTNER_Y = 343;
constexpr int WALK_FRAMES = 60;

// How the player is drawn for a page.
enum class Look : uint8_t {
    RIGHT,
    TURNING_LEFT,         // turning from right to left through the page's first frames
    TURNING_RIGHT,        // and back
    CLOSED_EYES,
    CLOSED_EYES_LEFT,     // eyes shut, mirrored
};
enum class Speaker : uint8_t { PLAYER, PARTNER, OSKIE };

// The look is the player's, whoever is speaking: a partner's page can turn the player round.
struct Page {
    Speaker speaker;
    Look look;
    PageLines lines;
    bool bigText = false;
};

const Page STOP_THERE = {Speaker::OSKIE, Look::RIGHT, {"待ちなさーい！"}, true};

const Page AFTER_THE_FALL[] = {
    {Speaker::OSKIE, Look::RIGHT, {"むぎゅう……"}, true},
    {Speaker::OSKIE, Look::RIGHT, {"わたしのおやつが～……" + PAUSE}},
    {Speaker::PLAYER, Look::RIGHT, {"そこの食いしん坊！"}, true},
};

// The looks form a chain. The partner's page turns the player left, the next one shows the
// mirrored closed eyes, and the one after turns back to the right. Moving or dropping one of these
// pages makes the player flip without a turn.
const Page WHERE_THE_PEACH_WENT[] = {
    {Speaker::PLAYER, Look::RIGHT, {"ねえ、今ここに変な桃がいなかった？" + PAUSE}},
    {Speaker::OSKIE, Look::RIGHT, {"ええ、いましたよ。" + PAUSE}},
    {Speaker::OSKIE, Look::RIGHT, {"桃のくせにぴょんぴょん跳ねまわって、", "食べ物のくせに生意気です！" + PAUSE}},
    {Speaker::PLAYER, Look::RIGHT, {"どっちへ行ったの？" + PAUSE}},
    {Speaker::OSKIE, Look::RIGHT, {"たぶん森のほうだと思います。", "天人さんもおやつが欲しいんですか？" + PAUSE}},
    {Speaker::PLAYER, Look::CLOSED_EYES, {"え、ええ、まあね。", "（面倒だから話を合わせておこう……）" + PAUSE}},
    {Speaker::PARTNER, Look::TURNING_LEFT,
     {"あの森には魔法使いやツンデレが住んでいます。", "ほかの誰かの手に渡る前に、", "桃を取り戻しましょう。" + PAUSE}},
    {Speaker::PLAYER, Look::CLOSED_EYES_LEFT,
     {"そうね。白黒のあいつに見つかったら", "ほんとに面倒なことになるわ。" + PAUSE}},
    {Speaker::PLAYER, Look::TURNING_RIGHT, {"そこの食いしん坊。" + PAUSE}},
    {Speaker::OSKIE, Look::RIGHT, {"？" + PAUSE}},
    {Speaker::PLAYER, Look::RIGHT,
     {"もしまたあの変な桃を見かけても、", "絶対に食べちゃダメよ。天人以外が食べると、",
      "それから何を食べてもまずくなるんだから。" + PAUSE}},
    {Speaker::OSKIE, Look::RIGHT, {"うえっ、そんなのイヤです。", "わかりました。" + PAUSE}},
    {Speaker::PLAYER, Look::RIGHT, {"それじゃ、森へ向かうわよ！" + PAUSE}},
    {Speaker::PARTNER, Look::RIGHT,
     {"いちばん左の家が宿屋、まんなかが", "河童のお店です。必要なときは", "寄って準備していきましょう。" + PAUSE}},
};

class ArrivalScene {
public:
    ArrivalScene() : standIn_(OskieStandIn()) {}

    FieldEnemy& Her() { return Oskie(standIn_); }
    bool HasHer() const { return !gWorld.npcs.empty(); }

    // Zero until the event has loaded them, which must come before the first frame that draws
    // them.
    int closedEyes = 0, peach = 0, fallen = 0;

    // Background, stage objects, the partner standing, the player as `look`
    // shows him (`turn` counts a turning page's frames), then `extra`.
    void DrawFrame(Look look, int16_t& turn, const std::function<void()>& extra) {
        const PlayerState& p = gPlayerState;
        DrawSceneFrame([&] {
            gView.DrawStageObjects();
            gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
            switch (look) {
                case Look::RIGHT: gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0); break;
                case Look::TURNING_LEFT:
                case Look::TURNING_RIGHT:
                    // Counted up before drawing, so the first frame of a turning page shows step
                    // 1; at TURN_FRAMES it stays, and the player holds the finished turn for the
                    // rest of the page.
                    if (turn < TURN_FRAMES) ++turn;
                    gView.DrawPlayer(look == Look::TURNING_LEFT ? FACING_LEFT : FACING_RIGHT, 0, 0, 0, turn);
                    break;
                case Look::CLOSED_EYES: DrawAtStagePoint(closedEyes, p.x, p.y); break;
                case Look::CLOSED_EYES_LEFT: DrawAtStagePoint(closedEyes, p.x, p.y, true); break;
            }
            if (extra) extra();
        });
    }
    // For frames outside a page. The counter is only there to fill the parameter: Look::RIGHT
    // never touches it.
    void DrawFrame(const std::function<void()>& extra) {
        int16_t still = 0;
        DrawFrame(Look::RIGHT, still, extra);
    }

    ScreenPoint Tail(Speaker speaker) {
        const PlayerState& p = gPlayerState;
        switch (speaker) {
            case Speaker::PLAYER: return OnScreen(p.x, p.y);
            case Speaker::PARTNER: return OnScreen(gWorld.partnerX, gWorld.partnerY);
            case Speaker::OSKIE: return OnScreen(Her().x, Her().y);
        }
        // Not reached for the three speakers; it gives the function a value on every path.
        return OnScreen(p.x, p.y);
    }

    bool ShowPages(std::span<const Page> pages, const std::function<void()>& extra) {
        bool open = true;
        // ShowPage stands before the && so that it is called for every page, even after one has
        // reported a closed window. Swapped round, the rest would be skipped.
        for (const Page& page : pages) open = ShowPage(page, extra) && open;
        return open;
    }
    bool ShowPage(const Page& page, const std::function<void()>& extra) {
        // A new counter for each page, so each turn starts from its beginning. The frame callback
        // changes it by reference while the page is up.
        int16_t turn = 0;
        // Worked out once, before the page opens; the tail does not follow a speaker who moves
        // during it.
        const ScreenPoint tail = Tail(page.speaker);
        return ShowSpeechPage(page.lines, tail.x, tail.y, [&] { DrawFrame(page.look, turn, extra); }, page.bigText);
    }

    void DrawFallen() {
        if (!HasHer()) return;
        const FieldEnemy& her = Her();
        DrawAtStagePoint(fallen, her.x, her.y, her.facing == FACING_LEFT);
    }

private:
    FieldEnemy standIn_;
};

// The runaway peach: it hops along the ground, landing with the jump sound.
struct Peach {
    int x = CHASE_PEACH_X;
    float y = PEACH_GROUND;
    float speed = static_cast<float>(CHASE_SPEED);
    float hop = PEACH_HOP;
    bool mirrored = false;

    void MoveAndHop() {
        // The position is a whole number; the speed is exactly 8 or -8, so the conversion loses
        // nothing. A fractional speed would be cut on every frame.
        x = static_cast<int>(x + speed);
        y += hop;
        // Only a step below the ground counts as landing. Touching it exactly, as on the hop's
        // 13th frame, does not: the next frame overshoots, is set back to the ground, sounds and
        // starts the next hop.
        if (y > PEACH_GROUND) {
            y = PEACH_GROUND;
            PlaySoundHandle(gSoundBank.jumpSound, PLAY_BACKGROUND, 1);
            hop = PEACH_HOP;
        } else {
            hop += PEACH_GRAVITY;
        }
    }
};

// Runs the chase in three timed parts: sliding in, running to and fro, and the trip. Each part
// starts from the positions the one before left, and each is called even if the window was closed
// earlier, so her speeds are still set for the trip.
bool ChaseAcrossTheSquare(ArrivalScene& scene) {
    GameWorld& w = gWorld;
    {
        FieldEnemy& her = scene.Her();
        her.x = CHASE_OSKIE_X;
        her.y = CHASE_OSKIE_Y;
        her.vx = CHASE_SPEED;
    }
    Peach peach;
    double turnedAt = CHASE_OSKIE_X;
    bool open = RunTimedLoop(CHASE_IN_FRAMES, [&](int) {
        w.cameraX += CAMERA_SLIDE;
        FieldEnemy& her = scene.Her();
        her.x += her.vx;
        // While the view slides, the peach only runs: it is drawn at ground height, and its hops
        // begin in the next loop.
        peach.x = static_cast<int>(peach.x + CHASE_SPEED);
        ClearDrawTarget();
        scene.DrawFrame([&] {
            gView.DrawNpcs();
            DrawAtStagePoint(scene.peach, peach.x, PEACH_GROUND);
        });
    });

    peach.hop = PEACH_HOP;
    peach.mirrored = false;
    open = RunTimedLoop(CHASE_FRAMES,
                        [&](int) {
                            FieldEnemy& her = scene.Her();
                            her.x += her.vx;
                            peach.MoveAndHop();
                            // Her turn is tested before the peach's, because it moves turnedAt,
                            // the mark both measure from. On frame 20 she turns at 1720, and the
                            // peach, already on its way back at 1640, is then measured from there.
                            if (std::fabs(her.x - turnedAt) >= OSKIE_TURN_AFTER) {
                                her.vx = -her.vx;
                                her.facing = Opposite(her.facing);
                                turnedAt = her.x;
                            }
                            // The peach gets here first: on frame 10 it is at 1720, 400 px from
                            // 1320, and turns. The next step brings it to 392 px, within the
                            // limit, so it does not turn again at once.
                            if (std::fabs(peach.x - turnedAt) > PEACH_TURN_BEYOND) {
                                peach.speed = -peach.speed;
                                peach.mirrored = !peach.mirrored;
                            }
                            ClearDrawTarget();
                            scene.DrawFrame([&] {
                                DrawAtStagePoint(scene.peach, peach.x, peach.y, peach.mirrored);
                                gView.DrawNpcs();
                            });
                        }) &&
           open;

    {
        FieldEnemy& her = scene.Her();
        her.vy = TRIP_RISE;
        her.vx = TRIP_SPEED;
    }
    open = RunTimedLoop(TRIP_FRAMES,
                        [&](int) {
                            FieldEnemy& her = scene.Her();
                            her.x += her.vx;
                            // Once she is set on the ground this test fails, so the fall stops and
                            // the tumble sounds only once, though her vertical speed goes on
                            // growing.
                            if (her.y < TRIP_GROUND) {
                                her.y += her.vy;
                                if (her.y > TRIP_GROUND) {
                                    her.y = TRIP_GROUND;
                                    PlaySoundFile(".\\SE\\Tumble.wav");
                                }
                            }
                            if (her.vx >= 1) her.vx -= TRIP_SLOWING;
                            her.vy += TRIP_GRAVITY;
                            peach.MoveAndHop();
                            ClearDrawTarget();
                            scene.DrawFrame([&] {
                                DrawAtStagePoint(scene.peach, peach.x, peach.y, peach.mirrored);
                                scene.DrawFallen();
                            });
                        }) &&
           open;
    return open;
}

}  // namespace

// Plays the first arrival from the shout to the walk up to Oskie. The order matters: the shout's
// tail uses her place before the chase moves her, and the later pages use the place where her
// slide ended.
void PlayVillageArrivalEvent() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    ArrivalScene scene;
    scene.closedEyes = LoadGraphic("Velka-CloseEye.png");
    scene.peach = LoadGraphic("Reinomomo.png");
    scene.fallen = LoadGraphic("Oskie-Down.png");
    PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 1);
    FollowCamera();

    scene.ShowPage(STOP_THERE, {});
    // The marks' heights are those of the first partner's and the player's
    // standing pictures.
    const int omraStanding =
        FirstPicture(gView.partnerPoses[PARTNER_OMRA * PARTNER_POSES_EACH + PARTNER_POSE_IDLE]);
    const SurprisedActor partner{w.partnerX, w.partnerY, omraStanding};
    ShowSurpriseMarks({partner, SurprisedPlayer()}, [&] { scene.DrawFrame({}); });

    ChaseAcrossTheSquare(scene);
    scene.ShowPages(AFTER_THE_FALL, [&] { scene.DrawFallen(); });

    // The mark over her is as high above her as the player's would be.
    const FieldEnemy& her = scene.Her();
    // Takes her position after the trip has ended; she lies still from here until she is stood up
    // below.
    const SurprisedActor fallen{her.x, her.y, FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING])};
    auto lyingThere = [&] { scene.DrawFrame([&] { scene.DrawFallen(); }); };
    // Without her there is no one to mark, but the pause is kept at the same length.
    if (scene.HasHer()) ShowSurpriseMarks({fallen}, lyingThere, NOTICE_FRAMES);
    else ShowSurpriseMarks({}, lyingThere, NOTICE_FRAMES);

    {
        // Only her height and facing change: she gets up where she slid to, looking left.
        FieldEnemy& up = scene.Her();
        up.y = OSKIE_STANDS_Y;
        up.facing = FACING_LEFT;
    }
    // The party is set down here at once, not walked from where it stood; the walk starts from
    // these places.
    p.x = WALK_PLAYER_X;
    p.y = WALK_PLAYER_Y;
    w.partnerX = WALK_PARTNER_X;
    w.partnerY = WALK_PARTNER_Y;
    int walkCounter = 0;
    RunPartyWalk(WALK_FRAMES, walkCounter, [](int counter) {
        ClearDrawTarget();
        DrawSceneFrame([&] {
            gView.DrawStageObjects();
            gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
            gView.DrawPlayer(FACING_RIGHT, 0, 0, counter, 0);
            gView.DrawNpcs();
        });
    });
    scene.ShowPages(WHERE_THE_PEACH_WENT, [] { gView.DrawNpcs(); });

    EndScene(STORY_VILLAGE_REACHED, {scene.closedEyes, scene.peach, scene.fallen});
}

// ---------------------------------------------------------------------------
// Oskie's tips
// ---------------------------------------------------------------------------
namespace {

// Short names for the table below, where a speaker opens every page.
constexpr TipSpeaker OSKIE = TipSpeaker::OSKIE;
constexpr TipSpeaker PLAYER = TipSpeaker::PLAYER;

// One row per story range, its pages in order.
struct TipRange {
    // Both ends belong to the range. The rows join without a gap, 0 to 7, 8 to 15, 16 to 21 and 22
    // upwards, so a new story step must be fitted into one of them.
    int16_t from, to;
    std::vector<TipPage> pages;
};

// Built on the first call and kept until the program ends, which is why OskieTips can return a
// view of the pages instead of a copy.
const std::vector<TipRange>& TipRanges() {
    static const std::vector<TipRange> ranges = {
        {STORY_NEW_GAME, STORY_DOLL_CHASE_CLEARED,
         {
             {OSKIE,
              {"変な桃なら、森のほうへ逃げていきましたよ。", "そんなことより、その帽子の桃をください！" + PAUSE}},
             {PLAYER, {"悪いけど、これはあげられないわ。" + PAUSE}},
         }},
        {STORY_BRISA_BEATEN, STORY_REMEDY_PEACH_RECEIVED,
         {
             {OSKIE,
              {"コンボを使えば、防御のない敵なら", "ハンマー、Ｂ、Ｃとつないで", "一気に倒せちゃいますよ。" + PAUSE}},
             {OSKIE,
              {"コンボは重いハンマーより気力が少なくてすみます。", "かたい敵には重いハンマー、",
               "それ以外にはコンボがおすすめです。" + PAUSE}},
             {OSKIE, {"Ｂのあとに、Ｃだけをつなぐ", "コンボもできるんですよ。" + PAUSE}},
             {OSKIE,
              {"前後の列をねらうスキルと組み合わせれば、", "前の敵と後ろの敵に", "いっぺんに当てられます。" + PAUSE}},
             {OSKIE, {"コンボはメニューの練習モードで", "練習できますよ。" + PAUSE}},
         }},
        {STORY_WENNA_BEATEN, STORY_SUPER_BOOTS_FOUND,
         {
             {OSKIE,
              {"デッキの枚数はどんどん増やしましょう。", "ボスとの長い戦いでは",
               "カードが大事になりますから。" + PAUSE}},
             {OSKIE,
              {"目的ごとにデッキを組むのもいいですよ。", "ドローバッジを使えば、ザコなら",
               "１ターンで全滅させられることも！" + PAUSE}},
             {PLAYER, {"なんでそんなに詳しいのよ……。" + PAUSE}},
             {OSKIE, {"作者の代弁をしているだけです。" + PAUSE}},
             {PLAYER, {"こ、こわいわね……。" + PAUSE}},
         }},
        {STORY_OLMO_BEATEN, INT16_MAX,
         {
             {OSKIE, {"霧がだいぶ濃くなってきましたね。" + PAUSE}},
             {OSKIE,
              {"先制攻撃を使いましょう。", "先制攻撃なら、さわりにくい敵とも", "戦うことができますよ。" + PAUSE}},
             {OSKIE,
              {"先制攻撃はハンマー、ろりむ、ブーメラン、", "それにヒッププレスでできます。",
               "ヒッププレスは忘れがちなので注意です。" + PAUSE}},
             {OSKIE, {"ハンマーの先制攻撃からは、", "なんとコンボに", "つなげることもできるんです。" + PAUSE}},
             {OSKIE,
              {"気力は使いますが、", "いちばん大きなダメージが出せます。", "ぜひ試してみてください。" + PAUSE}},
         }},
    };
    return ranges;
}

}  // namespace

// Returns the pages of the first row that holds the value: 15 gives the combo tips, 16 the deck
// tips. A negative value fits no row and gives an empty span, so the talk shows nothing.
std::span<const TipPage> OskieTips(int16_t story) {
    for (const TipRange& range : TipRanges())
        if (story >= range.from && story <= range.to) return range.pages;
    return {};
}

// Plays the tips for the current story step. It leaves the story value as it is, so she gives the
// same tips again until the story moves into another range.
void TalkToOskie() {
    const GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    // Stops the player's sideways movement, so no speed from before the talk is left when it ends.
    p.vx = 0;
    FieldEnemy standIn = OskieStandIn();
    const FieldEnemy& her = Oskie(standIn);
    // The party turns to face her for the whole talk.
    const Facing facing = Opposite(her.facing);
    // The foreground goes over everyone from the same step at which her tips begin to speak of the
    // fog.
    const bool fog = w.storyProgress >= STORY_OLMO_BEATEN;
    auto frame = [&] {
        DrawSceneFrame([&] {
            gView.DrawStageObjects();
            gView.DrawNpcs();
            gView.DrawPartner(PARTNER_POSE_IDLE, facing, 0, 0, 0, 0);
            gView.DrawPlayer(facing, 0, 0, 0, 0);
            if (fog) gView.DrawVillageForeground();
        });
    };
    for (const TipPage& page : OskieTips(w.storyProgress)) {
        const ScreenPoint tail = page.speaker == TipSpeaker::PLAYER ? OnScreen(p.x, p.y) : OnScreen(her.x, her.y);
        // A page that reports a closed window ends the talk; nothing has been changed that would
        // need putting back.
        if (!ShowSpeechPage(page.lines, tail.x, tail.y, frame)) return;
    }
}

// ---------------------------------------------------------------------------
// The decision to see the doctor
// ---------------------------------------------------------------------------
namespace {

// The party stands by the square's fourth object, the view on it.
constexpr size_t MEETING_OBJECT = 3;
constexpr double MEETING_PLAYER_Y = 373;
constexpr double MEETING_PARTNER_BEHIND = 80, MEETING_PARTNER_Y = 333;

// When playerSpeaks is false the partner speaks, and the tail goes to the partner's place.
// closedEyes concerns the player's picture alone.
struct DoctorPage {
    bool playerSpeaks;
    bool closedEyes;
    PageLines lines;
};
const DoctorPage TO_THE_DOCTOR[] = {
    {true, false, {"さて、これからどうしようかしら。" + PAUSE}},
    {false, false, {"けっきょく、手がかりはありませんでしたね。" + PAUSE}},
    {false, false, {"それなら先に、", "べるかさんの前髪を直してもらいませんか？" + PAUSE}},
    {true, true, {"そうね、ひとまず", "ハクセン館のお医者さんのところへ行きましょう。" + PAUSE}},
    {false, false, {"いい薬があるといいですね。" + PAUSE}},
};

}  // namespace

// Sets the party and the view in place, has Omra stand in as partner for the talk, then puts the
// real partner back and records the step.
void PlayDecideToVisitDoctorEvent() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const int closedEyes = LoadGraphic("Velka-CloseEye.png");
    // On a square with fewer than four objects the party and the view stay where they are, and the
    // talk goes on there.
    if (MEETING_OBJECT < w.stageObjects.size()) {
        const double x = w.stageObjects[MEETING_OBJECT].x;
        p.x = x;
        p.y = MEETING_PLAYER_Y;
        w.partnerX = x - MEETING_PARTNER_BEHIND;
        w.partnerY = MEETING_PARTNER_Y;
        // Puts the object, and the player with it, in the middle of the window. This must come
        // before the pages, whose tails are worked out from the camera.
        w.cameraX = static_cast<int>(x - SCREEN_WIDTH / 2);
        w.cameraY = 0;
    }
    // Omra speaks whoever leads; she is drawn by her standing picture.
    const int kept = ForcePartner(PARTNER_OMRA, PartnerSprites::KEPT);
    bool open = true;
    for (const DoctorPage& page : TO_THE_DOCTOR) {
        // A closed window skips the remaining pages but not the steps after the loop: the partner
        // is still restored and the story still moves on.
        if (!open) break;
        const ScreenPoint tail = page.playerSpeaks ? OnScreen(p.x, p.y) : OnScreen(w.partnerX, w.partnerY);
        open = ShowSpeechPage(page.lines, tail.x, tail.y, [&] {
            DrawSceneFrame([&] {
                gView.DrawStageObjects();
                gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
                // The closed-eyes picture takes the place of the player's sprite, at the same
                // stage point.
                if (page.closedEyes) DrawAtStagePoint(closedEyes, p.x, p.y);
                else gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
                gView.DrawNpcs();
            });
        });
    }
    // Undoes ForcePartner with the value it returned and the same sprite mode; keep the two calls
    // paired on every way out.
    RestorePartner(kept, PartnerSprites::KEPT);
    EndScene(STORY_DOCTOR_VISIT_DECIDED, {closedEyes});
}

// The princess Wenna, in the room at the end of the mansion's corridor.
//
// The challenge: the party comes to take back the peach she ate, finds
// that she only played at being changed by it, and fights her; she heals
// too fast to be beaten, the party runs, and back in the corridor Pilka
// remembers that her master is working on a drug against the immortality
// elixir.
//
// The rematch: with that remedy Grenn brings her a "present", the party
// beats her at last and the Power Peach bounces out of her; the doctor
// thanks them in her laboratory and offers to adjust their status from now
// on, and back in the village square Oskie tells of a boom from the pipe
// to the underground.
#include "events/wenna.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <span>
#include <vector>

#include "battle_actions/event_battles.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/field_scene.h"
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

// The corridor that leads to her room.
constexpr Place PLACE_WENNAS_CORRIDOR{WORLD_BAMBOO, 10};

constexpr const char* SCENE_MUSIC = "pausa.mp3";

// She stands here, drawn by the scene (she is no stage actor): with her
// field animation, six pictures of 8 frames each, or one of her pictures.
constexpr int WENNA_KIND = 21;
constexpr double WENNA_X = 480;
constexpr double WENNA_REMATCH_Y = 355;
constexpr int WENNA_ANIMATION_PICTURES = 6;
constexpr int WENNA_ANIMATION_TICKS = 8;

// A partner who must speak a line floats this far above the player; Pilka
// walks, a little lower.
constexpr double PILKA_ABOVE = 10, FLOATING_ABOVE = 40;

// ---- the challenge ----------------------------------------------------------
constexpr double CHALLENGE_PARTNER_X = -80;
// The party walks in out of the black, then 25 frames more.
constexpr int CHALLENGE_WALK_ON = 25;
// Back in the corridor: the party walks in from the right edge, 40 frames
// at 4 px, the partner 80 px behind, out of a black that is gone after 30.
constexpr double CORRIDOR_PLAYER_Y = 295;
constexpr double CORRIDOR_PILKA_Y = 285, CORRIDOR_FLOATING_Y = 255;
constexpr int CORRIDOR_WALK_FRAMES = 40;
constexpr double CORRIDOR_PARTNER_BEHIND = 80;

// ---- the rematch ------------------------------------------------------------
constexpr double REMATCH_PLAYER_X = -80;
constexpr double REMATCH_PARTNER_X = -60;
constexpr int REMATCH_STANDS_FRAMES = 30;
// Grenn comes up to her alone.
constexpr int GRENN_WALK_FRAMES = 110;
// The present, held out in front of Grenn.
constexpr int PRESENT_FRAMES = 60;
constexpr double PRESENT_AHEAD = 40, PRESENT_ABOVE = 40;
// She eats it: the heal mark (red, upside down) and the amount rise over
// her at 0.8 px a frame.
constexpr int EATING_FRAMES = 70;
constexpr int HEAL_MARK_Y = 305, HEAL_AMOUNT_Y = 287;
constexpr double HEAL_RISE = 0.8;
constexpr int HEAL_AMOUNT = 5;
// The player leaps in from off the view while Grenn steps back.
constexpr double LEAP_FROM_X = -90, LEAP_STEP = 13, LEAP_SPEED = -15, LEAP_GRAVITY = 1;
constexpr double LEAP_PARTNER_STEP = -6;
constexpr int LEAP_FRAMES = 30;
constexpr double LEAP_LANDS_Y = 355;
// The Power Peach bounces out of her and rolls to the player.
constexpr int PEACH_X = 480, PEACH_Y = 373, PEACH_STEP = -3, PEACH_FLOOR = 376;
constexpr double PEACH_LAUNCH = -10, PEACH_GRAVITY = 1, PEACH_REBOUND = -0.6;
constexpr int PEACH_FRAMES = 60;
// The room goes dark, fully black after 30 of the 90 frames.
constexpr int ROOM_DARKENS_FRAMES = 90;

// The laboratory: the party and the doctor, out of a slower black.
constexpr double LAB_PLAYER_X = 400, LAB_PLAYER_Y = 355;
constexpr double LAB_PARTNER_X = 330, LAB_PARTNER_Y = 325;
constexpr double PAUSA_X = 508, PAUSA_Y = 352;
constexpr int LAB_FADE_FRAMES = 60, LAB_FADE_FROM = 270, LAB_FADE_STEP = 5;

// The square: the party walks in from its right edge.
constexpr double SQUARE_PLAYER_Y = 373, SQUARE_PARTNER_AHEAD = 60, SQUARE_PARTNER_Y = 333;
// Where the square's load puts Oskie.
constexpr double OSKIE_HOME_X = 1000, OSKIE_HOME_Y = 343;
// Oskie comes over: a jump of 240 px, then 4 px a frame up to 400 px short
// of the player.  She gives up after OSKIE_WALK_CAP frames.
constexpr double OSKIE_JUMP = 240, OSKIE_STEP = 4, OSKIE_STOPS_SHORT = 400;
constexpr int OSKIE_WALK_CAP = 2000;
// Her page asking for a treat also ends by itself.
constexpr int TREAT_PAGE_FRAMES = 36;

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------
// How the player is drawn.
enum class Look : uint8_t {
    RIGHT,              // his sprite facing right
    LEFT,               // and left
    ANGRY,              // the angry face
    SHOUTING,           // shouting
    CLOSED_EYES,        // eyes shut
    CLOSED_EYES_LEFT,   // eyes shut, mirrored
};
// How Wenna is drawn.
enum class Her : uint8_t { ANIMATED, LAUGHING, POSING, BEATEN };
enum class Speaker : uint8_t { PLAYER, PARTNER, WENNA, PAUSA, OSKIE };
constexpr int8_t NO_ONE = -1;

struct Page {
    Speaker speaker;
    Look look;
    PageLines lines;
    Her her = Her::ANIMATED;
    bool bigText = false;
    // The partner made current (and moved to her speaking height) before
    // the page.
    int8_t speakerFirst = NO_ONE;
    // Grenn drawn cheering in place of her sprite.
    bool cheering = false;
    // The page also ends by itself after this many frames (0: only on A).
    int endsAfter = 0;
};

constexpr Her ANIMATED = Her::ANIMATED, LAUGHING = Her::LAUGHING, POSING = Her::POSING, BEATEN = Her::BEATEN;
constexpr int8_t PILKA = PARTNER_PILKA, OMRA = PARTNER_OMRA, GRENN = PARTNER_GRENN;

const Page CHALLENGE_BEFORE_THE_FIGHT[] = {
    {Speaker::PLAYER, Look::ANGRY, {"取り立てに来たわよ、お姫さま！", "あんたが食べた桃、返してもらうからね！"}},
    {Speaker::PARTNER, Look::ANGRY, {"姫さま、わたしたちが助けに来ました！"}, ANIMATED, false, PILKA},
    {Speaker::WENNA, Look::ANGRY, {"あら、みんなそろって何のご用かしら？"}},
    {Speaker::PLAYER, Look::CLOSED_EYES, {"……んん？"}},
    {Speaker::PARTNER, Look::CLOSED_EYES, {"姫さま、もしかして何ともないんですか？"}},
    {Speaker::WENNA, Look::RIGHT,
     {"うふふ、ぜんぶお芝居よ。", "あんな桃をひとつ食べたくらいで、", "この私がどうにかなるわけないでしょう？"},
     LAUGHING},
    {Speaker::WENNA, Look::RIGHT, {"あなたって、ほんとうにからかいがいがあるわね。"}, LAUGHING},
    {Speaker::WENNA, Look::RIGHT, {"天人さん、私に何か用があるのでしょう？", "ぐれんの代わりに遊んでくださるのかしら？"}},
    {Speaker::PLAYER, Look::ANGRY, {"話が早くて助かるわ。", "それじゃ、おとなしくやられなさい！"}},
    {Speaker::WENNA, Look::ANGRY, {"ええ、いいわよ。", "でも、不死身の私に勝てるかしら？"}, POSING},
};

const Page CHALLENGE_AFTER_THE_FLIGHT[] = {
    {Speaker::PLAYER, Look::CLOSED_EYES, {"あんなの、勝てるわけないじゃない……。", "降参するまでもなく勝負はついてたわ。"}},
    {Speaker::PARTNER, Look::RIGHT, {"べるかさん、これからどうしましょう？"}, ANIMATED, false, OMRA},
    {Speaker::PARTNER, Look::RIGHT,
     {"そういえば、お師匠さまが", "不死の薬を弱める薬を研究していました。", "あのもふもふをこらしめるためだとか。"},
     ANIMATED, false, PILKA},
    {Speaker::PLAYER, Look::CLOSED_EYES, {"へえ、それは聞き捨てならないわね。"}},
    {Speaker::PARTNER, Look::RIGHT, {"それなら、お借りしてしまいましょう。"}, ANIMATED, false, OMRA},
    {Speaker::PLAYER, Look::RIGHT, {"で、そのお師匠さまはどこにいるの？"}, ANIMATED, false, PILKA},
    {Speaker::PARTNER, Look::RIGHT, {"秘密の研究所です。", "入り口は隠されているんです。"}},
    {Speaker::PLAYER, Look::CLOSED_EYES, {"そういえば、ここの入り口の近くに", "あやしいめくれ板があったわね。"}},
    {Speaker::PARTNER, Look::RIGHT, {"まずは入り口まで戻りましょう。", "門は使わずに、歩いてですよ。"}},
    {Speaker::PLAYER, Look::RIGHT, {"あんた、お姫さまの家来じゃなかったの？"}},
    {Speaker::PARTNER, Look::RIGHT, {"いまは反抗期なんです。"}},
    {Speaker::PLAYER, Look::CLOSED_EYES, {"……あっそう。"}},
};

const Page REMATCH_GRENN_CALLS[] = {
    {Speaker::WENNA, Look::ANGRY, {"はあ、退屈ねえ……。"}},
    {Speaker::WENNA, Look::ANGRY, {"あの天人さんも、しっぽを巻いて帰ったきりだし。"}},
    {Speaker::PARTNER, Look::ANGRY, {"ウェンナー！"}, ANIMATED, true},
};

const Page REMATCH_WELCOME[] = {
    {Speaker::WENNA, Look::ANGRY, {"あら、いらっしゃい。", "ちょうど退屈していたところよ。"}, LAUGHING},
    {Speaker::PARTNER, Look::ANGRY, {"おまえはいつも退屈してるだろ。"}},
    {Speaker::WENNA, Look::ANGRY, {"くすくす……。"}},
    {Speaker::PARTNER, Look::ANGRY, {"今日はおみやげを持ってきてやったぞ！"}, ANIMATED, false, NO_ONE, true},
};

const Page REMATCH_SHE_ATE_IT[] = {
    {Speaker::WENNA, Look::ANGRY, {"ふつうの桃ね。", "でも、この前のへんな桃よりずっとおいしいわ。"}},
    {Speaker::PLAYER, Look::ANGRY, {"食べたわね！"}, ANIMATED, true},
};

const Page REMATCH_BEFORE_THE_FIGHT[] = {
    {Speaker::PLAYER, Look::ANGRY, {"今度こそ、桃を返してもらうわよ！"}},
    {Speaker::WENNA, Look::RIGHT, {"あら、また逃げ帰るところを見せに来たの？", "懲りないわね。ひょっとしてマゾなのかしら？"}},
    {Speaker::PARTNER, Look::RIGHT, {"姫さま、今度ばかりは", "ちょっと痛い目を見てもらいます！"}, ANIMATED, false, PILKA},
    {Speaker::WENNA, Look::RIGHT, {"まだ根に持っているの？", "小さいわねえ。"}, LAUGHING},
    {Speaker::WENNA, Look::RIGHT, {"どうせ、あなたたちには", "私をどうすることもできないのに。"}, POSING},
    {Speaker::PLAYER, Look::SHOUTING, {"ごちゃごちゃうるさい！"}, ANIMATED, true},
    {Speaker::PLAYER, Look::ANGRY, {"どんなに無理なゲームでも、", "あきらめないかぎり、", "最後に勝つのはこっちなのよ！"}},
    {Speaker::PLAYER, Look::SHOUTING, {"それが主人公ってものよ！"}, ANIMATED, true},
};

const Page REMATCH_WON[] = {
    {Speaker::WENNA, Look::RIGHT, {"むきゅう……"}, BEATEN, true},
    {Speaker::PARTNER, Look::RIGHT, {"へへっ、今度はあたしたちの勝ちだな！"}, BEATEN, false, NO_ONE, true},
};

const Page REMATCH_WHAT_NOW[] = {
    {Speaker::PLAYER, Look::CLOSED_EYES_LEFT,
     {"今回はだれも暴れなかったけど、", "強い人があんな桃を食べたら、", "たいへんなことになるわね。"}, BEATEN},
    {Speaker::PARTNER, Look::LEFT,
     {"食べた人の強さしだいみたいですね。", "もし世界じゅうに広まったら、", "時代の終わりですよ。"}, BEATEN, false, OMRA},
    {Speaker::PLAYER, Look::LEFT, {"なおさら急がないとね。"}, BEATEN},
    {Speaker::PLAYER, Look::CLOSED_EYES, {"それで、お姫さまはどうしようかしら。"}, BEATEN},
    {Speaker::PARTNER, Look::CLOSED_EYES, {"薬の効き目はすぐ切れるさ。", "ほっとけば、そのうち元にもどるよ。"}, BEATEN, false,
     GRENN},
    {Speaker::PLAYER, Look::LEFT, {"じゃあ、ほっときましょ。"}, BEATEN},
};

const Page LABORATORY_THANKS[] = {
    {Speaker::PAUSA, Look::RIGHT, {"ありがとう、助かったわ。", "姫さまも、少しはこりたでしょう。"}},
    {Speaker::PLAYER, Look::CLOSED_EYES, {"途中から目的が変わってた気もするけど、", "まあいいわ。"}},
    {Speaker::PAUSA, Look::RIGHT, {"お礼というわけではないけれど、", "これからは、ここで能力を調整してあげる。"}},
    {Speaker::PAUSA, Look::RIGHT,
     {"レベルアップで上げた能力をひとつ下げて、", "そのぶん別の能力を上げてあげるわ。", "もちろん、お代はいただくけれど。"}},
    {Speaker::PLAYER, Look::CLOSED_EYES, {"ふり分けに失敗したときの", "救済措置ってわけね。"}},
    {Speaker::PARTNER, Look::RIGHT, {"これで一件落着ですね。", "ひとまず広場へ戻りましょう。"}, ANIMATED, false, OMRA},
    {Speaker::PLAYER, Look::RIGHT, {"そうね。", "次の桃の手がかりが見つかるといいんだけど。"}},
};

const Page SQUARE_CALLED = {Speaker::OSKIE, Look::LEFT, {"あっ、天人さーん！"}, ANIMATED, true};

const Page SQUARE_NEWS[] = {
    {Speaker::OSKIE, Look::LEFT, {"おかえりなさい、天人さん。"}},
    {Speaker::PLAYER, Look::CLOSED_EYES_LEFT, {"ただいま。"}},
    {Speaker::OSKIE, Look::LEFT, {"さっき、地下へ通じる土管から", "ものすごい音がしたんです。"}},
    {Speaker::OSKIE, Look::LEFT, {"関係ないかもしれませんけど、", "ちょっと見てきてはどうですか？"}},
    {Speaker::PLAYER, Look::CLOSED_EYES_LEFT, {"地下って暗いし、", "めんどうなのよねえ。"}},
    {Speaker::PARTNER, Look::LEFT, {"暗いところなら、あたしにまかせな。", "あたしの火があれば明るくなるぞ。"}, ANIMATED, false,
     GRENN},
    {Speaker::PLAYER, Look::RIGHT, {"たのもしいわね。"}},
    {Speaker::PARTNER, Look::RIGHT, {"地下には強い小物がうようよいます。", "道具やカードを準備していきましょう。"}, ANIMATED,
     false, OMRA},
    {Speaker::PLAYER, Look::RIGHT, {"わかったわ。", "鬼にも気をつけないとね。"}},
    {Speaker::PLAYER, Look::LEFT, {"知らせてくれてありがとう。"}},
    {Speaker::OSKIE, Look::LEFT, {"お礼におやつをください！"}, ANIMATED, false, NO_ONE, false, TREAT_PAGE_FRAMES},
    {Speaker::PLAYER, Look::CLOSED_EYES_LEFT, {"あげないわよ。"}},
    {Speaker::OSKIE, Look::LEFT, {"やっぱり……。"}},
};

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
// The actors of a scene frame, drawn in the order a step lists them.
enum class Actor : uint8_t { STAGE_OBJECTS, NPCS, PARTNER, PLAYER, FIELD_ENEMIES, WENNA };
using Actors = std::span<const Actor>;

constexpr Actor OBJECTS = Actor::STAGE_OBJECTS, NPCS = Actor::NPCS, PARTNER = Actor::PARTNER,
                PLAYER = Actor::PLAYER, ENEMIES = Actor::FIELD_ENEMIES, WENNA = Actor::WENNA;
// The party and her, without the room's objects and enemies.
constexpr Actor PARTY_AND_HER[] = {PARTNER, PLAYER, WENNA};
// Back in the corridor, and walking into the square.
constexpr Actor PARTY_THEN_STAGE[] = {PARTNER, PLAYER, ENEMIES, OBJECTS};
// Her room, everything in it.
constexpr Actor HER_ROOM[] = {OBJECTS, PARTNER, PLAYER, ENEMIES, WENNA};
// The peach's notices leave the objects out.
constexpr Actor HER_ROOM_WITHOUT_OBJECTS[] = {PARTNER, PLAYER, ENEMIES, WENNA};
constexpr Actor LABORATORY[] = {NPCS, PARTNER, PLAYER, OBJECTS};
constexpr Actor SQUARE_BEFORE_OSKIE[] = {OBJECTS, PARTNER, PLAYER};
constexpr Actor SQUARE_OSKIE_COMES[] = {OBJECTS, PARTNER, PLAYER, NPCS};
constexpr Actor SQUARE_TALK[] = {NPCS, OBJECTS, PARTNER, PLAYER};

// How the actors look in a frame.
struct Pose {
    Look look = Look::RIGHT;
    Facing partnerFacing = FACING_RIGHT;
    Her her = Her::ANIMATED;
    bool cheering = false;
    int walkCounter = 0;      // the party's walk picture; 0 standing
    bool airborne = false;    // the player's jump picture
};

struct ScreenPoint {
    int x, y;
};
ScreenPoint OnScreen(double x, double y) {
    return {static_cast<int>(x) - gWorld.cameraX, static_cast<int>(y) - gWorld.cameraY};
}

const FrameList& WennaAnimation() {
    return gView.enemyFrames[WENNA_KIND * ENEMY_LISTS_EACH + ENEMY_FRAMES_MOVING];
}

// The partner a line needs, at the height she speaks from; her pictures
// are loaded when she was not current already.
void MakeSpeaker(int partner) {
    gWorld.partnerY = gPlayerState.y - (partner == PARTNER_PILKA ? PILKA_ABOVE : FLOATING_ABOVE);
    if (gPlayerState.currentPartner != partner) ForcePartner(partner, PartnerSprites::RELOADED);
}

// A speech page that also ends by itself after `frames` frames, then
// without the confirm sound: its own loop, as the page's end is a count.
bool ShowSpeechPageFor(const PageLines& lines, ScreenPoint tail, const std::function<void()>& scene, int frames) {
    gView.DrawSpeechBubble(" ", "", "", 1, tail.x, tail.y, 0);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    int shown = 0;
    return RunFrameLoop(previous, [&](const FrameInput& in) {
        if (NewlyPressedA(in)) {
            PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
            return LoopStep::Exit;
        }
        if (shown++ >= frames) return LoopStep::Exit;
        scene();
        gView.DrawSpeechBubble(lines.line1, lines.line2, lines.line3, 0, tail.x, tail.y, 0);
        return LoopStep::Next;
    });
}

class WennaScene {
public:
    WennaScene() {
        oskieStandIn_.x = OSKIE_HOME_X;
        oskieStandIn_.y = OSKIE_HOME_Y;
    }

    int angry = 0, shouting = 0, closedEyes = 0;
    int posing = 0, laughing = 0, beaten = 0;
    int cheering = 0;
    double wennaY = WENNA_REMATCH_Y;

    // Oskie, the square's first villager, or a stand-in where the load puts
    // her for a square without her: its tail is aimed at, and nothing is
    // drawn of it.
    FieldEnemy& Oskie() { return gWorld.npcs.empty() ? oskieStandIn_ : gWorld.npcs.front(); }

    // One scene frame: the field background, then `actors` in order, then
    // `extra`.  `counter` runs Wenna's field animation.
    void DrawFrame(Actors actors, const Pose& pose, int counter, const std::function<void()>& extra = {}) {
        DrawSceneFrame([&] {
            for (Actor actor : actors) Draw(actor, pose, counter);
            if (extra) extra();
        });
    }

    ScreenPoint Tail(Speaker speaker) {
        const PlayerState& p = gPlayerState;
        switch (speaker) {
            case Speaker::PLAYER: return OnScreen(p.x, p.y);
            case Speaker::PARTNER: return OnScreen(gWorld.partnerX, gWorld.partnerY);
            case Speaker::WENNA: return OnScreen(WENNA_X, wennaY);
            case Speaker::PAUSA:
                if (gWorld.npcs.empty()) return OnScreen(PAUSA_X, PAUSA_Y);
                return OnScreen(gWorld.npcs.front().x, gWorld.npcs.front().y);
            case Speaker::OSKIE: return OnScreen(Oskie().x, Oskie().y);
        }
        return OnScreen(p.x, p.y);
    }

    bool ShowPage(const Page& page, Actors actors, Facing partnerFacing) {
        if (page.speakerFirst != NO_ONE) MakeSpeaker(page.speakerFirst);
        const Pose pose{page.look, partnerFacing, page.her, page.cheering};
        const ScreenPoint tail = Tail(page.speaker);
        int counter = 0;
        auto scene = [&] { DrawFrame(actors, pose, counter++); };
        if (page.endsAfter > 0) return ShowSpeechPageFor(page.lines, tail, scene, page.endsAfter);
        return ShowSpeechPage(page.lines, tail.x, tail.y, scene, page.bigText);
    }

    // The pages in order; false once the window is closed.
    bool ShowPages(std::span<const Page> pages, Actors actors, Facing partnerFacing) {
        bool open = true;
        for (const Page& page : pages) open = ShowPage(page, actors, partnerFacing) && open;
        return open;
    }

    // The scene's own pictures released (0 afterwards).
    void ReleasePictures() {
        for (int* picture : {&angry, &shouting, &closedEyes, &posing, &laughing, &beaten, &cheering}) {
            ReleaseHandle(*picture);
            *picture = 0;
        }
    }

private:
    void Draw(Actor actor, const Pose& pose, int counter) {
        const GameWorld& w = gWorld;
        switch (actor) {
            case Actor::STAGE_OBJECTS: gView.DrawStageObjects(); break;
            case Actor::NPCS: gView.DrawNpcs(); break;
            case Actor::FIELD_ENEMIES: gView.DrawFieldEnemies(); break;
            case Actor::PARTNER:
                if (pose.cheering) DrawAtStagePoint(cheering, w.partnerX, w.partnerY);
                else gView.DrawPartner(PARTNER_POSE_IDLE, pose.partnerFacing, 0, 0, pose.walkCounter, 0);
                break;
            case Actor::PLAYER: DrawPlayer(pose); break;
            case Actor::WENNA: DrawWenna(pose.her, counter); break;
        }
    }

    void DrawPlayer(const Pose& pose) {
        const PlayerState& p = gPlayerState;
        const uint8_t airborne = pose.airborne ? 1 : 0;
        switch (pose.look) {
            case Look::RIGHT: gView.DrawPlayer(FACING_RIGHT, 0, airborne, pose.walkCounter, 0); break;
            case Look::LEFT: gView.DrawPlayer(FACING_LEFT, 0, airborne, pose.walkCounter, 0); break;
            case Look::ANGRY: DrawAtStagePoint(angry, p.x, p.y); break;
            case Look::SHOUTING: DrawAtStagePoint(shouting, p.x, p.y); break;
            case Look::CLOSED_EYES: DrawAtStagePoint(closedEyes, p.x, p.y); break;
            case Look::CLOSED_EYES_LEFT: DrawAtStagePoint(closedEyes, p.x, p.y, true); break;
        }
    }

    void DrawWenna(Her her, int counter) {
        switch (her) {
            case Her::ANIMATED: {
                // An animation of fewer pictures shows nothing on the others.
                const int frame = (counter / WENNA_ANIMATION_TICKS) % WENNA_ANIMATION_PICTURES;
                DrawAtStagePoint(FramePicture(WennaAnimation(), frame), WENNA_X, wennaY);
                break;
            }
            case Her::LAUGHING: DrawAtStagePoint(laughing, WENNA_X, wennaY); break;
            case Her::POSING: DrawAtStagePoint(posing, WENNA_X, wennaY); break;
            case Her::BEATEN: DrawAtStagePoint(beaten, WENNA_X, wennaY); break;
        }
    }

    FieldEnemy oskieStandIn_;
};

void LoadFaces(WennaScene& scene) {
    scene.angry = LoadGraphic("Velka-AngryS2.png");
    scene.closedEyes = LoadGraphic("Velka-CloseEye.png");
    scene.posing = LoadGraphic("Wenna-A1.png");
    scene.laughing = LoadGraphic("Wenna-laugh.png");
}

}  // namespace

// ---------------------------------------------------------------------------
// The challenge
// ---------------------------------------------------------------------------
void PlayWennaChallengeEvent() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const int savedPartner = p.currentPartner;
    WennaScene scene;
    LoadFaces(scene);
    scene.wennaY = static_cast<int>(p.y);
    w.partnerX = CHALLENGE_PARTNER_X;
    w.partnerY = p.y - (p.currentPartner == PARTNER_PILKA ? PILKA_ABOVE : FLOATING_ABOVE);
    int track = StartSceneMusic(SCENE_MUSIC);

    // The party walks in out of the black, and on.
    int walk = 0;
    RunPartyWalk(SCENE_FADE_FRAMES, walk, [&](int counter) {
        scene.DrawFrame(PARTY_AND_HER, {.walkCounter = counter}, counter);
        DrawBlackOver(FadeOpacity(Fade::IN, counter - 1));
    });
    walk = 0;
    RunPartyWalk(CHALLENGE_WALK_ON, walk,
                 [&](int counter) { scene.DrawFrame(PARTY_AND_HER, {.walkCounter = counter}, counter); });

    const SurprisedActor her{WENNA_X, scene.wennaY, FirstPicture(WennaAnimation())};
    int counter = 0;
    ShowSurpriseMarks({her}, [&] { scene.DrawFrame(PARTY_AND_HER, {}, counter++); });
    scene.ShowPages(CHALLENGE_BEFORE_THE_FIGHT, PARTY_AND_HER, FACING_RIGHT);

    // The party fights as it came; the battle can be fled.
    RestorePartner(savedPartner, PartnerSprites::KEPT);
    const bool goOn = RunSceneBattle(
        [] {
            gView.LoadPartnerSprites();
            return RunWennaBattle();
        },
        TransitionMusic::ENTRYS_OWN, KeptPlayer::WHOLE_PIXELS, track);
    if (!goOn) {
        scene.ReleasePictures();
        ReleaseHandle(track);
        return;
    }

    // Back in the corridor, under the area music the battle restarted.
    ChangeRoom(PLACE_WENNAS_CORRIDOR, RoomReload::STAGE_GRAPHICS);
    p.y = CORRIDOR_PLAYER_Y;
    w.cameraX = w.stageWidth - SCREEN_WIDTH;
    w.cameraY = w.stageHeight - SCREEN_HEIGHT;
    w.partnerY = p.currentPartner == PARTNER_PILKA ? CORRIDOR_PILKA_Y : CORRIDOR_FLOATING_Y;
    w.facing = FACING_LEFT;
    RunTimedLoop(CORRIDOR_WALK_FRAMES, [&](int i) {
        const int k = i + 1;
        p.x = w.stageWidth - SCENE_WALK_STEP * k;
        w.partnerX = w.stageWidth + CORRIDOR_PARTNER_BEHIND - SCENE_WALK_STEP * k;
        scene.DrawFrame(PARTY_THEN_STAGE, {.look = Look::LEFT, .partnerFacing = FACING_LEFT, .walkCounter = k}, k);
        DrawBlackOver(FadeOpacity(Fade::IN, i));
    });
    scene.ShowPages(CHALLENGE_AFTER_THE_FLIGHT, PARTY_THEN_STAGE, FACING_LEFT);

    // Pilka, who spoke last, leads from here whoever led before.
    scene.ReleasePictures();
    EndScene(STORY_WENNA_FIRST_MET, {track});
}

// ---------------------------------------------------------------------------
// The rematch
// ---------------------------------------------------------------------------
namespace {

// Her room: Grenn brings the remedy, the player leaps in.  Returns the
// walk counter it ends on.
int GrennBringsThePresent(WennaScene& scene) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    int walkCounter = 0;
    RunTimedLoop(REMATCH_STANDS_FRAMES, [&](int i) {
        ++walkCounter;
        scene.DrawFrame(PARTY_AND_HER, {.walkCounter = walkCounter}, i);
        DrawBlackOver(FadeOpacity(Fade::IN, i));
    });
    RunTimedLoop(REMATCH_STANDS_FRAMES, [&](int i) {
        ++walkCounter;
        scene.DrawFrame(PARTY_AND_HER, {.walkCounter = walkCounter}, i);
    });
    scene.ShowPages(REMATCH_GRENN_CALLS, HER_ROOM, FACING_RIGHT);

    RunTimedLoop(GRENN_WALK_FRAMES, [&](int i) {
        w.partnerX += SCENE_WALK_STEP;
        ++walkCounter;
        scene.DrawFrame(PARTY_AND_HER, {.walkCounter = walkCounter}, i);
    });
    scene.ShowPages(REMATCH_WELCOME, HER_ROOM, FACING_RIGHT);

    const int remedy = LoadGraphic("Item-Momo.png");
    const int presentX = static_cast<int>(w.partnerX + PRESENT_AHEAD);
    const int presentY = static_cast<int>(w.partnerY - PRESENT_ABOVE);
    PlaySoundFile(".\\SE\\UseItem.wav");
    RunTimedLoop(PRESENT_FRAMES, [&](int i) {
        scene.DrawFrame(HER_ROOM, {.look = Look::ANGRY, .cheering = true}, i,
                        [&] { DrawAtStagePoint(remedy, presentX, presentY); });
    });
    ReleaseHandle(remedy);

    const int healMark = LoadGraphic("MOMOD.bmp");
    PlaySoundFile(".\\SE\\Heal.wav");
    RunTimedLoop(EATING_FRAMES, [&](int i) {
        scene.DrawFrame(PARTY_AND_HER, {.walkCounter = walkCounter}, i, [&] {
            SetDrawTint(255, 0, 0);
            DrawImageRotated(WENNA_X - w.cameraX, HEAL_MARK_Y - HEAL_RISE * i - w.cameraY, 1.0, std::numbers::pi,
                             healMark, 1, 0);
            SetDrawTint(255, 255, 255);
            const int width = MeasureFormattedTextWithFont(gView.numberFont, "%d", HEAL_AMOUNT);
            DrawFormattedTextWithFont(static_cast<int>(WENNA_X) - width / 2 - w.cameraX,
                                      static_cast<int>(HEAL_AMOUNT_Y - HEAL_RISE * i) - w.cameraY,
                                      MakeColor(255, 255, 255), gView.numberFont, "%d", HEAL_AMOUNT);
        });
    });
    ReleaseHandle(healMark);
    scene.ShowPages(REMATCH_SHE_ATE_IT, HER_ROOM, FACING_RIGHT);

    p.x = LEAP_FROM_X;
    p.vy = LEAP_SPEED;
    RunTimedLoop(LEAP_FRAMES, [&](int i) {
        p.x += LEAP_STEP;
        p.y += p.vy;
        p.vy += LEAP_GRAVITY;
        w.partnerX += LEAP_PARTNER_STEP;
        scene.DrawFrame(PARTY_AND_HER, {.airborne = true}, i);
    });
    p.vy = 0;
    p.y = LEAP_LANDS_Y;
    return walkCounter;
}

// After the win: the Power Peach bounces out of her and rolls to the
// player, who takes it.
void ThePowerPeachBouncesOut(WennaScene& scene) {
    const Pose beaten{.her = Her::BEATEN};
    const int peach = LoadGraphic("Item-PowerPeach.png");
    int x = PEACH_X, y = PEACH_Y;
    double vy = PEACH_LAUNCH;
    RunTimedLoop(PEACH_FRAMES, [&](int i) {
        x += PEACH_STEP;
        y = static_cast<int>(y + vy);
        vy += PEACH_GRAVITY;
        if (y > PEACH_FLOOR) {
            y = PEACH_FLOOR;
            vy *= PEACH_REBOUND;
        }
        scene.DrawFrame(HER_ROOM, beaten, i, [&] { DrawAtStagePoint(peach, x, y); });
    });
    ReleaseHandle(peach);
    int counter = 0;
    ShowPowerPeach([&] { scene.DrawFrame(HER_ROOM_WITHOUT_OBJECTS, beaten, counter++); }, PeachShown::FIRST_PAGE);
}

// The doctor's laboratory: her thanks and her offer.
void InTheLaboratory(WennaScene& scene) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    ChangeRoom(PLACE_DOCTORS_LAB, RoomReload::STAGE_GRAPHICS, RoomVillagers::EMPTIED);
    p.x = LAB_PLAYER_X;
    p.y = LAB_PLAYER_Y;
    // Omra leads without her pictures: she stands still by the one the
    // menus keep for her.
    ForcePartner(PARTNER_OMRA, PartnerSprites::KEPT);
    w.partnerX = LAB_PARTNER_X;
    w.partnerY = LAB_PARTNER_Y;
    FieldEnemy pausa;
    pausa.x = PAUSA_X;
    pausa.y = PAUSA_Y;
    pausa.facing = FACING_LEFT;
    w.npcs.push_back(pausa);
    FrameList frames;
    for (const char* file : {"Pausa-Default1.png", "Pausa-Default2.png", "Pausa-Default3.png", "Pausa-Default2.png",
                             "Pausa-Default1.png", "Pausa-Default1.png"})
        AppendGraphic(frames, file);
    gView.npcFrames.push_back(frames);

    RunTimedLoop(LAB_FADE_FRAMES, [&](int i) {
        scene.DrawFrame(LABORATORY, {}, i);
        DrawBlackOver(LAB_FADE_FROM - LAB_FADE_STEP * i);
    });
    scene.ShowPages(LABORATORY_THANKS, LABORATORY, FACING_RIGHT);
    RunScreenFade(Fade::OUT, [&](int i) { scene.DrawFrame(LABORATORY, {}, i); });
}

// Oskie comes over from where the square's load put her; no frame is shown
// once she is near enough.
void OskieComesOver(WennaScene& scene) {
    const PlayerState& p = gPlayerState;
    if (gWorld.npcs.empty()) return;
    FieldEnemy& oskie = scene.Oskie();
    oskie.x += OSKIE_JUMP;
    const Pose pose{.look = Look::LEFT, .partnerFacing = FACING_LEFT};
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    int frames = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        oskie.x += OSKIE_STEP;
        if (p.x - OSKIE_STOPS_SHORT <= oskie.x || ++frames > OSKIE_WALK_CAP) return LoopStep::Exit;
        ClearDrawTarget();
        scene.DrawFrame(SQUARE_OSKIE_COMES, pose, frames);
        return LoopStep::Next;
    });
}

// The village square: Oskie's news.
void BackInTheSquare(WennaScene& scene, int& walkCounter) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    // The whole bank is reloaded, which takes the scene's pictures with it.
    scene.ReleasePictures();
    ChangeRoom(PLACE_VILLAGE_SQUARE, RoomReload::GRAPHICS_BANK);
    p.x = w.stageWidth;
    p.y = SQUARE_PLAYER_Y;
    w.cameraX = w.stageWidth - SCREEN_WIDTH;
    w.cameraY = w.stageHeight - SCREEN_HEIGHT;
    w.facing = FACING_LEFT;
    w.partnerX = w.stageWidth + SQUARE_PARTNER_AHEAD;
    w.partnerY = SQUARE_PARTNER_Y;
    PlayAreaMusic();
    scene.closedEyes = LoadGraphic("Velka-CloseEye.png");

    int frame = 0;
    RunPartyWalk(
        SCENE_FADE_FRAMES, walkCounter,
        [&](int counter) {
            scene.DrawFrame(PARTY_THEN_STAGE,
                            {.look = Look::LEFT, .partnerFacing = FACING_LEFT, .walkCounter = counter}, frame);
            DrawBlackOver(FadeOpacity(Fade::IN, frame++));
        },
        -SCENE_WALK_STEP);
    scene.ShowPage(SQUARE_CALLED, SQUARE_BEFORE_OSKIE, FACING_LEFT);
    const Pose facingLeft{.look = Look::LEFT, .partnerFacing = FACING_LEFT};
    int counter = 0;
    ShowSurpriseMarks({SurprisedPartner(), SurprisedPlayer()},
                      [&] { scene.DrawFrame(SQUARE_BEFORE_OSKIE, facingLeft, counter++); });
    OskieComesOver(scene);
    scene.ShowPages(SQUARE_NEWS, SQUARE_TALK, FACING_LEFT);
}

}  // namespace

void PlayWennaRematchEvent() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const int savedPartner = p.currentPartner;
    WennaScene scene;
    LoadFaces(scene);
    scene.shouting = LoadGraphic("Velka-AngryS.png");
    scene.cheering = LoadGraphic("Grenn-Victory2.png");
    scene.wennaY = WENNA_REMATCH_Y;

    p.x = REMATCH_PLAYER_X;
    MakeSpeaker(PARTNER_GRENN);
    w.partnerX = REMATCH_PARTNER_X;
    w.partnerY = p.y - FLOATING_ABOVE;
    int track = StartSceneMusic(SCENE_MUSIC);

    int walkCounter = GrennBringsThePresent(scene);
    scene.ShowPages(REMATCH_BEFORE_THE_FIGHT, HER_ROOM, FACING_RIGHT);

    // The party fights as it came; this time there is no running away.
    RestorePartner(savedPartner, PartnerSprites::KEPT);
    const bool goOn = RunSceneBattle(
        [&track] {
            ReleaseHandle(track);
            track = 0;
            gView.LoadPartnerSprites();
            return RunWennaRematchBattle();
        },
        TransitionMusic::ENTRYS_OWN, KeptPlayer::WHOLE_PIXELS, track);
    if (!goOn) {
        scene.ReleasePictures();
        return;
    }

    scene.beaten = LoadGraphic("Wenna-Down.png");
    MakeSpeaker(PARTNER_GRENN);
    scene.ShowPages(REMATCH_WON, HER_ROOM, FACING_RIGHT);
    ThePowerPeachBouncesOut(scene);
    scene.ShowPages(REMATCH_WHAT_NOW, HER_ROOM, FACING_RIGHT);
    const Pose leaving{.look = Look::LEFT, .her = Her::BEATEN};
    RunTimedLoop(ROOM_DARKENS_FRAMES, [&](int i) {
        scene.DrawFrame(HER_ROOM, leaving, i);
        DrawBlackOver(SCENE_FADE_STEP * i);
    });

    InTheLaboratory(scene);
    BackInTheSquare(scene, walkCounter);

    // Omra, who spoke last, leads from here whoever led before.
    scene.ReleasePictures();
    EndScene(STORY_WENNA_BEATEN);
}

// ---------------------------------------------------------------------------
// The texts
// ---------------------------------------------------------------------------
namespace {

void AppendTexts(std::vector<SceneText>& texts, std::span<const Page> pages) {
    for (const Page& page : pages) texts.push_back({page.lines, page.bigText, false});
}

}  // namespace

std::vector<SceneText> WennaChallengeTexts() {
    std::vector<SceneText> texts;
    AppendTexts(texts, CHALLENGE_BEFORE_THE_FIGHT);
    AppendTexts(texts, CHALLENGE_AFTER_THE_FLIGHT);
    return texts;
}

std::vector<SceneText> WennaRematchTexts() {
    std::vector<SceneText> texts;
    AppendTexts(texts, REMATCH_GRENN_CALLS);
    AppendTexts(texts, REMATCH_WELCOME);
    AppendTexts(texts, REMATCH_SHE_ATE_IT);
    AppendTexts(texts, REMATCH_BEFORE_THE_FIGHT);
    AppendTexts(texts, REMATCH_WON);
    AppendTexts(texts, REMATCH_WHAT_NOW);
    AppendTexts(texts, LABORATORY_THANKS);
    AppendTexts(texts, {&SQUARE_CALLED, 1});
    AppendTexts(texts, SQUARE_NEWS);
    return texts;
}

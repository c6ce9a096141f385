// Olmo's rampage: in the underground's last room the oni Olmo, grown into a
// giant by a peach, stamps about shouting nonsense.  Dakka, who knows her,
// explains, and the party fights her.  Beaten, she shrinks back in a cloud
// of smoke and spits out the peach that did it, a power peach for the
// player; she comes to her senses and goes home, while Dakka stays with the
// party.  The fog over the village comes at once after.
//
// The scene starts on the black screen the stage exit left and draws its
// own first frames; the camera stays where the exit put it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <span>
#include <vector>

#include "battle_actions/event_battles.h"
#include "events/olmo_fog.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_ladder.h"
#include "events/story_progress.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/scene_pages.h"
#include "shell/sound_bank.h"

namespace {

// Olmo is no stage actor: the scene draws her from the world's enemy
// pictures, the giant's kind before and as she shrinks, her own kind once
// she is herself again, one picture every 12 frames.
constexpr int KIND_OLMO = 28, KIND_GIANT_OLMO = 33;
constexpr long OLMO_PACE = 12;
// The giant stamps about here; after the battle Olmo stands at x 380 on
// the player's line, a little larger than life.
constexpr double GIANT_X = 480, GIANT_Y = 244;
constexpr double OLMO_X = 380;
constexpr double OLMO_SCALE = 1.2;

// The party walks in from beyond the left edge out of the dark: 50 frames
// of 4 px, the black lifting by 9 a frame from full.
constexpr double PLAYER_FROM_X = -40, PARTNER_FROM_X = -100;
constexpr int ARRIVAL_FRAMES = 50;
constexpr int ARRIVAL_BLACK = 270, ARRIVAL_BLACK_STEP = 9;
// How far above the player the partner is drawn: Dakka stands on his line,
// Pilka a little above it, the floating partners higher.
constexpr double PILKA_ABOVE = 10, FLOATING_ABOVE = 40;

// Where the party stands after the battle.
constexpr double PLAYER_AFTER_X = 200, PARTNER_AFTER_X = 120;

// The shrinking: one puff of smoke launched a frame into a ring of 80,
// upwards at 0..180 degrees and 3.0..6.9 px a frame, while the beaten
// giant shrinks by 0.01 of her size a frame, down to 0.3.  The puffs rise
// the more, the smaller she has become.
constexpr int SMOKE_SLOTS = 80;
constexpr int SMOKE_MAX_ANGLE = 180;
constexpr int SMOKE_SPEED_SPREAD = 39, SMOKE_SLOWEST = 30;
constexpr double SMOKE_SPEED_UNIT = 10;
constexpr double SMOKE_SCALE = 0.5;
constexpr int FULL_SIZE = 100;
constexpr double SMALLEST_SCALE = 0.3;

// The peach she spits out: up from 18 px below her centre, drifting left
// and bouncing on the line y = 376 with 60 % of its speed.
constexpr int PEACH_FRAMES = 60;
constexpr double PEACH_BELOW = 18, PEACH_LAUNCH = -10, PEACH_DRIFT = 3, PEACH_GRAVITY = 1;
constexpr double PEACH_GROUND = 376, PEACH_REBOUND = -0.6;

// How the player is drawn: his sprite facing right, or one of his faces.
enum class Look : uint8_t { SPRITE, ANGRY, ANGRIER, CLOSED_EYES };
// How Olmo is drawn after the battle.
enum class Her : uint8_t { AWAKE, PROUD, HERSELF };
enum class Speaker : uint8_t { PLAYER, PARTNER, GIANT, OLMO, DAKKA_AND_OLMO };

struct Page {
    Speaker speaker;
    Look look;
    PageLines lines;
    bool bigText = false;
    Her her = Her::AWAKE;   // the pages after the battle only
};

constexpr bool BIG = true;

const Page THE_GIANT[] = {
    {Speaker::PLAYER, Look::ANGRIER, {"いたわね、あれが本命よ！"}},
    {Speaker::GIANT, Look::ANGRIER, {"ちくわぶーーっ！"}, BIG},
};

// Spoken with Dakka leading.
const Page DAKKA_EXPLAINS[] = {
    {Speaker::PARTNER, Look::ANGRIER, {"あんなふうに、でたらめな言葉を", "わめきながら暴れ回ってるんだよ。"}},
    {Speaker::GIANT, Look::SPRITE, {"もんじゃやきーっ！"}, BIG},
    {Speaker::PLAYER, Look::CLOSED_EYES, {"……………。", "反応に困るけど、ひとことだけ言わせて。"}},
    {Speaker::PLAYER, Look::ANGRY, {"意味わかんないわよ！"}, BIG},
};

const PageLines HER_HISS = {"ぷしゅうううぅぅ……"};

const Page SHE_COMES_TO[] = {
    {Speaker::OLMO, Look::SPRITE, {"あれ……？　あたし、何してたんだっけ？"}},
    {Speaker::PARTNER, Look::SPRITE, {"やっと正気に戻ったみたいだね。", "よかったよかった。"}},
    {Speaker::OLMO, Look::SPRITE,
     {"あっ、ダッカ！　それと、となりの天人さん？", "ダッカがいなくなったあと、", "へんな桃が飛んできてさ……。"}},
    {Speaker::OLMO, Look::SPRITE, {"そっか、あたし負けちゃったんだ。", "なんにも覚えてないけど、もうくたくただよ。"}},
    {Speaker::PLAYER, Look::CLOSED_EYES, {"さっき吐き出したのが、騒ぎのもとの桃よ。", "私たち、あれを集めて回ってるの。"}},
    {Speaker::PLAYER, Look::CLOSED_EYES, {"それにしても、やられても気絶すらしないなんて、", "さすがは鬼ってところね。"}},
    {Speaker::DAKKA_AND_OLMO, Look::SPRITE, {"きたえてますから！"}, BIG, Her::PROUD},
};

const Page SHE_GOES_HOME[] = {
    {Speaker::OLMO, Look::SPRITE,
     {"でも、さすがにもうへとへと。", "家に帰って休むことにするよ。", "ダッカはどうするの？"}, false, Her::HERSELF},
    {Speaker::PARTNER, Look::SPRITE,
     {"あたいはこの天人について行くよ。", "こんな騒がしいやつ、", "ほっとくわけにいかないからね。"}, false, Her::HERSELF},
    {Speaker::OLMO, Look::SPRITE,
     {"そっか、わかった。", "天人さん、また勝負しようね。", "次は最初から本気でいくから！"}, false, Her::HERSELF},
    {Speaker::PLAYER, Look::CLOSED_EYES, {"遠慮しとくわ。もうおなか、おにいっぱいよ。"}, false, Her::HERSELF},
};

struct Smoke {
    double ox = 0, oy = 0;   // offset from where she stands
    double vx = 0, vy = 0;
};

struct ScreenPoint {
    int x, y;
};
ScreenPoint OnScreen(double x, double y) {
    return {static_cast<int>(x) - gWorld.cameraX, static_cast<int>(y) - gWorld.cameraY};
}

// A picture centred on a stage point at `scale`, with transparency.
void DrawScaledAt(int picture, double x, double y, double scale) {
    DrawImageRotated(x - gWorld.cameraX, y - gWorld.cameraY, scale, 0.0, picture, 1, 0);
}

const FrameList& OlmoFrames(int kind, EnemyFrameList list) { return gView.enemyFrames[kind * ENEMY_LISTS_EACH + list]; }

void DrawPartnerStanding(int walkCounter = 0) {
    gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, walkCounter, 0);
}

// The partner's height beside the player as the party walks in.
double PartnerLine(int partner) {
    const double y = gPlayerState.y;
    if (partner == PARTNER_DAKKA) return y;
    if (partner == PARTNER_PILKA) return y - PILKA_ABOVE;
    return y - FLOATING_ABOVE;
}

class OlmoScene {
public:
    // Runs every animated picture of the scene, one step a frame.
    int counter = 0;
    // Olmo's line after the battle (the player's y then, cut to pixels).
    int standY = 0;

    int angry = 0, angrier = 0, closedEyes = 0, awake = 0, proud = 0, dakkaProud = 0;
    int peach = 0, smoke = 0;

    void LoadOpeningPictures() {
        angry = LoadGraphic("Velka-AngryS.png");
        angrier = LoadGraphic("Velka-AngryS2.png");
        closedEyes = LoadGraphic("Velka-CloseEye.png");
        awake = LoadGraphic("Olmo-Awake.png");
        proud = LoadGraphic("Olmo-A6.png");
        dakkaProud = LoadGraphic("Dakka-A5.png");
    }
    void ReleasePictures() {
        for (int picture : {angry, angrier, closedEyes, awake, proud, dakkaProud, peach, smoke}) ReleaseHandle(picture);
        angry = angrier = closedEyes = awake = proud = dakkaProud = peach = smoke = 0;
    }

    void DrawPlayer(Look look, int walkCounter = 0) const {
        const PlayerState& p = gPlayerState;
        switch (look) {
            case Look::SPRITE: gView.DrawPlayer(FACING_RIGHT, 0, 0, walkCounter, 0); break;
            case Look::ANGRY: DrawAtStagePoint(angry, p.x, p.y); break;
            case Look::ANGRIER: DrawAtStagePoint(angrier, p.x, p.y); break;
            case Look::CLOSED_EYES: DrawAtStagePoint(closedEyes, p.x, p.y); break;
        }
    }
    void DrawGiant() const {
        DrawAtStagePoint(CyclePicture(OlmoFrames(KIND_GIANT_OLMO, ENEMY_FRAMES_MOVING), counter / OLMO_PACE), GIANT_X,
                         GIANT_Y);
    }
    // The beaten giant where Olmo stands, at `scale`.
    void DrawBeatenGiant(double scale) const {
        DrawScaledAt(FirstPicture(OlmoFrames(KIND_GIANT_OLMO, ENEMY_FRAMES_DAMAGE)), OLMO_X, standY, scale);
    }
    void DrawOlmo(Her her) const {
        int picture = 0;
        switch (her) {
            case Her::AWAKE: picture = awake; break;
            case Her::PROUD: picture = proud; break;
            case Her::HERSELF:
                picture = CyclePicture(OlmoFrames(KIND_OLMO, ENEMY_FRAMES_MOVING), counter / OLMO_PACE);
                break;
        }
        DrawScaledAt(picture, OLMO_X, standY, OLMO_SCALE);
    }

    ScreenPoint Tail(Speaker speaker) const {
        const PlayerState& p = gPlayerState;
        switch (speaker) {
            case Speaker::PLAYER: return OnScreen(p.x, p.y);
            case Speaker::PARTNER: return OnScreen(gWorld.partnerX, gWorld.partnerY);
            case Speaker::GIANT: return OnScreen(GIANT_X, GIANT_Y);
            case Speaker::OLMO:
            case Speaker::DAKKA_AND_OLMO: return OnScreen(OLMO_X, standY);
        }
        return OnScreen(p.x, p.y);
    }

    // A page before the battle, the giant stamping about.
    bool ShowPageBefore(const Page& page) {
        const ScreenPoint tail = Tail(page.speaker);
        return ShowSpeechPage(
            page.lines, tail.x, tail.y,
            [&] {
                ++counter;
                DrawSceneFrame([&] {
                    gView.DrawStageObjects();
                    DrawPartnerStanding();
                    DrawPlayer(page.look);
                    gView.DrawFieldEnemies();
                    DrawGiant();
                });
            },
            page.bigText);
    }

    // A page after the battle, Olmo herself again.  Her boast with Dakka is
    // said by both at once: the bubble is drawn a first time with its tail
    // at Dakka (the page draws it again at Olmo), so it also fills twice as
    // fast.
    bool ShowPageAfter(const Page& page) {
        const ScreenPoint tail = Tail(page.speaker);
        const bool together = page.speaker == Speaker::DAKKA_AND_OLMO;
        const ScreenPoint dakka = Tail(Speaker::PARTNER);
        return ShowSpeechPage(
            page.lines, tail.x, tail.y,
            [&] {
                if (page.her == Her::HERSELF) ++counter;
                DrawSceneFrame([&] {
                    gView.DrawStageObjects();
                    if (together) DrawAtStagePoint(dakkaProud, gWorld.partnerX, gWorld.partnerY);
                    else DrawPartnerStanding();
                    DrawPlayer(page.look);
                    gView.DrawFieldEnemies();
                    DrawOlmo(page.her);
                });
                if (together)
                    gView.DrawSpeechBubble(page.lines.line1, page.lines.line2, page.lines.line3, 0, dakka.x, dakka.y,
                                           page.bigText);
            },
            page.bigText);
    }

    // The pages in order, each by `show`; false once the window is closed.
    bool ShowPages(std::span<const Page> pages, bool (OlmoScene::*show)(const Page&)) {
        bool open = true;
        for (const Page& page : pages) open = (this->*show)(page) && open;
        return open;
    }
};

// The party walks in out of the dark towards the giant.
bool ThePartyWalksIn(OlmoScene& scene) {
    int walkCounter = 0;
    return RunPartyWalk(ARRIVAL_FRAMES, walkCounter, [&](int walk) {
        const int k = walk - 1;
        scene.counter = k;
        DrawSceneFrame([&] {
            DrawPartnerStanding(walk);
            scene.DrawPlayer(Look::SPRITE, walk);
            scene.DrawGiant();
        });
        DrawBlackOver(ARRIVAL_BLACK - ARRIVAL_BLACK_STEP * k);
    });
}

// The beaten giant shrinks in her smoke until her hiss is confirmed, at
// whatever size she has reached.
bool TheGiantShrinks(OlmoScene& scene) {
    std::array<Smoke, SMOKE_SLOTS> puffs{};
    size_t next = 0;
    int size = FULL_SIZE;
    const ScreenPoint tail = scene.Tail(Speaker::OLMO);
    return ShowSpeechPage(
        HER_HISS, tail.x, tail.y,
        [&] {
            const double angle = RandomUpTo(SMOKE_MAX_ANGLE) * std::numbers::pi / 180;
            const double speed = (RandomUpTo(SMOKE_SPEED_SPREAD) + SMOKE_SLOWEST) / SMOKE_SPEED_UNIT;
            puffs[next] = {0, 0, std::cos(angle) * speed, -std::sin(angle) * speed};
            next = (next + 1) % puffs.size();
            for (Smoke& puff : puffs) {
                puff.ox += puff.vx;
                puff.oy += puff.vy;
            }
            const double scale = std::max(size / static_cast<double>(FULL_SIZE), SMALLEST_SCALE);
            const double squash = 1 - scale;
            DrawSceneFrame([&] {
                for (const Smoke& puff : puffs)
                    DrawScaledAt(scene.smoke, OLMO_X + puff.ox, scene.standY + puff.oy * squash, SMOKE_SCALE);
                DrawPartnerStanding();
                scene.DrawPlayer(Look::SPRITE);
                scene.DrawBeatenGiant(scale);
            });
            --size;
        },
        true);
}

// What the frames of the gain show behind the peach: the party and the
// beaten giant at her smallest (the notices leave the stage objects out).
enum class Objects : uint8_t { SHOWN, LEFT_OUT };
void GainFrame(const OlmoScene& scene, Objects objects, const std::function<void()>& extra = {}) {
    DrawSceneFrame([&] {
        if (objects == Objects::SHOWN) gView.DrawStageObjects();
        DrawPartnerStanding();
        scene.DrawPlayer(Look::SPRITE);
        gView.DrawFieldEnemies();
        scene.DrawBeatenGiant(SMALLEST_SCALE);
        if (extra) extra();
    });
}

// She spits out the peach; the counter of her later animation starts here.
bool SheSpitsOutThePeach(OlmoScene& scene) {
    double x = OLMO_X, y = scene.standY + PEACH_BELOW, speed = PEACH_LAUNCH;
    scene.counter = 0;
    return RunTimedLoop(PEACH_FRAMES, [&](int) {
        ++scene.counter;
        y += speed;
        x -= PEACH_DRIFT;
        speed += PEACH_GRAVITY;
        if (y > PEACH_GROUND) {
            y = PEACH_GROUND;
            speed *= PEACH_REBOUND;
        }
        GainFrame(scene, Objects::SHOWN, [&] { DrawAtStagePoint(scene.peach, x, y); });
    });
}

}  // namespace

std::vector<SceneText> OlmoRampageTexts() {
    std::vector<SceneText> texts;
    const auto add = [&](std::span<const Page> pages) {
        for (const Page& page : pages) texts.push_back({page.lines, page.bigText, false});
    };
    add(THE_GIANT);
    add(DAKKA_EXPLAINS);
    texts.push_back({HER_HISS, true, false});
    add(SHE_COMES_TO);
    add(SHE_GOES_HOME);
    return texts;
}

void PlayOlmoRampageEvent() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    OlmoScene scene;

    const int savedPartner = p.currentPartner;
    scene.LoadOpeningPictures();
    StopSoundHandle(gSoundBank.areaMusic);
    p.x = PLAYER_FROM_X;
    w.partnerX = PARTNER_FROM_X;
    w.partnerY = PartnerLine(p.currentPartner);
    int track = StartSceneMusic("rondeka.mp3");

    ThePartyWalksIn(scene);
    scene.ShowPages(THE_GIANT, &OlmoScene::ShowPageBefore);
    // Dakka speaks for her own kind, whoever leads and whether or not she
    // has joined.
    w.partnerY = p.y;
    ForcePartner(PARTNER_DAKKA, PartnerSprites::RELOADED);
    scene.ShowPages(DAKKA_EXPLAINS, &OlmoScene::ShowPageBefore);

    // The battle is fought with the partner that led in.
    EndSceneMusic(track, AfterSceneMusic::SILENCE);
    RestorePartner(savedPartner, PartnerSprites::KEPT);
    const bool won = RunSceneBattle(
        [] {
            gView.LoadPartnerSprites();
            return RunOlmoBattle();
        },
        TransitionMusic::ENTRYS_OWN, KeptPlayer::WHOLE_PIXELS);
    if (!won) {
        // Handles are never reused, so these releases cannot touch what the
        // game over loaded in their place.
        scene.ReleasePictures();
        return;
    }

    scene.peach = LoadGraphic("Item-PowerPeach.png");
    // The battle has just started the area music; it starts again here.
    PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 1);
    scene.smoke = LoadGraphic("DeathSmoke.png");
    p.x = PLAYER_AFTER_X;
    w.partnerX = PARTNER_AFTER_X;
    scene.standY = static_cast<int>(p.y);
    w.partnerY = p.y;
    ForcePartner(PARTNER_DAKKA, PartnerSprites::RELOADED);

    TheGiantShrinks(scene);
    SheSpitsOutThePeach(scene);
    ShowPowerPeach([&] { GainFrame(scene, Objects::LEFT_OUT); }, PeachShown::FIRST_PAGE);

    scene.ShowPages(SHE_COMES_TO, &OlmoScene::ShowPageAfter);
    scene.ShowPages(SHE_GOES_HOME, &OlmoScene::ShowPageAfter);

    RunScreenFade(Fade::OUT, [&](int k) {
        scene.counter = k;
        DrawSceneFrame([&] {
            gView.DrawNpcs();
            DrawPartnerStanding();
            scene.DrawPlayer(Look::SPRITE);
            gView.DrawStageObjects();
            scene.DrawOlmo(Her::HERSELF);
        });
    });

    scene.ReleasePictures();
    EndScene(STORY_OLMO_BEATEN);
    PlayRungScene(STORY_FOG_ARRIVED);
}

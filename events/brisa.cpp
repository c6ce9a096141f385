// Brisa, the doll maker: changed by a peach she ate, she roams the end of
// the forest looking for company.  She knows Lorrim at once, takes the
// party for kidnappers and climbs into her giant doll Hulden.  Beaten, she
// lets go of a power peach; Omra carries her, fainted, to the village,
// where the shopkeeper Zalka takes her on and she offers to trade badges
// for peach coins.
#include "events/brisa.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "battle_actions/event_battles.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_progress.h"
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

// Brisa and Hulden are no stage actors here: the scene draws them from the
// battle pictures of their enemy kinds.
constexpr int KIND_HULDEN = 13, KIND_BRISA = 14;
constexpr long STANDING_PICTURES = 6;    // picture (counter / 8) mod 6
constexpr long DOLL_WALK_PICTURES = 4;   // picture (counter / 8) mod 4
constexpr long BRISA_WALK_PICTURES = 4;  // picture (counter / 2) mod 4
constexpr int STANDING_PACE = 8, DOLL_WALK_PACE = 8, BRISA_WALK_PACE = 2;
const char* const BRISA_WALK_FILES[] = {"Brisa-Walk1.png", "Brisa-Walk2.png", "Brisa-Walk3.png", "Brisa-Walk2.png"};

// Where she stands, a little lower than the party, and where her doll
// walks in from; the doll stops 40 px short of her, and gives up after
// DOLL_WALK_CAP frames should it never get there.
constexpr int BRISA_X = 400, BRISA_BELOW_PLAYER = 3;
constexpr int HULDEN_FROM_X = 800, HULDEN_Y = 233, HULDEN_STOPS_SHORT = 40, HULDEN_STEP = 4;
constexpr int DOLL_WALK_CAP = 2000;
// Her voice from inside the doll.
constexpr int VOICE_IN_DOLL_Y = 253;

// The party waits beyond the left edge.
constexpr double PLAYER_FROM_X = -110, PARTNER_FROM_X = -40, PARTNER_ABOVE = 40;

// She comes out of the dark (60 frames from full black, the last half
// clear) and paces left and back.
constexpr int LONG_FADE_FRAMES = 60;
constexpr int STAND_FRAMES = 30, PACE_FRAMES = 40, PACE_STEP = 4;

// The player jumps in and lands at x 160; the partner catches up to 80.
constexpr int JUMP_FRAMES = 30;
constexpr double JUMP_SPEED = -15, JUMP_GRAVITY = 1, JUMP_STEP = 9, LANDING_Y = 336;
constexpr int CATCH_UP_FRAMES = 30;
constexpr double CATCH_UP_STEP = 4;

// She climbs into the doll.
constexpr int CLIMB_IN_FRAMES = 60;

// The power peach pops out of her and bounces on the ground at 358.
constexpr int PEACH_FRAMES = 60;
constexpr int PEACH_BELOW_HER = 18, PEACH_DRIFT = 4, PEACH_GROUND = 358;
constexpr double PEACH_LAUNCH = -10, PEACH_GRAVITY = 1, PEACH_BOUNCE = -0.6;

// Omra carries her off: the party walks up to her, Omra flies over and
// lifts her, and all walk off left past x 100 into the dark.
constexpr int WALK_UP_FRAMES = 50;
constexpr int FLY_FRAMES = 30;
constexpr double FLY_STEP_X = 4, FLY_STEP_Y = 2;
constexpr int LIFT_FRAMES = 30, HOLD_FRAMES = 30;
constexpr int TURN_AWAY_FRAMES = 15;
constexpr double LEAVE_PAST_X = 100;

// The village shop.
constexpr uint8_t SHOP_INTERIOR = 2;
constexpr double SHOP_PLAYER_X = 1430, SHOP_PLAYER_Y = 373, SHOP_PARTNER_X = 1490, SHOP_PARTNER_Y = 333;
constexpr int SHOP_CAMERA_X = 1010;
const char* const SHOP_PICTURES[] = {"Zalka-House.png", "Zalka-HouseBack.png", "Zalka-HouseFront.png"};
constexpr int ZALKA_FROM_CAMERA = 320, SHOP_BRISA_FROM_CAMERA = 160, SHOP_BRISA_BELOW_PLAYER = 3;
const char* const ZALKA_PICTURES[] = {"Zalka-Default1.png", "Zalka-Default2.png", "Zalka-Default3.png",
                                      "Zalka-Default4.png", "Zalka-Default4.png", "Zalka-Default4.png",
                                      "Zalka-Default4.png", "Zalka-Default4.png", "Zalka-Default3.png",
                                      "Zalka-Default2.png"};
const char* const SHOP_BRISA_PICTURES[] = {"Brisa-Default1.png", "Brisa-Default2.png", "Brisa-Default3.png",
                                           "Brisa-Default4.png", "Brisa-Default3.png", "Brisa-Default2.png"};
constexpr size_t ZALKA = 0, SHOP_BRISA = 1;

// How the player is drawn: his sprite standing, or one of his faces.
enum class Look : uint8_t { RIGHT, LEFT, ANGRY, FURIOUS, CLOSED_EYES, CLOSED_EYES_LEFT, SURPRISED };
// How Brisa is drawn.  Her pictures face left: "right" mirrors them.
// UNSEEN: inside her doll, or away (in the shop she is a villager).
enum class Her : uint8_t { STANDING, STANDING_RIGHT, ANGRY, ANGRY_RIGHT, DOWN_RIGHT, UNSEEN };
// Whether her doll stands beside her.
enum class Doll : uint8_t { AWAY, STANDING };
enum class Speaker : uint8_t { PLAYER, PARTNER, BRISA, BRISA_IN_DOLL, ZALKA, SHOP_BRISA };
// What a page is drawn over: the talk in the forest (stage objects and
// field enemies about), beside her where she lies (Brisa behind the party,
// no stage objects), or the shop.
enum class Setting : uint8_t { FOREST, BESIDE_HER, SHOP };

constexpr int8_t NO_CHANGE = -1;

struct Page {
    Speaker speaker;
    Look look;
    Her her;
    PageLines lines;
    bool bigText = false;
    Doll doll = Doll::AWAY;
    // The partner made current before the page (its pictures are not
    // loaded, so it stands still by its standing picture).
    int8_t makesCurrent = NO_CHANGE;
};

constexpr bool BIG = true;
constexpr int8_t OMRA = PARTNER_OMRA, LORRIM = PARTNER_LORRIM;

const Page HER_CALL[] = {
    {Speaker::BRISA, Look::RIGHT, Her::ANGRY_RIGHT, {"かわいい子はいねがー！"}, BIG},
    {Speaker::PLAYER, Look::RIGHT, Her::ANGRY_RIGHT, {"おい、ぼっち！"}, BIG},
};

const Page THE_DEBT[] = {
    {Speaker::PLAYER, Look::ANGRY, Her::STANDING, {"取り立てに来たわよ！", "さっき食べた桃、返しなさい！"}},
    {Speaker::PARTNER, Look::ANGRY, Her::STANDING, {"食べちゃった桃って、", "どうやって返すんでしょう……。"}},
    {Speaker::BRISA, Look::ANGRY, Her::ANGRY, {"べるかぁぁぁ！"}, BIG},
    {Speaker::BRISA, Look::ANGRY, Her::STANDING, {"あんたはいいわよね。", "いつだってその相棒と", "ふたり一緒なんだから。"}},
    {Speaker::BRISA, Look::ANGRY, Her::STANDING, {"それに比べて私なんか、", "あの子と違って今もひとりぼっちよ。"}},
    {Speaker::BRISA, Look::ANGRY, Her::STANDING,
     {"だから話し相手に、心もお口もあるロリムを", "作ったのに、その子にまで逃げられたのよ！"}},
    {Speaker::BRISA, Look::ANGRY, Her::ANGRY_RIGHT, {"どうせ私なんか、誰にもいらないのよ！"}},
    {Speaker::PLAYER, Look::CLOSED_EYES, Her::ANGRY_RIGHT, {"めんどくさい奴ね……。", "って、そのロリムってまさか……。"}},
};

const Page HER_CHILD[] = {
    {Speaker::PARTNER, Look::RIGHT, Her::STANDING, {"マスター！"}, false, Doll::AWAY, LORRIM},
    {Speaker::BRISA, Look::RIGHT, Her::STANDING, {"……ロリム？"}},
    {Speaker::BRISA, Look::RIGHT, Her::ANGRY, {"さてはあんたたち、私の子をさらったのね！"}},
    {Speaker::PLAYER, Look::ANGRY, Her::ANGRY, {"ちょっと待ちなさい、", "この子の話も聞きなさいよ！"}},
    {Speaker::BRISA, Look::ANGRY, Her::ANGRY, {"問答無用！　ロリムは返してもらうわ。", "ついでにあんたたちも私のものよ！"}},
    {Speaker::BRISA, Look::ANGRY, Her::ANGRY_RIGHT, {"来なさい、フルデン！"}, BIG},
};

const Page HER_SIZE = {Speaker::PLAYER, Look::SURPRISED, Her::ANGRY_RIGHT, {"でっか！？　なによこの大きさ！"}, false,
                       Doll::STANDING};

const Page FROM_INSIDE = {Speaker::BRISA_IN_DOLL, Look::RIGHT, Her::UNSEEN,
                          {"さあ、おとなしく私の人形になりなさい！"}, false, Doll::STANDING};

const Page NO_USE[] = {
    {Speaker::PARTNER, Look::RIGHT, Her::UNSEEN, {"だめです、もう聞く耳を持っていません。", "いまの彼女は欲望のかたまりです。"},
     false, Doll::STANDING, OMRA},
    {Speaker::PLAYER, Look::ANGRY, Her::UNSEEN, {"どうせ最初からぶっ飛ばすつもりだったし、", "それに……"}, false,
     Doll::STANDING},
    {Speaker::PLAYER, Look::FURIOUS, Her::UNSEEN, {"嫁はおむらさんで十分！"}, BIG, Doll::STANDING},
};

const Page HER_CRY = {Speaker::BRISA, Look::RIGHT, Her::DOWN_RIGHT, {"ぎゃふーん！"}, BIG};

const Page CARRY_HER[] = {
    {Speaker::PLAYER, Look::CLOSED_EYES, Her::DOWN_RIGHT, {"気絶しちゃったみたいね。"}},
    {Speaker::PARTNER, Look::CLOSED_EYES, Her::DOWN_RIGHT, {"マスター、ゴメンナサイ……。"}, false, Doll::AWAY, LORRIM},
    {Speaker::PLAYER, Look::RIGHT, Her::DOWN_RIGHT, {"このまま放っておくわけにもいかないし、", "宿屋まで運んであげましょう。"}},
    {Speaker::PLAYER, Look::LEFT, Her::DOWN_RIGHT, {"おむらさん！"}},
    {Speaker::PARTNER, Look::CLOSED_EYES_LEFT, Her::DOWN_RIGHT,
     {"はいはい。キャラが変わっても、", "あいかわらずお人よしなんですから。"}, false, Doll::AWAY, OMRA},
    {Speaker::PLAYER, Look::CLOSED_EYES_LEFT, Her::DOWN_RIGHT, {"うるさいわね。"}},
};

const Page IN_THE_SHOP[] = {
    {Speaker::ZALKA, Look::LEFT, Her::UNSEEN, {"それじゃ、しばらくウチで雇ってあげるよ。"}},
    {Speaker::SHOP_BRISA, Look::LEFT, Her::UNSEEN, {"へんな桃のせいで、ひどい目にあったわ……。"}},
    {Speaker::SHOP_BRISA, Look::LEFT, Her::UNSEEN,
     {"それにしても、あの桃はなんなの？", "あんたたち、追いかけてたんでしょ？", "何か知ってるんじゃないの？"}},
    {Speaker::PLAYER, Look::CLOSED_EYES_LEFT, Her::UNSEEN, {"さあね。", "私にもよくわかってないのよ。"}},
    {Speaker::PLAYER, Look::CLOSED_EYES_LEFT, Her::UNSEEN,
     {"早く集めないといけないんだけど、", "勝手に増えちゃうのよね。"}},
    {Speaker::PLAYER, Look::LEFT, Her::UNSEEN, {"あんたは運が悪かっただけよ。"}},
    {Speaker::SHOP_BRISA, Look::LEFT, Her::UNSEEN, {"どういう意味よ、それ。"}},
    {Speaker::SHOP_BRISA, Look::LEFT, Her::UNSEEN,
     {"まあいいわ。", "新しい家が建てられるまで、", "ここで働かせてもらうことにするわ。"}},
    {Speaker::SHOP_BRISA, Look::LEFT, Her::UNSEEN,
     {"そのついでに、ピーチコインを集めてるの。", "コインを持ってきてくれたら、", "私のとっておきのバッジと交換してあげる。"}},
    {Speaker::PLAYER, Look::CLOSED_EYES_LEFT, Her::UNSEEN,
     {"……はいはい、わかったわよ。", "（意外としっかりしてるのね……）"}},
};

struct ScreenPoint {
    int x, y;
};
ScreenPoint OnScreen(double x, double y) {
    return {static_cast<int>(x) - gWorld.cameraX, static_cast<int>(y) - gWorld.cameraY};
}

// The black over the whole screen and below it, as the fades draw it.
void DrawBlack(int opacity) {
    SetBlendMode(BLEND_ALPHA, opacity);
    DrawRectShape(0, 0, SCREEN_WIDTH, FADE_COVER_TALL, MakeColor(0, 0, 0), 1);
    SetBlendMode(BLEND_OPAQUE, 255);
}

// From full black to clear over 60 frames: 270 falling by 9 a frame, the
// values below 0 as clear as 0.
bool RunLongFadeIn(const std::function<void()>& scene) {
    return RunTimedLoop(LONG_FADE_FRAMES, [&](int k) {
        scene();
        DrawBlack(FadeOpacity(Fade::IN, k));
    });
}

void ReleaseAll(std::initializer_list<int> handles) {
    for (int handle : handles) ReleaseHandle(handle);
}

void AddShopVillager(double x, double y, std::span<const char* const> pictures) {
    FrameList frames;
    for (const char* picture : pictures) AppendGraphic(frames, picture);
    gWorld.npcs.push_back(MakeVillager(x, y, FACING_RIGHT));
    gView.npcFrames.push_back(std::move(frames));
}

class BrisaScene {
public:
    int brisaX = BRISA_X, brisaY = 0, huldenX = HULDEN_FROM_X;
    // Drives Brisa's and Hulden's animations: one step a frame.
    int counter = 0;
    // The party's walk away from her, counted on across its beats.
    int walkCounter = 0;

    FrameList brisaWalk;
    int brisaAngry = 0, brisaDown = 0, huldenPira = 0;
    int angry = 0, furious = 0, closedEyes = 0, surprised = 0;
    int peach = 0, carry = 0;

    // Her and her doll's animations: the first lists of their kinds in the
    // world's enemy pictures.  An empty list draws nothing.
    static const FrameList& BrisaStanding() {
        return gView.enemyFrames[KIND_BRISA * ENEMY_LISTS_EACH + ENEMY_FRAMES_MOVING];
    }
    static const FrameList& HuldenStanding() {
        return gView.enemyFrames[KIND_HULDEN * ENEMY_LISTS_EACH + ENEMY_FRAMES_MOVING];
    }
    static const FrameList& HuldenWalking() {
        return gView.enemyEffectFrames[KIND_HULDEN * ENEMY_LISTS_EACH + ENEMY_EFFECT_ATTACK];
    }

    void DrawBrisa(Her her) {
        const auto standing = [&] {
            return FramePicture(BrisaStanding(), (counter / STANDING_PACE) % STANDING_PICTURES);
        };
        switch (her) {
            case Her::STANDING: DrawAtStagePoint(standing(), brisaX, brisaY); break;
            case Her::STANDING_RIGHT: DrawAtStagePoint(standing(), brisaX, brisaY, true); break;
            case Her::ANGRY: DrawAtStagePoint(brisaAngry, brisaX, brisaY); break;
            case Her::ANGRY_RIGHT: DrawAtStagePoint(brisaAngry, brisaX, brisaY, true); break;
            case Her::DOWN_RIGHT: DrawAtStagePoint(brisaDown, brisaX, brisaY, true); break;
            case Her::UNSEEN: break;
        }
    }
    void DrawBrisaWalking(bool right) {
        DrawAtStagePoint(FramePicture(brisaWalk, (counter / BRISA_WALK_PACE) % BRISA_WALK_PICTURES), brisaX, brisaY,
                         right);
    }
    void DrawHulden() {
        DrawAtStagePoint(FramePicture(HuldenStanding(), (counter / STANDING_PACE) % STANDING_PICTURES), huldenX,
                         HULDEN_Y);
    }
    void DrawHuldenWalking() {
        DrawAtStagePoint(FramePicture(HuldenWalking(), (counter / DOLL_WALK_PACE) % DOLL_WALK_PICTURES), huldenX,
                         HULDEN_Y);
    }

    void DrawPlayer(Look look, uint8_t airborne = 0, int walk = 0) {
        const PlayerState& p = gPlayerState;
        switch (look) {
            case Look::RIGHT: gView.DrawPlayer(FACING_RIGHT, 0, airborne, walk, 0); break;
            case Look::LEFT: gView.DrawPlayer(FACING_LEFT, 0, airborne, walk, 0); break;
            case Look::ANGRY: DrawAtStagePoint(angry, p.x, p.y); break;
            case Look::FURIOUS: DrawAtStagePoint(furious, p.x, p.y); break;
            case Look::CLOSED_EYES: DrawAtStagePoint(closedEyes, p.x, p.y); break;
            case Look::CLOSED_EYES_LEFT: DrawAtStagePoint(closedEyes, p.x, p.y, true); break;
            case Look::SURPRISED: DrawAtStagePoint(surprised, p.x, p.y); break;
        }
    }
    static void DrawPartner(Facing facing = FACING_RIGHT) {
        gView.DrawPartner(PARTNER_POSE_IDLE, facing, 0, 0, 0, 0);
    }

    // One frame of the scene: the background, then `actors`.
    void Frame(const std::function<void()>& actors) {
        ++counter;
        DrawSceneFrame(actors);
    }
    // The frame of her first beats: the party, then Brisa as `her` draws her.
    void OpeningFrame(Look look, const std::function<void()>& her, uint8_t airborne = 0) {
        Frame([&] {
            DrawPartner();
            DrawPlayer(look, airborne);
            if (her) her();
        });
    }
    // The frame of a page, and of the beats drawn the same way (`extra`
    // last).
    void PageFrame(Setting setting, Look look, Her her, Doll doll, const std::function<void()>& extra = {}) {
        Frame([&] {
            switch (setting) {
                case Setting::FOREST:
                    gView.DrawStageObjects();
                    DrawPartner();
                    DrawPlayer(look);
                    gView.DrawFieldEnemies();
                    if (doll == Doll::STANDING) DrawHulden();
                    DrawBrisa(her);
                    break;
                case Setting::BESIDE_HER:
                    DrawBrisa(her);
                    DrawPartner();
                    DrawPlayer(look);
                    gView.DrawFieldEnemies();
                    break;
                case Setting::SHOP:
                    gView.DrawNpcs();
                    DrawPartner(FACING_LEFT);
                    DrawPlayer(look);
                    gView.DrawStageObjects();
                    break;
            }
            if (extra) extra();
        });
    }

    static ScreenPoint Villager(size_t index) {
        const std::vector<FieldEnemy>& npcs = gWorld.npcs;
        if (index >= npcs.size()) return OnScreen(gPlayerState.x, gPlayerState.y);
        return OnScreen(npcs[index].x, npcs[index].y);
    }
    ScreenPoint Tail(Speaker speaker) const {
        const PlayerState& p = gPlayerState;
        switch (speaker) {
            case Speaker::PLAYER: return OnScreen(p.x, p.y);
            case Speaker::PARTNER: return OnScreen(gWorld.partnerX, gWorld.partnerY);
            case Speaker::BRISA: return OnScreen(brisaX, brisaY);
            case Speaker::BRISA_IN_DOLL: return OnScreen(brisaX, VOICE_IN_DOLL_Y);
            case Speaker::ZALKA: return Villager(ZALKA);
            case Speaker::SHOP_BRISA: return Villager(SHOP_BRISA);
        }
        return OnScreen(p.x, p.y);
    }

    bool ShowPage(const Page& page, Setting setting) {
        if (page.makesCurrent != NO_CHANGE) ForcePartner(page.makesCurrent, PartnerSprites::KEPT);
        const ScreenPoint tail = Tail(page.speaker);
        return ShowSpeechPage(
            page.lines, tail.x, tail.y, [&] { PageFrame(setting, page.look, page.her, page.doll); }, page.bigText);
    }
    bool ShowPages(std::span<const Page> pages, Setting setting) {
        bool open = true;
        for (const Page& page : pages) open = ShowPage(page, setting) && open;
        return open;
    }

    void ReleasePictures() {
        for (int picture : brisaWalk) ReleaseHandle(picture);
        brisaWalk.clear();
        ReleaseAll({brisaAngry, brisaDown, huldenPira, angry, furious, closedEyes, surprised, peach, carry});
    }
};

// She paces left and back, standing between: 30 frames, 40 to the left,
// 30, 40 back, 30 facing right.
bool SheLooksAbout(BrisaScene& scene) {
    const auto stands = [&](Her her) {
        return RunTimedLoop(STAND_FRAMES, [&](int) {
            scene.OpeningFrame(Look::RIGHT, [&] { scene.DrawBrisa(her); });
        });
    };
    const auto paces = [&](int step, bool right) {
        return RunTimedLoop(PACE_FRAMES, [&](int) {
            scene.brisaX += step;
            scene.OpeningFrame(Look::RIGHT, [&] { scene.DrawBrisaWalking(right); });
        });
    };
    bool open = stands(Her::STANDING);
    open = paces(-PACE_STEP, false) && open;
    open = stands(Her::STANDING) && open;
    open = paces(PACE_STEP, true) && open;
    return stands(Her::STANDING_RIGHT) && open;
}

// The player jumps in beside her, the partner floats after him.
bool ThePartyComesIn(BrisaScene& scene) {
    PlayerState& p = gPlayerState;
    p.vy = JUMP_SPEED;
    bool open = RunTimedLoop(JUMP_FRAMES, [&](int) {
        p.x += JUMP_STEP;
        p.y += p.vy;
        p.vy += JUMP_GRAVITY;
        scene.OpeningFrame(Look::RIGHT, [&] { scene.DrawBrisa(Her::STANDING); }, 1);
    });
    p.y = LANDING_Y;
    p.vy = 0;
    open = RunTimedLoop(CATCH_UP_FRAMES,
                        [&](int) {
                            gWorld.partnerX += CATCH_UP_STEP;
                            scene.OpeningFrame(Look::ANGRY, [&] { scene.DrawBrisa(Her::STANDING); });
                        }) &&
           open;
    return open;
}

// Hulden walks up to her; the frame that brings her 40 px from Brisa is
// the walk's last.
bool HerDollWalksIn(BrisaScene& scene) {
    int frames = 0;
    const auto arrived = [&] { return scene.huldenX - scene.brisaX <= HULDEN_STOPS_SHORT; };
    while (!arrived() && frames++ < DOLL_WALK_CAP) {
        if (PumpWindowMessages() != 0) return false;
        scene.huldenX -= HULDEN_STEP;
        scene.Frame([&] {
            BrisaScene::DrawPartner();
            scene.DrawPlayer(Look::SURPRISED);
            scene.DrawHuldenWalking();
            scene.DrawBrisa(Her::ANGRY_RIGHT);
        });
        FlipScreen();
    }
    return PumpWindowMessages() == 0;
}

// The power peach pops out of her, drifting left and bouncing on the
// ground at 0.6 of its speed.
bool ThePeachPopsOut(BrisaScene& scene) {
    int peachX = scene.brisaX, peachY = scene.brisaY + PEACH_BELOW_HER;
    double speed = PEACH_LAUNCH;
    return RunTimedLoop(PEACH_FRAMES, [&](int) {
        peachX -= PEACH_DRIFT;
        peachY = static_cast<int>(peachY + speed);
        speed += PEACH_GRAVITY;
        if (peachY > PEACH_GROUND) {
            peachY = PEACH_GROUND;
            speed *= PEACH_BOUNCE;
        }
        scene.PageFrame(Setting::FOREST, Look::RIGHT, Her::DOWN_RIGHT, Doll::AWAY,
                        [&] { DrawAtStagePoint(scene.peach, peachX, peachY); });
    });
}

// Omra flies over to her, lifts her and holds her; the player turns and
// the party walks off left into the dark.
bool OmraCarriesHerOff(BrisaScene& scene) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    bool open = RunTimedLoop(FLY_FRAMES, [&](int) {
        w.partnerX += FLY_STEP_X;
        w.partnerY += FLY_STEP_Y;
        scene.Frame([&] {
            scene.DrawBrisa(Her::DOWN_RIGHT);
            BrisaScene::DrawPartner();
            scene.DrawPlayer(Look::RIGHT);
        });
    });
    const auto lifted = [&] {
        scene.Frame([&] {
            DrawAtStagePoint(scene.carry, w.partnerX, w.partnerY, true);
            scene.DrawPlayer(Look::RIGHT);
        });
    };
    open = RunTimedLoop(LIFT_FRAMES,
                        [&](int) {
                            w.partnerY -= FLY_STEP_Y;
                            lifted();
                        }) &&
           open;
    open = RunTimedLoop(HOLD_FRAMES, [&](int) { lifted(); }) && open;

    const auto leaving = [&](int walk) {
        scene.Frame([&] {
            DrawAtStagePoint(scene.carry, w.partnerX, w.partnerY);
            scene.DrawPlayer(Look::LEFT, 0, walk);
        });
    };
    open = RunTimedLoop(TURN_AWAY_FRAMES,
                        [&](int) {
                            p.x -= SCENE_WALK_STEP;
                            leaving(++scene.walkCounter);
                        }) &&
           open;
    open = RunPartyWalkWhile([&] { return p.x > LEAVE_PAST_X; }, scene.walkCounter, leaving, -SCENE_WALK_STEP) &&
           open;
    open = RunScreenFade(Fade::OUT,
                         [&](int) {
                             p.x -= SCENE_WALK_STEP;
                             w.partnerX -= SCENE_WALK_STEP;
                             leaving(++scene.walkCounter);
                         }) &&
           open;
    return open;
}

// The party in the village shop, with Zalka and Brisa behind the counter.
void MoveToTheShop() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    ChangeRoom(PLACE_VILLAGE_SQUARE, RoomReload::GRAPHICS_BANK, RoomVillagers::EMPTIED);
    w.houseInterior = SHOP_INTERIOR;
    p.x = SHOP_PLAYER_X;
    p.y = SHOP_PLAYER_Y;
    w.partnerX = SHOP_PARTNER_X;
    w.partnerY = SHOP_PARTNER_Y;
    PlayAreaMusic();
    StopSoundHandle(gSoundBank.areaMusic);
    PlaySoundHandle(gSoundBank.shopMusic, PLAY_LOOP, 1);
    w.cameraX = SHOP_CAMERA_X;
    // The bank load has let go of every picture: the old handles are stale.
    for (size_t i = 0; i < std::size(SHOP_PICTURES); ++i) gView.interiorPictures[i] = LoadGraphic(SHOP_PICTURES[i]);
    AddShopVillager(w.cameraX + ZALKA_FROM_CAMERA, p.y, ZALKA_PICTURES);
    AddShopVillager(w.cameraX + SHOP_BRISA_FROM_CAMERA, p.y + SHOP_BRISA_BELOW_PLAYER, SHOP_BRISA_PICTURES);
}

}  // namespace

std::vector<SceneText> BrisaTexts() {
    std::vector<SceneText> texts;
    const auto add = [&](std::span<const Page> pages) {
        for (const Page& page : pages) texts.push_back({page.lines, page.bigText, false});
    };
    for (std::span<const Page> pages :
         {std::span<const Page>(HER_CALL), std::span<const Page>(THE_DEBT), std::span<const Page>(HER_CHILD),
          std::span<const Page>(&HER_SIZE, 1), std::span<const Page>(&FROM_INSIDE, 1), std::span<const Page>(NO_USE),
          std::span<const Page>(&HER_CRY, 1), std::span<const Page>(CARRY_HER), std::span<const Page>(IN_THE_SHOP)})
        add(pages);
    return texts;
}

void PlayBrisaEvent() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    BrisaScene scene;

    for (const char* file : BRISA_WALK_FILES) AppendGraphic(scene.brisaWalk, file);
    scene.brisaAngry = LoadGraphic("Brisa-Angry.png");
    scene.brisaDown = LoadGraphic("Brisa-Down2.png");
    scene.huldenPira = LoadGraphic("Hulden-Pira.png");
    scene.angry = LoadGraphic("Velka-Angry2.png");
    scene.furious = LoadGraphic("Velka-Angry.png");
    scene.closedEyes = LoadGraphic("Velka-CloseEye.png");
    scene.surprised = LoadGraphic("Velka-Surprise.png");

    scene.brisaY = static_cast<int>(p.y) + BRISA_BELOW_PLAYER;
    p.x = PLAYER_FROM_X;
    w.partnerX = PARTNER_FROM_X;
    w.partnerY = p.y - PARTNER_ABOVE;
    const int savedPartner = ForcePartner(PARTNER_OMRA, PartnerSprites::KEPT);
    int track = StartSceneMusic("Event-Brisa.mp3");

    // She comes out of the dark, looks about and calls out.
    RunLongFadeIn([&] { scene.OpeningFrame(Look::RIGHT, [&] { scene.DrawBrisa(Her::STANDING); }); });
    SheLooksAbout(scene);
    scene.ShowPages(HER_CALL, Setting::FOREST);
    const SurprisedActor brisa{static_cast<double>(scene.brisaX), static_cast<double>(scene.brisaY),
                               FirstPicture(BrisaScene::BrisaStanding())};
    ShowSurpriseMarks({brisa}, [&] { scene.OpeningFrame(Look::RIGHT, [&] { scene.DrawBrisa(Her::STANDING_RIGHT); }); });
    ThePartyComesIn(scene);
    scene.ShowPages(THE_DEBT, Setting::FOREST);
    scene.ShowPages(HER_CHILD, Setting::FOREST);

    // She calls her doll and climbs in.
    HerDollWalksIn(scene);
    scene.ShowPage(HER_SIZE, Setting::FOREST);
    RunTimedLoop(CLIMB_IN_FRAMES, [&](int) {
        ClearDrawTarget();
        scene.OpeningFrame(Look::RIGHT, [&] {
            DrawAtStagePoint(scene.huldenPira, scene.huldenX, HULDEN_Y);
            scene.DrawBrisa(Her::STANDING_RIGHT);
        });
    });
    scene.ShowPage(FROM_INSIDE, Setting::FOREST);
    scene.ShowPages(NO_USE, Setting::FOREST);

    // The battle starts with the partner the party came with, its pictures
    // loaded again.
    RestorePartner(savedPartner, PartnerSprites::KEPT);
    const bool won = RunSceneBattle(
        [] {
            gView.LoadPartnerSprites();
            return RunHuldenBrisaBattle();
        },
        TransitionMusic::ENTRYS_OWN, KeptPlayer::WHOLE_PIXELS_ONLY, track);
    if (!won) {
        // Handles are never reused, so these releases cannot touch what the
        // game over loaded in their place.
        scene.ReleasePictures();
        ReleaseHandle(track);
        return;
    }
    PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 1);
    scene.peach = LoadGraphic("Item-PowerPeach.png");
    scene.carry = LoadGraphic("Omra-LiftBrisa.png");

    scene.ShowPage(HER_CRY, Setting::FOREST);
    ThePeachPopsOut(scene);
    ShowPowerPeach([&] { scene.OpeningFrame(Look::RIGHT, [&] { scene.DrawBrisa(Her::DOWN_RIGHT); }); });

    // The party walks up to her; Omra carries her off.
    RunPartyWalk(WALK_UP_FRAMES, scene.walkCounter, [&](int walk) {
        scene.Frame([&] {
            scene.DrawBrisa(Her::DOWN_RIGHT);
            BrisaScene::DrawPartner();
            scene.DrawPlayer(Look::RIGHT, 0, walk);
        });
    });
    scene.ShowPages(CARRY_HER, Setting::BESIDE_HER);
    OmraCarriesHerOff(scene);

    // In the village shop.  The bank load in the move lets go of the
    // scene's pictures too.
    MoveToTheShop();
    scene.closedEyes = LoadGraphic("Velka-CloseEye.png");
    RunLongFadeIn([&] {
        scene.Frame([&] {
            gView.DrawDoorsAndPipes(1);
            gView.DrawNpcs();
            BrisaScene::DrawPartner(FACING_LEFT);
            scene.DrawPlayer(Look::LEFT);
        });
    });
    scene.ShowPages(IN_THE_SHOP, Setting::SHOP);

    scene.ReleasePictures();
    EndScene(STORY_BRISA_BEATEN, {track});
}

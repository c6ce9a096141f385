// The first scene of a new game, in front of Omra's home: she ends her
// broadcast behind the door, the player bursts in, the view closes in on
// the two, the peach that vanished from the player's garden is talked
// over, Omra tests the player with a zap from her sleeve, and the player
// drags her off to look for it.  The prologue's title card follows, and
// the party walks out onto the road.  The story value is left to the
// first partner's scene that follows at once.
//
// The camera stays at the stage's top-left throughout, so stage points
// and screen points are the same here.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "events/opening_scenes.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "field/field_view.h"
#include "field/game_driver.h"
#include "field/game_world.h"
#include "field/places.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// ---------------------------------------------------------------------------
// The lines
// ---------------------------------------------------------------------------
// Pages in the order they are shown.  BIG pages show line 1 alone in the
// big font.
constexpr bool BIG = true;

const PageLines SIGN_OFF{"・・・というわけで、今日の配信はここまで！", "みんな、見てくれてありがとう～。",
                         "また次の配信で会おうね！ばいばーい！"};
const PageLines SIGH{"ふう・・・今日もつかれたなぁ。"};
const PageLines CHEER{"おむらさーん！！"};
const PageLines VIEWER_GREETING{"どうも、いつも配信見てます！"};
const PageLines WELCOME{"あ、べるかちゃん。いらっしゃい。", "今日はどうしたの？"};
const PageLines ANOTHER_ZAP{"もしかして、またビリビリしてほしいの？", "昨日の夜もしてあげたばっかりじゃない。"};
const PageLines RATHER_NOT{"いや、それは遠慮しておくわ。", "あんなのを喜んでたなんて信じられない。",
                           "むしろ気持ち悪いくらいよ。"};
const PageLines WHAT{"・・・え？"};
const PageLines PEACH_GONE{"それより、家で育ててた桃がなくなったの。", "おむらさん、何か見なかった？"};
const PageLines BUSY{"ううん、配信で忙しかったから・・・。"};
const PageLines SPECIAL_PEACH{"あれは自分で増える特別な桃なのよ。", "天人の希望とも言われてるくらいだし、",
                              "盗まれても不思議じゃないわね。"};
const PageLines IMPRESSED{"へえ～、すごい桃なんだね。", "（自分で増える桃って・・・", "ちょっとこわいかも・・・）"};
const PageLines WAY_OF_SPEAKING{"ところで、べるかちゃん。", "なんだか口調が変わってない？"};
const PageLines HUH{"・・・はぁ？"};
const PageLines HEAVE_HO{"えーいっ！"};
const PageLines ZAP{"ビリビリビリ！！"};
const PageLines YELL{"何すんのよ！！"};
const PageLines BANGS{"やっぱり・・・いつものべるかちゃんなら", "よろこぶはずなのに。何かがおかしいよ。",
                      "ほら、その前髪を見て！"};
const PageLines WOKE_UP_LIKE_THIS{"前髪？朝起きたらこうなってたのよ。"};
const PageLines GO_LOOKING{"桃がなくなったせいで前髪がおかしくなったのね。", "探しに行くわよ！おむらさんもついてきて！"};
const PageLines GROAN{"えぇ～・・・"};
const PageLines DONT_GROAN{"えぇ～じゃない！"};
const PageLines HURRY_UP{"ほら、さっさと行くわよ！"};
const PageLines WHIMPER{"うう・・・ひどいよ～・・・"};

const char* const SUBTITLE = "ドMが消えた日";

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------
constexpr double OMRA_X = 320, OMRA_Y = 280;
constexpr double ENTRANCE_X = -200, ENTRANCE_Y = 298;   // outside, off the screen's left
constexpr double WALK_STEP = 4;
constexpr double TALK_X = 230;          // the player stops at the first x at or past it
constexpr int WALK_CAP = 1000;          // a walk that could never reach it stops here
constexpr int HOME_DOOR = 0;            // the door is the home's first stage object
constexpr int DOOR_OPEN_STEPS = 24;
constexpr double CLOSE_ZOOM = 1.5;
constexpr double ZOOM_STEP = 0.02;
constexpr double LEFT_OF_PLAYER = 60;   // the player's tail when she turns to Omra
constexpr int WONDER_FRAMES = 60;
constexpr int TIMED_PAGE_FRAMES = 40;   // the two beats that end by themselves
constexpr int SLEEVE_FRAMES = 30;
constexpr double SLEEVE_DIP = 10;       // Omra crouches this far to swing
constexpr int ZAP_FLASH_FRAMES = 3;
constexpr int DRAG_FRAMES = 60;
constexpr double DRAG_DARKEN = 4.4;
constexpr int FADE_IN_FRAMES = 60;
constexpr double FADE_IN_RATE = 4.3;
constexpr int PAUSE_MS = 500;
constexpr int LOGO_X = 40, LOGO_Y = 40;
constexpr int SUBTITLE_X = 40, SUBTITLE_Y = 140;
constexpr int UNCOVER_STEPS = 120;
constexpr int CARD_FADE_FRAMES = 120;
constexpr double CARD_FADE_RATE = 2.2;
constexpr double ROAD_PLAYER_X = 0, ROAD_PLAYER_Y = 215;
constexpr double ROAD_PARTNER_X = -60, ROAD_PARTNER_Y = 175;

// ---------------------------------------------------------------------------
// One frame of the scene
// ---------------------------------------------------------------------------
enum class Door : uint8_t { HIDDEN, BEHIND_OMRA, OVER_OMRA, STAGE_OBJECTS };
enum class Omra : uint8_t { HIDDEN, STANDING, SWINGING_SLEEVE, PULLING_A_FACE };
enum class Player : uint8_t { HIDDEN, STANDING, WALKING, CLOSED_EYES, ANGRY, ZAP_FLASHING, ZAPPED };

struct Shot {
    Door door = Door::BEHIND_OMRA;
    int doorSteps = 0;
    Omra omra = Omra::STANDING;
    Player player = Player::STANDING;
    double zoom = 0;   // 0: not zoomed
    double sleeveTip = 0;
};

struct Pictures {
    int angry = 0, closedEyes = 0, omraHate = 0, sleeve = 0, sleeveArm = 0, logo = 0;
    int music = 0;
};

class Prologue {
public:
    void Play();

private:
    void DrawShot(const Shot& s, int frame);
    void DrawOmra(const Shot& s);
    void DrawPlayerAs(Player player, int frame);

    bool Talk(const PageLines& lines, double tailX, double tailY, const Shot& s, bool big = false);
    bool AtOmra(const PageLines& lines, const Shot& s, bool big = false) {
        return Talk(lines, gWorld.partnerX, gWorld.partnerY, s, big);
    }
    bool LeftOfPlayer(const PageLines& lines, const Shot& s, bool big = false) {
        return Talk(lines, gPlayerState.x - LEFT_OF_PLAYER, gPlayerState.y, s, big);
    }
    bool AtPlayer(const PageLines& lines, const Shot& s, bool big = false) {
        return Talk(lines, gPlayerState.x, gPlayerState.y, s, big);
    }
    // Omra's bubble shown for a fixed count of frames, without a confirm;
    // its tail follows her.
    bool TimedBubbleAtOmra(const PageLines& lines, int frames, bool big, const std::function<void(int frame)>& scene);
    bool Walk(int frames, const std::function<Shot(int frame)>& shot);
    // A beat that ends by itself after TIMED_PAGE_FRAMES, or sooner on a
    // new press of A with the confirm sound.
    bool HoldOrA(const std::function<void(int frame)>& scene);

    void FadeIn();
    void BurstIn();
    void Greetings();
    void SleeveZap();
    void DragOff();
    void TitleCard();
    void OntoTheRoad();

    Pictures pic_;
    int walkCounter_ = 0;   // never reset: the walk animation runs on from walk to walk
};

void Prologue::DrawOmra(const Shot& s) {
    const GameWorld& w = gWorld;
    FieldView& v = gView;
    switch (s.omra) {
        case Omra::HIDDEN: break;
        case Omra::STANDING: v.DrawPartner(PARTNER_POSE_IDLE, FACING_LEFT, 0, 0, 0, 0); break;
        case Omra::SWINGING_SLEEVE: {
            v.DrawPartnerPose(PARTNER_POSE_ABILITY, FACING_LEFT, 0);
            DrawAtStagePoint(pic_.sleeveArm, w.partnerX - 10, w.partnerY + 10, true);
            // The band, 10 px high, from her arm to the tip as it flies.
            const double top = w.partnerY + 5;
            const double root = w.partnerX - 5;
            const int left = static_cast<int>(std::min(root, s.sleeveTip)) - w.cameraX;
            const int right = static_cast<int>(std::max(root, s.sleeveTip)) - w.cameraX;
            const int y = static_cast<int>(top) - w.cameraY;
            DrawImageStretched(left, y, right, y + 10, pic_.sleeve, 1);
            break;
        }
        case Omra::PULLING_A_FACE: DrawAtStagePoint(pic_.omraHate, w.partnerX, w.partnerY, true); break;
    }
}

void Prologue::DrawPlayerAs(Player player, int frame) {
    const PlayerState& p = gPlayerState;
    FieldView& v = gView;
    const FrameList& zapped = v.playerFrames[PLAYER_FRAMES_DAMAGE];
    switch (player) {
        case Player::HIDDEN: break;
        case Player::STANDING: v.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0); break;
        case Player::WALKING: v.DrawPlayer(FACING_RIGHT, 0, 0, walkCounter_, 0); break;
        case Player::CLOSED_EYES: DrawAtStagePoint(pic_.closedEyes, p.x, p.y); break;
        case Player::ANGRY: DrawAtStagePoint(pic_.angry, p.x, p.y); break;
        case Player::ZAP_FLASHING:
            DrawAtStagePoint(FramePicture(zapped, (frame / ZAP_FLASH_FRAMES) % 2), p.x, p.y);
            break;
        case Player::ZAPPED: DrawAtStagePoint(FramePicture(zapped, 1), p.x, p.y); break;
    }
}

// The background, the door before or after Omra, the player; a zoomed
// shot is then taken from the screen and drawn again enlarged about its
// centre.  The window comes after, unzoomed.
void Prologue::DrawShot(const Shot& s, int frame) {
    FieldView& v = gView;
    DrawSceneFrame([&] {
        if (s.door == Door::STAGE_OBJECTS) v.DrawStageObjects();
        if (s.door == Door::BEHIND_OMRA) v.DrawObjectSquashed(s.doorSteps, HOME_DOOR);
        DrawOmra(s);
        if (s.door == Door::OVER_OMRA) v.DrawObjectSquashed(s.doorSteps, HOME_DOOR);
        DrawPlayerAs(s.player, frame);
    });
    if (s.zoom <= 0) return;
    CaptureScreenToImage(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, v.screenCapture);
    ClearDrawTarget();
    SetTextureFilter(FILTER_BILINEAR);
    DrawImageRotated(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2, s.zoom, 0.0, v.screenCapture, 0, 0);
    SetTextureFilter(FILTER_NEAREST);
}

bool Prologue::Talk(const PageLines& lines, double tailX, double tailY, const Shot& s, bool big) {
    const GameWorld& w = gWorld;
    int frame = 0;
    return ShowSpeechPage(lines, static_cast<int>(tailX) - w.cameraX, static_cast<int>(tailY) - w.cameraY,
                          [&] { DrawShot(s, frame++); }, big);
}

bool Prologue::TimedBubbleAtOmra(const PageLines& lines, int frames, bool big,
                                 const std::function<void(int frame)>& scene) {
    const GameWorld& w = gWorld;
    FieldView& v = gView;
    v.DrawSpeechBubble(" ", "", "", 1, 0, 0, 0);
    return RunTimedLoop(frames, [&](int frame) {
        scene(frame);
        v.DrawSpeechBubble(lines.line1, lines.line2, lines.line3, 0, static_cast<int>(w.partnerX) - w.cameraX,
                           static_cast<int>(w.partnerY) - w.cameraY, big ? 1 : 0);
    });
}

// The player walks right alone, 4 px a frame, the walk animation counting
// on.
bool Prologue::Walk(int frames, const std::function<Shot(int frame)>& shot) {
    PlayerState& p = gPlayerState;
    return RunTimedLoop(frames, [&](int frame) {
        p.x += WALK_STEP;
        ++walkCounter_;
        DrawShot(shot(frame), frame);
    });
}

// ---------------------------------------------------------------------------
// The beats
// ---------------------------------------------------------------------------
bool Prologue::HoldOrA(const std::function<void(int frame)>& scene) {
    int frames = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    return RunFrameLoop(previous, [&](const FrameInput& in) {
        if (NewlyPressedA(in)) {
            PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
            return LoopStep::Exit;
        }
        scene(frames);
        return ++frames >= TIMED_PAGE_FRAMES ? LoopStep::Last : LoopStep::Next;
    });
}

void Prologue::FadeIn() {
    RunTimedLoop(FADE_IN_FRAMES, [](int i) {
        DrawSceneFrame([] { gView.DrawStageObjects(); });
        SetBlendMode(BLEND_ALPHA, static_cast<int>(255 - FADE_IN_RATE * i));
        DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(0, 0, 0), 1);
        SetBlendMode(BLEND_OPAQUE, 255);
    });
    PlaySoundHandle(pic_.music, PLAY_LOOP, 1);
    SetSoundVolume(gConfig.bgmVolume, pic_.music);
}

// Omra signs off behind the closed door, the player calls from outside,
// the door swings open as she walks in and shuts behind her, and the view
// closes in on the two.
void Prologue::BurstIn() {
    PlayerState& p = gPlayerState;
    FieldView& v = gView;
    const Shot behindDoor{Door::BEHIND_OMRA, 0, Omra::HIDDEN, Player::HIDDEN};
    AtOmra(SIGN_OFF, behindDoor);
    AtOmra(SIGH, behindDoor);
    p.x = ENTRANCE_X;
    p.y = ENTRANCE_Y;
    AtPlayer(CHEER, behindDoor, BIG);

    // Omra wonders who calls: the mark above her, as tall as her first
    // standing picture.
    const SurprisedActor omra{gWorld.partnerX, gWorld.partnerY,
                              FirstPicture(v.partnerPoses[PARTNER_OMRA * PARTNER_POSES_EACH + PARTNER_POSE_IDLE])};
    const MarkCentre mark = SurpriseMarkPoint(omra);
    RunTimedLoop(WONDER_FRAMES, [&](int) {
        DrawShot({Door::BEHIND_OMRA, 0, Omra::HIDDEN, Player::STANDING}, 0);
        DrawImageRotated(mark.x, mark.y, 1.0, 0.0, v.questionMark, 1, 0);
    });

    PlaySoundFile(".\\SE\\DoorOpen.wav");
    Walk(DOOR_OPEN_STEPS, [](int k) { return Shot{Door::OVER_OMRA, k, Omra::STANDING, Player::WALKING}; });
    Walk(20, [](int) { return Shot{Door::OVER_OMRA, DOOR_OPEN_STEPS, Omra::STANDING, Player::WALKING}; });
    Walk(DOOR_OPEN_STEPS,
         [](int k) { return Shot{Door::BEHIND_OMRA, DOOR_OPEN_STEPS - k, Omra::STANDING, Player::WALKING}; });
    PlaySoundFile(".\\SE\\DoorClose.wav");
    Walk(25, [](int l) { return Shot{Door::BEHIND_OMRA, 0, Omra::STANDING, Player::WALKING, 1 + ZOOM_STEP * l}; });

    // On to where she talks; the frame that reaches it is not drawn.  A
    // closed window stops the walk too.
    for (int frame = 0; frame < WALK_CAP && PumpWindowMessages() == 0; ++frame) {
        p.x += WALK_STEP;
        ++walkCounter_;
        if (p.x >= TALK_X) break;
        DrawShot({Door::BEHIND_OMRA, 0, Omra::STANDING, Player::WALKING, CLOSE_ZOOM}, frame);
        FlipScreen();
    }
}

void Prologue::Greetings() {
    const Shot standing{Door::BEHIND_OMRA, 0, Omra::STANDING, Player::STANDING, CLOSE_ZOOM};
    Shot closedEyes = standing;
    closedEyes.player = Player::CLOSED_EYES;
    LeftOfPlayer(VIEWER_GREETING, standing);
    AtOmra(WELCOME, standing);
    AtOmra(ANOTHER_ZAP, standing);
    LeftOfPlayer(RATHER_NOT, closedEyes);
    AtOmra(WHAT, closedEyes);
    LeftOfPlayer(PEACH_GONE, standing);
    AtOmra(BUSY, standing);
    LeftOfPlayer(SPECIAL_PEACH, standing);
    AtOmra(IMPRESSED, standing);
    AtOmra(WAY_OF_SPEAKING, standing);

    // Her one-word answer ends on A, or by itself.
    const PlayerState& p = gPlayerState;
    const GameWorld& w = gWorld;
    FieldView& v = gView;
    const int tailX = static_cast<int>(p.x) - w.cameraX, tailY = static_cast<int>(p.y) - w.cameraY;
    v.DrawSpeechBubble(" ", "", "", 1, tailX, tailY, 0);
    HoldOrA([&](int frame) {
        DrawShot(closedEyes, frame);
        v.DrawSpeechBubble(HUH.line1, HUH.line2, HUH.line3, 0, tailX, tailY, 0);
    });
}

// Omra crouches and flings her sleeve at the player, the band flying out to
// her; the zap; the player flashes and stands stunned, and Omra rises.
void Prologue::SleeveZap() {
    const PlayerState& p = gPlayerState;
    GameWorld& w = gWorld;
    const double step = (p.x - w.partnerX) / SLEEVE_FRAMES;
    w.partnerY += SLEEVE_DIP;
    const double root = w.partnerX - 5;
    Shot swing{Door::BEHIND_OMRA, 0, Omra::SWINGING_SLEEVE, Player::STANDING, CLOSE_ZOOM, root};
    TimedBubbleAtOmra(HEAVE_HO, SLEEVE_FRAMES, BIG, [&](int frame) {
        swing.sleeveTip = root + step * frame;
        DrawShot(swing, frame);
    });

    swing.sleeveTip = root + step * SLEEVE_FRAMES;
    swing.player = Player::ZAP_FLASHING;
    PlaySoundFile(".\\SE\\Biri.wav");
    LeftOfPlayer(ZAP, swing, BIG);
    StopSoundFile();

    // Stunned: up to 40 frames without a window; A cuts it short.
    swing.player = Player::ZAPPED;
    HoldOrA([&](int frame) { DrawShot(swing, frame); });
    w.partnerY -= SLEEVE_DIP;
}

void Prologue::DragOff() {
    const Shot angry{Door::BEHIND_OMRA, 0, Omra::STANDING, Player::ANGRY, CLOSE_ZOOM};
    Shot standing = angry;
    standing.player = Player::STANDING;
    AtPlayer(YELL, angry, BIG);
    AtOmra(BANGS, angry);
    LeftOfPlayer(WOKE_UP_LIKE_THIS, angry);
    LeftOfPlayer(GO_LOOKING, standing);

    Shot face = angry;
    face.omra = Omra::PULLING_A_FACE;
    face.player = Player::STANDING;
    AtOmra(GROAN, face);
    face.player = Player::ANGRY;
    LeftOfPlayer(DONT_GROAN, face);

    // The view widens again as the player sets off.
    Walk(25, [](int s) {
        return Shot{Door::BEHIND_OMRA, 0, Omra::PULLING_A_FACE, Player::WALKING, CLOSE_ZOOM - ZOOM_STEP * s};
    });
    LeftOfPlayer(HURRY_UP, {Door::BEHIND_OMRA, 0, Omra::STANDING, Player::STANDING});

    // Both off to the right, Omra still facing back, whimpering; then the
    // screen goes dark over the same walk.
    PlayerState& p = gPlayerState;
    const Shot leaving{Door::STAGE_OBJECTS, 0, Omra::STANDING, Player::WALKING};
    TimedBubbleAtOmra(WHIMPER, DRAG_FRAMES, false, [&](int frame) {
        p.x += WALK_STEP;
        gWorld.partnerX += WALK_STEP;
        ++walkCounter_;
        DrawShot(leaving, frame);
    });
    RunTimedLoop(DRAG_FRAMES, [&](int u) {
        p.x += WALK_STEP;
        gWorld.partnerX += WALK_STEP;
        ++walkCounter_;
        DrawShot(leaving, u);
        SetBlendMode(BLEND_ALPHA, static_cast<int>(DRAG_DARKEN * u));
        DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(0, 0, 0), 1);
        SetBlendMode(BLEND_OPAQUE, 255);
    });

    for (int picture : {pic_.sleeve, pic_.sleeveArm, pic_.angry, pic_.closedEyes, pic_.omraHate})
        ReleaseHandle(picture);
    pic_.sleeve = pic_.sleeveArm = pic_.angry = pic_.closedEyes = pic_.omraHate = 0;
    StopSoundHandle(pic_.music);
    WaitMilliseconds(PAUSE_MS);
    ReleaseHandle(pic_.music);
    pic_.music = 0;
}

void Prologue::TitleCard() {
    const int music = LoadSoundFile(".\\BGM\\stage_logo_short.mp3", 3);
    SetSoundVolume(gConfig.bgmVolume, music);
    PlaySoundHandle(music, PLAY_BACKGROUND, 1);
    pic_.music = music;

    int width = 0, height = 0;
    GetImageSize(pic_.logo, &width, &height);
    // Uncovered from the left over the black the walk left.
    RunTimedLoop(UNCOVER_STEPS + 1, [&](int x) {
        DrawImagePart(LOGO_X, LOGO_Y, 0, 0, width * x / UNCOVER_STEPS, height, pic_.logo, 1);
    });
    WaitMilliseconds(PAUSE_MS);
    const Color white = MakeColor(255, 255, 255);
    RunTimedLoop(CARD_FADE_FRAMES, [&](int y) {
        ClearDrawTarget();
        DrawImage(LOGO_X, LOGO_Y, pic_.logo, 1);
        SetBlendMode(BLEND_ALPHA, static_cast<int>(CARD_FADE_RATE * y));
        DrawTextWithFont(SUBTITLE_X, SUBTITLE_Y, SUBTITLE, white, gView.talkFont);
        SetBlendMode(BLEND_OPAQUE, 255);
    });
    // The A that ends the card plays no sound.
    WaitForNewlyPressedA([&] {
        ClearDrawTarget();
        DrawImage(LOGO_X, LOGO_Y, pic_.logo, 1);
        DrawTextWithFont(SUBTITLE_X, SUBTITLE_Y, SUBTITLE, white, gView.talkFont);
    });
    RunTimedLoop(CARD_FADE_FRAMES, [&](int z) {
        ClearDrawTarget();
        SetBlendMode(BLEND_ALPHA, static_cast<int>(255 - CARD_FADE_RATE * z));
        DrawImage(LOGO_X, LOGO_Y, pic_.logo, 1);
        DrawTextWithFont(SUBTITLE_X, SUBTITLE_Y, SUBTITLE, white, gView.talkFont);
        SetBlendMode(BLEND_OPAQUE, 255);
    });
    StopSoundHandle(music);
}

// Out onto the road: the whole bank reloaded for it (the scene's pictures
// go with it), its music, and the party walking in from the left edge out
// of the black.
void Prologue::OntoTheRoad() {
    PlayerState& p = gPlayerState;
    GameWorld& w = gWorld;
    ReleaseFieldImages();
    pic_.logo = 0;
    ChangeRoom(PLACE_ROAD_START, RoomReload::GRAPHICS_BANK);
    PlayAreaMusic();
    p.x = ROAD_PLAYER_X;
    p.y = ROAD_PLAYER_Y;
    w.partnerX = ROAD_PARTNER_X;
    w.partnerY = ROAD_PARTNER_Y;
    w.cameraX = 0;
    w.cameraY = 0;

    FieldView& v = gView;
    RunScreenFade(Fade::IN, [&](int) {
        p.x += WALK_STEP;
        w.partnerX += WALK_STEP;
        ++walkCounter_;
        DrawSceneFrame([&] {
            v.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, walkCounter_, 0);
            v.DrawPlayer(FACING_RIGHT, 0, 0, walkCounter_, 0);
            v.DrawFieldEnemies();
            v.DrawStageObjects();
        });
    });
    ReleaseHandle(pic_.music);
    pic_.music = 0;
}

void Prologue::Play() {
    GameWorld& w = gWorld;
    w.cameraX = 0;
    w.cameraY = 0;
    w.partnerX = OMRA_X;
    w.partnerY = OMRA_Y;
    pic_.angry = LoadGraphic("Velka-Angry.png");
    pic_.closedEyes = LoadGraphic("Velka-CloseEye.png");
    pic_.omraHate = LoadGraphic("Omra-Hate.png");
    pic_.sleeve = LoadGraphic("Sode.png");
    pic_.sleeveArm = LoadGraphic("Omra-SodeArm.png");
    pic_.logo = LoadGraphic("Rogo-Prologue.png");
    pic_.music = LoadSoundFile(".\\BGM\\Event01.mp3", 3);
    SetSoundVolume(gConfig.bgmVolume, pic_.music);

    // A closed window ends every page and loop at once; the room change and
    // the card's pauses still run.
    FadeIn();
    BurstIn();
    Greetings();
    SleeveZap();
    DragOff();
    TitleCard();
    OntoTheRoad();
}

}  // namespace

std::vector<SceneText> PrologueTexts() {
    std::vector<SceneText> texts;
    for (const PageLines* page : {&SIGN_OFF, &SIGH, &VIEWER_GREETING, &WELCOME, &ANOTHER_ZAP, &RATHER_NOT, &WHAT,
                                  &PEACH_GONE, &BUSY, &SPECIAL_PEACH, &IMPRESSED, &WAY_OF_SPEAKING, &HUH, &BANGS,
                                  &WOKE_UP_LIKE_THIS, &GO_LOOKING, &GROAN, &DONT_GROAN, &HURRY_UP, &WHIMPER})
        texts.push_back({*page, false, false});
    for (const PageLines* page : {&CHEER, &HEAVE_HO, &ZAP, &YELL}) texts.push_back({*page, BIG, false});
    return texts;
}

void PlayPrologueEvent() { Prologue().Play(); }

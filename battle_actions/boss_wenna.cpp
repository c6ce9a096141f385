// Wenna's attacks: the two rabbits (each guarded on its own), the fire
// spell that hardens her, the falling ceiling, and the two dialogues of her
// battles.  Her dragon-bullet volley is in boss_wenna_dragon.cpp.  Every
// loop pumps the window and ends when it closes; every picture an attack
// loads is released on every way out of it.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle_actions/boss_attacks.h"
#include "battle_actions/boss_toolkit.h"
#include "battle_actions/enemy_script_frames.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

// Her attack frame: the first of her kind's attack list.
constexpr int WENNA_ATTACK_FRAME = 0;

void DrawWennaAttacking(int slot) { DrawEnemiesInPose(slot, EFFECT_ATTACK, WENNA_ATTACK_FRAME); }

// The spell title's actors: the player and the partner standing, Wenna on
// her attack frame.
std::function<void(int)> SpellScene(int slot) {
    return [slot](int) {
        DrawPlayerAndPartner(ACTION_POSE_STAND);
        DrawWennaAttacking(slot);
    };
}

// ---------------------------------------------------------------------------
// The rabbits
// ---------------------------------------------------------------------------
constexpr const char* RABBIT_PICTURE = ".\\Graphic\\Usagi-A1.png";
constexpr int RABBIT_POSE_FRAMES = 30;
constexpr double RABBIT_START_X = 700;
constexpr double RABBIT_START_VY = -30;
constexpr double RABBIT_GRAVITY = 2;
// The first rabbit crosses this far in its window and lands on the player.
constexpr double RABBIT_CROSSING = 560;
constexpr int FIRST_WINDOW_FRAMES = 29;
constexpr int SECOND_WINDOW_FRAMES = 21;
// The second rabbit jumps on this frame of the first window and moves from
// the next one on.
constexpr int SECOND_RABBIT_JUMPS_ON = 20;
constexpr int RABBIT_AFTERMATH_FRAMES = 30;

struct Rabbit {
    double x = RABBIT_START_X;
    double y = 0;
    double vy = RABBIT_START_VY;

    void Step() {
        x -= RABBIT_CROSSING / FIRST_WINDOW_FRAMES;
        y += vy;
        vy += RABBIT_GRAVITY;
    }
    void Draw(int picture) const { DrawPictureAt(picture, x, y); }
};

// Wenna's strength against the player, less the guard.
float RabbitDamage(const EnemySlot& e, const ActionHit& hit) {
    return static_cast<float>(e.melee - gPlayerState.defence - hit.guardState + 1);
}

// ---------------------------------------------------------------------------
// The fire spell
// ---------------------------------------------------------------------------
constexpr const char* FIRE_TITLE = "火術「ともしびの衣　－燃えずの皮－」";
constexpr const char* FIRE_SOUND = ".\\SE\\Tomoshibi.wav";
constexpr int8_t FIRE_TURNS = 2;
constexpr int16_t FIRE_DEFENCE = 2;
constexpr int FIRE_FRAMES = 60;

// ---------------------------------------------------------------------------
// The falling ceiling
// ---------------------------------------------------------------------------
constexpr const char* CEILING_TITLE = "落天「千年楼の大天井」";
constexpr const char* WENNA_CUT_IN = ".\\Graphic\\Bexo-CutIn.png";
constexpr const char* CEILING_PICTURE = ".\\Graphic\\Kinkakuji.png";
constexpr const char* CEILING_FALL_SOUND = ".\\SE\\Fall.wav";
constexpr const char* CEILING_QUAKE_SOUND = ".\\SE\\Quake.wav";
// She walks out of the screen 6 px a frame for 60 frames, and back after.
constexpr int CEILING_WALK_FRAMES = 60;
constexpr float CEILING_WALK_STEP = 6;
constexpr double CEILING_X = 200;
constexpr double CEILING_START_Y = -607;
constexpr double CEILING_FALL_STEP = 20;
constexpr int CEILING_WINDOW_FRAMES = 40;
// Where it lands: the start and 39 steps.
constexpr double CEILING_LANDED_Y = CEILING_START_Y + CEILING_FALL_STEP * (CEILING_WINDOW_FRAMES - 1);
constexpr int CEILING_AFTERMATH_FRAMES = 60;

// Wenna as the first picture of her ordinary animation, mirrored (she
// walks to the right), every other slot in use with DrawEnemy.
void DrawWennaWalkingRight(int slot) {
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        if (i == slot) {
            const EnemySlot& e = gEnemies[i];
            DrawPictureAt(FirstPicture(EnemyFrames(e.kind, ENEMY_FRAMES_MOVING)), e.x, e.y, true);
        } else {
            DrawEnemy(i, 0);
        }
    }
}

// ---------------------------------------------------------------------------
// The dialogues
// ---------------------------------------------------------------------------
constexpr const char* ANGRY_PLAYER_PICTURE = ".\\Graphic\\Velka-AngryS2.png";
constexpr const char* BLANK_LINE = "　";
// A partner floating at the second partner's height is drawn this much
// higher or lower while another partner speaks for her.
constexpr float INTRO_PARTNER_SHIFT = 30;
constexpr float REMATCH_PARTNER_SHIFT = 42;

enum class Speaker : uint8_t { Partner, Wenna, Player };

struct DialoguePage {
    Speaker speaker;
    const char* lines[3];
};

constexpr DialoguePage INTRO_PAGES[] = {
    {Speaker::Partner, {"ダメですね、1ターンに30も回復されるんじゃ　", "どう足掻いても勝てっこないですよ　", BLANK_LINE}},
    {Speaker::Wenna,
     {"ほらほら、帰るならゲームオーバーにならないうちに　", "さっさと帰りなさい　　　　　　　　　　",
      "別に取って食ったりはしないわよ　"}},
    {Speaker::Player, {"くっ、ここは逃げるしかないか・・・！　", BLANK_LINE, BLANK_LINE}},
};

constexpr DialoguePage REMATCH_WENNA_PAGE = {Speaker::Wenna, {"あれ？なんで2しか回復しないの！？　　　", BLANK_LINE, BLANK_LINE}};
constexpr DialoguePage REMATCH_PARTNER_PAGE = {
    Speaker::Partner, {"やったわ！！！　　　　　　", "2くらいならなんとかなるはずよ！　", BLANK_LINE}};
constexpr DialoguePage REMATCH_PLAYER_PAGE = {Speaker::Player, {"よし！全力で行くぞ！！！　　", BLANK_LINE, BLANK_LINE}};

// Wenna speaks from slot 0.
constexpr int WENNA_SLOT = 0;

void SpeakerPoint(Speaker speaker, int& x, int& y) {
    switch (speaker) {
    case Speaker::Partner:
        x = Trunc(gPartnerX);
        y = Trunc(gPartnerY);
        return;
    case Speaker::Wenna:
        x = Trunc(gEnemies[WENNA_SLOT].x);
        y = Trunc(gEnemies[WENNA_SLOT].y);
        return;
    case Speaker::Player:
        x = Trunc(gPlayerState.x);
        y = Trunc(gPlayerState.y);
        return;
    }
}

// One page: the typing restarted, then the scene and the speech until A is
// newly pressed (the confirm sound; that frame is not presented).  On the
// player's pages he is drawn as `angryPlayer`.  False when the window was
// closed.
bool ShowPage(const DialoguePage& page, int angryPlayer) {
    int px = 0, py = 0;
    SpeakerPoint(page.speaker, px, py);
    DrawBattleSpeech(BLANK_LINE, BLANK_LINE, BLANK_LINE, true, px, py, false);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    return RunFrameLoop(previous, [&](const FrameInput& in) {
        if ((in.pressed & static_cast<uint32_t>(gConfig.buttonA)) != 0) {
            PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
            return LoopStep::Exit;
        }
        DrawBattleBackground();
        if (page.speaker == Speaker::Player) {
            DrawPictureAt(angryPlayer, gPlayerState.x, gPlayerState.y);
        } else {
            DrawPlayerSprite(ACTION_POSE_STAND);
        }
        DrawEnemies();
        DrawPartnerSprite(ACTION_POSE_STAND);
        DrawBattleSpeech(page.lines[0], page.lines[1], page.lines[2], false, px, py, false);
        return LoopStep::Next;
    });
}

// The partner who stood in for the scene steps back: the remembered one
// at its home height.
class PartnerStandIn {
public:
    PartnerStandIn() : partner_(gPlayerState.currentPartner) {}
    ~PartnerStandIn() {
        gPlayerState.currentPartner = partner_;
        gPartnerY = gPartnerHomeY;
    }
    PartnerStandIn(const PartnerStandIn&) = delete;
    PartnerStandIn& operator=(const PartnerStandIn&) = delete;
    int Remembered() const { return partner_; }

private:
    int partner_;
};

}  // namespace

// ---------------------------------------------------------------------------
// The rabbits
// ---------------------------------------------------------------------------
int WennaRabbitAttack() {
    const int slot = gActingEnemy;
    if (!ValidSlot(slot)) return BOSS_ACTION_DONE;
    EnemySlot& e = gEnemies[slot];
    ActionPictures pictures;
    const int rabbit = pictures.Load(RABBIT_PICTURE);

    if (!RunPoseFrames(slot, RABBIT_POSE_FRAMES, EFFECT_ATTACK, WENNA_ATTACK_FRAME, false)) return BOSS_ACTION_DONE;

    Rabbit first, second;
    first.y = second.y = e.y;
    e.y = e.homeY;
    PlaySoundHandle(gSoundBank.jumpSound, PLAY_BACKGROUND);
    auto drawScene = [&] {
        DrawWennaAttacking(slot);
        first.Draw(rabbit);
        second.Draw(rabbit);
    };

    // The first rabbit; the second follows on frame 20.
    ActionHit firstHit;
    const WindowEnd firstEnd = RunGuardWindow(
        firstHit, FIRST_WINDOW_FRAMES,
        [&](int f, int16_t pose) {
            first.Step();
            if (f == SECOND_RABBIT_JUMPS_ON) PlaySoundHandle(gSoundBank.jumpSound, PLAY_BACKGROUND);
            if (f > SECOND_RABBIT_JUMPS_ON) second.Step();
            DrawBattleBackground();
            DrawPlayerAndPartner(pose, true);
            drawScene();
        },
        false);
    if (firstEnd != WindowEnd::Done) return BOSS_ACTION_DONE;
    first.vy = -first.vy;
    ApplyHitToPlayer(firstHit, RabbitDamage(e, firstHit));

    // The second rabbit, with the first one's result still on show.
    ActionHit secondHit;
    const WindowEnd secondEnd = RunGuardWindow(
        secondHit, SECOND_WINDOW_FRAMES,
        [&](int, int16_t pose) {
            first.Step();
            second.Step();
            DrawBattleBackground();
            if (pose == ACTION_POSE_GUARD) {
                DrawPlayerAndPartner(pose, true);
            } else {
                DrawStruckActors(firstHit, true);
            }
            drawScene();
            DrawHitResult(firstHit, DamageShown::OnPlayer);
        },
        false);
    if (secondEnd != WindowEnd::Done) return BOSS_ACTION_DONE;
    second.vy = -second.vy;
    ApplyHitToPlayer(secondHit, RabbitDamage(e, secondHit));

    // From here on the number shown is the sum of both.
    ActionHit both = secondHit;
    both.damage = firstHit.damage + secondHit.damage;
    AftermathLook look;
    look.supportsSubstitute = true;
    if (!RunAftermath(both, RABBIT_AFTERMATH_FRAMES, look, [&](int) {
            first.Step();
            second.Step();
            drawScene();
        }))
        return BOSS_ACTION_DONE;
    PauseAfterHit(both);
    ResetAfterAction(slot);
    return BOSS_ACTION_DONE;
}

// ---------------------------------------------------------------------------
// The fire spell
// ---------------------------------------------------------------------------
void WennaFireSpell() {
    const int slot = gActingEnemy;
    if (!ValidSlot(slot)) return;
    EnemySlot& e = gEnemies[slot];
    SpellTitle title;
    title.text = FIRE_TITLE;
    if (!RunSpellTitle(title, SpellScene(slot))) return;

    // Until the status runs out (the end of turn then gives her back her
    // base defence) her phase does not cast this again.
    e.statuses.push_back({STATUS_FIRE_RAT, FIRE_TURNS});
    e.defence = static_cast<int16_t>(e.defence + FIRE_DEFENCE);

    const int sound = PlaySoundFile(FIRE_SOUND);
    RunTimedLoop(FIRE_FRAMES, [&](int) {
        DrawDimmedBattleBackground();
        DrawPlayerAndPartner(ACTION_POSE_STAND);
        DrawEnemies();
    });
    // A later effect may already have cut it off (and released it).
    if (sound > 0 && gSoundBank.oneShot == sound) StopSoundFile();
}

// ---------------------------------------------------------------------------
// The falling ceiling
// ---------------------------------------------------------------------------
void WennaCeilingSpell() {
    const int slot = gActingEnemy;
    if (!ValidSlot(slot)) return;
    EnemySlot& e = gEnemies[slot];
    PlayerState& p = gPlayerState;
    ActionPictures pictures;
    SpellTitle title;
    title.text = CEILING_TITLE;
    title.cutIn = pictures.Load(WENNA_CUT_IN);
    const int ceiling = pictures.Load(CEILING_PICTURE);
    if (!RunSpellTitle(title, SpellScene(slot))) return;

    // She walks out of the screen.
    if (!RunTimedLoop(CEILING_WALK_FRAMES, [&](int) {
            e.x += CEILING_WALK_STEP;
            DrawDimmedBattleBackground();
            DrawPlayerAndPartner(ACTION_POSE_STAND);
            DrawWennaWalkingRight(slot);
        }))
        return;

    // The ceiling falls; neither the substitute nor the player behind the
    // pillar can guard it.
    PlaySoundFile(CEILING_FALL_SOUND);
    ActionHit hit;
    ResetGuardWindow(hit);
    bool countered = false;
    int f = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const bool open = RunFrameLoop(previous, [&](const FrameInput&) {
        if (f >= CEILING_WINDOW_FRAMES) return LoopStep::Exit;
        if (!gSubstitute && !gPillarUp && !PollGuardWindow(hit)) {
            countered = true;
            return LoopStep::Exit;
        }
        DrawDimmedBattleBackground();
        DrawPlayerSprite(GuardWindowPose(hit));
        DrawPictureAt(ceiling, CEILING_X, CEILING_START_Y + CEILING_FALL_STEP * f);
        DrawPartnerSprite(ACTION_POSE_STAND);
        ++f;
        return LoopStep::Next;
    });
    if (countered) {
        // The counter leaves her where it found her, out of the screen:
        // she comes back to her place.
        e.x = e.homeX;
        return;
    }
    if (!open) return;
    CloseGuardWindow(hit);

    PlaySoundFile(CEILING_QUAKE_SOUND);
    PlaySoundHandle(gSoundBank.bombSound, PLAY_BACKGROUND);
    // The substitute takes her whole strength.
    const double damage = gSubstitute ? static_cast<double>(e.melee)
                                      : e.cShotPower - (hit.guardState - 1) - p.defence;
    ApplyHitToPlayer(hit, static_cast<float>(std::trunc(damage)));

    AftermathLook look;
    look.backdrop = Backdrop::Dimmed;
    look.supportsSubstitute = true;
    if (!RunAftermath(hit, CEILING_AFTERMATH_FRAMES, look, [&](int) {
            e.x -= CEILING_WALK_STEP;
            DrawPictureAt(ceiling, CEILING_X, CEILING_LANDED_Y);
            DrawEnemies();
        }))
        return;
    PauseAfterHit(hit);
    ResetAfterAction(slot);
    e.charged = 0;
}

// ---------------------------------------------------------------------------
// The dialogues
// ---------------------------------------------------------------------------
void WennaBattleIntro() {
    ActionPictures pictures;
    const int angry = pictures.Load(ANGRY_PLAYER_PICTURE);
    PartnerStandIn standIn;
    if (standIn.Remembered() == PARTNER_PILKA) gPartnerY -= INTRO_PARTNER_SHIFT;
    gPlayerState.currentPartner = PARTNER_OMRA;
    for (const DialoguePage& page : INTRO_PAGES)
        if (!ShowPage(page, angry)) return;
}

void WennaRematchIntro() {
    ActionPictures pictures;
    const int angry = pictures.Load(ANGRY_PLAYER_PICTURE);
    PartnerStandIn standIn;
    if (!ShowPage(REMATCH_WENNA_PAGE, angry)) return;
    if (standIn.Remembered() != PARTNER_PILKA) gPartnerY += REMATCH_PARTNER_SHIFT;
    gPlayerState.currentPartner = PARTNER_PILKA;
    if (!ShowPage(REMATCH_PARTNER_PAGE, angry)) return;
    ShowPage(REMATCH_PLAYER_PAGE, angry);
}

// Grenn, the partner who fights with fire: her flying kick, timed with A
// just before it lands, and her torch, which sets every enemy alight after
// a run of shown buttons.  Her feather and her slot machine are beside it
// in partner_grenn_spells.cpp.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "battle/card_gauge.h"
#include "battle/enemy_damage.h"
#include "battle/statuses.h"
#include "battle_actions/partner_skills.h"
#include "battle_actions/partner_toolkit.h"
#include "battle_actions/struck_star.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* FIRE_POSE_PICTURE = ".\\Graphic\\Grenn-Fire1.png";

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

void DrawCentred(double x, double y, int picture, double scale = 1.0) {
    if (picture > 0) DrawImageRotated(x, y, scale, 0.0, picture, 1, 0);
}

void Release(int picture) {
    if (picture > 0) ReleaseHandle(picture);
}

double AttackUpBadges() { return gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP]; }
int GrennRank() { return gPartners[PARTNER_GRENN].rank; }

// ---- the kick --------------------------------------------------------------
constexpr const char* KICK_PROMPT = "キックが当たる直前にAを押せ！";
constexpr const char* KICK_WIND_UP_PICTURE = ".\\Graphic\\Grenn-A1.png";
constexpr const char* KICK_PICTURE = ".\\Graphic\\Grenn-A2.png";
constexpr const char* KICK_SOUND = ".\\SE\\Kick.wav";
constexpr float KICK_APPROACH_SPEED = 8;
// She flies to this far above and left of the corner of the target's picture.
constexpr float KICK_STAND_OFF = 40;
// Far beyond the widest screen at her speed: only a broken position meets it.
constexpr int KICK_APPROACH_FRAME_CAP = 400;
constexpr float KICK_BACK_UP_SPEED = -4;
constexpr int KICK_BACK_UP_FRAMES = 20, KICK_HOLD_FRAMES = 30;
constexpr float KICK_SPEED = 10;
constexpr int KICK_FRAMES = 11;
// The first press of the kick starts a count that runs out after the press
// frame and four more: a press in the last five kick frames is still
// counting when the kick lands.
constexpr int KICK_TIMING_RUNS_OUT = 6;
constexpr double KICK_RANK_STEP = 1.5;
constexpr int KICK_BASE = 1;
constexpr int KICK_TIMED_BONUS = 1;
constexpr int KICK_HIT_FRAMES = 30;
constexpr uint8_t RATING_NICE = 1;

// ---- the torch -------------------------------------------------------------
constexpr const char* TORCH_PROMPT = "表示されるボタンを順番に押せ！";
constexpr const char* TORCH_STRIKE_SOUND = ".\\SE\\Pachin.wav";
constexpr const char* TORCH_FIRE_SOUND = ".\\SE\\Tomoshibi.wav";
constexpr double TORCH_BASE_FACTOR = 0.6, TORCH_RANK_FACTOR = 0.2;
constexpr double TORCH_COST = 2;
constexpr int TORCH_INPUT_FRAMES = 200;
// The buttons of the sequence, by the number RandomUpTo draws.
struct TorchButton {
    int GameConfig::*mask;
    uint8_t r, g, b;
    const char* letter;
};
constexpr TorchButton TORCH_BUTTONS[] = {
    {&GameConfig::buttonA, 0, 255, 0, "A"},
    {&GameConfig::buttonB, 255, 0, 0, "B"},
    {&GameConfig::buttonC, 0, 0, 255, "C"},
    {&GameConfig::buttonD, 255, 100, 255, "D"},
};
constexpr int TORCH_LAST_BUTTON = static_cast<int>(std::size(TORCH_BUTTONS)) - 1;
// The row shows this many entries at most: a longer run shows its latest,
// the button to press next always rightmost.
constexpr int TORCH_ROW_ENTRIES = 8;
constexpr int TORCH_CIRCLE_X = 61, TORCH_CIRCLE_Y = 72, TORCH_CIRCLE_STEP = 28, TORCH_CIRCLE_RADIUS = 12;
constexpr int TORCH_LETTER_X = 54, TORCH_LETTER_Y = 62;
constexpr int TORCH_STRIKE_FRAMES = 30;
constexpr int TORCH_IGNITION_FRAMES = 13;
constexpr int TORCH_IGNITION_FRAMES_PER_PICTURE = 4;
constexpr int TORCH_BURNING_FRAMES = 40;
constexpr int TORCH_BURNING_ALTERNATE = 2;
// The two burning pictures: "Effect-Fire4.png" and "Effect-Fire5.png".
constexpr int TORCH_BURNING_PICTURE = 3;
constexpr int16_t ENEMY_POSE_BURNING = 10;
constexpr int8_t BURN_TURNS = 3;


// ---------------------------------------------------------------------------
// The torch's button sequence: the pressed buttons and the next one last.
// The run is as long as the player keeps pressing right within the time.
// ---------------------------------------------------------------------------
void DrawTorchSequence(const std::vector<uint8_t>& sequence) {
    const size_t first = sequence.size() > TORCH_ROW_ENTRIES ? sequence.size() - TORCH_ROW_ENTRIES : 0;
    for (size_t k = first; k < sequence.size(); ++k) {
        const int column = static_cast<int>(k - first);
        const TorchButton& b = TORCH_BUTTONS[std::min<int>(sequence[k], TORCH_LAST_BUTTON)];
        DrawCircleShape(TORCH_CIRCLE_X + TORCH_CIRCLE_STEP * column, TORCH_CIRCLE_Y, TORCH_CIRCLE_RADIUS,
                        MakeColor(b.r, b.g, b.b), 1);
        DrawTextWithFont(TORCH_LETTER_X + TORCH_CIRCLE_STEP * column, TORCH_LETTER_Y, b.letter,
                         MakeColor(255, 255, 255), gView.commandFont);
    }
}

uint32_t TorchMask(uint8_t button) {
    return static_cast<uint32_t>(gConfig.*TORCH_BUTTONS[std::min<int>(button, TORCH_LAST_BUTTON)].mask);
}

// The correct presses before a wrong one or the end of the time.
int RunTorchSequence() {
    std::vector<uint8_t> sequence{static_cast<uint8_t>(RandomUpTo(TORCH_LAST_BUTTON))};
    uint32_t any = 0;
    for (const TorchButton& b : TORCH_BUTTONS) any |= static_cast<uint32_t>(gConfig.*b.mask);
    // The press that chose the skill is not the first of the run.
    WaitUntilNoButtonHeld();

    int correct = 0;
    int frame = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        const uint32_t expected = TorchMask(sequence.back());
        bool over = ++frame >= TORCH_INPUT_FRAMES;
        if (in.pressed & expected) {
            ++correct;
            sequence.push_back(static_cast<uint8_t>(RandomUpTo(TORCH_LAST_BUTTON)));
            Play(gSoundBank.confirmSound);
        } else if (in.pressed & any) {
            Play(gSoundBank.refusalSound);
            over = true;
        }
        DrawBattleBackground();
        DrawEnemies();
        DrawPlayerSprite(gPlayerState.battlePose);
        DrawPartnerSprite(0);
        DrawBattleOverlay();
        DrawActionPrompt(TORCH_PROMPT, false);
        DrawTorchSequence(sequence);
        return over ? LoopStep::Last : LoopStep::Next;
    });
    return correct;
}

// The torch's scene: her with the torch over the player and the enemies,
// and `fire` centred on every living enemy.
void DrawTorchScene(int torch, int fire) {
    DrawBattleBackground();
    DrawPlayerSprite(gPlayerState.battlePose);
    DrawEnemies();
    DrawCentred(gPartnerX, gPartnerY, torch);
    DrawBattleOverlay();
    if (fire == 0) return;
    for (int s = 0; s < EnemySlotsInUse(); ++s)
        if (gEnemies[s].alive) DrawCentred(gEnemies[s].x, gEnemies[s].y, fire);
}

void SetAllEnemyPoses(int16_t pose) {
    for (int s = 0; s < EnemySlotsInUse(); ++s) gEnemies[s].pose = pose;
}

// Burning for BURN_TURNS: a burn already held starts its count again.
void SetBurning(int slot) {
    std::vector<StatusEntry>& list = gEnemies[slot].statuses;
    if (const auto held = EnemyStatusIndex(slot, STATUS_BURN)) {
        list[*held].turns = BURN_TURNS;
    } else {
        list.push_back({STATUS_BURN, BURN_TURNS});
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The kick
// ---------------------------------------------------------------------------
int16_t GrennKickAttack(int8_t* struckSlot) {
    const int windUp = LoadImageFile(KICK_WIND_UP_PICTURE);
    const int kick = LoadImageFile(KICK_PICTURE);
    const uint8_t chosen = ChoosePartnerTarget(TARGET_CHOOSE, KICK_PROMPT);
    if (chosen == NO_TARGET || chosen >= EnemySlotsInUse()) {
        gBattlePhase = BATTLE_PHASE_PARTNER;
        Release(windUp);
        Release(kick);
        return PARTNER_ATTACK_CANCELLED;
    }
    const int t = chosen;
    EnemySlot& e = gEnemies[t];
    const PlayerState& p = gPlayerState;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);

    // The approach, to KICK_STAND_OFF above and left of the picture's corner.
    int w = 0, h = 0;
    GetEnemyImageSize(t, &w, &h);
    const auto gapX = [&] { return e.x - w / 2 - KICK_STAND_OFF - gPartnerX; };
    const float dx = gapX();
    const float dy = e.y - h / 2 - KICK_STAND_OFF - gPartnerY;
    // Standing level with the corner already, she flies level.
    const float approachVy = dx != 0 ? dy * KICK_APPROACH_SPEED / dx : 0.0f;
    gPartnerVx = KICK_APPROACH_SPEED;
    gPartnerVy = approachVy;
    int frames = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        if (!(gapX() > 0) || frames++ >= KICK_APPROACH_FRAME_CAP) return LoopStep::Exit;
        gPartnerX += gPartnerVx;
        gPartnerY += gPartnerVy;
        DrawBattleBackground();
        DrawPlayerSprite(p.battlePose);
        DrawEnemies();
        DrawPartnerSprite(0);
        DrawBattleOverlay();
        DrawActionPrompt(KICK_PROMPT, false);
        return LoopStep::Next;
    });

    const auto drawKickFrame = [&](int picture, int16_t playerPose) {
        DrawBattleBackground();
        DrawPlayerSprite(playerPose);
        DrawEnemies();
        DrawCentred(gPartnerX, gPartnerY, picture);
        DrawBattleOverlay();
        DrawActionPrompt(KICK_PROMPT, false);
    };

    // The wind-up: she backs up, then holds.
    PlaySoundFile(KICK_SOUND);
    RunTimedLoop(KICK_BACK_UP_FRAMES + KICK_HOLD_FRAMES, [&](int i) {
        if (i < KICK_BACK_UP_FRAMES) {
            gPartnerX += KICK_BACK_UP_SPEED;
            gPartnerY += KICK_BACK_UP_SPEED;
        }
        drawKickFrame(windUp, p.battlePose);
    });

    // The kick: only its own frames' first press counts.
    int timing = 0;
    bool pressed = false;
    int k = 0;
    previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        gPartnerX += KICK_SPEED;
        gPartnerY += KICK_SPEED;
        if (!pressed && (in.pressed & static_cast<uint32_t>(gConfig.buttonA))) {
            pressed = true;
            timing = 1;
        }
        if (timing > 0 && ++timing > KICK_TIMING_RUNS_OUT) timing = 0;
        drawKickFrame(kick, 0);
        return ++k >= KICK_FRAMES ? LoopStep::Last : LoopStep::Next;
    });
    const bool timed = timing != 0;

    int damage = Trunc(GrennRank() * KICK_RANK_STEP + KICK_BASE + AttackUpBadges() - e.defence);
    if (timed) damage += KICK_TIMED_BONUS;
    damage = std::max(damage, 0);
    const uint8_t rating = timed ? RATING_NICE : 0;
    StruckStar star;
    if (damage > 0) {
        Play(gSoundBank.hitSound);
        if (timed) {
            Play(gSoundBank.niceHitSound);
            Play(gSoundBank.niceSound);
        }
        e.pose = ENEMY_POSE_STRUCK;
    } else {
        Play(gSoundBank.noDamageSound);
    }
    AddCardGauge();

    RunTimedLoop(KICK_HIT_FRAMES, [&](int) {
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawEnemies();
        DrawCentred(gPartnerX, gPartnerY, kick);
        DrawBattleOverlay();
        if (damage > 0) {
            e.pose = ENEMY_POSE_REELING;
            ShowEnemyHit(t, static_cast<int16_t>(damage), rating);
        } else {
            star.Step();
            star.Draw(e);
        }
    });

    e.pose = ENEMY_POSE_IDLE;
    DamageEnemy(t, static_cast<int16_t>(std::min<int>(damage, INT16_MAX)));
    // RunPartnerBasicAttack turns this velocity back to bring her home.
    gPartnerY = gPartnerHomeY;
    gPartnerVx = KICK_APPROACH_SPEED;
    gPartnerVy = approachVy;
    *struckSlot = static_cast<int8_t>(t);
    Release(windUp);
    Release(kick);
    return static_cast<int16_t>(std::min<int>(damage, INT16_MAX));
}

// ---------------------------------------------------------------------------
// The torch
// ---------------------------------------------------------------------------
void GrennTorchSkill() {
    const double factor = AttackUpBadges() * GrennRank() * TORCH_RANK_FACTOR + TORCH_BASE_FACTOR;
    const int torch = LoadImageFile(FIRE_POSE_PICTURE);
    gBattlePhase = BATTLE_PHASE_ACTING;
    if (ChoosePartnerTarget(TARGET_ALL, TORCH_PROMPT) == NO_TARGET) {
        Release(torch);
        return;
    }
    gPartnerX = gPartnerHomeX;
    const int presses = RunTorchSequence();

    PayPartnerSkill(TORCH_COST, 0);
    PlaySoundFile(TORCH_STRIKE_SOUND);
    RunTimedLoop(TORCH_STRIKE_FRAMES, [&](int) { DrawTorchScene(torch, 0); });
    AddCardGauge();
    const int fireSound = PlaySoundFile(TORCH_FIRE_SOUND);
    RunTimedLoop(TORCH_IGNITION_FRAMES, [&](int i) {
        DrawTorchScene(torch, gBattleView.firePictures[i / TORCH_IGNITION_FRAMES_PER_PICTURE]);
    });

    int16_t totals[ENEMY_SLOT_COUNT] = {};
    const double strength = presses * factor;
    for (int s = 0; s < EnemySlotsInUse(); ++s) {
        EnemySlot& e = gEnemies[s];
        if (!e.alive) continue;
        const int d = std::clamp(Trunc(strength - e.defence), static_cast<int>(INT16_MIN), static_cast<int>(INT16_MAX));
        totals[s] = static_cast<int16_t>(d);
        if (d > 0) {
            Play(gSoundBank.hitSound);
            e.pose = ENEMY_POSE_BURNING;
            SetBurning(s);
        } else {
            Play(gSoundBank.noDamageSound);
        }
    }
    const bool nice = Trunc(strength) > 0;
    if (nice) Play(gSoundBank.niceSound);

    RunTimedLoop(TORCH_BURNING_FRAMES, [&](int i) {
        DrawTorchScene(torch, gBattleView.firePictures[TORCH_BURNING_PICTURE + (i / TORCH_BURNING_ALTERNATE) % 2]);
        for (int s = 0; s < EnemySlotsInUse(); ++s)
            if (gEnemies[s].alive && totals[s] > 0) ShowEnemyHit(s, totals[s], 0);
        if (nice) DrawEnemyNiceStamp();
    });

    SetAllEnemyPoses(ENEMY_POSE_IDLE);
    DamageEnemiesByTotals(totals);
    FinishPlayerAttack();
    SetAllEnemyPoses(ENEMY_POSE_IDLE);
    gPartnerY = gPartnerHomeY;
    FinishPartnerSkill({torch}, false);
    // The fire dies down with the skill, unless a later effect cut it off.
    if (fireSound > 0 && gSoundBank.oneShot == fireSound) StopSoundFile();
}

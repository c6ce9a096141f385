// Two of the left-hand commands: defending for the rest of the turn, and
// fleeing, a race between a bar the player fills by mashing A and a marker
// that bounces across the meter (from the partner's turn too).
#include <cmath>
#include <cstdint>

#include "battle/battle_entry.h"
#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_sprites.h"
#include "battle/card_gauge.h"
#include "battle/statuses.h"
#include "battle_actions/partner_commands.h"
#include "battle_actions/partner_toolkit.h"
#include "battle_actions/player_commands.h"
#include "field/field_view.h"
#include "field/pickups.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// The badge that lets a defending player send the partner, who acted
// first, once more, for a point of spirit.
constexpr uint8_t BADGE_DEFEND_AND_ACT = 32;
constexpr double REACT_SPIRIT_COST = 1.0;

// ---- the escape race ---------------------------------------------------------
constexpr int RACE_FRAMES = 180;
constexpr int MARKER_START_MAX = 95;
constexpr int MARKER_STEP = 5;
constexpr int MARKER_TOP = 99, MARKER_BOTTOM = 1;   // the marker turns beyond these
constexpr int BAR_START = 60;
constexpr int HOP_FIRST_LIFT = 10, HOP_LIFT_STEP = 2, HOP_FRAMES = 11;
constexpr int FLIGHT_FRAMES = 30;
constexpr double FLIGHT_STEP = 16;
constexpr int FLIGHT_FADE_STEP = 9;
constexpr int TUMBLE_FRAMES = 60;
constexpr int TUMBLE_FALL_FRAME = 10;
constexpr double TUMBLE_FIRST_SLIDE = 10, TUMBLE_SLIDE_LOSS = 0.5, TUMBLE_SLIDE_END = 0.1;
constexpr int LYING_DROP = 17;
constexpr Color BLACK = 0x000000;

struct EscapeRace {
    int marker = 0;
    int step = MARKER_STEP;
    int bar = BAR_START;
};

void DrawRunningPlayer(int frame) {
    // Pictures 0, 1, 2, 1, 0 of the run, four frames each.
    DrawPlayerPoseMirrored(PLAYER_POSE_DASH, 2 - std::abs((frame / 4) % 5 - 2));
}

void DrawRaceMeter(const EscapeRace& race) {
    DrawPowerMeterFrame();
    DrawRectShape(30, 80, race.bar + 30, 100, MakeColor(0, 255, 100), 1);
    DrawRectShape(race.marker + 29, 80, race.marker + 31, 100, MakeColor(255, 0, 0), 1);
    const int width = MeasureTextWithFont("OK", gView.meterFont);
    DrawTextWithFont(race.marker + 30 - width / 2, 63, "OK", MakeColor(0, 200, 50), gView.meterFont);
}

// The scene behind the meter once the player has been drawn.
void DrawRestOfRunningScene(const EscapeRace& race) {
    DrawPartnerRunMirrored(0);
    DrawEnemies();
    DrawBattleOverlay();
    DrawRaceMeter(race);
}

void DrawLyingPlayer() {
    const PlayerState& p = gPlayerState;
    DrawImageRotated(p.x, p.y + LYING_DROP, 1.0, 0.0, FirstPicture(gView.playerFrames[PLAYER_FRAMES_DOWN]), 1, 1);
}

void FleeBattle(const EscapeRace& race, int& frame) {
    PlayerState& p = gPlayerState;
    RunTimedLoop(FLIGHT_FRAMES, [&](int k) {
        p.x -= FLIGHT_STEP;
        gPartnerX -= static_cast<float>(FLIGHT_STEP);
        DrawBattleBackground();
        DrawRunningPlayer(frame++);
        DrawRestOfRunningScene(race);
        SetBlendMode(BLEND_ALPHA, FLIGHT_FADE_STEP * k);
        DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, BLACK, 1);
        SetBlendMode(BLEND_OPAQUE, 255);
    });
    StopSoundHandle(gSoundBank.battleMusic);
    gBattleFled = 1;
}

// `handOver` passes the turn on after a failed flight.
void TumbleAndStay(const EscapeRace& race, int& frame, void (*handOver)()) {
    PlayerState& p = gPlayerState;
    double slide = TUMBLE_FIRST_SLIDE;
    RunTimedLoop(TUMBLE_FRAMES, [&](int k) {
        p.x -= slide;
        if (slide > TUMBLE_SLIDE_END) slide -= TUMBLE_SLIDE_LOSS;
        if (k == TUMBLE_FALL_FRAME) PlaySoundFile(".\\SE\\Tumble.wav");
        DrawBattleBackground();
        if (k < TUMBLE_FALL_FRAME) DrawRunningPlayer(frame++);
        else DrawLyingPlayer();
        DrawRestOfRunningScene(race);
    });
    p.x = p.homeX;
    handOver();
}

}  // namespace

void RunDefendCommand() {
    PlayerState& p = gPlayerState;
    const bool reactBadge = FindEquippedBadge(BADGE_DEFEND_AND_ACT) != 0;
    if (reactBadge && gSubstitute) {
        PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1);
        return;
    }
    p.battlePose = PLAYER_FRAMES_GUARD;
    p.defending = 1;
    // The end of the turn takes the point back.
    if (!PlayerHasStatus(STATUS_ARMOUR_BREAK)) p.defence += 1;

    if (reactBadge && gPartnerActsFirst && gPartnerKoTurns == 0 && p.spiritPower >= REACT_SPIRIT_COST) {
        // The partner, who acted first, steps back to its own place and
        // acts once more; the defence earns no gauge then.
        p.spiritPower -= REACT_SPIRIT_COST;
        gBattlePhase = BATTLE_PHASE_PLAYER;
        SwapActionOrder(false);
        gBattlePhase = BATTLE_PHASE_PARTNER;
        gPartnerActsFirst = 0;
        return;
    }
    AddCardGauge();
    AddCardGauge();
    HandOverAfterPlayer();
}

namespace {

// The same race from either turn.
void RunEscapeRace(void (*handOverAfterFailure)()) {
    PlayerState& p = gPlayerState;
    EscapeRace race;
    race.marker = RandomUpTo(MARKER_START_MAX);
    int frame = 0;

    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& input) {
        DrawBattleBackground();
        DrawRunningPlayer(frame);
        DrawPartnerRunMirrored(0);
        DrawEnemies();
        DrawBattleOverlay();
        DrawActionPrompt("Aを連打しろ！", false);
        race.marker += race.step;
        if (race.marker > MARKER_TOP || race.marker < MARKER_BOTTOM) race.step = -race.step;
        // The bar has no top: every press counts.
        if (input.pressed & static_cast<uint32_t>(gConfig.buttonA)) ++race.bar;
        DrawRaceMeter(race);
        return ++frame < RACE_FRAMES ? LoopStep::Next : LoopStep::Last;
    });

    int lift = HOP_FIRST_LIFT;
    RunTimedLoop(HOP_FRAMES, [&](int) {
        p.y -= lift;
        gPartnerY -= static_cast<float>(lift);
        lift -= HOP_LIFT_STEP;
        DrawBattleBackground();
        DrawRunningPlayer(frame++);
        DrawRestOfRunningScene(race);
    });

    PlaySoundFile(".\\SE\\Escape.wav");
    if (race.bar >= race.marker) FleeBattle(race, frame);
    else TumbleAndStay(race, frame, handOverAfterFailure);
}

}  // namespace

void RunEscapeCommand() { RunEscapeRace(HandOverAfterPlayer); }

void RunEscapeOnPartnerTurn() { RunEscapeRace(HandOverPartnerTurn); }

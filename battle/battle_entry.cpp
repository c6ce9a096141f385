// The ordinary battle from the field's encounter to its result, and the
// small routines its phase loop and the scripted battles share.
#include "battle/battle_entry.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "battle/battle_hud.h"
#include "battle/battle_items.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/enemy_list.h"
#include "battle/enemy_phase.h"
#include "battle/partner_turn.h"
#include "battle/player_turn.h"
#include "battle/statuses.h"
#include "battle/victory.h"
#include "battle_actions/player_commands.h"
#include "field/pickups.h"
#include "field/places.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr Color BLACK = 0x000000;

// A battle ended by closing the window reports "nothing happened": the
// field enemy stays where it stood, nothing is rewarded or recorded, and
// the game driver, which sees the closed window next, ends the game
// without saving.  Reporting a win would mark the enemy beaten.
constexpr uint8_t RESULT_WINDOW_CLOSED = BATTLE_FLED;

// The badge that refills HP and spirit after every won battle.
constexpr uint8_t BADGE_FULL_RECOVERY = 39;
constexpr double VICTORY_HEAL_SHARE = 0.15;
constexpr int16_t VICTORY_HEAL_SPIRIT = 2;

// Hulden: while she lies beaten in slot 0 the player and the partner keep
// their places.
constexpr int16_t KIND_HULDEN = 13;
constexpr int SWAP_FRAMES = 5;
constexpr float SWAP_STEP = 16;

// The slide-in: the captured scene enters from the right edge, faster
// every frame.
constexpr int SLIDE_FIRST_STEP = 2;

// Where the encounters put the attacker for its first strike, from the
// first enemy.
constexpr double HAMMER_STRIKE_OFFSET_X = 70;
constexpr double POUND_STRIKE_LIFT = 150;

bool WindowClosed() { return PumpWindowMessages() != 0; }

void DrawBattleScene() {
    DrawBattleBackground();
    DrawPlayerSprite(0);
    DrawPartnerSprite(0);
    DrawEnemies();
}

// Slides `picture` (a capture of the whole screen) in from the right and
// releases it.  The frame whose x would be off the left edge is not shown.
void SlideInCapturedScene(int picture) {
    int x = SCREEN_WIDTH;
    int step = SLIDE_FIRST_STEP;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput&) {
        ClearDrawTarget();
        x -= step;
        DrawImage(x, 0, picture, 1);
        if (x < 0) return LoopStep::Exit;
        ++step;
        return LoopStep::Next;
    });
    ReleaseHandle(picture);
}

void PlaceForFirstStrike(EncounterType encounterType) {
    PlayerState& p = gPlayerState;
    const EnemySlot& first = gEnemies[0];
    switch (encounterType) {
        case ENCOUNTER_HAMMER: p.x = first.x - HAMMER_STRIKE_OFFSET_X; break;
        case ENCOUNTER_PARTNER: gPartnerX = first.x; break;
        case ENCOUNTER_GROUND_POUND: {
            int w = 0, h = 0;
            GetEnemyImageSize(0, &w, &h);
            p.x = first.x;
            p.y = first.y - h / 8 - POUND_STRIKE_LIFT;
            break;
        }
        default: break;
    }
}

void RunFirstStrike(EncounterType encounterType) {
    switch (encounterType) {
        case ENCOUNTER_HAMMER: RunHammerCommand(HAMMER_FIRST_STRIKE); break;
        case ENCOUNTER_PARTNER: RunLorrimFirstStrike(); break;
        case ENCOUNTER_BOOMERANG: RunHammerCommand(HAMMER_BOOMERANG_STRIKE); break;
        case ENCOUNTER_GROUND_POUND: RunGroundPoundFirstStrike(); break;
        default: break;
    }
}

void RecoverAfterVictory() {
    const PlayerState& p = gPlayerState;
    if (FindEquippedBadge(BADGE_FULL_RECOVERY) > 0) {
        HealPlayer(static_cast<int16_t>(p.maxHp));
        RestoreSpirit(static_cast<int16_t>(p.maxSpiritPower), 1);
    } else if (gBadgeFlags[BADGE_FLAG_VICTORY_HEAL]) {
        HealPlayer(static_cast<int16_t>(p.maxHp * VICTORY_HEAL_SHARE));
        RestoreSpirit(VICTORY_HEAL_SPIRIT, 1);
    }
}

// One idle frame of the battle, for an enemy phase that left the turn with
// the enemies again: the loop goes on presenting frames (and sees a closed
// window) even when nobody did anything on screen.
void PresentIdleBattleFrame() {
    if (WindowClosed()) return;
    DrawBattleScene();
    DrawBattleOverlay();
    FlipScreen();
}

enum class PassEnd { GoOn, Lost };

// The enemies' part of the turn and the end of the turn.  Lost: the party
// was defeated; the battle returns at once, leaving its pictures to the
// game over that follows.
PassEnd RunEnemiesTurn() {
    gActingEnemy = 0;
    RunEnemyPhase();
    if (NoEnemiesLeft()) return PassEnd::GoOn;
    if (gBattleLost) return PassEnd::Lost;
    EndTurn();
    if (!NoEnemiesLeft() && gBattleLost) return PassEnd::Lost;
    if (gBattlePhase == BATTLE_PHASE_ENEMY) PresentIdleBattleFrame();
    return PassEnd::GoOn;
}

// Pictures and music of a battle that ended in the loop.
uint8_t FinishBattle() {
    gBattleView.FreeBattleGraphics();
    StopSoundHandle(gSoundBank.victoryMusic);
    if (WindowClosed()) return RESULT_WINDOW_CLOSED;
    if (gBattleFled) return BATTLE_FLED;
    if (gBattleLost) return BATTLE_LOST;
    return BATTLE_WON;
}

}  // namespace

uint8_t RunBattle(int fieldEnemyIndex, EncounterType encounterType) {
    const int capture = CreateBlankImage(SCREEN_WIDTH, SCREEN_HEIGHT);
    LoadEnemyParty(fieldEnemyIndex);
    ClearDrawTarget();
    // The field starts no battle with an empty party; should one come here
    // all the same, nothing is fought and the field enemy stays.
    if (gEnemyCount <= 0) {
        ReleaseHandle(capture);
        gBattleView.FreeBattleGraphics();
        return BATTLE_FLED;
    }
    gBattlePhase = BATTLE_PHASE_NONE;
    const BattleMode mode = gWorld.world == WORLD_DUNGEON ? BATTLE_MODE_NO_ESCAPE : BATTLE_MODE_NORMAL;

    PlaceForFirstStrike(encounterType);
    DrawBattleScene();
    if (gWorld.darkRoom && gPlayerState.currentPartner != PARTNER_GRENN)
        DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, BLACK, 1);
    CaptureScreenToImage(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, capture);
    ClearDrawTarget();
    SlideInCapturedScene(capture);

    gBattlePhase = BATTLE_PHASE_PLAYER;
    if (WindowClosed()) return FinishBattle();
    RunFirstStrike(encounterType);

    bool unknownPhaseTold = false;
    while (!gBattleLost && !WindowClosed()) {
        if (NoEnemiesLeft()) {
            RecoverAfterVictory();
            RunVictory(VICTORY_REWARD_BY_ENEMIES);
            break;
        }
        if (gBattleFled) break;
        switch (gBattlePhase) {
            case BATTLE_PHASE_PLAYER:
                RunPlayerTurn(mode);
                SkipKnockedOutPartnersTurn();
                break;
            case BATTLE_PHASE_PARTNER: RunPartnerTurn(mode); break;
            case BATTLE_PHASE_ENEMY:
                if (RunEnemiesTurn() == PassEnd::Lost) {
                    if (WindowClosed()) return FinishBattle();
                    return BATTLE_LOST;
                }
                break;
            default:
                // A command that left the turn with nobody would stall the
                // battle: the player acts again.
                if (!unknownPhaseTold) {
                    std::fprintf(stderr, "warning: battle phase %d has no turn; the player acts again\n",
                                 static_cast<int>(gBattlePhase));
                    unknownPhaseTold = true;
                }
                gBattlePhase = BATTLE_PHASE_PLAYER;
                break;
        }
        SelectDefaultTarget();
    }
    return FinishBattle();
}

int SelectDefaultTarget() {
    for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i) {
        const EnemySlot& e = gEnemies[i];
        if (e.alive && IsReachableAltitude(e.altitude)) {
            gTarget = static_cast<uint8_t>(i);
            return i;
        }
    }
    gTarget = NO_TARGET;
    return gEnemyCount;
}

void SwapActionOrder(bool setPhase) {
    const EnemySlot& first = gEnemies[0];
    if (first.kind == KIND_HULDEN && first.hp < 1) return;

    PlayerState& p = gPlayerState;
    const float d = p.x == PLAYER_BATTLE_HOME_X ? SWAP_STEP : -SWAP_STEP;
    p.homeX -= static_cast<int>(SWAP_FRAMES * d);
    gPartnerHomeX = static_cast<int16_t>(gPartnerHomeX + SWAP_FRAMES * d);
    RunTimedLoop(SWAP_FRAMES, [&](int) {
        p.x -= d;
        gPartnerX += d;
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawPartnerSprite(0);
        DrawEnemies();
        DrawBattleOverlay();
    });

    if (setPhase) {
        gBattlePhase = gPartnerActsFirst ? BATTLE_PHASE_PLAYER : BATTLE_PHASE_PARTNER;
        gPartnerActsFirst = gPartnerActsFirst ? 0 : 1;
    }
}

bool CanUseCommand(const CommandCost& cost, bool isPartner) {
    const auto refuse = [] {
        PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1);
        return false;
    };
    const PlayerState& p = gPlayerState;
    const bool discount = gBadgeFlags[isPartner ? BADGE_FLAG_PARTNER_DISCOUNT : BADGE_FLAG_PLAYER_DISCOUNT] != 0;
    const double spirit = discount ? cost.spiritCost - 0.5 : cost.spiritCost;
    if (spirit > p.spiritPower) return refuse();
    if (cost.gaugeCost > p.cardGauge) return refuse();
    if (cost.refusedWhileBlind && gBlind) return refuse();
    if (cost.needsLight && gWorld.darkRoom && p.currentPartner != PARTNER_GRENN) return refuse();

    const int count = EnemySlotsInUse();
    switch (cost.target) {
        case TARGET_FIRST_REACHABLE:
        case TARGET_ALL_REACHABLE:
            SelectDefaultTarget();
            if (gTarget == NO_TARGET) return refuse();
            break;
        case TARGET_ALL_GROUND: {
            bool grounded = false;
            for (int i = 0; i < count; ++i) grounded = grounded || gEnemies[i].altitude == ALTITUDE_GROUND;
            if (!grounded) return refuse();
            break;
        }
        case TARGET_KNOCKED_DOWN: {
            int firstLiving = -1, firstFlying = -1;
            for (int i = 0; i < count; ++i) {
                if (!gEnemies[i].alive) continue;
                if (firstLiving < 0) firstLiving = i;
                if (firstFlying < 0 && gEnemies[i].altitude == ALTITUDE_HIGH_AIR) firstFlying = i;
            }
            if (firstLiving != firstFlying) return refuse();
            break;
        }
        default: break;
    }
    return true;
}

void HandOverAfterPlayer() {
    if (gPartnerActsFirst) {
        gBattlePhase = BATTLE_PHASE_ENEMY;
        return;
    }
    gBattlePhase = BATTLE_PHASE_PLAYER;
    SwapActionOrder(false);
    gBattlePhase = BATTLE_PHASE_PARTNER;
}

void HandOverAfterPartner() { gBattlePhase = gPartnerActsFirst ? BATTLE_PHASE_PLAYER : BATTLE_PHASE_ENEMY; }

void SkipKnockedOutPartnersTurn() {
    if (gPartnerKoTurns != 0 && gBattlePhase != BATTLE_PHASE_PLAYER) gBattlePhase = BATTLE_PHASE_ENEMY;
}

void PlayBattleGameOver() {
    PlayerState& p = gPlayerState;
    const float playerStepX = static_cast<float>((320 - p.x) / 20), playerStepY = static_cast<float>((320 - p.y) / 20);
    const float partnerStepX = (200 - gPartnerX) / 20, partnerStepY = (320 - gPartnerY) / 20;
    // The backdrop closes in from the full screen.
    int rect[4] = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    double grow[4] = {0, -12.5, 26, 9.5};
    constexpr double GROW_CHANGE[4] = {0, 0.5, -1, -0.5};
    float scale = 1.0f;
    const auto drawBackdrop = [&] { DrawResultBackdrop(rect[0], rect[1], rect[2], rect[3]); };

    constexpr uint8_t HIT = 2, DOWN = 3;
    bool windowOpen = RunTimedLoop(20, [&](int) {
        for (int i = 0; i < 4; ++i) {
            rect[i] = static_cast<int>(rect[i] + grow[i]);
            grow[i] += GROW_CHANGE[i];
        }
        p.x += playerStepX;
        p.y += playerStepY;
        gPartnerX += partnerStepX;
        gPartnerY += partnerStepY;
        scale += 0.03f;
        drawBackdrop();
        DrawResultPlayer(scale, HIT, false, 0);
        DrawResultPartner(scale, false, 0);
    });

    p.x = 320;
    p.y = 320;
    gPartnerX = 200;
    gPartnerY = 320;
    int shake = 3;
    windowOpen = windowOpen && RunTimedLoop(90, [&](int frame) {
        if (frame % 2 == 0) {
            p.y += shake;
            shake = -shake;
        }
        ClearDrawTarget();
        drawBackdrop();
        DrawResultPlayer(scale, HIT, false, 0);
        DrawResultPartner(scale, false, 0);
    });

    if (windowOpen) PlaySoundFile(".\\SE\\Pichun.wav");
    const auto drawDown = [&] {
        drawBackdrop();
        DrawResultPlayer(scale, DOWN, false, 0);
        DrawResultPartner(scale, false, 0);
    };
    windowOpen = windowOpen && RunTimedLoop(30, [&](int) { drawDown(); });

    // The music fades with the picture; the opacity runs past 255 and is
    // clamped.
    int alpha = 0, volume = 160;
    uint32_t previous = 0;
    if (windowOpen)
        RunFrameLoop(previous, [&](const FrameInput&) {
            SetSoundVolume(volume, gSoundBank.battleMusic);
            drawDown();
            SetBlendMode(BLEND_ALPHA, alpha);
            DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, BLACK, 1);
            SetBlendMode(BLEND_OPAQUE, 255);
            alpha += 5;
            volume -= 3;
            return volume <= -20 ? LoopStep::Last : LoopStep::Next;
        });
    StopSoundHandle(gSoundBank.battleMusic);
}

void PlayBattleIntro() {
    const int capture = CreateBlankImage(SCREEN_WIDTH, SCREEN_HEIGHT);
    ClearDrawTarget();
    gBattlePhase = BATTLE_PHASE_NONE;
    DrawBattleScene();
    CaptureScreenToImage(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, capture);
    ClearDrawTarget();
    SlideInCapturedScene(capture);
}

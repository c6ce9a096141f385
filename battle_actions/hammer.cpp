// The hammer: the player's command A and the hammer first strike.  The
// command opens the list of special moves the badges granted, confirms the
// target, swings with the power meter, turns the meter into damage, offers
// the combo into the B shot, walks home and hands the turn on.
//
// Of the special moves only the plain hammer is swung yet: choosing any
// other row of the list is refused with the buzzer, as an unaffordable one
// is, and the list stays open.
#include "battle_actions/hammer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "battle/battle_entry.h"
#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "battle/card_gauge.h"
#include "battle/enemy_damage.h"
#include "battle/player_turn.h"
#include "battle/target_select.h"
#include "battle_actions/player_commands.h"
#include "field/field_view.h"
#include "field/pickups.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

const HammerMove HAMMER_MOVES[] = {
    // kind, spirit, bonus, piercing, pays after the swing
    {0, 0.0, 0, false, false},   // the plain hammer
    {1, 1.5, 2, false, true},    // hammer +2
    {2, 3.0, 5, false, true},    // high hammer +5
    {3, 1.0, 0, true, true},     // piercing hammer
    {4, 1.5, 0, false, false},   // the boomerang pays in its own routine
    {5, 2.0, 2, true, true},     // piercing hammer +2
    {7, 1.0, 0, false, false},   // the charge pays in its own routine
};
constexpr uint8_t PLAIN_HAMMER = 0;
constexpr uint8_t HIGH_HAMMER = 2;
constexpr uint8_t CHARGE_MOVE = 7;
constexpr uint8_t CHARGE_BADGE = 27;
constexpr double SPIRIT_DISCOUNT = 0.5;

// The moves whose routine is built; the others are refused in the list.
bool IsBuilt(uint8_t kind) { return kind == PLAIN_HAMMER; }

constexpr const char* ACTION_PROMPT = "メーターが最大になるタイミングでAを押せ！";
constexpr const char* SWING_SOUND = ".\\SE\\Sasen.wav";
constexpr const char* LIST_WINDOW = "BattleWindowL.png";
constexpr const char* LIST_HEADER = "ハンマー";

// The plain hammer's meter.
constexpr int METER_STEP = 4;
constexpr int METER_TOP = 112;
constexpr int FIRST_STRIKE_METER = 50;
constexpr double SHAKE = 2;
constexpr int SHAKE_EVERY = 4;
constexpr int FIRST_STRIKE_FRAMES = 30;
constexpr double HAMMER_REACH = 70;   // the player swings from this far left of the target
constexpr double WALK_SPEED = 8;
constexpr float KNOCK_BACK = 20;
constexpr float OFF_SCREEN_X = 700;
constexpr int HIT_WINDOW_FRAMES = 30;
// Without damage the window ends with the star's fall.
constexpr int NO_DAMAGE_LAST_FRAME = 20;
constexpr uint8_t RATING_NICE_HIT = 1;
// Frame caps of the loops whose end depends on positions.
constexpr int APPROACH_FRAME_CAP = 600;
constexpr int JUMP_ONTO_FRAME_CAP = 300;
constexpr int JUMP_BACK_FRAMES = 90;
constexpr int JUMP_SEARCH_LIMIT = 100;
constexpr double JUMP_GRAVITY = 0.7;

uint32_t ButtonA() { return static_cast<uint32_t>(gConfig.buttonA); }
uint32_t ButtonB() { return static_cast<uint32_t>(gConfig.buttonB); }

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

bool HasTarget() { return static_cast<int8_t>(gTarget) >= 0; }

double Discount() { return gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT] ? SPIRIT_DISCOUNT : 0.0; }

void DrawCentredText(int x, int y, const char* text, Color color, int font) {
    DrawTextWithFont(x - MeasureTextWithFont(text, font) / 2, y, text, color, font);
}

// The meter over the scene: its frame, the bar, the 100 % and 200 % marks.
void DrawPowerMeter(int v) {
    DrawPowerMeterFrame();
    DrawRectShape(30, 80, v + 30, 100, MakeColor(0, 255, 100), 1);
    const Color yellow = MakeColor(255, 255, 0);
    DrawLineShape(80, 80, 80, 100, yellow);
    DrawLineShape(130, 80, 130, 100, yellow);
    DrawCentredText(80, 63, "100%", MakeColor(0, 200, 50), gView.meterFont);
    DrawCentredText(130, 63, "200%", MakeColor(200, 0, 0), gView.meterFont);
}

// The ordinary scene with the player in picture n of pose row `row`.
void DrawSceneWithPose(int row, int n) {
    DrawBattleBackground();
    DrawPartnerSprite(0);
    DrawEnemies();
    DrawBattlePlayerPose(row, n);
    DrawBattleOverlay();
}

// ---- the move list -----------------------------------------------------------
int MoveRows() { return std::min<int>(gPlayerState.hammerMoveCount, SPECIAL_MOVE_SLOTS); }

uint8_t RowKind(int row) { return row <= 0 ? PLAIN_HAMMER : gPlayerState.hammerMoveKinds[row - 1]; }

double RowCost(int row) {
    const HammerMove* move = FindHammerMove(RowKind(row));
    return move ? move->spiritCost : 0.0;
}

bool Refused(uint8_t kind, double cost) {
    const PlayerState& p = gPlayerState;
    if (!FindHammerMove(kind) || !IsBuilt(kind)) return true;
    if (kind != PLAIN_HAMMER && p.spiritPower < cost - Discount()) return true;
    return kind == CHARGE_MOVE && p.hammerChargeArmed;
}

void DrawMoveList(int cursor, int window) {
    const PlayerState& p = gPlayerState;
    DrawBattleBackground();
    DrawPlayerSprite(0);
    DrawPartnerSprite(0);
    DrawEnemies();
    DrawBattleOverlay();
    if (cursor > 0) DrawDescriptionBox(p.hammerMoveTexts[cursor - 1][0], p.hammerMoveTexts[cursor - 1][1]);
    DrawImage(20, 60, window, 1);
    const Color black = MakeColor(0, 0, 0);
    if (HasTarget()) DrawTextWithFont(70, 80, LIST_HEADER, black, gView.listFont);
    for (int r = 1; r <= MoveRows(); ++r) {
        if (!HasTarget() && RowKind(r) != CHARGE_MOVE) continue;
        const int y = 104 + 24 * (r - 1);
        if (p.hammerMoveNames[r - 1]) DrawTextWithFont(70, y, p.hammerMoveNames[r - 1], black, gView.listFont);
        DrawImageRotated(310, y + 10, 1.0, 0.0, gView.spiritIcons[SPIRIT_ICON_COUNT - 1], 1, 0);
        DrawFormattedTextWithFont(330, y, black, gView.listFont, "%.1f", RowCost(r) - Discount());
    }
    DrawListCursor(static_cast<int8_t>(cursor));
}

enum class ListChoice { Chosen, Cancelled };

// The list of special moves until a move is chosen (its kind in `kind`)
// or the player backs out.  A closed window backs out.
ListChoice RunMoveList(uint32_t& previous, int window, uint8_t& kind) {
    int cursor = 0;
    if (FindEquippedBadge(CHARGE_BADGE) != 0 && !HasTarget())
        for (int r = 1; r <= MoveRows(); ++r)
            if (RowKind(r) == CHARGE_MOVE) {
                cursor = r;
                break;
            }
    if (MoveRows() == 0) {
        kind = PLAIN_HAMMER;
        return ListChoice::Chosen;
    }
    ListChoice choice = ListChoice::Cancelled;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        DrawMoveList(cursor, window);
        if (HasTarget()) {
            if (in.pressed & PAD_DOWN) {
                Play(gSoundBank.cursorSound);
                cursor = cursor + 1 > MoveRows() ? 0 : cursor + 1;
            }
            if (in.pressed & PAD_UP) {
                Play(gSoundBank.cursorSound);
                cursor = cursor - 1 < 0 ? MoveRows() : cursor - 1;
            }
        }
        if (in.pressed & ButtonA()) {
            const uint8_t k = RowKind(cursor);
            if (Refused(k, RowCost(cursor))) {
                Play(gSoundBank.refusalSound);
            } else {
                Play(gSoundBank.confirmSound);
                kind = k;
                choice = ListChoice::Chosen;
                return LoopStep::Exit;
            }
        } else if (in.pressed & ButtonB()) {
            Play(gSoundBank.cancelSound);
            return LoopStep::Exit;
        }
        return LoopStep::Next;
    });
    return choice;
}

// ---- the swing ---------------------------------------------------------------
// The star thrown off a hit that does no damage.
struct NoDamageStar {
    double ox = 0, oy = 0, vx = 5, vy = -7;
    void Step() {
        if (vx > 0) {
            ox += vx;
            oy += vy;
        }
        vx -= 0.5;
        vy += 0.7;
    }
};

// The jump onto a knocked-down target.
void JumpOntoTarget(uint32_t& previous, EnemySlot& e, int w, int h) {
    PlayerState& p = gPlayerState;
    const double drop = p.y - (e.y - h / 8);
    int k = 1;
    while (k < JUMP_SEARCH_LIMIT && !(JUMP_GRAVITY * k * (k - 1) / 2 > drop)) ++k;
    p.vy = -(JUMP_GRAVITY * k + 3.5);
    p.vx = (e.x - 60 - p.x) / (2 * (k + 4));
    Play(gSoundBank.jumpSound);
    int frames = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        p.x += p.vx;
        p.y += p.vy;
        p.vy += JUMP_GRAVITY;
        if (std::fabs(e.y - p.y) <= h / 8 + 10 && p.vy > 0) return LoopStep::Exit;
        DrawBattleBackground();
        DrawBattlePlayerPose(PLAYER_POSE_JUMP_SHOT, p.vy >= 0 ? 1 : 0);
        DrawPartnerSprite(0);
        DrawEnemies();
        DrawBattleOverlay();
        DrawActionPrompt(ACTION_PROMPT, false);
        return ++frames >= JUMP_ONTO_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
    p.x = e.homeX - w / 2 - 60;
    p.y = e.homeY + h / 2 - 49;
}

// The walk to HAMMER_REACH short of the target.
void WalkToTarget(uint32_t& previous, const EnemySlot& e) {
    PlayerState& p = gPlayerState;
    // Whatever the last command left in the speed, the walk goes right.
    p.vx = WALK_SPEED;
    int n = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        if (e.x - HAMMER_REACH - p.x <= 0) return LoopStep::Exit;
        p.x += p.vx;
        ClearDrawTarget();
        DrawBattleBackground();
        DrawEnemies();
        DrawBattlePlayerPose(PLAYER_POSE_DASH, 2 - std::abs((n / 4) % 5 - 2));
        DrawPartnerSprite(0);
        DrawBattleOverlay();
        DrawActionPrompt(ACTION_PROMPT, false);
        return ++n >= APPROACH_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
}

// The hit and the 30-frame window in which B chains into the B shot.
void ShowHitWindow(uint32_t& previous, int t, uint8_t kind, uint8_t rating) {
    PlayerState& p = gPlayerState;
    EnemySlot& e = gEnemies[t];
    int w = 0, h = 0;
    GetEnemyImageSize(t, &w, &h);
    NoDamageStar star;
    int i = 0;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if ((in.pressed & ButtonB()) && p.spiritPower >= 1.0 && p.comboUnlocked) {
            ++p.commandRepeat;
            // An enemy still flying in to a summon takes part in the chain.
            for (int s = 0; s < std::min<int>(gEnemyCount, ENEMY_SLOT_COUNT); ++s)
                if (!gEnemies[s].alive && !gEnemies[s].defeatShown) gEnemies[s].alive = 1;
            if (e.altitude == ALTITUDE_KNOCKED_DOWN) p.y = e.homeY + h / 2 - 49;
            RunBShotCommand();
            return LoopStep::Exit;
        }
        if (gPendingDamage[t] > 0) {
            ApplyDamageToEnemies(&gPendingDamage[t], t, PLAYER_POSE_HAMMER, kind == HIGH_HAMMER ? 3 : 1,
                                 DAMAGE_ONE_SLOT, i, rating);
        } else {
            DrawSceneWithPose(PLAYER_POSE_HAMMER, 1);
            star.Step();
            DrawNoDamageStar(static_cast<float>(Trunc(e.x + star.ox + 20)),
                             static_cast<float>(Trunc(e.y + star.oy - 20)), 0);
            if (i == NO_DAMAGE_LAST_FRAME) return LoopStep::Exit;
        }
        return ++i >= HIT_WINDOW_FRAMES ? LoopStep::Last : LoopStep::Next;
    });
}

// From a knocked-down target the player jumps back down to the home height.
void JumpBackDown(uint32_t& previous, int t) {
    PlayerState& p = gPlayerState;
    p.vx = -p.vx;
    p.vy = -12;
    int frames = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        p.y += p.vy;
        p.x += p.vx;
        p.vy += 1;
        if (p.y > p.homeY) {
            p.y = p.homeY;
            return LoopStep::Exit;
        }
        DrawBattleBackground();
        DrawPartnerSprite(0);
        for (int s = 0; s < std::min<int>(gEnemyCount, ENEMY_SLOT_COUNT); ++s) DrawEnemy(s, s == t ? 1 : 0);
        DrawBattlePlayerPose(PLAYER_POSE_JUMP_SHOT, p.vy >= 0 ? 1 : 0);
        DrawBattleOverlay();
        return ++frames >= JUMP_BACK_FRAMES ? LoopStep::Last : LoopStep::Next;
    });
    if (p.y < p.homeY) p.y = p.homeY;
}

// The damage of the swing into gPendingDamage[t], with its sounds; returns
// the rating.
uint8_t TakeSwing(int t, uint8_t kind, int meter) {
    PlayerState& p = gPlayerState;
    EnemySlot& e = gEnemies[t];
    e.x += KNOCK_BACK;
    const HammerMove* move = FindHammerMove(kind);
    if (move && move->paysAfterSwing) p.spiritPower -= move->spiritCost - Discount();
    const int damage = HammerDamage(kind, meter, p.attackBonus + p.hammerPower, e.defence, p.hammerChargeArmed != 0);
    p.hammerChargeArmed = 0;
    gPendingDamage[t] = static_cast<float>(damage);
    AddCardGauge();
    uint8_t rating = 0;
    if (meter >= HAMMER_TOP_METER) {
        Play(gSoundBank.niceSound);
        Play(gSoundBank.niceHitSound);
        rating = RATING_NICE_HIT;
    }
    if (gPendingDamage[t] > 0) {
        Play(gSoundBank.hitSound);
    } else {
        Play(gSoundBank.noDamageSound);
    }
    return rating;
}

}  // namespace

const HammerMove* FindHammerMove(uint8_t kind) {
    for (const HammerMove& move : HAMMER_MOVES)
        if (move.kind == kind) return &move;
    return nullptr;
}

int HammerDamage(uint8_t kind, int meter, int attack, int defence, bool charged) {
    static const HammerMove plain{PLAIN_HAMMER, 0, 0, false, false};
    const HammerMove* found = FindHammerMove(kind);
    const HammerMove& move = found ? *found : plain;
    const int v = std::min(meter, static_cast<int>(HAMMER_TOP_METER));
    const double force = static_cast<double>(attack) * v;
    int damage = Trunc(2 * force / 100) + move.damageBonus;
    if (charged) damage *= 2;
    if (!move.piercing) damage -= defence;
    return std::max(damage, 0);
}

int16_t RunHammer() {
    PlayerState& p = gPlayerState;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    if (gTarget >= ENEMY_SLOT_COUNT) return 0;
    EnemySlot& e = gEnemies[gTarget];
    int w = 0, h = 0;
    GetEnemyImageSize(gTarget, &w, &h);
    if (e.altitude == ALTITUDE_KNOCKED_DOWN)
        JumpOntoTarget(previous, e, w, h);
    else
        WalkToTarget(previous, e);
    PlaySoundFile(SWING_SOUND);

    int16_t v = 0;
    int step = METER_STEP;
    double shake = SHAKE;
    int frame = 0;
    // The shake leaves the player where it found it, so that swings do not
    // creep down the screen.
    const double standingY = p.y;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        v = static_cast<int16_t>(v + step);
        if (v >= METER_TOP || v <= 0) step = -step;
        DrawSceneWithPose(PLAYER_POSE_HAMMER, 0);
        DrawActionPrompt(ACTION_PROMPT, false);
        DrawPowerMeter(v);
        if (frame++ % SHAKE_EVERY == 0) {
            p.y += shake;
            shake = -shake;
        }
        return in.pressed & ButtonA() ? LoopStep::Exit : LoopStep::Next;
    });
    p.y = standingY;
    PlayPlayerPoseAnimation(PLAYER_POSE_HAMMER);
    return v;
}

void RunHammerCommand(HammerCommandType type) {
    PlayerState& p = gPlayerState;
    p.vx = WALK_SPEED;
    gBattlePhase = BATTLE_PHASE_ACTING;
    const int window = LoadGraphic(LIST_WINDOW);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    auto backOut = [window] {
        gBattlePhase = BATTLE_PHASE_PLAYER;
        ReleaseHandle(window);
    };

    if (type == HAMMER_BOOMERANG_STRIKE) {
        RunBoomerangFirstStrike();
        ReleaseHandle(window);
        return;
    }

    uint8_t kind = PLAIN_HAMMER;
    int meter = 0;
    if (type == HAMMER_FIRST_STRIKE) {
        // The field's hit: the player already stands before the target and
        // swings at half the meter.
        if (gTarget >= ENEMY_SLOT_COUNT) return backOut();
        PlaySoundFile(SWING_SOUND);
        p.x = gEnemies[gTarget].x - HAMMER_REACH;
        double shake = -SHAKE;
        RunTimedLoop(FIRST_STRIKE_FRAMES, [&](int i) {
            DrawBattleBackground();
            DrawPartnerSprite(0);
            DrawEnemies();
            if (i % SHAKE_EVERY == 0) {
                p.y += shake;
                shake = -shake;
            }
            DrawBattlePlayerPose(PLAYER_POSE_HAMMER, 0);
        });
        meter = FIRST_STRIKE_METER;
    } else {
        if (RunMoveList(previous, window, kind) == ListChoice::Cancelled) return backOut();
        const uint8_t chosen = kind == CHARGE_MOVE ? SelectTarget(TARGET_PLAYER, "　")
                                                   : SelectTarget(TARGET_FIRST_REACHABLE, ACTION_PROMPT);
        if (chosen == NO_TARGET || gTarget >= ENEMY_SLOT_COUNT) return backOut();
        // Only the plain hammer gets past the list.
        meter = RunHammer();
    }

    const int t = gTarget;
    EnemySlot& e = gEnemies[t];
    const uint8_t rating = TakeSwing(t, kind, meter);
    ShowHitWindow(previous, t, kind, rating);

    e.pose = 0;
    if (e.altitude == ALTITUDE_KNOCKED_DOWN) JumpBackDown(previous, t);
    p.vx = -p.vx;
    // A chain that reached the C shot has applied all its damage already.
    if (p.commandRepeat < 2) DamageEnemy(t, static_cast<int16_t>(Trunc(gPendingDamage[t])));
    FinishPlayerAttack();
    e.x = e.alive ? e.homeX : OFF_SCREEN_X;
    ReleaseHandle(window);

    // With every enemy beaten the phase stays, and the battle loop sees the victory.
    if (gDefeatedCount >= gEnemyCount) return;
    if (type == HAMMER_FIRST_STRIKE)
        gBattlePhase = BATTLE_PHASE_PLAYER;
    else
        HandOverAfterPlayer();
}

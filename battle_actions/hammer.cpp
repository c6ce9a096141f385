// The hammer: the player's command A and the hammer first strike.  The
// command opens the list of special moves the badges granted, confirms the
// target, runs the chosen move with its power meter, turns the meter into
// damage, offers the combo into the B shot, walks home and hands the turn
// on.  The boomerang and the charge end the command their own way.
#include "battle_actions/hammer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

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
#include "battle_actions/player_charge.h"
#include "battle_actions/move_list.h"
#include "field/field_view.h"
#include "field/pickups.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

int16_t RunChargeRoutine() {
    RunHammerCharge();
    return 0;
}

// The hit is shown with picture 1 of the swing row, or with picture 3 after
// the slam from above.
constexpr int SWING_HIT = 1, SLAM_HIT = 3;

const HammerMove HAMMER_MOVES[] = {
    // kind, spirit, bonus, piercing, pays after the swing, hit picture, routine, then
    {0, 0.0, 0, false, false, SWING_HIT, RunHammer, HammerFollowUp::Strike},
    {1, 1.5, 2, false, true, SWING_HIT, RunHammerPlus2, HammerFollowUp::Strike},
    {2, 3.0, 5, false, true, SLAM_HIT, RunHighHammerPlus5, HammerFollowUp::Strike},
    {3, 1.0, 0, true, true, SWING_HIT, RunPiercingHammer, HammerFollowUp::Strike},
    // The boomerang and the charge pay in their own routines.
    {4, 1.5, 0, false, false, SWING_HIT, RunHammerBoomerang, HammerFollowUp::OwnDamage},
    {5, 2.0, 2, true, true, SWING_HIT, RunPiercingHammerPlus2, HammerFollowUp::Strike},
    {7, 1.0, 0, false, false, SWING_HIT, RunChargeRoutine, HammerFollowUp::ArmCharge},
};
constexpr uint8_t PLAIN_HAMMER = 0;
constexpr uint8_t BOOMERANG_MOVE = 4;
constexpr uint8_t CHARGE_MOVE = 7;
constexpr uint8_t CHARGE_BADGE = 27;
constexpr double SPIRIT_DISCOUNT = 0.5;
// The combo into the B shot needs this much spirit, whatever the discount.
constexpr double COMBO_SPIRIT = 1.0;

constexpr const char* ACTION_PROMPT = "メーターが最大になるタイミングでAを押せ！";
constexpr const char* SWING_SOUND = ".\\SE\\Sasen.wav";
constexpr const char* THROW_SOUND = ".\\SE\\Throw.wav";
constexpr const char* PIERCE_SOUND = ".\\SE\\Parin.wav";
constexpr const char* CHARGE_SOUND = ".\\SE\\Charge.wav";
constexpr const char* LIST_WINDOW = "BattleWindowL.png";
constexpr const char* LIST_HEADER = "ハンマー";
// Pictures by hammer level (normal, super, ultra).
constexpr int HAMMER_LEVELS = 3;
constexpr const char* ANGRY_PICTURES[HAMMER_LEVELS] = {"Velka-Angry2.png", "Velka-AngryS2.png", "Velka-AngryU2.png"};
constexpr const char* SLAM_PICTURES[HAMMER_LEVELS] = {"Velka-Dokan.png", "Velka-DokanS.png", "Velka-DokanU.png"};
constexpr const char* PIERCING_STANCE = "Velka-Tsuranuki1.png";
constexpr const char* PIERCING_THRUST = "Velka-Tsuranuki2.png";
constexpr const char* PIERCING_WAVE = "Hiken.png";
constexpr const char* CHARGE_PICTURE = "Effect-FUR.png";

// The power meters: the step per frame and the value at which it turns
// back (it turns back at 0 too).  The thrown hammer's meter reads A before
// it moves, so it takes the value last shown; the others take the value one
// step beyond it.
struct MeterRule {
    int step;
    int16_t top;
    bool takesShownValue;
};
constexpr MeterRule PLAIN_METER{4, 112, false};
constexpr MeterRule SPECIAL_METER{3, 111, false};
constexpr MeterRule BOOMERANG_METER{5, 115, true};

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
constexpr int16_t POSE_IDLE = 0, POSE_REELING = 1, POSE_STRUCK = 6;
// Frame caps of the loops whose end depends on positions.
constexpr int APPROACH_FRAME_CAP = 600;
constexpr int JUMP_ONTO_FRAME_CAP = 300;
constexpr int JUMP_BACK_FRAMES = 90;
constexpr int JUMP_SEARCH_LIMIT = 100;
constexpr double JUMP_GRAVITY = 0.7;
// Standing on a knocked-down enemy: the player's feet this far above its
// picture's lower half.
constexpr int STANDING_ON_LIFT = 49;
constexpr double STANDING_ON_LEFT = 60;
// The leap: 31 frames, each 1/30 of the way, rising at 15 and falling to 15.
constexpr int LEAP_FRAMES = 31;
constexpr double LEAP_DIVISOR = 30;
constexpr double LEAP_SPEED = -15;
// The high slam: up at 40 falling to 1, a hover, and a fall from 0 to 39;
// it lands this far left of the target.
constexpr double SLAM_REACH = 40;
constexpr int SLAM_RISE_FRAMES = 40, SLAM_HOVER_FRAMES = 50, SLAM_FALL_FRAMES = 40;
constexpr double SLAM_RISE_SPEED = -40;
constexpr int SLAM_FEET = 46;
// The piercing wave: 30 frames at 28 px, from 20 px right of the player.
constexpr int WAVE_FRAMES = 30;
constexpr double WAVE_SPEED = 28;
constexpr double WAVE_START = 20;
constexpr float TARGET_SHAKE = 2;
// The thrown hammer: out at 30 px slowing by 1 a frame, back as far; the
// Nice stamp from frame 30, then 30 frames without the hammer.
constexpr double THROW_START = 20;   // the hammer leaves the hand this far right of the player
constexpr int BOOMERANG_FRAMES = 60;
constexpr int BOOMERANG_SPEED = 30;
constexpr int BOOMERANG_NICE_FRAME = 30;
constexpr int BOOMERANG_AFTER_FRAMES = 30;
constexpr double BOOMERANG_TURN = M_PI / 6;
// The charge: 40 frames of the shrinking charge, a hop and 30 frames still.

uint32_t ButtonA() { return static_cast<uint32_t>(gConfig.buttonA); }
uint32_t ButtonB() { return static_cast<uint32_t>(gConfig.buttonB); }

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

bool HasTarget() { return static_cast<int8_t>(gTarget) >= 0; }

bool IsSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

double Discount() { return gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT] ? SPIRIT_DISCOUNT : 0.0; }

const char* ByLevel(const char* const (&names)[HAMMER_LEVELS]) {
    return names[std::min<int>(gPlayerState.hammerLevel, HAMMER_LEVELS - 1)];
}

// The pictures a routine loads when it starts and releases when it ends.
class RoutinePictures {
public:
    RoutinePictures(std::initializer_list<const char*> names) {
        for (const char* name : names) handles_.push_back(LoadGraphic(name));
    }
    ~RoutinePictures() {
        for (int handle : handles_) ReleaseHandle(handle);
    }
    RoutinePictures(const RoutinePictures&) = delete;
    RoutinePictures& operator=(const RoutinePictures&) = delete;
    int operator[](size_t i) const { return handles_[i]; }

private:
    std::vector<int> handles_;
};

void DrawCentredText(int x, int y, const char* text, Color color, int font) {
    DrawTextWithFont(x - MeasureTextWithFont(text, font) / 2, y, text, color, font);
}

void DrawCentredPicture(int picture, double x, double y, double scale = 1.0, double angle = 0.0) {
    DrawImageRotated(Trunc(x), Trunc(y), scale, angle, picture, 1, 0);
}

// The meter over the scene: its frame, the bar, the 100 % and 200 % marks.
void DrawPowerMeter(int v) {
    TellShownPiece(ShownPiece::POWER_METER, v);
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

// The ordinary scene with the player shown by a picture of the move's own.
void DrawSceneWithPicture(int picture) {
    DrawBattleBackground();
    DrawPartnerSprite(0);
    DrawEnemies();
    DrawCentredPicture(picture, gPlayerState.x, gPlayerState.y);
    DrawBattleOverlay();
}

// The scene of the flights: the player before the partner, over a cleared
// screen.  `drawPlayer` draws the player (and what flies with it).
void DrawFlightScene(const std::function<void()>& drawPlayer) {
    ClearDrawTarget();
    DrawBattleBackground();
    DrawEnemies();
    drawPlayer();
    DrawPartnerSprite(0);
    DrawBattleOverlay();
}

// ---- the move list -----------------------------------------------------------
int MoveRows() { return std::min<int>(gPlayerState.hammerMoveCount, SPECIAL_MOVE_SLOTS); }

uint8_t RowKind(int row) { return row <= 0 ? PLAIN_HAMMER : gPlayerState.hammerMoveKinds[row - 1]; }

bool Refused(uint8_t kind) {
    const PlayerState& p = gPlayerState;
    if (!FindHammerMove(kind)) return true;
    if (kind != PLAIN_HAMMER && p.spiritPower < HammerMoveCost(kind)) return true;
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
        DrawFormattedTextWithFont(330, y, black, gView.listFont, "%.1f", HammerMoveCost(RowKind(r)));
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
    const MoveListChooser list{MoveRows(), HasTarget(), [&](int c) { DrawMoveList(c, window); },
                               [](int row) { return Refused(RowKind(row)); }};
    const int row = ChooseMoveListRow(previous, cursor, list);
    if (row < 0) return ListChoice::Cancelled;
    kind = RowKind(row);
    return ListChoice::Chosen;
}

// ---- the pieces of the swings ------------------------------------------------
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

// The power meter until A, over the scene `drawScene` draws; the player
// shakes while it runs.  Returns the value taken.
int16_t RunPowerMeter(uint32_t& previous, const MeterRule& rule, const std::function<void()>& drawScene) {
    PlayerState& p = gPlayerState;
    int16_t v = 0;
    int step = rule.step;
    double shake = SHAKE;
    int frame = 0;
    // The shake leaves the player where it found it, so that swings do not
    // creep down the screen.
    const double standingY = p.y;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        const bool pressed = (in.pressed & ButtonA()) != 0;
        if (pressed && rule.takesShownValue) return LoopStep::Exit;
        v = static_cast<int16_t>(v + step);
        if (v >= rule.top || v <= 0) step = -step;
        drawScene();
        DrawActionPrompt(ACTION_PROMPT, false);
        DrawPowerMeter(v);
        if (frame++ % SHAKE_EVERY == 0) {
            p.y += shake;
            shake = -shake;
        }
        return pressed ? LoopStep::Exit : LoopStep::Next;
    });
    p.y = standingY;
    return v;
}

// The jump onto a knocked-down target; the player ends standing on it.
// `swingPose`: the player is drawn in the first swing picture instead of
// the jump's rising and falling pictures.
void JumpOntoTarget(uint32_t& previous, EnemySlot& e, int w, int h, bool swingPose) {
    PlayerState& p = gPlayerState;
    const double drop = p.y - (e.y - h / 8);
    int k = 1;
    while (k < JUMP_SEARCH_LIMIT && !(JUMP_GRAVITY * k * (k - 1) / 2 > drop)) ++k;
    p.vy = -(JUMP_GRAVITY * k + 3.5);
    p.vx = (e.x - STANDING_ON_LEFT - p.x) / (2 * (k + 4));
    Play(gSoundBank.jumpSound);
    int frames = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        p.x += p.vx;
        p.y += p.vy;
        p.vy += JUMP_GRAVITY;
        if (std::fabs(e.y - p.y) <= h / 8 + 10 && p.vy > 0) return LoopStep::Exit;
        DrawBattleBackground();
        if (swingPose)
            DrawBattlePlayerPose(PLAYER_POSE_HAMMER, 0);
        else
            DrawBattlePlayerPose(PLAYER_POSE_JUMP_SHOT, p.vy >= 0 ? 1 : 0);
        DrawPartnerSprite(0);
        DrawEnemies();
        DrawBattleOverlay();
        DrawActionPrompt(ACTION_PROMPT, false);
        return ++frames >= JUMP_ONTO_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
    p.x = e.homeX - w / 2 - STANDING_ON_LEFT;
    p.y = e.homeY + h / 2 - STANDING_ON_LIFT;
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

// The leap to the target: 31 steps of a thirtieth of the way to HAMMER_REACH
// short of it, up and down again to the home height.  `shakeTarget`: the
// target trembles while the player is in the air.
void LeapToTarget(EnemySlot& e, bool shakeTarget) {
    PlayerState& p = gPlayerState;
    Play(gSoundBank.jumpSound);
    const double stepX = (e.x - HAMMER_REACH - p.x) / LEAP_DIVISOR;
    double vy = LEAP_SPEED;
    const float targetY = e.y;
    float shake = TARGET_SHAKE;
    RunTimedLoop(LEAP_FRAMES, [&](int i) {
        p.x += stepX;
        p.y += vy;
        vy += 1;
        if (shakeTarget && i % 2 == 0) {
            e.y += shake;
            shake = -shake;
        }
        DrawFlightScene([] { DrawBattlePlayerPose(PLAYER_POSE_HAMMER, 0); });
    });
    p.y = p.homeY;
    e.y = targetY;
}

// The approach of the moves that swing after their meter: onto a
// knocked-down target, else the leap.
void ApproachAfterMeter(uint32_t& previous, EnemySlot& e, bool swingPose) {
    if (e.altitude == ALTITUDE_KNOCKED_DOWN) {
        int w = 0, h = 0;
        GetEnemyImageSize(gTarget, &w, &h);
        JumpOntoTarget(previous, e, w, h, swingPose);
    } else {
        LeapToTarget(e, false);
    }
}

// The wave thrust through the target from the player, falling by `slope`
// a frame.  It strikes the target once as it passes (the damage comes with
// the swing), and the target trembles while it reels.
void ThrustPiercingWave(EnemySlot& e, double slope, int thrustPicture, int wavePicture) {
    const PlayerState& p = gPlayerState;
    PlaySoundFile(THROW_SOUND);
    int wx = Trunc(p.x + WAVE_START), wy = Trunc(p.y);
    // The trembling stops where it started, so the target is not left off
    // its line.
    const float targetY = e.y;
    float shake = TARGET_SHAKE;
    RunTimedLoop(WAVE_FRAMES, [&](int i) {
        wx = Trunc(wx + WAVE_SPEED);
        wy = Trunc(wy + slope);
        if (e.pose == POSE_STRUCK) e.pose = POSE_REELING;
        if (e.alive && wx > e.x && e.pose != POSE_REELING) {
            e.pose = POSE_STRUCK;
            PlaySoundFile(PIERCE_SOUND);
        }
        if (e.pose == POSE_REELING && i % 2 == 0) {
            e.y += shake;
            shake = -shake;
        }
        ClearDrawTarget();
        DrawBattleBackground();
        DrawEnemies();
        DrawCentredPicture(thrustPicture, p.x, p.y);
        DrawCentredPicture(wavePicture, wx, wy);
        DrawPartnerSprite(0);
        DrawBattleOverlay();
    });
    e.y = targetY;
}

// The piercing moves: the meter at home, the wave, then the approach.
// `aimed`: the wave flies toward the target, else level; `alwaysLeap`: the
// leap even to a knocked-down target, with the target trembling.
int16_t RunPiercingMove(bool aimed, bool alwaysLeap) {
    PlayerState& p = gPlayerState;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    if (!IsSlot(gTarget)) return 0;
    EnemySlot& e = gEnemies[gTarget];
    RoutinePictures pictures{PIERCING_STANCE, PIERCING_THRUST, PIERCING_WAVE};
    PlaySoundFile(SWING_SOUND);
    double slope = 0;
    if (aimed) {
        const double dx = e.x - p.x, dy = e.y - p.y;
        const double distance = std::sqrt(dx * dx + dy * dy);
        // A target standing exactly on the player gets a level wave.
        if (distance > 0) slope = dy * WAVE_SPEED / distance;
    }
    const int16_t v = RunPowerMeter(previous, SPECIAL_METER, [&] { DrawSceneWithPicture(pictures[0]); });
    ThrustPiercingWave(e, slope, pictures[1], pictures[2]);
    if (alwaysLeap)
        LeapToTarget(e, true);
    else
        ApproachAfterMeter(previous, e, false);
    return v;
}

// The high slam: a step toward the target, a leap out of the screen, the
// hover and the fall onto the target (onto a knocked-down one it lands on
// it, else at the home height).
void SlamFromAbove(uint32_t& previous, EnemySlot& e, int h, int slamPicture) {
    PlayerState& p = gPlayerState;
    // The way to the landing point is spread over the rise and the hover.
    const double stepX = (e.x - SLAM_REACH - p.x) / (SLAM_RISE_FRAMES + SLAM_HOVER_FRAMES);
    Play(gSoundBank.jumpSound);
    RunTimedLoop(SLAM_RISE_FRAMES + SLAM_HOVER_FRAMES, [&](int i) {
        p.x += stepX;
        if (i < SLAM_RISE_FRAMES) p.y += SLAM_RISE_SPEED + i;
        DrawFlightScene([] { DrawBattlePlayerPose(PLAYER_POSE_JUMP_SHOT, 0); });
    });
    p.x = e.x - SLAM_REACH;
    const bool knockedDown = e.altitude == ALTITUDE_KNOCKED_DOWN;
    int vy = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        p.y += vy;
        if (knockedDown && vy > 0 && e.y - h / 4 <= p.y + SLAM_FEET) {
            p.y = e.y - h / 4 - SLAM_FEET;
            return LoopStep::Exit;
        }
        DrawBattleBackground();
        DrawEnemies();
        DrawCentredPicture(slamPicture, p.x, p.y);
        DrawPartnerSprite(0);
        DrawBattleOverlay();
        return ++vy >= SLAM_FALL_FRAMES ? LoopStep::Last : LoopStep::Next;
    });
    Play(gSoundBank.bombSound);
    if (!knockedDown) p.y = p.homeY;
}

// ---- the command's hit and return ---------------------------------------------
// The hit and the 30-frame window in which B chains into the B shot.
void ShowHitWindow(uint32_t& previous, int t, const HammerMove& move, uint8_t rating) {
    PlayerState& p = gPlayerState;
    EnemySlot& e = gEnemies[t];
    int w = 0, h = 0;
    GetEnemyImageSize(t, &w, &h);
    NoDamageStar star;
    int i = 0;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if ((in.pressed & ButtonB()) && p.spiritPower >= COMBO_SPIRIT && p.comboUnlocked) {
            ++p.commandRepeat;
            // An enemy still flying in to a summon takes part in the chain.
            for (int s = 0; s < EnemySlotsInUse(); ++s)
                if (SummonUnderWay(gEnemies[s])) gEnemies[s].alive = 1;
            if (e.altitude == ALTITUDE_KNOCKED_DOWN) p.y = e.homeY + h / 2 - STANDING_ON_LIFT;
            RunBShotCommand();
            return LoopStep::Exit;
        }
        if (gPendingDamage[t] > 0) {
            ApplyDamageToEnemies(&gPendingDamage[t], t, PLAYER_POSE_HAMMER, move.hitPicture, DAMAGE_ONE_SLOT, i,
                                 rating);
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
        for (int s = 0; s < EnemySlotsInUse(); ++s) DrawEnemy(s, s == t ? 1 : 0);
        DrawBattlePlayerPose(PLAYER_POSE_JUMP_SHOT, p.vy >= 0 ? 1 : 0);
        DrawBattleOverlay();
        return ++frames >= JUMP_BACK_FRAMES ? LoopStep::Last : LoopStep::Next;
    });
    if (p.y < p.homeY) p.y = p.homeY;
}

// The pending damage the hammer applies when it ends its command.  Alone it
// applies its target's.  When the chain went on into the B shot and ended
// there, the shot may have struck another enemy in its path: the hammer
// ends that chain, so it applies every slot's pending damage (the command
// menu cleared them all before the hammer).  A chain that reached the C
// shot has had all its damage applied there.
void ApplyPendingDamage(int t) {
    const int links = gPlayerState.commandRepeat;
    if (links <= 0) {
        if (IsSlot(t)) DamageEnemy(t, static_cast<int16_t>(Trunc(gPendingDamage[t])));
    } else if (links == 1) {
        for (int s = 0; s < EnemySlotsInUse(); ++s) DamageEnemy(s, static_cast<int16_t>(Trunc(gPendingDamage[s])));
    }
}

// After the hit (or the charge): the player comes down from a knocked-down
// target, the damage is applied, the player walks home while the defeats
// play, and the turn passes on.  The charge may have no enemy target, and
// it never leaves home: there is nothing to jump down from after it, even
// when the enemy in front lies knocked down.
void ReturnAndHandOver(HammerCommandType type, uint32_t& previous, int window, bool struck) {
    PlayerState& p = gPlayerState;
    const int t = gTarget;
    if (IsSlot(t)) {
        gEnemies[t].pose = POSE_IDLE;
        if (struck && gEnemies[t].altitude == ALTITUDE_KNOCKED_DOWN) JumpBackDown(previous, t);
    }
    p.vx = -p.vx;
    ApplyPendingDamage(t);
    FinishPlayerAttack();
    if (IsSlot(t)) {
        EnemySlot& e = gEnemies[t];
        e.x = e.alive ? e.homeX : OFF_SCREEN_X;
    }
    ReleaseHandle(window);

    // With every enemy beaten the phase stays, and the battle loop sees the victory.
    if (gDefeatedCount >= gEnemyCount) return;
    if (type == HAMMER_FIRST_STRIKE)
        gBattlePhase = BATTLE_PHASE_PLAYER;
    else
        HandOverAfterPlayer();
}

}  // namespace

const HammerMove* FindHammerMove(uint8_t kind) {
    for (const HammerMove& move : HAMMER_MOVES)
        if (move.kind == kind) return &move;
    return nullptr;
}

double HammerMoveCost(uint8_t kind) {
    const HammerMove* move = FindHammerMove(kind);
    if (!move || move->spiritCost <= 0) return 0;
    return move->spiritCost - Discount();
}

int HammerDamage(uint8_t kind, int meter, int attack, int defence, bool charged) {
    const HammerMove* found = FindHammerMove(kind);
    const HammerMove& move = found ? *found : *FindHammerMove(PLAIN_HAMMER);
    const int v = std::min(meter, static_cast<int>(HAMMER_TOP_METER));
    const double force = static_cast<double>(attack) * v;
    int damage = Trunc(2 * force / 100) + move.damageBonus;
    if (charged) damage *= 2;
    if (!move.piercing) damage -= defence;
    return std::max(damage, 0);
}

uint8_t StrikeWithHammer(uint8_t kind, int meter) {
    if (!IsSlot(gTarget)) return 0;
    PlayerState& p = gPlayerState;
    const int t = gTarget;
    EnemySlot& e = gEnemies[t];
    e.x += KNOCK_BACK;
    const HammerMove* move = FindHammerMove(kind);
    if (move && move->paysAfterSwing) p.spiritPower -= HammerMoveCost(kind);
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

int16_t RunHammer() {
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    if (!IsSlot(gTarget)) return 0;
    EnemySlot& e = gEnemies[gTarget];
    int w = 0, h = 0;
    GetEnemyImageSize(gTarget, &w, &h);
    if (e.altitude == ALTITUDE_KNOCKED_DOWN)
        JumpOntoTarget(previous, e, w, h, false);
    else
        WalkToTarget(previous, e);
    PlaySoundFile(SWING_SOUND);
    const int16_t v = RunPowerMeter(previous, PLAIN_METER, [] { DrawSceneWithPose(PLAYER_POSE_HAMMER, 0); });
    PlayPlayerPoseAnimation(PLAYER_POSE_HAMMER);
    return v;
}

int16_t RunHammerPlus2() {
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    if (!IsSlot(gTarget)) return 0;
    EnemySlot& e = gEnemies[gTarget];
    RoutinePictures pictures{ByLevel(ANGRY_PICTURES)};
    PlaySoundFile(SWING_SOUND);
    const int16_t v = RunPowerMeter(previous, SPECIAL_METER, [&] { DrawSceneWithPicture(pictures[0]); });
    ApproachAfterMeter(previous, e, true);
    return v;
}

int16_t RunHighHammerPlus5() {
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    if (!IsSlot(gTarget)) return 0;
    EnemySlot& e = gEnemies[gTarget];
    int w = 0, h = 0;
    GetEnemyImageSize(gTarget, &w, &h);
    RoutinePictures pictures{ByLevel(ANGRY_PICTURES), ByLevel(SLAM_PICTURES)};
    PlaySoundFile(SWING_SOUND);
    const int16_t v = RunPowerMeter(previous, SPECIAL_METER, [&] { DrawSceneWithPicture(pictures[0]); });
    SlamFromAbove(previous, e, h, pictures[1]);
    return v;
}

int16_t RunPiercingHammer() { return RunPiercingMove(true, false); }

int16_t RunPiercingHammerPlus2() { return RunPiercingMove(false, true); }

int16_t RunHammerBoomerang() {
    PlayerState& p = gPlayerState;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    PlaySoundFile(SWING_SOUND);
    int16_t v = RunPowerMeter(previous, BOOMERANG_METER, [] { DrawSceneWithPose(PLAYER_POSE_HAMMER_THROW, 0); });
    v = std::min(v, HAMMER_TOP_METER);
    PlaySoundFile(THROW_SOUND);
    p.spiritPower -= HammerMoveCost(BOOMERANG_MOVE);

    // The hammer flies level from the player's hand, and every ground or
    // low-air enemy it passes takes the swing's power (less its defence)
    // each time it passes; the attack bonus does not count.
    const int charge = p.hammerChargeArmed ? 2 : 1;
    const double power = static_cast<double>(v) * p.hammerPower * charge / 100;
    int hx = Trunc(p.x + THROW_START);
    const int hy = Trunc(p.y);
    int speed = BOOMERANG_SPEED;
    double angle = 0;
    int16_t damage[ENEMY_SLOT_COUNT] = {};
    bool nice = false;
    const auto drawHits = [&] {
        for (int s = 0; s < EnemySlotsInUse(); ++s) {
            if (damage[s] <= 0) continue;
            if (gEnemies[s].pose == POSE_STRUCK) gEnemies[s].pose = POSE_REELING;
            ShowEnemyHit(s, damage[s], 0);
        }
        if (nice) DrawEnemyNiceStamp();
    };
    RunTimedLoop(BOOMERANG_FRAMES, [&](int i) {
        const int m = Trunc(hx + speed);
        --speed;
        hx = m;
        for (int s = 0; s < EnemySlotsInUse(); ++s) {
            EnemySlot& e = gEnemies[s];
            if (e.pose == POSE_STRUCK) e.pose = POSE_REELING;
            const bool inReach = e.altitude == ALTITUDE_GROUND || e.altitude == ALTITUDE_LOW_AIR;
            if (!e.alive || !inReach || !(std::fabs(e.x - m) < std::fabs(speed / 2.0))) continue;
            damage[s] = static_cast<int16_t>(Trunc(damage[s] + power - e.defence));
            if (damage[s] > 0) {
                Play(gSoundBank.hitSound);
                e.pose = POSE_STRUCK;
            } else {
                damage[s] = 0;
                Play(gSoundBank.noDamageSound);
            }
        }
        if (i == BOOMERANG_NICE_FRAME && v == HAMMER_TOP_METER) {
            Play(gSoundBank.niceSound);
            nice = true;
        }
        DrawFlightScene([&] {
            DrawBattlePlayerPose(PLAYER_POSE_HAMMER_THROW, 1);
            DrawCentredPicture(gView.hammerPicture, m, hy, 1.0, angle);
        });
        drawHits();
        angle += BOOMERANG_TURN;
    });
    RunTimedLoop(BOOMERANG_AFTER_FRAMES, [&](int) {
        DrawFlightScene([] { DrawBattlePlayerPose(PLAYER_POSE_HAMMER_THROW, 0); });
        drawHits();
    });

    p.y = p.homeY;
    for (int s = 0; s < EnemySlotsInUse(); ++s) gEnemies[s].pose = POSE_IDLE;
    for (int s = 0; s < EnemySlotsInUse(); ++s) DamageEnemy(s, damage[s]);
    FinishPlayerAttack();
    p.hammerChargeArmed = 0;
    if (gDefeatedCount < gEnemyCount) {
        if (gPartnerActsFirst) {
            gBattlePhase = BATTLE_PHASE_ENEMY;
        } else {
            gBattlePhase = BATTLE_PHASE_PLAYER;
            if (p.commandRepeat < 1) SwapActionOrder(false);
            gBattlePhase = BATTLE_PHASE_PARTNER;
        }
    }
    return v;
}

void RunHammerCharge() {
    PlayerState& p = gPlayerState;
    RoutinePictures pictures{CHARGE_PICTURE, ByLevel(ANGRY_PICTURES)};
    const int charge = pictures[0], angry = pictures[1];
    gBattlePhase = BATTLE_PHASE_ACTING;
    PlaySoundFile(CHARGE_SOUND);
    p.spiritPower -= HammerMoveCost(CHARGE_MOVE);
    PlayPlayerChargeUp(angry, charge);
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

    const HammerMove* move = FindHammerMove(PLAIN_HAMMER);
    int meter = 0;
    if (type == HAMMER_FIRST_STRIKE) {
        // The field's hit: the player already stands before the target and
        // swings at half the meter.
        if (!IsSlot(gTarget)) return backOut();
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
        uint8_t kind = PLAIN_HAMMER;
        if (RunMoveList(previous, window, kind) == ListChoice::Cancelled) return backOut();
        move = FindHammerMove(kind);
        const bool charge = move->followUp == HammerFollowUp::ArmCharge;
        const uint8_t chosen = charge ? SelectTarget(TARGET_PLAYER, "　")
                                      : SelectTarget(TARGET_FIRST_REACHABLE, ACTION_PROMPT);
        // The charge needs no enemy in reach; every other move strikes gTarget.
        if (chosen == NO_TARGET || (!charge && !IsSlot(gTarget))) return backOut();
        meter = move->routine();
        if (move->followUp == HammerFollowUp::OwnDamage) {
            ReleaseHandle(window);
            return;
        }
        if (charge) {
            p.hammerChargeArmed = 1;
            return ReturnAndHandOver(type, previous, window, false);
        }
    }

    const uint8_t rating = StrikeWithHammer(move->kind, meter);
    ShowHitWindow(previous, gTarget, *move, rating);
    ReturnAndHandOver(type, previous, window, true);
}

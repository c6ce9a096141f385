// The jump: the player's command B while the jump badge is worn.  The
// command opens the list of jump special moves the badges granted, pays
// the chosen move, lets the player choose the enemy to stomp, runs the
// jump, shows the player jumping back off the enemy while the hit is shown,
// applies the damage, walks home and hands the turn on.
//
// Every jump shares one action command: on the way down, A pressed shortly
// before the feet meet the enemy.  The jump has no combo.
#include "battle_actions/jump.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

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
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint8_t PLAIN_JUMP = 0;
constexpr uint8_t HARD_JUMP = 1;
constexpr uint8_t HIGH_JUMP = 2;
constexpr uint8_t PIERCING_JUMP = 3;
constexpr uint8_t PIERCING_HARD_JUMP = 5;
constexpr uint8_t CHAIN_JUMP = 6;
constexpr uint8_t CHARGE_MOVE = 7;

int RunJumpChargeMove(int8_t, uint8_t*) {
    RunJumpCharge();
    return 0;
}

const JumpMove JUMP_MOVES[] = {
    // kind, spirit, pays inside, bonus, piercing, what a good press gives, routine
    {PLAIN_JUMP, 0.0, false, 0, false, JumpPressReward::SecondStompDoubles, RunJump},
    {HARD_JUMP, 1.5, false, 2, false, JumpPressReward::BaseCountsTwice, RunJumpPlus2},
    {HIGH_JUMP, 3.0, false, 5, false, JumpPressReward::BaseCountsTwice, RunHighJumpPlus5},
    {PIERCING_JUMP, 1.0, false, 0, true, JumpPressReward::SecondStompAddsBase, RunPiercingJump},
    {PIERCING_HARD_JUMP, 2.0, false, 2, true, JumpPressReward::BaseCountsTwice, RunPiercingJumpPlus2},
    {CHAIN_JUMP, 2.0, false, 0, false, JumpPressReward::Chain, RunChainJump},
    {CHARGE_MOVE, 1.0, true, 0, false, JumpPressReward::NoStomp, RunJumpChargeMove},
};

constexpr double SPIRIT_DISCOUNT = 0.5;

constexpr const char* ACTION_PROMPT = "敵を踏む直前にAを押せ！";
constexpr const char* LIST_WINDOW = "BattleWindowL.png";
constexpr const char* LIST_HEADER = "ジャンプ";
constexpr const char* WIND_UP_SOUND = ".\\SE\\Sasen.wav";
constexpr const char* WAVE_SOUND = ".\\SE\\Throw.wav";
constexpr const char* WAVE_HIT_SOUND = ".\\SE\\Parin.wav";
constexpr const char* CHARGE_SOUND = ".\\SE\\Charge.wav";
constexpr const char* WIND_UP_PICTURE = "Velka-Tsuranuki1.png";
constexpr const char* THRUST_PICTURE = "Velka-Tsuranuki2.png";
constexpr const char* WAVE_PICTURE = "Hiken.png";
constexpr const char* CHARGE_GLOW_PICTURE = "Effect-FUR.png";
// The charging face, by hammer level.
constexpr const char* CHARGE_FACE_PICTURES[] = {"Velka-Angry2.png", "Velka-AngryS2.png", "Velka-AngryU2.png"};

constexpr double WALK_SPEED = 8;
constexpr double WALK_HOME_SPEED = 6;   // slower than the hammer's
// The walk stops this far left of the first enemy.
constexpr double WALK_STOP = 120;
constexpr double ARC_GRAVITY = 0.7;
constexpr int ARC_SEARCH_LIMIT = 100;
constexpr int ARC_FRAMES_HIGH_AIR = 5;
constexpr int ARC_FRAMES_OTHER = 10;
// A target lower than the feet is reached by this short hop.
constexpr int HOP_FRAMES = 9;
constexpr double HOP_SPEED = 7;
constexpr double HOP_AIM_OFFSET = 10;
// The feet meet the enemy within this much of its picture's half height.
constexpr int CONTACT_MARGIN = 10;
constexpr double BOUNCE_SPEED = -12;
constexpr double BOUNCE_GRAVITY = 0.6;
// Without damage the second bounce of a plain jump ends after this frame.
constexpr int NO_DAMAGE_BOUNCE_LAST_FRAME = 20;
constexpr int STOMP_DISPLAY_FRAMES = 30;
constexpr double JUMP_BACK_SPEED = -12;
constexpr double JUMP_BACK_GRAVITY = 1;
constexpr int JUMP_BACK_FRAMES = 90;
constexpr float OFF_SCREEN_X = 700;
// The high jump: its rise, its hover and the step that carries it over the
// enemy in that time.
constexpr int HIGH_RISE_FRAMES = 40;
constexpr int HIGH_HOVER_FRAMES = 50;
constexpr double HIGH_RISE_SPEED = -40;
constexpr double HIGH_FALL_GRAVITY = 1;
// The piercing wind-up, the wave and the shakes.
constexpr int WIND_UP_FRAMES = 30;
constexpr int LONG_WIND_UP_FRAMES = 60;
constexpr int WAVE_FRAMES = 30;
constexpr double WAVE_SPEED = 28;
constexpr int WAVE_START_OFFSET = 20;
constexpr double SHAKE = 2;
constexpr int SHAKE_EVERY = 4;
// The charge: its glow, its hop and the still frames after it.

constexpr int16_t POSE_IDLE = 0;
constexpr int16_t POSE_REELING = 1;
constexpr int16_t POSE_STRUCK = 6;
constexpr uint8_t RATING_NICE = 1;

// Frame caps of the loops whose end depends on positions: far beyond any
// real walk, flight or bounce, so only a broken position ever meets them.
constexpr int WALK_FRAME_CAP = 600;
constexpr int FLIGHT_FRAME_CAP = 400;
constexpr int BOUNCE_FRAME_CAP = 400;
// A bounce count is a byte.
constexpr int CHAIN_BOUNCE_CAP = std::numeric_limits<uint8_t>::max();

uint32_t ButtonA() { return static_cast<uint32_t>(gConfig.buttonA); }

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

double Discount() { return gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT] ? SPIRIT_DISCOUNT : 0.0; }

// The full cost, then the badge's half point back.
void PaySpirit(double cost) {
    PlayerState& p = gPlayerState;
    p.spiritPower -= cost;
    if (gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT]) p.spiritPower += SPIRIT_DISCOUNT;
}

void DrawPrompt() { DrawActionPrompt(ACTION_PROMPT, false); }

void DrawPictureAt(int picture, double x, double y, double scale = 1.0) {
    if (picture > 0) DrawImageRotated(Trunc(x), Trunc(y), scale, 0.0, picture, 1, 0);
}

int JumpPicture(double vy) { return vy >= 0 ? 1 : 0; }

// The scene with the player in picture n of pose row `row`.
void DrawSceneWithPose(int row, int n) {
    DrawBattleBackground();
    DrawPartnerSprite(0);
    DrawEnemies();
    DrawBattlePlayerPose(row, n);
    DrawBattleOverlay();
}

// The scene of a flight: the player is drawn before the enemies.
void DrawFlightScene(int n) {
    DrawBattleBackground();
    DrawBattlePlayerPose(PLAYER_POSE_JUMP_SHOT, n);
    DrawPartnerSprite(0);
    DrawEnemies();
    DrawPrompt();
}

void PlayNiceSounds() {
    Play(gSoundBank.niceHitSound);
    Play(gSoundBank.niceSound);
}

void PlayStompSound(int damage) { Play(damage > 0 ? gSoundBank.hitSound : gSoundBank.noDamageSound); }

// The star thrown off a stomp that does no damage.
struct NoDamageStar {
    double ox = 0, oy = 0, vx = 5, vy = -7;
    // One frame: the flight, then the star over the enemy.
    void StepAndDraw(const EnemySlot& e) {
        if (vx > 0) {
            ox += vx;
            oy += vy;
        }
        vx -= 0.5;
        vy += 0.7;
        DrawNoDamageStar(static_cast<float>(Trunc(e.x + ox + 20)), static_cast<float>(Trunc(e.y + oy - 20)), 0);
    }
};

// The stomped enemy and its picture's size.
struct JumpTarget {
    int slot = 0;
    int w = 0, h = 0;
    EnemySlot& Enemy() const { return gEnemies[slot]; }
};

bool TakeTarget(int8_t slot, JumpTarget& t) {
    if (slot < 0 || slot >= ENEMY_SLOT_COUNT) return false;
    t.slot = slot;
    GetEnemyImageSize(slot, &t.w, &t.h);
    return true;
}

// The feet meet the enemy: within reach of its centre, on the way down.
bool Meets(const JumpTarget& t, double y, double vy) {
    return std::fabs(t.Enemy().y - y) <= t.h / 2 + CONTACT_MARGIN && vy > 0;
}

int Base() { return JumpBase(gPlayerState.bootsLevel, gPlayerState.attackBonus); }

// Reads and clears the jump charge: every stomp uses it up.
bool TakeCharge() {
    const bool charged = gPlayerState.chargeArmed != 0;
    gPlayerState.chargeArmed = 0;
    return charged;
}

// ---- the pieces of a jump ---------------------------------------------------
// The run to WALK_STOP short of the first living enemy, at any altitude.
void WalkToFirstEnemy(uint32_t& previous) {
    PlayerState& p = gPlayerState;
    const EnemySlot* first = nullptr;
    for (int s = 0; s < EnemySlotsInUse() && !first; ++s)
        if (gEnemies[s].alive) first = &gEnemies[s];
    if (!first) return;
    // Whatever the last command left in the speed, the walk goes right.
    p.vx = WALK_SPEED;
    int n = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        if (first->x - WALK_STOP - p.x <= 0) return LoopStep::Exit;
        p.x += p.vx;
        ClearDrawTarget();
        DrawBattleBackground();
        DrawEnemies();
        // The run pictures 0, 1, 2, 1, 0, each for four frames.
        DrawBattlePlayerPose(PLAYER_POSE_DASH, 2 - std::abs((n / 4) % 5 - 2));
        DrawPartnerSprite(0);
        DrawPrompt();
        return ++n >= WALK_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
}

// Takes off on the arc onto the target.
void TakeOff(const JumpTarget& t, bool stepBack) {
    PlayerState& p = gPlayerState;
    const EnemySlot& e = t.Enemy();
    const JumpArc arc = SolveJumpArc(p.x, p.y, e.x, e.y, t.h, e.altitude, stepBack);
    p.x = arc.startX;
    p.vx = arc.vx;
    p.vy = arc.vy;
    Play(gSoundBank.jumpSound);
}

// The flight until the feet meet the target, with the timed press.  True
// when the press was alive at the contact.
bool FlyOnto(uint32_t& previous, const JumpTarget& t, int window, JumpPressCounter& press) {
    PlayerState& p = gPlayerState;
    int frames = 0;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        p.x += p.vx;
        p.y += p.vy;
        p.vy += ARC_GRAVITY;
        press.Step((in.pressed & ButtonA()) != 0, window);
        if (Meets(t, p.y, p.vy)) return LoopStep::Exit;
        DrawFlightScene(JumpPicture(p.vy));
        return ++frames >= FLIGHT_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
    return press.Alive();
}

// A bounce off the target, x fixed, until the feet meet it again.  With
// `press` the timed press runs with `window`.  draw(k) draws frame k and
// returns false to end the bounce after that frame.  False when the window
// was closed.
bool Bounce(uint32_t& previous, const JumpTarget& t, JumpPressCounter* press, int window,
            const std::function<bool(int)>& draw) {
    PlayerState& p = gPlayerState;
    p.vy = BOUNCE_SPEED;
    int k = 0;
    return RunFrameLoop(previous, [&](const FrameInput& in) {
        p.y += p.vy;
        p.vy += BOUNCE_GRAVITY;
        if (press) press->Step((in.pressed & ButtonA()) != 0, window);
        if (Meets(t, p.y, p.vy)) return LoopStep::Exit;
        const bool goOn = draw(k);
        DrawPrompt();
        return !goOn || ++k >= BOUNCE_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
}

// The second bounce of the plain and the piercing jump: the first stomp's
// damage is shown on the way; without damage the star flies and the bounce
// is cut short.
void BounceForSecondStomp(uint32_t& previous, const JumpTarget& t, int shownDamage) {
    const float shown = static_cast<float>(shownDamage);
    NoDamageStar star;
    Bounce(previous, t, nullptr, 0, [&](int k) {
        if (shownDamage > 0) {
            ApplyDamageToEnemies(&shown, t.slot, PLAYER_POSE_JUMP_SHOT, JumpPicture(gPlayerState.vy),
                                 DAMAGE_ONE_SLOT, k, RATING_NICE);
            return true;
        }
        DrawBattleBackground();
        DrawPartnerSprite(0);
        DrawEnemies();
        DrawBattlePlayerPose(PLAYER_POSE_JUMP_SHOT, 1);
        star.StepAndDraw(t.Enemy());
        return k != NO_DAMAGE_BOUNCE_LAST_FRAME;
    });
}

// The hit of a single stomp, shown with the player standing where it
// landed; the last frame is not presented.
void ShowStomp(uint32_t& previous, const JumpTarget& t, int damage, uint8_t rating) {
    const float shown = static_cast<float>(damage);
    NoDamageStar star;
    int k = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        if (damage > 0) {
            ApplyDamageToEnemies(&shown, t.slot, PLAYER_POSE_JUMP_SHOT, JumpPicture(gPlayerState.vy), DAMAGE_ONE_SLOT,
                                 k, rating);
        } else {
            DrawSceneWithPose(PLAYER_POSE_JUMP_SHOT, 1);
            star.StepAndDraw(t.Enemy());
        }
        DrawPrompt();
        return ++k >= STOMP_DISPLAY_FRAMES ? LoopStep::Exit : LoopStep::Next;
    });
}

// One stomp that a good press strengthens, with its sounds and its hit.
int StompOnce(uint32_t& previous, const JumpTarget& t, uint8_t kind, bool pressed, uint8_t* rating) {
    const int damage = JumpDamage(kind, Base(), t.Enemy().defence, TakeCharge(), pressed);
    if (pressed) {
        if (rating) *rating = RATING_NICE;
        PlayNiceSounds();
    }
    PlayStompSound(damage);
    ShowStomp(previous, t, damage, pressed ? RATING_NICE : 0);
    return damage;
}

// The piercing jump's wind-up and the wave it sends at the target; holds
// the three pictures until the routine ends.
class PiercingWave {
public:
    PiercingWave()
        : windUp_(LoadGraphic(WIND_UP_PICTURE)),
          thrust_(LoadGraphic(THRUST_PICTURE)),
          wave_(LoadGraphic(WAVE_PICTURE)) {}
    ~PiercingWave() {
        ReleaseHandle(windUp_);
        ReleaseHandle(thrust_);
        ReleaseHandle(wave_);
    }
    PiercingWave(const PiercingWave&) = delete;
    PiercingWave& operator=(const PiercingWave&) = delete;

    void Play(uint32_t& previous, const JumpTarget& t, const WaveStep& step, int windUpFrames) {
        PlayerState& p = gPlayerState;
        EnemySlot& e = t.Enemy();
        PlaySoundFile(WIND_UP_SOUND);
        double shake = SHAKE;
        int i = 0;
        RunFrameLoop(previous, [&](const FrameInput&) {
            if (i >= windUpFrames) return LoopStep::Exit;
            DrawBattleBackground();
            DrawPartnerSprite(0);
            DrawEnemies();
            DrawPictureAt(windUp_, p.x, p.y);
            DrawPrompt();
            if (i++ % SHAKE_EVERY == 0) {
                p.y += shake;
                shake = -shake;
            }
            return LoopStep::Next;
        });

        PlaySoundFile(WAVE_SOUND);
        int wx = Trunc(p.x + WAVE_START_OFFSET), wy = Trunc(p.y);
        // The target shakes while it reels and is put back where it stood.
        const float standingY = e.y;
        float targetShake = static_cast<float>(SHAKE);
        i = 0;
        RunFrameLoop(previous, [&](const FrameInput&) {
            wx = Trunc(wx + step.x);
            wy = Trunc(wy + step.y);
            if (e.pose == POSE_STRUCK) e.pose = POSE_REELING;
            if (e.alive && wx > e.x && e.pose != POSE_REELING) {
                e.pose = POSE_STRUCK;
                PlaySoundFile(WAVE_HIT_SOUND);
            }
            if (e.pose == POSE_REELING && i % 2 == 0) {
                e.y += targetShake;
                targetShake = -targetShake;
            }
            ClearDrawTarget();
            DrawBattleBackground();
            DrawEnemies();
            DrawPictureAt(thrust_, p.x, p.y);
            DrawPictureAt(wave_, wx, wy);
            DrawPartnerSprite(0);
            DrawPrompt();
            return ++i >= WAVE_FRAMES ? LoopStep::Last : LoopStep::Next;
        });
        e.y = standingY;
    }

private:
    int windUp_, thrust_, wave_;
};

// The step of the wave, taken before the wind-up moves the player.
WaveStep WaveStepAt(const JumpTarget& t) {
    const PlayerState& p = gPlayerState;
    return PiercingWaveStep(p.x, p.y, t.Enemy().x, t.Enemy().y);
}

// ---- the move list ----------------------------------------------------------
int MoveRows() { return std::min<int>(gPlayerState.jumpMoveCount, SPECIAL_MOVE_SLOTS); }

uint8_t RowKind(int row) { return row <= 0 ? PLAIN_JUMP : gPlayerState.jumpMoveKinds[row - 1]; }

double RowCost(int row) {
    const JumpMove* move = FindJumpMove(RowKind(row));
    return move ? move->spiritCost : 0.0;
}

bool Refused(uint8_t kind) {
    const PlayerState& p = gPlayerState;
    const JumpMove* move = FindJumpMove(kind);
    if (!move) return true;
    if (move->spiritCost > 0 && p.spiritPower < move->spiritCost - Discount()) return true;
    return kind == CHARGE_MOVE && p.chargeArmed;
}

void DrawMoveList(int cursor, int window) {
    const PlayerState& p = gPlayerState;
    DrawBattleBackground();
    DrawPlayerSprite(0);
    DrawPartnerSprite(0);
    DrawEnemies();
    if (cursor > 0) DrawDescriptionBox(p.jumpMoveTexts[cursor - 1][0], p.jumpMoveTexts[cursor - 1][1]);
    DrawImage(20, 60, window, 1);
    const Color black = MakeColor(0, 0, 0);
    DrawTextWithFont(70, 80, LIST_HEADER, black, gView.listFont);
    for (int r = 1; r <= MoveRows(); ++r) {
        const int y = 104 + 24 * (r - 1);
        if (p.jumpMoveNames[r - 1]) DrawTextWithFont(70, y, p.jumpMoveNames[r - 1], black, gView.listFont);
        DrawImageRotated(310, y + 10, 1.0, 0.0, gView.spiritIcons[SPIRIT_ICON_COUNT - 1], 1, 0);
        DrawFormattedTextWithFont(330, y, black, gView.listFont, "%.1f", RowCost(r) - Discount());
    }
    DrawListCursor(static_cast<int8_t>(cursor));
}

enum class ListChoice { Chosen, Cancelled };

// The list until a move is chosen (its kind in `kind`) or the player backs
// out.  A closed window backs out.
ListChoice RunMoveList(uint32_t& previous, int window, uint8_t& kind) {
    const MoveListChooser list{MoveRows(), true, [&](int c) { DrawMoveList(c, window); },
                               [](int row) { return Refused(RowKind(row)); }};
    const int row = ChooseMoveListRow(previous, 0, list);
    if (row < 0) return ListChoice::Cancelled;
    kind = RowKind(row);
    return ListChoice::Chosen;
}

// The jump back off the enemy while the hit is shown.  The player always
// ends on the ground, also after the frame cap or a closed window.
void JumpBack(uint32_t& previous, int t, int damage, uint8_t rating) {
    PlayerState& p = gPlayerState;
    const EnemySlot& e = gEnemies[t];
    p.vx = -p.vx;
    p.vy = JUMP_BACK_SPEED;
    const float shown = static_cast<float>(damage);
    NoDamageStar star;
    int i = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        p.y += p.vy;
        p.x += p.vx;
        p.vy += JUMP_BACK_GRAVITY;
        if (p.y > p.homeY && p.vy > 0) return LoopStep::Exit;
        if (damage > 0) {
            ApplyDamageToEnemies(&shown, t, PLAYER_POSE_JUMP_SHOT, JumpPicture(p.vy), DAMAGE_ONE_SLOT, i, rating);
        } else {
            DrawBattleBackground();
            DrawPartnerSprite(0);
            DrawEnemies();
            DrawBattlePlayerPose(PLAYER_POSE_HAMMER, 1);
            star.StepAndDraw(e);
        }
        return ++i >= JUMP_BACK_FRAMES ? LoopStep::Last : LoopStep::Next;
    });
    p.y = p.homeY;
}

}  // namespace

// ---- the rules ----------------------------------------------------------------
const JumpMove* FindJumpMove(uint8_t kind) {
    for (const JumpMove& move : JUMP_MOVES)
        if (move.kind == kind) return &move;
    return nullptr;
}

int JumpBase(int bootsLevel, int attackBonus) { return bootsLevel + 1 + attackBonus; }

int JumpDamage(uint8_t kind, int base, int defence, bool charged, bool pressed) {
    const JumpMove* found = FindJumpMove(kind);
    const JumpMove& move = found ? *found : JUMP_MOVES[0];
    const int c = charged ? 2 : 1;
    const int def = move.piercing ? 0 : defence;
    int damage = 0;
    switch (move.reward) {
        case JumpPressReward::SecondStompDoubles:
            damage = std::max(c * base - def, 0) * (pressed ? 2 : 1);
            break;
        case JumpPressReward::SecondStompAddsBase:
            damage = c * base - def + (pressed ? base : 0);
            break;
        case JumpPressReward::BaseCountsTwice:
            damage = c * ((pressed ? 2 : 1) * base + move.damageBonus) - def;
            break;
        case JumpPressReward::Chain:
            damage = c * base - def;
            break;
        case JumpPressReward::NoStomp:
            return 0;
    }
    return std::max(damage, 0);
}

int NextChainStomp(int previous, bool firstDidDamage) {
    const int next = previous - 1;
    return next <= 0 && firstDidDamage ? 1 : next;
}

void JumpPressCounter::Step(bool newlyPressedA, int window) {
    if (newlyPressedA && !latch) {
        count = 1;
        latch = true;
    }
    if (count > 0) {
        ++count;
        if (count > window) count = 0;
    }
}

JumpArc SolveJumpArc(double playerX, double playerY, double targetX, double targetY, int height, Altitude altitude,
                     bool stepBack) {
    // The rise that clears the enemy's top: the smallest k whose fall of
    // k frames is deeper than the climb.
    const double climb = playerY - (targetY - height / 2);
    int k = 1;
    while (k < ARC_SEARCH_LIMIT && !(ARC_GRAVITY * k * (k - 1) / 2 > climb)) ++k;
    int frames = k - 1;
    double speed = ARC_GRAVITY * k;
    // The byte is read as signed: a knocked-down enemy counts as low.
    const int extra = static_cast<int8_t>(altitude) >= ALTITUDE_HIGH_AIR ? ARC_FRAMES_HIGH_AIR : ARC_FRAMES_OTHER;
    JumpArc arc{playerX, 0, 0};
    double aim = Trunc(playerX);
    if (targetY > playerY) {
        frames = HOP_FRAMES;
        speed = HOP_SPEED;
        if (stepBack) arc.startX = playerX - HOP_AIM_OFFSET;
        else aim += HOP_AIM_OFFSET;
    }
    arc.vy = -(speed + ARC_GRAVITY * extra);
    // frames + extra is at least ARC_FRAMES_HIGH_AIR: never a division by 0.
    arc.vx = (targetX - aim) / (2.0 * (frames + extra));
    return arc;
}

WaveStep PiercingWaveStep(double playerX, double playerY, double targetX, double targetY) {
    const double dx = targetX - playerX, dy = targetY - playerY;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (!(distance > 0) || !std::isfinite(distance)) return {WAVE_SPEED, 0};
    return {dx * WAVE_SPEED / distance, dy * WAVE_SPEED / distance};
}

// ---- the routines -------------------------------------------------------------
int RunJump(int8_t slot, uint8_t* rating) {
    JumpTarget t;
    if (!TakeTarget(slot, t)) return 0;
    EnemySlot& e = t.Enemy();
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    WalkToFirstEnemy(previous);
    TakeOff(t, false);
    JumpPressCounter press;
    const bool pressed = FlyOnto(previous, t, JUMP_PRESS_WINDOW, press);
    const bool charged = TakeCharge();
    int damage = JumpDamage(PLAIN_JUMP, Base(), e.defence, charged, false);
    PlayStompSound(damage);
    if (!pressed) {
        e.pose = POSE_IDLE;
        return damage;
    }
    if (rating) *rating = RATING_NICE;
    PlayNiceSounds();
    BounceForSecondStomp(previous, t, damage);
    e.pose = POSE_IDLE;
    damage = JumpDamage(PLAIN_JUMP, Base(), e.defence, charged, true);
    PlayStompSound(damage);
    return damage;
}

int RunJumpPlus2(int8_t slot, uint8_t* rating) {
    JumpTarget t;
    if (!TakeTarget(slot, t)) return 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    WalkToFirstEnemy(previous);
    TakeOff(t, true);
    JumpPressCounter press;
    const bool pressed = FlyOnto(previous, t, JUMP_PRESS_WINDOW, press);
    return StompOnce(previous, t, HARD_JUMP, pressed, rating);
}

int RunHighJumpPlus5(int8_t slot, uint8_t* rating) {
    JumpTarget t;
    if (!TakeTarget(slot, t)) return 0;
    PlayerState& p = gPlayerState;
    const EnemySlot& e = t.Enemy();
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    // High up over the enemy in the rise and the hover; the player's own
    // speed is left as it was.
    const double step = (e.x - p.x) / (HIGH_RISE_FRAMES + HIGH_HOVER_FRAMES);
    Play(gSoundBank.jumpSound);
    int i = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        p.x += step;
        if (i < HIGH_RISE_FRAMES) p.y += HIGH_RISE_SPEED + i;
        DrawFlightScene(0);
        return ++i >= HIGH_RISE_FRAMES + HIGH_HOVER_FRAMES ? LoopStep::Last : LoopStep::Next;
    });
    p.x = e.x;

    // The fall onto the enemy's top, where the timed press runs.
    const double top = e.homeY - CONTACT_MARGIN - t.h / 2;
    JumpPressCounter press;
    p.vy = 0;
    int frames = 0;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        p.y += p.vy;
        p.vy += HIGH_FALL_GRAVITY;
        press.Step((in.pressed & ButtonA()) != 0, JUMP_PRESS_WINDOW);
        if (top <= p.y && p.vy > 0) {
            p.y = top;
            return LoopStep::Exit;
        }
        DrawFlightScene(1);
        return ++frames >= FLIGHT_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
    Play(gSoundBank.bombSound);
    return StompOnce(previous, t, HIGH_JUMP, press.Alive(), rating);
}

int RunPiercingJump(int8_t slot, uint8_t* rating) {
    JumpTarget t;
    if (!TakeTarget(slot, t)) return 0;
    EnemySlot& e = t.Enemy();
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const WaveStep step = WaveStepAt(t);
    PiercingWave wave;
    wave.Play(previous, t, step, WIND_UP_FRAMES);
    WalkToFirstEnemy(previous);
    TakeOff(t, false);
    JumpPressCounter press;
    const bool pressed = FlyOnto(previous, t, JUMP_PRESS_WINDOW, press);
    const bool charged = TakeCharge();
    const int damage = JumpDamage(PIERCING_JUMP, Base(), e.defence, charged, false);
    PlayStompSound(damage);
    if (!pressed) {
        e.pose = POSE_IDLE;
        return damage;
    }
    if (rating) *rating = RATING_NICE;
    PlayNiceSounds();
    BounceForSecondStomp(previous, t, damage);
    e.pose = POSE_IDLE;
    return JumpDamage(PIERCING_JUMP, Base(), e.defence, charged, true);
}

int RunPiercingJumpPlus2(int8_t slot, uint8_t* rating) {
    JumpTarget t;
    if (!TakeTarget(slot, t)) return 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const WaveStep step = WaveStepAt(t);
    PiercingWave wave;
    wave.Play(previous, t, step, LONG_WIND_UP_FRAMES);
    WalkToFirstEnemy(previous);
    TakeOff(t, false);
    JumpPressCounter press;
    const bool pressed = FlyOnto(previous, t, JUMP_PRESS_WINDOW, press);
    return StompOnce(previous, t, PIERCING_HARD_JUMP, pressed, rating);
}

int RunChainJump(int8_t slot, uint8_t* bounces) {
    uint8_t count = 0;
    if (bounces) *bounces = 0;
    JumpTarget t;
    if (!TakeTarget(slot, t)) return 0;
    EnemySlot& e = t.Enemy();
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    WalkToFirstEnemy(previous);
    TakeOff(t, false);
    JumpPressCounter press;
    int window = CHAIN_FIRST_PRESS_WINDOW;
    bool again = FlyOnto(previous, t, window, press);
    // Raised to 0 from the start; the later stomps come out the same, since
    // a first stomp without damage makes every later one add nothing.
    int stomp = JumpDamage(CHAIN_JUMP, Base(), e.defence, TakeCharge(), false);
    const bool firstDidDamage = stomp >= 1;
    int total = stomp;
    while (again && count < CHAIN_BOUNCE_CAP) {
        PlayStompSound(total);
        PlayNiceSounds();
        press.latch = false;
        window = NextChainWindow(window);
        ++count;
        const float shown = static_cast<float>(total);
        NoDamageStar star;
        const bool open = Bounce(previous, t, &press, window, [&](int k) {
            if (total > 0) {
                ApplyDamageToEnemies(&shown, t.slot, PLAYER_POSE_JUMP_SHOT, JumpPicture(gPlayerState.vy),
                                     DAMAGE_ONE_SLOT, k, count);
            } else {
                DrawSceneWithPose(PLAYER_POSE_JUMP_SHOT, JumpPicture(gPlayerState.vy));
                star.StepAndDraw(e);
            }
            return true;
        });
        e.pose = POSE_IDLE;
        stomp = NextChainStomp(stomp, firstDidDamage);
        total = std::max(total + stomp, 0);
        again = open && press.Alive();
    }
    if (bounces) *bounces = count;
    return total;
}

void RunJumpCharge() {
    PlayerState& p = gPlayerState;
    const int glow = LoadGraphic(CHARGE_GLOW_PICTURE);
    const int face = LoadGraphic(CHARGE_FACE_PICTURES[std::min<int>(p.hammerLevel, 2)]);
    gBattlePhase = BATTLE_PHASE_ACTING;
    PlaySoundFile(CHARGE_SOUND);
    PaySpirit(FindJumpMove(CHARGE_MOVE)->spiritCost);
    PlayPlayerChargeUp(face, glow);
    ReleaseHandle(glow);
    ReleaseHandle(face);
    p.chargeArmed = 1;
}

// ---- the command --------------------------------------------------------------
void RunJumpCommand(int8_t) {
    // The menu command is the only one: the jump has no first strike.
    PlayerState& p = gPlayerState;
    p.vx = WALK_SPEED;
    gBattlePhase = BATTLE_PHASE_ACTING;
    const int window = LoadGraphic(LIST_WINDOW);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    auto backOut = [window] {
        gBattlePhase = BATTLE_PHASE_PLAYER;
        ReleaseHandle(window);
    };

    uint8_t kind = PLAIN_JUMP;
    uint8_t chosen = NO_TARGET;
    if (MoveRows() == 0) {
        chosen = SelectTarget(TARGET_CHOOSE, ACTION_PROMPT);
    } else {
        if (RunMoveList(previous, window, kind) == ListChoice::Cancelled) return backOut();
        // Any living enemy may be stomped, high in the air too.
        chosen = kind == CHARGE_MOVE ? SelectTarget(TARGET_PLAYER, "　") : SelectTarget(TARGET_CHOOSE, ACTION_PROMPT);
    }
    const JumpMove* move = FindJumpMove(kind);
    if (chosen >= ENEMY_SLOT_COUNT || !move) return backOut();
    if (!move->paysInside && move->spiritCost > 0) PaySpirit(move->spiritCost);

    if (move->reward == JumpPressReward::NoStomp) {
        move->run(static_cast<int8_t>(chosen), nullptr);
        ReleaseHandle(window);
        HandOverAfterPlayer();
        return;
    }

    const int t = chosen;
    EnemySlot& e = gEnemies[t];
    uint8_t rating = 0;
    const int damage = std::max(move->run(static_cast<int8_t>(t), &rating), 0);
    AddCardGauge();
    JumpBack(previous, t, damage, rating);

    p.vx = WALK_HOME_SPEED;
    e.pose = POSE_IDLE;
    DamageEnemy(t, static_cast<int16_t>(std::min<int>(damage, std::numeric_limits<int16_t>::max())));
    FinishPlayerAttack();
    e.x = e.alive ? e.homeX : OFF_SCREEN_X;
    ReleaseHandle(window);

    // With every enemy beaten the phase stays, and the battle loop sees the victory.
    if (gDefeatedCount >= gEnemyCount) return;
    HandOverAfterPlayer();
}

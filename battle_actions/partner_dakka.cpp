// Dakka, the strongest hitter: a punch charged by holding A and let go just
// before the meter fills, a throw of the player at the enemies along an arc
// whose angle a timed A fixes, the steel fist that doubles her next hit, and
// her spell, one blow powered up by three stages of mashing A that sends
// the enemy flying.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "battle/card_gauge.h"
#include "battle/enemy_damage.h"
#include "battle_actions/partner_skills.h"
#include "battle_actions/partner_toolkit.h"
#include "battle_actions/struck_star.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* PUNCH_PROMPT = "Aを押してメーターが最大になる直前で放せ！";
constexpr const char* THROW_PROMPT = "投げる角度が合ったタイミングでAを押せ！";
constexpr const char* STEEL_FIST_PROMPT = "　";
constexpr const char* ONE_BLOW_PROMPT = "Aを連打しろ！";

constexpr const char* SWING_SOUND = ".\\SE\\Sasen.wav";
constexpr const char* THROW_SOUND = ".\\SE\\Throw.wav";
constexpr const char* CHARGE_SOUND = ".\\SE\\Charge.wav";

// Her wind-up pictures, one per quarter of the punch's meter and one per
// power level of the one blow; the punch's follow-through; holding the
// player up; the dash of the one blow; the steel fist's ring.
constexpr const char* WIND_UP_PICTURES[] = {".\\Graphic\\Dakka-A1.png", ".\\Graphic\\Dakka-A2.png",
                                            ".\\Graphic\\Dakka-A3.png", ".\\Graphic\\Dakka-A4.png"};
constexpr int WIND_UPS = 4;
constexpr const char* PUNCH_PICTURE = ".\\Graphic\\Dakka-A5.png";
constexpr const char* THROW_PICTURE = ".\\Graphic\\Dakka-Throw.png";
constexpr const char* DASH_PICTURE = ".\\Graphic\\Dakka-S1.png";
constexpr const char* RING_PICTURE = ".\\Graphic\\Effect-FUR.png";

// The player, held up and thrown: picture 1 of his pose list 7.
constexpr int THROWN_PLAYER_POSES = 7;
constexpr int THROWN_PLAYER_PICTURE = 1;

constexpr Color METER_GREEN = 0x00FF64;   // (0, 255, 100)

// ---- the jump onto a knocked-down enemy and back down -----------------------
constexpr double JUMP_GRAVITY = 0.7;
constexpr int JUMP_SEARCH_LIMIT = 100;
constexpr int JUMP_EXTRA_FRAMES = 5;
constexpr double JUMP_EXTRA_SPEED = 3.5;
// She lands this far left of the enemy, standing this far above its
// picture's lower edge.
constexpr double STANDING_ON_LEFT = 60;
constexpr int STANDING_ON_LIFT = 49;
constexpr int JUMP_LANDING_MARGIN = 10;
constexpr int JUMP_ONTO_FRAME_CAP = 300;
constexpr float JUMP_OFF_SPEED = -12;
constexpr float JUMP_OFF_GRAVITY = 1;
constexpr int JUMP_OFF_FRAMES = 90;

// ---- the punch -------------------------------------------------------------------
constexpr double PUNCH_REACH = 70;   // she punches from this far left of the target
constexpr float WALK_SPEED = 8;
constexpr int WALK_FRAME_CAP = 600;
constexpr int WAIT_FRAMES = 120;
// The meter rises by 2 a frame; let go above NICE_FROM it counts as 100
// and as a nice punch, held past NICE_UNTIL the punch fails and lands at
// FAILED_METER (as it does when A is never pressed).
constexpr int METER_STEP = 2;
constexpr int NICE_FROM = 100, NICE_UNTIL = 108;
constexpr int FULL_METER = 100;
constexpr int FAILED_METER = 25;
constexpr int METER_PER_PICTURE = 30;
constexpr int PUNCH_BAR_EXTRA = 2;   // the punch's bar is drawn 2 px longer than its value
constexpr int BLOW_FRAMES = 4;
constexpr float PUNCH_STEP = 40;     // she steps in with the blow
constexpr float KNOCK_BACK = 20;     // and the target is pushed back
constexpr int HIT_FRAMES = 30;
constexpr uint8_t RATING_NONE = 0, RATING_NICE = 1;

// ---- the throw -------------------------------------------------------------------
constexpr double HOLD_DX = 15, HOLD_DY = -20;   // the player held up, from her place
// The angle swings by AIM_STEP a frame between 0 and AIM_STEPS steps (90
// degrees); she bobs by AIM_BOB on every second frame.
constexpr int AIM_STEPS = 30;
constexpr double AIM_STEP = std::numbers::pi / 60;
constexpr float AIM_BOB = 2;
constexpr double THROW_SPEED = 18.9;
constexpr double FLIGHT_GRAVITY = 0.7;
constexpr double GROUND_Y = 360;
constexpr int FLIGHT_FRAME_CAP = 600;
constexpr int LANDING_FRAMES = 30;
constexpr int THROW_BASE_DAMAGE = 4;
// An enemy is met within this much beyond half its picture.
constexpr double MEET_MARGIN = 20;
// Kind 23 is drawn grown by its C-shot power (its growth rate).
constexpr int16_t GROWING_KIND = 23;
constexpr double GROWTH_PER_POWER = 0.6;
constexpr float PLAYER_WALK_SPEED = 8;

// ---- the steel fist -------------------------------------------------------------
constexpr int RING_FRAMES = 40;
constexpr double RING_SCALE = 2.4, RING_SHRINK = 0.06;
constexpr int VICTORY_PICTURE_FRAMES = 20;
constexpr int HOP_FRAMES = 16;
constexpr float HOP_SPEED = -15, HOP_GRAVITY = 2;
constexpr int STANDING_FRAMES = 30;

// ---- the one blow --------------------------------------------------------------
constexpr int STAGES = 3;
constexpr int FIRST_STAGE_FRAMES = 240, STAGE_SHORTENING = 30;
constexpr int MASH_STEP = 4;
constexpr int STAGE_FULL = 111;
constexpr int WIND_UP_FRAMES = 4;
constexpr double DASH_REACH = 39;   // she stops this far left of the target
constexpr float DASH_SPEED = 40;
constexpr int DASH_FRAME_CAP = 100;
constexpr int ONE_BLOW_BASE = 6;
constexpr int IMPACT_FRAMES = 40;
constexpr int IMPACT_CREEP_EVERY = 4;   // she leans 1 px further in on every fourth frame
constexpr float LAUNCH_SPEED = -40;
constexpr float PUSH_SPEED = 40;
constexpr double PUSH_LIMIT = 80;   // she follows no further than this past the target
constexpr int LAUNCH_FRAMES = 40;
constexpr double SPIN = std::numbers::pi / 6;
constexpr int FALL_FRAMES = 60;
constexpr float BOUNCE_SPEED = -6;

constexpr double THROW_SPIRIT = 1, STEEL_FIST_SPIRIT = 1, ONE_BLOW_SPIRIT = 3;
constexpr int ONE_BLOW_GAUGE = 3;

uint32_t ButtonA() { return static_cast<uint32_t>(gConfig.buttonA); }

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

bool IsSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

int PartnerBadges() { return gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP]; }

const PartnerRecord& Dakka() { return gPartners[PARTNER_DAKKA]; }

// The steel fist doubles one hit before defence, and is spent by it.
int SpendSteelFist(int damage) {
    if (!gSteelFist) return damage;
    gSteelFist = 0;
    return damage * 2;
}

// The pictures an action loads when it starts and releases when it ends:
// the four wind-ups (0..3) and the action's own one (OWN_PICTURE).
constexpr int OWN_PICTURE = WIND_UPS;
class ActionPictures {
public:
    explicit ActionPictures(const char* own) {
        for (int i = 0; i < WIND_UPS; ++i) handles_[i] = LoadImageFile(WIND_UP_PICTURES[i]);
        handles_[OWN_PICTURE] = LoadImageFile(own);
    }
    ~ActionPictures() { Release(); }
    ActionPictures(const ActionPictures&) = delete;
    ActionPictures& operator=(const ActionPictures&) = delete;
    void Release() {
        for (int& handle : handles_) {
            if (handle > 0) ReleaseHandle(handle);
            handle = 0;
        }
    }
    int operator[](int i) const { return i >= 0 && i < COUNT ? handles_[i] : 0; }

private:
    static constexpr int COUNT = WIND_UPS + 1;
    int handles_[COUNT] = {};
};

void DrawAtPartner(int picture, double angle = 0.0) {
    if (picture > 0) DrawImageRotated(Trunc(gPartnerX), Trunc(gPartnerY), 1.0, angle, picture, 1, 0);
}

// Her pose lists 3 (the jump: rising, falling) and 4 (the walk), as the
// field view filled them for her.
void DrawJumpingPartner() { DrawPartnerAnimFrame(PARTNER_POSE_JUMP, gPartnerVy >= 0 ? 1 : 0); }

const FrameList& DakkaVictory() { return gView.partnerVictoryFrames[PARTNER_DAKKA]; }

// ---- the jump onto a knocked-down enemy and back down -----------------------
// A jump timed to come down on the target: counted from the height to rise,
// then flown until she falls past its top; she ends standing on it.
void JumpOntoTarget(uint32_t& previous, int slot, const char* prompt) {
    const PlayerState& p = gPlayerState;
    const EnemySlot& e = gEnemies[slot];
    int w = 0, h = 0;
    GetEnemyImageSize(slot, &w, &h);
    const double rise = gPartnerY - (e.y - h / 8);
    double height = 0, speed = 0;
    int n = 0;
    while (n < JUMP_SEARCH_LIMIT) {
        height += speed;
        speed += JUMP_GRAVITY;
        if (height > rise) break;
        ++n;
    }
    // At least JUMP_EXTRA_FRAMES, so the sideways speed is always a number.
    const int frames = n + JUMP_EXTRA_FRAMES;
    gPartnerVy = static_cast<float>(-(speed + JUMP_EXTRA_SPEED));
    gPartnerVx = static_cast<float>((e.x - STANDING_ON_LEFT - gPartnerX) / (2.0 * frames));
    Play(gSoundBank.jumpSound);
    int count = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        gPartnerX += gPartnerVx;
        gPartnerY += gPartnerVy;
        gPartnerVy += static_cast<float>(JUMP_GRAVITY);
        if (gPartnerVy > 0 && std::fabs(e.y - gPartnerY) <= h / 8 + JUMP_LANDING_MARGIN) return LoopStep::Exit;
        DrawBattleBackground();
        DrawPlayerSprite(p.battlePose);
        DrawJumpingPartner();
        DrawEnemies();
        DrawBattleOverlay();
        DrawActionPrompt(prompt, false);
        return ++count >= JUMP_ONTO_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
    gPartnerX = static_cast<float>(e.homeX - w / 2 - STANDING_ON_LEFT);
    gPartnerY = static_cast<float>(e.homeY + h / 2 - STANDING_ON_LIFT);
}

// Down off the target, back to her home height; the target still reels.
void JumpOffTarget(uint32_t& previous, int target) {
    const PlayerState& p = gPlayerState;
    gPartnerVx = -std::fabs(gPartnerVx);
    gPartnerVy = JUMP_OFF_SPEED;
    int frames = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        gPartnerX += gPartnerVx;
        gPartnerY += gPartnerVy;
        gPartnerVy += JUMP_OFF_GRAVITY;
        if (gPartnerY > gPartnerHomeY) {
            gPartnerY = gPartnerHomeY;
            return LoopStep::Exit;
        }
        DrawBattleBackground();
        DrawPlayerSprite(p.battlePose);
        DrawJumpingPartner();
        for (int s = 0; s < EnemySlotsInUse(); ++s) DrawEnemy(s, s == target ? 1 : 0);
        DrawBattleOverlay();
        return ++frames >= JUMP_OFF_FRAMES ? LoopStep::Last : LoopStep::Next;
    });
    if (gPartnerY > gPartnerHomeY) gPartnerY = gPartnerHomeY;
}

// ---- the punch -------------------------------------------------------------------
// The walk up to PUNCH_REACH short of the target.  Her walk is drawn at
// half speed and starts over at its end.
void WalkToTarget(uint32_t& previous, const EnemySlot& e) {
    const PlayerState& p = gPlayerState;
    gPartnerVx = WALK_SPEED;
    gPartnerVy = 0;
    const FrameList* walk = nullptr;
    if (p.currentPartner >= 0 && p.currentPartner < PARTNER_COUNT)
        walk = &gView.partnerPoses[p.currentPartner * PARTNER_POSES_EACH + PARTNER_POSE_WALK];
    const int walkLength = walk ? static_cast<int>(walk->size()) : 0;
    int n = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        if (e.x - PUNCH_REACH - gPartnerX <= 0) return LoopStep::Exit;
        gPartnerX += gPartnerVx;
        DrawBattleBackground();
        DrawPlayerSprite(p.battlePose);
        DrawPartnerAnimFrame(PARTNER_POSE_WALK, walkLength > 0 ? (n / 2) % walkLength : 0);
        DrawEnemies();
        DrawBattleOverlay();
        DrawActionPrompt(PUNCH_PROMPT, false);
        return ++n >= WALK_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
}

// The punch's scene: her in `picture` in place of her sprite.
void DrawPunchScene(int picture) {
    DrawBattleBackground();
    DrawEnemies();
    DrawPlayerSprite(gPlayerState.battlePose);
    DrawAtPartner(picture);
}

int WindUpFor(int meter) { return std::clamp(meter / METER_PER_PICTURE, 0, WIND_UPS - 1); }

struct PunchMeter {
    int value = FAILED_METER;
    bool nice = false;
};

// Waits up to WAIT_FRAMES for A to be held (it need not be a new press),
// then charges while it is held.  Never held: the failed value, and no
// charge at all (`charged` false).
PunchMeter ChargePunch(uint32_t& previous, const ActionPictures& pictures, bool& charged) {
    const PlayerState& p = gPlayerState;
    charged = false;
    int waited = 0;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pad & ButtonA()) {
            charged = true;
            return LoopStep::Exit;
        }
        DrawBattleBackground();
        DrawEnemies();
        DrawPlayerSprite(p.battlePose);
        DrawPartnerSprite(0);
        DrawBattleOverlay();
        DrawActionPrompt(PUNCH_PROMPT, false);
        return ++waited >= WAIT_FRAMES ? LoopStep::Last : LoopStep::Next;
    });
    PunchMeter meter;
    if (!charged) return meter;

    PlaySoundFile(SWING_SOUND);
    int v = 0;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        DrawPunchScene(pictures[WindUpFor(v)]);
        DrawBattleOverlay();
        DrawActionPrompt(PUNCH_PROMPT, false);
        if (!(in.pad & ButtonA())) {
            // Let go past the top of the window is too late, as holding on is.
            if (v > NICE_UNTIL) {
                v = FAILED_METER;
            } else if (v >= NICE_FROM) {
                v = FULL_METER;
                meter.nice = true;
            }
            return LoopStep::Last;
        }
        DrawPowerMeterFrame();
        DrawRectShape(30, 80, v + 30 + PUNCH_BAR_EXTRA, 100, METER_GREEN, 1);
        TellShownPiece(ShownPiece::POWER_METER, v);
        if (v > NICE_UNTIL) {
            v = FAILED_METER;
            return LoopStep::Last;
        }
        v += METER_STEP;
        return LoopStep::Next;
    });
    meter.value = v;
    return meter;
}

// ---- the throw -------------------------------------------------------------------
// The way the thrown player faces along his flight; straight up or down
// when he has no speed across.
double Heading(double vx, double vy) {
    if (vx == 0) return vy > 0 ? std::numbers::pi / 2 : vy < 0 ? -std::numbers::pi / 2 : 0.0;
    return std::atan(vy / vx);
}

void DrawThrownPlayer(double angle) {
    const PlayerState& p = gPlayerState;
    const int picture = FramePicture(gView.playerPoses[THROWN_PLAYER_POSES], THROWN_PLAYER_PICTURE);
    if (picture > 0) DrawImageRotated(Trunc(p.x), Trunc(p.y), 1.0, angle, picture, 1, 0);
}

void DrawThrowScene(int herPicture, double playerAngle) {
    DrawBattleBackground();
    DrawEnemies();
    DrawAtPartner(herPicture);
    DrawThrownPlayer(playerAngle);
    DrawBattleOverlay();
}

// The first living enemy the thrown player meets, or -1.
int FirstEnemyMet() {
    const PlayerState& p = gPlayerState;
    for (int s = 0; s < EnemySlotsInUse(); ++s) {
        const EnemySlot& e = gEnemies[s];
        if (!e.alive) continue;
        int w = 0, h = 0;
        GetEnemyImageSize(s, &w, &h);
        double halfW = w / 2, halfH = h / 2;
        if (e.kind == GROWING_KIND) {
            const double growth = 1 + GROWTH_PER_POWER * e.cShotPower;
            halfW = w * growth / 2;
            halfH = h * growth / 2;
        }
        if (std::fabs(p.x - e.x) < halfW + MEET_MARGIN && std::fabs(p.y - e.y) < halfH + MEET_MARGIN) return s;
    }
    return -1;
}

// The angle at which A is pressed, in radians (0 level, up to 90 degrees
// up), swinging back and forth until then.
double AimThrow(uint32_t& previous, int holdingPicture) {
    int step = 0, direction = 1;
    float bob = AIM_BOB;
    int frame = 0;
    double angle = 0;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        angle = step * AIM_STEP;
        DrawBattleBackground();
        DrawEnemies();
        DrawAtPartner(holdingPicture);
        DrawThrownPlayer(-angle);
        DrawBattleOverlay();
        DrawActionPrompt(THROW_PROMPT, false);
        if (in.pressed & ButtonA()) return LoopStep::Last;
        step += direction;
        if (step >= AIM_STEPS || step <= 0) direction = -direction;
        if (frame++ % 2 == 0) {
            gPartnerY += bob;
            bob = -bob;
        }
        return LoopStep::Next;
    });
    return angle;
}

// The flight until the player meets an enemy (its slot) or lands (-1).
int FlyThrownPlayer(uint32_t& previous, double angle, int herPicture, double& heading) {
    PlayerState& p = gPlayerState;
    const double vx = THROW_SPEED * std::cos(angle);
    double vy = -THROW_SPEED * std::sin(angle);
    heading = -angle;
    int met = -1;
    int frames = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        p.x += vx;
        p.y += vy;
        if (p.y >= GROUND_Y) {
            p.y = GROUND_Y;
            return LoopStep::Exit;
        }
        heading = Heading(vx, vy);
        DrawThrowScene(herPicture, heading);
        vy += FLIGHT_GRAVITY;
        met = FirstEnemyMet();
        if (met >= 0) return LoopStep::Last;
        return ++frames >= FLIGHT_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
    if (met < 0 && p.y < GROUND_Y) p.y = GROUND_Y;
    return met;
}

// ---- the one blow --------------------------------------------------------------
// Up to three stages of mashing A, each shorter than the last; a stage that
// runs out of time ends them.  Returns the power level, 0..3.
int MashPowerStages(uint32_t& previous, const ActionPictures& pictures) {
    const PlayerState& p = gPlayerState;
    int level = 0;
    for (int stage = 0; stage < STAGES; ++stage) {
        const int time = FIRST_STAGE_FRAMES - STAGE_SHORTENING * stage;
        int m = 0;
        int frame = 0;
        bool filled = false;
        RunFrameLoop(previous, [&](const FrameInput& in) {
            DrawBattleBackground();
            DrawEnemies();
            DrawPlayerSprite(p.battlePose);
            DrawAtPartner(pictures[level]);
            DrawActionPrompt(ONE_BLOW_PROMPT, false);
            if (in.pressed & ButtonA()) m += MASH_STEP;
            DrawPowerMeterFrame();
            DrawRectShape(30, 80, m + 30, 100, METER_GREEN, 1);
            if (m >= STAGE_FULL) {
                filled = true;
                return LoopStep::Last;
            }
            return ++frame >= time ? LoopStep::Last : LoopStep::Next;
        });
        if (!filled) break;
        ++level;
        ShowPowerUpSparkle(pictures[level]);
    }
    return level;
}

void DrawDimmedScene(int herPicture, int16_t playerPose) {
    DrawDimmedBattleBackground();
    DrawEnemies();
    DrawPlayerSprite(playerPose);
    DrawAtPartner(herPicture);
}

// The launched target in its current picture, spinning.
void DrawFlyingScene(int target, double spin, int herPicture) {
    DrawDimmedBattleBackground();
    for (int s = 0; s < EnemySlotsInUse(); ++s)
        if (s != target) DrawEnemy(s, 0);
    const EnemySlot& e = gEnemies[target];
    const int picture = FirstPicture(EnemyFrames(e.kind, e.pose));
    if (e.alive && picture > 0) DrawImageRotated(Trunc(e.x), Trunc(e.y), 1.0, spin, picture, 1, 0);
    DrawPlayerSprite(0);
    DrawAtPartner(herPicture);
}

// The target sent flying up, then falling back with one bounce.
void LaunchTarget(int target, int herPicture) {
    EnemySlot& e = gEnemies[target];
    e.vy = LAUNCH_SPEED;
    e.pose = ENEMY_POSE_REELING;
    gPartnerVx = PUSH_SPEED;
    double spin = 0;
    RunTimedLoop(LAUNCH_FRAMES, [&](int) {
        gPartnerX = static_cast<float>(std::min<double>(gPartnerX + gPartnerVx, e.x + PUSH_LIMIT));
        gPartnerVx /= 2;
        e.y = std::min<float>(e.y + e.vy, e.homeY);
        e.vy += 1;
        DrawFlyingScene(target, spin, herPicture);
        spin += SPIN;
    });
    e.x = e.homeX;
    int landings = 0;
    RunTimedLoop(FALL_FRAMES, [&](int) {
        if (landings < 2) {
            e.y += e.vy;
            e.vy += 1;
            if (e.y >= e.homeY) {
                e.y = e.homeY;
                e.vy = ++landings == 1 ? BOUNCE_SPEED : 0;
            }
        }
        DrawFlyingScene(target, spin, herPicture);
        spin += SPIN;
    });
}

}  // namespace

int16_t DakkaPunchAttack(int8_t* struckSlot) {
    const uint8_t chosen = ChoosePartnerTarget(TARGET_FIRST_REACHABLE, PUNCH_PROMPT);
    if (chosen == NO_TARGET || !IsSlot(chosen)) {
        gBattlePhase = BATTLE_PHASE_PARTNER;
        return PARTNER_ATTACK_CANCELLED;
    }
    const int t = chosen;
    if (struckSlot) *struckSlot = static_cast<int8_t>(t);
    EnemySlot& e = gEnemies[t];
    const ActionPictures pictures(PUNCH_PICTURE);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const bool knockedDown = e.altitude == ALTITUDE_KNOCKED_DOWN;
    if (knockedDown)
        JumpOntoTarget(previous, t, PUNCH_PROMPT);
    else
        WalkToTarget(previous, e);

    bool charged = false;
    const PunchMeter meter = ChargePunch(previous, pictures, charged);
    if (charged) {
        RunTimedLoop(BLOW_FRAMES, [&](int) { DrawPunchScene(pictures[0]); });
        AddCardGauge();
        gPartnerX += PUNCH_STEP;
        e.x += KNOCK_BACK;
    }

    const PartnerRecord& dakka = Dakka();
    const double force = (dakka.rank * 1.5 + dakka.attack + PartnerBadges()) * meter.value / 100.0;
    int damage = SpendSteelFist(Trunc(force)) - e.defence;
    if (damage > 0) {
        Play(gSoundBank.hitSound);
    } else {
        damage = 0;
        Play(gSoundBank.noDamageSound);
    }
    if (meter.nice) {
        Play(gSoundBank.niceSound);
        if (damage > 0) Play(gSoundBank.niceHitSound);
    }

    StruckStar star;
    RunTimedLoop(HIT_FRAMES, [&](int) {
        if (damage > 0) e.pose = ENEMY_POSE_REELING;
        DrawPunchScene(pictures[OWN_PICTURE]);
        DrawBattleOverlay();
        if (damage > 0) {
            ShowEnemyHit(t, static_cast<int16_t>(damage), meter.nice ? RATING_NICE : RATING_NONE);
        } else {
            star.Step();
            star.Draw(e);
        }
    });
    e.pose = ENEMY_POSE_IDLE;
    if (knockedDown) JumpOffTarget(previous, t);

    DamageEnemy(t, static_cast<int16_t>(damage));
    gPartnerY = gPartnerHomeY;
    return static_cast<int16_t>(damage);
}

void DakkaThrowSkill() {
    PlayerState& p = gPlayerState;
    gBattlePhase = BATTLE_PHASE_ACTING;
    if (ChoosePartnerTarget(TARGET_ALL, THROW_PROMPT) == NO_TARGET) return;
    ActionPictures pictures(THROW_PICTURE);
    const int holding = pictures[1], throwing = pictures[OWN_PICTURE];
    PayPartnerSkill(THROW_SPIRIT, 0);

    p.x = gPartnerX + HOLD_DX;
    p.y = gPartnerY + HOLD_DY;
    PlaySoundFile(SWING_SOUND);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const double angle = AimThrow(previous, holding);
    PlaySoundFile(THROW_SOUND);
    double heading = -angle;
    const int met = FlyThrownPlayer(previous, angle, throwing, heading);

    if (met < 0) {
        RunTimedLoop(LANDING_FRAMES, [&](int) { DrawThrowScene(throwing, heading); });
    } else {
        EnemySlot& e = gEnemies[met];
        AddCardGauge();
        const PartnerRecord& dakka = Dakka();
        int damage = SpendSteelFist(Trunc(dakka.rank * 1.5 + THROW_BASE_DAMAGE + PartnerBadges())) - e.defence;
        if (damage > 0) {
            Play(gSoundBank.hitSound);
            Play(gSoundBank.niceSound);
            Play(gSoundBank.niceHitSound);
        } else {
            damage = 0;
            Play(gSoundBank.noDamageSound);
            Play(gSoundBank.niceSound);
        }
        StruckStar star;
        RunTimedLoop(HIT_FRAMES, [&](int) {
            if (damage > 0) e.pose = ENEMY_POSE_REELING;
            DrawThrowScene(throwing, heading);
            if (damage > 0) {
                ShowEnemyHit(met, static_cast<int16_t>(damage), RATING_NICE);
            } else {
                star.Step();
                star.Draw(e);
            }
        });
        e.pose = ENEMY_POSE_IDLE;
        if (damage > 0) DamageEnemy(met, static_cast<int16_t>(damage));
    }

    p.y = p.homeY;
    p.vx = PLAYER_WALK_SPEED;
    FinishPlayerAttack();
    gPartnerY = gPartnerHomeY;
    pictures.Release();
    HandOverPartnerTurn();
}

void DakkaSteelFistSkill() {
    const int ring = LoadImageFile(RING_PICTURE);
    gBattlePhase = BATTLE_PHASE_ACTING;
    if (ChoosePartnerTarget(TARGET_PARTNER, STEEL_FIST_PROMPT) == NO_TARGET) {
        if (ring > 0) ReleaseHandle(ring);
        return;
    }
    PlaySoundFile(CHARGE_SOUND);
    PayPartnerSkill(STEEL_FIST_SPIRIT, 0);

    const FrameList& victory = DakkaVictory();
    const auto scene = [](int herPicture) {
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawAtPartner(herPicture);
        DrawEnemies();
        DrawBattleOverlay();
    };
    // A black ring closing in on her.
    RunTimedLoop(RING_FRAMES, [&](int i) {
        scene(FramePicture(victory, i / VICTORY_PICTURE_FRAMES));
        if (ring > 0) {
            SetDrawTint(0, 0, 0);
            DrawImageRotated(Trunc(gPartnerX), Trunc(gPartnerY), RING_SCALE - RING_SHRINK * i, 0.0, ring, 1, 0);
            SetDrawTint(255, 255, 255);
        }
    });
    float vy = HOP_SPEED;
    RunTimedLoop(HOP_FRAMES, [&](int) {
        gPartnerY += vy;
        vy += HOP_GRAVITY;
        scene(FramePicture(victory, 1));
    });
    gPartnerY = gPartnerHomeY;
    RunTimedLoop(STANDING_FRAMES, [&](int) {
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawPartnerSprite(0);
        DrawEnemies();
        DrawBattleOverlay();
    });

    gSteelFist = 1;
    FinishPartnerSkill({ring}, false);
}

void DakkaOneBlowSpell() {
    PlayerState& p = gPlayerState;
    p.cardInUse = static_cast<int8_t>(p.hand[1]);
    const uint8_t chosen = ChoosePartnerTarget(TARGET_FIRST_REACHABLE, ONE_BLOW_PROMPT);
    if (chosen == NO_TARGET || !IsSlot(chosen)) {
        gBattlePhase = BATTLE_PHASE_PARTNER;
        return;
    }
    const int t = chosen;
    EnemySlot& e = gEnemies[t];
    PayPartnerSkill(ONE_BLOW_SPIRIT, ONE_BLOW_GAUGE);
    ActionPictures pictures(DASH_PICTURE);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    if (e.altitude == ALTITUDE_KNOCKED_DOWN) JumpOntoTarget(previous, t, ONE_BLOW_PROMPT);

    PlaySoundFile(SWING_SOUND);
    const int level = MashPowerStages(previous, pictures);

    ShowPartnerSpellCutIn(PARTNER_DAKKA);
    RunTimedLoop(WIND_UP_FRAMES, [&](int) { DrawDimmedScene(pictures[0], p.battlePose); });
    bool dashed = false;
    int dashFrames = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        if (e.x - DASH_REACH - gPartnerX <= 0) return LoopStep::Exit;
        dashed = true;
        DrawDimmedScene(pictures[OWN_PICTURE], p.battlePose);
        gPartnerX += DASH_SPEED;
        return ++dashFrames >= DASH_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
    gPartnerX = static_cast<float>(e.x - DASH_REACH);
    const int herPicture = dashed ? pictures[OWN_PICTURE] : pictures[0];

    int damage = SpendSteelFist((ONE_BLOW_BASE + PartnerBadges()) * (level + 1)) - e.defence;
    if (damage < 1) damage = 0;
    if (damage > 0) {
        Play(gSoundBank.hitSound);
        Play(gSoundBank.niceSound);
        Play(gSoundBank.niceHitSound);
    } else {
        Play(gSoundBank.noDamageSound);
    }

    RunTimedLoop(IMPACT_FRAMES, [&](int i) {
        e.pose = ENEMY_POSE_STRUCK;
        if (i % IMPACT_CREEP_EVERY == 0) gPartnerX += 1;
        DrawDimmedScene(herPicture, 0);
        ShowEnemyHit(t, static_cast<int16_t>(damage), static_cast<uint8_t>(level));
    });
    LaunchTarget(t, pictures[OWN_PICTURE]);

    gPartnerY = gPartnerHomeY;
    DamageEnemy(t, static_cast<int16_t>(damage));
    p.x = p.homeX;
    p.y = p.homeY;
    FinishPartnerAttack();
    e.vx = e.vy = 0;
    pictures.Release();
    HandOverPartnerTurn();
}

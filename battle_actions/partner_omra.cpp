// Omra's battle actions: the drill the d-pad winds up, her enemy data
// (which also makes the enemy's HP and encyclopedia entry known), the
// sleeve she steers onto an enemy for a shock through any defence, and her
// spell, in which every direction entered in order calls one more bolt.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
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
#include "battle_actions/partner_omra.h"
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

constexpr int16_t PARTNER_STANDING = 0;
constexpr int16_t SLEEVE_POSE = PARTNER_POSE_ABILITY;
constexpr const char* SPARK_PICTURES[2] = {"Spark1.png", "Spark2.png"};
constexpr const char* BIRI_SOUND = ".\\SE\\Biri.wav";
// Sparks and bolts change picture every this many frames.
constexpr int FLICKER_FRAMES = 2;
constexpr int TAIL_FRAMES = 30;
// One stamp for the whole shock.
constexpr uint8_t NICE_RATING = 1;

// ---- the drill ---------------------------------------------------------------
constexpr const char* DRILL_PROMPT = "十字キーを時計回りにぐりぐりしろ！";
constexpr int DRILL_ANIMATION = 0;
constexpr int DRILL_SPIN_PICTURE = 0;
constexpr int DRILL_TAIL_PICTURE = 3;
// Turns for one more hit at rank 0; one fewer per rank.
constexpr int DRILL_TURNS_AT_RANK_0 = 4;
constexpr float DRILL_SPEED = 8;
// The partner stops this far left of the target, and above a lying enemy
// its drill sits this far over the lower half of the picture.
constexpr float DRILL_REACH = 70;
constexpr int LYING_LIFT = 49;
constexpr float DRILL_HEIGHT_OVER_PLAYER = 4;
constexpr int DRILL_FRAMES = 150;
constexpr float DRILL_SHAKE = 2;
constexpr int DRILL_SOUND_HZ = 22050, DRILL_SOUND_RISE = 2000;
// A hit every this many frames of the hit phase; the partner pushes on a
// pixel a frame.
constexpr int DRILL_HIT_FRAMES = 6;
constexpr int DRILL_PICTURES = 4;
constexpr float DRILL_PUSH = 1;
// The flight to the target takes about 60 frames from the far left.
constexpr int APPROACH_FRAME_CAP = 600;
// One turn, in order.
constexpr uint32_t CLOCKWISE[] = {PAD_UP, PAD_RIGHT, PAD_DOWN, PAD_LEFT};
constexpr int TURN_STEPS = sizeof CLOCKWISE / sizeof CLOCKWISE[0];

// ---- the sleeve ----------------------------------------------------------------
constexpr const char* SLEEVE_PROMPT = "方向キーで袖の先を目当ての敵に重ねろ！";
constexpr double SLEEVE_SPIRIT = 1.5;
constexpr const char* SLEEVE_PICTURE = "Sode.png";
constexpr const char* SLEEVE_ARM_PICTURE = "Omra-SodeArm.png";
constexpr const char* SLEEVE_SOUND = ".\\SE\\Sode.wav";
// She sinks to arm's height while the sleeve is out.
constexpr float SLEEVE_SINK = 43;
constexpr double SLEEVE_ROOT = 5, SLEEVE_START = 20, SLEEVE_WIDTH = 10, ARM_OFFSET = 10;
constexpr double SLEEVE_SPEED = 4;
constexpr double SLEEVE_RIGHT = 640, SLEEVE_LOWEST = 360, SLEEVE_HIGHEST = 80;
constexpr int SLEEVE_FRAMES = 150;
constexpr int SLEEVE_SOUND_EVERY = 10;
constexpr int SPARK_FRAMES = 4;
constexpr int SPARKS_AT_RANK_0 = 3;
// The spell-growing enemy: its hit box grows with it.
constexpr int GROWING_KIND = 23;
constexpr double GROWTH_PER_POWER = 0.6;

// ---- the spell ---------------------------------------------------------------
constexpr const char* SPELL_PROMPT = "表示される方向を順番に押せ！";
constexpr double SPELL_SPIRIT = 1;
constexpr int SPELL_GAUGE_POINTS = 1;
constexpr const char* ARROW_PICTURE = "PlusAtk.png";
constexpr const char* BOLT_PICTURES[2] = {"Raiden1.png", "Raiden2.png"};
constexpr int SEQUENCE_AHEAD = 30;
constexpr int SEQUENCE_FRAMES = 300;
constexpr uint32_t ALL_DIRECTIONS = PAD_DOWN | PAD_LEFT | PAD_RIGHT | PAD_UP;
// The arrows in a row from (ARROW_X, ARROW_Y), ARROW_STEP apart.
constexpr int ARROW_X = 60, ARROW_STEP = 50, ARROW_Y = 72;
constexpr float SPELL_HEIGHT_OVER_PLAYER = 10;
constexpr float SPELL_SINK = 43;
constexpr int VICTORY_FRAMES_EACH = 3;
constexpr int BOLT_HOLD_FRAMES = 50, BOLT_RISE_FRAMES = 60;
constexpr double BOLT_ABOVE = 100, BOLT_RISE = 50;
// Each strike flies in over STRIKE_FRAMES frames, STRIKE_STEP a frame, and
// lands on frame STRIKE_LANDING (on the target's centre).
constexpr int STRIKE_FRAMES = 8, STRIKE_LANDING = 4;
constexpr double STRIKE_STEP = 80;

struct Point {
    double x = 0, y = 0;
};

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

uint32_t ButtonA() { return static_cast<uint32_t>(gConfig.buttonA); }

PartnerRecord& Omra() { return gPartners[PARTNER_OMRA]; }

int PartnerAttackBadges() { return gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP]; }

void DrawCentred(int picture, double x, double y, double angle = 0.0) {
    if (picture <= 0) return;
    DrawImageRotated(Trunc(x), Trunc(y), 1.0, angle, picture, 1, 0);
}

int Flicker(const int (&pictures)[2], int frame) { return pictures[(frame / FLICKER_FRAMES) % 2]; }

// The victory pictures of the partner in front.
const FrameList& VictoryPictures() {
    static const FrameList none;
    const int partner = gPlayerState.currentPartner;
    return partner >= 0 && partner < PARTNER_COUNT ? gView.partnerVictoryFrames[partner] : none;
}

// A spark lands somewhere on the middle of the enemy's picture.
Point SparkOffset(int w, int h) {
    Point o;
    o.x = RandomUpTo(w / 4) - w / 8;
    o.y = RandomUpTo(h / 4) - h / 8;
    return o;
}

// The stretches of an action whose hits keep counting: `update` runs for
// every frame, so the damage comes out whole even when the window was
// closed on the way; the frames are drawn and presented only while it is
// open.
void RunCountedFrames(int frames, const std::function<void(int)>& update, const std::function<void(int)>& draw) {
    for (int i = 0; i < frames; ++i) {
        update(i);
        if (PumpWindowMessages() != 0) continue;
        draw(i);
        FlipScreen();
    }
}

// ---- the drill -----------------------------------------------------------------
// The flight to DRILL_REACH left of the target at the speed set.
void FlyToTarget(uint32_t& previous, const EnemySlot& e) {
    const PlayerState& p = gPlayerState;
    const auto farFromTarget = [&e] { return e.x - DRILL_REACH - gPartnerX > 0; };
    if (!farFromTarget()) return;
    int frames = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        gPartnerX += gPartnerVx;
        gPartnerY += gPartnerVy;
        DrawBattleBackground();
        DrawPlayerSprite(p.battlePose);
        DrawPartnerSprite(PARTNER_STANDING);
        DrawEnemies();
        DrawBattleOverlay();
        DrawActionPrompt(DRILL_PROMPT, false);
        return farFromTarget() && ++frames < APPROACH_FRAME_CAP ? LoopStep::Next : LoopStep::Last;
    });
}

// The 150 frames of winding; returns the turn counter, which starts at
// `turnsPerHit` so that the first hit is there without a turn.
int WindDrill(uint32_t& previous, int turnsPerHit) {
    const PlayerState& p = gPlayerState;
    int hz = DRILL_SOUND_HZ;
    SetSoundFrequency(hz, gSoundBank.drillChargeSound);
    Play(gSoundBank.drillChargeSound);
    int turns = turnsPerHit;
    int step = 0;
    int frame = 0;
    float shake = DRILL_SHAKE;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & CLOCKWISE[step]) {
            step = (step + 1) % TURN_STEPS;
            if (step == 0 && ++turns % turnsPerHit == 0) {
                hz += DRILL_SOUND_RISE;
                SetSoundFrequency(hz, gSoundBank.drillChargeSound);
                Play(gSoundBank.drillChargeSound);
            }
        }
        gPartnerY += shake;
        shake = -shake;
        DrawBattleBackground();
        DrawEnemies();
        DrawPlayerSprite(p.battlePose);
        DrawPartnerActionFrame(DRILL_ANIMATION, DRILL_SPIN_PICTURE);
        DrawBattleOverlay();
        DrawActionPrompt(DRILL_PROMPT, false);
        DrawDrillCounter(static_cast<int8_t>(std::min(turns / turnsPerHit, 127)));
        return ++frame >= DRILL_FRAMES ? LoopStep::Last : LoopStep::Next;
    });
    // An even number of shakes leaves her where she was; a closed window
    // may have stopped on an odd one.
    if (shake < 0) gPartnerY -= DRILL_SHAKE;
    return turns;
}

// ---- the sleeve ----------------------------------------------------------------
struct Sleeve {
    Point root, tip;
    int band = 0, arm = 0;

    void Draw() const {
        const double dx = tip.x - root.x, dy = tip.y - root.y;
        const double length = std::hypot(dx, dy);
        // A tip on its root has no direction: the band then hangs level.
        double nx = 0, ny = SLEEVE_WIDTH, angle = 0;
        if (length > 0) {
            nx = -SLEEVE_WIDTH * dy / length;
            ny = SLEEVE_WIDTH * dx / length;
            angle = std::asin(std::clamp(dy / length, -1.0, 1.0));
        }
        if (band > 0)
            DrawImageQuad(root.x, root.y, tip.x, tip.y, tip.x + nx, tip.y + ny, root.x + nx, root.y + ny, band, 1);
        DrawCentred(arm, gPartnerX + ARM_OFFSET, gPartnerY + ARM_OFFSET, angle);
    }
};

// The sleeve's tip reaches the enemy in `slot` when it lies within a third
// of the enemy's picture of its centre (strictly across, inclusively
// up and down).
bool SleeveTouches(int slot, const Point& tip) {
    const EnemySlot& e = gEnemies[slot];
    if (!e.alive) return false;
    int w = 0, h = 0;
    GetEnemyImageSize(slot, &w, &h);
    if (e.kind == GROWING_KIND) {
        const double growth = 1 + GROWTH_PER_POWER * e.cShotPower;
        w = Trunc(w * growth);
        h = Trunc(h * growth);
    }
    return std::fabs(e.x - tip.x) < w / 3 && std::fabs(e.y - tip.y) <= h / 3;
}

// Steers the tip with the held directions for up to SLEEVE_FRAMES frames;
// returns the slot it touched, or -1.
int AimSleeve(Sleeve& sleeve) {
    Point& tip = sleeve.tip;
    int touched = -1;
    int frame = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pad & PAD_RIGHT) tip.x = std::min(tip.x + SLEEVE_SPEED, SLEEVE_RIGHT);
        if (in.pad & PAD_LEFT) tip.x = std::max(tip.x - SLEEVE_SPEED, static_cast<double>(gPartnerX));
        if (in.pad & PAD_DOWN) tip.y = std::min(tip.y + SLEEVE_SPEED, SLEEVE_LOWEST);
        if (in.pad & PAD_UP) tip.y = std::max(tip.y - SLEEVE_SPEED, SLEEVE_HIGHEST);
        for (int slot = 0; slot < EnemySlotsInUse(); ++slot)
            if (SleeveTouches(slot, tip)) {
                touched = slot;
                return LoopStep::Exit;
            }
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawEnemies();
        sleeve.Draw();
        DrawPartnerSprite(SLEEVE_POSE);
        DrawBattleOverlay();
        DrawActionPrompt(SLEEVE_PROMPT, false);
        if (frame % SLEEVE_SOUND_EVERY == 0) PlaySoundFile(SLEEVE_SOUND);
        return ++frame >= SLEEVE_FRAMES ? LoopStep::Last : LoopStep::Next;
    });
    return touched;
}

// The shock through the sleeve into `slot`, then its damage and the
// defeats.
void ShockThroughSleeve(const Sleeve& sleeve, int slot, const int (&sparks)[2]) {
    EnemySlot& e = gEnemies[slot];
    const int perSpark = Trunc(Omra().skillCount);
    const bool damaging = perSpark >= 1;
    StruckStar star;
    if (!damaging) Play(gSoundBank.noDamageSound);
    AddCardGauge();
    const int sparkCount = PartnerAttackBadges() + Omra().rank + SPARKS_AT_RANK_0;
    int w = 0, h = 0;
    GetEnemyImageSize(slot, &w, &h);
    int total = perSpark;
    Point offset;
    const auto draw = [&](int frame) {
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawEnemies();
        DrawCentred(Flicker(sparks, frame), e.x + offset.x, e.y + offset.y);
        sleeve.Draw();
        DrawPartnerSprite(SLEEVE_POSE);
        DrawBattleOverlay();
        if (damaging) {
            ShowEnemyHit(slot, static_cast<int16_t>(total), NICE_RATING);
        } else {
            star.Step();
            star.Draw(e);
        }
    };
    RunCountedFrames(
        SPARK_FRAMES * sparkCount,
        [&](int frame) {
            if (frame % SPARK_FRAMES == 0) {
                offset = SparkOffset(w, h);
                total += perSpark;
                StopSoundFile();
                PlaySoundFile(BIRI_SOUND);
                e.pose = ENEMY_POSE_STRUCK;
            } else {
                e.pose = ENEMY_POSE_REELING;
            }
        },
        draw);
    e.pose = ENEMY_POSE_REELING;
    RunTimedLoop(TAIL_FRAMES, [&](int t) { draw(SPARK_FRAMES * sparkCount + t); });
    gPartnerY -= SLEEVE_SINK;
    e.pose = ENEMY_POSE_IDLE;
    DamageEnemy(slot, static_cast<int16_t>(std::clamp(total, 0, 32767)));
    FinishPlayerAttack();
}

// ---- the spell -----------------------------------------------------------------
// The pad bit of a direction drawn 0 right, 1 left, 2 up, 3 down.
uint32_t RandomDirection() {
    static constexpr uint32_t BY_ROLL[] = {PAD_RIGHT, PAD_LEFT, PAD_UP, PAD_DOWN};
    return BY_ROLL[std::clamp(RandomUpTo(3), 0, 3)];
}

// The arrow picture points up.
double ArrowAngle(uint32_t direction) {
    switch (direction) {
        case PAD_RIGHT: return std::numbers::pi / 2;
        case PAD_DOWN: return std::numbers::pi;
        case PAD_LEFT: return -std::numbers::pi / 2;
        default: return 0;
    }
}

// The directions from the current one on until the first wrong press or
// SEQUENCE_FRAMES frames; returns the correct presses.
int EnterSequence(int arrow) {
    const PlayerState& p = gPlayerState;
    std::vector<uint32_t> sequence;
    for (int k = 0; k < SEQUENCE_AHEAD; ++k) sequence.push_back(RandomDirection());
    // The key that chose the spell must come up before the first arrow.
    WaitUntilNoButtonHeld();
    size_t current = 0;
    int frame = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & sequence[current]) {
            ++current;
            sequence.push_back(RandomDirection());
            Play(gSoundBank.confirmSound);
        } else if (in.pressed & ALL_DIRECTIONS) {
            Play(gSoundBank.refusalSound);
            return LoopStep::Exit;
        }
        DrawBattleBackground();
        DrawEnemies();
        DrawPlayerSprite(p.battlePose);
        DrawPartnerSprite(PARTNER_STANDING);
        DrawBattleOverlay();
        DrawActionPrompt(SPELL_PROMPT, false);
        for (int k = 0; k < SEQUENCE_AHEAD; ++k) {
            const uint32_t direction = sequence[current + static_cast<size_t>(k)];
            DrawCentred(arrow, ARROW_X + ARROW_STEP * k, ARROW_Y, ArrowAngle(direction));
        }
        return ++frame >= SEQUENCE_FRAMES ? LoopStep::Last : LoopStep::Next;
    });
    return static_cast<int>(current);
}

// Her victory pictures once, from where she stands; returns the picture she
// is shown in afterwards (the last one).
int PlayVictoryPose() {
    const FrameList& victory = VictoryPictures();
    const int n = static_cast<int>(victory.size());
    if (n >= 2)
        RunTimedLoop(VICTORY_FRAMES_EACH * n - VICTORY_FRAMES_EACH, [&](int i) {
            DrawBattleBackground();
            DrawEnemies();
            DrawPlayerSprite(0);
            DrawCentred(FramePicture(victory, (i / VICTORY_FRAMES_EACH) % n), gPartnerX, gPartnerY);
            DrawBattleOverlay();
        });
    return n > 0 ? victory.back() : 0;
}

// The bolt she calls: it hangs over her, then shoots up out of the screen.
void RaiseBolt(int pose, const int (&bolt)[2]) {
    double y = gPartnerY - BOLT_ABOVE;
    const auto draw = [&](int frame) {
        DrawDimmedBattleBackground();
        DrawEnemies();
        DrawPlayerSprite(0);
        DrawCentred(pose, gPartnerX, gPartnerY);
        DrawCentred(Flicker(bolt, frame), gPartnerX, y);
    };
    RunTimedLoop(BOLT_HOLD_FRAMES, draw);
    RunTimedLoop(BOLT_RISE_FRAMES, [&](int t) {
        y -= BOLT_RISE;
        draw(BOLT_HOLD_FRAMES + t);
    });
}

// `strikes` bolts into the target from random directions, one damage each;
// returns the damage.
int16_t StrikeTarget(int target, int strikes, int pose, const int (&bolt)[2], const int (&sparks)[2]) {
    EnemySlot& e = gEnemies[target];
    int w = 0, h = 0;
    GetEnemyImageSize(target, &w, &h);
    int16_t damage = 0;
    Point offset;
    double angle = 0;
    int flicker = 0;
    const auto drawSpark = [&] { DrawCentred(Flicker(sparks, flicker), e.x + offset.x, e.y + offset.y, angle); };
    for (int j = 0; j < strikes; ++j) {
        angle = RandomUpTo(360) * std::numbers::pi / 180;
        const Point step{STRIKE_STEP * std::cos(angle), STRIKE_STEP * std::sin(angle)};
        const Point start{e.x - STRIKE_LANDING * step.x, e.y - STRIKE_LANDING * step.y};
        RunCountedFrames(
            STRIKE_FRAMES,
            [&](int t) {
                if (damage > 0) e.pose = ENEMY_POSE_REELING;
                if (t == STRIKE_LANDING) {
                    offset = SparkOffset(w, h);
                    e.pose = ENEMY_POSE_STRUCK;
                    StopSoundFile();
                    PlaySoundFile(BIRI_SOUND);
                    ++damage;
                }
            },
            [&](int t) {
                DrawDimmedBattleBackground();
                DrawPlayerSprite(0);
                DrawEnemies();
                DrawCentred(Flicker(bolt, flicker), start.x + t * step.x, start.y + t * step.y, angle);
                drawSpark();
                DrawCentred(pose, gPartnerX, gPartnerY);
                if (damage > 0) ShowEnemyHit(target, damage, static_cast<uint8_t>(j));
                ++flicker;
            });
    }
    if (strikes > 1) PlaySoundHandle(gSoundBank.niceSound, PLAY_BACKGROUND, 1);
    RunTimedLoop(TAIL_FRAMES, [&](int) {
        if (damage > 0) e.pose = ENEMY_POSE_REELING;
        DrawDimmedBattleBackground();
        DrawPlayerSprite(0);
        DrawEnemies();
        drawSpark();
        DrawCentred(pose, gPartnerX, gPartnerY);
        if (damage > 0) ShowEnemyHit(target, damage, static_cast<uint8_t>(strikes - 1));
        ++flicker;
    });
    return damage;
}

}  // namespace

int16_t OmraDrillAttack(int8_t* struckSlot) {
    const PlayerState& p = gPlayerState;
    const int turnsPerHit = DRILL_TURNS_AT_RANK_0 - std::clamp(Omra().rank, 0, 2);
    const uint8_t chosen = ChoosePartnerTarget(TARGET_FIRST_REACHABLE, DRILL_PROMPT);
    if (chosen == NO_TARGET || gTarget >= ENEMY_SLOT_COUNT) {
        gBattlePhase = BATTLE_PHASE_PARTNER;
        return PARTNER_ATTACK_CANCELLED;
    }
    const int target = gTarget;
    if (struckSlot) *struckSlot = static_cast<int8_t>(target);
    EnemySlot& e = gEnemies[target];
    const bool lying = e.altitude == ALTITUDE_KNOCKED_DOWN;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);

    gPartnerVx = DRILL_SPEED;
    gPartnerVy = 0;
    const float way = e.x - DRILL_REACH - gPartnerX;
    // Onto a lying enemy she comes down as she flies; standing at it
    // already, she needs no slope.
    if (lying && way > 0) {
        int w = 0, h = 0;
        GetEnemyImageSize(target, &w, &h);
        gPartnerVy = (e.homeY + h / 2 - LYING_LIFT - gPartnerY) * DRILL_SPEED / way;
    }
    FlyToTarget(previous, e);

    if (!lying) gPartnerY = static_cast<float>(p.y - DRILL_HEIGHT_OVER_PLAYER);
    const int turns = WindDrill(previous, turnsPerHit);

    const int hits = turns / turnsPerHit;
    int perHit = std::max(0, static_cast<int>(static_cast<int16_t>(PartnerAttackBadges() + Omra().attack - e.defence)));
    const bool damaging = perHit >= 1;
    AddCardGauge();
    int total = 0;
    int hitCounter = -1;
    StruckStar star;
    int picture = 1;
    const auto drawDrilling = [&] {
        DrawBattleBackground();
        DrawEnemies();
        DrawPlayerSprite(p.battlePose);
        DrawPartnerActionFrame(DRILL_ANIMATION, picture);
        DrawBattleOverlay();
    };
    RunCountedFrames(
        DRILL_HIT_FRAMES * hits,
        [&](int k) {
            gPartnerX += DRILL_PUSH;
            picture = k % DRILL_PICTURES + 1;
            if (k % DRILL_HIT_FRAMES != 0) {
                if (damaging) e.pose = ENEMY_POSE_REELING;
                return;
            }
            if (damaging) {
                total += perHit;
                ++hitCounter;
                e.pose = ENEMY_POSE_STRUCK;
                Play(gSoundBank.drillSound);
                // The first hit deals the whole strength, every later one 1.
                perHit = 1;
            } else {
                star.Restart();
                Play(gSoundBank.noDamageSound);
            }
        },
        [&](int) {
            drawDrilling();
            if (damaging) {
                ShowEnemyHit(target, static_cast<int16_t>(total), static_cast<uint8_t>(hitCounter));
            } else {
                star.Step();
                star.Draw(e);
            }
        });
    if (hitCounter > 0) Play(gSoundBank.niceSound);

    picture = DRILL_TAIL_PICTURE;
    RunTimedLoop(TAIL_FRAMES, [&](int) {
        if (total > 0) e.pose = ENEMY_POSE_REELING;
        drawDrilling();
        if (total > 0) ShowEnemyHit(target, static_cast<int16_t>(total), static_cast<uint8_t>(hitCounter));
    });
    e.pose = ENEMY_POSE_IDLE;
    const int16_t dealt = static_cast<int16_t>(std::clamp(total, 0, 32767));
    DamageEnemy(target, dealt);
    if (!lying) gPartnerY = gPartnerHomeY;
    return dealt;
}

void OmraEncyclopediaSkill() {
    gBattlePhase = BATTLE_PHASE_ACTING;
    const int window = LoadGraphic("MonoshiriWindow.png");
    const uint8_t slot = ChoosePartnerTarget(TARGET_CHOOSE, nullptr);
    if (slot == NO_TARGET || slot >= ENEMY_SLOT_COUNT) {
        ReleaseHandle(window);
        gBattlePhase = BATTLE_PHASE_PARTNER;
        return;
    }
    const int kind = gEnemies[slot].kind;
    const OmraTipBuffers lines = OmraTipLinesFor(kind);
    const auto drawScene = [] {
        DrawBattleBackground();
        DrawPlayerSprite(gPlayerState.battlePose);
        DrawEnemies();
        DrawPartnerSprite(PARTNER_STANDING);
        DrawBattleOverlay();
    };

    constexpr int SLIDE_FRAMES = 20, SLIDE_STEP = 24, WINDOW_Y = 140;
    RunTimedLoop(SLIDE_FRAMES, [&](int n) {
        drawScene();
        DrawImage(SCREEN_WIDTH - SLIDE_STEP * n, WINDOW_Y, window, 1);
    });

    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    for (int page = 0; page < OmraTipPageCount(kind); ++page) {
        const size_t first = static_cast<size_t>(page * OMRA_TIP_LINES_PER_PAGE);
        bool restart = true;
        RunFrameLoop(previous, [&](const FrameInput& in) {
            drawScene();
            DrawEnemyInfoPanel(slot);
            DrawPartnerSpeech(lines[first], lines[first + 1], lines[first + 2], restart);
            restart = false;
            if (in.pressed & ButtonA()) {
                Play(gSoundBank.confirmSound);
                return LoopStep::Last;
            }
            return LoopStep::Next;
        });
    }

    if (kind >= 0 && kind < KNOWN_ENEMY_KIND_SLOTS) gKnownEnemyKinds[kind] = 1;
    FinishPartnerSkill({window}, false);
}

void OmraSleeveShockSkill() {
    const uint8_t chosen = ChoosePartnerTarget(TARGET_ALL, SLEEVE_PROMPT);
    if (chosen == NO_TARGET) return;
    PayPartnerSkill(SLEEVE_SPIRIT, 0);

    gPartnerY += SLEEVE_SINK;
    Sleeve sleeve;
    sleeve.root = {gPartnerX + SLEEVE_ROOT, gPartnerY + SLEEVE_ROOT};
    sleeve.tip = {sleeve.root.x + SLEEVE_START, sleeve.root.y};
    sleeve.band = LoadGraphic(SLEEVE_PICTURE);
    sleeve.arm = LoadGraphic(SLEEVE_ARM_PICTURE);
    const int sparks[2] = {LoadGraphic(SPARK_PICTURES[0]), LoadGraphic(SPARK_PICTURES[1])};

    const int touched = AimSleeve(sleeve);
    if (touched >= 0)
        ShockThroughSleeve(sleeve, touched, sparks);
    else
        gPartnerY -= SLEEVE_SINK;
    FinishPartnerSkill({sleeve.band, sleeve.arm, sparks[0], sparks[1]}, true);
}

void OmraDirectionSequenceSpell() {
    const PlayerState& p = gPlayerState;
    const uint8_t target = ChoosePartnerTarget(TARGET_CHOOSE, SPELL_PROMPT);
    if (target == NO_TARGET || target >= ENEMY_SLOT_COUNT) return;
    PayPartnerSkill(SPELL_SPIRIT, SPELL_GAUGE_POINTS);

    const int arrow = LoadGraphic(ARROW_PICTURE);
    const int sparks[2] = {LoadGraphic(SPARK_PICTURES[0]), LoadGraphic(SPARK_PICTURES[1])};
    const int bolt[2] = {LoadGraphic(BOLT_PICTURES[0]), LoadGraphic(BOLT_PICTURES[1])};
    gPartnerX = gPartnerHomeX;

    const int correct = EnterSequence(arrow);

    gPartnerY = static_cast<float>(p.y - SPELL_HEIGHT_OVER_PLAYER);
    const int pose = PlayVictoryPose();
    ShowPartnerSpellCutIn(PARTNER_OMRA);
    RaiseBolt(pose, bolt);
    const int16_t damage = StrikeTarget(target, correct + 1, pose, bolt, sparks);

    gPartnerY -= SPELL_SINK;
    gEnemies[target].pose = ENEMY_POSE_IDLE;
    DamageEnemy(target, damage);
    FinishPlayerAttack();
    FinishPartnerSkill({arrow, sparks[0], sparks[1], bolt[0], bolt[1]}, true);
}

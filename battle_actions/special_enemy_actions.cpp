// The enemies' special actions: the charge-up, the healing apple, the
// harvest, the leaf defence, the three-stage beam and the clapping hands,
// and the C shot's first step that dispatches them by kind.  Every loop
// pumps the window, ends when it closes and has a frame count or a cap;
// every picture an action loads is released on every way out of it.
#include "battle_actions/special_enemy_actions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/battle_hud.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/enemy_phase.h"
#include "battle/enemy_volley_flight.h"
#include "battle/player_damage.h"
#include "battle/statuses.h"
#include "battle_actions/boss_toolkit.h"
#include "battle_actions/enemy_script_frames.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

// A sound started with PlaySoundFile and held for the action: released (so
// stopped) when the action ends, unless a later effect already cut it off.
class HeldSound {
public:
    explicit HeldSound(int handle) : handle_(handle) {}
    ~HeldSound() {
        if (handle_ > 0 && gSoundBank.oneShot == handle_) {
            StopSoundFile();
        } else {
            ReleaseHandle(handle_);
        }
    }
    HeldSound(const HeldSound&) = delete;
    HeldSound& operator=(const HeldSound&) = delete;

private:
    int handle_;
};

// ---------------------------------------------------------------------------
// The charge-up
// ---------------------------------------------------------------------------
constexpr int CHARGE_AURA_FRAMES = 40;
constexpr double CHARGE_AURA_SCALE = 2.4;
constexpr double CHARGE_AURA_SHRINK = 0.06;
constexpr float CHARGE_HOP_VY = -15;
constexpr float CHARGE_HOP_GRAVITY = 2;
constexpr int CHARGE_HOP_FRAMES = 16;
constexpr int CHARGE_REST_FRAMES = 30;

// ---------------------------------------------------------------------------
// The heals
// ---------------------------------------------------------------------------
constexpr double THROW_FROM_LEFT = 15;
constexpr double THROW_FROM_ABOVE = 5;
constexpr double THROW_VY = -30;
constexpr double THROW_MAX_VY = 30;
// The thrown heal lands within this many px of the target's height.
constexpr double LANDING_REACH = 20;
constexpr int THROW_FRAME_CAP = 100;
constexpr int APPLE_AIM_FRAMES = 20;
constexpr int HARVEST_AIM_FRAMES = 30;
// The harvest is used only on an enemy that has lost more than this, and
// then with 7001 chances in 10001.
constexpr int HARVEST_HURT_OVER = 10;
constexpr int HARVEST_ROLL = 10000;
constexpr int HARVEST_DECLINE_UP_TO = 2999;
// The harvest always falls at this slot's x.
constexpr int HARVEST_FALL_SLOT = 1;

// ---------------------------------------------------------------------------
// The leaf defence
// ---------------------------------------------------------------------------
constexpr int LEAF_COUNT = 8;
constexpr double LEAF_SPACING_DEGREES = 45;
constexpr double LEAF_SPIN_DEGREES = 12;
constexpr double LEAF_CENTRE_LEFT = 20;
constexpr int LEAF_POSE_FRAMES = 30;
constexpr int LEAF_OUT_FRAMES = 60;
constexpr int LEAF_SETTLE_FRAMES = 90;
constexpr double LEAF_START_SPEED = 1;
constexpr double LEAF_ACCELERATION = 0.4;
constexpr double LEAF_SETTLED_RADIUS = 50;
// The even leaves settle on this slot, the odd ones on the other.
constexpr int LEAF_EVEN_SLOT = 0;
constexpr int LEAF_ODD_SLOT = 1;
constexpr int8_t LEAF_BUFF_AMOUNT = 1;
constexpr int8_t LEAF_BUFF_TURNS = 4;

// ---------------------------------------------------------------------------
// The beam
// ---------------------------------------------------------------------------
constexpr int BEAM_FRAMES = 90;
constexpr int BEAM_STAGES = 3;
constexpr int BEAM_STAGE_FROM = 30;
constexpr int BEAM_STAGE_FRAMES = 20;
constexpr int BEAM_SHOWN_FROM = 25;
constexpr double BEAM_FROM_LEFT = 307;
constexpr double BEAM_FROM_ABOVE = 6;
constexpr int DASH_POSE_ROW = 5;
// The stance that strikes answers the beam as it answers a melee.
constexpr int BEAM_COUNTER_KIND = 0;
constexpr const char* BEAM_PICTURES[3] = {
    ".\\Graphic\\Ichimokuren-CBullet1.png",
    ".\\Graphic\\Ichimokuren-CBullet2.png",
    ".\\Graphic\\Ichimokuren-CBullet3.png",
};

// ---------------------------------------------------------------------------
// The clapping hands
// ---------------------------------------------------------------------------
constexpr const char* HAND_PICTURE = ".\\Graphic\\Gimlo-Hand.png";
constexpr int HAND_WIDTH = 180;
constexpr int HAND_HALF_WIDTH = HAND_WIDTH / 2;
constexpr double HAND_START_OFFSET = 270;
constexpr double HAND_STEP = 6;
constexpr int HAND_RISE_STEP = 6;
constexpr double HAND_Y = 270;
constexpr int HAND_POSE_FRAMES = 30;
constexpr int HAND_RISE_FRAMES = 30;
constexpr int HAND_CLOSE_FRAMES = 30;
constexpr int HAND_AFTERMATH_FRAMES = 30;
constexpr int HAND_SHAKE = 2;
// On the partner the hands deal this, less the charges and the guard state.
constexpr int HAND_PARTNER_DAMAGE = 4;

// ---------------------------------------------------------------------------
// Shared by the heals
// ---------------------------------------------------------------------------
int HpLost(const EnemySlot& e) { return e.maxHp - e.hp; }

// The living enemy that has lost the most HP, the lowest slot on a tie;
// -1 when no enemy lives.
int MostHurtEnemy() {
    int best = -1;
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        const EnemySlot& e = gEnemies[i];
        if (e.alive <= 0) continue;
        if (best < 0 || HpLost(e) > HpLost(gEnemies[best])) best = i;
    }
    return best;
}

// Every slot in use but `slot`, as DrawEnemy animation 0.
void DrawOtherEnemies(int slot) {
    for (int i = 0; i < EnemySlotsInUse(); ++i)
        if (i != slot) DrawEnemy(i, 0);
}

int16_t HealAmount(const EnemySlot& thrower) { return static_cast<int16_t>(std::trunc(thrower.cShotPower)); }

bool Lands(double y, const EnemySlot& target) { return std::fabs(y - target.y) < LANDING_REACH; }

// ---------------------------------------------------------------------------
// The beam
// ---------------------------------------------------------------------------
void DrawBeamPicture(int c) {
    const EnemyVolley& v = gEnemyVolley;
    if (v.x.empty() || v.y.empty()) return;
    const int32_t* pictures = gEnemyMotion.beamPictures;
    const int picture = c < BEAM_STAGE_FROM ? pictures[0] : (c / 2) % 2 != 0 ? pictures[2] : pictures[1];
    DrawPictureAt(picture, v.x[0], v.y[0]);
}

// The beam's pictures, held in gEnemyMotion while the beam runs.
class BeamPictures {
public:
    BeamPictures() {
        for (size_t i = 0; i < std::size(BEAM_PICTURES); ++i)
            gEnemyMotion.beamPictures[i] = pictures_.Load(BEAM_PICTURES[i]);
    }
    ~BeamPictures() {
        pictures_.ReleaseAll();
        for (int32_t& picture : gEnemyMotion.beamPictures) picture = 0;
    }
    BeamPictures(const BeamPictures&) = delete;
    BeamPictures& operator=(const BeamPictures&) = delete;

private:
    ActionPictures pictures_;
};

// The beam's frames share the volleys' graze, counters, touch and
// closing, in an order of its own: the press is taken before the push-back
// (so the press frame already pushes), each stage is decided once, and the
// partner is drawn before the player's silhouette or dash.
struct Beam : FlightState {
    Beam(int s, EnemySlot& en) : slot(s), e(en) {}
    int slot;
    EnemySlot& e;
    double stageDamage = 0;
    std::array<bool, BEAM_STAGES> stageDecided{};

    // True when a counter ended the beam; the stance that strikes spends
    // the charge and throws the enemy back.
    bool Counter() {
        switch (AnswerStance(e, BEAM_COUNTER_KIND)) {
        case StanceAnswer::Dashed:
            return true;
        case StanceAnswer::Struck:
            e.charged = 0;
            KnockBackCounteredEnemy(slot);
            counterUsed = true;
            return true;
        case StanceAnswer::None:
            break;
        }
        return false;
    }

    void Stage(int c) {
        hitThisFrame = false;
        if (c < BEAM_STAGE_FROM || gRedField) return;
        const int k = (c - BEAM_STAGE_FROM) / BEAM_STAGE_FRAMES;
        if (k >= BEAM_STAGES || stageDecided[static_cast<size_t>(k)]) return;
        if (vulnerable) {
            stageDecided[static_cast<size_t>(k)] = true;
            damage += stageDamage;
        }
        ScoreTouch();
    }

    void DrawActors() const {
        if (hitThisFrame) {
            if (gSubstitute) {
                DrawPlayerSprite(ACTION_POSE_STAND);
                DrawPartnerSprite(ACTION_POSE_FLASH);
            } else if (evaded) {
                DrawPartnerSprite(ACTION_POSE_STAND);
                DrawPictureAt(gView.playerSilhouette, gPlayerState.x, gPlayerState.y);
            } else {
                DrawPlayerSprite(ACTION_POSE_FLASH);
                DrawPartnerSprite(ACTION_POSE_STAND);
            }
        } else if (dashing) {
            DrawPartnerSprite(ACTION_POSE_STAND);
            DrawBattlePlayerPose(DASH_POSE_ROW, 0);
        } else {
            DrawPlayerAndPartner(pose, true);
        }
    }

    void DrawFrame(int c) {
        DrawBattleBackground();
        DrawActors();
        DrawEnemiesInPose(slot, EFFECT_C_SHOT, 0);
        if (c >= BEAM_SHOWN_FROM) DrawBeamPicture(c);
        DrawBattleOverlay();
        DrawDamageOrStar();
        if (damage > 0) pose = ACTION_POSE_HURT;
    }

    // The 90 frames; false when the window was closed.
    bool Fire() {
        int frames = 0;
        uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
        return RunFrameLoop(previous, [&](const FrameInput& input) {
            const int c = gEnemyMotion.beamFrame;
            if (frames >= BEAM_FRAMES || c < 0 || c >= BEAM_FRAMES) return LoopStep::Exit;
            ++frames;
            PressGraze((input.pressed & static_cast<uint32_t>(gConfig.buttonA)) != 0, {});
            PushBack(GrazePushesBack(&e));
            if (Counter()) return LoopStep::Exit;
            if (c == BEAM_STAGE_FROM) PlaySoundHandle(gSoundBank.shotSound, PLAY_BACKGROUND);
            Stage(c);
            DrawFrame(c);
            ++gEnemyMotion.beamFrame;
            return LoopStep::Next;
        });
    }
};

// ---------------------------------------------------------------------------
// The dispatch before a C shot
// ---------------------------------------------------------------------------
int FireBeam(uint8_t slot) {
    EnemyThreeStageVolley(slot);
    return 0;
}

struct SpecialActionRow {
    int kind;
    int (*action)(uint8_t slot);
    // What the C shot does when the action declines (-1): roll again (-1)
    // or go on with the ordinary volley (1).
    int whenDeclined;
};
constexpr SpecialActionRow SPECIAL_ACTIONS[] = {
    {27, FireBeam, 0},
    {41, EnemyThrowHealingApple, -1},
    {45, EnemyHarvestHeal, -1},
    {46, EnemyLeafDefenceBuff, 1},
};
constexpr int GO_ON_WITH_THE_SHOT = 1;

}  // namespace

// ---------------------------------------------------------------------------
// The charge-up
// ---------------------------------------------------------------------------
void EnemyChargeUp(uint8_t slot) {
    if (!ValidSlot(slot)) return;
    EnemySlot& e = gEnemies[slot];
    ActionPictures pictures;
    const int aura = pictures.Load(".\\Graphic\\Effect-FUR.png");
    const float startY = e.y;
    e.vy = CHARGE_HOP_VY;
    HeldSound charge(PlaySoundFile(".\\SE\\Charge.wav"));
    // A black ring shrinking onto the enemy.
    bool open = RunTimedLoop(CHARGE_AURA_FRAMES, [&](int i) {
        DrawBattleScenery();
        DrawEnemies();
        SetDrawTint(0, 0, 0);
        if (aura > 0) DrawImageRotated(e.x, e.y, CHARGE_AURA_SCALE - CHARGE_AURA_SHRINK * i, 0.0, aura, 1, 0);
        SetDrawTint(255, 255, 255);
        DrawBattleOverlay();
    });
    // A hop that ends where it began.
    if (open) open = RunPlainFrames(CHARGE_HOP_FRAMES, true, [&](int) {
        e.y += e.vy;
        e.vy += CHARGE_HOP_GRAVITY;
    });
    e.vy = 0;
    if (!open) e.y = startY;
    if (open) RunPlainFrames(CHARGE_REST_FRAMES, true, {});
    e.charged = 1;
}

// ---------------------------------------------------------------------------
// The healing apple
// ---------------------------------------------------------------------------
int EnemyThrowHealingApple(uint8_t slot) {
    if (!ValidSlot(slot)) return -1;
    const int target = MostHurtEnemy();
    if (target < 0 || HpLost(gEnemies[target]) <= 0) return -1;
    EnemySlot& e = gEnemies[slot];
    const EnemySlot& t = gEnemies[target];
    ActionPictures pictures;
    const int apple = pictures.Load(".\\Graphic\\ringo.png");
    const int heal = pictures.Load(".\\Graphic\\PFairyS-Heal.png");
    double ax = e.x - THROW_FROM_LEFT, ay = e.y - THROW_FROM_ABOVE;
    if (!RunTimedLoop(APPLE_AIM_FRAMES, [&](int) {
            DrawBattleScenery();
            DrawEnemies();
            DrawPictureAt(apple, ax, ay);
            DrawBattleOverlay();
        }))
        return 0;

    PlaySoundFile(".\\SE\\Throw.wav");
    double vy = THROW_VY;
    int frames = 0;
    bool landed = false;
    uint32_t previous = 0;
    const bool open = RunFrameLoop(previous, [&](const FrameInput&) {
        if (landed || frames >= THROW_FRAME_CAP) return LoopStep::Exit;
        ++frames;
        DrawBattleScenery();
        DrawOtherEnemies(slot);
        DrawPictureAt(heal, e.x, e.y);
        ay += vy;
        DrawPictureAt(apple, ax, ay);
        DrawBattleOverlay();
        vy += 1;
        // The top of the throw: it falls onto the target.
        if (vy == 0) {
            PlaySoundFile(".\\SE\\Fall.wav");
            ax = t.x;
        }
        landed = Lands(ay, t);
        return LoopStep::Next;
    });
    if (open) HealEnemies(HealAmount(e), static_cast<uint8_t>(target));
    return 0;
}

// ---------------------------------------------------------------------------
// The harvest
// ---------------------------------------------------------------------------
int EnemyHarvestHeal(uint8_t slot) {
    if (!ValidSlot(slot)) return -1;
    const int target = MostHurtEnemy();
    if (target < 0 || HpLost(gEnemies[target]) <= HARVEST_HURT_OVER) return -1;
    if (RandomUpTo(HARVEST_ROLL) <= HARVEST_DECLINE_UP_TO) return -1;
    EnemySlot& e = gEnemies[slot];
    const EnemySlot& t = gEnemies[target];
    ActionPictures pictures;
    const int harvest = pictures.Load(".\\Graphic\\Harva-BBullet.png");
    const int heal1 = pictures.Load(".\\Graphic\\Harva-Heal1.png");
    const int heal2 = pictures.Load(".\\Graphic\\Harva-Heal2.png");
    if (!RunTimedLoop(HARVEST_AIM_FRAMES, [&](int) {
            DrawBattleScenery();
            DrawOtherEnemies(slot);
            DrawPictureAt(heal1, e.x, e.y, true);
            DrawBattleOverlay();
        }))
        return 0;

    PlaySoundFile(".\\SE\\Throw.wav");
    double hx = e.x - THROW_FROM_LEFT, hy = e.y - THROW_FROM_ABOVE;
    double vy = THROW_VY;
    int frames = 0;
    uint32_t previous = 0;
    const bool open = RunFrameLoop(previous, [&](const FrameInput&) {
        if (frames >= THROW_FRAME_CAP) return LoopStep::Exit;
        ++frames;
        DrawBattleScenery();
        DrawOtherEnemies(slot);
        DrawPictureAt(heal2, e.x, e.y, true);
        hy += vy;
        DrawPictureAt(harvest, hx, hy);
        vy = std::min(vy, THROW_MAX_VY) + 1;
        DrawBattleOverlay();
        if (vy == 0) {
            PlaySoundFile(".\\SE\\Fall.wav");
            hx = gEnemies[HARVEST_FALL_SLOT].x;
        }
        // It lands before this frame is shown.
        return Lands(hy, t) ? LoopStep::Exit : LoopStep::Next;
    });
    if (open) HealEnemies(HealAmount(e), ALL_ENEMIES);
    return 0;
}

// ---------------------------------------------------------------------------
// The leaf defence
// ---------------------------------------------------------------------------
int EnemyLeafDefenceBuff(uint8_t slot) {
    if (!ValidSlot(slot)) return -1;
    bool anyAtBase = false;
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        const EnemySlot& other = gEnemies[i];
        if (other.alive > 0 && other.defence == other.baseDefence) anyAtBase = true;
    }
    if (!anyAtBase) return -1;
    const EnemySlot& e = gEnemies[slot];
    ActionPictures pictures;
    const int leaf = pictures.Load(".\\Graphic\\Teala-momiji.png");
    if (!RunPoseFrames(slot, LEAF_POSE_FRAMES, EFFECT_B_SHOT, 0, true)) return 0;

    std::array<double, LEAF_COUNT> angle{};
    for (int k = 0; k < LEAF_COUNT; ++k) angle[static_cast<size_t>(k)] = DegreesToRadians(LEAF_SPACING_DEGREES * k);
    const double spin = DegreesToRadians(LEAF_SPIN_DEGREES);
    double radius = 0, speed = LEAF_START_SPEED;
    auto drawLeaf = [&](size_t k, const EnemySlot& centre, bool mirrored) {
        if (leaf > 0)
            DrawImageRotated(centre.x - LEAF_CENTRE_LEFT + radius * std::cos(angle[k]),
                             centre.y + radius * std::sin(angle[k]), 1.0, angle[k], leaf, 1, mirrored ? 1 : 0);
    };

    // The leaves fly out from the enemy.
    bool open = RunTimedLoop(LEAF_OUT_FRAMES, [&](int) {
        DrawBattleScenery();
        DrawEnemiesInPose(slot, EFFECT_B_SHOT, 0);
        for (size_t k = 0; k < angle.size(); ++k) {
            drawLeaf(k, e, false);
            angle[k] += spin;
        }
        radius += speed;
        speed += LEAF_ACCELERATION;
        DrawBattleOverlay();
    });
    // They settle on the sisters: the even ones on the first, the odd ones
    // (mirrored) on the second.
    if (open) open = RunTimedLoop(LEAF_SETTLE_FRAMES, [&](int) {
        DrawBattleScenery();
        DrawEnemiesInPose(slot, EFFECT_B_SHOT, 0);
        const EnemySlot& first = gEnemies[LEAF_EVEN_SLOT];
        const EnemySlot& second = gEnemies[LEAF_ODD_SLOT];
        for (size_t k = 0; k < angle.size(); ++k) {
            const bool odd = k % 2 != 0;
            if (odd) {
                drawLeaf(k, second, true);
            } else if (first.alive) {
                drawLeaf(k, first, false);
            }
            angle[k] += spin;
        }
        if (radius > LEAF_SETTLED_RADIUS) radius = std::max(radius - speed, LEAF_SETTLED_RADIUS);
        speed -= LEAF_ACCELERATION;
        DrawBattleOverlay();
    });
    if (!open) return 0;
    const uint8_t target = gEnemies[LEAF_EVEN_SLOT].alive ? ALL_ENEMIES : static_cast<uint8_t>(LEAF_ODD_SLOT);
    BuffEnemies(true, target, LEAF_BUFF_AMOUNT, LEAF_BUFF_TURNS);
    return 0;
}

// ---------------------------------------------------------------------------
// The three-stage beam
// ---------------------------------------------------------------------------
void EnemyThreeStageVolley(uint8_t slot) {
    if (!ValidSlot(slot)) return;
    EnemySlot& e = gEnemies[slot];
    PlayerState& p = gPlayerState;
    Beam beam(slot, e);
    beam.stageDamage = std::max(0.0, e.cShotPower - p.defence);
    gEnemyVolley.released = 1;
    gEnemyMotion.beamFrame = 0;
    BeamPictures pictures;
    e.vx = e.vy = 0;

    // The bullets all sit at the beam's centre; only bullet 0 is drawn.
    // The stages are remembered apart, so a kind with fewer than three
    // hits never has its bullets read as stage flags.
    AllocateVolley(std::max<int>(e.cShotHits, 1));
    EnemyVolley& v = gEnemyVolley;
    for (size_t i = 0; i < v.x.size(); ++i) {
        v.x[i] = e.x - BEAM_FROM_LEFT;
        v.y[i] = e.y - BEAM_FROM_ABOVE;
    }
    beam.evaded = RollPurpleFieldEvade();

    const bool open = beam.Fire() && PumpWindowMessages() == 0;

    // The guard, the badges and the purple field were the beam's own.
    const float dealt =
        DamageThroughPlayerRule(beam.damage, beam.evaded, HIT_UNGUARDABLE, static_cast<int16_t>(beam.grazeCounter));
    if (open) {
        FlightClosing closing;
        closing.evadeSpoilsNice = true;
        RunFlightClosing(beam, dealt, closing);
    }

    ResetAfterAction(slot);
    EndFlight();
    if (open && !beam.counterUsed) WaitMilliseconds(AFTER_HIT_PAUSE_MS);
    e.charged = 0;
}

void EnemyMeleeApproachKind27(uint8_t slot) {
    gEnemyVolley.released = 1;
    DrawEnemiesInPose(slot, EFFECT_C_SHOT, 0);
    ++gEnemyMotion.beamFrame;
    // Only while a counter interrupts the beam are its pictures held.
    const bool beamRunning = std::any_of(std::begin(gEnemyMotion.beamPictures), std::end(gEnemyMotion.beamPictures),
                                         [](int32_t picture) { return picture > 0; });
    if (beamRunning && gEnemyMotion.beamFrame >= BEAM_SHOWN_FROM) DrawBeamPicture(gEnemyMotion.beamFrame);
}

// ---------------------------------------------------------------------------
// The clapping hands
// ---------------------------------------------------------------------------
void EnemyMeleePrepareKind50(uint8_t slot) {
    if (!ValidSlot(slot)) return;
    EnemySlot& e = gEnemies[slot];
    const PlayerState& p = gPlayerState;
    ActionPictures pictures;
    const int hand = pictures.Load(HAND_PICTURE);
    if (!RunPoseFrames(slot, HAND_POSE_FRAMES, EFFECT_ATTACK, 0, false)) return;

    ActionHit hit;
    // The partner is a target only while it can act and no substitute
    // stands in for the player.
    hit.onPartner = gPartnerKoTurns == 0 && gSubstitute == 0 && RandomUpTo(1) == 1;
    PlaySoundFile(".\\SE\\Goro.wav");
    const double targetX = hit.onPartner ? gPartnerX : p.x;
    double leftX = targetX - HAND_START_OFFSET, rightX = targetX + HAND_START_OFFSET;

    // The hands rise out of the shaking ground.
    int shake = HAND_SHAKE;
    if (!RunTimedLoop(HAND_RISE_FRAMES, [&](int j) {
            DrawShakenBattleBackground(shake, false);
            shake = -shake;
            DrawPlayerSprite(ACTION_POSE_STAND);
            DrawPartnerSprite(ACTION_POSE_STAND);
            DrawEnemiesInPose(slot, EFFECT_ATTACK, 0);
            const int risen = HAND_RISE_STEP * (j + 1);
            DrawImagePart(static_cast<int>(leftX) - HAND_HALF_WIDTH, BATTLE_GROUND_Y - risen, 0, 0, HAND_WIDTH, risen,
                          hand, 1, 1);
            DrawImagePart(static_cast<int>(rightX) - HAND_HALF_WIDTH, BATTLE_GROUND_Y - risen, 0, 0, HAND_WIDTH,
                          risen, hand, 1, 0);
        }))
        return;

    // They close in: the player's guard, or the partner's press.
    e.y = e.homeY;
    ResetGuardWindow(hit, GuardKey::Guard);
    ResetGuardWindow(hit, GuardKey::Graze);
    gEnemyMotion.frame = 0;
    const GuardKey key = hit.onPartner ? GuardKey::Graze : GuardKey::Guard;
    int frames = 0;
    uint32_t previous = 0;
    const bool open = RunFrameLoop(previous, [&](const FrameInput&) {
        if (frames >= HAND_CLOSE_FRAMES) return LoopStep::Exit;
        if (!PollGuardWindow(hit, key)) return LoopStep::Exit;
        ++frames;
        DrawBattleBackground();
        DrawPlayerSprite(hit.onPartner ? ACTION_POSE_STAND : GuardWindowPose(hit));
        DrawPartnerSprite(ACTION_POSE_STAND);
        DrawEnemiesInPose(slot, EFFECT_ATTACK, 0);
        leftX += HAND_STEP;
        rightX -= HAND_STEP;
        DrawPictureAt(hand, leftX, HAND_Y, true);
        DrawPictureAt(hand, rightX, HAND_Y);
        ++gEnemyMotion.frame;
        return LoopStep::Next;
    });
    // The counter stance answered: the action ends here, untouched.
    if (hit.guardResult < 0 || !open) return;

    PlaySoundFile(".\\SE\\Quake.wav");
    CloseGuardWindow(hit);
    if (hit.onPartner) {
        ApplyHitToPartner(hit, static_cast<float>(HAND_PARTNER_DAMAGE - gChargeCount - hit.guardState));
    } else {
        int damage = e.melee;
        if (!gSubstitute) {
            int sum = e.attackBonus + e.melee;
            if (PlayerHasStatus(STATUS_HALF_DAMAGE)) sum /= 2;
            damage = sum - p.defence - hit.guardState + 1;
        }
        ApplyHitToPlayer(hit, static_cast<int16_t>(damage), HIT_ORDINARY);
    }
    // The struck one shows its hurt pose from the first aftermath frame.
    hit.firstFrame = 0;

    AftermathLook look;
    look.overlay = true;
    look.damageShown = DamageShown::AtLeftEdge;
    const bool shown = RunAftermath(hit, HAND_AFTERMATH_FRAMES, look, [&](int) {
        DrawEnemiesInPose(slot, EFFECT_ATTACK, 0);
        DrawPictureAt(hand, leftX, HAND_Y, true);
        DrawPictureAt(hand, rightX, HAND_Y);
    });
    if (shown) PauseAfterHit(hit);
    ResetAfterAction(slot);
}

void EnemyMeleeApproachKind50(uint8_t slot) {
    ActionPictures pictures;
    const int hand = pictures.Load(HAND_PICTURE);
    DrawEnemiesInPose(slot, EFFECT_ATTACK, 0);
    const double c = gEnemyMotion.frame;
    const double x = gPlayerState.x;
    DrawPictureAt(hand, x - HAND_START_OFFSET + HAND_STEP * c, HAND_Y, true);
    DrawPictureAt(hand, x + HAND_START_OFFSET - HAND_STEP * c, HAND_Y);
}

// ---------------------------------------------------------------------------
// The dispatch
// ---------------------------------------------------------------------------
int RunSpecialEnemyAction() {
    const int slot = gActingEnemy;
    if (!ValidSlot(slot)) return GO_ON_WITH_THE_SHOT;
    const int kind = gEnemies[slot].kind;
    for (const SpecialActionRow& row : SPECIAL_ACTIONS) {
        if (row.kind != kind) continue;
        return row.action(static_cast<uint8_t>(slot)) < 0 ? row.whenDeclined : 0;
    }
    return GO_ON_WITH_THE_SHOT;
}

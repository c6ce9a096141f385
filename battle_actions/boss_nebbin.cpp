// Nebbin's spells and her eyes: the train that runs through the whole
// party, the summon of her two servants, the eye spell that leaves ten eyes
// floating over the battle, and the shot one of those eyes fires every turn.
// Her warp and gravestone attacks are in boss_nebbin_attacks.cpp.
//
// Every loop pumps the window and ends when it closes; the pictures an
// action loads are released on every way out of it.  The eyes' pictures
// belong to gFloatingEffects: an eye's picture goes when the eye has fired,
// and the battle's end releases those of the eyes still floating.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

#include "battle/battle_hud.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/enemy_volley_flight.h"
#include "battle/statuses.h"
#include "battle_actions/boss_attacks.h"
#include "battle_actions/boss_rolls.h"
#include "battle_actions/boss_toolkit.h"
#include "battle_actions/enemy_script_frames.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

// ---------------------------------------------------------------------------
// Shared
// ---------------------------------------------------------------------------
constexpr int NEBBIN_FIRST_FORM_KIND = 36;

// The acting slot, or null when gActingEnemy is outside the table.
EnemySlot* ActingSlot() { return gActingEnemy < ENEMY_SLOT_COUNT ? &gEnemies[gActingEnemy] : nullptr; }

// Her HP is above `share` of her maximum.
bool HpAbove(const EnemySlot& e, double share) { return e.hp > share * e.maxHp; }

void SetPosesIdle() {
    for (int i = 0; i < EnemySlotsInUse(); ++i) gEnemies[i].pose = 0;
}

// ---------------------------------------------------------------------------
// The train
// ---------------------------------------------------------------------------
constexpr double TRAIN_HP_SHARE = 0.3;
// The train may come before the summon (0) or after it (1), and nothing
// follows the train (2): a train cast first shuts the summon out, and she
// fights on without her two servants (the battle is won once nobody is
// left standing, the servants never called included).
constexpr uint8_t TRAIN_AFTER_SUMMON = 1;
constexpr uint8_t TRAIN_SPELL_MARK = 2;
constexpr const char* TRAIN_TITLE = "轢符「ミッドナイト・ライナー」";
constexpr int TRAIN_WAIT_FRAMES = 90;
constexpr int TRAIN_GATE_FRAMES = 20;
constexpr int TRAIN_RUN_FRAMES = 120;
constexpr int TRAIN_LAST_CAR_FRAMES = 30;
constexpr int TRAIN_STILL_FRAMES = 20;
// The gate stands, and the train comes out of it, this far right of her.
constexpr double TRAIN_GATE_RIGHT = 30;
constexpr double TRAIN_GATE_Y = 270;
// The train moves and grows this much a frame.
constexpr int TRAIN_STEP = 20;
constexpr int TRAIN_SHAKE = 4;
// A hit every this many frames, at the player's column.
constexpr int TRAIN_HIT_EVERY = 24;
constexpr int TRAIN_PLAYER_HIT = 8;
constexpr int TRAIN_PLAYER_HIT_HALVED = 4;
constexpr int TRAIN_PARTNER_HIT = 1;

// ---------------------------------------------------------------------------
// The summon
// ---------------------------------------------------------------------------
constexpr double SUMMON_HP_SHARE = 0.5;
constexpr uint8_t SUMMON_SPELL_MARK = 1;
constexpr const char* SUMMON_TITLE = "召符「夜更けの門下生」";
constexpr int SUMMON_WAIT_FRAMES = 30;
constexpr int KOSTI_KIND = 35;
constexpr int FRIBB_KIND = 34;
// Kosti comes with HP of her own, not the list's.
constexpr int16_t KOSTI_SUMMONED_HP = 100;
const std::vector<int16_t> KOSTI_B_SCHEDULE = {8, 16, 24, 32};
const std::vector<int16_t> FRIBB_B_SCHEDULE = {30};
constexpr int SUMMON_JUMP_FRAMES = 20;
// The hop: frame l moves the summoned one l - SUMMON_JUMP_RISE in y.
constexpr int SUMMON_JUMP_RISE = 10;
constexpr int SUMMON_HOLD_FRAMES = 10;

// ---------------------------------------------------------------------------
// The eyes
// ---------------------------------------------------------------------------
constexpr double EYE_HP_SHARE = 0.6;
constexpr double EYE_HP_SHARE_FIRST_FORM = 0.4;
// The spell is cast when a draw of 0..EYE_ROLL is at most EYE_CAST_UP_TO.
constexpr int EYE_ROLL = 9;
constexpr int EYE_CAST_UP_TO = 7;
constexpr const char* EYE_TITLE = "眼符「百の見張り番」";
constexpr const char* EYE_PICTURE = ".\\Graphic\\Nebbin-Laplus.png";
constexpr const char* EYE_SOUND = ".\\SE\\Bunshin.wav";
constexpr int EYE_COUNT = 10;
constexpr int16_t EYE_POWER = 3;
// Eyes spread over 200 px around a point 100 px left of her, and 150 px
// up from y 260.
constexpr double EYE_LEFT_OF_HER = 100;
constexpr int EYE_SPREAD_X = 200;
constexpr double EYE_BASE_Y = 260;
constexpr int EYE_SPREAD_Y = 150;
// One eye opens every EYE_GROW_FRAMES frames.
constexpr int EYE_GROW_FRAMES = 8;
constexpr int EYE_OPEN_FRAMES = 80;
constexpr int EYE_HOLD_FRAMES = 30;

// ---------------------------------------------------------------------------
// The eye's shot
// ---------------------------------------------------------------------------
constexpr const char* EYE_BULLET_PICTURE = ".\\Graphic\\Nebbin-LaplusBullet.png";
constexpr int EYE_BULLETS = 2;
constexpr double EYE_BULLET_SPEED = 12;
constexpr int EYE_AIM_FRAMES = 40;
// The second bullet leaves on this flight frame (the first frame is 1).
constexpr int16_t EYE_SECOND_BULLET_FRAME = 29;
const std::vector<int16_t> EYE_SHOT_SCHEDULE = {EYE_SECOND_BULLET_FRAME};

// ---------------------------------------------------------------------------
// The train
// ---------------------------------------------------------------------------
void ShakeEveryone(int s) {
    PlayerState& p = gPlayerState;
    p.y = p.homeY + s;
    gPartnerY = static_cast<float>(gPartnerHomeY + s);
    for (int i = 0; i < EnemySlotsInUse(); ++i) gEnemies[i].y = gEnemies[i].homeY + static_cast<float>(s);
}

void StillEveryone() { ShakeEveryone(0); }

// Car pictures of `width` x `height` laid rightwards from `left` over
// `length` px, the last one cut to what is left; tops at the ground line
// minus the height.
void DrawTrainCars(int car, int width, int height, double left, int length) {
    if (car <= 0 || width <= 0) return;
    const int top = BATTLE_GROUND_Y - height;
    for (int done = 0; done < length; done += width) {
        const int x = Trunc(left) + done;
        if (x >= SCREEN_WIDTH) break;
        const int piece = std::min(width, length - done);
        if (x + piece > 0) DrawImagePart(x, top, 0, 0, piece, height, car, 1);
    }
}

struct Train {
    int slot = 0;
    int pose1 = 0, pose2 = 0, gate = 0, car = 0;
    int carWidth = 0, carHeight = 0;
    double gateX = 0;
    int hitFrame = 0;            // the run's frames t with t mod 24 equal to it hit
    int perHit = 0;
    int playerDamage = 0, partnerDamage = 0;
    bool struck = false;

    // The shaken frame: background, the party (hurt after the first hit),
    // her as the second pose, the gate; `train` draws the cars.
    void DrawShaken(int s, const std::function<void()>& train) const {
        DrawShakenBattleBackground(s, true);
        DrawPlayerAndPartner(struck ? ACTION_POSE_HURT : ACTION_POSE_STAND);
        DrawEnemiesWithPicture(slot, pose2);
        DrawPictureAt(gate, gateX, TRAIN_GATE_Y);
        if (train) train();
        if (struck) {
            DrawDamageAtLeftEdge(static_cast<int16_t>(partnerDamage));
            DrawDamageOnPlayer(static_cast<int16_t>(playerDamage));
        }
    }

    // The shake: +4 on the first frame, then -4 and +4 in turn.
    static int Shake(int frame) { return frame % 2 == 0 ? TRAIN_SHAKE : -TRAIN_SHAKE; }

    bool Run() {
        return RunTimedLoop(TRAIN_RUN_FRAMES, [&](int t) {
            if (t % TRAIN_HIT_EVERY == hitFrame) {
                PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
                playerDamage += perHit;
                partnerDamage += TRAIN_PARTNER_HIT;
                struck = true;
            }
            const int s = Shake(t);
            ShakeEveryone(s);
            DrawShaken(s, [&] { DrawTrainCars(car, carWidth, carHeight, gateX - TRAIN_STEP * t, TRAIN_STEP * t); });
        });
    }

    // The last car leaves the gate: it started (total length mod width)
    // left of the gate and shows 20 px more of itself every frame.
    bool LastCar() {
        if (carWidth <= 0) return RunTimedLoop(TRAIN_LAST_CAR_FRAMES, [&](int j) {
            const int s = Shake(TRAIN_RUN_FRAMES + j);
            ShakeEveryone(s);
            DrawShaken(s, {});
        });
        const int outside = (TRAIN_STEP * TRAIN_RUN_FRAMES) % carWidth;
        return RunTimedLoop(TRAIN_LAST_CAR_FRAMES, [&](int j) {
            const int s = Shake(TRAIN_RUN_FRAMES + j);
            ShakeEveryone(s);
            DrawShaken(s, [&] {
                const double left = gateX - outside - TRAIN_STEP * j;
                const int shown = std::min(carWidth, outside + TRAIN_STEP * j);
                if (car > 0 && shown > 0)
                    DrawImagePart(Trunc(left), BATTLE_GROUND_Y - carHeight, 0, 0, shown, carHeight, car, 1);
            });
        });
    }

    // No guard, graze or badge: the pillar or the HP takes it all.
    void TakePlayerDamage() const {
        if (gPillarUp) {
            gPillarDurability -= playerDamage;
            if (gPillarDurability <= 0) gPillarUp = 0;
        } else {
            PlayerState& p = gPlayerState;
            p.hp = std::max(0, p.hp - playerDamage);
        }
    }
};

// ---------------------------------------------------------------------------
// The summon
// ---------------------------------------------------------------------------
// The first free slot down from `from`, else up from it to the last slot
// in use; -1 when every slot is taken.
int FreeSlotFrom(int from) {
    const int below = FindHiddenSlot(from);
    if (below >= 0) return below;
    for (int slot = from + 1; slot < EnemySlotsInUse(); ++slot)
        if (gEnemies[slot].alive == 0) return slot;
    return -1;
}

// Beside her: one step of the two half widths and the gap per slot between
// them (to the left for a lower slot), on the ground line lifted by
// altitude; home there.
void PlaceBeside(int slot, int nebbinSlot) {
    EnemySlot& e = gEnemies[slot];
    const EnemySlot& n = gEnemies[nebbinSlot];
    int w = 0, h = 0, nw = 0, nh = 0;
    GetEnemyImageSize(slot, &w, &h);
    GetEnemyImageSize(nebbinSlot, &nw, &nh);
    e.x = n.x + static_cast<float>((w / 2 + nw / 2 + SUMMON_GAP) * (slot - nebbinSlot));
    int lift = 0;
    if (e.altitude == ALTITUDE_HIGH_AIR) lift = HIGH_AIR_LIFT;
    if (e.altitude == ALTITUDE_LOW_AIR) lift = SUMMON_LOW_AIR_LIFT;
    e.y = static_cast<float>(BATTLE_GROUND_Y - h / 2 - lift);
    e.homeX = e.x;
    e.homeY = e.y;
}

void DrawSummonFrame() {
    DrawDimmedBattleBackground();
    DrawPlayerAndPartner(ACTION_POSE_STAND);
    DrawEnemies();
}

// The servant hops from her to its home, then the scene holds.
bool HopFromNebbin(int slot, int nebbinSlot) {
    EnemySlot& e = gEnemies[slot];
    const EnemySlot& n = gEnemies[nebbinSlot];
    e.x = n.x;
    e.y = n.y;
    const float step = (e.homeX - n.x) / SUMMON_JUMP_FRAMES;
    const bool open = RunTimedLoop(SUMMON_JUMP_FRAMES, [&](int l) {
        e.x += step;
        e.y += static_cast<float>(l - SUMMON_JUMP_RISE);
        DrawSummonFrame();
    });
    e.x = e.homeX;
    e.y = e.homeY;
    return open && RunTimedLoop(SUMMON_HOLD_FRAMES, [](int) { DrawSummonFrame(); });
}

// ---------------------------------------------------------------------------
// The eyes
// ---------------------------------------------------------------------------
// Its own picture for every eye; 0 (drawn as nothing) when the file is
// missing, told once.
int LoadEyePicture() {
    const int handle = LoadImageFile(EYE_PICTURE);
    if (handle > 0) return handle;
    static bool told = false;
    if (!told) std::fprintf(stderr, "warning: %s is missing; the eyes are not drawn\n", EYE_PICTURE);
    told = true;
    return 0;
}

// The eye looks at the player's home column at his height; straight up or
// down when it is in that column.
double EyeAngle(double x, double y) {
    const double dx = ENEMY_AIM_X - x, dy = gPlayerState.y - y;
    if (dx == 0) return dy == 0 ? 0.0 : std::copysign(std::numbers::pi / 2, dy);
    return std::atan(dy / dx);
}

void DrawEye(const FloatingEffect& eye, double scale) {
    if (eye.picture > 0) DrawImageRotated(eye.x, eye.y, scale, eye.angle, eye.picture, 1, 0);
}

// The eyes fully open while eye `growing` opens; c = the smallest whole
// number not below r / 8 - 1.
int OpenEyes(int r) { return std::max(0, static_cast<int>(std::ceil(r / static_cast<double>(EYE_GROW_FRAMES) - 1))); }

void DrawEyeSpellScene(int slot) {
    DrawPlayerAndPartner(ACTION_POSE_STAND);
    DrawEnemiesInPose(slot, EFFECT_B_SHOT, 0);
    DrawBattleOverlay();
}

// ---------------------------------------------------------------------------
// The eye's shot
// ---------------------------------------------------------------------------
// The eye that fires, tinted red.
void DrawRedEye(const FloatingEffect& eye) {
    SetDrawTint(255, 0, 0);
    DrawEye(eye, 1.0);
    SetDrawTint(255, 255, 255);
}

// The eye's flight as a B volley's, but for what an eye is not: nobody
// there to counter, so a graze (refused while asleep, not under the
// no-graze status) always pushes the player back.  Both bullets in the
// bullet picture, turned as the eye looks; the eye tinted red behind the
// actors, the slots in front of them.
VolleyFlightRules EyeFlightRules(const FloatingEffect& eye, int bullet) {
    VolleyFlightRules f;
    f.schedule = &EYE_SHOT_SCHEDULE;
    f.outBelowScreen = true;
    f.refusals.sleep = true;
    f.hitBoxPicture = bullet;
    f.drawBehindActors = [eye] { DrawRedEye(eye); };
    f.drawInFrontOfActors = [] { DrawEnemies(); };
    f.drawBullet = [bullet, angle = eye.angle](size_t i) {
        const EnemyVolley& v = gEnemyVolley;
        if (bullet > 0) DrawImageRotated(v.x[i], v.y[i], 1.0, angle, bullet, 1, 0);
    };
    return f;
}

// The first eye has fired: its picture goes with it, the others move up.
void RemoveFirstEye() {
    if (gFloatingEffects.empty()) return;
    const int picture = gFloatingEffects.front().picture;
    if (picture > 0) ReleaseHandle(picture);
    gFloatingEffects.erase(gFloatingEffects.begin());
}

}  // namespace

// ---------------------------------------------------------------------------
// The train
// ---------------------------------------------------------------------------
int NebbinTrainSpell() {
    EnemySlot* nebbin = ActingSlot();
    if (!nebbin || HpAbove(*nebbin, TRAIN_HP_SHARE) || gBossSpellUsed > TRAIN_AFTER_SUMMON)
        return BOSS_ACTION_DECLINED;
    const int slot = gActingEnemy;
    ActionPictures pictures;
    Train train;
    train.slot = slot;
    train.pose1 = pictures.Load(".\\Graphic\\Nebbin-Densha1.png");
    train.pose2 = pictures.Load(".\\Graphic\\Nebbin-Densha2.png");
    train.gate = pictures.Load(".\\Graphic\\Nebbin-DenshaGate.png");
    train.car = pictures.Load(".\\Graphic\\Nebbin-Densha.png");
    if (train.car > 0) GetImageSize(train.car, &train.carWidth, &train.carHeight);
    train.gateX = nebbin->x + TRAIN_GATE_RIGHT;

    const auto calling = [&](int) {
        DrawPlayerAndPartner(ACTION_POSE_STAND);
        DrawEnemiesWithPicture(slot, train.pose1);
    };
    bool open = RunSpellTitle({TRAIN_TITLE}, calling) && RunTimedLoop(TRAIN_WAIT_FRAMES, [&](int f) {
                    DrawDimmedBattleBackground();
                    calling(f);
                });
    if (open) open = RunTimedLoop(TRAIN_GATE_FRAMES, [&](int) {
        DrawDimmedBattleBackground();
        DrawPlayerAndPartner(ACTION_POSE_STAND);
        DrawEnemiesWithPicture(slot, train.pose2);
        DrawPictureAt(train.gate, train.gateX, TRAIN_GATE_Y);
    });

    // The train hits where it passes the player's column.
    const PlayerState& p = gPlayerState;
    train.hitFrame = Trunc((train.gateX - p.x) / TRAIN_STEP);
    train.perHit = PlayerHasStatus(STATUS_HALF_DAMAGE) ? TRAIN_PLAYER_HIT_HALVED : TRAIN_PLAYER_HIT;
    if (open) open = train.Run();
    if (open) {
        train.TakePlayerDamage();
        open = train.LastCar();
    }
    if (open) {
        StillEveryone();
        open = RunTimedLoop(TRAIN_STILL_FRAMES, [&](int) { train.DrawShaken(0, {}); });
    }
    if (open) {
        ActionHit partnerHit;
        ApplyHitToPartner(partnerHit, static_cast<float>(train.partnerDamage));
    }

    StillEveryone();
    SetPosesIdle();
    gBossSpellUsed = TRAIN_SPELL_MARK;
    return BOSS_ACTION_DONE;
}

// ---------------------------------------------------------------------------
// The summon
// ---------------------------------------------------------------------------
int NebbinSummonSpell() {
    EnemySlot* nebbin = ActingSlot();
    if (!nebbin || HpAbove(*nebbin, SUMMON_HP_SHARE) || gBossSpellUsed > 0) return BOSS_ACTION_DECLINED;
    const int slot = gActingEnemy;
    const auto calling = [&](int) {
        DrawPlayerAndPartner(ACTION_POSE_STAND);
        DrawEnemiesInPose(slot, EFFECT_B_SHOT, 0);
    };
    bool open = RunSpellTitle({SUMMON_TITLE}, calling) && RunTimedLoop(SUMMON_WAIT_FRAMES, [&](int f) {
                    DrawDimmedBattleBackground();
                    calling(f);
                });

    // Kosti first, then Fribb in the next free slot; each hops out of her
    // as soon as it stands in its slot.
    const int kosti = FreeSlotFrom(slot);
    if (open && kosti >= 0 && SummonIntoSlot(kosti, KOSTI_KIND, KOSTI_B_SCHEDULE)) {
        EnemySlot& e = gEnemies[kosti];
        e.maxHp = e.hp = KOSTI_SUMMONED_HP;
        PlaceBeside(kosti, slot);
        open = HopFromNebbin(kosti, slot);
    }
    const int fribb = open ? FreeSlotFrom(slot) : -1;
    if (fribb >= 0 && SummonIntoSlot(fribb, FRIBB_KIND, FRIBB_B_SCHEDULE)) {
        PlaceBeside(fribb, slot);
        HopFromNebbin(fribb, slot);
    }
    SetPosesIdle();
    gBossSpellUsed = SUMMON_SPELL_MARK;
    return BOSS_ACTION_DONE;
}

// ---------------------------------------------------------------------------
// The eyes
// ---------------------------------------------------------------------------
int NebbinEyeSpell() {
    EnemySlot* nebbin = ActingSlot();
    if (!nebbin) return BOSS_ACTION_DECLINED;
    const double share = nebbin->kind == NEBBIN_FIRST_FORM_KIND ? EYE_HP_SHARE_FIRST_FORM : EYE_HP_SHARE;
    if (HpAbove(*nebbin, share) || !gFloatingEffects.empty() ||
        ChooseByRoll(EYE_ROLL, {{"NebbinEyeSpell", DrawsBelow(EYE_CAST_UP_TO + 1)}}) == ROLL_NO_WAY)
        return BOSS_ACTION_DECLINED;
    const int slot = gActingEnemy;
    if (!RunSpellTitle({EYE_TITLE}, [&](int) { DrawEyeSpellScene(slot); })) return BOSS_ACTION_DONE;

    gFloatingEffects.clear();
    for (int i = 0; i < EYE_COUNT; ++i) {
        FloatingEffect eye;
        eye.x = static_cast<float>(nebbin->x - EYE_LEFT_OF_HER - (RandomUpTo(EYE_SPREAD_X) - EYE_SPREAD_X / 2));
        eye.y = static_cast<float>(EYE_BASE_Y - RandomUpTo(EYE_SPREAD_Y));
        eye.power = EYE_POWER;
        eye.picture = LoadEyePicture();
        eye.angle = EyeAngle(eye.x, eye.y);
        gFloatingEffects.push_back(eye);
    }

    // One eye opens every eight frames.
    PlaySoundFile(EYE_SOUND);
    const bool open = RunTimedLoop(EYE_OPEN_FRAMES, [&](int r) {
        DrawDimmedBattleBackground();
        DrawEyeSpellScene(slot);
        const int c = std::min(OpenEyes(r), static_cast<int>(gFloatingEffects.size()));
        for (int i = 0; i < c; ++i) DrawEye(gFloatingEffects[static_cast<size_t>(i)], 1.0);
        if (c < static_cast<int>(gFloatingEffects.size()))
            DrawEye(gFloatingEffects[static_cast<size_t>(c)],
                    static_cast<double>(r % EYE_GROW_FRAMES) / EYE_GROW_FRAMES);
        if (r % EYE_GROW_FRAMES == EYE_GROW_FRAMES - 1) PlaySoundFile(EYE_SOUND);
    });
    if (open) RunTimedLoop(EYE_HOLD_FRAMES, [&](int) {
        DrawDimmedBattleBackground();
        DrawEyeSpellScene(slot);
        for (const FloatingEffect& eye : gFloatingEffects) DrawEye(eye, 1.0);
    });
    SetPosesIdle();
    return BOSS_ACTION_DONE;
}

// ---------------------------------------------------------------------------
// The eye's shot
// ---------------------------------------------------------------------------
int NebbinGrazeBulletAttack() {
    if (gFloatingEffects.empty()) return BOSS_ACTION_DECLINED;
    const int slot = gActingEnemy;
    ActionPictures pictures;
    const FloatingEffect eye = gFloatingEffects.front();
    const int bullet = pictures.Load(EYE_BULLET_PICTURE);
    const PlayerState& p = gPlayerState;
    const int power = PlayerHasStatus(STATUS_HALF_DAMAGE) ? eye.power / 2 : eye.power;
    VolleyFlight shot(EyeFlightRules(eye, bullet), nullptr, slot, std::max(0, power - p.defence));

    // Both bullets wait at the eye, aimed at the player's home column.
    StartVolley(EYE_BULLETS);
    EnemyVolley& v = gEnemyVolley;
    double vx = 0, vy = 0;
    AimedFrom(eye.x, eye.y, EYE_BULLET_SPEED, vx, vy);
    for (size_t i = 0; i < v.x.size(); ++i) {
        v.x[i] = eye.x;
        v.y[i] = eye.y;
        v.vx[i] = vx;
        v.vy[i] = vy;
    }
    shot.evaded = RollPurpleFieldEvade();

    bool open = RunTimedLoop(EYE_AIM_FRAMES, [&](int) {
        DrawBattleBackground();
        DrawRedEye(eye);
        DrawPlayerAndPartner(ACTION_POSE_STAND);
        DrawEnemies();
        DrawBattleOverlay();
    });
    if (open) open = shot.Fly(ReadPadState(PAD_KEYBOARD_AND_PAD1)) && PumpWindowMessages() == 0;

    // Unguardable: only the purple field's miss and the pillar or the
    // substitute stand between the volley and the HP.
    if (EnemySlot* e = ActingSlot()) e->y = e->homeY;
    if (open) {
        const float dealt = DamageThroughPlayerRule(shot.damage, shot.evaded, HIT_UNGUARDABLE, 0,
                                                    static_cast<int16_t>(shot.grazeCounter));
        FlightClosing closing;
        closing.evadeSpoilsNice = true;
        RunFlightClosing(shot, dealt, closing);
    }

    ResetAfterAction(slot);
    gEnemyVolley = EnemyVolley();
    if (gPillarDurability < 1) gPillarUp = 0;
    RemoveFirstEye();
    return BOSS_ACTION_DONE;
}

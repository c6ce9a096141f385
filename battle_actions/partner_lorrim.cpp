// Lorrim, the doll that explodes.  Her basic attack runs her along the
// ground into the enemies (A makes her jump) until she meets one and blows
// up; her laser sweeps a line whose height the player fixes with A; her
// substitute takes the player's hits for the rest of the turn; and her
// spell is a theatre of falling dolls, mashed on A, that ends in one great
// explosion over every enemy.
#include "battle_actions/partner_skills.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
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
#include "battle_actions/partner_toolkit.h"
#include "battle_actions/struck_star.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// ---- shared ----------------------------------------------------------------
constexpr int EXPLOSION_PICTURE_COUNT = 9;
// The explosion grows through its pictures in nine frames, then holds the
// last one while it fades.
constexpr int EXPLOSION_LAST_PICTURE = EXPLOSION_PICTURE_COUNT - 1;
constexpr int EXPLOSION_FRAMES = 40;
// She is thrown up this fast by her own blast.
constexpr float BLAST_RISE = -12;
// Her doll picture, while she flies.
constexpr int16_t DOLL_POSE = 1;
constexpr int16_t PARTNER_STANDING = 0;
// The partner action lists: her run and her firing picture.
constexpr int RUN_ANIMATION = 0;
constexpr int FIRING_ANIMATION = 1;
// An enemy caught in a blast.
constexpr int16_t ENEMY_POSE_BLASTED = 10;
constexpr uint8_t RATING_NONE = 0, RATING_NICE = 1;

uint32_t ButtonA() { return static_cast<uint32_t>(gConfig.buttonA); }

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

const PartnerRecord& Lorrim() { return gPartners[PARTNER_LORRIM]; }

int AttackUpBadges() { return gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP]; }

bool Living(int slot) { return gEnemies[slot].alive != 0; }

void DrawCentred(int picture, double x, double y, double scale = 1.0, double angle = 0.0, int mirror = 0) {
    if (picture > 0) DrawImageRotated(x, y, scale, angle, picture, 1, mirror);
}

void SetAllPosesIdle() {
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) gEnemies[slot].pose = ENEMY_POSE_IDLE;
}

void Release(int picture) {
    if (picture > 0) ReleaseHandle(picture);
}

// "Bakuhatsu1.png" .. "Bakuhatsu9.png", the blast of the run and the spell.
class ExplosionPictures {
public:
    ExplosionPictures() {
        for (int n = 0; n < EXPLOSION_PICTURE_COUNT; ++n) {
            const std::string path = ".\\Graphic\\Bakuhatsu" + std::to_string(n + 1) + ".png";
            handles_[static_cast<size_t>(n)] = LoadImageFile(path.c_str());
        }
    }
    ~ExplosionPictures() { Release(); }
    ExplosionPictures(const ExplosionPictures&) = delete;
    ExplosionPictures& operator=(const ExplosionPictures&) = delete;

    void Release() {
        for (int& h : handles_) {
            ::Release(h);
            h = 0;
        }
    }
    // The picture of blast frame i.
    int ForFrame(int i) const { return handles_[static_cast<size_t>(std::clamp(i, 0, EXPLOSION_LAST_PICTURE))]; }

private:
    std::array<int, EXPLOSION_PICTURE_COUNT> handles_{};
};

// ---- the kamikaze ----------------------------------------------------------
constexpr const char* KAMIKAZE_PROMPT = "Aでジャンプさせつつ目当ての敵にろりむをぶつけろ！";
constexpr float RUN_SPEED = 4;
// She starts a little below the ground she runs on and drops onto it.
constexpr double RUN_START_BELOW_PLAYER = 15;
constexpr double RUN_FLOOR_BELOW_PLAYER = 13;
constexpr float JUMP_SPEED = -15;
constexpr float RUN_GRAVITY = 1;
// She meets an enemy within this much of its picture's half size.
constexpr int MEET_MARGIN_X = 10, MEET_MARGIN_Y = 20;
// Past this x she has met nobody.
constexpr float RUN_RIGHT_EDGE = 640;
// The run crosses the screen in about 130 frames; it never runs past this.
constexpr int RUN_FRAME_CAP = 2000;
constexpr int RUN_FRAMES_PER_PICTURE = 8;
// Kind 23 grows with its C-shot power (its growth rate), and so does its body.
constexpr int GROWING_KIND = 23;
constexpr double GROWTH_PER_POWER = 0.6;
// The blast fades from its ninth frame on.
constexpr int KAMIKAZE_FADE_FROM = 9;
constexpr int KAMIKAZE_FADE_START = 250, KAMIKAZE_FADE_STEP = 8;

// The first living enemy whose body she touches, or -1.
int FirstEnemyMet() {
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        if (!Living(slot)) continue;
        const EnemySlot& e = gEnemies[slot];
        int w = 0, h = 0;
        GetEnemyImageSize(slot, &w, &h);
        if (e.kind == GROWING_KIND) {
            const double growth = 1 + GROWTH_PER_POWER * e.cShotPower;
            w = Trunc(w * growth);
            h = Trunc(h * growth);
        }
        if (std::fabs(gPartnerX - e.x) < w / 2 + MEET_MARGIN_X && std::fabs(gPartnerY - e.y) < h / 2 + MEET_MARGIN_Y)
            return slot;
    }
    return -1;
}

// ---- the laser -------------------------------------------------------------
constexpr const char* LASER_PROMPT = "発射位置をAで決めろ！";
constexpr const char* LASER_SOUND = ".\\SE\\Raser.wav";
// The muzzle flash, keyed on its own pink.
constexpr const char* MUZZLE_PICTURES[] = {".\\Graphic\\Lorrim-Raser1.png", ".\\Graphic\\Lorrim-Raser2.png"};
constexpr int MUZZLE_KEY_R = 237, MUZZLE_KEY_G = 157, MUZZLE_KEY_B = 189;
// The beam's stages, thinnest first.
constexpr int BEAM_STAGE_COUNT = 5;
constexpr const char* BEAM_PICTURES[BEAM_STAGE_COUNT] = {
    ".\\Graphic\\Lorrim-Laser5.png", ".\\Graphic\\Lorrim-Laser4.png", ".\\Graphic\\Lorrim-Laser3.png",
    ".\\Graphic\\Lorrim-Laser2.png", ".\\Graphic\\Lorrim-Laser1.png"};
// The short piece of a stage that joins the fading trail to the beam.
constexpr int BEAM_PIECE_W = 80, BEAM_PIECE_H = 30;
constexpr double LASER_SPIRIT = 1;
// The aim: she floats between the ground and AIM_TOP_ABOVE_HOME above her
// home at AIM_SPEED a frame, from the ground up.
constexpr double AIM_GROUND_BELOW_PLAYER = 13;
constexpr double AIM_TOP_ABOVE_HOME = 150;
constexpr float AIM_SPEED = -3;
constexpr double BEAM_BELOW_PARTNER = 5;
// An enemy is on the beam within this much of its picture's half height.
constexpr int BEAM_MARGIN = 15;
constexpr int BEAM_FRAMES = 40;
constexpr int BEAM_TAIL_FRAMES = 30;
// The passes: every BEAM_FRAMES / (rank + 2) frames, from frame 4.
constexpr int FIRST_PASS_FRAME = 4;
constexpr int HIGHEST_RANK = 2;
constexpr int FRAMES_PER_STAGE = 4;
// The beam widens through stages 0..2, then flickers between 3 and 4.
constexpr int LAST_WIDENING_STAGE = 2;
constexpr int FLICKER_EVEN_STAGE = 3, FLICKER_ODD_STAGE = 4;
constexpr double TRAIL_DX = 100, PIECE_DX = 220, BEAM_FIRST_DX = 260, BEAM_STEP_DX = 80, MUZZLE_DX = 20;
constexpr int BEAM_SEGMENTS = 6;
constexpr int TRAIL_OPACITY = 200, BEAM_OPACITY = 141;

int BeamStage(int i) {
    const int step = i / FRAMES_PER_STAGE;
    if (step <= LAST_WIDENING_STAGE) return step;
    return step % 2 == 0 ? FLICKER_EVEN_STAGE : FLICKER_ODD_STAGE;
}

struct LaserPictures {
    int muzzle[2] = {};
    int stage[BEAM_STAGE_COUNT] = {};
    int piece[BEAM_STAGE_COUNT] = {};

    void Load() {
        SetColorKey(MUZZLE_KEY_R, MUZZLE_KEY_G, MUZZLE_KEY_B);
        for (int i = 0; i < 2; ++i) muzzle[i] = LoadImageFile(MUZZLE_PICTURES[i]);
        SetColorKey(KEY_R, KEY_G, KEY_B);
        for (int s = 0; s < BEAM_STAGE_COUNT; ++s) {
            stage[s] = LoadImageFile(BEAM_PICTURES[s]);
            piece[s] = stage[s] > 0 ? CreateSubImage(0, 0, BEAM_PIECE_W, BEAM_PIECE_H, stage[s]) : 0;
        }
    }
    void Release() {
        for (int& h : muzzle) ::Release(std::exchange(h, 0));
        for (int& h : piece) ::Release(std::exchange(h, 0));
        for (int& h : stage) ::Release(std::exchange(h, 0));
    }
};

// The star a pass that does no damage throws off an enemy: it hangs where
// it sprang until its speed has turned round, then drifts down and left.
struct LaserStar {
    float ox = 0, oy = 0;
    float vx = 5, vy = -7;
    static constexpr float AX = -0.5f, AY = 0.7f;

    void Step() {
        if (vx < 0) {
            ox += vx;
            oy += vy;
        }
        if (vx < 0) vx = 0;
        if (vy > 0) vy = 0;
        vx += AX;
        vy += AY;
    }
    void Draw(const EnemySlot& e) const {
        DrawNoDamageStar(static_cast<float>(Trunc(e.x + ox + 20)), static_cast<float>(Trunc(e.y + oy - 20)), 0);
    }
};

// What the beam has done to one enemy slot.
struct LaserMark {
    int16_t total = 0;
    bool hit = false;
    bool starThrown = false;
    LaserStar star;
};

// ---- the substitute --------------------------------------------------------
constexpr double SUBSTITUTE_SPIRIT = 1;

// ---- the explosion theatre -------------------------------------------------
constexpr const char* THEATRE_PROMPT = "Aを連打しろ！";
constexpr const char* DOLL_PICTURE = ".\\Graphic\\LorrimE-Damage.png";
constexpr const char* FALL_SOUND = ".\\SE\\Fall.wav";
constexpr double THEATRE_SPIRIT = 4;
constexpr int MASH_FRAMES = 180;
constexpr float THEATRE_WALK_SPEED = 1.6f;
constexpr int METER_PER_PRESS = 4;
constexpr int METER_FULL = 112;
constexpr int METER_PER_LEVEL = 28;
// A doll drops in above the screen somewhere over the enemies' side.
constexpr int DOLL_X_SPREAD = 400, DOLL_X_LEFT = 200, DOLL_START_Y = -20;
constexpr int DOLL_FALL = 4;
constexpr double DOLL_TURN = std::numbers::pi / 30;
constexpr int THEATRE_BASE_DAMAGE = 5;
constexpr int BIG_BLAST_X = 400, BIG_BLAST_Y = 180;
constexpr double BIG_BLAST_SCALE = 3;
constexpr int THEATRE_FADE_FROM = 9;
constexpr int THEATRE_FADE_START = 255, THEATRE_FADE_STEP = 8;
// She falls back down from the blast at this speed.
constexpr float THEATRE_FALL_BACK = 12;
constexpr int METER_X = 30, METER_TOP = 80, METER_BOTTOM = 100;

struct FallingDolls {
    std::vector<int> x, y;
    std::vector<double> angle;

    void Add(int atX) {
        x.push_back(atX);
        y.push_back(DOLL_START_Y);
        angle.push_back(0);
    }
    // One frame of the fall: a doll that reaches the ground lies there.
    void FallAndDraw(int picture) {
        const int ground = Trunc(gPartnerHomeY);
        for (size_t i = 0; i < x.size(); ++i) {
            y[i] += DOLL_FALL;
            angle[i] += DOLL_TURN;
            if (y[i] > ground) {
                y[i] = ground;
                angle[i] = 0;
            }
            DrawCentred(picture, x[i], y[i], 1.0, angle[i], 1);
        }
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// The kamikaze
// ---------------------------------------------------------------------------
int16_t LorrimKamikazeAttack(int8_t* struckSlot) {
    const PlayerState& p = gPlayerState;
    ExplosionPictures explosion;
    if (ChoosePartnerTarget(TARGET_ALL, KAMIKAZE_PROMPT) == NO_TARGET) return PARTNER_ATTACK_CANCELLED;

    // The run, until she meets an enemy or leaves the screen.
    gPartnerX = gPartnerHomeX;
    gPartnerY = static_cast<float>(p.y + RUN_START_BELOW_PLAYER);
    gPartnerVx = RUN_SPEED;
    gPartnerVy = 0;
    const float floor = static_cast<float>(p.y + RUN_FLOOR_BELOW_PLAYER);
    int target = -1;
    int n = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& input) {
        gPartnerX += gPartnerVx;
        gPartnerY += gPartnerVy;
        if (gPartnerY > floor) {
            gPartnerY = floor;
            gPartnerVy = 0;
        } else if (gPartnerY < floor) {
            gPartnerVy += RUN_GRAVITY;
        }
        if ((input.pressed & ButtonA()) && gPartnerY >= floor) {
            gPartnerVy = JUMP_SPEED;
            Play(gSoundBank.jumpSound);
        }
        target = FirstEnemyMet();
        if (target >= 0 || gPartnerX > RUN_RIGHT_EDGE || n >= RUN_FRAME_CAP) return LoopStep::Exit;
        DrawBattleBackground();
        DrawEnemies();
        DrawPlayerSprite(p.battlePose);
        DrawPartnerActionFrame(RUN_ANIMATION, n / RUN_FRAMES_PER_PICTURE);
        DrawBattleOverlay();
        DrawActionPrompt(KAMIKAZE_PROMPT, false);
        ++n;
        return LoopStep::Next;
    });

    // The damage she will deal; without a target she only blows up.
    int16_t d = 0;
    if (target >= 0) {
        const PartnerRecord& me = Lorrim();
        d = static_cast<int16_t>(Trunc(me.rank * 1.5 + me.attack + AttackUpBadges() - gEnemies[target].defence));
        if (d > 0) {
            Play(gSoundBank.hitSound);
            Play(gSoundBank.niceSound);
            Play(gSoundBank.niceHitSound);
        } else {
            Play(gSoundBank.noDamageSound);
        }
    }

    // The blast, where she stands; it throws her up out of the picture.
    const int spotX = Trunc(gPartnerX), spotY = Trunc(gPartnerY);
    gPartnerVy = BLAST_RISE;
    AddCardGauge();
    Play(gSoundBank.bombSound);
    StruckStar star;
    RunTimedLoop(EXPLOSION_FRAMES, [&](int i) {
        gPartnerY += gPartnerVy;
        DrawBattleBackground();
        DrawPlayerSprite(p.battlePose);
        DrawEnemies();
        DrawPartnerSprite(DOLL_POSE);
        DrawBattleOverlay();
        if (i >= KAMIKAZE_FADE_FROM)
            SetBlendMode(BLEND_ALPHA, KAMIKAZE_FADE_START - KAMIKAZE_FADE_STEP * (i - EXPLOSION_LAST_PICTURE));
        DrawCentred(explosion.ForFrame(i), spotX, spotY + i / 2);
        SetBlendMode(BLEND_OPAQUE, 255);
        if (target < 0) return;
        if (d > 0) {
            gEnemies[target].pose = ENEMY_POSE_BLASTED;
            ShowEnemyHit(target, d, RATING_NICE);
        } else {
            star.Step();
            star.Draw(gEnemies[target]);
        }
    });

    if (target >= 0) gEnemies[target].pose = ENEMY_POSE_IDLE;
    explosion.Release();
    if (target >= 0 && d > 0) DamageEnemy(target, d);
    gPartnerVx = 0;
    gPartnerX = gPartnerHomeX;
    // Without a target the slot byte reads 255.
    if (struckSlot) *struckSlot = static_cast<int8_t>(target >= 0 ? target : -1);
    return d > 0 ? d : 0;
}

// ---------------------------------------------------------------------------
// The laser
// ---------------------------------------------------------------------------
void LorrimLaserSkill() {
    const PlayerState& p = gPlayerState;
    LaserPictures pictures;
    pictures.Load();
    gBattlePhase = BATTLE_PHASE_ACTING;
    if (ChoosePartnerTarget(TARGET_ALL, LASER_PROMPT) == NO_TARGET) {
        pictures.Release();
        return;
    }

    // The aim: up and down between the ground and the top until A.
    gPartnerX = gPartnerHomeX;
    gPartnerY = static_cast<float>(p.y + AIM_GROUND_BELOW_PLAYER);
    const float ground = gPartnerY;
    const float top = static_cast<float>(gPartnerHomeY - AIM_TOP_ABOVE_HOME);
    float speed = AIM_SPEED;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& input) {
        gPartnerY += speed;
        if (gPartnerY > ground) {
            gPartnerY = ground;
            speed = -speed;
        }
        if (gPartnerY < top) speed = -speed;
        if (input.pressed & ButtonA()) return LoopStep::Exit;
        DrawBattleBackground();
        DrawEnemies();
        DrawPlayerSprite(p.battlePose);
        DrawPartnerSprite(PARTNER_STANDING);
        DrawBattleOverlay();
        DrawActionPrompt(LASER_PROMPT, false);
        return LoopStep::Next;
    });

    // The shot.
    PlaySoundFile(LASER_SOUND);
    PayPartnerSkill(LASER_SPIRIT, 0);
    AddCardGauge();
    const float beamY = static_cast<float>(gPartnerY + BEAM_BELOW_PARTNER);
    const int rank = std::clamp(Lorrim().rank, 0, HIGHEST_RANK);
    const int passEvery = BEAM_FRAMES / (rank + 2);
    LaserMark marks[ENEMY_SLOT_COUNT];

    const auto pass = [&](bool first) {
        for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
            if (!Living(slot)) continue;
            EnemySlot& e = gEnemies[slot];
            int w = 0, h = 0;
            GetEnemyImageSize(slot, &w, &h);
            if (!(std::fabs(e.y - beamY) < h / 2 + BEAM_MARGIN)) continue;
            LaserMark& m = marks[slot];
            const int strength = std::max(0, Trunc(AttackUpBadges() + Lorrim().skillFactor - e.defence));
            if (first) {
                m.total = static_cast<int16_t>(m.total + strength);
            } else if (m.total > 0) {
                m.total = static_cast<int16_t>(m.total + 1);
            }
            if (strength >= 1) {
                Play(gSoundBank.hitSound);
                e.pose = ENEMY_POSE_REELING;
                m.hit = true;
            } else {
                Play(gSoundBank.noDamageSound);
                m.star = LaserStar();
                m.starThrown = true;
            }
        }
    };
    const auto drawScene = [&] {
        DrawBattleBackground();
        DrawPlayerSprite(p.battlePose);
        DrawEnemies();
        DrawPartnerActionFrame(FIRING_ANIMATION, 0);
        DrawBattleOverlay();
    };

    int lastStage = 0;
    RunTimedLoop(BEAM_FRAMES, [&](int i) {
        if (i % passEvery == FIRST_PASS_FRAME) pass(i == FIRST_PASS_FRAME);
        drawScene();
        const int stage = BeamStage(i);
        const double x = gPartnerX;
        SetBlendMode(BLEND_ALPHA, TRAIL_OPACITY);
        DrawCentred(pictures.stage[lastStage], x + TRAIL_DX, beamY);
        SetBlendMode(BLEND_ALPHA, BEAM_OPACITY);
        DrawCentred(pictures.piece[lastStage], x + PIECE_DX, beamY);
        for (int k = 0; k < BEAM_SEGMENTS; ++k) DrawCentred(pictures.stage[stage], x + BEAM_FIRST_DX + BEAM_STEP_DX * k, beamY);
        SetBlendMode(BLEND_OPAQUE, 255);
        DrawCentred(pictures.muzzle[(i / FRAMES_PER_STAGE) % 2], x + MUZZLE_DX, beamY);
        lastStage = stage;
        for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
            LaserMark& m = marks[slot];
            if (m.total > 0) {
                gEnemies[slot].pose = m.hit ? ENEMY_POSE_STRUCK : ENEMY_POSE_REELING;
                ShowEnemyHit(slot, m.total, RATING_NONE);
            }
            if (m.starThrown) {
                m.star.Step();
                m.star.Draw(gEnemies[slot]);
            }
        }
    });
    RunTimedLoop(BEAM_TAIL_FRAMES, [&](int) {
        drawScene();
        for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
            if (marks[slot].total <= 0) continue;
            gEnemies[slot].pose = ENEMY_POSE_REELING;
            ShowEnemyHit(slot, marks[slot].total, RATING_NONE);
        }
    });

    SetAllPosesIdle();
    int16_t totals[ENEMY_SLOT_COUNT] = {};
    for (int slot = 0; slot < ENEMY_SLOT_COUNT; ++slot) totals[slot] = marks[slot].total;
    DamageEnemiesByTotals(totals);
    FinishPlayerAttack();
    gPartnerY = gPartnerHomeY;
    pictures.Release();
    HandOverPartnerTurn();
}

// ---------------------------------------------------------------------------
// The substitute
// ---------------------------------------------------------------------------
void LorrimSubstituteSkill() {
    // She cannot stand in two turns running.
    if (gSubstituteLastTurn) {
        Play(gSoundBank.refusalSound);
        gBattlePhase = BATTLE_PHASE_PARTNER;
        return;
    }
    gBattlePhase = BATTLE_PHASE_ACTING;
    if (ChoosePartnerTarget(TARGET_PLAYER, nullptr) == NO_TARGET) return;
    // The enemies of this turn strike her; she stays in front of the player,
    // so the two keep their places.
    gSubstitute = 1;
    PayPartnerSkill(SUBSTITUTE_SPIRIT, 0);
    HandOverAfterPartner();
}

// ---------------------------------------------------------------------------
// The explosion theatre
// ---------------------------------------------------------------------------
void LorrimExplosionTheatreSpell() {
    const PlayerState& p = gPlayerState;
    gBattlePhase = BATTLE_PHASE_ACTING;
    const int doll = LoadImageFile(DOLL_PICTURE);
    ExplosionPictures explosion;
    if (ChoosePartnerTarget(TARGET_ALL, THEATRE_PROMPT) == NO_TARGET) {
        Release(doll);
        return;
    }

    // The mashing: every press drops a doll and fills the meter.
    gPartnerX = gPartnerHomeX;
    gPartnerY = static_cast<float>(p.y + RUN_START_BELOW_PLAYER);
    gPartnerVx = THEATRE_WALK_SPEED;
    gPartnerVy = 0;
    int meter = 0;
    FallingDolls dolls;
    int frame = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& input) {
        DrawBattleBackground();
        DrawEnemies();
        DrawPlayerSprite(p.battlePose);
        dolls.FallAndDraw(doll);
        gPartnerX += gPartnerVx;
        DrawPartnerActionFrame(RUN_ANIMATION, 0);
        DrawBattleOverlay();
        DrawActionPrompt(THEATRE_PROMPT, false);
        if (input.pressed & ButtonA()) {
            meter += METER_PER_PRESS;
            dolls.Add(RandomUpTo(DOLL_X_SPREAD) + DOLL_X_LEFT);
            PlaySoundFile(FALL_SOUND);
        }
        meter = std::min(meter, METER_FULL);
        DrawPowerMeterFrame();
        const Color bar = meter == METER_FULL ? MakeColor(255, 180, 0) : MakeColor(0, 255, 100);
        DrawRectShape(METER_X, METER_TOP, meter + METER_X, METER_BOTTOM, bar, 1);
        return ++frame >= MASH_FRAMES ? LoopStep::Last : LoopStep::Next;
    });

    // The payment and the damage, by the level the meter reached.
    const int level = meter / METER_PER_LEVEL;
    PayPartnerSkill(THEATRE_SPIRIT, 0);
    AddCardGauge();
    int16_t damage[ENEMY_SLOT_COUNT] = {};
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot)
        if (Living(slot))
            damage[slot] =
                static_cast<int16_t>(AttackUpBadges() + level - gEnemies[slot].defence + THEATRE_BASE_DAMAGE);
    Play(gSoundBank.bombSound);
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        gEnemies[slot].pose = ENEMY_POSE_BLASTED;
        Play(gSoundBank.hitSound);
    }
    if (level > 0) {
        Play(gSoundBank.niceHitSound);
        Play(gSoundBank.niceSound);
    }

    // The great explosion over the enemies' side; it throws her up.
    gPartnerVy = BLAST_RISE;
    RunTimedLoop(EXPLOSION_FRAMES, [&](int i) {
        gPartnerY += gPartnerVy;
        DrawBattleBackground();
        DrawPlayerSprite(p.battlePose);
        DrawEnemies();
        DrawPartnerSprite(DOLL_POSE);
        if (i >= THEATRE_FADE_FROM)
            SetBlendMode(BLEND_ALPHA, THEATRE_FADE_START - THEATRE_FADE_STEP * (i - EXPLOSION_LAST_PICTURE));
        DrawCentred(explosion.ForFrame(i), BIG_BLAST_X, BIG_BLAST_Y + i / 2, BIG_BLAST_SCALE);
        DrawBattleOverlay();
        SetBlendMode(BLEND_OPAQUE, 255);
        for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
            if (damage[slot] <= 0) continue;
            gEnemies[slot].pose = ENEMY_POSE_BLASTED;
            ShowEnemyHit(slot, damage[slot], static_cast<uint8_t>(level));
        }
    });

    SetAllPosesIdle();
    DamageEnemiesByTotals(damage);
    gPartnerX = gPartnerHomeX;
    gPartnerVx = 0;
    gPartnerVy = THEATRE_FALL_BACK;
    FinishPartnerAttack();
    Release(doll);
    explosion.Release();
    HandOverPartnerTurn();
}

// Kosti's specials: the charge-up when she is nearly beaten, the afterimage
// spell that makes her hard to hit, and the long spell in which a huge
// picture turns about her and strikes whenever it passes a right angle.
// Each acts for the slot in gActingEnemy and declines, touching nothing,
// when its own condition does not hold.  Every loop has a frame count and
// ends when the window closes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_view.h"
#include "battle/card_gauge.h"
#include "battle/statuses.h"
#include "battle_actions/boss_attacks.h"
#include "battle_actions/boss_rolls.h"
#include "battle_actions/boss_toolkit.h"
#include "battle_actions/enemy_script_frames.h"
#include "battle_actions/special_enemy_actions.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

// ---------------------------------------------------------------------------
// The charge-up
// ---------------------------------------------------------------------------
// She charges at this share of her maximum HP or below, once: the bonus
// and the raised defence it leaves keep her from charging again.
constexpr double CHARGE_HP_SHARE = 0.2;
constexpr int16_t CHARGE_ATTACK_BONUS = 2;
constexpr int16_t CHARGE_DEFENCE_STEP = 1;

// ---------------------------------------------------------------------------
// The two spells
// ---------------------------------------------------------------------------
// Both draw 0..9 and cast only up to their limit.
constexpr int SPELL_ROLL = 9;

constexpr double ILLUSION_HP_SHARE = 0.3;
constexpr int ILLUSION_CAST_UP_TO = 6;
constexpr int8_t ILLUSION_TURNS = 3;
constexpr int ILLUSION_FRAMES = 60;
// The afterimages spread 4 px a frame before frame 15 and close in after
// frame 44.
constexpr int ILLUSION_SPREAD_BEFORE = 15;
constexpr int ILLUSION_CLOSE_AFTER = 44;
constexpr float ILLUSION_STEP = 4;
constexpr const char* ILLUSION_TITLE = "幻術「かげろう双影 -Twin Mirage-」";
constexpr const char* ILLUSION_SOUND = ".\\SE\\Bunshin.wav";

constexpr double WHEEL_HP_SHARE = 0.5;
constexpr int WHEEL_CAST_UP_TO = 5;
// In the purple field the whole spell misses when RandomUpTo(3) is below 2.
constexpr int MISS_ROLL = 3;
constexpr int MISS_BELOW = 2;
constexpr const char* WHEEL_TITLE = "巨像「めぐる石仏の影」";
constexpr const char* WHEEL_PICTURE = ".\\Graphic\\Budist.png";
constexpr const char* WHEEL_SOUND = ".\\SE\\Budist.mp3";
constexpr int WHEEL_FRAMES = 360;
// The picture starts at 6 degrees and turns 0.75 degrees a frame, ever
// faster.
constexpr double WHEEL_START_ANGLE = std::numbers::pi / 30;
constexpr double WHEEL_START_STEP = std::numbers::pi / 240;
constexpr double WHEEL_STEP_GROWTH = std::numbers::pi / 16000;
// It fades in by 8 a frame, and out from 248 by 8 a frame.
constexpr int WHEEL_FADE_IN_STEP = 8;
constexpr int WHEEL_FADE_OUT_FROM = 248;
constexpr int WHEEL_FADE_OUT_STEP = 8;
constexpr int WHEEL_CLOSING_FRAMES = 60;
// A tick strikes when the picture, in whole degrees, is within 2 degrees
// of a right angle; each costs 4 less the player's defence.
constexpr int RIGHT_ANGLE = 90;
constexpr int TICK_REACH = 2;
constexpr int TICK_STRENGTH = 4;
// A tick shows the struck actor hurt for 8 frames, the first flashing.
constexpr int HURT_FRAMES = 8;
// The graze leans the player back 2 px a frame, at most 20 px; a new one
// may start 9 frames after the last one ended.
constexpr double GRAZE_STEP = 2;
constexpr int GRAZE_REACH = 20;
constexpr int GRAZE_REST_FRAMES = 9;
constexpr const char* GRAZE_SOUND = ".\\SE\\Graze.wav";

bool ValidSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

// The spells' scene: the player and the partner standing, Kosti in her
// first casting frame, the others as they are.
void DrawCastingScene(int slot) {
    DrawPlayerAndPartner(ACTION_POSE_STAND);
    DrawEnemiesInPose(slot, EFFECT_B_SHOT, 0);
}

// Kosti in her first casting frame `dx` px beside her place.
void DrawCasterShifted(int slot, float dx) {
    EnemySlot& e = gEnemies[slot];
    const float x = e.x;
    e.x = x + dx;
    DrawEnemyEffectFrame(slot, EFFECT_B_SHOT, 0);
    e.x = x;
}

// ---------------------------------------------------------------------------
// The turning picture
// ---------------------------------------------------------------------------
class Wheel {
public:
    Wheel(int slot, int picture) : slot_(slot), picture_(picture) {}

    // The 360 frames; false when the window was closed.
    bool Run() {
        const PlayerState& p = gPlayerState;
        // Defence above the tick's strength costs nothing; it never heals.
        perTick_ = std::max(0, TICK_STRENGTH - p.defence);
        int j = 0;
        uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
        return RunFrameLoop(previous, [&](const FrameInput& input) {
            if (j >= WHEEL_FRAMES) return LoopStep::Exit;
            Graze(j, (input.pressed & static_cast<uint32_t>(gConfig.buttonA)) != 0);
            Tick();
            DrawFrame(j);
            Turn();
            ++j;
            return LoopStep::Next;
        });
    }

    // The total, taken from the pillar (or the substitute) or the HP.
    void TakeDamage() {
        PlayerState& p = gPlayerState;
        p.x = p.homeX;
        p.y = p.homeY;
        const int dealt = static_cast<int>(total_);
        if (gPillarUp || gSubstitute) {
            gPillarDurability -= dealt;
            if (gPillarDurability <= 0) gPillarUp = 0;
        } else {
            p.hp = std::max(0, p.hp - dealt);
        }
    }

    // The picture fades out, still turning: over the damage number, or
    // with the Nice stamp when every tick was grazed or cost nothing.
    void Close() {
        if (total_ > 0) {
            const int16_t shown = static_cast<int16_t>(total_);
            RunTimedLoop(WHEEL_CLOSING_FRAMES, [&](int k) {
                DrawBattleBackground();
                DrawPlayerAndPartner(ACTION_POSE_HURT, true);
                DrawFading(k);
                DrawDamageOnPlayer(shown);
            });
        } else if (!gRedField && !missed) {
            PlaySoundHandle(gSoundBank.niceSound, PLAY_BACKGROUND);
            RunTimedLoop(WHEEL_CLOSING_FRAMES, [&](int k) {
                DrawDimmedBattleBackground();
                DrawPlayerAndPartner(ACTION_POSE_STAND);
                DrawFading(k);
                DrawRatingStamp(RATING_NICE);
            });
        }
    }

    bool missed = false;

private:
    static bool HighAir(const EnemySlot& e) { return e.altitude == ALTITUDE_HIGH_AIR; }

    void Graze(int j, bool freshA) {
        PlayerState& p = gPlayerState;
        if (grazeCounter_ >= 1) {
            const uint8_t stance = p.counterStance;
            if (stance == 0 || stance == 2 || HighAir(gEnemies[slot_])) {
                p.x = std::max(p.x - GRAZE_STEP, static_cast<double>(p.homeX - GRAZE_REACH));
                p.y = std::max(p.y - GRAZE_STEP, static_cast<double>(p.homeY - GRAZE_REACH));
            }
            // The graze runs its length in every stance: no counter answers
            // this spell, so a stance that does not lean back must not
            // leave the player out of reach for the rest of it.
            ++grazeCounter_;
            if (grazeCounter_ > p.grazeWindow) {
                grazeCounter_ = 0;
                pose_ = ACTION_POSE_STAND;
                p.x = p.homeX;
                p.y = p.homeY;
                lastGrazeEnd_ = j;
            }
        }
        const bool barred = grazeCounter_ > 0 || gPillarUp || hurtFrames_ > 0 ||
                            j - lastGrazeEnd_ < GRAZE_REST_FRAMES || gSubstitute || gPlayerAsleep;
        if (freshA && !barred) {
            PlaySoundFile(GRAZE_SOUND);
            grazeCounter_ = 1;
            pose_ = ACTION_POSE_GRAZE;
        }
    }

    // The picture's angle in whole degrees, halves up.
    long WholeDegrees() const { return static_cast<long>(std::floor(angle_ * 180 / std::numbers::pi + 0.5)); }

    bool NearRightAngle() const {
        const long fromRight = ((WholeDegrees() % RIGHT_ANGLE) + RIGHT_ANGLE + TICK_REACH) % RIGHT_ANGLE;
        return fromRight < 2 * TICK_REACH;
    }

    // Within one right-angle window ticks fall on every other frame.
    void Tick() {
        const bool tick = NearRightAngle() && !tickLatch_ && grazeCounter_ == 0 && !gRedField;
        tickLatch_ = tick;
        if (!tick) return;
        total_ += perTick_;
        if (total_ > 0) {
            PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
            hurtFrames_ = HURT_FRAMES;
            flash_ = true;
            if (missed) {
                total_ = 0;
            } else {
                AddCardGauge();
            }
        } else {
            PlaySoundHandle(gSoundBank.noDamageSound, PLAY_BACKGROUND);
        }
    }

    void DrawActors() {
        if (flash_) {
            flash_ = false;
            if (gSubstitute) {
                DrawPlayerSprite(ACTION_POSE_STAND);
                DrawPartnerSprite(ACTION_POSE_FLASH);
            } else {
                if (missed) {
                    DrawPictureAt(gView.playerSilhouette, gPlayerState.x, gPlayerState.y);
                } else {
                    DrawPlayerSprite(ACTION_POSE_FLASH);
                }
                DrawPartnerSprite(ACTION_POSE_STAND);
            }
        } else {
            DrawPlayerAndPartner(hurtFrames_ > 0 ? ACTION_POSE_HURT : pose_, true);
        }
        if (hurtFrames_ > 0) --hurtFrames_;
    }

    void DrawPicture(int alpha) const {
        if (picture_ <= 0) return;
        const EnemySlot& e = gEnemies[slot_];
        SetBlendMode(BLEND_ALPHA, std::clamp(alpha, 0, 255));
        DrawImageRotated(e.x, e.y, 1.0, angle_, picture_, 1, 0);
        SetBlendMode(BLEND_OPAQUE, 255);
        TellShownPiece(ShownPiece::TURNING_PICTURE, static_cast<int>(std::lround(angle_ * 18000 / std::numbers::pi)));
    }

    void DrawFrame(int j) {
        DrawDimmedBattleBackground();
        DrawActors();
        DrawPicture(WHEEL_FADE_IN_STEP * j + WHEEL_FADE_IN_STEP);
        DrawEnemiesInPose(slot_, EFFECT_B_SHOT, 0);
        if (total_ > 0) DrawDamageOnPlayer(static_cast<int16_t>(total_));
    }

    void DrawFading(int k) {
        DrawPicture(WHEEL_FADE_OUT_FROM - WHEEL_FADE_OUT_STEP * k);
        DrawEnemiesInPose(slot_, EFFECT_B_SHOT, 0);
        Turn();
    }

    void Turn() {
        angle_ += step_;
        step_ += WHEEL_STEP_GROWTH;
    }

    int slot_;
    int picture_;
    double angle_ = WHEEL_START_ANGLE;
    double step_ = WHEEL_START_STEP;
    int perTick_ = 0;
    double total_ = 0;
    bool tickLatch_ = false;
    int grazeCounter_ = 0;
    // No graze yet: the first may start at once.
    int lastGrazeEnd_ = -GRAZE_REST_FRAMES;
    int hurtFrames_ = 0;
    bool flash_ = false;
    int16_t pose_ = ACTION_POSE_STAND;
};

}  // namespace

int KostiChargeUp() {
    const int slot = gActingEnemy;
    if (!ValidSlot(slot)) return BOSS_ACTION_DECLINED;
    EnemySlot& e = gEnemies[slot];
    if (e.hp > CHARGE_HP_SHARE * e.maxHp || e.attackBonus > 0 || e.defence > e.baseDefence)
        return BOSS_ACTION_DECLINED;
    // The charging kinds' flag is theirs alone; she grows stronger instead.
    const uint8_t charged = e.charged;
    EnemyChargeUp(static_cast<uint8_t>(slot));
    e.charged = charged;
    e.attackBonus = CHARGE_ATTACK_BONUS;
    e.defence = static_cast<int16_t>(e.defence + CHARGE_DEFENCE_STEP);
    return BOSS_ACTION_DONE;
}

int KostiIllusionSpell() {
    const int slot = gActingEnemy;
    if (!ValidSlot(slot)) return BOSS_ACTION_DECLINED;
    const EnemySlot& e = gEnemies[slot];
    if (e.hp > ILLUSION_HP_SHARE * e.maxHp) return BOSS_ACTION_DECLINED;
    // The draw is made even while her evasion lasts, which keeps the spell
    // out of play.
    if (ChooseByRoll(SPELL_ROLL, {{"KostiIllusionSpell", DrawsBelow(ILLUSION_CAST_UP_TO + 1),
                                   !EnemyHasStatus(slot, STATUS_EVASION)}}) == ROLL_NO_WAY)
        return BOSS_ACTION_DECLINED;

    const bool open = RunSpellTitle({ILLUSION_TITLE}, [slot](int) { DrawCastingScene(slot); });
    ApplyEnemyStatus(slot, STATUS_EVASION, ILLUSION_TURNS, 0);
    if (!open) return BOSS_ACTION_DONE;

    // Two afterimages, one each side of her in turn.
    PlaySoundFile(ILLUSION_SOUND);
    float offset = 0;
    RunTimedLoop(ILLUSION_FRAMES, [&](int i) {
        if (i < ILLUSION_SPREAD_BEFORE) offset += ILLUSION_STEP;
        if (i > ILLUSION_CLOSE_AFTER) offset -= ILLUSION_STEP;
        DrawDimmedBattleBackground();
        DrawPlayerAndPartner(ACTION_POSE_STAND);
        for (int k = 0; k < EnemySlotsInUse(); ++k) {
            if (k == slot) {
                DrawCasterShifted(slot, i % 2 == 0 ? -offset : offset);
            } else {
                DrawEnemy(k, 0);
            }
        }
    });
    return BOSS_ACTION_DONE;
}

int KostiBulletSpell() {
    const int slot = gActingEnemy;
    if (!ValidSlot(slot)) return BOSS_ACTION_DECLINED;
    const EnemySlot& e = gEnemies[slot];
    if (e.hp > WHEEL_HP_SHARE * e.maxHp) return BOSS_ACTION_DECLINED;
    if (ChooseByRoll(SPELL_ROLL, {{"KostiBulletSpell", DrawsBelow(WHEEL_CAST_UP_TO + 1)}}) == ROLL_NO_WAY)
        return BOSS_ACTION_DECLINED;

    ActionPictures pictures;
    const int picture = pictures.Load(WHEEL_PICTURE);
    Wheel wheel(slot, picture);
    bool open = RunSpellTitle({WHEEL_TITLE}, [slot](int) { DrawCastingScene(slot); });
    if (gPurpleField) wheel.missed = RandomUpTo(MISS_ROLL) < MISS_BELOW;
    if (open) {
        PlaySoundFile(WHEEL_SOUND);
        open = wheel.Run();
    }
    wheel.TakeDamage();
    if (open) wheel.Close();

    ResetAfterAction(slot);
    if (gPillarDurability < 1) gPillarUp = 0;
    WaitMilliseconds(AFTER_HIT_PAUSE_MS);
    return BOSS_ACTION_DONE;
}

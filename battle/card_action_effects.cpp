// The cards with an action command of their own: the laser over a range
// the player sets (card 1), the mashed strikes (card 3), the quake timed
// on a swinging meter (card 5) and the armour-breaking strike (card 12).
#include <algorithm>
#include <cstdint>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "battle/card_effects.h"
#include "battle/card_steps.h"
#include "battle/enemy_damage.h"
#include "battle/statuses.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* MASH_PROMPT = "Aを連打しろ！";
constexpr const char* RANGE_PROMPT = "攻撃範囲をAで決めろ！";
constexpr const char* QUAKE_OPENING_PROMPT = "ゲージが中心になるタイミングでAを押せ！";
constexpr const char* QUAKE_METER_PROMPT = "メーターが中心に来るタイミングでAを押せ！";
constexpr const char* QUAKE_SOUND = ".\\SE\\Quake.wav";
constexpr const char* SWING_SOUND = ".\\SE\\Sasen.wav";
constexpr const char* PARRY_SOUND = ".\\SE\\Parin.wav";

// gSkillCardValues entries these cards read.
constexpr int SKILL_LASER = 0;
// These are indices into gSkillCardValues, not damage values; each card subtracts the enemy's
// defence from the entry it reads.
constexpr int SKILL_QUAKE = 1;
constexpr int SKILL_MASH = 3;

// Player pose rows.
constexpr int POSE_ROW_STANDING = 0;
constexpr int POSE_ROW_STRIKES = 6;
constexpr int POSE_ROW_QUAKE = 8;
constexpr int16_t ENEMY_POSE_IDLE = 0;
constexpr int16_t ENEMY_POSE_REELING = 1;
constexpr int16_t ENEMY_POSE_STRUCK = 6;

// The shake of the player while she gathers herself: 2 px every fourth frame.
constexpr double STANCE_SHAKE = 2;
constexpr int STANCE_SHAKE_EVERY = 4;

// The button comes from gConfig at each call and is cast to unsigned so that it can be masked
// against FrameInput::pressed.
uint32_t ButtonA() { return static_cast<uint32_t>(gConfig.buttonA); }
void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }
bool IsSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

// Hands the float totals gathered during a card's animation to DamageEnemy, one call per slot in
// use. A slot that was not hit still goes through, with its total of 0.
void DamageEverySlot(const float* damage) {
    for (int s = 0; s < EnemySlotsInUse(); ++s) DamageEnemy(s, CardDamage(damage[s]));
}

// ---- card 1 ------------------------------------------------------------------
constexpr const char* RANGE_PICTURE = "hanni.bmp";
constexpr const char* BEAM_PICTURE = "velka-laser.bmp";
constexpr const char* BEAM_CORE_PICTURE = "velka-laser2.bmp";
constexpr double RANGE_START_AHEAD = 50;      // the range starts this far right of the player
constexpr float RANGE_HALF_HEIGHT = 15;
// The spread u runs 0, 2, ... 100 and back, so the right edge of the range varies from 30 px high
// (2 * 15) to 230 px (30 + 2 * 100) while the left edge stays at 30.
constexpr int RANGE_SPREAD_MAX = 100;
constexpr int RANGE_SPREAD_STEP = 2;
constexpr int RANGE_ALPHA = 128;
constexpr double SCREEN_RIGHT = SCREEN_WIDTH;
constexpr int BEAM_COUNT = 7;
constexpr int CHARGE_FRAMES = 10;
constexpr int LASER_FRAMES = 60;
constexpr int CHARGE_SOUND_BEFORE = 20;    // the charging hum on even frames below this
// Seven beams two frames apart fire on frames 33, 35, ... 45. LASER_FRAMES has to stay above the
// last of these, or the lower beams would be drawn but never hit.
constexpr int FIRST_BEAM_FRAME = 33;       // beams fire on odd frames from here
constexpr int BEAM_HEIGHT = 5;
constexpr int BEAM_REACH = 5;              // a beam this close above or below still hits
constexpr int BEAM_ALPHA_TOP = 128, BEAM_ALPHA_TOP_FRAME = 32;
constexpr int CORE_ALPHA_TOP = 255, CORE_ALPHA_TOP_FRAME = 31;
constexpr int LASER_POSE_ROW = 2, LASER_POSE = 3;
constexpr int LASER_DAMAGE_MODE_HITS = 3;  // the hit display cycles every three frames

// The star the laser throws off an enemy it cannot hurt.  It keeps still
// while its horizontal speed is still positive and drifts off after.
struct LaserStar {
    bool shown = false;
    double ox = 0, oy = 0, vx = 5, vy = -7;
    // Assigning a fresh LaserStar puts the offsets and speeds back to their defaults as well, so a
    // star already drifting starts again from the enemy.
    void Restart() { *this = LaserStar{true}; }
    // The speeds change even while the star is still. vx falls from 5 to -0.5 in eleven steps, and
    // by then vy has risen from -7 to about 0.7, so the first movement, on the twelfth step, is
    // already to the left and downwards.
    void Step() {
        if (vx < 0) {
            ox += vx;
            oy += vy;
        }
        vx -= 0.5;
        vy += 0.7;
    }
};

// ---- card 5 ------------------------------------------------------------------
constexpr const char* WAVES_PICTURE = "Effect-Gogou.png";
constexpr int QUAKE_METER_TOP = 111;       // the meter turns past this and below 1
constexpr int QUAKE_METER_STEP = 2;
// These bounds must match the red strip drawn in the meter loop. The meter only takes even values,
// so five of them succeed: 52, 54, 56, 58 and 60.
constexpr int NICE_QUAKE_LOW = 52, NICE_QUAKE_HIGH = 60;
constexpr int QUAKE_FRAMES = 30;
constexpr int QUAKE_AFTER_FRAMES = 30;
constexpr int QUAKE_SHAKE = 4;
constexpr int QUAKE_FLINCH_FRAMES = 2;
constexpr int WAVES_FROM_FRAME = 3;
constexpr double WAVES_SIDE = 90;
constexpr int WAVES_Y = 310;

// ---- card 3 ------------------------------------------------------------------
constexpr int MASH_FRAMES = 150;
constexpr int SWING_LAST = 5;               // the swing counter stops here

// ---- card 12 -----------------------------------------------------------------
constexpr int GATHER_FRAMES = 50;
constexpr float ARMOUR_BREAK_TAP = 0.1f;    // a hit reaction without a number
constexpr int8_t ARMOUR_BREAK_TURNS = 3;

}  // namespace

// Works in three loops: the player fixes the right edge of the range, the charge poses play, then
// the beams fire. Hits are only summed in damage during the third loop and reach DamageEnemy once,
// after the closing animation. Backing out at target selection returns before any spirit is paid.
int CardRangeLaser() {
    PlayerState& p = gPlayerState;
    ScenePicture range(RANGE_PICTURE), beam(BEAM_PICTURE), core(BEAM_CORE_PICTURE);
    const double x0 = p.x + RANGE_START_AHEAD;
    const float yT = static_cast<float>(p.y) - RANGE_HALF_HEIGHT, yB = static_cast<float>(p.y) + RANGE_HALF_HEIGHT;
    // The right-hand edges live outside the loop because they carry the player's choice on to the
    // beams. They start equal to the left-hand ones, so pressing A on the very first frame gives a
    // level band.
    float yTR = yT, yBR = yB;
    int u = 0, step = RANGE_SPREAD_STEP;
    if (OpenCardEffect(TARGET_ALL, RANGE_PROMPT) == NO_TARGET) return CARD_BACKED_OUT;

    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        // Leaving before the edges are updated keeps the range exactly as it was last drawn, so
        // the beams follow what the player saw.
        if (in.pressed & ButtonA()) return LoopStep::Exit;
        yTR = yT - static_cast<float>(u);
        yBR = yB + static_cast<float>(u);
        u += step;
        // The step turns after u has moved: at 100 it becomes -2 and at 0 it becomes 2 again. Both
        // ends are therefore shown, and u never leaves 0..100.
        if (u >= RANGE_SPREAD_MAX || u <= 0) step = -step;
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawPartnerSprite(0);
        DrawEnemies();
        DrawBattleOverlay();
        DrawActionPrompt(RANGE_PROMPT, false);
        SetBlendMode(BLEND_ALPHA, RANGE_ALPHA);
        DrawImageQuad(x0, yT, SCREEN_RIGHT, yTR, SCREEN_RIGHT, yBR, x0, yB, range.handle(), 0);
        // Back to opaque before the next frame draws its background and sprites.
        SetBlendMode(BLEND_OPAQUE, 255);
        return LoopStep::Next;
    });

    RunTimedLoop(CHARGE_FRAMES, [&](int i) {
        DrawBattleBackground();
        DrawPartnerSprite(0);
        // Frames 0 to 4 show pose 2 and frames 5 to 9 pose 3, which is LASER_POSE, so the beam
        // loop carries on without a jump.
        DrawBattlePlayerPose(LASER_POSE_ROW, 2 + i / 5);
        DrawEnemies();
        DrawBattleOverlay();
    });
    PayCardSpirit(1);

    // The beams fan out evenly from the left edge of the range to its right one.
    const auto leftY = [&](int m) { return yT + (yB - yT) * static_cast<float>(m) / 6; };
    // The 6 is BEAM_COUNT - 1, so beam 0 lies on the top edge and beam 6 on the bottom one; change
    // them together. With p.y at 200 and the full spread the right edge runs from 85 to 315, and
    // beam 3 ends at 85 + 230 * 3 / 6 = 200.
    const auto rightY = [&](int m) { return yTR + (yBR - yTR) * static_cast<float>(m) / 6; };
    // The range cannot start at the right edge from the player's home, but
    // a beam of no length must not give a height of NaN.
    const double run = SCREEN_RIGHT - x0;
    float damage[ENEMY_SLOT_COUNT] = {};
    LaserStar star;
    RunTimedLoop(LASER_FRAMES, [&](int j) {
        if (j % 2 == 0 && j < CHARGE_SOUND_BEFORE) Play(gSoundBank.shiftSound);
        // Each beam is tested for hits on one frame only, although all seven are drawn on every
        // frame. Frame 33 gives m = 0 and frame 45 gives m = 6.
        if (j % 2 == 1 && j >= FIRST_BEAM_FRAME && j < FIRST_BEAM_FRAME + 2 * BEAM_COUNT) {
            const int m = (j - FIRST_BEAM_FRAME) / 2;
            const double yl = leftY(m), yr = rightY(m);
            for (int s = 0; s < EnemySlotsInUse(); ++s) {
                const EnemySlot& e = gEnemies[s];
                if (!e.alive) continue;
                int w = 0, h = 0;
                GetEnemyImageSize(s, &w, &h);
                const double slope = run != 0 ? (yr - yl) / run : 0.0;
                // The beam's height is taken where it meets the enemy's left edge, half a picture
                // width before e.x, by following the slope from x0.
                const double y = yl + slope * (e.x - w / 2 - x0);
                // The beam hits if it passes within BEAM_REACH of the picture's vertical span. An
                // enemy 64 px high at y 200 spans 168 to 232, so a beam at 164 hits and one at 162
                // misses.
                if (!(e.y - h / 2 <= y + BEAM_REACH && e.y + h / 2 >= y - BEAM_REACH)) continue;
                // Defence counts against every beam separately. With a card value of 3 and a
                // defence of 1, four beams add 4 * 2 = 8, not 4 * 3 - 1. A beam that cannot hurt
                // adds nothing, so the total never goes down.
                const double d = gSkillCardValues[SKILL_LASER] - e.defence;
                if (d > 0) {
                    Play(gSoundBank.hitSound);
                    damage[s] += static_cast<float>(d);
                } else {
                    Play(gSoundBank.noDamageSound);
                    star.Restart();
                }
            }
        }
        DrawBattleBackground();
        DrawEnemies();
        SetTextureFilter(FILTER_BILINEAR);
        const int left = Trunc(x0);
        // The beams fade in from invisible at j = 0 through 124 at j = 31 to 128 from j = 32, so
        // they are at full strength just before the first one hits on frame 33.
        SetBlendMode(BLEND_ALPHA, j < BEAM_ALPHA_TOP_FRAME ? 4 * j : BEAM_ALPHA_TOP);
        for (int k = 0; k < BEAM_COUNT; ++k)
            DrawImageQuad(left, leftY(k), SCREEN_RIGHT, rightY(k), SCREEN_RIGHT, rightY(k) + BEAM_HEIGHT, left,
                          leftY(k) + BEAM_HEIGHT, beam.handle(), 1);
        // The core is drawn over the beam from 1 to 4 px below its top, which leaves a 1 px rim of
        // the 5 px beam on either side.
        SetBlendMode(BLEND_ALPHA, j < CORE_ALPHA_TOP_FRAME ? 8 * j : CORE_ALPHA_TOP);
        for (int k = 0; k < BEAM_COUNT; ++k)
            DrawImageQuad(left, leftY(k) + 1, SCREEN_RIGHT, rightY(k) + 1, SCREEN_RIGHT, rightY(k) + 4, left,
                          leftY(k) + 4, core.handle(), 1);
        // The filter and the blend mode go back to normal here because the partner, the player and
        // the overlay are drawn next.
        SetTextureFilter(FILTER_NEAREST);
        SetBlendMode(BLEND_OPAQUE, 255);
        DrawPartnerSprite(0);
        DrawBattlePlayerPose(LASER_POSE_ROW, LASER_POSE);
        DrawBattleOverlay();
        ApplyDamageToEnemiesQuiet(damage, 0, LASER_POSE_ROW, LASER_POSE, DAMAGE_PER_SLOT,
                                  j % LASER_DAMAGE_MODE_HITS, 0);
        if (star.shown) {
            // One step per frame, outside the slot loop: all the stars share this one motion, and
            // stepping per enemy would speed it up with their number.
            star.Step();
            for (int s = 0; s < EnemySlotsInUse(); ++s) {
                const EnemySlot& e = gEnemies[s];
                if (e.alive && damage[s] <= 0)
                    DrawNoDamageStar(static_cast<float>(Trunc(e.x + star.ox + 20)),
                                     static_cast<float>(Trunc(e.y + star.oy - 20)), 0);
            }
        }
    });

    for (int s = 0; s < EnemySlotsInUse(); ++s) gEnemies[s].pose = ENEMY_POSE_IDLE;
    ApplyDamageToEnemiesAnimated(damage, 0, LASER_POSE_ROW, LASER_POSE, DAMAGE_PER_SLOT, 0);
    DamageEverySlot(damage);
    FinishPlayerAttack();
    HandOverAfterCard();
    return CARD_PLAYED;
}

// The meter loop leaves its result in v, which is judged once against the nice range. Damage is
// worked out for every ground slot before the shaking starts, shown through both animation loops
// and handed to DamageEnemy only after them.
int CardQuakeMeter() {
    PlayerState& p = gPlayerState;
    ScenePicture waves(WAVES_PICTURE);
    if (OpenCardEffect(TARGET_ALL_GROUND, QUAKE_OPENING_PROMPT) == NO_TARGET) return CARD_BACKED_OUT;

    // The meter swings until A; the value taken is the one the pressed
    // frame worked out, one step beyond the last shown.  No time limit.
    int v = 0, step = QUAKE_METER_STEP, i = 0;
    double shake = -STANCE_SHAKE;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        DrawBattleBackground();
        DrawPartnerSprite(0);
        DrawEnemies();
        DrawBattleOverlay();
        DrawActionPrompt(QUAKE_METER_PROMPT, false);
        v += step;
        // The turn comes after the move and nothing is clamped, so v reaches 112 before it falls
        // and 0 before it rises again.
        if (v > QUAKE_METER_TOP || v < 1) step = -step;
        TellShownPiece(ShownPiece::POWER_METER, v);
        DrawPowerMeterFrame();
        DrawRectShape(30, 80, v + 30, 100, MakeColor(0, 255, 100), 1);
        // The green bar ends at v + 30, so its tip lies in this strip from 82 to 90 exactly while
        // v is 52 to 60, the nice range.
        DrawRectShape(82, 80, 90, 100, MakeColor(200, 0, 0), 1);
        if (i++ % STANCE_SHAKE_EVERY == 0) {
            p.y += shake;
            shake = -shake;
        }
        DrawBattlePlayerPose(POSE_ROW_QUAKE, 0);
        // A is looked at after v has moved. A press following a shown 50 on the way up takes 52
        // and is nice; one following a shown 60 takes 62 and is not.
        return in.pressed & ButtonA() ? LoopStep::Exit : LoopStep::Next;
    });

    PayCardSpirit(1);
    PlayPlayerPoseAnimation(POSE_ROW_QUAKE);
    PlaySoundFile(QUAKE_SOUND);

    const bool nice = v >= NICE_QUAKE_LOW && v <= NICE_QUAKE_HIGH;
    float damage[ENEMY_SLOT_COUNT] = {};
    bool ground[ENEMY_SLOT_COUNT] = {};
    for (int s = 0; s < EnemySlotsInUse(); ++s) {
        const EnemySlot& e = gEnemies[s];
        if (e.altitude != ALTITUDE_GROUND) continue;
        // Kept apart from damage because a 0 there is ambiguous: a ground enemy whose defence
        // holds gets a star, one in the air gets nothing.
        ground[s] = true;
        // Missing the nice range costs one point against each enemy. With a card value of 3 and a
        // defence of 2, a nice quake does 1 and any other does 0, which shows as a star.
        damage[s] = static_cast<float>(gSkillCardValues[SKILL_QUAKE] - (nice ? 0 : 1) - e.defence);
        Play(damage[s] > 0 ? gSoundBank.hitSound : gSoundBank.noDamageSound);
    }
    if (nice) {
        Play(gSoundBank.niceSound);
        Play(gSoundBank.niceHitSound);
    }

    // Numbers and stars over the ground enemies; those in the air show nothing.
    const auto drawOutcome = [&] {
        for (int s = 0; s < EnemySlotsInUse(); ++s) {
            const EnemySlot& e = gEnemies[s];
            if (!ground[s] || !e.alive) continue;
            if (damage[s] <= 0)
                DrawNoDamageStar(static_cast<float>(Trunc(e.x + 20)), static_cast<float>(Trunc(e.y - 20)), 0);
            else
                ShowEnemyHit(s, CardDamage(damage[s]), 0);
        }
        if (nice) DrawEnemyNiceStamp();
    };
    int g = QUAKE_SHAKE;
    RunTimedLoop(QUAKE_FRAMES, [&](int f) {
        for (int s = 0; s < EnemySlotsInUse(); ++s) {
            EnemySlot& e = gEnemies[s];
            if (damage[s] > 0 && e.alive) e.pose = f < QUAKE_FLINCH_FRAMES ? ENEMY_POSE_STRUCK : ENEMY_POSE_REELING;
            // Positions are set from home plus g rather than added to, so the shake cannot drift,
            // and it also overrides what the stance shake left in p.y.
            e.y = e.homeY + static_cast<float>(g);
        }
        p.y = p.homeY + g;
        gPartnerY = static_cast<float>(gPartnerHomeY + g);
        DrawShakenBattleBackground(g, false);
        DrawPartnerSprite(0);
        DrawBattlePlayerPose(POSE_ROW_QUAKE, 1);
        DrawEnemies();
        if (f >= WAVES_FROM_FRAME) {
            DrawImageRotated(Trunc(p.x + WAVES_SIDE), g + WAVES_Y, 1.0, 0.0, waves.handle(), 1, 0);
            DrawImageRotated(Trunc(p.x - WAVES_SIDE), g + WAVES_Y, 1.0, 0.0, waves.handle(), 1, 1);
        }
        DrawBattleOverlay();
        drawOutcome();
        // The sign flips every frame, so even frames sit 4 px below home and odd ones 4 px above.
        // Frame 29 is the last, and the loop after this one keeps everyone at that height.
        g = -g;
    });
    RunTimedLoop(QUAKE_AFTER_FRAMES, [&](int) {
        DrawBattleBackground();
        DrawPartnerSprite(0);
        DrawBattlePlayerPose(POSE_ROW_QUAKE, 1);
        DrawEnemies();
        DrawBattleOverlay();
        drawOutcome();
    });

    // Undoes the offset left by the last shake frame; the player and the partner are put back
    // below, before the turn is handed over.
    for (int s = 0; s < EnemySlotsInUse(); ++s) gEnemies[s].y = gEnemies[s].homeY;
    DamageEverySlot(damage);
    FinishPlayerAttack();
    p.x = PLAYER_BATTLE_HOME_X;
    p.y = p.homeY;
    gPartnerY = gPartnerHomeY;
    HandOverAfterCard();
    return CARD_PLAYED;
}

// Every press of A inside the 150 frames adds one strike's damage to total. The loop only shows
// the running sum; DamageEnemy gets it once, after the rebound. Spirit is paid before she sets
// off, since the card can no longer be backed out of.
int CardMashStrike() {
    const uint8_t t = OpenCardEffect(TARGET_FIRST_REACHABLE, MASH_PROMPT);
    if (t == NO_TARGET) return CARD_BACKED_OUT;
    PayCardSpirit(1);
    const Approach approach = ReachCardTarget(t, MASH_PROMPT);
    EnemySlot& e = gEnemies[t];

    float total = 0;
    int presses = 0;
    uint8_t rating = 0;
    // The swing counter: a press starts a swing of four frames; she lands
    // from the jump already swinging.
    int q = approach == Approach::Jumped ? SWING_LAST : 0;
    int frame = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & ButtonA()) {
            ++presses;
            // Defence is taken off each press: a value of 2 against a defence of 1 makes ten
            // presses worth 10. Against a higher defence the press only sounds, and total stays as
            // it was.
            const double d = gSkillCardValues[SKILL_MASH] - e.defence;
            if (d > 0) {
                total += static_cast<float>(d);
                Play(gSoundBank.slashSound);
            } else {
                Play(gSoundBank.noDamageSound);
            }
            rating = static_cast<uint8_t>(Trunc(total));
            // Set even in the middle of a swing, so fast mashing keeps restarting the strike.
            q = 1;
        }
        int row = POSE_ROW_STANDING, picture = 0, hits = 0;
        if (q >= 1) {
            // Runs on the frame of the press too, so q shows as 2, 3, 4, 5 and then rests at 5. It
            // never returns to 0: the standing row is used only before the first press of a walked
            // approach.
            q = std::min(q + 1, SWING_LAST);
            row = POSE_ROW_STRIKES;
            // Odd presses use pictures 2 and 3, even ones 0 and 1, so successive strikes
            // alternate. Landing from the jump gives q = 5 with no presses, which is picture 1.
            picture = q / 3 + (presses % 2 == 1 ? 2 : 0);
            hits = q - 2;
        }
        ApplyDamageToEnemies(&total, t, row, picture, DAMAGE_ONE_SLOT, hits, rating);
        DrawActionPrompt(MASH_PROMPT, false);
        return ++frame >= MASH_FRAMES ? LoopStep::Last : LoopStep::Next;
    });

    if (static_cast<int8_t>(rating) > 0) Play(gSoundBank.niceSound);
    ApplyDamageToEnemiesAnimated(&total, t, POSE_ROW_STRIKES, 1, DAMAGE_ONE_SLOT, rating);
    e.pose = ENEMY_POSE_IDLE;
    ReboundFromCardTarget(t);
    DamageEnemy(t, CardDamage(total));
    FinishPlayerAttack();
    HandOverAfterCard();
    return CARD_PLAYED;
}

// The strike makes no DamageEnemy call: the tap value only drives the hit animation, and the
// card's effect is the status applied at the end.
int CardArmourBreak() {
    PlayerState& p = gPlayerState;
    const uint8_t t = OpenCardEffect(TARGET_FIRST_REACHABLE, nullptr);
    if (t == NO_TARGET) return CARD_BACKED_OUT;
    const Approach approach = ReachCardTarget(t, nullptr);

    PlaySoundFile(SWING_SOUND);
    // Saved after the approach, so it is the height at which she stands before the enemy, not her
    // home.
    const double standingY = p.y;
    double shake = -STANCE_SHAKE;
    RunTimedLoop(GATHER_FRAMES, [&](int i) {
        DrawBattleBackground();
        DrawEnemies();
        DrawPartnerSprite(0);
        DrawBattlePlayerPose(POSE_ROW_STANDING, 0);
        // The shake turns on frames 0, 4, ... 48, which is 13 times. An odd count leaves one
        // upward step of 2 px unanswered; another GATHER_FRAMES could change that.
        if (i % STANCE_SHAKE_EVERY == 0) {
            p.y += shake;
            shake = -shake;
        }
    });

    PlaySoundFile(PARRY_SOUND);
    PlayPlayerPoseAnimation(POSE_ROW_STANDING);
    ApplyDamageToEnemiesAnimated(&ARMOUR_BREAK_TAP, t, POSE_ROW_STANDING, 1, DAMAGE_ONE_SLOT, 0);
    if (IsSlot(t)) gEnemies[t].pose = ENEMY_POSE_IDLE;
    // The shake ends 2 px above where it started; with no rebound to bring
    // her down she stands where she stood, so plays do not creep upwards.
    if (approach == Approach::Walked) p.y = standingY;
    ReboundFromCardTarget(t);
    FinishPlayerAttack();
    HandOverAfterCard();
    // Applied last, so the rebound, the end of the attack and the hand-over all run before the
    // enemy receives this card's status.
    ApplyEnemyStatus(t, STATUS_ARMOUR_BREAK, ARMOUR_BREAK_TURNS, 0);
    return CARD_PLAYED;
}

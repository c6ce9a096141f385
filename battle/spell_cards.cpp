// The spell cards: a button to mash for every enemy and a column under
// each (card 17), mashed strikes on one enemy (card 19), the slash that
// halves the damage the player takes (card 20) and the great hammer timed
// in up to three stages (card 21); and the spell's cut-in banner.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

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
#include "field/field_view.h"
#include "field/pickups.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr double PI = 3.14159265358979323846;

constexpr const char* MASH_PROMPT = "Aを連打しろ！";
constexpr const char* BUTTONS_PROMPT = "敵に対応したボタンを連打しろ！";
constexpr const char* FINALE_PROMPT = "メーターが最大になるタイミングでAを押せ！";
constexpr const char* QUAKE_SOUND = ".\\SE\\Quake.wav";
constexpr const char* SWING_SOUND = ".\\SE\\Sasen.wav";
constexpr const char* THROW_SOUND = ".\\SE\\Throw.wav";
constexpr const char* POWER_UP_SOUND = ".\\SE\\PowerUp.wav";
constexpr const char* SPELL_SOUND = ".\\SE\\Spell.wav";
constexpr const char* SLASH_SOUND = ".\\SE\\HSlash.wav";

// The cut-in pictures: the second one for the cards whose pose it fits.
constexpr const char* CUT_IN_PICTURE = "Spell-Velka.png";
constexpr const char* CUT_IN_PICTURE_2 = "Spell-Velka2.png";
constexpr int CUT_IN_FRAMES = 60;
// The picture starts at x -360 and moves 40 px a frame, so it reaches x 0 at f = 9 and stops
// there.
constexpr int CUT_IN_SLIDE = 40, CUT_IN_START_X = -360, CUT_IN_Y = 100;
// The fade starts at f = 20 with an alpha of 240 and reaches 0 at f = 35.
constexpr int CUT_IN_OPAQUE_UNTIL = 19, CUT_IN_FADE = 16;
// The name slides in at half the picture's speed, from x -180, and rests at x 20 from f = 10.
constexpr int NAME_SLIDE = 20, NAME_START_X = -180, NAME_X = 20, NAME_Y = 80;

// gSkillCardValues entries.
constexpr int SKILL_COLUMN = 1;
constexpr int SKILL_MASH = 3;
// The badge that strengthens the spells.
constexpr uint8_t SPELL_BADGE = 34;

constexpr int16_t ENEMY_POSE_IDLE = 0;
constexpr int16_t ENEMY_POSE_REELING = 1;
constexpr int16_t ENEMY_POSE_STRUCK = 6;
constexpr int POSE_ROW_CARD_STANCE = 8;
constexpr int POSE_ROW_THROW = 9;
constexpr int POSE_ROW_SLASH = 11;

// Reads the configuration on each call; the cast lets the mask be combined with the unsigned pad
// bits.
uint32_t ButtonA() { return static_cast<uint32_t>(gConfig.buttonA); }
void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }
bool SpellBadge() { return FindEquippedBadge(SPELL_BADGE) != 0; }

// The sliding picture and the card's name of the cut-in, frame f.
void DrawSpellBanner(int picture, int card, int f) {
    if (f > CUT_IN_OPAQUE_UNTIL) SetBlendMode(BLEND_ALPHA, 256 - CUT_IN_FADE * (f - CUT_IN_OPAQUE_UNTIL));
    DrawImage(std::min(CUT_IN_START_X + CUT_IN_SLIDE * f, 0), CUT_IN_Y, picture, 1);
    // Back to opaque before the name is drawn, so the name does not fade with the picture and
    // later drawing is not left blended.
    SetBlendMode(BLEND_OPAQUE, 255);
    if (card >= 0 && card <= CARD_ID_COUNT)
        DrawTextWithFont(std::min(NAME_START_X + NAME_SLIDE * f, NAME_X), NAME_Y, gPlayerState.cardNames[card].c_str(),
                         MakeColor(150, 150, 255), gView.spellFont);
}

// The living slots in use, in slot order.
std::vector<int> LivingSlots() {
    // A snapshot in ascending slot order. Card 17 relies on that order when it stops drawing at
    // the slot whose turn it is, and card 21 when it takes the first one, two or three enemies.
    std::vector<int> slots;
    for (int s = 0; s < EnemySlotsInUse(); ++s)
        if (gEnemies[s].alive) slots.push_back(s);
    return slots;
}

// ---- card 17 -----------------------------------------------------------------
constexpr const char* COLUMN_PICTURE = "Effect-Fujou.png";
constexpr const char* SMALL_METER_PICTURE = "PowerMaterS.png";
constexpr const char* WAVES_PICTURE = "Effect-Gogou.png";
constexpr const char* LETTER_FACE = "HGSｺﾞｼｯｸE";
constexpr int LETTER_SIZE = 20, LETTER_THICKNESS = 2;
// Slots 0..3 each have a button and a letter; the slots above them (a
// boss's) rise with an unmashed meter.
constexpr int MASHED_SLOTS = 4;
struct MashButton {
    const char* letter;
    Color colour;
    // A pointer to the setting rather than its value, so the button is looked up in gConfig at the
    // moment the pad is tested.
    int GameConfig::*button;
};
const MashButton MASH_BUTTONS[MASHED_SLOTS] = {
    {"A", 0x00FF00, &GameConfig::buttonA},
    {"B", 0xFF0000, &GameConfig::buttonB},
    {"C", 0x0000FF, &GameConfig::buttonC},
    {"D", 0xFF64FF, &GameConfig::buttonD},
};
// The mashing time grows with the number of living enemies: three of them give 240 frames, shared
// between their buttons.
constexpr int MASH_FRAMES_PER_ENEMY = 80;
// Twelve presses fill a meter: eleven bring it from 1 to 56, and the twelfth is capped at 60.
constexpr int METER_START = 1, METER_FULL = 60, METER_PER_PRESS = 5;
constexpr int METER_BOTTOM = 154, METER_HALF_WIDTH = 10;
constexpr int COLUMN_BOTTOM = 360;
constexpr int COLUMN_RISE = 40;
// The column meets y 200 on its fourth rising frame and resolves then.  A
// column picture shorter than 164 px stops below 200 and would never
// resolve: it resolves on that same frame wherever it has stopped.
constexpr int COLUMN_RESOLVE_RISE = 4;
constexpr int COLUMN_PICTURE_SLACK = 4;   // the picture's lowest rows stay under the ground
constexpr int COLUMN_FADE = 8;
constexpr int FIRST_SHAKE = 8, LATER_SHAKE = 12;
constexpr int SHAKE_UNTIL = 4;            // the shake turns while k is at most this
// The first column's k runs from 0 to 21, 22 frames; later ones start at 1, because k is reset and
// then incremented in the same frame, and so take 21.
constexpr int COLUMN_TURN_END = 21;
constexpr int WAVES_AFTER = 2;
constexpr double WAVES_SIDE = 90;
constexpr int WAVES_Y = 310;
constexpr int COLUMN_AFTER_FRAMES = 30;
// At most eight columns of 22 frames.
constexpr int COLUMN_FRAME_CAP = 400;

// What card 17 keeps for one enemy slot.
struct Column {
    // The fields are indexed by enemy slot, not by turn. A slot that gets no column keeps these
    // defaults, which draw no outcome and carry a damage of 0.
    int meter = METER_START;
    int top = COLUMN_BOTTOM;
    int alpha = 255;
    int rise = 0;
    float damage = 0;
    uint8_t rating = 0;
    // Set when a resolved column did no damage. A damage of 0 alone cannot tell that from a column
    // that has not resolved yet.
    bool starShown = false;
    double ox = 0, oy = 0, vx = 5, vy = -7;
    // Makes the first drawn frame after a hit use the struck pose; the frames after it use the
    // reeling pose.
    bool freshHit = false;
};

// The letter font, released on every way out.
class SceneFont {
public:
    SceneFont() : handle_(CreateFontHandle(LETTER_FACE, LETTER_SIZE, LETTER_THICKNESS, FONT_TYPE_ANTIALIAS_EDGE)) {}
    ~SceneFont() {
        if (handle_ > 0) ReleaseHandle(handle_);
    }
    // Copying is barred because two objects holding the same handle would both release it.
    SceneFont(const SceneFont&) = delete;
    SceneFont& operator=(const SceneFont&) = delete;
    int handle() const { return handle_; }

private:
    int handle_;
};

// Turns the meter into damage and a rating. The meter's 1 to 60 becomes w = 0 to 59. Without the
// badge a full meter gives 1 + floor(59 / 7.5) = 8 before defence. With the badge and a skill
// value of 10 it gives Trunc(13 * 59 / 60 + 1) = 13. An unmashed meter gives 1 in both cases.
void ResolveColumn(int slot, Column& c) {
    const int w = c.meter - 1;
    const int defence = gEnemies[slot].defence;
    c.damage = SpellBadge()
                   ? static_cast<float>(Trunc((gSkillCardValues[SKILL_COLUMN] + 3) * w / 60 + 1) - defence)
                   : static_cast<float>(1 + std::floor(w / 7.5) - defence);
    // One rating step per 10 points of meter: w = 59 gives 5, and anything under 10 gives 0.
    c.rating = static_cast<uint8_t>(w / 10);
    // Defence can bring the damage to 0 or below. Such a column shows the star and leaves the
    // enemy's pose alone.
    if (Trunc(c.damage) < 1) {
        c.starShown = true;
        c.ox = c.oy = 0;
        c.vx = 5;
        c.vy = -7;
        Play(gSoundBank.noDamageSound);
    } else {
        gEnemies[slot].pose = ENEMY_POSE_REELING;
        c.freshHit = true;
        Play(gSoundBank.hitSound);
    }
}

// The number or the star over one slot; the star moves only while `moving`.
void DrawColumnOutcome(int slot, Column& c, bool moving) {
    EnemySlot& e = gEnemies[slot];
    if (c.damage > 0) {
        e.pose = c.freshHit ? ENEMY_POSE_STRUCK : ENEMY_POSE_REELING;
        c.freshHit = false;
        ShowEnemyHit(slot, CardDamage(c.damage), c.rating);
    } else if (c.starShown) {
        // The offset changes only once vx has dropped below zero. It falls from 5 by 0.5 a frame,
        // so the star stands still for eleven frames; after that vx and vy are reset on each
        // frame, and the star slides 0.5 px left and about 0.7 px down a frame.
        if (moving) {
            if (c.vx < 0) {
                c.ox += c.vx;
                c.oy += c.vy;
                c.vx = 0;
                c.vy = std::min(c.vy, 0.0);
            }
            c.vx -= 0.5;
            c.vy += 0.7;
        }
        DrawNoDamageStar(static_cast<float>(Trunc(e.x + c.ox + 20)), static_cast<float>(Trunc(e.y + c.oy - 20)), 0);
    }
}

// ---- card 20 -----------------------------------------------------------------
constexpr const char* SLASH_PICTURE = "Effect-FUR.png";
constexpr double SLASH_LIFT = 13;
constexpr int SLASH_FRAMES = 30, SLASH_AFTER_FRAMES = 30;
constexpr int SLASH_POSE_ROW = 14;
constexpr int8_t HALF_DAMAGE_TURNS = 5;

// ---- card 19 -----------------------------------------------------------------
constexpr double MASH_SPELL_LIFT = 17;
constexpr int MASH_FRAMES = 150, MASH_AFTER_FRAMES = 30;

// ---- card 21 -----------------------------------------------------------------
constexpr const char* LARGE_METER_PICTURE = "PowerMaterL.png";
constexpr const char* STANCE_PICTURE = "Velka-Kaibyaku.png";
constexpr const char* LEAP_PICTURE = "Velka-Kaibyaku2.png";
constexpr const char* SWING_PICTURE = "Velka-Kaibyaku3.png";
constexpr const char* HAMMER_PICTURE = "HammerL.png";
constexpr int FINALE_CARD = 21;
constexpr int STAGES = 3;
// Both the meter's speed and the unit of the mark's distance from the top, so changing it alters
// the timing and the width of the target together.
constexpr int16_t FINALE_METER_STEP = 3;
constexpr int FINALE_METER_TOP = 240;
// The meter's right end: its bar starts at x 30 and is 240 px long when full. Marks are measured
// leftwards from here.
constexpr int AIM_LINE_X = 270;
constexpr int POWER_UP_FRAMES = 25;
constexpr double POWER_UP_GROWTH = 0.01;
constexpr double POWER_UP_LIFT = 3;
constexpr double HAMMER_START_SCALE = 0.5;
constexpr int FINALE_DAMAGE_PER_STAGE = 8;
constexpr double AIM_ALL = 390;
constexpr double AIM_BACK = 160;
constexpr int THROW_FRAMES = 20;
constexpr double THROW_RISE = 40;
constexpr int BACK_OFF_FRAMES = 30;
constexpr double BACK_OFF_STEP = 6;
constexpr double SWING_RADIUS_AT_LEAP = 360;
constexpr double SWING_RADIUS = 400;
constexpr double LEAP_SHORT = 10;
constexpr int SWING_FRAMES = 15;
constexpr int SWING_PICTURE_FROM = 10;    // from this frame on the angle is past -π/4
constexpr int IMPACT_FRAMES = 60;
constexpr int IMPACT_SHAKE = 4;
constexpr int IMPACT_FLINCH_FRAMES = 2;
// Differs from 0, which marks an enemy that was struck but whose defence took the whole blow.
constexpr int16_t NOT_A_TARGET = -1;

// The great hammer's targets after `passed` stages, their damage in
// `values` (NOT_A_TARGET for the others), and the x it aims at.  Stages
// passed strike the first one, two or three living enemies; none passed
// strikes the turn's default target, or the first living enemy when there
// is none (every enemy in the high air).
double AimFinale(int passed, int16_t values[ENEMY_SLOT_COUNT]) {
    // Writes only the slots it strikes, so the caller must have filled `values` with NOT_A_TARGET
    // first. With nobody alive it leaves the array untouched and aims at the point used for
    // striking everyone.
    const std::vector<int> living = LivingSlots();
    const int n = static_cast<int>(living.size());
    if (n == 0) return AIM_ALL;
    const auto strike = [&](int s) {
        // The blow grows by 8 a stage, from 8 with none passed to 32 with three. After two stages
        // an enemy with defence 3 takes 24 - 3 = 21. Clamping at 0 keeps a fully blocked blow from
        // being taken for NOT_A_TARGET.
        values[s] = static_cast<int16_t>(std::max(0, FINALE_DAMAGE_PER_STAGE * (passed + 1) - gEnemies[s].defence));
    };
    const auto homeX = [&](int i) { return static_cast<double>(gEnemies[living[static_cast<size_t>(i)]].homeX); };
    switch (passed) {
        case 0: {
            // The range test comes first because gTarget may hold no usable slot, and gEnemies
            // must not be indexed with it then.
            const bool targeted = gTarget < EnemySlotsInUse() && gEnemies[gTarget].alive;
            const int t = targeted ? gTarget : living[0];
            strike(t);
            return gEnemies[t].homeX;
        }
        case 1:
        case 2: {
            // Fewer enemies may be left than the stages allow. With two or more struck, the aim is
            // the midpoint between the first and the last of them; with one, it is that enemy's
            // own place.
            const int count = std::min(n, passed + 1);
            for (int i = 0; i < count; ++i) strike(living[static_cast<size_t>(i)]);
            return count == 1 ? homeX(0) : (homeX(0) + homeX(count - 1)) / 2;
        }
        default:
            for (int s : living) strike(s);
            return AIM_ALL;
    }
}

}  // namespace

// The caller passes the pose its own scene uses, so the player keeps that pose behind the banner.
// Position changes, such as the lift of cards 19 and 20, must be made before the call to show
// here.
void ShowPlayerSpellCutIn(uint8_t card, uint8_t poseRow, int poseFrame) {
    constexpr uint8_t COUNTER_CARD = 18, MASH_CARD = 19;
    ScenePicture picture(card == COUNTER_CARD || card == MASH_CARD ? CUT_IN_PICTURE_2 : CUT_IN_PICTURE);
    PlaySoundFile(SPELL_SOUND);
    RunTimedLoop(CUT_IN_FRAMES, [&](int f) {
        DrawDimmedBattleBackground();
        DrawBattlePlayerPose(poseRow, poseFrame);
        DrawEnemies();
        DrawPartnerSprite(0);
        DrawBattleOverlay();
        DrawSpellBanner(picture.handle(), card, f);
    });
}

// The mashing fills the meters, the cut-in follows, then one column rises per living enemy and
// fixes that enemy's damage. The damage is kept in `columns` and dealt after the last animation.
int CardButtonMashSpell() {
    PlayerState& p = gPlayerState;
    SetColorKey(KEY_R, KEY_G, KEY_B);
    ScenePicture column(COLUMN_PICTURE), smallMeter(SMALL_METER_PICTURE);
    SceneFont font;
    Column columns[ENEMY_SLOT_COUNT];
    // Backing out returns before any spirit is paid and before the mashing begins.
    if (OpenCardEffect(TARGET_ALL, BUTTONS_PROMPT) == NO_TARGET) return CARD_BACKED_OUT;
    // Stays valid through both loops, since no enemy is damaged until they are over.
    const std::vector<int> living = LivingSlots();
    const int n = static_cast<int>(living.size());

    // The mashing.
    double shake = -2;
    int i = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    // With nobody alive the loop is skipped; its frame limit, 80 * n, would be 0.
    if (n > 0)
        RunFrameLoop(previous, [&](const FrameInput& in) {
            DrawBattleBackground();
            DrawPartnerSprite(0);
            DrawEnemies();
            DrawBattleOverlay();
            DrawActionPrompt(BUTTONS_PROMPT, false);
            // Every fourth frame the player moves 2 px, up and down in turn. A full run makes 20
            // such moves per enemy, an even number, so she ends at the height she started from.
            if (i % 4 == 0) {
                p.y += shake;
                shake = -shake;
            }
            DrawBattlePlayerPose(POSE_ROW_CARD_STANCE, 0);
            for (int s = 0; s < MASHED_SLOTS; ++s)
                if (in.pressed & static_cast<uint32_t>(gConfig.*MASH_BUTTONS[s].button))
                    columns[s].meter = std::min(columns[s].meter + METER_PER_PRESS, METER_FULL);
            // Meters of slots without a living enemy may fill as well, but they are neither drawn
            // nor resolved. Slots from 4 up have no button, so nothing is drawn for them here.
            for (int s : living) {
                if (s >= MASHED_SLOTS) continue;
                const int x = Trunc(gEnemies[s].x);
                const int m = columns[s].meter;
                DrawCircleShape(x, 70, 12, MASH_BUTTONS[s].colour, 1);
                DrawTextWithFont(x - 6, 60, MASH_BUTTONS[s].letter, 0xFFFFFF, font.handle());
                DrawImage(x - 14, 90, smallMeter.handle(), 1);
                DrawRectShape(x - METER_HALF_WIDTH, METER_BOTTOM - m, x + METER_HALF_WIDTH, METER_BOTTOM,
                              m == METER_FULL ? MakeColor(255, 180, 0) : MakeColor(0, 255, 100), 1);
            }
            return ++i >= MASH_FRAMES_PER_ENEMY * n ? LoopStep::Last : LoopStep::Next;
        });

    ScenePicture waves(WAVES_PICTURE);
    ShowPlayerSpellCutIn(17, POSE_ROW_CARD_STANCE, 0);
    int fw = 0, fh = 0;
    column.Size(fw, fh);
    // The picture is treated as 4 px shorter than it is, and the clamp keeps `highest` from
    // falling below the ground line. A picture 304 px high gives fh = 300 and a highest top of y
    // 60.
    fh = std::max(fh - COLUMN_PICTURE_SLACK, 0);
    const int highest = COLUMN_BOTTOM - fh;
    PayCardSpirit(2);
    int g = FIRST_SHAKE;
    int k = 0;
    PlaySoundFile(QUAKE_SOUND);

    // The columns, one enemy after another from the lowest living slot.
    size_t turn = 0;
    int frames = 0;
    previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    // The guard is needed because the loop body reads living[turn] before it tests whether any
    // turns are left.
    if (n > 0)
        RunFrameLoop(previous, [&](const FrameInput&) {
            const int q = living[turn];
            ClearDrawTarget();
            Column& rising = columns[q];
            rising.top = std::max(rising.top - COLUMN_RISE, highest);
            // The counter keeps growing after the column has stopped, and the equality holds once,
            // so the damage is fixed and its sound played a single time. The top stands at 320,
            // 280, 240 and then 200 on that frame if the picture is tall enough.
            if (++rising.rise == COLUMN_RESOLVE_RISE) ResolveColumn(q, rising);

            // Set from the home height instead of being added to, so the shake cannot build up an
            // error. The player, the partner and the background share the same g and move as one.
            p.y = p.homeY + g;
            gPartnerY = static_cast<float>(gPartnerHomeY + g);
            DrawShakenBattleBackground(g, true);
            DrawPartnerSprite(0);
            DrawBattlePlayerPose(POSE_ROW_CARD_STANCE, 1);
            DrawEnemies();
            if (k > WAVES_AFTER) {
                DrawImageRotated(Trunc(p.x + WAVES_SIDE), g + WAVES_Y, 1.0, 0.0, waves.handle(), 1, 0);
                DrawImageRotated(Trunc(p.x - WAVES_SIDE), g + WAVES_Y, 1.0, 0.0, waves.handle(), 1, 1);
            }
            // Columns from earlier turns are still drawn while they fade. The break relies on
            // `living` being in ascending order: slots past q have not had their turn.
            for (int s : living) {
                if (s > q) break;
                Column& c = columns[s];
                // Fading starts on the frame the column reaches its full height. The alpha goes on
                // falling below 0 while later columns rise, hence the clamp when it is used.
                if (c.top == highest) c.alpha -= COLUMN_FADE;
                SetBlendMode(BLEND_ALPHA, std::max(c.alpha, 0));
                // Shows the picture's upper rows down to the ground line, so the column seems to
                // grow out of the ground: with the top at 280, its first 80 rows are drawn.
                DrawImagePart(Trunc(gEnemies[s].x) - 3 * fw / 4, c.top, 0, 0, fw, COLUMN_BOTTOM - c.top,
                              column.handle(), 1);
                SetBlendMode(BLEND_OPAQUE, 255);
            }
            DrawBattleOverlay();
            for (int s = 0; s <= q; ++s) DrawColumnOutcome(s, columns[s], true);

            // g changes sign after the frames k = 0 to 4 and is zeroed after k = 5. The first
            // column therefore shakes on its first six frames and the scene is still from k = 6
            // on.
            if (k < COLUMN_TURN_END) {
                g = k > SHAKE_UNTIL ? 0 : -g;
            } else {
                // Takes effect from the next column's first frame. After the last column the loop
                // exits before p.y is set again, so the player and the partner stay at their home
                // heights, where g = 0 had put them.
                g = LATER_SHAKE;
                if (q < gEnemyCount - 1) PlaySoundFile(QUAKE_SOUND);
                if (++turn >= living.size()) return LoopStep::Exit;
                k = 0;
            }
            ++k;
            return ++frames >= COLUMN_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
        });

    // Holds the result on screen. The stars are drawn where they stopped, as `moving` is false.
    RunTimedLoop(COLUMN_AFTER_FRAMES, [&](int) {
        DrawBattleBackground();
        DrawPartnerSprite(0);
        DrawBattlePlayerPose(POSE_ROW_CARD_STANCE, 1);
        DrawEnemies();
        DrawBattleOverlay();
        for (int s = 0; s < EnemySlotsInUse(); ++s) DrawColumnOutcome(s, columns[s], false);
    });

    // Runs over the slots in use whether or not they had a column; one that never resolved hands
    // on the damage of 0 it started with.
    for (int s = 0; s < EnemySlotsInUse(); ++s) DamageEnemy(s, CardDamage(columns[s].damage));
    FinishPlayerAttack();
    HandOverAfterCard();
    return CARD_PLAYED;
}

// The player walks to one enemy, and each press of A within 150 frames adds a strike to a running
// total. The total is dealt as a single hit after she has gone back.
int CardMashSpell() {
    PlayerState& p = gPlayerState;
    const uint8_t t = OpenCardEffect(TARGET_FIRST_REACHABLE, MASH_PROMPT);
    if (t == NO_TARGET) return CARD_BACKED_OUT;
    PayCardSpirit(3);
    ReachCardTarget(t, MASH_PROMPT);
    EnemySlot& e = gEnemies[t];
    // Undone after the rebound, when p.y is set to the home height outright.
    p.y -= MASH_SPELL_LIFT;
    ShowPlayerSpellCutIn(19, POSE_ROW_SLASH, 0);

    float total = 0;
    int presses = 0;
    uint8_t rating = 0;
    int frame = 0;
    // Twice the skill value per press, or three times with the badge. It is worked out once,
    // before the loop, without the enemy's defence.
    const double perPress = gSkillCardValues[SKILL_MASH] * (SpellBadge() ? 3 : 2);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & ButtonA()) {
            ++presses;
            // Defence is taken off each strike, not off the total. With a skill value of 1.2, no
            // badge and defence 1, a press adds 1.4, so ten presses add 14. A defence of 2.4 or
            // more would leave nothing to add, however fast the mashing.
            const double d = perPress - e.defence;
            if (d > 0) {
                e.pose = ENEMY_POSE_STRUCK;
                total += static_cast<float>(d);
                Play(gSoundBank.slashSound);
            } else {
                Play(gSoundBank.noDamageSound);
            }
            // Follows the running total in whole points, so it stays 0 until at least one full
            // point has been added up.
            rating = static_cast<uint8_t>(Trunc(total));
        }
        DrawDimmedBattleBackground();
        DrawEnemies();
        DrawPartnerSprite(0);
        // She stands in her ordinary sprite until the first press; after that the parity of the
        // press count alternates two slash frames, so mashing drives the animation.
        if (presses == 0)
            DrawPlayerSprite(0);
        else
            DrawBattlePlayerPose(POSE_ROW_SLASH, 1 + presses % 2);
        ShowEnemyHit(t, CardDamage(total), rating);
        DrawActionPrompt(MASH_PROMPT, false);
        // The flinch lasts one frame.
        if (e.pose == ENEMY_POSE_STRUCK) e.pose = ENEMY_POSE_REELING;
        return ++frame >= MASH_FRAMES ? LoopStep::Last : LoopStep::Next;
    });

    if (rating > 0) Play(gSoundBank.niceSound);
    RunTimedLoop(MASH_AFTER_FRAMES, [&](int) {
        DrawDimmedBattleBackground();
        DrawEnemies();
        DrawPartnerSprite(0);
        DrawBattlePlayerPose(POSE_ROW_SLASH, 1);
        ShowEnemyHit(t, CardDamage(total), rating);
    });

    // The pose was left reeling by the last strike that did damage and has to be cleared before
    // she goes back.
    e.pose = ENEMY_POSE_IDLE;
    ReboundFromCardTarget(t);
    p.y = p.homeY;
    DamageEnemy(t, CardDamage(total));
    FinishPlayerAttack();
    HandOverAfterCard();
    return CARD_PLAYED;
}

// Deals no damage: it plays the slash over the player and leaves a status on her.
// FinishPlayerAttack is therefore not called, unlike in the three attacking spells here.
int CardSlashSpell() {
    PlayerState& p = gPlayerState;
    ScenePicture slash(SLASH_PICTURE);
    if (OpenCardEffect(TARGET_PLAYER, nullptr) == NO_TARGET) return CARD_BACKED_OUT;
    PayCardSpirit(4);
    // Taken off here and added back after the animation by the same constant, so the two must stay
    // paired.
    p.y -= SLASH_LIFT;
    ShowPlayerSpellCutIn(20, SLASH_POSE_ROW, 0);
    PlaySoundFile(SLASH_SOUND);
    const auto drawScene = [] {
        DrawBattleBackground();
        DrawBattlePlayerPose(POSE_ROW_SLASH, 0);
        DrawPartnerSprite(0);
        DrawEnemies();
        DrawBattleOverlay();
    };
    RunTimedLoop(SLASH_FRAMES, [&](int t) {
        drawScene();
        // The picture grows by a tenth of its size a frame, centred on the player: at t = 20 it is
        // drawn at twice its size.
        DrawImageRotated(p.x, p.y, 0.1 * t, 0.0, slash.handle(), 1, 0);
    });
    RunTimedLoop(SLASH_AFTER_FRAMES, [&](int) { drawScene(); });

    p.y += SLASH_LIFT;
    gPartnerY = gPartnerHomeY;
    HandOverAfterCard();
    // A status already held is renewed, not doubled: with 2 turns left it goes back to 5, and no
    // second entry is added. This comes after the hand-over, so a new entry is not yet in the list
    // while the hand-over runs.
    if (const auto held = PlayerStatusIndex(STATUS_HALF_DAMAGE))
        p.statuses[*held].turns = HALF_DAMAGE_TURNS;
    else
        p.statuses.push_back(StatusEntry{STATUS_HALF_DAMAGE, HALF_DAMAGE_TURNS});
    return CARD_PLAYED;
}

// Up to three timed presses decide `passed`, which sets the hammer's size, the damage, the number
// of targets and the length of the leap. A miss ends the stages but not the attack: the blow still
// falls with what was gained so far.
int CardFinaleSpell() {
    PlayerState& p = gPlayerState;
    ScenePicture meterFrame(LARGE_METER_PICTURE), stance(STANCE_PICTURE), leap(LEAP_PICTURE),
        swing(SWING_PICTURE), hammer(HAMMER_PICTURE);
    // `hx`, `hy` and `sigma` are the hammer's place and scale. They are shared by the later
    // scenes, so each scene must leave them where the next one picks the hammer up.
    double hx = p.x + 3, hy = p.y - 170, sigma = HAMMER_START_SCALE;
    if (OpenCardEffect(TARGET_ALL, FINALE_PROMPT) == NO_TARGET) return CARD_BACKED_OUT;

    const auto drawHammer = [&](double x, double y, double angle) {
        DrawImageRotated(x, y, sigma, angle, hammer.handle(), 1, 0);
    };
    const auto drawHeldHammer = [&] { drawHammer(Trunc(hx + 3), Trunc(hy + 20), -PI / 2); };
    const auto drawStance = [&] { DrawImageRotated(p.x, p.y, 1.0, 0.0, stance.handle(), 1, 0); };

    // The stages: each one passed makes the hammer larger and lifts it,
    // and the next one's mark stands nearer the top of the meter.
    int passed = 0;
    // Lives outside the stage loop, so a stage can begin with the step still negative; that is why
    // the mark and the starting value use its absolute size. In that case v goes from 3 to 0 on
    // the first frame and the step turns positive at once.
    int16_t step = FINALE_METER_STEP;
    while (passed < STAGES) {
        PlaySoundFile(SWING_SOUND);
        uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
        int v = std::abs(step);
        // The distance of the mark from the top: 9 in the first stage, 6 in the second and 3 in
        // the third.
        const int mark = std::abs(step) * (STAGES - passed);
        RunFrameLoop(previous, [&](const FrameInput& in) {
            DrawBattleBackground();
            DrawPartnerSprite(0);
            DrawEnemies();
            drawStance();
            drawHeldHammer();
            DrawBattleOverlay();
            DrawActionPrompt(FINALE_PROMPT, false);
            // v moves before it is drawn and before the press is read, so the value judged is the
            // one on the screen. It swings between 0 and 240 in steps of 3, turning at either end.
            v += step;
            if (v >= FINALE_METER_TOP || v <= 0) step = static_cast<int16_t>(-step);
            TellShownPiece(ShownPiece::POWER_METER, v);
            DrawImage(26, 76, meterFrame.handle(), 1);
            DrawRectShape(30, 80, v + 30, 100, MakeColor(0, 255, 100), 1);
            // The same limit as the test after the loop, in screen terms: the bar ends at v + 30,
            // so it touches the line when v is 240 - mark. In the first stage that is x 261 and v
            // = 231.
            const int markX = AIM_LINE_X - mark;
            DrawLineShape(markX, 80, markX, 100, MakeColor(255, 255, 0));
            DrawTextWithFont(markX - MeasureTextWithFont("OK", gView.meterFont) / 2, 63, "OK", MakeColor(200, 0, 0),
                             gView.meterFont);
            return in.pressed & ButtonA() ? LoopStep::Last : LoopStep::Next;
        });
        // The three stages need at least 231, 234 and 237. The turn at 240 counts as well, so the
        // bar may be caught rising or falling.
        if (v < FINALE_METER_TOP - mark) {
            Play(gSoundBank.refusalSound);
            break;
        }
        ++passed;
        PlaySoundFile(POWER_UP_SOUND);
        RunTimedLoop(POWER_UP_FRAMES, [&](int) {
            DrawBattleBackground();
            DrawPartnerSprite(0);
            DrawEnemies();
            // Growth and lift last beyond this loop; the final sigma scales the aim, the leap and
            // the swing.
            sigma += POWER_UP_GROWTH;
            hy -= POWER_UP_LIFT;
            drawStance();
            drawHeldHammer();
            DrawRatingStamp(static_cast<int8_t>(passed));
            DrawBattleOverlay();
        });
    }

    int16_t values[ENEMY_SLOT_COUNT];
    std::fill(std::begin(values), std::end(values), NOT_A_TARGET);
    // The larger the hammer, the further left of its target it aims: 80 px at scale 0.5 and 200 px
    // at 1.25.
    const double aim = AimFinale(passed, values) - AIM_BACK * sigma;

    // The throw up, and the step back to take the run-up.
    PlaySoundFile(THROW_SOUND);
    RunTimedLoop(THROW_FRAMES, [&](int) {
        DrawBattleBackground();
        DrawEnemies();
        DrawPartnerSprite(0);
        DrawBattlePlayerPose(POSE_ROW_THROW, 0);
        // Twenty frames carry the hammer 800 px up. Its height is set afresh for the leap, so the
        // distance here affects this scene alone.
        hy -= THROW_RISE;
        drawHammer(hx, hy, -PI / 2);
        DrawBattleOverlay();
    });
    RunTimedLoop(BACK_OFF_FRAMES, [&](int k) {
        DrawBattleBackground();
        DrawEnemies();
        DrawPartnerSprite(0);
        p.x -= BACK_OFF_STEP;
        // Plays the dash frames there and back, 0, 1, 2, 1, 0, with four game frames for each.
        DrawPlayerPoseMirrored(PLAYER_POSE_DASH, 2 - std::abs((k / 4) % 5 - 2));
        drawHammer(hx, hy, -PI / 2);
        DrawBattleOverlay();
    });

    // The leap: she rises N(N + 1)/2 px and stops at the top as the hammer
    // falls to meet her.
    const int leapFrames = 3 * passed + 15;
    // Worked back from the aim: the landing place plus the hammer's reach at its present scale
    // plus 10 px gives the aim again.
    const double landX = aim - SWING_RADIUS_AT_LEAP * sigma - LEAP_SHORT;
    double phi = -3 * PI / 4;
    // The speed starts at -N and gains 1 after each move, so the moves are N, N - 1 and so on down
    // to 1. Fifteen frames rise 120 px, and the 24 frames after three stages rise 300 px.
    p.vy = -leapFrames;
    // Spreads the remaining way evenly, so she is at landX when the last leap frame is drawn.
    p.vx = (landX - p.x) / leapFrames;
    // The hammer already has its final x and falls straight down. The last term of hy takes off 40
    // px for each leap frame, which the loop adds back one frame at a time, so the fall ends
    // exactly with the leap.
    hx = landX + SWING_RADIUS_AT_LEAP * sigma * std::cos(phi);
    hy = SWING_RADIUS_AT_LEAP * sigma * std::sin(phi) + 360 - leapFrames * (leapFrames + 1) / 2.0 - 40.0 * leapFrames;
    Play(gSoundBank.jumpSound);
    RunTimedLoop(leapFrames, [&](int) {
        DrawBattleBackground();
        DrawEnemies();
        DrawPartnerSprite(0);
        p.x += p.vx;
        p.y += p.vy;
        p.vy += 1;
        DrawImageRotated(p.x, p.y - 40 * sigma, 1.0, 0.0, leap.handle(), 1, 0);
        hy += 40;
        drawHammer(hx, hy, phi);
        DrawBattleOverlay();
    });

    // From here the hammer hangs on a circle around the player with a slightly longer radius than
    // the leap used, and its place is computed from where she really is.
    const double radius = SWING_RADIUS * sigma;
    hx = p.x + radius * std::cos(phi);
    hy = p.y + radius * std::sin(phi);
    {
        ScenePicture cutIn(CUT_IN_PICTURE);
        PlaySoundFile(SPELL_SOUND);
        RunTimedLoop(CUT_IN_FRAMES, [&](int f) {
            DrawDimmedBattleBackground();
            DrawEnemies();
            DrawPartnerSprite(0);
            drawHammer(hx, hy, phi);
            DrawImageRotated(p.x, p.y, 1.0, 0.0, leap.handle(), 1, 0);
            DrawBattleOverlay();
            DrawSpellBanner(cutIn.handle(), FINALE_CARD, f);
        });
    }

    // The swing down, until the hammer lies level right of her.
    RunTimedLoop(SWING_FRAMES, [&](int i) {
        DrawDimmedBattleBackground();
        DrawEnemies();
        DrawPartnerSprite(0);
        // Each frame turns the hammer 9 degrees: it stands upright over her at i = 5 and is at
        // -π/20 on the last frame, i = 14.
        phi = -3 * PI / 4 + i * PI / 20;
        hx = p.x + radius * std::cos(phi);
        hy = p.y + radius * std::sin(phi);
        drawHammer(hx, hy, phi);
        if (i < SWING_PICTURE_FROM)
            DrawImageRotated(p.x, p.y - 40 * sigma, 1.0, phi + PI / 2, leap.handle(), 1, 0);
        else
            DrawImageRotated(p.x + 40 * sigma, p.y - 100 * sigma, 1.0, phi + PI / 2, swing.handle(), 1, 0);
        DrawBattleOverlay();
    });
    // The swing's last step stops one short of level, so the level angle for the impact is set
    // here.
    phi = 0;

    PlaySoundFile(QUAKE_SOUND);
    Play(gSoundBank.niceHitSound);
    // Plays one sound per struck slot, by whether the blow got through. Slots holding NOT_A_TARGET
    // match neither test.
    for (int s = 0; s < ENEMY_SLOT_COUNT; ++s) {
        if (values[s] == 0) Play(gSoundBank.noDamageSound);
        if (values[s] > 0) Play(gSoundBank.hitSound);
    }
    int g = IMPACT_SHAKE;
    RunTimedLoop(IMPACT_FRAMES, [&](int r) {
        for (int s = 0; s < EnemySlotsInUse(); ++s) {
            EnemySlot& e = gEnemies[s];
            // The struck pose shows for two frames, then the reeling one. Enemies that took 0 keep
            // their pose and get the star instead, though they shake with the ground like the
            // others.
            if (values[s] > 0 && e.alive) e.pose = r < IMPACT_FLINCH_FRAMES ? ENEMY_POSE_STRUCK : ENEMY_POSE_REELING;
            e.y = e.homeY + static_cast<float>(g);
        }
        gPartnerY = static_cast<float>(gPartnerHomeY + g);
        DrawShakenBattleBackground(g, true);
        DrawPartnerSprite(0);
        DrawEnemies();
        drawHammer(hx, hy, phi);
        DrawImageRotated(p.x + 40 * sigma, p.y - 100 * sigma, 1.0, phi + PI / 2, swing.handle(), 1, 0);
        DrawBattleOverlay();
        for (int s = 0; s < EnemySlotsInUse(); ++s) {
            const EnemySlot& e = gEnemies[s];
            if (values[s] == 0 && e.alive)
                DrawNoDamageStar(static_cast<float>(Trunc(e.x + 20)), static_cast<float>(Trunc(e.y - 20)), 0);
            if (values[s] > 0) ShowEnemyHit(s, values[s], 0);
        }
        // The whole scene jumps between 4 px below and 4 px above its home height from frame to
        // frame. The heights are computed from the home values, so the reset after the loop
        // restores them exactly.
        g = -g;
    });

    p.y = p.homeY;
    for (int s = 0; s < EnemySlotsInUse(); ++s) {
        gEnemies[s].pose = ENEMY_POSE_IDLE;
        gEnemies[s].y = gEnemies[s].homeY;
    }
    gPartnerY = gPartnerHomeY;
    // A blocked blow is still passed on with a damage of 0; only slots that were not aimed at are
    // left out. `values` is filled for the full array, so running past the slots in use is
    // harmless.
    for (int s = 0; s < ENEMY_SLOT_COUNT; ++s)
        if (values[s] != NOT_A_TARGET) DamageEnemy(s, values[s]);
    // The same closing order as in the other attacking spells: the damage is dealt, the attack is
    // finished, and the hand-over comes last.
    FinishPlayerAttack();
    HandOverAfterCard();
    return CARD_PLAYED;
}

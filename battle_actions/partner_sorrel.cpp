// Sorrel's battle actions: the lift that brings a flying enemy down within
// reach of the ground attacks, the hidden blade and the taunt (both mashed),
// and the buster spark, whose beam lasts longer for every completed wave
// of shown buttons.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <vector>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "battle/card_gauge.h"
#include "battle/enemy_damage.h"
#include "battle/statuses.h"
#include "battle/target_select.h"
#include "battle_actions/partner_skills.h"
#include "battle_actions/partner_toolkit.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// ---- shared ----------------------------------------------------------------
constexpr double BLADE_SPIRIT = 1.5, TAUNT_SPIRIT = 1.5, SPARK_SPIRIT = 4;
// The spark takes this many cards off the front of the hand; the blade and the taunt pay with
// spirit alone and pass 0 instead.
constexpr int SPARK_GAUGE_POINTS = 4;

// The mashing of the blade and the taunt: MASH_FRAMES frames, each fresh
// press adds MASH_STEP to the meter, which stops at MASH_FULL (12 presses).
constexpr int MASH_FRAMES = 100;
constexpr int MASH_STEP = 10;
// Not a multiple of MASH_STEP: eleven presses give 110, and the twelfth would give 120 but is cut
// to 112, so a full meter compares equal to MASH_FULL.
constexpr int MASH_FULL = 112;
constexpr int METER_X = 30, METER_TOP = 80, METER_BOTTOM = 100;

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

int Rank() { return gPartners[PARTNER_SORREL].rank; }

bool Living(int slot) { return gEnemies[slot].alive != 0; }

void DrawAtPartner(int picture, double scale = 1.0) {
    DrawImageRotated(gPartnerX, gPartnerY, scale, 0.0, picture, 1, 0);
}

// Dead slots are set as well, since the pose is written without looking at whether the enemy is
// alive.
void SetAllPoses(int16_t pose) {
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) gEnemies[slot].pose = pose;
}

void DrawMashMeter(int m) {
    DrawPowerMeterFrame();
    const Color bar = m == MASH_FULL ? MakeColor(255, 180, 0) : MakeColor(0, 255, 100);
    // One pixel per point: the bar grows from x 30 to x 142 when the meter is full.
    DrawRectShape(METER_X, METER_TOP, m + METER_X, METER_BOTTOM, bar, 1);
}

// The mashing of one pad bit over `drawScene`; returns the meter.
template <typename Scene>
int RunMash(uint32_t bit, const char* prompt, const Scene& drawScene) {
    int m = 0;
    int frame = 0;
    // Reading the pad before the loop makes a key that is already down part of the previous state,
    // so holding it into the mashing adds nothing.
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& input) {
        drawScene();
        DrawActionPrompt(prompt, false);
        // One fresh press counts once per frame, and it is added before the meter is drawn, so the
        // bar answers on the same frame.
        if (input.pressed & bit) m = std::min(m + MASH_STEP, MASH_FULL);
        DrawMashMeter(m);
        // A full meter does not end the mashing early; the scene runs its 100 frames either way,
        // and further presses are absorbed by the cap.
        return ++frame >= MASH_FRAMES ? LoopStep::Last : LoopStep::Next;
    });
    return m;
}

// ---- the lift --------------------------------------------------------------
constexpr const char* LIFT_SOUND = ".\\SE\\Pachin.wav";
constexpr int LIFT_RAISE_FRAMES = 20, LIFT_DOWN_FRAMES = 40;

// The partner is drawn before the enemies, so they cover her where the two overlap. The picture
// number picks the frame of her ability pose: 0 while she raises it, 1 once the lift has taken
// effect.
void DrawLiftScene(int picture) {
    DrawBattleBackground();
    DrawPlayerSprite(gPlayerState.battlePose);
    DrawPartnerAnimFrame(PARTNER_POSE_ABILITY, picture);
    DrawEnemies();
    DrawBattleOverlay();
}

// ---- the hidden blade ------------------------------------------------------
constexpr const char* BLADE_PROMPT = "→を連打しろ！";
// Picture 0 is shown during the mashing, 1 during the dash, and 2 to 4 are the poses after the
// slash. The last group needs one picture for each entry of BLADE_AFTER_FRAMES.
constexpr const char* BLADE_PICTURES[] = {".\\Graphic\\Sorrel-A1.png", ".\\Graphic\\Sorrel-A2.png",
                                          ".\\Graphic\\Sorrel-A3.png", ".\\Graphic\\Sorrel-A4.png",
                                          ".\\Graphic\\Sorrel-A5.png"};
constexpr const char* BLADE_DRAW_SOUND = ".\\SE\\Sasen.wav";
constexpr const char* BLADE_SLASH_SOUND = ".\\SE\\HSlash.wav";
constexpr float BLADE_START_SPEED = 8;
// She dashes to BLADE_END_X in BLADE_DASH_FRAMES frames under a white flash
// that fades from 255 by BLADE_FLASH_FADE a frame.
constexpr float BLADE_END_X = 600;
constexpr int BLADE_DASH_FRAMES = 5;
// Over the five dash frames the opacity runs 255, 203, 151, 99, 47, so it stays above zero without
// a clamp.
constexpr int BLADE_FLASH_FADE = 52;
constexpr double BLADE_RANK_SHARE = 1.5;
constexpr int BLADE_BASE = 3;
// After the slash: three poses for these many frames; the hits show
// during the first.
constexpr int BLADE_AFTER_FRAMES[] = {70, 20, 20};

// Ground and low air only: the altitude byte as it stands, so a flyer that
// was knocked down (255) is not slashed.
bool BladeReaches(const EnemySlot& e) {
    return e.altitude == ALTITUDE_GROUND || e.altitude == ALTITUDE_LOW_AIR;
}

// ---- the taunt -------------------------------------------------------------
constexpr const char* TAUNT_PROMPT = "↓を連打しろ！";
constexpr const char* ANGRY_MARK = ".\\Graphic\\Effect-Angry.png";
constexpr const char* TAUNT_PICTURES[] = {".\\Graphic\\Sorrel-B1.png", ".\\Graphic\\Sorrel-B2.png"};
constexpr const char* ANGRY_SOUND = ".\\SE\\Angry.wav";
constexpr int TAUNT_POSE_FRAMES = 20;
constexpr int MARK_GROW_FRAMES = 20;
// Twenty growing frames take the scale from 0 to 0.95, and the hold that follows draws the mark at
// 1.0, so the growth ends without a visible jump. Changing MARK_GROW_FRAMES means changing this
// too.
constexpr double MARK_GROWTH = 0.05;
constexpr int MARK_HOLD_FRAMES = 30;
// The mark sits up and right of the enemy's centre, by a seventh of its
// picture.
constexpr int MARK_SHARE = 7;
constexpr int8_t TAUNT_TURNS = 1, TAUNT_TURNS_FULL = 3;

// ---- the buster spark ------------------------------------------------------
constexpr const char* SPARK_PROMPT = "3秒以内に表示されるボタンを順番に押せ！";
constexpr const char* ARROW_PICTURE = ".\\Graphic\\PlusAtk.png";
constexpr const char* SPARK_POSE = ".\\Graphic\\Sorrel-S1.png";
constexpr const char* SPARK_POSE_DIMMED = ".\\Graphic\\Sorrel-S2.png";
constexpr const char* BEAM_PICTURES[] = {".\\Graphic\\Sorrel-Spark0.png", ".\\Graphic\\Sorrel-Spark1.png",
                                         ".\\Graphic\\Sorrel-Spark2.png", ".\\Graphic\\Sorrel-Spark3.png",
                                         ".\\Graphic\\Sorrel-Spark4.png", ".\\Graphic\\Sorrel-Spark5.png"};
// This count sizes the handle array in the spell and bounds its loading loop, so it must agree
// with BEAM_PICTURES and with the list of handles released at the end.
constexpr int BEAM_PICTURE_COUNT = 6;
constexpr const char* BEAM_SOUND = ".\\SE\\Spark.mp3";
constexpr int FIRST_WAVE_LENGTH = 3;
constexpr int WAVE_FRAMES = 180;   // three seconds for each wave

// What a wave asks for: one row per roll of RandomUpTo(SPARK_ENTRY_ROLL).
enum class EntryKind : uint8_t { Right, Left, Up, Down, A, B, C, D };
// The highest roll, not the number of rows: rolls 0 to 7 cover the eight rows of ENTRY_LOOKS.
constexpr int SPARK_ENTRY_ROLL = 7;
// One table serves two kinds of entry. For a direction the colour and letter are unused, and for a
// button the angle is unused, so those columns hold 0 or an empty text.
struct EntryLook {
    EntryKind kind;
    bool direction;
    double arrowAngle;   // directions: the arrow (pointing up) turned by this
    Color colour;        // buttons: the disc and its letter
    const char* letter;
};
constexpr double PI = std::numbers::pi;
// Rows are picked by their index, but the key to press comes from the row's own kind, so
// reordering the rows cannot separate a picture from its key. Adding a row also needs a higher
// SPARK_ENTRY_ROLL.
constexpr EntryLook ENTRY_LOOKS[] = {
    {EntryKind::Right, true, PI / 2, 0, ""},
    {EntryKind::Left, true, -PI / 2, 0, ""},
    {EntryKind::Up, true, 0, 0, ""},
    {EntryKind::Down, true, PI, 0, ""},
    {EntryKind::A, false, 0, 0x00FF00, "A"},
    {EntryKind::B, false, 0, 0xFF0000, "B"},
    {EntryKind::C, false, 0, 0x0000FF, "C"},
    {EntryKind::D, false, 0, 0xFF64FF, "D"},
};

// Directions are fixed pad bits, while the four buttons are looked up in the player's
// configuration, so the letters A to D follow whatever keys are assigned there.
uint32_t EntryMask(EntryKind kind) {
    switch (kind) {
        case EntryKind::Right: return PAD_RIGHT;
        case EntryKind::Left: return PAD_LEFT;
        case EntryKind::Up: return PAD_UP;
        case EntryKind::Down: return PAD_DOWN;
        case EntryKind::A: return static_cast<uint32_t>(gConfig.buttonA);
        case EntryKind::B: return static_cast<uint32_t>(gConfig.buttonB);
        case EntryKind::C: return static_cast<uint32_t>(gConfig.buttonC);
        case EntryKind::D: return static_cast<uint32_t>(gConfig.buttonD);
    }
    // Reached only by a value outside the enum. A mask of 0 matches no press, so such an entry
    // could not be answered.
    return 0;
}

// Any press that can answer an entry; one that does not answer the
// expected entry ends the waves.
uint32_t AnswerMask() {
    // Pad bits outside this set, unless the expected entry uses them, neither advance a wave nor
    // spoil it.
    return PAD_RIGHT | PAD_LEFT | PAD_UP | PAD_DOWN | static_cast<uint32_t>(gConfig.buttonA) |
           static_cast<uint32_t>(gConfig.buttonB) | static_cast<uint32_t>(gConfig.buttonC) |
           static_cast<uint32_t>(gConfig.buttonD);
}

// The look points into the constant table ENTRY_LOOKS, so entries can be copied and cleared freely
// and own nothing.
struct WaveEntry {
    const EntryLook* look;
    uint32_t mask;
};

// The entries still to press, from the row's left end.
constexpr int ENTRY_FIRST_X = 61, ENTRY_STEP = 30, ENTRY_Y = 72;
constexpr double ARROW_SCALE = 0.6;
constexpr int DISC_RADIUS = 12;
constexpr int LETTER_DX = -7, LETTER_DY = -10;

void DrawEntries(const std::vector<WaveEntry>& entries, size_t from, int arrow) {
    for (size_t i = from; i < entries.size(); ++i) {
        // The position counts from the next entry to press, so the row moves left with each right
        // answer. With one of three answered, the second entry stands at x 61 and the third at x
        // 91.
        const int x = ENTRY_FIRST_X + ENTRY_STEP * static_cast<int>(i - from);
        const EntryLook& look = *entries[i].look;
        if (look.direction) {
            DrawImageRotated(x - 1, ENTRY_Y, ARROW_SCALE, look.arrowAngle, arrow, 1, 0);
        } else {
            DrawCircleShape(x, ENTRY_Y, DISC_RADIUS, look.colour, 1);
            DrawTextWithFont(x + LETTER_DX, ENTRY_Y + LETTER_DY, look.letter, MakeColor(255, 255, 255),
                             gView.commandFont);
        }
    }
}

// The beam: 18 frames a wave-length entry, a tick every sixth frame.
constexpr int BEAM_FRAMES_PER_ENTRY = 18;
// Three ticks per entry: a beam of 3 entries lasts 54 frames and ticks on frames 0, 6 and so on up
// to 48, nine times in all.
constexpr int BEAM_TICK_EVERY = 6;
constexpr int BEAM_TICK = 1;
constexpr int BEAM_FLICKER = 3;   // the beam's two looks alternate every third frame
constexpr int BEAM_DX = 50, BEAM_DY = 8;
// Applied above and below the centre line, so the stretched look is 0.9 of the picture's height at
// its full width.
constexpr double BEAM_SQUASH = 0.45;
constexpr int BEAM_LAYER_OPACITY = 180;
constexpr int BEAM_COLOUR_STEP = 86;
constexpr int AFTER_BEAM_FRAMES = 60;

// The tint of the beam's layers walks round the colour wheel one
// component at a time; a component may run past 0..255 for a frame (the
// tint clamps it).
struct BeamColour {
    int c[3] = {255, 0, 0};
    int moving = 1;
    int step = BEAM_COLOUR_STEP;
    void Step() {
        // From pure red, green climbs 86, 172, 258. Passing 255 turns the step negative and hands
        // over to blue, whose first step to -86 turns it positive again and passes on to red. The
        // changing component thus moves on at either end of the range.
        c[moving] += step;
        if (c[moving] > 255) {
            step = -step;
            moving = (moving + 1) % 3;
        } else if (c[moving] < 0) {
            moving = (moving + 1) % 3;
            step = -step;
        }
    }
};

// The star of a tick that did nothing: it hangs while its speed runs out,
// then drifts down and left.
struct HangingStar {
    bool thrown = false;
    double ox = 0, oy = 0, vx = 0, vy = 0;
    // Assigning the whole object clears the old offset too, so a star thrown again while still
    // showing starts afresh beside its enemy.
    void Throw() { *this = {true, 0, 0, 5, -7}; }
    void Step() {
        // The offset changes only once vx is negative. It falls from 5 by 0.5 a step, reaches 0
        // after ten steps and -0.5 after the eleventh, so the twelfth step is the first that moves
        // the star.
        if (vx < 0) {
            ox += vx;
            oy += vy;
        }
        // Clearing both speeds before the steps below add to them keeps the drift steady at half a
        // pixel left and 0.7 down per frame instead of accelerating.
        if (vx < 0) vx = 0;
        if (vy > 0) vy = 0;
        vx -= 0.5;
        vy += 0.7;
    }
    void Draw(const EnemySlot& e) const {
        DrawNoDamageStar(static_cast<float>(Trunc(e.x + ox + 20)), static_cast<float>(Trunc(e.y + oy - 20)), 0);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
int16_t SorrelLiftAttack(int8_t*) {
    const uint8_t target = SelectTarget(TARGET_KNOCKED_DOWN, nullptr);
    // SelectTarget is called directly here, so a cancel has to restore the partner's menu phase
    // itself, as ChoosePartnerTarget does for the skills.
    if (target == NO_TARGET) {
        gBattlePhase = BATTLE_PHASE_PARTNER;
        return PARTNER_ATTACK_CANCELLED;
    }
    RunTimedLoop(LIFT_RAISE_FRAMES, [](int) { DrawLiftScene(0); });
    // Only a flyer comes down: an enemy already within reach keeps its
    // altitude, or the end of the turn would send it up into the air.
    EnemySlot& e = gEnemies[target];
    if (e.altitude == ALTITUDE_HIGH_AIR) e.altitude = ALTITUDE_KNOCKED_DOWN;
    PlaySoundFile(LIFT_SOUND);
    // The altitude was changed before this loop, so the enemies are already drawn from their new
    // state while she holds the second picture.
    RunTimedLoop(LIFT_DOWN_FRAMES, [](int) { DrawLiftScene(1); });
    HandOverPartnerTurn();
    // The same value as after a cancel, although the turn has already been handed over here. The
    // lift deals no damage of its own, and the return value does not tell the two outcomes apart.
    return PARTNER_ATTACK_CANCELLED;
}

// ---------------------------------------------------------------------------
void SorrelHiddenBladeSkill() {
    // The target choice takes the pad as it stands, so the key that chose
    // the command is no fresh press.
    gBattlePhase = BATTLE_PHASE_ACTING;
    // The chosen slot is compared with NO_TARGET and then dropped: the slash strikes each living
    // enemy that BladeReaches accepts. On a cancel nothing has been loaded or paid yet.
    if (ChoosePartnerTarget(TARGET_ALL_REACHABLE, BLADE_PROMPT) == NO_TARGET) return;

    int pictures[std::size(BLADE_PICTURES)];
    for (size_t i = 0; i < std::size(BLADE_PICTURES); ++i) pictures[i] = LoadImageFile(BLADE_PICTURES[i]);
    gPartnerVx = BLADE_START_SPEED;
    gPartnerVy = 0;
    PlaySoundFile(BLADE_DRAW_SOUND);

    const auto drawScene = [](int picture) {
        DrawBattleBackground();
        DrawEnemies();
        DrawPlayerSprite(gPlayerState.battlePose);
        DrawAtPartner(picture);
        DrawBattleOverlay();
    };
    const int m = RunMash(PAD_RIGHT, BLADE_PROMPT, [&] { drawScene(pictures[0]); });
    const bool full = m == MASH_FULL;

    // Paid only after the mashing, and with no gauge points, so the hand keeps its cards.
    PayPartnerSkill(BLADE_SPIRIT, 0);
    AddCardGauge();
    // The distance left from wherever she stands, split over the dash: from x 200 it is 80 a
    // frame. It is negative if she stands beyond BLADE_END_X, which is why the dash below has a
    // limit for either direction.
    const float speed = (BLADE_END_X - gPartnerX) / BLADE_DASH_FRAMES;
    gPartnerVx = speed;

    // Worked out once before the dash, so the numbers shown and the damage dealt are the same.
    // Slots that are dead or out of reach stay at 0.
    int16_t damage[ENEMY_SLOT_COUNT] = {};
    // At rank 1 with no badge bonus and a full meter this is 1.5 + 3 + 1 = 5.5. Against defence 1
    // that leaves 4.5, and 4 is dealt: the fraction is dropped after the defence is taken off.
    const double base = Rank() * BLADE_RANK_SHARE + BLADE_BASE + gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] + (full ? 1 : 0);
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        const EnemySlot& e = gEnemies[slot];
        if (Living(slot) && BladeReaches(e)) damage[slot] = static_cast<int16_t>(Trunc(base - e.defence));
    }

    RunTimedLoop(BLADE_DASH_FRAMES, [&](int f) {
        // The limit keeps rounding in the repeated float additions from carrying her past the end
        // point.
        gPartnerX = speed >= 0 ? std::min(gPartnerX + speed, BLADE_END_X) : std::max(gPartnerX + speed, BLADE_END_X);
        drawScene(pictures[1]);
        SetBlendMode(BLEND_ALPHA, 255 - BLADE_FLASH_FADE * f);
        DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(255, 255, 255), 1);
        // The blend mode outlives the draw call, so it is put back before the next frame draws its
        // background.
        SetBlendMode(BLEND_OPAQUE, 255);
    });

    PlaySoundFile(BLADE_SLASH_SOUND);
    gPartnerX = BLADE_END_X;
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        gEnemies[slot].pose = ENEMY_POSE_REELING;
        Play(gSoundBank.hitSound);
    }
    if (full) Play(gSoundBank.niceSound);

    for (size_t stage = 0; stage < std::size(BLADE_AFTER_FRAMES); ++stage) {
        RunTimedLoop(BLADE_AFTER_FRAMES[stage], [&](int) {
            // The two pictures before the slash are skipped, so stage 0 shows picture 2 and stage
            // 2 shows picture 4.
            drawScene(pictures[2 + stage]);
            if (stage != 0) return;
            for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
                // Defence above the base gives a negative result, so zero and below both show no
                // number.
                if (!Living(slot) || damage[slot] <= 0) continue;
                ShowEnemyHit(slot, damage[slot], 0);
                if (full) DrawEnemyNiceStamp();
            }
        });
    }

    SetAllPoses(ENEMY_POSE_IDLE);
    // Damage is applied after the show, so enemies that this blow defeats are still drawn through
    // the poses. The attack is finished afterwards, when the totals have been taken.
    DamageEnemiesByTotals(damage);
    gPartnerY = gPartnerHomeY;
    FinishPartnerAttack();
    FinishPartnerSkill({pictures[0], pictures[1], pictures[2], pictures[3], pictures[4]}, true);
}

// ---------------------------------------------------------------------------
void SorrelTauntSkill() {
    const int mark = LoadImageFile(ANGRY_MARK);
    // The target choice takes the pad as it stands, so the key that chose
    // the command is no fresh press.
    gBattlePhase = BATTLE_PHASE_ACTING;
    // The mark is loaded before the choice, so the cancel path must release it. The two poses are
    // loaded only after a target is confirmed and need no release here.
    if (ChoosePartnerTarget(TARGET_ALL, TAUNT_PROMPT) == NO_TARGET) {
        ReleaseHandle(mark);
        return;
    }
    const int mashPose = LoadImageFile(TAUNT_PICTURES[0]);
    const int tauntPose = LoadImageFile(TAUNT_PICTURES[1]);

    const int m = RunMash(PAD_DOWN, TAUNT_PROMPT, [&] {
        DrawBattleBackground();
        DrawEnemies();
        DrawPlayerSprite(gPlayerState.battlePose);
        DrawAtPartner(mashPose);
        DrawBattleOverlay();
    });
    const bool full = m == MASH_FULL;

    PayPartnerSkill(TAUNT_SPIRIT, 0);
    // From here on the enemies are drawn after the partner, the reverse of the mashing scene, and
    // the marks go over the finished scene.
    const auto drawScene = [&] {
        DrawBattleBackground();
        DrawPlayerSprite(gPlayerState.battlePose);
        DrawAtPartner(tauntPose);
        DrawEnemies();
        DrawBattleOverlay();
    };
    const auto drawMarks = [&](double scale) {
        for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
            if (!Living(slot)) continue;
            const EnemySlot& e = gEnemies[slot];
            int w = 0, h = 0;
            GetEnemyImageSize(slot, &w, &h);
            // The shares are whole-number divisions: a picture 70 wide and 100 high puts the mark
            // 10 to the right and 14 up.
            DrawImageRotated(e.x + w / MARK_SHARE, e.y - h / MARK_SHARE, scale, 0.0, mark, 1, 0);
        }
    };
    RunTimedLoop(TAUNT_POSE_FRAMES, [&](int) { drawScene(); });
    RunTimedLoop(MARK_GROW_FRAMES, [&](int k) {
        drawScene();
        drawMarks(MARK_GROWTH * k);
    });
    PlaySoundFile(ANGRY_SOUND);
    RunTimedLoop(MARK_HOLD_FRAMES, [&](int) {
        drawScene();
        drawMarks(1.0);
    });

    // There is no failure: even without a single press each living enemy is taunted for one turn,
    // and anything short of a full meter gives no more than that.
    const int8_t turns = full ? TAUNT_TURNS_FULL : TAUNT_TURNS;
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot)
        if (Living(slot)) ApplyEnemyStatus(slot, STATUS_TAUNTED, turns, 0);

    FinishPartnerSkill({mark, mashPose, tauntPose}, false);
}

// ---------------------------------------------------------------------------
void SorrelBusterSparkSpell() {
    // As with the blade, the slot itself is not used; the beam later ticks on every living enemy.
    if (ChoosePartnerTarget(TARGET_ALL, SPARK_PROMPT) == NO_TARGET) return;
    // Paid before the waves begin, so failing the first one still costs the full price. The beam
    // then runs at its shortest, three entries long.
    PayPartnerSkill(SPARK_SPIRIT, SPARK_GAUGE_POINTS);
    const int arrow = LoadImageFile(ARROW_PICTURE);
    const int pose = LoadImageFile(SPARK_POSE);
    const int dimmedPose = LoadImageFile(SPARK_POSE_DIMMED);
    gPartnerX = gPartnerHomeX;
    // The button that confirmed the target must be let go first, or it could run into the first
    // wave. A false result skips the waves and goes straight to the beam.
    bool open = WaitUntilNoButtonHeld();

    // The waves: each completed one makes the next one entry longer.
    int n = FIRST_WAVE_LENGTH;
    std::vector<WaveEntry> entries;
    while (open) {
        entries.clear();
        for (int i = 0; i < n; ++i) {
            // The clamp keeps the index inside the table even if the roll falls outside 0 to 7.
            const EntryLook& look = ENTRY_LOOKS[std::clamp(RandomUpTo(SPARK_ENTRY_ROLL), 0, SPARK_ENTRY_ROLL)];
            entries.push_back({&look, EntryMask(look.kind)});
        }
        size_t p = 0;
        bool failed = false;
        int frame = 0;
        // A key still held from the last wave is no answer.
        uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
        open = RunFrameLoop(previous, [&](const FrameInput& input) {
            // The index is in range because the loop ends on the frame that p reaches the end. The
            // right key is tested first, so pressing it together with a wrong one counts as right,
            // and one frame answers at most one entry.
            if (input.pressed & entries[p].mask) {
                Play(gSoundBank.confirmSound);
                ++p;
            } else if (input.pressed & AnswerMask()) {
                Play(gSoundBank.refusalSound);
                failed = true;
            }
            DrawBattleBackground();
            DrawPlayerSprite(gPlayerState.battlePose);
            DrawEnemies();
            DrawAtPartner(pose);
            DrawActionPrompt(SPARK_PROMPT, false);
            DrawEntries(entries, p, arrow);
            // The frame count comes last, so a right final press on the 180th frame still
            // completes the wave.
            const bool over = failed || p == entries.size() || ++frame >= WAVE_FRAMES;
            return over ? LoopStep::Last : LoopStep::Next;
        });
        // A wrong key, the time limit and a loop ended from outside all leave entries unanswered,
        // so this one test covers them and n keeps its value.
        if (p < entries.size()) break;
        ++n;
        ShowSparkCharge(0);
    }

    ShowPartnerSpellCutIn(PARTNER_SORREL);
    ShowSparkCharge(1);

    int beam[BEAM_PICTURE_COUNT];
    for (int i = 0; i < BEAM_PICTURE_COUNT; ++i) beam[i] = LoadImageFile(BEAM_PICTURES[i]);
    int w = 0, h = 0;
    // The size of this one picture sets the centre and the stretched box for all the beam's
    // layers.
    GetImageSize(beam[3], &w, &h);
    PlaySoundFile(BEAM_SOUND);

    int16_t totals[ENEMY_SLOT_COUNT] = {};
    bool hit[ENEMY_SLOT_COUNT] = {};
    HangingStar stars[ENEMY_SLOT_COUNT];
    BeamColour colour;
    const auto drawBase = [&] {
        DrawDimmedBattleBackground();
        DrawPlayerSprite(gPlayerState.battlePose);
        DrawEnemies();
        DrawAtPartner(dimmedPose);
    };
    RunTimedLoop(BEAM_FRAMES_PER_ENTRY * n, [&](int t) {
        if (t % BEAM_TICK_EVERY == 0) {
            for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
                if (!Living(slot)) continue;
                EnemySlot& e = gEnemies[slot];
                // Defence 1 or more reduces a tick to nothing, while a negative defence raises it:
                // at -1 each tick deals 2.
                const int d = std::max(0, BEAM_TICK - e.defence);
                // Ticks are only added up here and dealt together after the show, so the growing
                // total can be drawn each frame while the enemy stays alive.
                totals[slot] = static_cast<int16_t>(totals[slot] + d);
                if (d >= 1) {
                    Play(gSoundBank.hitSound);
                    e.pose = ENEMY_POSE_REELING;
                    hit[slot] = true;
                } else {
                    Play(gSoundBank.noDamageSound);
                    stars[slot].Throw();
                }
            }
        }
        drawBase();
        const double cx = gPartnerX + BEAM_DX + w / 2, cy = gPartnerY + BEAM_DY;
        const int x1 = Trunc(gPartnerX + BEAM_DX), x2 = Trunc(gPartnerX + BEAM_DX + w);
        const int y1 = Trunc(cy - BEAM_SQUASH * h), y2 = Trunc(cy + BEAM_SQUASH * h);
        // Frames 0 to 2 use the natural size and 3 to 5 the stretched one. The core picture
        // switches between the first two on the same beat.
        const bool wide = (t / BEAM_FLICKER) % 2 == 0;
        const auto layer = [&](int picture) {
            if (wide) DrawImageRotated(cx, cy, 1.0, 0.0, picture, 1, 0);
            else DrawImageStretched(x1, y1, x2, y2, picture, 1);
        };
        // The core is drawn before the blend and the tint are set, so it keeps its own colours at
        // full opacity.
        DrawImageRotated(cx, cy, 1.0, 0.0, beam[wide ? 0 : 1], 1, 0);
        SetBlendMode(BLEND_ALPHA, BEAM_LAYER_OPACITY);
        const int r = colour.c[0], g = colour.c[1], b = colour.c[2];
        SetDrawTint(r, g, b);
        layer(beam[2]);
        layer(beam[5]);
        // The same three components in rotated order give the second pair of layers another hue:
        // when the first pair is red (255, 0, 0), this pair is blue (0, 0, 255).
        SetDrawTint(g, b, r);
        layer(beam[4]);
        layer(beam[3]);
        colour.Step();
        // Tint and opacity must both be reset before the hit numbers and stars below, which would
        // otherwise take on the beam's colour.
        SetDrawTint(255, 255, 255);
        SetBlendMode(BLEND_OPAQUE, 255);
        for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
            EnemySlot& e = gEnemies[slot];
            if (totals[slot] > 0) {
                e.pose = hit[slot] ? ENEMY_POSE_STRUCK : ENEMY_POSE_REELING;
                ShowEnemyHit(slot, totals[slot], 0);
            }
            if (stars[slot].thrown) {
                stars[slot].Step();
                stars[slot].Draw(e);
            }
        }
    });

    // The beam is gone but the totals stay readable for another second's worth of scene, with the
    // struck enemies reeling.
    RunTimedLoop(AFTER_BEAM_FRAMES, [&](int) {
        drawBase();
        for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
            if (totals[slot] <= 0) continue;
            gEnemies[slot].pose = ENEMY_POSE_REELING;
            ShowEnemyHit(slot, totals[slot], 0);
        }
    });

    SetAllPoses(ENEMY_POSE_IDLE);
    // Each enemy takes its sum in a single blow, and only then is the attack finished. The poses
    // are set to idle once more after that step.
    DamageEnemiesByTotals(totals);
    FinishPlayerAttack();
    SetAllPoses(ENEMY_POSE_IDLE);
    gPartnerY = gPartnerHomeY;
    FinishPartnerSkill({arrow, pose, dimmedPose, beam[0], beam[1], beam[2], beam[3], beam[4], beam[5]}, false);
}

// Pilka's battle actions.  Her basic attack is a big shot fired from her
// place at one enemy: A pressed just before it lands sets off a second,
// exploding hit.  Her skills raise a red field that the enemies' shots pass
// through for the rest of the turn, a purple field that makes half of the
// enemies' attacks miss for three turns, and, as her spell, a potion that
// strengthens the player's attack and defence for ten turns.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "battle/card_gauge.h"
#include "battle/enemy_damage.h"
#include "battle/statuses.h"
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

// ---- the big shot -----------------------------------------------------------
constexpr const char* SHOT_PICTURE = ".\\Graphic\\Pilka-Zayaku.png";
constexpr const char* SHOT_PROMPT = "弾が当たる直前にAを押せ！";
// The shot leaves SHOT_MUZZLE_X right of her and flies SHOT_STEP_X a frame.
constexpr double SHOT_MUZZLE_X = 20;
constexpr double SHOT_STEP_X = 10;
constexpr double SHOT_SCALE = 0.75;
// It strikes an enemy this far beyond the halves of the enemy's picture.
constexpr int SHOT_REACH_X = 20, SHOT_REACH_Y = 15;
// Her action animation: picture 0 winds up, picture 1 fires.
constexpr int SHOT_ANIMATION = 0;
constexpr int WIND_UP_PICTURE = 0, FIRING_PICTURE = 1;
constexpr int WIND_UP_FRAMES = 12;
constexpr int FIRST_HIT_FRAMES = 20;
// The press window: the press sets the counter to 1, every flight frame
// (the press frame included) adds 1, and past TIMING_COUNT_LAST it is spent.
// So the shot must land on the press frame or one of the four after it.
constexpr int TIMING_COUNT_LAST = 6;
// A shot aimed at a living enemy meets it long before either limit; one
// that meets nobody leaves the screen.
constexpr double SHOT_LOST_MARGIN = 200;
constexpr int SHOT_FLIGHT_FRAME_CAP = 240;
// The second hit's explosion: it grows EXPLOSION_GROWTH px a frame to
// EXPLOSION_RADIUS by frame EXPLOSION_FULL_FROM, holds, and shrinks by the
// same step from frame EXPLOSION_SHRINK_FROM on.
constexpr int EXPLOSION_FRAMES = 60;
constexpr int EXPLOSION_GROWTH = 10;
constexpr int EXPLOSION_FULL_FROM = 8, EXPLOSION_SHRINK_FROM = 52;
constexpr int EXPLOSION_RADIUS = 80;
constexpr int EXPLOSION_RED = 230;
constexpr uint8_t RATING_NONE = 0, RATING_NICE = 1;

// ---- the fields ---------------------------------------------------------------
constexpr const char* RED_FIELD_PICTURE = ".\\Graphic\\Effect-FUR.png";
constexpr const char* PURPLE_FIELD_PICTURE = ".\\Graphic\\Effect-FUV.png";
// Both fields go up with the same sound.
constexpr const char* FIELD_SOUND = ".\\SE\\FUR.wav";
constexpr double RED_FIELD_COST = 1, PURPLE_FIELD_COST = 3;
constexpr int FIELD_POSE_FRAMES = 20, FIELD_GROW_FRAMES = 40, FIELD_FRAME_FRAMES = 30;
constexpr double FIELD_GROWTH = 0.06;   // of the picture's scale, a frame
constexpr int TRANSLUCENT = 128;        // the red field shows the party through
constexpr int8_t EVASION_TURNS = 3;

// ---- the potion -------------------------------------------------------------
constexpr const char* POTION_PICTURE = ".\\Graphic\\Pilka-Sengun.png";
constexpr const char* POTION_TAKEN_PICTURE = ".\\Graphic\\Velka-Sengun.png";
constexpr double POTION_SPIRIT = 3;
constexpr int POTION_GAUGE_POINTS = 3;
constexpr int POTION_HANDED_FRAMES = 40, POTION_TAKEN_FRAMES = 60;
constexpr int8_t POTION_AMOUNT = 1, POTION_TURNS = 10;
constexpr int PLAYER_SLOT = 0;

constexpr int16_t STANDING = 0;

uint32_t ButtonA() { return static_cast<uint32_t>(gConfig.buttonA); }
void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }
void DrawCentred(double x, double y, double scale, double angle, int picture) {
    DrawImageRotated(x, y, scale, angle, picture, 1, 0);
}

// The first living slot the shot at (x, y) meets.  Only how far the enemy
// still is ahead of the shot counts across, so an enemy the shot has passed
// is met as well.
int SlotMetByShot(double x, double y) {
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        const EnemySlot& e = gEnemies[slot];
        if (!e.alive) continue;
        int w = 0, h = 0;
        GetEnemyImageSize(slot, &w, &h);
        if (e.x - x < w / 2 + SHOT_REACH_X && std::fabs(e.y - y) <= h / 2 + SHOT_REACH_Y) return slot;
    }
    return -1;
}

void DrawShotScene(int picture) {
    DrawBattleBackground();
    DrawPlayerSprite(STANDING);
    DrawPartnerActionFrame(SHOT_ANIMATION, picture);
    DrawEnemies();
    DrawBattleOverlay();
}

int ExplosionRadius(int v) {
    if (v < EXPLOSION_FULL_FROM) return EXPLOSION_GROWTH * v;
    if (v < EXPLOSION_SHRINK_FROM) return EXPLOSION_RADIUS;
    return EXPLOSION_RADIUS - EXPLOSION_GROWTH * (v - EXPLOSION_SHRINK_FROM);
}

// What the struck enemy shows while a hit is on screen: the number and the
// rating, or the star of a hit that did nothing.
struct HitShow {
    int slot = 0;
    bool star = false;
    StruckStar flyingStar;
    uint8_t rating = RATING_NONE;

    void NoDamage() {
        Play(gSoundBank.noDamageSound);
        star = true;
        flyingStar.Restart();
    }
    void Damage(uint8_t r) {
        star = false;
        rating = r;
        gEnemies[slot].pose = ENEMY_POSE_REELING;
    }
    void Draw(int total) {
        if (star) {
            flyingStar.Step();
            flyingStar.Draw(gEnemies[slot]);
        } else {
            ShowEnemyHit(slot, static_cast<int16_t>(total), rating);
        }
    }
};

// The red field shows the player and the partner through it.
void DrawFieldScene(bool translucent, bool overlay) {
    const PlayerState& p = gPlayerState;
    DrawBattleBackground();
    if (translucent) SetBlendMode(BLEND_ALPHA, TRANSLUCENT);
    DrawPlayerSprite(p.battlePose);
    if (translucent) SetBlendMode(BLEND_ALPHA, TRANSLUCENT);
    DrawPartnerSprite(PARTNER_POSE_ABILITY);
    SetBlendMode(BLEND_OPAQUE, 255);
    DrawEnemies();
    if (overlay) DrawBattleOverlay();
}

// The course both fields share once the skill is paid: her pose, the field
// growing out of her, then the field's frame round the screen.
void RaiseField(int picture, bool translucent, bool overlay, void (*drawFrame)()) {
    RunTimedLoop(FIELD_POSE_FRAMES, [&](int) { DrawFieldScene(false, overlay); });
    PlaySoundFile(FIELD_SOUND);
    RunTimedLoop(FIELD_GROW_FRAMES, [&](int j) {
        DrawFieldScene(translucent, overlay);
        DrawCentred(gPartnerX, gPartnerY, FIELD_GROWTH * j, 0, picture);
    });
    RunTimedLoop(FIELD_FRAME_FRAMES, [&](int) {
        DrawFieldScene(translucent, overlay);
        drawFrame();
    });
}

// Evasion for EVASION_TURNS turns: a held evasion starts over rather than
// being added twice.
void GivePlayerEvasion() {
    PlayerState& p = gPlayerState;
    if (const auto held = PlayerStatusIndex(STATUS_EVASION)) {
        p.statuses[*held].turns = EVASION_TURNS;
    } else {
        p.statuses.push_back({STATUS_EVASION, EVASION_TURNS});
    }
}

}  // namespace

int16_t PilkaBigShotAttack(int8_t* struckSlot) {
    const int shotPicture = LoadImageFile(SHOT_PICTURE);
    const uint8_t target = ChoosePartnerTarget(TARGET_CHOOSE, SHOT_PROMPT);
    if (target == NO_TARGET) {
        ReleaseHandle(shotPicture);
        return PARTNER_ATTACK_CANCELLED;
    }
    // The press that confirmed the target is no press of the window.
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);

    double x = gPartnerX + SHOT_MUZZLE_X, y = gPartnerY;
    const EnemySlot& aim = gEnemies[target];
    const double dx = aim.x - x;
    // A target straight above or below the muzzle: the shot flies level.
    const double slope = dx != 0 ? (aim.y - y) * SHOT_STEP_X / dx : 0.0;
    const double angle = std::atan(slope / SHOT_STEP_X);

    RunTimedLoop(WIND_UP_FRAMES, [](int) {
        DrawShotScene(WIND_UP_PICTURE);
        DrawActionPrompt(SHOT_PROMPT, false);
    });
    Play(gSoundBank.shotSound);

    int timing = 0;
    bool pressSpent = false;
    int struck = -1;
    int frames = 0;
    const bool open = RunFrameLoop(previous, [&](const FrameInput& in) {
        x += SHOT_STEP_X;
        y += slope;
        // Only the first press of the flight counts, early or not.
        if (!pressSpent && (in.pressed & ButtonA())) {
            pressSpent = true;
            timing = 1;
        }
        if (timing > 0 && ++timing > TIMING_COUNT_LAST) timing = 0;
        struck = SlotMetByShot(x, y);
        if (struck >= 0) return LoopStep::Exit;
        if (x > SCREEN_WIDTH + SHOT_LOST_MARGIN || ++frames >= SHOT_FLIGHT_FRAME_CAP) return LoopStep::Exit;
        DrawShotScene(FIRING_PICTURE);
        DrawCentred(x, y, SHOT_SCALE, angle, shotPicture);
        DrawActionPrompt(SHOT_PROMPT, false);
        return LoopStep::Next;
    });
    // After a closed window the shot lands on its target untimed.
    if (!open && struck < 0 && aim.alive) {
        struck = target;
        timing = 0;
    }
    if (struck < 0) {
        ReleaseHandle(shotPicture);
        return 0;
    }

    EnemySlot& e = gEnemies[struck];
    const PartnerRecord& pilka = gPartners[PARTNER_PILKA];
    const int16_t hit =
        static_cast<int16_t>(gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] + pilka.attack + pilka.rank - e.defence);
    HitShow show;
    show.slot = struck;
    if (hit > 0) {
        Play(gSoundBank.hitSound);
        show.Damage(RATING_NONE);
    } else {
        show.NoDamage();
    }
    int total = std::max<int>(hit, 0);
    AddCardGauge();
    const int impactX = Trunc(e.x), impactY = Trunc(e.y);
    RunTimedLoop(FIRST_HIT_FRAMES, [&](int) {
        DrawShotScene(FIRING_PICTURE);
        show.Draw(total);
    });

    if (timing > 0) {
        // The second hit is as strong as the first and one more.
        total += hit + 1;
        if (hit >= 0) {
            show.Damage(RATING_NICE);
            Play(gSoundBank.hitSound);
            Play(gSoundBank.niceSound);
            Play(gSoundBank.niceHitSound);
        } else {
            show.NoDamage();
        }
        Play(gSoundBank.bombSound);
        RunTimedLoop(EXPLOSION_FRAMES, [&](int v) {
            DrawShotScene(FIRING_PICTURE);
            const int r = ExplosionRadius(v);
            DrawCircleShape(impactX, impactY, r, MakeColor(EXPLOSION_RED, 0, 0), 1);
            DrawCircleShape(impactX, impactY, r, MakeColor(255, 255, 255), 0);
            show.Draw(total);
        });
        total = std::max(total, 0);
    }

    e.pose = ENEMY_POSE_IDLE;
    const int16_t dealt = static_cast<int16_t>(std::min<int>(total, INT16_MAX));
    DamageEnemy(struck, dealt);
    *struckSlot = static_cast<int8_t>(struck);
    ReleaseHandle(shotPicture);
    return dealt;
}

void PilkaInfraredSkill() {
    const int field = LoadImageFile(RED_FIELD_PICTURE);
    gBattlePhase = BATTLE_PHASE_ACTING;
    if (ChoosePartnerTarget(TARGET_PLAYER, nullptr) == NO_TARGET) {
        ReleaseHandle(field);
        return;
    }
    PayPartnerSkill(RED_FIELD_COST, 0);
    RaiseField(field, true, true, DrawRedFieldFrame);
    // Until the end of the turn the enemies' shots pass through the player.
    gRedField = 1;
    gPartnerY = gPartnerHomeY;
    FinishPartnerSkill({field}, false);
}

void PilkaUltravioletSkill() {
    const int field = LoadImageFile(PURPLE_FIELD_PICTURE);
    gBattlePhase = BATTLE_PHASE_ACTING;
    if (ChoosePartnerTarget(TARGET_PLAYER, nullptr) == NO_TARGET) {
        ReleaseHandle(field);
        return;
    }
    PayPartnerSkill(PURPLE_FIELD_COST, 0);
    RaiseField(field, false, false, DrawPurpleFieldFrame);
    // Half of the enemies' attacks miss while the evasion lasts; its end
    // takes the field down.
    gPurpleField = 1;
    GivePlayerEvasion();
    gPartnerY = gPartnerHomeY;
    FinishPartnerSkill({field}, false);
}

void PilkaPotionSpell() {
    if (ChoosePartnerTarget(TARGET_PLAYER, nullptr) == NO_TARGET) return;
    const int potion = LoadImageFile(POTION_PICTURE);
    const int taken = LoadImageFile(POTION_TAKEN_PICTURE);
    PayPartnerSkill(POTION_SPIRIT, POTION_GAUGE_POINTS);
    ShowPartnerSpellCutIn(PARTNER_PILKA);

    const PlayerState& p = gPlayerState;
    // She hands the potion over halfway to the player, who drinks it.
    RunTimedLoop(POTION_HANDED_FRAMES, [&](int) {
        DrawDimmedBattleBackground();
        DrawEnemies();
        DrawCentred((gPartnerX + p.x) / 2, gPartnerY, 1, 0, potion);
    });
    RunTimedLoop(POTION_TAKEN_FRAMES, [&](int) {
        DrawDimmedBattleBackground();
        DrawEnemies();
        DrawPartnerSprite(STANDING);
        DrawCentred(p.x, p.y, 1, 0, taken);
    });
    BuffPlayer(false, PLAYER_SLOT, POTION_AMOUNT, POTION_TURNS);
    BuffPlayer(true, PLAYER_SLOT, POTION_AMOUNT, POTION_TURNS);
    FinishPartnerSkill({potion, taken}, false);
}

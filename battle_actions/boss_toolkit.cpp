/*
 * Carries an enemy action from its first picture to its reset. An ActionHit passes through the
 * steps in order: the guard window sets its guard state, one of the Apply functions its damage and
 * hurt pose, and the aftermath draws from both, clearing the one-time flags as it goes.
 * ResetAfterAction then puts the actors back at their homes. The spell title and the summon stand
 * apart from the hit; a summon fills a slot and gives it a home before FlySummonIn flies the enemy
 * there. Enemy slots, the player's state, the substitute and the pillar are shared globals.
 */
#include "battle_actions/boss_toolkit.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_view.h"
#include "battle/card_gauge.h"
#include "battle/enemy_list.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

// The pinch badge's dodge of a guarded direct hit: out of RandomUpTo(999),
// at or above 500.
constexpr int PINCH_DODGE_ROLL = 999;
constexpr int PINCH_DODGE_FROM = 500;

// The spell title slides in from x 820 and the cut-in from the screen's
// right edge, 40 px a frame; the cut-in fades from frame 30, 16 a frame.
constexpr int SPELL_TITLE_START_X = 820;
constexpr int SPELL_SLIDE_STEP = 40;
constexpr int CUT_IN_FADE_FROM = 30;
constexpr int CUT_IN_FADE_STEP = 16;
constexpr const char* SPELL_SOUND = ".\\SE\\Spell.wav";

bool ValidSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

void SetPosesIdle() {
    for (int i = 0; i < EnemySlotsInUse(); ++i) gEnemies[i].pose = 0;
}

}  // namespace

// ---- pictures --------------------------------------------------------------
int ActionPictures::Load(const char* path) {
    const int handle = LoadImageFile(path);
    if (handle <= 0) {
        // Told once per file: every use of the action would repeat it.
        static std::set<std::string> told;
        // The insert succeeds only for a path not seen before; the set is static, so this holds
        // across all ActionPictures objects.
        if (told.insert(path).second)
            std::fprintf(stderr, "warning: %s is missing; the action goes on without it\n", path);
        return 0;
    }
    handles_.push_back(handle);
    return handle;
}

void ActionPictures::ReleaseAll() {
    for (int handle : handles_) ReleaseHandle(handle);
    // Emptied so that the destructor, running after an explicit call, releases no handle twice.
    handles_.clear();
}

// ---- the action frame ------------------------------------------------------
void DrawBackdrop(Backdrop backdrop) {
    if (backdrop == Backdrop::Dimmed) {
        DrawDimmedBattleBackground();
    } else {
        DrawBattleBackground();
    }
}

void DrawPlayerAndPartner(int16_t pose, bool supportsSubstitute) {
    if (supportsSubstitute && gSubstitute) {
        DrawPlayerSprite(ACTION_POSE_STAND);
        DrawPartnerSprite(pose);
    } else {
        DrawPlayerSprite(pose);
        DrawPartnerSprite(ACTION_POSE_STAND);
    }
}

void DrawPictureAt(int picture, double x, double y, bool mirrored) {
    if (picture > 0) DrawImageRotated(x, y, 1.0, 0.0, picture, 1, mirrored ? 1 : 0);
}

void DrawEnemiesWithPicture(int actingSlot, int picture, int skipSlot) {
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        // Tested before the acting slot, so a skipped slot is not drawn even when it is the one
        // acting.
        if (i == skipSlot) continue;
        if (i == actingSlot && picture > 0) {
            DrawPictureAt(picture, gEnemies[i].x, gEnemies[i].y);
        } else {
            DrawEnemy(i, 0);
        }
    }
}

// ---- the guard window ------------------------------------------------------
void ResetGuardWindow(ActionHit& hit, GuardKey key) {
    if (key == GuardKey::Guard) {
        // Only the guard key's poll is handed the counter flag; the graze key's leaves
        // hit.countered as it was.
        PollGuardKey(true, hit.countered);
    } else {
        PollGrazeKey(true);
    }
    // A window in which no poll follows therefore closes unguarded.
    hit.guardResult = 0;
}

bool PollGuardWindow(ActionHit& hit, GuardKey key) {
    hit.guardResult = key == GuardKey::Guard ? PollGuardKey(false, hit.countered) : PollGrazeKey(false);
    // A negative poll is the counter stance's answer; zero and above let the window go on, and
    // only above zero counts as guarding.
    return hit.guardResult >= 0;
}

int16_t GuardWindowPose(const ActionHit& hit) { return hit.guardResult > 0 ? ACTION_POSE_GUARD : ACTION_POSE_STAND; }

void CloseGuardWindow(ActionHit& hit) {
    // What counts is the last poll alone: a guard that was positive earlier but has dropped to 0
    // leaves the hit unguarded.
    if (hit.guardResult <= 0) return;
    hit.guardState = GUARD_MADE;
    hit.rating = RATING_NICE;
    hit.hurtPose = ACTION_POSE_GUARD;
    PlaySoundHandle(gSoundBank.niceSound, PLAY_BACKGROUND);
}

WindowEnd RunGuardWindow(ActionHit& hit, int frames, const std::function<void(int, int16_t)>& draw,
                         bool pollWhileSubstitute) {
    ResetGuardWindow(hit);
    int f = 0;
    // The loop leaves with Exit both when its frames are done and when the hit is countered; this
    // flag tells the two apart.
    bool countered = false;
    uint32_t previous = 0;
    const bool open = RunFrameLoop(previous, [&](const FrameInput&) {
        if (f >= frames) return LoopStep::Exit;
        // When polling is off for the substitute, guardResult keeps the 0 of the reset, so the
        // pose stays standing and the hit unguarded.
        if ((pollWhileSubstitute || !gSubstitute) && !PollGuardWindow(hit)) {
            countered = true;
            return LoopStep::Exit;
        }
        draw(f, GuardWindowPose(hit));
        ++f;
        return LoopStep::Next;
    });
    if (countered) return WindowEnd::Countered;
    if (!open) return WindowEnd::Closed;
    // Reached only after a full run: a countered or closed window gets no stamp and no nice sound.
    CloseGuardWindow(hit);
    return WindowEnd::Done;
}

// ---- resolving the hit -----------------------------------------------------
void ApplyDirectHit(ActionHit& hit, int strength) {
    PlayerState& p = gPlayerState;
    // Strength 10 against guard state 2 and defence 3 gives 10 - 2 - 3 + 1 = 6.
    int16_t d = static_cast<int16_t>(strength - hit.guardState - p.defence + 1);
    // The roll comes last in the condition, so a number is drawn only for a guarded hit in a pinch
    // with the badge on. 500 of the 1000 draws dodge.
    if (p.hp <= PINCH_RATIO * p.maxHp && gBadgeFlags[BADGE_FLAG_PINCH_DODGE] && hit.Guarded() &&
        RandomUpTo(PINCH_DODGE_ROLL) >= PINCH_DODGE_FROM) {
        d = 0;
        hit.rating = RATING_PERFECT_GUARD;
    } else if (d <= 0) {
        d = 0;
    } else {
        AddCardGauge();
        PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
    }
    // The pillar absorbs the whole hit: with durability 4 and damage 9 it falls, and the remaining
    // 5 do not reach the player's HP. hit.damage still records the 9.
    if (gPillarUp) {
        gPillarDurability -= d;
        if (gPillarDurability <= 0) gPillarUp = 0;
    } else {
        p.hp = std::max(0, p.hp - d);
    }
    hit.damage = d;
    // A guarded hit that still hurts keeps the guarding pose from CloseGuardWindow and does not
    // flash.
    if (d > 0 && !hit.Guarded()) {
        hit.hurtPose = ACTION_POSE_HURT;
        hit.firstFrame = 1;
    }
}

namespace {
// Marks a hit as ApplyDirectHit does, but must run after the damage rule has returned, since it
// judges by the damage and guard state left in the hit.
void MarkHurt(ActionHit& hit) {
    if (hit.damage > 0 && !hit.Guarded()) {
        hit.hurtPose = ACTION_POSE_HURT;
        hit.firstFrame = 1;
    }
}
}  // namespace

void ApplyHitToPlayer(ActionHit& hit, float damage, PlayerHitType type) {
    hit.damage = damage;
    ApplyDamageToPlayer(hit.damage, hit.evaded, hit.rating, type, static_cast<int16_t>(hit.guardResult),
                        hit.firstFrame, hit.guardState);
    MarkHurt(hit);
}

void ApplyHitToPartner(ActionHit& hit, float damage) {
    // Turns the later drawing to the partner: the flash, the hurt pose and the place of the damage
    // number.
    hit.onPartner = true;
    hit.damage = damage;
    ApplyDamageToPartner(hit.damage, hit.evaded, hit.rating, false, static_cast<int16_t>(hit.guardResult),
                         hit.firstFrame, hit.guardState);
    MarkHurt(hit);
}

// ---- the aftermath ---------------------------------------------------------
void DrawStruckActors(ActionHit& hit, bool supportsSubstitute) {
    const bool partnerStruck = hit.onPartner || (supportsSubstitute && gSubstitute);
    if (hit.firstFrame) {
        // Drawing uses the flag up, so call this once per presented frame or the flash is lost.
        hit.firstFrame = 0;
        if (partnerStruck) {
            DrawPlayerSprite(ACTION_POSE_STAND);
            DrawPartnerSprite(ACTION_POSE_FLASH);
        } else {
            if (hit.evaded) {
                DrawPictureAt(gView.playerSilhouette, gPlayerState.x, gPlayerState.y);
            } else {
                DrawPlayerSprite(ACTION_POSE_FLASH);
            }
            DrawPartnerSprite(ACTION_POSE_STAND);
        }
        return;
    }
    if (partnerStruck) {
        DrawPlayerSprite(ACTION_POSE_STAND);
        DrawPartnerSprite(hit.hurtPose);
    } else {
        DrawPlayerSprite(hit.hurtPose);
        DrawPartnerSprite(ACTION_POSE_STAND);
    }
}

void DrawHitResult(ActionHit& hit, DamageShown shown) {
    if (hit.damage > 0) {
        // The fraction is dropped: 7.9 shows as 7.
        const int16_t number = static_cast<int16_t>(hit.damage);
        if (shown == DamageShown::AtLeftEdge || hit.onPartner) {
            DrawDamageAtLeftEdge(number);
        } else {
            DrawDamageOnPlayer(number);
        }
        if (hit.Guarded()) DrawRatingStamp(static_cast<int8_t>(hit.rating));
        return;
    }
    hit.star.Step();
    hit.star.Draw();
    if (hit.Guarded()) DrawRatingStamp(static_cast<int8_t>(hit.rating));
    if (!hit.noDamageSounded) PlaySoundHandle(gSoundBank.noDamageSound, PLAY_BACKGROUND);
    hit.noDamageSounded = true;
}

bool RunAftermath(ActionHit& hit, int frames, const AftermathLook& look, const std::function<void(int)>& scene) {
    return RunTimedLoop(frames, [&](int f) {
        DrawBackdrop(look.backdrop);
        DrawStruckActors(hit, look.supportsSubstitute);
        if (scene) scene(f);
        if (look.overlay) DrawBattleOverlay();
        // Drawn last, so the number or star stands above the scene and the overlay.
        DrawHitResult(hit, look.damageShown);
    });
}

void PauseAfterHit(const ActionHit& hit) {
    if (hit.damage > 0 && !hit.countered) WaitMilliseconds(AFTER_HIT_PAUSE_MS);
}

// ---- the reset -------------------------------------------------------------
void ResetAfterAction(int actingSlot) {
    // An invalid slot skips only the enemy's part; the player and the poses are still reset.
    if (ValidSlot(actingSlot)) {
        EnemySlot& e = gEnemies[actingSlot];
        e.x = e.homeX;
        e.y = e.homeY;
    }
    PlayerState& p = gPlayerState;
    p.x = p.homeX;
    p.y = p.homeY;
    SetPosesIdle();
}

// ---- the spell title -------------------------------------------------------
int SpellTitleX(int frame, int width) {
    // The larger x wins, which stops the slide: a title 200 px wide starts at 820 and rests at 420
    // from frame 10.
    return std::max(SPELL_TITLE_START_X - SPELL_SLIDE_STEP * frame, SPELL_TITLE_RIGHT_END - width);
}

// Comes to rest flush with the right edge: a picture 200 px wide is fully in on frame 5.
int CutInX(int frame, int width) { return std::max(SCREEN_WIDTH - SPELL_SLIDE_STEP * frame, SCREEN_WIDTH - width); }

int CutInAlpha(int frame) {
    if (frame < CUT_IN_FADE_FROM) return 255;
    // Frame 30 gives 256 - 16 = 240, frame 44 gives 16 and frame 45 gives 0, so the cut-in is gone
    // before the title ends.
    return std::clamp(256 - CUT_IN_FADE_STEP * (frame - (CUT_IN_FADE_FROM - 1)), 0, 255);
}

bool RunSpellTitle(const SpellTitle& title, const std::function<void(int)>& scene) {
    PlaySoundFile(SPELL_SOUND);
    // The title is measured whole, as one line.
    const int textWidth = MeasureTextWithFont(title.text.c_str(), gView.spellFont);
    int w = 0, h = 0;
    if (title.cutIn > 0) GetImageSize(title.cutIn, &w, &h);
    return RunTimedLoop(SPELL_TITLE_FRAMES, [&](int f) {
        DrawDimmedBattleBackground();
        if (scene) scene(f);
        const int alpha = CutInAlpha(f);
        if (title.cutIn > 0 && alpha > 0) {
            if (alpha < 255) SetBlendMode(BLEND_ALPHA, alpha);
            DrawImage(CutInX(f, w), title.cutInBottom - h, title.cutIn, 1);
            // Put back before the title is drawn, which would otherwise fade with the cut-in.
            SetBlendMode(BLEND_OPAQUE, 255);
        }
        DrawTextWithFont(SpellTitleX(f, textWidth), SPELL_TITLE_Y, title.text.c_str(), MakeColor(150, 150, 255),
                         gView.spellFont);
    });
}

// ---- the summon ------------------------------------------------------------
int FindHiddenSlot(int from) {
    // A start beyond the last slot is pulled back to it; a negative one finds nothing.
    for (int slot = std::min(from, ENEMY_SLOT_COUNT - 1); slot >= 0; --slot)
        if (gEnemies[slot].alive == 0) return slot;
    return -1;
}

bool SummonIntoSlot(int slot, int kind, std::vector<int16_t> bShotSchedule, std::vector<int16_t> cShotSchedule) {
    if (!ValidSlot(slot)) {
        std::fprintf(stderr, "warning: no slot %d for a summoned enemy of kind %d; nothing is summoned\n", slot, kind);
        return false;
    }
    // The row is read into a copy, so a failed read leaves the slot untouched. The copy starts
    // with the former enemy's values, hence the resets below.
    EnemySlot read = gEnemies[slot];
    read.kind = static_cast<int16_t>(kind);
    if (!ReadEnemyListRow(kind, read)) {
        std::fprintf(stderr, "warning: the summon of enemy kind %d into slot %d did not happen\n", kind, slot);
        return false;
    }
    EnemySlot& e = gEnemies[slot];
    e = std::move(read);
    gPendingDamage[slot] = 0;
    JoinSummonedEnemy(slot);
    e.defeatShown = 0;
    e.pose = 0;
    e.hp = e.maxHp;
    e.statuses.clear();
    e.baseDefence = e.defence;
    e.bShotSchedule = std::move(bShotSchedule);
    e.cShotSchedule = std::move(cShotSchedule);
    // Must follow the move into the slot, because the placement reads the new enemy's altitude
    // from there.
    PlaceLeftOfNeighbour(slot);
    return true;
}

void PlaceLeftOfNeighbour(int slot) {
    if (!ValidSlot(slot)) return;
    EnemySlot& e = gEnemies[slot];
    int w = 0, h = 0;
    GetEnemyImageSize(slot, &w, &h);
    if (slot + 1 < ENEMY_SLOT_COUNT) {
        int nw = 0, nh = 0;
        GetEnemyImageSize(slot + 1, &nw, &nh);
        // Positions are sprite centres: with widths 100 and 80 and the neighbour at 500, x is 500
        // - (50 + 40 + 20) = 390.
        e.x = gEnemies[slot + 1].x - static_cast<float>(w / 2 + nw / 2 + SUMMON_GAP);
    } else {
        e.x = ENEMY_RIGHTMOST_X;
    }
    int lift = 0;
    if (e.altitude == ALTITUDE_HIGH_AIR) lift = HIGH_AIR_LIFT;
    if (e.altitude == ALTITUDE_LOW_AIR) lift = SUMMON_LOW_AIR_LIFT;
    // A sprite 120 px high has its centre 60 px above the ground line, or 80 px in low air.
    e.y = static_cast<float>(BATTLE_GROUND_Y - h / 2 - lift);
    e.homeX = e.x;
    e.homeY = e.y;
}

bool FlySummonIn(const SummonFlight& flight) {
    if (!ValidSlot(flight.slot)) return PumpWindowMessages() == 0;
    EnemySlot& e = gEnemies[flight.slot];
    // At least one frame, so the divisions below never meet a zero.
    const int n = std::max(flight.frames, 1);
    // From 700 to a home at 400 in 30 frames is -10 px a frame.
    e.vx = static_cast<float>((e.homeX - flight.startX) / n);
    e.vy = static_cast<float>((e.homeY - flight.startY) / n);
    e.x = static_cast<float>(flight.startX);
    e.y = static_cast<float>(flight.startY);
    bool open = RunTimedLoop(n, [&](int f) {
        // Moves before drawing, so the first frame is already one step in and the last shows the
        // enemy at home.
        e.x += e.vx;
        e.y += e.vy;
        DrawBattleBackground();
        DrawPlayerAndPartner(ACTION_POSE_STAND);
        // The new enemy's slot is skipped here because its flight picture is drawn below.
        DrawEnemiesWithPicture(flight.summoner, flight.summonerPicture, flight.slot);
        const double scale = flight.scale ? flight.scale(f) : 1.0;
        if (flight.picture > 0) DrawImageRotated(e.x, e.y, scale, 0.0, flight.picture, 1, 0);
    });
    // Set outright, since float steps may not add up exactly and a closed window can cut the
    // flight short.
    e.x = e.homeX;
    e.y = e.homeY;
    e.vx = e.vy = 0;
    if (open) {
        open = RunTimedLoop(flight.holdFrames, [&](int) {
            DrawBattleBackground();
            DrawPlayerAndPartner(ACTION_POSE_STAND);
            DrawEnemiesWithPicture(flight.summoner, flight.summonerPicture);
        });
    }
    SetPosesIdle();
    return open;
}

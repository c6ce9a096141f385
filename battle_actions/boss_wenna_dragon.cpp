// Wenna's dragon-bullet spell: a B-shot volley of bullets in five colours,
// one picture each, that bounce off the ground line and leave only at the
// left edge.  It keeps the B-shot driver's rules (the schedule, the graze
// and its push-back, the stance counters, the hit box, the hit and
// no-damage displays) with its own set-up, and it hands the damage to the
// player's damage rule instead of taking it from the HP itself.
//
// The arrays, the schedule and the pictures are all made for the one count
// the flight iterates (her B hits), and a spell without bullets has no
// bullet phase.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/card_gauge.h"
#include "battle/enemy_phase.h"
#include "battle/statuses.h"
#include "battle_actions/boss_attacks.h"
#include "battle_actions/boss_toolkit.h"
#include "battle_actions/enemy_script_frames.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* DRAGON_TITLE = "竜術「五色の竜玉　－虹の礫－」";
constexpr const char* WENNA_CUT_IN = ".\\Graphic\\Bexo-CutIn.png";
// One of five colours per bullet: the %d is 1..5.
constexpr const char* DRAGON_BULLET = ".\\Graphic\\Bullet-Dragon%d.png";
constexpr int DRAGON_COLOURS = 5;
constexpr int WENNA_ATTACK_FRAME = 0;

// A further bullet leaves every 5 frames.
constexpr int16_t RELEASE_EVERY = 5;
// The bullets leave 90 px left of her centre at 12 px a frame, aimed at
// the player's height give or take 25 px.
constexpr double MUZZLE_LEFT = 90;
constexpr double BULLET_SPEED = 12;
constexpr int SPREAD_ROLL = 50;
constexpr int SPREAD_HALF = 25;
constexpr int SET_UP_FRAMES = 30;

// The purple field: a roll above this of RandomUpTo(EVADE_ROLL) evades.
constexpr int EVADE_ROLL = 20000;
constexpr int EVADE_ABOVE = 9999;
// A bullet left of this is out; the bullets bounce off the ground line.
constexpr double OUT_LEFT_OF_X = -50;
constexpr double GROUND_Y = 360;
constexpr double PARKED_X = -51;
constexpr double PARKED_HIT_Y = 500;
// Bullets that bounce forever between the ground and the sky (an aim to
// the right never reaches the left edge) end the volley here.
constexpr int VOLLEY_FRAME_CAP = 600;
constexpr int16_t POSE_IDLE = 0;
constexpr int16_t POSE_HIT = 1;
constexpr int16_t POSE_GRAZE = 5;
constexpr int16_t POSE_FLASH = 6;
constexpr int DASH_POSE_ROW = 5;
constexpr double DASH_SPEED = 10;
constexpr double DASH_STOP_BEFORE_ENEMY = 50;
constexpr double GRAZE_STEP = 2;
constexpr int GRAZE_REACH = 20;
constexpr int HIT_BOX_MARGIN = 20;
constexpr int CLOSING_HIT_FRAMES = 30;
constexpr int CLOSING_STAR_FRAMES = 20;
constexpr int CLOSING_NICE_FRAMES = 20;
// The counters' volley kind for a B shot.
constexpr int COUNTER_VOLLEY_KIND_B = 1;

bool ValidSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

// Her B-bullet list, or null for a kind outside the bank.
FrameList* BulletList(const EnemySlot& e) {
    if (e.kind < 0 || e.kind >= ENEMY_KIND_SLOTS) return nullptr;
    return &gView.enemyBBullets[e.kind];
}

void ReleaseList(FrameList* list) {
    if (!list) return;
    for (int picture : *list)
        if (picture > 0) ReleaseHandle(picture);
    list->clear();
}

// The bullets' pictures live in her B-bullet list while the spell runs;
// the list is emptied of what it held first, and of the spell's own
// pictures on every way out.
class DragonPictures {
public:
    explicit DragonPictures(const EnemySlot& e) : list_(BulletList(e)) { ReleaseList(list_); }
    ~DragonPictures() { ReleaseList(list_); }
    DragonPictures(const DragonPictures&) = delete;
    DragonPictures& operator=(const DragonPictures&) = delete;

    void AppendRandomColour() {
        char path[64];
        std::snprintf(path, sizeof path, DRAGON_BULLET, RandomUpTo(DRAGON_COLOURS - 1) + 1);
        const int handle = LoadImageFile(path);
        if (list_) list_->push_back(handle > 0 ? handle : 0);
    }
    int First() const { return list_ ? FirstPicture(*list_) : 0; }

private:
    FrameList* list_;
};

// The volley's arrays for n bullets, none out yet.
void AllocateBullets(size_t n) {
    EnemyVolley& v = gEnemyVolley;
    v = EnemyVolley();
    for (auto* a : {&v.x, &v.y, &v.vx, &v.vy, &v.ax, &v.ay}) a->assign(n, 0.0);
    v.released = 1;
}

double BulletAngle(size_t i) {
    const double vx = gEnemyVolley.vx[i], vy = gEnemyVolley.vy[i];
    if (vx == 0) return vy == 0 ? 0.0 : std::copysign(std::acos(0.0), vy);
    return std::atan(vy / vx);
}

struct DragonVolley {
    DragonVolley(int s, EnemySlot& en, size_t count) : slot(s), e(en), n(count) {}
    int slot;
    EnemySlot& e;
    size_t n;
    double perBullet = 0;
    bool evaded = false;
    int hitBoxPicture = 0;

    int frameCounter = 0;
    double damage = 0;
    int grazeCounter = 0;
    bool grazePressed = false;
    bool vulnerable = true;
    bool counterUsed = false;
    bool dashing = false;
    bool hitThisFrame = false;
    bool starRunning = false;
    NoDamageStar star;
    int16_t pose = POSE_IDLE;

    size_t Released() const { return std::min(static_cast<size_t>(std::max<int>(gEnemyVolley.released, 0)), n); }
    bool HighAir() const { return e.altitude == ALTITUDE_HIGH_AIR; }

    // True when every bullet is out.
    bool MoveBullets() {
        EnemyVolley& v = gEnemyVolley;
        size_t out = 0;
        for (size_t i = 0; i < n; ++i) {
            if (i < Released()) {
                if (v.x[i] >= OUT_LEFT_OF_X) v.x[i] += v.vx[i];
                v.y[i] += v.vy[i];
                v.vx[i] += v.ax[i];
                v.vy[i] += v.ay[i];
                if (v.x[i] < OUT_LEFT_OF_X) v.x[i] = PARKED_X;
                if (v.y[i] > GROUND_Y) v.vy[i] = -v.vy[i];
            }
            if (v.x[i] < OUT_LEFT_OF_X) ++out;
        }
        return out >= n;
    }

    void Release() {
        EnemyVolley& v = gEnemyVolley;
        const std::vector<int16_t>& s = e.bShotSchedule;
        const size_t next = static_cast<size_t>(v.released);
        if (next >= n || s.size() < next || s[next - 1] != frameCounter) return;
        ++v.released;
        PlaySoundHandle(gSoundBank.shotSound, PLAY_BACKGROUND);
    }

    // The graze: the press frame and the grazeWindow - 1 frames after it
    // are immune.  Neither sleep nor the no-graze status stops this one.
    void Graze(bool freshA) {
        PlayerState& p = gPlayerState;
        const uint8_t stance = p.counterStance;
        const bool pushedBack = stance == 0 || stance == 2 || HighAir() || (stance == 1 && gBlind);
        if (grazeCounter >= 1 && pushedBack) {
            p.x = std::max(p.x - GRAZE_STEP, static_cast<double>(p.homeX - GRAZE_REACH));
            p.y = std::max(p.y - GRAZE_STEP, static_cast<double>(p.homeY - GRAZE_REACH));
            ++grazeCounter;
            if (grazeCounter > p.grazeWindow) {
                grazeCounter = 0;
                vulnerable = true;
                pose = POSE_IDLE;
                p.x = p.homeX;
                p.y = p.homeY;
            }
        }
        const bool barred = gPillarUp || damage >= 1 || gSubstitute;
        if (freshA && !grazePressed && !barred) {
            PlaySoundFile(".\\SE\\Graze.wav");
            grazePressed = true;
            grazeCounter = 1;
            vulnerable = false;
            pose = POSE_GRAZE;
        }
    }

    // True when a counter ended the flight.
    bool Counter() {
        if (!grazePressed) return false;
        PlayerState& p = gPlayerState;
        const uint8_t stance = p.counterStance;
        if (stance == 1 && !HighAir() && !gBlind) {
            dashing = true;
            p.vx = DASH_SPEED;
            p.x += p.vx;
            if (p.x >= e.x - DASH_STOP_BEFORE_ENEMY) {
                CounterVolley();
                for (size_t i = 0; i < n; ++i) Park(i);
                counterUsed = true;
                return true;
            }
        } else if (stance >= 3) {
            CounterAny(COUNTER_VOLLEY_KIND_B);
            // She is thrown back as well.
            KnockBackCounteredEnemy(slot);
            counterUsed = true;
            return true;
        }
        return false;
    }

    static void Park(size_t i) {
        EnemyVolley& v = gEnemyVolley;
        v.x[i] = PARKED_X;
        v.y[i] = PARKED_HIT_Y;
        v.vx[i] = v.vy[i] = v.ax[i] = v.ay[i] = 0;
    }

    void Hits() {
        hitThisFrame = false;
        // The red field lets every bullet pass through.
        if (gRedField) return;
        EnemyVolley& v = gEnemyVolley;
        const double actorX = gSubstitute ? gPartnerX : gPlayerState.x;
        const double actorY = gSubstitute ? gPartnerY : gPlayerState.y;
        int w = 0, h = 0;
        if (hitBoxPicture > 0) GetImageSize(hitBoxPicture, &w, &h);
        const int halfW = w / 4 + HIT_BOX_MARGIN, halfH = h / 4 + HIT_BOX_MARGIN;
        for (size_t i = 0; i < Released(); ++i) {
            if (!(std::fabs(actorX - v.x[i]) < halfW && std::fabs(actorY - v.y[i]) <= halfH)) continue;
            damage += perBullet * (vulnerable ? 1 : 0);
            if (vulnerable) Park(i);
            if (damage > 0) {
                PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
                hitThisFrame = true;
                if (!gSubstitute) {
                    // The purple field's miss: nothing the bullets touch counts.
                    if (evaded) {
                        damage = 0;
                    } else {
                        AddCardGauge();
                    }
                }
            } else if (vulnerable) {
                star.Restart();
                starRunning = true;
                PlaySoundHandle(gSoundBank.noDamageSound, PLAY_BACKGROUND);
            }
        }
    }

    void DrawActors() const {
        if (hitThisFrame) {
            if (gSubstitute) {
                DrawPlayerSprite(POSE_IDLE);
                DrawPartnerSprite(POSE_FLASH);
            } else {
                if (evaded) {
                    DrawPictureAt(gView.playerSilhouette, gPlayerState.x, gPlayerState.y);
                } else {
                    DrawPlayerSprite(POSE_FLASH);
                }
                DrawPartnerSprite(POSE_IDLE);
            }
            return;
        }
        const int16_t shown = damage > 0 ? POSE_HIT : pose;
        if (dashing) {
            DrawBattlePlayerPose(DASH_POSE_ROW, 0);
            DrawPartnerSprite(POSE_IDLE);
        } else if (gSubstitute) {
            DrawPlayerSprite(POSE_IDLE);
            DrawPartnerSprite(shown);
        } else {
            DrawPlayerSprite(shown);
            DrawPartnerSprite(POSE_IDLE);
        }
    }

    void DrawFrame() {
        DrawBattleBackground();
        DrawActors();
        for (int i = 0; i < EnemySlotsInUse(); ++i) {
            if (i == slot) {
                DrawEnemyEffectFrame(slot, EFFECT_B_SHOT, 0);
            } else if (gEnemies[i].alive > 0) {
                DrawEnemy(i, 0);
            }
        }
        // Each bullet with its own picture, turned along its direction.
        const EnemyVolley& v = gEnemyVolley;
        for (size_t i = 0; i < Released(); ++i)
            DrawActingEnemyBBullet(static_cast<float>(v.x[i]), static_cast<float>(v.y[i]),
                                   static_cast<float>(BulletAngle(i)), static_cast<int>(i));
        DrawBattleOverlay();
        if (damage > 0) {
            DrawDamageOnPlayer(static_cast<int16_t>(damage));
        } else if (starRunning) {
            star.Step();
            star.Draw();
        }
    }

    // False when the window was closed.
    bool Fly() {
        PlaySoundHandle(gSoundBank.shotSound, PLAY_BACKGROUND);
        uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
        int frames = 0;
        const bool open = RunFrameLoop(previous, [&](const FrameInput& input) {
            if (frames++ >= VOLLEY_FRAME_CAP) return LoopStep::Exit;
            if (MoveBullets() && vulnerable) return LoopStep::Exit;
            ++frameCounter;
            Release();
            Graze((input.pressed & static_cast<uint32_t>(gConfig.buttonA)) != 0);
            if (Counter()) return LoopStep::Exit;
            Hits();
            DrawFrame();
            return LoopStep::Next;
        });
        // The flight may end mid-graze only at the cap or a closed window.
        if (grazeCounter > 0) {
            gPlayerState.x = gPlayerState.homeX;
            gPlayerState.y = gPlayerState.homeY;
        }
        return open;
    }

    // The damage through the player's damage rule, the graze count as its
    // guard timer; then the hit, the star or the Nice.
    void TakeAndShow(bool showing) {
        float taken = static_cast<float>(damage);
        uint8_t dodged = evaded ? 1 : 0;
        uint8_t rating = 0, hitShown = 0;
        int16_t guardResult = GUARD_NONE;
        ApplyDamageToPlayer(taken, dodged, rating, HIT_ORDINARY, static_cast<int16_t>(grazeCounter), hitShown,
                            guardResult);
        if (!showing) return;
        const bool pillarStands = gPillarUp && gPillarDurability >= 1;
        if (taken > 0) {
            bool sparked = false;
            if (!gBadgeFlags[BADGE_FLAG_NO_HIT_STATUS] && !gSubstitute && !pillarStands)
                sparked = InflictStatusOnHit(slot);
            const int16_t shown = static_cast<int16_t>(taken);
            RunTimedLoop(CLOSING_HIT_FRAMES, [&](int f) {
                DrawBattleBackground();
                DrawEnemies();
                if (gSubstitute) {
                    DrawPlayerSprite(POSE_IDLE);
                    DrawPartnerSprite(POSE_HIT);
                } else {
                    DrawPlayerSprite(POSE_HIT);
                    DrawPartnerSprite(POSE_IDLE);
                }
                DrawBattleOverlay();
                if (sparked) DrawHitSpark(static_cast<float>(gPlayerState.x), static_cast<float>(gPlayerState.y), f);
                DrawDamageOnPlayer(shown);
            });
        } else if (starRunning) {
            RunTimedLoop(CLOSING_STAR_FRAMES, [&](int) {
                DrawBattleBackground();
                DrawEnemies();
                DrawPlayerSprite(POSE_IDLE);
                DrawPartnerSprite(POSE_IDLE);
                DrawBattleOverlay();
                star.Step();
                star.Draw();
            });
        } else if (!counterUsed && !gRedField) {
            PlaySoundHandle(gSoundBank.niceSound, PLAY_BACKGROUND);
            RunTimedLoop(CLOSING_NICE_FRAMES, [&](int) {
                DrawBattleBackground();
                DrawEnemies();
                DrawPlayerSprite(POSE_IDLE);
                DrawPartnerSprite(POSE_IDLE);
                DrawBattleOverlay();
                DrawRatingStamp(RATING_NICE);
            });
        }
    }
};

// After the spell, however it ended: the player home, every pose 0, the
// arrays gone, the pillar down when spent; Wenna at her height and her
// charge used up.
void EndDragonSpell(EnemySlot& e) {
    PlayerState& p = gPlayerState;
    p.x = p.homeX;
    p.y = p.homeY;
    p.vx = 0;
    for (int i = 0; i < EnemySlotsInUse(); ++i) gEnemies[i].pose = 0;
    gEnemyVolley = EnemyVolley();
    if (gPillarDurability < 1) gPillarUp = 0;
    e.y = e.homeY;
    e.charged = 0;
}

}  // namespace

void WennaDragonBulletSpell() {
    const int slot = gActingEnemy;
    if (!ValidSlot(slot)) return;
    EnemySlot& e = gEnemies[slot];
    const PlayerState& p = gPlayerState;

    ActionPictures pictures;
    SpellTitle title;
    title.text = DRAGON_TITLE;
    title.cutIn = pictures.Load(WENNA_CUT_IN);
    const bool titled = RunSpellTitle(title, [&](int) {
        DrawPlayerAndPartner(ACTION_POSE_STAND);
        DrawEnemiesInPose(slot, EFFECT_ATTACK, WENNA_ATTACK_FRAME);
    });
    const size_t n = e.bShotHits;
    if (!titled || n == 0) {
        EndDragonSpell(e);
        return;
    }

    // Neither her attack bonus nor the player's half damage counts here.
    DragonVolley volley(slot, e, n);
    volley.perBullet = std::max(0.0, e.bShotPower - p.defence);
    AllocateBullets(n);
    e.bShotSchedule.clear();
    for (size_t k = 1; k < n; ++k) e.bShotSchedule.push_back(static_cast<int16_t>(RELEASE_EVERY * k));

    // Aimed at the player's home x at his height; standing on that point
    // she shoots straight left.
    const double dx = ENEMY_AIM_X - e.x, dy = p.y - e.y;
    const double dist = std::sqrt(dx * dx + dy * dy);
    DragonPictures bulletPictures(e);
    EnemyVolley& v = gEnemyVolley;
    for (size_t k = 0; k < n; ++k) {
        const int r = RandomUpTo(SPREAD_ROLL) - SPREAD_HALF;
        v.x[k] = e.x - MUZZLE_LEFT;
        v.y[k] = e.y;
        v.vx[k] = dist > 0 ? BULLET_SPEED * dx / dist : -BULLET_SPEED;
        v.vy[k] = dist > 0 ? BULLET_SPEED * (dy + r) / dist : 0;
        bulletPictures.AppendRandomColour();
    }
    volley.hitBoxPicture = bulletPictures.First();

    e.vy = 0;
    if (!RunTimedLoop(SET_UP_FRAMES, [&](int) {
            DrawDimmedBattleBackground();
            DrawPlayerAndPartner(ACTION_POSE_STAND);
            DrawEnemiesInPose(slot, EFFECT_ATTACK, WENNA_ATTACK_FRAME);
        })) {
        EndDragonSpell(e);
        return;
    }
    volley.evaded = gPurpleField && RandomUpTo(EVADE_ROLL) > EVADE_ABOVE;
    const bool open = volley.Fly();
    e.y = e.homeY;
    volley.TakeAndShow(open && PumpWindowMessages() == 0);
    EndDragonSpell(e);
}

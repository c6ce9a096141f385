// The free attacks a battle opens with when the player struck the field
// enemy first: the thrown hammer coming back through the enemy, the ground
// pound from above it and the thrown doll's explosion.  None asks for a
// timed press or costs spirit, and each gives the first turn to the player
// whatever the acting order.  (The hammer's own first strike is the hammer
// command's.)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "battle/card_gauge.h"
#include "battle/enemy_damage.h"
#include "battle/enemy_phase.h"
#include "battle_actions/defeat_burst.h"
#include "battle_actions/player_commands.h"
#include "battle_actions/struck_star.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int16_t POSE_IDLE = 0;
constexpr int16_t POSE_REELING = 1;
constexpr int16_t POSE_STRUCK = 6;
constexpr uint8_t RATING_NICE = 1;

// The boomerang: the hammer flies back from the enemy to the player in n
// frames and the player stands n frames more.
constexpr int BOOMERANG_FRAMES = 20;
constexpr int BOOMERANG_FRAMES_HIGH_AIR = 30;
constexpr double BOOMERANG_RISE = -10;
constexpr double BOOMERANG_SPIN = std::numbers::pi / 6;

// The ground pound.
constexpr int POUND_POISE_FRAMES = 30;
constexpr double POUND_DROP = 20;
constexpr int POUND_PUSH_REACH = 60;        // beyond half the enemy's height
constexpr float POUND_PUSH = 20;
constexpr float FLAT_BELOW_Y = BATTLE_GROUND_Y;   // an enemy whose bottom passes it lies flat
constexpr float FLAT_Y = 340;
constexpr float FLAT_FACTOR = 0.1f;
constexpr int POUND_RESULT_FRAMES = 30;
constexpr int POUND_DROP_FRAME_CAP = 120;
constexpr const char* QUAKE_SOUND = ".\\SE\\Quake.wav";

// The thrown doll.
constexpr double DOLL_RANK_SHARE = 1.5;
constexpr float DOLL_RISE = -12, DOLL_FALL = 12;
constexpr int EXPLOSION_FRAMES = 40;
constexpr int EXPLOSION_LAST_PICTURE = 8;
constexpr int EXPLOSION_FADE_FROM = 9;
constexpr int EXPLOSION_OPACITY = 250;
constexpr int EXPLOSION_FADE = 8;
constexpr int16_t POSE_BLOWN = 10;
// The doll's own picture of the partner poses, and the standing one.
constexpr int16_t DOLL_POSE = 1;
constexpr int16_t PARTNER_STANDING = 0;
// A defeat takes 80 frames (a boss's 255); the doll's fall is shorter.
constexpr int DOLL_FALL_FRAME_CAP = 600;

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

// The strike's target: the slot battle set-up left in gTarget, or -1.
int StrikeTarget() {
    const int t = gTarget;
    return t < EnemySlotsInUse() && gEnemies[t].alive ? t : -1;
}

// The enemies with `target` lying flat.
void DrawEnemiesWithFlattened(int target) {
    for (int s = 0; s < EnemySlotsInUse(); ++s) {
        if (s == target)
            DrawEnemySquashed(s, 1, FLAT_FACTOR);
        else
            DrawEnemy(s, 0);
    }
}

}  // namespace

void RunBoomerangFirstStrike() {
    PlayerState& p = gPlayerState;
    if (EnemySlotsInUse() < 1) {
        gBattlePhase = BATTLE_PHASE_PLAYER;
        return;
    }
    EnemySlot& e = gEnemies[0];
    int16_t d = static_cast<int16_t>(p.hammerPower - e.defence);
    const int n = e.altitude == ALTITUDE_HIGH_AIR ? BOOMERANG_FRAMES_HIGH_AIR : BOOMERANG_FRAMES;
    if (d > 0) {
        Play(gSoundBank.hitSound);
        e.pose = POSE_STRUCK;
    } else {
        d = 0;
        Play(gSoundBank.noDamageSound);
    }

    int hx = Trunc(e.x), hy = Trunc(e.y);
    const double stepX = (p.x - e.x) / n;
    double rise = BOOMERANG_RISE;
    double angle = 0;
    auto drawScene = [&](int picture, bool withHammer) {
        ClearDrawTarget();
        DrawBattleBackground();
        DrawEnemies();
        DrawBattlePlayerPose(PLAYER_POSE_HAMMER_THROW, picture);
        if (withHammer && gView.hammerPicture > 0) DrawImageRotated(hx, hy, 1.0, angle, gView.hammerPicture, 1, 0);
        DrawPartnerSprite(0);
        DrawBattleOverlay();
        if (d > 0) {
            if (e.pose == POSE_STRUCK) e.pose = POSE_REELING;
            ShowEnemyHit(0, d, 0);
        }
    };
    RunTimedLoop(n, [&](int) {
        hx = Trunc(hx + stepX);
        hy = Trunc(hy + rise);
        angle += BOOMERANG_SPIN;
        drawScene(1, true);
        rise += 1;
    });
    RunTimedLoop(n, [&](int) { drawScene(0, false); });

    p.y = p.homeY;
    for (EnemySlot& slot : gEnemies) slot.pose = POSE_IDLE;
    DamageEnemy(0, d);
    FinishPlayerAttack();
    gBattlePhase = BATTLE_PHASE_PLAYER;
}

int16_t RunGroundPoundFirstStrike() {
    PlayerState& p = gPlayerState;
    const int t = StrikeTarget();
    if (t < 0) {
        gBattlePhase = BATTLE_PHASE_PLAYER;
        return 0;
    }
    EnemySlot& e = gEnemies[t];
    int w = 0, h = 0;
    GetEnemyImageSize(t, &w, &h);
    Play(gSoundBank.jumpSound);
    gBattlePhase = BATTLE_PHASE_ACTING;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);

    RunTimedLoop(POUND_POISE_FRAMES, [](int) {
        DrawBattleBackground();
        DrawBattlePlayerPose(PLAYER_POSE_POUND, 0);
        DrawEnemies();
        DrawPartnerSprite(0);
    });

    // The drop presses the enemy down as the player falls through it; a
    // small enemy ends up flat on the ground.
    int frames = 0;
    RunFrameLoop(previous, [&](const FrameInput&) {
        p.y += POUND_DROP;
        if (p.y > p.homeY) {
            p.y = p.homeY;
            return LoopStep::Exit;
        }
        DrawBattleBackground();
        DrawPartnerSprite(0);
        if (h / 2 + POUND_PUSH_REACH > std::fabs(p.y - e.y)) e.y += POUND_PUSH;
        if (e.y + h / 2 > FLAT_BELOW_Y) {
            e.y = FLAT_Y;
            DrawEnemiesWithFlattened(t);
        } else {
            DrawEnemies();
        }
        DrawBattlePlayerPose(PLAYER_POSE_POUND, 1);
        return ++frames >= POUND_DROP_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
    });
    PlaySoundFile(QUAKE_SOUND);
    AddCardGauge();

    const int16_t d = static_cast<int16_t>(2 * p.bootsLevel + 2 - e.defence);
    StruckStar star;
    if (d > 0) {
        Play(gSoundBank.hitSound);
        Play(gSoundBank.niceSound);
    } else {
        Play(gSoundBank.noDamageSound);
    }
    // A tall enemy the drop never flattened lies flat for the result too.
    RunTimedLoop(POUND_RESULT_FRAMES, [&](int) {
        DrawBattleBackground();
        DrawPartnerSprite(0);
        DrawEnemiesWithFlattened(t);
        DrawBattlePlayerPose(PLAYER_POSE_POUND, 2);
        if (d > 0) {
            ShowEnemyHit(t, d, RATING_NICE);
        } else {
            star.Step();
            star.Draw(e);
        }
    });

    const int16_t dealt = std::max<int16_t>(d, 0);
    p.y = p.homeY;
    DamageEnemy(t, dealt);
    FinishPlayerAttack();
    e.pose = POSE_IDLE;
    gBattlePhase = BATTLE_PHASE_PLAYER;
    e.y = e.homeY;
    return dealt;
}

int16_t RunLorrimFirstStrike() {
    const PlayerState& p = gPlayerState;
    const int t = StrikeTarget();
    if (t < 0) {
        gBattlePhase = BATTLE_PHASE_PLAYER;
        return 0;
    }
    EnemySlot& e = gEnemies[t];
    DefeatBurst burst;
    burst.Make();
    gBattlePhase = BATTLE_PHASE_ACTING;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);

    const PartnerRecord& doll = gPartners[PARTNER_LORRIM];
    const int16_t d = static_cast<int16_t>(Trunc(DOLL_RANK_SHARE * doll.rank + doll.attack +
                                                 gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] - e.defence));
    StruckStar star;
    if (d > 0) {
        Play(gSoundBank.hitSound);
        Play(gSoundBank.niceSound);
    } else {
        Play(gSoundBank.noDamageSound);
    }
    const int16_t dealt = std::max<int16_t>(d, 0);

    // The doll blows up on the enemy and flies straight up out of the smoke.
    gPartnerVy = DOLL_RISE;
    gPartnerX = e.x;
    gPartnerY = e.y;
    const int cx = Trunc(e.x), cy = Trunc(e.y);
    AddCardGauge();
    Play(gSoundBank.bombSound);
    RunTimedLoop(EXPLOSION_FRAMES, [&](int i) {
        gPartnerY += gPartnerVy;
        DrawBattleBackground();
        DrawPlayerSprite(p.battlePose);
        DrawEnemies();
        DrawPartnerSprite(DOLL_POSE);
        if (i >= EXPLOSION_FADE_FROM)
            SetBlendMode(BLEND_ALPHA, EXPLOSION_OPACITY - EXPLOSION_FADE * (i - EXPLOSION_LAST_PICTURE));
        DrawExplosionFrame(static_cast<float>(cx), static_cast<float>(cy + i / 2),
                           std::min(i, EXPLOSION_LAST_PICTURE));
        DrawBattleOverlay();
        SetBlendMode(BLEND_OPAQUE, 255);
        if (d < 1) {
            star.Step();
            star.Draw(e);
        } else {
            e.pose = POSE_BLOWN;
            ShowEnemyHit(t, dealt, RATING_NICE);
        }
    });

    e.pose = POSE_IDLE;
    DamageEnemy(t, dealt);
    gPartnerVx = 0;
    gPartnerX = gPartnerHomeX;
    auto dollHome = [] { return gPartnerX == gPartnerHomeX && gPartnerY == gPartnerHomeY; };
    if (!dollHome()) {
        // The doll comes down to its place while a beaten enemy's defeat plays.
        gPartnerVy = DOLL_FALL;
        int j = 0;
        int frames = 0;
        RunFrameLoop(previous, [&](const FrameInput&) {
            gPartnerY = std::min<float>(gPartnerY + DOLL_FALL, gPartnerHomeY);
            DrawBattleBackground();
            DrawPlayerSprite(p.battlePose);
            DrawPartnerSprite(p.currentPartner == PARTNER_LORRIM ? DOLL_POSE : PARTNER_STANDING);
            DrawEnemies();
            bool defeatDone = e.alive || e.defeatShown;
            if (!defeatDone) {
                ++j;
                if (j >= DEFEAT_BURST_FROM_FRAME) burst.Step(e.x, e.y);
                defeatDone = StepEnemyDefeat(t, j, burst.vx, burst.vy) != 0;
            }
            DrawBattleOverlay();
            const bool done = dollHome() && defeatDone;
            return done || ++frames >= DOLL_FALL_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
        });
        // After a closed window the doll stands at home too.
        gPartnerY = gPartnerHomeY;
    }
    gPartnerVx = gPartnerVy = 0;
    gBattlePhase = BATTLE_PHASE_PLAYER;
    return dealt;
}

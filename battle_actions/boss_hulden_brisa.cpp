// The doll maker's battle: the giant doll Hulden's slash in the first
// stage, and in the second Brisa herself with her dark dolls: the big-doll
// attack, the doll spell that gathers her three dolls into one bomb, the
// summon of a dark doll into a free slot, and the entrance that rebuilds
// the battle for her.  Every loop pumps the window and ends when it closes;
// the walks are capped; every picture an action loads is released on every
// way out of it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>

#include "battle/battle_hud.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_view.h"
#include "battle/enemy_list.h"
#include "battle_actions/boss_attacks.h"
#include "battle_actions/boss_toolkit.h"
#include "battle_actions/enemy_script_frames.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

constexpr int BRISA_KIND = 14;
constexpr int DARK_DOLL_KIND = 10;
// The second stage: three dark dolls to Brisa's left, Brisa last.
constexpr int BRISA_SLOT = 3;
constexpr int DOLL_SLOTS = 3;
constexpr int SECOND_STAGE_COUNT = 4;

// ---------------------------------------------------------------------------
// Hulden's slash
// ---------------------------------------------------------------------------
// She walks left 4 px a frame until she stands 60 px right of the player,
// and back home 6 px a frame.  Her attack frames 0..3 are the walk (a new
// one every 12 frames), 4 the raised blade, 5 the stroke.
constexpr float HULDEN_WALK_IN = -4;
constexpr float HULDEN_WALK_HOME = 6;
constexpr double HULDEN_REACH = 60;
constexpr int HULDEN_WALK_FRAMES = 4;
constexpr int HULDEN_WALK_EVERY = 12;
constexpr int HULDEN_RAISED_FRAME = 4;
constexpr int HULDEN_STROKE_FRAME = 5;
constexpr int HULDEN_WINDOW_FRAMES = 60;
constexpr int HULDEN_AFTERMATH_FRAMES = 40;
constexpr const char* HULDEN_DRAW_SOUND = ".\\SE\\Sasen.wav";
constexpr const char* HULDEN_SLASH_SOUND = ".\\SE\\HSlash.wav";

// ---------------------------------------------------------------------------
// The big dolls
// ---------------------------------------------------------------------------
constexpr const char* BIG_DOLL_PICTURE = ".\\Graphic\\BigLorrim-A1.png";
constexpr const char* BIG_DOLL_SOUND = ".\\SE\\BrisaA.wav";
constexpr int BIG_DOLL_POSE_FRAMES = 30;
constexpr int BIG_DOLL_FLIGHT_FRAMES = 15;
constexpr int BIG_DOLL_AFTERMATH_FRAMES = 30;
constexpr double BIG_DOLL_FROM_LEFT = 20;
constexpr int BRISA_CALL_FRAME = 0;
constexpr int BRISA_SEND_FRAME = 1;
// Where the six dolls land, from the player's position: two close, two
// far above and below, two behind.
struct Offset {
    double dx, dy;
};
constexpr std::array<Offset, 6> BIG_DOLL_TARGETS = {{
    {25, -30},
    {25, 30},
    {50, -60},
    {50, 60},
    {75, -30},
    {75, 30},
}};

// ---------------------------------------------------------------------------
// The doll spell
// ---------------------------------------------------------------------------
constexpr const char* BRISA_CUT_IN = ".\\Graphic\\Brisa-CutIn.png";
constexpr const char* DARK_DOLL_PICTURE = ".\\Graphic\\LorrimE1.png";
constexpr const char* BRISA_THROW_PICTURE = ".\\Graphic\\Brisa-C.png";
constexpr const char* EXPLOSION_PICTURES[3] = {
    ".\\Graphic\\Return1.png",
    ".\\Graphic\\Return2.png",
    ".\\Graphic\\Return3.png",
};
constexpr const char* THROW_SOUND = ".\\SE\\Throw.wav";
constexpr const char* DOLL_SPELL_TITLE = "呪詛「ダークドールボム」";
// Each doll is drawn in to a point 30 px right of Brisa in 30 frames; the
// gathered bundle grows by 0.6 for every doll already in it.
constexpr int COLLECT_FRAMES = 30;
constexpr double COLLECT_RIGHT_OF_BRISA = 30;
constexpr double BUNDLE_SCALE_PER_DOLL = 0.6;
constexpr double BUNDLE_SCALE = 2;
// The throw: from 10 px left of and above Brisa, up at 30 px a frame and
// down again by 3 a frame, one turn in its 20 frames.
constexpr int THROW_FRAMES = 20;
constexpr double THROW_FROM_LEFT = 10;
constexpr double THROW_FROM_ABOVE = 10;
constexpr double THROW_VY = -30;
constexpr double THROW_GRAVITY = 3;
constexpr int DOLL_SPELL_STRENGTH = 10;
constexpr int DOLL_SPELL_AFTERMATH_FRAMES = 40;
// The explosion stands on y 380: two frames of four, then the last one
// fading by 8 a frame from frame 8 (gone at frame 32).
constexpr int EXPLOSION_BOTTOM = 380;
constexpr int EXPLOSION_FRAMES_EACH = 4;
constexpr int EXPLOSION_FADE_FROM = 8;
constexpr int EXPLOSION_FADE_START = 256;
constexpr int EXPLOSION_FADE_STEP = 8;

// ---------------------------------------------------------------------------
// The doll summon
// ---------------------------------------------------------------------------
constexpr const char* BRISA_SUMMON_PICTURE = ".\\Graphic\\Brisa-B.png";
constexpr int SUMMON_FLIGHT_FRAMES = 10;
constexpr int SUMMON_HOLD_FRAMES = 10;
constexpr double SUMMON_FROM_LEFT = 20;
// A summoned doll's further bullets leave every 4 frames.
constexpr int SUMMON_B_SHOT_STEP = 4;

// ---------------------------------------------------------------------------
// The entrance
// ---------------------------------------------------------------------------
constexpr int ENTRANCE_GAP = 20;
constexpr int ENTRANCE_LOW_AIR_LIFT = 20;

bool ValidSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

int16_t Strength(const EnemySlot& e) { return static_cast<int16_t>(e.melee); }

// ---------------------------------------------------------------------------
// Hulden's walk
// ---------------------------------------------------------------------------
void DrawHuldenWalking(int slot) {
    DrawBattleBackground();
    const int frame = (gBattleView.frameCounter / HULDEN_WALK_EVERY) % HULDEN_WALK_FRAMES;
    DrawEnemyEffectFrame(slot, EFFECT_ATTACK, frame);
    DrawPlayerSprite(ACTION_POSE_STAND);
    DrawPartnerSprite(ACTION_POSE_STAND);
}

// Walks while `walking()` holds, one step of vx a frame; false when the
// window was closed.  Capped, so that a position that never comes (a
// player placed beyond the screen) cannot hold the battle.
bool HuldenWalk(int slot, const std::function<bool()>& walking) {
    EnemySlot& e = gEnemies[slot];
    int frames = 0;
    uint32_t previous = 0;
    return RunFrameLoop(previous, [&](const FrameInput&) {
        if (!walking() || frames >= ENEMY_SCRIPT_FRAME_CAP) return LoopStep::Exit;
        ++frames;
        e.x += e.vx;
        DrawHuldenWalking(slot);
        return LoopStep::Next;
    });
}

// ---------------------------------------------------------------------------
// The doll spell's explosion
// ---------------------------------------------------------------------------
void DrawExplosion(const int (&pictures)[3], int frame) {
    int w = 0, h = 0;
    GetImageSize(pictures[0], &w, &h);
    const int x = Trunc(gPlayerState.x - w / 2);
    const int y = EXPLOSION_BOTTOM - h;
    const int stage = std::min(frame / EXPLOSION_FRAMES_EACH, 2);
    if (pictures[stage] <= 0) return;
    if (frame < EXPLOSION_FADE_FROM) {
        DrawImage(x, y, pictures[stage], 1);
        return;
    }
    const int alpha = std::clamp(EXPLOSION_FADE_START - EXPLOSION_FADE_STEP * frame, 0, 255);
    if (alpha <= 0) return;
    SetBlendMode(BLEND_ALPHA, alpha);
    DrawImage(x, y, pictures[stage], 1);
    SetBlendMode(BLEND_OPAQUE, 255);
}

// ---------------------------------------------------------------------------
// The entrance's placement
// ---------------------------------------------------------------------------
// The last slot at the right end, each other one left of its neighbour,
// the sprites 20 px apart; every one on the ground line, lifted by its
// altitude; home there.
void PlaceSecondStage() {
    for (int slot = SECOND_STAGE_COUNT - 1; slot >= 0; --slot) {
        EnemySlot& e = gEnemies[slot];
        int w = 0, h = 0;
        GetEnemyImageSize(slot, &w, &h);
        if (slot == SECOND_STAGE_COUNT - 1) {
            e.x = ENEMY_RIGHTMOST_X;
        } else {
            int nw = 0, nh = 0;
            GetEnemyImageSize(slot + 1, &nw, &nh);
            e.x = gEnemies[slot + 1].x - static_cast<float>(w / 2 + nw / 2 + ENTRANCE_GAP);
        }
        int lift = 0;
        if (e.altitude == ALTITUDE_HIGH_AIR) lift = HIGH_AIR_LIFT;
        if (e.altitude == ALTITUDE_LOW_AIR) lift = ENTRANCE_LOW_AIR_LIFT;
        e.y = static_cast<float>(BATTLE_GROUND_Y - h / 2 - lift);
        e.homeX = e.x;
        e.homeY = e.y;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Hulden
// ---------------------------------------------------------------------------
void HuldenSlashAttack() {
    const int slot = gActingEnemy;
    if (!ValidSlot(slot)) return;
    EnemySlot& e = gEnemies[slot];
    const PlayerState& p = gPlayerState;

    e.vx = HULDEN_WALK_IN;
    if (!HuldenWalk(slot, [&] { return e.x > p.x + HULDEN_REACH; })) return;

    PlaySoundFile(HULDEN_DRAW_SOUND);
    ActionHit hit;
    const WindowEnd end = RunGuardWindow(hit, HULDEN_WINDOW_FRAMES, [&](int, int16_t pose) {
        DrawBattleBackground();
        DrawPartnerSprite(ACTION_POSE_STAND);
        DrawEnemyEffectFrame(slot, EFFECT_ATTACK, HULDEN_RAISED_FRAME);
        DrawPlayerSprite(pose);
    });
    if (end != WindowEnd::Done) return;

    PlaySoundFile(HULDEN_SLASH_SOUND);
    ApplyDirectHit(hit, Strength(e));
    if (!RunAftermath(hit, HULDEN_AFTERMATH_FRAMES, AftermathLook(),
                      [&](int) { DrawEnemyEffectFrame(slot, EFFECT_ATTACK, HULDEN_STROKE_FRAME); }))
        return;
    PauseAfterHit(hit);

    e.vx = HULDEN_WALK_HOME;
    if (!HuldenWalk(slot, [&] { return e.x < e.homeX; })) return;
    ResetAfterAction(slot);
}

// ---------------------------------------------------------------------------
// Brisa
// ---------------------------------------------------------------------------
int BrisaBigDollAttack() {
    const int slot = gActingEnemy;
    if (!ValidSlot(slot)) return BOSS_ACTION_DONE;
    EnemySlot& e = gEnemies[slot];
    const PlayerState& p = gPlayerState;
    ActionPictures pictures;
    const int bigDoll = pictures.Load(BIG_DOLL_PICTURE);

    if (!RunPoseFrames(slot, BIG_DOLL_POSE_FRAMES, EFFECT_ATTACK, BRISA_CALL_FRAME, false)) return BOSS_ACTION_DONE;

    struct Doll {
        double x, y, vx, vy;
    };
    std::array<Doll, BIG_DOLL_TARGETS.size()> dolls{};
    const double startX = e.x - BIG_DOLL_FROM_LEFT, startY = e.y;
    for (size_t i = 0; i < dolls.size(); ++i) {
        const double toX = p.x + BIG_DOLL_TARGETS[i].dx, toY = p.y + BIG_DOLL_TARGETS[i].dy;
        dolls[i] = {startX, startY, (toX - startX) / BIG_DOLL_FLIGHT_FRAMES, (toY - startY) / BIG_DOLL_FLIGHT_FRAMES};
    }
    e.y = e.homeY;
    auto drawDolls = [&] {
        for (const Doll& d : dolls) DrawPictureAt(bigDoll, d.x, d.y);
    };

    ActionHit hit;
    const WindowEnd end = RunGuardWindow(hit, BIG_DOLL_FLIGHT_FRAMES, [&](int, int16_t pose) {
        DrawBattleBackground();
        DrawPlayerAndPartner(pose);
        DrawEnemiesInPose(slot, EFFECT_ATTACK, BRISA_SEND_FRAME);
        for (Doll& d : dolls) {
            d.x += d.vx;
            d.y += d.vy;
        }
        drawDolls();
    });
    if (end != WindowEnd::Done) return BOSS_ACTION_DONE;

    PlaySoundFile(BIG_DOLL_SOUND);
    ApplyDirectHit(hit, Strength(e));
    if (!RunAftermath(hit, BIG_DOLL_AFTERMATH_FRAMES, AftermathLook(), [&](int) {
            DrawEnemiesInPose(slot, EFFECT_ATTACK, BRISA_SEND_FRAME);
            drawDolls();
        }))
        return BOSS_ACTION_DONE;
    PauseAfterHit(hit);
    ResetAfterAction(slot);
    return BOSS_ACTION_DONE;
}

void BrisaDollSpell() {
    const int slot = gActingEnemy;
    if (!ValidSlot(slot)) return;
    EnemySlot& brisa = gEnemies[slot];
    const PlayerState& p = gPlayerState;
    ActionPictures pictures;
    const int cutIn = pictures.Load(BRISA_CUT_IN);
    const int doll = pictures.Load(DARK_DOLL_PICTURE);
    const int throwing = pictures.Load(BRISA_THROW_PICTURE);
    int explosion[3] = {};
    for (size_t i = 0; i < std::size(EXPLOSION_PICTURES); ++i) explosion[i] = pictures.Load(EXPLOSION_PICTURES[i]);

    auto drawDoll = [&](double x, double y, double scale, double angle) {
        if (doll > 0 && scale > 0) DrawImageRotated(x, y, scale, angle, doll, 1, 0);
    };

    // She draws her three dolls in, one after the other, into one bundle.
    for (int d = 0; d < DOLL_SLOTS; ++d) {
        EnemySlot& e = gEnemies[d];
        e.vx = static_cast<float>((brisa.x + COLLECT_RIGHT_OF_BRISA - e.x) / COLLECT_FRAMES);
        e.vy = static_cast<float>((brisa.y - e.y) / COLLECT_FRAMES);
        const double bundle = BUNDLE_SCALE_PER_DOLL * d;
        if (!RunTimedLoop(COLLECT_FRAMES, [&](int) {
                e.x += e.vx;
                e.y += e.vy;
                DrawBattleScenery();
                DrawEnemiesInPose(slot, EFFECT_ATTACK, BRISA_CALL_FRAME);
                drawDoll(brisa.x + COLLECT_RIGHT_OF_BRISA, brisa.y, bundle, 0);
            }))
            return;
        e.vx = e.vy = 0;
    }
    for (int d = 0; d < DOLL_SLOTS; ++d) {
        gEnemies[d].alive = 0;
        gEnemies[d].defeatShown = 1;
    }

    SpellTitle title;
    title.text = DOLL_SPELL_TITLE;
    title.cutIn = cutIn;
    if (!RunSpellTitle(title, [&](int) {
            DrawPlayerAndPartner(ACTION_POSE_STAND);
            DrawEnemyEffectFrame(slot, EFFECT_ATTACK, BRISA_CALL_FRAME);
            drawDoll(brisa.x + COLLECT_RIGHT_OF_BRISA, brisa.y, BUNDLE_SCALE, 0);
        }))
        return;

    // The throw is the guard window: the bundle flies up and comes down on
    // the player, turning once.
    double x = brisa.x - THROW_FROM_LEFT, y = brisa.y - THROW_FROM_ABOVE;
    const double vx = (p.x - x) / THROW_FRAMES;
    double vy = THROW_VY;
    PlaySoundFile(THROW_SOUND);
    ActionHit hit;
    const WindowEnd end = RunGuardWindow(hit, THROW_FRAMES, [&](int f, int16_t pose) {
        DrawDimmedBattleBackground();
        DrawPlayerAndPartner(pose);
        DrawEnemiesWithPicture(slot, throwing);
        x += vx;
        y += vy;
        vy += THROW_GRAVITY;
        drawDoll(x, y, BUNDLE_SCALE, f * 2 * ENEMY_SCRIPT_PI / THROW_FRAMES);
    });
    if (end != WindowEnd::Done) return;

    PlaySoundHandle(gSoundBank.bombSound, PLAY_BACKGROUND);
    ApplyDirectHit(hit, DOLL_SPELL_STRENGTH);
    AftermathLook look;
    look.backdrop = Backdrop::Dimmed;
    if (!RunAftermath(hit, DOLL_SPELL_AFTERMATH_FRAMES, look, [&](int f) {
            DrawEnemiesWithPicture(slot, throwing);
            DrawExplosion(explosion, f);
        }))
        return;
    PauseAfterHit(hit);
    ResetAfterAction(slot);
}

void BrisaSummonDoll() {
    // With every doll slot taken there is no one to call.
    const int slot = FindHiddenSlot();
    if (slot < 0 || slot >= EnemySlotsInUse()) return;
    ActionPictures pictures;
    const int summoning = pictures.Load(BRISA_SUMMON_PICTURE);
    if (!SummonIntoSlot(slot, DARK_DOLL_KIND)) return;
    // Its further bullets leave every 4 frames; its C shot has no schedule.
    EnemySlot& e = gEnemies[slot];
    for (int i = 1; i < e.bShotHits; ++i) e.bShotSchedule.push_back(static_cast<int16_t>(SUMMON_B_SHOT_STEP * i));

    const EnemySlot& brisa = gEnemies[BRISA_SLOT];
    SummonFlight flight;
    flight.slot = slot;
    flight.summoner = BRISA_SLOT;
    flight.summonerPicture = summoning;
    flight.picture = pictures.Load(DARK_DOLL_PICTURE);
    flight.startX = brisa.x - SUMMON_FROM_LEFT;
    flight.startY = brisa.y;
    flight.frames = SUMMON_FLIGHT_FRAMES;
    flight.holdFrames = SUMMON_HOLD_FRAMES;
    FlySummonIn(flight);
}

void BrisaEntrance() {
    gEnemies[BRISA_SLOT].kind = BRISA_KIND;
    for (int slot = 0; slot < DOLL_SLOTS; ++slot) gEnemies[slot].kind = DARK_DOLL_KIND;
    gEnemyCount = SECOND_STAGE_COUNT;
    gTarget = 0;
    gDefeatedCount = 0;
    gPartnerActsFirst = 0;
    gTurnCount = 1;
    gBattleFled = 0;
    gBattlePhase = BATTLE_PHASE_PLAYER;
    gPillarUp = 0;
    gPillarDurability = 0;
    gBattleLost = 0;

    for (int slot = 0; slot < SECOND_STAGE_COUNT; ++slot) {
        // Each slot starts from its kind alone: the slots beyond Hulden's
        // still hold whatever an earlier battle left in them (a charge, an
        // attack bonus), which must not reach Brisa or her dolls.
        EnemySlot& e = gEnemies[slot];
        const int16_t kind = e.kind;
        e = EnemySlot();
        e.kind = kind;
        ReadEnemyListRow(kind, e);
        e.alive = 1;
        gPendingDamage[slot] = 0;
        e.defeatShown = 0;
        e.pose = 0;
        e.hp = e.maxHp;
        e.baseDefence = e.defence;
    }
    for (int slot = 0; slot < DOLL_SLOTS; ++slot) {
        gEnemies[slot].alive = 0;
        gEnemies[slot].defeatShown = 1;
    }
    PlaceSecondStage();
}

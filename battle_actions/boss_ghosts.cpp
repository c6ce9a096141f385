// The ghosts' actions: calling one more ghost into a free slot (the first
// battle's ghost stands left of its neighbour, the second battle's beside
// its summoner), and the scene of the first battle in which the ghosts
// fuse into one big ghost that grows with their number.  Every loop pumps
// the window and stops when it closes.
#include "battle_actions/boss_attacks.h"

#include <algorithm>
#include <functional>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_view.h"
#include "battle_actions/boss_toolkit.h"
#include "battle_actions/enemy_script_frames.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int FIRST_GHOST_KIND = 23;
constexpr int SECOND_GHOST_KIND = 38;
// The ghost that speaks and whose height the first battle's ghosts share.
constexpr int LEAD_SLOT = 3;
constexpr int GHOST_SLOTS = 4;
static_assert(GHOST_SLOTS <= ENEMY_SLOT_COUNT);

// ---------------------------------------------------------------------------
// The summons
// ---------------------------------------------------------------------------
constexpr int TREMBLE_FRAMES = 30;
// The new ghost hops over in 20 frames: on frame j it moves j - 10 px down,
// so it rises 55 px and comes down 10 px above where it left.
constexpr int HOP_FRAMES = 20;
constexpr int HOP_HALF = 10;
constexpr int HOLD_FRAMES = 10;

// ---------------------------------------------------------------------------
// The merge
// ---------------------------------------------------------------------------
struct SpeechPage {
    const char* lines[3];
    bool large;
};
constexpr SpeechPage MERGE_PAGES[] = {
    {{"ウルィィ・・・　", "　", "　"}, true},
    {{"ウォマエェ・・・ナマイキ・・・　", "　", "　"}, false},
    {{"ガッ・・・タイ・・・・・・　　　", "ガッタイ・・・！！　", "　"}, false},
};
// The ghosts rise out of the screen, closing in on each other.
constexpr int RISE_FRAMES = 40;
constexpr float RISE_STEP = 10;
constexpr float CLOSE_IN_STEP[GHOST_SLOTS] = {2, 1, -1, -2};
// The big ghost: per ghost that fused, 10 HP, 2 melee and 0.6 of its
// size more.
constexpr int HP_PER_GHOST = 10;
constexpr int MELEE_PER_GHOST = 2;
constexpr int MELEE_BASE = 2;
constexpr int16_t BIG_GHOST_DEFENCE = 2;
constexpr double GROWTH_PER_GHOST = 0.6;
constexpr float BIG_GHOST_X = 480;
// It floats this far above the ground line.
constexpr double BIG_GHOST_LIFT = 20;
constexpr float BIG_GHOST_START_Y = -400;
constexpr int WAIT_FRAMES = 70;
constexpr int DROP_FRAMES = 60;
constexpr float DROP_STEP = 25;

bool ValidSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

void SetPosesIdle() {
    for (int i = 0; i < EnemySlotsInUse(); ++i) gEnemies[i].pose = 0;
}

void DrawPlainFrame() {
    DrawBattleBackground();
    DrawPlayerAndPartner(ACTION_POSE_STAND);
    DrawEnemies();
}

// The first free slot from the summoner's down to 0, else above it among
// the slots in use; -1 when every one is taken.
int FindSlotNear(int summoner) {
    for (int s = summoner - 1; s >= 0; --s)
        if (gEnemies[s].alive == 0) return s;
    for (int s = summoner + 1; s < EnemySlotsInUse(); ++s)
        if (gEnemies[s].alive == 0) return s;
    return -1;
}

// The second battle's ghosts line up from the summoner, a sprite's width
// and the gap apart per slot.
void PlaceBesideSummoner(int slot, int summoner) {
    int w = 0, h = 0, sw = 0, sh = 0;
    GetEnemyImageSize(slot, &w, &h);
    GetEnemyImageSize(summoner, &sw, &sh);
    EnemySlot& ghost = gEnemies[slot];
    ghost.x = gEnemies[summoner].x + static_cast<float>((w / 2 + sw / 2 + SUMMON_GAP) * (slot - summoner));
    ghost.homeX = ghost.x;
}

enum class Placement : uint8_t { LeftOfNeighbour, BesideSummoner };

// The summoner trembles, a ghost of `kind` appears in `slot` and hops over
// from the summoner to its place, then a short hold.
void CallGhost(int summoner, int slot, int kind, Placement placement) {
    EnemySlot& caller = gEnemies[summoner];
    if (!RunPoseFrames(summoner, TREMBLE_FRAMES, EFFECT_ATTACK, 0, false,
                       [&](int frame) { ShakeStep(caller.x, frame); }))
        return;

    if (!SummonIntoSlot(slot, kind)) return;
    if (placement == Placement::BesideSummoner) PlaceBesideSummoner(slot, summoner);
    EnemySlot& ghost = gEnemies[slot];
    ghost.x = caller.x;
    ghost.y = caller.y;
    const float step = (ghost.homeX - caller.x) / HOP_FRAMES;
    const bool open = RunTimedLoop(HOP_FRAMES, [&](int j) {
        ghost.x += step;
        ghost.y += static_cast<float>(j - HOP_HALF);
        DrawPlainFrame();
    });
    // The ghosts of a battle float at one height.
    ghost.x = ghost.homeX;
    ghost.y = placement == Placement::BesideSummoner ? caller.y : gEnemies[LEAD_SLOT].y;
    if (!open) return;

    RunTimedLoop(HOLD_FRAMES, [](int) { DrawPlainFrame(); });
    SetPosesIdle();
}

// ---------------------------------------------------------------------------
// The merge
// ---------------------------------------------------------------------------
// The scene of the speech: the lead ghost in its attack frame.
void DrawSpeechScene() {
    DrawBattleBackground();
    DrawPlayerSprite(gPlayerState.battlePose);
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        if (i != LEAD_SLOT) {
            DrawEnemy(i, 0);
        } else if (gEnemies[i].alive) {
            DrawEnemyEffectFrame(i, EFFECT_ATTACK, 0);
        }
    }
    DrawPartnerSprite(ACTION_POSE_STAND);
}

// A page typed out from the start and shown until a fresh A.  False when
// the window was closed.
bool ShowPage(const SpeechPage& page) {
    const EnemySlot& speaker = gEnemies[LEAD_SLOT];
    const int px = Trunc(speaker.x), py = Trunc(speaker.y);
    DrawBattleSpeech("　", "　", "　", true, px, py, false);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    return RunFrameLoop(previous, [&](const FrameInput& input) {
        DrawSpeechScene();
        DrawBattleSpeech(page.lines[0], page.lines[1], page.lines[2], false, px, py, page.large);
        if (input.pressed & static_cast<uint32_t>(gConfig.buttonA)) {
            PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND);
            return LoopStep::Last;
        }
        return LoopStep::Next;
    });
}

int LivingGhosts() {
    int n = 0;
    for (int i = 0; i < GHOST_SLOTS; ++i)
        if (gEnemies[i].alive) ++n;
    return n;
}

// Every ghost slot emptied; slot 0 holds the big ghost of `n` ghosts, high
// above the screen over its place.
void FuseGhosts(int n) {
    for (int i = 0; i < GHOST_SLOTS; ++i) {
        EnemySlot& e = gEnemies[i];
        e.alive = 0;
        e.defeatShown = 1;
        e.pose = 0;
        e.statuses.clear();
        gPendingDamage[i] = 0;
    }
    EnemySlot& big = gEnemies[0];
    gEnemyCount = 1;
    // Nothing among the slots still in use has been beaten.
    gDefeatedCount = 0;
    big.hp = big.maxHp = static_cast<int16_t>(HP_PER_GHOST * n);
    big.melee = MELEE_PER_GHOST * n + MELEE_BASE;
    big.defence = big.baseDefence = BIG_GHOST_DEFENCE;
    big.defeatShown = 0;
    big.alive = 1;
    // Its size factor: drawn at 1 + 0.6 n times the ghost's size.
    big.cShotPower = n;
    int w = 0, h = 0;
    GetEnemyImageSize(0, &w, &h);
    big.x = big.homeX = BIG_GHOST_X;
    big.homeY = static_cast<float>(BATTLE_GROUND_Y - h * (GROWTH_PER_GHOST * n + 1) / 2 - BIG_GHOST_LIFT);
    big.y = BIG_GHOST_START_Y;
    big.vx = big.vy = 0;
}

void DrawBigGhostFrame() {
    DrawBattleBackground();
    DrawPlayerSprite(gPlayerState.battlePose);
    DrawEnemyEffectFrame(0, EFFECT_ATTACK, 0);
    DrawPartnerSprite(ACTION_POSE_STAND);
}

}  // namespace

void GhostSummon() {
    const int summoner = gActingEnemy;
    const int slot = FindHiddenSlot();
    // Only slots 0..2 take a new ghost: with those taken there is no room.
    if (!ValidSlot(summoner) || slot < 0) return;
    CallGhost(summoner, slot, FIRST_GHOST_KIND, Placement::LeftOfNeighbour);
}

void SecondGhostSummon() {
    const int summoner = gActingEnemy;
    if (!ValidSlot(summoner)) return;
    const int slot = FindSlotNear(summoner);
    if (slot < 0) return;
    CallGhost(summoner, slot, SECOND_GHOST_KIND, Placement::BesideSummoner);
}

void GhostBattleIntro() {
    // With no ghost left there is nothing to fuse.
    if (LivingGhosts() == 0) return;
    for (const SpeechPage& page : MERGE_PAGES)
        if (!ShowPage(page)) return;

    if (!RunTimedLoop(RISE_FRAMES, [](int) {
            for (int i = 0; i < GHOST_SLOTS; ++i) {
                EnemySlot& e = gEnemies[i];
                e.y -= RISE_STEP;
                e.x += CLOSE_IN_STEP[i];
            }
            DrawBattleBackground();
            DrawPlayerSprite(gPlayerState.battlePose);
            for (int i = 0; i < GHOST_SLOTS; ++i)
                if (gEnemies[i].alive) DrawEnemyEffectFrame(i, EFFECT_ATTACK, 0);
            DrawPartnerSprite(ACTION_POSE_STAND);
        }))
        return;

    FuseGhosts(LivingGhosts());
    EnemySlot& big = gEnemies[0];
    if (!RunTimedLoop(WAIT_FRAMES, [](int) { DrawBigGhostFrame(); })) return;
    RunTimedLoop(DROP_FRAMES, [&](int) {
        big.y = std::min(big.y + DROP_STEP, big.homeY);
        DrawBigGhostFrame();
    });
}

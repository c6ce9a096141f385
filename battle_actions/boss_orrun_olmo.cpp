// The Orrun sisters' harvest spell, and the big Olmo's self-heal, her call
// for a small Olmo and her chain spell that drains the player's spirit.
// Every loop is a fixed number of frames that pumps the window and ends
// when it closes; the pictures an action loads are released on every way
// out of it.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_view.h"
#include "battle/statuses.h"
#include "battle_actions/boss_attacks.h"
#include "battle_actions/boss_toolkit.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < ENEMY_SLOT_COUNT; }

// ---------------------------------------------------------------------------
// The harvest spell
// ---------------------------------------------------------------------------
constexpr int HARVA_SLOT = 0;
constexpr int TEALA_SLOT = 1;
constexpr int SISTER_SLOTS[] = {HARVA_SLOT, TEALA_SLOT};
// The sisters' spell pose: frame 0 of their B-shot list.
constexpr int SPELL_POSE_LIST = 1;
constexpr const char* HARVEST_TITLE = "豊符「実りの輪舞」";
constexpr const char* LEAF_PICTURE = ".\\Graphic\\Teala-momiji.png";
constexpr const char* HARVEST_PICTURE = ".\\Graphic\\Harva-BBullet.png";
constexpr int HARVEST_GATHER_FRAMES = 30;
constexpr int HARVEST_CIRCLE_FRAMES = 120;
constexpr int HARVEST_CIRCLE_PICTURES = 8;
constexpr double HARVEST_SPIN_PER_FRAME = std::numbers::pi / 15;
constexpr double HARVEST_START_RADIUS = 500;
constexpr double HARVEST_RADIUS_STEP = 4;
constexpr double HARVEST_END_RADIUS = 120;
constexpr int16_t HARVEST_HEAL = 30;
constexpr int8_t HARVEST_DEFENCE_UP = 3;
constexpr int8_t HARVEST_DEFENCE_TURNS = 6;

// A sister counts while she lives and is down to half her HP.
bool SisterNeedsHarvest(int slot) {
    if (slot >= EnemySlotsInUse()) return false;
    const EnemySlot& e = gEnemies[slot];
    return e.alive != 0 && 2 * e.hp <= e.maxHp;
}

// Every living slot in its spell pose.  A beaten sister is not drawn.
void DrawSistersInSpellPose() {
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot)
        if (gEnemies[slot].alive) DrawEnemyEffectFrame(slot, SPELL_POSE_LIST, 0);
}

void DrawHarvestScene() {
    DrawDimmedBattleBackground();
    DrawPlayerAndPartner(ACTION_POSE_STAND);
    DrawSistersInSpellPose();
}

// Where the circling pictures turn: midway between the two sisters.
void SistersMidpoint(double& mx, double& my) {
    const EnemySlot& a = gEnemies[HARVA_SLOT];
    const EnemySlot& b = gEnemies[TEALA_SLOT];
    mx = (static_cast<double>(a.x) + b.x) / 2;
    my = (static_cast<double>(a.y) + b.y) / 2;
}

// ---------------------------------------------------------------------------
// The self-heal
// ---------------------------------------------------------------------------
constexpr const char* OLMO_HEAL_PICTURES[] = {".\\Graphic\\Olmo-Heal1.png", ".\\Graphic\\Olmo-Heal2.png"};
constexpr int OLMO_HEAL_FRAMES = 50;
constexpr int OLMO_HEAL_SECOND_PICTURE_FROM = 15;
constexpr int16_t OLMO_HEAL = 30;

// ---------------------------------------------------------------------------
// The summon
// ---------------------------------------------------------------------------
constexpr int SMALL_OLMO_KIND = 28;
constexpr const char* OLMO_CALL_PICTURE = ".\\Graphic\\Olmo-Summon.png";
constexpr const char* SMALL_OLMO_FLYING = ".\\Graphic\\Olmo3.png";
constexpr const char* SUMMON_SOUND = ".\\SE\\nakama_change_OUT.wav";
// The slot whose right-hand neighbour is the big Olmo herself: it stands
// close to her, as if half hidden behind her.
constexpr int SLOT_BESIDE_BIG_OLMO = 1;
constexpr int BIG_OLMO_WIDTH_SHARE = 4;
constexpr double SUMMON_START_LEFT = 40;
constexpr int SUMMON_FLIGHT_FRAMES = 40;
constexpr float SUMMON_GRAVITY = 0.2f;
constexpr int SUMMON_HOLD_FRAMES = 15;

// x left of slot + 1's sprite with no gap; beside the big Olmo only a
// quarter of her width counts.
void PlaceSmallOlmo(int slot) {
    if (!ValidSlot(slot) || slot + 1 >= ENEMY_SLOT_COUNT) return;
    int w = 0, h = 0, nw = 0, nh = 0;
    GetEnemyImageSize(slot, &w, &h);
    GetEnemyImageSize(slot + 1, &nw, &nh);
    if (slot == SLOT_BESIDE_BIG_OLMO) nw /= BIG_OLMO_WIDTH_SHARE;
    EnemySlot& e = gEnemies[slot];
    e.x = gEnemies[slot + 1].x - static_cast<float>(nw / 2 + w / 2);
    e.homeX = e.x;
}

// ---------------------------------------------------------------------------
// The chain spell
// ---------------------------------------------------------------------------
constexpr const char* CHAIN_TITLE = "縛符「吸魂の鎖」";
constexpr const char* CHAIN_PICTURES[] = {
    ".\\Graphic\\Olmo-Chain1.png", ".\\Graphic\\Olmo-Chain2.png", ".\\Graphic\\Olmo-Chain3.png",
    ".\\Graphic\\Olmo-Chain4.png", ".\\Graphic\\Olmo-Chain5.png",
};
constexpr int CHAIN_PICTURE_COUNT = 5;
constexpr const char* CHAIN_EFFECT_PICTURE = ".\\Graphic\\Olmo-Effect.png";
constexpr const char* CHAIN_CUT_IN = ".\\Graphic\\Olmo-CutIn.png";
constexpr const char* SWING_SOUND = ".\\SE\\Swing.wav";
constexpr const char* THROW_SOUND = ".\\SE\\Swing2.wav";
constexpr const char* DRAIN_SOUND = ".\\SE\\Drain.wav";
// The chain is swung every ten frames of the title, six times.
constexpr int SWING_EVERY = 10;
constexpr int SWING_COUNT = 6;
constexpr int CHAIN_SWING_PICTURE_EVERY = 8;
constexpr int CHAIN_THROW_FRAMES = 10;
constexpr int CHAIN_THROW_SECOND_FROM = 5;
// Fixed strength less the defence; the substitute takes Olmo's melee.
constexpr float CHAIN_STRENGTH = 5;
constexpr int8_t DRAIN_TURNS = 3;
constexpr int CHAIN_HOLD_FRAMES = 100;
constexpr float SUBSTITUTE_LOWER = 30;
// The effect picture pulses between full size and half, 0.05 a frame.
constexpr int PULSE_STEPS = 10;
constexpr double PULSE_STEP = 0.05;
constexpr float DRAIN_SPARK_RIGHT = 10;
constexpr int CHAIN_PULL_FRAMES = 10;

// The chain's pictures by number, 1..5 (0 outside).
struct ChainPictures {
    int chain[CHAIN_PICTURE_COUNT] = {};
    int effect = 0;
    int cutIn = 0;
    ActionPictures held;

    ChainPictures() {
        for (int i = 0; i < CHAIN_PICTURE_COUNT; ++i) chain[i] = held.Load(CHAIN_PICTURES[i]);
        effect = held.Load(CHAIN_EFFECT_PICTURE);
        cutIn = held.Load(CHAIN_CUT_IN);
    }
    int Chain(int n) const { return n >= 1 && n <= CHAIN_PICTURE_COUNT ? chain[n - 1] : 0; }
};

// A sound of the action's own, released when the action no longer needs it.
class OwnSound {
public:
    explicit OwnSound(const char* path) : handle_(LoadSoundFile(path, 3)) {
        if (handle_ > 0) SetSoundVolume(gConfig.seVolume, handle_);
    }
    ~OwnSound() { Release(); }
    OwnSound(const OwnSound&) = delete;
    OwnSound& operator=(const OwnSound&) = delete;
    void Play() const {
        if (handle_ > 0) PlaySoundHandle(handle_, PLAY_BACKGROUND, 1);
    }
    void Release() {
        if (handle_ > 0) ReleaseHandle(handle_);
        handle_ = 0;
    }

private:
    int handle_;
};

// The frame of the title and the throw: the partner, Olmo as a chain
// picture, the player standing.
void DrawChainScene(int olmo, int picture) {
    DrawPartnerSprite(ACTION_POSE_STAND);
    DrawEnemiesWithPicture(olmo, picture);
    DrawPlayerSprite(ACTION_POSE_STAND);
    DrawBattleOverlay();
}

// The chained character: the flash (or the evaded silhouette) on the
// first frame the hit shows, bound after that.  The substitute hangs
// lower in the chain.
void DrawChained(ActionHit& hit) {
    if (gSubstitute) {
        hit.firstFrame = 0;
        const float y = gPartnerY;
        gPartnerY = y + SUBSTITUTE_LOWER;
        DrawPartnerSprite(ACTION_POSE_HURT);
        gPartnerY = y;
        return;
    }
    if (hit.firstFrame) {
        hit.firstFrame = 0;
        if (hit.evaded) {
            DrawPictureAt(gView.playerSilhouette, gPlayerState.x, gPlayerState.y);
        } else {
            DrawPlayerSprite(ACTION_POSE_FLASH);
        }
        return;
    }
    DrawPlayerSprite(ACTION_POSE_HURT);
}

// The drain after the chain's hit; true when it is shown.  A drain already
// running starts its three turns again, even through the purple field.
bool ApplySpiritDrain(const ActionHit& hit) {
    if (gBadgeFlags[BADGE_FLAG_NO_HIT_STATUS] || gSubstitute) return false;
    std::vector<StatusEntry>& statuses = gPlayerState.statuses;
    const auto held = std::find_if(statuses.begin(), statuses.end(),
                                   [](const StatusEntry& s) { return s.id == STATUS_SPIRIT_DRAIN; });
    if (held != statuses.end()) {
        held->turns = DRAIN_TURNS;
    } else if (!hit.evaded) {
        statuses.push_back({STATUS_SPIRIT_DRAIN, DRAIN_TURNS});
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The harvest spell
// ---------------------------------------------------------------------------
int OrrunSistersHarvestSpell() {
    if (gBossSpellUsed > 0) return BOSS_ACTION_DECLINED;
    if (std::none_of(std::begin(SISTER_SLOTS), std::end(SISTER_SLOTS), SisterNeedsHarvest))
        return BOSS_ACTION_DECLINED;
    // Cast once, however the battle goes on.
    gBossSpellUsed = 1;

    SpellTitle title;
    title.text = HARVEST_TITLE;
    if (!RunSpellTitle(title, [](int) {
            DrawPlayerAndPartner(ACTION_POSE_STAND);
            DrawSistersInSpellPose();
        }))
        return BOSS_ACTION_DONE;

    ActionPictures pictures;
    const int leaf = pictures.Load(LEAF_PICTURE);
    const int harvest = pictures.Load(HARVEST_PICTURE);
    if (!RunTimedLoop(HARVEST_GATHER_FRAMES, [](int) {
            DrawHarvestScene();
            DrawBattleOverlay();
        }))
        return BOSS_ACTION_DONE;

    double mx = 0, my = 0;
    SistersMidpoint(mx, my);
    if (!RunTimedLoop(HARVEST_CIRCLE_FRAMES, [&](int f) {
            DrawHarvestScene();
            const double radius = std::max(HARVEST_START_RADIUS - HARVEST_RADIUS_STEP * f, HARVEST_END_RADIUS);
            for (int k = 0; k < HARVEST_CIRCLE_PICTURES; ++k) {
                const int picture = k % 2 == 0 ? leaf : harvest;
                const double angle = 2 * std::numbers::pi * k / HARVEST_CIRCLE_PICTURES + HARVEST_SPIN_PER_FRAME * f;
                if (picture > 0)
                    DrawImageRotated(mx + radius * std::cos(angle), my + radius * std::sin(angle), 1.0, angle,
                                     picture, 1, 0);
            }
            DrawBattleOverlay();
        }))
        return BOSS_ACTION_DONE;

    HealEnemies(HARVEST_HEAL, ALL_ENEMIES);
    BuffEnemies(true, ALL_ENEMIES, HARVEST_DEFENCE_UP, HARVEST_DEFENCE_TURNS);
    return BOSS_ACTION_DONE;
}

// ---------------------------------------------------------------------------
// The self-heal
// ---------------------------------------------------------------------------
void OlmoSelfHeal() {
    const int olmo = gActingEnemy;
    if (!ValidSlot(olmo)) return;
    ActionPictures pictures;
    const int first = pictures.Load(OLMO_HEAL_PICTURES[0]);
    const int second = pictures.Load(OLMO_HEAL_PICTURES[1]);
    const bool open = RunTimedLoop(OLMO_HEAL_FRAMES, [&](int i) {
        DrawBattleBackground();
        DrawPlayerAndPartner(ACTION_POSE_STAND);
        DrawEnemiesWithPicture(olmo, i < OLMO_HEAL_SECOND_PICTURE_FROM ? first : second);
        DrawBattleOverlay();
    });
    if (open) HealEnemies(OLMO_HEAL, static_cast<uint8_t>(olmo));
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) gEnemies[slot].pose = 0;
}

// ---------------------------------------------------------------------------
// The summon
// ---------------------------------------------------------------------------
void OlmoSummon() {
    const int olmo = gActingEnemy;
    if (!ValidSlot(olmo)) return;
    // The phase calls only while a slot is free; with none, nobody comes.
    const int slot = FindHiddenSlot(SUMMON_SEARCH_FROM);
    if (slot < 0) return;
    ActionPictures pictures;
    const int calling = pictures.Load(OLMO_CALL_PICTURE);
    if (!SummonIntoSlot(slot, SMALL_OLMO_KIND)) return;
    PlaceSmallOlmo(slot);
    const int flying = pictures.Load(SMALL_OLMO_FLYING);

    PlaySoundFile(SUMMON_SOUND);
    const EnemySlot& big = gEnemies[olmo];
    EnemySlot& e = gEnemies[slot];
    e.x = static_cast<float>(big.x - SUMMON_START_LEFT);
    e.y = big.y;
    e.vx = (e.homeX - e.x) / SUMMON_FLIGHT_FRAMES;
    e.vy = 0;
    // It drops onto its place: it never sinks below its home line.
    bool open = RunTimedLoop(SUMMON_FLIGHT_FRAMES, [&](int) {
        e.x += e.vx;
        e.y = std::min(e.y + e.vy, e.homeY);
        e.vy += SUMMON_GRAVITY;
        DrawBattleBackground();
        DrawPlayerAndPartner(ACTION_POSE_STAND);
        DrawEnemiesWithPicture(olmo, calling, slot);
        DrawPictureAt(flying, e.x, e.y);
        DrawBattleOverlay();
    });
    e.x = e.homeX;
    e.y = e.homeY;
    e.vx = e.vy = 0;
    if (open) {
        RunTimedLoop(SUMMON_HOLD_FRAMES, [&](int) {
            DrawBattleBackground();
            DrawPlayerAndPartner(ACTION_POSE_STAND);
            DrawEnemiesWithPicture(olmo, calling);
            DrawBattleOverlay();
        });
    }
    for (int i = 0; i < EnemySlotsInUse(); ++i) gEnemies[i].pose = 0;
}

// ---------------------------------------------------------------------------
// The chain spell (it cannot be guarded)
// ---------------------------------------------------------------------------
void OlmoChainSpell() {
    const int olmo = gActingEnemy;
    if (!ValidSlot(olmo)) return;
    // However it ends, the turn goes back to the player.
    struct PlayerPhaseAfter {
        ~PlayerPhaseAfter() { gBattlePhase = BATTLE_PHASE_PLAYER; }
    } phaseAfter;
    ChainPictures pictures;

    // The title, the chain swung overhead.
    {
        OwnSound swing(SWING_SOUND);
        SpellTitle title;
        title.text = CHAIN_TITLE;
        title.cutIn = pictures.cutIn;
        title.cutInBottom = SCREEN_HEIGHT;
        if (!RunSpellTitle(title, [&](int f) {
                if (f % SWING_EVERY == 0 && f / SWING_EVERY < SWING_COUNT) swing.Play();
                DrawChainScene(olmo, pictures.Chain(1 + (f / CHAIN_SWING_PICTURE_EVERY) % 2));
            }))
            return;
    }

    // The throw.
    PlaySoundFile(THROW_SOUND);
    if (!RunTimedLoop(CHAIN_THROW_FRAMES, [&](int f) {
            DrawDimmedBattleBackground();
            DrawChainScene(olmo, pictures.Chain(f < CHAIN_THROW_SECOND_FROM ? 3 : 4));
        }))
        return;

    // The hit, with no guard.
    PlaySoundFile(DRAIN_SOUND);
    ActionHit hit;
    const float damage = gSubstitute ? static_cast<float>(gEnemies[olmo].melee)
                                     : CHAIN_STRENGTH - static_cast<float>(gPlayerState.defence);
    ApplyHitToPlayer(hit, std::trunc(damage), HIT_ORDINARY);
    const bool drainShown = ApplySpiritDrain(hit);

    int pulse = 0, pulseStep = 1;
    if (!RunTimedLoop(CHAIN_HOLD_FRAMES, [&](int f) {
            DrawDimmedBattleBackground();
            DrawChained(hit);
            DrawEnemiesWithPicture(olmo, pictures.Chain(5));
            if (pictures.effect > 0)
                DrawImageRotated(gPlayerState.x, gPlayerState.y, 1.0 - PULSE_STEP * pulse, 0.0, pictures.effect, 1,
                                 0);
            pulse += pulseStep;
            if (pulse <= 0 || pulse >= PULSE_STEPS) pulseStep = -pulseStep;
            if (drainShown)
                DrawHitSpark(static_cast<float>(gPlayerState.x) + DRAIN_SPARK_RIGHT,
                             static_cast<float>(gPlayerState.y), f);
            DrawHitResult(hit, DamageShown::OnPlayer);
            DrawBattleOverlay();
        }))
        return;

    // The chain pulled back.
    RunTimedLoop(CHAIN_PULL_FRAMES, [&](int f) {
        DrawDimmedBattleBackground();
        DrawChainScene(olmo, pictures.Chain(f == 0 ? 5 : f < 6 ? 4 : 3));
    });
}

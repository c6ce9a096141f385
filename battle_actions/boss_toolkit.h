// The pieces the bosses' attacks, spells and summons are built from, and
// the special enemy actions that share them: the pictures an action holds,
// the action frame, the guard window, the two ways a hit is resolved on
// the player, the aftermath with its damage number or no-damage star, the
// reset at the end of an action, the spell title with its cut-in, and the
// summon of an enemy into a hidden slot.  Every loop here pumps the window
// and ends when it closes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/enemy_phase.h"
#include "battle/player_damage.h"

// The player's (or the substitute's) poses the actions show.
constexpr int16_t ACTION_POSE_STAND = 0;
constexpr int16_t ACTION_POSE_HURT = 1;
constexpr int16_t ACTION_POSE_GUARD = 4;
constexpr int16_t ACTION_POSE_GRAZE = 5;
constexpr int16_t ACTION_POSE_FLASH = 6;
// The pause after a hit that dealt damage.
constexpr int AFTER_HIT_PAUSE_MS = 250;

// ---- pictures --------------------------------------------------------------
// The pictures one action loads: released together when the action ends,
// whichever way it leaves.
class ActionPictures {
public:
    ActionPictures() = default;
    ~ActionPictures() { ReleaseAll(); }
    ActionPictures(const ActionPictures&) = delete;
    ActionPictures& operator=(const ActionPictures&) = delete;

    // The picture at a game path; 0 (which draws nothing) when the file is
    // missing or bad, with a warning naming it.
    int Load(const char* path);
    void ReleaseAll();

private:
    std::vector<int> handles_;
};

// ---- the action frame ------------------------------------------------------
enum class Backdrop : uint8_t { Normal, Dimmed };
void DrawBackdrop(Backdrop backdrop);
// The player in `pose` and the partner in pose 0; when the attack supports
// the substitute and it stands, the partner takes the pose and the player
// stands.
void DrawPlayerAndPartner(int16_t pose, bool supportsSubstitute = false);
// `picture` centred at (x, y), unscaled and unturned (nothing for 0).
void DrawPictureAt(int picture, double x, double y, bool mirrored = false);
// Every slot in use: `actingSlot` as `picture` centred at its position,
// every other slot but `skipSlot` with DrawEnemy (animation 0).
void DrawEnemiesWithPicture(int actingSlot, int picture, int skipSlot = -1);

// ---- the hit ---------------------------------------------------------------
// Everything an attack remembers from its guard window to its reset.
struct ActionHit {
    int guardResult = 0;            // the last PollGuardKey of the window
    int16_t guardState = GUARD_NONE;
    uint8_t rating = 0;             // the stamp: RATING_NICE, RATING_PERFECT_GUARD or 0
    int16_t hurtPose = ACTION_POSE_STAND;
    uint8_t firstFrame = 0;         // the first aftermath frame flashes
    uint8_t evaded = 0;             // the purple field made it miss
    float damage = 0;
    uint8_t countered = 0;          // the counter stance answered the guard
    bool onPartner = false;         // the hit was aimed at the partner
    NoDamageStar star;
    bool noDamageSounded = false;

    bool Guarded() const { return guardState == GUARD_MADE; }
};

// ---- the guard window ------------------------------------------------------
enum class GuardKey : uint8_t { Guard, Graze };
// Before the window: the key's press is forgotten.
void ResetGuardWindow(ActionHit& hit, GuardKey key = GuardKey::Guard);
// One window frame.  False when the counter stance answered: the action
// ends at once, with no damage, no reset and no sound.
bool PollGuardWindow(ActionHit& hit, GuardKey key = GuardKey::Guard);
// The player's pose during the window: guarding while the poll is positive.
int16_t GuardWindowPose(const ActionHit& hit);
// After the window: a positive last poll guards the hit (guard state 2,
// the Nice stamp, the guarding pose and the nice sound).
void CloseGuardWindow(ActionHit& hit);

enum class WindowEnd : uint8_t { Done, Countered, Closed };
// The window as a loop of `frames` frames: the reset, then per frame the
// poll (not while `pollWhileSubstitute` is false and the substitute stands)
// and draw(frame, player pose), presented; closed with CloseGuardWindow.
WindowEnd RunGuardWindow(ActionHit& hit, int frames, const std::function<void(int frame, int16_t pose)>& draw,
                         bool pollWhileSubstitute = true);

// ---- resolving the hit -----------------------------------------------------
// The direct hit: strength - guard state - defence + 1, dodged in a pinch
// by badge 3 one time in two when guarded; the pillar takes it while it
// stands.
void ApplyDirectHit(ActionHit& hit, int strength);
// Through the player's damage rule (guard, badges, purple field, pillar,
// substitute), and the same on the partner.
void ApplyHitToPlayer(ActionHit& hit, float damage, PlayerHitType type = HIT_ORDINARY);
void ApplyHitToPartner(ActionHit& hit, float damage);

// ---- the aftermath ---------------------------------------------------------
enum class DamageShown : uint8_t { OnPlayer, AtLeftEdge };
struct AftermathLook {
    Backdrop backdrop = Backdrop::Normal;
    bool overlay = false;
    bool supportsSubstitute = false;
    // Where a damage number goes; a hit on the partner always shows at the
    // left edge.
    DamageShown damageShown = DamageShown::OnPlayer;
};
// The struck actor and the other one: the flash (or the evaded
// silhouette) on the first frame the flag is set, the hurt pose after.
void DrawStruckActors(ActionHit& hit, bool supportsSubstitute);
// The damage number with the stamp when guarded, or the no-damage star
// with the stamp (its sound on the first such frame only).
void DrawHitResult(ActionHit& hit, DamageShown shown);
// `frames` aftermath frames: backdrop, the actors, scene(frame), the
// overlay when asked, the result.  False when the window was closed.
bool RunAftermath(ActionHit& hit, int frames, const AftermathLook& look, const std::function<void(int frame)>& scene);
// The pause after a hit that dealt damage and was not countered.
void PauseAfterHit(const ActionHit& hit);

// ---- the reset -------------------------------------------------------------
// The acting enemy and the player back home, every slot's pose 0.
void ResetAfterAction(int actingSlot);

// ---- the spell title -------------------------------------------------------
constexpr int SPELL_TITLE_FRAMES = 60;
constexpr int SPELL_TITLE_Y = 80;
constexpr int SPELL_TITLE_RIGHT_END = 620;
constexpr int CUT_IN_BOTTOM = 390;
// Where the title (`width` px) and a cut-in picture (`width` px) stand on
// frame `frame`, and the cut-in's alpha (255 opaque, 0 gone).
int SpellTitleX(int frame, int width);
int CutInX(int frame, int width);
int CutInAlpha(int frame);
struct SpellTitle {
    std::string text;               // UTF-8, one line
    int cutIn = 0;                  // 0: no cut-in picture
    int cutInBottom = CUT_IN_BOTTOM;
};
// The spell sound, then SPELL_TITLE_FRAMES frames: the dimmed background,
// scene(frame) (the actors), the cut-in and the title.  False when closed.
bool RunSpellTitle(const SpellTitle& title, const std::function<void(int frame)>& scene);

// ---- the summon ------------------------------------------------------------
constexpr int SUMMON_SEARCH_FROM = 2;
constexpr int SUMMON_GAP = 20;
constexpr int SUMMON_LOW_AIR_LIFT = 20;
// The first slot from `from` down to 0 whose enemy is not alive; -1 none.
int FindHiddenSlot(int from = SUMMON_SEARCH_FROM);
// A new enemy of `kind` in `slot`: its enemy-list row, full HP, no
// statuses, the given bullet schedules, placed left of its right-hand
// neighbour.  False, with a warning, when the row cannot be read: the slot
// is left hidden.
bool SummonIntoSlot(int slot, int kind, std::vector<int16_t> bShotSchedule = {},
                    std::vector<int16_t> cShotSchedule = {});
// x left of slot + 1's sprite, SUMMON_GAP px apart; y on the ground line,
// lifted by altitude; home there.
void PlaceLeftOfNeighbour(int slot);

struct SummonFlight {
    int slot = 0;                   // the new enemy
    int summoner = 0;
    int summonerPicture = 0;        // drawn for the summoner (0: its sprite)
    int picture = 0;                // the new enemy in flight
    double startX = 0, startY = 0;
    int frames = 1;
    int holdFrames = 0;
    // The picture's scale on flight frame f (null: 1).
    std::function<double(int frame)> scale;
};
// The new enemy flies from the start to its home in `frames` equal steps,
// drawn as the flight picture; then the hold with it in its sprite; every
// pose 0.  False when the window was closed (the enemy is home anyway).
bool FlySummonIn(const SummonFlight& flight);

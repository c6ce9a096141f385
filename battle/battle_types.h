// The battle's vocabulary: the records of its enemy slots, statuses,
// volleys and command costs, and its constants.  The battle state itself
// (shell/globals.h) is plain values of these types, so a test can build a
// state, run one step and look at the state without a window; the pause
// menu's enemy encyclopedia fills an EnemySlot of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Sizes
// ---------------------------------------------------------------------------
constexpr int ENEMY_SLOT_COUNT = 8;
// Party files fill at most this many slots; summons and boss set-ups use more.
constexpr int PARTY_SLOT_COUNT = 4;
// Enemy kinds 0..69 have rows in the enemy list.
constexpr int ENEMY_KIND_COUNT = 70;
constexpr int KNOWN_ENEMY_KIND_SLOTS = 96;
// The longest enemy name the list holds, in Shift-JIS bytes.
constexpr int ENEMY_NAME_MAX_SJIS_BYTES = 19;
constexpr int BADGE_FLAG_COUNT = 23;
// Animations that count with BattleView.frameCounter start again past this.
constexpr int BATTLE_FRAME_COUNTER_WRAP = 100000;
// The player is in a pinch at this share of maximum HP or below.
constexpr double PINCH_RATIO = 0.3;
constexpr double CARD_GAUGE_STEP = 0.25;
constexpr double CARD_GAUGE_MAX = 5;
// The player's and the partner's home on the battle screen.
constexpr double PLAYER_BATTLE_HOME_X = 140;
constexpr double PLAYER_BATTLE_HOME_Y = 314;
// Enemies stand on this line, the rightmost at ENEMY_RIGHTMOST_X.
constexpr int BATTLE_GROUND_Y = 360;
constexpr int ENEMY_RIGHTMOST_X = 540;

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
enum VictoryReward : uint8_t {
    VICTORY_REWARD_BY_ENEMIES = 0,
    VICTORY_REWARD_LEVEL_X20 = 1,
    VICTORY_REWARD_LEVEL_X10 = 2,
};

// Whose turn it is.
enum BattlePhase : uint8_t {
    BATTLE_PHASE_PLAYER = 0,
    BATTLE_PHASE_PARTNER = 1,
    BATTLE_PHASE_ACTING = 2,
    BATTLE_PHASE_ENEMY = 3,
    BATTLE_PHASE_NONE = 255,
};

enum BattleMode : uint8_t {
    BATTLE_MODE_NORMAL = 0,
    BATTLE_MODE_NO_ESCAPE = 1,   // flee refused
    BATTLE_MODE_PRACTICE = 2,    // the left-hand A command opens the battle manual
};

// Altitude classes.  A knocked-down enemy becomes high air again at the end
// of the turn; until then it counts as reachable, since every altitude test
// reads the byte as signed (255 is -1).
enum Altitude : uint8_t {
    ALTITUDE_GROUND = 0,
    ALTITUDE_LOW_AIR = 1,      // placed 12 px higher
    ALTITUDE_HIGH_AIR = 2,     // placed 100 px higher, out of reach of ground attacks
    ALTITUDE_KNOCKED_DOWN = 255,
};
constexpr int LOW_AIR_LIFT = 12;
constexpr int HIGH_AIR_LIFT = 100;
// Ground, low air or knocked down: within reach of the ground attacks.
constexpr bool IsReachableAltitude(Altitude altitude) { return static_cast<int8_t>(altitude) < ALTITUDE_HIGH_AIR; }

enum TargetType : uint8_t {
    TARGET_CHOOSE = 0,
    TARGET_FIRST_REACHABLE = 1,
    TARGET_ALL_GROUND = 2,
    TARGET_ALL = 3,
    TARGET_PLAYER = 4,
    TARGET_PARTNER = 5,
    TARGET_KNOCKED_DOWN = 6,
    TARGET_ALL_REACHABLE = 7,
};
// gTarget when no enemy is chosen.
constexpr uint8_t NO_TARGET = 255;

enum StatusId : int8_t {
    STATUS_NONE = 0,
    STATUS_GUARD_UP = 1,
    STATUS_RECKLESS = 2,
    STATUS_IRON_WALL = 3,
    STATUS_ARMOUR_BREAK = 4,
    STATUS_BLIND = 5,
    STATUS_POISON = 6,
    STATUS_EVASION = 7,
    STATUS_FIRE_RAT = 8,        // a boss's: the six-picture animation on the enemy
    STATUS_WIDE_GRAZE = 9,
    STATUS_BURN = 10,
    STATUS_SPIRIT_DRAIN = 11,
    STATUS_TAUNTED = 12,
    STATUS_SLEEP = 13,
    STATUS_HALF_DAMAGE = 14,
    STATUS_DEFENCE_UP = 15,
    STATUS_ATTACK_UP = 16,
    STATUS_NO_GRAZE = 17,
    STATUS_BARRIER = 18,        // a boss's: the three-picture animation on the enemy
    STATUS_LONE_RIDER = 19,     // the partner's medicine
};
constexpr int STATUS_ID_COUNT = 20;

// gBadgeFlags entries: the effects of the equipped badges, set at battle
// set-up.  The flags marked "count" hold the number of equipped copies.
enum BadgeFlag : uint8_t {
    BADGE_FLAG_PINCH_DODGE = 0,        // badge 3
    BADGE_FLAG_TURN_HEAL = 1,          // badge 5: 1 HP at every end of turn
    BADGE_FLAG_BSHOT_AID = 2,          // badge 6
    BADGE_FLAG_LUCKY_DODGE = 3,        // badge 7: 10 % dodge
    BADGE_FLAG_ENEMY_HP = 4,           // badge 8: enemy HP shown
    BADGE_FLAG_DAMAGE_DOWN = 5,        // badge 11 (count)
    BADGE_FLAG_OPENING_GAUGE = 6,      // badge 12: the battle opens with one card drawn
    BADGE_FLAG_PARTNER_ATTACK_UP = 7,  // badge 14 (count)
    BADGE_FLAG_NO_HIT_STATUS = 8,      // badge 15: enemy hits inflict no statuses
    BADGE_FLAG_VICTORY_HEAL = 9,       // badge 16: 15 % HP and 2 spirit after a win
    BADGE_FLAG_OPENING_CARD_10 = 10,   // badges 17..22: an opening card each,
    BADGE_FLAG_OPENING_CARD_11 = 11,   // in the order of OPENING_CARDS
    BADGE_FLAG_OPENING_CARD_14 = 12,
    BADGE_FLAG_OPENING_CARD_13 = 13,
    BADGE_FLAG_OPENING_CARD_15 = 14,
    BADGE_FLAG_OPENING_CARD_16 = 15,
    BADGE_FLAG_FREE_CHANGE = 16,       // badge 23: a partner change keeps the turn
    BADGE_FLAG_DOUBLE_COINS = 17,      // badge 24
    BADGE_FLAG_PLAYER_DISCOUNT = 18,   // badge 25: the player's spirit costs 0.5 lower
    BADGE_FLAG_PARTNER_DISCOUNT = 19,  // badge 26: the partner's spirit costs 0.5 lower
    BADGE_FLAG_FULL_RECOVERY = 20,     // badge 39: set, but victory asks for the badge itself
    // Entry 21 is never set.
    BADGE_FLAG_SHOW_DRAW_PILE = 22,    // badge 44: the card row shows the draw pile too
};

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
// A status and its remaining turns; id 0 is inert.
struct StatusEntry {
    int8_t id = 0;
    int8_t turns = 0;
};

// One enemy of the battle.  A beaten enemy keeps its slot, kind, position
// and altitude; only `alive` drops to 0.  A hidden slot (alive 0,
// defeatShown 1) counts in gEnemyCount but is not drawn or attacked.
struct EnemySlot {
    std::string name;             // at most ENEMY_NAME_MAX_SJIS_BYTES as Shift-JIS
    int16_t level = 0;
    int16_t hp = 0;               // may go below 0
    int16_t maxHp = 0;
    float x = 0, y = 0;           // centre of the picture on the battle screen
    float vx = 0, vy = 0;
    float homeX = 0, homeY = 0;
    int16_t alive = 0;
    uint8_t defeatShown = 0;
    int16_t kind = 0;             // 0..ENEMY_KIND_COUNT-1
    int16_t defence = 0;
    int16_t baseDefence = 0;
    int16_t pose = 0;             // 0 idle; 1 and 6 hit reactions; others per kind
    Altitude altitude = ALTITUDE_GROUND;
    int16_t windupFrames = 0;
    int16_t followFrames = 0;
    std::vector<StatusEntry> statuses;   // in order of application
    // Frames at which the second and later bullets of a volley are released.
    std::vector<int16_t> bShotSchedule;
    std::vector<int16_t> cShotSchedule;
    // Kinds 19 and 20: charged for the C volley; kind 18: has stolen coins.
    uint8_t charged = 0;
    int32_t stolenCoins = 0;      // kind 18: the coins it stole, given back when it is beaten
    uint8_t noReward = 0;
    // Its defeat is in gDefeatedCount; an enemy summoned into the slot
    // later takes it back out.
    uint8_t countedDefeated = 0;
    int16_t attackBonus = 0;
    int16_t defenceBonus = 0;
    int32_t melee = 0;            // 0: the kind has no melee
    double bShotPower = 0;        // per bullet; 0: no B shot
    double cShotPower = 0;        // per bullet; 0: no C shot (kind 23: its growth rate)
    uint8_t bShotHits = 0;
    uint8_t cShotHits = 0;
};

// The bullets of the enemy volley in progress, one element per bullet.
struct EnemyVolley {
    std::vector<double> x, y, vx, vy, ax, ay;
    int16_t released = 0;         // bullets out so far (1 when a volley starts)
};

// What a command needs before it may be used (CanUseCommand).
struct CommandCost {
    double spiritCost = 0;
    uint8_t refusedWhileBlind = 0;
    uint8_t needsLight = 0;       // refused in a dark area unless the torch partner is out
    int32_t gaugeCost = 0;
    TargetType target = TARGET_CHOOSE;
};
// gCommandCosts entries; the player's turn checks only the hammer's.
enum CommandCostIndex : uint8_t {
    COMMAND_COST_HAMMER = 0,
    COMMAND_COST_COUNT = 1,
};

// A picture drawn every frame over the battle background; `power` is the
// damage of the shot it fires.
// What the bosses remember between their calls: Olmo's heals and last
// chain spell, and the summon flight under way.  Never reset as a whole:
// only the battles that use a field set it up.
struct BossState {
    int8_t healCount = 0;        // Olmo's self-heals this battle (she stops at 3)
    int32_t lastSpellTurn = 0;   // gTurnCount at the last chain spell
    int32_t summonStep = 0;      // calls of the summon under way; it joins from step 12
    int8_t summonSlot = 0;       // the slot being summoned, always 0..7
    int32_t summonClock = 0;     // millisecond clock of the last summon call
};

struct FloatingEffect {
    float x = 0, y = 0;
    int16_t power = 0;
    int picture = 0;
    double angle = 0;             // radians
};

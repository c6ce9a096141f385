/*
 * Builds the starting state of a battle from the slots' kinds and gEnemyCount, which must be set
 * beforehand. InitBattle runs the helpers in a fixed order: the player is reset, the equipped
 * badges add moves, defence and flags on top of that, and the flags then steer the opening card
 * and gauge. The enemy slots are filled next and are placed after the battle pictures are loaded,
 * because spacing and height depend on picture sizes. The results go into gPlayerState,
 * gBadgeFlags, gEnemies and other shared globals.
 */
#include "battle/battle_setup.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "battle/card_gauge.h"
#include "battle/enemy_list.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// ---------------------------------------------------------------------------
// Special moves
// ---------------------------------------------------------------------------
enum SpecialMoveKind : uint8_t {
    MOVE_HARD_HIT = 1,
    MOVE_HIGH_HIT = 2,
    MOVE_PIERCING = 3,
    MOVE_BOOMERANG = 4,
    MOVE_PIERCING_HARD_HIT = 5,
    MOVE_CHAIN_JUMP = 6,
    MOVE_CHARGE = 7,
};

struct MoveText {
    const char* name;   // nullptr: the command has no move of this kind
    // Both are null in a half without a name; AddMove tests the name first, because a std::string
    // cannot be assigned from a null pointer.
    const char* lines[2];
};
struct SpecialMoveRow {
    SpecialMoveKind kind;
    MoveText hammer;
    MoveText jump;
};

const SpecialMoveRow SPECIAL_MOVES[] = {
    {MOVE_HARD_HIT,
     {"ゴツーンハンマー", {"敵1体を強めに殴る", "ハンマーのダメージ+2"}},
     {"ゴツーンジャンプ", {"敵1体を強めに踏みつける", "ジャンプのダメージ+2"}}},
    {MOVE_HIGH_HIT,
     {"バコーンハンマー", {"敵1体を高空から勢いよく殴る", "ハンマーのダメージ+5"}},
     {"バコーンジャンプ", {"敵1体を高空から勢いよく踏みつける", "ジャンプのダメージ+5"}}},
    {MOVE_PIERCING,
     {"カンツウハンマー", {"敵1体を防御力を無視して殴る", "　"}},
     {"カンツウジャンプ", {"敵1体を防御力を無視して踏みつける", "　"}}},
    {MOVE_BOOMERANG,
     {"ハンマーブーメラン", {"ハンマーをブーメランのように投げつける", "対象は地上と低空の敵全体。コンボ不可"}},
     {nullptr, {nullptr, nullptr}}},
    {MOVE_PIERCING_HARD_HIT,
     {"カンツウゴツーンハンマー", {"敵1体を防御力を無視して殴る", "さらにハンマーのダメージ+2"}},
     {"カンツウゴツーンジャンプ", {"敵1体を防御力を無視して踏みつける", "さらにジャンプのダメージ+2"}}},
    {MOVE_CHAIN_JUMP,
     {nullptr, {nullptr, nullptr}},
     {"レンゾクジャンプ", {"アクションコマンドに成功する限り", "連続で敵を踏み続ける"}}},
    {MOVE_CHARGE,
     {"ハンマーチャージ", {"ハンマーの攻撃力が１度だけ２倍になる", "重ねがけ不可"}},
     {"ジャンプチャージ", {"ジャンプの攻撃力が１度だけ２倍になる", "重ねがけ不可"}}},
};

const SpecialMoveRow* FindSpecialMove(SpecialMoveKind kind) {
    for (const SpecialMoveRow& row : SPECIAL_MOVES)
        if (row.kind == kind) return &row;
    return nullptr;
}

// One of the two lists of PlayerState, seen as one shape.
struct MoveList {
    // Pointers and a reference into the player's own arrays: a MoveList passed by value still
    // writes to PlayerState, count included.
    const char** names;
    uint8_t* kinds;
    std::string (*texts)[2];
    uint8_t& count;
};
MoveList HammerMoves(PlayerState& p) {
    return {p.hammerMoveNames, p.hammerMoveKinds, p.hammerMoveTexts, p.hammerMoveCount};
}
MoveList JumpMoves(PlayerState& p) { return {p.jumpMoveNames, p.jumpMoveKinds, p.jumpMoveTexts, p.jumpMoveCount}; }

// Rows past the list's eighth are not added.
void AddMove(MoveList list, SpecialMoveKind kind, bool jump) {
    const SpecialMoveRow* row = FindSpecialMove(kind);
    // A full list refuses the move without an error, so the order of the equipped badges decides
    // which moves fit.
    if (!row || list.count >= SPECIAL_MOVE_SLOTS) return;
    const MoveText& text = jump ? row->jump : row->hammer;
    if (!text.name) return;
    const int i = list.count++;
    list.names[i] = text.name;
    list.kinds[i] = kind;
    list.texts[i][0] = text.lines[0];
    list.texts[i][1] = text.lines[1];
}
void AddMovePair(PlayerState& p, SpecialMoveKind kind) {
    AddMove(HammerMoves(p), kind, false);
    AddMove(JumpMoves(p), kind, true);
}

// ---------------------------------------------------------------------------
// Badges
// ---------------------------------------------------------------------------
struct BadgeFlagRow {
    int badgeId;
    BadgeFlag flag;
    bool counts;   // one more per equipped copy; otherwise set to 1
};

const BadgeFlagRow BADGE_FLAG_ROWS[] = {
    {3, BADGE_FLAG_PINCH_DODGE, false},
    {5, BADGE_FLAG_TURN_HEAL, false},
    {6, BADGE_FLAG_BSHOT_AID, false},
    {7, BADGE_FLAG_LUCKY_DODGE, false},
    {8, BADGE_FLAG_ENEMY_HP, false},
    {11, BADGE_FLAG_DAMAGE_DOWN, true},
    {12, BADGE_FLAG_OPENING_GAUGE, false},
    {14, BADGE_FLAG_PARTNER_ATTACK_UP, true},
    {15, BADGE_FLAG_NO_HIT_STATUS, false},
    {16, BADGE_FLAG_VICTORY_HEAL, false},
    {17, BADGE_FLAG_OPENING_CARD_10, false},
    {18, BADGE_FLAG_OPENING_CARD_11, false},
    {19, BADGE_FLAG_OPENING_CARD_14, false},
    {20, BADGE_FLAG_OPENING_CARD_13, false},
    {21, BADGE_FLAG_OPENING_CARD_15, false},
    {22, BADGE_FLAG_OPENING_CARD_16, false},
    {23, BADGE_FLAG_FREE_CHANGE, false},
    {24, BADGE_FLAG_DOUBLE_COINS, false},
    {25, BADGE_FLAG_PLAYER_DISCOUNT, false},
    {26, BADGE_FLAG_PARTNER_DISCOUNT, false},
    {39, BADGE_FLAG_FULL_RECOVERY, false},
    {44, BADGE_FLAG_SHOW_DRAW_PILE, false},
};

// Badges that change the commands rather than set a flag.
constexpr int BADGE_HARD_HIT = 1;
constexpr int BADGE_HIGH_HIT = 2;
constexpr int BADGE_PIERCING = 13;
constexpr int BADGE_CHARGE = 27;
constexpr int BADGE_DEFENCE_UP = 28;
constexpr int BADGE_JUMP_COMMAND = 29;
constexpr int BADGE_CHAIN_JUMP = 30;

// Runs once per equipped badge, so two copies of a move badge add the move twice. Ids outside the
// switch are looked up in BADGE_FLAG_ROWS, and an id found in neither changes nothing.
void ApplyBadge(PlayerState& p, int id) {
    switch (id) {
        case BADGE_HARD_HIT: AddMovePair(p, MOVE_HARD_HIT); return;
        case BADGE_HIGH_HIT: AddMovePair(p, MOVE_HIGH_HIT); return;
        case BADGE_PIERCING: {
            AddMovePair(p, MOVE_PIERCING);
            // Worn after the hard-hit badge, it pierces the hard hits too:
            // one pair for every hard hit the hammer holds by now.
            const int hardHits = static_cast<int>(
                std::count(p.hammerMoveKinds, p.hammerMoveKinds + p.hammerMoveCount, uint8_t{MOVE_HARD_HIT}));
            // With hard hit, hard hit and piercing worn in that order, the count is 2 and the
            // hammer list holds two hard hits, one piercing and two piercing hard hits. A hard hit
            // worn later gets no such pair.
            for (int i = 0; i < hardHits; ++i) AddMovePair(p, MOVE_PIERCING_HARD_HIT);
            return;
        }
        case BADGE_CHARGE: AddMovePair(p, MOVE_CHARGE); return;
        case BADGE_CHAIN_JUMP: AddMove(JumpMoves(p), MOVE_CHAIN_JUMP, true); return;
        case BADGE_DEFENCE_UP:
            ++p.defence;
            ++p.baseDefence;
            return;
        case BADGE_JUMP_COMMAND: p.jumpCommand = 1; return;
        default: break;
    }
    for (const BadgeFlagRow& row : BADGE_FLAG_ROWS)
        if (row.badgeId == id) {
            uint8_t& flag = gBadgeFlags[row.flag];
            // A counting flag stops at 255, since one more would wrap a uint8_t to 0 and read as
            // no badge worn.
            if (!row.counts) flag = 1;
            else if (flag < UINT8_MAX) ++flag;
            return;
        }
}

// ---------------------------------------------------------------------------
// Cards
// ---------------------------------------------------------------------------
// The cards the opening-card flags deal, in flag order from
// BADGE_FLAG_OPENING_CARD_10.
constexpr uint8_t OPENING_CARDS[] = {10, 11, 14, 13, 15, 16};
constexpr int OPENING_CARD_COUNT = static_cast<int>(std::size(OPENING_CARDS));
// Steps of the gauge that make one whole card.
constexpr int GAUGE_STEPS_PER_CARD = 4;

// Shuffles by swapping two random positions as many times as there are cards. A deck number of
// DECK_COUNT or above leaves the pile empty; the loop then does not run, and no position in an
// empty pile is asked for.
void BuildDrawPile(PlayerState& p) {
    p.drawPile.clear();
    if (p.chosenDeck < DECK_COUNT) p.drawPile = p.decks[p.chosenDeck];
    const int n = static_cast<int>(p.drawPile.size());
    for (int i = 0; i < n; ++i) {
        const int a = RandomUpTo(n - 1);
        const int b = RandomUpTo(n - 1);
        std::iter_swap(std::next(p.drawPile.begin(), a), std::next(p.drawPile.begin(), b));
    }
}

bool PileHolds(const PlayerState& p, uint8_t card) {
    return std::find(p.drawPile.begin(), p.drawPile.end(), card) != p.drawPile.end();
}

// Narrows the opening-card flags to at most one and swaps that card to the front of the pile. It
// needs the badge flags set and the pile already shuffled, or the shuffle would move the card away
// again.
void DealOpeningCard(PlayerState& p) {
    // The flags are used as one array, so they must stay next to each other in the flag enum and
    // in the order of OPENING_CARDS.
    uint8_t* flags = &gBadgeFlags[BADGE_FLAG_OPENING_CARD_10];
    // A card the deck lacks drops out before the random choice: with flags for 10 and 14 but no 14
    // in the pile, card 10 is certain to stay.
    for (int i = 0; i < OPENING_CARD_COUNT; ++i)
        if (flags[i] && !PileHolds(p, OPENING_CARDS[i])) flags[i] = 0;
    // Each pass of the loop clears one random flag; hitting one that is already 0 just costs
    // another pass. At most one flag goes per pass, so the loop ends with one set rather than
    // none.
    auto setCount = [&] { return std::count_if(flags, flags + OPENING_CARD_COUNT, [](uint8_t f) { return f != 0; }); };
    while (setCount() >= 2) flags[RandomUpTo(OPENING_CARD_COUNT - 1)] = 0;
    for (int i = 0; i < OPENING_CARD_COUNT; ++i) {
        if (!flags[i]) continue;
        // The search cannot fail here, because flags of cards missing from the pile were cleared
        // above; otherwise the swap would touch the end iterator.
        const auto first = std::find(p.drawPile.begin(), p.drawPile.end(), OPENING_CARDS[i]);
        std::iter_swap(first, p.drawPile.begin());
        for (int step = 0; step < GAUGE_STEPS_PER_CARD; ++step) AddCardGauge();
    }
}

// ---------------------------------------------------------------------------
// Bullet schedules
// ---------------------------------------------------------------------------
// Either every `step` frames for the bullets after the first, or a fixed
// list appended whatever the bullet count; neither for an empty schedule.
struct Schedule {
    int16_t step = 0;
    std::vector<int16_t> fixed;
};
struct ScheduleRow {
    std::vector<int> kinds;
    Schedule b, c;
};

Schedule Every(int16_t step) { return {step, {}}; }
Schedule Fixed(std::vector<int16_t> frames) { return {0, std::move(frames)}; }
const Schedule NONE;

const ScheduleRow& NoSchedule() {
    static const ScheduleRow none;
    return none;
}

// Built on the first call and kept for the whole run, so the references FindScheduleRow returns
// stay valid. The B schedule precedes the C schedule in each row.
const std::vector<ScheduleRow>& ScheduleRows() {
    static const std::vector<ScheduleRow> rows = {
        {{0}, NONE, Every(10)},
        {{1}, Fixed({0}), NONE},
        {{3}, Fixed({10, 30}), Every(10)},
        {{4}, Every(10), Every(10)},
        {{5}, Fixed({20}), Every(10)},
        {{6}, Every(5), NONE},
        {{7}, Every(30), Every(1)},
        {{9}, Every(8), Every(10)},
        {{10, 12}, Every(4), NONE},
        {{17}, Fixed({0, 24}), Fixed({0, 24})},
        {{19}, NONE, Every(8)},
        {{20}, NONE, Fixed({0, 20, 40, 40, 60, 80, 80})},
        {{25}, Every(5), NONE},
        {{26}, NONE, Every(10)},
        {{34, 49}, Fixed({30}), NONE},
        {{35}, Every(8), NONE},
        {{36, 37, 40, 41, 42, 47}, Every(6), NONE},
        {{39, 45}, Every(30), NONE},
        {{43}, Every(30), Every(10)},
        {{46}, Every(1), Fixed({1, 2})},
        {{52, 62}, Every(10), NONE},
        {{60}, Fixed({10, 60}), NONE},
    };
    return rows;
}

const ScheduleRow& FindScheduleRow(int kind) {
    for (const ScheduleRow& row : ScheduleRows())
        if (std::find(row.kinds.begin(), row.kinds.end(), kind) != row.kinds.end()) return row;
    return NoSchedule();
}

// ---------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------
constexpr int ENEMY_GAP = 20;
constexpr int PARTNER_OFFSET_X = 80;
constexpr int PARTNER_LIFT = 40;

bool IsLiftedPartner(int partner) {
    return partner == PARTNER_OMRA || partner == PARTNER_LORRIM || partner == PARTNER_GRENN;
}

// The width the spacing counts for a slot's picture: kinds 28 to 31 count
// half, kind 27 only as the right-hand one of the pair, and kind 33's
// strip counts four of its halves.
int SpacingWidth(int slot, bool asRightNeighbour) {
    int width = 0, height = 0;
    GetEnemyImageSize(slot, &width, &height);
    const int kind = gEnemies[slot].kind;
    // Kind 27 in slot 1 counts half its width when slot 0 is spaced against it, but its full width
    // when slot 2 stands to its right.
    const int firstHalved = asRightNeighbour ? 27 : 28;
    if (kind >= firstHalved && kind <= 31) width /= 2;
    // A picture 30 wide counts as 120.
    if (kind == 33) width *= 4;
    return width;
}

// Works from the last slot leftwards, so each x is derived from the neighbour already placed on
// its right. Positions are picture centres, hence the half widths and half heights.
void PlaceEnemies(int count) {
    if (count <= 0) return;
    gEnemies[count - 1].x = ENEMY_RIGHTMOST_X;
    for (int i = count - 2; i >= 0; --i) {
        const int a = SpacingWidth(i + 1, true);
        const int b = SpacingWidth(i, false);
        // Spacing widths of 60 on the right and 41 on the left give 30 + 20 + 20 = 70, so the left
        // enemy stands 70 further left; integer halves drop the odd pixel.
        gEnemies[i].x = gEnemies[i + 1].x - static_cast<float>(a / 2 + ENEMY_GAP + b / 2);
    }
    for (int i = 0; i < count; ++i) {
        EnemySlot& e = gEnemies[i];
        int width = 0, height = 0;
        GetEnemyImageSize(i, &width, &height);
        int y = BATTLE_GROUND_Y - height / 2;
        if (e.altitude == ALTITUDE_HIGH_AIR) y -= HIGH_AIR_LIFT;
        else if (e.altitude == ALTITUDE_LOW_AIR) y -= LOW_AIR_LIFT;
        e.y = static_cast<float>(y);
        e.homeX = e.x;
        e.homeY = e.y;
    }
}

// Must run before badges and cards are handled: badges add to the defence and move counts zeroed
// here, and opening cards add to the gauge emptied here. The move lists are emptied by their
// counts alone; old rows stay in the arrays past the count.
void ResetPlayer(PlayerState& p) {
    p.x = PLAYER_BATTLE_HOME_X;
    p.y = PLAYER_BATTLE_HOME_Y;
    p.vx = 8.0;
    p.vy = 0;
    p.attackBonus = 0;
    p.defenceBonus = 0;
    p.grazeWindow = 30;
    p.spiritRegen = 1.0;
    p.defence = 0;
    p.baseDefence = 0;
    p.battlePose = 0;
    p.commandRepeat = 0;
    p.cardGauge = 0;
    p.counterStance = 0;
    p.homeX = static_cast<int>(PLAYER_BATTLE_HOME_X);
    p.homeY = static_cast<int>(PLAYER_BATTLE_HOME_Y);
    p.hammerMoveCount = 0;
    p.jumpMoveCount = 0;
    p.hammerChargeArmed = 0;
    p.chargeArmed = 0;
    p.statuses.clear();
}

// Takes the player's x, so ResetPlayer has to come first. With a partner number out of range or no
// idle picture, the height stays 0 and y starts from the ground line itself.
void PlacePartner(const PlayerState& p) {
    gPartnerX = static_cast<float>(p.x - PARTNER_OFFSET_X);
    int height = 0;
    if (p.currentPartner >= 0 && p.currentPartner < PARTNER_COUNT) {
        const FrameList& idle = gView.partnerPoses[p.currentPartner * PARTNER_POSES_EACH + PARTNER_POSE_IDLE];
        int width = 0;
        if (!idle.empty()) GetImageSize(idle.front(), &width, &height);
    }
    int y = BATTLE_GROUND_Y - height / 2;
    // A picture 50 high has its centre 25 above the ground line, or 65 when lifted.
    if (IsLiftedPartner(p.currentPartner)) y -= PARTNER_LIFT;
    gPartnerY = static_cast<float>(y);
    gPartnerHomeX = static_cast<int16_t>(gPartnerX);
    gPartnerHomeY = static_cast<int16_t>(gPartnerY);
    gChargeCount = 0;
    gSteelFist = 0;
}

// Leaves the badge flags, the draw pile and the card gauge alone, so it can run after the opening
// cards are dealt without undoing them.
void ResetBattleVariables() {
    gTarget = 0;
    gDefeatedCount = 0;
    gPartnerActsFirst = 0;
    gTurnCount = 1;
    gBattleFled = 0;
    gBattlePhase = BATTLE_PHASE_PLAYER;
    gPillarUp = 0;
    gPillarDurability = 0;
    gBattleLost = 0;
    gRedField = 0;
    gPurpleField = 0;
    gSubstitute = 0;
    gSubstituteLastTurn = 0;
    gBlind = 0;
    gPhoenixArmed = 0;
    gBattleMode = BATTLE_MODE_NORMAL;
    gPlayerAsleep = 0;
    gGaugeCardUsed = 0;
    gBossSpellUsed = 0;
    gFloatingEffects.clear();
    gHpRegenPerTurn = 0;
    gPartnerKoTurns = 0;
}

// A slot starts from its kind alone (dead, unhurt, without statuses,
// charge or bonuses), so nothing of the last battle's enemy in it survives
// a kind whose row cannot be read.
void SetUpEnemy(int i) {
    EnemySlot& e = gEnemies[i];
    const int16_t kind = e.kind;
    e = EnemySlot();
    e.kind = kind;
    ReadEnemyListRow(kind, e);
    e.alive = 1;
    gPendingDamage[i] = 0;
    // These values follow the read, since maxHp, defence and the shot counts belong to the enemy
    // list row.
    e.hp = e.maxHp;
    e.baseDefence = e.defence;
    e.bShotSchedule = BulletSchedule(kind, false, e.bShotHits);
    e.cShotSchedule = BulletSchedule(kind, true, e.cShotHits);
}

}  // namespace

// Kind 9 with 4 B hits gives 8, 16 and 24; the first bullet has no entry. Kind 3's B list is 10
// and 30 whatever `hits` is. A stepped schedule with one hit or fewer gives an empty list.
std::vector<int16_t> BulletSchedule(int kind, bool cShot, int hits) {
    const ScheduleRow& row = FindScheduleRow(kind);
    const Schedule& s = cShot ? row.c : row.b;
    if (!s.fixed.empty()) return s.fixed;
    std::vector<int16_t> frames;
    if (s.step > 0)
        for (int i = 1; i < hits; ++i) frames.push_back(static_cast<int16_t>(s.step * i));
    return frames;
}

void InitBattle() {
    PlayerState& p = gPlayerState;
    ResetPlayer(p);

    CommandCost& hammer = gCommandCosts[COMMAND_COST_HAMMER];
    hammer.spiritCost = 0;
    hammer.refusedWhileBlind = 1;
    hammer.needsLight = 1;
    hammer.gaugeCost = 0;
    hammer.target = TARGET_FIRST_REACHABLE;
    gSpiritCardUses = 0;
    gIronWallCardUses = 0;

    // Cleared before the badges are applied, because counting flags add to what they find and a
    // badge taken off would otherwise stay in force.
    std::memset(gBadgeFlags, 0, sizeof gBadgeFlags);
    // The jump replaces the B shot exactly while its badge is worn, however
    // the badge came off (a reset that empties the badges, a loaded game
    // without it).
    p.jumpCommand = 0;
    for (const BadgeRecord& badge : p.badges)
        if (badge.equipped) ApplyBadge(p, badge.id);
    // The boomerang comes from the hammer's level rather than a badge and is added last: if badges
    // have filled the list, it is left out.
    if (p.hammerLevel > 0) AddMove(HammerMoves(p), MOVE_BOOMERANG, false);

    // The gauge does not rise while the substitute or the pillar stands; a
    // battle won with either up must not cost the next one its opening
    // cards.  Both are cleared with the other battle variables below.
    gSubstitute = 0;
    gPillarUp = 0;
    BuildDrawPile(p);
    DealOpeningCard(p);
    // Comes on top of the steps an opening card brings, so both together ask for 4 + 4 = 8.
    if (gBadgeFlags[BADGE_FLAG_OPENING_GAUGE])
        for (int step = 0; step < GAUGE_STEPS_PER_CARD; ++step) AddCardGauge();

    PlacePartner(p);
    ResetBattleVariables();

    // Bounds the loops to the slot table; gEnemyCount itself is not changed.
    const int count = std::clamp(gEnemyCount, 0, ENEMY_SLOT_COUNT);
    for (int i = 0; i < count; ++i) SetUpEnemy(i);
    gBattleView.LoadBattleGraphics();
    PlaceEnemies(count);
}

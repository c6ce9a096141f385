// The fixed battles of the story and the dojo: how each is won (by the
// count of beaten enemies or by named slots) and paid, badge 16's heal,
// the music each asks for, the flight only Wenna allows, the end of turn
// after a defeat, the dialogue pages, the two stages of the Hulden battle,
// and whole battles played from the pad.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "battle/battle_entry.h"
#include "battle/enemy_damage.h"
#include "battle/battle_types.h"
#include "harness/event_battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// The fixture's player is level 3; the doll and fairy battles pay by the
// enemies' levels (7 a dark doll, 9 a big one, 16, 16 and 17 the fairies).
constexpr int LEVEL_X20 = 60, LEVEL_X10 = 30;
constexpr int HP_BEFORE = 10;
// Badge 16: 15 % of 40 HP, and 2 spirit.
constexpr int BADGE_HEAL = 6, BADGE_SPIRIT = 2;

constexpr uint8_t COUNT = 0;                  // won when the count reaches the enemies
constexpr uint8_t SLOTS_0_1_2 = 0x07, SLOT_3 = 0x08, SLOTS_0_TO_3 = 0x0F;

struct EntryCase {
    const char* name;
    std::vector<std::string> music;
    bool stopsAreaMusic;
    uint8_t victorySlots;
    int exp;
    bool badgeHeal;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

const EntryCase ENTRY_CASES[] = {
    {"Fribb", {"Battle-Fribb.mp3"}, true, COUNT, LEVEL_X10, true},
    {"OrrunSisters", {"Battle-Orrun.mp3"}, true, COUNT, LEVEL_X10, true},
    {"Dakka", {"Battle-Dakka.mp3"}, true, COUNT, LEVEL_X10, true},
    {"Kosti", {"Battle-Kosti.mp3"}, true, COUNT, LEVEL_X10, true},
    {"Nebbin", {"Battle-Nebbin1.mp3"}, true, COUNT, LEVEL_X10, true},
    {"Olmo", {"boss_Lantern_Revel.mp3"}, true, SLOTS_0_1_2, LEVEL_X20, true},
    {"Lupine", {"Battle-Vexa.ogg"}, true, SLOT_3, LEVEL_X20, true},
    {"Wenna", {"Battle-Wenna.mp3"}, true, COUNT, LEVEL_X20, true},
    {"WennaRematch", {"Battle-Wenna.mp3"}, true, COUNT, LEVEL_X20, true},
    {"BlackBox", {"Boss.mp3"}, false, SLOTS_0_TO_3, LEVEL_X10, false},
    {"Ghost", {"Boss.mp3"}, false, SLOTS_0_TO_3, LEVEL_X20, true},
    {"SecondGhost", {"Boss.mp3"}, false, SLOTS_0_TO_3, LEVEL_X20, true},
    {"KedamaKing", {"Boss.mp3"}, false, COUNT, LEVEL_X20, false},
    {"DarkDolls", {}, false, COUNT, 3 * 7, false},
    {"BigDarkDolls", {}, false, COUNT, 2 * 9, false},
    {"FairyTrio", {}, false, COUNT, 17 + 16 + 16, false},
};

class EventBattles : public EventBattleTest {
protected:
    EventBattles() { closeOnVictoryScreen = true; }

    // At the first frame of the battle: badge 16 worn, HP and spirit low.
    void WearBadgeWithLowHp() {
        gBadgeFlags[BADGE_FLAG_VICTORY_HEAL] = 1;
        gPlayerState.hp = HP_BEFORE;
        gPlayerState.spiritPower = 0;
    }
    int ExpGained() const { return 999 - gPlayerState.nextExp; }
};

class EventBattleEntries : public EventBattles, public ::testing::WithParamInterface<EntryCase> {};

// Every enemy counted as beaten while the enemies stand: the count-based
// battles are won with their reward and heal; the slot-based ones go on to
// the first turn with the count set back to 0.
TEST_P(EventBattleEntries, TheCountWinsOnlyTheBattlesThatCountAndEachPaysItsReward) {
    const EntryCase& c = GetParam();
    bool areaMusicPlaying = true;
    AfterSetUp([&] {
        WearBadgeWithLowHp();
        gDefeatedCount = static_cast<int8_t>(gEnemyCount);
        areaMusicPlaying = IsSoundPlaying(gSoundBank.areaMusic) != 0;
    });
    BattlePilot pilot(Tactic::CLOSE_AT_MENU);
    EXPECT_EQ(Play(c.name, pilot), BATTLE_WON);
    EXPECT_EQ(musicFiles, c.music);
    EXPECT_EQ(areaMusicPlaying, !c.stopsAreaMusic);
    EXPECT_EQ(IsSoundPlaying(gSoundBank.victoryMusic), 0);
    if (c.victorySlots == COUNT) {
        EXPECT_FALSE(pilot.menuReached);
        // The victory screen cut short counts its experience in one go,
        // which may come out one point high.
        EXPECT_NEAR(ExpGained(), c.exp, 1);
        EXPECT_EQ(gPlayerState.hp, HP_BEFORE + (c.badgeHeal ? BADGE_HEAL : 0));
        EXPECT_EQ(gPlayerState.spiritPower, c.badgeHeal ? BADGE_SPIRIT : 0);
    } else {
        ASSERT_TRUE(pilot.menuReached) << "a slot-based battle was won by the count";
        EXPECT_EQ(pilot.defeatedCountsAtMenus.front(), 0);
        EXPECT_EQ(ExpGained(), 0);
        EXPECT_EQ(gPlayerState.hp, HP_BEFORE);
    }
}

INSTANTIATE_TEST_SUITE_P(All, EventBattleEntries, ::testing::ValuesIn(ENTRY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlotCase {
    const char* name;
    uint8_t standing;   // slots alive at the first frame, the others down
    bool won;
    int exp;
};
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name << " standing " << int(c.standing); }

const SlotCase SLOT_CASES[] = {
    {"BlackBox", 0x00, true, LEVEL_X10},
    {"BlackBox", 0x01, false, 0},        // a book it summoned still stands
    {"Ghost", 0x00, true, LEVEL_X20},
    {"Olmo", 0x00, true, LEVEL_X20},
    {"Lupine", 0x07, true, LEVEL_X20},   // her dolls stand, she has fallen
};

class EventBattleSlots : public EventBattles, public ::testing::WithParamInterface<SlotCase> {};

// The named slots decide, whatever the count says: nothing counted as
// beaten in the won cases, everything in the others.
TEST_P(EventBattleSlots, TheNamedSlotsDecideTheSlotBasedBattles) {
    const SlotCase& c = GetParam();
    AfterSetUp([&] {
        WearBadgeWithLowHp();
        for (int i = 0; i < gEnemyCount; ++i) {
            const bool standing = (c.standing >> i) & 1;
            gEnemies[i].alive = standing ? 1 : 0;
            gEnemies[i].defeatShown = standing ? 0 : 1;
        }
        gDefeatedCount = static_cast<int8_t>(c.won ? 0 : gEnemyCount);
    });
    BattlePilot pilot(Tactic::CLOSE_AT_MENU);
    EXPECT_EQ(Play(c.name, pilot), BATTLE_WON);
    EXPECT_EQ(pilot.menuReached, !c.won);
    EXPECT_NEAR(ExpGained(), c.exp, 1);
    // Every slot-based battle but the black box's heals with badge 16.
    const bool heals = c.won && std::string(c.name) != "BlackBox";
    EXPECT_EQ(gPlayerState.hp, HP_BEFORE + (heals ? BADGE_HEAL : 0));
}

INSTANTIATE_TEST_SUITE_P(All, EventBattleSlots, ::testing::ValuesIn(SLOT_CASES));

// What became of the slots held for the summoner's helpers.
enum class Helpers : uint8_t {
    NEVER_CALLED,   // every held slot still hidden
    ONE_STANDS,     // the lowest held slot called in, its enemy standing
    ONE_ON_THE_WAY, // the lowest held slot being summoned, not there yet
};

struct HiddenSlotCase {
    const char* name;
    int summoner;     // its slot, beaten at the first frame
    uint8_t held;     // the slots hidden at the set-up, kept for its summons
    Helpers helpers;
    bool won;
    int exp;
};
void PrintTo(const HiddenSlotCase& c, std::ostream* os) {
    *os << c.name << " helpers " << static_cast<int>(c.helpers);
}

const HiddenSlotCase HIDDEN_SLOT_CASES[] = {
    {"BlackBox", 3, SLOTS_0_1_2, Helpers::NEVER_CALLED, true, LEVEL_X10},
    {"Ghost", 3, SLOTS_0_1_2, Helpers::NEVER_CALLED, true, LEVEL_X20},
    {"SecondGhost", 3, SLOTS_0_1_2, Helpers::NEVER_CALLED, true, LEVEL_X20},
    {"Olmo", 2, 0x03, Helpers::NEVER_CALLED, true, LEVEL_X20},
    {"Lupine", 3, SLOTS_0_1_2, Helpers::NEVER_CALLED, true, LEVEL_X20},
    {"Nebbin", 2, 0x03, Helpers::NEVER_CALLED, true, LEVEL_X10},
    // Someone is still there, or still coming: the battle goes on.
    {"BlackBox", 3, SLOTS_0_1_2, Helpers::ONE_STANDS, false, 0},
    {"Ghost", 3, SLOTS_0_1_2, Helpers::ONE_STANDS, false, 0},
    {"SecondGhost", 3, SLOTS_0_1_2, Helpers::ONE_STANDS, false, 0},
    {"Olmo", 2, 0x03, Helpers::ONE_STANDS, false, 0},
    {"Nebbin", 2, 0x03, Helpers::ONE_STANDS, false, 0},
    {"Nebbin", 2, 0x03, Helpers::ONE_ON_THE_WAY, false, 0},
    // Lupine's battle is hers alone: her dolls, there or on the way, do not keep it going.
    {"Lupine", 3, SLOTS_0_1_2, Helpers::ONE_STANDS, true, LEVEL_X20},
    {"Lupine", 3, SLOTS_0_1_2, Helpers::ONE_ON_THE_WAY, true, LEVEL_X20},
};

class EventBattleHiddenSlots : public EventBattles, public ::testing::WithParamInterface<HiddenSlotCase> {};

// The summoner beaten in one go, before it called in anyone to fill the
// slots kept for its helpers: with nobody standing and nobody on the way
// the battle is won at its first test and paid as ever, and the slots that
// were never filled stay hidden and are not counted as beaten.
TEST_P(EventBattleHiddenSlots, ABattleWithNobodyLeftToFightOrToComeIsWon) {
    const HiddenSlotCase& c = GetParam();
    const int lowestHeld = std::countr_zero(c.held);
    AfterSetUp([&] {
        for (int i = 0; i < gEnemyCount; ++i) {
            const bool hidden = gEnemies[i].alive == 0 && gEnemies[i].defeatShown == 1;
            EXPECT_EQ(hidden, ((c.held >> i) & 1) != 0) << "slot " << i << " as the battle is set up";
        }
        DamageEnemy(c.summoner, gEnemies[c.summoner].hp);
        ASSERT_EQ(gEnemies[c.summoner].alive, 0);
        gEnemies[c.summoner].defeatShown = 1;   // its defeat has played
        EnemySlot& helper = gEnemies[lowestHeld];
        if (c.helpers == Helpers::ONE_STANDS) {
            helper.alive = 1;
            helper.defeatShown = 0;
        }
        if (c.helpers == Helpers::ONE_ON_THE_WAY) helper.defeatShown = 0;
    });
    BattlePilot pilot(Tactic::CLOSE_AT_MENU);
    EXPECT_EQ(Play(c.name, pilot), BATTLE_WON);
    EXPECT_EQ(pilot.menuReached, !c.won);
    EXPECT_NEAR(ExpGained(), c.exp, 1);
    if (!c.won || c.helpers != Helpers::NEVER_CALLED) return;
    for (int i = 0; i < gEnemyCount; ++i) {
        if (((c.held >> i) & 1) == 0) continue;
        EXPECT_EQ(gEnemies[i].alive, 0) << "slot " << i;
        EXPECT_EQ(gEnemies[i].defeatShown, 1) << "slot " << i;
        EXPECT_EQ(gEnemies[i].countedDefeated, 0) << "slot " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(All, EventBattleHiddenSlots, ::testing::ValuesIn(HIDDEN_SLOT_CASES));

// The enemy phase defeats the player at once.
void DefeatThePlayer() {
    gPlayerState.hp = 0;
    gBattleLost = 1;
}

// Who runs the end of the turn after the defeating enemy phase: the king,
// the box and Hulden always; the dolls unless all are beaten; the others
// only while the player stands.
TEST_F(EventBattles, ADefeatEndsTheTurnOnlyInTheBattlesThatAlwaysDoAndReturnsLost) {
    const struct {
        const char* name;
        uint8_t turnAfter;
    } cases[] = {{"KedamaKing", 2}, {"BlackBox", 2}, {"HuldenBrisa", 2}, {"DarkDolls", 2}, {"Fribb", 1}};
    SetEventEnemyPhaseStandIn(DefeatThePlayer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattlePilot pilot(Tactic::DEFEND);
        EXPECT_EQ(Play(c.name, pilot), BATTLE_LOST);
        EXPECT_EQ(gTurnCount, c.turnAfter);
        EXPECT_EQ(IsSoundPlaying(gSoundBank.victoryMusic), 0);
        gPlayerState.hp = gPlayerState.maxHp;
    }
}

// What an observer of the battles hears of their beginnings and ends, as
// "<row> begins" and "<row> ends <result>".
class BeginsAndEnds {
public:
    BeginsAndEnds() {
        SetEventBattleObserver([this](const EventBattleNews& news) {
            if (news.what == EventBattleNews::What::BEGINS) heard.push_back(std::string(news.battle) + " begins");
            if (news.what == EventBattleNews::What::ENDS)
                heard.push_back(std::string(news.battle) + " ends " + std::to_string(news.result));
        });
    }
    ~BeginsAndEnds() { SetEventBattleObserver(nullptr); }
    BeginsAndEnds(const BeginsAndEnds&) = delete;
    BeginsAndEnds& operator=(const BeginsAndEnds&) = delete;
    std::vector<std::string> heard;
};

TEST_F(EventBattles, WennaCanBeFledAndTheDojoCannot) {
    BattlePilot pilot(Tactic::FLEE);
    {
        // The flight returns as a win does; an observer hears it for what it was.
        BeginsAndEnds observer;
        EXPECT_EQ(Play("Wenna", pilot), BATTLE_WON);
        EXPECT_EQ(observer.heard, (std::vector<std::string>{"Wenna begins", "Wenna ends 1"}));
    }
    EXPECT_EQ(gBattleFled, 1);
    ASSERT_FALSE(pilot.modesAtMenus.empty());
    EXPECT_EQ(pilot.modesAtMenus.front(), BATTLE_MODE_NORMAL);
    EXPECT_EQ(IsSoundPlaying(gSoundBank.areaMusic), 1) << "the area music comes back";

    // The same commands in the dojo are refused until the window closes.
    BattlePilot refused(Tactic::FLEE);
    game_.AtFrame(game_.Frame() + 400, [] { RequestWindowClose(); });
    EXPECT_EQ(Play("Fribb", refused), BATTLE_WON);
    EXPECT_EQ(gBattleFled, 0);
    ASSERT_FALSE(refused.modesAtMenus.empty());
    EXPECT_EQ(refused.modesAtMenus.front(), BATTLE_MODE_NO_ESCAPE);
}

// A flight and a defeat together: only the doll battles report the flight.
TEST_F(EventBattles, OnlyTheDollBattlesReportAFlight) {
    const struct {
        const char* name;
        int result;
    } cases[] = {{"DarkDolls", BATTLE_FLED}, {"BigDarkDolls", BATTLE_FLED}, {"FairyTrio", BATTLE_FLED},
                 {"Fribb", BATTLE_LOST},     {"KedamaKing", BATTLE_LOST}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AfterSetUp([] {
            gBattleFled = 1;
            gBattleLost = 1;
        });
        BattlePilot pilot(Tactic::CLOSE_AT_MENU);
        EXPECT_EQ(Play(c.name, pilot), c.result);
    }
}

struct OpeningCase {
    const char* name;
    int pages;
    std::vector<EventBossAction> actions;
};
void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

const OpeningCase OPENING_CASES[] = {
    {"BlackBox", 4, {}},
    {"Ghost", 5, {EventBossAction::GHOST_SUMMON, EventBossAction::GHOST_SUMMON}},
    {"SecondGhost", 5, std::vector<EventBossAction>(3, EventBossAction::SECOND_GHOST_SUMMON)},
    {"WennaRematch", 2, {}},
    {"FairyTrio", 2, {}},
};

class EventBattleOpenings : public EventBattles, public ::testing::WithParamInterface<OpeningCase> {};

// Every page waits for its own press of A; the ghosts rise after the talk,
// and the partner who spoke for a page is put back.
TEST_P(EventBattleOpenings, TheOpeningsTurnTheirPagesOnAAndThenTheBattleBegins) {
    const OpeningCase& c = GetParam();
    gPlayerState.currentPartner = PARTNER_PILKA;
    BattlePilot pilot(Tactic::CLOSE_AT_MENU);
    EXPECT_EQ(Play(c.name, pilot), BATTLE_WON);
    EXPECT_TRUE(pilot.menuReached);
    EXPECT_EQ(pilot.pagesBeforeMenu, c.pages);
    EXPECT_EQ(bossActions, c.actions);
    EXPECT_EQ(gPlayerState.currentPartner, PARTNER_PILKA);
}

INSTANTIATE_TEST_SUITE_P(All, EventBattleOpenings, ::testing::ValuesIn(OPENING_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventBattles, AWindowClosedOnAPageEndsTheOpeningAndTheBattle) {
    gPlayerState.currentPartner = PARTNER_PILKA;
    SetScriptedPad([] { return 0u; });
    game_.AtFrame(game_.Frame() + 300, [] { RequestWindowClose(); });
    const int handles = CountLiveHandles();
    EXPECT_EQ(RunEventBattleByName("Ghost"), BATTLE_WON);
    EXPECT_TRUE(bossActions.empty()) << "no ghost rose";
    EXPECT_EQ(gPlayerState.currentPartner, PARTNER_PILKA);
    EXPECT_EQ(gTurnCount, 1);
    EXPECT_EQ(CountLiveHandles(), handles) << "the pictures and the music were released";
}

// Hulden falls to the partner, who then stands in front; the party is put
// back in its order, Brisa arrives between the stages and talks, and the
// battle is paid once.
TEST_F(EventBattles, HuldenThenBrisaWithTheOrderPutBackAndOneVictory) {
    BeginsAndEnds observer;
    BattlePilot pilot(Tactic::DEFEND);
    double playerX = 0, partnerX = 0, playerHome = 0, partnerHome = 0;
    pilot.onPartnerMenu = [&] {
        playerX = gPlayerState.x;
        playerHome = gPlayerState.homeX;
        partnerX = gPartnerX;
        partnerHome = gPartnerHomeX;
        gEnemies[0].hp = 0;
        gEnemies[0].alive = 0;
    };
    const int partner = gPlayerState.currentPartner;
    int pagesAtEntrance = -1, pagesAtDoll = -1;
    double atEntrance[4] = {};
    float brisaYAtDoll = 0;
    int partnerAtDoll = -1;
    SetEventBossActionStandIn([&](EventBossAction action) {
        bossActions.push_back(action);
        if (action == EventBossAction::BRISA_ENTRANCE) {
            pagesAtEntrance = pilot.pagesTurned;
            atEntrance[0] = gPlayerState.x;
            atEntrance[1] = gPlayerState.homeX;
            atEntrance[2] = gPartnerX;
            atEntrance[3] = gPartnerHomeX;
            EnemySlot& brisa = gEnemies[3];
            brisa.kind = 14;
            brisa.x = brisa.homeX = 420;
            brisa.homeY = 300;
            brisa.alive = 0;   // down at once: the second stage is won at its first test
        }
        if (action == EventBossAction::BRISA_SUMMON_DOLL) {
            pagesAtDoll = pilot.pagesTurned;
            brisaYAtDoll = gEnemies[3].y;
            partnerAtDoll = gPlayerState.currentPartner;
        }
    });
    EXPECT_EQ(Play("HuldenBrisa", pilot), BATTLE_WON);
    EXPECT_EQ(bossActions,
              (std::vector<EventBossAction>{EventBossAction::BRISA_ENTRANCE, EventBossAction::BRISA_SUMMON_DOLL}));
    EXPECT_EQ(musicFiles, (std::vector<std::string>{"Battle-Hulden.mp3", "Battle-Brisa.mp3"}));
    // The partner stood in front, 80 px right of its place; both are back.
    EXPECT_EQ(playerX, PLAYER_BATTLE_HOME_X - 80);
    EXPECT_EQ(atEntrance[0], playerX + 80);
    EXPECT_EQ(atEntrance[1], playerHome + 80);
    EXPECT_EQ(atEntrance[2], partnerX - 80);
    EXPECT_EQ(atEntrance[3], partnerHome - 80);
    EXPECT_EQ(pagesAtDoll - pagesAtEntrance, 7);
    EXPECT_EQ(brisaYAtDoll, 300) << "she has landed at her place";
    EXPECT_EQ(partnerAtDoll, partner);
    EXPECT_EQ(ExpGained(), LEVEL_X20);
    // Two stages, one end: the second's.
    EXPECT_EQ(observer.heard, (std::vector<std::string>{"Hulden begins", "Brisa begins", "Brisa ends 0"}));
}

// Whole battles from the pad: the player attacks until the battle is won
// or lost, within the frame cap; with the foes weakened to 1 HP and no
// defence, and 40 HP of his own, he wins.
TEST_F(EventBattles, ScriptedBattlesPlayToTheirEnd) {
    const struct {
        const char* name;
        bool weakened;
        int result;
    } cases[] = {{"KedamaKing", false, BATTLE_LOST}, {"DarkDollsHammer", true, BATTLE_WON}};
    // The whole victory screens play.
    closeOnVictoryScreen = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gPlayerState.hp = gPlayerState.maxHp = c.weakened ? 40 : 12;
        const int exp = ExpGained();
        if (c.weakened)
            AfterSetUp([] {
                for (int i = 0; i < gEnemyCount; ++i) {
                    gEnemies[i].hp = 1;
                    gEnemies[i].defence = gEnemies[i].baseDefence = 0;
                }
            });
        BattlePilot pilot(Tactic::ATTACK);
        EXPECT_EQ(Play(c.name, pilot), c.result);
        EXPECT_EQ(ExpGained() > exp, c.result == BATTLE_WON);
        if (c.result == BATTLE_WON) {
            EXPECT_GE(gDefeatedCount, gEnemyCount);
        } else {
            EXPECT_EQ(gPlayerState.hp, 0);
        }
    }
}

}  // namespace

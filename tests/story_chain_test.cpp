// The whole story played through with scripted input, one sitting per
// chapter, each sitting starting the program, continuing slot 1 from the
// title and the file select (the first starts a new game there), and
// ending at the save the next one continues.
//
// Every fixed battle of the story is checked against a table: met as often
// as the story meets it, ended as its scene wants (won, or fled), and each
// of its boss's ways of fighting reached, as the battles tell an observer of
// them.  A lost battle ends the sitting at once, named.  After each sitting
// every fixed battle it fought prints a line "<battle> won at turn <n>,
// lowest HP <h>" (or fled, or lost), which scripts/chain_seeds.sh reads.
//
// A way of fighting that the boss's own state brings (an HP band, her
// entrance, the spell once a sister is at half) must have run.  One that a
// roll chooses must have been offered: its roll drawn with it in play, or
// (for a way a boss tries only once the rolls before it declined, as
// Lupine's heal stands behind her shot and her buff) its own conditions
// holding as she tried her ways.  Whether the rolls then chose it is the
// battle's luck (Olmo's heal is a
// roll of about a quarter in each of her turns at 80 HP or less, and a
// party that fought its way there takes her through that band in four or
// five turns), so it must have run only where the chances it was offered
// make a miss rarer than one in a thousand.  A rolled way that waits for a
// band of the boss's HP which one turn of the party's can pass by is
// listed apart: it need not be offered, and where it was, the same rule
// holds.
//
// So the chain proves that the story reaches every rolled way, not that the
// roll then chooses it: at the chances a sitting offers Olmo's heal or
// Lupine's buff, a miss is likelier than one in a thousand, and a boss
// whose heal were gone, or whose buff always declined, could still pass
// a seed.  That each roll chooses its ways by the chances it tells is the
// boss phases' own tests' (BossPhases.TheObserverHearsTheRollsDrawnAnd...
// and BossPhases.ARollChoosesTheWays...).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_entry.h"
#include "battle_actions/event_battle_parts.h"
#include "events/story_progress.h"
#include "field/places.h"
#include "harness/event_battle_fixture.h"
#include "harness/harness.h"
#include "harness/story_chapters.h"
#include "platform/seams.h"
#include "shell/globals.h"

namespace {

// A boss is a fight, not a siege: no fixed battle runs past this many
// turns.
constexpr int MOST_TURNS = 40;
// Nor does a boss fall in fewer turns than this.
constexpr int BOSS_FEWEST_TURNS = 3;

// A fixed battle of a sitting: how the story wants it to end, how often it
// is met, what must have run in it (a name with '|' is met by any of its
// alternatives), what its rolls must have offered, the fewest turns a win
// may take, and the rolled ways whose band of HP a turn of the party's can
// pass by (offered only where the party's play lets them: where they were,
// the luck rule holds all the same).
struct StoryBattle {
    const char* battle;
    int result;
    std::vector<const char*> phases = {};
    std::vector<const char*> rolled = {};
    int timesAtLeast = 1, timesAtMost = 1;
    int fewestTurns = BOSS_FEWEST_TURNS;
    std::vector<const char*> passable = {};
};

// A sitting, the story value it ends at, the stage it saves in and its
// fixed battles.
struct Sitting {
    ChapterScript (*script)();
    int story;
    Stage savedIn;
    std::vector<StoryBattle> battles;
};

constexpr int WON = BATTLE_WON, FLED = BATTLE_FLED;

const Sitting SITTINGS[] = {
    {OpeningChapter, STORY_CHAPTER1_STARTED, {WORLD_FOREST, 1}, {{"KedamaKing", WON, {}}}},
    {ChapterOne,
     STORY_DOCTOR_VISIT_DECIDED,
     {WORLD_VILLAGE, AREA_VILLAGE_SQUARE},
     {
         // Lorrim's first battle, then any small doll the chase runs into:
         // no boss among them, so a turn may see them off.
         {"DarkDolls", WON, {}, {}, 1, 8, 1},
         {"BlackBox", WON, {}, {"BlackBoxJumpAttack", "BlackBoxSummonBook"}},
         {"BigDarkDolls", WON, {}},
         {"Hulden", WON, {"HuldenSlashAttack"}},
         {"Brisa", WON, {"BrisaEntrance", "BrisaSummonDoll"}, {"BrisaBigDollAttack"}},
     }},
    {ChapterTwo,
     STORY_WENNA_BEATEN,
     {WORLD_VILLAGE, AREA_VILLAGE_SQUARE},
     {
         // Healed 30 a turn she cannot be beaten: fled once the party says so.
         {"Wenna", FLED, {"WennaBattleIntro", "WennaRabbitAttack|WennaFireSpell"}},
         {"WennaRematch", WON, {"WennaRematchIntro"}, {"WennaFireSpell", "EnemyChargeUp"}},
     }},
    {GhostsUnderTheVillage,
     STORY_WENNA_BEATEN,
     {WORLD_VILLAGE, AREA_VILLAGE_SQUARE},
     {
         // Ghosts of ten HP, no boss among them: a turn fells two, and
         // the battle ends on the turn none is left to call another.
         {"Ghost", WON, {}, {"GhostSummon"}, 1, 1, 1},
         {"SecondGhost", WON, {}, {"SecondGhostSummon"}, 1, 1, 1},
     }},
    {DojoFirstMaster, STORY_WENNA_BEATEN, {WORLD_VILLAGE, AREA_VILLAGE_SQUARE}, {{"Fribb", WON, {}}}},
    {ChaptersThreeAndFour,
     STORY_VERSION_END,
     {WORLD_VILLAGE, AREA_VILLAGE_SQUARE},
     {
         {"Dakka", WON, {}},
         {"Olmo",
          WON,
          {"OlmoHighBand", "OlmoMiddleBand", "OlmoLowBand"},
          {"OlmoSummon", "OlmoSelfHeal", "OlmoChainSpell"}},
         {"FairyTrio", WON, {}},
         {"OrrunSisters", WON, {"OrrunSistersHarvestSpell"}},
         {"Lupine",
          WON,
          {"LupineVacuumAttack"},
          {"LupineVacuumPose", "LupineDefenceBuff", "LupineSelfHeal"}},
     }},
    {DojoSecondMaster,
     STORY_VERSION_END,
     {WORLD_VILLAGE, AREA_VILLAGE_SQUARE},
     // Her charge (at a fifth of her HP), her afterimages (three tenths)
     // and her bullet spell (half) each wait for a band of her HP, and the
     // armour break lets one turn pass any of them by: broken, she takes
     // the sword card's 29 and Omra's drill's 13, 42, in one turn, where
     // holding even the half would take 84 HP, a fight the party loses.
     {{"Kosti", WON, {}, {}, 1, 1, BOSS_FEWEST_TURNS, {"KostiIllusionSpell", "KostiBulletSpell"}}}},
};

// How often a roll offered a way of fighting, and the chance that all
// those draws passed it by.
struct Offers {
    int times = 0;
    double missed = 1;
};

// What the fixed battles of one sitting told: by row, how often it began,
// each end with its turn count, everything that ran and what the rolls
// offered.  A stage that hands over to the next (Hulden's to Brisa's)
// begins and never ends.
struct Fought {
    int met = 0;
    std::vector<int> results;
    std::vector<int> turns;
    std::vector<int> lowestHp;
    std::set<std::string> ran;
    std::map<std::string, Offers> offered;
};

const char* ResultName(int result) {
    return result == BATTLE_WON ? "won" : result == BATTLE_FLED ? "fled" : "lost";
}

// Past this a way offered and never chosen is no longer luck.
constexpr double MISS_BEYOND_LUCK = 0.001;

class BattleLog {
public:
    BattleLog() {
        SetEventBattleObserver([this](const EventBattleNews& news) {
            Fought& f = fought_[news.battle];
            switch (news.what) {
                case EventBattleNews::What::BEGINS:
                    ++f.met;
                    // A stage handed over (Hulden's to Brisa's) goes on
                    // into the next one's lowest HP.
                    if (!inBattle_) lowestHp_ = gPlayerState.hp;
                    inBattle_ = true;
                    break;
                case EventBattleNews::What::RAN:
                    f.ran.insert(news.action);
                    if (PilotTraceOn()) std::fprintf(stderr, "[battle] %s: %s\n", news.battle, news.action);
                    break;
                case EventBattleNews::What::OFFERED: {
                    Offers& o = f.offered[news.action];
                    ++o.times;
                    o.missed *= 1 - news.chance;
                    break;
                }
                case EventBattleNews::What::ENDS: {
                    f.results.push_back(news.result);
                    f.turns.push_back(gTurnCount);
                    f.lowestHp.push_back(std::min(lowestHp_, static_cast<int>(gPlayerState.hp)));
                    inBattle_ = false;
                    char line[160];
                    std::snprintf(line, sizeof line, "%s %s at turn %d, lowest HP %d", news.battle,
                                  ResultName(news.result), gTurnCount, f.lowestHp.back());
                    ends_.emplace_back(line);
                    // Nothing the sitting does after a lost battle counts.
                    if (news.result == BATTLE_LOST) RequestWindowClose();
                    break;
                }
            }
        });
    }
    // Called on every flip of the sitting: the HP the player fell to in
    // the fixed battle under way.
    void Flipped() {
        if (inBattle_) lowestHp_ = std::min(lowestHp_, static_cast<int>(gPlayerState.hp));
    }
    // "<Battle> won at turn <N>, lowest HP <h>" (or fled, or lost) for
    // every fixed battle of the sitting, in the order they ended.
    const std::vector<std::string>& Ends() const { return ends_; }
    ~BattleLog() { SetEventBattleObserver(nullptr); }
    BattleLog(const BattleLog&) = delete;
    BattleLog& operator=(const BattleLog&) = delete;
    const std::map<std::string, Fought>& Fights() const { return fought_; }

private:
    std::map<std::string, Fought> fought_;
    std::vector<std::string> ends_;
    bool inBattle_ = false;
    int lowestHp_ = 0;
};

bool Ran(const Fought& f, const std::string& alternatives) {
    std::stringstream names(alternatives);
    std::string name;
    while (std::getline(names, name, '|'))
        if (f.ran.count(name)) return true;
    return false;
}

void ExpectFought(const char* sitting, const std::vector<StoryBattle>& table, const BattleLog& log) {
    for (const auto& [battle, f] : log.Fights()) {
        for (size_t i = 0; i < f.results.size(); ++i) {
            EXPECT_NE(f.results[i], BATTLE_LOST) << sitting << ": " << battle << " lost at turn " << f.turns[i];
        }
        bool listed = false;
        for (const StoryBattle& row : table) listed = listed || battle == row.battle;
        EXPECT_TRUE(listed) << sitting << ": " << battle << " was fought, and the table has no row for it";
    }
    for (const StoryBattle& row : table) {
        const auto found = log.Fights().find(row.battle);
        const Fought none;
        const Fought& f = found == log.Fights().end() ? none : found->second;
        const int times = f.met;
        EXPECT_TRUE(times >= row.timesAtLeast && times <= row.timesAtMost)
            << sitting << ": " << row.battle << " met " << times << " times";
        for (size_t i = 0; i < f.results.size(); ++i) {
            EXPECT_LE(f.turns[i], MOST_TURNS) << sitting << ": " << row.battle << " ran to turn " << f.turns[i];
            if (f.results[i] == BATTLE_LOST) continue;
            EXPECT_EQ(f.results[i], row.result)
                << sitting << ": " << row.battle << " " << ResultName(f.results[i]) << " at turn " << f.turns[i];
            if (f.results[i] == BATTLE_WON) {
                EXPECT_GE(f.turns[i], row.fewestTurns)
                    << sitting << ": " << row.battle << " fell at turn " << f.turns[i];
            }
        }
        if (times == 0) continue;
        for (const char* phase : row.phases) {
            EXPECT_TRUE(Ran(f, phase)) << sitting << ": " << row.battle << " ended without " << phase;
        }
        for (const char* way : row.rolled) {
            const auto o = f.offered.find(way);
            if (o == f.offered.end()) {
                ADD_FAILURE() << sitting << ": " << row.battle << " never reached " << way
                              << " (no roll was drawn with it in play)";
                continue;
            }
            EXPECT_TRUE(Ran(f, way) || o->second.missed >= MISS_BEYOND_LUCK)
                << sitting << ": " << row.battle << " offered " << way << " " << o->second.times
                << " times, a miss of " << o->second.missed << ", and never chose it";
        }
        for (const char* way : row.passable) {
            const auto o = f.offered.find(way);
            EXPECT_TRUE(o == f.offered.end() || Ran(f, way) || o->second.missed >= MISS_BEYOND_LUCK)
                << sitting << ": " << row.battle << " offered " << way << " " << o->second.times
                << " times, a miss of " << o->second.missed << ", and never chose it";
        }
    }
}

// A boss's rolled ways of fighting as the battle met them: how often each
// was offered, and whether it came.
std::string RolledLine(const StoryBattle& row, const Fought& f) {
    std::string line = row.battle;
    line += ":";
    std::vector<const char*> ways = row.rolled;
    ways.insert(ways.end(), row.passable.begin(), row.passable.end());
    for (const char* way : ways) {
        const auto o = f.offered.find(way);
        char piece[128];
        std::snprintf(piece, sizeof piece, " %s %s (offered %d)", way, Ran(f, way) ? "ran" : "not chosen",
                      o == f.offered.end() ? 0 : o->second.times);
        line += piece;
    }
    return line;
}

// Each fixed battle's end, then the rolled ways of each boss.
void PrintBattles(const std::vector<StoryBattle>& table, const BattleLog& log) {
    for (const std::string& end : log.Ends()) std::printf("    %s\n", end.c_str());
    for (const StoryBattle& row : table) {
        const auto found = log.Fights().find(row.battle);
        if ((row.rolled.empty() && row.passable.empty()) || found == log.Fights().end()) continue;
        std::printf("    %s\n", RolledLine(row, found->second).c_str());
    }
}

void ExpectPlayed(const ChapterScript& script, const ChapterRun& run, int story, Stage savedIn) {
    EXPECT_TRUE(run.lost.empty()) << script.name << ": " << run.lost;
    EXPECT_FALSE(run.capReached) << script.name << ": the frame cap was reached"
                                 << (run.stall.empty() ? "" : " in " + run.stall);
    EXPECT_TRUE(run.roadDone) << script.name << ": visited " << Describe(run.visited);
    EXPECT_EQ(run.story, story) << script.name;
    ASSERT_FALSE(run.visited.empty()) << script.name;
    EXPECT_EQ(run.visited.back(), savedIn) << script.name;
    std::printf("  %s\n", SittingLine(script, run).c_str());
}

// A sitting that goes wrong leaves a save the next one cannot go on from:
// the chain stops there.
TEST(StoryChain, TheChaptersArePlayedOneSittingAfterAnother) {
    const std::string folder = HeadlessGame::GeneratedGameCopy("story-chain");
    for (const Sitting& sitting : SITTINGS) {
        ChapterScript script = sitting.script();
        BattleLog log;
        script.onFlip = [&log, onFlip = script.onFlip] {
            if (onFlip) onFlip();
            log.Flipped();
        };
        const ChapterRun run = PlayChapter(folder, script);
        ExpectFought(script.name, sitting.battles, log);
        if (HasFailure()) {
            std::printf("  %s\n", SittingLine(script, run).c_str());
            PrintBattles(sitting.battles, log);
            break;
        }
        ExpectPlayed(script, run, sitting.story, sitting.savedIn);
        PrintBattles(sitting.battles, log);
        if (HasFailure()) break;
    }
}

}  // namespace


// The fixed battles run by name on the generated game's first forest stage,
// with a pilot that plays them from the pad: it turns the dialogue pages,
// and in the command menus attacks, defends, flees or closes the window.
// The bosses' own actions called by the entries stand in as no-ops that
// are logged, so a test sees which ran and when; the enemy phase is the
// real one unless a test stands in for it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_types.h"
#include "battle_actions/event_battle_parts.h"
#include "harness/battle_fixture.h"

// The entries by name: the names of the battles' functions without "Run"
// and "Battle" ("Fribb", "HuldenBrisa", "DarkDolls" ...), the first-strike
// variants "DarkDollsHammer" and "DarkDollsLorrim", and "Practice" and
// "PracticeTutorial".
const std::vector<std::string>& EventBattleNames();
// Runs the entry; an unknown name fails the test and returns -1.
int RunEventBattleByName(const std::string& name);

// What the pilot does in a command menu (the player's or the partner's).
enum class Tactic : uint8_t {
    CLOSE_AT_MENU,   // closes the window at the first menu
    ATTACK,          // A, then A through the target choice and the meter
    DEFEND,          // the player defends, the partner charges
    FLEE,            // the player flees (left-hand D, then mashes A)
    // Plays to win as a player does, from what the screen shows and what
    // earlier blows showed (the rules of the player's and the partner's
    // turn are written out over PlayerCommand and PartnerCommand): heals,
    // the spirit item and the thunder from the bag, the hammer with its
    // meter stopped at the top and the combo where the enemy will stand
    // it, a shot (or the jump) at an enemy out of reach, the partner best
    // against the enemy, Omra's look-up of every enemy whose HP is not
    // shown and her sleeve where the drill does nothing; in the enemies'
    // phase a graze as a bullet is about to hit and a guard as an enemy
    // runs in.  A stomp is pressed in its frame of contact.
    FIGHT,
};

// With STORY_PILOT_LOG set in the environment the pilots trace on stderr
// every battle met, every player menu and every choice: what tuning the
// generated enemies and stages reads.
bool PilotTraceOn();

// The card gauge a card takes as the battle's command asks it: one card, a
// spell its cost in cards.
int CardGaugeCost(uint8_t card);

// What a player has learnt of the enemies, by kind, from what battles
// showed: the defence that a hammer blow's damage number gave away (the
// blow's strength at the top of the meter, less the number; at least that
// strength when the blow did nothing).
class EnemyNotes {
public:
    // 0 while no blow has shown it.
    int Defence(int kind) const;
    void HammerShown(int kind, int strength, int damage);
    // Whether the kind has been seen standing after a hammer blow alone.
    bool OutlastsHammer(int kind) const;
    void StoodHammer(int kind);

private:
    static constexpr int KINDS = 96;
    std::array<int8_t, KINDS> defence_{};
    std::array<bool, KINDS> outlasts_{};
};

class BattlePilot {
public:
    explicit BattlePilot(Tactic tactic);
    ~BattlePilot();
    BattlePilot(const BattlePilot&) = delete;
    BattlePilot& operator=(const BattlePilot&) = delete;
    // The pad for this frame (the same for every read within a frame).
    uint32_t Read();
    void SetTactic(Tactic tactic) { tactic_ = tactic; }
    // What the pilot learns goes into `notes` (a player's memory shared by
    // the battles of a sitting) instead of the pilot's own.
    void SetNotes(EnemyNotes* notes) { notes_ = notes ? notes : &ownNotes_; }
    // A boss battle (a scene's): the spirit and the items the player keeps
    // are spent on it.
    void SetBossFight(bool boss) { bossFight_ = boss; }
    // A battle met on the field, which may be left: flight where it is not
    // worth fighting.
    void SetFieldBattle(bool field) { fieldBattle_ = field; }
    // A battle the story wants fled once the party has said it cannot be
    // won: fought until a talk of its own (pages turned between the
    // enemies' phase and the next menu), fled from then on.
    void SetFleeOnceTold(bool flee) { fleeOnceTold_ = flee; }

    // Confirm sounds heard: the pages turned (the menus' own choices do
    // not sound it).  Those before the first command menu apart.
    int pagesBeforeMenu = 0;
    int pagesTurned = 0;
    bool menuReached = false;
    // gBattleMode and gDefeatedCount as each player turn's menu came up.
    std::vector<BattleMode> modesAtMenus;
    std::vector<int> defeatedCountsAtMenus;
    // Called once when a menu of the player (or the partner) comes up.
    std::function<void()> onPlayerMenu;
    std::function<void()> onPartnerMenu;

    // The player's menus seen (FIGHT and the others alike).
    int playerTurns = 0;

private:
    enum class Choice : uint8_t {
        NONE, HAMMER, SHOT_OR_JUMP, ITEM, DEFEND, PARTNER_ATTACK, CHANGE, EXAMINE, SLEEVE, SWAP, FLEE, CARD
    };
    uint32_t Decide();
    uint32_t PlayerCommand(bool odd);
    uint32_t PartnerCommand(bool odd);
    uint32_t ActionInput(bool odd);
    uint32_t EnemyPhaseInput();
    uint32_t SleeveInput();
    void TraceChoice(BattlePhase phase, const char* who);
    // The defence a player reckons with: what the notes hold for the
    // kind, and the "DEF" label's rise or fall over it.
    int ReckonedDefence(int slot) const;
    void WatchHammerBlow();
    int BagRow(int itemId) const;
    static int LivingEnemies();
    static int LargestEnemy();
    bool HpLow() const;
    // The cards (the rules over ChooseCard): whether a card of the hand is
    // to be played now, the pad that turns the hand to it and plays it, and
    // the card's own action command where the generic one will not do.
    bool ChooseCard(bool itemHeals);
    uint8_t PickCard(bool itemHeals);
    uint32_t CardPad(bool odd) const;
    bool CardActionInput(bool odd, uint32_t& pad) const;
    bool CardPlayable(uint8_t card) const;
    int ReckonedCardDamage(uint8_t card) const;
    bool BeatsHammer(int damage) const;
    bool OpeningEnemyStands() const;
    bool LastOpeningEnemyShown(int slot) const;
    bool WaitsOutTheBuff(int slot) const;
    bool CardEndsBattle() const;
    Tactic tactic_;
    EnemyNotes ownNotes_;
    EnemyNotes* notes_ = &ownNotes_;
    // The hammer blow whose damage number is awaited: the struck slot's
    // kind, the blow's strength and the DEF label over the kind's own.
    int blowKind_ = -1, blowStrength_ = 0, blowLabel_ = 0;
    bool blowCombo_ = false;
    int standSlot_ = -1;   // struck by a plain hammer blow this turn
    bool bossFight_ = false;
    bool fieldBattle_ = false;
    bool fleeOnceTold_ = false;
    int pagesAtEnemyPhase_ = -1;   // pagesTurned as the enemies' phase began
    // The enemy a skill is aimed at (the looked-up one, the one the sleeve
    // reaches for) and the sleeve's tip as the eye follows it.
    int aimSlot_ = -1;
    double tipX_ = 0, tipY_ = 0;
    bool tipSet_ = false;
    // The HP the enemies' phases took, as the status bar shows it: at the
    // phase's start, and the most any phase of this battle took.
    int hpAtEnemyPhase_ = -1;
    // The enemies standing as the enemies' phase began, and whether a
    // phase has brought more in.
    int livingAtEnemyPhase_ = -1;
    bool summonsSeen_ = false;
    uint8_t openingEnemies_ = 0;   // a bit per slot standing at the first menu
    int worstPhaseLoss_ = 0;
    // The enemy acting now as the eye follows it, for the guard.
    int guardSlot_ = -1;
    float guardLastX_ = 0;
    bool guarded_ = false;
    Choice choice_ = Choice::NONE;
    int itemRow_ = 0;
    uint8_t cardWanted_ = 0;   // the card the hand is turned to
    int redrawTurn_ = -1, boostTurn_ = -1;   // the battle turns cards 9 and 13 were played in
    int meterTakenAt_ = -1000;
    bool comboWorthIt_ = true;
    bool refused_ = false;   // the battle refused a command of this menu
    int changeCheckedAt_ = 0;   // the player turn whose menu weighed a change
    int changes_ = 0;
    static constexpr int MAX_CHANGES = 2;
    int kickFrames_ = 0;
    float kickLastX_ = 0;
    int shotLeftAt_ = -1;   // the frame Pilka's shot was heard leaving
    int frame_ = -1;
    bool afterGap_ = false;   // the frames before this one read no pad
    uint32_t pad_ = 0;
    int lastCounter_ = -1;
    BattlePhase menuPhase_ = BATTLE_PHASE_NONE;
    int tracedPlayerTurn_ = 0, tracedPartnerTurn_ = 0;   // the turns whose choices were traced
};

class EventBattleTest : public BattleTest {
protected:
    // The battle fixture, the battle pictures freed (the entries load their
    // own), the player at level 3 with 999 to the next level (no victory
    // leads to the level-up screen), 40 HP of 40 and 10 spirit of 10, the
    // area music playing, a frame cap, the boss-action stand-in logging
    // into bossActions.
    void SetUp() override;
    void TearDown() override;

    // Runs `rig` at the first flip of the entry started next: its enemies
    // are set up, its loop has not begun.
    void AfterSetUp(std::function<void()> rig);
    // The entry `name` played by `pilot`; fails when the frame cap closed
    // the window.
    int Play(const std::string& name, BattlePilot& pilot);

    std::vector<EventBossAction> bossActions;
    // The battle music files the entry asked for (file names only).
    std::vector<std::string> musicFiles;
    bool capReached = false;
    // When set, Play closes the window as the victory screen starts (its
    // rewards are then counted at once): a short way to see how a battle
    // was won and paid.  The battle returns as after a win.
    bool closeOnVictoryScreen = false;

    static constexpr int FRAME_CAP = 6000;
};

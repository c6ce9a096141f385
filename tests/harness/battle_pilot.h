// The battle pilot: plays a battle from the pad as a player does, from its
// first page to its victory and level-up screens.  It turns the pages, and
// in the command menus attacks, defends, flees, closes the window, or
// fights to win (Tactic::FIGHT).
//
// It reads what the battle screen shows: the pictures where they stand
// (the enemies, the party, the bullets), the status bar (HP, spirit, the
// gauge and the hand), the enemies' HP where the display shows it, the
// labels over and under the party and the enemies (the statuses, "DEF"
// and "ATK", the partner knocked out), the menus (the frame-rate readout
// only they draw), the prompts, meters, cursors, damage numbers and a
// spell's turning picture as they are drawn (the shown-piece observer),
// and what a player hears (the confirm, refusal, shot and no-damage
// sounds).  What moves, it follows by eye: a bullet's step and an enemy's
// run from where each stood on the frame before, and a turning picture's
// step and its growth over the last three frames.  The exceptions, read
// from the game's state:
//  - whether the player is falling (his vertical speed) for the stomp, and
//    whether Lorrim is in the air for her jump: the party's own motion,
//    which the pad just gave it and the player feels, not reads;
//  - the turn's number and whether the partner was handed the turn (L):
//    the turns the pilot played and the press it made, taken from the
//    game instead of counted again;
//  - the trace with STORY_PILOT_LOG (the enemies' HP and defence), which
//    decides nothing.
//
// FIGHT's rules, the first that applies (when -> what); the details are
// written out over the functions named:
//  player's turn (PlayerCommand)
//    a command refused                   -> defend
//    in the dark                         -> Grenn, with her torch
//    every enemy high in the air         -> Sorrel, then her lift first (L)
//    a partner clearly better            -> that partner (twice at most)
//    HP low (a third, or a phase's worst)-> a heal from the bag, unless a
//                                           card ends the boss battle now
//    a card doing better                 -> the card (ChooseCard's rules;
//                                           against a party of one kind
//                                           that calls another in when one
//                                           is alone, only as the last two
//                                           fall)
//    HP low, nothing to heal, field      -> flee
//    boss, spirit spent                  -> the spirit item
//    boss, hammer no better than thunder -> the thunder
//    boss, its defence raised for now    -> a heal (a third of HP gone)
//    the last boss's defence raised      -> defend (WaitsOutTheBuff)
//    the hammer does nothing             -> thunder, else flee (field) or
//                                           defend
//    an enemy in reach                   -> the hammer, its combo where the
//                                           enemy stands the hammer alone
//    none in reach                       -> the shot (or the jump)
//    else                                -> defend
//  partner's turn (PartnerCommand)
//    Omra, an enemy's HP not shown       -> her look-up of it
//    Omra, the drill does nothing        -> her sleeve, the spirit there
//    the basic attack gets through       -> the basic attack
//    else, or the last boss's buff up,   -> the charge
//    or the last two of a party that
//    calls another in when one is alone
//  action commands (ActionInput)
//    a meter                             -> A as its next step tops it
//    Dakka's punch                       -> A held until its next step tops
//    after the hammer's meter            -> B, C: the combo
//    a list                              -> down to the row, A
//    a target cursor                     -> onto the enemy aimed at, A
//    the sleeve                          -> its tip steered onto the enemy
//    the stomp                           -> A as the feet meet an enemy
//    Pilka's shot, Grenn's kick, Lorrim  -> A timed to the blow
//    else                                -> A (pages, mashes)
//  enemies' phase (EnemyPhaseInput)
//    a turning picture meets a right
//      angle on the next frame           -> A (the graze)
//    a bullet meets the player soon      -> A (the graze)
//    the acting enemy runs in, near      -> A (the guard)
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/battle_types.h"
#include "field/item_records.h"

// The bag row of the heal item that heals best `missing` HP (the weakest
// that heals it all, else the strongest), by the heals' own amounts; -1
// with none.  The battle pilot's heal and the field's alike.
int HealRowFor(const std::vector<ItemRecord>& bag, int missing);

// What the pilot does in a command menu (the player's or the partner's).
enum class Tactic : uint8_t {
    CLOSE_AT_MENU,   // closes the window at the first menu
    ATTACK,          // A, then A through the target choice and the meter
    DEFEND,          // the player defends, the partner charges
    FLEE,            // the player flees (left-hand D, then mashes A)
    // Plays to win, by the rules above, from what the screen shows and
    // what earlier blows showed.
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
    // Whether the kind has been seen calling others in as it stood alone.
    bool CallsWhenAlone(int kind) const;
    void CalledWhenAlone(int kind);

private:
    static constexpr int KINDS = 96;
    std::array<int8_t, KINDS> defence_{};
    std::array<bool, KINDS> outlasts_{};
    std::array<bool, KINDS> callsAlone_{};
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
    bool BulletAboutToHit();
    uint32_t SleeveInput();
    void TraceChoice(BattlePhase phase, const char* who);
    // The defence a player reckons with: what the notes hold for the
    // kind, and the "DEF" label's rise or fall over it.
    int ReckonedDefence(int slot) const;
    void WatchHammerBlow();
    int BagRow(int itemId) const;
    static int LivingEnemies();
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
    bool PartnerEndsTheOther(int struck) const;
    bool HoldsForTheLastTwo() const;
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
    // The bullets in play as the eye saw them on the last frame read.
    std::vector<double> seenX_, seenY_;
    int seenReleased_ = 0;
    int seenVolleyAt_ = -1;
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

// The fixed battles of the story and the dojo.  They share one phase loop;
// what sets one apart from another (its enemies, its music, its enemy
// phase, how it is won and paid, how the turn ends, what plays when it is
// over) is a row of EVENT_BATTLES.  The dialogue lives in
// event_battle_openings.cpp.
#include "battle_actions/event_battles.h"

#include <array>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "battle/battle_entry.h"
#include "battle/battle_items.h"
#include "battle/battle_setup.h"
#include "battle/battle_slots.h"
#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "battle/enemy_phase.h"
#include "battle/partner_turn.h"
#include "battle/player_turn.h"
#include "battle/statuses.h"
#include "battle/victory.h"
#include "battle_actions/boss_phases.h"
#include "battle_actions/event_battle_parts.h"
#include "battle_actions/player_commands.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr double VICTORY_HEAL_SHARE = 0.15;
constexpr int16_t VICTORY_HEAL_SPIRIT = 2;
// Hulden's and Olmo's big one stand this much left of their places.
constexpr float BIG_BOSS_SHIFT = 50;
// Player and partner trade places in five steps of 16 px.
constexpr int ACTION_ORDER_SHIFT = 80;
constexpr int WENNA_SLOT = 0;
constexpr uint8_t WENNA_INTRO_TURN = 4;
constexpr uint8_t WENNA_REMATCH_INTRO_TURN = 1;
constexpr uint8_t GHOST_INTRO_FIRST_TURN = 4;
constexpr int FIRST_STRIKE_HAMMER = 1, FIRST_STRIKE_LORRIM = 2;

constexpr uint8_t Slots(std::initializer_list<int> slots) {
    uint8_t mask = 0;
    for (int s : slots) mask = static_cast<uint8_t>(mask | (1u << s));
    return mask;
}
constexpr uint8_t SLOTS_0_TO_3 = 0x0F;
constexpr uint8_t NO_SLOTS = 0;

// ---- enemy set-ups -----------------------------------------------------------

// Every set-up writes the kinds, the count, runs InitBattle and then
// overrides single slots.  A hidden slot is in the battle but neither
// drawn, attacked nor counted as beaten until a boss summons into it.
struct EnemySetUp {
    std::array<int16_t, 4> kinds;
    int count;
    uint8_t hiddenSlots;
    void (*after)();
};

void LoadBossImage(int index, const char* fileName) {
    int& handle = gBattleView.bossImages[index];
    // A picture a set-up left in the slot from an earlier battle of the
    // same boss is not kept twice.
    if (handle > 0) ReleaseHandle(handle);
    SetColorKey(KEY_R, KEY_G, KEY_B);
    handle = LoadGraphic(fileName);
}

void AfterWennaSetUp() {
    constexpr const char* FIRE_WALL[6] = {"FireWall1.png", "FireWall2.png", "FireWall3.png",
                                          "FireWall4.png", "FireWall3.png", "FireWall2.png"};
    for (int i = 0; i < 6; ++i) LoadBossImage(BOSS_FIRE_RAT_FIRST + i, FIRE_WALL[i]);
}

void AfterOlmoSetUp() {
    EnemySlot& big = gEnemies[2];
    big.x -= BIG_BOSS_SHIFT;
    big.homeX -= BIG_BOSS_SHIFT;
    gBossState.healCount = 0;
    gBossState.lastSpellTurn = 0;
}

void AfterLupineSetUp() {
    gBossState.summonStep = 0;
    gBossState.summonClock = GetMillisecondClock();
    gBossState.lastSpellTurn = 0;
    constexpr const char* MIST[3] = {"Lupine-Mist1.png", "Lupine-Mist2.png", "Lupine-Mist3.png"};
    for (int i = 0; i < 3; ++i) LoadBossImage(BOSS_BARRIER_FIRST + i, MIST[i]);
}

void AfterHuldenSetUp() {
    EnemySlot& hulden = gEnemies[0];
    hulden.x -= BIG_BOSS_SHIFT;
    hulden.homeX -= BIG_BOSS_SHIFT;
}

const EnemySetUp FRIBB_PARTY = {{34}, 1, NO_SLOTS, nullptr};
const EnemySetUp KOSTI_PARTY = {{35}, 1, NO_SLOTS, nullptr};
const EnemySetUp NEBBIN_PARTY = {{34, 35, 37}, 3, Slots({0, 1}), nullptr};
const EnemySetUp SISTERS_PARTY = {{45, 46}, 2, NO_SLOTS, nullptr};
const EnemySetUp DAKKA_PARTY = {{24}, 1, NO_SLOTS, nullptr};
const EnemySetUp OLMO_PARTY = {{28, 28, 33}, 3, Slots({0, 1}), AfterOlmoSetUp};
const EnemySetUp LUPINE_PARTY = {{48, 48, 48, 47}, 4, Slots({0, 1, 2}), AfterLupineSetUp};
const EnemySetUp WENNA_PARTY = {{21}, 1, NO_SLOTS, AfterWennaSetUp};
const EnemySetUp BLACK_BOX_PARTY = {{9, 9, 9, 11}, 4, Slots({0, 1, 2}), nullptr};
const EnemySetUp GHOST_PARTY = {{23, 23, 23, 23}, 4, Slots({0, 1, 2}), nullptr};
const EnemySetUp SECOND_GHOST_PARTY = {{38, 38, 38, 38}, 4, Slots({0, 1, 2}), nullptr};
const EnemySetUp HULDEN_PARTY = {{13}, 1, NO_SLOTS, AfterHuldenSetUp};
const EnemySetUp KEDAMA_KING_PARTY = {{4, 0, 0}, 3, NO_SLOTS, nullptr};
const EnemySetUp DARK_DOLLS_PARTY = {{10, 10, 10}, 3, NO_SLOTS, nullptr};
const EnemySetUp BIG_DARK_DOLLS_PARTY = {{12, 12}, 2, NO_SLOTS, nullptr};
const EnemySetUp FAIRY_TRIO_PARTY = {{42, 40, 41}, 3, NO_SLOTS, nullptr};

void SetUpEnemies(const EnemySetUp& setUp) {
    for (int i = 0; i < setUp.count; ++i) gEnemies[i].kind = setUp.kinds[static_cast<size_t>(i)];
    gEnemyCount = setUp.count;
    InitBattle();
    for (int i = 0; i < setUp.count; ++i) {
        if ((setUp.hiddenSlots & (1u << i)) == 0) continue;
        gEnemies[i].alive = 0;
        gEnemies[i].defeatShown = 1;
    }
    if (setUp.after) setUp.after();
}

// ---- the rows ----------------------------------------------------------------

struct BattleMusic {
    const char* path;   // nullptr: the caller's music plays on
    int loopStartMs;    // 0: the whole piece loops
};
constexpr BattleMusic NO_MUSIC = {nullptr, 0};

// Which test of a pass comes first: the defeat, or the victory (then the
// flight and the defeat).  The loops that run "while not lost" count as
// testing the defeat first.
enum class TestOrder : uint8_t { DEFEAT_FIRST, VICTORY_FIRST };

// When the turn ends after the enemy phase.
enum class EndOfTurn : uint8_t { UNLESS_LOST, UNLESS_BEATEN, UNLESS_LOST_OR_BEATEN, ALWAYS };

// What plays when the battle is over and the field comes back.
enum class BackToField : uint8_t {
    PLAY_AREA_MUSIC,     // the area's music chosen anew
    RESUME_AREA_MUSIC,   // the area music handle started again, looping
    NOTHING,             // the scene that started the battle chooses
};

// A boss's event that runs once in a battle, at a point of the loop,
// when `due` says so.
enum class EventPoint : uint8_t { NONE, BEFORE_PLAYER_TURN, BEFORE_ENEMY_PHASE, BEFORE_END_OF_TURN };
struct OnceEvent {
    EventPoint point;
    bool (*due)();
    EventBossAction action;
};
constexpr OnceEvent NO_EVENT = {EventPoint::NONE, nullptr, EventBossAction::GHOST_BATTLE_INTRO};

bool WennaIntroDue() { return gBattlePhase == BATTLE_PHASE_PLAYER && gTurnCount == WENNA_INTRO_TURN; }
bool WennaRematchIntroDue() { return gTurnCount == WENNA_REMATCH_INTRO_TURN; }
bool GhostIntroDue() {
    int standing = 0;
    for (int i = 0; i < 4; ++i) standing += gEnemies[i].alive > 0;
    return gTurnCount >= GHOST_INTRO_FIRST_TURN && standing > 1;
}

struct EventBattle {
    const char* name;
    const EnemySetUp* setUp;
    BattleMusic music;
    bool stopsAreaMusic;
    void (*enemyPhase)();
    // The slots that must all be down; NO_SLOTS: the count of beaten
    // enemies decides (NoEnemiesLeft).  Summoned enemies come and go in the slot-based
    // battles, so their count is set back to 0 at every test.
    uint8_t victorySlots;
    bool showsVictory;          // false: a stage that leads into the next
    VictoryReward reward;
    bool badgeHeal;             // badge 16's heal after a win
    // The music is stopped and released before the victory screen; false:
    // only stopped there and released when the battle is over.
    bool releaseMusicAtVictory;
    EndOfTurn endOfTurn;
    int16_t healSlot0;          // HP the enemy in slot 0 regains before the end of the turn
    TestOrder order;
    BattleMode mode;
    bool skipKnockedOutPartner;
    OnceEvent event;
    BackToField back;
    bool fleeIsAResult;         // a flight returns BATTLE_FLED
    bool (*opening)(uint32_t& previous);
};

constexpr VictoryReward X10 = VICTORY_REWARD_LEVEL_X10;
constexpr VictoryReward X20 = VICTORY_REWARD_LEVEL_X20;
constexpr VictoryReward BY_ENEMIES = VICTORY_REWARD_BY_ENEMIES;
constexpr BattleMode NO_ESCAPE = BATTLE_MODE_NO_ESCAPE;
using E = EndOfTurn;
using T = TestOrder;
using B = BackToField;

// clang-format off
const EventBattle EVENT_BATTLES[] = {
//   name            set-up                 music                                  stops  enemy phase                  victory slots  shows  reward      heal   release end of turn             heal  order              mode          skip KO event                                                                                    back                   flee   opening
    {"Fribb",        &FRIBB_PARTY,          {".\\BGM\\Battle-Fribb.mp3", 0},       true,  RunEnemyPhase,              NO_SLOTS,      true,  X10,        true,  true,   E::UNLESS_LOST,           0,    T::DEFEAT_FIRST,   NO_ESCAPE,    false,  NO_EVENT,                                                                                B::PLAY_AREA_MUSIC,    false, nullptr},
    {"OrrunSisters", &SISTERS_PARTY,        {".\\BGM\\Battle-Orrun.mp3", 0},       true,  RunOrrunSistersEnemyPhase,  NO_SLOTS,      true,  X10,        true,  true,   E::UNLESS_LOST,           0,    T::DEFEAT_FIRST,   NO_ESCAPE,    false,  NO_EVENT,                                                                                B::PLAY_AREA_MUSIC,    false, nullptr},
    {"Dakka",        &DAKKA_PARTY,          {".\\BGM\\Battle-Dakka.mp3", 0},       true,  RunEnemyPhase,              NO_SLOTS,      true,  X10,        true,  true,   E::UNLESS_LOST,           0,    T::DEFEAT_FIRST,   NO_ESCAPE,    false,  NO_EVENT,                                                                                B::PLAY_AREA_MUSIC,    false, nullptr},
    {"Kosti",        &KOSTI_PARTY,          {".\\BGM\\Battle-Kosti.mp3", 0},       true,  RunKostiEnemyPhase,         NO_SLOTS,      true,  X10,        true,  true,   E::UNLESS_LOST,           0,    T::DEFEAT_FIRST,   NO_ESCAPE,    false,  NO_EVENT,                                                                                B::PLAY_AREA_MUSIC,    false, nullptr},
    {"Nebbin",       &NEBBIN_PARTY,         {".\\BGM\\Battle-Nebbin1.mp3", 36600}, true,  RunNebbinEnemyPhase,        NO_SLOTS,      true,  X10,        true,  true,   E::UNLESS_LOST,           0,    T::DEFEAT_FIRST,   NO_ESCAPE,    true,   NO_EVENT,                                                                                B::PLAY_AREA_MUSIC,    false, nullptr},
    {"Olmo",         &OLMO_PARTY,           {".\\BGM\\boss_Lantern_Revel.mp3", 0}, true,  RunOlmoEnemyPhase,          Slots({0, 1, 2}), true, X20,       true,  true,   E::UNLESS_LOST,           0,    T::DEFEAT_FIRST,   NO_ESCAPE,    false,  NO_EVENT,                                                                                B::PLAY_AREA_MUSIC,    false, nullptr},
    {"Lupine",       &LUPINE_PARTY,         {".\\BGM\\Battle-Vexa.ogg", 0},        true,  RunLupineEnemyPhase,        Slots({3}),    true,  X20,        true,  true,   E::UNLESS_LOST,           0,    T::DEFEAT_FIRST,   NO_ESCAPE,    false,  NO_EVENT,                                                                                B::PLAY_AREA_MUSIC,    false, nullptr},
    {"Wenna",        &WENNA_PARTY,          {".\\BGM\\Battle-Wenna.mp3", 0},       true,  RunWennaEnemyPhase,         NO_SLOTS,      true,  X20,        true,  true,   E::UNLESS_LOST,           30,   T::DEFEAT_FIRST,   BATTLE_MODE_NORMAL, false, {EventPoint::BEFORE_PLAYER_TURN, WennaIntroDue, EventBossAction::WENNA_BATTLE_INTRO},       B::PLAY_AREA_MUSIC,    false, nullptr},
    {"WennaRematch", &WENNA_PARTY,          {".\\BGM\\Battle-Wenna.mp3", 0},       true,  RunWennaEnemyPhase,         NO_SLOTS,      true,  X20,        true,  true,   E::UNLESS_LOST_OR_BEATEN, 2,    T::DEFEAT_FIRST,   NO_ESCAPE,    false,  {EventPoint::BEFORE_END_OF_TURN, WennaRematchIntroDue, EventBossAction::WENNA_REMATCH_INTRO}, B::PLAY_AREA_MUSIC,    false, PlayWennaRematchOpening},
    {"BlackBox",     &BLACK_BOX_PARTY,      {".\\BGM\\Boss.mp3", 0},               false, RunBlackBoxEnemyPhase,      SLOTS_0_TO_3,  true,  X10,        false, false,  E::ALWAYS,                0,    T::VICTORY_FIRST,  NO_ESCAPE,    false,  NO_EVENT,                                                                                B::PLAY_AREA_MUSIC,    false, PlayBlackBoxOpening},
    {"Ghost",        &GHOST_PARTY,          {".\\BGM\\Boss.mp3", 0},               false, RunGhostEnemyPhase,         SLOTS_0_TO_3,  true,  X20,        true,  true,   E::UNLESS_LOST,           0,    T::VICTORY_FIRST,  NO_ESCAPE,    false,  {EventPoint::BEFORE_ENEMY_PHASE, GhostIntroDue, EventBossAction::GHOST_BATTLE_INTRO},         B::RESUME_AREA_MUSIC,  false, PlayGhostOpening},
    {"SecondGhost",  &SECOND_GHOST_PARTY,   {".\\BGM\\Boss.mp3", 0},               false, RunSecondGhostEnemyPhase,   SLOTS_0_TO_3,  true,  X20,        true,  true,   E::UNLESS_LOST,           0,    T::VICTORY_FIRST,  NO_ESCAPE,    false,  NO_EVENT,                                                                                B::RESUME_AREA_MUSIC,  false, PlaySecondGhostOpening},
    {"KedamaKing",   &KEDAMA_KING_PARTY,    {".\\BGM\\Boss.mp3", 0},               false, RunEnemyPhase,              NO_SLOTS,      true,  X20,        false, false,  E::ALWAYS,                0,    T::VICTORY_FIRST,  NO_ESCAPE,    false,  NO_EVENT,                                                                                B::NOTHING,            false, nullptr},
    {"DarkDolls",    &DARK_DOLLS_PARTY,     NO_MUSIC,                              false, RunEnemyPhase,              NO_SLOTS,      true,  BY_ENEMIES, false, true,   E::UNLESS_BEATEN,         0,    T::DEFEAT_FIRST,   NO_ESCAPE,    false,  NO_EVENT,                                                                                B::RESUME_AREA_MUSIC,  true,  nullptr},
    {"BigDarkDolls", &BIG_DARK_DOLLS_PARTY, NO_MUSIC,                              false, RunEnemyPhase,              NO_SLOTS,      true,  BY_ENEMIES, false, true,   E::UNLESS_BEATEN,         0,    T::VICTORY_FIRST,  NO_ESCAPE,    false,  NO_EVENT,                                                                                B::RESUME_AREA_MUSIC,  true,  nullptr},
    {"FairyTrio",    &FAIRY_TRIO_PARTY,     NO_MUSIC,                              false, RunEnemyPhase,              NO_SLOTS,      true,  BY_ENEMIES, false, true,   E::UNLESS_BEATEN,         0,    T::DEFEAT_FIRST,   NO_ESCAPE,    false,  NO_EVENT,                                                                                B::RESUME_AREA_MUSIC,  true,  PlayFairyTrioOpening},
    // Hulden first; when she falls, Brisa takes over without a victory
    // screen in between.
    {"Hulden",       &HULDEN_PARTY,         {".\\BGM\\Battle-Hulden.mp3", 0},      true,  RunHuldenEnemyPhase,        Slots({0}),    false, X20,        false, true,   E::ALWAYS,                0,    T::VICTORY_FIRST,  NO_ESCAPE,    false,  NO_EVENT,                                                                                B::PLAY_AREA_MUSIC,    false, nullptr},
    {"Brisa",        nullptr,               {".\\BGM\\Battle-Brisa.mp3", 0},       false, RunBrisaEnemyPhase,         SLOTS_0_TO_3,  true,  X20,        false, true,   E::ALWAYS,                0,    T::DEFEAT_FIRST,   NO_ESCAPE,    false,  NO_EVENT,                                                                                B::PLAY_AREA_MUSIC,    false, nullptr},
};
// clang-format on

const EventBattle& Battle(const char* name) {
    for (const EventBattle& battle : EVENT_BATTLES)
        if (std::string_view(battle.name) == name) return battle;
    std::fprintf(stderr, "error: no event battle named %s\n", name);
    return EVENT_BATTLES[0];
}

// ---- music -------------------------------------------------------------------

class Music {
public:
    // Stops the area music where the row says so, and starts the row's own.
    void Start(const EventBattle& battle) {
        if (battle.stopsAreaMusic) StopSoundHandle(gSoundBank.areaMusic);
        Play(battle.music);
    }
    void Play(const BattleMusic& music) {
        if (!music.path) return;
        handle_ = LoadSoundFile(music.path, 3);
        SetSoundVolume(gConfig.bgmVolume, handle_);
        if (music.loopStartMs > 0) SetSoundLoopStart(music.loopStartMs, handle_);
        PlaySoundHandle(handle_, PLAY_LOOP, 1);
    }
    void Stop() { StopSoundHandle(handle_); }
    void StopAndRelease() {
        StopSoundHandle(handle_);
        ReleaseHandle(handle_);
        handle_ = 0;
    }
    ~Music() { StopAndRelease(); }

private:
    int handle_ = 0;
};

// ---- the loop ----------------------------------------------------------------

enum class LoopEnd : uint8_t { WON, FLED, LOST, CLOSED };

bool Won(const EventBattle& battle) {
    if (battle.victorySlots == NO_SLOTS) return NoEnemiesLeft();
    bool won = true;
    for (int i = 0; i < 4; ++i)
        if ((battle.victorySlots & (1u << i)) && gEnemies[i].alive > 0) won = false;
    gDefeatedCount = 0;
    return won;
}

void CelebrateVictory(const EventBattle& battle, Music& music) {
    const PlayerState& p = gPlayerState;
    if (battle.badgeHeal && gBadgeFlags[BADGE_FLAG_VICTORY_HEAL]) {
        HealPlayer(static_cast<int16_t>(Trunc(p.maxHp * VICTORY_HEAL_SHARE)));
        RestoreSpirit(VICTORY_HEAL_SPIRIT, 1);
    }
    if (battle.releaseMusicAtVictory)
        music.StopAndRelease();
    else
        music.Stop();
    RunVictory(battle.reward);
}

bool IsDue(const EventBattle& battle, EventPoint point, bool& done) {
    if (done || battle.event.point != point || !battle.event.due()) return false;
    done = true;
    return true;
}

void RunEnemiesTurn(const EventBattle& battle, bool& eventDone) {
    if (IsDue(battle, EventPoint::BEFORE_ENEMY_PHASE, eventDone)) RunEventBossAction(battle.event.action);
    gActingEnemy = 0;
    RunEventEnemyPhase(battle.enemyPhase);
    const bool lost = gBattleLost != 0, beaten = NoEnemiesLeft();
    bool endTurn = true;
    switch (battle.endOfTurn) {
        case EndOfTurn::UNLESS_LOST: endTurn = !lost; break;
        case EndOfTurn::UNLESS_BEATEN: endTurn = !beaten; break;
        case EndOfTurn::UNLESS_LOST_OR_BEATEN: endTurn = !lost && !beaten; break;
        case EndOfTurn::ALWAYS: break;
    }
    if (endTurn) {
        if (battle.healSlot0 > 0) HealEnemies(battle.healSlot0, WENNA_SLOT);
        if (IsDue(battle, EventPoint::BEFORE_END_OF_TURN, eventDone)) RunEventBossAction(battle.event.action);
        EndTurn();
    }
}

// The loop of one battle (or one stage) from its first turn to its end.
LoopEnd RunPhaseLoop(const EventBattle& battle, Music& music) {
    bool eventDone = false;
    bool unknownPhaseTold = false;
    for (;;) {
        if (PumpWindowMessages() != 0) return LoopEnd::CLOSED;
        if (battle.order == TestOrder::DEFEAT_FIRST && gBattleLost) return LoopEnd::LOST;
        if (Won(battle)) {
            if (battle.showsVictory) CelebrateVictory(battle, music);
            return LoopEnd::WON;
        }
        if (gBattleFled == 1) return LoopEnd::FLED;
        if (battle.order == TestOrder::VICTORY_FIRST && gBattleLost) return LoopEnd::LOST;

        switch (gBattlePhase) {
            case BATTLE_PHASE_PLAYER:
                if (IsDue(battle, EventPoint::BEFORE_PLAYER_TURN, eventDone)) RunEventBossAction(battle.event.action);
                RunPlayerTurn(battle.mode);
                // A knocked-out partner's turn is skipped; a command that
                // was refused or cancelled leaves the player to choose again.
                if (battle.skipKnockedOutPartner) SkipKnockedOutPartnersTurn();
                break;
            case BATTLE_PHASE_PARTNER: RunPartnerTurn(battle.mode); break;
            case BATTLE_PHASE_ENEMY: RunEnemiesTurn(battle, eventDone); break;
            default:
                // A turn left with nobody would spin the loop without a
                // frame: the player acts again.
                if (!unknownPhaseTold) {
                    std::fprintf(stderr, "warning: %s battle: phase %d has no turn; the player acts again\n",
                                 battle.name, static_cast<int>(gBattlePhase));
                    unknownPhaseTold = true;
                }
                gBattlePhase = BATTLE_PHASE_PLAYER;
                break;
        }
        SelectDefaultTarget();
    }
}

// The pictures and the music put away, the field's music back.
int FinishBattle(const EventBattle& battle, LoopEnd end, Music& music) {
    gBattleView.FreeBattleGraphics();
    StopSoundHandle(gSoundBank.victoryMusic);
    music.StopAndRelease();
    if (end != LoopEnd::CLOSED)
        TellEventBattleEnds(end == LoopEnd::LOST ? BATTLE_LOST : end == LoopEnd::FLED ? BATTLE_FLED : BATTLE_WON);
    if (end == LoopEnd::CLOSED) return BATTLE_WON;
    if (battle.fleeIsAResult && gBattleFled) return BATTLE_FLED;
    if (gBattleLost) return BATTLE_LOST;
    switch (battle.back) {
        case BackToField::PLAY_AREA_MUSIC: PlayAreaMusic(); break;
        case BackToField::RESUME_AREA_MUSIC: PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 1); break;
        case BackToField::NOTHING: break;
    }
    return BATTLE_WON;
}

// One whole battle: music, enemies, slide-in, `firstMove` (an opening or a
// first strike), the loop and the way back.
int RunEventBattle(const EventBattle& battle, const std::function<bool()>& firstMove = nullptr) {
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    TellEventBattleBegins(battle.name);
    Music music;
    music.Start(battle);
    SetUpEnemies(*battle.setUp);
    PlayBattleIntro();
    gBattlePhase = BATTLE_PHASE_PLAYER;
    bool open = PumpWindowMessages() == 0;
    if (open && battle.opening) open = battle.opening(previous);
    if (open && firstMove) open = firstMove();
    const LoopEnd end = open ? RunPhaseLoop(battle, music) : LoopEnd::CLOSED;
    return FinishBattle(battle, end, music);
}

// The player and the partner stand where the action order put them; Brisa's
// stage starts with the player in front.
void UndoSwappedActionOrder() {
    const bool swapped = (gBattlePhase == BATTLE_PHASE_PLAYER && gPartnerActsFirst) ||
                         (gBattlePhase == BATTLE_PHASE_ENEMY && !gPartnerActsFirst);
    if (!swapped) return;
    PlayerState& p = gPlayerState;
    p.homeX += ACTION_ORDER_SHIFT;
    p.x += ACTION_ORDER_SHIFT;
    gPartnerHomeX = static_cast<int16_t>(gPartnerHomeX - ACTION_ORDER_SHIFT);
    gPartnerX -= ACTION_ORDER_SHIFT;
}

}  // namespace

int RunFribbBattle() { return RunEventBattle(Battle("Fribb")); }
int RunKostiBattle() { return RunEventBattle(Battle("Kosti")); }
int RunNebbinBattle() { return RunEventBattle(Battle("Nebbin")); }
int RunOrrunSistersBattle() { return RunEventBattle(Battle("OrrunSisters")); }
int RunDakkaBattle() { return RunEventBattle(Battle("Dakka")); }
int RunOlmoBattle() { return RunEventBattle(Battle("Olmo")); }
int RunLupineBattle() { return RunEventBattle(Battle("Lupine")); }
int RunWennaBattle() { return RunEventBattle(Battle("Wenna")); }
int RunWennaRematchBattle() { return RunEventBattle(Battle("WennaRematch")); }
int RunBlackBoxBattle() { return RunEventBattle(Battle("BlackBox")); }
int RunGhostBattle() { return RunEventBattle(Battle("Ghost")); }
int RunSecondGhostBattle() { return RunEventBattle(Battle("SecondGhost")); }
int RunKedamaKingBattle() { return RunEventBattle(Battle("KedamaKing")); }
int RunFairyTrioBattle() { return RunEventBattle(Battle("FairyTrio")); }

int RunDarkDollsBattle(uint8_t firstStrike) {
    return RunEventBattle(Battle("DarkDolls"), [firstStrike] {
        if (firstStrike == FIRST_STRIKE_HAMMER) RunHammerCommand(HAMMER_FIRST_STRIKE);
        if (firstStrike == FIRST_STRIKE_LORRIM) RunLorrimFirstStrike();
        return PumpWindowMessages() == 0;
    });
}

// The chase that leads here strikes no first blow at the big dolls.
int RunBigDarkDollsBattle(uint8_t) { return RunEventBattle(Battle("BigDarkDolls")); }

int RunHuldenBrisaBattle() {
    const EventBattle& hulden = Battle("Hulden");
    const EventBattle& brisa = Battle("Brisa");
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    TellEventBattleBegins(hulden.name);
    Music music;
    music.Start(hulden);
    SetUpEnemies(*hulden.setUp);
    PlayBattleIntro();
    gBattlePhase = BATTLE_PHASE_PLAYER;
    const LoopEnd first = PumpWindowMessages() == 0 ? RunPhaseLoop(hulden, music) : LoopEnd::CLOSED;
    if (first == LoopEnd::CLOSED || first == LoopEnd::LOST) return FinishBattle(hulden, first, music);

    music.StopAndRelease();
    music.Play(brisa.music);
    TellEventBattleBegins(brisa.name);
    UndoSwappedActionOrder();
    if (!PlayBrisaInterlude(previous)) return FinishBattle(brisa, LoopEnd::CLOSED, music);
    gActingEnemy = 3;
    RunEventBossAction(EventBossAction::BRISA_SUMMON_DOLL);
    EndTurn();
    gBattlePhase = BATTLE_PHASE_PLAYER;
    return FinishBattle(brisa, RunPhaseLoop(brisa, music), music);
}

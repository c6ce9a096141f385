// The pieces the fixed battles (battle_actions/event_battles.h) are made
// of: the dialogue pages in the battle's speech window, the openings that
// play before a battle's loop, and the seams that let tests stand in for
// the bosses' phases and actions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// ---- dialogue pages ----------------------------------------------------------
// Who speaks: the speech window points at that actor.
enum class Speaker : uint8_t {
    SLOT_0,    // Wenna
    SLOT_3,    // the box, the ghost, Brisa
    PLAYER,
    PARTNER,
};

// One page of dialogue: up to three lines (nullptr shows an empty line).
struct SpeechPage {
    Speaker speaker;
    const char* line1;
    const char* line2 = nullptr;
    const char* line3 = nullptr;
    bool large = false;   // the first line in the big font
};

// Shows `pages` one after the other over `scene`, drawn every frame.  Each
// page waits for a press of A that is new against the pad of the frame
// before (for the first page, against `previous`), which sounds the
// confirm; the next page starts from a fresh pad read.  `previous` is the
// last pad read on return.  False when the window was closed (the pages
// left are skipped).
bool RunSpeechPages(const SpeechPage* pages, size_t count, const std::function<void()>& scene,
                    uint32_t& previous);
template <size_t N>
bool RunSpeechPages(const SpeechPage (&pages)[N], const std::function<void()>& scene, uint32_t& previous) {
    return RunSpeechPages(pages, N, scene, previous);
}

// ---- openings ------------------------------------------------------------------
// Each plays after its battle's slide-in and returns false when the window
// was closed.  `previous` is the pad read when the battle started.
bool PlayBlackBoxOpening(uint32_t& previous);
bool PlayGhostOpening(uint32_t& previous);
bool PlaySecondGhostOpening(uint32_t& previous);
bool PlayWennaRematchOpening(uint32_t& previous);
bool PlayFairyTrioOpening(uint32_t& previous);
// Between Hulden's fall and Brisa's stage: the white flash, the party
// rebuilt for her (BrisaEntrance), her fall from the sky and the talk.
// The partner is put back and the pictures released on return.
bool PlayBrisaInterlude(uint32_t& previous);

// ---- the bosses' actions the entries call --------------------------------------
enum class EventBossAction : uint8_t {
    BRISA_ENTRANCE,
    BRISA_SUMMON_DOLL,
    GHOST_SUMMON,
    SECOND_GHOST_SUMMON,
    GHOST_BATTLE_INTRO,
    WENNA_BATTLE_INTRO,
    WENNA_REMATCH_INTRO,
};
// Runs the boss's action, or the stand-in while one is set.
void RunEventBossAction(EventBossAction action);
// Runs `phase`, or the stand-in while one is set.
void RunEventEnemyPhase(void (*phase)());

// Test seams: while set, the entries call these in place of the bosses'
// actions and of every enemy phase (the standard one included); nullptr
// calls the real ones again.
void SetEventBossActionStandIn(std::function<void(EventBossAction)> standIn);
void SetEventEnemyPhaseStandIn(std::function<void()> standIn);

// ---- the observer --------------------------------------------------------------
// What a fixed battle tells whoever observes it: its row's name as it (or a
// stage of it) begins, every boss action that ran (by its function's name,
// or a boss's HP band as it chooses by one), and how it ended.  Listening
// changes nothing: a test sees what a played battle went through.
//
// A boss action that a roll chooses is also told as offered each time its
// roll is drawn with the action in play (its other conditions met), with
// the chance that roll gives it (ChooseByRoll in boss_rolls.h tells it);
// an action tried only once others' rolls declined is told as the boss
// starts trying them, with the chance the whole try gives it
// (TellTriedInTurn).  Whether a played battle met such an action is luck,
// whether it reached it is not.
struct EventBattleNews {
    enum class What : uint8_t { BEGINS, RAN, OFFERED, ENDS };
    What what;
    const char* battle;            // the row's name: "Olmo", "Brisa" ...
    const char* action = nullptr;  // RAN: what ran; OFFERED: what the roll may choose
    int result = 0;                // ENDS: BATTLE_WON, BATTLE_FLED or BATTLE_LOST
    double chance = 0;             // OFFERED: the roll's chance of choosing it
};
void SetEventBattleObserver(std::function<void(const EventBattleNews&)> observer);
// The battles' own calls: a row begins, something ran in the battle under
// way, a roll is drawn that chooses `action` with `chance`, the battle ended
// with `result`.
void TellEventBattleBegins(const char* battle);
void TellEventBattleRan(const char* action);
void TellEventBattleOffered(const char* action, double chance);
void TellEventBattleEnds(int result);

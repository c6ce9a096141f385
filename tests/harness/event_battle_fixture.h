// The fixed battles run by name on the generated game's first forest stage,
// played by a battle pilot (harness/battle_pilot.h) from the pad.  The
// bosses' own actions called by the entries stand in as no-ops that
// are logged, so a test sees which ran and when; the enemy phase is the
// real one unless a test stands in for it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle_actions/event_battle_parts.h"
#include "harness/battle_fixture.h"
#include "harness/battle_pilot.h"

// The entries by name: the names of the battles' functions without "Run"
// and "Battle" ("Fribb", "HuldenBrisa", "DarkDolls" ...), the first-strike
// variants "DarkDollsHammer" and "DarkDollsLorrim", and "Practice" and
// "PracticeTutorial".
const std::vector<std::string>& EventBattleNames();
// Runs the entry; an unknown name fails the test and returns -1.
int RunEventBattleByName(const std::string& name);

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

// The bosses' enemy phases: a scripted battle's loop calls its boss's phase
// instead of RunEnemyPhase.  A phase runs, slot by slot, either the standard
// melee and volley drivers or the boss's own actions, checks the player's HP
// after every action (the phoenix feather may revive him; else the battle
// is lost at once), and hands the turn back to the player.
#pragma once

#include <functional>

void RunBlackBoxEnemyPhase();
void RunHuldenEnemyPhase();
void RunBrisaEnemyPhase();
void RunGhostEnemyPhase();
void RunSecondGhostEnemyPhase();
void RunOlmoEnemyPhase();
void RunWennaEnemyPhase();
void RunKostiEnemyPhase();
void RunNebbinEnemyPhase();
void RunLupineEnemyPhase();
void RunOrrunSistersEnemyPhase();

// For tests only: told the name of every action a boss phase is about to
// run (a boss action, a standard driver, the ordinary enemy phase), with
// the slot in gActingEnemy already set.  When it returns true the test
// stands in for the action, which then does not run (one with a result
// declines).  An empty function tells no one.
void SetBossActionObserver(std::function<bool(const char* action)> observer);

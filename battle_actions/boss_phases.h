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

// For tests only: asked before every action a boss phase is about to run
// (a boss action, a standard driver, the ordinary enemy phase), by name,
// with the slot in gActingEnemy already set.  Returning true stands in for
// the action, which then does not run (one with a result declines);
// returning false lets it run.  An empty function stands in for nothing.
void SetBossActionStandIn(std::function<bool(const char* action)> standIn);

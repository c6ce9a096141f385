// The stages: one description per (world, area), written as a line of
// placement commands, from which the generator builds the stage picture,
// the collision mask, the stage tables (objects, enemies, items, enemy
// parties) and, per world, the far backgrounds, foreground and water layers.
#pragma once

#include <functional>
#include <string>
#include <vector>

class Output;

struct StageText {
    int world, area;
    int width, height;
    // Commands separated by ';' (see stages.cpp for the list).
    const char* layout;
};

// Every stage, in world and area order (world 10 is the dungeon's object
// table, which shares the picture and mask of world 1 area 11).
const std::vector<StageText>& StageTexts();

// Builds every stage from its description (checking it) and appends one job
// per stage that writes its files, plus one for the far backgrounds.
// Returns false when the descriptions together break a limit of the game.
bool PlanStages(std::vector<std::function<void(Output&)>>& jobs);

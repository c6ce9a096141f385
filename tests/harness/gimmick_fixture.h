// The field gimmicks' fixture: a blank stage, stage objects placed by hand
// with their boxes stamped solid as the stage load stamps them, and a
// record of the files the game asked for (pictures by their name, sounds
// by their game path) in the order it asked.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "field/game_world.h"
#include "harness/field_fixture.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"

class GimmickTest : public FieldTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        gStoryEvents = StoryEventHost();
        MakeBlankStage(1600, 800);
        SetGamePathObserver([this](const std::string& path, bool) {
            const std::string graphic = ".\\Graphic\\";
            asked_.push_back(path.rfind(graphic, 0) == 0 ? path.substr(graphic.size()) : path);
        });
    }
    void TearDown() override {
        SetGamePathObserver(nullptr);
        gStoryEvents = StoryEventHost();
        FieldTest::TearDown();
    }

    // Appends an object centred at (x, y) and stamps its box solid.
    static StageObject& AddObject(StageObjectType type, double x, double y, int halfWidth = 20, int halfHeight = 20,
                                  int param = 0, int flagIndex = 0) {
        StageObject o;
        o.type = type;
        o.x = x;
        o.y = y;
        o.centreX = static_cast<int>(x);
        o.centreY = static_cast<int>(y);
        o.halfWidth = halfWidth;
        o.halfHeight = halfHeight;
        o.param = param;
        o.flagIndex = flagIndex;
        o.pictures = {0};
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        gWorld.grid.Fill(ix - halfWidth, iy - halfHeight, ix + halfWidth, iy + halfHeight, 1);
        gWorld.stageObjects.push_back(o);
        return gWorld.stageObjects.back();
    }
    // Plain blocks up to (not including) index `count`, out of the way.
    static void PadObjectsTo(size_t count) {
        while (gWorld.stageObjects.size() < count)
            AddObject(OBJECT_EMPTY_BLOCK, 30 + 45.0 * static_cast<double>(gWorld.stageObjects.size()), 780, 10, 10);
    }

    // Solid cells in [x0, x1) x [y0, y1).
    static int SolidIn(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y) n += gWorld.grid.At(x, y) != 0;
        return n;
    }
    static int Area(int x0, int y0, int x1, int y1) { return (x1 - x0) * (y1 - y0); }
    static std::vector<uint8_t> GridCells() {
        std::vector<uint8_t> cells;
        for (int x = 0; x < gWorld.grid.Width(); ++x)
            for (int y = 0; y < gWorld.grid.Height(); ++y) cells.push_back(gWorld.grid.At(x, y));
        return cells;
    }

    bool Asked(const std::string& name) const { return std::find(asked_.begin(), asked_.end(), name) != asked_.end(); }
    // The names asked for among `names`, in the order they were asked.
    std::vector<std::string> AskedAmong(const std::vector<std::string>& names) const {
        std::vector<std::string> seen;
        for (const std::string& a : asked_)
            if (std::find(names.begin(), names.end(), a) != names.end()) seen.push_back(a);
        return seen;
    }

    std::vector<std::string> asked_;
};

constexpr const char* SWITCH_WAV = ".\\SE\\Switch.wav";
constexpr const char* GORO_WAV = ".\\SE\\Goro.wav";

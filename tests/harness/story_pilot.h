// The pad of the story played with scripted input.  The road pilot walks
// the field; from the moment the game tells of a scene (a crossing's, a
// ladder rung's or a trip's arrival) until the field runs again, a battle
// pilot turns the scene's pages and fights its battles, every enemy
// counted beaten as the player's command menu comes up; the scene's last
// key is then held for a few frames, as a player's finger would be, and
// the field must not take it as a new press.  Field battles on the way are
// won at once: they are not the story's.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "harness/event_battle_fixture.h"
#include "harness/road_pilot.h"

class StoryPilot {
public:
    explicit StoryPilot(std::vector<Leg> legs);
    // Takes the scripted pad, the scene observers, the battle outcome and
    // the flip hook back.
    ~StoryPilot();
    StoryPilot(const StoryPilot&) = delete;
    StoryPilot& operator=(const StoryPilot&) = delete;

    // Sets the scripted pad, the three scene observers, the field battles'
    // outcome and a flip hook that keeps the player's HP full (the pilot
    // does not dodge) and closes the window after `frameCap` frames.
    void Install(int frameCap);

    RoadPilot& Road() { return road_; }
    // Every scene the game told of, by name, in order.
    const std::vector<std::string>& Scenes() const { return scenes_; }
    bool InScene() const { return scene_.has_value(); }
    bool CapReached() const { return capReached_; }
    int FieldBattles() const { return fieldBattles_; }

    // A scene played with its own pad instead of the battle pilot's (a
    // chase played by hand), by the scene's name.
    std::map<std::string, std::function<uint32_t()>> scenePads;
    // Scenes that are a field of their own (the doll chase), by name: the
    // road pilot walks them on its current leg, and the scene's battle
    // pilot fights the battles met on the way.
    std::set<std::string> fieldScenes;
    // Called as a scene battle's player menu comes up; when unset every
    // enemy on the field is counted beaten there.
    std::function<void()> onSceneMenu;
    // Called on every flip after the pilot's own work.
    std::function<void()> onFlip;
    // Asked first on every frame out of a scene: true with the pad set
    // takes the frame from the road pilot.
    std::function<bool(uint32_t& pad)> padOverride;

    static constexpr int KEY_HELD_AFTER_SCENE = 4;

private:
    uint32_t Pad();
    void SceneBegins(const char* name);

    RoadPilot road_;
    std::vector<std::string> scenes_;
    struct Scene {
        std::string name;
        int fieldFrame;   // the field frame the scene runs inside
        BattlePilot pilot{Tactic::ATTACK};
    };
    std::optional<Scene> scene_;
    int padFrame_ = -1;
    uint32_t pad_ = 0;
    int held_ = 0;
    int fieldBattles_ = 0;
    bool capReached_ = false;
};

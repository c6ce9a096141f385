// The pad of the story played with scripted input, from the title on.  On
// the title the pilot presses START and then A on the file select's first
// slot; the road pilot walks the field; from the moment the game tells of
// a scene (a crossing's, a ladder rung's or a trip's arrival) until the
// field runs again, a battle pilot turns the scene's pages and fights its
// battles; the scene's last key is then held for a few frames, as a
// player's finger would be, and the field must not take it as a new press.
// The battles the road meets on the field are fought by a battle pilot of
// their own, through their victory and level-up screens; on the field the
// pilot keeps the status bar raised (SELECT whenever it is neither down nor
// on its way), heals from the pause menu's bag when the HP it last showed
// (or a battle's, or the menu's status page) runs low, and goes through
// its badges and deck tabs whenever the badges owned, the BP, the cards
// owned or the deck's room have changed (the menu pilot's tables).  Nothing
// is decided for the player: no enemy is counted beaten and no HP is given.
// It reads what the screen shows, but for what a player keeps in mind from
// the menu's pages (the bag's items, the badges and cards owned) and the
// scene observers' word that a scene has begun, which the screen shows as
// the field giving way to it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "harness/battle_pilot.h"
#include "harness/menu_pilot.h"
#include "harness/road_pilot.h"

class StoryPilot {
public:
    explicit StoryPilot(std::vector<Leg> legs);
    // Takes the scripted pad, the scene observers and the flip hook back.
    ~StoryPilot();
    StoryPilot(const StoryPilot&) = delete;
    StoryPilot& operator=(const StoryPilot&) = delete;

    // Sets the scripted pad, the three scene observers and a flip hook that
    // keeps the tally and closes the window after `frameCap` frames (a
    // failure saying which battle, turn and phase it stopped in).
    void Install(int frameCap);
    // While set, the pad answers the title and the file select.
    void SetOnTitle(bool onTitle) { onTitle_ = onTitle; }

    RoadPilot& Road() { return road_; }
    // Every scene the game told of, by name, in order.
    const std::vector<std::string>& Scenes() const { return scenes_; }
    bool InScene() const { return scene_.has_value(); }
    bool CapReached() const { return capReached_; }
    int FieldBattles() const { return fieldBattles_; }
    // Every battle fought (the field's and the scenes'), the player's
    // turns in them, and the lowest HP the player fell to.
    int Battles() const { return battles_; }
    int Turns() const;
    int LowestHp() const { return lowestHp_; }
    // Items the player used from the pause menu on the field.
    int FieldHeals() const { return healsInField_; }
    // Visits of the pause menu that arranged the badges and the deck.
    int Arrangements() const { return arrangements_; }
    // Where the frame cap struck, when it struck in a battle.
    const std::string& Stall() const { return stall_; }
    // The battle lost ("the battle of <scene> lost at turn <n>"), or where
    // the player went down on the field; empty while neither happened.
    const std::string& Lost() const { return lost_; }

    // A scene played with its own pad instead of the battle pilot's (a
    // chase played by hand), by the scene's name.
    std::map<std::string, std::function<uint32_t()>> scenePads;
    // Scenes that are a field of their own (the doll chase), by name: the
    // road pilot walks them on its current leg, and the scene's battle
    // pilot fights the battles met on the way.
    std::set<std::string> fieldScenes;
    // Called as a scene battle's player menu comes up.
    std::function<void()> onSceneMenu;
    // Scenes whose battle the story wants fled, by name: their pilot fights
    // until the party says it cannot be won, then flees.
    std::set<std::string> fleeScenes;
    // Called on every flip after the pilot's own work.
    std::function<void()> onFlip;
    // Asked first on every frame out of a scene: true with the pad set
    // takes the frame from the road pilot.
    std::function<bool(uint32_t& pad)> padOverride;

    static constexpr int KEY_HELD_AFTER_SCENE = 4;

private:
    uint32_t Pad();
    // The pause menu's items used to heal on the field, as a player does
    // when HP runs low between battles: false when there is nothing to do.
    bool FieldHeal(uint32_t& pad);
    // The HP as the screen shows it: the field's status bar once fully
    // down, the pause menu's status page (a battle's, on every flip, is
    // kept by Tally).
    void ReadStatus();
    // SELECT on the field while the status bar is neither down nor on its
    // way down.
    uint32_t RaiseBar() const;
    // The pause menu's badges and deck tabs, once what they are arranged
    // from has changed: false when there is nothing to do.
    bool Arrange(uint32_t& pad);
    // Whether the field runs: not a battle, nor a window on the field that
    // waits for its key.
    bool FieldRuns() const;
    void SceneBegins(const char* name);
    void Tally();
    std::string BattleName() const;

    RoadPilot road_;
    // What the player learns of the enemies in one battle serves the next.
    EnemyNotes notes_;
    std::vector<std::string> scenes_;
    struct Scene {
        std::string name;
        int fieldFrame;   // the field frame the scene runs inside
        BattlePilot pilot{Tactic::FIGHT};
    };
    std::optional<Scene> scene_;
    std::optional<BattlePilot> fieldPilot_;
    int fieldBattleFrame_ = -1;   // the field frame a field battle runs inside
    bool onTitle_ = false;
    bool inBattle_ = false;
    int battles_ = 0;
    int turnsBefore_ = 0;   // of pilots let go
    int lowestHp_ = 0;
    std::string stall_;
    std::string lost_;
    int padFrame_ = -1;
    int fieldFrameNow_ = -1, fieldFrameAtPad_ = -1;   // the field frames begun at this pad read and the last
    uint32_t pad_ = 0;
    int held_ = 0;
    int fieldBattles_ = 0;
    bool capReached_ = false;
    // The field heal: the bag row chosen as the item list came up, the
    // cursor moves heard on the way to it, and whether A was given.
    bool healing_ = false;
    int healRow_ = -1;
    int cursorMoves_ = 0;
    bool healUsed_ = false;
    int healsInField_ = 0;
    // The HP and its maximum the screen showed last (-1 before it showed
    // any), the status bar's offset at the last read and whether it was
    // sliding down.
    int shownHp_ = -1, shownMaxHp_ = 0;
    int lastBar_ = 0;
    bool barComing_ = false;
    int tracedHp_ = -1;
    // What the pause menu is open for, and whether it was open at the last
    // pad read (a visit ends as it closes).
    enum class Visit : uint8_t { NONE, HEAL, ARRANGE };
    Visit visit_ = Visit::NONE;
    bool menuWasOpen_ = false;
    // What the badges and the deck were last arranged from: the badges
    // owned and the BP, the cards owned and the deck's room.
    struct Belongings {
        std::vector<int> badges;
        int bpMax = 0;
        std::vector<int> cards;
        int deckMax = 0;
        bool operator==(const Belongings&) const = default;
    };
    static Belongings BelongingsNow();
    std::optional<Belongings> arrangedFor_;
    MenuPilot menu_;
    int arrangements_ = 0;
};

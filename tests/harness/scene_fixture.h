// The fixture of the story scenes played on the generated game: the place
// fixture's party and stage, with what a scene test watches the scene by
// (the files it asks for, the game over, the partners at the battle's
// menus), the frame cap, the scene played with a pilot at the pad and the
// battle's outcome decided.  Every observer and stand-in a scene test sets
// is taken away at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "harness/event_battle_fixture.h"
#include "harness/place_fixture.h"

class SceneTest : public PlaceTest {
protected:
    // The place fixture; no battle of an earlier test left in its enemies'
    // phase (the pilot reads it), and no battle won here leading to the
    // level-up screen.
    void SetUp() override;
    void TearDown() override;

    // The party of `size` partners with `leader` current, its field
    // pictures loaded.
    static void Party(int size, int leader);

    // From now on every file the game asks for, by file name and in order
    // (asked_), and those it found (found_); `onFile` is told each one.  The
    // game over's picture, asked for once a battle was lost, sets gameOver_
    // and closes the window.
    void WatchFiles(std::function<void(const std::string& file)> onFile = {});
    void ForgetFiles();
    bool Asked(const std::string& file) const;
    bool Found(const std::string& file) const;
    // Where `file` was first asked for; -1 when never.
    long AskedAt(const std::string& file) const;

    // The window closes `frames` flips from now.
    void StartCap(int frames);
    bool CapReached() const { return game_.Frame() >= cap_; }

    // Plays `scene` with `pad` at the pad under a fresh cap of capFrames_;
    // nothing is held afterwards.  Returns what `pad` gives once the scene is
    // over.
    uint32_t Play(const std::function<uint32_t()>& pad, const std::function<void()>& scene);
    uint32_t Play(BattlePilot& pilot, const std::function<void()>& scene);

    // How the scene's battle goes: the partner current at each of the
    // player's menus is kept in partnersInBattle_; with WIN_AT_* every enemy
    // is beaten as that menu first comes up.
    enum class Outcome : uint8_t { FOUGHT, WIN_AT_PLAYER_MENU, WIN_AT_PARTNER_MENU };
    void Fight(BattlePilot& pilot, Outcome outcome);
    // Every enemy down by its HP, by its slot and by the count alike, so
    // that the count-based and the slot-based battles are won the same way.
    static void BeatEveryEnemy();
    // The player defeated at once; LoseTheBattle does so at every enemy phase.
    static void DefeatThePlayer();
    static void LoseTheBattle();

    int capFrames_ = 6000;
    int cap_ = 0;
    bool gameOver_ = false;
    std::vector<std::string> asked_, found_;
    std::vector<int> partnersInBattle_;
};

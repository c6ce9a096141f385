#include "harness/story_pilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>

#include "battle/battle_entry.h"
#include "battle/battle_slots.h"
#include "battle/battle_view.h"
#include "events/story_ladder.h"
#include "exploration/travel_menu.h"
#include "field/field_frame.h"
#include "field/game_world.h"
#include "field/pickups.h"
#include "field/stage_exits.h"
#include "menus/items_tab.h"
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// A battle's own pictures are loaded from its set-up to its end.
bool BattleRuns() { return gBattleView.menuWindow != 0; }

const char* PhaseName(BattlePhase phase) {
    switch (phase) {
        case BATTLE_PHASE_PLAYER: return "the player's";
        case BATTLE_PHASE_PARTNER: return "the partner's";
        case BATTLE_PHASE_ACTING: return "an action's";
        case BATTLE_PHASE_ENEMY: return "the enemies'";
        case BATTLE_PHASE_NONE: break;
    }
    return "no";
}

// The enemies with their HP, the bag and the coins, for the trace.
std::string DescribeBattle() {
    std::string s;
    char piece[48];
    for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i) {
        std::snprintf(piece, sizeof piece, " %d(%d)", int{gEnemies[i].kind}, int{gEnemies[i].hp});
        s += piece;
    }
    s += ", bag";
    for (const ItemRecord& item : gPlayerState.bag) {
        std::snprintf(piece, sizeof piece, " %d", int{item.id});
        s += piece;
    }
    std::snprintf(piece, sizeof piece, ", coins %d", int{gPlayerState.coins});
    return s + piece;
}

// A player tops up on the field once half the HP is gone, or once the
// item at hand would be spent whole: by the HP the status bar showed last.
bool HpLow(int hp, int maxHp) {
    const std::vector<ItemRecord>& bag = gPlayerState.bag;
    const int row = HealRowFor(bag, maxHp - hp);
    if (row < 0 || hp < 0 || hp >= maxHp) return false;
    return hp * 2 <= maxHp || maxHp - hp >= MenuHealAmount(bag[static_cast<size_t>(row)].id, false);
}

// The field's status bar slid fully down (its offset while off screen is
// below 0).
constexpr int BAR_DOWN = 0;

// The badges worn and the battle deck as a visit of the menu left them.
void TraceArrangement(const MenuPilot& menu) {
    const PlayerState& p = gPlayerState;
    std::string worn, deck;
    for (const BadgeRecord& b : p.badges) {
        worn += ' ';
        worn += std::to_string(b.id);
        if (b.equipped) worn += '*';
    }
    for (uint8_t id : p.decks[p.chosenDeck % DECK_COUNT]) {
        deck += ' ';
        deck += std::to_string(id);
    }
    std::fprintf(stderr, "[pilot] menu: badges%s (bp %d/%d), deck %d:%s, %d keys%s\n", worn.c_str(), p.bpUsed,
                 p.bpMax, int{p.chosenDeck}, deck.c_str(), menu.Presses(), menu.GaveUp() ? ", gave up" : "");
}

}  // namespace

StoryPilot::StoryPilot(std::vector<Leg> legs) : road_(std::move(legs)) {}

StoryPilot::~StoryPilot() {
    SetScriptedPad(nullptr);
    SetCrossingSceneObserver(nullptr);
    SetRungSceneObserver(nullptr);
    SetTravelArrivalObserver(nullptr);
    SetFlipHook(nullptr);
}

void StoryPilot::Install(int frameCap) {
    const auto begins = [this](const char* name) { SceneBegins(name); };
    SetCrossingSceneObserver(begins);
    SetRungSceneObserver(begins);
    SetTravelArrivalObserver(begins);
    SetScriptedPad([this] { return Pad(); });
    lowestHp_ = INT16_MAX;
    const int lastFrame = GetFlipCount() + frameCap;
    SetFlipHook([this, lastFrame] {
        Tally();
        if (onFlip) onFlip();
        if (GetFlipCount() >= lastFrame && !capReached_ && lost_.empty()) {
            capReached_ = true;
            if (inBattle_)
                stall_ = BattleName() + ", turn " + std::to_string(gTurnCount) + ", in " + PhaseName(gBattlePhase) +
                         " phase";
            RequestWindowClose();
        }
    });
}

int StoryPilot::Turns() const {
    int turns = turnsBefore_;
    if (scene_) turns += scene_->pilot.playerTurns;
    if (fieldPilot_) turns += fieldPilot_->playerTurns;
    return turns;
}

std::string StoryPilot::BattleName() const {
    if (scene_) return "the battle of " + scene_->name;
    return "a field battle in " + std::to_string(gWorld.world) + "/" + std::to_string(gWorld.area);
}

void StoryPilot::Tally() {
    const bool runs = BattleRuns();
    if (PilotTraceOn() && runs != inBattle_)
        std::fprintf(stderr, "[pilot] %s %s: hp %d/%d sp %.1f lv %d exp %.0f turn %d enemies%s lost %d\n",
                     runs ? "begin" : "end", BattleName().c_str(), gPlayerState.hp, gPlayerState.maxHp,
                     gPlayerState.spiritPower, gPlayerState.level, gPlayerState.nextExp, gTurnCount,
                     DescribeBattle().c_str(), int{gBattleLost});
    if (PilotTraceOn() && !runs && gPlayerState.hp != tracedHp_)
        std::fprintf(stderr, "[pilot] field hp %d in %d/%d at (%.0f, %.0f), frame %d\n", gPlayerState.hp,
                     gWorld.world, gWorld.area, gPlayerState.x, gPlayerState.y, GetFlipCount());
    tracedHp_ = gPlayerState.hp;
    if (!runs && inBattle_ && (gBattleLost || gPlayerState.hp <= 0) && lost_.empty()) {
        // A lost battle leads to the game over: the sitting cannot go on.
        // A field battle's defeat raises no flag: the HP it ends on tells.
        // Told before the field's own check, which that HP would meet.
        lost_ = BattleName() + " lost at turn " + std::to_string(gTurnCount);
        RequestWindowClose();
    }
    if (!runs && !onTitle_ && gPlayerState.hp <= 0 && lost_.empty()) {
        // Down on the field: the game over follows, the sitting cannot go on.
        lost_ = "down on the field in " + std::to_string(gWorld.world) + "/" + std::to_string(gWorld.area);
        RequestWindowClose();
    }
    if (runs && !inBattle_) {
        ++battles_;
        if (!scene_) {
            ++fieldBattles_;
            fieldPilot_.emplace(Tactic::FIGHT);
            fieldPilot_->SetNotes(&notes_);
            // A battle a villager was asked for (a master's challenge) is
            // a boss's, not to be left: the spirit and the bag go into it.
            const bool challenge = road_.Talking();
            fieldPilot_->SetFieldBattle(!challenge);
            fieldPilot_->SetBossFight(challenge);
            fieldBattleFrame_ = FieldFramesBegun();
        }
    }
    inBattle_ = runs;
    // A battle's every frame shows the HP, its last ones too, which no pad
    // read may follow.
    if (runs) {
        shownHp_ = gPlayerState.hp;
        shownMaxHp_ = gPlayerState.maxHp;
    }
    if (!onTitle_) lowestHp_ = std::min(lowestHp_, static_cast<int>(gPlayerState.hp));
}

void StoryPilot::SceneBegins(const char* name) {
    if (PilotTraceOn())
        std::fprintf(stderr, "[pilot] scene %s in %d/%d at (%.0f, %.0f), frame %d\n", name, gWorld.world, gWorld.area,
                     gPlayerState.x, gPlayerState.y, GetFlipCount());
    if (scene_) turnsBefore_ += scene_->pilot.playerTurns;
    scenes_.emplace_back(name);
    scene_.emplace();
    scene_->name = name;
    scene_->fieldFrame = FieldFramesBegun();
    scene_->pilot.SetTactic(Tactic::FIGHT);
    scene_->pilot.SetFleeOnceTold(fleeScenes.count(name) != 0);
    scene_->pilot.SetNotes(&notes_);
    scene_->pilot.SetBossFight(true);
    scene_->pilot.onPlayerMenu = [this] {
        if (onSceneMenu) onSceneMenu();
    };
}

uint32_t StoryPilot::Pad() {
    const int frame = GetFlipCount();
    if (frame == padFrame_) return pad_;
    padFrame_ = frame;
    Tally();
    fieldFrameAtPad_ = fieldFrameNow_;
    fieldFrameNow_ = FieldFramesBegun();
    if (onTitle_) {
        // START on the prompt, then A on the file select's first slot.
        const uint32_t start = static_cast<uint32_t>(gConfig.buttonStart), a = static_cast<uint32_t>(gConfig.buttonA);
        pad_ = frame % 4 == 1 ? start : frame % 4 == 3 ? a : 0u;
        return pad_;
    }
    ReadStatus();
    // A visit of the pause menu ends as it closes: what it arranged is
    // not arranged again until it changes.
    const bool menuOpen = PauseMenuOpen();
    if (menuWasOpen_ && !menuOpen) {
        if (visit_ == Visit::ARRANGE) {
            arrangedFor_ = BelongingsNow();
            if (PilotTraceOn()) TraceArrangement(menu_);
        }
        visit_ = Visit::NONE;
    }
    menuWasOpen_ = menuOpen;
    if (scene_ && FieldFramesBegun() != scene_->fieldFrame) {
        // The field runs again: the scene is over, its last key still down.
        turnsBefore_ += scene_->pilot.playerTurns;
        scene_.reset();
        held_ = KEY_HELD_AFTER_SCENE;
    }
    if (fieldPilot_ && FieldFramesBegun() != fieldBattleFrame_) {
        turnsBefore_ += fieldPilot_->playerTurns;
        fieldPilot_.reset();
        held_ = KEY_HELD_AFTER_SCENE;
    }
    if (scene_) {
        const auto own = scenePads.find(scene_->name);
        if (own != scenePads.end()) pad_ = own->second();
        else if (fieldScenes.count(scene_->name) != 0 && !BattleRuns()) pad_ = road_.Pad();
        else pad_ = scene_->pilot.Read();
    } else if (fieldPilot_ && FieldFramesBegun() == fieldBattleFrame_) {
        // The battle, its victory and level-up screens, until the field
        // runs again.
        pad_ = fieldPilot_->Read();
    } else if (held_ > 0) {
        --held_;
    } else if (menuOpen && visit_ == Visit::ARRANGE) {
        pad_ = menu_.Pad();
    } else if (FieldHeal(pad_)) {
    } else if (padOverride && padOverride(pad_)) {
    } else if (Arrange(pad_)) {
    } else {
        pad_ = road_.Pad() | RaiseBar();
    }
    return pad_;
}

void StoryPilot::ReadStatus() {
    const PlayerState& p = gPlayerState;
    const int bar = gWorld.hudOffset;
    barComing_ = bar > lastBar_;
    lastBar_ = bar;
    const bool shown = (PauseMenuOpen() && gPauseMenu.tab == TAB_STATUS) ||
                       (!PauseMenuOpen() && FieldRuns() && bar >= BAR_DOWN);
    if (!shown) return;
    shownHp_ = p.hp;
    shownMaxHp_ = p.maxHp;
}

uint32_t StoryPilot::RaiseBar() const {
    if (!FieldRuns() || lastBar_ >= BAR_DOWN || barComing_ || GetFlipCount() % 2 == 0) return 0;
    return static_cast<uint32_t>(gConfig.buttonSelect);
}

bool StoryPilot::FieldHeal(uint32_t& pad) {
    const uint32_t a = static_cast<uint32_t>(gConfig.buttonA), b = static_cast<uint32_t>(gConfig.buttonB),
                   start = static_cast<uint32_t>(gConfig.buttonStart);
    const bool odd = GetFlipCount() % 2 != 0;
    if (!PauseMenuOpen()) {
        healing_ = false;
        if (!FieldRuns() || !HpLow(shownHp_, shownMaxHp_)) return false;
        // START on the field, once its frames run again.
        visit_ = Visit::HEAL;
        pad = odd ? start : 0u;
        return true;
    }
    const PauseMenu& menu = gPauseMenu;
    if (menu.tab != TAB_ITEMS) {
        pad = odd ? (menu.tab == TAB_STATUS ? PAD_RIGHT : PAD_LEFT) : 0u;
        return true;
    }
    if (menu.itemsState != PAUSE_MENU_STATE_PAGE) {
        // The tab bar: into the list while there is more to heal, else out.
        healing_ = false;
        pad = odd ? (HpLow(shownHp_, shownMaxHp_) ? a : b) : 0u;
        return true;
    }
    if (!healing_) {
        // The list starts on its first item: the cursor is walked by ear,
        // a move for every cursor sound.
        healing_ = true;
        healRow_ = HealRowFor(gPlayerState.bag, shownMaxHp_ - shownHp_);
        cursorMoves_ = 0;
        healUsed_ = false;
        StopSoundHandle(gSoundBank.cursorSound);
        pad = 0;
        return true;
    }
    if (IsSoundPlaying(gSoundBank.cursorSound)) {
        ++cursorMoves_;
        StopSoundHandle(gSoundBank.cursorSound);
    }
    const int downs = healRow_ / 2, rights = healRow_ % 2;
    if (healUsed_ || healRow_ < 0) {
        // Used (the list comes back on its first item) or nothing to use.
        pad = odd ? b : 0u;
    } else if (cursorMoves_ < downs) {
        pad = odd ? PAD_DOWN : 0u;
    } else if (cursorMoves_ < downs + rights) {
        pad = odd ? PAD_RIGHT : 0u;
    } else {
        pad = odd ? a : 0u;
        if (odd) {
            // The item's message tells the HP it gives back.
            const bool stronger = FindEquippedBadge(BADGE_STRONGER_MENU_HEALS) != 0;
            const int heal = MenuHealAmount(gPlayerState.bag[static_cast<size_t>(healRow_)].id, stronger);
            shownHp_ = std::min(shownHp_ + heal, shownMaxHp_);
            healUsed_ = true;
            ++healsInField_;
        }
    }
    return true;
}

// START only opens the menu while the field runs, not while a window on it
// (an item's banner) waits for its key.
bool StoryPilot::FieldRuns() const { return !BattleRuns() && FieldFramesBegun() != fieldFrameAtPad_; }

StoryPilot::Belongings StoryPilot::BelongingsNow() {
    const PlayerState& p = gPlayerState;
    Belongings b;
    for (const BadgeRecord& badge : p.badges) b.badges.push_back(badge.id);
    b.bpMax = p.bpMax;
    b.cards.assign(std::begin(p.ownedCards), std::end(p.ownedCards));
    b.deckMax = p.deckMax;
    return b;
}

bool StoryPilot::Arrange(uint32_t& pad) {
    if (PauseMenuOpen() || !FieldRuns()) return false;
    const Belongings now = BelongingsNow();
    if (arrangedFor_ == now) return false;
    if (!MenuPilot::WorkLeft(gPlayerState)) {
        arrangedFor_ = now;
        return false;
    }
    if (visit_ != Visit::ARRANGE) {
        visit_ = Visit::ARRANGE;
        menu_.BeginVisit();
        ++arrangements_;
    }
    pad = GetFlipCount() % 2 != 0 ? static_cast<uint32_t>(gConfig.buttonStart) : 0u;
    return true;
}

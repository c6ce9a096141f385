#include "harness/battle_pilot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <string>
#include <utility>

#include "battle/battle_hud.h"
#include "battle/battle_items.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_view.h"
#include "battle/statuses.h"
#include "battle/summons.h"
#include "battle_actions/hammer.h"
#include "harness/screen_watch.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "field/game_world.h"
#include "field/pickups.h"
#include "menus/items_tab.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* METER_PROMPT = "メーターが最大になるタイミングでAを押せ！";
constexpr const char* STOMP_PROMPT = "敵を踏む直前にAを押せ！";
constexpr const char* KICK_PROMPT = "キックが当たる直前にAを押せ！";
constexpr float GRENN_KICK_STEP = 10;
constexpr int GRENN_KICK_PRESS_AT = 7;
constexpr const char* PUNCH_PROMPT = "Aを押してメーターが最大になる直前で放せ！";
constexpr const char* PILKA_SHOT_PROMPT = "弾が当たる直前にAを押せ！";
constexpr const char* KAMIKAZE_PROMPT = "Aでジャンプさせつつ目当ての敵にろりむをぶつけろ！";
constexpr const char* DRILL_PROMPT = "十字キーを時計回りにぐりぐりしろ！";
constexpr const char* SLEEVE_PROMPT = "方向キーで袖の先を目当ての敵に重ねろ！";
// The sleeve's tip leaves 20 px right of its root, 5 px right of and below
// the sunk partner, and moves 4 px a frame within the battle's bounds.
constexpr double SLEEVE_ROOT = 5, SLEEVE_START = 20, SLEEVE_STEP = 4;
constexpr double SLEEVE_RIGHT = 640, SLEEVE_LOWEST = 360, SLEEVE_HIGHEST = 80;
constexpr double SLEEVE_SPIRIT = 1.5;
constexpr int OMRA_SLEEVE_RANK = 1;
constexpr int TOP_METER = 100;
// Long enough for the swing's hit window and the B shot's after it.
constexpr int COMBO_FRAMES = 240;

bool InReach(const EnemySlot& e) { return e.alive > 0 && IsReachableAltitude(e.altitude); }

// A living enemy high in the air, out of every reach but Sorrel's lift.
bool AnyHighFlyer() {
    for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i)
        if (gEnemies[i].alive > 0 && gEnemies[i].altitude == ALTITUDE_HIGH_AIR) return true;
    return false;
}

// The enemy the attacks aimed at the first one in reach strike; -1 with none.
int FirstInReach() {
    for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i)
        if (InReach(gEnemies[i])) return i;
    return -1;
}

// The kind of every enemy standing, their HP shown, when all are of one
// kind; -1 otherwise, and with none standing.
int OneStandingKind() {
    int kind = -1;
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        const EnemySlot& e = gEnemies[i];
        if (e.alive <= 0) continue;
        if (!ShowsEnemyHp(e) || (kind >= 0 && e.kind != kind)) return -1;
        kind = e.kind;
    }
    return kind;
}

// A bullet of the volley in flight that will meet the player within a few
// frames, as the eye follows it: A then grazes the volley.  The graze lasts
// long enough for the bullets that follow the first.
constexpr int GRAZE_LEAD_FRAMES = 3;
constexpr double GRAZE_NEAR_X = 40, GRAZE_NEAR_Y = 50;

// The rise or fall of an enemy's defence as the "DEF" label under it shows
// it; 0 without the label.
int DefenceShift(const EnemySlot& e) {
    int shift = 0;
    return std::sscanf(EnemyDefenceLabel(e).c_str(), "DEF %d", &shift) == 1 ? shift : 0;
}

// Whether the label over the enemy tells that its armour is broken.
bool ArmourBroken(const EnemySlot& e) { return !EnemyArmourBreakLabel(e).empty(); }

// Lorrim's run as the eye follows it: a jump taken now (her rise and fall
// as her run shows them) meets an enemy on the way up or down.
constexpr float LORRIM_RUN_SPEED = 4, LORRIM_JUMP_SPEED = -15, LORRIM_GRAVITY = 1;
bool LorrimJumpMeetsEnemy() {
    if (gPartnerVy != 0) return false;   // already in the air
    float x = gPartnerX, y = gPartnerY, vy = LORRIM_JUMP_SPEED;
    const float floor = gPartnerY;
    for (int t = 0; t < 60; ++t) {
        x += LORRIM_RUN_SPEED;
        y += vy;
        if (y > floor) return false;
        vy += LORRIM_GRAVITY;
        for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i) {
            const EnemySlot& e = gEnemies[i];
            if (e.alive <= 0 || e.altitude == ALTITUDE_GROUND) continue;
            int w = 0, h = 0;
            GetEnemyImageSize(i, &w, &h);
            if (std::abs(x - e.x) < w / 2 && std::abs(y - e.y) < h / 2) return true;
        }
    }
    return false;
}

// Pilka's shot leaves 20 px right of her and flies 10 px a frame; it meets
// an enemy 20 px short of its picture's half: the frames from its leaving
// to the meeting, by the nearest enemy ahead on its line.
constexpr double PILKA_MUZZLE = 20, PILKA_SHOT_STEP = 10, PILKA_SHOT_REACH = 20;
constexpr int PILKA_PRESS_LEAD = 2;
int PilkaShotFrames() {
    double nearest = 1e9;
    for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i) {
        const EnemySlot& e = gEnemies[i];
        if (e.alive <= 0) continue;
        int w = 0, h = 0;
        GetEnemyImageSize(i, &w, &h);
        nearest = std::min(nearest, e.x - w / 2 - PILKA_SHOT_REACH - (gPartnerX + PILKA_MUZZLE));
    }
    return static_cast<int>(std::ceil(nearest / PILKA_SHOT_STEP));
}

// What a partner's basic attack takes off an enemy the player reckons has
// defence `defence`, as a player learns it: Omra's drill goes on hitting
// once it gets through (its counter shows the hits as the pilot winds it,
// a quarter-turn a frame over its 150 frames, 37 full turns: the first hit
// comes unwound, and one more with every 4 - rank turns), Pilka's timed
// shot hits twice, the others once.
constexpr int DRILL_TURNS = 37, DRILL_TURNS_PER_HIT = 4;
int PartnerBlow(int partner, int defence) {
    const PartnerRecord& r = gPartners[partner];
    switch (partner) {
        case PARTNER_OMRA:
            return r.attack > defence ? (r.attack - defence) * (1 + DRILL_TURNS / std::max(1, DRILL_TURNS_PER_HIT - r.rank))
                                      : 0;
        case PARTNER_PILKA: return std::max(0, 2 * (r.attack + r.rank - defence) + 1);
        case PARTNER_GRENN: return std::max(0, 2 + r.rank * 3 / 2 - defence);
        case PARTNER_LORRIM:
        case PARTNER_DAKKA: return std::max(0, r.attack + r.rank * 3 / 2 - defence);
        default: return 0;
    }
}

// The thunder strikes every enemy for 5 through any defence.
constexpr int THUNDER_DAMAGE = 5;

// The bag row of the heal to use, by what the status bar shows.
int HealRow() {
    const PlayerState& p = gPlayerState;
    return HealRowFor(p.bag, p.maxHp - p.hp);
}

}  // namespace

int HealRowFor(const std::vector<ItemRecord>& bag, int missing) {
    int best = -1, bestHeal = 0;
    for (size_t i = 0; i < bag.size(); ++i) {
        const int heal = MenuHealAmount(bag[i].id, false);
        if (heal <= 0) continue;
        const bool better = best < 0 || (bestHeal < missing ? heal > bestHeal : heal < bestHeal && heal >= missing);
        if (better) {
            best = static_cast<int>(i);
            bestHeal = heal;
        }
    }
    return best;
}

bool PilotTraceOn() {
    static const bool on = std::getenv("STORY_PILOT_LOG") != nullptr;
    return on;
}

int EnemyNotes::Defence(int kind) const { return kind >= 0 && kind < KINDS ? defence_[static_cast<size_t>(kind)] : 0; }

void EnemyNotes::HammerShown(int kind, int strength, int damage) {
    if (kind < 0 || kind >= KINDS) return;
    int8_t& d = defence_[static_cast<size_t>(kind)];
    d = static_cast<int8_t>(std::max<int>(d, std::clamp(strength - damage, 0, INT8_MAX)));
}

bool EnemyNotes::OutlastsHammer(int kind) const { return kind >= 0 && kind < KINDS && outlasts_[static_cast<size_t>(kind)]; }

void EnemyNotes::StoodHammer(int kind) {
    if (kind >= 0 && kind < KINDS) outlasts_[static_cast<size_t>(kind)] = true;
}

bool EnemyNotes::CallsWhenAlone(int kind) const {
    return kind >= 0 && kind < KINDS && callsAlone_[static_cast<size_t>(kind)];
}

void EnemyNotes::CalledWhenAlone(int kind) {
    if (kind >= 0 && kind < KINDS) callsAlone_[static_cast<size_t>(kind)] = true;
}

BattlePilot::BattlePilot(Tactic tactic) : tactic_(tactic), lastCounter_(gFrameRate.counter) { WatchTheScreen(); }

BattlePilot::~BattlePilot() { StopWatching(); }

uint32_t BattlePilot::Read() {
    const int frame = GetFlipCount();
    if (frame != frame_) {
        afterGap_ = frame != frame_ + 1;
        frame_ = frame;
        pad_ = Decide();
    }
    return pad_;
}

uint32_t BattlePilot::Decide() {
    // Every turned page sounds the confirm; the sound is stopped so that
    // the next one is heard too (the audio does not advance by itself).
    if (IsSoundPlaying(gSoundBank.confirmSound)) {
        ++pagesTurned;
        if (!menuReached) ++pagesBeforeMenu;
        StopSoundHandle(gSoundBank.confirmSound);
    }
    WatchHammerBlow();
    // The command menus, and only they, draw the frame-rate readout.  The
    // first read after frames that read nothing (a command's banner, a
    // card's name) is not the menu's, though the readout drew before them:
    // so a menu that a card brings back in the same phase is a new one.
    const bool inMenu = gFrameRate.counter != lastCounter_ && !afterGap_;
    lastCounter_ = gFrameRate.counter;
    const BattlePhase phase = inMenu ? gBattlePhase : BATTLE_PHASE_NONE;
    if (phase != menuPhase_ && phase == BATTLE_PHASE_PLAYER) {
        ++playerTurns;
        // Pages turned between the enemies' phase and this menu are a talk
        // of the battle's own, not the answer to a command.
        if (fleeOnceTold_ && tactic_ == Tactic::FIGHT && pagesAtEnemyPhase_ >= 0 && pagesTurned > pagesAtEnemyPhase_)
            tactic_ = Tactic::FLEE;
        pagesAtEnemyPhase_ = -1;
        // The enemies the battle opens with, as its first menu shows them;
        // any that stand later were called in.
        if (playerTurns == 1)
            for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i)
                if (gEnemies[i].alive > 0) openingEnemies_ |= static_cast<uint8_t>(1u << i);
        if (hpAtEnemyPhase_ >= 0) worstPhaseLoss_ = std::max(worstPhaseLoss_, hpAtEnemyPhase_ - gPlayerState.hp);
        // More enemies stand than as the enemies' phase began: one of
        // them calls the others in.
        if (livingAtEnemyPhase_ >= 0 && LivingEnemies() > livingAtEnemyPhase_) summonsSeen_ = true;
        // One stood alone as the phase began, and more of its own kind
        // stand now: that kind calls the others back.
        if (livingAtEnemyPhase_ == 1 && LivingEnemies() > 1) notes_->CalledWhenAlone(OneStandingKind());
        livingAtEnemyPhase_ = -1;
        hpAtEnemyPhase_ = -1;
        guardSlot_ = -1;
        refused_ = false;
        choice_ = Choice::NONE;
        meterTakenAt_ = -1000;
        modesAtMenus.push_back(gBattleMode);
        defeatedCountsAtMenus.push_back(gDefeatedCount);
        if (onPlayerMenu) onPlayerMenu();
        if (PilotTraceOn()) {
            std::string enemies;
            for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i) {
                const EnemySlot& e = gEnemies[i];
                char piece[64];
                std::snprintf(piece, sizeof piece, " %d(hp %d%s, def %d, altitude %d)", int{e.kind}, int{e.hp},
                              e.alive > 0 ? "" : ", down", int{e.defence}, int{e.altitude});
                enemies += piece;
            }
            std::fprintf(stderr, "[pilot]   turn %d: hp %d sp %.1f, %d beaten, enemies%s\n", gTurnCount,
                         gPlayerState.hp, gPlayerState.spiritPower, int{gDefeatedCount}, enemies.c_str());
        }
    }
    if (phase != menuPhase_ && (phase == BATTLE_PHASE_PLAYER || phase == BATTLE_PHASE_PARTNER)) {
        // A plain hammer blow the enemy stood: its kind takes more.
        if (standSlot_ >= 0 && gEnemies[standSlot_].alive > 0) notes_->StoodHammer(gEnemies[standSlot_].kind);
        standSlot_ = -1;
    }
    if (phase != menuPhase_ && phase == BATTLE_PHASE_PARTNER) {
        choice_ = Choice::NONE;
        if (onPartnerMenu) onPartnerMenu();
    }
    menuPhase_ = phase;
    if (inMenu && !menuReached) {
        menuReached = true;
        if (tactic_ == Tactic::CLOSE_AT_MENU) RequestWindowClose();
    }
    const uint32_t a = static_cast<uint32_t>(gConfig.buttonA), c = static_cast<uint32_t>(gConfig.buttonC),
                   d = static_cast<uint32_t>(gConfig.buttonD);
    const bool odd = frame_ % 2 != 0;
    if (inMenu && gBattlePhase == BATTLE_PHASE_PLAYER && IsSoundPlaying(gSoundBank.refusalSound)) {
        StopSoundHandle(gSoundBank.refusalSound);
        refused_ = true;
    }
    // The enemies' phase asks nothing of the pad; the victory screen that
    // may follow it (its music plays from its start to its end) and the
    // scene after the battle (its pictures freed) do.
    if (gBattlePhase == BATTLE_PHASE_ENEMY && gBattleView.menuWindow != 0 && !IsSoundPlaying(gSoundBank.victoryMusic)) {
        if (hpAtEnemyPhase_ < 0) hpAtEnemyPhase_ = gPlayerState.hp;
        if (pagesAtEnemyPhase_ < 0) pagesAtEnemyPhase_ = pagesTurned;
        if (livingAtEnemyPhase_ < 0) livingAtEnemyPhase_ = LivingEnemies();
        // A boss's speech before its phase (the ghosts' merge) waits for
        // a fresh A on each page.
        if (JustShown(gShown.speechFlip)) return odd ? a : 0u;
        return tactic_ == Tactic::FIGHT ? EnemyPhaseInput() : 0u;
    }
    if (tactic_ == Tactic::FIGHT && !inMenu) return ActionInput(odd);
    if (tactic_ == Tactic::FIGHT && gBattlePhase == BATTLE_PHASE_PARTNER) {
        const uint32_t pad = PartnerCommand(odd);
        TraceChoice(phase, "partner");
        return pad;
    }
    // Out of the menus A turns the pages, drives the meters and the race.
    if (!inMenu) return odd ? a : 0;
    // The partner charges, which passes its turn.
    if (gBattlePhase == BATTLE_PHASE_PARTNER) return odd ? PAD_LEFT | c : PAD_LEFT;
    switch (tactic_) {
        case Tactic::FIGHT: {
            const uint32_t pad = PlayerCommand(odd);
            TraceChoice(phase, "player");
            return pad;
        }
        case Tactic::ATTACK:
        case Tactic::CLOSE_AT_MENU: return odd ? a : 0;
        case Tactic::DEFEND: return odd ? PAD_LEFT | c : PAD_LEFT;
        case Tactic::FLEE: return odd ? PAD_LEFT | d : PAD_LEFT;
    }
    return 0;
}

void BattlePilot::TraceChoice(BattlePhase phase, const char* who) {
    int& traced = phase == BATTLE_PHASE_PARTNER ? tracedPartnerTurn_ : tracedPlayerTurn_;
    if (!PilotTraceOn() || traced == playerTurns) return;
    traced = playerTurns;
    static const char* const NAMES[] = {"none",    "the hammer",           "the shot or the jump", "an item",
                                        "defence", "the partner's attack", "a partner change", "the look-up",
                                        "the sleeve", "the partner first", "flight", "a card"};
    std::fprintf(stderr, "[pilot]     %s: %s\n", who, NAMES[static_cast<int>(choice_)]);
}

// The player's turn, rule by rule (the first that applies):
//  1. a command the battle refused: defend;
//  2. in the dark: Grenn with her torch;
//  3. the partner whose attack does most (see below);
//  4. HP low (a third left, or no more than the enemies' worst phase took):
//     a heal from the bag, unless in a boss battle a card of the hand ends
//     it now;
//     then a card of the hand, where one does better (the rules over
//     ChooseCard);
//  5. in a boss battle, the spirit spent: the spirit item;
//  6. in a boss battle, the hammer doing no more than the thunder would:
//     the thunder at every enemy; a boss's defence raised for now so
//     that the hammer does half or less: a heal, where a third of HP is
//     gone; the last boss's defence raised: defend
//     (WaitsOutTheBuff);
//  7. an enemy in reach: the hammer, its combo chained while the spirit
//     lasts where the enemy will stand the hammer alone (by the HP shown,
//     else as that kind did before, else in a boss battle);
//  8. none in reach: the shot (or the jump);
//  9. defend.
uint32_t BattlePilot::PlayerCommand(bool odd) {
    const PlayerState& p = gPlayerState;
    const uint32_t a = static_cast<uint32_t>(gConfig.buttonA), b = static_cast<uint32_t>(gConfig.buttonB),
                   c = static_cast<uint32_t>(gConfig.buttonC);
    const int healRow = HealRow();
    bool reachable = false;
    for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i) reachable = reachable || InReach(gEnemies[i]);
    if (refused_) {
        choice_ = Choice::DEFEND;
        return odd ? PAD_LEFT | c : PAD_LEFT;
    }
    if (gWorld.darkRoom && p.currentPartner != PARTNER_GRENN && p.partnerCount > PARTNER_GRENN) {
        choice_ = Choice::CHANGE;
        itemRow_ = PARTNER_GRENN;
        return odd ? PAD_LEFT | b : PAD_LEFT;
    }
    // Every enemy out of reach high in the air: Sorrel, whose lift brings
    // them down.
    if (FirstInReach() < 0 && p.currentPartner != PARTNER_SORREL && p.partnerCount > PARTNER_SORREL &&
        changes_ < MAX_CHANGES && !gWorld.darkRoom) {
        if (AnyHighFlyer()) {
            choice_ = Choice::CHANGE;
            itemRow_ = PARTNER_SORREL;
            ++changes_;
        }
    }
    // Sorrel's lift holds a flyer down only until the turn ends: she acts
    // first (L hands her the turn), and the player strikes what she
    // brought down.
    if (FirstInReach() < 0 && p.currentPartner == PARTNER_SORREL && !gPartnerActsFirst && !gPartnerKoTurns &&
        choice_ != Choice::CHANGE) {
        if (AnyHighFlyer()) {
            choice_ = Choice::SWAP;
            return odd ? static_cast<uint32_t>(gConfig.buttonL) : 0u;
        }
    }
    // The partner whose attack does most against the first enemy in reach,
    // when it does clearly more: at the first menu, and again (once) when a
    // blow since has shown that the partner's own attack does nothing.
    const bool lifting = p.currentPartner == PARTNER_SORREL && FirstInReach() < 0;
    if (changeCheckedAt_ != playerTurns && changes_ < MAX_CHANGES && !gWorld.darkRoom && !lifting) {
        changeCheckedAt_ = playerTurns;
        const int t = FirstInReach();
        int best = p.currentPartner;
        // The party is chosen for the enemy as it is, not for a raise of
        // its defence that lasts a few turns: a partner changed for it is
        // the wrong one once it ends, and the changes are few.
        const int defence = t >= 0 ? std::max(0, ReckonedDefence(t) - std::max(0, DefenceShift(gEnemies[t]))) : 0;
        if (playerTurns > 1 && PartnerBlow(best, defence) > 0) best = -1;
        for (int k = 0; t >= 0 && best >= 0 && k < std::min<int>(p.partnerCount, PARTNER_COUNT); ++k)
            if (PartnerBlow(k, defence) > PartnerBlow(best, defence)) best = k;
        // A partner whose attack does nothing gives way to any that gets
        // through; one that does something only to one clearly better.
        const int now = PartnerBlow(p.currentPartner, defence);
        if (t >= 0 && best >= 0 && PartnerBlow(best, defence) >= now + (now > 0 ? 3 : 1)) {
            choice_ = Choice::CHANGE;
            itemRow_ = best;
            ++changes_;
        }
    }
    if (choice_ == Choice::CHANGE) return odd ? PAD_LEFT | b : PAD_LEFT;
    if (healRow >= 0 && HpLow() && !CardEndsBattle()) {
        choice_ = Choice::ITEM;
        itemRow_ = healRow;
        return odd ? PAD_LEFT | a : PAD_LEFT;
    }
    if (ChooseCard(healRow >= 0)) return CardPad(odd);
    // HP low with nothing left to heal: a field battle is not worth it.
    if (healRow < 0 && HpLow() && fieldBattle_) {
        choice_ = Choice::FLEE;
        return odd ? PAD_LEFT | static_cast<uint32_t>(gConfig.buttonD) : PAD_LEFT;
    }
    if (bossFight_ && p.spiritPower < 1.0 && BagRow(ITEM_SPIRIT) >= 0) {
        choice_ = Choice::ITEM;
        itemRow_ = BagRow(ITEM_SPIRIT);
        return odd ? PAD_LEFT | a : PAD_LEFT;
    }
    const int t = FirstInReach();
    const int strength = HammerDamage(0, TOP_METER, p.attackBonus + p.hammerPower, 0, p.hammerChargeArmed != 0);
    const int hammer = t >= 0 ? std::max(0, strength - ReckonedDefence(t)) : 0;
    if (bossFight_ && hammer <= THUNDER_DAMAGE && BagRow(ITEM_THUNDER) >= 0 && gDefeatedCount < gEnemyCount) {
        choice_ = Choice::ITEM;
        itemRow_ = BagRow(ITEM_THUNDER);
        return odd ? PAD_LEFT | a : PAD_LEFT;
    }
    // A boss's defence raised for a turn or two (the DEF label over its
    // kind's own) takes half the hammer or more: with a third of HP gone,
    // the turn goes to the heal that would otherwise have taken a turn the
    // hammer strikes in full (not wasted: HP down by what it gives).  The
    // last boss's buff is no such pause: it lasts five turns and comes back
    // at once, and heals spent on it are missed in the long fight.
    const bool hurt = 3 * p.hp <= 2 * p.maxHp;
    if (bossFight_ && reachable && healRow >= 0 && hurt && gEnemies[t].kind != SUMMONER_KIND &&
        ReckonedDefence(t) > notes_->Defence(gEnemies[t].kind) && 2 * hammer <= strength &&
        p.maxHp - p.hp >= MenuHealAmount(p.bag[static_cast<size_t>(healRow)].id, false)) {
        choice_ = Choice::ITEM;
        itemRow_ = healRow;
        return odd ? PAD_LEFT | a : PAD_LEFT;
    }
    if (reachable && WaitsOutTheBuff(t)) {
        choice_ = Choice::DEFEND;
        return odd ? PAD_LEFT | c : PAD_LEFT;
    }
    // A blow has shown that the hammer does nothing to the first enemy in
    // reach: the thunder where there is one, else a defence while the
    // partner does the work.
    if (reachable && hammer == 0 && notes_->Defence(gEnemies[t].kind) > 0 && ReckonedDefence(t) >= strength) {
        if (BagRow(ITEM_THUNDER) >= 0 && gDefeatedCount < gEnemyCount) {
            choice_ = Choice::ITEM;
            itemRow_ = BagRow(ITEM_THUNDER);
            return odd ? PAD_LEFT | a : PAD_LEFT;
        }
        // On the field nothing is won by standing there: away.
        if (fieldBattle_ && PartnerBlow(p.currentPartner, ReckonedDefence(t)) <= 0) {
            choice_ = Choice::FLEE;
            return odd ? PAD_LEFT | static_cast<uint32_t>(gConfig.buttonD) : PAD_LEFT;
        }
        choice_ = Choice::DEFEND;
        return odd ? PAD_LEFT | c : PAD_LEFT;
    }
    if (reachable) {
        const EnemySlot& e = gEnemies[t];
        comboWorthIt_ = ShowsEnemyHp(e) ? e.hp > hammer : bossFight_ || notes_->OutlastsHammer(e.kind);
        blowKind_ = e.kind;
        blowCombo_ = comboWorthIt_ && p.comboUnlocked && p.spiritPower >= 1.0;
        standSlot_ = blowCombo_ ? -1 : t;
        blowStrength_ = strength;
        blowLabel_ = DefenceShift(e);
        choice_ = Choice::HAMMER;
        return odd ? a : 0;
    }
    if (p.jumpCommand || (p.spiritPower >= 1.0 && !gBlind)) {
        choice_ = Choice::SHOT_OR_JUMP;
        aimSlot_ = -1;
        return odd ? b : 0;
    }
    choice_ = Choice::DEFEND;
    return odd ? PAD_LEFT | c : PAD_LEFT;
}

// The partner's turn, rule by rule:
//  1. Omra, an enemy whose HP the display does not show: her look-up of it
//     (free, and from then on its kind's HP shows);
//  2. Omra from her first rank up, the drill doing nothing to the first
//     enemy in reach, the spirit there (in a field battle with one to
//     spare): the sleeve's shock, which no defence stops;
//  3. the basic attack where it does something (the drill only through the
//     defence reckoned; Lorrim's run at anything not high in the air;
//     Sorrel's lift at a flyer high in the air);
//  4. the charge, which passes the turn; so too rules 2 and 3 while the
//     last boss's buff is waited out, and while the last two stand of a
//     boss's party of one kind seen calling another in as one stood
//     alone.
uint32_t BattlePilot::PartnerCommand(bool odd) {
    const uint32_t a = static_cast<uint32_t>(gConfig.buttonA), b = static_cast<uint32_t>(gConfig.buttonB),
                   c = static_cast<uint32_t>(gConfig.buttonC);
    const PlayerState& p = gPlayerState;
    const int partner = p.currentPartner;
    const int first = FirstInReach();
    const bool omra = partner == PARTNER_OMRA && !gWorld.darkRoom;
    if (choice_ == Choice::EXAMINE || choice_ == Choice::SLEEVE) return odd ? (choice_ == Choice::EXAMINE ? b : c) : 0u;
    if (omra) {
        for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i) {
            if (gEnemies[i].alive <= 0 || ShowsEnemyHp(gEnemies[i])) continue;
            choice_ = Choice::EXAMINE;
            aimSlot_ = i;
            return odd ? b : 0;
        }
    }
    const bool waits = WaitsOutTheBuff(first) || HoldsForTheLastTwo();
    const bool drills = omra && first >= 0 && ReckonedDefence(first) < gPartners[PARTNER_OMRA].attack;
    const double spare = bossFight_ ? 0 : 1;
    if (omra && first >= 0 && !drills && !waits && gPartners[PARTNER_OMRA].rank >= OMRA_SLEEVE_RANK &&
        p.spiritPower >= SLEEVE_SPIRIT + spare) {
        choice_ = Choice::SLEEVE;
        aimSlot_ = first;
        tipSet_ = false;
        return odd ? c : 0;
    }
    bool standing = false;   // in her reach, running or jumping
    for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i)
        standing = standing || (gEnemies[i].alive > 0 && gEnemies[i].altitude != ALTITUDE_HIGH_AIR);
    const bool runs = partner == PARTNER_LORRIM && standing;
    const bool shoots = partner == PARTNER_PILKA && first >= 0;
    const bool punches = partner == PARTNER_DAKKA && first >= 0;
    const bool kicks = partner == PARTNER_GRENN && first >= 0;
    // Sorrel's lift brings a flyer out of every other reach down to the
    // ground.
    const bool lifts = partner == PARTNER_SORREL && AnyHighFlyer();
    if ((drills || runs || shoots || punches || kicks || lifts) && !waits) {
        choice_ = Choice::PARTNER_ATTACK;
        return odd ? a : 0;
    }
    choice_ = Choice::NONE;
    return odd ? PAD_LEFT | c : PAD_LEFT;
}

// HP runs low at a third, or where the enemies' worst phase of this battle,
// as the status bar showed it, would take the rest.
bool BattlePilot::HpLow() const {
    const PlayerState& p = gPlayerState;
    return p.hp * 3 <= p.maxHp || p.hp <= worstPhaseLoss_;
}

int BattlePilot::LivingEnemies() {
    int n = 0;
    for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i) n += gEnemies[i].alive > 0 ? 1 : 0;
    return n;
}

int BattlePilot::BagRow(int itemId) const {
    const std::vector<ItemRecord>& bag = gPlayerState.bag;
    for (size_t i = 0; i < bag.size(); ++i)
        if (bag[i].id == itemId) return static_cast<int>(i);
    return -1;
}

// The enemies' phase: a graze as a bullet is about to meet the player, and
// a guard as the enemy on its way meets him within a few frames (once per
// attack).
namespace {

// A spell's picture turning ever faster strikes as it meets a right angle:
// its next angle, from its step and the step's growth over the last three
// frames, and A (the graze) on the frame it meets one.
bool TurningPictureStrikesNext() {
    if (!JustShown(gShown.turnFlip) || gShown.turnsSeen < 3) return false;
    const auto& t = gShown.turns;
    const double step = t[0] - t[1], growth = step - (t[1] - t[2]);
    const double next = (t[0] + step + growth) / 100.0;
    // The game counts the angle in whole degrees; it strikes within two
    // of a right angle.
    constexpr long RIGHT_ANGLE = 90, REACH = 2;
    const long degrees = static_cast<long>(std::floor(next + 0.5));
    return ((degrees % RIGHT_ANGLE) + RIGHT_ANGLE + REACH) % RIGHT_ANGLE < 2 * REACH;
}

}  // namespace

uint32_t BattlePilot::EnemyPhaseInput() {
    const uint32_t a = static_cast<uint32_t>(gConfig.buttonA);
    if (JustShown(gShown.turnFlip)) return TurningPictureStrikesNext() && !(pad_ & a) ? a : 0u;
    if (!gEnemyVolley.x.empty()) {
        guardSlot_ = -1;
        return BulletAboutToHit() && !(pad_ & a) ? a : 0u;
    }
    constexpr int GUARD_LEAD_FRAMES = 3;
    const int slot = gActingEnemy;
    if (slot < 0 || slot >= gEnemyCount || slot >= ENEMY_SLOT_COUNT || gEnemies[slot].alive <= 0) return 0;
    const EnemySlot& e = gEnemies[slot];
    if (slot != guardSlot_) {
        guardSlot_ = slot;
        guardLastX_ = e.x;
        guarded_ = false;
        return 0;
    }
    const float vx = e.x - guardLastX_;
    guardLastX_ = e.x;
    if (guarded_ || vx >= 0) {
        if (vx > 0) guarded_ = false;   // on its way home: the next attack may come
        return 0;
    }
    int w = 0, h = 0;
    GetEnemyImageSize(slot, &w, &h);
    const double gap = e.x - w / 2.0 - gPlayerState.x;
    if (gap > -vx * GUARD_LEAD_FRAMES) return 0;
    guarded_ = true;
    return pad_ & a ? 0u : a;
}

// The sleeve's tip, followed by eye from where it leaves, steered onto the
// centre of the enemy it reaches for.
uint32_t BattlePilot::SleeveInput() {
    if (!tipSet_) {
        tipSet_ = true;
        tipX_ = gPartnerX + SLEEVE_ROOT + SLEEVE_START;
        tipY_ = gPartnerY + SLEEVE_ROOT;
    }
    const int slot = aimSlot_ >= 0 && aimSlot_ < ENEMY_SLOT_COUNT && gEnemies[aimSlot_].alive > 0 ? aimSlot_ : FirstInReach();
    if (slot < 0) return 0;
    const EnemySlot& e = gEnemies[slot];
    uint32_t pad = 0;
    if (e.x > tipX_ + SLEEVE_STEP / 2) pad |= PAD_RIGHT;
    else if (e.x < tipX_ - SLEEVE_STEP / 2) pad |= PAD_LEFT;
    if (e.y > tipY_ + SLEEVE_STEP / 2) pad |= PAD_DOWN;
    else if (e.y < tipY_ - SLEEVE_STEP / 2) pad |= PAD_UP;
    if (pad & PAD_RIGHT) tipX_ = std::min(tipX_ + SLEEVE_STEP, SLEEVE_RIGHT);
    if (pad & PAD_LEFT) tipX_ = std::max(tipX_ - SLEEVE_STEP, static_cast<double>(gPartnerX));
    if (pad & PAD_DOWN) tipY_ = std::min(tipY_ + SLEEVE_STEP, SLEEVE_LOWEST);
    if (pad & PAD_UP) tipY_ = std::max(tipY_ - SLEEVE_STEP, SLEEVE_HIGHEST);
    return pad;
}

int BattlePilot::ReckonedDefence(int slot) const {
    const EnemySlot& e = gEnemies[slot];
    return std::max(0, notes_->Defence(e.kind) + DefenceShift(e));
}

// Each bullet in play is followed from where it was on the frame before:
// the step it took then is the step it takes next.  A bullet first seen on
// this frame (just out, or the frame before read nothing) is judged where
// it stands.
bool BattlePilot::BulletAboutToHit() {
    const EnemyVolley& v = gEnemyVolley;
    const PlayerState& p = gPlayerState;
    const size_t n = std::min({v.x.size(), v.y.size(), static_cast<size_t>(std::max<int>(v.released, 0))});
    const bool followed = seenVolleyAt_ == frame_ - 1 && seenReleased_ <= v.released;
    bool hits = false;
    for (size_t i = 0; i < n && !hits; ++i) {
        if (v.x[i] < 0) continue;   // out of play
        const bool seen = followed && i < seenX_.size() && seenX_[i] >= 0;
        const double dx = seen ? v.x[i] - seenX_[i] : 0, dy = seen ? v.y[i] - seenY_[i] : 0;
        for (int k = 0; k <= (seen ? GRAZE_LEAD_FRAMES : 0); ++k) {
            const double x = v.x[i] + dx * k, y = v.y[i] + dy * k;
            if (std::abs(x - p.x) < GRAZE_NEAR_X && std::abs(y - p.y) < GRAZE_NEAR_Y) hits = true;
        }
    }
    seenX_.assign(v.x.begin(), v.x.begin() + static_cast<std::ptrdiff_t>(n));
    seenY_.assign(v.y.begin(), v.y.begin() + static_cast<std::ptrdiff_t>(n));
    seenReleased_ = v.released;
    seenVolleyAt_ = frame_;
    return hits;
}

// The first damage number after the hammer's meter, or the sound of a blow
// that did nothing, is the hammer's.
void BattlePilot::WatchHammerBlow() {
    constexpr int BLOW_SHOWN_WITHIN = 120;
    if (choice_ != Choice::HAMMER || blowKind_ < 0 || frame_ - meterTakenAt_ > BLOW_SHOWN_WITHIN) return;
    int damage = -1;
    if (gShown.damageFlip > meterTakenAt_ - 2 && JustShown(gShown.damageFlip)) damage = gShown.damage;
    else if (frame_ >= meterTakenAt_ && IsSoundPlaying(gSoundBank.noDamageSound)) damage = 0;
    if (damage < 0) return;
    notes_->HammerShown(blowKind_, blowStrength_ - blowLabel_, damage);
    blowKind_ = -1;
}

uint32_t BattlePilot::ActionInput(bool odd) {
    const uint32_t a = static_cast<uint32_t>(gConfig.buttonA), b = static_cast<uint32_t>(gConfig.buttonB),
                   c = static_cast<uint32_t>(gConfig.buttonC);
    const PlayerState& p = gPlayerState;
    uint32_t cardPad = 0;
    if (choice_ == Choice::CARD && CardActionInput(odd, cardPad)) return cardPad;
    // Dakka's punch: A held until the meter, one step on from the one
    // shown, reaches the top, then let go.
    if (JustShown(gShown.promptFlip) && gShown.prompt == PUNCH_PROMPT && !JustShown(gShown.targetFlip)) {
        if (!JustShown(gShown.meterFlip)) return a;
        const int step = gShown.meter - gShown.meterBefore;
        return gShown.meter + step >= TOP_METER ? 0u : a;
    }
    // The meter: A so that the value it takes, one step on from the one
    // shown, is at the top.
    if (JustShown(gShown.meterFlip)) {
        meterTakenAt_ = frame_ + 1;
        gShown.damageFlip = -100;
        StopSoundHandle(gSoundBank.noDamageSound);
        const int step = gShown.meter - gShown.meterBefore;
        return gShown.meter + step >= TOP_METER ? a : 0;
    }
    // After the hammer's meter: B in the hit's window chains the B shot,
    // and C in the B shot's the C shot, while the spirit lasts.
    if (choice_ == Choice::HAMMER && frame_ - meterTakenAt_ < COMBO_FRAMES && p.comboUnlocked &&
        p.spiritPower >= 1.0 && gDefeatedCount < gEnemyCount && comboWorthIt_ && !JustShown(gShown.promptFlip))
        return frame_ % 4 == 1 ? b : frame_ % 4 == 3 ? c : 0u;
    // The drill: the pad turned clockwise, a quarter a frame.
    if (JustShown(gShown.promptFlip) && gShown.prompt == DRILL_PROMPT && !JustShown(gShown.targetFlip)) {
        constexpr uint32_t CLOCKWISE[] = {PAD_UP, PAD_RIGHT, PAD_DOWN, PAD_LEFT};
        return CLOCKWISE[frame_ % 4];
    }
    // A list: down to the row wanted, then A.
    if (JustShown(gShown.listFlip)) {
        const int row = choice_ == Choice::ITEM || choice_ == Choice::CHANGE ? itemRow_ : 0;
        if (gShown.listRow != row) return odd ? PAD_DOWN : 0;
        return odd ? a : 0;
    }
    // The free cursor onto the enemy a skill is aimed at, then A.
    if (JustShown(gShown.targetFlip) && (choice_ == Choice::EXAMINE || choice_ == Choice::SHOT_OR_JUMP) &&
        aimSlot_ >= 0 && gEnemies[aimSlot_].alive > 0 && gShown.targetSlot >= 0 &&
        gShown.targetSlot != aimSlot_)
        return odd ? PAD_RIGHT : 0u;
    if (JustShown(gShown.targetFlip)) return odd ? a : 0;
    if (JustShown(gShown.promptFlip) && gShown.prompt == SLEEVE_PROMPT) return SleeveInput();
    // A stomp: A in the frame the feet meet an enemy.
    if (JustShown(gShown.promptFlip) && gShown.prompt == STOMP_PROMPT) {
        if (p.vy <= 0) return 0;
        for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i) {
            const EnemySlot& e = gEnemies[i];
            if (e.alive <= 0) continue;
            int w = 0, h = 0;
            GetEnemyImageSize(i, &w, &h);
            if (std::abs(e.y - p.y) <= h / 2 + 10 && std::abs(e.x - p.x) <= w + 60) return a;
        }
        return 0;
    }
    // Pilka's shot: heard leaving, followed by eye; A two frames before it
    // meets the first enemy in its line.
    if (JustShown(gShown.promptFlip) && gShown.prompt == PILKA_SHOT_PROMPT && !JustShown(gShown.targetFlip)) {
        if (IsSoundPlaying(gSoundBank.shotSound)) {
            StopSoundHandle(gSoundBank.shotSound);
            if (shotLeftAt_ < 0) shotLeftAt_ = frame_;
        }
        if (shotLeftAt_ < 0) return 0;
        return frame_ - shotLeftAt_ >= PilkaShotFrames() - PILKA_PRESS_LEAD && !(pad_ & a) ? a : 0u;
    }
    shotLeftAt_ = -1;
    // Grenn's kick: she flies 10 px a frame for its 11 frames; A on its
    // seventh lands within the press's last frames.
    if (JustShown(gShown.promptFlip) && gShown.prompt == KICK_PROMPT && !JustShown(gShown.targetFlip)) {
        kickFrames_ = gPartnerX - kickLastX_ == GRENN_KICK_STEP ? kickFrames_ + 1 : 0;
        kickLastX_ = gPartnerX;
        return kickFrames_ == GRENN_KICK_PRESS_AT ? a : 0u;
    }
    // Lorrim runs along the floor into the first enemy standing on it, and
    // jumps where a jump from here meets one in the air.
    if (JustShown(gShown.promptFlip) && gShown.prompt == KAMIKAZE_PROMPT)
        return LorrimJumpMeetsEnemy() && !(pad_ & a) ? a : 0u;
    // The hammer's walk and swing ask nothing more of the meter prompt.
    if (JustShown(gShown.promptFlip) && gShown.prompt == METER_PROMPT) return 0;
    // Pages, mashes and the rest: A.
    return odd ? a : 0;
}

// ---- the cards -----------------------------------------------------------------
namespace {

// The cards by id, as the shop and their texts tell them (22 to 25 are
// unfinished and cannot be played).
constexpr uint8_t CARD_LASER = 1, CARD_MASH = 3, CARD_QUAKE = 5, CARD_PILLAR = 6, CARD_SPIRIT = 7, CARD_HEAL = 8,
                  CARD_REDRAW = 9, CARD_GUARD_UP = 10, CARD_SPIRIT_REGEN = 11, CARD_ARMOUR_BREAK = 12,
                  CARD_GAUGE_BOOST = 13, CARD_WIDE_GRAZE = 14, CARD_RECKLESS = 15, CARD_IRON_WALL = 16,
                  CARD_COLUMNS = 17, CARD_COUNTER_SPELL = 18, CARD_MASH_SPELL = 19, CARD_HALF_DAMAGE = 20,
                  CARD_FINALE = 21;
constexpr int HAND_SLOTS = 5;

}  // namespace

int CardGaugeCost(uint8_t card) {
    switch (card) {
        case CARD_COLUMNS: return 2;
        case CARD_COUNTER_SPELL:
        case CARD_MASH_SPELL: return 3;
        case CARD_HALF_DAMAGE: return 4;
        case CARD_FINALE: return 5;
        default: return 1;
    }
}

namespace {

// The spirit the command asks for before it takes the card: a point for
// the first six, a spell as much as its gauge cost.
double CardSpiritNeeded(uint8_t card) {
    return card < CARD_SPIRIT ? 1.0 : card >= CARD_COLUMNS ? CardGaugeCost(card) : 0.0;
}
// The cards that walk up to the first enemy in reach: refused in the dark,
// blind, or with none in reach.
bool WalksUp(uint8_t card) { return card == CARD_MASH || card == CARD_ARMOUR_BREAK || card == CARD_MASH_SPELL; }

constexpr const char* QUAKE_METER_PROMPT = "メーターが中心に来るタイミングでAを押せ！";
constexpr const char* COLUMNS_PROMPT = "敵に対応したボタンを連打しろ！";
// The quake is nice where its meter is taken between 52 and 60; aimed a
// step inside.  The great hammer's stage passes with its meter taken at
// the last stage's mark, 3 short of the top of 240, or above.
constexpr int QUAKE_NICE_LOW = 54, QUAKE_NICE_HIGH = 58;
constexpr int FINALE_STAGE_PASSED = 237;
// The mashed cards take A every other frame of their 150.
constexpr int MASH_PRESSES = 75;
// The spell badge: the mash spell strikes at three times the sword.
constexpr uint8_t SPELL_BADGE = 34;
constexpr int SPELL_BADGE_MASH = 3, MASH_SPELL = 2;
// A full column: 1 + 59 / 7.5; the columns of slots 0..3 are mashed (the
// buttons A to D), those past them rise unmashed and do 1.
constexpr int FULL_COLUMN = 8, MASHED_COLUMNS = 4;
constexpr int FINALE_PER_STAGE = 8, FINALE_STAGES = 3;
// The counter spell answers two attacks.
constexpr double COUNTER_SPELL_HIT = 8, COUNTER_SPELL_BADGE_BONUS = 4;
constexpr int COUNTER_SPELL_HITS = 2;
constexpr int SPIRIT_REGEN_PLAYS = 4;
// The laser's seven beams, taken as the range opens, lie 5 px apart over
// the 30 px round the player's height; a beam strikes within 5 px of a
// picture.
constexpr int LASER_BEAMS = 7;
constexpr double LASER_HALF = 15, LASER_REACH = 5;

int CardsInHand() { return std::clamp(static_cast<int>(gPlayerState.cardGauge), 0, HAND_SLOTS); }

// The hand slot (1..5) holding `card`, 0 with none.
int HandSlot(uint8_t card) {
    for (int slot = 1; slot <= CardsInHand(); ++slot)
        if (gPlayerState.hand[slot] == card) return slot;
    return 0;
}

int StandingEnemies() {
    int n = 0;
    for (int i = 0; i < EnemySlotsInUse(); ++i) n += gEnemies[i].alive > 0 ? 1 : 0;
    return n;
}

bool GroundEnemyStands() {
    for (int i = 0; i < EnemySlotsInUse(); ++i)
        if (gEnemies[i].alive > 0 && gEnemies[i].altitude == ALTITUDE_GROUND) return true;
    return false;
}

int LaserBeamsOn(int slot) {
    const EnemySlot& e = gEnemies[slot];
    int w = 0, h = 0;
    GetEnemyImageSize(slot, &w, &h);
    int beams = 0;
    for (int m = 0; m < LASER_BEAMS; ++m) {
        const double y = gPlayerState.y - LASER_HALF + 2 * LASER_HALF * m / (LASER_BEAMS - 1);
        if (e.y - h / 2.0 <= y + LASER_REACH && e.y + h / 2.0 >= y - LASER_REACH) ++beams;
    }
    return beams;
}

}  // namespace

// The card rule of the player's turn, after the heals from the bag (the
// first that applies, with a card of the hand that the command takes):
//  1. HP low and no item to heal it: the heal card; in a boss battle the
//     half-damage spell; the stone pillar while the partner fights on;
//  2. the spirit under half: the spirit card (it keeps the turn);
//  3. the attack card that does most, where it does more than the hammer
//     would (through the defence reckoned, no more than the HP shown) and
//     the enemies are not left to the hammer (more than one standing, a
//     boss, or one that will stand the hammer), in a boss battle not one
//     that walks up to an enemy called in, nor, against the last of the
//     enemies it opened with and her HP shown, one short of that HP
//     unless her armour is broken, nor, against a boss's party of one kind
//     seen calling another in as one stood alone, with two or more
//     standing, before the turn it strikes down one of the last two and
//     the partner's blow the other; else the armour break on
//     the enemy in reach whose defence takes more from two blows to come
//     than the blow of this turn;
//  4. in a boss battle, unless a spell in hand waits for the gauge: the
//     iron wall, the guard, the wide graze, the reckless status (HP over
//     half), the spirit regained, the half-damage spell (HP at half), the
//     gauge boost and the redraw (once a turn each).
// Cards 2 and 4 stay in the hand: they give the turn's blow for a single
// counter.
bool BattlePilot::ChooseCard(bool itemHeals) {
    // Held to the end of the menu: a choice made again as the hand turns
    // could swing between two cards reckoned alike.
    if (choice_ == Choice::CARD) return true;
    const uint8_t card = PickCard(itemHeals);
    if (card == 0) return false;
    choice_ = Choice::CARD;
    cardWanted_ = card;
    if (card == CARD_GAUGE_BOOST) boostTurn_ = gTurnCount;
    if (card == CARD_REDRAW) redrawTurn_ = gTurnCount;
    if (PilotTraceOn()) {
        std::string hand;
        for (int slot = 1; slot <= CardsInHand(); ++slot) {
            hand += ' ';
            hand += std::to_string(gPlayerState.hand[slot]);
        }
        std::fprintf(stderr, "[pilot]     card %d of the hand%s (gauge %.2f)\n", card, hand.c_str(),
                     gPlayerState.cardGauge);
    }
    return true;
}

uint8_t BattlePilot::PickCard(bool itemHeals) {
    const PlayerState& p = gPlayerState;
    const int n = CardsInHand();
    if (n < 1) return 0;
    const auto held = [&](uint8_t card) { return HandSlot(card) > 0 && CardPlayable(card); };
    const bool partnerFights = p.partnerCount > 0 && gPartnerKoTurns == 0;
    if (HpLow() && !itemHeals) {
        if (held(CARD_HEAL)) return CARD_HEAL;
        if (bossFight_ && held(CARD_HALF_DAMAGE) && !PlayerHasStatus(STATUS_HALF_DAMAGE)) return CARD_HALF_DAMAGE;
        if (partnerFights && held(CARD_PILLAR)) return CARD_PILLAR;
    }
    if (p.spiritPower * 2 < p.maxSpiritPower && held(CARD_SPIRIT)) return CARD_SPIRIT;

    // In a boss battle a strike for one enemy is not spent on one that was
    // called in while one the battle opened with stands: those come and go,
    // and the battle ends with the others.
    const int front = FirstInReach();
    const bool frontCalledIn = front >= 0 && !(openingEnemies_ >> front & 1u) && OpeningEnemyStands();
    // A boss heals back what a strike short of her HP took, and a card
    // played is gone until the next battle: against the last of those the
    // battle opened with, her HP shown, the strike waits in the hand for
    // the turn it ends the battle.  Not while her armour is broken: the
    // break lasts three turns, and a strike then takes all it can.
    const bool keptForTheEnd = LastOpeningEnemyShown(front) && !ArmourBroken(gEnemies[front]);
    // A boss's party of one kind seen calling another in as one stood
    // alone, two or more of them standing: a strike that leaves one
    // standing is undone by the next call.  The strike waits for the turn
    // the last two fall, the first to it and the other to the partner's
    // blow after it.
    const bool keptForTheLastTwo =
        bossFight_ && front >= 0 && StandingEnemies() > 1 && notes_->CallsWhenAlone(OneStandingKind());
    uint8_t best = 0;
    int most = 0;
    for (int slot = 1; slot <= n; ++slot) {
        const uint8_t card = p.hand[slot];
        const bool wasted = bossFight_ && WalksUp(card) && frontCalledIn;
        int damage = CardPlayable(card) && !wasted ? ReckonedCardDamage(card) : 0;
        if (keptForTheEnd && damage < gEnemies[front].hp) damage = 0;
        if (keptForTheLastTwo && !(damage >= gEnemies[front].hp && PartnerEndsTheOther(front))) damage = 0;
        if (damage > most) {
            best = card;
            most = damage;
        }
    }
    if (best != 0 && BeatsHammer(most)) return best;
    const int t = FirstInReach();
    if (t >= 0 && held(CARD_ARMOUR_BREAK)) {
        const EnemySlot& e = gEnemies[t];
        const int strength = HammerDamage(0, TOP_METER, p.attackBonus + p.hammerPower, 0, p.hammerChargeArmed != 0);
        const int defence = std::min(ReckonedDefence(t), strength);
        const int hammer = strength - defence;
        const bool standsLong = ShowsEnemyHp(e) ? e.hp > hammer + strength : bossFight_;
        if (defence > 0 && 2 * defence > hammer && standsLong) return CARD_ARMOUR_BREAK;
    }

    if (!bossFight_) return 0;
    for (int slot = 1; slot <= n; ++slot)
        if (p.hand[slot] >= CARD_COLUMNS && CardGaugeCost(p.hand[slot]) > n) return 0;
    if (held(CARD_IRON_WALL) && !PlayerHasStatus(STATUS_IRON_WALL)) return CARD_IRON_WALL;
    if (held(CARD_GUARD_UP) && !PlayerHasStatus(STATUS_GUARD_UP)) return CARD_GUARD_UP;
    if (held(CARD_WIDE_GRAZE) && !PlayerHasStatus(STATUS_WIDE_GRAZE)) return CARD_WIDE_GRAZE;
    if (held(CARD_RECKLESS) && !PlayerHasStatus(STATUS_RECKLESS) && p.hp * 2 > p.maxHp) return CARD_RECKLESS;
    if (held(CARD_SPIRIT_REGEN) && gSpiritCardUses < SPIRIT_REGEN_PLAYS) return CARD_SPIRIT_REGEN;
    if (held(CARD_HALF_DAMAGE) && !PlayerHasStatus(STATUS_HALF_DAMAGE) && p.hp * 2 <= p.maxHp) return CARD_HALF_DAMAGE;
    // The boost draws only while the row shows the pile beyond the hand.
    if (held(CARD_GAUGE_BOOST) && n < HAND_SLOTS && !p.drawPile.empty()) return CARD_GAUGE_BOOST;
    if (held(CARD_REDRAW) && redrawTurn_ != gTurnCount && !p.drawPile.empty()) return CARD_REDRAW;
    return 0;
}

// The last two of a boss's party of one kind that has been seen calling
// another in as one stood alone: the blow that strikes the first of them
// down leaves the other alone to call one more in, fresh, and the first
// takes every blow.  The partner leaves both standing, and the first
// wounded, so that a turn comes in which both can fall.
bool BattlePilot::HoldsForTheLastTwo() const {
    return bossFight_ && FirstInReach() >= 0 && StandingEnemies() == 2 && notes_->CallsWhenAlone(OneStandingKind());
}

// Whether, `struck` fallen, exactly one enemy stands, in reach, and the
// partner's blow takes the whole HP it shows.
bool BattlePilot::PartnerEndsTheOther(int struck) const {
    if (StandingEnemies() != 2 || gPartnerKoTurns != 0 || gPlayerState.partnerCount <= 0) return false;
    for (int i = 0; i < EnemySlotsInUse(); ++i) {
        const EnemySlot& e = gEnemies[i];
        if (i == struck || e.alive <= 0) continue;
        return InReach(e) && ShowsEnemyHp(e) && PartnerBlow(gPlayerState.currentPartner, ReckonedDefence(i)) >= e.hp;
    }
    return false;
}

// In a boss battle, a strike of the hand that takes the whole HP shown of
// the first enemy in reach, the last standing of those the battle opened
// with: the battle ends with it, those called in since going with their
// caller.
bool BattlePilot::CardEndsBattle() const {
    const int t = FirstInReach();
    if (!LastOpeningEnemyShown(t)) return false;
    for (int slot = 1; slot <= CardsInHand(); ++slot) {
        const uint8_t card = gPlayerState.hand[slot];
        if (WalksUp(card) && CardPlayable(card) && ReckonedCardDamage(card) >= gEnemies[t].hp) return true;
    }
    return false;
}

// Whether `slot` holds the boss whose hits call back the dolls she feeds
// on, with her defence raised above what it was.  Each doll she swallows
// buys her an action, a heal among them, and a blow through the raised
// defence takes less than that gives her: she is not struck until the buff
// runs out.  A doll in front of her is still struck down, so that she has
// none to swallow.
bool BattlePilot::WaitsOutTheBuff(int slot) const {
    if (!bossFight_ || slot < 0) return false;
    const EnemySlot& e = gEnemies[slot];
    return e.kind == SUMMONER_KIND && ReckonedDefence(slot) > notes_->Defence(e.kind);
}

// In a boss battle, whether `slot` is the last standing of the enemies the
// battle opened with, her HP shown.
bool BattlePilot::LastOpeningEnemyShown(int slot) const {
    if (!bossFight_ || slot < 0 || !(openingEnemies_ >> slot & 1u) || !ShowsEnemyHp(gEnemies[slot])) return false;
    for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i)
        if (i != slot && gEnemies[i].alive > 0 && (openingEnemies_ >> i & 1u)) return false;
    return true;
}

bool BattlePilot::OpeningEnemyStands() const {
    for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i)
        if (gEnemies[i].alive > 0 && (openingEnemies_ >> i & 1u)) return true;
    return false;
}

// Whether the command takes the card as things stand: the gauge and the
// spirit it asks for, an enemy for it to reach, and the gauge boost not
// played this turn already.
bool BattlePilot::CardPlayable(uint8_t card) const {
    const PlayerState& p = gPlayerState;
    if (card < 1 || card > CARD_FINALE) return false;
    if (p.cardGauge < CardGaugeCost(card) || p.spiritPower < CardSpiritNeeded(card)) return false;
    const bool dark = gWorld.darkRoom && p.currentPartner != PARTNER_GRENN;
    if (WalksUp(card) && (gBlind || dark || FirstInReach() < 0)) return false;
    if (card == CARD_QUAKE && !GroundEnemyStands()) return false;
    if (card == CARD_GAUGE_BOOST && boostTurn_ == gTurnCount) return false;
    return StandingEnemies() > 0;
}

// The damage an attack card does, as a player reckons it: through the
// defence reckoned, and no more than the HP shown; 0 for the others.
int BattlePilot::ReckonedCardDamage(uint8_t card) const {
    const double* skill = gSkillCardValues;
    const bool spellBadge = FindEquippedBadge(SPELL_BADGE) != 0;
    int total = 0;
    const auto strike = [&](int slot, double damage) {
        const EnemySlot& e = gEnemies[slot];
        if (e.alive <= 0 || damage <= 0) return;
        const int d = static_cast<int>(damage);
        total += ShowsEnemyHp(e) ? std::min<int>(d, e.hp) : d;
    };
    const auto defence = [&](int slot) { return static_cast<double>(ReckonedDefence(slot)); };
    int t = FirstInReach();
    switch (card) {
        case CARD_LASER:
            for (int s = 0; s < EnemySlotsInUse(); ++s)
                strike(s, LaserBeamsOn(s) * std::max(0.0, skill[0] - defence(s)));
            break;
        case CARD_MASH:
            if (t >= 0) strike(t, MASH_PRESSES * std::max(0.0, skill[3] - defence(t)));
            break;
        case CARD_QUAKE:
            for (int s = 0; s < EnemySlotsInUse(); ++s)
                if (gEnemies[s].altitude == ALTITUDE_GROUND) strike(s, skill[1] - defence(s));
            break;
        case CARD_COLUMNS: {
            const double full = spellBadge ? std::trunc((skill[1] + 3) * 59 / 60 + 1) : FULL_COLUMN;
            for (int s = 0; s < EnemySlotsInUse(); ++s) strike(s, (s < MASHED_COLUMNS ? full : 1) - defence(s));
            break;
        }
        case CARD_COUNTER_SPELL: {
            // The counters strike the attackers: reckoned on the first enemy.
            for (int s = 0; t < 0 && s < EnemySlotsInUse(); ++s)
                if (gEnemies[s].alive > 0) t = s;
            const double hit = spellBadge ? skill[4] + COUNTER_SPELL_BADGE_BONUS : COUNTER_SPELL_HIT;
            if (t >= 0) strike(t, COUNTER_SPELL_HITS * std::max(0.0, hit - defence(t)));
            break;
        }
        case CARD_MASH_SPELL: {
            const double press = skill[3] * (spellBadge ? SPELL_BADGE_MASH : MASH_SPELL);
            if (t >= 0) strike(t, MASH_PRESSES * std::max(0.0, press - defence(t)));
            break;
        }
        case CARD_FINALE:
            for (int s = 0; s < EnemySlotsInUse(); ++s) strike(s, FINALE_PER_STAGE * (FINALE_STAGES + 1) - defence(s));
            break;
        default: break;
    }
    return total;
}

// An attack card's `damage` against the hammer's blow at the top of its
// meter on the first enemy in reach, where the fight is not the hammer's
// to end: more than one enemy standing, a boss, or the one there standing
// the blow (by the HP shown, else as its kind did before).
bool BattlePilot::BeatsHammer(int damage) const {
    const PlayerState& p = gPlayerState;
    const int t = FirstInReach();
    const int strength = HammerDamage(0, TOP_METER, p.attackBonus + p.hammerPower, 0, p.hammerChargeArmed != 0);
    int hammer = t >= 0 ? std::max(0, strength - ReckonedDefence(t)) : 0;
    if (t >= 0 && ShowsEnemyHp(gEnemies[t])) hammer = std::min<int>(hammer, gEnemies[t].hp);
    if (damage <= hammer) return false;
    if (bossFight_ || StandingEnemies() > 1 || t < 0) return true;
    const EnemySlot& e = gEnemies[t];
    return ShowsEnemyHp(e) ? e.hp > hammer : notes_->OutlastsHammer(e.kind);
}

// The hand turned (R) until the card is at its front, then D.
uint32_t BattlePilot::CardPad(bool odd) const {
    if (!odd || HandSlot(cardWanted_) == 0) return 0;
    const bool front = gPlayerState.hand[1] == cardWanted_;
    return static_cast<uint32_t>(front ? gConfig.buttonD : gConfig.buttonR);
}

// The cards' own commands that the generic rules would get wrong: the
// quake's meter stopped in its middle, the great hammer's at each stage's
// mark, and the button of every enemy's column mashed together.  The
// others are the generic ones: the target confirmed, the laser's range
// taken at once (its narrowest), the strikes mashed with A.
bool BattlePilot::CardActionInput(bool odd, uint32_t& pad) const {
    if (!JustShown(gShown.promptFlip) || JustShown(gShown.targetFlip)) return false;
    const uint32_t a = static_cast<uint32_t>(gConfig.buttonA);
    const int next = 2 * gShown.meter - gShown.meterBefore;   // one step on from the meter shown
    if (cardWanted_ == CARD_QUAKE && gShown.prompt == QUAKE_METER_PROMPT && JustShown(gShown.meterFlip)) {
        pad = next >= QUAKE_NICE_LOW && next <= QUAKE_NICE_HIGH ? a : 0u;
        return true;
    }
    if (cardWanted_ == CARD_FINALE && gShown.prompt == METER_PROMPT && JustShown(gShown.meterFlip)) {
        pad = next >= FINALE_STAGE_PASSED ? a : 0u;
        return true;
    }
    if (gShown.prompt == COLUMNS_PROMPT) {
        static constexpr int GameConfig::*BUTTONS[MASHED_COLUMNS] = {&GameConfig::buttonA, &GameConfig::buttonB,
                                                                    &GameConfig::buttonC, &GameConfig::buttonD};
        uint32_t mash = 0;
        for (int s = 0; s < MASHED_COLUMNS && s < EnemySlotsInUse(); ++s)
            if (gEnemies[s].alive > 0) mash |= static_cast<uint32_t>(gConfig.*BUTTONS[s]);
        pad = odd ? mash : 0u;
        return true;
    }
    return false;
}

// The left-hand commands that open a list: the item list, whose item is
// used through the player's item table (the partner's, on the partner's
// turn), the partner change with its hop off and on, and in the practice
// battle the manual browser in place of the item list.
#include "battle_actions/item_commands.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/battle_entry.h"
#include "battle/battle_hud.h"
#include "battle/battle_items.h"
#include "battle/battle_manual.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/player_turn.h"
#include "battle_actions/partner_commands.h"
#include "battle_actions/partner_toolkit.h"
#include "battle_actions/player_commands.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* LIST_WINDOW_PICTURE = ".\\Graphic\\BattleWindow.png";
constexpr int LIST_WINDOW_X = 20, LIST_WINDOW_Y = 60;

// The change list's descriptions, in partner order.
const std::string PARTNER_DESCRIPTIONS[PARTNER_COUNT][2] = {
    {"湖雷の使い。べるかのお目付け役らしい", "生き字引、単体防御無視攻撃を持つ"},
    {"自律・会話機能を持つ特製のロリム人形", "攻撃・防御どちらもこなし、汎用性が高い"},
    {"ハクセン館に住む月の兎。麺打ち修行中", "波長を操り、サポートをメインに行う"},
    {"薬の力で不老不死になった人。何度でも蘇るさ！", "低コスト全体攻撃や回復系のワザを得意とする"},
    {"谷の八将と呼ばれる鬼のうちの一人", "その怪力による単体高火力攻撃を得意とする"},
    {"ノルディア最強クラスの妖怪。みんなのヒーローさん", "範囲攻撃とサポートに特化した能力を持つ"},
};

// The hop: the partner leaves shrinking and the new one arrives growing,
// each in CHANGE_FRAMES frames, moving CHANGE_STEP_X a frame away from the
// player and back, on an arc thrown up at CHANGE_HOP_SPEED.
constexpr int CHANGE_FRAMES = 20;
constexpr float CHANGE_STEP_X = 4.0f;
constexpr float CHANGE_HOP_SPEED = -10;
constexpr double CHANGE_SCALE_STEP = 0.05;
constexpr int PARTNER_GROUND_Y = 360;
// The partners that float this much above the ground in battle.
constexpr int FLOATING_PARTNER_LIFT = 40;
constexpr const char* LEAVE_SOUND = ".\\SE\\nakama_change_IN.wav";
constexpr const char* ARRIVE_SOUND = ".\\SE\\nakama_change_OUT.wav";

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

bool Pressed(const FrameInput& in, int mask) { return (in.pressed & static_cast<uint32_t>(mask)) != 0; }

// The cursor one row on over `count` rows, wrapping at both ends.
int Step(int cursor, int delta, int count) { return ((cursor + delta) % count + count) % count; }

// The scene behind both lists.
void DrawListScene(bool overlay) {
    DrawBattleBackground();
    DrawPlayerSprite(0);
    DrawEnemies();
    DrawPartnerSprite(0);
    if (overlay) DrawBattleOverlay();
}

// What differs between the player's list commands and the partner's twins.
struct ListTurn {
    BattleItemEffect (*effectFor)(int itemId);
    bool overlay;          // the list frames redraw the overlay
    bool refuseWhileSubstitute;
    BattlePhase backedOut; // the phase after a cancel: that turn's menu again
    void (*handOver)();
};
const ListTurn PLAYER_LIST_TURN = {PlayerBattleItemEffect, true, true, BATTLE_PHASE_PLAYER, HandOverAfterPlayer};
// The partner's item list draws no overlay; its change list does.
const ListTurn PARTNER_ITEM_TURN = {PartnerBattleItemEffect, false, false, BATTLE_PHASE_PARTNER,
                                    HandOverPartnerTurn};
const ListTurn PARTNER_CHANGE_TURN = {PartnerBattleItemEffect, true, false, BATTLE_PHASE_PARTNER,
                                      HandOverPartnerTurn};

bool IsFloatingPartner(int partner) {
    return partner == PARTNER_OMRA || partner == PARTNER_LORRIM || partner == PARTNER_GRENN;
}

int PartnerIdlePicture(int partner) {
    if (partner < 0 || partner >= PARTNER_COUNT) return 0;
    return FirstPicture(gView.partnerPoses[partner * PARTNER_POSES_EACH + PARTNER_POSE_IDLE]);
}

// One half of the change: `partner`'s picture at the scale `scale(i)`.
void HopPartner(int partner, float dx, const std::function<double(int)>& scale) {
    const int picture = PartnerIdlePicture(partner);
    float vy = CHANGE_HOP_SPEED;
    RunTimedLoop(CHANGE_FRAMES, [&](int i) {
        gPartnerY += vy;
        vy += 1;
        gPartnerX += dx;
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawEnemies();
        if (picture > 0) {
            SetTextureFilter(FILTER_BILINEAR);
            DrawImageRotated(Trunc(gPartnerX), Trunc(gPartnerY), scale(i), 0.0, picture, 1, 0);
            SetTextureFilter(FILTER_NEAREST);
        }
        DrawBattleOverlay();
    });
}

}  // namespace

const std::string& PartnerDescriptionLine(int partner, int line) {
    static const std::string none;
    if (partner < 0 || partner >= PARTNER_COUNT || line < 0 || line > 1) return none;
    return PARTNER_DESCRIPTIONS[partner][line];
}

void PlayPartnerChange(int newPartner) {
    PlayerState& p = gPlayerState;
    const float dx = gPartnerX < p.x ? CHANGE_STEP_X : -CHANGE_STEP_X;
    gPartnerY = static_cast<float>(p.y);
    PlaySoundFile(LEAVE_SOUND);
    HopPartner(p.currentPartner, dx, [](int i) { return 1 - CHANGE_SCALE_STEP * i; });

    p.currentPartner = newPartner;
    gView.LoadPartnerSprites();
    PlaySoundFile(ARRIVE_SOUND);
    HopPartner(p.currentPartner, -dx, [](int j) { return CHANGE_SCALE_STEP * j; });

    int w = 0, h = 0;
    GetImageSize(PartnerIdlePicture(p.currentPartner), &w, &h);
    int y = PARTNER_GROUND_Y - h / 2;
    if (IsFloatingPartner(p.currentPartner)) y -= FLOATING_PARTNER_LIFT;
    gPartnerY = static_cast<float>(y);
    gPartnerHomeY = static_cast<int16_t>(gPartnerY);
}

namespace {

void RunItemList(const ListTurn& turn) {
    std::vector<ItemRecord>& bag = gPlayerState.bag;
    // The turn offers the list only with something in the bag; nothing to
    // choose from is refused here too.
    if (bag.empty()) {
        Play(gSoundBank.refusalSound);
        gBattlePhase = turn.backedOut;
        return;
    }
    const int window = LoadImageFile(LIST_WINDOW_PICTURE);
    int cursor = 0;
    int chosen = -1;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        const int count = static_cast<int>(bag.size());
        DrawListScene(turn.overlay);
        DrawImage(LIST_WINDOW_X, LIST_WINDOW_Y, window, 0);
        DrawItemList();
        DrawListCursor(static_cast<int8_t>(cursor));
        DrawDescriptionBox(bag[static_cast<size_t>(cursor)].lines[0], bag[static_cast<size_t>(cursor)].lines[1]);
        if (in.pressed & PAD_DOWN) {
            Play(gSoundBank.cursorSound);
            cursor = Step(cursor, 1, count);
        }
        if (in.pressed & PAD_UP) {
            Play(gSoundBank.cursorSound);
            cursor = Step(cursor, -1, count);
        }
        if (Pressed(in, gConfig.buttonA)) {
            const int id = bag[static_cast<size_t>(cursor)].id;
            if (id == ITEM_FIELD_ONLY) {
                Play(gSoundBank.cancelSound);
            } else if (turn.effectFor(id) == nullptr) {
                // An id the table has no effect for is never called.
                Play(gSoundBank.refusalSound);
            } else {
                Play(gSoundBank.confirmSound);
                chosen = cursor;
                return LoopStep::Exit;
            }
        }
        if (Pressed(in, gConfig.buttonB)) {
            Play(gSoundBank.cancelSound);
            return LoopStep::Exit;
        }
        return LoopStep::Next;
    });

    if (chosen < 0 || turn.effectFor(bag[static_cast<size_t>(chosen)].id)(chosen) == BATTLE_ITEM_CANCELLED) {
        ReleaseHandle(window);
        gBattlePhase = turn.backedOut;
        return;
    }
    bag.erase(bag.begin() + chosen);
    ReleaseHandle(window);
    // An item that beat the last enemy ends the battle: nobody's turn
    // follows.
    if (gDefeatedCount >= gEnemyCount) return;
    turn.handOver();
}

void RunChangeList(const ListTurn& turn) {
    const PlayerState& p = gPlayerState;
    // Partner 1 stands in for the player and cannot be sent away by him.
    if (turn.refuseWhileSubstitute && gSubstitute) {
        Play(gSoundBank.refusalSound);
        return;
    }
    const int count = std::clamp(p.partnerCount, 0, PARTNER_COUNT);
    if (count == 0) {
        Play(gSoundBank.refusalSound);
        gBattlePhase = turn.backedOut;
        return;
    }
    const int window = LoadImageFile(LIST_WINDOW_PICTURE);
    int cursor = 0;
    bool chosen = false;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        DrawListScene(turn.overlay);
        DrawImage(LIST_WINDOW_X, LIST_WINDOW_Y, window, 1);
        DrawPartnerList(cursor);
        DrawDescriptionBox(PartnerDescriptionLine(cursor, 0), PartnerDescriptionLine(cursor, 1));
        if (in.pressed & PAD_DOWN) {
            Play(gSoundBank.cursorSound);
            cursor = Step(cursor, 1, count);
        }
        if (in.pressed & PAD_UP) {
            Play(gSoundBank.cursorSound);
            cursor = Step(cursor, -1, count);
        }
        if (Pressed(in, gConfig.buttonA)) {
            if (cursor == p.currentPartner) {
                Play(gSoundBank.refusalSound);
            } else {
                Play(gSoundBank.confirmSound);
                chosen = true;
                return LoopStep::Exit;
            }
        }
        if (Pressed(in, gConfig.buttonB)) {
            Play(gSoundBank.cancelSound);
            return LoopStep::Exit;
        }
        return LoopStep::Next;
    });
    ReleaseHandle(window);
    if (!chosen) {
        gBattlePhase = turn.backedOut;
        return;
    }

    PlayPartnerChange(cursor);
    // With badge 23 the change costs no turn: the same turn's menu opens
    // again (on the partner's turn, the new partner's).
    if (gBadgeFlags[BADGE_FLAG_FREE_CHANGE]) return;
    turn.handOver();
}

}  // namespace

void RunItemCommand() { RunItemList(PLAYER_LIST_TURN); }

void RunItemOnPartnerTurn() {
    gBattlePhase = BATTLE_PHASE_ACTING;
    RunItemList(PARTNER_ITEM_TURN);
}

void RunPartnerChangeCommand() { RunChangeList(PLAYER_LIST_TURN); }

void RunPartnerChangeOnPartnerTurn() { RunChangeList(PARTNER_CHANGE_TURN); }

void RunBattleManualBrowser() {
    int level = MANUAL_TOPIC_LIST;
    int topic = 0;
    int cursor = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        DrawBattleBackground();
        DrawPlayerSprite(gPlayerState.battlePose);
        DrawEnemies();
        DrawPartnerSprite(0);
        ShowBattleManual(level, topic, cursor);
        if (Pressed(in, gConfig.buttonA)) {
            Play(gSoundBank.confirmSound);
            if (level == MANUAL_TOPIC_LIST) {
                topic = cursor;
                cursor = 0;
                level = MANUAL_ENTRY_PAGE;
            }
        }
        if (Pressed(in, gConfig.buttonB)) {
            Play(gSoundBank.cancelSound);
            if (level == MANUAL_TOPIC_LIST) return LoopStep::Exit;
            cursor = topic;
            level = MANUAL_TOPIC_LIST;
        }
        // The rows of the list now shown; a topic without entries keeps the
        // cursor on its first row.
        const int count = std::max(1, level == MANUAL_TOPIC_LIST ? MANUAL_TOPIC_COUNT : BattleManualEntryCount(topic));
        if (in.pressed & PAD_DOWN) {
            Play(gSoundBank.cursorSound);
            cursor = Step(cursor, 1, count);
        }
        if (in.pressed & PAD_UP) {
            Play(gSoundBank.cursorSound);
            cursor = Step(cursor, -1, count);
        }
        return LoopStep::Next;
    });
}

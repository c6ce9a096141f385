// The partner change menu: while the partner-change key is held the party's
// list shows over the field with the highlighted partner's description;
// letting the key go or pressing A takes the highlighted partner, and a
// different one is swapped in beside the player.
#include <cstdint>
#include <string>

#include "battle/battle_sprites.h"
#include "exploration/exploration.h"
#include "exploration/party_change.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* LIST_WINDOW_PICTURE = ".\\Graphic\\BattleWindow.png";
constexpr int LIST_WINDOW_X = 20, LIST_WINDOW_Y = 60;
constexpr Color NAME_COLOUR = 0x000000;

// Who each partner is, and what she does in battle.  Each line fits the
// bottom box: at most 44 bytes of Shift-JIS.
const std::string PARTNER_DESCRIPTIONS[PARTNER_COUNT][2] = {
    {"湖雷の使い。べるかの世話役でもあるらしい", "歩く辞書。防御を無視する単体攻撃を持つ"},
    {"ひとりでに動いてしゃべる特別な人形", "攻めも守りもこなせる、とても器用な仲間"},
    {"ハクセン館に住む月の兎。麺打ちを修行中", "波長をあやつり、主に味方を支える"},
    {"薬で不死の身になり、何度でも生き返る人", "安上がりな全体攻撃と回復のワザが得意"},
    {"谷の八将と呼ばれる鬼たちの一人", "怪力を生かした強い単体攻撃が得意"},
    {"ノルディア屈指の妖怪で、みんなのヒーロー", "広い範囲への攻撃と支援に長けている"},
};

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

// The field behind the list, in the field frame's order of the party and
// the overlays.
void DrawMenuScene() {
    DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_NPCS, LAYER_FIELD_ENEMIES, LAYER_PARTNER,
                    LAYER_PLAYER, LAYER_WATER, LAYER_DARKNESS, LAYER_VILLAGE_FOREGROUND});
}

}  // namespace

const std::string& PartnerChangeDescription(int partner, int line) {
    static const std::string none;
    if (partner < 0 || partner >= PARTNER_COUNT || line < 0 || line > 1) return none;
    return PARTNER_DESCRIPTIONS[partner][line];
}

void FieldView::DrawPartnerNameList(int highlighted) {
    DrawPartyRows(highlighted, [this](int partner, int y) {
        DrawTextWithFont(90, y, PARTNER_BATTLE_NAMES[partner], NAME_COLOUR, listFont);
    });
}

void RunPartnerChangeMenu() {
    PlayerState& p = gPlayerState;
    const uint32_t buttonA = static_cast<uint32_t>(gConfig.buttonA);
    const uint32_t changeKey = static_cast<uint32_t>(gConfig.buttonL);
    int8_t highlighted = static_cast<int8_t>(p.currentPartner);
    const int window = LoadImageFile(LIST_WINDOW_PICTURE);

    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    // A closed window leaves with the partner highlighted then.
    RunFrameLoop(previous, [&](const FrameInput& in) {
        const int rows = PartyListRows();
        DrawMenuScene();
        DrawImage(LIST_WINDOW_X, LIST_WINDOW_Y, window, 1);
        gView.DrawPartnerNameList(highlighted);
        gView.DrawBottomTextBox(PartnerChangeDescription(highlighted, 0), PartnerChangeDescription(highlighted, 1));

        highlighted = MovePartyCursorByPad(in.pressed, highlighted, rows);
        if (in.pressed & buttonA) {
            Play(gSoundBank.confirmSound);
            return LoopStep::Exit;
        }
        // The list stays only while the key is held; letting go takes the
        // highlighted partner without a sound.
        return (in.pad & changeKey) ? LoopStep::Next : LoopStep::Exit;
    });

    if (highlighted != p.currentPartner) RunPartnerSwap(highlighted, PartnerSwap::CHANGE_MENU);
    ReleaseHandle(window);
}

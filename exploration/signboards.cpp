// Reading a signboard: its notice page by page, each page turned by a new
// press of A, quietly.  What a sign says depends on where it stands, not
// on which sign it is.
#include "exploration/signboards.h"

#include "exploration/exploration.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// The hut's sign stands in the village square: the hut is part of its stage.
const std::vector<Signboard>& Signs() {
    static const std::vector<Signboard> signs = {
        {PLACE_VILLAGE_SQUARE, {{"この土管の先、キケンにつき立ち入り禁止！", "入るなよ？絶対、絶対入るなよ？"}}},
        {{WORLD_UNDER_VILLAGE, AREA_DUNGEON_GATE},
         {
             {"", "　　　　　　　この先　100階ダンジョン"},
             {"『100階ダンジョン　ルール』"},
             {"①レベル１からのスタート", "②アイテム・バッジ・カードなどはすべて没収",
              "③引き継ぎはコンボと仲間のみ（ランクはノーマル）"},
             {"④敵はランダムでアイテム・バッジ・カードを落とす", "⑤敵を倒さずに先へ進んでもよい",
              "⑥バトルからは逃げられない"},
             {"⑦10階ごとに自分と仲間を強化できる", "⑧図鑑の記録も引き継がれる"},
             {"※クリアすると最後にセーブした状態にもどり", "ごほうびもありません（あくまでおまけです）",
              "　　　　　　　　　　　　　　　　　　以上　ｸﾞｯﾄﾞﾗｯｸ"},
         }},
        {PLACE_MANSION_WING, {{"この先　たち入り　きんし"}}},
        {{WORLD_BAMBOO, 13}, {{"この先　たち入り　かたくきんし！"}}},
        {{WORLD_BAMBOO, 14}, {{"この先　ひみつのラボ"}}},
        {{WORLD_UNDERGROUND, 6}, {{"スイッチのヒント：", "ここより前のマップに4色の何かがあったはず"}}},
    };
    return signs;
}

// A place without a sign of its own shows the window with nothing in it.
const std::vector<PageLines> EMPTY_SIGN = {PageLines{}};

void DrawSignScene() {
    const GameWorld& w = gWorld;
    FieldView& v = gView;
    v.DrawFieldBackground();
    SetTextureFilter(FILTER_BILINEAR);
    v.DrawStageObjects();
    v.DrawPartner(PARTNER_POSE_IDLE, w.facing, w.dashing, w.partnerAirborne, w.walkCounter, w.turnTimer);
    v.DrawPlayer(w.facing, w.dashing, w.airborne, w.walkCounter, w.turnTimer);
    SetTextureFilter(FILTER_NEAREST);
}

void RestartNotice() { gView.DrawMessageBox(" ", "", "", 1, 0); }

}  // namespace

std::span<const Signboard> SignboardTable() { return Signs(); }

const Signboard* FindSignboard(Place place) {
    for (const Signboard& sign : Signs())
        if (sign.place == place) return &sign;
    return nullptr;
}

// The pages turn on the shared edge detector of IsButtonNewlyPressed, not
// on the frame loop's own input: its first call here only takes the pad as
// it stands, so the press that opened the sign does not turn a page.
void ReadSignboard(int) {
    const Signboard* sign = FindSignboard(gWorld.Here());
    const std::vector<PageLines>& pages = sign ? sign->pages : EMPTY_SIGN;
    const uint32_t buttonA = static_cast<uint32_t>(gConfig.buttonA);
    IsButtonNewlyPressed(buttonA);
    RestartNotice();
    size_t page = 0;
    uint32_t previous = gWorld.pad;
    RunFrameLoop(previous, [&](const FrameInput&) {
        DrawSignScene();
        const PageLines& lines = pages[page];
        gView.DrawMessageBox(lines.line1, lines.line2, lines.line3, 0, 0);
        if (!IsButtonNewlyPressed(buttonA)) return LoopStep::Next;
        RestartNotice();
        return ++page < pages.size() ? LoopStep::NextWithoutFlip : LoopStep::Exit;
    });
}

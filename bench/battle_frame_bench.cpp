// One battle frame of the player's turn, then the flip that presents it,
// against the floor under it: the same pictures, shapes and texts at the
// same places issued straight to the platform, with the same flip.  The
// ratio of the two is what the battle's own drawing code costs on top of
// the drawing it cannot avoid.
//
// The frame is the ordinary one of the command menu: the background with
// its display, the player, the partner and the enemies, the overlay (the
// red field is up, so it redraws the display over the sprites) and the
// player's command menu, over stage 0-1 of the generated game under SDL's
// dummy drivers.  Four enemies with statuses and shown HP, a full card row
// with the draw pile shown, and status lines on the player and the
// partner: every label and number the display can draw in the player's
// turn.  The floor list is made from that state the way the display draws
// it (the platform cannot record the calls a frame makes).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "battle/battle_hud.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/command_menu.h"
#include "bench/busy_stage.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr int BATTLE_WORLD = 0, BATTLE_AREA = 1;
constexpr int ENEMIES = 4;

// The enemy kinds of the world that have pictures.
std::vector<int> KindsWithPictures() {
    std::vector<int> kinds;
    for (int kind : EnemyKindsForWorld(gWorld.world))
        if (kind < ENEMY_KIND_COUNT && FirstPicture(gView.enemyFrames[kind * ENEMY_LISTS_EACH]) > 0)
            kinds.push_back(kind);
    return kinds;
}

void FillBattle() {
    PlayerState& p = gPlayerState;
    p.x = PLAYER_BATTLE_HOME_X;
    p.y = PLAYER_BATTLE_HOME_Y;
    p.hp = 8;
    p.maxHp = 30;   // in a pinch
    p.maxSpiritPower = 6;
    p.spiritPower = 3.5;
    p.cardGauge = 2.5;
    for (int i = 1; i <= 5; ++i) p.hand[i] = 0;
    p.hand[1] = 5;
    p.hand[2] = 17;
    p.drawPile = {3, 7, 9, 12};
    p.statuses = {{STATUS_POISON, 2}, {STATUS_ATTACK_UP, 3}, {STATUS_WIDE_GRAZE, 1}};
    p.attackBonus = 1;
    p.defenceBonus = -1;
    p.counterStance = 4;

    const std::vector<int> kinds = KindsWithPictures();
    gEnemyCount = ENEMIES;
    for (int i = 0; i < ENEMIES; ++i) {
        EnemySlot& e = gEnemies[i];
        e = EnemySlot();
        e.kind = static_cast<int16_t>(kinds.empty() ? 0 : kinds[static_cast<size_t>(i) % kinds.size()]);
        e.x = e.homeX = static_cast<float>(ENEMY_RIGHTMOST_X - 90 * i);
        e.y = e.homeY = 320;
        e.hp = e.maxHp = 12;
        e.alive = 1;
        e.attackBonus = static_cast<int16_t>(i % 2);
        e.defence = static_cast<int16_t>(i % 3);
        e.statuses = {{STATUS_BURN, 2}, {STATUS_ARMOUR_BREAK, 1}, {STATUS_DEFENCE_UP, 3}};
    }
    gBattlePhase = BATTLE_PHASE_PLAYER;
    gPartnerActsFirst = 0;
    gPartnerX = 60;
    gPartnerY = 300;
    gPartnerKoTurns = 2;
    gBadgeFlags[BADGE_FLAG_ENEMY_HP] = 1;
    gBadgeFlags[BADGE_FLAG_SHOW_DRAW_PILE] = 1;
    gSpiritCardUses = 2;
    gRedField = 1;
}

// The platform started headless, the stage and the battle pictures loaded.
bool StartBattle() {
    if (!StartHeadlessPlatform()) return false;
    gConfig = DefaultConfig();
    gWorld.StartGame();
    gWorld.world = BATTLE_WORLD;
    gWorld.area = BATTLE_AREA;
    LoadStageData(false);
    gView.LoadGraphicsBank();
    gBattleView.LoadBattleGraphics();
    FillBattle();
    return true;
}

// ---- the floor ---------------------------------------------------------------
struct DrawOp {
    enum Kind { IMAGE, ROTATED, STRETCHED, RECT, OUTLINE, ELLIPSE, TEXT } kind = IMAGE;
    int picture = 0;
    int x = 0, y = 0, x2 = 0, y2 = 0;
    double scale = 1;
    int alpha = 255;
    Color colour = 0xFFFFFF;
    std::string text;
    int font = 0;
};

DrawOp Op(DrawOp::Kind kind, int picture, int x, int y, int x2 = 0, int y2 = 0) {
    DrawOp op;
    op.kind = kind;
    op.picture = picture;
    op.x = x;
    op.y = y;
    op.x2 = x2;
    op.y2 = y2;
    return op;
}

void Issue(const std::vector<DrawOp>& list) {
    for (const DrawOp& op : list) {
        if (op.alpha != 255) SetBlendMode(BLEND_ALPHA, op.alpha);
        switch (op.kind) {
            case DrawOp::IMAGE: DrawImage(op.x, op.y, op.picture, 1); break;
            case DrawOp::ROTATED: DrawImageRotated(op.x, op.y, op.scale, 0.0, op.picture, 1, 0); break;
            case DrawOp::STRETCHED: DrawImageStretched(op.x, op.y, op.x2, op.y2, op.picture, 1); break;
            case DrawOp::RECT: DrawRectShape(op.x, op.y, op.x2, op.y2, op.colour, 1); break;
            case DrawOp::OUTLINE: DrawRectShape(op.x, op.y, op.x2, op.y2, op.colour, 0); break;
            case DrawOp::ELLIPSE: DrawEllipseShape(op.x, op.y, op.x2, op.y2, op.colour, 1); break;
            case DrawOp::TEXT: DrawTextWithFont(op.x, op.y, op.text.c_str(), op.colour, op.font); break;
        }
        if (op.alpha != 255) SetBlendMode(BLEND_OPAQUE, 255);
    }
}

std::string Format(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The frame's pictures, shapes and texts as the display draws them.
std::vector<DrawOp> BuildDrawList() {
    const PlayerState& p = gPlayerState;
    const FieldView& v = gView;
    std::vector<DrawOp> list;
    auto image = [&](int picture, int x, int y) { list.push_back(Op(DrawOp::IMAGE, picture, x, y)); };
    auto rotated = [&](int picture, double x, double y, double scale = 1) {
        DrawOp op = Op(DrawOp::ROTATED, picture, static_cast<int>(x), static_cast<int>(y));
        op.scale = scale;
        list.push_back(op);
    };
    auto text = [&](int x, int y, const std::string& s, int font, Color colour = 0xFFFFFF) {
        DrawOp op = Op(DrawOp::TEXT, 0, x, y);
        op.text = s;
        op.font = font;
        op.colour = colour;
        list.push_back(op);
    };
    auto rect = [&](DrawOp::Kind kind, int x1, int y1, int x2, int y2, Color colour, int alpha = 255) {
        DrawOp op = Op(kind, 0, x1, y1, x2, y2);
        op.colour = colour;
        op.alpha = alpha;
        list.push_back(op);
    };
    auto statusBar = [&] {
        rect(DrawOp::RECT, 0, 0, 640, 48, MakeColor(255, 150, 50));
        text(30, 16, Format("HP %d/", p.hp) + std::to_string(p.maxHp), v.hudFonts[3]);
        text(120, 16, "ピンチ！", v.hudFonts[2], MakeColor(255, 255, 0));
        for (int i = 0; i < p.maxSpiritPower; ++i) image(v.spiritIcons[4], 190 + i * 30, 10);
        for (int i = 0; i < 5; ++i) {
            DrawOp card = Op(DrawOp::STRETCHED, v.cardPictures[p.hand[1]], 20 + 60 * i, 390, 80 + 60 * i, 470);
            list.push_back(card);
            if (i >= 2) {
                card.alpha = 80;
                list.push_back(card);
            }
        }
        text(420, 16, Format("NEXT：%d EXP", static_cast<int>(p.nextExp)), v.hudFonts[3]);
    };
    auto labels = [&] {
        for (int i = 0; i < gEnemyCount; ++i) {
            const EnemySlot& e = gEnemies[i];
            text(static_cast<int>(e.x) - 6, static_cast<int>(e.y) + 42, Format("%d", e.hp), v.hudFonts[0],
                 MakeColor(255, 0, 0));
            for (size_t k = 0; k < e.statuses.size(); ++k)
                text(static_cast<int>(e.x) - 30, static_cast<int>(e.y) - 62 - 18 * static_cast<int>(k),
                     Format("ほのお　%d", e.statuses[k].turns), v.hudFonts[1]);
            text(static_cast<int>(e.x) - 20, static_cast<int>(e.y) + 83, Format("ATK +%d", 1), v.hudFonts[1]);
            text(static_cast<int>(e.x) - 20, static_cast<int>(e.y) + 98, Format("DEF +%d", 1), v.hudFonts[1]);
        }
        for (int k = 0; k < 5; ++k) text(110, 250 - 18 * k, Format("毒　%d", k), v.hudFonts[1]);
        text(120, 364, Format("ATK +%d", p.attackBonus), v.hudFonts[1]);
        text(120, 384, Format("DEF %d", p.defenceBonus), v.hudFonts[1]);
        text(40, static_cast<int>(gPartnerY) - 80, Format("気絶　%d", gPartnerKoTurns), v.hudFonts[1]);
    };

    // The background.
    image(v.battleBackgrounds[BATTLE_BACKGROUND_SKY], 0, 0);
    rotated(v.battleBackgrounds[BATTLE_BACKGROUND_CLOUD_1], 200, 100, 0.5);
    rotated(v.battleBackgrounds[BATTLE_BACKGROUND_CLOUD_2], 520, 160, 0.5);
    image(v.battleBackgrounds[BATTLE_BACKGROUND_BACK], 0, 0);
    rect(DrawOp::ELLIPSE, static_cast<int>(p.x), 358, 28, 6, 0, 128);
    rect(DrawOp::ELLIPSE, static_cast<int>(gPartnerX), 358, 28, 6, 0, 128);
    for (int i = 0; i < gEnemyCount; ++i) rect(DrawOp::ELLIPSE, static_cast<int>(gEnemies[i].x), 358, 34, 6, 0, 128);
    statusBar();
    image(gBattleView.swapIcon, 55, 360);
    image(gBattleView.rotateIcon, 180, 400);
    labels();
    // The actors.
    rotated(FirstPicture(v.playerFrames[PLAYER_FRAMES_PINCH]), p.x, p.y);
    rotated(FirstPicture(v.partnerPoses[p.currentPartner * PARTNER_POSES_EACH + 1]), gPartnerX, gPartnerY);
    for (int i = 0; i < gEnemyCount; ++i) {
        const EnemySlot& e = gEnemies[i];
        rotated(FirstPicture(v.enemyFrames[e.kind * ENEMY_LISTS_EACH]), e.x, e.y);
        rotated(gBattleView.firePictures[3], e.x, e.y, 0.25);
    }
    // The overlay: the red frame and the display again.
    for (int i = 0; i < 60; ++i) rect(DrawOp::OUTLINE, i, i, 640 - i, 480 - i, MakeColor(255, 0, 0), 240 - 4 * i);
    statusBar();
    labels();
    // The command menu.
    for (int k = 0; k < 4; ++k) {
        rotated(gBattleView.commandIcons[0][k], 70 + 10 * k, 80 + 42 * k);
        static const char* const LETTERS[4] = {"A", "B", "C", "D"};
        text(30 + 10 * k, 70 + 42 * k, LETTERS[k], v.commandFont);
        text(100 + 10 * k, 70 + 42 * k, gBattleView.commandNames[k], v.commandFont);
    }
    image(gBattleView.leftIcon, 5, 120);
    for (int k = 1; k <= 2; ++k) {
        image(v.spiritIcons[4], 260 + 10 * k, 70 + 42 * k);
        text(290 + 10 * k, 72 + 42 * k, "1.0", v.commandFont);
    }
    return list;
}

void DrawBattleFrame() {
    DrawBattleBackground();
    DrawPlayerSprite(0);
    DrawPartnerSprite(0);
    DrawEnemies();
    DrawBattleOverlay();
    DrawCommandMenu(false);
    FlipScreen();
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

bool Ready(benchmark::State& state) {
    static const bool ready = StartBattle();
    if (!ready) state.SkipWithError("no generated game or no platform");
    return ready;
}

void BM_BattleFrame(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) DrawBattleFrame();
    state.counters["enemies"] = ENEMIES;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

void BM_BareBattleDrawList(benchmark::State& state) {
    if (!Ready(state)) return;
    const std::vector<DrawOp> list = BuildDrawList();
    for (auto _ : state) {
        ClearDrawTarget();
        Issue(list);
        FlipScreen();
    }
    state.counters["calls"] = static_cast<double>(list.size());
}
BENCHMARK(BM_BareBattleDrawList)->Unit(benchmark::kMicrosecond);

// Both, frame by frame, and their ratio in CPU time.
void BM_BattleFrameOverBareDrawList(benchmark::State& state) {
    if (!Ready(state)) return;
    const std::vector<DrawOp> list = BuildDrawList();
    double frame = 0, bare = 0;
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        DrawBattleFrame();
        frame += CpuSeconds() - t0;
        const double t1 = CpuSeconds();
        ClearDrawTarget();
        Issue(list);
        FlipScreen();
        bare += CpuSeconds() - t1;
    }
    state.counters["frame_us"] = benchmark::Counter(frame * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["bare_us"] = benchmark::Counter(bare * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare > 0 ? frame / bare : 0;
}
BENCHMARK(BM_BattleFrameOverBareDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

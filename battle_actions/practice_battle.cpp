// The practice battle: every command tried against a dummy of 1000 HP that
// cannot be worn down, with the player's HP and spirit refilled after
// every enemy turn and put back as they were when it ends.  The left-hand
// item command opens the battle manual instead.
#include <cstddef>
#include <cstdio>
#include <string>

#include "battle/battle_entry.h"
#include "battle/battle_hud.h"
#include "battle/battle_setup.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "battle/enemy_phase.h"
#include "battle/partner_turn.h"
#include "battle/player_turn.h"
#include "battle/statuses.h"
#include "battle/victory.h"
#include "battle_actions/event_battle_parts.h"
#include "battle_actions/event_battles.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/scene_pages.h"
#include "shell/sound_bank.h"

namespace {

constexpr int16_t DUMMY_KIND = 0;
constexpr int16_t DUMMY_HP = 1000;
constexpr const char* EMPTY_LINE = "　";
constexpr const char* MANUAL_COMMAND = "マニュアル";
constexpr const char* ITEM_COMMAND = "アイテム";

struct TutorialPage {
    const char* line1;
    const char* line2;
};
const TutorialPage TUTORIAL_PAGES[] = {
    {"プラクティスモードでは、バトルの練習ができます　", "ここで基本を身につけておきましょう　"},
    {"こちらの攻撃だけでなく、敵の攻撃時にAを押すことで　　", "発動するガードやグレイズは非常に重要になります　"},
    {"詳しくは←＋Aコマンドでマニュアルを　", "ご覧ください　"},
    {"プラクティスモードはメニューのコンフィグから　", "いつでも利用できます　"},
    {"今後も新しいワザを試したいときなどに　", "活用してください　"},
    {"プラクティスモードから抜けたいときは　", "←＋Dコマンドで逃げてください　"},
};

// The six pages in the notice window over the battle; the first press of
// A counts against `previous`, the pad read when the battle started.
void ShowTutorial(uint32_t previous) {
    for (const TutorialPage& page : TUTORIAL_PAGES) {
        gView.DrawMessageBox(EMPTY_LINE, EMPTY_LINE, EMPTY_LINE, 1, 0);
        const bool open = RunFrameLoop(previous, [&page](const FrameInput& in) {
            if (NewlyPressedA(in)) {
                PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
                return LoopStep::Exit;
            }
            DrawBattleBackground();
            DrawPlayerSprite(0);
            DrawEnemies();
            DrawPartnerSprite(0);
            gView.DrawMessageBox(page.line1, page.line2, EMPTY_LINE, 0, 0);
            return LoopStep::Next;
        });
        if (!open) return;
        previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    }
}

// Nothing of the enemy turn lasts: full HP and spirit, the dummy whole.
void Refill() {
    PlayerState& p = gPlayerState;
    p.spiritPower = p.maxSpiritPower;
    gEnemies[0].hp = gEnemies[0].maxHp;
    p.hp = p.maxHp;
}

void RunPracticeLoop() {
    bool unknownPhaseTold = false;
    gBattlePhase = BATTLE_PHASE_PLAYER;
    while (PumpWindowMessages() == 0) {
        if (NoEnemiesLeft()) {
            RunVictory(VICTORY_REWARD_LEVEL_X20);
            return;
        }
        if (gBattleFled == 1 || gBattleLost) return;
        switch (gBattlePhase) {
            case BATTLE_PHASE_PLAYER: RunPlayerTurn(BATTLE_MODE_PRACTICE); break;
            case BATTLE_PHASE_PARTNER: RunPartnerTurn(BATTLE_MODE_PRACTICE); break;
            case BATTLE_PHASE_ENEMY:
                gActingEnemy = 0;
                RunEventEnemyPhase(RunEnemyPhase);
                EndTurn();
                Refill();
                break;
            default:
                // A turn left with nobody would spin the loop without a
                // frame: the player acts again.
                if (!unknownPhaseTold) {
                    std::fprintf(stderr, "warning: practice battle: phase %d has no turn; the player acts again\n",
                                 static_cast<int>(gBattlePhase));
                    unknownPhaseTold = true;
                }
                gBattlePhase = BATTLE_PHASE_PLAYER;
                break;
        }
        SelectDefaultTarget();
    }
}

}  // namespace

int RunPracticeBattle(uint8_t withTutorial) {
    PlayerState& p = gPlayerState;
    const uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const double savedSpirit = p.spiritPower;
    const int savedHp = p.hp;
    p.hp = p.maxHp;

    gEnemies[0].kind = DUMMY_KIND;
    gEnemyCount = 1;
    InitBattle();
    gBattleView.leftCommandNames[COMMAND_A] = MANUAL_COMMAND;
    gEnemies[0].hp = gEnemies[0].maxHp = DUMMY_HP;
    PlayBattleIntro();

    if (withTutorial != 0 && PumpWindowMessages() == 0) ShowTutorial(previous);
    if (PumpWindowMessages() == 0) RunPracticeLoop();

    gBattleView.FreeBattleGraphics();
    p.hp = savedHp;
    p.spiritPower = savedSpirit;
    gBattleView.leftCommandNames[COMMAND_A] = ITEM_COMMAND;
    // The callers start the area music again: the victory music must not
    // play on under it.
    StopSoundHandle(gSoundBank.victoryMusic);
    return 0;
}

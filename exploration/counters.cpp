// The two keepers behind a counter in the village: the inn's, who lets the
// party sleep for a fixed price and so restores HP and spirit, and the
// shop's, whose menu leads into the shop's services.  Both talk over the
// house's room.
#include <cstdint>
#include <iterator>

#include "events/scene_toolkit.h"
#include "exploration/exploration.h"
#include "exploration/yes_no_choice.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "menus/menus.h"
#include "menus/service_screen.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

// ---------------------------------------------------------------------------
// The inn
// ---------------------------------------------------------------------------
constexpr const char* REST_MUSIC = ".\\BGM\\Rest.mp3";

// What the inn's keeper says.
const PageLines INN_GREETING = {"ドロヴォドロヴォ～", "嫉妬と羨望の館へようこそ～"};
const PageLines INN_QUESTION = {"・・・1000円でベッドインする？"};
const PageLines INN_DECLINED = {"あら、そう・・・", "べつに泊まらなくてもいいけど"};
const PageLines INN_ACCEPTED = {"ではごゆっくり・・・"};
const PageLines INN_TOO_POOR = {"・・・お金が足りないようね", "（貧乏人は帰れよ）"};
const PageLines INN_MORNING = {"ゆうべはお熱かったかしら？", "嫉妬を感じたくなったらいつでも来なさい",
                               "ここはいつでもあなたを歓迎するわ"};
const PageLines INN_FAREWELL = {"・・・それにしても勇者さまが妬ましいわ"};

// The night: the screen closes in on the player, the party is restored
// while the rest's music plays, then the room fades back in.  False when
// the window was closed.
bool SleepAtTheInn() {
    PlayerState& p = gPlayerState;
    gView.PlayBattleStartTransition(0, 0);
    if (PumpWindowMessages() != 0) return false;
    if (!PayCoins(INN_PRICE)) return false;
    p.spiritPower = p.maxSpiritPower;
    p.hp = p.maxHp;
    StopSoundHandle(gSoundBank.houseMusic);
    PlayJingleBlocking(REST_MUSIC);
    PlaySoundHandle(gSoundBank.houseMusic, PLAY_LOOP, 1);
    // The house's music is back at its volume; the square's music, which
    // does not play in here, is left as it was for the way out.
    return RunScreenFade(Fade::IN, [](int) { DrawServiceBackdrop(); }, FADE_COVER_SCREEN);
}

void RunInn(int cursor) {
    if (!ShowServicePage(INN_GREETING, {}, ServiceBackdrop::ENEMIES)) return;
    const ServiceAnswer answer = AskServiceChoice(INN_QUESTION, ChoiceCancel::IGNORED, cursor);
    if (answer == ServiceAnswer::CLOSED) return;
    const bool yes = answer == ServiceAnswer::YES;
    const bool canPay = gPlayerState.coins >= INN_PRICE;
    if (!ShowServicePage(!yes ? INN_DECLINED : canPay ? INN_ACCEPTED : INN_TOO_POOR)) return;
    if (!yes || !canPay) return;
    if (!SleepAtTheInn()) return;
    if (!ShowServicePage(INN_MORNING)) return;
    ShowServicePage(INN_FAREWELL);
}

// ---------------------------------------------------------------------------
// The shop
// ---------------------------------------------------------------------------
const PageLines SHOP_GREETING = {"いらっしゃい！", "いじょうなお値段でおなじみの店へようこそ！"};
const PageLines SHOP_FIRST_QUESTION = {"今日はどんなご用だい？"};
const PageLines SHOP_NEXT_QUESTION = {"他に用はあるかい？"};

// What a row of the keeper's menu leads to.
enum class CounterNext : uint8_t { MENU_AGAIN, PUZZLE, LEAVE };
struct CounterRow {
    const char* label;
    void (*service)();
    CounterNext next;
};
constexpr CounterRow SHOP_MENU[] = {
    {"アイテムをかいにきた", BuyItems, CounterNext::MENU_AGAIN},
    {"カードをかいにきた", BuyCards, CounterNext::MENU_AGAIN},
    {"うりにきた", SellItems, CounterNext::MENU_AGAIN},
    {"あずけにきた", DepositItems, CounterNext::MENU_AGAIN},
    {"ひきとりにきた", WithdrawItems, CounterNext::MENU_AGAIN},
    {"ゲームであそぶ", PlayPuzzleForPrize, CounterNext::PUZZLE},
    {"なんでもない", nullptr, CounterNext::LEAVE},
};
constexpr int SHOP_MENU_ROWS = static_cast<int>(std::size(SHOP_MENU));

constexpr int MENU_LEFT = 200, MENU_TOP = 170, MENU_RIGHT = 470, MENU_BOTTOM = 400;
constexpr int MENU_LABEL_X = 260, MENU_LABEL_TOP = 185, MENU_PITCH = 30;
constexpr int MENU_CURSOR_X = 210, MENU_CURSOR_TOP = 180;

constexpr int MENU_LEFT_WITH_B = -1;
constexpr int MENU_CLOSED = -2;

// The menu under the keeper's question, the cursor starting on `row`: the
// row taken, MENU_LEFT_WITH_B or MENU_CLOSED.
int RunShopMenu(const PageLines& question, int row, int cursor) {
    int taken = MENU_LEFT_WITH_B;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const bool open = RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & PAD_DOWN) {
            row = (row + 1) % SHOP_MENU_ROWS;
            Play(gSoundBank.cursorSound);
        }
        if (in.pressed & PAD_UP) {
            row = (row + SHOP_MENU_ROWS - 1) % SHOP_MENU_ROWS;
            Play(gSoundBank.cursorSound);
        }
        if (NewlyPressedA(in)) {
            Play(gSoundBank.confirmSound);
            taken = row;
            return LoopStep::Exit;
        }
        if (in.pressed & static_cast<uint32_t>(gConfig.buttonB)) {
            Play(gSoundBank.cancelSound);
            taken = MENU_LEFT_WITH_B;
            return LoopStep::Exit;
        }
        DrawServiceBackdrop();
        DrawServiceBubble(question);
        DrawRectShape(MENU_LEFT, MENU_TOP, MENU_RIGHT, MENU_BOTTOM, MakeColor(255, 255, 255), 1);
        for (int r = 0; r < SHOP_MENU_ROWS; ++r)
            DrawTextWithFont(MENU_LABEL_X, MENU_LABEL_TOP + MENU_PITCH * r, SHOP_MENU[r].label, MakeColor(0, 0, 0),
                             gView.talkFont);
        DrawImage(MENU_CURSOR_X, MENU_CURSOR_TOP + MENU_PITCH * row, cursor, 1);
        return LoopStep::Next;
    });
    return open ? taken : MENU_CLOSED;
}

// The shop's own music is what plays in the shop after a game (the puzzle
// stops it when the player agrees to play); the square's music waits for
// the way out.
void ShopMusicAfterThePuzzle() {
    StopSoundHandle(gSoundBank.areaMusic);
    if (!IsSoundPlaying(gSoundBank.shopMusic)) PlaySoundHandle(gSoundBank.shopMusic, PLAY_LOOP, 1);
}

void RunShopCounter(int cursor) {
    if (!ShowServicePage(SHOP_GREETING)) return;
    const PageLines* question = &SHOP_FIRST_QUESTION;
    int row = 0;
    for (;;) {
        if (!ShowServicePage(*question)) return;
        const int taken = RunShopMenu(*question, row, cursor);
        if (taken < 0) return;
        row = taken;
        const CounterRow& chosen = SHOP_MENU[row];
        switch (chosen.next) {
            case CounterNext::LEAVE: Play(gSoundBank.cancelSound); return;
            case CounterNext::PUZZLE:
                chosen.service();
                ShopMusicAfterThePuzzle();
                return;
            case CounterNext::MENU_AGAIN: chosen.service(); break;
        }
        question = &SHOP_NEXT_QUESTION;
    }
}

}  // namespace

void VisitInn() {
    gPlayerState.vx = 0;
    const int cursor = LoadChoiceCursor();
    RunInn(cursor);
    ReleaseHandle(cursor);
}

void VisitShop() {
    gPlayerState.vx = 0;
    const int cursor = LoadChoiceCursor();
    RunShopCounter(cursor);
    ReleaseHandle(cursor);
}

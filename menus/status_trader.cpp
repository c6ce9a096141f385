// The doctor Pausa, in her laboratory, trades one stat for another once the
// princess has been beaten.  Nothing is changed before the last page: a
// player who leaves at any earlier point has paid nothing.
#include "menus/status_trader.h"

#include <algorithm>
#include <vector>

#include "events/story_progress.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "menus/badges_and_deck.h"
#include "menus/menus.h"
#include "menus/service_screen.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"
#include "shell/text_format.h"

namespace {

struct TradeStatRow {
    TradeStat stat;
    int step;
    const char* line;   // the value, then the value after the trade
};

constexpr TradeStatRow TRADE_STATS[TRADE_STAT_COUNT] = {
    {TRADE_MAX_HP, 5, "HP           %2d → %2d"},
    {TRADE_BP, 3, "BP           %2d → %2d"},
    {TRADE_DECK_SIZE, 2, "デッキ枚数 %2d → %2d"},
};

const TradeStatRow* TradeStatRowOf(int stat) {
    for (const TradeStatRow& row : TRADE_STATS)
        if (row.stat == stat) return &row;
    return nullptr;
}

constexpr size_t DOCTOR = 0;   // the laboratory's first villager
// Her questions: B walks away without a word, and only a yes is confirmed
// with a sound.
constexpr ChoiceRules DOCTOR_ASKS{.cancel = ChoiceCancel::SILENT, .confirmSoundOnNo = false};

// The stat window under the doctor's question.
constexpr int WINDOW_LEFT = 200, WINDOW_TOP = 200, WINDOW_RIGHT = 460, WINDOW_BOTTOM = 320;
constexpr int LINE_X = 260, FIRST_LINE_Y = 220, LINE_PITCH = 30;
constexpr int CURSOR_X = 210, FIRST_CURSOR_Y = 215;

// The player shown in the doctor's treatment, and what falls on him.
constexpr const char* TREATED_PLAYER_PICTURE = "Velka-Sekichu.png";
constexpr const char* SPARKLE_PICTURE = "Twinkle.png";
constexpr const char* TREATMENT_SOUND = ".\\SE\\HealBlock.wav";
constexpr int SPARKLE_SPREAD = 28;     // px either side of the player
constexpr int SPARKLE_START_RISE = 55; // px above the player's centre
constexpr int SPARKLE_FALL = 3;        // px a frame
constexpr int SPARKLE_END_DROP = 55;   // px below the player's centre

const PageLines QUESTION_RAISE{"どの能力を上げるの？"};
const PageLines QUESTION_LOWER{"代わりにどの能力を下げるの？", "ただし、0になってしまうものは選択できないわよ"};

void DrawStatWindow(const std::vector<std::string>& lines, int cursor, int cursorPicture) {
    DrawRectShape(WINDOW_LEFT, WINDOW_TOP, WINDOW_RIGHT, WINDOW_BOTTOM, MakeColor(255, 255, 255), 1);
    for (size_t i = 0; i < lines.size(); ++i)
        DrawTextWithFont(LINE_X, FIRST_LINE_Y + LINE_PITCH * static_cast<int>(i), lines[i].c_str(),
                         MakeColor(0, 0, 0), gView.talkFont);
    DrawImage(CURSOR_X, FIRST_CURSOR_Y + LINE_PITCH * cursor, cursorPicture, 1);
}

// How a stat choice ended: the line taken, or left with B, or the window
// closed.
constexpr int CHOICE_LEFT = -1;
constexpr int CHOICE_CLOSED = -2;

// The doctor's question over the stat window.  `take(cursor)` says whether
// the line under the cursor may be taken when A is pressed; a line that may
// not keeps the window open.
int RunStatChoice(const PageLines& question, const std::vector<std::string>& lines, int cursorPicture,
                  const std::function<bool(int cursor)>& take) {
    const int count = static_cast<int>(lines.size());
    int cursor = 0;
    int taken = CHOICE_CLOSED;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & PAD_DOWN) {
            cursor = (cursor + 1) % count;
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
        } else if (in.pressed & PAD_UP) {
            cursor = (cursor + count - 1) % count;
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
        }
        if (NewlyPressedA(in) && take(cursor)) {
            taken = cursor;
            return LoopStep::Exit;
        }
        if (in.pressed & static_cast<uint32_t>(gConfig.buttonB)) {
            PlaySoundHandle(gSoundBank.cancelSound, PLAY_BACKGROUND, 1);
            taken = CHOICE_LEFT;
            return LoopStep::Exit;
        }
        DrawServiceBackdrop();
        DrawServiceBubble(question);
        DrawStatWindow(lines, cursor, cursorPicture);
        return LoopStep::Next;
    });
    return taken;
}

// The page that asks which stat to raise; with too little money the
// doctor's refusal is drawn over the question in the same bubble, which
// therefore reveals it twice as fast.
bool ShowRaiseQuestion() {
    return ShowServicePage(QUESTION_RAISE, [] {
        if (gPlayerState.coins < STATUS_TRADE_PRICE)
            DrawServiceBubble({"お金が足りないわねぇ", "もっと稼いでからいらっしゃい"});
    });
}

// The treatment: the player stands still under the doctor's sparkles.
bool ShowTreatment() {
    const int player = LoadGraphic(TREATED_PLAYER_PICTURE);
    const int sparkle = LoadGraphic(SPARKLE_PICTURE);
    PlaySoundFile(TREATMENT_SOUND);
    std::vector<TraderSparkle> sparkles;
    const bool open = RunTimedLoop(TRADER_EFFECT_FRAMES, [&](int frame) {
        // The field's enemies, not its stage objects, and the player's own
        // picture in place of his sprite.
        DrawFieldScene({LAYER_BACKGROUND});
        SetTextureFilter(FILTER_BILINEAR);
        DrawFieldScene({LAYER_NPCS, LAYER_FIELD_ENEMIES, LAYER_PARTNER});
        const PlayerState& p = gPlayerState;
        DrawImageRotated(static_cast<int>(p.x - gWorld.cameraX), static_cast<int>(p.y - gWorld.cameraY), 1.0, 0.0,
                         player, 1, gWorld.facing == FACING_LEFT ? 1 : 0);
        StepTraderSparkles(sparkles, frame);
        for (const TraderSparkle& s : sparkles)
            if (s.x > 0) DrawImageRotated(s.x, s.y, 1.0, 0.0, sparkle, 1, 0);
        SetTextureFilter(FILTER_NEAREST);
    });
    ReleaseHandle(player);
    ReleaseHandle(sparkle);
    return open;
}

std::vector<std::string> StatLines(std::initializer_list<TradeStat> stats, bool raise) {
    std::vector<std::string> lines;
    for (TradeStat s : stats) lines.push_back(TradeStatLine(gPlayerState, s, raise));
    return lines;
}

}  // namespace

int TradeStatStep(int stat) {
    const TradeStatRow* row = TradeStatRowOf(stat);
    return row ? row->step : 0;
}

int TradeStatValue(const PlayerState& p, TradeStat stat) {
    switch (stat) {
        case TRADE_MAX_HP: return p.maxHp;
        case TRADE_BP: return p.bpMax;
        case TRADE_DECK_SIZE: return p.deckMax;
    }
    return 0;
}

std::string TradeStatLine(const PlayerState& p, TradeStat stat, bool raise) {
    const TradeStatRow* row = TradeStatRowOf(stat);
    if (!row) return "";
    const int value = TradeStatValue(p, stat);
    return FormatText(row->line, value, raise ? value + row->step : value - row->step);
}

std::array<TradeStat, 2> LowerOptions(TradeStat raised) {
    switch (raised) {
        case TRADE_MAX_HP: return {TRADE_BP, TRADE_DECK_SIZE};
        case TRADE_BP: return {TRADE_MAX_HP, TRADE_DECK_SIZE};
        case TRADE_DECK_SIZE: return {TRADE_MAX_HP, TRADE_BP};
    }
    return {TRADE_BP, TRADE_DECK_SIZE};
}

bool CanLowerStat(const PlayerState& p, TradeStat stat) {
    int value = TradeStatValue(p, stat);
    if (stat == TRADE_MAX_HP) value -= EquippedBadgeMaxHp(p);
    return value > TradeStatStep(stat);
}

bool ApplyStatusTrade(TradeStat raise, TradeStat lower) {
    PlayerState& p = gPlayerState;
    if (raise == lower || !TradeStatRowOf(raise) || !TradeStatRowOf(lower)) return false;
    if (p.coins < STATUS_TRADE_PRICE || !CanLowerStat(p, lower)) return false;

    const int up = TradeStatStep(raise), down = TradeStatStep(lower);
    switch (raise) {
        case TRADE_MAX_HP:
            p.maxHp += up;
            p.hp += up;
            break;
        case TRADE_BP: p.bpMax += up; break;
        case TRADE_DECK_SIZE: p.deckMax += up; break;
    }
    switch (lower) {
        case TRADE_MAX_HP:
            p.maxHp -= down;
            p.hp = std::min(p.hp, p.maxHp);
            break;
        case TRADE_BP:
            p.bpMax -= down;
            if (p.bpUsed > p.bpMax) {
                for (int position : EquippedBadgePositions(p)) TakeOffBadge(position);
                p.bpUsed = 0;
            }
            break;
        case TRADE_DECK_SIZE:
            p.deckMax -= down;
            for (int d = 0; d < DECK_COUNT; ++d) {
                if (static_cast<int>(p.decks[d].size()) <= p.deckMax) continue;
                p.decks[d].clear();
                std::fill(std::begin(p.deckCardCounts[d]), std::end(p.deckCardCounts[d]), 0);
                p.deckSizes[d] = 0;
            }
            break;
    }
    // Checked above: the fee is there.
    PayCoins(STATUS_TRADE_PRICE);
    return true;
}

void StepTraderSparkles(std::vector<TraderSparkle>& sparkles, int frame) {
    const PlayerState& p = gPlayerState;
    const GameWorld& w = gWorld;
    if (frame % TRADER_SPARKLE_PERIOD == 0)
        sparkles.push_back({static_cast<int>(p.x + RandomUpTo(2 * SPARKLE_SPREAD) - SPARKLE_SPREAD - w.cameraX),
                            static_cast<int>(p.y - SPARKLE_START_RISE - w.cameraY)});
    for (TraderSparkle& s : sparkles) {
        s.y += SPARKLE_FALL;
        if (s.y + w.cameraY > p.y + SPARKLE_END_DROP) s.x = TRADER_SPARKLE_HIDDEN_X;
    }
}

void VisitStatusTrader() {
    PlayerState& p = gPlayerState;
    p.vx = 0;
    if (gWorld.storyProgress < STORY_WENNA_BEATEN) return;

    ServicePictures pictures;
    // A closed window ends the visit wherever it comes: with nothing
    // changed until the last page, leaving costs nothing.
    if (!ShowServicePage({"あら、いらっしゃい"})) return;
    const PageLines offer{"ステータスの調整していく？", "今ならたったの29800円よ"};
    if (!ShowServicePage(offer)) return;
    if (AskSpeakerChoice(VillagerPoint(DOCTOR), offer, pictures.cursor, DOCTOR_ASKS) != ServiceAnswer::YES) return;

    if (!ShowRaiseQuestion() || p.coins < STATUS_TRADE_PRICE) return;
    auto confirm = [](int) {
        PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
        return true;
    };
    const int raised = RunStatChoice(QUESTION_RAISE, StatLines({TRADE_MAX_HP, TRADE_BP, TRADE_DECK_SIZE}, true),
                                     pictures.cursor, confirm);
    if (raised < 0) return;
    const TradeStat raise = static_cast<TradeStat>(raised);

    const std::array<TradeStat, 2> options = LowerOptions(raise);
    if (!ShowServicePage(QUESTION_LOWER)) return;
    const int lowered = RunStatChoice(QUESTION_LOWER, StatLines({options[0], options[1]}, false), pictures.cursor,
                                      [&](int cursor) {
                                          if (!CanLowerStat(p, options[static_cast<size_t>(cursor)])) {
                                              PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1);
                                              return false;
                                          }
                                          PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
                                          return true;
                                      });
    if (lowered < 0) return;
    const TradeStat lower = options[static_cast<size_t>(lowered)];

    const PageLines sure{"それでいいのね？"};
    if (!ShowServicePage(sure)) return;
    const ServiceAnswer start = lowered == 0 ? ServiceAnswer::YES : ServiceAnswer::NO;
    if (AskSpeakerChoice(VillagerPoint(DOCTOR), sure, pictures.cursor, {.cancel = DOCTOR_ASKS.cancel, .start = start, .confirmSoundOnNo = false}) != ServiceAnswer::YES) return;

    // From here on the trade is made: a window closed during the treatment
    // still gets what was paid for.
    ShowServicePage({"そりゃ！"});
    ShowTreatment();
    ShowServicePage({"へへっ", "まいどあり"});
    ApplyStatusTrade(raise, lower);
}

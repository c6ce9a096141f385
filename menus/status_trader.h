// The doctor's status trade: for a fixed fee one of maximum HP, BP or deck
// size goes up by its step and another goes down by its own.  The rules of
// the trade are plain functions on the player, so that they can be checked
// without the doctor's pages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PlayerState;

constexpr int STATUS_TRADE_PRICE = 29800;

enum TradeStat : uint8_t { TRADE_MAX_HP = 0, TRADE_BP = 1, TRADE_DECK_SIZE = 2 };
constexpr int TRADE_STAT_COUNT = 3;

// The stat's step (5, 3 and 2); 0 for a value outside the three.
int TradeStatStep(int stat);
// The stat's value as the trade shows it (maximum HP with the badges' part).
int TradeStatValue(const PlayerState& player, TradeStat stat);
// The stat's line in the trade's window: its value, then the value it
// would take when raised (`raise`) or lowered.
std::string TradeStatLine(const PlayerState& player, TradeStat stat, bool raise);
// The two stats that may pay for `raised`, in the stats' order.
std::array<TradeStat, 2> LowerOptions(TradeStat raised);

// A stat may pay only while it stays above 0: above its step.  Maximum HP
// is judged without what the equipped badges add, which taking them off
// (by hand, or when a lower BP drops them all) would take away again.
bool CanLowerStat(const PlayerState& player, TradeStat stat);

// The trade on gPlayerState, in the order the doctor works: the raise, the
// lower (HP cut to the new maximum; every badge taken off when BP in use
// no longer fits; each deck longer than the new size emptied), then the
// fee.  False, with nothing changed, when the fee is not there, the two
// stats are the same or the lower stat may not pay.
bool ApplyStatusTrade(TradeStat raise, TradeStat lower);

// The sparkles that rain on the player while the trade takes effect, in
// screen pixels.  One starts every TRADER_SPARKLE_PERIOD frames just above
// the player's head at a random x within 28 px of his; each falls 3 px a
// frame and is put out of sight for good (x −100) once it has passed
// 55 px below his centre.
struct TraderSparkle {
    int x = 0, y = 0;
    bool operator==(const TraderSparkle&) const = default;
};
constexpr int TRADER_EFFECT_FRAMES = 120;
constexpr int TRADER_SPARKLE_PERIOD = 8;
constexpr int TRADER_SPARKLE_HIDDEN_X = -100;
// Frame `frame` of the effect: a new sparkle on every eighth frame, then
// every sparkle moved.  A sparkle is drawn while its x is above 0.
void StepTraderSparkles(std::vector<TraderSparkle>& sparkles, int frame);

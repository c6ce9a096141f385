/*
 * Turns random draws into a choice between ways of fighting and reports the odds before each
 * choice. Both choosers pass their list to TellOffered, which gets the odds from RollChance, then
 * have WayHolding find the way whose share holds the draw. Ways tried one after another are
 * reported together by TellTriedInTurn and then drawn for singly with TakesItsRoll.
 */
#include "battle_actions/boss_rolls.h"

#include <cassert>

#include "battle_actions/event_battle_parts.h"
#include "platform/platform.h"

namespace {

#ifndef NDEBUG
bool Overlap(const RolledWay& a, const RolledWay& b, int top) {
    return a.inPlay && b.inPlay && a.share.Within(b.share).CountUpTo(top) > 0;
}
#endif

void TellOffered(int top, std::initializer_list<RolledWay> ways, RollShare again) {
    for (const RolledWay& way : ways) {
        if (!way.inPlay) continue;
        // A share no draw can land in is no way of fighting at all.
        if (const double chance = RollChance(way.share, top, again); chance > 0)
            TellEventBattleOffered(way.action, chance);
    }
}

int WayHolding(int r, std::initializer_list<RolledWay> ways, int top) {
    int index = 0;
    for (const RolledWay& way : ways) {
#ifndef NDEBUG
        for (const RolledWay& other : ways) assert(&other == &way || !Overlap(way, other, top));
#else
        (void)top;
#endif
        if (way.inPlay && way.share.Holds(r)) return index;
        // Ways out of play are counted too, so the index stays the position in the caller's list.
        ++index;
    }
    return ROLL_NO_WAY;
}

}  // namespace

double RollChance(RollShare share, int top, RollShare again) {
    const int64_t standing = static_cast<int64_t>(top) + 1 - again.CountUpTo(top);
    if (standing <= 0) return 0;
    // With top 9, share 0..4 and again 0..1, eight draws stand and 5 - 2 = 3 of them are held:
    // 0.375.
    const int64_t held = share.CountUpTo(top) - share.Within(again).CountUpTo(top);
    return static_cast<double>(held) / static_cast<double>(standing);
}

int ChooseByRoll(int top, std::initializer_list<RolledWay> ways) {
    TellOffered(top, ways, {});
    return WayHolding(RandomUpTo(top), ways, top);
}

int ChooseByRedrawnRoll(int top, std::initializer_list<RolledWay> ways, RollShare again) {
    // Drawing again can end only if some draw stands.
    assert(again.CountUpTo(top) <= top);
    TellOffered(top, ways, again);
    for (;;) {
        if (PumpWindowMessages() != 0) return ROLL_WINDOW_CLOSED;
        const int r = RandomUpTo(top);
        if (!again.Holds(r)) return WayHolding(r, ways, top);
    }
}

bool TakesItsRoll(const TriedWay& way) { return way.inPlay && way.share.Holds(RandomUpTo(way.top)); }

void TellTriedInTurn(std::span<const TriedWay> ways, double reachedBy) {
    double reached = reachedBy;
    for (const TriedWay& way : ways) {
        if (!way.inPlay) continue;
        const double takes = RollChance(way.share, way.top);
        if (reached * takes > 0) TellEventBattleOffered(way.action, reached * takes);
        // Two ways at 0.5 each, reached by 1, are told as 0.5 and 0.25.
        reached *= 1 - takes;
    }
}

#pragma once

#include "model/StatKind.h"
#include "model/TargetKind.h"
#include "search/SearchResult.h"
#include "search/StatInputs.h"

#include <cstdint>
#include <vector>

namespace statcalc {

// The best way to spend the points, found exactly rather than greedily: among all ways of buying
// more levels on top of the typed ones, each stat up to 10 levels, that the points pay for, the
// one whose totals give the largest final factor (formed as the search forms its final factor).
// Equal factors go to the one that spends fewer points, then to the one with fewer levels in the
// stat that comes first; a factor that is not a number never wins, so buying nothing stands when
// no factor compares. A stat whose typed level lies outside 0 to 10 buys nothing.
struct BestAllocation
{
    PerStat<std::int32_t> levelsBought{};
    std::int32_t cost = 0;
    // As the report takes it: the levels held, the points left (a float against a boss, an int
    // against a normal monster, as the searches hold them), the search's initial factor and the
    // allocation's final factor.
    SearchResult result;
    // The best increase in percent, as the report rounds it, within every budget from 0 up to
    // the points (the index is the budget), ending where buying every level is paid; for no
    // points or fewer, the one entry of budget 0.
    std::vector<float> increaseByBudget;
};

BestAllocation bestAllocation(TargetKind target, const StatInputs& inputs);

} // namespace statcalc

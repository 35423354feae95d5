#pragma once

#include "model/TargetKind.h"
#include "search/SearchResult.h"
#include "search/StatInputs.h"

namespace statcalc {

// The factor of the typed stats against the target, rounded to float: what a search's increase is
// taken against.
float initialFactor(TargetKind target, const StatInputs& inputs);

// Greedy search against a boss: buys one level at a time in the stat whose next level raises the
// boss damage factor most per point, and stops the first time that level cannot be paid. The
// result lists every step, the last one too.
SearchResult runBossSearch(const StatInputs& inputs);

// The same search against a normal monster, where boss damage does not count.
SearchResult runNormalSearch(const StatInputs& inputs);

} // namespace statcalc

#pragma once

#include "model/StatKind.h"
#include "number/Extended.h"
#include "search/SearchStep.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace statcalc {

// The outcome of one search, as the report takes it.
struct SearchResult
{
    // The typed levels plus the levels bought.
    PerStat<std::int32_t> levelsHeld{};
    // The points not spent: a float from the boss search, an int from the normal one.
    std::variant<float, std::int32_t> remainingPoints;
    // The factor of the typed stats, rounded to float.
    float initialFactor = 0;
    // The factor after the search, unrounded.
    Extended finalFactor = 0;
    // The search's steps in order, the last one (not bought) too.
    std::vector<SearchStep> steps;
};

} // namespace statcalc

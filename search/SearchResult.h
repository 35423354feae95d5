#pragma once

#include "model/StatKind.h"
#include "number/ExtendedPrecision.h"

#include <cstdint>
#include <string>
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
    // The boss search's debug messages, one per step, the last one too: the chosen stat's number
    // in double quotes, as Qt's debug stream writes a string. The normal search writes none.
    std::vector<std::u16string> debugMessages;
};

} // namespace statcalc

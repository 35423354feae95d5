#pragma once

#include "number/ExtendedPrecision.h"
#include "search/SearchResult.h"

#include <string>

namespace statcalc {

// The growth of the damage factor in percent, rounded to two decimals (halves away from zero).
float increasePercent(float initialFactor, Extended finalFactor);

// The report's eight lines, joined by line feeds: the five levels, the points left, an empty
// line and the increase in percent.
std::u16string searchResultText(const SearchResult& result);

} // namespace statcalc

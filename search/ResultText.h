#pragma once

#include "number/Extended.h"
#include "search/SearchResult.h"

#include <cstdint>
#include <string>
#include <variant>

namespace statcalc {

// A number of percent rounded to two decimals as the report rounds its increase: to float in
// hundredths first, then to a whole number of hundredths, halves away from zero.
float roundedToHundredths(Extended percent);

// The growth of the damage factor in percent, rounded to two decimals (roundedToHundredths).
float increasePercent(float initialFactor, Extended finalFactor);

// Points as the report writes them: a float from the boss search, an int from the normal one.
std::u16string pointsText(const std::variant<float, std::int32_t>& points);

// The report's eight lines, joined by line feeds: the five levels, the points left, an empty
// line and the increase in percent.
std::u16string searchResultText(const SearchResult& result);

} // namespace statcalc

#include "model/IntegerConversion.h"

#include <algorithm>
#include <limits>

namespace statcalc {

namespace {
using IntLimits = std::numeric_limits<std::int32_t>;
} // namespace

std::int32_t truncateToInt(Extended value)
{
    if (isnan(value))
        return 0;
    // Both bounds are exact in extended precision; everything strictly between them truncates
    // into the int range.
    if (value >= -static_cast<Extended>(IntLimits::min()))
        return IntLimits::max();
    if (value <= static_cast<Extended>(IntLimits::min()) - 1)
        return IntLimits::min();
    return static_cast<std::int32_t>(value);
}

std::int32_t saturatingAdd(std::int32_t a, std::int32_t b)
{
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, IntLimits::min(), IntLimits::max()));
}

} // namespace statcalc

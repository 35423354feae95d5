#pragma once

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "statcalc computes in the x87 extended format (64-bit significand) that long double "
              "is on x86-64 with GCC or Clang; this compiler's long double would give other "
              "results, so it is not supported");
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "statcalc needs IEEE 754 float and double");

namespace statcalc {

// All intermediate arithmetic runs at this precision; values are rounded to float or double
// only at the few places that say so.
using Extended = long double;

// The decimal constants are the double nearest to each decimal, widened. Writing 0.01L would
// give the nearest extended value instead, whose other low bits change results in the last
// place and with them the ties between stats.
inline constexpr Extended kPercent = static_cast<Extended>(0.01);
inline constexpr Extended kIgnoreDefencePerLevel = static_cast<Extended>(0.03);
inline constexpr Extended kCritHitBase = static_cast<Extended>(1.35);

} // namespace statcalc

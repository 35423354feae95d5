#pragma once

#include "number/Extended.h"

#include <limits>

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "statcalc needs IEEE 754 float and double");

namespace statcalc {

// All intermediate arithmetic runs in the extended format (number/Extended.h); values are rounded
// to float or double only at the few places that say so.
//
// The decimal constants are the double nearest to each decimal, widened. Writing the nearest
// extended value instead would change other low bits, and with them results in the last place
// and the ties between stats.
inline const Extended kPercent{0.01};
inline const Extended kIgnoreDefencePerLevel{0.03};
inline const Extended kCritHitBase{1.35};

} // namespace statcalc

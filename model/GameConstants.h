#pragma once

#include "number/Extended.h"

namespace statcalc {

// The game's decimal constants, each the double nearest to the decimal, widened. Writing the
// nearest extended value instead would change other low bits, and with them results in the last
// place and the ties between stats.
inline const Extended kPercent{0.01};
inline const Extended kIgnoreDefencePerLevel{0.03};
inline const Extended kCritHitBase{1.35};

} // namespace statcalc

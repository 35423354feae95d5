#pragma once

// Test code only. Stands in for the software type when the core's own sources are built a second
// time as the reference: the same computation with the x87 unit's long double (x86-64, where it
// is the 80-bit format at 64-bit precision), which the software type has to match bit for bit.

#include <cmath>

namespace statcalc {

using Extended = long double;

inline bool isnan(Extended x)
{
    return std::isnan(x);
}

inline Extended ceil(Extended x)
{
    return std::ceil(x);
}

inline Extended fabs(Extended x)
{
    return std::fabs(x);
}

inline Extended copysign(Extended magnitude, Extended sign)
{
    return std::copysign(magnitude, sign);
}

} // namespace statcalc

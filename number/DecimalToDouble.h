#pragma once

#include <cstdint>
#include <string_view>

namespace statcalc {

// digits × 10^exponent (digits: '0'..'9', any number, leading zeros allowed) as the nearest
// double, ties to even, as double-conversion's strtod gives it for any number of digits: up to
// the largest finite double, infinity from halfway above it on, subnormals below 2^-1022, 0 from
// half the smallest subnormal (2^-1075) down. It is computed in exact integer arithmetic, so no
// floating-point state or C library takes part.
double decimalToDouble(std::string_view digits, std::int64_t exponent);

} // namespace statcalc

#pragma once

#include "number/Extended.h"

#include <cstdint>

namespace statcalc {

// Truncates toward zero to a 32-bit int. A value beyond the int range saturates to its end and
// NaN gives 0, so any typed total converts without undefined behaviour.
std::int32_t truncateToInt(Extended value);

// 32-bit addition that saturates instead of overflowing.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b);

} // namespace statcalc

#pragma once

#include <cstdint>
#include <string>

namespace statcalc {

// The value with six significant digits, in exponent form where that is shorter.
std::u16string doubleToText(double value);

// The value in base 10.
std::u16string intToText(std::int32_t value);

} // namespace statcalc

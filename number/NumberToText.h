#pragma once

#include <cstdint>
#include <string>

namespace statcalc {

// QString::number(value, 'g', 6) of Qt 5, in UTF-16: the value rounded to 6 significant digits,
// halfway cases of its exact decimal value away from zero (1234565 gives "1.23457e+06", 100000.5
// gives "100001"), trailing zeros and a trailing point dropped. The exponent form "d.ddddde±XX"
// (at least two exponent digits: "1e+06", "1e-05", "1e+100") is taken when the rounded value is
// below 0.0001 or is 1e6 or more ("0.0001", "1e-05", "999999", "999999.5" gives "1e+06"); the
// decimal form otherwise ("0.5", "100000"). "inf", "-inf", "nan" for the non-finite values (no
// sign on any NaN); negative zero gives "0".
std::u16string doubleToText(double value);

// QString::number(value, 10): the decimal digits, a '-' before negative values.
std::u16string intToText(std::int32_t value);

} // namespace statcalc

#pragma once

#include <string>

namespace statcalc {

// A finite double's magnitude rounded to a number of significant decimal digits as Qt 5's
// formatting (double-conversion's PRECISION mode) rounds it: from the exact decimal value of the
// double, halfway cases away from zero (1234565 gives 123457, 100000.5 gives 100001).
struct SignificantDigits
{
    // The digits without trailing zeros; "0" for zero.
    std::string digits = "0";
    // Where the decimal point goes: the value is 0.digits × 10^pointPosition.
    int pointPosition = 1;
};

SignificantDigits significantDigits(double value, int count);

} // namespace statcalc

#include "number/SignificantDigits.h"

#include "number/BigUnsigned.h"
#include "number/Ieee754.h"

#include <cstdint>

namespace statcalc {

SignificantDigits significantDigits(double value, int count)
{
    const DecodedDouble decoded = decodeDouble(value);
    const std::uint64_t significand = decoded.significand;
    if (significand == 0)
        return {};
    const int binaryExponent = decoded.exponent;

    // The exact value as a decimal integer times a power of ten: m × 2^-n = m × 5^n × 10^-n.
    BigUnsigned exact(significand);
    int decimalExponent = 0;
    if (binaryExponent >= 0) {
        exact.shiftLeft(binaryExponent);
    } else {
        exact.multiplyByPower(5, -binaryExponent);
        decimalExponent = binaryExponent;
    }
    std::string digits = exact.toDecimal();
    int pointPosition = static_cast<int>(digits.size()) + decimalExponent;

    if (digits.size() > static_cast<std::size_t>(count)) {
        const bool roundUp = digits[static_cast<std::size_t>(count)] >= '5';
        digits.resize(static_cast<std::size_t>(count));
        if (roundUp) {
            std::size_t last = digits.size();
            while (last > 0 && digits[last - 1] == '9')
                digits[--last] = '0';
            if (last == 0) {
                digits.insert(digits.begin(), '1');
                ++pointPosition;
            } else {
                ++digits[last - 1];
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return {digits, pointPosition};
}

} // namespace statcalc

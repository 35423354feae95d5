#include "number/SignificantDigits.h"

#include "number/BigUnsigned.h"

#include <cstdint>
#include <cstring>

namespace statcalc {

namespace {

constexpr int kFractionBits = 52;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
constexpr int kExponentMask = 0x7ff;
// value = significand × 2^(exponent field - kScaleBias), the exponent field taken as 1 for
// subnormals.
constexpr int kScaleBias = 1075;

} // namespace

SignificantDigits significantDigits(double value, int count)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int exponentField = static_cast<int>(bits >> kFractionBits) & kExponentMask;
    std::uint64_t significand = bits & kFractionMask;
    if (exponentField != 0)
        significand |= kFractionMask + 1;
    if (significand == 0)
        return {};
    const int binaryExponent = (exponentField == 0 ? 1 : exponentField) - kScaleBias;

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

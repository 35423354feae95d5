#include "number/DecimalToDouble.h"

#include "number/BigUnsigned.h"
#include "number/Ieee754.h"

#include <string>

namespace statcalc {

namespace {

constexpr int kSignificandBits = 53;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << (kSignificandBits - 1);
// value = significand × 2^-scale with the significand below 2^53; a normal double has its
// significand from 2^52 up, the subnormals share the scale of the smallest one, 2^-1074.
constexpr int kSubnormalScale = 1074;
constexpr int kExponentBias = 1023;
constexpr std::uint64_t kInfinityBits = std::uint64_t{0x7ff} << 52;
// Every value from 10^309 on is above the largest double (1.8e308); every value below 10^-324
// is below half the smallest subnormal (4.9e-324).
constexpr std::int64_t kOverflowDecimalExponent = 309;
constexpr std::int64_t kUnderflowDecimalExponent = -324;
// No halfway point between two doubles has more significant digits than 767: digits beyond these
// can only tell whether the value is above the truncated one, which a final 1 keeps (the dropped
// tail is never all zeros, as trailing zeros are gone).
constexpr std::size_t kMaxSignificantDigits = 780;

} // namespace

double decimalToDouble(std::string_view digits, std::int64_t exponent)
{
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == '0') {
        digits.remove_suffix(1);
        ++exponent;
    }
    if (digits.empty())
        return 0.0;
    // The value lies in [10^(magnitude - 1), 10^magnitude).
    const std::int64_t magnitude = static_cast<std::int64_t>(digits.size()) + exponent;
    if (magnitude - 1 >= kOverflowDecimalExponent)
        return fromBits<double>(kInfinityBits);
    if (magnitude <= kUnderflowDecimalExponent)
        return 0.0;
    std::string kept(digits.substr(0, kMaxSignificantDigits));
    if (digits.size() > kMaxSignificantDigits) {
        kept.push_back('1');
        exponent += static_cast<std::int64_t>(digits.size() - kMaxSignificantDigits) - 1;
    }

    // value = numerator / denominator, both exact.
    BigUnsigned numerator = BigUnsigned::fromDecimal(kept);
    BigUnsigned denominator(1);
    if (exponent >= 0)
        numerator.multiplyByPower(10, static_cast<int>(exponent));
    else
        denominator.multiplyByPower(10, static_cast<int>(-exponent));

    // The scale that brings the quotient into [2^52, 2^53), or the subnormals' scale if that is
    // smaller.
    int scale = kSignificandBits - 1 - (numerator.bitLength() - denominator.bitLength());
    const auto scaled = [&numerator, &denominator](int bits, BigUnsigned& dividend,
                                                   BigUnsigned& divisor) {
        dividend = numerator;
        divisor = denominator;
        if (bits >= 0)
            dividend.shiftLeft(bits);
        else
            divisor.shiftLeft(-bits);
    };
    BigUnsigned dividend;
    BigUnsigned divisor;
    scaled(scale, dividend, divisor);
    BigUnsigned lowestNormal = divisor;
    lowestNormal.shiftLeft(kSignificandBits - 1);
    if (compare(dividend, lowestNormal) < 0)
        ++scale;
    if (scale > kSubnormalScale)
        scale = kSubnormalScale;
    scaled(scale, dividend, divisor);

    // The 53-bit quotient, one bit at a time; what is left of the dividend is the remainder.
    std::uint64_t significand = 0;
    BigUnsigned bitValue = divisor;
    bitValue.shiftLeft(kSignificandBits - 1);
    for (int bit = kSignificandBits - 1; bit >= 0; --bit) {
        if (compare(dividend, bitValue) >= 0) {
            dividend.subtract(bitValue);
            significand |= std::uint64_t{1} << bit;
        }
        bitValue.shiftRightOne();
    }
    dividend.shiftLeft(1);
    const int half = compare(dividend, divisor);
    if (half > 0 || (half == 0 && (significand & 1) != 0))
        ++significand;
    if (significand == kHiddenBit << 1) {
        significand = kHiddenBit;
        --scale;
    }

    if (significand < kHiddenBit)
        return fromBits<double>(significand);
    const int biasedExponent = kSignificandBits - 1 - scale + kExponentBias;
    if (biasedExponent >= 0x7ff)
        return fromBits<double>(kInfinityBits);
    return fromBits<double>(std::uint64_t{static_cast<std::uint32_t>(biasedExponent)} << 52 |
                            (significand & (kHiddenBit - 1)));
}

} // namespace statcalc

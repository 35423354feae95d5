#include "number/NumberToText.h"

#include "number/BigUnsigned.h"
#include "number/Ieee754.h"
#include "number/SignificantDigits.h"

namespace statcalc {

namespace {

constexpr int kSignificantDigits = 6;
// Exponent form from 10^6 on and below 10^-4: the point positions outside (-4, 6].
constexpr int kSmallestDecimalPoint = -3;
constexpr int kLargestDecimalPoint = kSignificantDigits;

// The decimal digits of a magnitude, made here rather than by the C library.
std::string decimal(std::uint64_t magnitude)
{
    return BigUnsigned(magnitude).toDecimal();
}

std::u16string utf16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

std::string exponentForm(std::string digits, int pointPosition)
{
    if (digits.size() > 1)
        digits.insert(1, 1, '.');
    const int exponent = pointPosition - 1;
    const std::string exponentDigits =
        decimal(static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent));
    return digits + (exponent < 0 ? "e-" : "e+") + (exponentDigits.size() < 2 ? "0" : "") +
           exponentDigits;
}

std::string decimalForm(std::string digits, int pointPosition)
{
    if (pointPosition <= 0)
        return "0." + std::string(static_cast<std::size_t>(-pointPosition), '0') + digits;
    const auto integerDigits = static_cast<std::size_t>(pointPosition);
    if (integerDigits >= digits.size())
        return digits + std::string(integerDigits - digits.size(), '0');
    return digits.insert(integerDigits, 1, '.');
}

} // namespace

std::u16string doubleToText(double value)
{
    const DecodedDouble decoded = decodeDouble(value);
    const bool negative = decoded.negative;
    if (decoded.isNaN)
        return u"nan";
    if (decoded.isInfinite)
        return negative ? u"-inf" : u"inf";
    if (decoded.significand == 0)
        return u"0";

    const SignificantDigits rounded = significantDigits(value, kSignificantDigits);
    const bool inExponentForm = rounded.pointPosition < kSmallestDecimalPoint ||
                                rounded.pointPosition > kLargestDecimalPoint;
    const std::string text = inExponentForm ? exponentForm(rounded.digits, rounded.pointPosition)
                                            : decimalForm(rounded.digits, rounded.pointPosition);
    return utf16(negative ? "-" + text : text);
}

std::u16string intToText(std::int32_t value)
{
    // The magnitude in 64 bits: -2147483648 has none in 32.
    const std::int64_t wide = value;
    const std::string digits = decimal(static_cast<std::uint64_t>(wide < 0 ? -wide : wide));
    return utf16(value < 0 ? "-" + digits : digits);
}

} // namespace statcalc

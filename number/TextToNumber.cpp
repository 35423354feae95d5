#include "number/TextToNumber.h"

#include "number/CLocaleNumberText.h"
#include "number/DecimalToDouble.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace statcalc {

namespace {

// Qt's reading (double-conversion's) saturates a written exponent at this, far beyond where every
// value is 0 or infinity.
constexpr std::int64_t kExponentLimit = 1073741823;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The reading of double-conversion's StringToDouble with no flags: sign, digits with one '.',
// exponent, nothing else; nothing for any other text.
std::optional<double> decimalNumber(std::string_view text)
{
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;

    std::string digits;
    std::int64_t exponent = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
        digits.push_back(text[at]);
    bool anyDigit = !digits.empty();
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && isDigit(text[at]); ++at) {
            digits.push_back(text[at]);
            --exponent;
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return std::nullopt;

    if (at < text.size() && text[at] == 'e') {
        ++at;
        const bool negativeExponent = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        if (at == text.size() || !isDigit(text[at]))
            return std::nullopt;
        std::int64_t written = 0;
        for (; at < text.size() && isDigit(text[at]); ++at)
            written = std::min(written * 10 + (text[at] - '0'), kExponentLimit);
        exponent += negativeExponent ? -written : written;
    }
    if (at != text.size())
        return std::nullopt;

    const double magnitude = decimalToDouble(digits, exponent);
    // A nonzero number lost to underflow gives +0, whatever its sign. The zero is told by its
    // bits: a comparison would take subnormals for zero where the hardware flushes them.
    std::uint64_t magnitudeBits;
    std::memcpy(&magnitudeBits, &magnitude, sizeof magnitudeBits);
    if (magnitudeBits == 0 && digits.find_first_not_of('0') != std::string::npos)
        return 0.0;
    return negative ? -magnitude : magnitude;
}

// The double as Qt rounds it to float, computed on the bit patterns.
float roundedToFloat(double value)
{
    constexpr std::uint64_t kDoubleSign = std::uint64_t{1} << 63;
    constexpr std::uint64_t kDoubleFraction = (std::uint64_t{1} << 52) - 1;
    constexpr std::uint64_t kFloatMaxAsDouble = 0x47efffffe0000000;
    constexpr std::uint32_t kFloatSign = std::uint32_t{1} << 31;
    constexpr std::uint32_t kFloatInfinity = 0x7f800000;
    // value = significand × 2^(scale) for both formats' encodings.
    constexpr int kDoubleScaleBias = 1075;
    constexpr int kFloatSmallestScale = -149;
    constexpr int kFloatFractionBits = 23;

    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t sign = (bits & kDoubleSign) != 0 ? kFloatSign : 0;
    const std::uint64_t magnitudeBits = bits & ~kDoubleSign;
    const auto floatOf = [](std::uint32_t floatBits) {
        float result;
        std::memcpy(&result, &floatBits, sizeof result);
        return result;
    };
    if (magnitudeBits > kFloatMaxAsDouble)
        return floatOf(sign | kFloatInfinity);
    if (magnitudeBits == 0)
        return floatOf(sign);

    const int exponentField = static_cast<int>(magnitudeBits >> 52);
    std::uint64_t significand = magnitudeBits & kDoubleFraction;
    if (exponentField != 0)
        significand |= kDoubleFraction + 1;
    const int scale = (exponentField == 0 ? 1 : exponentField) - kDoubleScaleBias;
    int topBit = 63;
    while ((significand >> topBit) == 0)
        --topBit;
    // The float's unit in the last place: 24 bits below the top one, no finer than a subnormal's.
    const int floatScale = std::max(scale + topBit - kFloatFractionBits, kFloatSmallestScale);
    const int shift = floatScale - scale;
    std::uint64_t floatSignificand = 0;
    if (shift < 64) {
        floatSignificand = significand >> shift;
        const std::uint64_t rest = significand & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (floatSignificand & 1) != 0))
            ++floatSignificand;
    }
    // Qt gives +0 for a nonzero double that rounds to float 0.
    if (floatSignificand == 0)
        return 0.0f;
    // A carry into the next power of two lands on the next exponent's encoding by itself.
    const auto biasedExponent = static_cast<std::uint32_t>(floatScale - kFloatSmallestScale);
    return floatOf(sign | ((biasedExponent << kFloatFractionBits) +
                           static_cast<std::uint32_t>(floatSignificand)));
}

} // namespace

float textToFloat(std::u16string_view text)
{
    const std::optional<std::string> ascii = cLocaleNumberText(text);
    if (!ascii)
        return 0.0f;
    if (*ascii == "nan")
        return std::numeric_limits<float>::quiet_NaN();
    if (*ascii == "inf" || *ascii == "+inf")
        return std::numeric_limits<float>::infinity();
    if (*ascii == "-inf")
        return -std::numeric_limits<float>::infinity();
    const std::optional<double> number = decimalNumber(*ascii);
    return number ? roundedToFloat(*number) : 0.0f;
}

std::int32_t textToInt(std::u16string_view text)
{
    const std::optional<std::string> ascii = cLocaleNumberText(text);
    if (!ascii)
        return 0;
    std::string_view rest = *ascii;
    const bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+'))
        rest.remove_prefix(1);
    if (rest.empty())
        return 0;
    // The magnitude, held only while it can still fit; 2^31 fits with a minus sign.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (const char c : rest) {
        if (!isDigit(c))
            return 0;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kLimit)
            return 0;
    }
    if (negative)
        return static_cast<std::int32_t>(-magnitude);
    return magnitude < kLimit ? static_cast<std::int32_t>(magnitude) : 0;
}

} // namespace statcalc

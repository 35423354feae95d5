#include "number/TextToNumber.h"

#include "number/CLocaleNumberText.h"
#include "number/DecimalToDouble.h"
#include "number/Extended.h"

#include <algorithm>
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
    // A nonzero number lost to underflow gives +0, whatever its sign. The zero is told in the
    // extended format: a hardware comparison would take subnormals for zero where it flushes them.
    if (Extended(magnitude) == 0 && digits.find_first_not_of('0') != std::string::npos)
        return 0.0;
    return negative ? -magnitude : magnitude;
}

// The double as Qt rounds it to float: once, to nearest, except that every double above FLT_MAX
// in magnitude gives infinity of its sign and a nonzero double that rounds to 0 gives +0. Compared
// in the extended format, so that no hardware state flushes subnormals.
float roundedToFloat(double value)
{
    const Extended exact(value);
    if (fabs(exact) > Extended(std::numeric_limits<float>::max()))
        return exact < 0 ? -std::numeric_limits<float>::infinity()
                         : std::numeric_limits<float>::infinity();
    const auto rounded = static_cast<float>(exact);
    return Extended(rounded) == 0 && exact != 0 ? 0.0f : rounded;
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

#include "number/TextToNumber.h"

#include <cstdlib>
#include <string>

namespace statcalc {

namespace {

// Interim: ASCII texts through the C library.
std::string asciiOf(std::u16string_view text)
{
    std::string ascii;
    for (const char16_t unit : text)
        ascii.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    return ascii;
}

} // namespace

float textToFloat(std::u16string_view text)
{
    const std::string ascii = asciiOf(text);
    char* end = nullptr;
    const double value = std::strtod(ascii.c_str(), &end);
    return *end == '\0' && !ascii.empty() ? static_cast<float>(value) : 0.0f;
}

std::int32_t textToInt(std::u16string_view text)
{
    const std::string ascii = asciiOf(text);
    char* end = nullptr;
    const long long value = std::strtoll(ascii.c_str(), &end, 10);
    if (*end != '\0' || ascii.empty() || value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<std::int32_t>(value);
}

} // namespace statcalc

#include "number/NumberToText.h"

#include <cstdio>

namespace statcalc {

namespace {

// Interim: through the C library.
std::u16string widened(const char* ascii)
{
    std::u16string text;
    for (; *ascii != '\0'; ++ascii)
        text.push_back(static_cast<char16_t>(*ascii));
    return text;
}

} // namespace

std::u16string doubleToText(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return widened(buffer);
}

std::u16string intToText(std::int32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
    return widened(buffer);
}

} // namespace statcalc

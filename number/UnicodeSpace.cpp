#include "number/UnicodeSpace.h"

#include <algorithm>
#include <array>

namespace statcalc {

namespace {

struct UnitRange
{
    char16_t first;
    char16_t last;
};

constexpr std::array<UnitRange, 9> kSpaces{{
    {0x0009, 0x000d},
    {0x0020, 0x0020},
    {0x0085, 0x0085},
    {0x00a0, 0x00a0},
    {0x1680, 0x1680},
    {0x2000, 0x200a},
    {0x2028, 0x2029},
    {0x202f, 0x202f},
    {0x205f, 0x205f},
}};
constexpr char16_t kIdeographicSpace = 0x3000;

} // namespace

bool isUnicodeSpace(char16_t unit)
{
    return unit == kIdeographicSpace ||
           std::any_of(kSpaces.begin(), kSpaces.end(), [unit](const UnitRange& range) {
               return unit >= range.first && unit <= range.last;
           });
}

} // namespace statcalc

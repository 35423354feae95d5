#pragma once

// The x87 unit's long double, for the tests that compare the software type with it (x86-64 only).

#include "number/Extended.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64,
              "these tests compare with the x87 unit's long double");

namespace statcalc::testing {

// The 80-bit image: the significand in the first eight bytes, sign and exponent in the next two.
inline long double toLongDouble(const Extended& x)
{
    long double value = 0;
    const std::uint64_t significand = x.significand();
    const std::uint16_t signAndExponent = x.signAndExponent();
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &signAndExponent, 2);
    return value;
}

inline Extended fromLongDouble(long double value)
{
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &value, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, 2);
    return Extended::fromImage(signAndExponent, significand);
}

inline bool sameImage(const Extended& a, const Extended& b)
{
    return a.signAndExponent() == b.signAndExponent() && a.significand() == b.significand();
}

// "sign and exponent:significand" in hex, and the value.
inline QString imageText(const Extended& x)
{
    char text[80];
    std::snprintf(text, sizeof text, "%04x:%016llx (%La)", x.signAndExponent(),
                  static_cast<unsigned long long>(x.significand()), toLongDouble(x));
    return QString::fromLatin1(text);
}

} // namespace statcalc::testing

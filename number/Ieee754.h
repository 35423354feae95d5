#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "statcalc needs IEEE 754 float and double");

namespace statcalc {

// Floats and doubles are read from and written to their bits, never converted by the hardware,
// whose results could depend on the thread's floating-point state.

template <typename Interchange>
using BitsOf = std::conditional_t<sizeof(Interchange) == 4, std::uint32_t, std::uint64_t>;

template <typename Interchange> BitsOf<Interchange> bitsOf(Interchange value)
{
    BitsOf<Interchange> bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

template <typename Interchange> Interchange fromBits(BitsOf<Interchange> bits)
{
    Interchange value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A double as its bits hold it.
struct DecodedDouble
{
    bool negative;
    bool isNaN;
    bool isInfinite;
    // For finite values |value| = significand × 2^exponent, the significand below 2^53 and 0 for
    // zeros; subnormals share the exponent of the smallest normal numbers' last place, -1074.
    std::uint64_t significand;
    int exponent;
};

inline DecodedDouble decodeDouble(double value)
{
    constexpr int kFractionBits = 52;
    constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
    constexpr int kExponentOnes = 0x7ff;
    constexpr int kScaleBias = 1075;
    const std::uint64_t bits = bitsOf(value);
    const int exponentField = static_cast<int>(bits >> kFractionBits) & kExponentOnes;
    const std::uint64_t fraction = bits & kFractionMask;
    DecodedDouble d{};
    d.negative = (bits >> 63) != 0;
    if (exponentField == kExponentOnes) {
        d.isNaN = fraction != 0;
        d.isInfinite = fraction == 0;
        return d;
    }
    d.significand = exponentField == 0 ? fraction : fraction | (kFractionMask + 1);
    d.exponent = (exponentField == 0 ? 1 : exponentField) - kScaleBias;
    return d;
}

} // namespace statcalc

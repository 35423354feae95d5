#pragma once

#include <cstdint>

namespace statcalc {

// A number in the 80-bit extended format: a sign bit, a 15-bit exponent and a 64-bit significand
// whose integer bit is explicit. The arithmetic is done in software, bit for bit as the x87 unit
// does it at 64-bit precision rounding to nearest (ties to even), over the whole format:
// subnormals, infinities and NaNs, down to which NaN an operation passes on. So the results are
// the same on every CPU and in every floating-point state a thread may be in. The value holds the
// exact 80-bit image.
//
// Construction from float, double and the integers is implicit and exact, so that mixed
// expressions read as they would with a built-in type; rounding to float or double is always
// spelt out (static_cast).
class Extended
{
public:
    constexpr Extended() = default;
    // Read from the bit pattern, not converted by the hardware. A signalling NaN comes out quiet,
    // as the x87 unit loads it.
    Extended(float value);
    Extended(double value);
    constexpr Extended(std::int32_t value) : Extended(std::int64_t{value}) {}
    constexpr Extended(std::int64_t value) : image(fromInteger(value)) {}

    static constexpr Extended fromImage(std::uint16_t signAndExponent, std::uint64_t significand)
    {
        Extended value;
        value.image = {significand, signAndExponent};
        return value;
    }
    constexpr std::uint16_t signAndExponent() const { return image.signAndExponent; }
    constexpr std::uint64_t significand() const { return image.significand; }

    // Rounded to nearest, ties to even, with subnormal results and overflow to infinity.
    explicit operator float() const;
    explicit operator double() const;
    // Truncated toward zero. NaN and values outside the int range give INT32_MIN, the x87 unit's
    // integer indefinite.
    explicit operator std::int32_t() const;

    // Flips the sign, NaN included.
    constexpr Extended operator-() const
    {
        return fromImage(static_cast<std::uint16_t>(signAndExponent() ^ kSignBit), significand());
    }

    friend Extended operator+(const Extended& a, const Extended& b);
    friend Extended operator-(const Extended& a, const Extended& b);
    friend Extended operator*(const Extended& a, const Extended& b);
    friend Extended operator/(const Extended& a, const Extended& b);
    Extended& operator+=(const Extended& b) { return *this = *this + b; }
    Extended& operator-=(const Extended& b) { return *this = *this - b; }
    Extended& operator*=(const Extended& b) { return *this = *this * b; }
    Extended& operator/=(const Extended& b) { return *this = *this / b; }

    // NaN compares unordered: every comparison with it is false, except !=.
    friend bool operator==(const Extended& a, const Extended& b);
    friend bool operator!=(const Extended& a, const Extended& b) { return !(a == b); }
    friend bool operator<(const Extended& a, const Extended& b);
    friend bool operator>(const Extended& a, const Extended& b) { return b < a; }
    friend bool operator<=(const Extended& a, const Extended& b);
    friend bool operator>=(const Extended& a, const Extended& b) { return b <= a; }

    static constexpr std::uint16_t kSignBit = 0x8000;

private:
    // Little-endian like the x87 unit's memory image: the significand first.
    struct Image
    {
        std::uint64_t significand = 0;
        std::uint16_t signAndExponent = 0;
    };

    static constexpr Image fromInteger(std::int64_t value)
    {
        if (value == 0)
            return {};
        const bool negative = value < 0;
        // Negated as unsigned, which is defined for INT64_MIN too.
        const std::uint64_t magnitude =
            negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        const int leadingZeros = __builtin_clzll(magnitude);
        const auto biasedExponent = static_cast<std::uint16_t>(16383 + 63 - leadingZeros);
        return {magnitude << leadingZeros,
                static_cast<std::uint16_t>((negative ? kSignBit : 0) | biasedExponent)};
    }

    Image image;
};

// The functions the computation needs, as the x87 unit gives them.
bool isnan(const Extended& x); // also true for the encodings the x87 unit rejects
Extended ceil(const Extended& x);

constexpr Extended fabs(const Extended& x)
{
    return Extended::fromImage(
        static_cast<std::uint16_t>(x.signAndExponent() & ~Extended::kSignBit), x.significand());
}

constexpr Extended copysign(const Extended& magnitude, const Extended& sign)
{
    return Extended::fromImage(
        static_cast<std::uint16_t>((magnitude.signAndExponent() & ~Extended::kSignBit) |
                                   (sign.signAndExponent() & Extended::kSignBit)),
        magnitude.significand());
}

} // namespace statcalc

#pragma once

#include "number/Ieee754.h"

#include <cstdint>
#include <limits>
#include <optional>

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

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    Extended& operator+=(Extended b) { return *this = *this + b; }
    Extended& operator-=(Extended b) { return *this = *this - b; }
    Extended& operator*=(Extended b) { return *this = *this * b; }
    Extended& operator/=(Extended b) { return *this = *this / b; }

    // NaN compares unordered: every comparison with it is false, except !=.
    friend bool operator==(Extended a, Extended b);
    friend bool operator!=(Extended a, Extended b) { return !(a == b); }
    friend bool operator<(Extended a, Extended b);
    friend bool operator>(Extended a, Extended b) { return b < a; }
    friend bool operator<=(Extended a, Extended b);
    friend bool operator>=(Extended a, Extended b) { return b <= a; }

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
bool isnan(Extended x); // also true for the encodings the x87 unit rejects
Extended ceil(Extended x);

constexpr Extended fabs(Extended x)
{
    return Extended::fromImage(
        static_cast<std::uint16_t>(x.signAndExponent() & ~Extended::kSignBit), x.significand());
}

constexpr Extended copysign(Extended magnitude, Extended sign)
{
    return Extended::fromImage(
        static_cast<std::uint16_t>((magnitude.signAndExponent() & ~Extended::kSignBit) |
                                   (sign.signAndExponent() & Extended::kSignBit)),
        magnitude.significand());
}

// The implementation: everything inline, so that the compiler can fold constants and keep
// values in registers across the many small operations of a search.

namespace extended_detail {

__extension__ typedef unsigned __int128 Wide;

inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
inline constexpr int kExtendedBias = 16383;
inline constexpr int kMaxBiasedExponent = 0x7fff;

// A binary floating-point format, as far as rounding and encoding need it. The exponents are
// those of the leading significand bit.
struct BinaryFormat
{
    int precision;
    int minExponent;
    int maxExponent;
    int exponentBits;
};

inline constexpr BinaryFormat kExtendedFormat{64, 1 - kExtendedBias, kExtendedBias, 15};
inline constexpr BinaryFormat kDoubleFormat{53, -1022, 1023, 11};
inline constexpr BinaryFormat kFloatFormat{24, -126, 127, 8};

[[gnu::always_inline]] inline int leadingZeros(Wide x)
{
    const auto high = static_cast<std::uint64_t>(x >> 64);
    if (high != 0)
        return __builtin_clzll(high);
    return 64 + __builtin_clzll(static_cast<std::uint64_t>(x));
}

// An exact value, or one whose bits beyond the 128 kept are folded into the lowest ("sticky"):
// (-1)^negative * significand * 2^(exponent - 127), with bit 127 of the significand set.
struct Unrounded
{
    bool negative;
    int exponent;
    Wide significand;
};

// significand * 2^lowestBitExponent, normalized; sticky marks nonzero bits below the lowest.
[[gnu::always_inline]] inline Unrounded normalized(bool negative, Wide significand,
                                                   int lowestBitExponent, bool sticky = false)
{
    const int zeros = leadingZeros(significand);
    return {negative, lowestBitExponent + 127 - zeros,
            (significand << zeros) | static_cast<Wide>(sticky)};
}

// A value rounded to a format: significand holds precision bits, its leading bit clear for a
// subnormal (exponent is then the format's minimum); exponent past the maximum is infinity.
struct Rounded
{
    bool negative;
    int exponent;
    std::uint64_t significand;
};

// The one rounding routine, to nearest with ties to even, for every format: the first bit below
// the precision (or below the smallest subnormal) is the half-way bit, and any bit after it makes
// the rest sticky.
[[gnu::always_inline]] inline Rounded roundTo(const BinaryFormat& format, const Unrounded& value)
{
    const auto high = static_cast<std::uint64_t>(value.significand >> 64);
    const auto low = static_cast<std::uint64_t>(value.significand);
    int exponent = value.exponent;
    // Bits of the high word below the precision; more for a subnormal result.
    int dropped = 64 - format.precision;
    if (exponent < format.minExponent) {
        dropped += format.minExponent - exponent;
        exponent = format.minExponent;
    }
    if (dropped > 64) // below half of the smallest subnormal
        return {value.negative, exponent, 0};
    std::uint64_t kept = high;
    bool halfWay = (low >> 63) != 0;
    bool sticky = (low << 1) != 0;
    if (dropped > 0) {
        kept = dropped == 64 ? 0 : high >> dropped;
        halfWay = ((high >> (dropped - 1)) & 1) != 0;
        sticky = (high & ((std::uint64_t{1} << (dropped - 1)) - 1)) != 0 || low != 0;
    }
    if (halfWay && (sticky || (kept & 1) != 0)) {
        ++kept;
        const bool carried = format.precision == 64 ? kept == 0 : (kept >> format.precision) != 0;
        if (carried) { // into the next binade
            kept = std::uint64_t{1} << (format.precision - 1);
            ++exponent;
        }
    }
    return {value.negative, exponent, kept};
}

// The biased exponent field of a rounded value: zero for zero and subnormals, all ones for
// infinity.
[[gnu::always_inline]] inline std::uint64_t biasedExponent(const BinaryFormat& format,
                                                           const Rounded& rounded)
{
    if (rounded.exponent > format.maxExponent)
        return (std::uint64_t{1} << format.exponentBits) - 1;
    if ((rounded.significand >> (format.precision - 1)) == 0)
        return 0;
    return static_cast<std::uint64_t>(rounded.exponent + format.maxExponent);
}

[[gnu::always_inline]] inline Extended encodeExtended(const Rounded& rounded)
{
    const std::uint64_t exponentField = biasedExponent(kExtendedFormat, rounded);
    const std::uint64_t significand =
        exponentField == kMaxBiasedExponent ? kIntegerBit : rounded.significand;
    return Extended::fromImage(
        static_cast<std::uint16_t>((rounded.negative ? Extended::kSignBit : 0) | exponentField),
        significand);
}

[[gnu::always_inline]] inline Extended rounded(const Unrounded& value)
{
    return encodeExtended(roundTo(kExtendedFormat, value));
}

inline Extended zero(bool negative)
{
    return Extended::fromImage(negative ? Extended::kSignBit : 0, 0);
}

inline Extended infinity(bool negative)
{
    return Extended::fromImage(
        static_cast<std::uint16_t>((negative ? Extended::kSignBit : 0) | kMaxBiasedExponent),
        kIntegerBit);
}

// What the x87 unit returns for an invalid operation: the negative quiet NaN "real indefinite".
inline Extended defaultNaN()
{
    return Extended::fromImage(Extended::kSignBit | kMaxBiasedExponent, kIntegerBit | kQuietBit);
}

inline Extended quieted(Extended nan)
{
    return Extended::fromImage(nan.signAndExponent(), nan.significand() | kQuietBit);
}

// An operand as the arithmetic sees it. Unsupported are the encodings that the x87 unit rejects
// as invalid operands: an integer bit that disagrees with a nonzero exponent (unnormals, pseudo-
// infinities, pseudo-NaNs). A zero exponent with the integer bit set (a pseudo-denormal) is read
// as the value it stands for.
enum class Kind
{
    Zero,
    Finite,
    Infinite,
    NaN,
    Unsupported,
};

// value = significand * 2^(exponent - 63) for Finite, with bit 63 of the significand set.
struct Decoded
{
    Kind kind;
    bool negative;
    int exponent;
    std::uint64_t significand;
};

[[gnu::always_inline]] inline Decoded decode(Extended x)
{
    const bool negative = (x.signAndExponent() & Extended::kSignBit) != 0;
    const int exponentField = x.signAndExponent() & kMaxBiasedExponent;
    const std::uint64_t significand = x.significand();
    const bool integerBit = (significand & kIntegerBit) != 0;
    if (exponentField == kMaxBiasedExponent) {
        if (!integerBit)
            return {Kind::Unsupported, negative, 0, 0};
        return {(significand << 1) == 0 ? Kind::Infinite : Kind::NaN, negative, 0, significand};
    }
    if (exponentField == 0) {
        if (significand == 0)
            return {Kind::Zero, negative, 0, 0};
        const int zeros = __builtin_clzll(significand);
        return {Kind::Finite, negative, 1 - kExtendedBias - zeros, significand << zeros};
    }
    if (!integerBit)
        return {Kind::Unsupported, negative, 0, 0};
    return {Kind::Finite, negative, exponentField - kExtendedBias, significand};
}

[[gnu::always_inline]] inline Unrounded unrounded(const Decoded& d)
{
    return {d.negative, d.exponent, Wide{d.significand} << 64};
}

// The NaN that an operation passes on when at least one operand is NaN: a quiet NaN before a
// signalling one, then the larger significand, then the positive one; always made quiet. A quiet
// NaN has the quiet bit set, so its significand is always the larger one.
inline Extended propagatedNaN(Extended a, const Decoded& da, Extended b, const Decoded& db)
{
    if (db.kind != Kind::NaN)
        return quieted(a);
    if (da.kind != Kind::NaN)
        return quieted(b);
    if (a.significand() != b.significand())
        return quieted(a.significand() > b.significand() ? a : b);
    return quieted(da.negative ? b : a);
}

// The result of an operation with an unsupported or a NaN operand; none for other operands.
[[gnu::always_inline]] inline std::optional<Extended> nanResult(Extended a, const Decoded& da,
                                                                Extended b, const Decoded& db)
{
    if (da.kind == Kind::Unsupported || db.kind == Kind::Unsupported)
        return defaultNaN();
    if (da.kind == Kind::NaN || db.kind == Kind::NaN)
        return propagatedNaN(a, da, b, db);
    return std::nullopt;
}

// The sum of two finite nonzero values.
[[gnu::always_inline]] inline Extended finiteSum(const Decoded& da, const Decoded& db)
{
    // The larger magnitude first; the result takes its sign.
    const bool aIsLarger = da.exponent > db.exponent ||
                           (da.exponent == db.exponent && da.significand >= db.significand);
    const Decoded& large = aIsLarger ? da : db;
    const Decoded& small = aIsLarger ? db : da;
    // One bit of headroom above the larger significand for a carry. The smaller one is shifted
    // into the 63 bits below; whatever falls off the end sets the lowest bit, which lies far below
    // the half-way point and so only breaks ties.
    const Wide largeBits = Wide{large.significand} << 63;
    Wide smallBits = Wide{small.significand} << 63;
    const int distance = large.exponent - small.exponent;
    if (distance >= 127) {
        smallBits = 1;
    } else if (distance > 63) {
        const bool lost = (smallBits & ((Wide{1} << distance) - 1)) != 0;
        smallBits = (smallBits >> distance) | static_cast<Wide>(lost);
    } else {
        smallBits >>= distance; // exact: the 63 bits below are zero
    }
    const Wide total =
        large.negative == small.negative ? largeBits + smallBits : largeBits - smallBits;
    if (total == 0) // exact cancellation gives +0 when rounding to nearest
        return zero(false);
    return rounded(normalized(large.negative, total, large.exponent - 126));
}

[[gnu::always_inline]] inline Extended sum(Extended a, Extended b, bool subtract)
{
    const Decoded da = decode(a);
    Decoded db = decode(b);
    db.negative = db.negative != subtract;
    if (da.kind == Kind::Finite && db.kind == Kind::Finite) // the usual case first
        return finiteSum(da, db);
    if (const std::optional<Extended> nan = nanResult(a, da, b, db))
        return *nan;
    if (da.kind == Kind::Infinite) {
        if (db.kind == Kind::Infinite && da.negative != db.negative)
            return defaultNaN();
        return infinity(da.negative);
    }
    if (db.kind == Kind::Infinite)
        return infinity(db.negative);
    if (da.kind == Kind::Zero && db.kind == Kind::Zero)
        return zero(da.negative && db.negative);
    return rounded(unrounded(db.kind == Kind::Zero ? da : db));
}

enum class Order
{
    Less,
    Equal,
    Greater,
    Unordered,
};

[[gnu::always_inline]] inline Order compare(Extended a, Extended b)
{
    const Decoded da = decode(a);
    const Decoded db = decode(b);
    const auto unorderedKind = [](Kind kind) {
        return kind == Kind::NaN || kind == Kind::Unsupported;
    };
    if (unorderedKind(da.kind) || unorderedKind(db.kind))
        return Order::Unordered;
    if (da.kind == Kind::Zero && db.kind == Kind::Zero)
        return Order::Equal;
    // Magnitudes as one number each: zero, then finite values by exponent and significand, then
    // infinity. The exponent of a finite value is at least 1 - 16383 - 63.
    const auto magnitude = [](const Decoded& d) -> Wide {
        if (d.kind == Kind::Zero)
            return 0;
        if (d.kind == Kind::Infinite)
            return ~Wide{0};
        return (Wide{static_cast<std::uint64_t>(d.exponent + 2 * kExtendedBias)} << 64) |
               d.significand;
    };
    const bool aNegative = da.negative && da.kind != Kind::Zero;
    const bool bNegative = db.negative && db.kind != Kind::Zero;
    if (aNegative != bNegative)
        return aNegative ? Order::Less : Order::Greater;
    const Wide ma = magnitude(da);
    const Wide mb = magnitude(db);
    if (ma == mb)
        return Order::Equal;
    return (ma < mb) != aNegative ? Order::Less : Order::Greater;
}

[[gnu::always_inline]] inline Extended fromInterchange(const BinaryFormat& format,
                                                       std::uint64_t bits)
{
    const int fractionBits = format.precision - 1;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << fractionBits) - 1);
    const std::uint64_t exponentOnes = (std::uint64_t{1} << format.exponentBits) - 1;
    const std::uint64_t exponentField = (bits >> fractionBits) & exponentOnes;
    const bool negative = (bits >> (fractionBits + format.exponentBits)) != 0;
    if (exponentField == exponentOnes) {
        if (fraction == 0)
            return infinity(negative);
        return Extended::fromImage(
            static_cast<std::uint16_t>((negative ? Extended::kSignBit : 0) | kMaxBiasedExponent),
            kIntegerBit | kQuietBit | (fraction << (63 - fractionBits)));
    }
    if (exponentField == 0 && fraction == 0)
        return zero(negative);
    const std::uint64_t significand =
        exponentField == 0 ? fraction : fraction | (std::uint64_t{1} << fractionBits);
    // Exact, and a normal number in the extended format.
    const int zeros = __builtin_clzll(significand);
    const int exponent = (exponentField == 0 ? 1 : static_cast<int>(exponentField)) -
                         format.maxExponent + (63 - fractionBits) - zeros;
    return Extended::fromImage(static_cast<std::uint16_t>((negative ? Extended::kSignBit : 0) |
                                                          (exponent + kExtendedBias)),
                               significand << zeros);
}

[[gnu::always_inline]] inline std::uint64_t toInterchange(const BinaryFormat& format, Extended x)
{
    const int fractionBits = format.precision - 1;
    const std::uint64_t exponentOnes = (std::uint64_t{1} << format.exponentBits) - 1;
    const std::uint64_t quietBit = std::uint64_t{1} << (fractionBits - 1);
    const Decoded d = decode(x);
    const auto encoded = [&](bool negative, std::uint64_t exponentField, std::uint64_t fraction) {
        return (std::uint64_t{negative} << (fractionBits + format.exponentBits)) |
               (exponentField << fractionBits) | fraction;
    };
    switch (d.kind) {
    case Kind::Unsupported:
        return encoded(true, exponentOnes, quietBit);
    case Kind::NaN: // the payload's leading bits, made quiet
        return encoded(d.negative, exponentOnes,
                       ((x.significand() & ~kIntegerBit) >> (63 - fractionBits)) | quietBit);
    case Kind::Infinite:
        return encoded(d.negative, exponentOnes, 0);
    case Kind::Zero:
        return encoded(d.negative, 0, 0);
    case Kind::Finite:
        break;
    }
    const Rounded r = roundTo(format, unrounded(d));
    const std::uint64_t exponentField = biasedExponent(format, r);
    const std::uint64_t fraction =
        exponentField == exponentOnes ? 0 : r.significand & (quietBit * 2 - 1);
    return encoded(r.negative, exponentField, fraction);
}

} // namespace extended_detail

inline Extended::Extended(float value)
    : Extended(extended_detail::fromInterchange(extended_detail::kFloatFormat, bitsOf(value)))
{
}

inline Extended::Extended(double value)
    : Extended(extended_detail::fromInterchange(extended_detail::kDoubleFormat, bitsOf(value)))
{
}

inline Extended::operator float() const
{
    using namespace extended_detail;
    return fromBits<float>(static_cast<std::uint32_t>(toInterchange(kFloatFormat, *this)));
}

inline Extended::operator double() const
{
    using namespace extended_detail;
    return fromBits<double>(toInterchange(kDoubleFormat, *this));
}

inline Extended::operator std::int32_t() const
{
    using namespace extended_detail;
    constexpr std::int32_t kIndefinite = std::numeric_limits<std::int32_t>::min();
    const Decoded d = decode(*this);
    if (d.kind == Kind::Zero)
        return 0;
    if (d.kind != Kind::Finite || d.exponent > 30)
        return kIndefinite; // -2^31 itself comes out right, too
    if (d.exponent < 0)
        return 0;
    const auto magnitude = static_cast<std::int32_t>(d.significand >> (63 - d.exponent));
    return d.negative ? -magnitude : magnitude;
}

inline Extended operator+(Extended a, Extended b)
{
    return extended_detail::sum(a, b, false);
}

inline Extended operator-(Extended a, Extended b)
{
    return extended_detail::sum(a, b, true);
}

inline Extended operator*(Extended a, Extended b)
{
    using namespace extended_detail;
    const Decoded da = decode(a);
    const Decoded db = decode(b);
    const bool negative = da.negative != db.negative;
    if (da.kind == Kind::Finite && db.kind == Kind::Finite) { // the usual case first
        // The full 128-bit product is exact.
        return rounded(normalized(negative, Wide{da.significand} * db.significand,
                                  da.exponent + db.exponent - 126));
    }
    if (const std::optional<Extended> nan = nanResult(a, da, b, db))
        return *nan;
    if (da.kind == Kind::Infinite || db.kind == Kind::Infinite) {
        if (da.kind == Kind::Zero || db.kind == Kind::Zero)
            return defaultNaN();
        return infinity(negative);
    }
    return zero(negative);
}

inline Extended operator/(Extended a, Extended b)
{
    using namespace extended_detail;
    const Decoded da = decode(a);
    const Decoded db = decode(b);
    if (const std::optional<Extended> nan = nanResult(a, da, b, db))
        return *nan;
    const bool negative = da.negative != db.negative;
    if (da.kind == Kind::Infinite)
        return db.kind == Kind::Infinite ? defaultNaN() : infinity(negative);
    if (da.kind == Kind::Zero)
        return db.kind == Kind::Zero ? defaultNaN() : zero(negative);
    if (db.kind == Kind::Infinite)
        return zero(negative);
    if (db.kind == Kind::Zero)
        return infinity(negative);
    // 64 or 65 quotient bits, one more from the remainder, and whether anything is left: enough
    // for the half-way bit and the rest.
    const Wide numerator = Wide{da.significand} << 64;
    Wide quotient = numerator / db.significand;
    Wide remainder = (numerator - quotient * db.significand) << 1;
    const bool nextBit = remainder >= db.significand;
    if (nextBit)
        remainder -= db.significand;
    quotient = (quotient << 1) | static_cast<Wide>(nextBit);
    return rounded(normalized(negative, quotient, da.exponent - db.exponent - 65, remainder != 0));
}

inline bool operator==(Extended a, Extended b)
{
    using namespace extended_detail;
    return compare(a, b) == Order::Equal;
}

inline bool operator<(Extended a, Extended b)
{
    using namespace extended_detail;
    return compare(a, b) == Order::Less;
}

inline bool operator<=(Extended a, Extended b)
{
    using namespace extended_detail;
    const Order order = compare(a, b);
    return order == Order::Less || order == Order::Equal;
}

inline bool isnan(Extended x)
{
    using namespace extended_detail;
    return compare(x, x) == Order::Unordered;
}

inline Extended ceil(Extended x)
{
    using namespace extended_detail;
    const Decoded d = decode(x);
    switch (d.kind) {
    case Kind::Unsupported:
        return defaultNaN();
    case Kind::NaN:
        return quieted(x);
    case Kind::Zero:
    case Kind::Infinite:
        return x;
    case Kind::Finite:
        break;
    }
    if (d.exponent >= 63) // no fraction bits
        return rounded(unrounded(d));
    if (d.exponent < 0)
        return d.negative ? zero(true) : Extended(1);
    const int fractionBits = 63 - d.exponent;
    std::uint64_t integerPart = d.significand >> fractionBits;
    const bool hasFraction = (d.significand & ((std::uint64_t{1} << fractionBits) - 1)) != 0;
    if (hasFraction && !d.negative)
        ++integerPart;
    return rounded(normalized(d.negative, integerPart, 0));
}

} // namespace statcalc

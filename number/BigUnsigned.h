#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace statcalc {

// An unsigned integer of any size, exact: what the conversions between decimal text and binary
// floating point need to decide each rounding without error, and nothing more.
class BigUnsigned
{
public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);
    // The value of a text of decimal digits '0'..'9'.
    static BigUnsigned fromDecimal(std::string_view digits);

    bool isZero() const { return limbs.empty(); }
    // The number of bits up to the highest set one; 0 for zero.
    int bitLength() const;
    // The decimal digits, without leading zeros ("0" for zero).
    std::string toDecimal() const;

    void multiplyAdd(std::uint32_t factor, std::uint32_t addend);
    void multiplyByPower(std::uint32_t base, int exponent);
    void shiftLeft(int bits);
    void shiftRightOne();
    // Requires subtrahend <= *this.
    void subtract(const BigUnsigned& subtrahend);

    // Negative, zero or positive as a is below, equal to or above b.
    friend int compare(const BigUnsigned& a, const BigUnsigned& b);

private:
    std::uint32_t divideReturningRemainder(std::uint32_t divisor);
    void trim();

    // Little-endian 32-bit limbs without high zero limbs: zero has none.
    std::vector<std::uint32_t> limbs;
};

} // namespace statcalc

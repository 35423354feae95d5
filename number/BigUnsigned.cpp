#include "number/BigUnsigned.h"

namespace statcalc {

namespace {

constexpr std::uint64_t kLimbBase = std::uint64_t{1} << 32;
// The largest power of ten that fits a limb, for converting nine digits at a time.
constexpr std::uint32_t kNineDigits = 1000000000;

} // namespace

BigUnsigned::BigUnsigned(std::uint64_t value)
{
    for (; value != 0; value >>= 32)
        limbs.push_back(static_cast<std::uint32_t>(value));
}

BigUnsigned BigUnsigned::fromDecimal(std::string_view digits)
{
    BigUnsigned result;
    std::uint32_t chunk = 0;
    std::uint32_t chunkScale = 1;
    for (const char digit : digits) {
        chunk = chunk * 10 + static_cast<std::uint32_t>(digit - '0');
        chunkScale *= 10;
        if (chunkScale == kNineDigits) {
            result.multiplyAdd(chunkScale, chunk);
            chunk = 0;
            chunkScale = 1;
        }
    }
    if (chunkScale != 1)
        result.multiplyAdd(chunkScale, chunk);
    return result;
}

int BigUnsigned::bitLength() const
{
    if (limbs.empty())
        return 0;
    int topBits = 0;
    for (std::uint32_t top = limbs.back(); top != 0; top >>= 1)
        ++topBits;
    return static_cast<int>(limbs.size() - 1) * 32 + topBits;
}

std::string BigUnsigned::toDecimal() const
{
    if (limbs.empty())
        return "0";
    BigUnsigned rest = *this;
    std::string reversed;
    while (!rest.isZero()) {
        std::uint32_t chunk = rest.divideReturningRemainder(kNineDigits);
        // Every chunk but the highest has all nine digits, leading zeros included.
        for (int i = 0; i < 9 && (chunk != 0 || !rest.isZero()); ++i, chunk /= 10)
            reversed.push_back(static_cast<char>('0' + chunk % 10));
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

void BigUnsigned::multiplyAdd(std::uint32_t factor, std::uint32_t addend)
{
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        limbs.push_back(static_cast<std::uint32_t>(carry));
    trim();
}

void BigUnsigned::multiplyByPower(std::uint32_t base, int exponent)
{
    // The largest power of the base that fits a limb, used as often as it goes in.
    std::uint32_t step = base;
    int stepExponent = 1;
    while (std::uint64_t{step} * base < kLimbBase) {
        step *= base;
        ++stepExponent;
    }
    for (; exponent >= stepExponent; exponent -= stepExponent)
        multiplyAdd(step, 0);
    for (; exponent > 0; --exponent)
        multiplyAdd(base, 0);
}

void BigUnsigned::shiftLeft(int bits)
{
    if (limbs.empty() || bits == 0)
        return;
    const int limbShift = bits / 32;
    const int bitShift = bits % 32;
    if (bitShift != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint32_t next = limb >> (32 - bitShift);
            limb = limb << bitShift | carry;
            carry = next;
        }
        if (carry != 0)
            limbs.push_back(carry);
    }
    limbs.insert(limbs.begin(), static_cast<std::size_t>(limbShift), 0);
}

void BigUnsigned::shiftRightOne()
{
    for (std::size_t i = 0; i < limbs.size(); ++i) {
        const std::uint32_t high = i + 1 < limbs.size() ? limbs[i + 1] << 31 : 0;
        limbs[i] = limbs[i] >> 1 | high;
    }
    trim();
}

void BigUnsigned::subtract(const BigUnsigned& subtrahend)
{
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < limbs.size(); ++i) {
        const std::uint64_t taken =
            std::uint64_t{i < subtrahend.limbs.size() ? subtrahend.limbs[i] : 0} + borrow;
        borrow = limbs[i] < taken ? 1 : 0;
        limbs[i] = static_cast<std::uint32_t>(kLimbBase * borrow + limbs[i] - taken);
    }
    trim();
}

int compare(const BigUnsigned& a, const BigUnsigned& b)
{
    if (a.limbs.size() != b.limbs.size())
        return a.limbs.size() < b.limbs.size() ? -1 : 1;
    for (std::size_t i = a.limbs.size(); i-- > 0;) {
        if (a.limbs[i] != b.limbs[i])
            return a.limbs[i] < b.limbs[i] ? -1 : 1;
    }
    return 0;
}

std::uint32_t BigUnsigned::divideReturningRemainder(std::uint32_t divisor)
{
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs.size(); i-- > 0;) {
        const std::uint64_t dividend = remainder << 32 | limbs[i];
        limbs[i] = static_cast<std::uint32_t>(dividend / divisor);
        remainder = dividend % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
}

void BigUnsigned::trim()
{
    while (!limbs.empty() && limbs.back() == 0)
        limbs.pop_back();
}

} // namespace statcalc

// Prints numbers with the texts that the core writes for them (number/NumberToText.h), one a
// line: the double's bits in hex, a tab, doubleToText of it. ScriptTest.mjs checks the page's
// own formatting (targets/web/script/NumberText.js) against every line. The numbers are those
// where formatting goes wrong: halfway cases at the sixth digit, the edges of the decimal and the
// exponent forms, the non-finite values and zeros, then floats (the core's points and increases
// are floats) and doubles of random bits from a fixed seed.

#include "number/Ieee754.h"
#include "number/NumberToText.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void print(double value)
{
    std::string text;
    for (const char16_t unit : statcalc::doubleToText(value))
        text.push_back(static_cast<char>(unit));
    std::printf("%016llx\t%s\n", static_cast<unsigned long long>(statcalc::bitsOf(value)),
                text.c_str());
}

// xorshift64*: the same numbers on every machine.
std::uint64_t nextRandom(std::uint64_t& state)
{
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1DULL;
}

} // namespace

int main()
{
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.5,
                                  0.1,
                                  0.0001,
                                  0.00009999995,
                                  0.000099999949999999,
                                  1e-5,
                                  999999.0,
                                  999999.4,
                                  999999.5,
                                  1e6,
                                  1234565.0,
                                  1234575.0,
                                  100000.5,
                                  16777216.0,
                                  1e100,
                                  -1e-100,
                                  5e-324,
                                  1.7976931348623157e308,
                                  9.38,
                                  0.38,
                                  7.92};
    values.push_back(statcalc::fromBits<double>(0x7ff0000000000000ULL));
    values.push_back(statcalc::fromBits<double>(0xfff0000000000000ULL));
    values.push_back(statcalc::fromBits<double>(0x7ff8000000000000ULL));
    values.push_back(statcalc::fromBits<double>(0xfff8000000000001ULL));
    // Halves at the sixth and seventh digit, exact in binary, and their neighbours.
    for (std::int64_t n = 100000; n < 1000000; n += 7919) {
        for (const double fraction : {0.5, 0.25, 0.75}) {
            const double value = static_cast<double>(n) + fraction;
            values.push_back(value);
            values.push_back(value / 1024);
            values.push_back(-value * 64);
        }
        values.push_back(static_cast<double>(n * 10 + 5));
    }
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 4000; ++i) {
        const std::uint64_t bits = nextRandom(state);
        values.push_back(statcalc::fromBits<double>(bits));
        values.push_back(
            static_cast<double>(statcalc::fromBits<float>(static_cast<std::uint32_t>(bits >> 32))));
        // Floats in the ranges players type: every exponent from 2^-20 to 2^30.
        const std::uint32_t exponent = 107 + static_cast<std::uint32_t>(bits % 51);
        values.push_back(static_cast<double>(statcalc::fromBits<float>(
            (exponent << 23) | (static_cast<std::uint32_t>(bits >> 20) & 0x7fffff))));
    }
    for (const double value : values)
        print(value);
    return 0;
}

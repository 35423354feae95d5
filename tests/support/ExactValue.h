#pragma once

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace statcalc::testing {

// A floating-point value for QCOMPARE: QCOMPARE(exact(actual), exact(expected)) passes when both
// are the same number, never by Qt's fuzzy comparison, and on a failure prints both values in
// full: as a hexadecimal floating-point number and as the bits of the format the value came in.
// Values of different formats compare as the extended values they widen to exactly, as == does,
// except that 0 and -0 differ (the report shows the sign); NaN equals nothing.
class ExactValue
{
public:
    explicit ExactValue(float v) : value(v), bits(bitsOf(v)) {}
    explicit ExactValue(double v) : value(v), bits(bitsOf(v)) {}
    explicit ExactValue(long double v) : value(v), bits(bitsOf(v)) {}

    friend bool operator==(const ExactValue& a, const ExactValue& b)
    {
        return a.value == b.value && std::signbit(a.value) == std::signbit(b.value);
    }

    // Found by QCOMPARE through argument-dependent lookup; Qt Test frees the text with delete[].
    friend char* toString(const ExactValue& v)
    {
        const QByteArray text = hexadecimal(v.value) + " (" + v.bits + ')';
        return qstrdup(text.constData());
    }

private:
    // The x86 extended format: a 64-bit significand with an explicit integer bit, then the sign
    // and the 15-bit exponent.
    static QByteArray bitsOf(long double v)
    {
        std::uint64_t significand = 0;
        std::uint16_t signAndExponent = 0;
        std::memcpy(&significand, &v, sizeof significand);
        std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&v) + sizeof significand,
                    sizeof signAndExponent);
        return "long double " + QByteArray::number(signAndExponent, 16).rightJustified(4, '0') +
               ' ' + QByteArray::number(qulonglong(significand), 16).rightJustified(16, '0');
    }
    static QByteArray bitsOf(double v)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return "double " + QByteArray::number(qulonglong(bits), 16).rightJustified(16, '0');
    }
    static QByteArray bitsOf(float v)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return "float " + QByteArray::number(bits, 16).rightJustified(8, '0');
    }

    // Written out here rather than with printf's %La, which not every C library of the platforms
    // the tests run on has for the extended format. frexp and ldexp are exact.
    static QByteArray hexadecimal(long double v)
    {
        if (std::isnan(v))
            return std::signbit(v) ? "-nan" : "nan";
        if (std::isinf(v))
            return v < 0 ? "-inf" : "inf";
        const QByteArray sign = std::signbit(v) ? "-" : "";
        if (v == 0)
            return sign + "0x0p+0";
        int exponent = 0;
        // The significand in [1, 2) as 1 and the 63 bits after the point.
        const long double fraction = std::frexp(std::fabs(v), &exponent) * 2 - 1;
        const auto fractionBits = static_cast<std::uint64_t>(std::ldexp(fraction, 63));
        QByteArray digits =
            QByteArray::number(qulonglong(fractionBits << 1), 16).rightJustified(16, '0');
        while (digits.endsWith('0'))
            digits.chop(1);
        const int binaryExponent = exponent - 1;
        return sign + "0x1" + (digits.isEmpty() ? "" : "." + digits) + 'p' +
               (binaryExponent < 0 ? "" : "+") + QByteArray::number(binaryExponent);
    }

    long double value;
    QByteArray bits;
};

template <typename T> ExactValue exact(T v)
{
    return ExactValue(v);
}

} // namespace statcalc::testing

#pragma once

#include "number/Extended.h"

#include <QByteArray>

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
    explicit ExactValue(float v) : value(v), bits("float " + hex(bitsOf<std::uint32_t>(v), 8)) {}
    explicit ExactValue(double v) : value(v), bits("double " + hex(bitsOf<std::uint64_t>(v), 16)) {}
    explicit ExactValue(const Extended& v)
        : value(v), bits("extended " + hex(v.signAndExponent(), 4) + ' ' + hex(v.significand(), 16))
    {
    }

    friend bool operator==(const ExactValue& a, const ExactValue& b)
    {
        return a.value == b.value && a.negative() == b.negative();
    }

    // Found by QCOMPARE through argument-dependent lookup; Qt Test frees the text with delete[].
    friend char* toString(const ExactValue& v)
    {
        const QByteArray text = v.hexadecimal() + " (" + v.bits + ')';
        return qstrdup(text.constData());
    }

private:
    template <typename Bits, typename Real> static Bits bitsOf(Real v)
    {
        Bits bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return bits;
    }

    static QByteArray hex(std::uint64_t bits, int digits)
    {
        return QByteArray::number(qulonglong(bits), 16).rightJustified(digits, '0');
    }

    bool negative() const { return (value.signAndExponent() & Extended::kSignBit) != 0; }

    // Read off the extended image, so that it needs no C library's %La and reads the same on
    // every CPU.
    QByteArray hexadecimal() const
    {
        const QByteArray sign = negative() ? "-" : "";
        const int biasedExponent = value.signAndExponent() & 0x7fff;
        std::uint64_t significand = value.significand();
        if (biasedExponent == 0x7fff)
            return sign + ((significand << 1) == 0 ? "inf" : "nan");
        if (significand == 0)
            return sign + "0x0p+0";
        // Subnormals count from the smallest normal exponent; shifting brings the leading one to
        // the integer bit.
        int exponent = (biasedExponent == 0 ? 1 : biasedExponent) - 16383;
        while ((significand >> 63) == 0) {
            significand <<= 1;
            --exponent;
        }
        QByteArray digits = hex(significand << 1, 16);
        while (digits.endsWith('0'))
            digits.chop(1);
        return sign + "0x1" + (digits.isEmpty() ? "" : "." + digits) + 'p' +
               (exponent < 0 ? "" : "+") + QByteArray::number(exponent);
    }

    Extended value;
    QByteArray bits;
};

template <typename T> ExactValue exact(const T& v)
{
    return ExactValue(v);
}

} // namespace statcalc::testing

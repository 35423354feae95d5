// The software extended type against the x87 unit, operation by operation, on random operands
// weighted to where arithmetic goes wrong: zeros, infinities, NaNs, subnormals, the overflow and
// underflow edges, ties, cancellation, and some arbitrary 80-bit patterns (which include the
// encodings the x87 unit rejects). Every result must have the same bits.

#include "number/Extended.h"

#include "../support/LongDoubleImage.h"
#include "../support/SplitMix64.h"

#include <QtTest>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

using namespace statcalc;
using namespace statcalc::testing;

namespace {

// Operands per operation; the sanitized build runs fewer (STATCALC_EXTENDED_OPERANDS).
long casesPerOperation()
{
    const QByteArray configured = qgetenv("STATCALC_EXTENDED_OPERANDS");
    return configured.isEmpty() ? 3'000'000 : configured.toLong();
}

using Random = SplitMix64;

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint16_t kBias = 16383;

const std::array<Extended, 22> kSpecialValues{
    Extended::fromImage(0x0000, 0),                  // +0
    Extended::fromImage(0x8000, 0),                  // -0
    Extended::fromImage(0x7fff, kIntegerBit),        // +inf
    Extended::fromImage(0xffff, kIntegerBit),        // -inf
    Extended::fromImage(0xffff, 0xc000000000000000), // the default NaN
    Extended::fromImage(0x7fff, 0xc000000000000001), // quiet NaNs
    Extended::fromImage(0xffff, 0xffffffffffffffff),
    Extended::fromImage(0x7fff, 0x8000000000000001), // signalling NaNs
    Extended::fromImage(0xffff, 0xbfffffffffffffff),
    Extended::fromImage(0x7ffe, 0xffffffffffffffff),         // the largest finite value
    Extended::fromImage(0x0001, kIntegerBit),                // the smallest normal
    Extended::fromImage(0x0000, 1),                          // the smallest subnormal
    Extended::fromImage(0x8000, 0x7fffffffffffffff),         // the largest subnormal
    Extended::fromImage(0x0000, 0x8000000000000001),         // a pseudo-denormal
    Extended::fromImage(kBias, kIntegerBit),                 // 1
    Extended::fromImage(0x8000 | kBias, kIntegerBit),        // -1
    Extended::fromImage(kBias - 1, kIntegerBit),             // 0.5
    Extended::fromImage(kBias, 0x4000000000000000),          // an unnormal
    Extended::fromImage(0x7fff, 0),                          // a pseudo-infinity
    Extended::fromImage(0x7fff, 0x4000000000000001),         // a pseudo-NaN
    Extended::fromImage(kBias + 31, kIntegerBit),            // 2^31
    Extended::fromImage(0x8000 | (kBias + 31), kIntegerBit), // -2^31
};

class OperandSource
{
public:
    explicit OperandSource(std::uint64_t seed) : random(seed) {}

    std::uint64_t bits() { return random.next(); }

    // A significand with its integer bit, often with trailing zeros, so that sums, products and
    // conversions land exactly on ties.
    std::uint64_t significand()
    {
        const int trailingZeros = random.below(2) == 0 ? random.below(64) : 0;
        return kIntegerBit | ((random.next() >> trailingZeros) << trailingZeros);
    }

    std::uint16_t sign() { return random.below(2) == 0 ? 0 : Extended::kSignBit; }

    // Random parts are drawn one statement at a time, so that every compiler draws them alike.
    Extended withExponent(int biasedExponent)
    {
        const auto signAndExponent = static_cast<std::uint16_t>(sign() | biasedExponent);
        return Extended::fromImage(signAndExponent, significand());
    }

    // Any operand, weighted to the values where arithmetic goes wrong.
    Extended operand()
    {
        const int pick = random.below(1000);
        if (pick < 20) { // arbitrary 80-bit patterns
            const auto signAndExponent = static_cast<std::uint16_t>(random.next());
            return Extended::fromImage(signAndExponent, random.next());
        }
        if (pick < 120)
            return kSpecialValues[static_cast<std::size_t>(random.below(kSpecialValues.size()))];
        if (pick < 220) { // subnormals, and now and then a pseudo-denormal
            const std::uint64_t fraction = (random.next() >> 1) >> random.below(64);
            const std::uint16_t signBit = sign();
            return Extended::fromImage(signBit,
                                       random.below(10) == 0 ? fraction | kIntegerBit : fraction);
        }
        if (pick < 300) // at the overflow edge
            return withExponent(0x7ffe - random.below(3));
        if (pick < 380) // at the underflow edge
            return withExponent(1 + random.below(70));
        return withExponent(kBias - 100 + random.below(200));
    }

    // Around the point where fraction bits run out: magnitudes from 1/8 to 2^70.
    Extended moderate() { return withExponent(kBias - 3 + random.below(73)); }

    // A second operand for a: often one that cancels it or whose alignment makes ties.
    Extended partner(const Extended& a)
    {
        const int pick = random.below(10);
        const int exponent = a.signAndExponent() & 0x7fff;
        if (pick == 9) // itself or its negation, NaNs too
            return random.below(2) == 0 ? a : -a;
        if (pick < 5 || exponent == 0x7fff)
            return operand();
        if (pick < 7) { // shifted by about a significand's width
            const int distance =
                random.below(2) == 0 ? 62 + random.below(5) : random.below(140) - 70;
            const int shifted = exponent - distance;
            return withExponent(shifted < 0 ? 0 : shifted > 0x7ffe ? 0x7ffe : shifted);
        }
        // almost the same magnitude
        const std::uint64_t nudged =
            a.significand() + static_cast<std::uint64_t>(random.below(5)) - 2;
        const auto signAndExponent = static_cast<std::uint16_t>(sign() | exponent);
        return Extended::fromImage(signAndExponent, nudged);
    }

    // An operand whose rounding to a format of the given precision and exponent range is hard:
    // near its ties, its subnormals and its overflow.
    Extended nearFormat(int precision, int minExponent, int maxExponent)
    {
        if (random.below(20) == 0)
            return operand();
        const int range = maxExponent - minExponent + 2 * precision + 8;
        const int exponent = minExponent - precision - 4 + random.below(range);
        std::uint64_t significand = kIntegerBit | random.next();
        const int low = 64 - precision + random.below(3) - 1; // bits below the precision
        const std::uint64_t half = std::uint64_t{1} << (low - 1);
        const std::uint64_t lowMask = (half << 1) - 1;
        switch (random.below(5)) {
        case 0: // a tie
            significand = (significand & ~lowMask) | half;
            break;
        case 1: // just below
            significand = (significand & ~lowMask) | (half - 1);
            break;
        case 2: // just above
            significand = (significand & ~lowMask) | (half + 1);
            break;
        case 3: // exact
            significand = (significand & ~lowMask);
            break;
        default:
            break;
        }
        const auto signAndExponent = static_cast<std::uint16_t>(sign() | (kBias + exponent));
        return Extended::fromImage(signAndExponent, significand);
    }

    // A 32- or 64-bit pattern for a float or double: often special or subnormal.
    std::uint64_t interchangeBits(int exponentBits, int fractionBits)
    {
        std::uint64_t value = random.next();
        const std::uint64_t fractionMask = (std::uint64_t{1} << fractionBits) - 1;
        const std::uint64_t exponentOnes = (std::uint64_t{1} << exponentBits) - 1;
        switch (random.below(8)) {
        case 0: // subnormal
            value = (value & ~(exponentOnes << fractionBits));
            break;
        case 1: // NaN or inf
            value = value | (exponentOnes << fractionBits);
            break;
        case 2: // inf
            value = (value & ~fractionMask) | (exponentOnes << fractionBits);
            break;
        case 3: // zero
            value = value & ~fractionMask & ~(exponentOnes << fractionBits);
            break;
        default:
            break;
        }
        return value & ((std::uint64_t{1} << (exponentBits + fractionBits) << 1) - 1);
    }

    std::int64_t integer(int bitsWide)
    {
        const int pick = random.below(8);
        const auto wide = static_cast<std::int64_t>(random.next() >> (64 - bitsWide));
        if (pick == 0)
            return bitsWide == 64 ? std::numeric_limits<std::int64_t>::min()
                                  : std::numeric_limits<std::int32_t>::min();
        if (pick == 1)
            return wide >> random.below(bitsWide); // small magnitudes
        return bitsWide == 64 ? wide : wide - (std::int64_t{1} << 31);
    }

private:
    Random random;
};

template <typename T> std::uint64_t bitsOf(T value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

enum class Operation
{
    Add,
    Subtract,
    Multiply,
    Divide,
    Compare,
    FromFloat,
    FromDouble,
    FromInt32,
    FromInt64,
    ToFloat,
    ToDouble,
    ToInt32,
    Ceil,
    Fabs,
    Copysign,
    IsNaN,
};

// The failure text for one mismatch: the operands and both results, all in bits.
QString mismatch(const QString& operands, const QString& software, const QString& x87)
{
    return QStringLiteral("operands %1\n   software %2\n   x87      %3")
        .arg(operands, software, x87);
}

QString binaryOperands(const Extended& a, const Extended& b)
{
    return imageText(a) + QStringLiteral(", ") + imageText(b);
}

// One operation on fresh operands; an empty text when both sides agree.
QString compareOnce(Operation operation, OperandSource& source)
{
    switch (operation) {
    case Operation::Add:
    case Operation::Subtract:
    case Operation::Multiply:
    case Operation::Divide: {
        const Extended a = source.operand();
        const Extended b = source.partner(a);
        const long double x = toLongDouble(a);
        const long double y = toLongDouble(b);
        Extended software;
        long double hardware = 0;
        switch (operation) {
        case Operation::Add:
            software = a + b;
            hardware = x + y;
            break;
        case Operation::Subtract:
            software = a - b;
            hardware = x - y;
            break;
        case Operation::Multiply:
            software = a * b;
            hardware = x * y;
            break;
        default:
            software = a / b;
            hardware = x / y;
            break;
        }
        if (sameImage(software, fromLongDouble(hardware)))
            return {};
        return mismatch(binaryOperands(a, b), imageText(software),
                        imageText(fromLongDouble(hardware)));
    }
    case Operation::Compare: {
        const Extended a = source.operand();
        const Extended b = source.partner(a);
        const long double x = toLongDouble(a);
        const long double y = toLongDouble(b);
        const std::array<bool, 6> software{a == b, a != b, a<b, a <= b, a> b, a >= b};
        const std::array<bool, 6> hardware{x == y, x != y, x<y, x <= y, x> y, x >= y};
        if (software == hardware)
            return {};
        const auto text = [](const std::array<bool, 6>& r) {
            QString s = QStringLiteral("== != < <= > >=:");
            for (const bool b : r)
                s += b ? QStringLiteral(" 1") : QStringLiteral(" 0");
            return s;
        };
        return mismatch(binaryOperands(a, b), text(software), text(hardware));
    }
    case Operation::FromFloat: {
        const auto bits = static_cast<std::uint32_t>(source.interchangeBits(8, 23));
        float value;
        std::memcpy(&value, &bits, sizeof value);
        const Extended software(value);
        const Extended hardware = fromLongDouble(value);
        if (sameImage(software, hardware))
            return {};
        return mismatch(QString::asprintf("float %08x", bits), imageText(software),
                        imageText(hardware));
    }
    case Operation::FromDouble: {
        const std::uint64_t bits = source.interchangeBits(11, 52);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        const Extended software(value);
        const Extended hardware = fromLongDouble(value);
        if (sameImage(software, hardware))
            return {};
        return mismatch(QString::asprintf("double %016llx", static_cast<unsigned long long>(bits)),
                        imageText(software), imageText(hardware));
    }
    case Operation::FromInt32:
    case Operation::FromInt64: {
        const bool narrow = operation == Operation::FromInt32;
        const std::int64_t value = source.integer(narrow ? 32 : 64);
        const Extended software =
            narrow ? Extended(static_cast<std::int32_t>(value)) : Extended(value);
        const Extended hardware =
            fromLongDouble(narrow ? static_cast<long double>(static_cast<std::int32_t>(value))
                                  : static_cast<long double>(value));
        if (sameImage(software, hardware))
            return {};
        return mismatch(QString::number(value), imageText(software), imageText(hardware));
    }
    case Operation::ToFloat: {
        const Extended a = source.nearFormat(24, -126, 127);
        const std::uint64_t software = bitsOf(static_cast<float>(a));
        const std::uint64_t hardware = bitsOf(static_cast<float>(toLongDouble(a)));
        if (software == hardware)
            return {};
        return mismatch(imageText(a),
                        QString::asprintf("%08llx", static_cast<unsigned long long>(software)),
                        QString::asprintf("%08llx", static_cast<unsigned long long>(hardware)));
    }
    case Operation::ToDouble: {
        const Extended a = source.nearFormat(53, -1022, 1023);
        const std::uint64_t software = bitsOf(static_cast<double>(a));
        const std::uint64_t hardware = bitsOf(static_cast<double>(toLongDouble(a)));
        if (software == hardware)
            return {};
        return mismatch(imageText(a),
                        QString::asprintf("%016llx", static_cast<unsigned long long>(software)),
                        QString::asprintf("%016llx", static_cast<unsigned long long>(hardware)));
    }
    case Operation::ToInt32: {
        const Extended a = source.nearFormat(33, -3, 31);
        const long double x = toLongDouble(a);
        // The hardware conversion is only defined inside the int range; beyond it, and for NaN,
        // the type gives the x87 unit's integer indefinite.
        const bool inRange = x > -2147483649.0L && x < 2147483648.0L;
        const std::int32_t software = static_cast<std::int32_t>(a);
        const std::int32_t hardware =
            inRange ? static_cast<std::int32_t>(x) : std::numeric_limits<std::int32_t>::min();
        if (software == hardware)
            return {};
        return mismatch(imageText(a), QString::number(software), QString::number(hardware));
    }
    case Operation::Ceil:
    case Operation::Fabs:
    case Operation::Copysign: {
        const Extended a = (source.bits() & 1) != 0 ? source.moderate() : source.operand();
        const Extended b = source.operand();
        const long double x = toLongDouble(a);
        Extended software;
        long double hardware = 0;
        switch (operation) {
        case Operation::Ceil:
            software = ceil(a);
            hardware = std::ceil(x);
            break;
        case Operation::Fabs:
            software = fabs(a);
            hardware = std::fabs(x);
            break;
        default:
            software = copysign(a, b);
            hardware = std::copysign(x, toLongDouble(b));
            break;
        }
        if (sameImage(software, fromLongDouble(hardware)))
            return {};
        return mismatch(binaryOperands(a, b), imageText(software),
                        imageText(fromLongDouble(hardware)));
    }
    case Operation::IsNaN: {
        const Extended a = source.operand();
        const bool software = isnan(a);
        const bool hardware = std::isnan(toLongDouble(a));
        if (software == hardware)
            return {};
        return mismatch(imageText(a), QString::number(software), QString::number(hardware));
    }
    }
    return QStringLiteral("unknown operation");
}

} // namespace

Q_DECLARE_METATYPE(Operation)

class ExtendedArithmeticTest : public QObject
{
    Q_OBJECT

private slots:
    void sameBitsAsTheX87Unit_data();
    void sameBitsAsTheX87Unit();
};

void ExtendedArithmeticTest::sameBitsAsTheX87Unit_data()
{
    QTest::addColumn<Operation>("operation");
    const std::pair<const char*, Operation> rows[] = {
        {"add", Operation::Add},
        {"subtract", Operation::Subtract},
        {"multiply", Operation::Multiply},
        {"divide", Operation::Divide},
        {"compare", Operation::Compare},
        {"from float", Operation::FromFloat},
        {"from double", Operation::FromDouble},
        {"from int32", Operation::FromInt32},
        {"from int64", Operation::FromInt64},
        {"to float", Operation::ToFloat},
        {"to double", Operation::ToDouble},
        {"to int32", Operation::ToInt32},
        {"ceil", Operation::Ceil},
        {"fabs", Operation::Fabs},
        {"copysign", Operation::Copysign},
        {"isnan", Operation::IsNaN},
    };
    for (const auto& [name, operation] : rows)
        QTest::newRow(name) << operation;
}

void ExtendedArithmeticTest::sameBitsAsTheX87Unit()
{
    QFETCH(Operation, operation);
    OperandSource source(0x5eed0000u + static_cast<std::uint64_t>(operation));
    const long count = casesPerOperation();
    for (long i = 0; i < count; ++i) {
        const QString difference = compareOnce(operation, source);
        if (!difference.isEmpty())
            QFAIL(qPrintable(QStringLiteral("case %1 of %2: ").arg(i).arg(count) + difference));
    }
    qInfo("%ld operands compared", count);
}

QTEST_APPLESS_MAIN(ExtendedArithmeticTest)
#include "ExtendedArithmeticTest.moc"

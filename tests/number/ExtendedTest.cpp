// The software extended type on hand-picked cases whose results the x87 unit gives: ties, the
// subnormal and overflow edges, invalid operations, the choice between NaNs, the encodings the x87
// unit rejects, and the decimal constants. Unlike ExtendedArithmeticTest this needs no long
// double, so it runs on every CPU the program is built for.

#include "number/Extended.h"
#include "model/GameConstants.h"

#include <QtTest>

#include <cstring>

using namespace statcalc;

namespace {

Extended image(std::uint16_t signAndExponent, std::uint64_t significand)
{
    return Extended::fromImage(signAndExponent, significand);
}

QString hex(const Extended& x)
{
    return QString::asprintf("%04x:%016llx", x.signAndExponent(),
                             static_cast<unsigned long long>(x.significand()));
}

template <typename T> QString hexOf(T value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return QString::asprintf(sizeof value == 4 ? "%08llx" : "%016llx",
                             static_cast<unsigned long long>(bits));
}

template <typename T> T interchangeFromBits(std::uint64_t bits)
{
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
const Extended kOne = image(0x3fff, kIntegerBit);
const Extended kTwo = image(0x4000, kIntegerBit);
const Extended kQuietNaN = image(0x7fff, 0xc000000000000123);
const Extended kSignallingNaN = image(0xffff, 0x8000000000000456);

} // namespace

Q_DECLARE_METATYPE(statcalc::Extended)

class ExtendedTest : public QObject
{
    Q_OBJECT

private slots:
    void resultsAsTheX87UnitGivesThem_data();
    void resultsAsTheX87UnitGivesThem();
    void roundingToFloatAndDouble_data();
    void roundingToFloatAndDouble();
    void conversionsInAreExact_data();
    void conversionsInAreExact();
    void nanComparesUnordered();
};

void ExtendedTest::resultsAsTheX87UnitGivesThem_data()
{
    QTest::addColumn<Extended>("result");
    QTest::addColumn<QString>("expected");

    const Extended halfUlp = image(0x3fff - 64, kIntegerBit); // 2^-64
    QTest::newRow("1 + 2^-64 ties to even, down") << kOne + halfUlp << "3fff:8000000000000000";
    QTest::newRow("(1 + 2^-63) + 2^-64 ties to even, up")
        << image(0x3fff, kIntegerBit | 1) + halfUlp << "3fff:8000000000000002";
    QTest::newRow("smallest subnormal / 2 ties to zero")
        << image(0, 1) / kTwo << "0000:0000000000000000";
    QTest::newRow("three smallest subnormals / 2 ties to two")
        << image(0, 3) / kTwo << "0000:0000000000000002";
    QTest::newRow("largest finite * 2 overflows")
        << image(0x7ffe, ~std::uint64_t{0}) * kTwo << "7fff:8000000000000000";
    QTest::newRow("1 / 3") << kOne / image(0x4000, 0xc000000000000000) << "3ffd:aaaaaaaaaaaaaaab";
    QTest::newRow("0 / 0 is the default NaN")
        << Extended(0) / Extended(0) << "ffff:c000000000000000";
    QTest::newRow("inf - inf is the default NaN")
        << image(0x7fff, kIntegerBit) - image(0x7fff, kIntegerBit) << "ffff:c000000000000000";
    QTest::newRow("quiet NaN before a signalling one")
        << kQuietNaN + kSignallingNaN << "7fff:c000000000000123";
    QTest::newRow("quiet NaN before a signalling one, either order")
        << kSignallingNaN * kQuietNaN << "7fff:c000000000000123";
    QTest::newRow("equal NaNs: the positive one")
        << image(0xffff, 0xc000000000000777) + image(0x7fff, 0xc000000000000777)
        << "7fff:c000000000000777";
    QTest::newRow("an unnormal is an invalid operand")
        << image(0x3fff, 0x4000000000000000) + kOne << "ffff:c000000000000000";
    QTest::newRow("a pseudo-denormal is read as its value")
        << image(0, kIntegerBit) + Extended(0) << "0001:8000000000000000";
    QTest::newRow("ceil of a pseudo-denormal")
        << ceil(image(0, kIntegerBit)) << "3fff:8000000000000000";
    QTest::newRow("ceil -0.5 is -0") << ceil(Extended(-0.5)) << "8000:0000000000000000";
    QTest::newRow("ceil 2.5") << ceil(Extended(2.5)) << "4000:c000000000000000";
    QTest::newRow("x - x is +0") << Extended(1.25) - Extended(1.25) << "0000:0000000000000000";
    QTest::newRow("-0 + -0 is -0") << -Extended(0) + -Extended(0) << "8000:0000000000000000";
    QTest::newRow("fabs") << fabs(Extended(-2.5)) << "4000:a000000000000000";
    QTest::newRow("copysign") << copysign(Extended(2.5), -Extended(0)) << "c000:a000000000000000";
    // The double nearest to each decimal, widened, not the nearest extended value.
    QTest::newRow("0.01 as a double") << kPercent << "3ff8:a3d70a3d70a3d800";
    QTest::newRow("0.03 as a double") << kIgnoreDefencePerLevel << "3ff9:f5c28f5c28f5c000";
    QTest::newRow("1.35 as a double") << kCritHitBase << "3fff:acccccccccccd000";
}

void ExtendedTest::resultsAsTheX87UnitGivesThem()
{
    QFETCH(Extended, result);
    QFETCH(QString, expected);
    QCOMPARE(hex(result), expected);
}

void ExtendedTest::roundingToFloatAndDouble_data()
{
    QTest::addColumn<QString>("rounded");
    QTest::addColumn<QString>("expected");
    QTest::newRow("float: 1 + 3 * 2^-24 ties to even, up")
        << hexOf(static_cast<float>(image(0x3fff, 0x8000018000000000))) << "3f800002";
    QTest::newRow("float: a subnormal")
        << hexOf(static_cast<float>(image(0x3fff - 140, 0xc000000000000000))) << "00000300";
    QTest::newRow("float: 2^128 overflows")
        << hexOf(static_cast<float>(image(0x3fff + 128, kIntegerBit))) << "7f800000";
    QTest::newRow("double: 1 + 3 * 2^-53 ties to even, up")
        << hexOf(static_cast<double>(image(0x3fff, 0x8000000000000c00))) << "3ff0000000000002";
    QTest::newRow("double: 1.5 * 2^-1074 ties to even, up")
        << hexOf(static_cast<double>(image(0x3fff - 1074, 0xc000000000000000)))
        << "0000000000000002";
    QTest::newRow("double: a signalling NaN comes out quiet")
        << hexOf(static_cast<double>(kSignallingNaN)) << "fff8000000000000";
    QTest::newRow("double: an unsupported encoding is the default NaN")
        << hexOf(static_cast<double>(image(0x7fff, 0))) << "fff8000000000000";
}

void ExtendedTest::roundingToFloatAndDouble()
{
    QFETCH(QString, rounded);
    QFETCH(QString, expected);
    QCOMPARE(rounded, expected);
}

void ExtendedTest::conversionsInAreExact_data()
{
    QTest::addColumn<Extended>("converted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a signalling float NaN comes in quiet")
        << Extended(interchangeFromBits<float>(0x7f800001)) << "7fff:c000010000000000";
    QTest::newRow("the smallest float subnormal")
        << Extended(interchangeFromBits<float>(0x00000001)) << "3f6a:8000000000000000";
    QTest::newRow("the largest double")
        << Extended(interchangeFromBits<double>(0x7fefffffffffffff)) << "43fe:fffffffffffff800";
    QTest::newRow("int64 minimum")
        << Extended(std::numeric_limits<std::int64_t>::min()) << "c03e:8000000000000000";
    QTest::newRow("int32 -3") << Extended(std::int32_t{-3}) << "c000:c000000000000000";
}

void ExtendedTest::conversionsInAreExact()
{
    QFETCH(Extended, converted);
    QFETCH(QString, expected);
    QCOMPARE(hex(converted), expected);
}

void ExtendedTest::nanComparesUnordered()
{
    const Extended nan = kQuietNaN;
    QVERIFY(!(nan == nan) && nan != nan && !(nan < kOne) && !(nan >= kOne));
    QVERIFY(isnan(nan) && isnan(image(0x3fff, 0)) && !isnan(kOne));
    QVERIFY(Extended(0) == -Extended(0) && !(Extended(0) < -Extended(0)));
    QCOMPARE(static_cast<std::int32_t>(Extended(-2.75)), -2);
    QCOMPARE(static_cast<std::int32_t>(nan), std::numeric_limits<std::int32_t>::min());
}

QTEST_APPLESS_MAIN(ExtendedTest)
#include "ExtendedTest.moc"

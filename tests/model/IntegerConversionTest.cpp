#include "model/IntegerConversion.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace statcalc;

namespace {
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
} // namespace

class IntegerConversionTest : public QObject
{
    Q_OBJECT

private slots:
    void truncatesTowardZeroAndSaturates_data();
    void truncatesTowardZeroAndSaturates();
    void addsWithSaturation_data();
    void addsWithSaturation();
};

void IntegerConversionTest::truncatesTowardZeroAndSaturates_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("50.9 truncates down") << 50.9 << 50;
    QTest::newRow("-2.5 truncates up") << -2.5 << -2;
    QTest::newRow("just below the int maximum plus one") << 2147483647.5 << kMax;
    QTest::newRow("int maximum plus one saturates") << 2147483648.0 << kMax;
    QTest::newRow("just above the int minimum minus one") << -2147483648.9 << kMin;
    QTest::newRow("int minimum minus one saturates") << -2147483649.0 << kMin;
    QTest::newRow("1e30 saturates high") << 1e30 << kMax;
    QTest::newRow("infinity saturates high") << double(INFINITY) << kMax;
    QTest::newRow("minus infinity saturates low") << -double(INFINITY) << kMin;
    QTest::newRow("NaN counts as zero") << double(NAN) << 0;
}

void IntegerConversionTest::truncatesTowardZeroAndSaturates()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(truncateToInt(value), expected);
}

void IntegerConversionTest::addsWithSaturation_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("sum");
    QTest::newRow("ordinary sum") << 50 << 49 << 99;
    QTest::newRow("mixed signs") << -7 << 3 << -4;
    QTest::newRow("overflow saturates high") << kMax << 1 << kMax;
    QTest::newRow("two maxima") << kMax << kMax << kMax;
    QTest::newRow("underflow saturates low") << kMin << -1 << kMin;
    QTest::newRow("maximum and minimum") << kMax << kMin << -1;
}

void IntegerConversionTest::addsWithSaturation()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, sum);
    QCOMPARE(saturatingAdd(a, b), sum);
}

QTEST_APPLESS_MAIN(IntegerConversionTest)
#include "IntegerConversionTest.moc"

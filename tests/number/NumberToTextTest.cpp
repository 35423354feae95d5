// Numbers written as text, each rule with the text Qt 5 gives: the switch to the exponent form
// and its two-digit exponent, rounding to six digits with halfway cases away from zero, the
// non-finite values and negative zero, and the ints.

#include "number/NumberToText.h"

#include "../support/Utf16Text.h"

#include <QtTest>

#include <cstring>
#include <limits>

using namespace statcalc;
using namespace statcalc::testing;

namespace {

double fromBits(quint64 bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

class NumberToTextTest : public QObject
{
    Q_OBJECT

private slots:
    void doubleText_data();
    void doubleText();
    void intText_data();
    void intText();
};

void NumberToTextTest::doubleText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, double value, const char* text) {
        QTest::newRow(name) << value << text;
    };
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    row("zero", 0.0, "0");
    row("negative zero", -0.0, "0");
    row("infinity", kInfinity, "inf");
    row("minus infinity", -kInfinity, "-inf");
    row("NaN", std::numeric_limits<double>::quiet_NaN(), "nan");
    row("NaN with the sign bit", fromBits(0xfff8000000000000), "nan");
    row("one", 1.0, "1");
    row("half", 0.5, "0.5");
    row("negative fraction", -2.25, "-2.25");
    row("1e-4 in decimal form", 1e-4, "0.0001");
    row("1e-5 in exponent form", 1e-5, "1e-05");
    row("just below 1e-4 in exponent form", 9.99999e-5, "9.99999e-05");
    row("rounding up to 1e-4", 9.999995e-5, "0.0001");
    row("six digits below 1e6", 999999.0, "999999");
    row("999999.4 rounds down", 999999.4, "999999");
    row("999999.5 rounds up into the exponent form", 999999.5, "1e+06");
    row("1e6", 1e6, "1e+06");
    row("100000", 100000.0, "100000");
    row("six digits", 123456.0, "123456");
    row("seven digits", 1234567.0, "1.23457e+06");
    row("99999.95 is below the tie", 99999.95, "99999.9");
    row("99999.95 as float is above it", double{99999.95f}, "100000");
    row("tie 1234565 goes away from zero", 1234565.0, "1.23457e+06");
    row("tie 123456.5 goes away from zero", 123456.5, "123457");
    row("tie 100000.5 goes away from zero", 100000.5, "100001");
    row("negative tie goes away from zero", -100000.5, "-100001");
    row("0.1 as float", double{0.1f}, "0.1");
    row("a small negative", -1.5e-7, "-1.5e-07");
    row("three-digit exponent", 1e100, "1e+100");
    row("three-digit negative exponent", 1e-100, "1e-100");
    row("FLT_MAX", double{std::numeric_limits<float>::max()}, "3.40282e+38");
    row("smallest float subnormal", double{std::numeric_limits<float>::denorm_min()}, "1.4013e-45");
    row("DBL_MAX", std::numeric_limits<double>::max(), "1.79769e+308");
    row("smallest double subnormal", std::numeric_limits<double>::denorm_min(), "4.94066e-324");
    row("INT_MIN", -2147483648.0, "-2.14748e+09");
}

void NumberToTextTest::doubleText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(qString(doubleToText(value)), text);
}

void NumberToTextTest::intText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("minus one") << -1 << "-1";
    QTest::newRow("powers of ten keep their zeros") << 1000000 << "1000000";
    QTest::newRow("INT_MAX") << 2147483647 << "2147483647";
    QTest::newRow("INT_MIN") << -2147483647 - 1 << "-2147483648";
}

void NumberToTextTest::intText()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(qString(intToText(value)), text);
}

QTEST_APPLESS_MAIN(NumberToTextTest)
#include "NumberToTextTest.moc"

// The number conversions give the same bits and texts whatever floating-point state the thread is
// in: they compute in integers, so neither a rounding mode, nor flushing of subnormals, nor traps
// that a loaded library may leave behind can change a reading or a text.

#include "number/NumberToText.h"
#include "number/TextToNumber.h"

#include "../support/InheritedFloatingPointState.h"
#include "../support/SplitMix64.h"

#include <QtTest>

#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

using namespace statcalc;
using namespace statcalc::testing;

namespace {

// Texts whose readings pass through every rounding: ties, subnormals, the edges at FLT_MAX and
// at zero, and long digit strings.
constexpr std::u16string_view kTexts[] = {
    u"0.1",
    u"-4.5",
    u"1.0000000596046447753906250000000001",
    u"1.000000178813934326171875",
    u"3.4028234e38",
    u"3.4028235e38",
    u"1e-40",
    u"-1e-40",
    u"1e-45",
    u"7.1e-46",
    u"-7.0064923216240862e-46",
    u"1e-310",
    u"-1e-310",
    u"4.9e-324",
    u"1e309",
    u"-0",
    u"nan",
    u"-inf",
    u"2147483647",
    u"-2147483648",
    u"3.14159265358979323846264338327950288419716939937510582097494459",
};

// Floats of every kind widened to double, and a few doubles: widened here, in the default state,
// since the widening itself is the hardware's.
std::vector<double> values()
{
    std::vector<double> result;
    SplitMix64 random(0x57a7e);
    for (int i = 0; i < 2000; ++i) {
        float value;
        const auto bits = static_cast<std::uint32_t>(random.next());
        std::memcpy(&value, &bits, sizeof value);
        result.push_back(double{value});
    }
    for (const std::u16string_view text : kTexts)
        result.push_back(double{textToFloat(text)});
    for (const double value : {std::numeric_limits<double>::denorm_min(), -1e-310, 2.5e-308})
        result.push_back(value);
    return result;
}

// Everything the conversions give for the texts and the values.
std::vector<std::u16string> outcomes(const std::vector<double>& values)
{
    std::vector<std::u16string> results;
    for (const std::u16string_view text : kTexts) {
        const float value = textToFloat(text);
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        results.push_back(intToText(static_cast<std::int32_t>(bits)));
        results.push_back(intToText(textToInt(text)));
    }
    for (const double value : values)
        results.push_back(doubleToText(value));
    return results;
}

HardwareState stateWith(Rounding rounding, bool flushSubnormals, bool trapping)
{
    HardwareState state;
    state.rounding = rounding;
    state.flushSubnormals = flushSubnormals;
    state.trapping = trapping;
    return state;
}

} // namespace

class NumberConversionStateTest : public QObject
{
    Q_OBJECT

private slots:
    void sameResultsInAnyState_data();
    void sameResultsInAnyState();
};

void NumberConversionStateTest::sameResultsInAnyState_data()
{
    QTest::addColumn<HardwareState>("state");
    QTest::newRow("rounding down") << stateWith(Rounding::Down, false, false);
    QTest::newRow("rounding up") << stateWith(Rounding::Up, false, false);
    QTest::newRow("rounding toward zero") << stateWith(Rounding::TowardZero, false, false);
    QTest::newRow("flushing subnormals") << stateWith(Rounding::Nearest, true, false);
    QTest::newRow("trapping") << stateWith(Rounding::Nearest, false, true);
    QTest::newRow("all at once") << stateWith(Rounding::TowardZero, true, true);
}

void NumberConversionStateTest::sameResultsInAnyState()
{
    QFETCH(HardwareState, state);
    const std::vector<double> inputs = values();
    const std::vector<std::u16string> expected = outcomes(inputs);
    std::vector<std::u16string> actual;
    {
        const InheritedFloatingPointState inherited(state);
        actual = outcomes(inputs);
    }
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("result %1 differs").arg(i)));
    }
}

QTEST_APPLESS_MAIN(NumberConversionStateTest)
#include "NumberConversionStateTest.moc"

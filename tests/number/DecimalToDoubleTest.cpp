// Decimal to double on the cases that decide a correct rounding: halfway points between doubles,
// which go to the even one unless any later digit is not zero, however far out it is; the edges
// to infinity and to zero; exponents far beyond any double.

#include "number/DecimalToDouble.h"

#include <QtTest>

#include <cstring>
#include <string>

using namespace statcalc;

namespace {

QString hexBits(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return QString::number(bits, 16).rightJustified(16, QLatin1Char('0'));
}

// 1 + 2^-53, halfway between 1 and the double after it.
const std::string kHalfAboveOne = "100000000000000011102230246251565404236316680908203125";
// 1 + 3 * 2^-53, halfway between the first and second doubles after 1.
const std::string kThreeHalvesAboveOne = "1000000000000000333066907387546962127089500427246093750";
// 2^1024 - 2^970, halfway between the largest double and the power of two above it.
const std::string kHalfAboveLargest =
    "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977"
    "587207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845"
    "817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559"
    "699508093042880177904174497792";
// The digits of 2^-1075 (times 10^-1075), half the smallest subnormal: 752 of them.
const std::string kHalfSmallestSubnormal =
    "2470328229206232720882843964341106861825299013071623822127928412503377536351043759326499"
    "1818081799618989828234772285886546332835517796989819938739800539093906315035659515570226"
    "3922908583924491051844359318028499365361525003193704576782492193656236698636584807570015"
    "8576926990370631192827955855133292783433840935197801553124659726357957462276646527282722"
    "0056374006485499977096599470454020828166226237857393450736339007967761930577506740176324"
    "6736009689513405355374585166611342237666786041621596804619144672918403005300575308490487"
    "6539171138659164623952491262365388187963623937328042389101867234849766823508986338858792"
    "5628302755995657524455507255189313690836254779186948667994968324049705821028513185451396"
    "213837722826145437693412532098591327667236328125";

} // namespace

class DecimalToDoubleTest : public QObject
{
    Q_OBJECT

private slots:
    void nearestDouble_data();
    void nearestDouble();
};

void DecimalToDoubleTest::nearestDouble_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<qint64>("exponent");
    QTest::addColumn<QString>("bits");

    const auto row = [](const char* name, const std::string& digits, qint64 exponent,
                        const char* bits) {
        QTest::newRow(name) << QString::fromStdString(digits) << exponent << bits;
    };
    const std::string farZeros(900, '0');
    row("one", "1", 0, "3ff0000000000000");
    row("leading and trailing zeros", "000100", -2, "3ff0000000000000");
    row("no digits is zero", "", 5, "0000000000000000");
    row("0.1", "1", -1, "3fb999999999999a");
    row("halfway above 1 goes to even 1", kHalfAboveOne, -53, "3ff0000000000000");
    row("just above halfway above 1 goes up", kHalfAboveOne + "1", -54, "3ff0000000000001");
    row("just below halfway above 1 goes down",
        std::string("1000000000000000111022302462515654042"
                    "36316680908203124999"),
        -56, "3ff0000000000000");
    row("halfway to an even significand goes up", kThreeHalvesAboveOne, -54, "3ff0000000000002");
    row("a nonzero digit 900 places beyond halfway goes up", kHalfAboveOne + farZeros + "1",
        -53 - 901, "3ff0000000000001");
    row("only zeros beyond halfway stay a tie", kHalfAboveOne + farZeros, -53 - 900,
        "3ff0000000000000");
    row("largest double", "17976931348623157", 292, "7fefffffffffffff");
    row("halfway above the largest double overflows", kHalfAboveLargest, 0, "7ff0000000000000");
    // ...791.99
    row("just below halfway above the largest double",
        kHalfAboveLargest.substr(0, kHalfAboveLargest.size() - 1) + "199", -2, "7fefffffffffffff");
    row("1e309 overflows", "1", 309, "7ff0000000000000");
    row("smallest normal", "22250738585072014", -324, "0010000000000000");
    row("largest subnormal", "22250738585072009", -324, "000fffffffffffff");
    row("smallest subnormal", "5", -324, "0000000000000001");
    row("half the smallest subnormal goes to even zero", kHalfSmallestSubnormal, -1075,
        "0000000000000000");
    row("just above half the smallest subnormal", kHalfSmallestSubnormal + "1", -1076,
        "0000000000000001");
    row("1e-324 is zero", "1", -324, "0000000000000000");
    row("far too large an exponent", "1", 1073741823, "7ff0000000000000");
    row("far too small an exponent", "1", -1073741823, "0000000000000000");
    row("many digits against a small exponent", "1" + std::string(2000, '0'), -2000,
        "3ff0000000000000");
}

void DecimalToDoubleTest::nearestDouble()
{
    QFETCH(QString, digits);
    QFETCH(qint64, exponent);
    QFETCH(QString, bits);
    QCOMPARE(hexBits(decimalToDouble(digits.toStdString(), exponent)), bits);
}

QTEST_APPLESS_MAIN(DecimalToDoubleTest)
#include "DecimalToDoubleTest.moc"

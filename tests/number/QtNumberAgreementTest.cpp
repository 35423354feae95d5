// The core's own number conversions against Qt 5's, which they stand in for: QString::toFloat (bit
// for bit) and QString::toInt(nullptr, 10) on a table of texts of every kind a player can type or
// paste, QString::number(value, 'g', 6) and QString::number(value, 10) on a table of values and
// on fixed-seed sweeps.

#include "number/NumberToText.h"
#include "number/TextToNumber.h"

#include "../support/SplitMix64.h"
#include "../support/Utf16Text.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>

using namespace statcalc;
using namespace statcalc::testing;
using namespace std::literals;

namespace {

std::uint32_t bitsOf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

template <typename T, typename Bits> T fromBits(Bits bits)
{
    static_assert(sizeof(T) == sizeof(Bits));
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString unit(char16_t code)
{
    return QString(QChar(code));
}

QString codeName(char16_t code)
{
    return QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
}

// The same text read both ways: the float's bits and the int must be Qt's.
void compareReadings(const QString& text)
{
    const std::u16string_view view = utf16View(text);
    QCOMPARE(QString::number(bitsOf(textToFloat(view)), 16),
             QString::number(bitsOf(text.toFloat()), 16));
    QCOMPARE(textToInt(view), text.toInt(nullptr, 10));
}

void compareTexts(double value)
{
    QCOMPARE(qString(doubleToText(value)), QString::number(value, 'g', 6));
}

// Texts of every kind: each is read in the test as a float and as an int.
constexpr std::u16string_view kTexts[] = {
    // Plain numbers, signs, points and exponents.
    u"0"sv,
    u"5"sv,
    u"-5"sv,
    u"+5"sv,
    u"\u22125"sv,
    u"\u22120.5"sv,
    u"\u22121"sv,
    u"--5"sv,
    u"++5"sv,
    u"+-5"sv,
    u"-+5"sv,
    u"\u2212-5"sv,
    u"-\u22125"sv,
    u"-"sv,
    u"+"sv,
    u"\u2212"sv,
    u"."sv,
    u"-."sv,
    u".5"sv,
    u"-.5"sv,
    u"5."sv,
    u"-5."sv,
    u"5.5."sv,
    u"0.5"sv,
    u"00.5"sv,
    u"1e"sv,
    u"1e+"sv,
    u"1e-"sv,
    u"e5"sv,
    u"-e5"sv,
    u".e5"sv,
    u"1e5"sv,
    u"1E5"sv,
    u"1e+5"sv,
    u"1e-5"sv,
    u"1e05"sv,
    u"1e0000000000000000000005"sv,
    u"1.5e3"sv,
    u"1.5e3.2"sv,
    u"1e5e5"sv,
    u"5.e3"sv,
    u".5e1"sv,
    u"1e\u22125"sv,
    u"1e--5"sv,
    u"1e+-5"sv,
    u"1 e5"sv,
    u"1e 5"sv,
    u"- 5"sv,
    u"5-"sv,
    u"5+"sv,
    // Other bases, separators and stray characters.
    u"0x10"sv,
    u"0X10"sv,
    u"0x1p3"sv,
    u"0b101"sv,
    u"0B101"sv,
    u"0o17"sv,
    u"017"sv,
    u"0010"sv,
    u"1,000"sv,
    u"1,000,000"sv,
    u"1,5"sv,
    u"1.000,5"sv,
    u"1 000"sv,
    u"1'000"sv,
    u"1_000"sv,
    u"5%"sv,
    u"5;"sv,
    u"$5"sv,
    u"5f"sv,
    u"5d"sv,
    u"5L"sv,
    u"5u"sv,
    u"1\u00b75"sv,
    u"1\u066b5"sv,
    u"5\u0000"sv,
    u"\u00005"sv,
    u"\U0001F6005"sv,
    // Digits of other scripts, and signs that are not.
    u"\uff15"sv,
    u"\uff11\uff12"sv,
    u"\uff0d5"sv,
    u"\u0665"sv,
    u"\u0661\u0662"sv,
    u"\u06f5"sv,
    u"\u096b"sv,
    u"\u0e55"sv,
    u"\u0f25"sv,
    u"\u2075"sv,
    u"\u2085"sv,
    u"\u00b2"sv,
    u"\u20135"sv,
    u"\u20145"sv,
    u"\ufe635"sv,
    u"\u00ad5"sv,
    u"\u20125"sv,
    // Infinity and NaN.
    u"inf"sv,
    u"INF"sv,
    u"Inf"sv,
    u"iNf"sv,
    u"+inf"sv,
    u"-inf"sv,
    u"\u2212inf"sv,
    u"+INF"sv,
    u"-Inf"sv,
    u"infinity"sv,
    u"Infinity"sv,
    u"-infinity"sv,
    u"inf5"sv,
    u"5inf"sv,
    u"nan"sv,
    u"NaN"sv,
    u"NAN"sv,
    u"nAn"sv,
    u"+nan"sv,
    u"-nan"sv,
    u"\u2212nan"sv,
    u"nan(1)"sv,
    u"snan"sv,
    u"qnan"sv,
    u"\u221e"sv,
    u"-\u221e"sv,
    u"1e309"sv,
    u"-1e309"sv,
    u"1.7976931348623157e308"sv,
    u"1.7976931348623158e308"sv,
    u"1.7976931348623159e308"sv,
    u"179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497791.9999"sv,
    u"1e99999999999999999999"sv,
    u"-1e99999999999999999999"sv,
    u"1e2147483647"sv,
    u"1e2147483648"sv,
    u"1e1073741823"sv,
    u"1e1073741824"sv,
    // Around FLT_MAX.
    u"3.4028234e38"sv,
    u"3.40282346e38"sv,
    u"3.402823466e38"sv,
    u"3.4028234663852886e38"sv,
    u"3.4028234663852887e38"sv,
    u"3.40282347e38"sv,
    u"3.4028235e38"sv,
    u"3.40282356e38"sv,
    u"3.402823567e38"sv,
    u"3.4028236e38"sv,
    u"-3.4028234e38"sv,
    u"-3.4028235e38"sv,
    u"3.5e38"sv,
    u"1e39"sv,
    u"340282346638528859811704183484516925440"sv,
    u"340282346638528859811704183484516925441"sv,
    u"340282346638528879999999999999999999999"sv,
    u"340282356779733661637539395458142568448"sv,
    // Float subnormals, underflow, and zeros.
    u"1.17549435e-38"sv,
    u"1.1754942e-38"sv,
    u"1e-38"sv,
    u"1e-40"sv,
    u"1.4e-45"sv,
    u"1.401298e-45"sv,
    u"1e-45"sv,
    u"8e-46"sv,
    u"7.1e-46"sv,
    u"7.006492321624085e-46"sv,
    u"7.006492321624086e-46"sv,
    u"7.0064923216240862e-46"sv,
    u"7e-46"sv,
    u"1e-46"sv,
    u"-1e-46"sv,
    u"-1e-45"sv,
    u"2.1e-45"sv,
    u"2.8e-45"sv,
    u"1e-300"sv,
    u"1e-320"sv,
    u"4.9e-324"sv,
    u"4.9406564584124654e-324"sv,
    u"2.4703282292062328e-324"sv,
    u"2.4703282292062327e-324"sv,
    u"1e-324"sv,
    u"1e-400"sv,
    u"-1e-400"sv,
    u"1e-99999999999999999999"sv,
    u"0.1e-2147483649"sv,
    u"-0"sv,
    u"+0"sv,
    u"\u22120"sv,
    u"0.0"sv,
    u"-0.0"sv,
    u"-0e-400"sv,
    u"-0e400"sv,
    u"0e99999999999999999999"sv,
    u"000"sv,
    u"-000.000e5"sv,
    u"0.000000000000000000000000000000000001"sv,
    // Double rounding: text to double, then to float.
    u"1.000000059604644775390625"sv,
    u"1.000000059604644775390626"sv,
    u"1.0000000596046447753906250000000001"sv,
    u"1.00000005960464477539062499"sv,
    u"1.000000178813934326171875"sv,
    u"16777217"sv,
    u"16777217.000000001"sv,
    u"16777219"sv,
    u"1.00000000000000011102230246251565404236316680908203125"sv,
    u"1.000000000000000111022302462515654042363166809082031250001"sv,
    u"0.1"sv,
    u"0.2"sv,
    u"0.3"sv,
    u"3.14159265358979323846264338327950288"sv,
    u"1.0000000000000000000000000000000000000000001"sv,
    u"9007199254740993"sv,
    u"123456789012345678901234567890"sv,
    // Int range and leading zeros.
    u"2147483647"sv,
    u"2147483648"sv,
    u"-2147483648"sv,
    u"-2147483649"sv,
    u"\u22122147483648"sv,
    u"+2147483647"sv,
    u"4294967295"sv,
    u"4294967296"sv,
    u"9223372036854775807"sv,
    u"9223372036854775808"sv,
    u"-9223372036854775808"sv,
    u"-9223372036854775809"sv,
    u"18446744073709551616"sv,
    u"99999999999999999999"sv,
    u"00000000000000000000000000000000002147483647"sv,
    u"-00000000000000000000000000000000002147483648"sv,
    u"0000000000000000000000000000000000012"sv,
    u"007"sv,
    u"-007"sv,
    u"1.0"sv,
    u"1e0"sv,
    u"10e-1"sv,
    u"2."sv,
    u"150"sv,
    u"-1"sv,
    // Empty and space-only texts, and spaces inside.
    u""sv,
    u" "sv,
    u"\t"sv,
    u"   "sv,
    u"\u3000"sv,
    u"\u00a0"sv,
    u"\u3000\u3000"sv,
    u" \t\n\r\v\f"sv,
    u" 5 "sv,
    u"\t5\n"sv,
    u"\r\n5\r\n"sv,
    u"5 5"sv,
    u"5\u30005"sv,
    u"\u200b"sv,
    u"\u200b5"sv,
    u"\ufeff5"sv,
    u"5\ufeff"sv,
    u"\u180e5"sv,
    u"\u001c5"sv,
    u"\u001f5"sv,
    u"5\u001f"sv,
    u"\u00005\u0000"sv,
};

// Code units that Qt counts as space, and some that look like one but are not.
constexpr char16_t kSpaces[] = {0x0009, 0x000a, 0x000b, 0x000c, 0x000d, 0x0020, 0x0085,
                                0x00a0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
                                0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200a, 0x2028,
                                0x2029, 0x202f, 0x205f, 0x3000};
constexpr char16_t kNotSpaces[] = {0x001c, 0x001d, 0x001e, 0x001f, 0x180e, 0x200b,
                                   0x200c, 0x200d, 0x2060, 0xfeff, 0x00ad, 0x3164};

// Digits of other scripts: each script's zero.
constexpr char16_t kScriptZeros[] = {0xff10, 0x0660, 0x06f0, 0x0966, 0x09e6, 0x0e50,
                                     0x0ed0, 0x1040, 0x17e0, 0x1810, 0xa8d0};

} // namespace

class QtNumberAgreementTest : public QObject
{
    Q_OBJECT

private slots:
    void readingsAgree_data();
    void readingsAgree();
    void everyCodeUnitAgrees_data();
    void everyCodeUnitAgrees();
    void randomTextsAgree();
    void floatMidpointsAgree();
    void textsAgree_data();
    void textsAgree();
    void sixDigitTiesAgree();
    void widenedFloatsAgree();
    void doublesAgree();
    void intTextsAgree();
};

void QtNumberAgreementTest::readingsAgree_data()
{
    QTest::addColumn<QString>("text");
    for (const std::u16string_view text : kTexts) {
        const QString qtText = qString(text);
        // Named by the text's code units, which tell every row apart.
        QString name;
        for (const QChar c : qtText)
            name += c.unicode() >= 0x21 && c.unicode() < 0x7f ? QString(c)
                                                              : ' ' + codeName(c.unicode()) + ' ';
        QTest::newRow(qPrintable("\"" + name + "\"")) << qtText;
    }
    for (const char16_t space : kSpaces) {
        QTest::newRow(qPrintable(codeName(space) + " before")) << unit(space) + "42";
        QTest::newRow(qPrintable(codeName(space) + " after")) << "-4.5" + unit(space);
        QTest::newRow(qPrintable(codeName(space) + " around, doubled"))
            << unit(space) + unit(space) + "7" + unit(space) + unit(space);
        QTest::newRow(qPrintable(codeName(space) + " alone")) << unit(space);
        QTest::newRow(qPrintable(codeName(space) + " inside")) << "4" + unit(space) + "2";
        QTest::newRow(qPrintable(codeName(space) + " after the sign")) << "-" + unit(space) + "2";
    }
    for (const char16_t notSpace : kNotSpaces) {
        QTest::newRow(qPrintable(codeName(notSpace) + " before")) << unit(notSpace) + "42";
        QTest::newRow(qPrintable(codeName(notSpace) + " after")) << "42" + unit(notSpace);
    }
    // Long texts: a halfway point between doubles next to a float tie, where only correct rounding
    // of every digit, however far out, gives Qt's float; and a text of many thousand digits.
    const QString doubleTieAboveFloatTie =
        "1.00000005960464488641292746251565404236316680908203125";
    const QString farZeros(2000, QLatin1Char('0'));
    QTest::newRow("double tie above a float tie") << doubleTieAboveFloatTie;
    QTest::newRow("double tie above a float tie, then zeros") << doubleTieAboveFloatTie + farZeros;
    QTest::newRow("double tie above a float tie, a 1 far out")
        << doubleTieAboveFloatTie + farZeros + "1";
    QTest::newRow("100000 digits") << QString(100000, QLatin1Char('7'));
    QTest::newRow("100000 digits after the point") << "0." + QString(100000, QLatin1Char('3'));
    QTest::newRow("100000 zeros, then a digit and an exponent")
        << "0." + QString(100000, QLatin1Char('0')) + "1e100040";
    for (const char16_t surrogate : {0xd800, 0xdbff, 0xdc00, 0xdfff}) {
        QTest::newRow(qPrintable(codeName(surrogate) + " after")) << "5" + unit(surrogate);
        QTest::newRow(qPrintable(codeName(surrogate) + " before")) << unit(surrogate) + "5";
    }
    for (const char16_t zero : kScriptZeros) {
        QString digits;
        for (char16_t digit = zero; digit < zero + 10; ++digit)
            digits += unit(digit);
        QTest::newRow(qPrintable(codeName(zero) + " digits")) << digits;
        QTest::newRow(qPrintable(codeName(zero) + " digit five")) << unit(zero + 5);
        QTest::newRow(qPrintable(codeName(zero) + " digit after ASCII")) << "1" + unit(zero + 2);
    }
}

void QtNumberAgreementTest::readingsAgree()
{
    QFETCH(QString, text);
    compareReadings(text);
}

void QtNumberAgreementTest::everyCodeUnitAgrees_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("alone") << QString() << QString();
    QTest::newRow("before a number") << QString() << "12";
    QTest::newRow("after a number") << "12" << QString();
    QTest::newRow("inside a number") << "1"
                                     << "2";
    QTest::newRow("after a sign") << "-"
                                  << "5";
    QTest::newRow("after an exponent") << "1e" << QString();
}

// Every UTF-16 code unit, surrogates included, in a few places of a number.
void QtNumberAgreementTest::everyCodeUnitAgrees()
{
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    for (std::uint32_t code = 0; code <= 0xffff; ++code) {
        const QString text = prefix + unit(static_cast<char16_t>(code)) + suffix;
        compareReadings(text);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable("with " + codeName(static_cast<char16_t>(code))));
    }
}

// Short texts of the characters that matter most, in random order, with a fixed seed.
void QtNumberAgreementTest::randomTextsAgree()
{
    constexpr char16_t kAlphabet[] = u"0123456789000999.eE+-\u2212 \u3000\u00a0,xinfa";
    constexpr int kAlphabetSize = static_cast<int>(std::size(kAlphabet)) - 1;
    SplitMix64 random(0x5eed7e47);
    for (int i = 0; i < 300000; ++i) {
        QString text;
        const int length = random.below(14);
        for (int at = 0; at < length; ++at)
            text += unit(kAlphabet[random.below(kAlphabetSize)]);
        compareReadings(text);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable("with \"" + text + "\""));
    }
}

// The exact decimal texts of points halfway between two floats, of every exponent, and the same
// with a last digit 1 beyond: the readings where rounding first to double and then to float
// differs from rounding straight to float.
void QtNumberAgreementTest::floatMidpointsAgree()
{
    constexpr std::uint32_t kLargestFinite = 0x7f7fffff;
    SplitMix64 random(0x3d1d);
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t bits = static_cast<std::uint32_t>(random.next()) % kLargestFinite;
        const auto below = double{fromBits<float>(bits)};
        const auto above = double{fromBits<float>(bits + 1)};
        // Exact: a float midpoint has 25 significant bits, and the text's 120 digits hold all of
        // its decimal ones.
        const double midpoint = (below + above) / 2;
        const QString exact = QString::number(midpoint, 'e', 119);
        const QString exponent = exact.mid(exact.indexOf('e'));
        const QString mantissa = exact.left(exact.indexOf('e'));
        for (const QString& text :
             {exact, "-" + exact, mantissa + "1" + exponent, QString::number(midpoint, 'e', 8)}) {
            compareReadings(text);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable("with " + text));
        }
    }
}

void QtNumberAgreementTest::textsAgree_data()
{
    QTest::addColumn<double>("value");
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const auto row = [](const char* name, double value) { QTest::newRow(name) << value; };
    row("zero", 0.0);
    row("negative zero", -0.0);
    row("infinity", kInfinity);
    row("minus infinity", -kInfinity);
    row("quiet NaN", std::numeric_limits<double>::quiet_NaN());
    row("negative NaN", fromBits<double>(std::uint64_t{0xfff8000000000000}));
    row("NaN with payload", fromBits<double>(std::uint64_t{0x7ff0000000000001}));
    row("1e-5", 1e-5);
    row("1e-4", 1e-4);
    row("0.0001 as float", double{0.0001f});
    row("0.00001 as float", double{0.00001f});
    row("9.99999e-5", 9.99999e-5);
    row("9.999995e-5", 9.999995e-5);
    row("9.9999949e-5", 9.9999949e-5);
    row("99999.95", 99999.95);
    row("99999.95 as float", double{99999.95f});
    row("999999", 999999.0);
    row("999999.4", 999999.4);
    row("999999.5", 999999.5);
    row("999999.5 as float", double{999999.5f});
    row("1e6", 1e6);
    row("1e6 - 1ulp", fromBits<double>(std::uint64_t{0x412e847fffffffff}));
    row("100000", 100000.0);
    row("123456", 123456.0);
    row("1234565 tie", 1234565.0);
    row("1234575 tie", 1234575.0);
    row("123456.5 tie", 123456.5);
    row("100000.5 tie", 100000.5);
    row("0.5", 0.5);
    row("-1.5e-7", -1.5e-7);
    row("0.1 as float", double{0.1f});
    row("0.3 as float", double{0.3f});
    row("16777216", 16777216.0);
    row("FLT_MAX", double{std::numeric_limits<float>::max()});
    row("FLT_MIN", double{std::numeric_limits<float>::min()});
    row("smallest float subnormal", double{std::numeric_limits<float>::denorm_min()});
    row("DBL_MAX", std::numeric_limits<double>::max());
    row("DBL_MIN", std::numeric_limits<double>::min());
    row("smallest double subnormal", std::numeric_limits<double>::denorm_min());
    row("1e100", 1e100);
    row("1e-100", 1e-100);
    row("-2147483648", -2147483648.0);
    row("9.5", 9.5);
    row("-999999.5", -999999.5);
    row("0.000123456", 0.000123456);
    row("0.0001234565", 0.0001234565);
    for (int power = -12; power <= 12; ++power) {
        const double value = std::pow(10.0, power);
        QTest::newRow(qPrintable(QStringLiteral("10^%1").arg(power))) << value;
        QTest::newRow(qPrintable(QStringLiteral("10^%1 as float").arg(power)))
            << double{static_cast<float>(value)};
        QTest::newRow(qPrintable(QStringLiteral("next after 10^%1").arg(power)))
            << std::nextafter(value, kInfinity);
        QTest::newRow(qPrintable(QStringLiteral("next before 10^%1").arg(power)))
            << std::nextafter(value, 0.0);
    }
}

void QtNumberAgreementTest::textsAgree()
{
    QFETCH(double, value);
    compareTexts(value);
}

// Values whose exact decimal is halfway between two of six digits: Qt rounds them away from zero.
void QtNumberAgreementTest::sixDigitTiesAgree()
{
    for (std::int64_t sevenDigits = 1000005; sevenDigits < 10000000; sevenDigits += 1050) {
        for (double value = static_cast<double>(sevenDigits); value < 1e16; value *= 10) {
            compareTexts(value);
            compareTexts(-value);
            compareTexts(value / 2);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QString::number(value, 'g', 17)));
        }
    }
}

// Random floats of every exponent, widened to double as every value the search shows is.
void QtNumberAgreementTest::widenedFloatsAgree()
{
    SplitMix64 random(0xf10a7);
    for (int i = 0; i < 300000; ++i) {
        const auto value = double{fromBits<float>(static_cast<std::uint32_t>(random.next()))};
        compareTexts(value);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QString::number(value, 'g', 17)));
    }
}

// Random doubles of every exponent.
void QtNumberAgreementTest::doublesAgree()
{
    SplitMix64 random(0xd0b1e);
    for (int i = 0; i < 100000; ++i) {
        const auto value = fromBits<double>(random.next());
        compareTexts(value);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QString::number(value, 'g', 17)));
    }
}

void QtNumberAgreementTest::intTextsAgree()
{
    SplitMix64 random(0x1a7);
    const auto compare = [](std::int32_t value) {
        QCOMPARE(qString(intToText(value)), QString::number(value, 10));
    };
    for (const std::int32_t edge : {0, 1, -1, 9, 10, -10, 2147483647, -2147483647 - 1}) {
        compare(edge);
        if (QTest::currentTestFailed())
            return;
    }
    for (int i = 0; i < 300000; ++i) {
        // Every magnitude: the random bits shifted right by 0 to 31 places.
        const auto bits = static_cast<std::uint32_t>(random.next());
        const auto value = static_cast<std::int32_t>(bits >> random.below(32));
        compare(value);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QString::number(value)));
    }
}

QTEST_APPLESS_MAIN(QtNumberAgreementTest)
#include "QtNumberAgreementTest.moc"

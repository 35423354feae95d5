// Field texts read as float and as int, each rule with the values Qt 5 gives: white space, signs,
// digits, points and exponents, infinity and NaN, the edges at FLT_MAX and in the subnormals,
// the double rounding through double, and the int range.

#include "number/TextToNumber.h"

#include "../support/Utf16Text.h"

#include <QtTest>

#include <cstring>
#include <string_view>

using namespace statcalc;
using namespace statcalc::testing;
using namespace std::literals;

namespace {

QString hexBits(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return QString::number(bits, 16).rightJustified(8, QLatin1Char('0'));
}

} // namespace

class TextToNumberTest : public QObject
{
    Q_OBJECT

private slots:
    void floatReading_data();
    void floatReading();
    void intReading_data();
    void intReading();
};

void TextToNumberTest::floatReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bits");
    const auto row = [](const char* name, std::u16string_view text, const char* bits) {
        QTest::newRow(name) << qString(text) << bits;
    };
    row("integer", u"5", "40a00000");
    row("minus", u"-5", "c0a00000");
    row("plus", u"+5", "40a00000");
    row("U+2212 minus sign", u"\u22125", "c0a00000");
    row("U+2212 minus sign before a fraction", u"\u22120.5", "bf000000");
    row("doubled minus", u"--5", "00000000");
    row("plus and minus", u"+-5", "00000000");
    row("sign alone", u"-", "00000000");
    row("point first", u".5", "3f000000");
    row("point last", u"5.", "40a00000");
    row("point alone", u".", "00000000");
    row("two points", u"5.5.", "00000000");
    row("exponent without digits", u"1e", "00000000");
    row("exponent without mantissa", u"e5", "00000000");
    row("capital exponent", u"1E5", "47c35000");
    row("negative exponent", u"1e-5", "3727c5ac");
    row("exponent with many leading zeros", u"1e0000000000000000000005", "47c35000");
    row("point in the exponent", u"1.5e3.2", "00000000");
    row("hexadecimal", u"0x10", "00000000");
    row("binary", u"0b1", "00000000");
    row("group separator", u"1,000", "00000000");
    row("decimal comma", u"1,5", "00000000");
    row("spaces around", u" \t5\n ", "40a00000");
    row("ideographic and no-break space around", u"\u30003\u00a0", "40400000");
    row("thin space before", u"\u200950", "42480000");
    row("space inside", u"4 2", "00000000");
    row("zero-width space is no space", u"\u200b3", "00000000");
    row("byte order mark is no space", u"\ufeff3", "00000000");
    row("U+001F is no space", u"\u001f3", "00000000");
    row("NUL after the number", u"3\u0000"sv, "00000000");
    row("lone surrogate", u"3"s + char16_t{0xd800}, "00000000");
    row("full-width digit", u"\uff15", "00000000");
    row("Arabic-Indic digit", u"\u0665", "00000000");
    row("Devanagari digit", u"\u096b", "00000000");
    row("Thai digit", u"\u0e55", "00000000");
    row("empty", u"", "00000000");
    row("spaces only", u" \u3000 ", "00000000");
    row("inf", u"inf", "7f800000");
    row("INF", u"INF", "7f800000");
    row("+inf", u"+inf", "7f800000");
    row("-Inf", u"-Inf", "ff800000");
    row("U+2212 inf", u"\u2212inf", "ff800000");
    row("infinity spelt out", u"infinity", "00000000");
    row("nan", u"nan", "7fc00000");
    row("NaN", u"NaN", "7fc00000");
    row("signed nan", u"-nan", "00000000");
    row("plus nan", u"+nan", "00000000");
    row("just below FLT_MAX's rounding limit, but above FLT_MAX", u"3.4028235e38", "7f800000");
    row("negative, above FLT_MAX", u"-3.4028235e38", "ff800000");
    row("FLT_MAX exactly", u"340282346638528859811704183484516925440", "7f7fffff");
    row("just above FLT_MAX, but FLT_MAX as a double", u"340282346638528859811704183484516925441",
        "7f7fffff");
    row("above FLT_MAX as a double", u"340282346638528879999999999999999999999", "7f800000");
    row("below FLT_MAX, rounding to it", u"3.4028234e38", "7f7fffff");
    row("beyond double", u"1e309", "7f800000");
    row("beyond double, negative", u"-1e309", "ff800000");
    row("exponent beyond 64 bits", u"1e99999999999999999999", "7f800000");
    row("FLT_MIN", u"1.17549435e-38", "00800000");
    row("a subnormal", u"1e-40", "000116c2");
    row("smallest subnormal", u"1e-45", "00000001");
    row("just above half the smallest subnormal", u"7.1e-46", "00000001");
    row("half the smallest subnormal as a double ties to 0", u"7.0064923216240854e-46", "00000000");
    row("above half the smallest subnormal as a double", u"7.0064923216240862e-46", "00000001");
    row("below half the smallest subnormal", u"7e-46", "00000000");
    row("negative, lost to underflow, is +0", u"-1e-46", "00000000");
    row("negative, lost to double underflow, is +0", u"-1e-400", "00000000");
    row("very small exponent", u"0.1e-2147483649", "00000000");
    row("zero", u"0", "00000000");
    row("negative zero", u"-0", "80000000");
    row("negative zero with a huge negative exponent", u"-0.0e-400", "80000000");
    row("negative zero with a huge exponent", u"-0e99999999999999999999", "80000000");
    row("float tie reached through double goes to even", u"1.0000000596046447753906250000000001",
        "3f800000");
    row("above the float tie by more than half a double's ulp", u"1.0000000596046449", "3f800001");
    row("float tie to the even above", u"1.000000178813934326171875", "3f800002");
    row("a double tie above a float tie goes to the even double, the float tie, and to even",
        u"1.00000005960464488641292746251565404236316680908203125", "3f800000");
    row("a 1 far beyond that double tie takes it up, and the float too",
        u"1.00000005960464488641292746251565404236316680908203125"s + std::u16string(900, u'0') +
            u"1",
        "3f800001");
    row("16777217 ties to even", u"16777217", "4b800000");
    row("16777219 ties to even above", u"16777219", "4b800002");
    row("0.1", u"0.1", "3dcccccd");
    row("many digits", u"3.14159265358979323846264338327950288419716939937510582097494459",
        "40490fdb");
}

void TextToNumberTest::floatReading()
{
    QFETCH(QString, text);
    QFETCH(QString, bits);
    QCOMPARE(hexBits(textToFloat(utf16View(text))), bits);
}

void TextToNumberTest::intReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    const auto row = [](const char* name, std::u16string_view text, int value) {
        QTest::newRow(name) << qString(text) << value;
    };
    row("integer", u"42", 42);
    row("spaces around", u" \t42\r\n", 42);
    row("ideographic space before", u"\u30003", 3);
    row("no-break space after", u"3\u00a0", 3);
    row("thin space before", u"\u200950", 50);
    row("zero-width space is no space", u"\u200b3", 0);
    row("space inside", u"4 2", 0);
    row("minus", u"-5", -5);
    row("plus", u"+5", 5);
    row("U+2212 minus sign", u"\u22125", -5);
    row("doubled minus", u"--5", 0);
    row("sign alone", u"-", 0);
    row("negative zero", u"-0", 0);
    row("INT_MAX", u"2147483647", 2147483647);
    row("INT_MAX + 1", u"2147483648", 0);
    row("INT_MIN", u"-2147483648", -2147483647 - 1);
    row("INT_MIN with U+2212", u"\u22122147483648", -2147483647 - 1);
    row("INT_MIN - 1", u"-2147483649", 0);
    row("beyond 64 bits", u"9223372036854775808", 0);
    row("many leading zeros", u"0000000000000000000000000000000000012", 12);
    row("many leading zeros before INT_MIN", u"-000000000000000000000000002147483648",
        -2147483647 - 1);
    row("point", u"5.", 0);
    row("fraction", u"1.0", 0);
    row("exponent", u"1e5", 0);
    row("hexadecimal", u"0x10", 0);
    row("group separator", u"1,000", 0);
    row("full-width digit", u"\uff15", 0);
    row("empty", u"", 0);
    row("spaces only", u"   ", 0);
    row("inf", u"inf", 0);
}

void TextToNumberTest::intReading()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(textToInt(utf16View(text)), value);
}

QTEST_APPLESS_MAIN(TextToNumberTest)
#include "TextToNumberTest.moc"

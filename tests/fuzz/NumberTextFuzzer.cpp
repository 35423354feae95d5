// Compares the core's number conversions with Qt 5's, which they stand in for, and aborts on any
// difference. The input, taken as little-endian UTF-16 code units (surrogates and all), is read as
// a float (bit for bit) and as an int both ways, and the float read is written back as text; its
// first eight bytes, read as a double, and its first four, read as a float widened to double, are
// written as text both ways.

#include "number/NumberToText.h"
#include "number/TextToNumber.h"

#include "../support/Utf16Text.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace statcalc;
using namespace statcalc::testing;

namespace {

template <typename T> std::uint64_t bitsOf(T value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

[[noreturn]] void differ(const char* what, const QString& input)
{
    std::fprintf(stderr, "%s differs from Qt's for \"%s\"\n", what, qPrintable(input));
    std::abort();
}

void compareText(double value)
{
    const QString ours = qString(doubleToText(value));
    if (ours != QString::number(value, 'g', 6))
        differ("doubleToText", QString::number(bitsOf(value), 16));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString text;
    for (std::size_t at = 0; at + 1 < size; at += 2)
        text += QChar(static_cast<char16_t>(data[at] | data[at + 1] << 8));

    const float read = textToFloat(utf16View(text));
    if (bitsOf(read) != bitsOf(text.toFloat()))
        differ("textToFloat", text);
    if (textToInt(utf16View(text)) != text.toInt(nullptr, 10))
        differ("textToInt", text);
    compareText(double{read});

    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        compareText(value);
    }
    if (size >= sizeof(float)) {
        float value;
        std::memcpy(&value, data, sizeof value);
        compareText(double{value});
    }
    return 0;
}

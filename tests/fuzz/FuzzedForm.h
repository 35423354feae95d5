#pragma once

// What the fuzz targets of the form share: the fuzzer's bytes as the twelve field texts, and a
// check that aborts, so that libFuzzer keeps the input, when an invariant is broken.

#include "search/StatInputs.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace statcalc::fuzzing {

inline void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// One field text per line of the input, in reading order; missing lines are empty fields.
inline StatFieldTexts fieldTextsOf(const std::uint8_t* data, std::size_t size)
{
    const QList<QByteArray> lines =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size))
            .split('\n');
    StatFieldTexts texts;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const auto line = static_cast<int>(index);
        if (line < lines.size())
            texts[index] = QString::fromUtf8(lines.at(line)).toStdU16String();
    }
    return texts;
}

} // namespace statcalc::fuzzing

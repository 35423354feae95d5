#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace statcalc::testing {

// The core's UTF-16 texts as Qt's, for comparing and printing.
inline QString qtText(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

inline QStringList qtTexts(const std::vector<std::u16string>& texts)
{
    QStringList list;
    for (const std::u16string& text : texts)
        list.append(qtText(text));
    return list;
}

} // namespace statcalc::testing

#pragma once

#include <QString>

#include <string_view>

namespace statcalc::testing {

// A QString's code units as the core takes them, and back, lone surrogates kept as they are.
inline std::u16string_view utf16View(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline QString qString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<int>(text.size()));
}

} // namespace statcalc::testing

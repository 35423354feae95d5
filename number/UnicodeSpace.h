#pragma once

namespace statcalc {

// Whether one UTF-16 code unit is white space as Qt 5's QChar::isSpace tells it: the ASCII
// controls U+0009..U+000D, U+0020, U+0085, and the characters of the Unicode categories Zs, Zl and
// Zp in Qt 5.15's Unicode data: U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F,
// U+3000. Not U+001C..U+001F, U+180E (no longer Zs), U+200B or U+FEFF; never a surrogate.
bool isUnicodeSpace(char16_t unit);

} // namespace statcalc

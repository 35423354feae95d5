#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace statcalc {

// A number's text as Qt 5 hands it on to its conversions after reading it in the C locale (the
// first step of QString::toFloat and QString::toInt): white space (isUnicodeSpace) at either end
// is dropped, and each remaining code unit becomes one ASCII character: the digits '0'..'9' as
// they are (no other script's digits count), '+', '-' and U+2212 MINUS SIGN as '+' and '-', '.',
// 'e' and 'E' as 'e', every other ASCII letter in lower case, ';' and '%' as they are. Nothing, if
// the text is empty or all space, or holds any other code unit (space inside, a group separator
// ',', a second '.', a '.' after an 'e').
std::optional<std::string> cLocaleNumberText(std::u16string_view text);

} // namespace statcalc

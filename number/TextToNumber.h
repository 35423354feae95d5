#pragma once

#include <cstdint>
#include <string_view>

namespace statcalc {

// A field's text read as a float; a text that is no number reads as 0.
float textToFloat(std::u16string_view text);

// A field's text read as a 32-bit int in base 10; a text that is no number reads as 0.
std::int32_t textToInt(std::u16string_view text);

} // namespace statcalc

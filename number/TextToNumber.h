#pragma once

#include <cstdint>
#include <string_view>

namespace statcalc {

// The field texts arrive as the UTF-16 code units a QString holds, lone surrogates included. Both
// readings first take the text as cLocaleNumberText does, and give 0 for any text it refuses:
// - White space is dropped at either end only: U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680,
//   U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000 (not U+200B, U+FEFF, U+180E,
//   U+001C..U+001F). Empty and all-space texts give 0, and so does space inside.
// - Only the ASCII digits count (full-width, Arabic-Indic, Devanagari, Thai... digits give 0);
//   '-' and U+2212 MINUS SIGN are minus, '+' plus; letters count in either case.
// - A group separator ',' anywhere gives 0 ("1,000"), as does any other character.

// A field's text read as Qt 5's QString::toFloat reads it:
// - "nan", "inf" and "+inf", "-inf" in any case give NaN, infinity and minus infinity; "+nan",
//   "-nan", "infinity" give 0.
// - Otherwise the text is one optional sign, the digits with at most one '.' and at least one
//   digit ("5." and ".5" are numbers, "." is not), and an optional exponent: 'e', an optional
//   sign and at least one digit ("1e" and "e5" give 0). No hexadecimal or binary form, no second
//   sign ("--5", "+-5" give 0). An exponent beyond 1073741823 counts as 1073741823.
// - That number is rounded to the nearest double (ties to even) and then once more to float,
//   never straight to float, with Qt's own rules: every double above FLT_MAX in magnitude gives
//   infinity of its sign, "3.4028235e38" too (the double is just above FLT_MAX, although
//   straight rounding would give FLT_MAX); a number too big for a double gives infinity; a
//   nonzero number that rounds to 0 as a double or as a float (|x| <= 2^-150, "1e-46",
//   "-1e-400") gives +0; a number written as zero keeps its sign ("-0", "-0.0e5" give -0).
//   Float subnormals down to 2^-149 ("1e-45", "7.1e-46") are kept.
float textToFloat(std::u16string_view text);

// A field's text read as Qt 5's QString::toInt(nullptr, 10) reads it: one optional sign ('+',
// '-' or U+2212) and ASCII digits alone, leading zeros allowed without limit; a value outside
// -2147483648..2147483647, a '.', an exponent, any letter or no digit at all gives 0.
std::int32_t textToInt(std::u16string_view text);

} // namespace statcalc

// Numbers as the programs see them: every value is single precision, printed and stored as
// its number text, read back from typed or stored text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace screen {

// The text of a single-precision value on the screen and in the data files: up to 7
// significant digits, a leading blank for a value that is not negative and "-" otherwise,
// no trailing zeros and no zero before the decimal point (" .5"); fixed notation while the
// decimal exponent is at most 6 and the exponent minus the digit count is at least -8,
// otherwise mantissa, "E", the exponent's sign and two exponent digits (" 1.234568E+07");
// zero is " 0". The blank that follows every printed number is not part of the text.
// The seven digits are the float's exact value rounded, halves away from zero. The exponent
// is that of the first digit (1234567 has 6) and the count excludes trailing zeros, so a
// fixed text has at most seven places after the point: " .0000001" but " 1.5E-07".
// Infinity and NaN, which only a division by zero yields, read " inf", "-inf" and " nan".
std::string format_number(float value);

// The value of a text: blanks and tabs anywhere are skipped; an optional sign, digits with
// at most one point, an optional exponent after "E" or "D" (either case) with its own
// optional sign; reading stops at the first other character; a text without digits gives 0.
// "&H", "&O" and "&B" (either case) start a whole number in base 16, 8 or 2; it ends at the
// first character that is not a digit of that base ("&HFG" is 15).
// The result is the double nearest to the text's value (infinite beyond its range); callers
// round it to single precision where they store it.
double parse_number(std::string_view text);

// Rounds to single precision the way a stored value is rounded; beyond the largest float the
// result is infinite, and callers that must refuse it check for that.
float to_single(double value);

// Whole number nearest to the value, halves to even (2.5 -> 2, 3.5 -> 4). Values beyond the
// range of int64 saturate; NaN gives 0.
std::int64_t nearest_integer(double value);

// The largest whole number not above the value (taken on the double widening), rounded to
// single precision.
float floor_value(double value);

// The one-character text of a code 0..255; any other code raises error 5 and gives "".
std::string char_string(int code);

// The part of a text from a 1-based start; a start below 1 counts as 1 and a length beyond
// the end is clipped; a negative length gives the empty text.
std::string substring(std::string_view text, int start, int length);

}  // namespace screen

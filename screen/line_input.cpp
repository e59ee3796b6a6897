/*
 * Checks a number entry for its allowed shape, then parses it to see whether the value fits single
 * precision. Checks a text entry for unquoted commas and strips the quotes of a leading quoted
 * part.
 */
#include "line_input.h"

#include <cctype>
#include <cmath>

#include "number_text.h"

namespace screen {

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_exponent_letter(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }
}  // namespace

bool acceptable_number_entry(std::string_view entry) {
  std::size_t i = 0;
  if (i < entry.size() && (entry[i] == '+' || entry[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < entry.size() && !is_exponent_letter(entry[i]); ++i) {
    if (is_digit(entry[i])) {
      digits = true;
    } else if (entry[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (i < entry.size()) {
    // An exponent letter needs a digit before it: "E5" is refused, but "1E" and "1E-" pass while
    // they are typed.
    if (!digits) return false;
    ++i;  // the exponent letter
    if (i < entry.size() && (entry[i] == '+' || entry[i] == '-')) ++i;
    for (; i < entry.size(); ++i)
      if (!is_digit(entry[i])) return false;
  }
  // "1E39" has a valid shape, yet to_single makes it infinite, so the entry is refused.
  return std::isfinite(to_single(parse_number(entry)));
}

float number_entry_value(std::string_view entry) { return to_single(parse_number(entry)); }

bool acceptable_text_entry(std::string_view entry) {
  const bool quoted = !entry.empty() && entry.front() == '"';
  const std::size_t closing = quoted ? entry.find('"', 1) : 0;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    // Until a closing quote is typed, everything after the opening one counts as quoted.
    const bool inside_quotes = quoted && (closing == std::string_view::npos || i < closing);
    if (entry[i] == ',' && !inside_quotes) return false;
  }
  return true;
}

std::string text_entry_value(std::string_view entry) {
  if (entry.empty() || entry.front() != '"') return std::string(entry);
  std::string value;
  const std::size_t closing = entry.find('"', 1);
  // Without a closing quote, only the opening one is dropped. Text after a closing quote is kept,
  // so "a,b"c stores a,bc.
  if (closing == std::string_view::npos) return std::string(entry.substr(1));
  value = entry.substr(1, closing - 1);
  value += entry.substr(closing + 1);
  return value;
}

}  // namespace screen

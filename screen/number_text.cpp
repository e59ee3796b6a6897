#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "runtime_error.h"

namespace screen {

namespace {

constexpr int significant_digits = 7;

// The value's magnitude rounded to seven significant digits, as the digits without trailing
// zeros and the decimal exponent of the first one: 0.0125 is {"125", -2}.
struct Decimal {
  std::string digits;
  int exponent;
};

Decimal round_to_significant(float magnitude) {
  // Every float has a finite decimal expansion of at most 112 digits after the first one, so
  // this prints it exactly and the digit after the seventh decides alone. Halves round away
  // from zero, as pupils learn it: 1234566.5 shows as 1234567.
  char exact[160];
  std::snprintf(exact, sizeof exact, "%.112e", static_cast<double>(magnitude));
  Decimal result{std::string(1, exact[0]) + std::string(exact + 2, significant_digits - 1),
                 std::atoi(std::strchr(exact, 'e') + 1)};
  if (exact[significant_digits + 1] >= '5') {
    int position = significant_digits - 1;
    while (position >= 0 && result.digits[position] == '9') result.digits[position--] = '0';
    if (position >= 0) {
      ++result.digits[position];
    } else {  // 9.99999951E-17 becomes 1E-16
      result.digits.assign(1, '1');
      ++result.exponent;
    }
  }
  result.digits.erase(result.digits.find_last_not_of('0') + 1);
  return result;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Reads a text character by character, passing over blanks and tabs wherever they stand.
class BlankSkipper {
 public:
  explicit BlankSkipper(std::string_view text) : text_(text) {}
  // The next character that is not a blank, or '\0' at the end.
  char peek() {
    while (position_ < text_.size() && is_blank(text_[position_])) ++position_;
    return position_ < text_.size() ? text_[position_] : '\0';
  }
  void take() { ++position_; }
  bool take_digit(std::string& into) {
    const char c = peek();
    if (c < '0' || c > '9') return false;
    into.push_back(c);
    take();
    return true;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// After "&": "H", "O" or "B" and the digits of that base; reading stops at the first digit
// that does not belong to the base ("&HFG" is 15), and anything else after "&" gives 0.
double parse_based_number(BlankSkipper& reader) {
  int base = 0;
  switch (reader.peek()) {
    case 'H': case 'h': base = 16; break;
    case 'O': case 'o': base = 8; break;
    case 'B': case 'b': base = 2; break;
    default: return 0.0;
  }
  reader.take();
  // Exact up to 2^53, far beyond what single precision keeps.
  double value = 0.0;
  for (int digit = digit_value(reader.peek()); digit < base; digit = digit_value(reader.peek())) {
    value = value * base + digit;
    reader.take();
  }
  return value;
}

}  // namespace

std::string format_number(float value) {
  if (std::isnan(value)) return " nan";
  // Only a division by zero leads here; a readable text serves better than a made-up number.
  if (std::isinf(value)) return value < 0 ? "-inf" : " inf";
  if (value == 0.0f) return " 0";  // also the negative zero

  const auto [digits, exponent] = round_to_significant(std::fabs(value));
  const int count = static_cast<int>(digits.size());
  std::string text = value < 0 ? "-" : " ";

  // The exponent is that of the first digit and the count that of the digits left after
  // dropping trailing zeros, so exponent - count >= -8 says the last digit stands no further
  // than the seventh place after the point: .0000001 and .1234567 stay fixed, 1.5E-07 and
  // 1.234567E-02 do not. With exponent <= 6 no fixed text is longer than 7 digits and a
  // point.
  if (exponent <= 6 && exponent - count >= -8) {
    if (exponent < 0) {
      text += '.';
      text.append(static_cast<std::size_t>(-exponent - 1), '0');
      text += digits;
    } else if (exponent + 1 >= count) {
      text += digits;
      text.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
      text += digits.substr(0, static_cast<std::size_t>(exponent + 1));
      text += '.';
      text += digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    return text;
  }

  text += digits[0];
  if (count > 1) text += '.' + digits.substr(1);
  // Single precision keeps every exponent within two digits (E-45 to E+38).
  const int size = std::abs(exponent);
  text += exponent < 0 ? "E-" : "E+";
  text += static_cast<char>('0' + size / 10);
  text += static_cast<char>('0' + size % 10);
  return text;
}

double parse_number(std::string_view text) {
  BlankSkipper reader(text);
  if (reader.peek() == '&') {
    reader.take();
    return parse_based_number(reader);
  }

  bool negative = false;
  if (reader.peek() == '+' || reader.peek() == '-') {
    negative = reader.peek() == '-';
    reader.take();
  }
  // The number as from_chars takes it: digits, at most one point, an exponent.
  std::string whole_part;
  while (reader.take_digit(whole_part)) {}
  std::string fraction;
  if (reader.peek() == '.') {
    reader.take();
    while (reader.take_digit(fraction)) {}
  }
  if (whole_part.empty() && fraction.empty()) return 0.0;

  long exponent = 0;
  const char marker = reader.peek();
  if (marker == 'E' || marker == 'e' || marker == 'D' || marker == 'd') {
    reader.take();
    bool exponent_negative = false;
    if (reader.peek() == '+' || reader.peek() == '-') {
      exponent_negative = reader.peek() == '-';
      reader.take();
    }
    // An exponent without digits counts as 0 ("1E" is 1). Past a million the value is
    // infinite or zero for any text of sensible length, so the exponent stops growing there.
    std::string exponent_digits;
    while (reader.take_digit(exponent_digits)) {
      exponent = std::min(exponent * 10 + (exponent_digits.back() - '0'), 1000000L);
    }
    if (exponent_negative) exponent = -exponent;
  }

  std::string cleaned(negative ? "-" : "");
  cleaned += whole_part.empty() ? "0" : whole_part;
  cleaned += '.';
  cleaned += fraction;
  cleaned += 'e';
  cleaned += std::to_string(exponent);
  double value = 0.0;
  const auto [end, error] = std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // Beyond double precision: infinite when the first significant digit stands before the
    // point (counting the exponent), zero when it stands after it.
    const std::string all_digits = whole_part + fraction;
    const auto first = all_digits.find_first_not_of('0');
    const long first_digit_exponent =
        static_cast<long>(whole_part.size()) - 1 - static_cast<long>(first) + exponent;
    value = first_digit_exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    if (negative) value = -value;
  }
  return value;
}

float to_single(double value) {
  // Within IEEE arithmetic a value beyond the largest float rounds to infinity.
  return static_cast<float>(value);
}

std::int64_t nearest_integer(double value) {
  if (std::isnan(value)) return 0;
  constexpr double limit = 9223372036854775808.0;  // 2^63
  if (value >= limit) return std::numeric_limits<std::int64_t>::max();
  if (value < -limit) return std::numeric_limits<std::int64_t>::min();
  // Independent of the rounding mode: the distance to the floor is exact.
  const double below = std::floor(value);
  const double rest = value - below;
  double nearest = below;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0)) nearest = below + 1.0;
  return static_cast<std::int64_t>(nearest);
}

float floor_value(double value) { return to_single(std::floor(value)); }

std::string char_string(int code) {
  if (code < 0 || code > 255) {
    raise_error(illegal_function_call, "char_string");
    return {};
  }
  return std::string(1, static_cast<char>(code));
}

std::string substring(std::string_view text, int start, int length) {
  if (length <= 0) return {};
  const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
  if (from >= text.size()) return {};
  return std::string(text.substr(from, static_cast<std::size_t>(length)));
}

}  // namespace screen

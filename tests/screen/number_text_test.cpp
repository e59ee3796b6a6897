/*
 * Tests the conversions between single-precision numbers and text. format_number writes up to
 * seven significant digits after a blank or minus sign and switches to E notation for large and
 * small values. parse_number reads decimal and &H, &O and &B text into a double, and to_single
 * rounds that double as a stored value. Further tests cover nearest_integer, floor_value,
 * char_string and substring. The round-trip test ties formatting and parsing together.
 */
#include "screen/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "screen/runtime_error.h"
#include "tests/support/recording_error_box.h"

namespace {

using screen::format_number;
using screen::parse_number;
using screen::to_single;

// Used for the formatted infinities and for what to_single gives beyond the float range.
constexpr float infinity = std::numeric_limits<float>::infinity();

TEST(FormatNumber, WritesSevenDigitsWithSignPlaceAndNoNeedlessZeros) {
  struct Case {
    float value;
    const char* text;
  };
  // Each float is rounded to seven significant digits, and trailing zeros and a 0 before the point
  // are dropped. For example, 2/3 as a float is 0.666666686..., which rounds to .6666667, and
  // 1.99999988 rounds to 2.000000, which is written " 2".
  const std::vector<Case> cases = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {1.0f, " 1"},
      {12.0f, " 12"},
      {-3.0f, "-3"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {-123.5f, "-123.5"},
      {0.1f, " .1"},  // the float is 0.100000001...
      {1.1f, " 1.1"},
      {2.0f / 3.0f, " .6666667"},
      {100.0f / 3.0f, " 33.33333"},
      {12345.67f, " 12345.67"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      // Rounding to seven digits may carry through the nines.
      {1999999.5f, " 2000000"},
      {1.9999999f, " 2"},  // the float is 1.99999988...
      {0.99999994f, " .9999999"},
      {std::nextafter(1e-16f, 0.0f), " 1E-16"},  // 9.99999951e-17 carries into a new digit
      {9999999.5f, " 1E+07"},  // as a float this is already 10000000
      // Exact halves round away from zero.
      {123456.25f, " 123456.3"},
      {1234566.5f, " 1234567"},
      {-1234566.5f, "-1234567"},
      // Large values: E notation from the eighth digit before the point.
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {1e8f, " 1E+08"},
      {-2.5e12f, "-2.5E+12"},
      {3.4028235e38f, " 3.402823E+38"},
      // Small values: fixed while the last digit stands within seven places after the point.
      {0.001f, " .001"},
      {0.1234567f, " .1234567"},
      {0.0123456f, " .0123456"},
      {0.01234567f, " 1.234567E-02"},
      {1e-7f, " .0000001"},
      {-1e-7f, "-.0000001"},
      {1.5e-7f, " 1.5E-07"},
      {1e-8f, " 1E-08"},
      {1.5e-9f, " 1.5E-09"},
      {-1.5e-9f, "-1.5E-09"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      // Only a division by zero produces these.
      {infinity, " inf"},
      {-infinity, "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), " nan"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_number(c.value), c.text) << "value " << c.value;
  }
}

// The expected value is a double because parse_number keeps full precision; rounding to single is
// a separate step.
struct ParseCase {
  const char* text;
  double value;
};

void expect_values(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    EXPECT_EQ(parse_number(c.text), c.value) << "text \"" << c.text << '"';
  }
}

TEST(ParseNumber, ReadsDecimalTextSkippingBlanksAndStoppingAtTheFirstStranger) {
  // Blanks and tabs anywhere are skipped, so " 1 2 " reads 12. Reading stops at the first
  // character that cannot continue the number, so "12,5" is 12 and "1.2.3" is 1.2. An E or D
  // without exponent digits is dropped, so "1e+" is 1. Overflow gives an infinity with its sign,
  // and underflow gives 0.
  expect_values({
      {"", 0.0},
      {"abc", 0.0},
      {"-", 0.0},
      {".", 0.0},
      {"+", 0.0},
      {"E5", 0.0},
      {"12", 12.0},
      {" 12", 12.0},
      {"+5", 5.0},
      {"-3", -3.0},
      {" .5", 0.5},
      {"-.25", -0.25},
      {"5.", 5.0},
      {"7abc", 7.0},
      {" 7 ", 7.0},
      {" 1 2 ", 12.0},
      {"\t4\t2", 42.0},
      {"- 1 . 5 e - 2", -0.015},
      {"1.2.3", 1.2},
      {"12,5", 12.0},
      {"1e", 1.0},
      {"1e+", 1.0},
      {"2.5E-", 2.5},
      {"1e3x", 1000.0},
      {"1D3", 1000.0},
      {"1d-2", 0.01},
      {"1.5E-09", 1.5e-9},
      {" 1.234568E+07", 12345680.0},
      {"6.99999999", 6.99999999},
      {"0000000000000000000000012", 12.0},
      {"1e400", std::numeric_limits<double>::infinity()},
      {"-1e400", -std::numeric_limits<double>::infinity()},
      {"1e-400", 0.0},
      {"1000e306", std::numeric_limits<double>::infinity()},
  });
  // Beyond double range: the place of the first digit decides, not the exponent's sign.
  EXPECT_EQ(parse_number("." + std::string(400, '0') + "1e10"), 0.0);
  // A 1 followed by 400 zeros is far above the double range even after e-10, so the result is
  // infinity.
  EXPECT_EQ(parse_number("1" + std::string(400, '0') + "e-10"),
            std::numeric_limits<double>::infinity());
}

TEST(ParseNumber, ReadsWholeNumbersInBase16And8And2) {
  // The base letter may be upper or lower case, with blanks between the & and the letter. Digits
  // stop at the first that the base lacks, and no fraction is read. Without a valid base letter,
  // or with a sign before the &, the result is 0. "&HFFFFFFFF" reads as 4294967295, not as a
  // negative number.
  expect_values({
      {"&HFF", 255.0},
      {"&hff", 255.0},
      {" & H 1F ", 31.0},
      {"&o17", 15.0},
      {"&b101", 5.0},
      {"&HFG", 15.0},  // stops at the first digit outside the base
      {"&O78", 7.0},
      {"&B102", 2.0},
      {"&H1.5", 1.0},
      {"&H", 0.0},
      {"&X1", 0.0},
      {"&17", 0.0},
      {"-&H10", 0.0},
      {"&HFFFFFFFF", 4294967295.0},
  });
}

TEST(ToSingle, RoundsTypedValuesAsTheyAreStored) {
  // 6.99999999 as a double has 7.0 as its nearest float.
  EXPECT_EQ(to_single(parse_number("6.99999999")), 7.0f);
  // Floats near 1e9 are 64 apart, so 1000000032 lies exactly halfway and goes to the even 1e9,
  // while 1000000033 rounds up.
  EXPECT_EQ(to_single(parse_number("1000000032")), 1e9f);
  EXPECT_GT(to_single(parse_number("1000000033")), 1e9f);
  EXPECT_EQ(to_single(parse_number("12345678")), 12345678.0f);
  // 12345678 prints as " 1.234568E+07", which reads back as 12345680, so an eight-digit value does
  // not survive printing and reading.
  EXPECT_EQ(to_single(parse_number(format_number(12345678.0f))), 12345680.0f);
  // 3.402823466e38 rounds to the largest float, while 3.5e38 lies beyond it and becomes an
  // infinity of its sign.
  EXPECT_EQ(to_single(3.402823466e38), std::numeric_limits<float>::max());
  EXPECT_EQ(to_single(3.5e38), infinity);
  EXPECT_EQ(to_single(-3.5e38), -infinity);
}

TEST(NumberText, ReadsBackWhatItWrote) {
  // Seven digits identify each of these floats, so 0.1f prints " .1" and reads back to the same
  // 0.1f.
  for (float value : {0.0f, 1.0f, -1.0f, 25.0f, 999998.0f, 9999999.0f, -9999999.0f, 0.5f,
                      0.1f, 2.5f, 1e-7f, 1.5e-7f, 1e9f, 1e-30f, 1.5e-9f}) {
    const std::string text = format_number(value);
    EXPECT_EQ(to_single(parse_number(text)), value) << text;
  }
}

TEST(NearestInteger, RoundsHalvesToEvenAndSaturates) {
  struct Case {
    double value;
    std::int64_t nearest;
  };
  constexpr auto most = std::numeric_limits<std::int64_t>::max();
  constexpr auto least = std::numeric_limits<std::int64_t>::min();
  // Halves go to the even neighbour: 0.5 gives 0, 2.5 gives 2 and -1.5 gives -2. Values from 2^63
  // up, and positive infinity, clamp to the int64 maximum. Values below the range clamp to the
  // minimum. NaN gives 0.
  const std::vector<Case> cases = {
      {0.0, 0},
      {0.5, 0},
      {0.7, 1},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {2.4999999, 2},
      {25.3, 25},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {-2.6, -3},
      {4503599627370497.0, 4503599627370497},  // 2^52 + 1, already whole
      {9223372036854775808.0, most},           // 2^63
      {1e30, most},
      {-9223372036854775808.0, least},
      {-1e30, least},
      {std::numeric_limits<double>::infinity(), most},
      {-std::numeric_limits<double>::infinity(), least},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screen::nearest_integer(c.value), c.nearest) << "value " << c.value;
  }
}

TEST(FloorValue, FloorsTheDoubleBeforeRoundingToSingle) {
  EXPECT_EQ(screen::floor_value(2.7), 2.0f);
  EXPECT_EQ(screen::floor_value(-2.5), -3.0f);
  EXPECT_EQ(screen::floor_value(3.0), 3.0f);
  // Rounding to single first would make this 1.
  EXPECT_EQ(screen::floor_value(0.99999999), 0.0f);
  // 16777217.5 floors to 16777217. Floats above 2^24 step by 2, so that value lies halfway and
  // goes to the even 16777216.
  EXPECT_EQ(screen::floor_value(16777217.5), 16777216.0f);
}

TEST(CharString, GivesOneByteForEveryCode) {
  // Code 0 gives a one-byte string holding NUL, not an empty string.
  EXPECT_EQ(screen::char_string(0), std::string(1, '\0'));
  EXPECT_EQ(screen::char_string(65), "A");
  EXPECT_EQ(screen::char_string(179), "\xB3");
  EXPECT_EQ(screen::char_string(255), "\xFF");
}

TEST(CharString, RaisesIllegalFunctionCallOutsideTheCodes) {
  screen::testing::RecordingErrorBox box;
  for (int code : {-1, 256}) {
    bool step_went_on = false;
    // step catches the runtime error and shows it in the box. The error leaves the lambda at the
    // failing call, so the flag stays false.
    screen::step("test", [&] {
      screen::char_string(code);
      step_went_on = true;
    });
    EXPECT_FALSE(step_went_on) << code;
  }
  EXPECT_EQ(box.numbers, (std::vector<int>{screen::illegal_function_call,
                                           screen::illegal_function_call}));
}

TEST(Substring, ClipsStartAndLength) {
  struct Case {
    int start;
    int length;
    const char* part;
  };
  // start counts from 1, and a start below 1 counts as 1, so 0 and -5 both give "Ha". The length
  // is cut at the end of the text. A start past the end, or a length of 0 or less, gives an empty
  // string.
  const std::vector<Case> cases = {
      {2, 3, "all"}, {1, 5, "Hallo"}, {0, 2, "Ha"},  {-5, 2, "Ha"}, {4, 10, "lo"},
      {5, 1, "o"},   {6, 1, ""},      {99, 1, ""},   {2, 0, ""},    {2, -1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screen::substring("Hallo", c.start, c.length), c.part)
        << "start " << c.start << ", length " << c.length;
  }
}

}  // namespace

/*
 * Tests the table returned by screen_font(). Blank codes stay blank and every other code has a
 * glyph of its own. The block and shade codes fill the parts of the cell they stand for. Each
 * box-drawing code from 179 to 218 lights exactly the cell edges its table entry lists. The
 * helpers read a glyph either by its row bytes or, through glyph_pixel, column by column, and they
 * take a row with every pixel lit to be the byte 0xFF.
 */
#include <gtest/gtest.h>

#include <set>

#include "screen/window/screen_font.h"

namespace screen {
namespace {

// True only when every row byte is zero, so no pixel of the cell is lit.
bool blank(const Glyph& glyph) {
  for (const std::uint8_t row : glyph)
    if (row != 0) return false;
  return true;
}

// A row counts as full only when its byte is 0xFF, which reads the glyph as one byte of eight
// pixels per row.
bool row_full(const Glyph& glyph, int y) { return glyph[static_cast<std::size_t>(y)] == 0xFF; }

// Walks one column top to bottom through glyph_pixel; a column can be neither full nor empty, so
// column_empty below is not simply the negation.
bool column_full(const Glyph& glyph, int x) {
  for (int y = 0; y < glyph_height; ++y)
    if (!glyph_pixel(glyph, x, y)) return false;
  return true;
}

bool column_empty(const Glyph& glyph, int x) {
  for (int y = 0; y < glyph_height; ++y)
    if (glyph_pixel(glyph, x, y)) return false;
  return true;
}

TEST(ScreenFont, BlankCodesAreBlankAndEveryOtherCodeHasItsOwnGlyph) {
  const auto& font = screen_font();
  EXPECT_TRUE(blank(font[0]));
  EXPECT_TRUE(blank(font[32]));
  EXPECT_TRUE(blank(font[255]));  // the no-break space
  // A repeated glyph shows up as a failed insert, because std::set::insert returns false in
  // .second for a value it already holds.
  std::set<Glyph> seen;
  for (int code = 1; code < 255; ++code) {
    if (code == 32) continue;
    EXPECT_FALSE(blank(font[static_cast<std::size_t>(code)])) << "code " << code;
    EXPECT_TRUE(seen.insert(font[static_cast<std::size_t>(code)]).second) << "code " << code << " repeats a glyph";
  }
}

TEST(ScreenFont, BlocksFillTheirPartOfTheCell) {
  const auto& font = screen_font();
  for (int y = 0; y < glyph_height; ++y) EXPECT_TRUE(row_full(font[219], y)) << "full block, row " << y;
  // The half blocks split at glyph_height / 2: code 220 is empty above that row and full from it
  // down, and code 223 is the reverse.
  for (int y = 0; y < glyph_height / 2; ++y) {
    EXPECT_EQ(font[220][static_cast<std::size_t>(y)], 0) << "lower half, row " << y;
    EXPECT_TRUE(row_full(font[223], y)) << "upper half, row " << y;
  }
  for (int y = glyph_height / 2; y < glyph_height; ++y) {
    EXPECT_TRUE(row_full(font[220], y)) << "lower half, row " << y;
    EXPECT_EQ(font[223][static_cast<std::size_t>(y)], 0) << "upper half, row " << y;
  }
  // The left and right half blocks split the eight columns into 0 to 3 and 4 to 7, each lit top to
  // bottom and the other half dark.
  for (int x = 0; x < 4; ++x) {
    EXPECT_TRUE(column_full(font[221], x) && column_empty(font[222], x)) << "column " << x;
    EXPECT_TRUE(column_full(font[222], x + 4) && column_empty(font[221], x + 4)) << "column " << x + 4;
  }
  // The shades cover the whole cell, so that neighbours join without a seam.
  for (const int shade : {176, 177, 178})
    for (int y = 0; y < glyph_height; ++y) EXPECT_NE(font[static_cast<std::size_t>(shade)][static_cast<std::size_t>(y)], 0);
}

// Which edges each box-drawing code's lines run to: left, right, up, down.
struct Arms {
  bool left, right, up, down;
};

// Indexes the table at code - 179, so it holds only for 179 to 218; for example 197 is table[18],
// "LRUD", an arm to every edge.
Arms arms_of(int code) {
  constexpr const char* table[] = {
      "UD",   "LUD", "LUD", "LUD", "LD",  "LD",  "LUD",  "UD",  "LD",  "LU",   // 179-188
      "LU",   "LU",  "LD",  "RU",  "LRU", "LRD", "RUD",  "LR",  "LRUD", "RUD", // 189-198
      "RUD",  "RU",  "RD",  "LRU", "LRD", "RUD", "LR",   "LRUD", "LRU", "LRU", // 199-208
      "LRD",  "LRD", "RU",  "RU",  "RD",  "RD",  "LRUD", "LRUD", "LU",  "RD"}; // 209-218
  const std::string arms = table[code - 179];
  return {arms.find('L') != std::string::npos, arms.find('R') != std::string::npos,
          arms.find('U') != std::string::npos, arms.find('D') != std::string::npos};
}

TEST(ScreenFont, BoxLinesReachTheCellEdgesWhereTheyJoinTheirNeighbours) {
  const auto& font = screen_font();
  for (int code = 179; code <= 218; ++code) {
    const Glyph& glyph = font[static_cast<std::size_t>(code)];
    const Arms arms = arms_of(code);
    // An arm shows as any lit pixel on that edge: a left arm lights something in column 0, and an
    // up arm makes the first row byte non-zero.
    EXPECT_EQ(!column_empty(glyph, 0), arms.left) << "code " << code << ", left edge";
    EXPECT_EQ(!column_empty(glyph, glyph_width - 1), arms.right) << "code " << code << ", right edge";
    EXPECT_EQ(glyph.front() != 0, arms.up) << "code " << code << ", top edge";
    EXPECT_EQ(glyph.back() != 0, arms.down) << "code " << code << ", bottom edge";
    // A line that leaves the cell meets the same line of the neighbour: left and right
    // edges carry the same rows, top and bottom the same columns, as in the plain lines.
    if (arms.left && arms.right) {
      // A line running straight across must light the same rows at column 0 and at the last
      // column, so that it continues into the neighbouring cell.
      for (int y = 0; y < glyph_height; ++y) {
        EXPECT_EQ(glyph_pixel(glyph, 0, y), glyph_pixel(glyph, glyph_width - 1, y)) << "code " << code;
      }
    }
    if (arms.up && arms.down) {
      // Equal first and last row bytes mean a vertical line enters and leaves the cell at the same
      // columns.
      EXPECT_EQ(glyph.front(), glyph.back()) << "code " << code;
    }
  }
}

}  // namespace
}  // namespace screen

/*
 * Tests the text screen, a grid of 80 columns by 25 rows counted from 1 that holds a character and
 * a colour attribute in each cell. print writes at the cursor and moves it on. An item that would
 * pass column 80 starts on the next row, while text started at column 1 runs on into the next row.
 * line_end scrolls rows 1 to 24 when it leaves row 24 or 25, and row 25 stays put. enlarge and the
 * colour setters change what later printing does.
 */
#include "screen/character_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using screen::CharacterScreen;

// row_text gives the whole row, so the tests cut it with zero-based offsets: column c is index
// c-1, and substr(72) covers columns 73 to 80.
std::string row(const CharacterScreen& s, int r) { return s.row_text(r); }

TEST(CharacterScreen, ItemThatWouldPassColumn80StartsOnTheNextRow) {
  CharacterScreen s;
  s.place_cursor(8, 73);
  s.print(" 1000000 ");  // nine characters: no room in columns 73 to 80
  // The whole item moved to row 9 column 1, which leaves the eight cells of row 8 blank.
  EXPECT_EQ(s.cursor_row(), 9);
  EXPECT_EQ(row(s, 8).substr(72), std::string(8, ' '));
  EXPECT_EQ(row(s, 9).substr(0, 10), " 1000000  ");
}

TEST(CharacterScreen, ItemThatFitsExactlyStaysOnItsRowAndALineEndMovesOneRowOnly) {
  CharacterScreen s;
  s.place_cursor(8, 73);
  // Eight characters fill columns 73 to 80 exactly, so the item stays on row 8. The following
  // line_end still moves only to row 9, not to row 10.
  s.print(" 100000 ");
  EXPECT_EQ(row(s, 8).substr(72), " 100000 ");
  s.line_end();
  EXPECT_EQ(s.cursor_row(), 9);
  EXPECT_EQ(s.cursor_column(), 1);
}

TEST(CharacterScreen, FillingTheBottomRowToColumn80DoesNotScroll) {
  CharacterScreen s;
  s.print("top");
  s.place_cursor(25, 71);
  s.print("0123456789");
  EXPECT_EQ(row(s, 1).substr(0, 3), "top");
  EXPECT_EQ(row(s, 25).substr(70), "0123456789");
  s.print("x");  // only more text runs on, into the next row
  // The run-on from row 25 scrolled rows 1 to 24 up by one, so "top" is gone and "x" landed on row
  // 24.
  EXPECT_EQ(row(s, 1).substr(0, 3), "   ");
  EXPECT_EQ(row(s, 24).substr(0, 2), "x ");
}

TEST(CharacterScreen, LongTextFromColumnOneRunsOnIntoTheNextRow) {
  CharacterScreen s;
  s.print(std::string(85, 'x'));
  // Text started at column 1 cannot move to a fresh row. The first 80 characters fill row 1 and
  // the other 5 continue on row 2, which leaves the cursor at column 6.
  EXPECT_EQ(row(s, 1), std::string(80, 'x'));
  EXPECT_EQ(row(s, 2).substr(0, 6), "xxxxx ");
  EXPECT_EQ(s.cursor_column(), 6);
}

TEST(CharacterScreen, LineEndOnRow24Or25ScrollsRowsOneTo24Only) {
  // Both start rows end on row 24. Rows 1 to 24 move up by one, row 24 is blanked, and row 25
  // stays outside the scrolling area and keeps its text.
  for (const int start_row : {24, 25}) {
    CharacterScreen s;
    for (int r = 1; r <= 25; ++r) {
      s.place_cursor(r, 1);
      s.print("row " + std::to_string(r));
    }
    s.place_cursor(start_row, 10);
    s.line_end();
    EXPECT_EQ(row(s, 1).substr(0, 5), "row 2") << start_row;
    EXPECT_EQ(row(s, 23).substr(0, 6), "row 24") << start_row;
    EXPECT_EQ(row(s, 24), std::string(80, ' ')) << start_row;
    EXPECT_EQ(row(s, 25).substr(0, 6), "row 25") << start_row;
    EXPECT_EQ(s.cursor_row(), 24);
    EXPECT_EQ(s.cursor_column(), 1);
  }
}

TEST(CharacterScreen, LineEndAboveRow24DoesNotScroll) {
  CharacterScreen s;
  s.print("top");
  s.place_cursor(23, 5);
  s.line_end();
  EXPECT_EQ(s.cursor_row(), 24);
  EXPECT_EQ(row(s, 1).substr(0, 3), "top");
}

TEST(CharacterScreen, PrintingKeepsWhatStandsAroundAndUsesTheCurrentColours) {
  CharacterScreen s;
  s.print("ABCDEFG");
  s.set_colours(12, 0);
  s.place_cursor(1, 3);
  s.print("xy");
  // Printing overwrites only the two cells it covers. Those cells take attribute 12, while column
  // 5 keeps the starting attribute 7.
  EXPECT_EQ(row(s, 1).substr(0, 8), "ABxyEFG ");
  EXPECT_EQ(s.cell(1, 3).attribute, 12);
  EXPECT_EQ(s.cell(1, 5).attribute, 7);
}

TEST(CharacterScreen, ClearBlanksInTheCurrentBackgroundAndGoesHome) {
  CharacterScreen s;
  s.print("text");
  s.set_colours(15, 1);
  s.place_cursor(5, 5);
  // clear fills every cell, including row 25 column 80, with a blank in the current colours and
  // moves the cursor to row 1 column 1.
  s.clear();
  EXPECT_EQ(s.cell(1, 1).character, ' ');
  EXPECT_EQ(s.cell(25, 80).attribute, screen::cell_attribute(15, 1));
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_column(), 1);
}

TEST(CharacterScreen, AttributeCarriesBlinkForForegrounds16To31) {
  // The foreground sits in the low four bits. Foregrounds 16 to 31 add the bit 0x80, so 26 gives
  // 0x80 plus 10, which is 0x8A. The background keeps only its low three bits in bits 4 to 6, so
  // 12 counts as 4 and gives 0x4F.
  EXPECT_EQ(screen::cell_attribute(10, 0), 0x0A);
  EXPECT_EQ(screen::cell_attribute(26, 0), 0x8A);
  EXPECT_EQ(screen::cell_attribute(15, 12), 0x4F);  // background shown as 0-7
}

TEST(CharacterScreen, EnlargingKeepsTheRowsAndMovesTheScrollingArea) {
  CharacterScreen s;
  s.place_cursor(25, 1);
  s.print("last");
  // Enlarging to 50 rows keeps the contents of the first 25 rows, and the scrolling area grows
  // with the screen.
  s.enlarge(50);
  EXPECT_EQ(s.rows(), 50);
  EXPECT_EQ(row(s, 25).substr(0, 4), "last");
  s.place_cursor(24, 1);
  s.line_end();  // no longer the bottom of the scrolling area
  EXPECT_EQ(s.cursor_row(), 25);
  EXPECT_EQ(row(s, 25).substr(0, 4), "last");
}

TEST(CharacterScreen, ArrowsAndHighGlyphsAreCharactersNotControls) {
  CharacterScreen s;
  // Bytes 24, 26 and 0x81 are stored as glyphs rather than acting on the cursor. row_text returns
  // UTF-8, where the two arrows take three bytes each and ü takes two, so substr(0, 8) covers
  // exactly the three glyphs.
  s.print(std::string{static_cast<char>(24), static_cast<char>(26), static_cast<char>(0x81)});
  EXPECT_EQ(row(s, 1).substr(0, 8), "↑→ü");
}

}  // namespace

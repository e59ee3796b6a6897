// The character screen: 80 columns by 25 (or 50) rows of code-page-437 cells, with the cursor,
// the current colours and the printing and scrolling rule. Plain data: it knows nothing of
// windows, and the headless tests look straight at it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace screen {

// Foreground in bits 0-3, background in bits 4-6, blink in bit 7.
constexpr std::uint8_t cell_attribute(int foreground, int background) {
  return static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4) |
                                   (foreground >= 16 ? 0x80 : 0));
}

struct CharacterCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = cell_attribute(7, 0);
  bool operator==(const CharacterCell&) const = default;
};

class CharacterScreen {
 public:
  explicit CharacterScreen(int rows = 25, int columns = 80);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // Rows 1 .. rows() - 1 scroll; the last row stays outside that area.
  int view_area_rows() const { return rows_ - 1; }

  // Rows and columns count from 1.
  const CharacterCell& cell(int row, int column) const;
  CharacterCell& cell(int row, int column);

  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  std::uint8_t attribute() const { return cell_attribute(foreground_, background_); }

  // The caller has checked the ranges.
  void place_cursor(int row, int column);
  void set_colours(int foreground, int background);

  // Every cell becomes a blank in the current colours; the cursor goes home.
  void clear();
  // Grows to `rows` rows, keeping what the rows so far show.
  void enlarge(int rows);

  // Prints one item (a text, or a number's text with its blank) at the cursor: when the
  // cursor is not in column 1 and the item would run past the last column, a line end comes
  // first; text running past the last column goes on in column 1 of the next row. Text that
  // ends in the last column leaves the cursor there until something more is printed, so a
  // line end after it moves down one row only, and the bottom row can be filled without
  // scrolling.
  void print(std::string_view item);
  // Column 1 of the next row; on the last row of the view area or below it, the view area
  // scrolls up by one and the cursor stays on its last row.
  void line_end();

  // Where the last printed character went.
  int last_row() const { return last_row_; }
  int last_column() const { return last_column_; }
  // How often the view area has scrolled: cells printed earlier moved up one row each time.
  int scrolls() const { return scrolls_; }

  // For tests and logs: one row as UTF-8 (all columns), and all rows joined by new lines
  // with trailing blanks removed.
  std::string row_text(int row) const;
  std::string text_dump() const;

 private:
  void put(std::uint8_t character);
  void scroll_view_area();

  int rows_;
  int columns_;
  std::vector<CharacterCell> cells_;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool wrap_pending_ = false;  // the last column was just filled
  int last_row_ = 1;
  int last_column_ = 1;
  int scrolls_ = 0;
  int foreground_ = 7;
  int background_ = 0;
};

}  // namespace screen

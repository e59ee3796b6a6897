/*
 * Keeps the screen as one row-major vector of cells, addressed from 1, and turns printed bytes
 * into cells and cursor moves. print decides whether an item must start on a fresh line, then
 * feeds it byte by byte to put, which acts on control codes or writes a glyph in the current
 * colours. Filling the last column only sets wrap_pending_; the next glyph or line end resolves
 * it, and any cursor move drops it. line_end scrolls only the view area, so the bottom row is
 * never moved.
 */
#include "character_screen.h"

#include "cp437.h"

namespace screen {

CharacterScreen::CharacterScreen(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

const CharacterCell& CharacterScreen::cell(int row, int column) const {
  // Example with 80 columns: row 2, column 1 gives index 80.
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

CharacterCell& CharacterScreen::cell(int row, int column) {
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

void CharacterScreen::place_cursor(int row, int column) {
  wrap_pending_ = false;
  cursor_row_ = row;
  cursor_column_ = column;
}

void CharacterScreen::set_colours(int foreground, int background) {
  foreground_ = foreground;
  background_ = background;
}

void CharacterScreen::clear() {
  for (auto& c : cells_) c = CharacterCell{' ', attribute()};
  place_cursor(1, 1);
}

void CharacterScreen::enlarge(int rows) {
  if (rows <= rows_) return;
  // Because the vector is row-major with a fixed width, existing cells keep their place, and the
  // added rows are blanks in the current colours.
  cells_.resize(static_cast<std::size_t>(rows * columns_), CharacterCell{' ', attribute()});
  rows_ = rows;
}

void CharacterScreen::scroll_view_area() {
  const int last = view_area_rows();
  for (int row = 1; row < last; ++row)
    for (int column = 1; column <= columns_; ++column) cell(row, column) = cell(row + 1, column);
  for (int column = 1; column <= columns_; ++column) cell(last, column) = {' ', attribute()};
  ++scrolls_;
}

void CharacterScreen::line_end() {
  wrap_pending_ = false;
  cursor_column_ = 1;
  if (cursor_row_ >= view_area_rows()) {
    scroll_view_area();
    cursor_row_ = view_area_rows();
  } else {
    ++cursor_row_;
  }
}

void CharacterScreen::put(std::uint8_t character) {
  switch (character) {
    // Control codes move the cursor instead of showing a glyph.
    case 7: return;
    case 9: {
      // Blanks up to the next tab stop (columns 1, 9, 17 ...). From column 5 that is 8 - 4 = 4
      // blanks; from column 9 it is 8. They go through put, so they wrap like text.
      const int blanks = 8 - (cursor_column_ - 1) % 8;
      for (int i = 0; i < blanks; ++i) put(' ');
      return;
    }
    case 10:
    case 13: line_end(); return;
    case 11: place_cursor(1, 1); return;
    case 12: clear(); return;
    case 28: wrap_pending_ = false; if (cursor_column_ < columns_) ++cursor_column_; return;
    case 29: wrap_pending_ = false; if (cursor_column_ > 1) --cursor_column_; return;
    case 30: wrap_pending_ = false; if (cursor_row_ > 1) --cursor_row_; return;
    case 31: wrap_pending_ = false; if (cursor_row_ < view_area_rows()) ++cursor_row_; return;
    default: break;
  }
  // A wrap deferred by the last glyph happens only now, when another glyph follows.
  if (wrap_pending_) line_end();
  cell(cursor_row_, cursor_column_) = {character, attribute()};
  last_row_ = cursor_row_;
  last_column_ = cursor_column_;
  if (cursor_column_ == columns_)
    wrap_pending_ = true;
  else
    ++cursor_column_;
}

void CharacterScreen::print(std::string_view item) {
  // A pending wrap counts as column 81, so any non-empty item then starts a new line. From column
  // 75, a 7-byte item ends at 75 + 7 - 1 = 81 > 80, so the line ends first.
  const int needed_column = wrap_pending_ ? columns_ + 1 : cursor_column_;
  if (needed_column > 1 && !item.empty() && needed_column + static_cast<int>(item.size()) - 1 > columns_)
    line_end();
  for (const char c : item) put(static_cast<std::uint8_t>(c));
}

std::string CharacterScreen::row_text(int row) const {
  std::string bytes;
  for (int column = 1; column <= columns_; ++column) bytes += static_cast<char>(cell(row, column).character);
  return cp437::to_utf8(bytes);
}

std::string CharacterScreen::text_dump() const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) {
    std::string bytes;
    for (int column = 1; column <= columns_; ++column) bytes += static_cast<char>(cell(row, column).character);
    // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased.
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    out += cp437::to_utf8(bytes);
    out += '\n';
  }
  return out;
}

}  // namespace screen

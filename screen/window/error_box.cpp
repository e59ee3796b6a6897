/*
 * Lays out the error box in character cells over a frame of given columns and rows, draws it as
 * coloured cells, and maps keys and mouse positions to Yes or No. layout_error_box sizes and
 * centres the box and places both buttons. error_box_cells and box_answer_at must be given that
 * same layout, so the drawn buttons and the hit areas agree.
 */
#include "error_box.h"

#include <algorithm>

#include "screen/colour_palette.h"
#include "screen_font.h"

namespace screen {

namespace {
constexpr int minimum_columns = 30;
constexpr std::uint32_t title_foreground = ColourPalette[15], title_background = ColourPalette[1];
constexpr std::uint32_t body_foreground = ColourPalette[0], body_background = ColourPalette[7];
constexpr std::uint32_t button_foreground = ColourPalette[0], button_background = ColourPalette[15];

// Empty text gives one empty line, and a trailing newline adds a final empty line.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

void put_text(CellOverlay& cells, int column, int row, const std::string& text, std::uint32_t foreground,
              std::uint32_t background) {
  for (std::size_t i = 0; i < text.size(); ++i)
    cells.push_back({column + static_cast<int>(i), row, static_cast<std::uint8_t>(text[i]), foreground, background});
}
}  // namespace

ErrorBoxLayout layout_error_box(const ErrorBoxQuestion& question, int frame_columns, int frame_rows) {
  ErrorBoxLayout layout;
  layout.lines = split_lines(question.text);
  // For a 20-character title and a longest line of 40, widest is max(22, 44) = 44. The columns
  // come to 44 when the frame is that wide, and never fewer than 30 unless the frame is narrower.
  std::size_t widest = question.title.size() + 2;
  for (const std::string& line : layout.lines) widest = std::max(widest, line.size() + 4);
  layout.columns = std::min(frame_columns, std::max(minimum_columns, static_cast<int>(widest)));
  // Title bar, a blank row, the text, a blank row, the buttons, a blank row.
  layout.rows = std::min(frame_rows, static_cast<int>(layout.lines.size()) + 5);
  layout.left = (frame_columns - layout.columns) / 2;
  layout.top = (frame_rows - layout.rows) / 2;
  layout.buttons_row = layout.top + layout.rows - 2;
  const int gap = 4;
  // Centres the two buttons and the 4-column gap between them inside the box.
  const int buttons_left = layout.left + (layout.columns - 2 * ErrorBoxLayout::button_columns - gap) / 2;
  layout.yes_column = buttons_left;
  layout.no_column = buttons_left + ErrorBoxLayout::button_columns + gap;
  return layout;
}

CellOverlay error_box_cells(const ErrorBoxLayout& layout, const std::string& title) {
  // Cuts or pads the text to exactly width columns, so every row covers the box's full width.
  const auto fit = [&](const std::string& text, int width) {
    std::string fitted = text.substr(0, static_cast<std::size_t>(std::max(0, width)));
    fitted.resize(static_cast<std::size_t>(std::max(0, width)), ' ');
    return fitted;
  };
  CellOverlay cells;
  put_text(cells, layout.left, layout.top, fit(" " + title, layout.columns), title_foreground, title_background);
  for (int row = layout.top + 1; row < layout.top + layout.rows; ++row) {
    // Row top + 1 stays blank, so the text starts at row top + 2.
    const int line = row - layout.top - 2;
    const std::string text =
        line >= 0 && line < static_cast<int>(layout.lines.size()) ? "  " + layout.lines[static_cast<std::size_t>(line)] : "";
    put_text(cells, layout.left, row, fit(text, layout.columns), body_foreground, body_background);
  }
  // The buttons come last: drawn over the body row they stand on.
  put_text(cells, layout.yes_column, layout.buttons_row, "  Yes   ", button_foreground, button_background);
  put_text(cells, layout.no_column, layout.buttons_row, "   No   ", button_foreground, button_background);
  return cells;
}

BoxAnswer box_answer_for_key(unsigned char byte) {
  switch (byte) {
    // Enter counts as Yes.
    case 'y': case 'Y': case 13: return BoxAnswer::yes;
    case 'n': case 'N': return BoxAnswer::no;
    default: return BoxAnswer::none;
  }
}

BoxAnswer box_answer_at(const ErrorBoxLayout& layout, int frame_x, int frame_y) {
  // Integer division converts pixels to cells, matching the glyph grid the cells are drawn on.
  if (frame_y / glyph_height != layout.buttons_row) return BoxAnswer::none;
  const int column = frame_x / glyph_width;
  if (column >= layout.yes_column && column < layout.yes_column + ErrorBoxLayout::button_columns)
    return BoxAnswer::yes;
  if (column >= layout.no_column && column < layout.no_column + ErrorBoxLayout::button_columns)
    return BoxAnswer::no;
  return BoxAnswer::none;
}

}  // namespace screen

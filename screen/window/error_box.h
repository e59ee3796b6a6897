// The modal error box, drawn by the window over the page: a title bar, the runtime's text
// and the buttons Yes and No, on the frame's own 8 x 16 cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame.h"

namespace screen {

struct ErrorBoxQuestion {
  std::string title;  // "Unhandled Error #<number> <program file name>"
  std::string text;   // lines separated by "\n"
  std::uint64_t serial = 0;  // tells one question from the next, however alike
};

enum class BoxAnswer { none, yes, no };

struct ErrorBoxLayout {
  int left = 0;  // in cells of the frame, from 0
  int top = 0;
  int columns = 0;
  int rows = 0;
  std::vector<std::string> lines;
  int buttons_row = 0;
  int yes_column = 0;
  int no_column = 0;
  static constexpr int button_columns = 8;
};

// Centred on a frame of `frame_columns` x `frame_rows` cells.
ErrorBoxLayout layout_error_box(const ErrorBoxQuestion& question, int frame_columns, int frame_rows);
// The box's cells, to be drawn over the page.
CellOverlay error_box_cells(const ErrorBoxLayout& layout, const std::string& title);

// Y answers Yes, and so does Enter; N answers No.
BoxAnswer box_answer_for_key(unsigned char byte);
// A click at a frame pixel.
BoxAnswer box_answer_at(const ErrorBoxLayout& layout, int frame_x, int frame_y);

}  // namespace screen

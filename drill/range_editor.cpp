#include "drill/range_editor.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "drill/marker_loop.h"
#include "screen/runtime.h"

namespace drill {

namespace {

constexpr std::string_view separator_line = "====================";
constexpr std::array<int, 5> separator_rows = {3, 8, 13, 18, 23};
constexpr int value_column = 18;
constexpr int marker_column = 28;

// The text from column 1 of screen rows 1 to 23; rows 4 to 22 but the separators are
// followed by their value from column 18.
constexpr std::array<std::string_view, 24> row_labels = {
    "",  // no row 0
    "",
    "  EINSTELLUNGEN:",
    separator_line,
    "  1. Summand von:",
    " +           bis:",
    "  2. Summand von:",
    "             bis:",
    separator_line,
    "  Minuend    von:",
    " -           bis:",
    "  Subtrahend von:",
    "             bis:",
    separator_line,
    "  1. Faktor  von:",
    " x           bis:",
    "  2. Faktor  von:",
    "             bis:",
    separator_line,
    "  Dividend   von:",
    " :           bis:",
    "  Divisor    von:",
    "             bis:",
    separator_line,
};

bool is_separator_row(int row) {
  return std::find(separator_rows.begin(), separator_rows.end(), row) != separator_rows.end();
}

void fill_range_steps(ClassData& data) {
  for (int row = first_range_row; row <= last_range_row; ++row) {
    data.range_steps[row] = step_for_value(data.range_table[row]);
  }
}

void draw_range_editor(const ClassData& data) {
  screen::clear_screen();
  for (int row = 1; row < static_cast<int>(row_labels.size()); ++row) {
    const bool shows_value = row >= first_range_row && row <= last_range_row && !is_separator_row(row);
    screen::print_text(row_labels[row], shows_value ? screen::without_line_end : screen::with_line_end);
    if (shows_value) screen::print_number(data.range_table[row], screen::with_line_end);
  }
  draw_arrow_key_footer();
}

// Only the marked row's value and the separator lines are drawn after a key, so a value that
// the corrections changed on another row shows its old text until the marker comes to it.
void redraw_after_key(const ClassData& data, int range_cursor_row) {
  screen::move_cursor(range_cursor_row, value_column);
  screen::print_text("       ", screen::with_line_end);
  screen::move_cursor(range_cursor_row, value_column);
  screen::print_number(data.range_table[range_cursor_row], screen::with_line_end);
  for (const int row : separator_rows) {
    screen::move_cursor(row, 1);
    screen::print_text(separator_line, screen::with_line_end);
  }
}

}  // namespace

float step_for_value(float value) {
  if (value < 20) return 1;
  if (value < 50) return 2;
  if (value < 100) return 10;
  if (value < 1000) return 100;
  if (value < 10000) return 1000;
  if (value <= 100000) return 10000;
  return 100000;
}

void clamp_ranges(std::vector<float>& t) {
  const auto raise_to = [&](int row, float floor) {
    if (t[row] < floor) t[row] = floor;
  };
  const auto cap = [&](int row, float ceiling) {
    if (t[row] > ceiling) t[row] = ceiling;
  };
  // Two operands of one operation, each a "from" row followed by its "to" row: both "to"
  // rise to their "from" first, and only then are the bounds capped.
  const auto raise_then_cap = [&](int first_from, float first_cap, int second_from, float second_cap) {
    raise_to(first_from + 1, t[first_from]);
    raise_to(second_from + 1, t[second_from]);
    for (const int row : {first_from, first_from + 1}) cap(row, first_cap);
    for (const int row : {second_from, second_from + 1}) cap(row, second_cap);
  };

  raise_then_cap(addend1_from, 999999, addend2_from, 999999);

  raise_to(minuend_to, t[minuend_from]);
  raise_to(subtrahend_to, t[subtrahend_from]);
  cap(subtrahend_to, t[minuend_from]);
  cap(subtrahend_from, t[minuend_from]);
  for (const int row : {minuend_from, minuend_to, subtrahend_from, subtrahend_to}) cap(row, 999999);

  raise_then_cap(factor1_from, 9999, factor2_from, 999);
  raise_then_cap(dividend_from, 999999, divisor_from, 999);

  for (int row = first_range_row; row <= last_range_row; ++row) raise_to(row, 0);
  if (t[divisor_from] == 0) t[divisor_from] = 1;
  if (t[divisor_to] == 0) t[divisor_to] = 1;
}

Screen open_range_editor(ClassData& data) {
  // The steps outlive the editor: a press uses the step of the value before the last key
  // handled, in this opening or an earlier one.
  if (!data.range_steps_filled) {
    fill_range_steps(data);
    data.range_steps_filled = true;
  }
  draw_range_editor(data);
  Marker marker{first_range_row, last_range_row, rows_in_column(marker_column), first_range_row};

  run_marker_loop(marker, data.cursor_step, [&](screen::KeyCode key) {
    float& value = data.range_table[marker.place];
    if (key == screen::keys::right) value = value + data.range_steps[marker.place];
    if (key == screen::keys::left) value = value - data.range_steps[marker.place];
    fill_range_steps(data);
    clamp_ranges(data.range_table);
    redraw_after_key(data, marker.place);
  });
  return Screen::main_menu_entry;
}

}  // namespace drill

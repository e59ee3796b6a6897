/*
 * Draws the table the class watches during a drill and keeps its statistics counts.
 * draw_drill_screen builds the whole screen once, and draw_drill_header, draw_statistics and
 * draw_class_panel redraw parts of it as answers come in. pupil_index and pupil_row turn a typed
 * pupil number into a table entry and a screen row, and the count functions add one answer without
 * drawing.
 */
#include "drill/drill_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "screen/runtime.h"

namespace drill {

namespace {

constexpr std::string_view heading =
    "  Nr Name     Deine Aufgabe     Heute       Plus  Minus Mal  Division";
constexpr int rule_length = 79;  // column 80 stays blank
constexpr int number_column = 2;
constexpr int name_column = 6;
constexpr int first_line_row = 2;
constexpr int last_line_row = 24;
constexpr int line_character = 179;
constexpr int line_colour = 10;
constexpr int plain_colour = 15;
constexpr int value_colour = 10;

// Each count is printed from its own column, the four right counts of a pupil before its four
// wrong ones, so a long count is covered by whatever is printed after it.
struct CountColumn {
  float PupilStatistics::*count;
  int column;
};
constexpr std::array<CountColumn, 4> right_counts = {{
    {&PupilStatistics::plus_right, 44},
    {&PupilStatistics::minus_right, 50},
    {&PupilStatistics::times_right, 56},
    {&PupilStatistics::division_right, 62},
}};
constexpr std::array<CountColumn, 4> wrong_counts = {{
    {&PupilStatistics::plus_wrong, 47},
    {&PupilStatistics::minus_wrong, 53},
    {&PupilStatistics::times_wrong, 59},
    {&PupilStatistics::division_wrong, 65},
}};

// The colour is set only before the first count; the other three inherit it because a colour stays
// in force until the next set_colour, so each group of four shows in one colour.
void print_counts(const PupilStatistics& counts, int row, const std::array<CountColumn, 4>& columns,
                  float colour) {
  bool first = true;
  for (const CountColumn& field : columns) {
    screen::move_cursor(row, field.column);
    if (first) screen::set_colour(colour, 0);
    first = false;
    screen::print_number(counts.*field.count);
  }
}

// Prints on rows 2 to 24 in the colour in force; at the default columns 29 and 40, row 2 is later
// covered by the header's "=" rule, which spans columns 1 to 79.
void draw_vertical_line(float column) {
  for (int row = first_line_row; row <= last_line_row; ++row) {
    screen::move_cursor(row, column);
    screen::print_text(screen::char_string(line_character));
  }
}

// Three labels on rows `row` to `row` + 2 and the value below them.
void draw_points_block(int row, std::string_view last_label, float value) {
  screen::move_cursor(row, panel_column);
  screen::print_text("Punkte", screen::with_line_end);
  screen::move_cursor(row + 1, panel_column);
  screen::print_text("Klasse", screen::with_line_end);
  screen::move_cursor(row + 2, panel_column);
  screen::print_text(last_label, screen::with_line_end);
  screen::move_cursor(row + 3, panel_column);
  screen::set_colour(value_colour, 0);
  screen::print_number(value, screen::with_line_end);
  screen::set_colour(plain_colour, 0);
}

// The operation is compared exactly; a value other than 0 to 3 counts nothing.
// The operation is compared exactly with the codes 0 to 3, in the order of `fields`.
void count_answer(ClassData& data, float pupil, const std::array<CountColumn, 4>& fields) {
  const std::size_t p = pupil_index(pupil);
  PupilStatistics& counts = data.statistics[p];
  const float operation = data.task[p].operation;
  // Code i picks fields[i], and both tables list plus, minus, times and division in that order, so
  // operation 2 adds one to times_right or times_wrong; the return stops after that one match.
  for (std::size_t code = 0; code < fields.size(); ++code) {
    if (operation == static_cast<float>(code)) {
      counts.*fields[code].count += 1;
      return;
    }
  }
}

}  // namespace

std::size_t pupil_index(float pupil_number) {
  // The result indexes the day, task and statistics tables directly, so the range check rests with
  // the caller.
  return static_cast<std::size_t>(screen::nearest_integer(pupil_number));
}

float pupil_row(float pupil_number) {
  // The offset is added before rounding, so row and index agree: 3.5 gives pupil 4 and row 6.
  return static_cast<float>(screen::nearest_integer(pupil_number + first_pupil_row_offset));
}

void draw_drill_screen(ClassData& data) {
  screen::clear_screen();
  // With a width of 10 the second line stands 11 columns right of the first: at the default
  // bar_line_column of 29, lines at 29 and 40 with columns 30 to 39 between them.
  data.bar_width = 10;
  data.current_pupil = 0;
  // The colour in force is the menu's 15.
  for (int pupil = 1; pupil <= named_pupils; ++pupil) {
    screen::move_cursor(pupil + first_pupil_row_offset, number_column);
    screen::print_number(static_cast<float>(pupil));
    screen::move_cursor(pupil + first_pupil_row_offset, name_column);
    screen::print_text(data.names[static_cast<std::size_t>(pupil)]);
  }
  screen::set_colour(line_colour, 0);
  draw_vertical_line(data.bar_line_column);
  draw_vertical_line(data.bar_line_column + 1 + data.bar_width);
  // All 23 rows here, whereas the redraw after each save covers the edition's
  // statistics_pupil_count, which is 22 in the first edition.
  draw_statistics(data, pupils_with_a_row);
  draw_class_panel(data);
}

void draw_drill_header() {
  screen::move_cursor(10, 68);
  screen::print_text(std::string(10, ' '));
  screen::move_cursor(1, 1);
  screen::print_text(heading, screen::with_line_end);
  screen::move_cursor(2, 1);
  screen::print_text(std::string(rule_length, '='));
}

void draw_statistics(const ClassData& data, int last_pupil) {
  for (int pupil = 1; pupil <= last_pupil; ++pupil) {
    const int row = pupil + first_pupil_row_offset;
    const PupilStatistics& counts = data.statistics[static_cast<std::size_t>(pupil)];
    print_counts(counts, row, right_counts, data.settings.stats_right_colour);
    print_counts(counts, row, wrong_counts, data.settings.stats_wrong_colour);
  }
  screen::set_colour(plain_colour, 0);
}

// Today's block takes rows 15 to 18 and the total's rows 20 to 23, both from column 69.
void draw_class_panel(const ClassData& data) {
  draw_points_block(15, "heute:", data.class_today);
  draw_points_block(20, "gesamt:", data.class_total);
}

void count_right_answer(ClassData& data, float pupil) { count_answer(data, pupil, right_counts); }

void count_wrong_answer(ClassData& data, float pupil) { count_answer(data, pupil, wrong_counts); }

}  // namespace drill

/*
 * Shows the four operations with AKTIV or DEAKTIV and lets Right and Left change the marked row's
 * text. The texts in data.operation_row_texts are the working copy: drawing fills them from the
 * switches, the key callback changes only the texts, and the switches are set from them and saved
 * on Enter. A switch that is neither 0 nor 1 keeps its old text unless a key changes it.
 */
#include <array>
#include <string>
#include <string_view>

#include "drill/marker_loop.h"
#include "drill/operation_switches.h"
#include "drill/screens.h"
#include "screen/runtime.h"

namespace drill {

namespace {

constexpr std::string_view heading = "  Rechenarten ein- und ausschalten";
constexpr std::array<std::string_view, 4> captions = {
    "       ADDITION:",
    "    SUBTRAKTION:",
    " MULTIPLIKATION:",
    "       DIVISION:",
};
constexpr std::string_view active = "AKTIV";
constexpr std::string_view inactive = "DEAKTIV";
constexpr int first_row = 4;
constexpr int text_column = 18;
constexpr int marker_column = 28;

void draw_row_text(const ClassData& data, int row) {
  screen::move_cursor(row, text_column);
  // Seven blanks, the length of "DEAKTIV", so a shorter "AKTIV" leaves no letters behind.
  screen::print_text("       ", screen::with_line_end);
  screen::move_cursor(row, text_column);
  // The row is turned into a text index: row 4 gives 0, row 7 gives 3.
  screen::print_text(data.operation_row_texts[row - first_row], screen::with_line_end);
}

void draw_operation_screen(ClassData& data) {
  const Edition& edition = *data.edition;
  screen::clear_screen();
  // The empty first line puts the heading on row 2, the "=" line on row 3 and the four captions on
  // rows 4 to 7, the rows that first_row and the marker use.
  screen::print_text("", screen::with_line_end);
  const std::string full_heading = std::string(heading) + edition.operation_heading_suffix;
  if (edition.operation_heading_class_size) {
    screen::print_text(full_heading);
    screen::print_number(data.class_size, screen::with_line_end);
  } else {
    screen::print_text(full_heading, screen::with_line_end);
  }
  screen::print_text(std::string(36, '='), screen::with_line_end);
  for (const std::string_view caption : captions) screen::print_text(caption, screen::with_line_end);

  // A switch that is neither 0 nor 1 (typed at the drill's prompts) has no text of its own;
  // its row keeps what it showed at the last visit.
  for (std::size_t i = 0; i < switches_in_order.size(); ++i) {
    const float value = data.switches.*switches_in_order[i];
    if (value == 0) data.operation_row_texts[i] = inactive;
    if (value == 1) data.operation_row_texts[i] = active;
  }
  for (int row = first_row; row < first_row + 4; ++row) draw_row_text(data, row);
  draw_arrow_key_footer();
}

// Only a row that shows a text sets its switch; an empty row leaves it as it was.
void take_over_row_texts(ClassData& data) {
  for (std::size_t i = 0; i < switches_in_order.size(); ++i) {
    float& value = data.switches.*switches_in_order[i];
    if (data.operation_row_texts[i] == inactive) value = 0;
    if (data.operation_row_texts[i] == active) value = 1;
  }
}

}  // namespace

Screen open_operation_screen(ClassData& data) {
  draw_operation_screen(data);
  // Four places, rows 4 to 7, in column 28 to the right of the texts.
  Marker marker{first_row, first_row + 3, rows_in_column(marker_column), first_row};

  run_marker_loop(marker, data.cursor_step, [&](screen::KeyCode key) {
    // Looked up after the loop has moved the marker, so Up and Down redraw the newly marked row
    // unchanged.
    std::string& text = data.operation_row_texts[marker.place - first_row];
    if (key == screen::keys::right) text = active;
    if (key == screen::keys::left) text = inactive;
    draw_row_text(data, marker.place);
  });

  // Texts go into the switches before the save, so the file gets the values chosen here.
  take_over_row_texts(data);
  save_operation_switches(data);
  return Screen::main_menu_entry;
}

}  // namespace drill

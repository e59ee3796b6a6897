// The pupil list: the 25 names in two columns, two buttons below the right column, a marker
// that runs over both columns and the buttons. A name is typed anew over its slot; the list
// is saved when it is left, and at once when it has been emptied.
#include <string>

#include "drill/marker_loop.h"
#include "drill/screens.h"
#include "screen/cp437.h"
#include "screen/runtime.h"

namespace drill {

namespace {

constexpr int slot_count = 25;
constexpr int left_column_slots = 13;
constexpr int back_to_menu_place = 26;
constexpr int clear_list_place = 27;
constexpr int left_number_column = 2;
constexpr int right_number_column = 30;
constexpr int left_marker_column = 20;
constexpr int right_marker_column = 48;
constexpr int button_column = 31;
constexpr int question_row = 23;
constexpr int question_column = 10;
constexpr int question_colour = 12;
constexpr int plain_colour = 15;

struct Texts {
  std::string title = screen::cp437::from_utf8("   Schülerliste bearbeiten");
  std::string hint = screen::cp437::from_utf8("Mit Pfeiltasten navigieren, mit ENTER Namen ändern");
  std::string back_to_menu = screen::cp437::from_utf8("Zurück zum Menü");
  std::string clear_list = screen::cp437::from_utf8("Liste löschen");
};

const Texts& texts() {
  static const Texts t;
  return t;
}

// Where the marker of a place stands: slots 1 to 13 on rows 6 to 18 on the left, 14 to 25 on
// rows 6 to 17 on the right, and the buttons below them on rows 18 and 19.
MarkerCell marker_cell(int place) {
  if (place <= left_column_slots) return {place + 5, left_marker_column};
  return {place - 8, right_marker_column};
}

// The row of a slot and the column of its number.
MarkerCell slot_cell(int slot) {
  return {marker_cell(slot).row, slot <= left_column_slots ? left_number_column : right_number_column};
}

void draw_pupil_list(const ClassData& data) {
  using screen::char_string;
  screen::clear_screen();
  screen::move_cursor(2, 1);
  screen::print_text(texts().title, screen::with_line_end);
  screen::move_cursor(3, 1);
  screen::print_text(std::string(29, '='), screen::with_line_end);

  // No line ends on rows 24 and 25: one there would scroll the list up.
  screen::move_cursor(24, 5);
  screen::print_text("  " + char_string(24));
  screen::move_cursor(25, 5);
  screen::print_text("  " + char_string(25));
  screen::move_cursor(25, 10);
  screen::print_text(texts().hint);

  // In this order: the right column and the buttons cover what a long name on the left runs
  // into.
  for (int slot = 1; slot <= slot_count; ++slot) {
    const MarkerCell at = slot_cell(slot);
    screen::move_cursor(at.row, at.column);
    screen::print_number(static_cast<float>(slot));
    screen::print_text(data.names[slot]);
  }

  screen::move_cursor(18, button_column);
  screen::set_colour(10, 0);
  screen::print_text(texts().back_to_menu);
  screen::set_colour(plain_colour, 0);
  screen::move_cursor(19, button_column);
  screen::set_colour(12, 0);
  screen::print_text(texts().clear_list);
  screen::set_colour(plain_colour, 0);
}

// The old name is not edited but replaced; the rest of its row stays until the redraw.
void edit_pupil_name(ClassData& data, int slot) {
  const MarkerCell at = slot_cell(slot);
  screen::move_cursor(at.row, at.column);
  screen::print_text(std::string(12, ' '));
  screen::move_cursor(at.row, at.column);
  screen::print_number(static_cast<float>(slot));
  screen::print_text("? ");
  screen::input_line(data.names[slot]);
}

void confirm_clear_list(ClassData& data) {
  screen::move_cursor(question_row, question_column);
  screen::set_colour(question_colour, 0);
  screen::print_text(data.edition->clear_list_question);
  screen::print_text("? ");
  std::string answer;
  screen::input_line(answer);
  if (answer == "J" || answer == "j") {
    for (int slot = 1; slot <= slot_count; ++slot) data.names[slot].clear();
    save_pupil_names(data);
  }
  screen::set_colour(plain_colour, 0);
}

}  // namespace

Screen open_pupil_list(ClassData& data) {
  Marker marker{1, clear_list_place, marker_cell, 1};
  draw_pupil_list(data);
  while (true) {
    run_marker_loop(marker, data.cursor_step);
    if (marker.place == back_to_menu_place) break;
    if (marker.place == clear_list_place) {
      confirm_clear_list(data);
    } else {
      edit_pupil_name(data, marker.place);
      // On in the direction of the last arrow key, which may have been pressed in the menu.
      marker.move(data.cursor_step);
    }
    draw_pupil_list(data);
  }
  save_pupil_names(data);
  return Screen::main_menu_entry;
}

}  // namespace drill

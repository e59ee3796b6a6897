// The hub of the program: every screen ends by coming back to this entry.
#include <array>
#include <string>

#include "drill/marker_loop.h"
#include "drill/screens.h"
#include "drill/start_picture.h"
#include "screen/cp437.h"
#include "screen/runtime.h"

namespace drill {

namespace {

constexpr int first_menu_row = 8;
constexpr int last_menu_row = 14;
constexpr int menu_column = 10;
constexpr int marker_column = 36;
constexpr int hint_row = 25;
constexpr int hint_column = 5;
constexpr int marked_colour = 10;
constexpr int plain_colour = 15;

struct MenuItem {
  std::string text;  // 25 characters, right-aligned, so every item fills columns 10 to 34
  Screen opens;
};

const std::array<MenuItem, 7>& menu_items() {
  using screen::cp437::from_utf8;
  static const std::array<MenuItem, 7> items = {{
      {from_utf8("    Zahlenflitzer starten"), Screen::drill},
      {from_utf8("Zahlenbereiche einstellen"), Screen::range_editor},
      {from_utf8("    Rechenarten festlegen"), Screen::operation_screen},
      {from_utf8("  Schülerliste bearbeiten"), Screen::pupil_list},
      {from_utf8("            Kurzanleitung"), Screen::short_guide},
      {from_utf8("    Weitere Einstellungen"), Screen::further_settings},
      {from_utf8("    Zahlenflitzer beenden"), Screen::program_end},
  }};
  return items;
}

const MenuItem& item_of_row(int row) { return menu_items()[static_cast<std::size_t>(row - first_menu_row)]; }

void print_item(int row) {
  screen::move_cursor(row, menu_column);
  screen::print_text(item_of_row(row).text, screen::with_line_end);
}

void print_all_items() {
  for (int row = first_menu_row; row <= last_menu_row; ++row) print_item(row);
}

// After the marker has moved (or stayed at the first or last row): every item again, the
// marked one in colour 10.
void redraw_items(int menu_row) {
  print_all_items();
  screen::set_colour(marked_colour, 0);
  print_item(menu_row);
  screen::set_colour(plain_colour, 0);
}

void draw_menu(const ClassData& data) {
  screen::set_colour(marked_colour, 0);
  print_item(first_menu_row);
  screen::set_colour(plain_colour, 0);
  for (int row = first_menu_row + 1; row <= last_menu_row; ++row) print_item(row);
  screen::move_cursor(hint_row, hint_column);
  // Without a line end: one on row 25 would scroll the menu up by a row.
  screen::print_text(data.edition->menu_hint);
}

}  // namespace

Screen enter_main_menu(ClassData& data) {
  // Any value but 0 and 1 (a hand-edited file) keeps the colour of the last entry.
  if (data.settings.show_wrong_count == 0) data.wrong_count_colour = 0;
  if (data.settings.show_wrong_count == 1) data.wrong_count_colour = 12;

  save_range_table(data);

  if (data.edition->start_picture) {
    // Asked at every entry, so that a window chosen with Alt+Enter goes full screen again
    // here; any other value leaves the mode alone.
    if (data.settings.smoothing == 1) screen::set_fullscreen(true);
    if (data.settings.smoothing == 0) screen::set_fullscreen(false);
    screen::clear_screen();
    show_start_picture();
  }
  screen::clear_screen();
  data.initial_pass_done = 0;

  draw_menu(data);
  // The menu keeps nothing between entries: the marker starts on the first item every time.
  Marker marker{first_menu_row, last_menu_row, rows_in_column(marker_column), first_menu_row};
  run_marker_loop(marker, data.cursor_step, [&](screen::KeyCode key) {
    if (key == screen::keys::up || key == screen::keys::down) redraw_items(marker.place);
  });
  return item_of_row(marker.place).opens;
}

}  // namespace drill

/*
 * Draws the arrow-key footer and runs the marker loop that the menu and editors share.
 * run_marker_loop draws "<==" at the marker's cell, waits for a key, lets Up and Down erase and
 * move the marker, then hands the key to the screen's callback. Enter ends the loop and leaves the
 * chosen place in the marker.
 */
#include "drill/marker_loop.h"

#include <algorithm>
#include <string>

#include "screen/cp437.h"
#include "screen/runtime.h"

namespace drill {

namespace {

const std::string& arrow_key_hint() {
  static const std::string hint =
      screen::cp437::from_utf8("Mit Pfeiltasten navigieren und Werte ändern, mit ENTER zurück");
  return hint;
}

}  // namespace

void draw_arrow_key_footer() {
  using screen::char_string;
  screen::move_cursor(25, 10);
  screen::print_text(arrow_key_hint());
  screen::set_colour(15, 0);
  screen::move_cursor(24, 3);
  screen::print_text(char_string(27) + " " + char_string(24) + " " + char_string(26));
  screen::move_cursor(25, 3);
  screen::print_text("  " + char_string(25) + "  ");
}

MarkerPlaces rows_in_column(int column) {
  return [column](int place) { return MarkerCell{place, column}; };
}

void Marker::move(float cursor_step) {
  const MarkerCell here = cell();
  screen::move_cursor(here.row, here.column);
  screen::print_text("   ", screen::with_line_end);
  // The step is cast to int and the result clamped, so with places 8 to 14, place 8 and step -1
  // stays at 8.
  place = std::clamp(place + static_cast<int>(cursor_step), first_place, last_place);
}

void run_marker_loop(Marker& marker, float& cursor_step,
                     const std::function<void(screen::KeyCode)>& after_key) {
  while (true) {
    const MarkerCell here = marker.cell();
    screen::move_cursor(here.row, here.column);
    screen::print_text("<==", screen::with_line_end);
    // Waiting instead of polling: the screen after each key is the same, and a screen
    // waiting for the teacher keeps no processor core busy.
    const screen::KeyCode key = screen::wait_key();
    if (key == screen::keys::up) {
      // Kept in the caller's variable, so the last direction outlives the loop; the pupil list
      // moves on by it after an edit.
      cursor_step = -1;
      marker.move(cursor_step);
    } else if (key == screen::keys::down) {
      cursor_step = +1;
      marker.move(cursor_step);
    } else if (key == screen::keys::enter) {
      return;
    }
    if (after_key) after_key(key);
  }
}

}  // namespace drill

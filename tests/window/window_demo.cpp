// A small program for the window's tests and benchmark: known texts in several colours,
// line entry, a key loop that shows every key's code, an error box, a picture page and the
// orderly end. Its screen is what the tests read back from screenshots.
//
//   window_demo [freeglut options]      the whole tour (below)
//   window_demo --echo [options]         only waits for keys and shows each, until Escape
//   window_demo --slow-box [options]     the tour, with the window held up for a second before
//                                        it draws the error box
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "screen/cp437.h"
#include "screen/runtime.h"
#include "screen/window/window_program.h"
#include "window_demo_screen.h"

namespace {

using namespace screen;

void print_at(int row, int column, int foreground, int background, const std::string& text) {
  move_cursor(row, column);
  set_colour(foreground, background);
  print_text(text);
}

void print_key(KeyCode key) {
  std::string text = key.is_extended() ? std::string("E").append(std::to_string(key.scan_code))
                                       : std::to_string(key.character);
  print_text(text.append(" "));
}

void tour() {
  using namespace demo_screen;
  print_at(title_row, 1, 15, 0, title);
  move_cursor(colour_row, 1);
  for (int colour = 1; colour <= 15; ++colour) {
    set_colour(colour, 0);
    print_text(colour_label(colour));
  }
  print_at(blink_row, 1, blink_colour, 0, blink_text);
  print_at(blink_row, background_column, 14, 1, background_text);
  print_at(boxes_row, 1, 15, 0, cp437::from_utf8(boxes_text));
  print_at(umlaut_row, 1, 10, 0, cp437::from_utf8(umlaut_text));

  print_at(entry_row, 1, 7, 0, entry_prompt);
  std::string typed;
  input_line(typed);
  print_at(typed_row, 1, 7, 0, typed_label + typed);

  print_at(keys_label_row, 1, 7, 0, keys_label);
  move_cursor(keys_row, 1);
  while (true) {
    const KeyCode key = wait_key();
    if (key == KeyCode::of('x')) break;
    print_key(key);
    if (key == KeyCode::of('f')) set_fullscreen(false);
    if (key == KeyCode::of('g')) set_fullscreen(true);
    if (key == KeyCode::of('r')) {  // a row beyond 25 makes the screen 80 x 50
      move_cursor(demo_screen::last_tall_row, 1);
      print_text(demo_screen::tall_text);
      move_cursor(demo_screen::keys_row + 1, 1);
    }
  }

  move_cursor(0, 0);  // outside the screen: the error box
  print_at(after_error_row, 1, 7, 0, after_error_text);

  const int page = new_image(picture_page_width, picture_page_height, 32);
  set_screen(page);
  put_image(0, 0, load_image(picture_file));
  print_text(picture_prompt);
  float ignored = 0;
  input_line(ignored);
  set_screen(0);
  print_at(1, 1, 7, 0, back_text);
  end_program();
}

void echo() {
  print_at(1, 1, 15, 0, demo_screen::echo_prompt);
  move_cursor(2, 1);
  while (true) {
    const KeyCode key = wait_key();
    if (key == keys::escape) break;
    print_key(key);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool echo_only = argc > 1 && std::strcmp(argv[1], "--echo") == 0;
  const bool slow_box = argc > 1 && std::strcmp(argv[1], "--slow-box") == 0;
  if (echo_only || slow_box) {
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  WindowHooks hooks;
  if (slow_box) hooks.box_coming = [] { std::this_thread::sleep_for(std::chrono::seconds(1)); };
  return run_window_program(argc, argv, "window_demo", echo_only ? echo : tour, hooks);
}

/*
 * Runs one edition: start, then a loop in which each screen returns the next one, beginning and
 * ending every visit at the main-menu entry.
 */
#include "drill/screens.h"

namespace drill {

void run_program(const Edition& edition) {
  ClassData data(edition);
  start_program(data);
  Screen next = Screen::main_menu_entry;
  while (true) {
    switch (next) {
      case Screen::main_menu_entry: next = enter_main_menu(data); break;
      case Screen::drill: next = run_drill(data); break;
      case Screen::range_editor: next = open_range_editor(data); break;
      case Screen::operation_screen: next = open_operation_screen(data); break;
      case Screen::pupil_list: next = open_pupil_list(data); break;
      case Screen::short_guide: next = open_short_guide(data); break;
      case Screen::further_settings: next = open_further_settings(data); break;
      // end_of_program never returns, so this case needs no break, and the loop has no other exit.
      case Screen::program_end: end_of_program();
    }
  }
}

}  // namespace drill

// The short guide: fixed lines for the teacher, shown until Enter.
#include <string>

#include "drill/screens.h"
#include "screen/cp437.h"
#include "screen/runtime.h"

namespace drill {

Screen open_short_guide(ClassData& data) {
  screen::clear_screen();
  for (const std::string& line : data.edition->guide_lines) screen::print_text(line, screen::with_line_end);
  // Row 25 lies below the scrolling rows, so this line end moves the guide up by one row:
  // its empty first line goes and the text starts on row 1.
  screen::move_cursor(25, 5);
  static const std::string footer = screen::cp437::from_utf8("Mit ENTER zurück zum Menü");
  screen::print_text(footer, screen::with_line_end);
  while (screen::wait_key() != screen::keys::enter) {
  }
  return Screen::main_menu_entry;
}

}  // namespace drill

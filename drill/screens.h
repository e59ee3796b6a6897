// The program is one loop over screens: each screen draws, runs its keys and returns the
// screen that comes next, so a school day of thousands of answers runs in constant stack.
#pragma once

#include "drill/class_data.h"

namespace drill {

enum class Screen {
  main_menu_entry,
  drill,
  range_editor,
  operation_screen,
  pupil_list,
  short_guide,
  further_settings,
  program_end,
};

// The main routine of an edition: the start, then the screens until the program ends.
void run_program(const Edition& edition);

// The start: constants, colour, seeding, clear, load (and the second edition's full screen).
void start_program(ClassData& data);

// The main-menu entry and the menu's key loop; gives the screen chosen with Enter.
Screen enter_main_menu(ClassData& data);
// Clears the screen and ends the program with "Press any key to continue".
[[noreturn]] void end_of_program();

Screen run_drill(ClassData& data);
Screen open_range_editor(ClassData& data);
Screen open_operation_screen(ClassData& data);
// The four in-drill questions that switch the operations; they return to the drill.
void ask_operation_prompts(ClassData& data);
Screen open_pupil_list(ClassData& data);
Screen open_short_guide(ClassData& data);
Screen open_further_settings(ClassData& data);

}  // namespace drill

#include "drill/screens.h"

#include "screen/runtime.h"

namespace drill {

// Nothing is saved here: every data file was written when its screen was left.
void end_of_program() {
  screen::clear_screen();
  screen::end_program();
}

}  // namespace drill

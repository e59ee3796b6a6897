// Screens still to be built lead straight back to the main-menu entry.
#include "drill/screens.h"

namespace drill {

Screen run_drill(ClassData&) { return Screen::main_menu_entry; }

}  // namespace drill

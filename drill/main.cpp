/*
 * Runs the first edition's screen loop inside a window program.
 */
#include "drill/screens.h"
#include "screen/window/window_program.h"

int main(int argc, char** argv) {
  return screen::run_window_program(argc, argv, "zahlenflitzer", [] { drill::run_program(drill::first_edition()); });
}

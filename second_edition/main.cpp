/*
 * Runs the shared drill screens with the second edition's description inside the window program.
 */
#include "drill/screens.h"
#include "screen/window/window_program.h"
#include "second_edition/edition.h"

int main(int argc, char** argv) {
  return screen::run_window_program(argc, argv, "zahlenflitzer2",
                                    [] { drill::run_program(second_edition::edition()); });
}

// The second edition in a real window, in a class folder holding the build's first lesson of
// the second edition: it starts in full screen, Alt+Enter brings the window back, and the
// main-menu entry after a screen leaves the window as it is.
#include <gtest/gtest.h>

#include <thread>

#include "program_window.h"

namespace window_test {
namespace {

TEST_F(ProgramWindow, SecondEditionStartsInFullScreenAndKeepsTheWindowChosenWithAltEnter) {
  start(ZAHLENFLITZER2_PROGRAM, lesson_files(SECOND_EDITION_LESSON_FOLDER));
  ASSERT_FALSE(files_.contains("zf-bild.jpg"));

  // No picture page: the menu comes at once, stretched over the whole display.
  ASSERT_TRUE(size_is(server_.width(), server_.height()));
  ASSERT_TRUE(menu_area_is(green_pixel)) << "no green menu item";
  x_.screenshot().save_png("second-edition-fullscreen");

  press("alt+Return");
  ASSERT_TRUE(size_is(640, 400));
  expect_text(8, 10, "    Zahlenflitzer starten", 10);
  expect_text(25, 5, "Verwenden Sie die Pfeiltasten, ENTER für Auswaehlen", 15);

  // Into the operation screen and out of it: the next menu entry asks for no full screen.
  press("Down Down Return");
  expect_text(2, 1, "  Rechenarten ein- und ausschalten Schueler 1 bis 25 ", 15);
  press("Return");
  expect_text(8, 10, "    Zahlenflitzer starten", 10);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(size_is(640, 400));
  x_.screenshot().save_png("second-edition-window");

  press("Down Down Down Down Down Down Return");
  expect_text(25, 1, "Press any key to continue", 15);
  press("space");
  expect_orderly_end();
}

}  // namespace
}  // namespace window_test

// The second edition in a real window, in a class folder holding the build's first lesson of
// the second edition: it starts in full screen, Alt+Enter brings the window back, the main-menu
// entry after a screen leaves the window as it is, and a drill keeps pupil 23's statistics.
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

  // A drill: pupil 23, on the last row, answers right; its statistics show the point at once.
  press("Return");
  expect_text(11, 69, "Nummer:", 15);
  const long result = result_of_task(23);
  type_line("23");
  type_line(std::to_string(result));
  expect_text(5, 69, "** BRAVO **", 10);
  expect_text(23, 69, " 1 ", 10);
  std::string counts;
  EXPECT_TRUE(eventually([&] {
    int ones = 0;
    for (const int column : {44, 50, 56, 62}) ones += static_cast<bool>(text_shown(
        x_.screenshot(), x_.geometry(window_), 25, column, " 1 ", 2, 0));
    return ones == 1;
  })) << "pupil 23's right count";
  x_.screenshot().save_png("second-edition-drill");
  press("Return");
  expect_text(8, 69, "Aufgabe!", 15);

  // The lesson's files: pupil 23's point in the statistics' last line, the day's points and
  // the class total.
  const std::string statistics = bytes_of(program_->folder() / "STATISTI.DAT");
  ASSERT_EQ(statistics.size(), 23u * 103u);
  EXPECT_NE(statistics.substr(22 * 103).find(" 1 "), std::string::npos);
  files_["STATISTI.DAT"] = statistics;
  files_["SUJAHR.DAT"] = " 1 \r\n";
  files_["RECHNEN.DAT"] = "";
  for (int pupil = 1; pupil <= 24; ++pupil) files_["RECHNEN.DAT"] += pupil == 23 ? " 1 \r\n" : " 0 \r\n";
  files_["RECHNEN.DAT"] += " 1 \r\n";

  // Out through the range editor: the menu follows at once, still in the window.
  leave_drill_through_the_range_editor();
  expect_text(8, 10, "    Zahlenflitzer starten", 10);
  EXPECT_TRUE(size_is(640, 400));
  end_from_the_menu();
  expect_orderly_end();
}

}  // namespace
}  // namespace window_test

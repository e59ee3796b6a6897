// A drill in the first edition's real window: started from the menu, a pupil reads the task
// off the screen and answers it right, then the next one wrong; the panels, the bar and the
// files in the class folder follow. Real keys through xdotool under an Xvfb of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "program_window.h"
#include "screen/number_text.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;

class DrillWindow : public ProgramWindow {
 protected:
  void SetUp() override {
    failed_shot_ = "drill-window-failed";
    auto files = lesson_files(FIRST_LESSON_FOLDER);
    files["EINSTELL.DAT"] = first_edition_settings_in_a_window;
    ProgramWindow::start(ZAHLENFLITZER_PROGRAM, files);
  }

  std::string file(const std::string& name) { return bytes_of(program_->folder() / name); }
};

TEST_F(DrillWindow, APupilAnswersRightThenWrongAndTheScreenAndFilesFollow) {
  enter_menu_through_the_picture();
  expect_text(8, 10, "    Zahlenflitzer starten", 10);
  press("Return");

  expect_text(1, 1, "  Nr Name     Deine Aufgabe     Heute       Plus  Minus Mal  Division", 15);
  expect_text(10, 69, "Deine", 15);
  expect_text(11, 69, "Nummer:", 15);
  expect_text(18, 69, " 0 ", 10);

  // Pupil 3 answers the task on row 5 right.
  const long first_result = result_of_task(3);
  type_line("3");
  expect_text(11, 69, "Ergebnis", 15);
  type_line(std::to_string(first_result));
  expect_text(5, 69, "** BRAVO **", 10);
  expect_text(6, 69, "RECHENGENIE", 10);
  expect_text(7, 69, "(ENTER)", 15);
  expect_text(18, 69, " 1 ", 10);
  expect_text(23, 69, " 1 ", 10);
  press("Return");
  expect_text(5, 69, "Berechne", 15);
  expect_text(5, 30, "\xE2\x96\x88 ", 10);  // one bar cell

  // The next task of pupil 3, answered wrong.
  const long second_result = result_of_task(3);
  type_line("3");
  type_line(std::to_string(second_result + 1));
  expect_text(5, 69, "Leider", 13);
  expect_text(6, 69, "falsch!", 13);
  expect_text(8, 69, "ist:" + screen::format_number(static_cast<float>(second_result)) + " ", 15);
  expect_text(9, 69, "(ENTER)", 15);
  expect_text(5, 41, " 1 ", 12);
  expect_text(18, 69, " 1 ", 10);

  std::string daily;
  for (int pupil = 1; pupil <= 24; ++pupil) daily += pupil == 3 ? " 1 \r\n" : " 0 \r\n";
  // The saves follow the verdict on the screen; each file is replaced whole.
  const auto pupil_3_counts = [&] {
    const std::string line = file("STATISTI.DAT").substr(2 * 103, 103);
    int ones = 0;
    for (std::size_t at = 0; at + 3 <= line.size(); ++at) ones += line.compare(at, 3, " 1 ") == 0;
    return ones;
  };
  EXPECT_TRUE(eventually([&] { return pupil_3_counts() == 2; })) << file("STATISTI.DAT");
  EXPECT_EQ(file("RECHNEN.DAT"), daily + " 1 \r\n");
  EXPECT_EQ(file("SUJAHR.DAT"), " 1 \r\n");

  // Out through the range editor, the menu's last item and any key.
  press("Return");
  leave_drill_through_the_range_editor();
  expect_text(1, 1, "PRESS ENTER? ", 15);
  press("Return");
  expect_text(8, 10, "    Zahlenflitzer starten", 10);
  end_from_the_menu();
}

}  // namespace
}  // namespace window_test

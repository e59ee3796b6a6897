// Where the second edition parts from the first: the same keys on the same class through both
// editions, with the rows and files that differ, and the second edition's own screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "drill/class_data.h"
#include "drill/screens.h"
#include "second_edition/edition.h"
#include "tests/drill/drill_run.h"
#include "tests/drill/screen_run.h"

namespace second_edition {
namespace {

using drill::ClassData;
using drill_testing::ScreenRun;
using screen::KeyScript;

// differing_files reports names in this order, so each case's expected files must be listed in the
// same order.
const std::vector<std::string> data_files = {"BEREICHE.DAT", "SCHUELER.DAT", "STATISTI.DAT", "RECHENAR.DAT",
                                             "EINSTELL.DAT", "SUJAHR.DAT",   "RECHNEN.DAT"};

// The rows whose characters or colours differ between two screens.
std::vector<int> differing_rows(const ScreenRun& a, const ScreenRun& b) {
  std::vector<int> rows;
  // The screen is 25 rows by 80 columns, counted from 1. A row is added at its first differing
  // cell, so the result is ascending with no duplicates.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (!(a.result.screen.cell(row, column) == b.result.screen.cell(row, column))) {
        rows.push_back(row);
        break;
      }
    }
  }
  return rows;
}

std::vector<std::string> differing_files(const ScreenRun& a, const ScreenRun& b) {
  std::vector<std::string> files;
  for (const std::string& name : data_files)
    if (a.result.file(name) != b.result.file(name)) files.push_back(name);
  return files;
}

// Expands inclusive spans: {{3,15},{17,20}} gives 13 + 4 = 17 rows, with row 16 left out.
std::vector<int> rows_from_to(std::vector<std::pair<int, int>> spans) {
  std::vector<int> rows;
  for (const auto& [first, last] : spans)
    for (int row = first; row <= last; ++row) rows.push_back(row);
  return rows;
}

struct SameKeys {
  const char* what;
  std::function<void(ClassData&)> routine;  // on a class ready for a drill
  KeyScript keys;
  // Expected in ascending order, because that is how differing_rows returns them.
  std::vector<int> rows;
  std::vector<std::string> files;
};

TEST(SecondEditionDifferences, TheSameKeysThroughBothEditions) {
  const std::vector<SameKeys> cases = {
      {"a drill in which pupil 23 answers right: its statistics are redrawn and stored",
       [](ClassData& d) { drill::run_drill(d); }, KeyScript().line("23").line("7").enter(), {25},
       {"STATISTI.DAT"}},
      {"a drill in which pupil 5 answers wrong: only the statistics file, which always has a line more",
       [](ClassData& d) { drill::run_drill(d); }, KeyScript().line("5").line("8").enter(), {}, {"STATISTI.DAT"}},
      {"the operation screen: its heading names the class size",
       [](ClassData& d) { drill::open_operation_screen(d); }, KeyScript().right().enter(), {2}, {}},
      {"the pupil list's clearing question",
       [](ClassData& d) { drill::open_pupil_list(d); }, KeyScript().down(26).enter().text("n"), {23}, {}},
      {"the short guide",
       [](ClassData& d) { drill::open_short_guide(d); }, KeyScript().enter(), rows_from_to({{3, 15}, {17, 20}}),
       {}},
      {"the further settings after two answers: the second edition has written its file and cleared the "
       "screen, the first asks its third question",
       [](ClassData& d) { drill::open_further_settings(d); }, KeyScript().line("n").line("j"), {10, 11, 12},
       {"EINSTELL.DAT"}},
  };
  for (const SameKeys& c : cases) {
    SCOPED_TRACE(c.what);
    // Both runs prepare the same drill-ready class and press the same keys, so only the edition
    // passed in changes.
    const auto run_in = [&](const drill::Edition& e) {
      return drill_testing::run_on_class_data(
          [&](ClassData& d) {
            drill_testing::prepare_drill(d);
            c.routine(d);
          },
          c.keys, e);
    };
    const auto first = run_in(drill::first_edition());
    const auto second = run_in(edition());
    // Both runs must raise no box, so no differing row can come from an error box.
    EXPECT_TRUE(first.result.boxes.empty());
    EXPECT_TRUE(second.result.boxes.empty());
    EXPECT_EQ(differing_rows(first, second), c.rows);
    EXPECT_EQ(differing_files(first, second), c.files);
  }
}

TEST(SecondEditionScreens, TheShortGuideNamesBothReservedNumbers) {
  const auto run = drill_testing::run_on_class_data([](ClassData& d) { drill::open_short_guide(d); },
                                                    KeyScript().enter(), edition());
  const std::vector<std::string> rows = {
      " Willkommen zum Zahlenflitzer!",
      "",
      " Mit der Schüler Nr. 4181 können Rechenarten während des Rechnens",
      "(de)aktiviert werden:",
      " 1 = ein,  0 = aus",
      "",
      " Mit der Schüler Nr. 4182 können die Zahlenbereiche während des Rechnens",
      " verändert werden.",
      " Die Kinder schreiben die Aufgaben vom",
      " Beamer oder Monitor ab. Sie rechnen die",
      " Aufgaben im Heft und geben dann ihre Nr.",
      " mit dem Ergebnis am Computer ein.",
      " Ist das Ergebnis richtig, wächst der gruene Balken.",
      " Ist das Ergebnis falsch, wächst der rote Balken.",
  };
  // Screen rows count from 1 and the vector from 0, so row 1 is compared with rows[0].
  for (int row = 1; row <= 14; ++row) EXPECT_EQ(run.row(row), rows[static_cast<std::size_t>(row - 1)]) << row;
  for (int row = 15; row <= 24; ++row) EXPECT_EQ(run.row(row), "") << row;
  EXPECT_EQ(run.row(25), "    Mit ENTER zurück zum Menü");
}

TEST(SecondEditionScreens, TheClearingQuestionEndsInColumn42AndTheAnswerStartsIn45) {
  const auto run = drill_testing::run_on_class_data(
      [](ClassData& d) {
        d.names[3] = "Kim";
        drill::open_pupil_list(d);
      },
      KeyScript().down(26).enter().text("j"), edition());
  // 33 characters from column 10 end in column 42. "? j" then fills columns 43 to 45, putting the
  // answer in column 45.
  EXPECT_EQ(run.result.text(23, 10, 33), "Alle Namen werden geloescht (J/N)");
  EXPECT_EQ(run.result.text(23, 43, 3), "? j");
  EXPECT_EQ(run.result.foreground(23, 42), 12);

  // The same set-up, but line("j") ends the answer with Enter, so the names are cleared in memory
  // and in the file.
  const auto cleared = drill_testing::run_on_class_data(
      [](ClassData& d) {
        d.names[3] = "Kim";
        drill::open_pupil_list(d);
      },
      KeyScript().down(26).enter().line("j"), edition());
  EXPECT_EQ(cleared.data->names[3], "");
  EXPECT_EQ(cleared.result.file("SCHUELER.DAT"), drill_testing::empty_names_file);
}

TEST(SecondEditionScreens, TheFurtherSettingsAskTwoQuestionsAndWriteTwoLines) {
  const auto run = drill_testing::run_on_class_data(
      [](ClassData& d) {
        d.settings = {0, 0, 1, 1, 1, 1};
        drill::open_further_settings(d);
      },
      KeyScript().line("j").line("n"), edition());
  EXPECT_EQ(run.data->settings.stats_right_colour, 2);
  EXPECT_EQ(run.data->settings.stats_wrong_colour, 4);
  EXPECT_EQ(run.data->settings.show_wrong_count, 0);
  EXPECT_EQ(run.result.file("EINSTELL.DAT"), " 2             4 \r\n 0 \r\n");
  // An empty 25-row screen dumps as 25 newlines.
  EXPECT_EQ(run.result.screen.text_dump(), std::string(25, '\n'));
}

// Ranges of one value each: 5 + 7 carries, 12 - 5 borrows.
std::vector<float> carrying_ranges() {
  // Nineteen values. The pairs 5,5 7,7, 12,12 5,5, 2,2 3,3 and 8,8 2,2 pin each operand to one
  // value, which yields the four tasks the test expects.
  return {5, 5, 7, 7, 0, 12, 12, 5, 5, 0, 2, 2, 3, 3, 0, 8, 8, 2, 2};
}

TEST(SecondEditionTasks, AdditionsCarryAndSubtractionsBorrowAsDrawn) {
  // A first edition's settings file asks for carry-free and borrow-free tasks; the second
  // edition reads only its first three values and never rebuilds an operand.
  auto files = drill_testing::class_files(carrying_ranges());
  files["STATISTI.DAT"] = "";
  files["EINSTELL.DAT"] = " 2            4 \r\n 1 \r\n 1 \r\n 1 \r\n 0 \r\n";
  testing_support::HeadlessSetup setup;
  setup.keys = KeyScript().enter();  // the first item starts a drill at once
  setup.files = files;
  setup.program_name = "zahlenflitzer2";
  const auto run = testing_support::run_headless([] { drill::run_program(edition()); }, std::move(setup));

  const std::set<std::string> tasks = {" 5 + 7 =", " 12 - 5 =", " 2 . 3 =", " 8 : 2 ="};
  std::set<std::string> seen;
  // The task for pupil n stands on row n + 2, 11 characters from column 14, and is compared
  // without its trailing spaces.
  for (int pupil = 1; pupil <= 23; ++pupil) {
    std::string task = run.text(pupil + 2, 14, 11);
    task.erase(task.find_last_not_of(' ') + 1);
    EXPECT_TRUE(tasks.contains(task)) << pupil << ": " << task;
    seen.insert(task);
  }
  // Tasks are drawn, so this only requires that at least one addition and one subtraction showed
  // up.
  EXPECT_TRUE(seen.contains(" 5 + 7 =") && seen.contains(" 12 - 5 =")) << "no addition or subtraction drawn";
  // The empty statistics file: its open succeeds, every one of the 23 read steps fails.
  EXPECT_EQ(run.boxes.size(), 23u);
}

// The digit of a count that stands in each of the four wrong-count columns of a row.
std::string wrong_count_digits(const testing_support::RunResult& run, int row) {
  std::string digits;
  // Takes one character from each of columns 48, 54, 60 and 66.
  for (const int column : {48, 54, 60, 66}) digits += run.text(row, column, 1);
  return digits;
}

TEST(SecondEditionDrill, Pupil23sStatisticsAreRedrawnStoredAndLoadedAgain) {
  auto files = drill_testing::class_files(carrying_ranges());
  files["STATISTI.DAT"] = "";
  // Builds 23 lines of eight zeros.
  for (int pupil = 1; pupil <= 23; ++pupil) files["STATISTI.DAT"] += "0 0 0 0 0 0 0 0\r\n";
  // The drill from the first item; pupil 23 answers 0, wrong for every task; the lesson ends
  // at the wait after the verdict.
  testing_support::HeadlessSetup setup;
  setup.keys = KeyScript().enter().line("23").line("0");
  setup.files = files;
  setup.program_name = "zahlenflitzer2";
  auto first = testing_support::run_headless([] { drill::run_program(edition()); }, std::move(setup));
  EXPECT_TRUE(first.boxes.empty());
  const std::string after_answer = wrong_count_digits(first, 25);
  // Pupil 23 answered one task wrong, so exactly one column must show a 1.
  EXPECT_EQ(std::count(after_answer.begin(), after_answer.end(), '1'), 1) << after_answer;
  // 22 lines of 103 bytes each put pupil 23's line at offset 2266.
  const auto line_23 = first.file("STATISTI.DAT")->substr(22 * 103);
  EXPECT_EQ(std::count(line_23.begin(), line_23.end(), '1'), 1) << line_23;
  EXPECT_EQ(line_23.substr(line_23.size() - 2), "\r\n");

  // The next start shows it at once, in the wrong count's colour.
  testing_support::HeadlessSetup again;
  again.keys = KeyScript().enter();
  again.program_name = "zahlenflitzer2";
  // Starts again in the folder the first run left, so the statistics it stored are what gets
  // loaded.
  const auto second = testing_support::run_headless_in(std::move(first.folder),
                                                       [] { drill::run_program(edition()); }, std::move(again));
  EXPECT_TRUE(second.boxes.empty());
  EXPECT_EQ(wrong_count_digits(second, 25), after_answer);
  for (const int column : {48, 54, 60, 66}) EXPECT_EQ(second.foreground(25, column), 4);
}

}  // namespace
}  // namespace second_edition

// The drill screen as the class sees it after a drill start, the statistics columns with
// their long counts, and the counting of answers by operation.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "drill/drill_screen.h"
#include "screen/cp437.h"
#include "screen/runtime.h"
#include "tests/drill/drill_run.h"

namespace {

using drill::ClassData;
using drill::PupilStatistics;
using drill_testing::run_drill_on;
using drill_testing::run_on_class_data;
using drill_testing::ScreenRun;

// An 80-column row (code page 437) with texts placed at their columns, as UTF-8 without
// trailing blanks, the way ScreenRun::row gives it.
std::string row_of(const std::vector<std::pair<int, std::string>>& items) {
  // The row starts as 80 blanks, and each text overwrites its cells from its 1-based column, with
  // later items covering earlier ones. Trailing blanks are then cut, and the bytes are converted
  // to UTF-8 so they compare with ScreenRun::row.
  std::string cells(80, ' ');
  for (const auto& [column, text] : items) cells.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  cells.erase(cells.find_last_not_of(' ') + 1);
  return screen::cp437::to_utf8(cells);
}

const std::string line = "\xB3";  // the vertical line, character 179

// Only addition is on, so every task is 3 + 4. Pupil 23 has a name and counts, which shows what
// row 25 draws. The empty key script ends the run at the first prompt.
ScreenRun start_drill() {
  return run_drill_on(
      [](ClassData& d) {
        d.switches = {1, 0, 0, 0};  // every task " 3 + 4 ="
        d.names[1] = "Anna";
        d.names[11] = "Maximilian";
        d.names[22] = "Zoe";
        d.names[23] = "Never shown";
        d.statistics[1] = {3, 1, 12, 0, 5, 2, 7, 4};
        d.statistics[23] = {1, 1, 1, 1, 1, 1, 1, 1};
        d.day[2].points = 3;
        d.day[2].wrong_today = 5;
        d.class_today = 5;
        d.class_total = 1234;
      },
      {});  // the script ends at the first prompt
}

TEST(DrillScreen, AfterTheStartEveryPupilRowShowsItsFieldsInTheirColumns) {
  const auto run = start_drill();
  EXPECT_EQ(run.row(1), "  Nr Name     Deine Aufgabe     Heute       Plus  Minus Mal  Division");
  // Row 2 is 79 equals signs, and column 80 is left blank.
  EXPECT_EQ(run.result.text(2, 1, 80), std::string(79, '=') + " ");

  // The eight counts sit three columns apart from column 44, each drawn as a blank, its digits and
  // a blank.
  const std::vector<std::pair<int, std::string>> zero_counts = {
      {44, " 0 "}, {47, " 0 "}, {50, " 0 "}, {53, " 0 "}, {56, " 0 "}, {59, " 0 "}, {62, " 0 "}, {65, " 0 "}};
  // Adds the task text and the two vertical lines that every pupil row has, and the zero counts
  // unless the pupil has counts of their own.
  const auto pupil_row = [&](std::vector<std::pair<int, std::string>> items, bool zeros = true) {
    items.insert(items.begin(), {{14, " 3 + 4 ="}, {29, line}, {40, line}});
    if (zeros) items.insert(items.end(), zero_counts.begin(), zero_counts.end());
    return row_of(items);
  };
  // " 12 " reaches column 53, where the " 0 " that follows covers its trailing blank.
  EXPECT_EQ(run.row(3), pupil_row({{2, " 1 "}, {6, "Anna"}, {44, " 3 "}, {47, " 1 "}, {50, " 12 "}, {53, " 0 "},
                                   {56, " 5 "}, {59, " 2 "}, {62, " 7 "}, {65, " 4 "}},
                                  false));
  // Points show as the bar; a wrong count only after the pupil's next wrong answer.
  EXPECT_EQ(run.row(4), pupil_row({{2, " 2 "}, {30, "\xDB\xDB\xDB"}}));
  // A long name runs on under the task text.
  EXPECT_EQ(run.row(13), pupil_row({{2, " 11 "}, {6, "Maximili"}}));
  // Pupil n is on row n + 2, so pupil 22 fills row 24, the last row with lines.
  EXPECT_EQ(run.row(24), pupil_row({{2, " 22 "}, {6, "Zoe"}}));
  // Pupil 23: task, bar and statistics, no number, name or lines.
  EXPECT_EQ(run.row(25), row_of({{14, " 3 + 4 ="}, {44, " 1 "}, {47, " 1 "}, {50, " 1 "}, {53, " 1 "},
                                 {56, " 1 "}, {59, " 1 "}, {62, " 1 "}, {65, " 1 "}}));

  // Row 3 colours per column. The count columns take stats_right_colour 2 and stats_wrong_colour 4
  // from prepare_drill.
  for (const auto& [column, colour] : std::vector<std::pair<int, int>>{
           {3, 15}, {6, 15}, {15, 15}, {29, 10}, {30, 15}, {40, 10}, {45, 2}, {48, 4}, {63, 2}, {66, 4}}) {
    EXPECT_EQ(run.result.foreground(3, column), colour) << column;
  }
  EXPECT_EQ(run.result.foreground(4, 31), 10);  // bar cell
  // The lines run on every pupil row from 3 to 24. Row 25 has none, as checked above.
  for (int row = 3; row <= 24; ++row) {
    EXPECT_EQ(run.result.text(row, 29, 1), "│") << row;
    EXPECT_EQ(run.result.text(row, 40, 1), "│") << row;
  }
}

TEST(DrillScreen, PanelsOnTheRightShowThePromptAndTheClassPoints) {
  const auto run = start_drill();
  const std::vector<std::pair<int, std::string>> panel = {
      {5, ""},          {9, ""},         {10, "Deine"},  {11, "Nummer:"}, {12, "? "}, {13, ""}, {14, ""},
      {15, "Punkte"},   {16, "Klasse"},  {17, "heute:"}, {18, " 5 "},     {19, ""},
      {20, "Punkte"},   {21, "Klasse"},  {22, "gesamt:"}, {23, " 1234 "},   {24, ""},
  };
  for (const auto& [row, text] : panel) {
    // Each panel row is 12 cells from column 69, so the text is padded with blanks to that width.
    EXPECT_EQ(run.result.text(row, 69, 12), text + std::string(12 - text.size(), ' ')) << row;
  }
  for (const auto& [row, colour] : std::vector<std::pair<int, int>>{{15, 15}, {17, 15}, {18, 10}, {22, 15}, {23, 10}}) {
    EXPECT_EQ(run.result.foreground(row, 70), colour) << row;
  }
  // The cursor waits after "? " on row 12: column 69 plus two cells gives 71.
  EXPECT_EQ(run.result.screen.cursor_row(), 12);
  EXPECT_EQ(run.result.screen.cursor_column(), 71);
  EXPECT_EQ(run.result.screen.foreground(), 15);
}

// Row 3 is first filled with '#', so any cell that draw_statistics leaves alone still shows '#'.
ScreenRun draw_counts(const PupilStatistics& counts, float right_colour = 2, float wrong_colour = 4) {
  return run_on_class_data(
      [&](ClassData& data) {
        data.statistics[1] = counts;
        data.settings.stats_right_colour = right_colour;
        data.settings.stats_wrong_colour = wrong_colour;
        screen::move_cursor(3, 1);
        screen::print_text(std::string(80, '#'));
        drill::draw_statistics(data, 1);
      },
      {});
}

TEST(DrillScreen, LongCountsAreCoveredByWhateverIsPrintedAfterThem) {
  struct Case {
    const char* name;
    PupilStatistics counts;
    int column;
    std::string shown;
  };
  // Right counts are drawn before wrong ones. So in the third case " 567 " from column 47 covers
  // the " 8 " at 50, and in the second case " 4 " at 47 cuts " 123 " to " 12".
  const std::vector<Case> cases = {
      {"two digits fit their three columns", {12, 34, 0, 0, 0, 0, 0, 0}, 44, " 12 34 0 "},
      {"a long right count loses its last digits", {123, 4, 0, 0, 0, 0, 0, 0}, 44, " 12 4 "},
      {"a long wrong count covers the next right count's first digit", {0, 567, 8, 0, 0, 0, 0, 0}, 47, " 567  "},
      {"a long division_wrong reaches column 69", {0, 0, 0, 0, 0, 0, 0, 123}, 65, " 123 #"},
  };
  for (const auto& c : cases) {
    const auto run = draw_counts(c.counts);
    EXPECT_EQ(run.result.text(3, c.column, static_cast<int>(c.shown.size())), c.shown) << c.name;
  }
  const auto run = draw_counts({123, 4, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(run.result.foreground(3, 45), 2);
  EXPECT_EQ(run.result.foreground(3, 48), 4);
  // After the counts are drawn, the foreground goes back to 15.
  EXPECT_EQ(run.result.screen.foreground(), 15);
}

TEST(DrillScreen, HiddenCountsAreStillWrittenInBlack) {
  // Both colours are 0, yet every digit is still written.
  const auto run = draw_counts({1, 2, 3, 4, 5, 6, 7, 8}, 0, 0);
  EXPECT_EQ(run.result.text(3, 44, 24), " 1  2  3  4  5  6  7  8 ");
  for (const int column : {45, 48, 63, 66}) EXPECT_EQ(run.result.foreground(3, column), 0) << column;
  // Column 68 keeps its '#', so nothing is printed past the last count's trailing blank.
  EXPECT_EQ(run.result.text(3, 68, 1), "#");
}

// Each answer goes to the right or wrong field of the task's operation, 0 to 3, in the order plus,
// minus, times, division. The other three operations stay at 0.
TEST(DrillScreen, AnAnswerCountsForTheOperationOfThePupilsTask) {
  for (int operation = 0; operation <= 3; ++operation) {
    ClassData data(drill::first_edition());
    data.task[2].operation = static_cast<float>(operation);
    drill::count_right_answer(data, 2.5f);  // pupil 2: halves round to even
    drill::count_wrong_answer(data, 2);
    drill::count_wrong_answer(data, 2);
    const PupilStatistics& s = data.statistics[2];
    const std::vector<float> rights = {s.plus_right, s.minus_right, s.times_right, s.division_right};
    const std::vector<float> wrongs = {s.plus_wrong, s.minus_wrong, s.times_wrong, s.division_wrong};
    for (int field = 0; field <= 3; ++field) {
      EXPECT_EQ(rights[field], field == operation ? 1 : 0) << operation;
      EXPECT_EQ(wrongs[field], field == operation ? 2 : 0) << operation;
    }
  }
}

}  // namespace

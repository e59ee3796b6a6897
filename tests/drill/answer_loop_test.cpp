// The drill from its start: the initial pass, the pupil-number and answer prompts, the
// verdicts with points, counts and files, the goal, the wait for the next task, and a whole
// day of answers in constant stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "drill/drill_screen.h"
#include "screen/headless_backend.h"
#include "screen/runtime.h"
#include "tests/drill/drill_run.h"

namespace {

using drill::ClassData;
using drill::Screen;
using drill_testing::run_drill_on;
using drill_testing::ScreenRun;
using screen::KeyCode;
using screen::KeyScript;
namespace keys = screen::keys;

// The right-hand panel's rows 5 to 12 from column 69, without trailing blanks.
std::vector<std::string> panel(const testing_support::RunResult& result) {
  // Index 0 is row 5 and index 7 is row 12, so panel(run)[6] in the tests below is row 11, where
  // "Nummer:" or "Ergebnis" stands.
  std::vector<std::string> rows;
  for (int row = 5; row <= 12; ++row) {
    std::string text = result.text(row, 69, 12);
    // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so erase(0) leaves
    // an empty string rather than twelve blanks.
    rows.push_back(text.erase(text.find_last_not_of(' ') + 1));
  }
  return rows;
}
std::vector<std::string> panel(const ScreenRun& run) { return panel(run.result); }

// The pupils that have points after the run.
std::vector<int> pupils_with_points(const ClassData& data) {
  // Pupils 1 to 25 are scanned, so a wrongly served 24 or 25 would show up here as well.
  std::vector<int> pupils;
  for (int pupil = 1; pupil <= 25; ++pupil)
    if (data.day[pupil].points != 0) pupils.push_back(pupil);
  return pupils;
}

const auto no_change = [](ClassData&) {};

// RECHNEN.DAT: the points of pupils 1 to 24, all 0 but those given, then the class's points.
std::string daily_points(const std::map<int, float>& points, float class_today) {
  // For example, daily_points({{3, 2}}, 2) gives 24 numbers that are all 0 except the third, which
  // is 2, followed by a 25th number, 2, for the class.
  std::vector<float> values;
  for (int pupil = 1; pupil <= 24; ++pupil) values.push_back(points.count(pupil) ? points.at(pupil) : 0);
  values.push_back(class_today);
  return drill_testing::one_number_a_line(values);
}

// One line of STATISTI.DAT: eight counts in print zones of 14 columns.
std::string statistics_line(const std::vector<float>& counts) {
  std::string line;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const std::string field = screen::format_number(counts[i]) + " ";
    // Every field but the last is padded with blanks to 14 columns; the last one ends the line
    // with CR LF instead of padding.
    line += i + 1 < counts.size() ? field + std::string(14 - field.size(), ' ') : field + "\r\n";
  }
  return line;
}

// A headless backend that lets a test look at the program whenever it waits for a key or
// shows the error box.
class WatchedBackend : public screen::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  // Each hook runs before the headless behaviour, so the test sees the screen as it stands at the
  // moment the program blocks or shows the box.
  std::function<void(screen::Runtime&)> on_wait;
  std::function<void(screen::Runtime&, const std::string&)> on_box;

  void wait_for_input(screen::Runtime& runtime) override {
    if (on_wait) on_wait(runtime);
    HeadlessBackend::wait_for_input(runtime);
  }
  bool ask_continue(screen::Runtime& runtime, const std::string& title, const std::string& text) override {
    if (on_box) on_box(runtime, title);
    return HeadlessBackend::ask_continue(runtime, title, text);
  }
};

// How many rows of pupils 1 to 23 show a task.
int tasks_shown(const screen::CharacterScreen& screen) {
  // Row 3 is pupil 1 and row 25 is pupil 23 (row = pupil + 2). A task's '=' stands in column 21 or
  // 22.
  int shown = 0;
  for (int row = 3; row <= 25; ++row)
    if (screen.cell(row, 21).character == '=' || screen.cell(row, 22).character == '=') ++shown;
  return shown;
}

TEST(DrillStart, EachTaskOfTheInitialPassComesAfterASaveAndAStatisticsRedraw) {
  // The three drill files refuse writing and the right counts' colour is refused too, so every
  // save and every statistics redraw leaves its boxes; at each we note the tasks on screen.
  testing_support::TempFolder folder;
  for (const char* name : {"RECHNEN.DAT", "SUJAHR.DAT", "STATISTI.DAT"}) {
    folder.write(name, "old\r\n");
    // Read-only files make every save fail line by line, so each save leaves a countable run of
    // boxes.
    ASSERT_EQ(chmod((folder.path() / name).c_str(), 0444), 0);
  }
  WatchedBackend backend(KeyScript(), {}, true, 36000);
  std::vector<std::pair<int, int>> boxes;  // error number, tasks shown
  backend.on_box = [&](screen::Runtime& runtime, const std::string& title) {
    // The error number is read from the box title, starting after its '#'.
    boxes.emplace_back(std::stoi(title.substr(title.find('#') + 1)), tasks_shown(runtime.character_screen()));
  };
  screen::Runtime runtime(backend, "zahlenflitzer", folder.path());
  ClassData data(drill::first_edition());
  runtime.run([&] {
    screen::set_colour(15, 0);
    drill_testing::prepare_drill(data);
    // The colour 99 is refused, so each pupil that the statistics draw raises one box numbered 5.
    data.settings.stats_right_colour = 99;
    drill::run_drill(data);
  });

  std::vector<std::pair<int, int>> expected;
  for (int pupil = 1; pupil <= 23; ++pupil) expected.emplace_back(5, 0);  // the start draws 23 pupils
  // Every box of a task comes before that task is drawn, so the count of tasks shown equals the
  // task's index. In all there are 23 + 23 × 73 = 1702 boxes.
  for (int task = 0; task < 23; ++task) {
    // One box numbered 70 for the file, then one numbered 52 for each line the file would have
    // held.
    const auto save_file = [&](int lines) {
      expected.emplace_back(70, task);
      for (int line = 0; line < lines; ++line) expected.emplace_back(52, task);
    };
    // 25 lines, as in daily_points: 24 pupils and then the class.
    save_file(25);  // RECHNEN.DAT
    save_file(1);   // SUJAHR.DAT
    save_file(22);  // STATISTI.DAT
    for (int pupil = 1; pupil <= 22; ++pupil) expected.emplace_back(5, task);
  }
  EXPECT_EQ(boxes, expected);
  EXPECT_EQ(tasks_shown(runtime.character_screen()), 23);
  // After the pass, the current pupil is one past the last drawn pupil, 23.
  EXPECT_EQ(data.current_pupil, 24);
  EXPECT_EQ(data.initial_pass_done, 1);
  EXPECT_EQ(folder.read("RECHNEN.DAT"), "old\r\n");
}

TEST(DrillStart, WritesTheDrillFilesAndShowsTheFirstPromptWithoutWaiting) {
  const auto run = run_drill_on(
      [](ClassData& d) {
        d.day[3].points = 2;
        d.class_today = 2;
        d.class_total = 40;
        d.statistics[22].division_wrong = 6;
      },
      {});
  // The files are written before the first prompt. Pupil 3's 2 points are the only nonzero pupil
  // value.
  EXPECT_EQ(run.result.file("RECHNEN.DAT"), daily_points({{3, 2}}, 2));
  EXPECT_EQ(run.result.file("SUJAHR.DAT"), " 40 \r\n");
  std::string statistics;
  for (int pupil = 1; pupil <= 21; ++pupil) statistics += statistics_line({0, 0, 0, 0, 0, 0, 0, 0});
  // statistics[22] is the 22nd and last line of the file, and its eighth count holds the 6.
  EXPECT_EQ(run.result.file("STATISTI.DAT"), statistics + statistics_line({0, 0, 0, 0, 0, 0, 0, 6}));
  EXPECT_EQ(panel(run), (std::vector<std::string>{"", "", "", "", "", "Deine", "Nummer:", "?"}));
  // The run reached a wait for a key, so it got as far as the prompt without needing one.
  EXPECT_TRUE(run.result.script_ran_out);
}

struct PupilEntry {
  std::string typed;
  // Pupil served after the entry.
  int served;  // 0: asked again
};

TEST(PupilNumberPrompt, TakesTheUnroundedNumberAndServesTheRoundedPupil) {
  // The check is on the unrounded value, so 0.7 and 23.5 are refused even though they would round
  // to 1 and 24. Accepted values then round half to even: 2.5 goes to 2 and 3.5 goes to 4. Blanks
  // inside are skipped ("1 2" is 12), trailing text ends the number, and "&H0F" is read as
  // hexadecimal 15.
  const std::vector<PupilEntry> entries = {
      {"", 0},     {"abc", 0},   {"0", 0},     {"0.7", 0},   {"25.3", 0}, {"-3", 0}, {"26", 0},
      {"24", 0},   {"25", 0},    {"23.5", 0},  {"1E9", 0},   {"99999999999999999999999999999999999999999", 0},
      {"2.5", 2},  {"3.5", 4},   {"1 2", 12},  {" 7 ", 7},   {"7abc", 7}, {"23", 23}, {"1", 1}, {"&H0F", 15},
  };
  for (const auto& entry : entries) {
    // Then "7": as the answer of a served pupil (every task's result is 7), or as the next
    // pupil number when the first entry was refused.
    const auto run = run_drill_on(no_change, KeyScript().line(entry.typed).line("7"));
    const std::vector<int> expected = entry.served == 0 ? std::vector<int>{} : std::vector<int>{entry.served};
    EXPECT_EQ(pupils_with_points(*run.data), expected) << '"' << entry.typed << '"';
    // After a refused entry, the "7" is taken as pupil 7. The prompt then waits for that pupil's
    // result and no points are given.
    if (entry.served == 0) {
      EXPECT_EQ(panel(run)[6], "Ergebnis") << entry.typed;
    }
  }
}

TEST(PupilNumberPrompt, TheOperationNumberAsksTheFourSwitchesAndComesBack) {
  // Every spelling that reads as 4181 counts, including the exponent form 4.181E3.
  for (const char* typed : {"4181", "4181.0", " 4181 ", "4.181E3"}) {
    const auto run = run_drill_on(no_change, KeyScript().line(typed).line("0").line("1").line("0").line("2"));
    const auto& s = run.data->switches;
    // A switch keeps the value as typed: the 2 is stored as 2, not as 1.
    EXPECT_EQ((std::vector<float>{s.addition_on, s.subtraction_on, s.multiplication_on, s.division_on}),
              (std::vector<float>{0, 1, 0, 2}))
        << typed;
    // The prompt is drawn again: the number typed before the questions is gone.
    EXPECT_EQ(panel(run)[5], "Deine") << typed;
    EXPECT_EQ(panel(run)[6], "Nummer:") << typed;
    EXPECT_EQ(panel(run)[7], "?") << typed;
    // Once the prompt returns, 23 columns of row 22 from column 55 are blank.
    EXPECT_EQ(run.result.text(22, 55, 23), std::string(23, ' ')) << typed;
  }
}

TEST(PupilNumberPrompt, TheRangeEditorNumberLeavesTheDrill) {
  for (const char* typed : {"4182", "4182.0", " 4182 "}) {
    Screen next = Screen::drill;
    const auto run = drill_testing::run_on_class_data(
        [&](ClassData& data) {
          drill_testing::prepare_drill(data);
          next = drill::run_drill(data);
        },
        KeyScript().line(typed));
    // run_drill returns straight away, before the script is used up, and names the range editor as
    // the next screen.
    EXPECT_EQ(next, Screen::range_editor) << typed;
    EXPECT_FALSE(run.result.script_ran_out) << typed;
  }
}

TEST(AnswerPrompt, TakesValuesFrom0To1E9AfterRoundingToSinglePrecision) {
  struct Case {
    std::string typed;
    std::string verdict;  // row 5 of the panel; "" when the prompt came back
  };
  // Values are compared after rounding to float. 1000000032 lies halfway between 1e9 and
  // 1000000064 and rounds to the even one, 1e9, so it is accepted. 1000000033 rounds up past 1e9
  // and is refused. Near 7 the float spacing is about 4.8e-7, so 6.99999999 and 7.0000001 become
  // exactly 7, while 7.000001 does not. An empty line reads as 0.
  const std::vector<Case> cases = {
      {"-1", ""},          {"-0.0000001", ""},       {"1000000033", ""},  {"1E10", ""},
      {"1000000000", "Leider"}, {"1E9", "Leider"},   {"1000000032", "Leider"},
      {"0", "Leider"},     {"", "Leider"},            {"6.99999999", "** BRAVO **"},
      {"7.0", "** BRAVO **"}, {"7", "** BRAVO **"}, {"7.0000001", "** BRAVO **"}, {"7.000001", "Leider"},
  };
  for (const auto& c : cases) {
    const auto run = run_drill_on(no_change, KeyScript().line("5").line(c.typed));
    EXPECT_EQ(panel(run)[0], c.verdict) << c.typed;
    if (c.verdict.empty()) {
      EXPECT_EQ(panel(run)[6], "Ergebnis") << c.typed;
    }
  }
}

TEST(Verdict, ARightAnswerPraisesAddsThePointsAndSavesThem) {
  const auto run = run_drill_on(
      [](ClassData& d) {
        // Only subtraction is switched on.
        d.switches = {0, 1, 0, 0};  // 9 - 2
        d.day[4].points = 2;
        d.class_today = 6;
        d.class_total = 100;
        d.statistics[4].minus_right = 3;
      },
      KeyScript().line("4").line("7"));
  // Points go from 2 to 3, class today from 6 to 7, the class total from 100 to 101, and
  // minus_right from 3 to 4.
  EXPECT_EQ(panel(run), (std::vector<std::string>{"** BRAVO **", "RECHENGENIE", "(ENTER)", "", "", "Dein",
                                                 "Ergebnis", "? 7"}));
  for (const int row : {5, 6}) EXPECT_EQ(run.result.foreground(row, 70), 10) << row;
  EXPECT_EQ(run.result.foreground(7, 70), 15);
  EXPECT_EQ(run.result.text(18, 69, 5), " 7   ");
  EXPECT_EQ(run.result.text(23, 69, 5), " 101 ");
  EXPECT_EQ(run.data->day[4].points, 3);
  EXPECT_EQ(run.data->statistics[4].minus_right, 4);
  EXPECT_EQ(run.result.text(6, 50, 6), " 4  0 ");  // redrawn after the save
  EXPECT_EQ(run.result.text(6, 30, 3), "██ ");    // the bar grows with the next task only

  EXPECT_EQ(run.result.file("RECHNEN.DAT"), daily_points({{4, 3}}, 7));
  EXPECT_EQ(run.result.file("SUJAHR.DAT"), " 101 \r\n");
  const std::string line = statistics_line({0, 0, 4, 0, 0, 0, 0, 0});
  EXPECT_EQ(run.result.file("STATISTI.DAT").value().substr(3 * line.size(), line.size()), line);
}

TEST(Verdict, AWrongAnswerShowsTheRightResultAndTheWrongCount) {
  const auto run = run_drill_on(
      [](ClassData& d) {
        // Only multiplication is switched on.
        d.switches = {0, 0, 1, 0};  // 7 . 1
        d.day[4].wrong_today = 2;
        d.class_total = 100;
      },
      KeyScript().line("4").line("8"));
  EXPECT_EQ(panel(run), (std::vector<std::string>{"Leider", "falsch!", "Richtig", "ist: 7", "(ENTER)", "Dein",
                                                 "Ergebnis", "? 8"}));
  for (const int row : {5, 6}) EXPECT_EQ(run.result.foreground(row, 70), 13) << row;
  EXPECT_EQ(run.result.foreground(8, 74), 15);
  // Pupil 4's wrong count goes from 2 to 3 in row 6 and is drawn in colour 12.
  EXPECT_EQ(run.result.text(6, 41, 3), " 3 ");
  EXPECT_EQ(run.result.foreground(6, 42), 12);
  EXPECT_EQ(run.result.text(23, 69, 5), " 100 ");  // the class panel stays
  EXPECT_EQ(run.data->day[4].wrong_today, 3);
  EXPECT_EQ(run.data->statistics[4].times_wrong, 1);
  EXPECT_EQ(run.result.text(6, 59, 3), " 1 ");
  EXPECT_EQ(run.result.file("SUJAHR.DAT"), " 100 \r\n");
}

TEST(Verdict, HiddenWrongCountsAreStillWrittenInBlackAndALongOneLosesADigit) {
  const auto run = run_drill_on(
      [](ClassData& d) {
        // Colour 0 hides the wrong count, but it is still written.
        d.wrong_count_colour = 0;
        d.day[4].wrong_today = 99;
      },
      KeyScript().line("4").line("8"));
  EXPECT_EQ(run.result.text(6, 41, 4), " 10 ");  // " 100 " from column 41, the count from 44 over it
  EXPECT_EQ(run.result.foreground(6, 42), 0);
}

TEST(Verdict, AResultOfAMillionOrMoreStartsOnTheNextRow) {
  const auto run = run_drill_on(
      [](ClassData& d) {
        // 1000 × 1000 = 1000000, which is long enough to push the correction onto row 9 from
        // column 1.
        d.range_table[drill::factor1_from] = d.range_table[drill::factor1_to] = 1000;
        d.range_table[drill::factor2_from] = d.range_table[drill::factor2_to] = 1000;
        d.switches = {0, 0, 1, 0};
      },
      KeyScript().line("7").line("1"));
  EXPECT_EQ(run.result.text(8, 69, 12), "ist:        ");
  EXPECT_EQ(run.result.text(9, 1, 10), " 1000000  ");
  EXPECT_EQ(run.result.text(9, 69, 7), "(ENTER)");
  // Pupil 7's row (row 9) keeps it: the drill does not redraw it.
  EXPECT_EQ(run.result.text(9, 14, 8), " 1000 . ");
}

TEST(Verdict, TheTenthPointReachesTheGoalOncePerRun) {
  const auto run = run_drill_on(
      [](ClassData& d) { d.day[5].points = 9; },
      KeyScript().line("5").line("7").enter().line("5").line("7"));
  // Row 7 is pupil 5's row. The goal mark appears once, although two right answers were given.
  EXPECT_EQ(run.result.text(7, 30, 10), "*Im ZIEL!*");
  EXPECT_EQ(run.result.foreground(7, 31), 15);
  EXPECT_EQ(run.data->day[5].in_goal, 1);
  // The goal set points to 9, the next task to 0, the answer after it to 1.
  EXPECT_EQ(run.data->day[5].points, 1);
  // Both right answers count for the class.
  EXPECT_EQ(run.data->class_today, 2);
  EXPECT_EQ(run.result.file("RECHNEN.DAT"), daily_points({{5, 1}}, 2));
}

TEST(Verdict, TheGoalsPointsAreSavedAsNine) {
  // The goal's answer saves 9 for pupil 5, not 10, while the class today gets 1.
  const auto run = run_drill_on([](ClassData& d) { d.day[5].points = 9; }, KeyScript().line("5").line("7"));
  EXPECT_EQ(run.result.file("RECHNEN.DAT"), daily_points({{5, 9}}, 1));
  EXPECT_EQ(run.result.text(7, 30, 10), "*Im ZIEL!*");
}

TEST(NextTask, AnyKeyAnnouncesAndDrawsTheNewTaskWithTheLongerBar) {
  // Enter, a letter and an arrow key each end the wait.
  for (const KeyCode key : {keys::enter, KeyCode::of('x'), keys::up}) {
    const auto run = run_drill_on([](ClassData& d) { d.day[4].points = 2; },
                                  KeyScript().line("4").line("7").key(key));
    EXPECT_EQ(panel(run), (std::vector<std::string>{"Berechne", "jetzt die", "neue", "Aufgabe!", "", "Deine",
                                                   "Nummer:", "?"}));
    // With 3 points, pupil 4's bar is now three blocks long.
    EXPECT_EQ(run.result.text(6, 30, 4), "███ ");
  }
}

TEST(NextTask, AKeyTypedAheadEndsTheWaitAtOnce) {
  // Both enters are already queued: the first ends the answer and the second ends the wait without
  // blocking.
  const auto run = run_drill_on(
      no_change, KeyScript().line("4").type_ahead({KeyCode::of('7'), keys::enter, keys::enter}));
  EXPECT_EQ(panel(run)[0], "Berechne");
  EXPECT_EQ(run.data->day[4].points, 1);
}

TEST(NextTask, TheLastDigitsOfALongCorrectionStayBesideTheAnnouncement) {
  const auto run = run_drill_on(
      [](ClassData& d) {
        // 1234 × 567 = 699678.
        d.range_table[drill::factor1_from] = d.range_table[drill::factor1_to] = 1234;
        d.range_table[drill::factor2_from] = d.range_table[drill::factor2_to] = 567;
        d.switches = {0, 0, 1, 0};
      },
      KeyScript().line("4").line("1").enter());
  // " 699678 " stood in columns 73 to 80.
  EXPECT_EQ(run.result.text(8, 69, 12), "Aufgabe!678 ");
}

TEST(Drill, ASecondStartInOneRunKeepsPointsWrongCountsGoalsAndClassPoints) {
  std::map<std::string, std::string> files = drill_testing::class_files(
      {3, 3, 4, 4, 0, 9, 9, 2, 2, 0, 7, 7, 1, 1, 0, 14, 14, 2, 2});
  files["SUJAHR.DAT"] = " 50 \r\n";
  const auto run = drill_testing::run_first_edition(
      KeyScript()
          .enter().enter()                      // picture, menu: the drill
          .line("1").line("7").enter()          // right
          .line("2").line("5").enter()          // wrong
          .line("4182").enter()                 // range editor, back to the menu
          .enter().enter(),                     // picture, menu: the drill again
      files);
  // Row 3 is pupil 1: one right answer gives one block.
  EXPECT_EQ(run.text(3, 30, 2), "█ ");
  // Row 4 is pupil 2: the wrong count is blank after the restart.
  EXPECT_EQ(run.text(4, 41, 3), "   ");  // no wrong count until the next wrong answer
  EXPECT_EQ(run.text(18, 69, 3), " 1 ");
  // The class total rises from 50 to 51 with the one right answer.
  EXPECT_EQ(run.text(23, 69, 4), " 51 ");
  EXPECT_EQ(run.file("RECHNEN.DAT"), daily_points({{1, 1}}, 1));
  EXPECT_EQ(run.file("SUJAHR.DAT"), " 51 \r\n");
  EXPECT_EQ(panel(run)[6], "Nummer:");
}

}  // namespace

namespace {

TEST(Drill, ASchoolDayOfTenThousandAnswersRunsInConstantStack) {
  constexpr int answers = 10000, measured_first = 100;
  KeyScript script;
  int keys_per_answer = 0;
  for (int answer = 0; answer < answers; ++answer) {
    // Pupils cycle from 1 to 23, and every task's result is 7, so "8" is wrong.
    const std::string pupil = std::to_string(1 + answer % 23);
    const std::string result = answer % 3 == 0 ? "8" : "7";  // every third one wrong
    script.line(pupil).line(result).enter();
    // keys_per_answer is the number of key events one answer takes: two lines and one enter.
    if (answer == 0) keys_per_answer = static_cast<int>(script.events.size());
  }
  // The flushes of 30,000 saves cost little in memory, where there is one.
  const std::filesystem::path shared_memory = "/dev/shm";
  // Three files saved per answer makes 30,000 saves over the run.
  testing_support::TempFolder folder =
      std::filesystem::is_directory(shared_memory) ? testing_support::TempFolder(shared_memory)
                                                   : testing_support::TempFolder();
  WatchedBackend backend(std::move(script), {}, true, 36000);
  std::uintptr_t lowest_early = UINTPTR_MAX, lowest = UINTPTR_MAX, highest = 0;
  long waits = 0;
  backend.on_wait = [&](screen::Runtime&) {
    // The hook's frame lies below every frame of the program's call chain. On the usual Linux
    // targets the stack grows downward, so a lower address means a deeper stack.
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    lowest = std::min(lowest, frame);
    highest = std::max(highest, frame);
    // lowest_early stops following lowest after the waits of the first 100 answers, so any deeper
    // frame later on would make the two differ.
    if (++waits <= static_cast<long>(keys_per_answer) * measured_first) lowest_early = lowest;
  };
  screen::Runtime runtime(backend, "zahlenflitzer", folder.path());
  ClassData data(drill::first_edition());
  runtime.run([&] {
    screen::set_colour(15, 0);
    drill_testing::prepare_drill(data);
    drill::run_drill(data);
  });

  EXPECT_TRUE(backend.script_ran_out());
  // Answers 0, 3, …, 9999 are wrong: (10000 + 2) / 3 = 3334 of them, which leaves 6666 right.
  EXPECT_EQ(data.class_today, answers - (answers + 2) / 3);
  EXPECT_EQ(lowest, lowest_early) << "the stack grew by " << (lowest_early - lowest) << " bytes";
  // The whole range of stack depth seen across all waits stays under 64 KiB.
  EXPECT_LT(highest - lowest, 64u * 1024);
}

}  // namespace

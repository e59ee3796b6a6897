// The whole first edition, run headless: its start, its main-menu entries and its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drill/screens.h"
#include "screen/random_generator.h"
#include "screen/runtime.h"
#include "tests/support/run_headless.h"

namespace drill {
namespace {

using screen::KeyCode;
using screen::KeyScript;
using testing_support::HeadlessSetup;
using testing_support::RunResult;

RunResult run_first_edition(KeyScript keys, HeadlessSetup setup = {}) {
  setup.keys = std::move(keys);
  return testing_support::run_headless([] { run_program(first_edition()); }, std::move(setup));
}

std::vector<int> boxes_of_a_missing_file(int read_steps) {
  std::vector<int> boxes = {screen::file_not_found};
  boxes.insert(boxes.end(), static_cast<std::size_t>(read_steps), screen::bad_file_name_or_number);
  return boxes;
}

TEST(FirstEdition, FirstStartInAnEmptyFolderShows78BoxesThenWritesOnlyTheRanges) {
  // Enter at the picture prompt, the last menu item, any key at the end.
  const auto run = run_first_edition(KeyScript().enter().down(6).enter().key(KeyCode::of('q')));

  std::vector<int> expected;
  for (const int steps : {19, 25, 22, 4, 1, 1}) {
    const auto boxes = boxes_of_a_missing_file(steps);
    expected.insert(expected.end(), boxes.begin(), boxes.end());
  }
  ASSERT_EQ(expected.size(), 78u);
  expected.push_back(screen::invalid_handle);  // no start picture either
  EXPECT_EQ(run.box_numbers(), expected);
  EXPECT_EQ(run.boxes.front().title, "Unhandled Error #53 zahlenflitzer");

  std::string ranges;
  for (int line = 0; line < 19; ++line) ranges += " 0 \r\n";
  EXPECT_EQ(run.file("BEREICHE.DAT"), ranges);
  for (const char* name : {"SCHUELER.DAT", "STATISTI.DAT", "RECHENAR.DAT", "EINSTELL.DAT", "SUJAHR.DAT",
                           "RECHNEN.DAT"})
    EXPECT_FALSE(run.file(name).has_value()) << name;

  // With smoothing read as 0 the first entry asks for full screen without smoothing.
  ASSERT_EQ(run.fullscreen_requests.size(), 1u);
  EXPECT_FALSE(run.fullscreen_requests[0].smoothing);

  EXPECT_FALSE(run.script_ran_out);
  EXPECT_EQ(run.exit_code, 0);
}

TEST(FirstEdition, ProgramEndClearsTheScreenAndEndsWithCode0AfterAnyKey) {
  const auto run = run_first_edition(KeyScript().enter().down(6).enter().key(screen::keys::escape));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_FALSE(run.script_ran_out);
  EXPECT_EQ(run.text(25, 1, 80), "Press any key to continue" + std::string(55, ' '));
  EXPECT_EQ(run.foreground(25, 1), 15);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(run.text(row, 1, 80), std::string(80, ' ')) << row;
}

TEST(FirstEdition, LeavingAScreenComesBackThroughThePictureAndRewritesTheRanges) {
  HeadlessSetup setup;
  setup.files["BEREICHE.DAT"] = "5\r\n";  // read short, written whole at every entry
  // Into the range editor and out of it with Enter; the second prompt is left waiting.
  const auto run = run_first_edition(KeyScript().enter().down().enter().enter(), std::move(setup));
  EXPECT_TRUE(run.script_ran_out);
  ASSERT_TRUE(run.page.has_value());
  EXPECT_EQ(run.page->text.row_text(1).substr(0, 13), "PRESS ENTER? ");
  EXPECT_EQ(run.file("BEREICHE.DAT")->substr(0, 10), " 5 \r\n 0 \r\n");
  EXPECT_EQ(run.fullscreen_requests.size(), 1u);  // the second request finds full screen asked for
}

TEST(FirstEdition, ClosingTheWindowAtTheMenuEndsWithoutTheEndMessage) {
  const auto run = run_first_edition(KeyScript().enter().down().close_window());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_FALSE(run.script_ran_out);
  EXPECT_EQ(run.text(9, 36, 3), "<==");
  EXPECT_EQ(run.text(25, 1, 5), "    V");
}

TEST(ProgramStart, SetsTheConstantsTheColourAndTheSeedBeforeReading) {
  HeadlessSetup setup;
  setup.clock_seconds = 45296.5;
  std::optional<ClassData> started;
  float first_draw = 0;
  const auto run = testing_support::run_headless(
      [&] {
        ClassData data(first_edition());
        start_program(data);
        first_draw = screen::next_random();
        started = data;
      },
      std::move(setup));
  ASSERT_TRUE(started.has_value());
  EXPECT_EQ(started->class_size, 25);
  EXPECT_EQ(started->bar_line_column, 29);
  EXPECT_EQ(started->points_record_count, 24);
  EXPECT_EQ(started->points_per_right_answer, 1);
  EXPECT_EQ(run.boxes.size(), 78u);

  screen::RandomGenerator seeded;
  seeded.seed_random(screen::seconds_since_midnight(45296.5));
  EXPECT_EQ(first_draw, seeded.next_random());

  // Cleared after the colour was set: every cell is a white-on-black blank.
  EXPECT_EQ(run.screen.cell(12, 40).attribute, screen::cell_attribute(15, 0));
  EXPECT_EQ(run.text(1, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(run.fullscreen_requests.empty());
}

TEST(ProgramStart, AnEditionThatStartsInFullScreenAsksOnceBeforeReading) {
  Edition full_screen_at_start = first_edition();
  full_screen_at_start.fullscreen_at_start = true;
  HeadlessSetup setup;
  setup.default_box_answer = false;  // No at the first box: nothing after the first read
  const auto run = testing_support::run_headless(
      [&] {
        ClassData data(full_screen_at_start);
        start_program(data);
      },
      std::move(setup));
  EXPECT_EQ(run.box_numbers(), std::vector<int>{screen::file_not_found});
  ASSERT_EQ(run.fullscreen_requests.size(), 1u);
  EXPECT_FALSE(run.fullscreen_requests[0].smoothing);
}

}  // namespace
}  // namespace drill

// The second edition run headless as a whole program: its start, its main-menu entry, its
// data file layouts and the texts in which it differs from the first edition.
#include "second_edition/edition.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "drill/first_lesson.h"
#include "drill/screens.h"
#include "screen/runtime.h"
#include "tests/drill/screen_run.h"
#include "tests/support/run_headless.h"

namespace second_edition {
namespace {

using screen::KeyScript;
using testing_support::HeadlessSetup;
using testing_support::RunResult;
using drill_testing::one;
using drill_testing::repeat;
using drill_testing::zoned;

RunResult run_second_edition(KeyScript keys, std::map<std::string, std::string> files = {},
                             HeadlessSetup setup = {}) {
  setup.keys = std::move(keys);
  setup.files = std::move(files);
  setup.program_name = "zahlenflitzer2";
  return testing_support::run_headless([] { drill::run_program(edition()); }, std::move(setup));
}

// The class folder of the first edition's tests with the second edition's 23 statistics lines
// and two-line settings.
std::map<std::string, std::string> second_edition_files() {
  auto files = drill_testing::class_files(std::vector<float>(19, 1.0f));
  files["STATISTI.DAT"] = repeat(repeat(zoned(" 0"), 7) + one(" 0"), 23);
  files["EINSTELL.DAT"] = zoned(" 2") + one(" 4") + one(" 1");
  return files;
}

// The last menu item, then any key: the program ends.
KeyScript end_from_menu() { return KeyScript().down(6).enter().enter(); }

TEST(SecondEdition, FirstStartInAnEmptyFolderShows79BoxesAndNoPicture) {
  const auto run = run_second_edition(end_from_menu());

  std::vector<int> expected;
  for (const int steps : {19, 25, 23, 4, 1, 1}) {
    expected.push_back(screen::file_not_found);
    expected.insert(expected.end(), static_cast<std::size_t>(steps), screen::bad_file_name_or_number);
  }
  ASSERT_EQ(expected.size(), 79u);
  EXPECT_EQ(run.box_numbers(), expected);  // and no box for a start picture
  EXPECT_EQ(run.boxes.front().title, "Unhandled Error #53 zahlenflitzer2");

  // Full screen without smoothing, asked once at the start and never at a menu entry.
  ASSERT_EQ(run.fullscreen_requests.size(), 1u);
  EXPECT_FALSE(run.fullscreen_requests[0].smoothing);
  EXPECT_TRUE(run.mode.fullscreen);
  EXPECT_FALSE(run.script_ran_out);
  EXPECT_EQ(run.exit_code, 0);
}

TEST(SecondEdition, TheMenuComesStraightAfterEveryScreenWithItsOwnHint) {
  // Into the range editor and back: no picture, no "PRESS ENTER", the ranges rewritten.
  auto files = second_edition_files();
  files["BEREICHE.DAT"] = "5\r\n";
  const auto run = run_second_edition(KeyScript().down().enter().enter().close_window(), files);
  EXPECT_EQ(run.boxes.size(), 18u);  // the short ranges file, read at the start
  EXPECT_FALSE(run.page.has_value());
  EXPECT_EQ(run.text(8, 10, 25), "    Zahlenflitzer starten");
  EXPECT_EQ(run.foreground(8, 10), 10);
  EXPECT_EQ(run.text(8, 36, 3), "<==");
  EXPECT_EQ(run.text(25, 1, 56), "    Verwenden Sie die Pfeiltasten, ENTER f\xC3\xBCr Auswaehlen ");
  EXPECT_EQ(run.file("BEREICHE.DAT")->substr(0, 10), " 5 \r\n 0 \r\n");
  EXPECT_EQ(run.fullscreen_requests.size(), 1u);
}

TEST(SecondEdition, AWindowChosenWithAltEnterStaysAtTheNextMenuEntry) {
  // Alt+Enter at the menu, then into the operation screen and back to the menu.
  const auto run =
      run_second_edition(KeyScript().alt_enter().down(2).enter().enter().close_window(), second_edition_files());
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(run.fullscreen_requests.size(), 1u);
  EXPECT_FALSE(run.mode.fullscreen);
  EXPECT_EQ(run.text(10, 10, 25), "    Rechenarten festlegen");
}

TEST(SecondEdition, OperationScreenHeadingEndsWithTheClassSize) {
  const auto run = run_second_edition(KeyScript().down(2).enter().close_window(), second_edition_files());
  EXPECT_EQ(run.text(2, 1, 54), "  Rechenarten ein- und ausschalten Schueler 1 bis 25  ");
  EXPECT_EQ(run.text(3, 1, 37), std::string(36, '=') + " ");
}

TEST(SecondEdition, FirstEditionFilesAreReadAndTheSettingsRewrittenInItsOwnLayout) {
  auto files = second_edition_files();
  // Six settings on five lines: the first three are taken without a box.
  files["EINSTELL.DAT"] = zoned(" 0") + one(" 0") + one(" 0") + one(" 1") + one(" 1") + one(" 1");
  // The first edition's 22 statistics lines: one box for pupil 23, whose counts stay 0.
  files["STATISTI.DAT"] = repeat(repeat(zoned(" 3"), 7) + one(" 3"), 22);
  std::optional<drill::ClassData> loaded;
  const auto run = testing_support::run_headless(
      [&] {
        drill::ClassData data(edition());
        drill::start_program(data);
        loaded = data;
        drill::save_further_settings(data);
      },
      [&] {
        HeadlessSetup setup;
        setup.files = files;
        return setup;
      }());
  EXPECT_EQ(run.box_numbers(), std::vector<int>{screen::input_past_end_of_file});
  EXPECT_NE(run.boxes.front().text.find("STATISTI.DAT, line 23"), std::string::npos) << run.boxes.front().text;
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->statistics[22].division_wrong, 3);
  EXPECT_EQ(loaded->statistics[23].plus_right, 0);
  EXPECT_EQ(loaded->settings.show_wrong_count, 0);
  EXPECT_EQ(loaded->settings.carry_free_addition, 0);
  EXPECT_EQ(loaded->settings.smoothing, 0);
  EXPECT_EQ(run.file("EINSTELL.DAT"), zoned(" 0") + one(" 0") + one(" 0"));
}

TEST(SecondEdition, TheFirstLessonStartsWithoutABoxAndKeepsItsLayouts) {
  auto written = testing_support::run_headless([] { drill::write_first_lesson(edition()); });
  EXPECT_TRUE(written.boxes.empty());
  EXPECT_EQ(written.file("EINSTELL.DAT"), zoned(" 2") + one(" 4") + one(" 1"));
  EXPECT_EQ(written.file("STATISTI.DAT"), repeat(repeat(zoned(" 0"), 7) + one(" 0"), 23));
  EXPECT_FALSE(written.file("zf-bild.jpg").has_value());

  HeadlessSetup setup;
  setup.keys = end_from_menu();
  const auto started = testing_support::run_headless_in(
      std::move(written.folder), [] { drill::run_program(edition()); }, std::move(setup));
  EXPECT_TRUE(started.boxes.empty());
  EXPECT_EQ(started.exit_code, 0);
}

}  // namespace
}  // namespace second_edition

// The data files of a new class that the build puts beside the program.
#include "drill/first_lesson.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "drill/range_editor.h"
#include "drill/screens.h"
#include "screen/key_ring.h"
#include "tests/drill/screen_run.h"
#include "tests/support/run_headless.h"

namespace drill {
namespace {

using testing_support::run_headless;
using testing_support::run_headless_in;

constexpr const char* data_files[] = {"BEREICHE.DAT", "SCHUELER.DAT", "STATISTI.DAT", "RECHENAR.DAT",
                                      "EINSTELL.DAT", "SUJAHR.DAT",   "RECHNEN.DAT"};

TEST(FirstLesson, TheProgramStartsOverItWithoutADataFileBox) {
  auto written = run_headless([] { write_first_lesson(first_edition()); });
  EXPECT_TRUE(written.boxes.empty());
  std::map<std::string, std::string> files;
  for (const char* name : data_files) {
    ASSERT_TRUE(written.file(name).has_value()) << name;
    files[name] = *written.file(name);
  }
  EXPECT_EQ(files["SCHUELER.DAT"], drill_testing::empty_names_file);
  EXPECT_EQ(files["SUJAHR.DAT"], " 0 \r\n");

  // Enter at the picture prompt, the last item, any key.
  testing_support::HeadlessSetup setup;
  setup.keys = screen::KeyScript().enter().down(6).enter().enter();
  const auto started =
      run_headless_in(std::move(written.folder), [] { run_program(first_edition()); }, std::move(setup));
  EXPECT_EQ(started.box_numbers(), std::vector<int>{258});  // the picture is the build's, not here
  EXPECT_EQ(started.exit_code, 0);
  ASSERT_EQ(started.fullscreen_requests.size(), 1u);
  EXPECT_TRUE(started.fullscreen_requests[0].smoothing);
  for (const char* name : data_files) EXPECT_EQ(started.file(name), files[name]) << name;
}

TEST(FirstLesson, RangesSuitAYoungClassAndNeedNoCorrection) {
  ClassData data(first_edition());
  set_first_lesson(data);
  const auto& r = data.range_table;
  // Every drawn value lies in [from, to): sums below 100, no negative difference, the small
  // times tables, divisions with a whole quotient of at least 1.
  EXPECT_LT(r[addend1_to] - 1 + r[addend2_to] - 1, 100);
  EXPECT_LE(r[subtrahend_to], r[minuend_from]);
  EXPECT_LE(r[minuend_to] - 1, 100);
  EXPECT_GE(r[dividend_from], r[divisor_to] - 1);
  for (const auto& [from, to] : {std::pair{addend1_from, addend1_to}, std::pair{addend2_from, addend2_to},
                                std::pair{minuend_from, minuend_to}, std::pair{subtrahend_from, subtrahend_to},
                                std::pair{factor1_from, factor1_to}, std::pair{factor2_from, factor2_to},
                                std::pair{dividend_from, dividend_to}, std::pair{divisor_from, divisor_to}})
    EXPECT_LT(r[from], r[to]) << from;

  // The range editor's first key corrects nothing.
  std::vector<float> corrected = r;
  clamp_ranges(corrected);
  EXPECT_EQ(corrected, r);
}

}  // namespace
}  // namespace drill

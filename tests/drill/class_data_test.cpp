// The class data files: what each save writes, byte for byte, and what the start reads from
// short, odd and unwritable files, with the error boxes they show.
#include "drill/class_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drill/edition.h"
#include "screen/runtime_error.h"
#include "tests/drill/screen_run.h"
#include "tests/support/run_headless.h"

namespace drill {
namespace {

using testing_support::HeadlessSetup;
using testing_support::RunResult;
using testing_support::run_headless;
using drill_testing::one;
using drill_testing::repeat;
using drill_testing::zoned;

// Box numbers as run.box_numbers() reports them. The short names keep the expected lists below
// readable.
constexpr int bad_file = screen::bad_file_name_or_number;
constexpr int past_end = screen::input_past_end_of_file;
constexpr int denied = screen::permission_denied;

// Every file ends its lines with this pair, so the expected bytes are built from it.
const std::string crlf = "\r\n";


// Runs `body` on fresh class data of the first edition and gives the run back with the data
// as the body left it.
struct ClassRun {
  RunResult run;
  ClassData data;
};

// The body gets a reference to the data, and the data is moved out only after run_headless
// returns, so the test sees the state the body left. Each call starts from a fresh first-edition
// ClassData.
ClassRun with_class(const std::function<void(ClassData&)>& body, HeadlessSetup setup = {}) {
  ClassData data(first_edition());
  // The lambda captures data by reference, so it must finish before the move on the next line.
  RunResult run = run_headless([&] { body(data); }, std::move(setup));
  return {std::move(run), std::move(data)};
}

// The given files become the headless folder and load_class_data is the body, so every test of the
// start goes through the same reads.
ClassRun load_from(std::map<std::string, std::string> files) {
  HeadlessSetup setup;
  setup.files = std::move(files);
  return with_class(load_class_data, std::move(setup));
}

// The six files read at start, all present and well formed.
std::map<std::string, std::string> complete_files() {
  // The sizes match the read steps counted in the missing-file test: 19 range values, 25 name
  // lines, 22 statistics lines of eight counts, four switches, six settings and one class total.
  return {
      {"BEREICHE.DAT", repeat(one(" 1"), 19)},
      {"SCHUELER.DAT", repeat(crlf, 25)},
      {"STATISTI.DAT", repeat(repeat(zoned(" 0"), 7) + one(" 0"), 22)},
      {"RECHENAR.DAT", repeat(zoned(" 1"), 3) + one(" 1")},
      {"EINSTELL.DAT", zoned(" 2") + one(" 4") + repeat(one(" 1"), 4)},
      {"SUJAHR.DAT", one(" 137")},
  };
}

// Builds the expected box lists; for example, repeated(past_end, 4) gives four past-end entries.
std::vector<int> repeated(int number, int times) { return std::vector<int>(static_cast<std::size_t>(times), number); }

TEST(ClassDataSave, WritesEveryFileByteForByte) {
  const auto [run, data] = with_class([](ClassData& d) {
    d.range_table[addend1_from] = 10;
    d.range_table[addend1_to] = 250;
    d.range_table[divisor_to] = -3;
    d.names[1] = "Abc";
    d.names[3] = "  Abc Def  ";
    d.statistics[1] = {12, 3, 0, 1, 5, 0, 2, 0};
    d.statistics[22].division_wrong = 7;
    d.statistics[23].plus_right = 9;  // counted in a run, never stored
    d.switches = {1, 1, 1, 1};
    d.settings = {2, 4, 1, 0, 1, 2};
    d.class_total = 137;
    d.class_today = 6;
    d.day[1].points = 4;
    d.day[24].points = 9;
    d.day[25].points = 8;  // beyond the 24 records
    save_range_table(d);
    save_pupil_names(d);
    // save_drill_results writes three files, STATISTI.DAT, SUJAHR.DAT and RECHNEN.DAT, as the
    // checks below show.
    save_drill_results(d);
    save_operation_switches(d);
    save_further_settings(d);
  });
  // A writable folder gives no error box from any of the five saves.
  EXPECT_TRUE(run.boxes.empty());

  // There are 19 range rows: the two set at the top, 16 untouched zeros, then divisor_to as the
  // last row.
  EXPECT_EQ(run.file("BEREICHE.DAT"), one(" 10") + one(" 250") + repeat(one(" 0"), 16) + one("-3"));
  // Names are written as typed, with their blanks, and each unset name is an empty line: one,
  // empty, three, then 22 more, for 25 lines.
  EXPECT_EQ(run.file("SCHUELER.DAT"), "Abc" + crlf + crlf + "  Abc Def  " + crlf + repeat(crlf, 22));

  const std::string zero_counts = repeat(zoned(" 0"), 7) + one(" 0");
  const std::string pupil1 = zoned(" 12") + zoned(" 3") + zoned(" 0") + zoned(" 1") + zoned(" 5") +
                             zoned(" 0") + zoned(" 2") + one(" 0");
  // One statistics line is 103 bytes. The later size check of 22 × 103 rests on this.
  ASSERT_EQ(pupil1.size(), 103u);
  // Pupil 1, then 20 zero lines for pupils 2 to 21, then pupil 22 with division_wrong 7 as its
  // eighth count. That makes 22 lines, so pupil 23's plus_right is not written.
  EXPECT_EQ(run.file("STATISTI.DAT"), pupil1 + repeat(zero_counts, 20) + repeat(zoned(" 0"), 7) + one(" 7"));

  const std::string switches = repeat(zoned(" 1"), 3) + one(" 1");
  // Four switches written in a single line come to 47 bytes.
  EXPECT_EQ(switches.size(), 47u);
  EXPECT_EQ(run.file("RECHENAR.DAT"), switches);

  // All six settings are written in order, the first as a zoned field and the other five as single
  // lines.
  EXPECT_EQ(run.file("EINSTELL.DAT"), zoned(" 2") + one(" 4") + one(" 1") + one(" 0") + one(" 1") + one(" 2"));
  EXPECT_EQ(run.file("SUJAHR.DAT"), " 137 " + crlf);
  // Day 1, then days 2 to 23 as zeros, then day 24, then class_today 6. Day 25 is not written.
  EXPECT_EQ(run.file("RECHNEN.DAT"), one(" 4") + repeat(one(" 0"), 22) + one(" 9") + one(" 6"));
}

// Two edition flags change the layout: 23 statistics lines instead of 22, and three settings
// instead of six.
TEST(ClassDataSave, SecondEditionWritesItsOwnStatisticsAndSettingsLayout) {
  Edition second = first_edition();
  second.statistics_pupil_count = 23;
  second.six_value_settings = false;
  ClassData data(second);
  data.statistics[23].plus_right = 9;
  data.settings = {2, 4, 1, 1, 1, 1};
  const auto run = run_headless([&] {
    save_drill_results(data);
    save_further_settings(data);
  });
  const std::string zero_counts = repeat(zoned(" 0"), 7) + one(" 0");
  // The 23rd line carries pupil 23's plus_right of 9.
  EXPECT_EQ(run.file("STATISTI.DAT"), repeat(zero_counts, 22) + zoned(" 9") + repeat(zoned(" 0"), 6) + one(" 0"));
  const auto settings = run.file("EINSTELL.DAT");
  // Only the first three settings are written, so the last three values set above never reach the
  // file.
  EXPECT_EQ(settings, zoned(" 2") + one(" 4") + one(" 1"));
  EXPECT_EQ(settings->size(), 24u);
}

TEST(ClassDataSave, NamesAndNumbersReadBackAsTheRunLeftThem) {
  const auto saved = with_class([](ClassData& d) {
    d.names[1] = "Meier, Anna";  // typed between double quotes
    d.names[2] = "  Abc Def  ";
    d.names[4] = " \"Kim";  // a quote typed after a blank is kept as typed
    d.names[25] = "Zoe";
    d.class_total = 12345678;
    d.range_table[dividend_to] = 0.5f;
    save_pupil_names(d);
    save_drill_results(d);
    save_range_table(d);
  });
  // A name holding a comma is written between double quotes: 13 bytes plus the line end make 15.
  EXPECT_EQ(saved.run.file("SCHUELER.DAT")->substr(0, 15), "\"Meier, Anna\"" + crlf);
  // The total is written with seven significant digits, so 12345678 becomes 1.234568E+07.
  EXPECT_EQ(saved.run.file("SUJAHR.DAT"), " 1.234568E+07 " + crlf);

  auto files = complete_files();
  // Only the three saved files replace their complete counterparts. The rest of the start reads
  // normally.
  for (const char* name : {"SCHUELER.DAT", "SUJAHR.DAT", "BEREICHE.DAT"}) files[name] = *saved.run.file(name);
  const auto loaded = load_from(files);
  EXPECT_TRUE(loaded.run.boxes.empty());
  EXPECT_EQ(loaded.data.names[1], "Meier, Anna");
  // Reading drops the blanks that the save kept around the name.
  EXPECT_EQ(loaded.data.names[2], "Abc Def");
  EXPECT_EQ(loaded.data.names[3], "");
  EXPECT_EQ(loaded.data.names[4], "Kim");  // and does not swallow the names below it
  EXPECT_EQ(loaded.data.names[5], "");
  EXPECT_EQ(loaded.data.names[25], "Zoe");
  // The seven written digits read back as 12345680, not the 12345678 that was set.
  EXPECT_EQ(loaded.data.class_total, 12345680.0f);
  EXPECT_EQ(loaded.data.range_table[dividend_to], 0.5f);
}

TEST(ClassDataLoad, ReadsCompleteFilesWithoutABox) {
  const auto [run, data] = load_from(complete_files());
  EXPECT_TRUE(run.boxes.empty());
  // Every one of the 19 values in the complete range file is 1.
  for (int row = first_range_row; row <= last_range_row; ++row) EXPECT_EQ(data.range_table[row], 1) << row;
  EXPECT_EQ(data.switches.division_on, 1);
  EXPECT_EQ(data.settings.stats_right_colour, 2);
  EXPECT_EQ(data.settings.stats_wrong_colour, 4);
  EXPECT_EQ(data.settings.smoothing, 1);
  EXPECT_EQ(data.class_total, 137);
}

// A file of the set replaced by an odd one: the boxes it shows and what it leaves.
struct OddFile {
  // Description shown through SCOPED_TRACE.
  const char* name;
  // The one file of the complete set that the case replaces.
  std::string file;
  std::string bytes;
  // The box numbers expected in the order they appear.
  std::vector<int> boxes;
  std::function<void(const ClassData&)> check;
};

// Each case swaps one file of the complete set for odd bytes, then checks the boxes and what the
// loaded data holds.
TEST(ClassDataLoad, ShortAndOddFiles) {
  const std::vector<OddFile> cases = {
      {"fifteen range lines leave the division ranges at 0", "BEREICHE.DAT", repeat(one(" 7"), 15),
       repeated(past_end, 4),
       [](const ClassData& d) {
         // The fifteen values fill the rows up to the one before dividend_from. The four unread
         // rows stay 0, and each of them shows a past-end box.
         EXPECT_EQ(d.range_table[dividend_from - 1], 7);
         for (int row = dividend_from; row <= divisor_to; ++row) EXPECT_EQ(d.range_table[row], 0) << row;
       }},
      {"an empty line reads as 0 and moves every later value down a row", "BEREICHE.DAT",
       one(" 1") + crlf + one(" 2") + repeat(one(" 3"), 16) + one(" 99"), {},
       [](const ClassData& d) {
         // The empty line takes addend1_to as 0, so 2 lands in addend2_from. The sixteen 3s then
         // fill the remaining rows up to divisor_to, and " 99" would be a 20th value.
         EXPECT_EQ(d.range_table[addend1_from], 1);
         EXPECT_EQ(d.range_table[addend1_to], 0);
         EXPECT_EQ(d.range_table[addend2_from], 2);
         EXPECT_EQ(d.range_table[divisor_to], 3);  // the last line is not read
       }},
      {"commas and other line breaks separate values as well", "BEREICHE.DAT",
       "1,2,3\r\n4 5   6\n7\r8\n\r9,10,11,12,13,14,15,16,17,18,19\r\n", {},
       [](const ClassData& d) {
         // Commas, blanks, CRLF, LF, CR and LF CR all end a value, so values 1 to 19 land in rows
         // order.
         for (int row = first_range_row; row <= last_range_row; ++row)
           EXPECT_EQ(d.range_table[row], static_cast<float>(row - first_range_row + 1)) << row;
       }},
      {"a field of letters reads as 0 without a box", "SUJAHR.DAT", "abc" + crlf, {},
       [](const ClassData& d) { EXPECT_EQ(d.class_total, 0); }},
      {"the second edition's settings leave carry, borrow and smoothing at 0", "EINSTELL.DAT",
       zoned(" 2") + one(" 4") + one(" 1"), {past_end},
       [](const ClassData& d) {
         // EINSTELL.DAT is read in one step, so the three missing values cost a single past-end
         // box, not three.
         EXPECT_EQ(d.settings.stats_right_colour, 2);
         EXPECT_EQ(d.settings.stats_wrong_colour, 4);
         EXPECT_EQ(d.settings.show_wrong_count, 1);
         EXPECT_EQ(d.settings.carry_free_addition, 0);
         EXPECT_EQ(d.settings.borrow_free_subtraction, 0);
         EXPECT_EQ(d.settings.smoothing, 0);
       }},
      {"the second edition's 23 statistics lines: the 23rd is not read", "STATISTI.DAT",
       repeat(repeat(zoned(" 1"), 7) + one(" 1"), 22) + repeat(zoned(" 5"), 7) + one(" 5"), {},
       [](const ClassData& d) {
         // Only 22 lines are read. The 5s of the 23rd line never reach pupil 23.
         EXPECT_EQ(d.statistics[22].division_wrong, 1);
         EXPECT_EQ(d.statistics[23].plus_right, 0);
       }},
      {"a line of five counts shifts every later pupil by three", "STATISTI.DAT",
       repeat(zoned(" 1") + zoned(" 2") + zoned(" 3") + zoned(" 4") + zoned(" 5") + zoned(" 6") +
                  zoned(" 7") + one(" 8"),
              4) +
           zoned(" 1") + zoned(" 2") + zoned(" 3") + zoned(" 4") + one(" 5") +
           repeat(zoned(" 1") + zoned(" 2") + zoned(" 3") + zoned(" 4") + zoned(" 5") + zoned(" 6") +
                      zoned(" 7") + one(" 8"),
                  17),
       {past_end},
       [](const ClassData& d) {
         // Pupil 5 takes its five counts, then 1, 2 and 3 from line six as times_wrong,
         // division_right and division_wrong. So pupil 6 starts at 4. The file holds 173 values
         // for 176 fields, so pupil 22 gets 4 to 8 and its last three stay 0, with one box.
         EXPECT_EQ(d.statistics[5].times_wrong, 1);
         EXPECT_EQ(d.statistics[5].division_wrong, 3);
         EXPECT_EQ(d.statistics[6].plus_right, 4);
         EXPECT_EQ(d.statistics[22].plus_right, 4);
         EXPECT_EQ(d.statistics[22].times_wrong, 0);
         EXPECT_EQ(d.statistics[22].division_right, 0);
         EXPECT_EQ(d.statistics[22].division_wrong, 0);
       }},
      {"a name between blanks loses them; a line of blanks is an empty name", "SCHUELER.DAT",
       "  Abc Def  " + crlf + "     " + crlf + repeat("X" + crlf, 23), {},
       [](const ClassData& d) {
         // Leading and trailing blanks are dropped, and a line of blanks alone gives an empty
         // name.
         EXPECT_EQ(d.names[1], "Abc Def");
         EXPECT_EQ(d.names[2], "");
         EXPECT_EQ(d.names[25], "X");
       }},
      {"too few names: the missing ones are empty", "SCHUELER.DAT", "Abc" + crlf, repeated(past_end, 24),
       [](const ClassData& d) {
         // Each of the 24 missing name lines is its own read step, so each shows one past-end box.
         EXPECT_EQ(d.names[1], "Abc");
         EXPECT_EQ(d.names[2], "");
       }},
      {"a single switch: the three others stay 0", "RECHENAR.DAT", "1", repeated(past_end, 3),
       [](const ClassData& d) {
         // The single value fills addition_on. Each of the other three switches is a read step
         // that runs past the end.
         EXPECT_EQ(d.switches.addition_on, 1);
         EXPECT_EQ(d.switches.subtraction_on, 0);
         EXPECT_EQ(d.switches.division_on, 0);
       }},
      {"a value beyond single precision overflows and reads as 0", "SUJAHR.DAT", "1E39" + crlf,
       {screen::overflow_error}, [](const ClassData& d) { EXPECT_EQ(d.class_total, 0); }},
      {"byte 26 ends the file", "SUJAHR.DAT", "\x1a 5" + crlf, {past_end},
       [](const ClassData& d) { EXPECT_EQ(d.class_total, 0); }},
  };
  // Every case starts from a fresh complete set, so only the replaced file differs.
  for (const OddFile& odd : cases) {
    SCOPED_TRACE(odd.name);
    auto files = complete_files();
    files[odd.file] = odd.bytes;
    const auto [run, data] = load_from(files);
    // The boxes must match exactly, in number and in order.
    EXPECT_EQ(run.box_numbers(), odd.boxes);
    odd.check(data);
  }
}

// The open fails once with file_not_found. After that, every read step of that file shows
// bad_file.
TEST(ClassDataLoad, AMissingFileShowsOneBoxForTheOpenAndOneForEveryReadStep) {
  // Read steps per file as the loader takes them: the switches take four reads, while the settings
  // take one.
  const std::vector<std::pair<const char*, int>> read_steps = {
      {"BEREICHE.DAT", 19}, {"SCHUELER.DAT", 25}, {"STATISTI.DAT", 22},
      {"RECHENAR.DAT", 4},  {"EINSTELL.DAT", 1},  {"SUJAHR.DAT", 1},
  };
  for (const auto& [name, steps] : read_steps) {
    SCOPED_TRACE(name);
    auto files = complete_files();
    files.erase(name);
    const auto run = load_from(files).run;
    std::vector<int> expected = {screen::file_not_found};
    const auto rest = repeated(bad_file, steps);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(run.box_numbers(), expected);
    EXPECT_FALSE(run.file(name).has_value());  // nothing is created at start
  }
}

// Mode 0444 lets the file be read but not opened for writing.
void make_read_only(const testing_support::TempFolder& folder, const std::string& name) {
  ASSERT_EQ(chmod((folder.path() / name).c_str(), 0444), 0);
}

// Opening for writing is denied once, then each write step shows bad_file. The default box answer
// lets the save go on, and the old bytes stay.
TEST(ClassDataSave, AReadOnlyFileShowsDeniedThenBadFileForEveryWriteStepAndStaysUnchanged) {
  struct Case {
    const char* file;
    std::function<void(const ClassData&)> save;
    int write_steps;
  };
  // Write steps differ from read steps: the switches are written in one step but read in four, and
  // the settings are written in five steps but read in one.
  const std::vector<Case> cases = {
      {"BEREICHE.DAT", save_range_table, 19},        {"SCHUELER.DAT", save_pupil_names, 25},
      {"RECHENAR.DAT", save_operation_switches, 1}, {"EINSTELL.DAT", save_further_settings, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testing_support::TempFolder folder;
    folder.write(c.file, "old" + crlf);
    make_read_only(folder, c.file);
    ClassData data(first_edition());
    const auto run = testing_support::run_headless_in(std::move(folder), [&] { c.save(data); });
    std::vector<int> expected = {denied};
    const auto rest = repeated(bad_file, c.write_steps);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(run.box_numbers(), expected);
    EXPECT_EQ(run.file(c.file), "old" + crlf);
  }
}

// Only RECHNEN.DAT is read-only. Its 25 write steps are 24 day records plus class_today, matching
// the 25 values written in the first save test.
TEST(ClassDataSave, ADrillResultsFileThatCannotBeWrittenDoesNotStopTheOthers) {
  testing_support::TempFolder folder;
  folder.write("RECHNEN.DAT", "old" + crlf);
  make_read_only(folder, "RECHNEN.DAT");
  ClassData data(first_edition());
  data.class_total = 3;
  const auto run = testing_support::run_headless_in(std::move(folder), [&] { save_drill_results(data); });
  std::vector<int> expected = {denied};
  const auto rest = repeated(bad_file, 25);
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(run.box_numbers(), expected);
  EXPECT_EQ(run.file("RECHNEN.DAT"), "old" + crlf);
  // The other two files of save_drill_results are still written in full.
  EXPECT_EQ(run.file("SUJAHR.DAT"), one(" 3"));
  EXPECT_EQ(run.file("STATISTI.DAT")->size(), 22u * 103u);
}

// Answering no to the denied box ends the program at once, with exit code 0. The body never
// reaches the next statement, and no bad_file boxes follow.
TEST(ClassDataSave, NoInTheBoxEndsTheProgramAndKeepsTheOldFile) {
  testing_support::TempFolder folder;
  folder.write("BEREICHE.DAT", "old" + crlf);
  make_read_only(folder, "BEREICHE.DAT");
  HeadlessSetup setup;
  setup.default_box_answer = false;
  bool went_on = false;
  ClassData data(first_edition());
  const auto run = testing_support::run_headless_in(
      std::move(folder),
      [&] {
        save_range_table(data);
        went_on = true;
      },
      std::move(setup));
  EXPECT_EQ(run.box_numbers(), std::vector<int>{denied});
  EXPECT_FALSE(went_on);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.file("BEREICHE.DAT"), "old" + crlf);
}

}  // namespace
}  // namespace drill

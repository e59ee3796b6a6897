/*
 * Tests DataFiles, which opens files in one folder under small file numbers for reading or
 * writing. It writes items in print zones with CR LF line ends and reads numbers and names
 * free-form. Failures are reported as error numbers, which the RecordingErrorBox collects in
 * order. A save writes to a hidden temporary file and replaces the target only at the close, so a
 * failed or abandoned save leaves the old file as it was. Each test works in its own fresh
 * temporary folder, which is removed after the DataFiles object is gone.
 */
#include "screen/data_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "screen/runtime_error.h"
#include "tests/support/recording_error_box.h"

namespace screen {
namespace {

namespace fs = std::filesystem;
using testing::RecordingErrorBox;

class DataFilesTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable buffer. The folder it
  // creates is unique to this test.
  DataFilesTest() {
    std::string pattern = (fs::temp_directory_path() / "zf-data-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    files = std::make_unique<DataFiles>(folder);
  }
  ~DataFilesTest() override {
    // Destroying DataFiles first drops any save still open, as
    // UnfinishedSavesAreDroppedOrCommitted relies on. Only then are the folder and its files
    // removed.
    files.reset();
    fs::remove_all(folder);
  }

  void put(const std::string& name, const std::string& bytes) {
    // The temporary stream writes the bytes unchanged and closes at the end of the statement, so
    // the file is complete before the next call.
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  std::string get(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    // Reads the file as raw bytes, so CR, LF and byte 26 come back unchanged.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Temporary files of saves are hidden; none may outlive its save.
  std::vector<std::string> hidden_files() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".")) names.push_back(name);
    }
    return names;
  }
  // Every slot starts at -1 so that a read which stores nothing stays visible. A read past the end
  // stores 0.
  std::vector<float> read_numbers(const std::string& bytes, int count) {
    put("X.DAT", bytes);
    files->open_file("X.DAT", FileMode::reading, 1);
    std::vector<float> values(count, -1);
    for (float& value : values) files->read_file_number(1, value);
    files->close_file(1);
    return values;
  }
  // The fourth argument is true for every item but the last and the fifth only for the last. The
  // expected bytes show these as zone padding between items and a line end after the last.
  std::string save(const std::string& name, const std::vector<std::string>& items) {
    files->open_file(name, FileMode::writing, 1);
    for (std::size_t i = 0; i < items.size(); ++i)
      files->print_to_file(1, items[i], true, i + 1 < items.size(), i + 1 == items.size());
    files->close_file(1);
    return get(name);
  }

  fs::path folder;
  std::unique_ptr<DataFiles> files;
  RecordingErrorBox box;
};

std::string blanks(int count) { return std::string(count, ' '); }

TEST_F(DataFilesTest, WritesEachLineOfTheFilesByteForByte) {
  struct Case {
    std::vector<std::string> numbers;
    std::string bytes;
  };
  // Items start in zones of 14 columns, and each number is followed by one blank: " 12" plus 11
  // blanks fills 14 columns, so " 3" starts at column 15. The 12-character " 12345678901" gets 2
  // blanks and the next item starts at column 15. The 13-character " 1.234568E+07" gets 15 blanks,
  // so the next item starts at column 29.
  const Case cases[] = {
      {{" 10"}, " 10 \r\n"},
      {{" 12", " 3", " 0", " 1", " 5", " 0", " 2", " 0"},
       " 12" + blanks(11) + " 3" + blanks(12) + " 0" + blanks(12) + " 1" + blanks(12) + " 5" +
           blanks(12) + " 0" + blanks(12) + " 2" + blanks(12) + " 0 \r\n"},
      {{" 1", " 1", " 1", " 1"},
       " 1" + blanks(12) + " 1" + blanks(12) + " 1" + blanks(12) + " 1 \r\n"},
      {{" 2", " 4"}, " 2" + blanks(12) + " 4 \r\n"},
      {{" 1.234568E+07", " 1"}, " 1.234568E+07" + blanks(15) + " 1 \r\n"},
      {{" 12345678901", " 1"}, " 12345678901" + blanks(2) + " 1 \r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(save("LINE.DAT", c.numbers), c.bytes) << c.numbers.front();
  }
  EXPECT_TRUE(box.numbers.empty());
}

TEST_F(DataFilesTest, WritesNamesAndNumbersLineAfterLine) {
  files->open_file("MIX.DAT", FileMode::writing, 1);
  files->print_to_file(1, "Abc", false, false, true);
  files->print_to_file(1, "", false, false, true);
  // The expected bytes show that an empty item still gives a bare line end, and that each number
  // is written with its sign place and a trailing blank. With the third argument true, -4 follows
  // 2 at column 15.
  files->print_number_to_file(1, 137, false, true);
  files->print_number_to_file(1, 2, true, false);
  files->print_number_to_file(1, -4, false, true);
  files->close_file(1);
  EXPECT_EQ(get("MIX.DAT"), "Abc\r\n\r\n 137 \r\n 2" + blanks(12) + "-4 \r\n");
}

TEST_F(DataFilesTest, ReadsNumbersFreeForm) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<float> values;
    std::vector<int> errors;
  };
  // A line end separates fields like a comma, so an empty line yields one 0. LF CR counts as one
  // line end, but LF alone and CR CR count separately, which gives the zeros there. Blanks end a
  // field and text after digits is dropped, so "12abc" reads 12 and "- 5" reads 0 then 5. D works
  // like E. Values beyond single range store 0 with error 6, while 3.402823466E+38 still fits.
  // Byte 26, or blanks after the last line, count as the end, where each further read stores 0 and
  // raises 62.
  const Case cases[] = {
      {"print zones", " 12" + blanks(11) + " 3 \r\n 4 \r\n", {12, 3, 4}, {}},
      {"commas", "1,2 , 3", {1, 2, 3}, {}},
      {"four line ends", "1\r\n2\n\r3\r4\n5", {1, 2, 3, 4, 5, 0}, {62}},
      {"LF CR is one line end, CR CR two", "1\n\r\n2\r\r3", {1, 0, 2, 0, 3}, {}},
      {"empty fields", ",5,,\r\n\r\n7", {0, 5, 0, 0, 0, 7}, {}},
      {"line of blanks", "1\r\n   \r\n2", {1, 0, 2}, {}},
      {"letters read as 0", "abc,7 x 12abc 8", {0, 7, 0, 12, 8}, {}},
      {"sign without digits", "- 5,+.x", {0, 5, 0}, {}},
      {"fractions and exponents", " .5 -1.5E+3 2D2 1e -3.e1 4E", {0.5f, -1500, 200, 1, -30, 4}, {}},
      {"overflow", "1E39,2,-4e38,3.402823466E+38", {0, 2, 0, 3.402823466E+38f}, {6, 6}},
      {"single precision", "16777217 0.1", {16777216, 0.1f}, {}},
      {"byte 26 ends the file", "1\r\n\x1a" "2\r\n", {1, 0}, {62}},
      {"past the last line end", " 1 \r\n", {1, 0, 0}, {62, 62}},
      {"blanks after the last line", " 1 \r\n   ", {1, 0}, {62}},
      {"empty file", "", {0}, {62}},
  };
  for (const Case& c : cases) {
    // Clearing the box for every case keeps the errors of earlier cases out of the comparison.
    box.clear();
    EXPECT_EQ(read_numbers(c.bytes, static_cast<int>(c.values.size())), c.values) << c.name;
    EXPECT_EQ(box.numbers, c.errors) << c.name;
  }
}

// A load reads each file in steps; a failing read skips the rest of its step.
TEST_F(DataFilesTest, ShortFilesRunOutOncePerStep) {
  std::string range_lines;
  // Fifteen lines hold one number each, from " 1 " to " 15 ".
  for (int k = 1; k <= 15; ++k) range_lines.append(" ").append(std::to_string(k)).append(" \r\n");
  std::string statistics;
  for (int pupil = 1; pupil <= 22; ++pupil) {
    // There are 22 lines of pupil*10+i. Pupil 5 has only five numbers, so the file holds three
    // fewer than 22 steps of 8 reads need.
    const int count = pupil == 5 ? 5 : 8;
    for (int i = 1; i <= count; ++i) {
      statistics.append(" ").append(std::to_string(pupil * 10 + i)).append(i < count ? blanks(12) : " \r\n");
    }
  }
  using Values = std::vector<std::vector<float>>;  // by step; -1 where nothing was stored
  struct Case {
    const char* name;
    std::string bytes;
    int steps;
    int reads_per_step;
    int end_errors;
    std::function<void(const Values&)> check;
  };
  // The 15 range lines serve the first 15 of 19 steps, and each of the last four fails once. The
  // two settings lines hold three numbers: the fourth read stores 0 and ends the step, leaving -1
  // in the last two slots. The single switch value "1" serves one of 4 steps, and the other three
  // fail.
  const Case cases[] = {
      {"ranges of 15 lines", range_lines, 19, 1, 4,
       [](const Values& v) {
         EXPECT_EQ(v[14][0], 15);
         EXPECT_EQ(v[15][0], 0);
         EXPECT_EQ(v[18][0], 0);
       }},
      {"settings of two lines", " 2" + blanks(12) + " 4 \r\n 1 \r\n", 1, 6, 1,
       [](const Values& v) { EXPECT_EQ(v[0], (std::vector<float>{2, 4, 1, 0, -1, -1})); }},
      {"statistics with a short line", statistics, 22, 8, 1,
       [](const Values& v) {
         // Pupil 5's short line makes step 5 borrow 61 to 63, and every later step starts three
         // numbers into its line. Step 22 reads 224 to 228, its sixth read stores 0 and ends the
         // step, and the last two slots keep -1.
         EXPECT_EQ(v[4], (std::vector<float>{51, 52, 53, 54, 55, 61, 62, 63}));
         EXPECT_EQ(v[5], (std::vector<float>{64, 65, 66, 67, 68, 71, 72, 73}));
         EXPECT_EQ(v[21], (std::vector<float>{224, 225, 226, 227, 228, 0, -1, -1}));
       }},
      {"a single switch", "1", 4, 1, 3,
       [](const Values& v) {
         EXPECT_EQ(v[0][0], 1);
         EXPECT_EQ(v[3][0], 0);
       }},
  };
  for (const Case& c : cases) {
    box.clear();
    put("X.DAT", c.bytes);
    Values values(c.steps, std::vector<float>(c.reads_per_step, -1));
    // The open runs inside its own step, so an open failure would be reported under the place
    // "open".
    step("open", [&] { files->open_file("X.DAT", FileMode::reading, 1); });
    for (auto& values_of_step : values) {
      step("read", [&] {
        for (float& value : values_of_step) files->read_file_number(1, value);
      });
    }
    files->close_file(1);
    EXPECT_EQ(box.numbers, std::vector<int>(c.end_errors, 62)) << c.name;
    // The place pairs the step's name with the failing call, here "read (read_file_number)".
    EXPECT_EQ(box.places.front(), "read (read_file_number)") << c.name;
    SCOPED_TRACE(c.name);
    c.check(values);
  }
}

TEST_F(DataFilesTest, ReadsNames) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> names;
    std::vector<int> errors;
  };
  const Case cases[] = {
      {"blanks around", "  Abc Def  \r\nGhi\r\n", {"Abc Def", "Ghi"}, {}},
      {"empty line and line of blanks", "\r\n \t  \r\nA", {"", "", "A"}, {}},
      {"commas", "A,B , C\n", {"A", "B", "C"}, {}},
      {"quoted", " \"Abc, Def \" tail,Ghi\r\n\"Open", {"Abc, Def ", "Ghi", "Open"}, {}},
      {"tabs", "\tA\t,B\r", {"A", "B"}, {}},
      {"end of file empties the name", "A\r\n", {"A", ""}, {62}},
      {"byte 26", "A\x1a" "B", {"A", ""}, {62}},
  };
  for (const Case& c : cases) {
    box.clear();
    put("N.DAT", c.bytes);
    files->open_file("N.DAT", FileMode::reading, 1);
    // Each name starts as "old", so the test can see that a read past the end stores an empty name
    // instead of keeping the old one.
    std::vector<std::string> names(c.names.size(), "old");
    for (std::string& name : names) files->read_file_string(1, name);
    files->close_file(1);
    EXPECT_EQ(names, c.names) << c.name;
    EXPECT_EQ(box.numbers, c.errors) << c.name;
  }
}

TEST_F(DataFilesTest, NoFileOpenUnderTheNumber) {
  put("X.DAT", "5\r\n");
  files->close_file(1);  // not open: ignored
  float number = 7;
  std::string name = "kept";
  files->read_file_number(1, number);
  files->read_file_string(1, name);
  files->open_file("X.DAT", FileMode::reading, 2);
  files->print_to_file(2, "x", true, false, true);  // open, but for reading
  files->print_to_file(1, "x", true, false, true);
  files->open_file("X.DAT", FileMode::reading, 0);
  // A read with no file open sets the number to 0 but leaves the name as it was. All five misuses
  // raise 52: both reads, printing to a file opened for reading, printing to an unopened number
  // and opening under number 0. The file is not changed.
  EXPECT_EQ(number, 0);
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(box.numbers, (std::vector<int>{52, 52, 52, 52, 52}));
  EXPECT_EQ(get("X.DAT"), "5\r\n");
}

TEST_F(DataFilesTest, OpenErrors) {
  fs::create_directory(folder / "DIR.DAT");
  put("Lower.dat", "1");
  struct Case {
    const char* name;
    FileMode mode;
    int error;
  };
  // Names match with their case, so "LOWER.DAT" does not find "Lower.dat". A missing folder, or a
  // plain file used as a folder, gives 76. A folder in place of the file gives 70 in both modes.
  const Case cases[] = {
      {"MISSING.DAT", FileMode::reading, 53},
      {"LOWER.DAT", FileMode::reading, 53},
      {"NOWHERE/X.DAT", FileMode::reading, 76},
      {"Lower.dat/X.DAT", FileMode::reading, 76},
      {"DIR.DAT", FileMode::reading, 70},
      {"NOWHERE/X.DAT", FileMode::writing, 76},
      {"DIR.DAT", FileMode::writing, 70},
  };
  for (const Case& c : cases) {
    box.clear();
    files->open_file(c.name, c.mode, 1);
    EXPECT_EQ(box.numbers, std::vector<int>{c.error}) << c.name;
    float value = 3;
    files->read_file_number(1, value);  // the failed open left nothing open
    EXPECT_EQ(box.numbers.back(), 52) << c.name;
  }
  // Here the base folder itself does not exist, so even a plain name fails with 76.
  DataFiles elsewhere(folder / "NOWHERE");
  box.clear();
  elsewhere.open_file("X.DAT", FileMode::reading, 1);
  EXPECT_EQ(box.numbers, std::vector<int>{76});
  // None of the failed writing opens left a temporary file behind.
  EXPECT_TRUE(hidden_files().empty());
}

TEST_F(DataFilesTest, ReadOnlyFileIsNotSaved) {
  put("R.DAT", " 1 \r\n");
  fs::permissions(folder / "R.DAT", fs::perms::owner_read | fs::perms::group_read);
  // Opening a file without write permission for writing raises 70 and leaves nothing open. The
  // print that follows raises 52, and the old bytes stay.
  EXPECT_EQ(save("R.DAT", {" 2"}), " 1 \r\n");
  EXPECT_EQ(box.numbers, (std::vector<int>{70, 52}));
  EXPECT_TRUE(hidden_files().empty());
}

TEST_F(DataFilesTest, SaveReplacesTheFileOnlyAtTheClose) {
  put("S.DAT", "old\r\n");
  fs::permissions(folder / "S.DAT", fs::perms::owner_read | fs::perms::owner_write |
                                        fs::perms::group_read);
  files->open_file("S.DAT", FileMode::writing, 1);
  files->print_to_file(1, "new", false, false, true);
  // Until close_file the new bytes exist only in the hidden temporary file, so the target still
  // holds its old content.
  EXPECT_EQ(get("S.DAT"), "old\r\n");
  files->close_file(1);
  EXPECT_EQ(get("S.DAT"), "new\r\n");
  // The replacement keeps the permissions of the file it replaced.
  EXPECT_EQ(fs::status(folder / "S.DAT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  save("NEW.DAT", {" 1"});
  // A file that did not exist before gets read and write for the owner and read for group and
  // others.
  EXPECT_EQ(fs::status(folder / "NEW.DAT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  EXPECT_TRUE(box.numbers.empty());
  EXPECT_TRUE(hidden_files().empty());
}

TEST_F(DataFilesTest, UnfinishedSavesAreDroppedOrCommitted) {
  put("A.DAT", "a\r\n");
  put("B.DAT", "b\r\n");
  files->open_file("A.DAT", FileMode::writing, 1);
  files->print_to_file(1, "A", false, false, true);
  files->open_file("B.DAT", FileMode::writing, 2);
  files->print_to_file(2, "B", false, false, true);
  // abandon_all discards every open save, so both targets keep their old bytes and no temporary
  // file remains.
  files->abandon_all();
  EXPECT_EQ(get("A.DAT"), "a\r\n");
  EXPECT_EQ(get("B.DAT"), "b\r\n");
  EXPECT_TRUE(hidden_files().empty());

  files->open_file("A.DAT", FileMode::writing, 1);
  files->print_to_file(1, "A", false, false, true);
  files->open_file("B.DAT", FileMode::writing, 1);  // closes A first
  files->print_to_file(1, "B", false, false, true);
  EXPECT_EQ(get("A.DAT"), "A\r\n");
  // close_all commits the save that is still open under number 1.
  files->close_all();
  EXPECT_EQ(get("B.DAT"), "B\r\n");

  files->open_file("A.DAT", FileMode::writing, 1);
  files.reset();  // a stopped program never closes
  EXPECT_EQ(get("A.DAT"), "A\r\n");
  EXPECT_TRUE(hidden_files().empty());
  EXPECT_TRUE(box.numbers.empty());
}

// A file size limit makes the save's writes fail like a full disk does.
TEST_F(DataFilesTest, FailedWriteKeepsTheOldFileWhole) {
  put("W.DAT", " 1 \r\n 2 \r\n");
  files->open_file("W.DAT", FileMode::writing, 1);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  // Without ignoring SIGXFSZ, a write beyond the size limit would end the test process. Ignored,
  // the write fails with an error instead.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = old_limit;
  // A cap of 8 bytes is below the 15 bytes the three lines " 7 \r\n", " 8 \r\n" and " 9 \r\n"
  // need.
  tiny.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &tiny);
  files->print_to_file(1, " 7", true, false, true);
  files->print_to_file(1, " 8", true, false, true);
  files->print_to_file(1, " 9", true, false, true);
  // The old limit and signal handler are restored before the close, so the close and later tests
  // run without the cap.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  files->close_file(1);
  EXPECT_EQ(box.numbers, (std::vector<int>{57, 57}));
  // The failed save is dropped at the close, so the target keeps both old lines.
  EXPECT_EQ(get("W.DAT"), " 1 \r\n 2 \r\n");
  EXPECT_TRUE(hidden_files().empty());
}

}  // namespace
}  // namespace screen

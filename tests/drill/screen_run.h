// Runs one of the first edition's screens headless on class data that the test prepares, and
// hands back the class data as the run left it (also when the script ran out in the middle).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drill/class_data.h"
#include "drill/edition.h"
#include "drill/screens.h"
#include "tests/support/run_headless.h"

namespace drill_testing {

struct ScreenRun {
  testing_support::RunResult result;
  std::shared_ptr<drill::ClassData> data;

  // A row's text (UTF-8) without its trailing blanks.
  std::string row(int number) const {
    std::string text = result.screen.row_text(number);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  // The rows from `first` to `last` that show the marker "<==" in column 28.
  std::vector<int> marker_rows(int first, int last) const {
    std::vector<int> rows;
    for (int row = first; row <= last; ++row) {
      if (result.text(row, 28, 3) == "<==") rows.push_back(row);
    }
    return rows;
  }
};

// The screens are opened with colour 15 in force, as the menu and the drill leave it.
inline ScreenRun run_on_class_data(const std::function<void(drill::ClassData&)>& routine,
                                   screen::KeyScript keys,
                                   const drill::Edition& edition = drill::first_edition(),
                                   double clock_seconds = testing_support::HeadlessSetup().clock_seconds) {
  auto data = std::make_shared<drill::ClassData>(edition);
  testing_support::HeadlessSetup setup;
  setup.keys = std::move(keys);
  setup.clock_seconds = clock_seconds;
  setup.program_name = edition.program_name;
  auto result = testing_support::run_headless(
      [&] {
        screen::set_colour(15, 0);
        routine(*data);
      },
      std::move(setup));
  return {std::move(result), data};
}

// Bytes of the data files. A number text alone on its line (its blank and CR LF), and one that
// shares its line with a later number (its blank and the blanks up to the next 14-column
// print zone).
inline std::string one(const std::string& number) { return number + " \r\n"; }
inline std::string zoned(const std::string& number) {
  return number + std::string(14 - number.size(), ' ');
}
inline std::string repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}
// SCHUELER.DAT with every one of the 25 names empty.
inline const std::string empty_names_file = repeat("\r\n", 25);

// The bytes of a data file that holds one number a line.
inline std::string one_number_a_line(const std::vector<float>& values) {
  std::string bytes;
  for (const float value : values) bytes += screen::format_number(value) + " \r\n";
  return bytes;
}

// A class folder with every data file but the start picture (whose absence shows one box at
// every main-menu entry). The ranges are those of `ranges`, rows 4 to 22; all switches on.
inline std::map<std::string, std::string> class_files(const std::vector<float>& ranges) {
  std::string statistics;
  for (int pupil = 1; pupil <= 22; ++pupil) statistics += "0 0 0 0 0 0 0 0\r\n";
  return {
      {"BEREICHE.DAT", one_number_a_line(ranges)},
      {"SCHUELER.DAT", std::string(25, '\n')},
      {"STATISTI.DAT", statistics},
      {"RECHENAR.DAT", "1 1 1 1\r\n"},
      {"EINSTELL.DAT", "2 4\r\n1\r\n0\r\n0\r\n0\r\n"},
      {"SUJAHR.DAT", "0\r\n"},
  };
}

// The whole first edition, started in a class folder.
inline testing_support::RunResult run_first_edition(screen::KeyScript keys,
                                                    std::map<std::string, std::string> files) {
  testing_support::HeadlessSetup setup;
  setup.keys = std::move(keys);
  setup.files = std::move(files);
  return testing_support::run_headless([] { drill::run_program(drill::first_edition()); },
                                       std::move(setup));
}

}  // namespace drill_testing

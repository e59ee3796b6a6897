// Runs one of the first edition's screens headless on class data that the test prepares, and
// hands back the class data as the run left it (also when the script ran out in the middle).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drill/class_data.h"
#include "drill/edition.h"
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
                                   screen::KeyScript keys) {
  auto data = std::make_shared<drill::ClassData>(drill::first_edition());
  testing_support::HeadlessSetup setup;
  setup.keys = std::move(keys);
  auto result = testing_support::run_headless(
      [&] {
        screen::set_colour(15, 0);
        routine(*data);
      },
      std::move(setup));
  return {std::move(result), data};
}

}  // namespace drill_testing

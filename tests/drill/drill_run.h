// A class ready for a drill, run headless: ranges in which every task of every operation has
// the result 7, all operations on, the statistics shown.
#pragma once

#include <functional>
#include <utility>

#include "drill/class_data.h"
#include "drill/screens.h"
#include "tests/drill/screen_run.h"

namespace drill_testing {

// 3 + 4, 9 - 2, 7 . 1 and 14 : 2.
inline void ranges_with_result_7(drill::ClassData& data) {
  const std::pair<int, float> bounds[] = {
      {drill::addend1_from, 3},  {drill::addend1_to, 3},    {drill::addend2_from, 4},  {drill::addend2_to, 4},
      {drill::minuend_from, 9},  {drill::minuend_to, 9},    {drill::subtrahend_from, 2}, {drill::subtrahend_to, 2},
      {drill::factor1_from, 7},  {drill::factor1_to, 7},    {drill::factor2_from, 1},  {drill::factor2_to, 1},
      {drill::dividend_from, 14}, {drill::dividend_to, 14}, {drill::divisor_from, 2},  {drill::divisor_to, 2},
  };
  for (const auto& [row, value] : bounds) data.range_table[row] = value;
}

inline void prepare_drill(drill::ClassData& data) {
  ranges_with_result_7(data);
  data.switches = {1, 1, 1, 1};
  data.settings.stats_right_colour = 2;
  data.settings.stats_wrong_colour = 4;
  data.settings.show_wrong_count = 1;
  data.wrong_count_colour = 12;
}

// The drill from its start, on a prepared class that `setup` may change further; it ends
// when the script runs out (or through the range editor's number).
inline ScreenRun run_drill_on(const std::function<void(drill::ClassData&)>& setup, screen::KeyScript keys) {
  return run_on_class_data(
      [&](drill::ClassData& data) {
        prepare_drill(data);
        setup(data);
        drill::run_drill(data);
      },
      std::move(keys));
}

}  // namespace drill_testing

#include "drill/first_lesson.h"

namespace drill {

void set_first_lesson(ClassData& data) {
  // The "to" bounds are exclusive when a task is drawn. Sums stay below 100, differences are
  // never negative, products are the small times tables, and every division comes out even
  // with a quotient from 1 to 50. The ranges already obey every correction of the range
  // editor, so its first key changes none of them.
  auto& ranges = data.range_table;
  ranges[addend1_from] = 1;
  ranges[addend1_to] = 50;
  ranges[addend2_from] = 1;
  ranges[addend2_to] = 50;
  ranges[minuend_from] = 20;
  ranges[minuend_to] = 100;
  ranges[subtrahend_from] = 1;
  ranges[subtrahend_to] = 20;
  ranges[factor1_from] = 1;
  ranges[factor1_to] = 11;
  ranges[factor2_from] = 1;
  ranges[factor2_to] = 11;
  ranges[dividend_from] = 10;
  ranges[dividend_to] = 101;
  ranges[divisor_from] = 2;
  ranges[divisor_to] = 11;

  data.switches = {1, 1, 1, 1};
  // Statistics in their colours, wrong counts shown; smoothing for the stretched full screen
  // on a projector.
  data.settings = {.stats_right_colour = 2,
                   .stats_wrong_colour = 4,
                   .show_wrong_count = 1,
                   .carry_free_addition = 0,
                   .borrow_free_subtraction = 0,
                   .smoothing = 1};
  data.class_total = 0;
}

void write_first_lesson(const Edition& edition) {
  ClassData data(edition);
  set_first_lesson(data);
  save_range_table(data);
  save_pupil_names(data);
  save_drill_results(data);
  save_operation_switches(data);
  save_further_settings(data);
}

}  // namespace drill

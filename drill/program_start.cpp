#include "drill/screens.h"

#include "screen/runtime.h"

namespace drill {

void start_program(ClassData& data) {
  data.class_size = 25;
  // The second edition goes full screen once, before anything is read; the first edition
  // starts in a window and asks at every main-menu entry instead.
  if (data.edition->fullscreen_at_start) screen::set_fullscreen(false);
  data.bar_line_column = 29;
  screen::set_colour(15, 0);
  data.points_record_count = 24;
  data.points_per_right_answer = 1;
  // The only seeding before the first task: the tasks of a run follow from this clock reading.
  screen::seed_random(screen::seconds_since_midnight());
  screen::clear_screen();
  load_class_data(data);
}

}  // namespace drill

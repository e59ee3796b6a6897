// The drill: after the initial pass has given every pupil with a row a task, pupils type their
// number and their result, one after another, for as long as the lesson lasts. Every step
// returns the step that follows, so the drill runs in constant stack however many answers a
// day brings.
#include <string>
#include <string_view>

#include "drill/drill_screen.h"
#include "drill/screens.h"
#include "drill/task_generator.h"
#include "screen/line_input.h"
#include "screen/runtime.h"

namespace drill {

namespace {

enum class DrillStep {
  pupil_number,   // also every step of the initial pass
  answer,
  judging,
  after_verdict,  // save and statistics; also the tail of every step of the initial pass
  next_task_wait,
  new_task,
  leave_for_range_editor,
};

constexpr float last_initial_pupil = 24;  // the count reaches it after the initial pass
constexpr float lowest_answer = 0;
constexpr float highest_answer = 1e9f;
constexpr int prompt_first_row = 10;
constexpr int message_first_row = 5;
constexpr int plain_colour = 15;
constexpr int praise_colour = 10;
constexpr int correction_colour = 13;
constexpr std::string_view goal_text = "*Im ZIEL!*";

void print_at(int row, std::string_view text, bool line_end = screen::without_line_end) {
  screen::move_cursor(row, panel_column);
  screen::print_text(text, line_end);
}

void blank_at(int row, int length, bool line_end = screen::without_line_end) {
  print_at(row, std::string(static_cast<std::size_t>(length), ' '), line_end);
}

// Pupil numbers are taken unrounded against the class size; those that round to a pupil
// without a row on the screen (24 and 25) are asked again like any number outside the class.
bool is_pupil_with_a_row(const ClassData& data, float number) {
  if (number > data.class_size || number < 1) return false;
  return pupil_index(number) <= pupils_with_a_row;
}

DrillStep ask_pupil_number(ClassData& data) {
  draw_drill_header();
  data.current_pupil = data.current_pupil + 1;
  if (data.current_pupil == last_initial_pupil) data.initial_pass_done = 1;
  if (data.initial_pass_done == 0) return DrillStep::after_verdict;

  for (int row = prompt_first_row; row <= prompt_first_row + 2; ++row) blank_at(row, 11);
  print_at(prompt_first_row, "Deine", screen::with_line_end);
  print_at(prompt_first_row + 1, "Nummer:", screen::with_line_end);
  print_at(prompt_first_row + 2, "? ");
  std::string entry;
  screen::input_line(entry);
  data.current_pupil = screen::number_entry_value(entry);

  // The reserved numbers come before the range check.
  if (data.current_pupil == operation_switch_number) ask_operation_prompts(data);
  if (data.current_pupil == range_editor_number) return DrillStep::leave_for_range_editor;
  if (!is_pupil_with_a_row(data, data.current_pupil)) return DrillStep::pupil_number;
  return DrillStep::answer;
}

DrillStep ask_answer(float& typed_answer) {
  blank_at(prompt_first_row, 11);
  blank_at(prompt_first_row + 2, 12);
  print_at(prompt_first_row, "Dein", screen::with_line_end);
  print_at(prompt_first_row + 1, "Ergebnis", screen::with_line_end);
  print_at(prompt_first_row + 2, "? ");
  std::string entry;
  screen::input_line(entry);
  typed_answer = screen::number_entry_value(entry);
  // An entry too large for single precision is infinite and so above the limit.
  if (typed_answer < lowest_answer || typed_answer > highest_answer) return DrillStep::answer;
  blank_at(8, 11);
  return DrillStep::judging;
}

void praise(ClassData& data) {
  PupilDay& day = data.day[pupil_index(data.current_pupil)];
  day.points = day.points + data.points_per_right_answer;
  data.class_today = data.class_today + data.points_per_right_answer;
  data.class_total = data.class_total + 1;
  draw_class_panel(data);
  count_right_answer(data, data.current_pupil);

  blank_at(9, 11);
  blank_at(5, 10);
  screen::set_colour(praise_colour, 0);
  print_at(5, "** BRAVO **", screen::with_line_end);
  blank_at(6, 11);
  print_at(6, "RECHENGENIE");
  screen::set_colour(plain_colour, 0);
  blank_at(7, 10);
  print_at(7, "(ENTER)", screen::with_line_end);
}

void correct(ClassData& data) {
  for (int row = message_first_row; row <= 8; ++row) blank_at(row, 11);
  screen::set_colour(correction_colour, 0);
  print_at(5, "Leider");
  print_at(6, "falsch!", screen::with_line_end);
  screen::set_colour(plain_colour, 0);
  blank_at(9, 11, screen::with_line_end);
  print_at(7, "Richtig");
  print_at(8, "ist:");
  // One item: a result too long for the rest of the row starts on the next row, column 1.
  screen::print_number(data.task[pupil_index(data.current_pupil)].expected_result, screen::with_line_end);
  print_at(9, "(ENTER)", screen::with_line_end);

  PupilDay& day = data.day[pupil_index(data.current_pupil)];
  day.wrong_today = day.wrong_today + 1;
  screen::move_cursor(pupil_row(data.current_pupil), data.bar_line_column + 2 + data.bar_width);
  screen::set_colour(data.wrong_count_colour, 0);
  screen::print_number(day.wrong_today);
  screen::set_colour(plain_colour, 0);
  count_wrong_answer(data, data.current_pupil);
}

void judge_answer(ClassData& data, float typed_answer) {
  if (typed_answer == data.task[pupil_index(data.current_pupil)].expected_result) {
    praise(data);
  } else {
    correct(data);
  }
  PupilDay& day = data.day[pupil_index(data.current_pupil)];
  if (day.points == goal_points) {
    screen::move_cursor(pupil_row(data.current_pupil), data.bar_line_column - 9 + data.bar_width);
    screen::print_text(goal_text);
    day.points = 9;
    day.in_goal = 1;
  }
}

// Any key ends the wait, one typed ahead too; the wait itself spends no processor time.
void wait_for_next_task() {
  screen::wait_key();
  for (int row = message_first_row; row <= 7; ++row) blank_at(row, 12);
  print_at(5, "Berechne", screen::with_line_end);
  print_at(6, "jetzt die", screen::with_line_end);
  print_at(7, "neue", screen::with_line_end);
  print_at(8, "Aufgabe!", screen::with_line_end);
  blank_at(9, 10, screen::with_line_end);
}

}  // namespace

Screen run_drill(ClassData& data) {
  draw_drill_screen(data);
  float typed_answer = 0;
  DrillStep step = DrillStep::pupil_number;
  while (true) {
    switch (step) {
      case DrillStep::pupil_number:
        step = ask_pupil_number(data);
        break;
      case DrillStep::answer:
        step = ask_answer(typed_answer);
        break;
      case DrillStep::judging:
        judge_answer(data, typed_answer);
        step = DrillStep::after_verdict;
        break;
      case DrillStep::after_verdict:
        save_drill_results(data);
        draw_statistics(data, data.edition->statistics_pupil_count);
        step = data.initial_pass_done == 0 ? DrillStep::new_task : DrillStep::next_task_wait;
        break;
      case DrillStep::next_task_wait:
        wait_for_next_task();
        step = DrillStep::new_task;
        break;
      case DrillStep::new_task:
        generate_task(data, data.current_pupil);
        step = DrillStep::pupil_number;
        break;
      case DrillStep::leave_for_range_editor:
        return Screen::range_editor;
    }
  }
}

}  // namespace drill

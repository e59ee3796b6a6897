// All state of one class during a run: what the data files keep, the pupils' day and tasks,
// and the few values the screens share. One plain struct, alive for the whole run.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "drill/edition.h"

namespace drill {

// Rows of the range table, as the number-range editor shows them (rows 4 to 22).
enum RangeRow : int {
  addend1_from = 4, addend1_to, addend2_from, addend2_to, addition_separator,
  minuend_from, minuend_to, subtrahend_from, subtrahend_to, subtraction_separator,
  factor1_from, factor1_to, factor2_from, factor2_to, multiplication_separator,
  dividend_from, dividend_to, divisor_from, divisor_to,
};
inline constexpr int first_range_row = addend1_from;
inline constexpr int last_range_row = divisor_to;

struct PupilStatistics {
  float plus_right = 0, plus_wrong = 0;
  float minus_right = 0, minus_wrong = 0;
  float times_right = 0, times_wrong = 0;
  float division_right = 0, division_wrong = 0;
};

struct PupilDay {
  float points = 0;
  float wrong_today = 0;
  float in_goal = 0;
};

struct PupilTask {
  float operation = 0;  // 0 addition, 1 subtraction, 2 multiplication, 3 division
  float expected_result = 0;
};

struct OperationSwitches {
  float addition_on = 0, subtraction_on = 0, multiplication_on = 0, division_on = 0;
};

struct FurtherSettings {
  float stats_right_colour = 0;
  float stats_wrong_colour = 0;
  float show_wrong_count = 0;
  float carry_free_addition = 0;      // first edition only
  float borrow_free_subtraction = 0;  // first edition only
  float smoothing = 0;                // first edition only
};

struct TaskOperands {
  float addend1 = 0, addend2 = 0, minuend = 0, subtrahend = 0;
  float factor1 = 0, factor2 = 0, dividend = 0, divisor = 0;
};

// Constants of both editions.
inline constexpr float goal_points = 10;
inline constexpr float operation_switch_number = 4181;
inline constexpr float range_editor_number = 4182;

struct ClassData {
  // Every table has room for entries 0 to 5000; entry 0 and those above 25 stay unused.
  static constexpr int table_room = 5001;

  explicit ClassData(const Edition& edition_) : edition(&edition_) {}

  const Edition* edition;

  // Kept in the data files.
  std::vector<float> range_table = std::vector<float>(table_room, 0.0f);  // by editor row
  std::vector<std::string> names = std::vector<std::string>(table_room);  // by pupil
  std::vector<PupilStatistics> statistics = std::vector<PupilStatistics>(table_room);
  OperationSwitches switches;
  FurtherSettings settings;
  float class_total = 0;

  // The run only.
  std::vector<PupilDay> day = std::vector<PupilDay>(table_room);
  std::vector<PupilTask> task = std::vector<PupilTask>(table_room);
  float class_today = 0;
  TaskOperands operands;

  // Set again by the program start, in its order, and never changed afterwards. They hold
  // their values from the first, so that a save made without a program start (the first
  // lesson of the build) writes every record.
  float class_size = 25;
  float bar_line_column = 29;
  float points_record_count = 24;
  float points_per_right_answer = 1;
  float bar_width = 0;  // set at every drill start

  // Shared between the screens.
  float cursor_step = 0;          // -1 after Up, +1 after Down
  float initial_pass_done = 0;
  float wrong_count_colour = 0;
  float current_pupil = 0;
  std::array<std::string, 4> operation_row_texts;  // operation screen rows 4 to 7
  std::array<float, table_room> range_steps{};     // the range editor's step of each row
  bool range_steps_filled = false;
};

// The seven files (six read at start; RECHNEN.DAT is only written).
void load_class_data(ClassData& data);
void save_range_table(const ClassData& data);
void save_drill_results(const ClassData& data);
void save_pupil_names(const ClassData& data);
void save_operation_switches(const ClassData& data);
void save_further_settings(const ClassData& data);

}  // namespace drill

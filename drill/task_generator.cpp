#include "drill/task_generator.h"

#include <array>
#include <string>
#include <string_view>

#include "drill/drill_screen.h"
#include "drill/operation_switches.h"
#include "screen/runtime.h"

namespace drill {

namespace {

constexpr int task_column = 14;
constexpr int first_cleared_column = 18;
constexpr int bar_character = 219;
constexpr int bar_colour = 10;
constexpr int plain_colour = 15;

// The eight operands in the order they are drawn, each with the range row of its lower bound
// (the upper bound is the next row).
struct OperandDraw {
  float TaskOperands::*operand;
  int from_row;
};
constexpr std::array<OperandDraw, 8> operand_draws = {{
    {&TaskOperands::addend1, addend1_from},
    {&TaskOperands::addend2, addend2_from},
    {&TaskOperands::minuend, minuend_from},
    {&TaskOperands::subtrahend, subtrahend_from},
    {&TaskOperands::factor1, factor1_from},
    {&TaskOperands::factor2, factor2_from},
    {&TaskOperands::dividend, dividend_from},
    {&TaskOperands::divisor, divisor_from},
}};

struct OperationShape {
  float TaskOperands::*first;
  float TaskOperands::*second;
  std::string_view sign;
};
constexpr std::array<OperationShape, 4> operation_shapes = {{
    {&TaskOperands::addend1, &TaskOperands::addend2, "+"},
    {&TaskOperands::minuend, &TaskOperands::subtrahend, "-"},
    {&TaskOperands::factor1, &TaskOperands::factor2, "."},
    {&TaskOperands::dividend, &TaskOperands::divisor, ":"},
}};

// A value from `from` up to, but not including, `to`. The product is single precision, its
// whole part is taken on the double widening, and the sum is rounded to single precision.
float draw_between(float from, float to) {
  const float span = to - from;
  const float scaled = span * screen::next_random();
  return screen::to_single(static_cast<double>(from) + static_cast<double>(screen::floor_value(scaled)));
}

// One attempt: the operation and all eight operands, whatever the operation.
void draw_attempt(ClassData& data, PupilTask& task) {
  const float four = 4;
  task.operation = screen::floor_value(screen::next_random() * four);
  for (const OperandDraw& draw : operand_draws) {
    data.operands.*draw.operand =
        draw_between(data.range_table[draw.from_row], data.range_table[draw.from_row + 1]);
  }
}

// The dividend becomes a multiple of the divisor at or below it. A divisor of 0 (only from a
// range file written elsewhere) would give a task without a right answer: it becomes 1.
void make_division_exact(TaskOperands& operands) {
  if (operands.divisor == 0) operands.divisor = 1;
  const float quotient = operands.dividend / operands.divisor;
  operands.dividend = screen::to_single(static_cast<double>(screen::floor_value(quotient)) *
                                        static_cast<double>(operands.divisor));
}

// With every switch off, addition comes back on (in memory only), so an attempt can succeed.
void switch_addition_on_when_all_off(OperationSwitches& on) {
  const float sum = on.addition_on + on.subtraction_on + on.multiplication_on + on.division_on;
  if (sum == 0) on.addition_on = 1;
}

bool operation_switched_off(const ClassData& data, float operation) {
  for (std::size_t code = 0; code < switches_in_order.size(); ++code) {
    if (operation == static_cast<float>(code)) return data.switches.*switches_in_order[code] == 0;
  }
  return false;
}

// Builds a new operand digit by digit from the digits of `upper`'s number text, reseeding
// from the clock before every digit; `digit_for` gives the new digit from the old one and the
// random value.
template <class DigitRule>
float digitwise_operand(float upper, DigitRule digit_for) {
  const std::string text = screen::format_number(upper);
  const int digits = static_cast<int>(text.size()) - 1;  // the first character is the sign's place
  std::string joined;
  for (int position = 2; position <= digits + 1; ++position) {
    const float digit = screen::to_single(screen::parse_number(screen::substring(text, position, 1)));
    screen::seed_random(screen::seconds_since_midnight());
    const float new_digit = digit_for(digit, screen::next_random());
    joined += screen::format_number(new_digit);
  }
  return screen::to_single(screen::parse_number(joined));
}

float expected_result_of(const TaskOperands& o, float operation) {
  if (operation == 0) return o.addend1 + o.addend2;
  if (operation == 1) return o.minuend - o.subtrahend;
  if (operation == 2) return o.factor1 * o.factor2;
  return o.dividend / o.divisor;
}

void print_task_text(const TaskOperands& operands, float operation) {
  const OperationShape& shape = operation_shapes[static_cast<std::size_t>(operation)];
  screen::print_number(operands.*shape.first);
  screen::print_text(shape.sign);
  screen::print_number(operands.*shape.second);
  screen::print_text("=");
}

}  // namespace

void carry_free_addend(ClassData& data) {
  data.operands.addend2 = digitwise_operand(data.operands.addend1, [](float digit, float r) {
    const float room = 9 - digit;
    float added = screen::to_single(static_cast<double>(screen::floor_value(room * r)) + 1.0);
    if (digit == 9) added = 0;
    return added;
  });
}

void borrow_free_subtrahend(ClassData& data) {
  data.operands.subtrahend = digitwise_operand(data.operands.minuend, [](float digit, float r) {
    float taken = screen::to_single(static_cast<double>(screen::floor_value(digit * r)) + 1.0);
    if (digit == 0) taken = 0;
    return taken;
  });
}

void generate_task(ClassData& data, float pupil) {
  const std::size_t p = pupil_index(pupil);
  const float row = pupil_row(pupil);
  PupilTask& task = data.task[p];

  screen::move_cursor(row, first_cleared_column);
  for (float column = first_cleared_column; column < data.bar_line_column; ++column) screen::print_text(" ");

  do {
    draw_attempt(data, task);
    make_division_exact(data.operands);
    switch_addition_on_when_all_off(data.switches);
  } while (operation_switched_off(data, task.operation));

  const bool rebuilds = data.edition->task_rebuilds;
  if (task.operation == 0 && rebuilds && data.settings.carry_free_addition == 1) carry_free_addend(data);
  if (task.operation == 1 && rebuilds && data.settings.borrow_free_subtraction == 1) borrow_free_subtrahend(data);
  task.expected_result = expected_result_of(data.operands, task.operation);

  screen::move_cursor(row, task_column);
  print_task_text(data.operands, task.operation);
  screen::move_cursor(row, data.bar_line_column + 1);
  draw_points_bar(data, pupil);
}

void draw_points_bar(ClassData& data, float pupil) {
  PupilDay& day = data.day[pupil_index(pupil)];
  if (day.in_goal == 1) day.points = 0;
  for (float cell = 1; cell <= day.points; ++cell) {
    screen::set_colour(bar_colour, 0);
    screen::print_text(screen::char_string(bar_character));
  }
  screen::set_colour(plain_colour, 0);
}

}  // namespace drill

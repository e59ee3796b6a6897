// New tasks for one pupil: the draws and their order, exact division, the switches, the
// carry-free and borrow-free rebuilds, the task text and the green bar.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drill/task_generator.h"
#include "screen/runtime.h"
#include "tests/drill/screen_run.h"

namespace {

using drill::ClassData;
using drill::TaskOperands;
using drill_testing::run_on_class_data;
using drill_testing::ScreenRun;

struct Range {
  float from, to;
};

// Ranges of every operation (from, to for both operands), all switches on, no rebuilds.
struct Ranges {
  Range addend1{10, 100}, addend2{1, 50}, minuend{50, 100}, subtrahend{1, 50};
  Range factor1{2, 10}, factor2{2, 10}, dividend{10, 100}, divisor{2, 10};
};

void set_ranges(ClassData& data, const Ranges& r) {
  const auto put = [&](int from_row, Range range) {
    data.range_table[from_row] = range.from;
    data.range_table[from_row + 1] = range.to;
  };
  put(drill::addend1_from, r.addend1);
  put(drill::addend2_from, r.addend2);
  put(drill::minuend_from, r.minuend);
  put(drill::subtrahend_from, r.subtrahend);
  put(drill::factor1_from, r.factor1);
  put(drill::factor2_from, r.factor2);
  put(drill::dividend_from, r.dividend);
  put(drill::divisor_from, r.divisor);
}

// The bar width a drill start sets, the given ranges and all operations on.
void prepare(ClassData& data, const Ranges& ranges = {}) {
  data.bar_width = 10;
  set_ranges(data, ranges);
  data.switches = {1, 1, 1, 1};
}

struct Generated {
  ScreenRun run;
  std::uint32_t generator_state;
};

// Runs `setup`, then `generate_task` for each pupil in turn, headless, from the generator's
// starting state and with the clock at 10 o'clock unless `clock` says otherwise.
Generated generate(const std::function<void(ClassData&)>& setup, const std::vector<float>& pupils,
                   const drill::Edition& edition = drill::first_edition(), double clock = 36000) {
  std::uint32_t state = 0;
  auto run = run_on_class_data(
      [&](ClassData& data) {
        prepare(data);
        setup(data);
        for (const float pupil : pupils) drill::generate_task(data, pupil);
        state = screen::Runtime::current().random().state();
      },
      {}, edition, clock);
  return {std::move(run), state};
}

// The task text of a pupil's row: columns 14 to 28 without trailing blanks.
std::string task_text(const ScreenRun& run, int pupil) {
  std::string text = run.result.text(pupil + 2, 14, 15);
  return text.erase(text.find_last_not_of(' ') + 1);
}

TEST(TaskGenerator, TasksOfARunFollowFromTheGeneratorsFormula) {
  // Worked out by hand from state 327680: operation floor(4r), then eight operands
  // from + floor((to - from) r), the dividend made a multiple of the divisor.
  const auto [run, state] = generate([](ClassData&) {}, {1, 2, 3, 4, 5});
  const std::vector<std::string> texts = {" 8 . 2 =", " 4 . 9 =", " 36 : 6 =", " 6 . 9 =", " 9 . 7 ="};
  const std::vector<float> operations = {2, 2, 3, 2, 2};
  const std::vector<float> results = {16, 36, 6, 54, 63};
  for (int pupil = 1; pupil <= 5; ++pupil) {
    EXPECT_EQ(task_text(run, pupil), texts[pupil - 1]) << pupil;
    EXPECT_EQ(run.data->task[pupil].operation, operations[pupil - 1]) << pupil;
    EXPECT_EQ(run.data->task[pupil].expected_result, results[pupil - 1]) << pupil;
  }
  EXPECT_EQ(state, 9649983u);  // 45 values drawn, nothing else
}

TEST(TaskGenerator, ClearsColumns18To28AndPrintsTheTaskFromColumn14) {
  const auto [run, state] = generate(
      [](ClassData&) {
        screen::move_cursor(5, 1);
        screen::print_text(std::string(80, '#'));
      },
      {3});
  EXPECT_EQ(run.row(5), std::string(13, '#') + " 8 . 2 =" + std::string(7, ' ') + std::string(52, '#'));
  for (const int column : {14, 18, 28}) EXPECT_EQ(run.result.foreground(5, column), 15) << column;
}

TEST(TaskGenerator, AllEightOperandsAreDrawnForEveryAttemptWhateverTheOperation) {
  struct Case {
    const char* name;
    std::function<void(ClassData&)> setup;
    float pupil;
    std::string text;
    std::uint32_t state;  // after the last draw
  };
  const std::vector<Case> cases = {
      {"equal bounds still use a value",
       [](ClassData& d) { d.range_table[drill::factor1_from] = d.range_table[drill::factor1_to] = 5; }, 1,
       " 5 . 2 =", 13664875},
      // The third attempt from the start is the first division (two multiplications discarded).
      {"division only", [](ClassData& d) { d.switches = {0, 0, 0, 1}; }, 1, " 36 : 6 =", 10447117},
      {"any switch value but 0 is on", [](ClassData& d) { d.switches = {0, 0, 0.5f, 0}; }, 1, " 8 . 2 =",
       13664875},
  };
  for (const auto& c : cases) {
    const auto [run, state] = generate(c.setup, {c.pupil});
    EXPECT_EQ(task_text(run, 1), c.text) << c.name;
    EXPECT_EQ(state, c.state) << c.name;
  }
}

TEST(TaskGenerator, WithEverySwitchOffAdditionComesOnInMemoryOnly) {
  for (const auto& switches : {drill::OperationSwitches{0, 0, 0, 0}, drill::OperationSwitches{0, 1, 0, -1}}) {
    const auto [run, state] = generate([&](ClassData& d) { d.switches = switches; }, {1, 2, 3});
    for (int pupil = 1; pupil <= 3; ++pupil) {
      const float operation = run.data->task[pupil].operation;
      if (switches.subtraction_on == 0) {
        EXPECT_EQ(operation, 0) << pupil;
      }
      EXPECT_NE(operation, 2) << pupil;
    }
    EXPECT_EQ(run.data->switches.addition_on, 1);
    EXPECT_EQ(run.data->switches.subtraction_on, switches.subtraction_on);
    EXPECT_FALSE(run.result.file("RECHENAR.DAT").has_value());
  }
}

TEST(TaskGenerator, DivisionIsExactEvenBelowTheLowestDividend) {
  struct Case {
    Range dividend, divisor;
    std::string text;
    float expected;
  };
  const std::vector<Case> cases = {
      {{12, 13}, {7, 8}, " 7 : 7 =", 1},   // 12 becomes 7, below a lowest dividend of 10
      {{3, 4}, {7, 8}, " 0 : 7 =", 0},     // a dividend below the divisor becomes 0
      {{42, 43}, {6, 7}, " 42 : 6 =", 7},
      // A divisor of 0 (a range file written elsewhere) is taken as 1: the task has its answer.
      {{42, 43}, {0, 0}, " 42 : 1 =", 42},
  };
  for (const auto& c : cases) {
    const auto [run, state] = generate(
        [&](ClassData& d) {
          Ranges r;
          r.dividend = c.dividend;
          r.divisor = c.divisor;
          set_ranges(d, r);
          d.switches = {0, 0, 0, 1};
        },
        {1});
    EXPECT_EQ(task_text(run, 1), c.text);
    EXPECT_EQ(run.data->task[1].expected_result, c.expected) << c.text;
  }
}

TEST(TaskGenerator, CarryFreeAndBorrowFreeRebuildsReseedFromTheClockBeforeEveryDigit) {
  struct Case {
    const char* name;
    std::function<void(ClassData&)> setup;
    double clock;
    std::string text;
    float expected;
    std::uint32_t state;
  };
  const auto addition = [](float addend1) {
    return [addend1](ClassData& d) {
      d.range_table[drill::addend1_from] = d.range_table[drill::addend1_to] = addend1;
      d.switches = {1, 0, 0, 0};
      d.settings.carry_free_addition = 1;
    };
  };
  const auto subtraction = [](float minuend) {
    return [minuend](ClassData& d) {
      d.range_table[drill::minuend_from] = d.range_table[drill::minuend_to] = minuend;
      d.switches = {0, 1, 0, 0};
      d.settings.borrow_free_subtraction = 1;
    };
  };
  // Worked out by hand: the sixth attempt is the first addition, the eighth the first
  // subtraction; each digit then reseeds (the clock's bits over the low byte) and draws once.
  const std::vector<Case> cases = {
      {"digits 4 0 7 5 get 3 7 2 1", addition(4075), 36000, " 4075 + 3721 =", 7796, 1058482},
      {"digits 5 0 3 1 get 4 0 2 1", subtraction(5031), 36001, " 5031 - 4021 =", 1010, 6739788},
      {"nines get zeros", addition(99), 36000, " 99 + 0 =", 99, 0},
      {"a zero minuend", subtraction(0), 36000, " 0 - 0 =", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [run, state] = generate(c.setup, {1}, drill::first_edition(), c.clock);
    EXPECT_EQ(task_text(run, 1), c.text);
    EXPECT_EQ(run.data->task[1].expected_result, c.expected);
    if (c.state != 0) {
      EXPECT_EQ(state, c.state);
    }
  }
}

TEST(TaskGenerator, RebuiltOperandsKeepEveryColumnFreeOfCarriesAndBorrows) {
  ClassData data(drill::first_edition());
  int additions = 0, subtractions = 0;
  testing_support::run_headless([&] {
    screen::set_colour(15, 0);
    Ranges r;
    r.addend1 = {0, 999999};
    r.minuend = {0, 999999};
    prepare(data, r);
    data.settings.carry_free_addition = data.settings.borrow_free_subtraction = 1;
    for (int task = 0; task < 400; ++task) {
      drill::generate_task(data, 1);
      const TaskOperands& o = data.operands;
      const float operation = data.task[1].operation;
      if (operation > 1) continue;
      const auto upper = static_cast<long>(operation == 0 ? o.addend1 : o.minuend);
      const auto lower = static_cast<long>(operation == 0 ? o.addend2 : o.subtrahend);
      ASSERT_LE(std::to_string(lower).size(), std::to_string(upper).size()) << upper << " " << lower;
      for (long u = upper, l = lower; u > 0 || l > 0; u /= 10, l /= 10) {
        if (operation == 0) {
          ASSERT_LE(u % 10 + l % 10, 9) << upper << " + " << lower;
        } else {
          ASSERT_LE(l % 10, u % 10) << upper << " - " << lower;
        }
        // A zero digit only under a 9 (addition) or a 0 (subtraction).
        if (l % 10 == 0) {
          ASSERT_EQ(u % 10, operation == 0 ? 9 : 0) << upper << " " << lower;
        }
      }
      (operation == 0 ? additions : subtractions)++;
    }
  });
  EXPECT_GT(additions, 50);
  EXPECT_GT(subtractions, 50);
}

TEST(TaskGenerator, AnEditionWithoutRebuildsUsesTheDrawnOperandsAndNoClock) {
  drill::Edition edition = drill::first_edition();
  edition.task_rebuilds = false;
  const auto carry_free_asked = generate(
      [](ClassData& d) {
        d.switches = {1, 0, 0, 0};
        d.settings.carry_free_addition = 1;
      },
      {1}, edition);
  const ClassData& data = *carry_free_asked.run.data;
  EXPECT_EQ(data.operands.addend2, data.task[1].expected_result - data.operands.addend1);
  // Six attempts of nine values, nothing drawn after them: as without the setting.
  const auto plain = generate([](ClassData& d) { d.switches = {1, 0, 0, 0}; }, {1});
  EXPECT_EQ(carry_free_asked.generator_state, plain.generator_state);
  EXPECT_EQ(data.operands.addend2, plain.run.data->operands.addend2);
}

TEST(TaskGenerator, SixDigitOperandsRunOverTheLineAndTheBarCoversWhatItReaches) {
  const auto [run, state] = generate(
      [](ClassData& d) {
        Ranges r;
        r.addend1 = r.addend2 = {999998, 999999};
        set_ranges(d, r);
        d.switches = {1, 0, 0, 0};
        d.day[1].points = 1;
      },
      {1});
  EXPECT_EQ(run.result.text(3, 14, 16), " 999998 + 999998");
  EXPECT_EQ(run.data->task[1].expected_result, 1999996);
  // The bar's one cell covers column 30; the "=" stays in column 31.
  EXPECT_EQ(run.result.text(3, 29, 3), "8█=");
}

TEST(TaskGenerator, TheBarShowsOneCellAPointAndNoneForAPupilInTheGoal) {
  struct Case {
    float points, in_goal;
    std::string cells;
    float points_after;
  };
  for (const auto& c : std::vector<Case>{{0, 0, "", 0}, {3, 0, "███", 3}, {9, 0, "█████████", 9}, {1, 1, "", 0}}) {
    const auto [run, state] = generate(
        [&](ClassData& d) {
          d.day[2].points = c.points;
          d.day[2].in_goal = c.in_goal;
          if (c.in_goal == 1) {
            screen::move_cursor(4, 30);
            screen::print_text("*Im ZIEL!*");
          }
        },
        {2});
    const std::string expected = c.in_goal == 1 ? "*Im ZIEL!*" : c.cells;
    std::string shown = run.result.text(4, 30, 10);
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown, expected) << c.points;
    for (int cell = 0; cell < static_cast<int>(c.points_after); ++cell)
      EXPECT_EQ(run.result.foreground(4, 30 + cell), 10);
    EXPECT_EQ(run.data->day[2].points, c.points_after);
    EXPECT_EQ(run.result.screen.foreground(), 15);
  }
}

TEST(TaskGenerator, APupilNumberWithAFractionUsesTheRoundedPupilAndRow) {
  // 2.5 is pupil 2 on row 4, 3.5 pupil 4 on row 6 (halves to even).
  const auto [run, state] = generate([](ClassData&) {}, {2.5f, 3.5f});
  EXPECT_EQ(task_text(run, 2), " 8 . 2 =");
  EXPECT_EQ(task_text(run, 4), " 4 . 9 =");
  EXPECT_EQ(run.data->task[2].expected_result, 16);
  EXPECT_EQ(run.data->task[4].expected_result, 36);
}

}  // namespace

// The number-range editor, opened directly on prepared class data.
#include "drill/range_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/drill/screen_run.h"

namespace {

using drill::ClassData;
using drill::Screen;
using drill_testing::run_on_class_data;
using drill_testing::ScreenRun;
using screen::KeyCode;
using screen::KeyScript;
namespace keys = screen::keys;
using namespace drill;  // the range rows

using RowValues = std::vector<std::pair<int, float>>;

// Ranges that obey every correction, so that only what a test changes is corrected.
void set_valid_ranges(std::vector<float>& table) {
  // Tests for the number-range editor. set_valid_ranges fills the 16 range bounds with values that
  // pass every correction, and run_editor lays a test's changes over them, opens open_range_editor
  // once on a key script and expects it to return main_menu_entry. value_shown and with_marker
  // read a row's value field and build a row with the marker in columns 28 to 30. The cases cover
  // the first drawing, Left and Right steps by value band, capping, steps kept across openings,
  // clamp_ranges called directly, which rows are redrawn, separator rows, the marker's bounds,
  // leaving by Enter, and reading and writing BEREICHE.DAT through the whole program.
  const RowValues valid = {
      {addend1_from, 1},    {addend1_to, 100},   {addend2_from, 1},    {addend2_to, 100},
      {minuend_from, 50},   {minuend_to, 100},   {subtrahend_from, 1}, {subtrahend_to, 20},
      {factor1_from, 1},    {factor1_to, 10},    {factor2_from, 2},    {factor2_to, 12},
      {dividend_from, 1},   {dividend_to, 100},  {divisor_from, 1},    {divisor_to, 10},
  };
  for (const auto& [row, value] : valid) table[row] = value;
}

// Rows 4 to 22 of valid ranges with `changes`, as BEREICHE.DAT keeps them.
std::vector<float> stored_ranges(const RowValues& changes) {
  // Rows outside the 16 set here, such as the separators, stay 0.
  std::vector<float> table(ClassData::table_room, 0.0f);
  set_valid_ranges(table);
  for (const auto& [row, value] : changes) table[row] = value;
  // From first_range_row to last_range_row inclusive, the 19 values that class_files and the
  // written file hold.
  return {table.begin() + first_range_row, table.begin() + last_range_row + 1};
}

// Opens the editor once on valid ranges changed by `changes`.
ScreenRun run_editor(const RowValues& changes, KeyScript keys) {
  return run_on_class_data(
      [&](ClassData& data) {
        set_valid_ranges(data.range_table);
        for (const auto& [row, value] : changes) data.range_table[row] = value;
        // Checked inside the lambda, so every opening by run_editor must end at main_menu_entry.
        EXPECT_EQ(open_range_editor(data), Screen::main_menu_entry);
      },
      std::move(keys));
}

// What the value field of a row shows (columns 18 to 27), without trailing blanks.
std::string value_shown(const ScreenRun& run, int row) {
  std::string text = run.result.text(row, 18, 10);
  // Non-negative values start with a blank in column 18, as in " 30"; a negative one puts its "-"
  // there, as in "bis:-3".
  return text.erase(text.find_last_not_of(' ') + 1);
}

std::string with_marker(std::string text) {
  // Pads or cuts to 27 columns, so the marker lands in columns 28 to 30.
  text.resize(27, ' ');
  return text + "<==";
}

TEST(RangeEditor, OpeningDrawsEveryRowAsLoadedWithTheMarkerOnTheFirstValue) {
  const auto run = run_editor({{addend1_from, 30}, {addend1_to, 5}, {addend2_from, 0},
                               {addend2_to, 1234567}, {minuend_to, -3}, {multiplication_separator, 7},
                               {divisor_from, 0}},
                              KeyScript());
  // Rows 4 to 22 are the value rows; rows 8, 13 and 18 are separators whose "=" hide their values,
  // so multiplication_separator's 7 is not shown. Values appear as loaded: 5 below 30, -3 and a
  // divisor of 0 are not corrected.
  const std::string expected =
      "\n"
      "  EINSTELLUNGEN:\n"
      "====================\n" +
      with_marker("  1. Summand von: 30") + "\n" +
      " +           bis: 5\n"
      "  2. Summand von: 0\n"
      "             bis: 1234567\n"
      "====================\n"
      "  Minuend    von: 50\n"
      " -           bis:-3\n"
      "  Subtrahend von: 1\n"
      "             bis: 20\n"
      "====================\n"
      "  1. Faktor  von: 1\n"
      " x           bis: 10\n"
      "  2. Faktor  von: 2\n"
      "             bis: 12\n"
      "====================\n"
      "  Dividend   von: 1\n"
      " :           bis: 100\n"
      "  Divisor    von: 0\n"
      "             bis: 10\n"
      "====================\n"
      "  ← ↑ →\n"
      "    ↓    Mit Pfeiltasten navigieren und Werte ändern, mit ENTER zurück\n";
  EXPECT_EQ(run.result.screen.text_dump(), expected);
  for (const auto& [row, column] : {std::pair{2, 3}, {4, 19}, {4, 28}, {24, 3}, {25, 5}, {25, 70}}) {
    EXPECT_EQ(run.result.foreground(row, column), 15) << row << "," << column;
  }
  // Values loaded are used as they stand until a key is handled.
  EXPECT_EQ(run.data->range_table[addend1_to], 5);
  EXPECT_EQ(run.data->range_table[divisor_from], 0);
}

TEST(RangeEditor, RightAndLeftStepByTheBandOfTheValueBeforeThePress) {
  struct Case {
    float value;
    KeyCode key;
    float after;
  };
  // The step comes from the value before the press: 19 and below step by 1, 20 by 2 (22 and 18),
  // 50 by 10, 100 by 100 so Left reaches 0, 100000 by 10000 but 110000 by 100000. Left from 0
  // gives -1, which the corrections raise back to 0.
  const Case cases[] = {
      {19, keys::right, 20},          {20, keys::right, 22},         {48, keys::right, 50},
      {50, keys::right, 60},          {90, keys::right, 100},        {100, keys::right, 200},
      {9000, keys::right, 10000},     {10000, keys::right, 20000},   {100000, keys::right, 110000},
      {110000, keys::right, 210000},  {20, keys::left, 18},          {50, keys::left, 40},
      {100, keys::left, 0},           {1000, keys::left, 0},         {10000, keys::left, 0},
      {100000, keys::left, 90000},    {200000, keys::left, 100000},  {0, keys::left, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + (c.key == keys::right ? " right" : " left"));
    // addend1_to is set to 999999 so that raising it to addend1_from never shows in these cases.
    const auto run = run_editor({{addend1_from, c.value}, {addend1_to, 999999}}, KeyScript().key(c.key));
    EXPECT_EQ(run.data->range_table[addend1_from], c.after);
    EXPECT_EQ(run.row(4), with_marker("  1. Summand von:" + screen::format_number(c.after)));
  }
}

TEST(RangeEditor, ACappedValueShowsTheCapButKeepsTheStepOfTheValueBeforeIt) {
  struct Case {
    KeyScript keys;
    float divisor_to;
  };
  const Case cases[] = {
      {KeyScript().down(18).right(), 999},
      // 999 stepped to 1099 before the cap, so Left takes 1000 away and the
      // corrections raise the bound to divisor_from.
      {KeyScript().down(18).right().left(), 5},
  };
  for (const Case& c : cases) {
    // Down 18 puts the marker on row 22, divisor_to.
    const auto run = run_editor({{divisor_from, 5}, {divisor_to, 999}}, c.keys);
    EXPECT_EQ(run.data->range_table[divisor_to], c.divisor_to);
    EXPECT_EQ(run.row(22), with_marker("             bis:" + screen::format_number(c.divisor_to)));
  }
}

TEST(RangeEditor, StepsAreFilledAtTheFirstOpeningAndKeptForTheNext) {
  Screen second = Screen::drill;
  const auto run = run_on_class_data(
      [&](ClassData& data) {
        set_valid_ranges(data.range_table);
        data.range_table[addend1_from] = 10;
        open_range_editor(data);
        // A value whose own step would differ from the one the first opening filled in for 10.
        data.range_table[addend1_from] = 500;  // whose own step would be 100
        second = open_range_editor(data);
      },
      KeyScript().down(2).enter().right().enter());
  EXPECT_EQ(second, Screen::main_menu_entry);
  // The second opening puts the marker back on row 4 and steps by the kept step of 10.
  EXPECT_EQ(run.data->range_table[addend1_from], 501);
  // Row 6 (addend2_from) was not touched, since the second opening started on row 4.
  EXPECT_EQ(run.data->range_table[addend2_from], 1);
}

TEST(RangeEditor, ClampRangesAppliesItsCorrectionsInOrder) {
  struct Case {
    const char* name;
    RowValues before;
    RowValues after;
  };
  // The cases fix the order of corrections: a to below its from rises to it before the caps apply,
  // so 2000000 and 5 both end at 999999. The caps are 999999 for addends, minuend and dividend,
  // 9999 for factor 1 and 999 for factor 2 and the divisor; negatives become 0, divisor bounds of
  // 0 become 1 last, and separators only lose negatives.
  const Case cases[] = {
      {"to below from rises to it", {{addend1_from, 30}, {addend1_to, 5}}, {{addend1_from, 30}, {addend1_to, 30}}},
      {"addends rise before the cap", {{addend2_from, 2000000}, {addend2_to, 5}},
       {{addend2_from, 999999}, {addend2_to, 999999}}},
      {"subtrahend_to stops at minuend_from", {{subtrahend_to, 60}}, {{subtrahend_from, 1}, {subtrahend_to, 50}}},
      {"a lower minuend_from takes both subtrahend bounds down",
       {{minuend_from, 5}, {subtrahend_from, 10}, {subtrahend_to, 20}},
       {{minuend_from, 5}, {minuend_to, 100}, {subtrahend_from, 5}, {subtrahend_to, 5}}},
      {"subtrahend_to rises to subtrahend_from, then both stop at minuend_from",
       {{minuend_from, 20}, {subtrahend_from, 30}, {subtrahend_to, 10}},
       {{subtrahend_from, 20}, {subtrahend_to, 20}}},
      {"minuend_to rises before both are capped", {{minuend_from, 1500000}, {minuend_to, 10}},
       {{minuend_from, 999999}, {minuend_to, 999999}, {subtrahend_from, 1}, {subtrahend_to, 20}}},
      {"factor caps", {{factor1_from, 20000}, {factor1_to, 5}, {factor2_from, 1500}, {factor2_to, 3}},
       {{factor1_from, 9999}, {factor1_to, 9999}, {factor2_from, 999}, {factor2_to, 999}}},
      {"dividend cap", {{dividend_from, 2000000}, {dividend_to, 10}}, {{dividend_from, 999999}, {dividend_to, 999999}}},
      {"divisor caps", {{divisor_from, 2000}, {divisor_to, 5}}, {{divisor_from, 999}, {divisor_to, 999}}},
      {"divisor bounds of 0 become 1", {{divisor_from, 0}, {divisor_to, 0}}, {{divisor_from, 1}, {divisor_to, 1}}},
      {"negative divisors: to rises, both become 0, then 1", {{divisor_from, -3}, {divisor_to, -5}},
       {{divisor_from, 1}, {divisor_to, 1}}},
      {"divisor_to below divisor_from", {{divisor_from, 5}, {divisor_to, -1}}, {{divisor_from, 5}, {divisor_to, 5}}},
      {"a negative from becomes 0, its to stays", {{addend1_from, -1}}, {{addend1_from, 0}, {addend1_to, 100}}},
      {"a negative minuend takes the subtrahend below 0, then all become 0",
       {{minuend_from, -5}, {subtrahend_from, 0}, {subtrahend_to, 3}},
       {{minuend_from, 0}, {minuend_to, 100}, {subtrahend_from, 0}, {subtrahend_to, 0}}},
      {"separators: below 0 becomes 0, no upper bound",
       {{addition_separator, -7}, {subtraction_separator, 5000000}, {multiplication_separator, 3}},
       {{addition_separator, 0}, {subtraction_separator, 5000000}, {multiplication_separator, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> table(ClassData::table_room, 0.0f);
    set_valid_ranges(table);
    for (const auto& [row, value] : c.before) table[row] = value;
    // Rows not named in `after` must stay as they were.
    std::vector<float> expected = table;
    for (const auto& [row, value] : c.after) expected[row] = value;
    // clamp_ranges is called on a bare table, without the screen.
    clamp_ranges(table);
    for (int row = first_range_row; row <= last_range_row; ++row) {
      EXPECT_EQ(table[row], expected[row]) << "row " << row;
    }
  }
}

TEST(RangeEditor, OnlyTheMarkedRowShowsWhatTheCorrectionsChanged) {
  struct Case {
    const char* name;
    RowValues before;
    KeyScript keys;
    RowValues stored;
    std::vector<std::pair<int, std::string>> shown;
  };
  // A correction changes the stored values at once, but only the marked row is redrawn; another
  // row shows its new value only once the marker moves onto it. Example: Left on minuend_from 20
  // gives 18 and lowers subtrahend 19 and 20 to 18, while rows 11 and 12 still show 19 and 20.
  const Case cases[] = {
      {"raising addend1_from raises addend1_to, row 5 keeps its text",
       {{addend1_from, 10}, {addend1_to, 10}}, KeyScript().right(),
       {{addend1_from, 11}, {addend1_to, 11}}, {{4, " 11"}, {5, " 10"}}},
      {"moving onto the row shows the new value",
       {{addend1_from, 10}, {addend1_to, 10}}, KeyScript().right().down(),
       {{addend1_to, 11}}, {{4, " 11"}, {5, " 11"}}},
      {"lowering minuend_from lowers both subtrahend bounds, their rows keep their texts",
       {{minuend_from, 20}, {subtrahend_from, 19}, {subtrahend_to, 20}}, KeyScript().down(5).left(),
       {{minuend_from, 18}, {subtrahend_from, 18}, {subtrahend_to, 18}}, {{9, " 18"}, {11, " 19"}, {12, " 20"}}},
      {"another key corrects loaded values and redraws the marked row only",
       {{addend1_from, 30}, {addend1_to, 5}, {divisor_from, 0}}, KeyScript().key(keys::escape),
       {{addend1_from, 30}, {addend1_to, 30}, {divisor_from, 1}}, {{4, " 30"}, {5, " 5"}, {21, " 0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = run_editor(c.before, c.keys);
    for (const auto& [row, value] : c.stored) EXPECT_EQ(run.data->range_table[row], value) << "row " << row;
    for (const auto& [row, text] : c.shown) EXPECT_EQ(value_shown(run, row), text) << "row " << row;
  }
}

TEST(RangeEditor, SeparatorRowsHideTheirValueUpToColumn20) {
  struct Case {
    float before;
    float after;
    std::string row;
  };
  const Case cases[] = {
      {5, 6, "===================="},
      {90, 100, "====================0"},  // " 100 " from column 18: only its "0" in column 21 stays
  };
  for (const Case& c : cases) {
    // Down 4 puts the marker on row 8, addition_separator; Right steps 5 by 1 and 90 by 10.
    const auto run = run_editor({{addition_separator, c.before}}, KeyScript().down(4).right());
    EXPECT_EQ(run.data->range_table[addition_separator], c.after);
    EXPECT_EQ(run.row(8), with_marker(c.row));
    // The neighbouring rows stay as drawn at opening.
    EXPECT_EQ(run.row(7), "             bis: 100");
    EXPECT_EQ(run.row(9), "  Minuend    von: 50");
  }
}

TEST(RangeEditor, TheMarkerStaysWithinRows4To22) {
  struct Case {
    KeyScript keys;
    int row;
  };
  const Case cases[] = {
      {KeyScript().up(), 4},
      {KeyScript().down(3).up(), 6},
      {KeyScript().down(25), 22},
      {KeyScript().down(18).down(), 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const auto run = run_editor({}, c.keys);
    // Down 25 from row 4 stops at 22, and Up on row 4 stays there.
    EXPECT_EQ(run.marker_rows(1, 25), std::vector<int>{c.row});
    // The last key pressed sets cursor_step even when the marker could not move: -1 after Up, 1
    // after Down.
    EXPECT_EQ(run.data->cursor_step, c.keys.events.back().keys[0] == keys::up ? -1 : 1);
    // Row 1 stays empty, so pressing past row 22 did not scroll the screen.
    EXPECT_EQ(run.row(1), "");  // nothing scrolled
  }
}

TEST(RangeEditor, EnterLeavesAtOnceWithoutCorrectingOrWriting) {
  const auto run = run_editor({{addend1_from, 30}, {addend1_to, 5}}, KeyScript().enter());
  // The script did not run out, so the editor returned on Enter without waiting for more keys.
  EXPECT_FALSE(run.result.script_ran_out);
  EXPECT_EQ(run.data->range_table[addend1_to], 5);
  // The editor does not write BEREICHE.DAT itself; the next test sees it written once the main
  // menu is reached.
  EXPECT_FALSE(run.result.file("BEREICHE.DAT").has_value());
}

TEST(RangeEditorInTheProgram, OpensFromTheSecondMenuItemOnTheRangesAsRead) {
  // Enter at the picture prompt, Down to "Zahlenbereiche einstellen", Enter.
  const auto run = drill_testing::run_first_edition(
      KeyScript().enter().down().enter(), drill_testing::class_files(stored_ranges({{addend1_to, 0}})));
  EXPECT_EQ(run.screen.row_text(2).substr(0, 17), "  EINSTELLUNGEN: ");
  EXPECT_EQ(run.text(4, 1, 30), with_marker("  1. Summand von: 1"));
  // The stored addend1_to of 0 is shown as read, uncorrected, until a key is handled.
  EXPECT_EQ(run.text(5, 1, 20), " +           bis: 0 ");
}

TEST(RangeEditorInTheProgram, LeavingWritesTheEditedRangesAtTheMainMenuEntry) {
  const auto files = drill_testing::class_files(stored_ranges({{addend1_to, 0}}));
  // Right on addend1_from (1 to 2, which also raises addend1_to from 0), then Down to
  // subtrahend_to and Right (20 to 22), then Enter.
  const auto run = drill_testing::run_first_edition(
      KeyScript().enter().down().enter().right().down(8).right().enter(), files);
  // Down 8 from row 4 reaches row 12, subtrahend_to, whose value 20 steps by 2.
  EXPECT_EQ(run.file("BEREICHE.DAT"),
            drill_testing::one_number_a_line(
                stored_ranges({{addend1_from, 2}, {addend1_to, 2}, {subtrahend_to, 22}})));
  EXPECT_EQ(run.box_numbers(), (std::vector<int>{screen::invalid_handle, screen::invalid_handle}));
}

}  // namespace

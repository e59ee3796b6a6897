// The operation screen and the drill's operation prompts, opened directly on prepared class
// data.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "drill/screens.h"
#include "tests/drill/screen_run.h"

namespace {

using drill::ClassData;
using drill::Screen;
using drill_testing::run_on_class_data;
using drill_testing::ScreenRun;
using screen::KeyScript;
namespace keys = screen::keys;

using Switches = std::array<float, 4>;

// Fills the four switches in RECHENAR.DAT order: addition, subtraction, multiplication, division.
void set_switches(ClassData& data, const Switches& values) {
  data.switches = {values[0], values[1], values[2], values[3]};
}

Switches switches_of(const ClassData& data) {
  const auto& s = data.switches;
  return {s.addition_on, s.subtraction_on, s.multiplication_on, s.division_on};
}

ScreenRun run_operation_screen(const Switches& switches, KeyScript keys) {
  return run_on_class_data(
      [&](ClassData& data) {
        set_switches(data, switches);
        // The screen hands back to the main-menu entry when it is left; the check runs inside the
        // run.
        EXPECT_EQ(open_operation_screen(data), Screen::main_menu_entry);
      },
      std::move(keys));
}

// Columns 18 to 24 of rows 4 to 7: the seven cells each row's text is printed over.
std::array<std::string, 4> row_texts(const ScreenRun& run) {
  std::array<std::string, 4> texts;
  // Seven cells cover "DEAKTIV", the longer text, so "AKTIV" shows with two trailing blanks.
  for (int i = 0; i < 4; ++i) texts[i] = run.result.text(4 + i, 18, 7);
  return texts;
}

std::string switches_file(const std::array<const char*, 4>& numbers) {
  using drill_testing::zoned;
  // For all ones the file is 47 bytes: three 14-column zones and " 1 \r\n".
  return zoned(numbers[0]) + zoned(numbers[1]) + zoned(numbers[2]) + drill_testing::one(numbers[3]);
}

TEST(OperationScreen, OpeningShowsATextForEverySwitchOf0Or1AndTheMarkerOnRow4) {
  // Only values 0 and 1 get a text. For 2 and -1 the row stays empty after the colon, and the
  // marker is drawn on row 4.
  const auto run = run_operation_screen({1, 0, 2, -1}, KeyScript());
  std::string expected =
      "\n"
      "  Rechenarten ein- und ausschalten\n"
      "====================================\n"
      "       ADDITION: AKTIV     <==\n"
      "    SUBTRAKTION: DEAKTIV\n"
      " MULTIPLIKATION:\n"
      "       DIVISION:\n";
  // Rows 8 to 23, sixteen in all, stay empty before the two rows of arrows and hint.
  for (int row = 8; row <= 23; ++row) expected += "\n";
  expected +=
      "  ← ↑ →\n"
      "    ↓    Mit Pfeiltasten navigieren und Werte ändern, mit ENTER zurück\n";
  EXPECT_EQ(run.result.screen.text_dump(), expected);
  for (const auto& [row, column] : {std::pair{2, 3}, {4, 18}, {4, 28}, {24, 3}, {25, 10}}) {
    EXPECT_EQ(run.result.foreground(row, column), 15) << row << "," << column;
  }
}

TEST(OperationScreen, TheHeadingTakesTheEditionsSuffixAndClassSize) {
  drill::Edition edition = drill::first_edition();
  edition.operation_heading_suffix = " Schueler 1 bis";
  edition.operation_heading_class_size = true;
  const auto run = run_on_class_data(
      [&](ClassData& data) {
        data.edition = &edition;
        open_operation_screen(data);
      },
      KeyScript());
  // The suffix and the class size 25 follow the heading on row 2; the underline keeps its 36
  // characters.
  EXPECT_EQ(run.result.text(2, 1, 54), "  Rechenarten ein- und ausschalten Schueler 1 bis 25  ");
  EXPECT_EQ(run.row(3), std::string(36, '='));
}

TEST(OperationScreen, RightAndLeftChangeTheTextsAndEnterTakesThemOver) {
  struct Case {
    const char* name;
    Switches before;
    KeyScript keys;
    std::array<std::string, 4> shown;
    Switches after;
  };
  // Right sets a switch to 1 and Left to 0, only on the marked row. Right on an empty row (switch
  // 2) writes AKTIV, and a 0.5 row shows no text. Enter saves what the texts show.
  const Case cases[] = {
      {"Right on DEAKTIV: the blanks take the last two letters away",
       {0, 0, 0, 0}, KeyScript().right().enter(),
       {"AKTIV  ", "DEAKTIV", "DEAKTIV", "DEAKTIV"}, {1, 0, 0, 0}},
      {"Left on the marked row only", {1, 1, 1, 1}, KeyScript().down(2).left().enter(),
       {"AKTIV  ", "AKTIV  ", "DEAKTIV", "AKTIV  "}, {1, 1, 0, 1}},
      {"changed and changed back", {1, 0, 1, 1}, KeyScript().left().right().down().right().left().enter(),
       {"AKTIV  ", "DEAKTIV", "AKTIV  ", "AKTIV  "}, {1, 0, 1, 1}},
      {"Right on AKTIV and other keys change nothing", {1, 0, 1, 1},
       KeyScript().right().key(keys::escape).text("x").down().left().enter(),
       {"AKTIV  ", "DEAKTIV", "AKTIV  ", "AKTIV  "}, {1, 0, 1, 1}},
      {"an empty row gets a text from Right", {2, 0.5f, 1, 1}, KeyScript().right().enter(),
       {"AKTIV  ", "       ", "AKTIV  ", "AKTIV  "}, {1, 0.5f, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = run_operation_screen(c.before, c.keys);
    EXPECT_FALSE(run.result.script_ran_out);
    EXPECT_EQ(row_texts(run), c.shown);
    EXPECT_EQ(switches_of(*run.data), c.after);
  }
}

TEST(OperationScreen, RowTextsLiveForTheRunSoASwitchOf2KeepsTheLastVisitsText) {
  const auto run = run_on_class_data(
      [&](ClassData& data) {
        set_switches(data, {0, 1, 1, 1});
        open_operation_screen(data);
        // A 2 gets no new text, so the cells still hold the first visit's texts, and Enter saves 0
        // and 1 from them.
        set_switches(data, {2, 2, 1, 1});  // as the drill's prompts may leave them
        open_operation_screen(data);
      },
      KeyScript().enter().enter());
  EXPECT_EQ(row_texts(run)[0], "DEAKTIV");
  EXPECT_EQ(row_texts(run)[1], "AKTIV  ");
  EXPECT_EQ(switches_of(*run.data), (Switches{0, 1, 1, 1}));
}

TEST(OperationScreen, EnterAsTheFirstKeySavesTheSwitchesAsShown) {
  struct Case {
    Switches before;
    Switches after;
    std::string file;
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, {1, 1, 1, 1}, switches_file({" 1", " 1", " 1", " 1"})},
      {{1, 0, 1, 0}, {1, 0, 1, 0}, switches_file({" 1", " 0", " 1", " 0"})},
      {{2, 0, -1, 0.5f}, {2, 0, -1, 0.5f}, switches_file({" 2", " 0", "-1", " .5"})},
  };
  for (const Case& c : cases) {
    const auto run = run_operation_screen(c.before, KeyScript().enter());
    EXPECT_EQ(switches_of(*run.data), c.after);
    EXPECT_EQ(run.result.file("RECHENAR.DAT"), c.file);
    EXPECT_TRUE(run.result.boxes.empty());
  }
  EXPECT_EQ(switches_file({" 1", " 1", " 1", " 1"}).size(), 47u);
}

TEST(OperationScreen, TheMarkerStaysWithinRows4To7) {
  struct Case {
    KeyScript keys;
    int row;
  };
  const Case cases[] = {
      {KeyScript().up(), 4},
      {KeyScript().down(5), 7},
      {KeyScript().down(3).up(), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const auto run = run_operation_screen({1, 1, 1, 1}, c.keys);
    EXPECT_EQ(run.marker_rows(1, 25), std::vector<int>{c.row});
    // Without Enter the screen is not left, so the file is not written.
    EXPECT_FALSE(run.result.file("RECHENAR.DAT").has_value());  // left only with Enter
  }
}

TEST(OperationScreenInTheProgram, OpensFromTheThirdMenuItemAndSavesOnlyWhenLeft) {
  const auto files = drill_testing::class_files(std::vector<float>(19, 1));
  // Enter at the picture prompt, Down twice to "Rechenarten festlegen", Enter.
  const auto open = drill_testing::run_first_edition(KeyScript().enter().down(2).enter(), files);
  EXPECT_EQ(open.text(2, 1, 34), "  Rechenarten ein- und ausschalten");
  EXPECT_EQ(open.text(4, 1, 30), "       ADDITION: AKTIV     <==");
  // Merely opening the screen leaves the read file untouched.
  EXPECT_EQ(open.file("RECHENAR.DAT"), "1 1 1 1\r\n");

  const auto left = drill_testing::run_first_edition(
      KeyScript().enter().down(2).enter().down().left().enter(), files);
  // Down then Left turns subtraction off, and the Enter that leaves writes the file.
  EXPECT_EQ(left.file("RECHENAR.DAT"), switches_file({" 1", " 0", " 1", " 1"}));
}

TEST(OperationPrompts, StoreWhateverNumberIsTypedAndBlankOnlyColumns55To77) {
  const auto run = run_on_class_data(
      [&](ClassData& data) {
        set_switches(data, {1, 1, 1, 1});
        screen::move_cursor(22, 1);
        // Fills row 22 with '#' so the test can see which columns the prompts blank.
        screen::print_text(std::string(80, '#'));
        drill::ask_operation_prompts(data);
      },
      KeyScript().line("2").line("0.5").line("-1").enter());
  EXPECT_FALSE(run.result.script_ran_out);
  // Each prompt stores any number typed, not only 0 or 1; the last Enter alone stores 0.
  EXPECT_EQ(switches_of(*run.data), (Switches{2, 0.5f, -1, 0}));
  // What was typed beyond column 77 stays: "-1" left its "1" in column 78, "0.5" its "5" in 79.
  EXPECT_EQ(run.row(22), std::string(54, '#') + std::string(23, ' ') + "15#");
  EXPECT_FALSE(run.result.file("RECHENAR.DAT").has_value());
}

TEST(OperationPrompts, EachQuestionStandsAtRow22Column55WithTheEntryInColumn77) {
  const std::array<std::string, 4> questions = {
      "Addition 0=nein,1=ja? 7",
      "Subtr.   0=nein,1=ja? 7",
      "Multipl. 0=nein,1=ja? 7",
      "Division 0=nein,1=ja? 7",
  };
  for (int answered = 0; answered < 4; ++answered) {
    SCOPED_TRACE(answered);
    KeyScript keys;
    for (int i = 0; i < answered; ++i) keys.line("1");
    keys.text("7");
    const auto run = run_on_class_data([](ClassData& data) { drill::ask_operation_prompts(data); }, keys);
    EXPECT_EQ(run.result.text(22, 55, 23), questions[answered]);
    // Columns 1 to 54 are blank here because nothing was printed there before the prompts.
    EXPECT_EQ(run.result.text(22, 1, 54), std::string(54, ' '));
  }
}

}  // namespace

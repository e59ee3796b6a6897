// The further settings, opened directly, followed by a main-menu entry, and from the menu of
// the whole program.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "drill/screens.h"
#include "tests/drill/screen_run.h"

namespace {

using drill::ClassData;
using drill::FurtherSettings;
using drill::Screen;
using drill_testing::run_on_class_data;
using drill_testing::ScreenRun;
using screen::KeyScript;

using Values = std::array<float, 6>;  // in the order of EINSTELL.DAT

// Relies on the member order of the settings aggregate matching EINSTELL.DAT, so the arrays in
// these tests can be written in file order; values_of reads the members back by name, so an order
// mismatch shows up as a failed round trip.
void set_values(ClassData& data, const Values& v) { data.settings = {v[0], v[1], v[2], v[3], v[4], v[5]}; }

// Returns the six settings in file order so each case can compare a whole Values array, e.g. {2,
// 4, 1, 1, 1, 1}, in one check.
Values values_of(const ClassData& data) {
  const FurtherSettings& s = data.settings;
  return {s.stats_right_colour, s.stats_wrong_colour, s.show_wrong_count,
          s.carry_free_addition, s.borrow_free_subtraction, s.smoothing};
}

// Pairs the screen and file result with the screen that open_further_settings returned; next stays
// empty when the key script ends before the fifth answer.
struct SettingsRun {
  ScreenRun run;
  std::optional<Screen> next;
};

// The edition's address goes into the class data, so it must stay alive while the screen runs; it
// does, because the run finishes inside this call.
SettingsRun run_settings(const Values& before, KeyScript keys, const drill::Edition& edition = drill::first_edition()) {
  std::optional<Screen> next;
  auto run = run_on_class_data(
      [&](ClassData& data) {
        // The edition is set before the values and before opening, because it decides how many
        // questions the screen asks.
        data.edition = &edition;
        set_values(data, before);
        next = open_further_settings(data);
      },
      std::move(keys));
  return {std::move(run), next};
}

// The first line of EINSTELL.DAT: the second colour in the next print zone, column 15.
std::string colours_line(const std::string& right, const std::string& wrong) {
  // With " 2" and " 4" this line is 19 bytes: a two-line file of 24 bytes, minus the 5 bytes of "
  // 0 \r\n", leaves 19 for it.
  return drill_testing::zoned(right) + drill_testing::one(wrong);
}

// Each string becomes one typed line ended by Enter; an empty string is Enter alone, as the "five
// Enters" case uses it.
KeyScript answers(const std::vector<std::string>& typed) {
  KeyScript keys;
  for (const std::string& answer : typed) keys.line(answer);
  return keys;
}

// Each question is padded on the left to 60 characters, so the answer letter always lands in
// column 61 and the question mark in column 59.
const std::array<std::string, 5> questions = {
    "          Umfangreiche Auswertung am Beamer anzeigen (j/n)? ",
    "Die Anzahl der falsch gerechnenten Aufgaben anzeigen (j/n)? ",
    "                  Nur Additionen ohne Zehnerübertrag (j/n)? ",
    "               Nur Subtraktionen ohne Zehnerübertrag (j/n)? ",
    "               Kantenglättung für bessere Lesbarkeit (j/n)? ",
};

// With values {0, 4, 1, 0, 2, 0}, the five rows offer n, j, n, j, n: row 10 follows the right
// colour 0, and the 2 in the fourth setting still shows j. The wrong-answer colour 4 is never
// asked.
TEST(FurtherSettings, OneQuestionMoreAfterEachAnswerEachOverTheLetterOfTheValueAtOpening) {
  for (int answered = 0; answered < 5; ++answered) {
    SCOPED_TRACE(answered);
    std::vector<std::string> typed(static_cast<std::size_t>(answered), "n");
    // Row 10 follows the right-answer colour alone; any value but 0 shows "j".
    const auto [run, next] = run_settings({0, 4, 1, 0, 2, 0}, answers(typed));
    // At most four answers are typed here, so the screen is still waiting and returns nothing.
    EXPECT_FALSE(next.has_value());
    const std::array<std::string, 5> letters = {"n", "j", "n", "j", "n"};
    for (int i = 0; i < 5; ++i) {
      const int row = 10 + i;
      // Questions below the one being asked are not printed yet.
      if (i > answered) {
        EXPECT_EQ(run.row(row), "") << row;
      } else {
        // Answered rows show the typed "n"; the current row still shows the letter offered at
        // opening.
        const std::string answer = i < answered ? "n" : letters[static_cast<std::size_t>(i)];
        EXPECT_EQ(run.row(row), questions[static_cast<std::size_t>(i)] + answer) << row;
      }
    }
    // Nothing is printed above or below the five question rows.
    for (const int row : {9, 15}) EXPECT_EQ(run.row(row), "") << row;
    EXPECT_EQ(run.result.foreground(10, 11), 15);
    EXPECT_EQ(run.result.foreground(10, 61), 15);
  }
}

// Typing replaces the offered letter in place in column 61; the setting changes only once Enter
// accepts the line.
TEST(FurtherSettings, TypingNOverAShownJLeavesTheN) {
  const auto [run, next] = run_settings({2, 4, 1, 1, 1, 1}, KeyScript().text("n"));
  EXPECT_EQ(run.result.text(10, 59, 3), "? n");
  EXPECT_EQ(values_of(*run.data)[0], 2);  // changed only after Enter
}

// Only a bare "j" or "n" changes a setting: capitals, whole words and a leading blank leave it. An
// n inside double quotes, closed or not, counts as n. Row 10 sets both colours: j gives 2 and 4, n
// gives 0 and 0. Enter alone keeps even a hand-set 2, while j turns it into 1.
TEST(FurtherSettings, OnlyJAndNExactlyChangeASetting) {
  struct Case {
    const char* name;
    Values before;
    std::vector<std::string> typed;
    Values after;
  };
  const Case cases[] = {
      {"five Enters", {2, 4, 1, 0, 1, 0}, {"", "", "", "", ""}, {2, 4, 1, 0, 1, 0}},
      {"j everywhere", {0, 0, 0, 0, 0, 0}, {"j", "j", "j", "j", "j"}, {2, 4, 1, 1, 1, 1}},
      {"n everywhere", {2, 4, 1, 1, 1, 1}, {"n", "n", "n", "n", "n"}, {0, 0, 0, 0, 0, 0}},
      {"row 10 sets both colours", {0, 4, 0, 0, 0, 0}, {"j", "", "", "", ""}, {2, 4, 0, 0, 0, 0}},
      {"capitals, words and blanks", {2, 4, 1, 0, 0, 1}, {"J", "N", "ja", "nein", " n"}, {2, 4, 1, 0, 0, 1}},
      {"a letter between double quotes", {2, 4, 1, 0, 0, 1}, {"\"n\"", "\"n", "", "", ""}, {0, 0, 0, 0, 0, 1}},
      {"a hand-set 2 stays with Enter", {0, 0, 2, 0, 0, 2}, {"", "", "", "", ""}, {0, 0, 2, 0, 0, 2}},
      {"a hand-set 2 becomes 1 with j", {0, 0, 0, 0, 0, 2}, {"", "", "", "", "j"}, {0, 0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [run, next] = run_settings(c.before, answers(c.typed));
    // Five answers always finish the screen, so each case leads to a main-menu entry and writes
    // the file.
    EXPECT_EQ(next, Screen::main_menu_entry);
    EXPECT_EQ(values_of(*run.data), c.after);
    EXPECT_TRUE(run.result.file("EINSTELL.DAT").has_value());
  }
}

// From {0, 0, 0, 1, 0, 2}: j, j set the colours to 2 and 4 and show_wrong_count to 1; Enter keeps
// carry-free 1; n sets borrow-free to 0; Enter keeps smoothing 2.
TEST(FurtherSettings, TheFifthAnswerWritesAllSixValuesAndClearsTheScreen) {
  const auto [run, next] = run_settings({0, 0, 0, 1, 0, 2}, answers({"j", "j", "", "n", ""}));
  EXPECT_EQ(next, Screen::main_menu_entry);
  EXPECT_EQ(run.result.file("EINSTELL.DAT"),
            colours_line(" 2", " 4") +
            " 1 \r\n"
            " 1 \r\n"
            " 0 \r\n"
            " 2 \r\n");
  // 25 empty lines: every screen row is blank after the fifth answer.
  EXPECT_EQ(run.result.screen.text_dump(), std::string(25, '\n'));

  const auto waiting = run_settings({0, 0, 0, 1, 0, 2}, answers({"j", "j", "", "n"}));
  EXPECT_FALSE(waiting.run.result.file("EINSTELL.DAT").has_value());  // not before the fifth answer
}

// With six_value_settings off, only the colour question and the wrong-count question are asked.
// The last three values stay as they were in memory, and the file gets the colours line plus one
// line, 19 + 5 = 24 bytes.
TEST(FurtherSettings, AnEditionWithThreeSettingsAsksTheFirstTwoAndWritesTwoLines) {
  drill::Edition three = drill::first_edition();
  three.six_value_settings = false;
  const auto [run, next] = run_settings({0, 0, 1, 1, 1, 1}, answers({"j", "n"}), three);
  EXPECT_EQ(next, Screen::main_menu_entry);
  EXPECT_EQ(values_of(*run.data), (Values{2, 4, 0, 1, 1, 1}));
  EXPECT_EQ(run.result.file("EINSTELL.DAT"), colours_line(" 2", " 4") + " 0 \r\n");
  EXPECT_EQ(run.result.file("EINSTELL.DAT")->size(), 24u);
}

TEST(FurtherSettings, AReadOnlyFileShowsTheBoxesAndTheAnswersStayInMemory) {
  testing_support::TempFolder folder;
  folder.write("EINSTELL.DAT", "old\r\n");
  // Leaves only the owner's read permission, so opening the file for writing fails.
  std::filesystem::permissions(folder.path() / "EINSTELL.DAT", std::filesystem::perms::owner_read);
  ClassData data(drill::first_edition());
  std::optional<Screen> next;
  testing_support::HeadlessSetup setup;
  setup.keys = answers({"j", "j", "j", "j", "j"});
  const auto run = testing_support::run_headless_in(
      std::move(folder), [&] { next = open_further_settings(data); }, std::move(setup));
  // The first box reports the refused open; five boxes numbered 52 follow, one for each value
  // written.
  EXPECT_EQ(run.box_numbers(), (std::vector<int>{screen::permission_denied, 52, 52, 52, 52, 52}));
  EXPECT_EQ(run.file("EINSTELL.DAT"), "old\r\n");
  // The answers still apply in memory even though the old file content remains.
  EXPECT_EQ(values_of(data), (Values{2, 4, 1, 1, 1, 1}));
  EXPECT_EQ(next, Screen::main_menu_entry);
}

// The main-menu entry right after the screen takes over the new values.
TEST(FurtherSettings, TheNextMenuEntryFollowsTheWrongCountAndSmoothing) {
  // wrong_count_colour starts at 5 in every case, so the menu entry visibly sets it: 12 when wrong
  // counts are shown, 0 when hidden. Smoothing left at 2 makes no full-screen request.
  struct Case {
    const char* name;
    Values before;
    std::vector<std::string> typed;
    float wrong_count_colour;
    std::vector<bool> smoothing_requests;  // one entry: a request with or without smoothing
  };
  const Case cases[] = {
      {"wrong counts shown, smoothing switched on", {0, 0, 0, 0, 0, 0}, {"", "j", "", "", "j"}, 12, {true}},
      {"wrong counts hidden, smoothing switched off", {0, 0, 1, 0, 0, 2}, {"", "n", "", "", "n"}, 0, {false}},
      {"a hand-set smoothing of 2 kept: no request", {0, 0, 1, 0, 0, 2}, {"", "", "", "", ""}, 12, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = run_on_class_data(
        [&](ClassData& data) {
          set_values(data, c.before);
          data.wrong_count_colour = 5;
          // The menu is entered only when the settings screen hands over to it; the extra Enter in
          // the keys answers the picture prompt.
          if (open_further_settings(data) == Screen::main_menu_entry) drill::enter_main_menu(data);
        },
        answers(c.typed).enter());
    EXPECT_EQ(run.data->wrong_count_colour, c.wrong_count_colour);
    std::vector<bool> requests;
    for (const auto& request : run.result.fullscreen_requests) requests.push_back(request.smoothing);
    EXPECT_EQ(requests, c.smoothing_requests);
    EXPECT_EQ(run.row(8), "             Zahlenflitzer starten <==");  // the menu followed
  }
}

TEST(FurtherSettingsInTheProgram, OpensFromTheSixthItemAndWritesTheFileWhenDone) {
  // Nineteen class values of 1; the settings row then offers j because its value is not 0.
  const auto files = drill_testing::class_files(std::vector<float>(19, 1));
  const auto open = drill_testing::run_first_edition(KeyScript().enter().down(5).enter(), files);
  EXPECT_EQ(open.text(10, 11, 51), "Umfangreiche Auswertung am Beamer anzeigen (j/n)? j");

  const auto done = drill_testing::run_first_edition(
      KeyScript().enter().down(5).enter().line("n").line("").line("j").line("").line(""), files);
  // The answers n, Enter, j, Enter, Enter set both colours to 0 and carry-free addition to 1. The
  // other lines hold what the program had read at its start.
  EXPECT_EQ(done.file("EINSTELL.DAT"), colours_line(" 0", " 0") + " 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
  // After the fifth answer the main-menu entry shows the start picture without further keys.
  ASSERT_TRUE(done.page.has_value());  // the start picture follows at once
}

}  // namespace

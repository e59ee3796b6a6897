// The further settings: one j/n question a row, each answered over the letter of the current
// value, then the settings file is written.
#include <array>
#include <string>

#include "drill/screens.h"
#include "screen/cp437.h"
#include "screen/runtime.h"

namespace drill {

namespace {

constexpr int answer_column = 61;

struct Question {
  int row;
  int column;
  std::string text;  // every text ends in column 58, so "? " leaves the answer in column 61
  float FurtherSettings::*field;
  float FurtherSettings::*second_field;  // set together with `field`, or null
  float yes;
  float second_yes;
};

const std::array<Question, 5>& questions() {
  using screen::cp437::from_utf8;
  using S = FurtherSettings;
  static const std::array<Question, 5> all = {{
      {10, 11, "Umfangreiche Auswertung am Beamer anzeigen (j/n)", &S::stats_right_colour,
       &S::stats_wrong_colour, 2, 4},
      {11, 1, "Die Anzahl der falsch gerechnenten Aufgaben anzeigen (j/n)", &S::show_wrong_count, nullptr, 1,
       0},
      {12, 1, from_utf8("                  Nur Additionen ohne Zehnerübertrag (j/n)"), &S::carry_free_addition,
       nullptr, 1, 0},
      {13, 1, from_utf8("               Nur Subtraktionen ohne Zehnerübertrag (j/n)"),
       &S::borrow_free_subtraction, nullptr, 1, 0},
      {14, 1, from_utf8("               Kantenglättung für bessere Lesbarkeit (j/n)"), &S::smoothing, nullptr,
       1, 0},
  }};
  return all;
}

// "j" and "n" exactly; any other answer leaves the setting as it is.
void take_answer(FurtherSettings& settings, const Question& question, const std::string& answer) {
  if (answer != "j" && answer != "n") return;
  const bool yes = answer == "j";
  settings.*question.field = yes ? question.yes : 0;
  if (question.second_field != nullptr) settings.*question.second_field = yes ? question.second_yes : 0;
}

}  // namespace

Screen open_further_settings(ClassData& data) {
  screen::clear_screen();
  // The second edition keeps only the first two settings, and asks only for them.
  const std::size_t asked = data.edition->six_value_settings ? questions().size() : 2;

  // Every letter shows the value from before the first answer.
  std::array<const char*, 5> current{};
  for (std::size_t i = 0; i < asked; ++i) current[i] = data.settings.*questions()[i].field == 0 ? "n" : "j";

  for (std::size_t i = 0; i < asked; ++i) {
    const Question& question = questions()[i];
    screen::move_cursor(question.row, answer_column);
    screen::print_text(current[i], screen::with_line_end);
    screen::move_cursor(question.row, question.column);
    screen::print_text(question.text);
    screen::print_text("? ");
    std::string answer;
    screen::input_line(answer);
    take_answer(data.settings, question, answer);
  }

  save_further_settings(data);
  screen::clear_screen();
  return Screen::main_menu_entry;
}

}  // namespace drill

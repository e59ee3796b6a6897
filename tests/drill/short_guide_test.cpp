// The short guide, opened directly and from the menu of the whole program.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drill/screens.h"
#include "tests/drill/screen_run.h"

namespace {

using drill::ClassData;
using drill::Screen;
using drill_testing::run_on_class_data;
using screen::KeyCode;
using screen::KeyScript;
namespace keys = screen::keys;

// Rows 1 to 20 once the footer's line end has scrolled the guide up by one row.
const std::vector<std::string> guide_rows = {
    " Willkommen zum Zahlenflitzer!",
    "",
    " Kurzanleitung:",
    "",
    " Die Kinder schreiben die Aufgaben vom",
    " Beamer oder Monitor ab. Sie rechnen die",
    " Aufgaben im Heft und geben dann ihre Nr.",
    " mit dem Ergebnis am Computer ein.",
    " Ist das Ergebnis richtig, wächst der güne Balken.",
    " Ist das Ergebnis falsch, wächst der rote Balken.",
    "",
    " Mit der Schülernummer 4182 können die Zahlenbereiche während des Rechnens",
    " verändert werden und man kehrt zum Hauptmenü zurück.",
    "",
    " Unter WEITERE EINSTELLUNGEN lassen sich folgende Punkte ändern:",
    "",
    "           - Umfangreiche Auswertung anzeigen ein/aus",
    "           - Anzahl falsch gerechneter Aufgaben anzeigen ein/aus",
    "           - Additionen mit/ohne Übertrag",
    "           - Subtraktionen mit/ohne Übertrag",
};

// Pairs the headless run with the screen the guide handed back; next stays empty when the key
// script ran out before the guide was left.
struct GuideRun {
  drill_testing::ScreenRun run;
  std::optional<Screen> next;
};

// Opens the short guide on fresh first-edition class data with colour 15 in force; the screen it
// returns is caught through the lambda, so a run that ran out of keys still yields what was shown.
GuideRun run_guide(KeyScript keys) {
  std::optional<Screen> next;
  auto run = run_on_class_data([&](ClassData& data) { next = open_short_guide(data); }, std::move(keys));
  return {std::move(run), next};
}

TEST(ShortGuide, TheFootersLineEndScrollsTheGuideUpAndOnlyEnterLeaves) {
  // Escape, the arrows, typed text and extended key 59 all fail to leave the guide, so the script
  // runs out and the screen stays as the guide drew it.
  const auto [run, next] = run_guide(
      KeyScript().key(keys::escape).up().down().left().text("a1 ").key(KeyCode::extended(59)));
  EXPECT_FALSE(next.has_value());
  EXPECT_TRUE(run.result.script_ran_out);
  // Screen rows count from 1 and guide_rows from 0, so row 1 is compared with guide_rows[0].
  for (int row = 1; row <= 20; ++row) EXPECT_EQ(run.row(row), guide_rows[static_cast<std::size_t>(row - 1)]) << row;
  for (int row = 21; row <= 24; ++row) EXPECT_EQ(run.row(row), "") << row;
  EXPECT_EQ(run.row(25), "    Mit ENTER zurück zum Menü");
  EXPECT_EQ(run.result.screen.cursor_row(), 24);
  EXPECT_EQ(run.result.foreground(1, 2), 15);
  EXPECT_EQ(run.result.foreground(25, 5), 15);

  // The typed "x" is passed over, and the enter after it leaves before the keys run out.
  const auto left = run_guide(KeyScript().text("x").enter());
  EXPECT_EQ(left.next, Screen::main_menu_entry);
  EXPECT_FALSE(left.run.result.script_ran_out);
}

TEST(ShortGuide, AnEnterTypedAheadLeavesAtOnce) {
  // An enter already waiting before the guide is drawn still lets the guide print its first row,
  // then leaves at once.
  const auto [run, next] = run_guide(KeyScript().type_ahead({keys::enter}));
  EXPECT_EQ(next, Screen::main_menu_entry);
  EXPECT_EQ(run.row(1), guide_rows[0]);
}

TEST(ShortGuideInTheProgram, OpensFromTheFifthItemAndLeadsBackToThePicture) {
  const auto files = drill_testing::class_files(std::vector<float>(19, 1));
  // The first enter answers the picture prompt of the main-menu entry, and four downs reach the
  // fifth item.
  const auto open = drill_testing::run_first_edition(KeyScript().enter().down(4).enter(), files);
  EXPECT_EQ(open.text(1, 1, 30), guide_rows[0]);
  EXPECT_FALSE(open.page.has_value());

  // A further enter leaves the guide and goes back to the main-menu entry, which prompts again.
  const auto left = drill_testing::run_first_edition(KeyScript().enter().down(4).enter().enter(), files);
  ASSERT_TRUE(left.page.has_value());  // the picture prompt of the next main-menu entry
  EXPECT_EQ(left.page->text.row_text(1).substr(0, 13), "PRESS ENTER? ");
}

}  // namespace

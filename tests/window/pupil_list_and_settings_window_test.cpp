// The first edition's pupil list and further settings in a real window: a name typed with
// umlauts on the keyboard reaches the list, SCHUELER.DAT as code-page-437 bytes and the drill
// screen, and the main-menu entry after the further settings switches to full screen as the
// new smoothing says.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "program_window.h"
#include "screen/colour_palette.h"

namespace window_test {
namespace {

std::map<std::string, std::string> files_in_a_window() {
  auto files = lesson_files(FIRST_LESSON_FOLDER);
  files["EINSTELL.DAT"] = first_edition_settings_in_a_window;
  return files;
}

bool palette_colour(std::uint32_t pixel) {
  for (const std::uint32_t colour : screen::ColourPalette)
    if (pixel == colour) return true;
  return false;
}

class FirstEditionScreensWindow : public ProgramWindow {
 protected:
  void start_at_the_menu() {
    start(ZAHLENFLITZER_PROGRAM, files_in_a_window());
    enter_menu_through_the_picture();
  }
};

TEST_F(FirstEditionScreensWindow, ANameTypedWithUmlautsShowsOnTheListInTheDrillAndIsSavedInCodePage437) {
  start_at_the_menu();
  if (HasFatalFailure()) return;

  press("Down Down Down Return");
  expect_text(2, 1, "   Schülerliste bearbeiten", 15);
  expect_text(6, 2, " 1 ", 15);
  expect_text(6, 20, "<==", 15);
  press("Return");
  expect_text(6, 2, " 1 ? ", 15);
  press("J udiaeresis r g e n space B adiaeresis r space Oslash ssharp");
  // Ø has no place in code page 437 and is left out; ß has one.
  expect_text(6, 7, "Jürgen Bär ß ", 15);
  press("BackSpace BackSpace Return");
  // Down was the last arrow key in the menu: the marker goes on to slot 2.
  expect_text(6, 1, "  1 Jürgen Bär     ", 15);
  expect_text(7, 20, "<==", 15);
  x_.screenshot().save_png("pupil-list-umlauts");

  // 24 times Down to "Zurück zum Menü", which saves the list.
  std::string down;
  for (int i = 0; i < 24; ++i) down += "Down ";
  press(down + "Return");
  expect_text(1, 1, "PRESS ENTER? ", 15);
  std::string expected = "J\x81rgen B\x84r\r\n";
  for (int slot = 2; slot <= 25; ++slot) expected += "\r\n";
  EXPECT_EQ(bytes_of(program_->folder() / "SCHUELER.DAT"), expected);

  press("Return");
  expect_text(8, 36, "<==", 15);

  // The drill shows the name beside pupil 1, up to where the task begins in column 14.
  press("Return");
  expect_text(3, 2, " 1 ", 15);
  expect_text(3, 6, "Jürgen B", 15);
  x_.screenshot().save_png("drill-with-the-name");
  // Out through the reserved number to the range editor, and from there to the menu.
  leave_drill_through_the_range_editor();
  expect_text(1, 1, "PRESS ENTER? ", 15);
  press("Return");
  expect_text(8, 36, "<==", 15);
  end_from_the_menu();
}

TEST_F(FirstEditionScreensWindow, TheMenuEntryAfterTheFurtherSettingsFollowsTheNewSmoothing) {
  start_at_the_menu();
  if (HasFatalFailure()) return;

  press("Down Down Down Down Down Return");
  expect_text(10, 11, "Umfangreiche Auswertung am Beamer anzeigen (j/n)? j", 15);
  press("Return Return Return Return");
  expect_text(14, 1, "               Kantenglättung für bessere Lesbarkeit (j/n)? j", 15);
  press("n Return");
  // Smoothing 0: the entry asks for full screen without smoothing.
  ASSERT_TRUE(size_is(server_.width(), server_.height()));
  EXPECT_EQ(bytes_of(program_->folder() / "EINSTELL.DAT"),
            " 2" + std::string(12, ' ') + " 4 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n");
  press("Return");
  ASSERT_TRUE(menu_area_is(green_pixel)) << "no green menu item";
  EXPECT_TRUE(menu_area_is(palette_colour, true)) << "the stretched menu is smoothed";
  x_.screenshot().save_png("further-settings-without-smoothing");

  // Once more, now with smoothing: the full screen stays and its frame is filtered.
  press("Down Down Down Down Down Return");
  press("Return Return Return Return j Return");
  ASSERT_TRUE(eventually([&] { return bytes_of(program_->folder() / "EINSTELL.DAT").ends_with(" 1 \r\n"); }));
  press("Return");
  EXPECT_TRUE(size_is(server_.width(), server_.height()));
  EXPECT_TRUE(menu_area_is([](std::uint32_t pixel) { return !palette_colour(pixel); }))
      << "the stretched menu is not smoothed";
  x_.screenshot().save_png("further-settings-with-smoothing");
  end_from_the_menu();
}

}  // namespace
}  // namespace window_test

// The first edition in a real window, as a teacher meets it after the run command: the class
// folder holds the build's first lesson; the program shows the start picture, the menu, and
// ends from its last item. Each test starts its own Xvfb and presses real keys with xdotool.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "screen/cp437.h"
#include "screen/picture_page.h"
#include "program_window.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;

const fs::path first_lesson = FIRST_LESSON_FOLDER;
const std::vector<std::string> menu_items = {
    "    Zahlenflitzer starten", "Zahlenbereiche einstellen", "    Rechenarten festlegen",
    "  Schülerliste bearbeiten", "            Kurzanleitung", "    Weitere Einstellungen",
    "    Zahlenflitzer beenden",
};

// The first lesson's files, `settings` in place of its EINSTELL.DAT when given.
std::map<std::string, std::string> class_files(const std::string& settings = "") {
  auto files = lesson_files(first_lesson);
  if (!settings.empty()) files["EINSTELL.DAT"] = settings;
  return files;
}

bool near_colour(std::uint32_t seen, std::uint32_t wanted) {
  for (const int shift : {0, 8, 16}) {
    const int a = static_cast<int>((seen >> shift) & 0xFF), b = static_cast<int>((wanted >> shift) & 0xFF);
    if (a - b > 24 || b - a > 24) return false;
  }
  return true;
}

class FirstEditionWindow : public ProgramWindow {
 protected:
  void start(const std::map<std::string, std::string>& files) {
    failed_shot_ = "first-edition-failed";
    ProgramWindow::start(ZAHLENFLITZER_PROGRAM, files);
  }
};

TEST_F(FirstEditionWindow, StartPictureMenuAndEndInAWindow) {
  start(class_files(first_edition_settings_in_a_window));

  ASSERT_TRUE(size_is(800, 600));
  expect_text(1, 1, "PRESS ENTER? ", 15);
  const Shot shot = x_.screenshot();
  shot.save_png("first-edition-picture");
  const Geometry origin = x_.geometry(window_);
  const screen::Picture picture = screen::decode_picture_file((first_lesson / "zf-bild.jpg").string());
  ASSERT_EQ(picture.width, 800);
  for (const auto& [x, y] : {std::pair{400, 60}, std::pair{700, 560}, std::pair{30, 250}})
    EXPECT_TRUE(near_colour(shot.at(origin.x + x, origin.y + y), picture.pixels[static_cast<std::size_t>(y * 800 + x)]))
        << x << "," << y;

  press("Return");
  ASSERT_TRUE(size_is(640, 400));
  for (int row = 8; row <= 14; ++row) expect_text(row, 10, menu_items[static_cast<std::size_t>(row - 8)], row == 8 ? 10 : 15);
  expect_text(8, 36, "<==", 15);
  expect_text(25, 5, "Verwenden Sie die Pfeiltasten, ENTER für Auswählen", 15);
  x_.screenshot().save_png("first-edition-menu");

  press("Down Down Down Down Down Down");
  expect_text(14, 10, menu_items[6], 10);
  expect_text(14, 36, "<==", 15);
  expect_text(8, 10, menu_items[0], 15);
  expect_text(8, 36, "   ", 0);

  press("Return");
  expect_text(25, 1, "Press any key to continue", 15);
  expect_text(14, 10, std::string(25, ' '), 15);
  press("space");
  expect_orderly_end();
}

TEST_F(FirstEditionWindow, TheFirstLessonAsBuiltGoesFullScreenWithSmoothing) {
  start(class_files());
  // The first menu entry asks for full screen; the picture page is stretched over the display.
  ASSERT_TRUE(size_is(server_.width(), server_.height()));
  const screen::Picture picture = screen::decode_picture_file((first_lesson / "zf-bild.jpg").string());
  const double scale_x = server_.width() / 800.0, scale_y = server_.height() / 600.0;
  EXPECT_TRUE(eventually([&] {
    const Shot shot = x_.screenshot();
    for (const auto& [x, y] : {std::pair{400, 60}, std::pair{700, 560}}) {
      const std::uint32_t seen = shot.at(static_cast<int>(x * scale_x), static_cast<int>(y * scale_y));
      if (!near_colour(seen, picture.pixels[static_cast<std::size_t>(y * 800 + x)])) return false;
    }
    return true;
  }));
  x_.screenshot().save_png("first-edition-fullscreen");

  press("Return");
  ASSERT_TRUE(menu_area_is(green_pixel)) << "no green menu item";
  EXPECT_TRUE(size_is(server_.width(), server_.height()));
  press("Down Down Down Down Down Down Return");
  // The end clears the screen and then drops the waiting keys: the key must come after that.
  ASSERT_TRUE(menu_area_is(black_pixel, true)) << "the menu stayed";
  std::this_thread::sleep_for(300ms);
  press("space");
  expect_orderly_end();
}

}  // namespace
}  // namespace window_test

// The first edition in a real window, as a teacher meets it after the run command: the class
// folder holds the build's first lesson; the program shows the start picture, the menu, and
// ends from its last item. Each test starts its own Xvfb and presses real keys with xdotool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "screen/cp437.h"
#include "screen/picture_page.h"
#include "x11_session.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;

const fs::path first_lesson = FIRST_LESSON_FOLDER;
constexpr const char* data_files[] = {"BEREICHE.DAT", "SCHUELER.DAT", "STATISTI.DAT", "RECHENAR.DAT",
                                      "EINSTELL.DAT", "SUJAHR.DAT",   "RECHNEN.DAT"};
const std::vector<std::string> menu_items = {
    "    Zahlenflitzer starten", "Zahlenbereiche einstellen", "    Rechenarten festlegen",
    "  Schülerliste bearbeiten", "            Kurzanleitung", "    Weitere Einstellungen",
    "    Zahlenflitzer beenden",
};

std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The first lesson's files, `settings` in place of its EINSTELL.DAT when given.
std::map<std::string, std::string> class_files(const std::string& settings = "") {
  std::map<std::string, std::string> files;
  for (const char* name : data_files) files[name] = bytes_of(first_lesson / name);
  if (!settings.empty()) files["EINSTELL.DAT"] = settings;
  files["zf-bild.jpg"] = bytes_of(first_lesson / "zf-bild.jpg");
  return files;
}

bool near_colour(std::uint32_t seen, std::uint32_t wanted) {
  for (const int shift : {0, 8, 16}) {
    const int a = static_cast<int>((seen >> shift) & 0xFF), b = static_cast<int>((wanted >> shift) & 0xFF);
    if (a - b > 24 || b - a > 24) return false;
  }
  return true;
}

class FirstEditionWindow : public testing::Test {
 protected:
  void start(const std::map<std::string, std::string>& files) {
    files_ = files;
    // Without a window manager nothing places the window: under a bare Xvfb this program's
    // window comes up at -1,-1, its first pixel row and column off the screen. A position
    // given as a person's window manager would give one keeps every cell readable.
    program_ = std::make_unique<ProgramRun>(ZAHLENFLITZER_PROGRAM, server_.display(),
                                            std::vector<std::string>{"-geometry", "+0+0"},
                                            [&](const fs::path& folder) {
                                              for (const auto& [name, bytes] : files_)
                                                std::ofstream(folder / name, std::ios::binary) << bytes;
                                            });
    window_ = x_.find_window("Untitled");
    ASSERT_NE(window_, 0u) << program_->error_output();
    xdotool(server_.display(), "windowfocus --sync " + std::to_string(window_));
  }

  void press(const std::string& keys) { ASSERT_TRUE(xdotool(server_.display(), "key --delay 30 " + keys)); }

  bool size_is(int width, int height) {
    return eventually([&] {
      const Geometry g = x_.geometry(window_);
      return g.width == width && g.height == height;
    });
  }

  // Waits until the text shows 1:1 in the window.
  void expect_text(int row, int column, const std::string& utf8, int foreground) {
    const std::string text = screen::cp437::from_utf8(utf8);
    Shot shot;
    const bool shown = eventually([&] {
      shot = x_.screenshot();
      return static_cast<bool>(text_shown(shot, x_.geometry(window_), row, column, text, foreground, 0));
    });
    if (!shown) shot.save_png("first-edition-failed");
    EXPECT_TRUE(text_shown(shot, x_.geometry(window_), row, column, text, foreground, 0)) << row << "," << column;
  }

  // The program has ended with code 0 and left the class files as they were (BEREICHE.DAT is
  // rewritten at the menu entry with the same bytes).
  void expect_orderly_end() {
    const auto exit_code = program_->wait_exit();
    ASSERT_TRUE(exit_code.has_value()) << "the program did not end";
    EXPECT_EQ(*exit_code, 0) << program_->error_output();
    for (const auto& [name, bytes] : files_) EXPECT_EQ(bytes_of(program_->folder() / name), bytes) << name;
    for (const auto& entry : fs::directory_iterator(program_->folder())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(files_.contains(name) || name == "zahlenflitzer" || name.starts_with("program."))
          << "a file the program made: " << name;
    }
  }

  // Some pixel of the stretched menu area (rows 8 to 14, columns 10 to 34) passes `test`, or
  // with `every`, all of them do.
  bool menu_area_is(const std::function<bool(std::uint32_t)>& test, bool every = false) {
    const double sx = server_.width() / 640.0, sy = server_.height() / 400.0;
    return eventually([&] {
      const Shot shot = x_.screenshot();
      bool any = false, all = true;
      for (int y = static_cast<int>(7 * 16 * sy); y < static_cast<int>(14 * 16 * sy); y += 2)
        for (int x = static_cast<int>(9 * 8 * sx); x < static_cast<int>(34 * 8 * sx); x += 2) {
          const bool passes = test(shot.at(x, y));
          any = any || passes;
          all = all && passes;
        }
      return every ? all : any;
    });
  }

  XvfbServer server_;
  XClient x_{server_.display()};
  std::unique_ptr<ProgramRun> program_;
  std::map<std::string, std::string> files_;
  unsigned long window_ = 0;
};

TEST_F(FirstEditionWindow, StartPictureMenuAndEndInAWindow) {
  // A hand-set smoothing of 2 asks for no full screen, so everything shows 1:1 in the window.
  start(class_files(" 2            4 \r\n 1 \r\n 0 \r\n 0 \r\n 2 \r\n"));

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
  ASSERT_TRUE(menu_area_is([](std::uint32_t pixel) { return ((pixel >> 8) & 0xFF) > 160 && (pixel >> 16) < 160; }))
      << "no green menu item";
  EXPECT_TRUE(size_is(server_.width(), server_.height()));
  press("Down Down Down Down Down Down Return");
  // The end clears the screen and then drops the waiting keys: the key must come after that.
  ASSERT_TRUE(menu_area_is([](std::uint32_t pixel) { return pixel == 0; }, true)) << "the menu stayed";
  std::this_thread::sleep_for(300ms);
  press("space");
  expect_orderly_end();
}

}  // namespace
}  // namespace window_test

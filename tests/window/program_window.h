// A fixture for the tests that run one of the two programs in a real window: its own Xvfb, the
// program started in a class folder of the test's own with -geometry +0+0, real keys through
// xdotool, and checks of what the window shows and what the folder holds at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "x11_session.h"

namespace window_test {

std::string bytes_of(const std::filesystem::path& file);

// The seven data files of a class folder, and the start picture when the folder has one.
std::map<std::string, std::string> lesson_files(const std::filesystem::path& folder);

// EINSTELL.DAT of the first edition with the statistics and wrong counts shown and a hand-set
// smoothing of 2, which asks for no full screen: the program stays in its window, where every
// cell shows 1:1.
inline const std::string first_edition_settings_in_a_window = " 2            4 \r\n 1 \r\n 0 \r\n 0 \r\n 2 \r\n";

class ProgramWindow : public testing::Test {
 protected:
  // Starts `program` in a fresh folder holding `files` and waits for its window.
  void start(const std::filesystem::path& program, const std::map<std::string, std::string>& files);

  void press(const std::string& keys);
  // The first edition in its window: from the start picture, 800 x 600, with Enter to the
  // menu in the 640 x 400 window.
  void enter_menu_through_the_picture();
  // Each character as its key, then Return.
  void type_line(const std::string& text);
  // Waits until the window has this size.
  bool size_is(int width, int height);
  // Waits until the text shows 1:1 in the window (a screenshot goes to `failed_shot` if not).
  void expect_text(int row, int column, const std::string& utf8, int foreground);
  // At the drill's prompt: the range editor's pupil number, then Enter in the editor, which
  // leads to the main-menu entry.
  void leave_drill_through_the_range_editor();
  // The menu's last item, then any key: the program ends with exit code 0. Works in full
  // screen too, where the end message cannot be read back cell by cell.
  void end_from_the_menu();
  // The program has ended with code 0 and left the class files as they were (BEREICHE.DAT is
  // rewritten at the menu entry with the same bytes); it made no file of its own.
  void expect_orderly_end();
  // Some pixel of the stretched menu area (rows 8 to 14, columns 10 to 34) passes `test`, or
  // with `every`, all of them do.
  bool menu_area_is(const std::function<bool(std::uint32_t)>& test, bool every = false);
  // The characters of a row's cells as the window shows them in colour 15 ('?' for a cell
  // that is none of a task's characters).
  std::string read_cells(int row, int column, int length);
  // The result of the drill task in a pupil's row, worked out from the screen: " 12 + 7 =".
  long result_of_task(int pupil);

  XvfbServer server_;
  XClient x_{server_.display()};
  std::unique_ptr<ProgramRun> program_;
  std::filesystem::path program_path_;
  std::map<std::string, std::string> files_;
  unsigned long window_ = 0;
  std::string failed_shot_ = "program-window-failed";
};

// A menu pixel that is plainly green (the marked item), and one that is black.
bool green_pixel(std::uint32_t pixel);
bool black_pixel(std::uint32_t pixel);

}  // namespace window_test

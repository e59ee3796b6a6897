/*
 * Drives one real program run for the window tests. start writes the class files into the run's
 * folder, launches the program on the test's X server and focuses its window. The other helpers
 * then send xdotool keys and poll screenshots until the expected cells or pixels appear. A test
 * must call start first, because every later helper uses program_ and window_. At the end,
 * expect_orderly_end compares the folder with the files_ kept from start.
 */
#include "program_window.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "screen/cp437.h"

namespace window_test {

namespace fs = std::filesystem;

// Reads the file in binary mode so that the \r\n line endings in the data files are compared byte
// for byte.
std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Class files that are absent from the folder are skipped, so the map holds only the files that
// exist, keyed by name.
std::map<std::string, std::string> lesson_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const char* name : {"BEREICHE.DAT", "SCHUELER.DAT", "STATISTI.DAT", "RECHENAR.DAT", "EINSTELL.DAT",
                           "SUJAHR.DAT", "RECHNEN.DAT", "zf-bild.jpg"}) {
    if (fs::exists(folder / name)) files[name] = bytes_of(folder / name);
  }
  return files;
}

// files_ is set before ProgramRun is built, so the callback writes exactly the files this run was
// given.
void ProgramWindow::start(const fs::path& program, const std::map<std::string, std::string>& files) {
  program_path_ = program;
  files_ = files;
  // Without a window manager nothing places the window: under a bare Xvfb the program's
  // window comes up at -1,-1, its first pixel row and column off the screen. A position
  // given as a person's window manager would give one keeps every cell readable.
  program_ = std::make_unique<ProgramRun>(program, server_.display(), std::vector<std::string>{"-geometry", "+0+0"},
                                          [&](const fs::path& folder) {
                                            for (const auto& [name, bytes] : files_)
                                              std::ofstream(folder / name, std::ios::binary) << bytes;
                                          });
  // A zero window id means no window with this title appeared, and the assertion then shows the
  // program's own error output.
  window_ = x_.find_window("Untitled");
  ASSERT_NE(window_, 0u) << program_->error_output();
  xdotool(server_.display(), "windowfocus --sync " + std::to_string(window_));
}

void ProgramWindow::press(const std::string& keys) {
  ASSERT_TRUE(xdotool(server_.display(), "key --delay 30 " + keys));
}

// For "12" the keys sent are "1 2 Return".
void ProgramWindow::type_line(const std::string& text) {
  std::string keys;
  for (const char c : text) keys += std::string(1, c) + " ";
  press(keys + "Return");
}

// Each step waits for its window size before it checks any text, because the cells are read
// against the window's current geometry.
void ProgramWindow::enter_menu_through_the_picture() {
  ASSERT_TRUE(size_is(800, 600));
  expect_text(1, 1, "PRESS ENTER? ", 15);
  press("Return");
  ASSERT_TRUE(size_is(640, 400));
  expect_text(8, 36, "<==", 15);
}

bool ProgramWindow::size_is(int width, int height) {
  return eventually([&] {
    const Geometry g = x_.geometry(window_);
    return g.width == width && g.height == height;
  });
}

// The UTF-8 text is converted to code page 437 before matching, and polling keeps the last
// screenshot. The check is then repeated on that same shot so that a failure reports the row and
// column.
void ProgramWindow::expect_text(int row, int column, const std::string& utf8, int foreground) {
  const std::string text = screen::cp437::from_utf8(utf8);
  Shot shot;
  const bool shown = eventually([&] {
    shot = x_.screenshot();
    return static_cast<bool>(text_shown(shot, x_.geometry(window_), row, column, text, foreground, 0));
  });
  if (!shown) shot.save_png(failed_shot_);
  EXPECT_TRUE(text_shown(shot, x_.geometry(window_), row, column, text, foreground, 0)) << row << "," << column;
}

void ProgramWindow::leave_drill_through_the_range_editor() {
  type_line("4182");
  expect_text(2, 1, "  EINSTELLUNGEN:", 15);
  press("Return");
}

// Six Downs move to the menu's last item.
void ProgramWindow::end_from_the_menu() {
  press("Down Down Down Down Down Down Return");
  std::this_thread::sleep_for(300ms);  // the end drops the keys waiting before its message
  press("space");
  const auto exit_code = program_->wait_exit();
  ASSERT_TRUE(exit_code.has_value()) << "the program did not end";
  EXPECT_EQ(*exit_code, 0) << program_->error_output();
}

// Apart from the class files, the folder may hold only the program itself and files whose names
// start with "program.".
void ProgramWindow::expect_orderly_end() {
  const auto exit_code = program_->wait_exit();
  ASSERT_TRUE(exit_code.has_value()) << "the program did not end";
  EXPECT_EQ(*exit_code, 0) << program_->error_output();
  for (const auto& [name, bytes] : files_) EXPECT_EQ(bytes_of(program_->folder() / name), bytes) << name;
  const std::string program_name = program_path_.filename().string();
  for (const auto& entry : fs::directory_iterator(program_->folder())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(files_.contains(name) || name == program_name || name.starts_with("program."))
        << "a file the program made: " << name;
  }
}

// The area is scaled from the 640 x 400 grid and sampled every second pixel. On a 1280-wide
// screen, sx is 2, so x runs from 144 up to 543.
bool ProgramWindow::menu_area_is(const std::function<bool(std::uint32_t)>& test, bool every) {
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

// Candidates are tried in order with a space first, so a blank cell reads as ' '. A cell that
// matches none of them in colour 15 on black reads as '?'.
std::string ProgramWindow::read_cells(int row, int column, int length) {
  const Shot shot = x_.screenshot();
  const Geometry origin = x_.geometry(window_);
  std::string text;
  for (int c = column; c < column + length; ++c) {
    char found = '?';
    for (const char candidate : std::string(" 0123456789+-.:=")) {
      if (cell_shown(shot, origin, row, c, static_cast<std::uint8_t>(candidate), 15, 0)) {
        found = candidate;
        break;
      }
    }
    text += found;
  }
  return text;
}

// For a row such as " 12 + 7 =", the first number is 12, the sign is '+', the second number is 7
// and the rest must start with " =". A '.' stands for multiplication and a ':' for division.
long ProgramWindow::result_of_task(int pupil) {
  const std::string task = read_cells(pupil + 2, 14, 15);
  char* rest = nullptr;
  const long first = std::strtol(task.c_str(), &rest, 10);
  while (*rest == ' ') ++rest;
  const char sign = *rest++;
  const long second = std::strtol(rest, &rest, 10);
  EXPECT_EQ(std::string(rest).substr(0, 2), " =") << task;
  switch (sign) {
    case '+': return first + second;
    case '-': return first - second;
    case '.': return first * second;
    case ':': return first / second;
  }
  ADD_FAILURE() << "no task in row " << pupil + 2 << ": \"" << task << '"';
  return 0;
}

// The green channel must be above 160 while everything above it, meaning red, stays below 160;
// 0x00FF00 passes.
bool green_pixel(std::uint32_t pixel) { return ((pixel >> 8) & 0xFF) > 160 && (pixel >> 16) < 160; }
bool black_pixel(std::uint32_t pixel) { return pixel == 0; }

}  // namespace window_test

// For the tests that drive a real window: an Xvfb server of the test's own on a free display,
// the program under test started on it, real key presses through xdotool, and screenshots
// read back cell by cell through the program's own font table and palette.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct _XDisplay;

namespace window_test {

using namespace std::chrono_literals;

// Waits until `condition` holds, looking every 20 ms; false when `timeout` passes first.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5000ms);

class XvfbServer {
 public:
  explicit XvfbServer(int width = 1280, int height = 1024);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& display() const { return display_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  int width_;
  int height_;
};

// A program started in a folder of its own (a copy of the executable, so that files beside
// it are the test's own).
class ProgramRun {
 public:
  // `display` empty: started without a display.
  ProgramRun(const std::filesystem::path& executable, const std::string& display,
             const std::vector<std::string>& arguments = {},
             const std::function<void(const std::filesystem::path& folder)>& prepare = {});
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // The exit code, once the program has ended within `timeout`.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = 5000ms);
  bool running();
  std::string error_output() const;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  std::optional<int> exit_code_;
};

struct Geometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A screenshot: 0xRRGGBB pixels.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  void save_png(const std::string& name) const;  // into the test's screenshot folder
  void save_jpeg(const std::filesystem::path& path) const;
  std::vector<unsigned char> rgb_bytes() const;
};

class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  // The top-level window with this name, once it exists.
  unsigned long find_window(const std::string& name, std::chrono::milliseconds timeout = 5000ms);
  std::string window_name(unsigned long window);
  Geometry geometry(unsigned long window);  // position on the root window
  Shot screenshot();
  // What a window manager sends when the user closes a window.
  void close_window(unsigned long window);

 private:
  _XDisplay* display_ = nullptr;
  std::string name_;
};

// Runs xdotool on a display with these arguments; true when it succeeded.
bool xdotool(const std::string& display, const std::string& arguments);

// The cell at (row, column) of a text screen whose top-left pixel is at `origin`, in a frame
// stretched by `scale` (1 in a window), holds `character` in these palette colours. `blinking`
// accepts the blink phase in which only the background shows.
testing::AssertionResult cell_shown(const Shot& shot, Geometry origin, int row, int column,
                                    std::uint8_t character, int foreground, int background,
                                    bool blinking = false, double scale_x = 1, double scale_y = 1);
// Each byte of a code-page-437 text in consecutive cells.
testing::AssertionResult text_shown(const Shot& shot, Geometry origin, int row, int column,
                                    const std::string& text, int foreground, int background,
                                    bool blinking = false, double scale_x = 1, double scale_y = 1);

// The path of the demo program, set by the build.
std::filesystem::path demo_program();

}  // namespace window_test

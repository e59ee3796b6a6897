// The share of one core the first edition uses in a real window while its drill waits: at the
// pupil-number prompt and after a verdict, each over five spans of two seconds. The program
// runs from a class folder of its own holding the build's first lesson (in a window, not full
// screen); keys reach the window through the X server. Needs an X display;
// `cmake --build BUILD --target run_drill_window_bench` runs it under an Xvfb of its own.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/core_share.h"
#include "bench/x_keys.h"
#include "drill/screens.h"
#include "screen/window/window_program.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* folder_variable = "ZF_DRILL_WINDOW_BENCH_FOLDER";

std::atomic<unsigned long> window{0};
std::atomic<int> frames{0};

// Five spans of two seconds: the median share in per cent, and the lowest and highest.
void print_core_share(const char* where) {
  const bench::CoreShare share = bench::measure_core_share(5, 2s);
  std::printf("share of one core %-28s %5.2f %% median, %.2f-%.2f %%   (goal: under 1 %%)\n", where, share.median,
              share.lowest, share.highest);
  std::fflush(stdout);
}

void send_keys(Display* display, std::initializer_list<KeySym> keysyms) {
  for (const KeySym keysym : keysyms) {
    bench::send_key(display, window, keysym);
    std::this_thread::sleep_for(40ms);
  }
}

void drive() {
  while (frames == 0) std::this_thread::sleep_for(10ms);
  Display* display = XOpenDisplay(nullptr);
  std::this_thread::sleep_for(500ms);
  send_keys(display, {XK_Return});  // the start picture
  std::this_thread::sleep_for(700ms);
  send_keys(display, {XK_Return});  // the menu's first item: the drill
  std::this_thread::sleep_for(1500ms);
  print_core_share("at the pupil-number prompt:");

  send_keys(display, {XK_3, XK_Return, XK_7, XK_Return});  // pupil 3 answers; the verdict waits for a key
  std::this_thread::sleep_for(500ms);
  print_core_share("after a verdict:");

  send_keys(display, {XK_Return});  // the new task
  send_keys(display, {XK_4, XK_1, XK_8, XK_2, XK_Return});  // out through the range editor
  send_keys(display, {XK_Return});
  std::this_thread::sleep_for(300ms);
  send_keys(display, {XK_Return});  // the start picture
  std::this_thread::sleep_for(300ms);
  send_keys(display, {XK_Down, XK_Down, XK_Down, XK_Down, XK_Down, XK_Down, XK_Return});
  std::this_thread::sleep_for(300ms);
  send_keys(display, {XK_space});
  XCloseDisplay(display);
}

// Copies the first lesson and this program into a class folder of their own and runs the copy
// there, as a teacher's program runs from its own folder.
int run_in_class_folder(char** argv) {
  std::string pattern = (fs::temp_directory_path() / "zf-drill-window-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("drill_window_bench: class folder");
    return 1;
  }
  const fs::path folder = pattern;
  for (const auto& entry : fs::directory_iterator(FIRST_LESSON_FOLDER)) fs::copy(entry.path(), folder / entry.path().filename());
  // Smoothing 2 asks for no full screen: the drill stays in its window.
  std::ofstream(folder / "EINSTELL.DAT", std::ios::binary) << " 2            4 \r\n 1 \r\n 0 \r\n 0 \r\n 2 \r\n";
  const fs::path copy = folder / "zahlenflitzer";
  fs::copy_file("/proc/self/exe", copy);
  fs::permissions(copy, fs::perms::owner_all);
  ::setenv(folder_variable, folder.c_str(), 1);
  ::execv(copy.c_str(), argv);
  std::perror("drill_window_bench: start");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* folder = std::getenv(folder_variable);
  if (folder == nullptr) return run_in_class_folder(argv);

  screen::WindowHooks hooks;
  hooks.opened = [](const screen::WindowFacts& facts) { window = facts.x_window; };
  hooks.frame_shown = [](std::uint64_t) { ++frames; };
  std::thread driver(drive);
  const int exit_code = screen::run_window_program(
      argc, argv, "zahlenflitzer", [] { drill::run_program(drill::first_edition()); }, hooks);
  driver.join();
  // Pupil 3's line of the statistics holds the one answer when the drill went as planned.
  std::ifstream statistics(fs::path(folder) / "STATISTI.DAT");
  std::string line;
  for (int pupil = 1; pupil <= 3; ++pupil) std::getline(statistics, line);
  std::printf("the answer was judged and saved: %s\n",
              line.find(" 1 ") != std::string::npos ? "yes" : "no, the figures are not the drill's");
  fs::remove_all(folder);
  return exit_code;
}

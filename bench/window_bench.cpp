// Measures the window with a program that walks through the waits a teacher meets:
//   - the share of one core the whole process uses while the program waits at
//       a marker screen (a key loop without a line entry),
//       a line entry on the character screen,
//       a line entry on an 800 x 600 picture page,
//       an open error box,
//       a line entry in full screen with smoothing (on the display the bench runs on);
//   - the time from a key event sent to the window to the frame that shows it, at the key
//     loop and at the line entry;
//   - the time from the start to the first frame;
// and, for comparison, the share while a key loop polls read_key without waiting.
// Keys are sent through the X server to the window, as a keyboard's would arrive. Each wait
// is measured in several slices; the figures give the median and the range of the slices.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/core_share.h"
#include "bench/x_keys.h"
#include "screen/runtime.h"
#include "screen/window/window_program.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const Clock::time_point started = Clock::now();
constexpr int slices = 3;
constexpr auto slice_length = 2s;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// What the window thread reports, for the driver.
struct Frames {
  std::mutex mutex;
  std::condition_variable shown;
  unsigned long window = 0;
  std::uint64_t last_count = 0;
  int frames = 0;
  Clock::time_point last_frame{};

  void opened(unsigned long x_window) {
    std::lock_guard lock(mutex);
    window = x_window;
  }
  void frame(std::uint64_t change_count) {
    {
      std::lock_guard lock(mutex);
      ++frames;
      last_frame = Clock::now();
      last_count = change_count;
    }
    shown.notify_all();
  }
  std::uint64_t count() {
    std::lock_guard lock(mutex);
    return last_count;
  }
  // Waits for the first frame built from more than `count`; its time, or none.
  std::optional<Clock::time_point> wait_beyond(std::uint64_t count, std::chrono::milliseconds timeout = 3000ms) {
    std::unique_lock lock(mutex);
    if (!shown.wait_for(lock, timeout, [&] { return frames > 0 && last_count > count; })) return std::nullopt;
    return last_frame;
  }
};

Frames frames;

// Where the program waits, and the runtime's change count when it began to.
struct Stage {
  std::mutex mutex;
  std::condition_variable reached;
  int number = 0;
  std::uint64_t count = 0;

  void enter(int stage) {
    {
      std::lock_guard lock(mutex);
      number = stage;
      count = screen::Runtime::current().change_count();
    }
    reached.notify_all();
  }
  // Waits until the program waits at `stage`; the change count it began with.
  std::optional<std::uint64_t> wait_for(int stage) {
    std::unique_lock lock(mutex);
    if (!reached.wait_for(lock, 5s, [&] { return number == stage; })) return std::nullopt;
    return count;
  }
};

Stage stage;
std::atomic<bool> polling{false};

enum : int { marker_screen = 1, polling_loop, entry_on_text, entry_on_picture, error_box, entry_fullscreen, done };

using bench::send_key;

void line_entry_at(int row, const char* prompt, int stage_number) {
  screen::move_cursor(row, 1);
  screen::print_text(prompt);
  stage.enter(stage_number);
  std::string typed;
  screen::input_line(typed);
}

// The program: a menu with a marker whose key loop shows each key it gets ("p" polls
// read_key for a while, Escape goes on); then the line entries, the error box and the end.
void program() {
  screen::move_cursor(8, 10);
  screen::print_text("Zahlenflitzer starten");
  screen::move_cursor(9, 10);
  screen::print_text("Zahlenbereiche einstellen");
  screen::move_cursor(8, 36);
  screen::print_text("<==");
  screen::move_cursor(20, 1);
  while (true) {
    stage.enter(marker_screen);
    const screen::KeyCode key = screen::wait_key();
    if (key == screen::keys::escape) break;
    if (key == screen::KeyCode::of('p')) {
      stage.enter(polling_loop);
      polling = true;
      while (screen::read_key().empty()) {
      }
      polling = false;
      continue;
    }
    screen::print_text(std::to_string(key.character) + " ");
  }

  screen::clear_screen();
  line_entry_at(10, "Sch\x81lernummer? ", entry_on_text);

  const int page = screen::new_image(800, 600, 32);
  screen::set_screen(page);
  line_entry_at(1, "PRESS ENTER", entry_on_picture);
  screen::set_screen(0);

  stage.enter(error_box);
  screen::move_cursor(0, 0);  // outside the screen: the error box

  screen::set_fullscreen(true);
  line_entry_at(10, "Sch\x81lernummer? ", entry_fullscreen);
  stage.enter(done);
}

class Driver {
 public:
  void run() {
    const auto first = frames.wait_beyond(0);
    if (!first) fail("no frame came");
    std::printf("start to first frame:                   %8.1f ms\n", milliseconds(*first - started));
    display_ = XOpenDisplay(nullptr);
    {
      std::lock_guard lock(frames.mutex);
      window_ = frames.window;
    }

    if (!reach(marker_screen)) return;
    measure_share("marker screen (key loop, no line entry)");
    measure_latency("key event to frame, key loop:  ", XK_a);
    send_key(display_, window_, XK_p);
    if (!reach(polling_loop)) return;
    while (!polling) std::this_thread::sleep_for(1ms);
    measure_share("read_key loop (for comparison)");
    send_key(display_, window_, XK_space);

    send_key(display_, window_, XK_Escape);
    if (!reach(entry_on_text)) return;
    measure_share("line entry, character screen");
    measure_latency("key event to frame, line entry:", XK_1);
    send_key(display_, window_, XK_Return);

    if (!reach(entry_on_picture)) return;
    measure_share("line entry, 800 x 600 picture page");
    send_key(display_, window_, XK_Return);

    if (!reach(error_box)) return;
    measure_share("open error box");
    send_key(display_, window_, XK_y);

    if (!reach(entry_fullscreen)) return;
    std::this_thread::sleep_for(1s);  // full screen takes a moment more
    const int screen_width = DisplayWidth(display_, DefaultScreen(display_));
    const int screen_height = DisplayHeight(display_, DefaultScreen(display_));
    measure_share("line entry, full screen " + std::to_string(screen_width) + " x " +
                  std::to_string(screen_height) + ", smoothing");
    send_key(display_, window_, XK_Return);
    stage.wait_for(done);
    XCloseDisplay(display_);
  }

 private:
  [[noreturn]] void fail(const char* what) {
    std::fflush(stdout);
    std::fprintf(stderr, "window_bench: %s\n", what);
    std::_Exit(1);
  }

  // Waits until the program waits at `where` and a frame shows it, and lets it settle.
  bool reach(int where) {
    const auto count = stage.wait_for(where);
    if (!count) fail("the program did not reach the next wait");
    if (frames.count() < *count && !frames.wait_beyond(*count - 1)) fail("no frame showed the wait");
    std::this_thread::sleep_for(500ms);
    return true;
  }

  void measure_share(const std::string& wait) {
    const bench::CoreShare share = bench::measure_core_share(slices, slice_length);
    std::printf("share of one core, %-44s %6.2f %% median, %.2f-%.2f %%\n", (wait + ":").c_str(), share.median,
                share.lowest, share.highest);
  }

  void measure_latency(const char* label, KeySym first_key) {
    std::vector<double> latencies;
    for (int i = 0; i < 20; ++i) {
      const std::uint64_t count_before = frames.count();
      const Clock::time_point sent = Clock::now();
      send_key(display_, window_, first_key + static_cast<KeySym>(i % 4));
      if (const auto shown = frames.wait_beyond(count_before)) latencies.push_back(milliseconds(*shown - sent));
      // Land at different points of any frame clock.
      std::this_thread::sleep_for(std::chrono::milliseconds(150 + 7 * i));
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty())
      std::printf("%s %6.1f ms median, %.1f ms min, %.1f ms max over %zu keys\n", label,
                  latencies[latencies.size() / 2], latencies.front(), latencies.back(), latencies.size());
  }

  Display* display_ = nullptr;
  unsigned long window_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  screen::WindowHooks hooks;
  hooks.opened = [](const screen::WindowFacts& facts) {
    frames.opened(facts.x_window);
    std::printf("GLEW ready: %s, framebuffer objects: %s\n", facts.glew_ready ? "yes" : "no",
                facts.framebuffer_objects ? "yes" : "no");
  };
  hooks.frame_shown = [](std::uint64_t change_count) { frames.frame(change_count); };
  std::thread driver([] { Driver().run(); });
  const int exit_code = screen::run_window_program(argc, argv, "window_bench", program, hooks);
  driver.join();
  return exit_code;
}

// Measures the window with a program that waits for keys and shows each one:
//   - the share of one core the whole process uses while the program waits,
//   - the time from a key event sent to the window to the frame that shows the key,
//   - the time from the start to the first frame,
// and, for comparison, the share while a key loop polls read_key without waiting.
// Keys are sent through the X server to the window, as a keyboard's would arrive.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "screen/runtime.h"
#include "screen/window/window_program.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const Clock::time_point started = Clock::now();

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What the window thread reports, for the driver.
struct Frames {
  std::mutex mutex;
  std::condition_variable shown;
  unsigned long window = 0;
  std::uint64_t last_count = 0;
  int frames = 0;
  Clock::time_point first_frame{};
  Clock::time_point last_frame{};

  void opened(unsigned long x_window) {
    std::lock_guard lock(mutex);
    window = x_window;
  }
  void frame(std::uint64_t change_count) {
    {
      std::lock_guard lock(mutex);
      if (frames++ == 0) first_frame = Clock::now();
      last_frame = Clock::now();
      last_count = change_count;
    }
    shown.notify_all();
  }
  // Waits for the first frame built from more than `count`; its time, or none.
  std::optional<Clock::time_point> wait_beyond(std::uint64_t count) {
    std::unique_lock lock(mutex);
    if (!shown.wait_for(lock, 2s, [&] { return frames > 0 && last_count > count; })) return std::nullopt;
    return last_frame;
  }
};

Frames frames;
std::atomic<bool> polling{false};

void send_key(Display* display, Window window, KeySym keysym) {
  XEvent event{};
  event.xkey.type = KeyPress;
  event.xkey.display = display;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.time = CurrentTime;
  event.xkey.same_screen = True;
  event.xkey.keycode = XKeysymToKeycode(display, keysym);
  XSendEvent(display, window, True, KeyPressMask, &event);
  event.xkey.type = KeyRelease;
  XSendEvent(display, window, True, KeyReleaseMask, &event);
  XFlush(display);
}

// The program: shows each key it gets; "p" lets it poll read_key for a while; Escape ends it.
void program() {
  screen::print_text("Taste?");
  screen::move_cursor(2, 1);
  while (true) {
    const screen::KeyCode key = screen::wait_key();
    if (key == screen::keys::escape) return;
    if (key == screen::KeyCode::of('p')) {
      polling = true;
      while (screen::read_key().empty()) {
      }
      polling = false;
      continue;
    }
    screen::print_text(std::to_string(key.character) + " ");
  }
}

void drive() {
  auto first = frames.wait_beyond(0);
  if (!first) {
    std::fprintf(stderr, "window_bench: no frame came\n");
    return;
  }
  std::printf("start to first frame:             %8.1f ms\n", milliseconds(*first - started));

  Display* display = XOpenDisplay(nullptr);
  unsigned long window = 0;
  {
    std::lock_guard lock(frames.mutex);
    window = frames.window;
  }

  std::this_thread::sleep_for(500ms);  // let the start settle
  const double cpu_before = cpu_seconds();
  const Clock::time_point wall_before = Clock::now();
  std::this_thread::sleep_for(4s);
  const double share = (cpu_seconds() - cpu_before) / std::chrono::duration<double>(Clock::now() - wall_before).count();
  std::printf("share of one core while waiting:  %8.2f %%   (goal: under 1 %%)\n", 100 * share);

  std::vector<double> latencies;
  const KeySym letters[] = {XK_a, XK_b, XK_c, XK_d};
  for (int i = 0; i < 20; ++i) {
    std::uint64_t count_before = 0;
    {
      std::lock_guard lock(frames.mutex);
      count_before = frames.last_count;
    }
    const Clock::time_point sent = Clock::now();
    send_key(display, window, letters[i % 4]);
    if (const auto shown = frames.wait_beyond(count_before)) latencies.push_back(milliseconds(*shown - sent));
    std::this_thread::sleep_for(std::chrono::milliseconds(150 + 7 * i));  // land at different points of the frame clock
  }
  std::sort(latencies.begin(), latencies.end());
  if (!latencies.empty())
    std::printf("key event to frame showing it:    %8.1f ms median, %.1f ms min, %.1f ms max over %zu keys"
                "   (one frame: 33 ms)\n",
                latencies[latencies.size() / 2], latencies.front(), latencies.back(), latencies.size());

  send_key(display, window, XK_p);
  while (!polling) std::this_thread::sleep_for(1ms);
  const double poll_cpu_before = cpu_seconds();
  const Clock::time_point poll_wall_before = Clock::now();
  std::this_thread::sleep_for(2s);
  const double poll_share =
      (cpu_seconds() - poll_cpu_before) / std::chrono::duration<double>(Clock::now() - poll_wall_before).count();
  send_key(display, window, XK_space);
  std::printf("share of one core, read_key loop: %8.2f %%   (for comparison)\n", 100 * poll_share);

  std::this_thread::sleep_for(200ms);
  send_key(display, window, XK_Escape);
  XCloseDisplay(display);
}

}  // namespace

int main(int argc, char** argv) {
  screen::WindowHooks hooks;
  hooks.opened = [](const screen::WindowFacts& facts) {
    frames.opened(facts.x_window);
    std::printf("GLEW ready: %s, framebuffer objects: %s\n", facts.glew_ready ? "yes" : "no",
                facts.framebuffer_objects ? "yes" : "no");
  };
  hooks.frame_shown = [](std::uint64_t change_count) { frames.frame(change_count); };
  std::thread driver(drive);
  const int exit_code = screen::run_window_program(argc, argv, "window_bench", program, hooks);
  driver.join();
  return exit_code;
}

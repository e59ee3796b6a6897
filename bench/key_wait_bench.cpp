// What a program costs while it waits for a key: the processor time of the program thread
// over two seconds of waiting, and the time from a key arriving to the program having it.
// Compared with a loop that polls read_key without pause. Prints figures; asserts nothing.
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "screen/runtime.h"

namespace {

class WaitingBackend : public screen::Backend {
 public:
  void wait_for_input(screen::Runtime& runtime) override {
    runtime.keys().wait(std::chrono::milliseconds(1000));
  }
  bool ask_continue(screen::Runtime&, const std::string&, const std::string&) override { return true; }
  double clock_seconds_since_midnight() override { return 0; }
};

double thread_cpu_seconds(pthread_t thread) {
  clockid_t clock;
  pthread_getcpuclockid(thread, &clock);
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void measure(const char* name, bool polling) {
  WaitingBackend backend;
  screen::Runtime runtime(backend, "bench", std::filesystem::temp_directory_path());
  std::atomic<bool> got_key{false};
  std::chrono::steady_clock::time_point got_at;
  std::thread program([&] {
    runtime.run([&] {
      if (polling) {
        while (screen::read_key().empty()) {
        }
      } else {
        screen::wait_key();
      }
      got_at = std::chrono::steady_clock::now();
      got_key = true;
      screen::wait_key();  // until the stop
    });
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const double cpu_before = thread_cpu_seconds(program.native_handle());
  const auto wall_before = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const double cpu = thread_cpu_seconds(program.native_handle()) - cpu_before;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
  const auto pushed_at = std::chrono::steady_clock::now();
  runtime.keys().push(screen::keys::enter);
  while (!got_key) std::this_thread::yield();
  const double latency_us = std::chrono::duration<double, std::micro>(got_at - pushed_at).count();
  runtime.keys().request_stop();
  program.join();
  std::printf("%-28s core share while waiting: %6.2f %%   key to program: %8.1f us\n", name,
              100.0 * cpu / wall, latency_us);
}

}  // namespace

int main() {
  measure("wait_key (sleeps)", false);
  measure("read_key loop (polls)", true);
}

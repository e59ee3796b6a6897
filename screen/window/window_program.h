// The start of a program for people: the window, the program thread, and the way out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace screen {

// Makes the executable's folder the working directory, starts the program thread with
// `main_routine` and serves the window (640 x 400, "Untitled") on the calling thread until the
// program ends; gives the program's exit code. Without a display it says so in one line on
// stderr and gives 1. freeglut reads its own options (-geometry, -iconic, -display) from argv.
int run_window_program(int argc, char** argv, const std::string& program_name,
                       const std::function<void()>& main_routine);

// What the window found when it opened.
struct WindowFacts {
  bool glew_ready = false;
  bool framebuffer_objects = false;
  unsigned long x_window = 0;
};

// For measurements and tests: called on the window thread.
struct WindowHooks {
  // An error box is about to be drawn; a test may hold the window up here, as a slow machine
  // would, while keys are on their way.
  std::function<void()> box_coming;
  std::function<void(const WindowFacts&)> opened;
  // A new frame is on the screen; `change_count` is the runtime's count it was built from.
  std::function<void(std::uint64_t change_count)> frame_shown;
};

int run_window_program(int argc, char** argv, const std::string& program_name,
                       const std::function<void()>& main_routine, const WindowHooks& hooks);

}  // namespace screen

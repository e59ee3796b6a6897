#include "window_program.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <thread>

#include "screen/runtime.h"
#include "window.h"
#include "window_backend.h"

namespace screen {

namespace {

// The executable's folder: every relative file name of a program means a file beside it.
std::filesystem::path program_folder(const char* argv0) {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return executable.parent_path();
  return std::filesystem::absolute(argv0 != nullptr ? argv0 : ".").parent_path();
}

// The display freeglut will open: its -display option, or $DISPLAY.
bool display_reachable(int argc, char** argv) {
  const char* name = nullptr;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-display") == 0) name = argv[i + 1];
  Display* display = XOpenDisplay(name);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace

int run_window_program(int argc, char** argv, const std::string& program_name,
                       const std::function<void()>& main_routine) {
  return run_window_program(argc, argv, program_name, main_routine, WindowHooks{});
}

int run_window_program(int argc, char** argv, const std::string& program_name,
                       const std::function<void()>& main_routine, const WindowHooks& hooks) {
  const std::filesystem::path folder = program_folder(argc > 0 ? argv[0] : nullptr);
  std::error_code error;
  std::filesystem::current_path(folder, error);
  if (!display_reachable(argc, argv)) {
    std::cerr << program_name << ": no display; start it on a desktop, or under Xvfb: xvfb-run ./"
              << program_name << "\n";
    return 1;
  }
  // Without a graphics card Mesa draws in software, and by default it wakes a drawing thread
  // for every core at every frame: for the few cells of a cursor blink that costs more than
  // the drawing. Two threads still stretch a whole frame over a large display quickly. Set
  // before any other thread starts; a value given from outside stays.
  setenv("LP_NUM_THREADS", "2", 0);

  ErrorBoxExchange box;
  WindowWaker waker;
  WindowBackend backend(box, waker);
  Runtime runtime(backend, program_name, folder);
  std::atomic<bool> program_done{false};
  int exit_code = 0;
  std::thread program([&] {
    try {
      exit_code = runtime.run(main_routine);
    } catch (const std::exception& failure) {
      std::cerr << program_name << ": " << failure.what() << "\n";
      exit_code = 1;
    }
    program_done = true;
    waker.wake();
  });

  serve_window(argc, argv, runtime, box, waker, program_done, hooks);

  // The window is gone; a program still running ends as when its window is closed.
  runtime.keys().request_stop();
  box.close();
  program.join();
  return exit_code;
}

}  // namespace screen

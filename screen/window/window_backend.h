// The backend for people: keys come from the window, the error box is the window's, the
// clock is the local time. The program thread calls it; it never touches freeglut or
// OpenGL, it only hands questions over to the window thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "error_box.h"
#include "screen/backend.h"

namespace screen {

// Wakes the window thread, which sleeps until an X event, a blink or this: the program
// thread after it changed the screen, and the end of the program. A wake while the window
// is not asleep costs nothing; the window looks at everything before it sleeps again.
class WindowWaker {
 public:
  WindowWaker();
  ~WindowWaker();
  WindowWaker(const WindowWaker&) = delete;
  WindowWaker& operator=(const WindowWaker&) = delete;

  // Any thread.
  void wake();
  // Window thread: before it looks whether anything is new and then sleeps on `fd()`, and
  // after it woke.
  void arm();
  void drain();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::atomic<bool> armed_{false};
};

// The error box's hand-over: the program thread asks and waits, the window shows the box and
// answers.
class ErrorBoxExchange {
 public:
  // Program thread: waits for the answer; No when the program is stopped meanwhile.
  bool ask(Runtime& runtime, ErrorBoxQuestion question);

  // Window thread.
  std::optional<ErrorBoxQuestion> open_question() const;
  void answer(bool yes);
  // The window is gone: the open question and every later one are answered No.
  void close();

 private:
  mutable std::mutex mutex_;
  std::condition_variable answered_;
  std::optional<ErrorBoxQuestion> question_;
  std::optional<bool> answer_;
  std::uint64_t asked_ = 0;
  bool closed_ = false;
};

class WindowBackend : public Backend {
 public:
  WindowBackend(ErrorBoxExchange& box, WindowWaker& waker) : box_(box), waker_(waker) {}

  void wait_for_input(Runtime& runtime) override;
  void found_no_key(Runtime& runtime) override;
  bool ask_continue(Runtime& runtime, const std::string& title, const std::string& text) override;
  double clock_seconds_since_midnight() override;
  void display_changed() override { waker_.wake(); }

 private:
  ErrorBoxExchange& box_;
  WindowWaker& waker_;
};

}  // namespace screen

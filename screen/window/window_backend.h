// The backend for people: keys come from the window, the error box is the window's, the
// clock is the local time. The program thread calls it; it never touches freeglut or
// OpenGL, it only hands questions over to the window thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "error_box.h"
#include "screen/backend.h"

namespace screen {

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
  bool closed_ = false;
};

class WindowBackend : public Backend {
 public:
  explicit WindowBackend(ErrorBoxExchange& box) : box_(box) {}

  void wait_for_input(Runtime& runtime) override;
  void found_no_key(Runtime& runtime) override;
  bool ask_continue(Runtime& runtime, const std::string& title, const std::string& text) override;
  double clock_seconds_since_midnight() override;

 private:
  ErrorBoxExchange& box_;
};

}  // namespace screen

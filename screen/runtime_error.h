// Runtime errors and program steps.
//
// A failing runtime operation raises its error. The rest of the program step in which it
// happened is skipped, the error box is shown after that step, and Yes goes on with the next
// step while No ends the program like closing the window. A program marks a step with
// `step("where", [&] { ... })`; an operation called outside any marked step is a step of
// its own, so its box is shown at once and the program goes on after it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace screen {

enum ErrorNumber : int {
  illegal_function_call = 5,
  overflow_error = 6,
  bad_file_name_or_number = 52,
  file_not_found = 53,
  device_io_error = 57,
  disk_full = 61,
  input_past_end_of_file = 62,
  permission_denied = 70,
  path_not_found = 76,
  invalid_handle = 258,
};

// "Illegal function call", "File not found", ...; "Unprintable error" for unknown numbers.
std::string_view error_text(int number);

// Thrown to end the program at once: the window was closed, Alt+F4 or Ctrl+Break, or No in
// the error box. Not an std::exception, so that nothing in a program catches it by accident.
struct ProgramStop {};

// Thrown by end_program() after its key: an orderly end with an exit code.
struct ProgramEnd {
  int exit_code = 0;
};

// Shows the error box and returns the answer: true for Yes (continue), false for No.
class ErrorBoxHandler {
 public:
  virtual ~ErrorBoxHandler() = default;
  virtual bool ask_continue(int number, std::string_view where) = 0;
};

// The handler of the calling thread (each program thread installs its own); returns the
// previous one.
ErrorBoxHandler* set_error_box_handler(ErrorBoxHandler* handler);

// Called by an operation that failed, after it has left its target as the failure leaves it,
// as the operation's last action: `operation` names it ("open_file") for the box.
// Inside a marked step it throws to skip the rest of the step; outside one it shows the box
// at once and returns when the answer is Yes. No throws ProgramStop.
void raise_error(int number, std::string_view operation);

// Runs one program step; see the top of this file.
void step(std::string_view where, const std::function<void()>& body);

}  // namespace screen

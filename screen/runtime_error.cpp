/*
 * Keeps the per-thread error state: raise_error either throws StepFailed out to the innermost open
 * step, or shows the box at once when no step is open. The box goes through the thread's installed
 * handler, and a No answer throws ProgramStop.
 */
#include "runtime_error.h"

#include <string>

namespace screen {

namespace {

// Raised inside a marked step: carries the error to the step's end.
struct StepFailed {
  int number;
  std::string operation;
};

thread_local ErrorBoxHandler* box_handler = nullptr;
// Counts nested steps on this thread; the innermost step catches a failure, and the outer one then
// goes on.
thread_local int open_steps = 0;

void show_box(int number, std::string_view where) {
  // Without a handler there is nobody to ask: the answer is Yes.
  if (box_handler != nullptr && !box_handler->ask_continue(number, where)) throw ProgramStop{};
}

}  // namespace

std::string_view error_text(int number) {
  switch (number) {
    case illegal_function_call: return "Illegal function call";
    case overflow_error: return "Overflow";
    case bad_file_name_or_number: return "Bad file name or number";
    case file_not_found: return "File not found";
    case device_io_error: return "Device I/O error";
    case disk_full: return "Disk full";
    case input_past_end_of_file: return "Input past end of file";
    case permission_denied: return "Permission denied";
    case path_not_found: return "Path not found";
    case invalid_handle: return "Invalid handle";
    default: return "Unprintable error";
  }
}

ErrorBoxHandler* set_error_box_handler(ErrorBoxHandler* handler) {
  ErrorBoxHandler* previous = box_handler;
  box_handler = handler;
  return previous;
}

void raise_error(int number, std::string_view operation) {
  if (open_steps > 0) throw StepFailed{number, std::string(operation)};
  show_box(number, operation);
}

void step(std::string_view where, const std::function<void()>& body) {
  ++open_steps;
  try {
    body();
  } catch (const StepFailed& failure) {
    --open_steps;
    // The count is lowered before the box, so a ProgramStop from No leaves it balanced. The
    // location reads, for example, "load (open_file)".
    show_box(failure.number, std::string(where) + " (" + failure.operation + ")");
    return;
  } catch (...) {
    // Any other exception, ProgramStop included, passes through with the count lowered.
    --open_steps;
    throw;
  }
  --open_steps;
}

}  // namespace screen

// What differs between the window for people and the headless backend of the tests: where
// keys come from, who answers the error box, what the clock says. The program logic cannot
// tell them apart.
#pragma once

#include <string>

namespace screen {

class Runtime;

class Backend {
 public:
  virtual ~Backend() = default;

  // The program waits for a key (the key ring is empty or the program is paused). Returns
  // when something may have changed: a key, the end of a pause, a stop request.
  virtual void wait_for_input(Runtime& runtime) = 0;
  // read_key found no key waiting.
  virtual void found_no_key(Runtime&) {}
  // Shows the modal error box and returns true for Yes, false for No.
  virtual bool ask_continue(Runtime& runtime, const std::string& title, const std::string& text) = 0;
  // Seconds since local midnight.
  virtual double clock_seconds_since_midnight() = 0;
  // A full-screen request was posted (Runtime::display_mode()); the window carries it out
  // with its next frame.
  virtual void fullscreen_requested(Runtime&) {}
  // Something visible changed (Runtime::change_count() moved); any thread may call it.
  virtual void display_changed() {}
};

}  // namespace screen

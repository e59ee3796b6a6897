// Pause and Break, which freeglut does not report: a second connection to the X server
// that listens to the key presses of the program's window beside freeglut.
#pragma once

#include <vector>

#include "key_translation.h"

struct _XDisplay;

namespace screen {

class BreakKeys {
 public:
  // `display_name` is the display freeglut opened, `window` its window.
  BreakKeys(const char* display_name, unsigned long window);
  ~BreakKeys();
  BreakKeys(const BreakKeys&) = delete;
  BreakKeys& operator=(const BreakKeys&) = delete;

  // The Pause and Break presses since the last call; never waits.
  std::vector<TranslatedKey> take();
  // The connection to wait on for more; -1 without one.
  int fd() const;

 private:
  _XDisplay* display_ = nullptr;
};

}  // namespace screen

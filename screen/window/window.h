// The window: freeglut's event loop on the start-up thread, frames as one OpenGL texture,
// keys into the key ring, full screen, and the error box. Only this thread calls freeglut
// and OpenGL; the program thread is met through the runtime's display state, its key ring
// and the error box's hand-over.
#pragma once

#include <atomic>

#include "window_backend.h"
#include "window_program.h"

namespace screen {

class Runtime;

// Opens the window and runs its loop until the program is done (`program_done`) or the
// window is closed, Alt+F4 or Ctrl+Break are pressed (a stop is requested then).
void serve_window(int& argc, char** argv, Runtime& runtime, ErrorBoxExchange& box, WindowWaker& waker,
                  const std::atomic<bool>& program_done, const WindowHooks& hooks);

}  // namespace screen

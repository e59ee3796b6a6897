// Keys sent to a window through the X server, as a keyboard's would arrive: a press and a
// release of one key.
#pragma once

#include <X11/Xlib.h>

namespace bench {

inline void send_key(Display* display, Window window, KeySym keysym) {
  XEvent event{};
  event.xkey.type = KeyPress;
  event.xkey.display = display;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.time = CurrentTime;
  event.xkey.same_screen = True;
  event.xkey.keycode = XKeysymToKeycode(display, keysym);
  XSendEvent(display, window, True, KeyPressMask, &event);
  event.xkey.type = KeyRelease;
  XSendEvent(display, window, True, KeyReleaseMask, &event);
  XFlush(display);
}

}  // namespace bench

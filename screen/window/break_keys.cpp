/*
 * Opens a separate X connection, selects key presses on the given window, and drains pending
 * events without blocking. It keeps only the keys the translation maps to an action. When the
 * connection fails to open, fd gives -1 and take gives nothing.
 */
#include "break_keys.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace screen {

BreakKeys::BreakKeys(const char* display_name, unsigned long window) {
  display_ = XOpenDisplay(display_name);
  if (display_ == nullptr) return;
  // KeyPress may be selected by every client at once; freeglut keeps its own selection.
  XSelectInput(display_, window, KeyPressMask);
  XFlush(display_);
}

BreakKeys::~BreakKeys() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

int BreakKeys::fd() const { return display_ != nullptr ? ConnectionNumber(display_) : -1; }

std::vector<TranslatedKey> BreakKeys::take() {
  std::vector<TranslatedKey> found;
  if (display_ == nullptr) return found;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type != KeyPress) continue;
    // Index 0 gives the unshifted keysym; the Ctrl state is passed separately from the event.
    const KeySym keysym = XLookupKeysym(&event.xkey, 0);
    const TranslatedKey key = translate_x11_keysym(keysym, (event.xkey.state & ControlMask) != 0);
    if (key.action != KeyAction::ignore) found.push_back(key);
  }
  return found;
}

}  // namespace screen

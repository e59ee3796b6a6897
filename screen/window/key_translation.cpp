/*
 * Maps the three kinds of key report the window gets (freeglut's character bytes, its special keys
 * and X11 keysyms) either to a key for the key ring or to an action the runtime carries out
 * itself. Anything not recognised comes back as the default TranslatedKey, whose action is ignore.
 */
#include "key_translation.h"

#include <GL/freeglut.h>
#include <X11/keysym.h>

#include "screen/cp437.h"

namespace screen {

namespace {
constexpr TranslatedKey queued(KeyCode key) { return {KeyAction::queue, key}; }
constexpr TranslatedKey action(KeyAction what) { return {what, KeyCode::none()}; }

constexpr std::uint8_t delete_scan_code = 83;
}  // namespace

TranslatedKey translate_character(unsigned char byte, bool alt) {
  switch (byte) {
    // Alt+Enter is taken by the window for full screen; Enter alone goes to the program.
    case 13: return alt ? action(KeyAction::toggle_fullscreen) : queued(keys::enter);
    case 8: return queued(keys::backspace);
    case 27: return queued(keys::escape);
    // This gives the same extended code as GLUT_KEY_DELETE below, so Delete reaches the program as
    // one key whichever way it arrives.
    case 127: return queued(KeyCode::extended(delete_scan_code));  // X gives Delete as DEL
    default: break;
  }
  // Other bytes go through cp437::from_typed, and a byte it gives nothing for is ignored.
  if (const auto typed = cp437::from_typed(static_cast<char32_t>(byte))) return queued(KeyCode::of(*typed));
  return {};
}

TranslatedKey translate_special(int glut_key, bool alt) {
  if (glut_key >= GLUT_KEY_F1 && glut_key <= GLUT_KEY_F10) {
    if (glut_key == GLUT_KEY_F4 && alt) return action(KeyAction::stop);
    // F1 to F10 take consecutive codes from 59, so F1 gives 59 and F10 gives 68. Alt+F4 is checked
    // first so that it stops the program instead.
    return queued(KeyCode::extended(static_cast<std::uint8_t>(59 + glut_key - GLUT_KEY_F1)));
  }
  switch (glut_key) {
    case GLUT_KEY_F11: return queued(KeyCode::extended(133));
    case GLUT_KEY_F12: return queued(KeyCode::extended(134));
    case GLUT_KEY_UP: return queued(keys::up);
    case GLUT_KEY_DOWN: return queued(keys::down);
    case GLUT_KEY_LEFT: return queued(keys::left);
    case GLUT_KEY_RIGHT: return queued(keys::right);
    case GLUT_KEY_HOME: return queued(KeyCode::extended(71));
    case GLUT_KEY_END: return queued(KeyCode::extended(79));
    case GLUT_KEY_PAGE_UP: return queued(KeyCode::extended(73));
    case GLUT_KEY_PAGE_DOWN: return queued(KeyCode::extended(81));
    case GLUT_KEY_INSERT: return queued(KeyCode::extended(82));
    case GLUT_KEY_DELETE: return queued(KeyCode::extended(delete_scan_code));
    default: return {};  // modifiers, Num Lock, the keypad's 5 without Num Lock
  }
}

TranslatedKey translate_x11_keysym(unsigned long keysym, bool control) {
  // Ctrl+Pause is tested before plain Pause, so it stops the program rather than pausing it.
  if (keysym == XK_Break || (keysym == XK_Pause && control)) return action(KeyAction::stop);
  if (keysym == XK_Pause) return action(KeyAction::pause);
  return {};
}

}  // namespace screen

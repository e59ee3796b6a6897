// What a key pressed in the window means: a key for the program, or something the runtime
// answers itself. Pure, so the whole table is tested without a window.
#pragma once

#include "screen/key_ring.h"

namespace screen {

enum class KeyAction {
  ignore,             // nothing the program or the runtime knows
  queue,              // `key` goes to the key ring
  toggle_fullscreen,  // Alt+Enter
  pause,              // Pause: the program halts until the next key
  stop,               // Alt+F4, Ctrl+Break: the program ends as when the window is closed
};

struct TranslatedKey {
  KeyAction action = KeyAction::ignore;
  KeyCode key;
  bool operator==(const TranslatedKey&) const = default;
};

// freeglut's keyboard callback: the byte XLookupString made of the key. freeglut 3.4 gives
// Latin-1 here ("ä" arrives as 0xE4), so a byte is its own Unicode character. The keypad's
// digits (with Num Lock) and its Enter arrive as the main keys' bytes.
TranslatedKey translate_character(unsigned char byte, bool alt);

// freeglut's special-key callback: GLUT_KEY_* codes.
TranslatedKey translate_special(int glut_key, bool alt);

// The keys freeglut does not report, read from X11 beside it: Pause, and Ctrl+Pause, which
// X calls Break.
TranslatedKey translate_x11_keysym(unsigned long keysym, bool control);

}  // namespace screen

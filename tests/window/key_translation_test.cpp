/*
 * Checks the pure key translation that turns freeglut character and special keys and X11 keysyms
 * into either a key code for the program's queue, a runtime action, or nothing. Each of the three
 * translators gets its own table of inputs and expected results, so a new key mapping only needs
 * one more row. No window or display is involved: only the translation functions and the
 * key-symbol constants are used.
 */
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <X11/keysym.h>

#include "screen/window/key_translation.h"

namespace screen {
namespace {

// Builds the expected result for a key that goes into the program's queue, so the table rows stay
// short.
constexpr TranslatedKey queued(KeyCode key) { return {KeyAction::queue, key}; }
// Builds the expected result for a key that triggers an action instead of being queued; its key
// code is KeyCode::none(), so the comparison also checks that no code is attached.
constexpr TranslatedKey runtime_action(KeyAction action) { return {action, KeyCode::none()}; }
// A default-built TranslatedKey is the expected value wherever the translator must produce nothing
// at all.
constexpr TranslatedKey ignored{};

// One table row: the byte freeglut delivers, whether Alt was held, and the expected translation.
struct CharacterCase {
  unsigned char byte;
  bool alt;
  TranslatedKey expected;
};

class CharacterKeys : public testing::TestWithParam<CharacterCase> {};

// Each row runs on its own, so a failing row is reported by its index in the table below.
TEST_P(CharacterKeys, Translate) {
  EXPECT_EQ(translate_character(GetParam().byte, GetParam().alt), GetParam().expected);
}

// Alt changes only Enter, which becomes the full-screen toggle; Alt with a letter still queues the
// plain letter. Bytes 13, 8 and 27 map to named keys, while 9 and 1 are dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterKeys,
    testing::Values(CharacterCase{'a', false, queued(KeyCode::of('a'))},
                    CharacterCase{'Z', false, queued(KeyCode::of('Z'))},
                    CharacterCase{'7', false, queued(KeyCode::of('7'))},
                    CharacterCase{' ', false, queued(KeyCode::of(' '))},
                    CharacterCase{'~', false, queued(KeyCode::of('~'))},
                    CharacterCase{13, false, queued(keys::enter)},
                    CharacterCase{8, false, queued(keys::backspace)},
                    CharacterCase{27, false, queued(keys::escape)},
                    CharacterCase{127, false, queued(KeyCode::extended(83))},  // Delete
                    // freeglut hands over Latin-1; code page 437 has its own places.
                    CharacterCase{0xE4, false, queued(KeyCode::of(0x84))},  // ä
                    CharacterCase{0xC4, false, queued(KeyCode::of(0x8E))},  // Ä
                    CharacterCase{0xF6, false, queued(KeyCode::of(0x94))},  // ö
                    CharacterCase{0xDC, false, queued(KeyCode::of(0x9A))},  // Ü
                    CharacterCase{0xDF, false, queued(KeyCode::of(0xE1))},  // ß
                    CharacterCase{0xE9, false, queued(KeyCode::of(0x82))},  // é
                    CharacterCase{0xB1, false, queued(KeyCode::of(0xF1))},  // ±
                    // Characters code page 437 lacks, and control characters, are not queued.
                    CharacterCase{0xA4, false, ignored},  // ¤
                    CharacterCase{0xC3, false, ignored},  // Ã
                    CharacterCase{9, false, ignored},
                    CharacterCase{1, false, ignored},
                    CharacterCase{13, true, runtime_action(KeyAction::toggle_fullscreen)},
                    CharacterCase{'a', true, queued(KeyCode::of('a'))}));

// One row for freeglut's special-key callback: the GLUT key constant, the Alt state and the
// expected translation.
struct SpecialCase {
  int glut_key;
  bool alt;
  TranslatedKey expected;
};

class SpecialKeys : public testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialKeys, Translate) {
  EXPECT_EQ(translate_special(GetParam().glut_key, GetParam().alt), GetParam().expected);
}

// Modifier keys and Num Lock pressed on their own are dropped, even with Alt held. F4 is queued
// without Alt but becomes the stop action with it.
INSTANTIATE_TEST_SUITE_P(
    Table, SpecialKeys,
    testing::Values(SpecialCase{GLUT_KEY_UP, false, queued(KeyCode::extended(72))},
                    SpecialCase{GLUT_KEY_DOWN, false, queued(KeyCode::extended(80))},
                    SpecialCase{GLUT_KEY_LEFT, false, queued(KeyCode::extended(75))},
                    SpecialCase{GLUT_KEY_RIGHT, false, queued(KeyCode::extended(77))},
                    SpecialCase{GLUT_KEY_HOME, false, queued(KeyCode::extended(71))},
                    SpecialCase{GLUT_KEY_END, false, queued(KeyCode::extended(79))},
                    SpecialCase{GLUT_KEY_PAGE_UP, false, queued(KeyCode::extended(73))},
                    SpecialCase{GLUT_KEY_PAGE_DOWN, false, queued(KeyCode::extended(81))},
                    SpecialCase{GLUT_KEY_INSERT, false, queued(KeyCode::extended(82))},
                    SpecialCase{GLUT_KEY_DELETE, false, queued(KeyCode::extended(83))},
                    SpecialCase{GLUT_KEY_F1, false, queued(KeyCode::extended(59))},
                    SpecialCase{GLUT_KEY_F4, false, queued(KeyCode::extended(62))},
                    SpecialCase{GLUT_KEY_F10, false, queued(KeyCode::extended(68))},
                    SpecialCase{GLUT_KEY_F11, false, queued(KeyCode::extended(133))},
                    SpecialCase{GLUT_KEY_F12, false, queued(KeyCode::extended(134))},
                    SpecialCase{GLUT_KEY_F4, true, runtime_action(KeyAction::stop)},
                    SpecialCase{GLUT_KEY_SHIFT_L, false, ignored},
                    SpecialCase{GLUT_KEY_ALT_L, true, ignored},
                    SpecialCase{GLUT_KEY_NUM_LOCK, false, ignored}));

// The second argument changes Pause from a halt into a stop, while Break stops either way. The
// Ctrl+C row shows that the same flag does not make other keys stop, and an ordinary letter keysym
// is ignored.
TEST(X11Keys, PauseHaltsAndBreakStops) {
  EXPECT_EQ(translate_x11_keysym(XK_Pause, false), runtime_action(KeyAction::pause));
  EXPECT_EQ(translate_x11_keysym(XK_Pause, true), runtime_action(KeyAction::stop));
  EXPECT_EQ(translate_x11_keysym(XK_Break, false), runtime_action(KeyAction::stop));
  EXPECT_EQ(translate_x11_keysym(XK_c, true), ignored);  // Ctrl+C is no Break
  EXPECT_EQ(translate_x11_keysym(XK_a, false), ignored);
}

}  // namespace
}  // namespace screen

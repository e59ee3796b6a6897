// Code page 437: the character set of the screen, the programs' texts and the data files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace screen::cp437 {

// The Unicode character that the glyph of a byte shows (bytes 1-31 and 127 as their symbols,
// byte 0 as a blank).
char32_t to_unicode(std::uint8_t byte);

// The byte of a character typed on the keyboard: printable ASCII and the characters of the
// upper half (ä ö ü ß é ...). Control characters and characters the code page lacks give
// nothing.
std::optional<std::uint8_t> from_typed(char32_t character);

// Program texts are written as UTF-8 in the source; this gives their code-page-437 bytes.
// Every character must exist in the code page (it throws std::invalid_argument otherwise).
std::string from_utf8(std::string_view utf8);

// For tests and logs: the UTF-8 text of code-page-437 bytes.
std::string to_utf8(std::string_view bytes);

}  // namespace screen::cp437

/*
 * Checks the conversions between Unicode and code page 437. from_typed maps one typed character to
 * its byte or to nothing, from_utf8 converts program text and throws on characters the page lacks,
 * and to_utf8 converts bytes back to UTF-8.
 */
#include "screen/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

using namespace screen::cp437;

TEST(CodePage437, TypedCharactersBecomeTheirBytesOrNothing) {
  struct Case {
    char32_t typed;
    std::optional<std::uint8_t> byte;
  };
  // Only printable characters count as typed. Tab, byte 127, characters outside the page and
  // characters such as §, which the page holds only as a glyph of a control byte, give no byte.
  const Case cases[] = {
      {U'a', 'a'},     {U' ', ' '},     {U'~', '~'},     {U'ä', 0x84},    {U'ö', 0x94},
      {U'ü', 0x81},    {U'Ä', 0x8E},    {U'Ö', 0x99},    {U'Ü', 0x9A},    {U'ß', 0xE1},
      {U'é', 0x82},    {U'§', std::nullopt /* a glyph of byte 21, not a typed character */},
      {U'€', std::nullopt}, {U'\t', std::nullopt}, {U'\x7f', std::nullopt}, {U'ł', std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(from_typed(c.typed), c.byte) << static_cast<int>(c.typed);
}

TEST(CodePage437, ProgramTextsRoundTripAndUnknownCharactersAreRefused) {
  EXPECT_EQ(from_utf8("Schülerliste löschen"), "Sch\x81lerliste l\x94schen");
  EXPECT_EQ(from_utf8("→"), "\x1a");
  EXPECT_EQ(to_utf8(from_utf8("Zurück zum Menü ░▒▓█│")), "Zurück zum Menü ░▒▓█│");
  EXPECT_THROW(from_utf8("€"), std::invalid_argument);
  // Every byte from 1 to 255 must survive to_utf8 followed by from_utf8, including the control
  // positions that display as glyphs. Byte 0 is not part of the loop.
  for (int byte = 1; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(from_utf8(to_utf8(one)), one) << byte;
  }
}

}  // namespace

// Build tool: turns a 16-pixel Unicode face of Terminus Font (PCF, gzipped) into the screen's
// 8 x 16 glyph table for all 256 code-page-437 codes, written as C++ initialisers.
//
//   make_font_table FACE.pcf.gz OUTPUT.inc        the table
//   make_font_table FACE.pcf.gz --show FIRST LAST  the glyphs as text, to look at them
//
// Each glyph row is one byte, its leftmost pixel in bit 7. Terminus draws its block and
// box-drawing glyphs out to the cell's edges, so they meet their neighbours as they are (the
// window's tests check this on the table).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "screen/cp437.h"
#include "screen/window/screen_font.h"

namespace {

using screen::Glyph;
constexpr int cell_width = screen::glyph_width;
constexpr int cell_height = screen::glyph_height;

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "make_font_table: " << message << "\n";
  std::exit(1);
}

Glyph render(FT_Face face, int ascent, char32_t character) {
  Glyph glyph{};
  const FT_UInt index = FT_Get_Char_Index(face, character);
  if (index == 0) fail("the face has no glyph for U+" + std::to_string(character));
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
    fail("cannot load glyph for U+" + std::to_string(character));
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    const int row = ascent - slot->bitmap_top + static_cast<int>(y);
    if (row < 0 || row >= cell_height) continue;
    for (unsigned x = 0; x < bitmap.width; ++x) {
      const int column = slot->bitmap_left + static_cast<int>(x);
      if (column < 0 || column >= cell_width) continue;
      const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      const bool set = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (line[x / 8] >> (7 - x % 8)) & 1
                                                                : line[x] >= 128;
      if (set) glyph[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80 >> column);
    }
  }
  return glyph;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) fail("usage: make_font_table FACE.pcf.gz OUTPUT.inc | --show FIRST LAST");
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) fail("cannot start FreeType");
  FT_Face face;
  if (FT_New_Face(library, argv[1], 0, &face) != 0) fail(std::string("cannot read ") + argv[1]);
  if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) fail("not a bitmap face");
  if (face->available_sizes[0].height != cell_height) fail("not a 16-pixel face");
  const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);

  std::array<Glyph, 256> table{};
  for (int code = 0; code < 256; ++code) {
    if (code == 0 || code == 32) continue;  // blank cells, whatever the face draws for them
    const char32_t character = screen::cp437::to_unicode(static_cast<std::uint8_t>(code));
    table[static_cast<std::size_t>(code)] = render(face, ascent, character);
  }

  if (std::string(argv[2]) == "--show") {
    const int first = argc > 3 ? std::atoi(argv[3]) : 0, last = argc > 4 ? std::atoi(argv[4]) : 255;
    for (int code = first; code <= last; ++code) {
      std::cout << code << ":\n";
      for (int y = 0; y < cell_height; ++y) {
        for (int x = 0; x < cell_width; ++x) std::cout << (screen::glyph_pixel(table[static_cast<std::size_t>(code)], x, y) ? '#' : '.');
        std::cout << "\n";
      }
    }
    return 0;
  }

  std::ofstream out(argv[2]);
  out << "// Made by tools/make_font_table.cpp from " << argv[1] << "; do not edit.\n";
  for (const Glyph& glyph : table) {
    out << "{{";
    for (int y = 0; y < cell_height; ++y) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", glyph[static_cast<std::size_t>(y)]);
      out << byte << (y + 1 < cell_height ? "," : "");
    }
    out << "}},\n";
  }
  if (!out) fail(std::string("cannot write ") + argv[2]);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}

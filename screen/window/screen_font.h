// The screen font: an 8 x 16 glyph for each of the 256 code-page-437 codes.
#pragma once

#include <array>
#include <cstdint>

namespace screen {

inline constexpr int glyph_width = 8;
inline constexpr int glyph_height = 16;

// One byte a pixel row, top row first; bit 7 is the leftmost pixel.
using Glyph = std::array<std::uint8_t, glyph_height>;

const std::array<Glyph, 256>& screen_font();

inline bool glyph_pixel(const Glyph& glyph, int x, int y) {
  return ((glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1) != 0;
}

}  // namespace screen

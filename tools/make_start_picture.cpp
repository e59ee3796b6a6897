// Build tool: draws the first edition's start picture, the program's title large in the
// screen's own font on a coloured ground, and writes it as a JPEG.
//
//   make_start_picture OUTPUT.jpg
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "screen/cp437.h"
#include "screen/window/screen_font.h"
#include "tools/jpeg_writer.h"

namespace {

// The size of the picture page: the picture fills it, and nothing is cut off.
constexpr int width = 800;
constexpr int height = 600;

struct Canvas {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(width * height));

  void fill(int x, int y, int w, int h, std::uint32_t rgb) {
    for (int py = y; py < y + h; ++py)
      for (int px = x; px < x + w; ++px)
        if (px >= 0 && px < width && py >= 0 && py < height)
          pixels[static_cast<std::size_t>(py * width + px)] = rgb;
  }

  // Each font pixel becomes a square of `scale` pixels.
  void text(std::string_view utf8, int x, int y, int scale, std::uint32_t rgb) {
    const std::string bytes = screen::cp437::from_utf8(utf8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const screen::Glyph& glyph = screen::screen_font()[static_cast<std::uint8_t>(bytes[i])];
      const int left = x + static_cast<int>(i) * screen::glyph_width * scale;
      for (int gy = 0; gy < screen::glyph_height; ++gy)
        for (int gx = 0; gx < screen::glyph_width; ++gx)
          if (screen::glyph_pixel(glyph, gx, gy)) fill(left + gx * scale, y + gy * scale, scale, scale, rgb);
    }
  }

  // Centred across the picture, with a dark shadow so that it stands off the ground.
  void centred(std::string_view utf8, int y, int scale, std::uint32_t rgb) {
    const int w = static_cast<int>(screen::cp437::from_utf8(utf8).size()) * screen::glyph_width * scale;
    const int x = (width - w) / 2;
    const int shadow = scale / 2 > 0 ? scale / 2 : 1;
    text(utf8, x + shadow, y + shadow, scale, 0x000022);
    text(utf8, x, y, scale, rgb);
  }
};

std::uint32_t blend(std::uint32_t top, std::uint32_t bottom, int step, int steps) {
  std::uint32_t rgb = 0;
  for (int shift : {16, 8, 0}) {
    const int a = static_cast<int>((top >> shift) & 0xFF), b = static_cast<int>((bottom >> shift) & 0xFF);
    rgb |= static_cast<std::uint32_t>(a + (b - a) * step / steps) << shift;
  }
  return rgb;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_start_picture OUTPUT.jpg\n";
    return 2;
  }
  Canvas canvas;
  // A deep blue ground, lighter towards the bottom; colours of the screen's palette on top.
  for (int y = 0; y < height; ++y) canvas.fill(0, y, width, 1, blend(0x000055, 0x0000AA, y, height - 1));
  canvas.fill(0, 150, width, 6, 0xFFFF55);
  canvas.centred("Zahlenflitzer", 181, 7, 0xFFFF55);
  canvas.fill(0, 318, width, 6, 0xFFFF55);
  canvas.centred("Rechnen mit der ganzen Klasse", 360, 3, 0xFFFFFF);
  canvas.centred("12 + 7    15 - 8    6 . 7    24 : 4", 450, 2, 0x55FF55);

  std::ofstream out(argv[1], std::ios::binary);
  out << zf_tools::jpeg_bytes(width, height, canvas.pixels, 92);
  if (!out) {
    std::cerr << "make_start_picture: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}

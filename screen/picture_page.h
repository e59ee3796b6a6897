// A page of 32-bit pixels that can replace the character screen, with text in 8 x 16 cells
// on top of it, and the decoded pictures drawn onto it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "character_screen.h"

namespace screen {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
};

// Decodes a picture file (JPEG, PNG, BMP and the other formats the decoder knows); an empty
// picture when the file is missing or cannot be decoded.
Picture decode_picture_file(const std::string& path);

struct PicturePage {
  PicturePage(int width, int height);

  int width;
  int height;
  std::vector<std::uint32_t> pixels;  // black at first
  std::uint64_t version = 0;           // moves whenever the pixels change
  // Text printed on the page; a cell never printed (character 0, attribute 0) shows the
  // pixels below it.
  CharacterScreen text;

  static constexpr int cell_width = 8;
  static constexpr int cell_height = 16;

  // Draws a picture 1:1 with its top-left corner at pixel (x, y), cut at the page's edges;
  // the text cells it covers show the picture from then on.
  void draw(const Picture& picture, int x, int y);
  std::uint32_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

}  // namespace screen

/*
 * Decodes picture files with stb_image into packed 0xRRGGBB pixels and copies pictures onto a
 * pixel page that carries a text layer. Drawing bumps version and clears the text cells the
 * picture covers.
 */
#include "picture_page.h"

#include <algorithm>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_FAILURE_STRINGS
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace screen {

Picture decode_picture_file(const std::string& path) {
  int width = 0, height = 0, channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
  Picture picture;
  if (data == nullptr) return picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // Three channels were requested, so the red, green and blue bytes of pixel i start at 3 * i.
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = (std::uint32_t{data[3 * i]} << 16) | (std::uint32_t{data[3 * i + 1]} << 8) |
                        data[3 * i + 2];
  stbi_image_free(data);
  return picture;
}

namespace {
CharacterScreen transparent_text(int rows, int columns) {
  CharacterScreen text(rows, columns);
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= columns; ++column) text.cell(row, column) = {0, 0};
  text.set_colours(15, 0);
  return text;
}
}  // namespace

// The text grid has height / cell_height rows and width / cell_width columns, with at least one of
// each.
PicturePage::PicturePage(int width_, int height_)
    : width(width_),
      height(height_),
      pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0),
      text(transparent_text(std::max(1, height_ / cell_height), std::max(1, width_ / cell_width))) {}

void PicturePage::draw(const Picture& picture, int x, int y) {
  // For example, a 10-wide picture at x = -4 on a 100-wide page fills page columns 0..5 from
  // picture columns 4..9.
  const int left = std::max(0, x), top = std::max(0, y);
  const int right = std::min(width, x + picture.width), bottom = std::min(height, y + picture.height);
  // A picture that lies wholly off the page changes neither the pixels nor version.
  if (left >= right || top >= bottom) return;
  ++version;
  for (int py = top; py < bottom; ++py)
    for (int px = left; px < right; ++px)
      pixels[static_cast<std::size_t>(py * width + px)] =
          picture.pixels[static_cast<std::size_t>((py - y) * picture.width + (px - x))];
  // Each text cell the copied rectangle touches, even partly, is cleared; (bottom - 1) /
  // cell_height + 1 is the 1-based row of the last drawn pixel row.
  for (int row = top / cell_height + 1; row <= std::min(text.rows(), (bottom - 1) / cell_height + 1); ++row)
    for (int column = left / cell_width + 1; column <= std::min(text.columns(), (right - 1) / cell_width + 1);
         ++column)
      text.cell(row, column) = {0, 0};
}

}  // namespace screen

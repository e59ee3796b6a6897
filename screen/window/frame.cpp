#include "frame.h"

#include <algorithm>
#include <bit>

#include "screen/colour_palette.h"
#include "screen/runtime.h"
#include "screen_font.h"

namespace screen {

static_assert(std::endian::native == std::endian::little, "frame pixels are packed for little-endian");

namespace {
constexpr int text_blink_ms = 533;    // a text screen's slow blink
constexpr int cursor_blink_ms = 267;  // and its faster cursor
constexpr int cursor_first_line = 13;  // the underline cursor's pixel rows in a cell
constexpr int cursor_last_line = 14;
constexpr std::uint8_t blink_bit = 0x80;
}  // namespace

void FrameImage::resize(int new_width, int new_height) {
  width = new_width;
  height = new_height;
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), frame_colour(0));
}

std::uint32_t frame_colour(std::uint32_t rgb) {
  const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return 0xFF000000u | (b << 16) | (g << 8) | r;
}

std::uint32_t rgb_of_frame_pixel(std::uint32_t pixel) {
  return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

void VisiblePage::copy_from(const Runtime& runtime) {
  cursor_shown = runtime.line_entry_active();
  if (const PicturePage* page = runtime.visible_picture_page()) {
    text = page->text;
    width = page->width;
    height = page->height;
    picture = page->pixels;
  } else {
    text = runtime.character_screen();
    width = text.columns() * glyph_width;
    height = text.rows() * glyph_height;
    picture.clear();
  }
}

bool VisiblePage::blinks() const {
  if (cursor_shown) return true;
  for (int row = 1; row <= text.rows(); ++row)
    for (int column = 1; column <= text.columns(); ++column)
      if (text.cell(row, column).attribute & blink_bit) return true;
  return false;
}

BlinkPhase blink_phase_at(std::int64_t milliseconds) {
  return {(milliseconds / text_blink_ms) % 2 == 0, (milliseconds / cursor_blink_ms) % 2 == 0};
}

void draw_cell(FrameImage& frame, int x, int y, std::uint8_t character, std::uint32_t foreground_rgb,
               std::uint32_t background_rgb) {
  const Glyph& glyph = screen_font()[character];
  const std::uint32_t fg = frame_colour(foreground_rgb), bg = frame_colour(background_rgb);
  for (int gy = 0; gy < glyph_height && y + gy < frame.height; ++gy)
    for (int gx = 0; gx < glyph_width && x + gx < frame.width; ++gx)
      frame.at(x + gx, y + gy) = glyph_pixel(glyph, gx, gy) ? fg : bg;
}

void render_page(const VisiblePage& page, BlinkPhase phase, FrameImage& frame) {
  frame.resize(page.width, page.height);
  if (!page.picture.empty())
    for (std::size_t i = 0; i < frame.pixels.size() && i < page.picture.size(); ++i)
      frame.pixels[i] = frame_colour(page.picture[i]);
  const CharacterScreen& text = page.text;
  for (int row = 1; row <= text.rows(); ++row) {
    for (int column = 1; column <= text.columns(); ++column) {
      const CharacterCell& cell = text.cell(row, column);
      // On a picture page a cell that was never printed lets the picture show through.
      if (!page.picture.empty() && cell.character == 0 && cell.attribute == 0) continue;
      const std::uint32_t background = ColourPalette[(cell.attribute >> 4) & 7];
      const bool hidden = (cell.attribute & blink_bit) && !phase.text_on;
      const std::uint32_t foreground = hidden ? background : ColourPalette[cell.attribute & 15];
      draw_cell(frame, (column - 1) * glyph_width, (row - 1) * glyph_height, cell.character, foreground,
                background);
    }
  }
  if (page.cursor_shown && phase.cursor_on) {
    const int row = text.cursor_row(), column = std::min(text.cursor_column(), text.columns());
    const std::uint32_t colour = frame_colour(ColourPalette[text.foreground() & 15]);
    const int x0 = (column - 1) * glyph_width, y0 = (row - 1) * glyph_height;
    for (int y = y0 + cursor_first_line; y <= y0 + cursor_last_line && y < frame.height; ++y)
      for (int x = x0; x < x0 + glyph_width && x < frame.width; ++x) frame.at(x, y) = colour;
  }
}

}  // namespace screen

/*
 * Turns a copy of the visible page into RGBA pixels and keeps them up to date cell by cell.
 * VisiblePage::copy_from takes the text, the size and, for a picture page, its pixels.
 * KeptFrame::update then works out each cell's look in next_ and compares it with looks_ from the
 * last frame. It redraws only the cells that differ and reports them as row spans, or reports
 * whole damage when the size, shape or picture changed. span_pixels and damage_bounds turn that
 * damage into pixel rectangles, and the blink helpers give a time's blink phase and when it next
 * changes.
 */
#include "frame.h"

#include <algorithm>
#include <bit>

#include "screen/colour_palette.h"
#include "screen/runtime.h"
#include "screen_font.h"

namespace screen {

// frame_colour puts R in the lowest byte, so R, G, B, A lie in that memory order only on a
// little-endian machine.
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
  // Every pixel starts as opaque black, since frame_colour(0) gives 0xFF000000.
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), frame_colour(0));
}

std::uint32_t frame_colour(std::uint32_t rgb) {
  const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  // Alpha goes in the top byte and red and blue swap places: 0x123456 becomes 0xFF563412, whose
  // bytes in memory read 12, 34, 56, FF.
  return 0xFF000000u | (b << 16) | (g << 8) | r;
}

std::uint32_t rgb_of_frame_pixel(std::uint32_t pixel) {
  // Drops the alpha byte and swaps red and blue back, so 0xFF563412 gives 0x123456 again.
  return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

void VisiblePage::copy_from(const Runtime& runtime) {
  cursor_shown = runtime.line_entry_active();
  if (const PicturePage* page = runtime.visible_picture_page()) {
    text = page->text;
    width = page->width;
    height = page->height;
    const int handle = runtime.visible_page_handle();
    // The pixels are copied again when the page or its version differs from the last copy, or when
    // no picture is held yet; otherwise the earlier copy stands.
    if (handle != picture_page || page->version != picture_version || picture.empty()) {
      picture = page->pixels;
      picture_page = handle;
      picture_version = page->version;
    }
  } else {
    // The character screen has no picture, so its pixel size follows from the cells (80 x 25 gives
    // 640 x 400), and the zeroed page and version mark that no picture is held.
    text = runtime.character_screen();
    width = text.columns() * glyph_width;
    height = text.rows() * glyph_height;
    picture.clear();
    picture_page = 0;
    picture_version = 0;
  }
}

bool VisiblePage::blinking_cells() const {
  // The character screen counts rows and columns from 1.
  for (int row = 1; row <= text.rows(); ++row)
    for (int column = 1; column <= text.columns(); ++column)
      if (text.cell(row, column).attribute & blink_bit) return true;
  return false;
}

BlinkPhase blink_phase_at(std::int64_t milliseconds) {
  // The phase flips every period, starting on. At 600 ms the text is off (600 / 533 = 1, odd) and
  // the cursor is on (600 / 267 = 2, even).
  return {(milliseconds / text_blink_ms) % 2 == 0, (milliseconds / cursor_blink_ms) % 2 == 0};
}

std::int64_t next_blink_change(std::int64_t milliseconds, bool text, bool cursor) {
  std::int64_t next = -1;
  for (const auto& [counts, period] : {std::pair{text, text_blink_ms}, std::pair{cursor, cursor_blink_ms}}) {
    if (!counts) continue;
    // This is the next multiple of the period strictly after now. At 600 ms the text changes at
    // 1066 and the cursor at 801, so 801 is returned.
    const std::int64_t change = (milliseconds / period + 1) * period;
    if (next < 0 || change < next) next = change;
  }
  return next;
}

PixelRect span_pixels(const FrameDamage::RowSpan& span, const FrameImage& frame) {
  // Row 2, columns 3 to 5 give x 24, y 32 and a 24 x 16 rectangle, which is narrower or shorter
  // only where the frame ends.
  const int x = span.first_column * glyph_width, y = span.row * glyph_height;
  return {x, y, std::min(frame.width, (span.last_column + 1) * glyph_width) - x,
          std::min(frame.height, y + glyph_height) - y};
}

PixelRect damage_bounds(const FrameDamage& damage, const FrameImage& frame) {
  if (damage.whole) return {0, 0, frame.width, frame.height};
  // No spans give an empty rectangle at 0, 0 rather than the inverted start values below.
  if (damage.rows.empty()) return {};
  int left = frame.width, top = frame.height, right = 0, bottom = 0;
  for (const FrameDamage::RowSpan& span : damage.rows) {
    const PixelRect rect = span_pixels(span, frame);
    left = std::min(left, rect.x);
    top = std::min(top, rect.y);
    right = std::max(right, rect.x + rect.width);
    bottom = std::max(bottom, rect.y + rect.height);
  }
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void KeptFrame::look_at_cells(const VisiblePage& page, BlinkPhase phase, const CellOverlay& overlay) {
  const CharacterScreen& text = page.text;
  const bool on_picture = !page.picture.empty();
  next_.resize(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_));
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const CharacterCell& cell = text.cell(row + 1, column + 1);
      CellLook& look = next_[static_cast<std::size_t>(row * columns_ + column)];
      look = {};
      // On a picture page a cell that was never printed lets the picture show through.
      if (on_picture && cell.character == 0 && cell.attribute == 0) {
        look.transparent = true;
        continue;
      }
      // The attribute holds the background in bits 4 to 6, the foreground in bits 0 to 3 and
      // blinking in bit 7.
      const std::uint32_t background = ColourPalette[(cell.attribute >> 4) & 7];
      const bool hidden = (cell.attribute & blink_bit) && !phase.text_on;
      // In its off phase a blinking cell draws its character in the background colour, so the
      // character vanishes while the cell keeps its colours.
      look.foreground = frame_colour(hidden ? background : ColourPalette[cell.attribute & 15]);
      look.background = frame_colour(background);
      look.character = cell.character;
    }
  }
  if (page.cursor_shown && phase.cursor_on) {
    // A cursor past the last column is drawn on the last cell; a position outside the screen draws
    // no cursor.
    const int row = text.cursor_row() - 1, column = std::min(text.cursor_column(), text.columns()) - 1;
    if (row >= 0 && row < rows_ && column >= 0 && column < columns_)
      next_[static_cast<std::size_t>(row * columns_ + column)].cursor =
          frame_colour(ColourPalette[text.foreground() & 15]);
  }
  // The overlay comes last, so its cells replace the page's look and cover the cursor too; cells
  // outside the frame are skipped.
  for (const OverlayCell& cell : overlay) {
    if (cell.row < 0 || cell.row >= rows_ || cell.column < 0 || cell.column >= columns_) continue;
    next_[static_cast<std::size_t>(cell.row * columns_ + cell.column)] = {
        frame_colour(cell.foreground), frame_colour(cell.background), 0, cell.character, false};
  }
}

void KeptFrame::draw(const VisiblePage& page, int row, int column, const CellLook& look) {
  const int x0 = column * glyph_width, y0 = row * glyph_height;
  const int x1 = std::min(frame_.width, x0 + glyph_width), y1 = std::min(frame_.height, y0 + glyph_height);
  // Transparent cells copy the picture's pixels. This indexes by page.width, which matches the
  // frame because update resizes the frame whenever the shape differs.
  if (look.transparent) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        frame_.at(x, y) = frame_colour(page.picture[static_cast<std::size_t>(y * page.width + x)]);
  } else {
    // Glyph rows run top to bottom with bit 7 as the leftmost pixel; x1 and y1 clip the cell at
    // the frame's edge.
    const Glyph& glyph = screen_font()[look.character];
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        frame_.at(x, y) = glyph_pixel(glyph, x - x0, y - y0) ? look.foreground : look.background;
  }
  // The cursor is an underline on pixel rows 13 and 14 of the cell, drawn over the glyph or
  // picture.
  if (look.cursor != 0)
    for (int y = y0 + cursor_first_line; y <= y0 + cursor_last_line && y < y1; ++y)
      for (int x = x0; x < x1; ++x) frame_.at(x, y) = look.cursor;
}

FrameDamage KeptFrame::update(const VisiblePage& page, BlinkPhase phase, const CellOverlay& overlay) {
  FrameDamage damage;
  // An empty looks_ means no frame was built yet, which forces the full path on the first update.
  const bool same_shape = !looks_.empty() && frame_.width == page.width && frame_.height == page.height &&
                          rows_ == page.text.rows() && columns_ == page.text.columns();
  const bool same_picture = picture_page_ == page.picture_page && picture_version_ == page.picture_version;
  // rows_ and columns_ must be set before look_at_cells, which sizes next_ from them.
  rows_ = page.text.rows();
  columns_ = page.text.columns();
  look_at_cells(page, phase, overlay);

  if (!same_shape || !same_picture) {
    // Everything afresh: the picture, or black, below every cell.
    frame_.resize(page.width, page.height);
    // Only as many pixels as both vectors hold are copied; any others keep the black from resize.
    if (!page.picture.empty())
      for (std::size_t i = 0; i < frame_.pixels.size() && i < page.picture.size(); ++i)
        frame_.pixels[i] = frame_colour(page.picture[i]);
    picture_page_ = page.picture_page;
    picture_version_ = page.picture_version;
    // looks_ takes the whole new look, so the next update compares against this frame.
    looks_ = next_;
    for (int row = 0; row < rows_; ++row)
      for (int column = 0; column < columns_; ++column)
        draw(page, row, column, looks_[static_cast<std::size_t>(row * columns_ + column)]);
    damage.whole = true;
    return damage;
  }

  for (int row = 0; row < rows_; ++row) {
    // Each row gets one span from its first to its last changed column; unchanged cells between
    // them fall inside the span but are not redrawn.
    FrameDamage::RowSpan span{row, -1, -1};
    for (int column = 0; column < columns_; ++column) {
      const std::size_t i = static_cast<std::size_t>(row * columns_ + column);
      if (looks_[i] == next_[i]) continue;
      looks_[i] = next_[i];
      draw(page, row, column, looks_[i]);
      if (span.first_column < 0) span.first_column = column;
      span.last_column = column;
    }
    if (span.first_column >= 0) damage.rows.push_back(span);
  }
  return damage;
}

FrameImage full_frame(const VisiblePage& page, BlinkPhase phase, const CellOverlay& overlay) {
  KeptFrame fresh;
  // A fresh KeptFrame has no looks, so this always takes the full path and rebuilds every cell.
  fresh.update(page, phase, overlay);
  return fresh.image();
}

}  // namespace screen

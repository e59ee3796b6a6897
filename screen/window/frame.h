// Frames: what the window shows, built on the CPU as RGBA pixels from a copy of the visible
// page. The window keeps its last frame and, after a change or a blink, rebuilds only the
// cells that look different, so that a frame costs what changed.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/character_screen.h"

namespace screen {

class Runtime;

// RGBA pixels, row by row from the top; each value holds the bytes R, G, B, A in memory
// order, as OpenGL takes them.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  void resize(int new_width, int new_height);
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// 0xRRGGBB as a frame pixel, and back.
std::uint32_t frame_colour(std::uint32_t rgb);
std::uint32_t rgb_of_frame_pixel(std::uint32_t pixel);

// A copy of the visible page, taken under the display lock, so that building the frame
// holds the program up no longer than the copy.
struct VisiblePage {
  CharacterScreen text;
  int width = 640;  // pixels
  int height = 400;
  std::vector<std::uint32_t> picture;  // 0xRRGGBB under the text; empty for the character screen
  int picture_page = 0;                // the page the picture is a copy of; 0: none
  std::uint64_t picture_version = 0;   // and the state of its pixels then
  bool cursor_shown = false;           // a line entry waits

  // The caller holds runtime.lock_display(). A picture page's pixels are copied only when
  // they are not the ones copied last time.
  void copy_from(const Runtime& runtime);
  // Whether some cell blinks.
  bool blinking_cells() const;
};

struct BlinkPhase {
  bool text_on = true;    // cells with the blink bit show their character
  bool cursor_on = true;  // the line entry's cursor shows
  bool operator==(const BlinkPhase&) const = default;
};

// The blink phase at a time since the window opened: text blinks about twice a second, the
// cursor twice as fast.
BlinkPhase blink_phase_at(std::int64_t milliseconds);
// The next time after `milliseconds` at which the blink phase changes, counting the text's
// blink only when `text` and the cursor's only when `cursor`; -1 when neither.
std::int64_t next_blink_change(std::int64_t milliseconds, bool text, bool cursor);

// Cells drawn over the page, such as the error box's: a character in RGB colours.
struct OverlayCell {
  int column = 0;  // in the frame's cells, from 0
  int row = 0;
  std::uint8_t character = ' ';
  std::uint32_t foreground = 0;  // 0xRRGGBB
  std::uint32_t background = 0;
};
using CellOverlay = std::vector<OverlayCell>;

// Where a frame changed: whole, or spans of cells on some cell rows.
struct FrameDamage {
  struct RowSpan {
    int row = 0;  // cells, from 0
    int first_column = 0;
    int last_column = 0;  // inclusive
  };
  bool whole = false;
  std::vector<RowSpan> rows;

  bool empty() const { return !whole && rows.empty(); }
};

// A rectangle of frame pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The pixels of a row span, cut at the frame's edges.
PixelRect span_pixels(const FrameDamage::RowSpan& span, const FrameImage& frame);
// The smallest rectangle holding all the damage.
PixelRect damage_bounds(const FrameDamage& damage, const FrameImage& frame);

// The frame the window shows, with what each of its cells was built from.
class KeptFrame {
 public:
  // Brings the frame up to the page in this blink phase under this overlay, rebuilding
  // only the cells that look different; gives where it changed.
  FrameDamage update(const VisiblePage& page, BlinkPhase phase, const CellOverlay& overlay);
  const FrameImage& image() const { return frame_; }

  // What one cell shows.
  struct CellLook {
    std::uint32_t foreground = 0;  // frame pixels
    std::uint32_t background = 0;
    std::uint32_t cursor = 0;  // the cursor's colour as a frame pixel; 0: no cursor here
    std::uint8_t character = 0;
    bool transparent = false;  // the picture shows through
    bool operator==(const CellLook&) const = default;
  };

 private:
  void look_at_cells(const VisiblePage& page, BlinkPhase phase, const CellOverlay& overlay);
  void draw(const VisiblePage& page, int row, int column, const CellLook& look);

  FrameImage frame_;
  int rows_ = 0;
  int columns_ = 0;
  int picture_page_ = -1;
  std::uint64_t picture_version_ = 0;
  std::vector<CellLook> looks_;  // of the frame shown, row by row
  std::vector<CellLook> next_;   // of the page now
};

// The whole frame built afresh: what a kept frame must always equal.
FrameImage full_frame(const VisiblePage& page, BlinkPhase phase, const CellOverlay& overlay);

}  // namespace screen

// Frames: what the window shows, built on the CPU as RGBA pixels from a copy of the visible
// page, then uploaded as one texture.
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
  bool cursor_shown = false;           // a line entry waits

  // The caller holds runtime.lock_display().
  void copy_from(const Runtime& runtime);
  // Whether the blink phase changes what this page looks like.
  bool blinks() const;
};

struct BlinkPhase {
  bool text_on = true;    // cells with the blink bit show their character
  bool cursor_on = true;  // the line entry's cursor shows
  bool operator==(const BlinkPhase&) const = default;
};

// The blink phase at a time: text blinks about twice a second, the cursor twice as fast.
BlinkPhase blink_phase_at(std::int64_t milliseconds);

// Draws one character cell with its top-left pixel at (x, y).
void draw_cell(FrameImage& frame, int x, int y, std::uint8_t character, std::uint32_t foreground_rgb,
               std::uint32_t background_rgb);

// The whole page as a frame of its own size.
void render_page(const VisiblePage& page, BlinkPhase phase, FrameImage& frame);

}  // namespace screen

// Where a frame goes in the window and how it is filtered: one pure function, so that the
// window and its tests agree on it.
#pragma once

namespace screen {

enum class ScaleFilter { nearest, linear };

struct FramePlacement {
  int x = 0;  // from the target's top-left corner, in target pixels
  int y = 0;
  int width = 0;
  int height = 0;
  ScaleFilter filter = ScaleFilter::nearest;

  bool operator==(const FramePlacement&) const = default;
};

// The frame is stretched over the whole target (the window, or the display in full screen),
// as the text screens of old filled a monitor whatever its shape. Smoothing filters it
// bilinearly; without smoothing, and whenever the frame is shown 1:1, every frame pixel
// becomes a block of whole target pixels. An empty source or target gives an empty
// placement.
FramePlacement place_frame(int source_width, int source_height, int target_width,
                           int target_height, bool smoothing);

// The frame pixel under a target pixel, for mouse clicks; false outside the frame.
bool frame_point(const FramePlacement& placement, int source_width, int source_height,
                 int target_x, int target_y, int& frame_x, int& frame_y);

}  // namespace screen

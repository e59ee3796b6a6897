/*
 * Computes where the frame lies in the target and which filter draws it, and maps a target pixel
 * back to a frame pixel for clicks.
 */
#include "scaling.h"

namespace screen {

FramePlacement place_frame(int source_width, int source_height, int target_width,
                           int target_height, bool smoothing) {
  if (source_width <= 0 || source_height <= 0 || target_width <= 0 || target_height <= 0) return {};
  const bool one_to_one = source_width == target_width && source_height == target_height;
  // The placement always fills the target from 0, 0; linear filtering applies only with smoothing
  // and a target size other than the frame's.
  return {0, 0, target_width, target_height,
          smoothing && !one_to_one ? ScaleFilter::linear : ScaleFilter::nearest};
}

bool frame_point(const FramePlacement& placement, int source_width, int source_height,
                 int target_x, int target_y, int& frame_x, int& frame_y) {
  if (placement.width <= 0 || placement.height <= 0) return false;
  const int dx = target_x - placement.x, dy = target_y - placement.y;
  if (dx < 0 || dy < 0 || dx >= placement.width || dy >= placement.height) return false;
  // Widening to long long keeps the product from overflowing. With 640 frame columns over 1280
  // target pixels, target x 1279 gives frame x 1279 * 640 / 1280 = 639.
  frame_x = static_cast<int>(static_cast<long long>(dx) * source_width / placement.width);
  frame_y = static_cast<int>(static_cast<long long>(dy) * source_height / placement.height);
  return true;
}

}  // namespace screen

#include <gtest/gtest.h>

#include "screen/window/scaling.h"

namespace screen {
namespace {

struct ScalingCase {
  int source_width, source_height, target_width, target_height;
  bool smoothing;
  FramePlacement expected;
};

class PlaceFrame : public testing::TestWithParam<ScalingCase> {};

TEST_P(PlaceFrame, GivesRectangleAndFilter) {
  const ScalingCase& c = GetParam();
  EXPECT_EQ(place_frame(c.source_width, c.source_height, c.target_width, c.target_height, c.smoothing),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceFrame,
    testing::Values(
        // The window is as large as the page: 1:1 and crisp, smoothing or not.
        ScalingCase{640, 400, 640, 400, false, {0, 0, 640, 400, ScaleFilter::nearest}},
        ScalingCase{640, 400, 640, 400, true, {0, 0, 640, 400, ScaleFilter::nearest}},
        // Full screen stretches over the whole display, whatever its shape.
        ScalingCase{640, 400, 1920, 1080, false, {0, 0, 1920, 1080, ScaleFilter::nearest}},
        ScalingCase{640, 400, 1920, 1080, true, {0, 0, 1920, 1080, ScaleFilter::linear}},
        ScalingCase{640, 400, 1024, 768, true, {0, 0, 1024, 768, ScaleFilter::linear}},
        ScalingCase{800, 600, 1280, 1024, false, {0, 0, 1280, 1024, ScaleFilter::nearest}},
        ScalingCase{640, 800, 1920, 1080, true, {0, 0, 1920, 1080, ScaleFilter::linear}},
        // Shrinking (a display smaller than the picture page) is stretching too.
        ScalingCase{800, 600, 640, 480, true, {0, 0, 640, 480, ScaleFilter::linear}},
        // Nothing to show, or nowhere to show it.
        ScalingCase{0, 0, 640, 400, true, {}}, ScalingCase{640, 400, 0, 0, false, {}}));

TEST(FramePoint, MapsWindowPixelsBackToFramePixels) {
  const FramePlacement stretched = place_frame(640, 400, 1280, 1000, false);
  int x = -1, y = -1;
  ASSERT_TRUE(frame_point(stretched, 640, 400, 0, 0, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  ASSERT_TRUE(frame_point(stretched, 640, 400, 1279, 999, x, y));
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 399);
  ASSERT_TRUE(frame_point(stretched, 640, 400, 641, 501, x, y));
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 200);
  EXPECT_FALSE(frame_point(stretched, 640, 400, 1280, 10, x, y));
  EXPECT_FALSE(frame_point(stretched, 640, 400, -1, 10, x, y));
  EXPECT_FALSE(frame_point(FramePlacement{}, 640, 400, 5, 5, x, y));
}

}  // namespace
}  // namespace screen

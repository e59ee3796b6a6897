// The window's kept frame: after every change it must equal a frame built afresh, and what
// it reports as changed must hold every pixel that changed, since only that is uploaded and
// drawn. A cursor blink must cost one cell.
#include <gtest/gtest.h>

#include <random>

#include "screen/picture_page.h"
#include "screen/window/error_box.h"
#include "screen/window/frame.h"

namespace screen {
namespace {

// A blank page with 8-by-16-pixel cells: 640 pixels wide and rows × 16 high, so 400 for 25 rows.
VisiblePage character_page(int rows = 25) {
  VisiblePage page;
  page.text = CharacterScreen(rows);
  page.text.clear();
  page.width = 640;
  page.height = rows * 16;
  return page;
}

// A pixel counts as damaged when the whole frame is damaged, or when it falls in the half-open
// pixel rectangle of any row span.
bool inside(const FrameDamage& damage, const FrameImage& frame, int x, int y) {
  if (damage.whole) return true;
  for (const FrameDamage::RowSpan& span : damage.rows) {
    const PixelRect rect = span_pixels(span, frame);
    if (x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height) return true;
  }
  return false;
}

// Updates the kept frame and checks it against a fresh build and its damage against the
// pixels that really changed.
void update_and_check(KeptFrame& kept, const VisiblePage& page, BlinkPhase phase, const CellOverlay& overlay,
                      const std::string& step) {
  // This is a copy, because image() shows the new state once update has run.
  const FrameImage before = kept.image();
  const FrameDamage damage = kept.update(page, phase, overlay);
  const FrameImage& after = kept.image();
  const FrameImage fresh = full_frame(page, phase, overlay);
  ASSERT_EQ(after.width, fresh.width) << step;
  ASSERT_EQ(after.height, fresh.height) << step;
  ASSERT_TRUE(after.pixels == fresh.pixels) << "the kept frame differs from a fresh one after " << step;
  // Frames of different sizes cannot be compared pixel by pixel, so a resize accepts only whole
  // damage.
  if (before.width != after.width || before.height != after.height) {
    ASSERT_TRUE(damage.whole) << step;
    return;
  }
  // Every pixel is compared, so one that changed outside every reported span fails the step; the
  // window would never redraw it.
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x)
      if (before.at(x, y) != after.at(x, y)) {
        ASSERT_TRUE(inside(damage, after, x, y)) << "pixel " << x << "," << y << " changed outside the damage after "
                                                 << step;
      }
}

TEST(KeptFrame, EqualsAFreshFrameThroughRandomChangesBlinksPagesAndBoxes) {
  // A fixed seed makes the 400 steps the same on every run, so a failing step can be repeated.
  std::mt19937 random(20261214);
  const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

  VisiblePage page = character_page();
  BlinkPhase phase;
  CellOverlay overlay;
  KeptFrame kept;
  int next_picture_page = 1;

  for (int step = 0; step < 400; ++step) {
    std::string what;
    // Ten choices: 0 to 2 print, so printing takes three in ten steps. Choice 9 changes nothing,
    // and any pixel that changes then fails the check.
    switch (below(10)) {
      case 0:
      case 1:
      case 2: {  // text in any colour, blinking or not, anywhere
        CharacterScreen& text = page.text;
        text.place_cursor(1 + below(text.rows()), 1 + below(text.columns()));
        // Foregrounds 0 to 31 include 16 and up, which blink, like the 28 in the blinking test
        // below.
        text.set_colours(below(32), below(8));
        std::string item;
        for (int n = 1 + below(12); n > 0; --n) item += static_cast<char>(below(256) == 0 ? 'x' : 32 + below(224));
        text.print(item);
        what = "printing";
        break;
      }
      case 3:
        page.text.place_cursor(1 + below(page.text.rows()), 1 + below(page.text.columns()));
        page.cursor_shown = below(3) != 0;
        what = "the cursor";
        break;
      case 4:
        // The first flag is the text's phase and the second the cursor's, as the blink tests below
        // show by the cells each one damages.
        phase = {below(2) == 0, below(2) == 0};
        what = "a blink";
        break;
      case 5: {
        if (overlay.empty()) {
          const ErrorBoxQuestion question{"Unhandled Error #5 zahlenflitzer", "At: move_cursor\nIllegal function call\n\nContinue?", 1};
          // The box is laid out for the page's size in cells, 80 by 25 on a 640-by-400 page and
          // 100 by 37 on a picture page.
          overlay = error_box_cells(layout_error_box(question, page.width / 8, page.height / 16), question.title);
          what = "a box";
        } else {
          overlay.clear();
          what = "the box gone";
        }
        break;
      }
      case 6:
        // 50 rows come only from the plain 25-row screen; otherwise the page resets, which also
        // drops any picture.
        if (page.picture.empty() && page.text.rows() == 25 && below(2) == 0) {
          page.text.enlarge(50);
          page.height = 800;
          what = "50 rows";
        } else {
          page = character_page();
          what = "the character screen again";
        }
        // The box goes with every page change, so it never sits on a page of another size than it
        // was laid out for.
        overlay.clear();
        break;
      case 7: {  // a picture page, its picture drawn in blocks of colour
        PicturePage picture_page(800, 600);
        Picture blocks{160, 120, {}};
        for (int i = 0; i < 160 * 120; ++i) blocks.pixels.push_back(static_cast<std::uint32_t>(random()) & 0xFFFFFF);
        // Positions run up to 699 and 499, so the 160-by-120 block can reach past the 800-by-600
        // page (699 + 160 > 800).
        picture_page.draw(blocks, below(700), below(500));
        page.text = picture_page.text;
        page.width = 800;
        page.height = 600;
        page.picture = picture_page.pixels;
        // Each picture page gets a new number, so two picture pages in a row never share one.
        page.picture_page = next_picture_page++;
        page.picture_version = picture_page.version;
        overlay.clear();
        what = "a picture page";
        break;
      }
      case 8:
        if (!page.picture.empty()) {
          // Every seventh pixel flips its green channel, and the version is raised as after any
          // redraw.
          for (std::size_t i = 0; i < page.picture.size(); i += 7) page.picture[i] ^= 0x00FF00;
          ++page.picture_version;
          what = "the picture drawn again";
        } else {
          what = "nothing";
        }
        break;
      default:
        what = "nothing";
        break;
    }
    update_and_check(kept, page, phase, overlay, "step " + std::to_string(step) + ", " + what);
    // A fatal assertion inside update_and_check ends only that helper, so the test must stop here
    // itself.
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(KeptFrame, ACursorBlinkCostsOneCellAndNothingNewCostsNothing) {
  VisiblePage page = character_page();
  page.text.place_cursor(10, 17);
  page.cursor_shown = true;
  KeptFrame kept;
  // Nothing is kept before the first update, so all of it is damage; the same input again damages
  // nothing.
  EXPECT_TRUE(kept.update(page, {true, true}, {}).whole);
  EXPECT_TRUE(kept.update(page, {true, true}, {}).empty());

  // Only the cursor phase flips. The cursor at row 10, column 17 counted from 1 is cell row 9,
  // column 16 counted from 0, which is 8 by 16 pixels at 128,144.
  const FrameDamage blink = kept.update(page, {true, false}, {});
  ASSERT_EQ(blink.rows.size(), 1u);
  EXPECT_FALSE(blink.whole);
  EXPECT_EQ(blink.rows[0].row, 9);
  EXPECT_EQ(blink.rows[0].first_column, 16);
  EXPECT_EQ(blink.rows[0].last_column, 16);
  const PixelRect rect = damage_bounds(blink, kept.image());
  EXPECT_EQ(rect.x, 16 * 8);
  EXPECT_EQ(rect.y, 9 * 16);
  EXPECT_EQ(rect.width, 8);
  EXPECT_EQ(rect.height, 16);
}

TEST(KeptFrame, BlinkingTextCostsItsOwnCells) {
  VisiblePage page = character_page();
  page.text.place_cursor(3, 5);
  page.text.set_colours(28, 0);
  page.text.print("BLINKT");
  KeptFrame kept;
  kept.update(page, {true, true}, {});
  // Only the text phase flips; BLINKT, printed from column 5 of row 3, covers cells 4 to 9 of row
  // 2.
  const FrameDamage blink = kept.update(page, {false, true}, {});
  ASSERT_EQ(blink.rows.size(), 1u);
  EXPECT_EQ(blink.rows[0].row, 2);
  EXPECT_EQ(blink.rows[0].first_column, 4);
  EXPECT_EQ(blink.rows[0].last_column, 9);
}

TEST(BlinkClock, NextChangeCountsOnlyWhatBlinks) {
  struct Case {
    std::int64_t now;
    bool text, cursor;
    std::int64_t next;
  };
  // The cursor changes at multiples of 267 and text at multiples of 533. The next change is the
  // nearest boundary after now among what blinks: at 1066 with both blinking, text's next is 1599
  // and the cursor's 1068. Nothing blinking gives -1.
  for (const Case& c : {Case{0, false, false, -1}, Case{0, true, false, 533}, Case{0, false, true, 267},
                        Case{0, true, true, 267}, Case{533, true, false, 1066}, Case{534, false, true, 801},
                        Case{1066, true, true, 1068}}) {
    EXPECT_EQ(next_blink_change(c.now, c.text, c.cursor), c.next) << c.now << " " << c.text << c.cursor;
    // The -1 case has no change time, so only real times are checked for a phase that differs
    // across them.
    if (c.next > 0) {
      EXPECT_NE(blink_phase_at(c.next), blink_phase_at(c.next - 1)) << c.now;
    }
  }
}

}  // namespace
}  // namespace screen

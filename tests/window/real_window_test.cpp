// The window as a person meets it: each test starts its own Xvfb, runs the demo program in a
// real window, presses real keys with xdotool and reads the screenshots back cell by cell
// through the program's font table and palette.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "screen/colour_palette.h"
#include "screen/cp437.h"
#include "screen/window/error_box.h"
#include "window_demo_screen.h"
#include "x11_session.h"

namespace window_test {
namespace {

using namespace demo_screen;

// Four flat blocks, so that the picture survives JPEG's losses: red, green / blue, yellow.
constexpr int picture_width = 320, picture_height = 200;
constexpr std::uint32_t block_colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

void write_picture(const std::filesystem::path& folder) {
  Shot picture{picture_width, picture_height, {}};
  for (int y = 0; y < picture_height; ++y)
    for (int x = 0; x < picture_width; ++x)
      picture.pixels.push_back(block_colours[(y >= picture_height / 2 ? 2 : 0) + (x >= picture_width / 2 ? 1 : 0)]);
  picture.save_jpeg(folder / picture_file);
}

bool near_colour(std::uint32_t seen, std::uint32_t wanted) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = static_cast<int>((seen >> shift) & 0xFF), b = static_cast<int>((wanted >> shift) & 0xFF);
    if (a - b > 40 || b - a > 40) return false;
  }
  return true;
}

std::string cp437(const std::string& utf8) { return screen::cp437::from_utf8(utf8); }

class RealWindow : public testing::Test {
 protected:
  // Without a window manager freeglut leaves an unplaced window at (-1, -1), a pixel off the
  // screen; freeglut's own option puts it at the corner.
  void start(const std::vector<std::string>& arguments = {"-geometry", "+0+0"}) {
    program_ = std::make_unique<ProgramRun>(demo_program(), server_.display(), arguments, write_picture);
    window_ = x_.find_window("Untitled");
    ASSERT_NE(window_, 0u) << "no window titled \"Untitled\"; the program said: " << program_->error_output();
    // Without a window manager nothing gives the window the focus; a person's click would.
    xdotool(server_.display(), "windowfocus --sync " + std::to_string(window_));
  }

  void press(const std::string& keys) { ASSERT_TRUE(xdotool(server_.display(), "key --delay 30 " + keys)); }

  Geometry where() { return x_.geometry(window_); }

  bool size_is(int width, int height) {
    return eventually([&] {
      const Geometry g = where();
      return g.width == width && g.height == height;
    });
  }

  // Waits until the text shows in the window (1:1), then asserts it with the last screenshot.
  void expect_text(int row, int column, const std::string& text, int foreground, int background = 0,
                   bool blinking = false) {
    Shot shot;
    const bool shown = eventually([&] {
      shot = x_.screenshot();
      return static_cast<bool>(text_shown(shot, where(), row, column, text, foreground, background, blinking));
    });
    if (!shown) shot.save_png("failed");
    EXPECT_TRUE(text_shown(shot, where(), row, column, text, foreground, background, blinking));
  }

  // The demo's tour up to its key loop, with `typed` at the line entry.
  void reach_key_loop(const std::string& typed_keys = "") {
    start();
    expect_text(entry_row, 1, entry_prompt, 7);
    if (!typed_keys.empty()) press(typed_keys);
    press("Return");
    expect_text(keys_label_row, 1, keys_label, 7);
  }

  // On to the error box that the tour raises after its key loop.
  screen::ErrorBoxLayout reach_error_box() {
    reach_key_loop();
    press("x");
    const std::string title = "Unhandled Error #5 window_demo";
    const screen::ErrorBoxLayout layout =
        screen::layout_error_box({title, "At: move_cursor\nIllegal function call\n\nContinue?"}, 80, 25);
    expect_text(layout.top + 1, layout.left + 2, title, 15, 1);
    return layout;
  }

  void expect_exit_code(int code) {
    const auto exit_code = program_->wait_exit();
    ASSERT_TRUE(exit_code.has_value()) << "the program did not end";
    EXPECT_EQ(*exit_code, code) << program_->error_output();
  }

  XvfbServer server_;
  XClient x_{server_.display()};
  std::unique_ptr<ProgramRun> program_;
  unsigned long window_ = 0;
};

TEST_F(RealWindow, ShowsTheCharacterScreenInAnUntitledWindowOf640By400) {
  start();
  EXPECT_EQ(x_.window_name(window_), "Untitled");
  EXPECT_TRUE(size_is(640, 400));
  expect_text(title_row, 1, title, 15);
  for (int colour = 1; colour <= 15; ++colour) expect_text(colour_row, 1 + 4 * (colour - 1), colour_label(colour), colour);
  expect_text(blink_row, 1, blink_text, blink_colour - 16, 0, true);
  expect_text(blink_row, background_column, background_text, 14, 1);
  expect_text(boxes_row, 1, cp437(boxes_text), 15);
  expect_text(umlaut_row, 1, cp437(umlaut_text), 10);
  x_.screenshot().save_png("screen");
}

TEST_F(RealWindow, BlinkingTextComesAndGoes) {
  start();
  expect_text(title_row, 1, title, 15);
  const Geometry origin = where();
  bool seen_on = false, seen_off = false;
  eventually([&] {
    const Shot shot = x_.screenshot();
    if (text_shown(shot, origin, blink_row, 1, blink_text, blink_colour - 16, 0)) seen_on = true;
    if (text_shown(shot, origin, blink_row, 1, std::string(blink_text.size(), ' '), 0, 0)) seen_off = true;
    return seen_on && seen_off;
  }, 3000ms);
  EXPECT_TRUE(seen_on);
  EXPECT_TRUE(seen_off);
}

TEST_F(RealWindow, TypedCharactersReachTheLineEntryAsCodePage437) {
  start();
  expect_text(entry_row, 1, entry_prompt, 7);
  // "ä" and "ß" arrive from freeglut as Latin-1; "€" has no place in code page 437 and is
  // not queued; Backspace takes back the "Q".
  press("A b 1 adiaeresis ssharp EuroSign Q BackSpace KP_Enter");
  expect_text(typed_row, 1, typed_label + "Ab1" + cp437("äß"), 7);
}

TEST_F(RealWindow, EveryListedKeyReachesTheProgramWithItsCode) {
  reach_key_loop();
  press("Up Down Left Right Home End Prior Next Insert Delete F1 F10 F11 F12 Escape BackSpace Return KP_Enter");
  expect_text(keys_row, 1,
              "E72 E80 E75 E77 E71 E79 E73 E81 E82 E83 E59 E68 E133 E134 27 8 13 13 ", 7);
}

TEST_F(RealWindow, KeypadDigitsActLikeTheMainDigitsWithNumLock) {
  reach_key_loop();
  press("Num_Lock KP_1 KP_5 KP_9 Num_Lock");
  expect_text(keys_row, 1, "49 53 57 ", 7);
}

TEST_F(RealWindow, PauseHaltsUntilTheNextKeyWhichIsDropped) {
  reach_key_loop();
  press("Pause a b");
  expect_text(keys_row, 1, "98 ", 7);
  press("c");
  expect_text(keys_row, 1, "98 99 ", 7);
}

TEST_F(RealWindow, AltEnterSwitchesToFullScreenAndBack) {
  reach_key_loop();
  press("alt+Return");
  ASSERT_TRUE(size_is(server_.width(), server_.height()));
  // Without smoothing every frame pixel is a block of whole screen pixels.
  Shot shot;
  const double sx = server_.width() / 640.0, sy = server_.height() / 400.0;
  EXPECT_TRUE(eventually([&] {
    shot = x_.screenshot();
    return static_cast<bool>(text_shown(shot, where(), title_row, 1, title, 15, 0, false, sx, sy));
  }));
  shot.save_png("fullscreen");
  EXPECT_TRUE(text_shown(shot, where(), title_row, 1, title, 15, 0, false, sx, sy));
  press("alt+Return");
  EXPECT_TRUE(size_is(640, 400));
  expect_text(title_row, 1, title, 15);
  press("a");
  expect_text(keys_row, 1, "97 ", 7);  // the program saw none of it
}

TEST_F(RealWindow, FiftyRowsMakeTheWindow640By800) {
  reach_key_loop();
  press("r");
  ASSERT_TRUE(size_is(640, 800));
  expect_text(last_tall_row, 1, tall_text, 7);
  expect_text(title_row, 1, title, 15);  // what the 25 rows showed stays
}

// On a display too small for 640 x 800 a window manager gives the window less; the window
// keeps what it was given instead of asking again at every frame, and asks once more only
// for a page of another size.
TEST_F(RealWindow, AsksForAPageSizeOnceAndKeepsTheSizeItIsGiven) {
  reach_key_loop();
  press("r");
  ASSERT_TRUE(size_is(640, 800));
  ASSERT_TRUE(xdotool(server_.display(), "windowsize " + std::to_string(window_) + " 640 600"));
  ASSERT_TRUE(size_is(640, 600));
  press("a b c");  // new frames
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(size_is(640, 600));
  press("x");
  // The box's blue title bar, in the middle of the squeezed 50 rows.
  ASSERT_TRUE(eventually([&] {
    const Shot shot = x_.screenshot();
    const Geometry g = where();
    for (int y = g.y + 200; y < g.y + 300; ++y)
      if (shot.at(g.x + 320, y) == screen::ColourPalette[1]) return true;
    return false;
  }));
  press("y");
  EXPECT_TRUE(size_is(picture_page_width, picture_page_height));
}

TEST_F(RealWindow, TheProgramsFullScreenRequestIsCarriedOutWithBothFilters) {
  reach_key_loop();
  press("f");  // without smoothing
  ASSERT_TRUE(size_is(server_.width(), server_.height()));
  press("alt+Return");
  ASSERT_TRUE(size_is(640, 400));
  press("g");  // with smoothing: still stretched over the whole screen
  ASSERT_TRUE(size_is(server_.width(), server_.height()));
  // Bilinear filtering leaves colours between a glyph's and the background at its edges.
  Shot shot;
  EXPECT_TRUE(eventually([&] {
    shot = x_.screenshot();
    for (int x = 0; x < 300; ++x)
      if (const std::uint32_t pixel = shot.at(x, 12); pixel != 0 && pixel != 0xFFFFFF) return true;
    return false;
  }));
  shot.save_png("smoothed");
}

TEST_F(RealWindow, ErrorBoxYesGoesOnToThePicturePage) {
  reach_error_box();
  x_.screenshot().save_png("error-box");
  press("y");
  ASSERT_TRUE(size_is(picture_page_width, picture_page_height));
  expect_text(1, 1, picture_prompt, 15);
  const Shot shot = x_.screenshot();
  shot.save_png("picture-page");
  const Geometry origin = where();
  EXPECT_TRUE(near_colour(shot.at(origin.x + 100, origin.y + 60), block_colours[0]));
  EXPECT_TRUE(near_colour(shot.at(origin.x + 250, origin.y + 60), block_colours[1]));
  EXPECT_TRUE(near_colour(shot.at(origin.x + 100, origin.y + 150), block_colours[2]));
  EXPECT_TRUE(near_colour(shot.at(origin.x + 250, origin.y + 150), block_colours[3]));
  EXPECT_EQ(shot.at(origin.x + 500, origin.y + 400), 0u);  // the page beyond the picture

  press("1 Return");
  ASSERT_TRUE(size_is(640, 400));
  expect_text(1, 1, back_text, 7);
  expect_text(25, 1, "Press any key to continue", 7);
  press("space");
  expect_exit_code(0);
}

TEST_F(RealWindow, KeysTypedRightAfterTheAnswerReachTheProgram) {
  reach_error_box();
  ASSERT_TRUE(xdotool(server_.display(), "key --delay 0 y 1 2 3"));
  ASSERT_TRUE(size_is(picture_page_width, picture_page_height));
  expect_text(1, 1, picture_prompt + "123", 15);
}

TEST_F(RealWindow, ErrorBoxNoEndsTheProgramWithExitCodeZero) {
  reach_error_box();
  press("n");
  expect_exit_code(0);
}

TEST_F(RealWindow, ErrorBoxAnswersAClickOnYes) {
  const screen::ErrorBoxLayout layout = reach_error_box();
  const Geometry origin = where();
  const int x = origin.x + layout.yes_column * 8 + 20, y = origin.y + layout.buttons_row * 16 + 8;
  ASSERT_TRUE(xdotool(server_.display(), "mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"));
  EXPECT_TRUE(size_is(picture_page_width, picture_page_height));
}

// A key typed for the program while the error box is on its way (the window is held up a
// second before it draws the box, as on a slow machine) must not answer the box, and it
// still reaches the program.
class RealWindowKeyBeforeBox : public RealWindow, public testing::WithParamInterface<std::string> {};

TEST_P(RealWindowKeyBeforeBox, NeitherAnswersTheBoxNorIsLost) {
  start({"--slow-box", "-geometry", "+0+0"});
  expect_text(entry_row, 1, entry_prompt, 7);
  press("Return");
  expect_text(keys_label_row, 1, keys_label, 7);
  press("x");
  std::this_thread::sleep_for(200ms);
  // A digit ahead of the key shows that the keys typed before the box reach the program.
  press("1 " + GetParam());
  const std::string title = "Unhandled Error #5 window_demo";
  const screen::ErrorBoxLayout layout =
      screen::layout_error_box({title, "At: move_cursor\nIllegal function call\n\nContinue?", 0}, 80, 25);
  expect_text(layout.top + 1, layout.left + 2, title, 15, 1);
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(program_->running());
  ASSERT_TRUE(text_shown(x_.screenshot(), where(), layout.top + 1, layout.left + 2, title, 15, 1))
      << "the box went with a key typed before it showed";

  const Geometry origin = where();
  const int x = origin.x + layout.yes_column * 8 + 20, y = origin.y + layout.buttons_row * 16 + 8;
  ASSERT_TRUE(xdotool(server_.display(), "mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"));
  // Enter, typed before the box, ends the picture page's entry at once; the entry takes the
  // digit, refuses a letter and waits for an Enter of its own.
  if (GetParam() != "Return") {
    ASSERT_TRUE(size_is(picture_page_width, picture_page_height));
    expect_text(1, 1, picture_prompt + "1", 15);
    press("Return");
  }
  ASSERT_TRUE(size_is(640, 400));
  expect_text(25, 1, "Press any key to continue", 7);
  press("space");
  expect_exit_code(0);
}

INSTANTIATE_TEST_SUITE_P(Keys, RealWindowKeyBeforeBox, testing::Values("Return", "y", "n"));

enum class WayOut { close_window, alt_f4, ctrl_break };

class RealWindowWayOut : public RealWindow, public testing::WithParamInterface<WayOut> {};

TEST_P(RealWindowWayOut, EndsTheProgramWithExitCodeZero) {
  reach_key_loop();
  switch (GetParam()) {
    case WayOut::close_window: x_.close_window(window_); break;
    case WayOut::alt_f4: press("alt+F4"); break;
    case WayOut::ctrl_break: press("ctrl+Pause"); break;
  }
  expect_exit_code(0);
}

INSTANTIATE_TEST_SUITE_P(Ways, RealWindowWayOut,
                         testing::Values(WayOut::close_window, WayOut::alt_f4, WayOut::ctrl_break),
                         [](const testing::TestParamInfo<WayOut>& info) {
                           switch (info.param) {
                             case WayOut::close_window: return std::string("CloseWindow");
                             case WayOut::alt_f4: return std::string("AltF4");
                             case WayOut::ctrl_break: return std::string("CtrlBreak");
                           }
                           return std::string();
                         });

TEST_F(RealWindow, ClosingTheWindowWhileTheErrorBoxShowsEndsLikeNo) {
  reach_error_box();
  x_.close_window(window_);
  expect_exit_code(0);
}

TEST_F(RealWindow, FreeglutGeometryOptionPlacesTheWindow) {
  start({"-geometry", "+120+80"});
  const Geometry g = where();
  EXPECT_EQ(g.x, 120);
  EXPECT_EQ(g.y, 80);
  EXPECT_EQ(g.width, 640);
}

TEST(WithoutDisplay, TheProgramSaysSoInOneLineAndFails) {
  ProgramRun program(demo_program(), "");
  const auto exit_code = program.wait_exit();
  ASSERT_TRUE(exit_code.has_value());
  EXPECT_NE(*exit_code, 0);
  const std::string said = program.error_output();
  EXPECT_NE(said.find("no display"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
}  // namespace window_test

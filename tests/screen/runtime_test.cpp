// Whole little programs run against the headless runtime.
#include "screen/runtime.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/cp437.h"
#include "tests/support/run_headless.h"

namespace {

using namespace screen;
using testing_support::HeadlessSetup;
using testing_support::run_headless;

// The returned setup differs from the default only in the key script that the run feeds to the
// program.
HeadlessSetup with_keys(KeyScript keys) {
  HeadlessSetup setup;
  setup.keys = std::move(keys);
  return setup;
}

TEST(HeadlessRun, TinyProgramDrawsWaitsAndEnds) {
  const auto result = run_headless(
      [] {
        set_colour(10, 0);
        move_cursor(3, 5);
        // After "Hallo" the line end moves to row 4. There the number prints as "-12.5" with a
        // trailing blank, and "down" follows at column 8.
        print_text("Hallo", with_line_end);
        print_number(-12.5f);
        const KeyCode key = wait_key();
        set_colour(15, 0);
        print_text(key == keys::down ? "down" : "other");
        end_program();
      },
      with_keys(KeyScript().down().key(KeyCode::of('x'))));
  EXPECT_EQ(result.exit_code, 0);
  // The scripted 'x' is left for the end message on row 25, so the script did not run out.
  EXPECT_FALSE(result.script_ran_out);
  EXPECT_EQ(result.text(3, 5, 5), "Hallo");
  EXPECT_EQ(result.foreground(3, 5), 10);
  EXPECT_EQ(result.text(4, 1, 11), "-12.5 down ");
  EXPECT_EQ(result.foreground(4, 8), 15);
  EXPECT_EQ(result.text(25, 1, 26), "Press any key to continue ");
  EXPECT_TRUE(result.boxes.empty());
}

TEST(HeadlessRun, ScriptRunningOutStopsTheProgramLikeClosingTheWindow) {
  bool after_wait = false;
  const auto result = run_headless([&] {
    // With no keys, the first wait_key exhausts the script. The run stops there like a closed
    // window, so the code after it never runs and the exit code is 0.
    wait_key();
    after_wait = true;
  });
  EXPECT_FALSE(after_wait);
  EXPECT_TRUE(result.script_ran_out);
  EXPECT_EQ(result.exit_code, 0);
}

TEST(HeadlessRun, ClosingTheWindowStopsAtTheNextRuntimeCallWithoutTheEndMessage) {
  int keys_seen = 0;
  const auto result = run_headless(
      [&] {
        while (true) {
          // The program loops forever. The scripted close_window stops it at its next runtime
          // call, so the third enter is never read and row 25 stays blank.
          if (!read_key().empty()) ++keys_seen;
        }
      },
      with_keys(KeyScript().enter().enter().close_window().enter()));
  EXPECT_EQ(keys_seen, 2);
  EXPECT_FALSE(result.script_ran_out);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.text(25, 1, 5), "     ");
}

TEST(HeadlessRun, PauseHaltsUntilTheNextKeyWhichIsDropped) {
  std::string seen;
  run_headless(
      [&] {
        while (true) seen += static_cast<char>(wait_key().character);
      },
      with_keys(KeyScript().text("a").pause().text("bc")));
  // The key typed after the pause, 'b', only ends it, so the program sees 'a' and then 'c'.
  EXPECT_EQ(seen, "ac");
}

TEST(HeadlessRun, TypedAheadKeysBeyondFifteenAreDropped) {
  std::string seen;
  std::vector<KeyCode> burst;
  for (int i = 0; i < 20; ++i) burst.push_back(KeyCode::of(static_cast<std::uint8_t>('a' + i)));
  run_headless(
      [&] {
        while (true) seen += static_cast<char>(wait_key().character);
      },
      with_keys(KeyScript().type_ahead(burst).text("z")));
  // All twenty keys arrive before the program reads, so the ring keeps 'a' to 'o' and drops 'p' to
  // 't'. 'z' comes later and is kept.
  EXPECT_EQ(seen, "abcdefghijklmnoz");
}

// --- Line entry ---

struct EntryCase {
  const char* name;
  KeyScript keys;
  std::string shown;   // what row 1 shows from column 1 after "? "
  float number;
};

TEST(LineEntry, NumberEntryRefusesWhatCannotContinueANumber) {
  // Number entry echoes and stores only what can continue a number. It refuses letters before
  // digits, a second point, an E before any digit, a sign after the start and blanks. It also
  // refuses the 9 of "1e39", since 1e39 overflows single. Backspace deletes and arrows are
  // ignored. An empty entry, or a minus alone, gives 0, and the value is rounded to single, so
  // 6.99999999 becomes 7.
  const std::vector<EntryCase> cases = {
      {"letter first never shows", KeyScript().line("a12"), "? 12", 12},
      {"sign, point, exponent", KeyScript().line("-1.5e2"), "? -1.5e2", -150},
      {"second point refused", KeyScript().line("1.2.3"), "? 1.23", 1.23f},
      {"exponent needs a digit first", KeyScript().line("e5"), "? 5", 5},
      {"sign only at the start", KeyScript().line("1-2"), "? 12", 12},
      {"blank refused", KeyScript().line("1 2"), "? 12", 12},
      {"D exponent", KeyScript().line("2D3"), "? 2D3", 2000},
      {"overflow refused", KeyScript().line("1e39"), "? 1e3", 1000},
      {"backspace deletes", KeyScript().text("123").key(keys::backspace).line("4"), "? 124", 124},
      {"extended keys ignored", KeyScript().text("7").left().up().enter(), "? 7", 7},
      {"empty entry is 0", KeyScript().enter(), "?", 0},
      {"minus alone is 0", KeyScript().line("-"), "? -", 0},
      {"rounds to single precision", KeyScript().line("6.99999999"), "? 6.99999999", 7},
  };
  for (const auto& c : cases) {
    float value = -99;
    int row_after = 0;
    const auto result = run_headless(
        [&] {
          print_text("? ");
          input_line(value);
          // The cursor row is read inside the run, because the result holds only the final screen.
          // Row 2 shows that the entry ended its line.
          row_after = Runtime::current().text_screen().cursor_row();
        },
        with_keys(c.keys));
    EXPECT_EQ(value, c.number) << c.name;
    std::string row = result.screen.row_text(1);
    // Trailing blanks are cut so that the expected texts need not be padded to 80 columns.
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row, c.shown) << c.name;
    EXPECT_EQ(row_after, 2) << c.name << ": a line end follows";
  }
}

struct TextCase {
  const char* name;
  std::string typed;
  std::string stored;
  std::string shown;
};

TEST(LineEntry, TextEntryKeepsBlanksAndRefusesCommasOutsideQuotes) {
  // Text entry stores blanks as typed; the shown row is trimmed by the test. A comma outside
  // quotes is refused. A quote at the start opens a quoted entry: its quotes are shown but not
  // stored, and a comma after the closing quote is refused again. A quote anywhere else is an
  // ordinary character.
  const std::vector<TextCase> cases = {
      {"blanks kept", "  Abc Def  ", "  Abc Def  ", "  Abc Def"},
      {"comma refused", "Meier, Anna", "Meier Anna", "Meier Anna"},
      {"quoted comma", "\"Meier, Anna\"", "Meier, Anna", "\"Meier, Anna\""},
      {"comma after closing quote refused", "\"a\",b", "ab", "\"a\"b"},
      {"quote later is a character", "a\"b", "a\"b", "a\"b"},
      {"quoted letter counts as the letter", "\"j\"", "j", "\"j\""},
      {"empty", "", "", ""},
  };
  for (const auto& c : cases) {
    std::string value = "old";
    const auto result = run_headless([&] { input_line(value); }, with_keys(KeyScript().line(c.typed)));
    EXPECT_EQ(value, c.stored) << c.name;
    std::string row = result.screen.row_text(1);
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row, c.shown) << c.name;
  }
}

TEST(LineEntry, CodePage437LettersAreStoredAsTheirBytes) {
  std::string value;
  // The script types the code page 437 bytes of "Müller". The entry stores 0x81 for ü, and the
  // screen row reads back as UTF-8.
  const std::string typed = cp437::from_utf8("Müller");
  const auto result = run_headless([&] { input_line(value); }, with_keys(KeyScript().line(typed)));
  EXPECT_EQ(value, "M\x81ller");
  EXPECT_EQ(result.text(1, 1, 6), "Müller");
}

TEST(LineEntry, TypedTextThatPassesColumn80RunsOnAndBackspaceFollowsIt) {
  std::string value;
  const auto result = run_headless(
      [&] {
        move_cursor(1, 78);
        input_line(value);
      },
      with_keys(KeyScript().text("abcd").key(keys::backspace).key(keys::backspace).line("X")));
  // 'a' to 'c' fill columns 78 to 80 and 'd' runs on to row 2. The two backspaces remove 'd' and
  // 'c' across the row boundary, so 'X' lands at column 80 and row 2 is blank again.
  EXPECT_EQ(value, "abX");
  EXPECT_EQ(result.text(1, 78, 3), "abX");
  EXPECT_EQ(result.text(2, 1, 2), "  ");
}

TEST(LineEntry, BackspaceFindsTheCharactersThatTheRunOnScrolledUp) {
  std::string value;
  const auto result = run_headless(
      [&] {
        move_cursor(24, 79);
        input_line(value);
      },
      with_keys(KeyScript().text("abc").key(keys::backspace).key(keys::backspace).line("Z")));
  // "c" ran on from row 24 and scrolled "ab" up to row 23, where the edit goes on.
  EXPECT_EQ(value, "aZ");
  EXPECT_EQ(result.text(23, 79, 2), "aZ");
  // The backspace also blanked row 24, where 'c' had run on.
  EXPECT_EQ(result.text(24, 1, 80), std::string(80, ' '));
}

// --- Errors and steps ---

TEST(RuntimeErrors, FailingOperationOutsideAStepIsItsOwnStep) {
  std::string after;
  const auto result = run_headless([&] {
    move_cursor(5, 5);
    move_cursor(26.0 - 30, 1);  // off the screen: error 5, the cursor stays
    print_text("here");
    // A foreground of 32 and a background of 16 each raise error 5 as well, and the program still
    // carries on.
    set_colour(32, 0);
    set_colour(15, 16);
    after = "went on";
  });
  EXPECT_EQ(result.box_numbers(), (std::vector<int>{5, 5, 5}));
  EXPECT_EQ(result.text(5, 5, 4), "here");
  EXPECT_EQ(after, "went on");
  ASSERT_FALSE(result.boxes.empty());
  // The title carries the error number and the program name. The text names the failing call and
  // the message and asks whether to continue.
  EXPECT_EQ(result.boxes[0].title, "Unhandled Error #5 zahlenflitzer");
  EXPECT_NE(result.boxes[0].text.find("move_cursor"), std::string::npos);
  EXPECT_NE(result.boxes[0].text.find("Illegal function call"), std::string::npos);
  EXPECT_NE(result.boxes[0].text.find("Continue?"), std::string::npos);
}

TEST(RuntimeErrors, FailureSkipsTheRestOfItsStepAndTheBoxFollowsTheStep) {
  std::vector<std::string> events;
  const auto result = run_headless([&] {
    step("reading the ranges", [&] {
      open_file("MISSING.DAT", FileMode::reading, 1);
      // This line is skipped because the failed open leaves the step's lambda.
      events.push_back("rest of the step");
    });
    events.push_back("next step");
  });
  EXPECT_EQ(events, (std::vector<std::string>{"next step"}));
  ASSERT_EQ(result.box_numbers(), (std::vector<int>{53}));
  EXPECT_NE(result.boxes[0].text.find("reading the ranges"), std::string::npos);
  EXPECT_NE(result.boxes[0].text.find("File not found"), std::string::npos);
}

TEST(RuntimeErrors, NoEndsTheProgramLikeClosingTheWindow) {
  HeadlessSetup setup;
  // The first box is answered yes, so the loop goes on and counts one step. The second is answered
  // no, which ends the program, so exactly two boxes appear.
  setup.box_answers = {true, false};
  int steps_done = 0;
  const auto result = run_headless(
      [&] {
        for (int i = 0; i < 5; ++i) {
          step("drawing", [&] { move_cursor(0, 0); });
          ++steps_done;
        }
      },
      std::move(setup));
  EXPECT_EQ(steps_done, 1);
  EXPECT_EQ(result.boxes.size(), 2u);
  EXPECT_EQ(result.exit_code, 0);
}

// --- Screen size, full screen, picture page ---

TEST(Runtime, FirstPositioningBelowRow25EnlargesTo50RowsWhileNoPictureWasShown) {
  const auto result = run_headless([] {
    // Row 25 fits the normal screen. Positioning to row 27 enlarges the screen to 50 rows and
    // keeps row 25. Row 51 lies past even the enlarged screen and raises error 5.
    move_cursor(25, 1);
    print_text("bottom");
    move_cursor(27, 41);
    print_number(3);
    move_cursor(51, 1);
  });
  EXPECT_EQ(result.screen.rows(), 50);
  EXPECT_EQ(result.text(25, 1, 6), "bottom");
  EXPECT_EQ(result.text(27, 41, 3), " 3 ");
  EXPECT_EQ(result.box_numbers(), (std::vector<int>{5}));
}

TEST(Runtime, AfterAPicturePageRowsBeyond25AreRefused) {
  const auto result = run_headless([] {
    const int page = new_image(800, 600, 32);
    // Once a picture page has been shown, the screen stays at 25 rows and row 26 is refused.
    set_screen(page);
    set_screen(0);
    move_cursor(26, 1);
  });
  EXPECT_EQ(result.screen.rows(), 25);
  EXPECT_EQ(result.box_numbers(), (std::vector<int>{5}));
}

TEST(Runtime, PicturePageWithoutAPictureShowsTextOnBlack) {
  const auto result = run_headless(
      [] {
        const int page = new_image(800, 600, 32);
        set_screen(page);
        // Loading the picture raises error 258, and put_image then draws nothing, so the pixel at
        // 400, 300 stays 0.
        const int picture = load_image("zf-bild.jpg");
        put_image(0, 0, picture);
        print_text("PRESS ENTER");
        print_text("? ");
        float ignored = 0;
        input_line(ignored);
        wait_key();
      },
      with_keys(KeyScript().text("x1").enter()));
  EXPECT_EQ(result.box_numbers(), (std::vector<int>{258}));
  ASSERT_TRUE(result.page.has_value());
  EXPECT_EQ(result.page->width, 800);
  // Text goes to the page's own text grid on one row. Number entry refused the 'x', so "PRESS
  // ENTER? 1" is shown.
  EXPECT_EQ(result.page->text.row_text(1).substr(0, 14), "PRESS ENTER? 1");
  EXPECT_EQ(result.page->pixel(400, 300), 0u);
}

TEST(Runtime, SetScreenZeroBringsBackABlankScreenInColours7On0) {
  const auto result = run_headless([] {
    set_colour(15, 0);
    print_text("before");
    set_screen(new_image(800, 600, 32));
    // set_screen(0) brings back a blank text screen in 7 on 0, even though 15 was set before, and
    // the result holds no page.
    set_screen(0);
    print_text("x");
  });
  EXPECT_FALSE(result.page.has_value());
  EXPECT_EQ(result.text(1, 1, 7), "x      ");
  EXPECT_EQ(result.screen.cell(1, 1).attribute, cell_attribute(7, 0));
}

TEST(Runtime, FullScreenRequestIsPostedOnlyWhenTheModeDiffers) {
  const auto result = run_headless(
      [] {
        set_fullscreen(true);
        set_fullscreen(true);  // already full screen: nothing
        wait_key();            // Alt+Enter goes back to the window meanwhile
        set_fullscreen(false);
      },
      with_keys(KeyScript().alt_enter().enter()));
  // The second set_fullscreen(true) posts nothing. Alt+Enter changed the mode during the wait, so
  // set_fullscreen(false) posts again. Each request carries its argument as smoothing, and the
  // final mode is full screen without smoothing.
  ASSERT_EQ(result.fullscreen_requests.size(), 2u);
  EXPECT_TRUE(result.fullscreen_requests[0].smoothing);
  EXPECT_FALSE(result.fullscreen_requests[1].smoothing);
  EXPECT_TRUE(result.mode.fullscreen);
  EXPECT_FALSE(result.mode.smoothing);
}

TEST(Runtime, RandomNumbersAndClockComeThroughTheRuntime) {
  HeadlessSetup setup;
  // The readings go through the runtime's own clock, which stands at 3600 seconds here. The result
  // lies within one tick of 1/18.2 second below that.
  setup.clock_seconds = 3600.0;
  float clock = 0, first = 0;
  run_headless(
      [&] {
        clock = seconds_since_midnight();
        first = next_random();
      },
      std::move(setup));
  EXPECT_LE(clock, 3600.0f);
  EXPECT_GT(clock, 3599.9f);
  // The runtime's generator starts from the same state as a new RandomGenerator, so their first
  // values match.
  RandomGenerator fresh;
  EXPECT_EQ(first, fresh.next_random());
}

}  // namespace

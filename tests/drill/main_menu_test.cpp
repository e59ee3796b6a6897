// The main-menu entry, the start picture and the menu's keys, run headless.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drill/screens.h"
#include "screen/cp437.h"
#include "screen/picture_page.h"
#include "tests/support/run_headless.h"
#include "tools/jpeg_writer.h"

namespace drill {
namespace {

using screen::KeyCode;
using screen::KeyScript;
using testing_support::HeadlessSetup;
using testing_support::RunResult;

// Each text is padded on the left to 25 CP437 characters, so all items end in column 34 and the
// marker can start in column 36.
const std::vector<std::string> menu_texts = {
    "    Zahlenflitzer starten", "Zahlenbereiche einstellen", "    Rechenarten festlegen",
    "  Schülerliste bearbeiten", "            Kurzanleitung", "    Weitere Einstellungen",
    "    Zahlenflitzer beenden",
};
// Printed on row 25 from column 5, after four blanks.
const std::string menu_hint = "Verwenden Sie die Pfeiltasten, ENTER für Auswählen";

// A JPEG of one colour, as the start picture.
std::string jpeg_picture(int width, int height, std::uint32_t rgb) {
  // The JPEG is lossy, so tests that check pixels compare against a decode of these bytes rather
  // than against rgb.
  const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), rgb);
  return zf_tools::jpeg_bytes(width, height, pixels, 95);
}

// The class data is moved out after the run, so callers see what the menu entry left in it.
struct MenuRun {
  RunResult run;
  ClassData data;
  std::optional<Screen> chosen;  // none when the script ran out in the menu
};

// One main-menu entry on class data that `prepare` sets up, with a start picture unless the
// setup says otherwise; the keys begin at "PRESS ENTER".
MenuRun enter_menu(KeyScript keys, const std::function<void(ClassData&)>& prepare = {},
                   HeadlessSetup setup = {}, const Edition& edition = first_edition()) {
  ClassData data(edition);
  if (prepare) prepare(data);
  std::optional<Screen> chosen;
  setup.keys = std::move(keys);
  // A picture is added only when the setup has none, so the empty file from without_picture is
  // kept.
  if (!setup.files.contains("zf-bild.jpg")) setup.files["zf-bild.jpg"] = jpeg_picture(64, 48, 0x3060C0);
  RunResult run = testing_support::run_headless(
      [&] {
        // Sets colour 15 on 0 first, as the program start does, so unmarked items can be checked
        // for foreground 15.
        screen::set_colour(15, 0);
        chosen = enter_main_menu(data);
      },
      std::move(setup));
  return {std::move(run), std::move(data), chosen};
}

HeadlessSetup without_picture() {
  HeadlessSetup setup;
  // An empty file decodes to no picture, the same as a missing one.
  setup.files["zf-bild.jpg"] = "";  // an empty file decodes to no picture, like a missing one
  return setup;
}

TEST(MainMenu, EntryDrawsTheSevenItemsTheMarkerAndTheHint) {
  // Enter passes the picture prompt; the script then runs out in the menu, so nothing is chosen.
  const auto [run, data, chosen] = enter_menu(KeyScript().enter(), [](ClassData& d) {
    d.initial_pass_done = 1;
    d.range_table[addend1_from] = 10;
  });
  EXPECT_FALSE(chosen.has_value());
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_FALSE(run.page.has_value());
  for (int row = 8; row <= 14; ++row) {
    SCOPED_TRACE(row);
    // Checks the 25-column width in CP437, where "ü" takes one cell although it is two bytes in
    // UTF-8.
    EXPECT_EQ(screen::cp437::from_utf8(menu_texts[static_cast<std::size_t>(row - 8)]).size(), 25u);
    EXPECT_EQ(run.text(row, 10, 25), menu_texts[static_cast<std::size_t>(row - 8)]);
    EXPECT_EQ(run.text(row, 35, 1), " ");
    for (int column = 10; column <= 34; ++column)
      EXPECT_EQ(run.foreground(row, column), row == 8 ? 10 : 15) << column;
  }
  EXPECT_EQ(run.text(8, 36, 4), "<== ");
  EXPECT_EQ(run.text(25, 1, 60), "    " + menu_hint + std::string(6, ' '));
  EXPECT_EQ(run.foreground(25, 5), 15);
  // The marker "<== " ends with a new line, so the cursor rests at column 1 of the row below the
  // marked item.
  EXPECT_EQ(run.screen.cursor_row(), 9);  // the marker ends its line; nothing scrolled
  EXPECT_EQ(run.screen.cursor_column(), 1);
  for (int row : {1, 7, 15, 24}) EXPECT_EQ(run.text(row, 1, 80), std::string(80, ' ')) << row;

  // The entry resets initial_pass_done and writes the range table: the 10 put into the first range
  // value opens BEREICHE.DAT.
  EXPECT_EQ(data.initial_pass_done, 0);
  EXPECT_EQ(run.file("BEREICHE.DAT")->substr(0, 11), " 10 \r\n 0 \r\n");
}

TEST(MainMenu, UpAndDownMoveTheMarkerWithoutWrappingAndEnterOpensTheMarkedItem) {
  struct Case {
    const char* name;
    KeyScript keys;
    Screen opens;
    float cursor_step;
  };
  // cursor_step records the last arrow: -1 for Up, 1 for Down, even when the marker cannot move,
  // and 0 when no arrow was pressed.
  const std::vector<Case> cases = {
      {"Enter at once starts the drill", KeyScript().enter(), Screen::drill, 0},
      {"Up on the first row stays there", KeyScript().up().enter(), Screen::drill, -1},
      {"one Down", KeyScript().down().enter(), Screen::range_editor, 1},
      {"Down, Down", KeyScript().down(2).enter(), Screen::operation_screen, 1},
      {"three Downs", KeyScript().down(3).enter(), Screen::pupil_list, 1},
      {"four Downs", KeyScript().down(4).enter(), Screen::short_guide, 1},
      {"five Downs", KeyScript().down(5).enter(), Screen::further_settings, 1},
      {"six Downs", KeyScript().down(6).enter(), Screen::program_end, 1},
      {"Down on the last row stays there", KeyScript().down(9).enter(), Screen::program_end, 1},
      {"Up after Downs", KeyScript().down(4).up().enter(), Screen::pupil_list, -1},
      {"other keys change nothing",
       KeyScript().left().right().key(screen::keys::escape).text("a5 ").key(KeyCode::extended(71)).enter(),
       Screen::drill, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every script is prefixed with the Enter that passes the picture prompt.
    KeyScript keys = KeyScript().enter();
    for (const auto& event : c.keys.events) keys.events.push_back(event);
    const auto [run, data, chosen] = enter_menu(keys);
    EXPECT_EQ(chosen, c.opens);
    EXPECT_EQ(data.cursor_step, c.cursor_step);
  }
}

TEST(MainMenu, MovingTheMarkerRedrawsTheItemsWithTheMarkedOneInColour10) {
  struct Case {
    int downs;
    int marked_row;
  };
  // Two Downs mark row 10. Eight Downs stop at the last item on row 14, and the cursor ends on the
  // row under the marker.
  for (const Case& c : {Case{2, 10}, Case{8, 14}}) {
    SCOPED_TRACE(c.downs);
    const auto run = enter_menu(KeyScript().enter().down(c.downs)).run;
    for (int row = 8; row <= 14; ++row) {
      EXPECT_EQ(run.text(row, 10, 25), menu_texts[static_cast<std::size_t>(row - 8)]) << row;
      EXPECT_EQ(run.foreground(row, 12), row == c.marked_row ? 10 : 15) << row;
      EXPECT_EQ(run.text(row, 36, 3), row == c.marked_row ? "<==" : "   ") << row;
    }
    EXPECT_EQ(run.screen.cursor_row(), c.marked_row + 1);
    EXPECT_EQ(run.text(25, 5, 50), menu_hint);
  }
}

TEST(MainMenu, SmoothingDecidesTheFullScreenRequest) {
  struct Case {
    float smoothing;
    std::vector<bool> requests;  // the smoothing of each request
  };
  // Smoothing 0 asks for full screen without smoothing, 1 asks with smoothing, and 2 makes no
  // request at all.
  for (const Case& c : {Case{0, {false}}, Case{1, {true}}, Case{2, {}}}) {
    SCOPED_TRACE(c.smoothing);
    const auto run = enter_menu(KeyScript().enter(), [&](ClassData& d) { d.settings.smoothing = c.smoothing; }).run;
    std::vector<bool> requests;
    for (const auto& request : run.fullscreen_requests) requests.push_back(request.smoothing);
    EXPECT_EQ(requests, c.requests);
  }
}

TEST(MainMenu, ShowWrongCountDecidesTheWrongCountColourOnlyWhenItIs0Or1) {
  struct Case {
    float show_wrong_count;
    float colour_before;
    float colour_after;
  };
  // show_wrong_count 0 sets the colour to 0 and 1 sets it to 12; a 2 leaves any earlier colour as
  // it was.
  for (const Case& c : {Case{0, 12, 0}, Case{1, 0, 12}, Case{2, 0, 0}, Case{2, 12, 12}}) {
    SCOPED_TRACE(testing::Message() << c.show_wrong_count << " " << c.colour_before);
    const auto data = enter_menu(KeyScript().enter(), [&](ClassData& d) {
                        d.settings.show_wrong_count = c.show_wrong_count;
                        d.wrong_count_colour = c.colour_before;
                      }).data;
    EXPECT_EQ(data.wrong_count_colour, c.colour_after);
  }
}

TEST(StartPicture, ShowsThePicture1To1UnderThePromptAndCutsItAtThePageEdge) {
  HeadlessSetup setup;
  setup.files["zf-bild.jpg"] = jpeg_picture(900, 100, 0xC03020);
  testing_support::TempFolder reference;
  reference.write("zf-bild.jpg", setup.files["zf-bild.jpg"]);
  // Decodes the same bytes with the program's decoder, so pixel values match exactly despite JPEG
  // loss.
  const screen::Picture picture = screen::decode_picture_file((reference.path() / "zf-bild.jpg").string());

  // An empty script leaves the run at the picture prompt.
  const auto run = enter_menu(KeyScript(), {}, std::move(setup)).run;  // still at the prompt
  ASSERT_TRUE(run.page.has_value());
  const screen::PicturePage& page = *run.page;
  EXPECT_EQ(page.width, 800);
  EXPECT_EQ(page.height, 600);
  // The 900-pixel-wide picture is cut at the 800-pixel page: (799, 99) compares with picture index
  // 99 * 900 + 799 = 89899. Rows from 100 down and the far corner stay black.
  for (const auto& [x, y] : {std::pair{200, 40}, std::pair{799, 99}, std::pair{400, 0}})
    EXPECT_EQ(page.pixel(x, y), picture.pixels[static_cast<std::size_t>(y * 900 + x)]) << x << "," << y;
  EXPECT_EQ(page.pixel(10, 100), 0u);
  EXPECT_EQ(page.pixel(799, 599), 0u);
  EXPECT_EQ(page.text.row_text(1).substr(0, 14), "PRESS ENTER?  ");
  EXPECT_EQ(page.text.cell(1, 1).attribute, screen::cell_attribute(15, 0));
  EXPECT_TRUE(run.boxes.empty());
}

TEST(StartPicture, WithoutAPictureTheBoxComesAndThePromptStandsOnABlackPage) {
  const auto run = enter_menu(KeyScript(), {}, without_picture()).run;
  // Without a picture, box 258 appears and the prompt stands on an all-black page.
  EXPECT_EQ(run.box_numbers(), std::vector<int>{258});
  ASSERT_TRUE(run.page.has_value());
  EXPECT_EQ(run.page->text.row_text(1).substr(0, 14), "PRESS ENTER?  ");
  bool black = true;
  for (const auto pixel : run.page->pixels) black = black && pixel == 0;
  EXPECT_TRUE(black);

  // After Enter the page is gone and the menu is drawn as usual.
  const auto on = enter_menu(KeyScript().enter(), {}, without_picture());
  EXPECT_EQ(on.run.box_numbers(), std::vector<int>{258});
  EXPECT_FALSE(on.run.page.has_value());
  EXPECT_EQ(on.run.text(8, 10, 25), menu_texts[0]);
}

TEST(StartPicture, PressEnterTakesOnlyANumberAndLeadsOnWhateverWasTyped) {
  // Only digits are accepted at the prompt: the "x" is dropped and "12" shows.
  const auto typing = enter_menu(KeyScript().text("x12")).run;
  ASSERT_TRUE(typing.page.has_value());
  EXPECT_EQ(typing.page->text.row_text(1).substr(0, 16), "PRESS ENTER? 12 ");

  // Any number followed by Enter leads on; Down then puts the marker on row 9.
  const auto entered = enter_menu(KeyScript().text("x123").enter().down());
  EXPECT_FALSE(entered.run.page.has_value());
  EXPECT_EQ(entered.run.text(9, 36, 3), "<==");
}

TEST(MainMenu, TheSecondEditionShowsNoPictureAndMakesNoRequest) {
  Edition second = first_edition();
  second.start_picture = false;
  second.menu_hint = screen::cp437::from_utf8("Verwenden Sie die Pfeiltasten, ENTER für Auswaehlen");
  // Without the picture prompt the keys go straight to the menu, so Down six times reaches the
  // last item.
  const auto [run, data, chosen] = enter_menu(KeyScript().down(6).enter(), {}, without_picture(), second);
  EXPECT_EQ(chosen, Screen::program_end);
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_TRUE(run.fullscreen_requests.empty());
  EXPECT_EQ(run.text(25, 5, 51), "Verwenden Sie die Pfeiltasten, ENTER für Auswaehlen");
  // The range table is still written at this edition's menu entry.
  EXPECT_TRUE(run.file("BEREICHE.DAT").has_value());
}

}  // namespace
}  // namespace drill

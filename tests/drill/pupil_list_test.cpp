// The pupil list, opened directly on prepared class data and from the menu of the whole
// program.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drill/screens.h"
#include "screen/cp437.h"
#include "tests/drill/screen_run.h"

namespace {

using drill::ClassData;
using drill::Screen;
using drill_testing::run_on_class_data;
using drill_testing::ScreenRun;
using screen::KeyCode;
using screen::KeyScript;
using screen::cp437::from_utf8;
namespace keys = screen::keys;

using Names = std::map<int, std::string>;  // slot -> name (UTF-8); every other slot empty

// Tests for the pupil list screen. run_pupil_list builds a ClassData from a slot-to-name map and
// the menu's cursor step, runs open_pupil_list headless on a key script and optional starting
// files, and returns the screen run together with the screen the list handed back, if any. The
// helpers then read that run: marker_places maps the 27 marker places to screen cells, row_of
// builds an expected row from texts set at columns, left_of_right_column cuts off the right
// column, and name_of reads a stored name back as UTF-8. The cases cover drawing, marker movement,
// name entry, saving and clearing SCHUELER.DAT, a read-only file, and a round trip through the
// whole program.
const std::string& empty_list_file = drill_testing::empty_names_file;

// Opens the list with `cursor_step` as the menu left it; gives what it returned, if it did.
struct ListRun {
  // The headless result paired with the same shared ClassData the screen edited, so tests can read
  // the names after the run.
  ScreenRun run;
  // Empty when open_pupil_list returned nothing; the drawing, moving and clearing cases expect it
  // empty, and leaving by Zurück zum Menü sets it.
  std::optional<Screen> next;
};

ListRun run_pupil_list(const Names& names, float cursor_step, KeyScript keys,
                       const drill::Edition& edition = drill::first_edition(),
                       std::map<std::string, std::string> files = {}) {
  std::optional<Screen> next;
  // Shared so the data outlives the lambda and reaches the caller inside ScreenRun.
  auto data = std::make_shared<ClassData>(edition);
  // Names are converted from UTF-8 to CP437 before they are stored, so tests can write umlauts as
  // plain UTF-8 literals.
  for (const auto& [slot, name] : names) data->names[slot] = from_utf8(name);
  data->cursor_step = cursor_step;
  testing_support::HeadlessSetup setup;
  setup.keys = std::move(keys);
  setup.files = std::move(files);
  auto result = testing_support::run_headless(
      [&] {
        // White on black is set before the screen opens, so text the screen draws without a colour
        // change of its own comes out in colour 15, which the colour checks expect.
        screen::set_colour(15, 0);
        // Runs inside run_headless; `next` is captured by reference so the returned screen
        // survives the run.
        next = open_pupil_list(*data);
      },
      std::move(setup));
  return {{std::move(result), data}, next};
}

// The places at which the screen shows the marker "<==".
std::vector<int> marker_places(const ScreenRun& run) {
  std::vector<int> places;
  for (int place = 1; place <= 27; ++place) {
    // Places 1 to 13 are left-column slots on rows 6 to 18 at column 20; places 14 to 27 are on
    // rows 6 to 19 at column 48. Example: place 14 (slot 14) is row 6, place 26 (Zurück zum Menü)
    // is row 18 and place 27 (Liste löschen) is row 19.
    const int row = place <= 13 ? place + 5 : place - 8;
    const int column = place <= 13 ? 20 : 48;
    // Only an exact "<==" counts, so a test that expects a single place also shows that the marker
    // was blanked at every place it left.
    if (run.result.text(row, column, 3) == "<==") places.push_back(place);
  }
  return places;
}

// A row's text (UTF-8, without trailing blanks) made of texts placed at their columns.
std::string row_of(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string bytes(80, ' ');
  for (const auto& [column, text] : parts) {
    const std::string placed = from_utf8(text);
    // Columns are 1-based, hence column - 1. Converting to CP437 first makes each umlaut one cell
    // wide, as on screen; {{2, " 1 Anna"}, {20, "<=="}} gives "  1 Anna" and the marker in columns
    // 20 to 22.
    bytes.replace(static_cast<std::size_t>(column - 1), placed.size(), placed);
  }
  // On an all-blank row find_last_not_of returns npos and npos + 1 wraps to 0, so the whole row is
  // erased and an empty row compares as "".
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  return screen::cp437::to_utf8(bytes);
}

// Columns 1 to 29 of a row, left of the right column, without trailing blanks.
std::string left_of_right_column(const ScreenRun& run, int row) {
  // The right column's texts start at column 30, so columns 1 to 29 hold only the left slot plus
  // whatever of its name runs that far.
  std::string text = run.result.text(row, 1, 29);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Names are kept in CP437 in ClassData and are converted back so tests compare UTF-8.
std::string name_of(const ScreenRun& run, int slot) { return screen::cp437::to_utf8(run.data->names[slot]); }

TEST(PupilList, DrawsTwoColumnsTheButtonsTheFooterAndTheMarkerOnSlot1) {
  const auto [run, next] =
      run_pupil_list({{1, "Anna"}, {9, "Bärbel"}, {10, "Carl"}, {13, "Dora"}, {14, "Emil"}, {25, "Zoë"}}, 1,
                     KeyScript());
  EXPECT_FALSE(next.has_value());
  // Index 0 is a placeholder so that rows[row] matches screen row numbers: row 1 empty, the title
  // on row 2, its underline on row 3, and slot 1 on row 6.
  std::vector<std::string> rows = {
      "", "", "   Schülerliste bearbeiten", std::string(29, '='), "", "",
      row_of({{2, " 1 Anna"}, {20, "<=="}, {30, " 14 Emil"}}),
  };
  // Slots 2 to 12 fill rows 7 to 17, each with slot + 13 beside it; on row 17 that is slot 25,
  // Zoë.
  for (int slot = 2; slot <= 12; ++slot) {
    const std::string left = (slot == 9 ? " 9 Bärbel" : slot == 10 ? " 10 Carl" : " " + std::to_string(slot));
    const std::string right = " " + std::to_string(slot + 13) + (slot == 12 ? " Zoë" : "");
    rows.push_back(row_of({{2, left}, {30, right}}));
  }
  // Below the left column the two buttons take rows 18 and 19, then rows 20 to 23 stay empty and
  // the arrow help and footer take rows 24 and 25.
  rows.push_back(row_of({{2, " 13 Dora"}, {31, "Zurück zum Menü"}}));
  rows.push_back(row_of({{31, "Liste löschen"}}));
  rows.insert(rows.end(), 4, "");
  rows.push_back(row_of({{5, "  ↑"}}));
  rows.push_back(row_of({{5, "  ↓"}, {10, "Mit Pfeiltasten navigieren, mit ENTER Namen ändern"}}));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(run.row(row), rows[static_cast<std::size_t>(row)]) << row;

  // The first and last letters of each button: "Zurück zum Menü" runs from column 31 to 45 in
  // colour 10, "Liste löschen" from 31 to 43 in colour 12.
  EXPECT_EQ(run.result.foreground(18, 31), 10);
  EXPECT_EQ(run.result.foreground(18, 45), 10);
  EXPECT_EQ(run.result.foreground(19, 31), 12);
  EXPECT_EQ(run.result.foreground(19, 43), 12);
  for (const auto& [row, column] : {std::pair{2, 4}, {6, 3}, {6, 20}, {6, 34}, {25, 7}, {25, 10}})
    EXPECT_EQ(run.result.foreground(row, column), 15) << row << "," << column;
  // Opening and drawing alone writes no file.
  EXPECT_FALSE(run.result.file("SCHUELER.DAT").has_value());
}

TEST(PupilList, TheMarkerMovesWithinItsPlacesAndOnAfterEveryNameInTheLastArrowsDirection) {
  struct Case {
    const char* name;
    // Down leaves 1 and Up leaves -1; after each entered name the marker moves one place in that
    // direction.
    float cursor_step;  // as the main menu left it
    KeyScript keys;
    // The single place expected at the end, numbered as in marker_places.
    int place;
    // The names expected afterwards; every run starts with all slots empty, and slots missing here
    // must still be empty.
    Names names;
  };
  // Worked trace of the last case: Down 5 reaches slot 6, Up reaches slot 5 and sets the step to
  // -1, "A" is stored in slot 5 and the marker moves to 4, "B" is stored in slot 4 and the marker
  // ends on place 3.
  const Case cases[] = {
      {"Down last in the menu: slot 1 to 2", 1, KeyScript().enter().line("Anna"), 2, {{1, "Anna"}}},
      {"Up last in the menu: slot 1 stays", -1, KeyScript().enter().line("Anna"), 1, {{1, "Anna"}}},
      {"slot 13 to the right column's slot 14", 1, KeyScript().down(12).enter().line("Mia"), 14, {{13, "Mia"}}},
      {"slot 14 after Up to the left column's slot 13", 1, KeyScript().down(14).up().enter().line("Ole"), 13,
       {{14, "Ole"}}},
      {"slot 25 to Zurück zum Menü", 1, KeyScript().down(24).enter().line("Tim"), 26, {{25, "Tim"}}},
      {"Up on slot 1", 1, KeyScript().up(), 1, {}},
      {"Down beyond Liste löschen", -1, KeyScript().down(30), 27, {}},
      {"Down from slot 13 goes right", 1, KeyScript().down(13), 14, {}},
      {"Up from slot 14 goes left", 1, KeyScript().down(13).up(), 13, {}},
      {"other keys change nothing", 1,
       KeyScript().down(2).left().right().key(keys::escape).text("a5").key(KeyCode::extended(71)), 3, {}},
      {"Up and Down by turns", 1, KeyScript().down(3).up().down().up(2), 2, {}},
      {"an entry does not change the step: two names upwards", 1,
       KeyScript().down(5).up().enter().line("A").enter().line("B"), 3, {{5, "A"}, {4, "B"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [run, next] = run_pupil_list({}, c.cursor_step, c.keys);
    EXPECT_FALSE(next.has_value());
    EXPECT_EQ(marker_places(run), std::vector<int>{c.place});
    for (int slot = 1; slot <= 25; ++slot) {
      const auto named = c.names.find(slot);
      EXPECT_EQ(name_of(run, slot), named == c.names.end() ? "" : named->second) << slot;
    }
    // Neither moving nor entering names writes the file.
    EXPECT_FALSE(run.result.file("SCHUELER.DAT").has_value());
  }
}

TEST(PupilList, ANameIsTypedAnewAsTypedAndShownAfterTheRedraw) {
  struct Case {
    const char* name;
    std::string old_name;
    KeyScript typed;
    // The name as kept in ClassData after the entry: quotes are dropped, a comma outside quotes is
    // dropped while its blank stays, and surrounding blanks are kept.
    std::string stored;
    // Columns 1 to 29 of row 6 after the list is redrawn, with the stored name in place of the
    // entry.
    std::string row_6;
  };
  const Case cases[] = {
      {"Enter alone empties the slot", "Anna", KeyScript().enter(), "", "  1"},
      {"blanks around a name stay part of it", "", KeyScript().line("  Abc  "), "  Abc  ", "  1   Abc"},
      {"a comma between double quotes", "", KeyScript().line("\"Mayer, Anna\""), "Mayer, Anna",
       "  1 Mayer, Anna"},
      {"a comma outside quotes is refused", "", KeyScript().line("Mayer, Anna"), "Mayer Anna", "  1 Mayer Anna"},
      {"umlauts", "", KeyScript().line(from_utf8("Jürgen Bär")), "Jürgen Bär", "  1 Jürgen Bär"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Enter opens the entry on slot 1, which holds the marker at first; the case's typed keys
    // follow it.
    KeyScript keys = KeyScript().enter();
    for (const auto& event : c.typed.events) keys.events.push_back(event);
    const auto [run, next] = run_pupil_list({{1, c.old_name}}, 1, keys);
    EXPECT_EQ(name_of(run, 1), c.stored);
    EXPECT_EQ(left_of_right_column(run, 6), c.row_6);
    // With a step of 1 the marker has moved on to slot 2 after the entry.
    EXPECT_EQ(marker_places(run), std::vector<int>{2});
  }
}

TEST(PupilList, TheEntryBlanksTwelveColumnsAndLeavesTheRestOfTheRowUntilTheRedraw) {
  const std::string long_name = "Abcdefghijklmnopqrstuvw";  // columns 5 to 27, under the marker
  // Slot 1 stands on the marker's row: "pqr" lies under "<==".
  const auto open = run_pupil_list({{1, long_name}}, 1, KeyScript().enter().text("X"));
  // The entry blanks columns 2 to 13 and writes " 1 ? X" from column 2, so the old name shows
  // again from its "j" in column 14, and the marker still stands over "pqr" in columns 20 to 22.
  EXPECT_EQ(left_of_right_column(open.run, 6), "  1 ? X      jklmno<==stuvw");

  // Slot 11 in the left column: its entry begins in column 8.
  const auto eleven = run_pupil_list({{11, long_name}}, 1, KeyScript().down(10).enter().text("Y"));
  // The name of slot 11 starts one column later, at 6, so the same blanked columns 2 to 13 leave
  // it visible from its "i" in column 14.
  EXPECT_EQ(left_of_right_column(eleven.run, 16), "  11 ? Y     ijklmn<==rstuvw");

  // The right column: columns 30 to 41 blanked, the entry from column 36.
  const auto right = run_pupil_list({{20, long_name}}, 1, KeyScript().down(19).enter().text("Z"));
  EXPECT_EQ(right.run.result.text(12, 30, 27), " 20 ? Z     ijklmn<==rstuvw");

  // Once the marker has moved on, its three cells stay blank until the list is drawn again.
  const auto moved = run_pupil_list({{1, long_name}}, 1, KeyScript().down());
  // The name starts in column 5, so its first 15 letters fill columns 5 to 19, columns 20 to 22
  // stay blank, and the rest continues from column 23.
  EXPECT_EQ(left_of_right_column(moved.run, 6), "  1 " + long_name.substr(0, 15) + "   " + long_name.substr(18));
}

TEST(PupilList, LaterDrawingCoversALongNameFromTheLeftColumn) {
  const std::string forty = "Abcdefghijklmnopqrstuvwxyz0123456789ABCD";
  const auto [run, next] =
      run_pupil_list({{2, forty}, {13, forty}, {15, "Emil"}, {16, std::string(50, 'x')}}, -1, KeyScript());
  // Slot 2's name runs from column 5 over the right column; slot 15 is drawn afterwards over
  // columns 30 to 37, and the name shows again after it from column 38, which is its 34th letter.
  EXPECT_EQ(run.row(7), "  2 " + forty.substr(0, 25) + " 15 Emil" + forty.substr(33));
  EXPECT_EQ(run.row(18), "  13 " + forty.substr(0, 25) + "Zurück zum Menü");
  // Slot 16's name does not fit behind its number: it starts on the next row, under slot 17.
  EXPECT_EQ(run.row(8), row_of({{2, " 3"}, {30, " 16"}}));
  // The 50 x's fill columns 1 to 50 of row 9 and hide slot 4's number; slot 17's " 17 " is drawn
  // later over columns 30 to 33, leaving 29 x's before it and 17 after.
  EXPECT_EQ(run.row(9), std::string(29, 'x') + " 17 " + std::string(17, 'x'));
}

TEST(PupilList, ZurueckZumMenueSavesAllNamesAsTypedEvenWhenNothingChanged) {
  std::string expected = from_utf8("Jürgen Bär") + "\r\n\"Mayer, Anna\"\r\n  Abc  \r\n";
  // Slots 4 to 25 add 22 empty lines, so the file always has 25 CRLF lines, one per slot.
  for (int slot = 4; slot <= 25; ++slot) expected += "\r\n";
  const auto [run, next] =
      run_pupil_list({{1, "Jürgen Bär"}, {2, "Mayer, Anna"}, {3, "  Abc  "}}, 1, KeyScript().down(25).enter());
  // The names from data are written with CRLF endings, a name holding a comma is put in double
  // quotes, and its blanks are kept.
  EXPECT_EQ(next, Screen::main_menu_entry);
  EXPECT_EQ(run.result.file("SCHUELER.DAT"), expected);
  EXPECT_TRUE(run.result.boxes.empty());

  const auto unchanged = run_pupil_list({}, 1, KeyScript().down(25).enter(), drill::first_edition(),
                                        {{"SCHUELER.DAT", "old\r\n"}});
  EXPECT_EQ(unchanged.next, Screen::main_menu_entry);
  EXPECT_EQ(unchanged.run.result.file("SCHUELER.DAT"), empty_list_file);
}

TEST(PupilList, ListeLoeschenEmptiesAllNamesOnlyForJAndWritesTheFileAtOnce) {
  struct Case {
    const char* answer;
    bool empties;
  };
  const Case cases[] = {
      {"j", true}, {"J", true}, {"n", false}, {"Ja", false}, {"", false}, {" j", false}, {"\"j\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const auto [run, next] =
        run_pupil_list({{1, "Anna"}, {25, "Zoe"}}, 1, KeyScript().down(26).enter().line(c.answer));
    // Clearing keeps the list open: no screen is returned either way.
    EXPECT_FALSE(next.has_value());
    EXPECT_EQ(name_of(run, 1), c.empties ? "" : "Anna");
    EXPECT_EQ(name_of(run, 25), c.empties ? "" : "Zoe");
    EXPECT_EQ(left_of_right_column(run, 6), c.empties ? "  1" : "  1 Anna");
    if (c.empties) {
      EXPECT_EQ(run.result.file("SCHUELER.DAT"), empty_list_file);
    } else {
      EXPECT_FALSE(run.result.file("SCHUELER.DAT").has_value());
    }
    // Drawn again: the question is gone and the marker stays on the button.
    EXPECT_EQ(run.row(23), "");
    EXPECT_EQ(marker_places(run), std::vector<int>{27});
    // Slot 1 is drawn in colour 15 again after the question's colour 12.
    EXPECT_EQ(run.result.foreground(6, 3), 15);
  }
}

TEST(PupilList, TheClearingQuestionIsTheEditionsInColour12WithTheAnswerBehindIt) {
  const auto first = run_pupil_list({}, 1, KeyScript().down(26).enter().text("j"));
  // The question comes from the edition's clear_list_question with "? " added, and the typed
  // answer follows in colour 12; at 35 cells it spans columns 10 to 44.
  EXPECT_EQ(first.run.result.text(23, 10, 35), "Alle Namen werden gelöscht (J/N)? j");
  for (const int column : {10, 41, 44}) EXPECT_EQ(first.run.result.foreground(23, column), 12) << column;

  drill::Edition second = drill::first_edition();
  second.clear_list_question = "Alle Namen werden geloescht (J/N)";
  const auto other = run_pupil_list({}, 1, KeyScript().down(26).enter().text("j"), second);
  // This edition's question is one letter longer, so the same text with the answer takes 36 cells.
  EXPECT_EQ(other.run.result.text(23, 10, 36), "Alle Namen werden geloescht (J/N)? j");
}

TEST(PupilList, AReadOnlyFileShowsTheBoxesAndTheNamesStayAsEdited) {
  std::vector<int> boxes = {screen::permission_denied};
  // The write to a read-only file shows a permission_denied box followed by 25
  // bad_file_name_or_number boxes, as many as there are slots.
  boxes.insert(boxes.end(), 25, screen::bad_file_name_or_number);
  struct Case {
    const char* name;
    KeyScript keys;
    std::string slot_1;
    bool left;
  };
  const Case cases[] = {
      {"leaving", KeyScript().enter().line("Neu").down(24).enter(), "Neu", true},
      {"clearing", KeyScript().down(26).enter().line("j"), "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto data = std::make_shared<ClassData>(drill::first_edition());
    // Set directly in CP437 since the name is plain ASCII.
    data->names[1] = "Anna";
    data->cursor_step = 1;
    std::optional<Screen> next;
    testing_support::TempFolder folder;
    folder.write("SCHUELER.DAT", "Old\r\n");
    // Owner read-only, so writing the file fails and the boxes show; a real folder is used because
    // the files map of run_pupil_list cannot carry permissions.
    std::filesystem::permissions(folder.path() / "SCHUELER.DAT", std::filesystem::perms::owner_read);
    testing_support::HeadlessSetup setup;
    setup.keys = c.keys;
    const auto run = testing_support::run_headless_in(
        std::move(folder),
        [&] {
          screen::set_colour(15, 0);
          next = open_pupil_list(*data);
        },
        std::move(setup));
    EXPECT_EQ(run.box_numbers(), boxes);
    // The file keeps its old text, while the names in memory keep the edits.
    EXPECT_EQ(run.file("SCHUELER.DAT"), "Old\r\n");
    EXPECT_EQ(data->names[1], c.slot_1);
    EXPECT_EQ(next.has_value(), c.left);
    if (!c.left) {
      // After clearing, slot 1 is redrawn without its name even though the file could not be
      // written.
      EXPECT_EQ(run.text(6, 1, 5), "  1  ");
    }
  }
}

TEST(PupilListInTheProgram, OpensFromTheFourthItemAndANameWithACommaReadsBackWholeAfterANewStart) {
  // Class files whose 19 range values are all 1, so the program starts on prepared data.
  const auto files = drill_testing::class_files(std::vector<float>(19, 1));
  // Enter at the picture prompt, Down three times to "Schülerliste bearbeiten", Enter; two
  // names; Down to "Zurück zum Menü" and Enter.
  auto first = drill_testing::run_first_edition(
      KeyScript().enter().down(3).enter().enter().line("\"Mayer, Anna\"").enter().line("  Abc  ").down(23).enter(),
      files);
  // 26 bytes are the quoted name with CRLF (15), "  Abc  " with CRLF (9) and slot 3's empty line
  // (2).
  EXPECT_EQ(first.file("SCHUELER.DAT")->substr(0, 26), "\"Mayer, Anna\"\r\n  Abc  \r\n\r\n");
  ASSERT_TRUE(first.page.has_value());  // back at the start picture

  testing_support::HeadlessSetup setup;
  setup.keys = KeyScript().enter().down(3).enter();
  // A new program run on the same folder reads SCHUELER.DAT back.
  const auto again = testing_support::run_headless_in(
      std::move(first.folder),
      [] { drill::run_program(drill::first_edition()); }, std::move(setup));
  // The comma name comes back whole, while "  Abc  " on row 7 comes back without its surrounding
  // blanks.
  EXPECT_EQ(again.text(6, 1, 19), "  1 Mayer, Anna    ");
  EXPECT_EQ(again.text(7, 1, 19), "  2 Abc            ");
  // The list opens again with the marker on slot 1.
  EXPECT_EQ(again.text(6, 20, 3), "<==");
}

}  // namespace

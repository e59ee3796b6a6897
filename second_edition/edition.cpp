#include "second_edition/edition.h"

#include <string>
#include <vector>

#include "drill/class_data.h"
#include "screen/cp437.h"

namespace second_edition {

namespace {

// The second edition's guide names both reserved pupil numbers and no further settings.
std::vector<std::string> guide() {
  using screen::cp437::from_utf8;
  const auto number = [](float reserved) { return std::to_string(static_cast<int>(reserved)); };
  return {
      "",
      " Willkommen zum Zahlenflitzer!",
      "",
      from_utf8(" Mit der Schüler Nr. " + number(drill::operation_switch_number) +
                " können Rechenarten während des Rechnens"),
      "(de)aktiviert werden:",
      " 1 = ein,  0 = aus",
      "",
      from_utf8(" Mit der Schüler Nr. " + number(drill::range_editor_number) +
                " können die Zahlenbereiche während des Rechnens"),
      from_utf8(" verändert werden."),
      " Die Kinder schreiben die Aufgaben vom",
      " Beamer oder Monitor ab. Sie rechnen die",
      " Aufgaben im Heft und geben dann ihre Nr.",
      " mit dem Ergebnis am Computer ein.",
      from_utf8(" Ist das Ergebnis richtig, wächst der gruene Balken."),
      from_utf8(" Ist das Ergebnis falsch, wächst der rote Balken."),
      "",
      "",
  };
}

}  // namespace

const drill::Edition& edition() {
  static const drill::Edition description = [] {
    using screen::cp437::from_utf8;
    drill::Edition e;
    e.program_name = "zahlenflitzer2";
    // Pupil 23's counts are kept in STATISTI.DAT and redrawn after every answer like the others.
    e.statistics_pupil_count = 23;
    // EINSTELL.DAT holds the two colours and the wrong-count switch only, and the further
    // settings ask just those two questions: no carry-free or borrow-free tasks, no smoothing.
    e.six_value_settings = false;
    // Tasks use their operands as drawn; the clock seeds the generator once, at the start.
    e.task_rebuilds = false;
    // No picture at the main-menu entry; full screen is asked for once, before the files are read.
    e.start_picture = false;
    e.fullscreen_at_start = true;
    e.menu_hint = from_utf8("Verwenden Sie die Pfeiltasten, ENTER für Auswaehlen");
    e.operation_heading_suffix = " Schueler 1 bis";
    e.operation_heading_class_size = true;
    e.clear_list_question = "Alle Namen werden geloescht (J/N)";
    e.guide_lines = guide();
    return e;
  }();
  return description;
}

}  // namespace second_edition

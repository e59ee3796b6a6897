/*
 * Builds the first edition's description once and hands out the same instance for the whole run.
 * Texts with umlauts go through from_utf8 to become code page 437; lines with plain ASCII stay as
 * written. Fields not set here, the operation heading suffix and its class-size flag, keep their
 * defaults.
 */
#include "drill/edition.h"

#include <string>
#include <vector>

#include "drill/class_data.h"
#include "screen/cp437.h"

namespace drill {

namespace {

std::vector<std::string> first_edition_guide() {
  using screen::cp437::from_utf8;
  // The cast to int makes to_string give "4182" rather than the float form "4182.000000".
  const std::string range_editor = std::to_string(static_cast<int>(range_editor_number));
  return {
      "",
      " Willkommen zum Zahlenflitzer!",
      "",
      " Kurzanleitung:",
      "",
      " Die Kinder schreiben die Aufgaben vom",
      " Beamer oder Monitor ab. Sie rechnen die",
      " Aufgaben im Heft und geben dann ihre Nr.",
      " mit dem Ergebnis am Computer ein.",
      from_utf8(" Ist das Ergebnis richtig, wächst der güne Balken."),
      from_utf8(" Ist das Ergebnis falsch, wächst der rote Balken."),
      "",
      from_utf8(" Mit der Schülernummer " + range_editor + " können die Zahlenbereiche während des Rechnens"),
      from_utf8(" verändert werden und man kehrt zum Hauptmenü zurück."),
      "",
      from_utf8(" Unter WEITERE EINSTELLUNGEN lassen sich folgende Punkte ändern:"),
      "",
      "           - Umfangreiche Auswertung anzeigen ein/aus",
      "           - Anzahl falsch gerechneter Aufgaben anzeigen ein/aus",
      from_utf8("           - Additionen mit/ohne Übertrag"),
      from_utf8("           - Subtraktionen mit/ohne Übertrag"),
  };
}

}  // namespace

const Edition& first_edition() {
  // A function-local static is built on the first call only, and later calls return the same
  // object.
  static const Edition edition = [] {
    Edition e;
    e.program_name = "zahlenflitzer";
    e.statistics_pupil_count = 22;
    e.six_value_settings = true;
    e.start_picture = true;
    e.fullscreen_at_start = false;
    e.task_rebuilds = true;
    e.menu_hint = screen::cp437::from_utf8("Verwenden Sie die Pfeiltasten, ENTER für Auswählen");
    e.clear_list_question = screen::cp437::from_utf8("Alle Namen werden gelöscht (J/N)");
    e.guide_lines = first_edition_guide();
    return e;
  }();
  return edition;
}

}  // namespace drill

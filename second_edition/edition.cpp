#include "second_edition/edition.h"

#include "screen/cp437.h"

namespace second_edition {

const drill::Edition& edition() {
  static const drill::Edition description = [] {
    using screen::cp437::from_utf8;
    drill::Edition e;
    e.program_name = "zahlenflitzer2";
    // Pupil 23's counts are kept in STATISTI.DAT and redrawn after every answer like the others.
    e.statistics_pupil_count = 23;
    // EINSTELL.DAT holds the two colours and the wrong-count switch only: no carry-free or
    // borrow-free tasks, no smoothing choice.
    e.six_value_settings = false;
    // No picture at the main-menu entry; full screen is asked for once, before the files are read.
    e.start_picture = false;
    e.fullscreen_at_start = true;
    e.menu_hint = from_utf8("Verwenden Sie die Pfeiltasten, ENTER für Auswaehlen");
    e.operation_heading_suffix = " Schueler 1 bis";
    e.operation_heading_class_size = true;
    return e;
  }();
  return description;
}

}  // namespace second_edition

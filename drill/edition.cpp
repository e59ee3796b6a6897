#include "drill/edition.h"

#include "screen/cp437.h"

namespace drill {

const Edition& first_edition() {
  static const Edition edition = [] {
    Edition e;
    e.program_name = "zahlenflitzer";
    e.statistics_pupil_count = 22;
    e.six_value_settings = true;
    e.start_picture = true;
    e.fullscreen_at_start = false;
    e.menu_hint = screen::cp437::from_utf8("Verwenden Sie die Pfeiltasten, ENTER für Auswählen");
    return e;
  }();
  return edition;
}

}  // namespace drill

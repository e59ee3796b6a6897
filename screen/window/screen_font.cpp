#include "screen_font.h"

namespace screen {

// Made by the build (tools/make_font_table.cpp) from Terminus Font's bold 16-pixel face. Both
// faces were compared stretched to 1920 x 1080 with smoothing, as a projector shows them: the
// normal face's one-pixel strokes go thin and grey, worst in the dark colours the drill uses
// (dark green 2 and dark red 4), while the bold face keeps its letters and digits solid.
const std::array<Glyph, 256>& screen_font() {
  static constexpr std::array<Glyph, 256> table = {{
#include "screen_font_table.inc"
  }};
  return table;
}

}  // namespace screen

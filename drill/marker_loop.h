// What the menu and the editors share: the arrow-key footer at the bottom of the screen, and
// a marker "<==" that Up and Down move over a run of places while Right, Left and every other
// key but Enter are left to the screen.
#pragma once

#include <functional>

#include "screen/key_ring.h"

namespace drill {

// The hint on row 25, in the colour in force, then colour 15 and the cross of arrows on rows
// 24 and 25. Nothing is followed by a line end, so the screen does not scroll.
void draw_arrow_key_footer();

struct MarkerCell {
  int row;
  int column;
};

// Where the marker stands at each place.
using MarkerPlaces = std::function<MarkerCell(int place)>;
// A marker in one column, whose places are the screen rows.
MarkerPlaces rows_in_column(int column);

struct Marker {
  int first_place;
  int last_place;
  MarkerPlaces cell_of;
  int place;

  MarkerCell cell() const { return cell_of(place); }
  // Erases the marker and moves it by `cursor_step`, without wrapping around.
  void move(float cursor_step);
};

// Draws the marker, waits for a key, and repeats until Enter. Up and Down set `cursor_step`
// and move the marker; then every key but Enter, Up and Down included, goes to `after_key`.
void run_marker_loop(Marker& marker, float& cursor_step,
                     const std::function<void(screen::KeyCode)>& after_key = {});

}  // namespace drill

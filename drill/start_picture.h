// The first edition's start picture, shown at every main-menu entry until Enter.
#pragma once

namespace drill {

// Shows zf-bild.jpg on an 800 x 600 picture page with "PRESS ENTER? " over its top-left
// corner, waits for the line entry to end, and brings the character screen back (blank,
// colours 7 on 0). A missing or undecodable picture shows the error box and leaves the
// prompt on a black page.
void show_start_picture();

}  // namespace drill

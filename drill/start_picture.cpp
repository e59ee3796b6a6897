#include "drill/start_picture.h"

#include "screen/runtime.h"

namespace drill {

namespace {
constexpr const char* picture_file = "zf-bild.jpg";
constexpr int page_width = 800;
constexpr int page_height = 600;
constexpr int character_screen = 0;
}  // namespace

void show_start_picture() {
  // Page and picture are made anew at every entry and released with the character screen,
  // so a picture replaced between two entries shows at the next one.
  const int page = screen::new_image(page_width, page_height, 32);
  screen::set_screen(page);
  const int picture = screen::load_image(picture_file);
  screen::put_image(0, 0, picture);
  screen::print_text("PRESS ENTER");
  screen::print_text("? ");
  // A number entry, so that a letter typed first never shows; the number itself is not used.
  float answer = 0;
  screen::input_line(answer);
  screen::set_screen(character_screen);
}

}  // namespace drill

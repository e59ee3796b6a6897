// What the window demo shows where: shared by the demo and the tests that read its screen.
#pragma once

#include <string>

namespace demo_screen {

inline constexpr int title_row = 1;
inline const std::string title = "Zahlenflitzer Fenster-Test";
inline constexpr int colour_row = 2;
// Each label is four characters wide, so all fifteen fit on one row: 5 gives "F05 " and 12 gives
// "F12 ".
inline std::string colour_label(int colour) {
  return std::string(colour < 10 ? "F0" : "F").append(std::to_string(colour)).append(" ");
}
inline constexpr int blink_row = 3;
inline constexpr int blink_colour = 28;  // 12, blinking
inline const std::string blink_text = "BLINKT";
inline constexpr int background_column = 10;
inline const std::string background_text = " Hintergrund ";
inline constexpr int boxes_row = 4;
// The demo converts this with cp437::from_utf8 before printing, so the screen holds the converted
// bytes, not these UTF-8 ones.
inline const std::string boxes_text = "╔═╦╗│─┼░▒▓█▀▄▌▐";  // UTF-8
inline constexpr int umlaut_row = 5;
inline const std::string umlaut_text = "äöüß ÄÖÜ é ±";  // UTF-8
inline constexpr int entry_row = 7;
inline const std::string entry_prompt = "Eingabe? ";
inline constexpr int typed_row = 9;
inline const std::string typed_label = "Text: ";
inline constexpr int keys_label_row = 11;
inline const std::string keys_label = "Tasten (x beendet):";
inline constexpr int keys_row = 12;
// The demo moves the cursor here on the key r; its own comment says a row beyond 25 makes the
// screen 80 x 50.
inline constexpr int last_tall_row = 50;
inline const std::string tall_text = "Zeile 50";
inline constexpr int after_error_row = 15;
inline const std::string after_error_text = "Weiter nach dem Fehler";
inline constexpr int picture_page_width = 800;
inline constexpr int picture_page_height = 600;
inline const std::string picture_file = "demo.jpg";
inline const std::string picture_prompt = "BILD? ";
// The literal is split in two so that the hex escape ends before "ck", since c would otherwise be
// read as another hex digit.
inline const std::string back_text = "Zur\x81" "ck";  // code page 437
inline const std::string echo_prompt = "Taste?";

}  // namespace demo_screen

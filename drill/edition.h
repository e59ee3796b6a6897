// What differs between the first and the second edition. The screens read this description;
// the second edition is the same program with its own values here.
#pragma once

#include <string>
#include <vector>

namespace drill {

struct Edition {
  std::string program_name;        // the program's file name, for the error box
  int statistics_pupil_count = 22;  // pupils kept in STATISTI.DAT and redrawn after a save
  bool six_value_settings = true;   // EINSTELL.DAT with carry, borrow and smoothing
  bool start_picture = true;        // the picture and the full-screen request at every menu entry
  bool fullscreen_at_start = false; // one full-screen request before the data files are read
  bool task_rebuilds = true;        // carry-free additions and borrow-free subtractions exist
  // Texts (code page 437).
  std::string menu_hint;
  std::string operation_heading_suffix;  // printed after the operation screen's heading
  bool operation_heading_class_size = false;
  std::string clear_list_question;       // asked before the pupil list empties every name
  std::vector<std::string> guide_lines;  // the short guide, one a row from row 1
};

const Edition& first_edition();

}  // namespace drill

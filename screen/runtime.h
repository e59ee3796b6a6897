// The character-screen runtime that both programs call. The program thread calls the free
// functions below; they work on the Runtime that runs the program on this thread. The window
// (or the headless backend of the tests) sees the same Runtime through its display state.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "backend.h"
#include "character_screen.h"
#include "data_file.h"
#include "key_ring.h"
#include "number_text.h"
#include "picture_page.h"
#include "random_generator.h"
#include "runtime_error.h"

namespace screen {

// Window or full screen, and what the program asked for.
struct DisplayMode {
  bool fullscreen = false;
  bool smoothing = false;
  bool fullscreen_pending = false;  // asked for, not yet carried out by the window
};

class Runtime {
 public:
  // `program_name` is the program's file name (for the error box), `folder` its own folder,
  // against which every file name is resolved.
  Runtime(Backend& backend, std::string program_name, std::filesystem::path folder);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Runs a program's main routine on the calling thread and gives its exit code: 0 after
  // end_program, after a stop request (window closed, Alt+F4, Ctrl+Break, No in the error
  // box) and when the routine returns.
  int run(const std::function<void()>& main_routine);

  // The Runtime of the calling program thread.
  static Runtime& current();

  Backend& backend() { return backend_; }
  KeyRing& keys() { return keys_; }
  const std::string& program_name() const { return program_name_; }
  const std::filesystem::path& folder() const { return folder_; }
  DataFiles& files() { return files_; }
  RandomGenerator& random() { return random_; }

  // --- Display state, shared with the window thread. ---
  // Lock it to read the visible page from another thread.
  std::unique_lock<std::mutex> lock_display() const { return std::unique_lock(display_mutex_); }
  // Moves whenever anything visible changes; a frame that finds it unmoved has nothing to do.
  std::uint64_t change_count() const { return change_count_.load(); }
  void mark_changed() {
    change_count_.fetch_add(1);
    backend_.display_changed();
  }
  // Under the display lock:
  const CharacterScreen& character_screen() const { return screen_; }
  const PicturePage* visible_picture_page() const;  // null while the character screen shows
  int visible_page_handle() const { return visible_page_; }
  bool line_entry_active() const { return line_entry_active_; }
  DisplayMode& display_mode() { return display_mode_; }

  // --- Window thread (or the headless backend), without the display lock. ---
  // Alt+Enter: from full screen to the window and back; a request not yet carried out is
  // dropped.
  void toggle_fullscreen();
  // Carries out a waiting full-screen request and gives the mode as it now stands.
  DisplayMode take_fullscreen_request();

  // --- Program thread. ---
  // Stops the program at a stop request and waits out a pause.
  void check_running();
  // The screen that text goes to: the character screen or the visible picture page's text.
  CharacterScreen& text_screen();
  // Shows the error box for an error raised at `where`; true for Yes.
  bool ask_continue(int number, std::string_view where);
  // Waits until a key waits and gives it.
  KeyCode wait_for_key();
  bool picture_page_ever_shown() const { return picture_page_ever_shown_; }

  // Picture pages and pictures by handle.
  int add_page(std::unique_ptr<PicturePage> page);
  int add_picture(Picture picture);
  PicturePage* page(int handle);
  const Picture* picture(int handle) const;
  void show_page(int handle);  // 0: the character screen
  void set_line_entry_active(bool active);

 private:
  class BoxHandler;

  Backend& backend_;
  std::string program_name_;
  std::filesystem::path folder_;
  KeyRing keys_;
  DataFiles files_;
  RandomGenerator random_;

  mutable std::mutex display_mutex_;
  std::atomic<std::uint64_t> change_count_{0};
  CharacterScreen screen_;
  std::map<int, std::unique_ptr<PicturePage>> pages_;
  std::map<int, Picture> pictures_;
  int next_handle_ = 1;
  int visible_page_ = 0;
  bool picture_page_ever_shown_ = false;
  bool line_entry_active_ = false;
  DisplayMode display_mode_;
  std::unique_ptr<BoxHandler> box_handler_;
};

// ---------------------------------------------------------------------------------------
// The operations the programs call. Positions and colours may be given as computed values;
// they are taken as their nearest whole numbers.

inline constexpr bool with_line_end = true;
inline constexpr bool without_line_end = false;

// Every cell becomes a blank in the current colours; the cursor goes to row 1, column 1.
void clear_screen();
// Rows 1-25 and columns 1-80; elsewhere error 5 and the cursor stays. While no picture page
// has been shown, the first positioning on a row from 26 to 50 enlarges the screen to 50 rows.
void move_cursor(double row, double column);
// Foreground 0-31 (16-31 blink), background 0-15 (shown as 0-7); otherwise error 5.
void set_colour(double foreground, double background);
// Prints one text item by the printing rule, with or without a line end.
void print_text(std::string_view text, bool line_end = without_line_end);
// Prints a number as its number text and one blank, as one item.
void print_number(float value, bool line_end = without_line_end);

// The oldest waiting key, or none; never waits.
KeyCode read_key();
// Waits until a key arrives and gives it: the key loops' way to wait without spending a core.
KeyCode wait_key();

// Line entry at the cursor (the caller has printed its prompt and "? "). Enter ends it,
// Backspace deletes, extended keys are ignored, a keystroke that would make the entry invalid
// is refused at once; a line end follows.
void input_line(std::string& text);
void input_line(float& number);

// Data files by number, relative to the program's folder (see data_file.h).
void open_file(std::string_view name, FileMode mode, int file_number);
void read_file_number(int file_number, float& target);
void read_file_string(int file_number, std::string& target);
void print_to_file(int file_number, std::string_view item, bool blank_after, bool next_zone,
                   bool line_end);
// A number item: its text and one blank, then the next print zone or a line end.
void print_number_to_file(int file_number, float value, bool next_zone, bool line_end);
void close_file(int file_number);

float next_random();
void seed_random(float seed);
float seconds_since_midnight();

// Asks for full screen stretched over the display, with or without smoothing, when the
// current mode differs; the smoothing choice is always taken over.
void set_fullscreen(bool smoothing);

// An 800 x 600 page of 32-bit pixels (any size may be asked for); gives its handle.
int new_image(int width, int height, int bits_per_pixel);
// Makes a page visible; 0 brings the character screen back, blank, colours 7 on 0, the
// cursor home, and releases every page and picture.
void set_screen(int handle);
// Decodes a picture file; 0 (no picture, no error) when it is missing or undecodable.
int load_image(std::string_view file_name);
// Draws a whole picture 1:1 at a pixel of the visible page; error 258 for no picture.
void put_image(int x, int y, int picture_handle);

// Closes every file, drops waiting keys, shows "Press any key to continue" at the start of
// the last row in the current colours, waits for any key and ends the program (exit code 0).
[[noreturn]] void end_program();

}  // namespace screen

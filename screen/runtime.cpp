/*
 * Runs a program on the calling thread and carries out every operation the program calls.
 * Runtime::run installs the Runtime and its error-box handler as this thread's own, runs the main
 * routine, and turns ProgramEnd and ProgramStop into an exit code. Each free operation first goes
 * through running(), so a stop request or pause takes effect before it touches anything. It then
 * changes the display under the display lock and calls mark_changed only after the lock is
 * released. Picture pages and pictures draw handles from one counter that starts at 1, so handle 0
 * always means the character screen.
 */
#include "runtime.h"

#include <stdexcept>
#include <vector>

#include "line_input.h"

namespace screen {

namespace {
// One per thread; run saves the previous value and puts it back, so a run nested on the same
// thread leaves the outer Runtime current again afterwards.
thread_local Runtime* current_runtime = nullptr;

// next_handle_ starts at 1, so no page or picture is ever given this handle.
constexpr int character_screen_handle = 0;
constexpr int enlarged_rows = 50;
}  // namespace

// Routes the boxes raised through runtime_error's per-thread handler to Runtime::ask_continue,
// which builds the title and text for the backend.
class Runtime::BoxHandler : public ErrorBoxHandler {
 public:
  explicit BoxHandler(Runtime& runtime) : runtime_(runtime) {}
  bool ask_continue(int number, std::string_view where) override {
    return runtime_.ask_continue(number, where);
  }

 private:
  Runtime& runtime_;
};

Runtime::Runtime(Backend& backend, std::string program_name, std::filesystem::path folder)
    : backend_(backend),
      program_name_(std::move(program_name)),
      folder_(std::move(folder)),
      files_(folder_),
      box_handler_(std::make_unique<BoxHandler>(*this)) {}

Runtime::~Runtime() = default;

Runtime& Runtime::current() {
  if (current_runtime == nullptr) throw std::logic_error("no program runs on this thread");
  return *current_runtime;
}

// Gives 0 for a normal return and for ProgramStop, and the carried code for ProgramEnd.
int Runtime::run(const std::function<void()>& main_routine) {
  Runtime* const previous_runtime = current_runtime;
  current_runtime = this;
  ErrorBoxHandler* const previous_handler = set_error_box_handler(box_handler_.get());
  int exit_code = 0;
  try {
    main_routine();
    // Only a normal return closes the files here; end_program closes them itself before throwing
    // ProgramEnd.
    files_.close_all();
  } catch (const ProgramEnd& end) {
    exit_code = end.exit_code;
  } catch (const ProgramStop&) {
    // Closing the window saves nothing further: a save still under way is dropped whole.
    files_.abandon_all();
  }
  set_error_box_handler(previous_handler);
  current_runtime = previous_runtime;
  return exit_code;
}

// Also null when the visible handle names no page in pages_.
const PicturePage* Runtime::visible_picture_page() const {
  if (visible_page_ == character_screen_handle) return nullptr;
  const auto found = pages_.find(visible_page_);
  return found == pages_.end() ? nullptr : found->second.get();
}

// Loops so that a stop arriving during a pause is seen: each wake-up checks the stop request
// before the pause again.
void Runtime::check_running() {
  while (true) {
    if (keys_.stop_requested()) throw ProgramStop{};
    if (!keys_.paused()) return;
    backend_.wait_for_input(*this);
  }
}

// Falls back to the character screen when the visible handle names no page.
CharacterScreen& Runtime::text_screen() {
  if (visible_page_ != character_screen_handle) {
    if (PicturePage* shown = page(visible_page_)) return shown->text;
  }
  return screen_;
}

bool Runtime::ask_continue(int number, std::string_view where) {
  // For error 53 raised at "open_file" in a program named prog, the title reads "Unhandled Error
  // #53 prog" and the text "At: open_file", "File not found", a blank line, then "Continue?".
  const std::string title = "Unhandled Error #" + std::to_string(number) + " " + program_name_;
  const std::string text =
      "At: " + std::string(where) + "\n" + std::string(error_text(number)) + "\n\nContinue?";
  return backend_.ask_continue(*this, title, text);
}

// check_running comes before every pop, so a stop or pause takes precedence over keys that are
// already waiting.
KeyCode Runtime::wait_for_key() {
  while (true) {
    check_running();
    const KeyCode key = keys_.pop();
    if (!key.empty()) return key;
    backend_.wait_for_input(*this);
  }
}

int Runtime::add_page(std::unique_ptr<PicturePage> page) {
  const int handle = next_handle_++;
  // pages_ is read under this lock through visible_picture_page, so inserting into it takes the
  // lock.
  auto lock = lock_display();
  pages_[handle] = std::move(page);
  return handle;
}

int Runtime::add_picture(Picture picture) {
  // Shares the counter with add_page, so a page handle and a picture handle are never equal, and
  // neither lookup finds the other's handles.
  const int handle = next_handle_++;
  pictures_[handle] = std::move(picture);
  return handle;
}

PicturePage* Runtime::page(int handle) {
  const auto found = pages_.find(handle);
  return found == pages_.end() ? nullptr : found->second.get();
}

const Picture* Runtime::picture(int handle) const {
  const auto found = pictures_.find(handle);
  return found == pictures_.end() ? nullptr : &found->second;
}

void Runtime::toggle_fullscreen() {
  {
    auto lock = lock_display();
    display_mode_.fullscreen = !display_mode_.fullscreen;
    // Clearing the pending flag means a later take_fullscreen_request does not switch back to full
    // screen after the toggle.
    display_mode_.fullscreen_pending = false;
  }
  mark_changed();
}

DisplayMode Runtime::take_fullscreen_request() {
  auto lock = lock_display();
  if (display_mode_.fullscreen_pending) {
    display_mode_.fullscreen = true;
    display_mode_.fullscreen_pending = false;
  }
  // Returns a copy taken under the lock, with any pending request already turned into fullscreen.
  return display_mode_;
}

void Runtime::show_page(int handle) {
  {
    auto lock = lock_display();
    if (handle == character_screen_handle) {
      // Returning to handle 0 drops every page and picture, so their handles stop resolving;
      // next_handle_ is not reset, so new handles keep rising.
      screen_ = CharacterScreen(25);  // blank, colours 7 on 0, the cursor home
      pages_.clear();
      pictures_.clear();
    } else {
      // Once set, this is never cleared, and move_cursor stops enlarging the character screen from
      // then on.
      picture_page_ever_shown_ = true;
    }
    visible_page_ = handle;
  }
  mark_changed();
}

void Runtime::set_line_entry_active(bool active) {
  {
    auto lock = lock_display();
    line_entry_active_ = active;
  }
  mark_changed();
}

// ---------------------------------------------------------------------------------------

namespace {

// The entry point of every operation: honours a stop or pause before the operation begins.
Runtime& running() {
  Runtime& runtime = Runtime::current();
  runtime.check_running();
  return runtime;
}

// Runs a change of the visible screen under the display lock and announces it.
template <class Change>
void change_display(Runtime& runtime, Change&& change) {
  {
    auto lock = runtime.lock_display();
    change(runtime.text_screen());
  }
  runtime.mark_changed();
}

}  // namespace

void clear_screen() {
  Runtime& runtime = running();
  change_display(runtime, [](CharacterScreen& screen) { screen.clear(); });
}

void move_cursor(double row, double column) {
  Runtime& runtime = running();
  const std::int64_t r = nearest_integer(row), c = nearest_integer(column);
  CharacterScreen& screen = runtime.text_screen();
  const bool character_screen = &screen == &runtime.character_screen();
  // For example, r = 30 on the 25-row character screen with no picture page ever shown gives rows
  // = 50, so the check passes and the screen is enlarged. The same r after a picture page has been
  // shown gives rows = 25 and error 5.
  const int rows = (character_screen && !runtime.picture_page_ever_shown() && r > screen.rows())
                       ? enlarged_rows
                       : screen.rows();
  if (r < 1 || r > rows || c < 1 || c > screen.columns()) {
    raise_error(illegal_function_call, "move_cursor");
    return;
  }
  // rows equals the screen's current count whenever no enlargement is due.
  change_display(runtime, [&](CharacterScreen& target) {
    target.enlarge(rows);
    target.place_cursor(static_cast<int>(r), static_cast<int>(c));
  });
}

void set_colour(double foreground, double background) {
  Runtime& runtime = running();
  const std::int64_t f = nearest_integer(foreground), b = nearest_integer(background);
  // The ranges are checked after rounding, so 31.4 passes as 31 and 31.6 fails as 32.
  if (f < 0 || f > 31 || b < 0 || b > 15) {
    raise_error(illegal_function_call, "set_colour");
    return;
  }
  change_display(runtime, [&](CharacterScreen& screen) {
    screen.set_colours(static_cast<int>(f), static_cast<int>(b));
  });
}

void print_text(std::string_view text, bool line_end) {
  Runtime& runtime = running();
  change_display(runtime, [&](CharacterScreen& screen) {
    screen.print(text);
    if (line_end) screen.line_end();
  });
}

// The blank becomes part of the same item, so a number prints as for example "5 " in one call.
void print_number(float value, bool line_end) { print_text(format_number(value) + " ", line_end); }

KeyCode read_key() {
  Runtime& runtime = running();
  KeyCode key = runtime.keys().pop();
  // An empty key is returned as it is; the backend is told first, and the recheck lets a polling
  // loop be stopped or paused.
  if (key.empty()) {
    runtime.backend().found_no_key(runtime);
    runtime.check_running();
  }
  return key;
}

// Skips running(), but wait_for_key checks the stop request and pause on every pass.
KeyCode wait_key() { return Runtime::current().wait_for_key(); }

namespace {

// Edits an entry until Enter; `acceptable` tells whether the entry may hold a keystroke.
std::string edit_entry(Runtime& runtime, bool (*acceptable)(std::string_view)) {
  std::string entry;
  // Kept parallel to entry: places[i] is the cell where entry[i] was echoed, so Backspace knows
  // which cell to blank.
  std::vector<std::pair<int, int>> places;  // where each character was echoed
  runtime.set_line_entry_active(true);
  while (true) {
    const KeyCode key = runtime.wait_for_key();
    if (key.is_extended()) continue;
    // Enter (13) ends the entry and Backspace (8) deletes; control characters below 32 are ignored
    // further down.
    if (key.character == 13) break;
    if (key.character == 8) {
      if (entry.empty()) continue;
      entry.pop_back();
      const auto [row, column] = places.back();
      places.pop_back();
      // The row goes below 1 when scrolling lifted the echoed character out of the view.
      if (row < 1) continue;  // scrolled off the top: nothing left to blank
      change_display(runtime, [&](CharacterScreen& screen) {
        screen.place_cursor(row, column);
        // Blanks the cell in the current attribute and leaves the cursor there, so the next
        // character echoes in its place.
        screen.cell(row, column) = {' ', screen.attribute()};
      });
      continue;
    }
    if (key.character < 32) continue;
    const std::string longer = entry + static_cast<char>(key.character);
    // The whole candidate entry is tested, so a keystroke that would make it invalid is neither
    // stored nor echoed.
    if (!acceptable(longer)) continue;
    entry = longer;
    change_display(runtime, [&](CharacterScreen& screen) {
      // Each scroll moves every recorded place inside the view area up one row; for example a
      // character echoed on row 25 is found on row 24 after one scroll.
      const int scrolls_before = screen.scrolls();
      screen.print(std::string(1, static_cast<char>(key.character)));
      // A run-on that scrolled the view area took the characters echoed there up with it.
      for (int scrolled = screen.scrolls() - scrolls_before; scrolled > 0; --scrolled)
        for (auto& place : places)
          if (place.first <= screen.view_area_rows()) --place.first;
      // Read after printing, so the recorded place already accounts for any scroll this character
      // caused.
      places.emplace_back(screen.last_row(), screen.last_column());
    });
  }
  // Cleared before the closing line end is printed.
  runtime.set_line_entry_active(false);
  change_display(runtime, [](CharacterScreen& screen) { screen.line_end(); });
  return entry;
}

}  // namespace

void input_line(std::string& text) {
  Runtime& runtime = running();
  text = text_entry_value(edit_entry(runtime, acceptable_text_entry));
}

void input_line(float& number) {
  Runtime& runtime = running();
  number = number_entry_value(edit_entry(runtime, acceptable_number_entry));
}

void open_file(std::string_view name, FileMode mode, int file_number) {
  // Each file operation reaches DataFiles only after running(), so a stop or pause is honoured
  // first.
  running().files().open_file(name, mode, file_number);
}

void read_file_number(int file_number, float& target) {
  running().files().read_file_number(file_number, target);
}

void read_file_string(int file_number, std::string& target) {
  running().files().read_file_string(file_number, target);
}

void print_to_file(int file_number, std::string_view item, bool blank_after, bool next_zone,
                   bool line_end) {
  running().files().print_to_file(file_number, item, blank_after, next_zone, line_end);
}

void print_number_to_file(int file_number, float value, bool next_zone, bool line_end) {
  running().files().print_number_to_file(file_number, value, next_zone, line_end);
}

void close_file(int file_number) { running().files().close_file(file_number); }

float next_random() { return running().random().next_random(); }

void seed_random(float seed) { running().random().seed_random(seed); }

float seconds_since_midnight() {
  // The backend's exact clock is reduced to whole ticks of 1/18.2 second.
  return screen::seconds_since_midnight(running().backend().clock_seconds_since_midnight());
}

void set_fullscreen(bool smoothing) {
  Runtime& runtime = running();
  bool posted = false;
  {
    auto lock = runtime.lock_display();
    DisplayMode& mode = runtime.display_mode();
    mode.smoothing = smoothing;
    // A request is posted only when the window is in neither full screen nor pending; smoothing is
    // stored on every call.
    if (!mode.fullscreen && !mode.fullscreen_pending) {
      mode.fullscreen_pending = true;
      posted = true;
    }
  }
  runtime.mark_changed();
  // The backend is notified only when this call posted the request, and only after the lock is
  // released and the change announced.
  if (posted) runtime.backend().fullscreen_requested(runtime);
}

int new_image(int width, int height, int bits_per_pixel) {
  Runtime& runtime = running();
  // Only 32 bits per pixel is accepted; after a Yes in the error box the caller receives handle 0.
  if (width < 1 || height < 1 || bits_per_pixel != 32) {
    raise_error(illegal_function_call, "new_image");
    return 0;
  }
  return runtime.add_page(std::make_unique<PicturePage>(width, height));
}

void set_screen(int handle) {
  Runtime& runtime = running();
  // Picture handles fail here as well: only handle 0 or a page handle passes.
  if (handle != character_screen_handle && runtime.page(handle) == nullptr) {
    raise_error(invalid_handle, "set_screen");
    return;
  }
  runtime.show_page(handle);
}

int load_image(std::string_view file_name) {
  Runtime& runtime = running();
  // The file name is resolved against the program's folder; an undecodable file yields handle 0
  // without an error.
  Picture picture = decode_picture_file((runtime.folder() / std::string(file_name)).string());
  if (picture.pixels.empty()) return 0;
  return runtime.add_picture(std::move(picture));
}

void put_image(int x, int y, int picture_handle) {
  Runtime& runtime = running();
  const Picture* picture = runtime.picture(picture_handle);
  // page(0) finds nothing, so this fails while the character screen is showing.
  PicturePage* shown = runtime.page(runtime.visible_page_handle());
  if (picture == nullptr || shown == nullptr) {
    raise_error(invalid_handle, "put_image");
    return;
  }
  {
    auto lock = runtime.lock_display();
    shown->draw(*picture, x, y);
  }
  runtime.mark_changed();
}

void end_program() {
  Runtime& runtime = running();
  runtime.files().close_all();
  // Dropping the waiting keys means only a key pressed after the prompt appears ends the program.
  runtime.keys().clear();
  change_display(runtime, [](CharacterScreen& screen) {
    screen.place_cursor(screen.rows(), 1);
    screen.print("Press any key to continue");
  });
  // A stop request here throws ProgramStop instead, and run then abandons the files that are
  // already closed.
  runtime.wait_for_key();
  throw ProgramEnd{0};
}

}  // namespace screen

/*
 * Carries a test program through one headless run. The setup's files are written into a temporary
 * folder, and a headless backend is built from the scripted keys, box answers and clock. A runtime
 * then runs the main routine with that folder as the program's own. After the run, the screen, the
 * visible picture page and the display mode are copied out, followed by the backend's records; the
 * folder moves into the result, so the files outlive the run and vanish with the result.
 */
#include "run_headless.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "screen/cp437.h"

namespace testing_support {

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}

TempFolder::TempFolder(const std::filesystem::path& parent) {
  // mkdtemp fills in the trailing XXXXXX in place, so the pattern must be a writable buffer ending
  // in those six letters; on failure the constructor throws.
  std::string pattern = (parent / "zf-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // A moved-from or released folder has an empty path and is left on disk.
  if (path_.empty()) return;
  std::error_code ignored;
  // Read-only files made by tests must not keep the folder alive.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  // Errors are swallowed, so the destructor never throws, even while a failing test unwinds.
  std::filesystem::remove_all(path_, ignored);
}

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

void TempFolder::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << bytes;
}

std::optional<std::string> TempFolder::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  // A file that cannot be opened gives nullopt rather than an empty string, so a test can tell an
  // absent file from an empty one.
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<int> RunResult::box_numbers() const {
  std::vector<int> numbers;
  for (const auto& box : boxes) {
    const auto hash = box.title.find('#');
    // The number is read from just after the '#', so "Unhandled Error #5 zahlenflitzer" gives 5,
    // and atoi stops at the space.
    numbers.push_back(std::atoi(box.title.c_str() + hash + 1));
  }
  return numbers;
}

std::string RunResult::text(int row, int column, int length) const {
  std::string bytes;
  for (int c = column; c < column + length; ++c) bytes += static_cast<char>(screen.cell(row, c).character);
  // Cells hold CP437 bytes; the row is converted to UTF-8 once, so tests compare against UTF-8
  // literals.
  return screen::cp437::to_utf8(bytes);
}

// The low four bits of the attribute give the foreground colour, 0 to 15.
int RunResult::foreground(int row, int column) const { return screen.cell(row, column).attribute & 15; }

RunResult run_headless_in(TempFolder folder, const std::function<void()>& main_routine, HeadlessSetup setup) {
  for (const auto& [name, bytes] : setup.files) folder.write(name, bytes);
  screen::HeadlessBackend backend(std::move(setup.keys), std::move(setup.box_answers),
                                  setup.default_box_answer, setup.clock_seconds);
  screen::Runtime runtime(backend, setup.program_name, folder.path());
  // From here the result owns the folder and removes it when it is destroyed.
  RunResult result(std::move(folder));
  result.exit_code = runtime.run(main_routine);
  {
    // Screen, page and mode are copied together while the display lock is held.
    auto lock = runtime.lock_display();
    result.screen = runtime.character_screen();
    if (const auto* page = runtime.visible_picture_page()) result.page = *page;
    result.mode = runtime.display_mode();
  }
  result.boxes = backend.boxes();
  result.fullscreen_requests = backend.fullscreen_requests();
  result.script_ran_out = backend.script_ran_out();
  return result;
}

RunResult run_headless(const std::function<void()>& main_routine, HeadlessSetup setup) {
  return run_headless_in(TempFolder(), main_routine, std::move(setup));
}

}  // namespace testing_support

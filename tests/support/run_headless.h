// Runs a whole program main routine against the headless runtime in a fresh temporary folder
// (the program's own folder) and hands back what a person would have seen and what is on disk.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "screen/headless_backend.h"
#include "screen/runtime.h"

namespace testing_support {

// A temporary folder that is removed with its owner.
class TempFolder {
 public:
  TempFolder();
  // Inside `parent` (for instance a memory file system, where a long run's flushes cost little).
  explicit TempFolder(const std::filesystem::path& parent);
  ~TempFolder();
  TempFolder(TempFolder&& other) noexcept;
  TempFolder& operator=(TempFolder&&) = delete;
  TempFolder(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Leaves the folder on disk for whoever else holds it (a test that ran a child in it).
  void release() { path_.clear(); }

  void write(const std::string& name, const std::string& bytes) const;
  std::optional<std::string> read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

struct HeadlessSetup {
  screen::KeyScript keys;
  std::vector<bool> box_answers;    // answered in order; afterwards default_box_answer
  bool default_box_answer = true;   // Yes
  double clock_seconds = 36000.0;   // 10 o'clock
  std::string program_name = "zahlenflitzer";
  std::map<std::string, std::string> files;  // written into the folder before the start
};

struct RunResult {
  explicit RunResult(TempFolder folder_) : folder(std::move(folder_)) {}

  int exit_code = -1;
  screen::CharacterScreen screen;              // the character screen at the end
  std::optional<screen::PicturePage> page;     // the picture page, when one was visible at the end
  std::vector<screen::BoxRecord> boxes;
  std::vector<screen::FullscreenRecord> fullscreen_requests;
  screen::DisplayMode mode;
  bool script_ran_out = false;
  TempFolder folder;

  std::optional<std::string> file(const std::string& name) const { return folder.read(name); }
  std::vector<int> box_numbers() const;
  // The cells of a row from `column`, `length` long, as UTF-8.
  std::string text(int row, int column, int length) const;
  int foreground(int row, int column) const;
};

RunResult run_headless(const std::function<void()>& main_routine, HeadlessSetup setup = {});

// Runs in an existing folder (for a second start over the files of the first).
RunResult run_headless_in(TempFolder folder, const std::function<void()>& main_routine,
                          HeadlessSetup setup = {});

}  // namespace testing_support

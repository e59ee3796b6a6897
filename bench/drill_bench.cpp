// What a drill costs on the classroom machine's disk, run headless through the whole first
// edition in a class folder holding the build's first lesson:
//   - a drill start (23 tasks, 69 crash-safe file rewrites) beside the bare cost of 69
//     rewrites of the same bytes in the same folder (temporary file, flush, rename, flush of
//     the folder), measured in one run;
//   - the same drill start in a locked class folder, one that takes no new files while its data
//     files stay writable, so that every save writes its file in place, beside the bare cost of
//     69 such rewrites (empty the file, write, flush, close);
//   - one answer with its three saves and redraws (pupil number, result, verdict, saves,
//     statistics, key, new task);
//   - the resident memory after 100 and after 10,000 answers.
// Usage: drill_bench [folder in which to make the class folders]. Run as root, the bench makes
// its locked-folder figures as an unprivileged user, who must be able to reach that folder
// (the default, the system's temporary folder, is open to all). Prints figures; asserts
// nothing.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "drill/screens.h"
#include "screen/runtime.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

long resident_kilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A key for the program, or something the bench does when the program has come to it.
using Event = std::variant<screen::KeyCode, std::function<void()>>;

// Hands the program one key whenever it waits, from a plan that is topped up as it runs.
class PlannedBackend : public screen::Backend {
 public:
  std::deque<Event> plan;
  std::function<bool(std::deque<Event>&)> top_up;  // false: the bench is done

  void wait_for_input(screen::Runtime& runtime) override {
    while (true) {
      if (plan.empty() && !(top_up && top_up(plan))) {
        runtime.keys().request_stop();
        return;
      }
      Event event = std::move(plan.front());
      plan.pop_front();
      if (auto* key = std::get_if<screen::KeyCode>(&event)) {
        runtime.keys().push(*key);
        return;
      }
      std::get<std::function<void()>>(event)();
    }
  }
  bool ask_continue(screen::Runtime&, const std::string& title, const std::string& text) override {
    std::fprintf(stderr, "drill_bench: error box %s: %s\n", title.c_str(), text.c_str());
    return true;
  }
  double clock_seconds_since_midnight() override { return 36000; }
};

void add_line(std::deque<Event>& plan, const std::string& text) {
  for (const char c : text) plan.emplace_back(screen::KeyCode::of(static_cast<std::uint8_t>(c)));
  plan.emplace_back(screen::keys::enter);
}

// What a save of the drill writes, done the plain crash-safe way, 23 times for each file.
double bare_rewrites_ms(const fs::path& folder, const std::vector<std::string>& names) {
  std::vector<std::string> contents;
  for (const auto& name : names) contents.push_back(bytes_of(folder / name));
  const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  const Clock::time_point start = Clock::now();
  for (int task = 0; task < 23; ++task) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      const fs::path target = folder / names[i];
      const fs::path temporary = folder / ("." + names[i] + ".bare");
      const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || ::write(fd, contents[i].data(), contents[i].size()) != static_cast<ssize_t>(contents[i].size()) ||
          ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
        std::perror("drill_bench: bare rewrite");
      }
      ::fsync(folder_fd);
    }
  }
  const double ms = milliseconds(Clock::now() - start);
  ::close(folder_fd);
  return ms;
}

// What a save of the drill writes where the folder takes no new file: the file emptied and
// written in place, flushed and closed, 23 times for each file.
double bare_in_place_rewrites_ms(const fs::path& folder, const std::vector<std::string>& names) {
  std::vector<std::string> contents;
  for (const auto& name : names) contents.push_back(bytes_of(folder / name));
  const Clock::time_point start = Clock::now();
  for (int task = 0; task < 23; ++task) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      const int fd = ::open((folder / names[i]).c_str(), O_WRONLY | O_TRUNC);
      if (fd < 0 || ::write(fd, contents[i].data(), contents[i].size()) != static_cast<ssize_t>(contents[i].size()) ||
          ::fsync(fd) != 0 || ::close(fd) != 0) {
        std::perror("drill_bench: bare in-place rewrite");
      }
    }
  }
  return milliseconds(Clock::now() - start);
}

// Drill starts one after another from the menu: Enter starts the drill, which waits at its first
// prompt once the initial pass is over; each start is timed from that Enter to the prompt, then
// `at_prompt` runs, and all but the last go out through the range editor to the menu again.
void plan_drill_starts(std::deque<Event>& plan, int starts, Clock::time_point& mark, std::vector<double>& start_ms,
                       const std::function<void()>& at_prompt) {
  for (int start = 0; start < starts; ++start) {
    plan.emplace_back(std::function<void()>([&mark] { mark = Clock::now(); }));
    plan.emplace_back(screen::keys::enter);
    plan.emplace_back(std::function<void()>([&mark, &start_ms] { start_ms.push_back(milliseconds(Clock::now() - mark)); }));
    plan.emplace_back(at_prompt);
    if (start + 1 < starts) {
      add_line(plan, "4182");
      plan.emplace_back(screen::keys::enter);  // leaves the range editor
      plan.emplace_back(screen::keys::enter);  // the start picture
    }
  }
}

// A new folder named `prefix` and six random letters in `parent`; empty when it cannot be made.
fs::path fresh_folder(const fs::path& parent, const std::string& prefix) {
  std::string pattern = (parent / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

void copy_first_lesson(const fs::path& to) {
  for (const auto& entry : fs::directory_iterator(FIRST_LESSON_FOLDER)) fs::copy(entry.path(), to / entry.path().filename());
}

// Root may create files in any folder, so as root the locked folder is measured as this user and
// group, which need no entry in the system's user list.
constexpr uid_t unprivileged_uid = 47001;
constexpr gid_t unprivileged_gid = 47001;

// A copy of the first lesson in `holder` (open to all) locked as an administrator locks a class
// folder: the folder read-only, its data files writable for whoever runs the drill there. Root
// hands the files to the unprivileged user; any other user keeps them and takes the folder's
// write permission away from itself.
fs::path make_locked_class_folder(const fs::path& holder) {
  const fs::path folder = holder / "zahlenflitzer";
  fs::create_directory(folder);
  copy_first_lesson(folder);
  if (::geteuid() == 0) {
    for (const auto& entry : fs::directory_iterator(folder))
      if (::chown(entry.path().c_str(), unprivileged_uid, unprivileged_gid) != 0) std::perror("drill_bench: chown");
  }
  fs::permissions(holder, fs::perms(0755));
  fs::permissions(folder, fs::perms(0555));
  return folder;
}

// The drill's files, held open: a crash-safe save renames a new file over each, which leaves
// the held file without a name, while a save in place writes into the held file itself.
std::vector<int> hold_open(const fs::path& folder, const std::vector<std::string>& names) {
  std::vector<int> held;
  for (const auto& name : names) held.push_back(::open((folder / name).c_str(), O_RDONLY));
  return held;
}

// Warns when the saves in the locked folder did not all go in place after all: a data file was
// replaced by a new one, or a save left its hidden temporary file behind.
void check_saves_in_place(const fs::path& folder, const std::vector<std::string>& names, const std::vector<int>& held) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    struct stat info {};
    if (held[i] < 0 || ::fstat(held[i], &info) != 0 || info.st_nlink == 0)
      std::printf("warning: %s was replaced by a new file, not saved in place\n", names[i].c_str());
    if (held[i] >= 0) ::close(held[i]);
  }
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.front() == '.' && name.find(".zf-save-") != std::string::npos)
      std::printf("warning: a save left its temporary file %s in the locked folder\n", name.c_str());
  }
}

// Drill starts in the locked folder, each followed by the bare in-place rewrites, in this process;
// the figures go to standard output.
void measure_locked_folder(const fs::path& folder, const std::vector<std::string>& drill_files, int drill_starts) {
  const std::vector<int> held = hold_open(folder, drill_files);
  PlannedBackend backend;
  std::vector<double> start_ms, bare_ms;
  Clock::time_point mark;
  backend.plan.emplace_back(screen::keys::enter);  // the start picture
  plan_drill_starts(backend.plan, drill_starts, mark, start_ms,
                    [&] { bare_ms.push_back(bare_in_place_rewrites_ms(folder, drill_files)); });
  {
    screen::Runtime runtime(backend, "zahlenflitzer", folder);
    runtime.run([] { drill::run_program(drill::first_edition()); });
  }
  std::printf("drill start in a locked folder (in-place saves): %8.2f ms median of %zu\n", median(start_ms), start_ms.size());
  std::printf("bare 69 in-place rewrites of the same bytes:     %8.2f ms median of %zu\n", median(bare_ms), bare_ms.size());
  std::printf("locked drill start / bare in-place rewrites:     %8.2f\n", median(start_ms) / median(bare_ms));
  check_saves_in_place(folder, drill_files, held);
}

// The locked-folder figures, made in a child process that first gives up root rights, if it has
// them, so that the folder's lock holds for it too.
void run_in_locked_folder(const fs::path& parent, const std::vector<std::string>& drill_files, int drill_starts) {
  const fs::path holder = fresh_folder(parent, "zf-drill-bench-locked-");
  if (holder.empty()) {
    std::perror("drill_bench: locked class folder");
    return;
  }
  const fs::path folder = make_locked_class_folder(holder);
  if (::geteuid() == 0)
    std::printf("locked class folder: %s (drill run as uid %d)\n", folder.c_str(), static_cast<int>(unprivileged_uid));
  else
    std::printf("locked class folder: %s\n", folder.c_str());
  std::fflush(stdout);  // or the child would print the parent's buffered lines again
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(unprivileged_gid) != 0 || ::setuid(unprivileged_uid) != 0)) {
      std::perror("drill_bench: giving up root rights");
      ::_exit(1);
    }
    measure_locked_folder(folder, drill_files, drill_starts);
    std::fflush(stdout);
    ::_exit(0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::printf("warning: the drill starts in the locked folder did not run through\n");
  fs::permissions(folder, fs::perms(0755));  // the owner may remove its files again
  fs::remove_all(holder);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path parent = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  const fs::path folder = fresh_folder(parent, "zf-drill-bench-");
  if (folder.empty()) {
    std::perror("drill_bench: class folder");
    return 1;
  }
  copy_first_lesson(folder);
  std::printf("class folder: %s\n", folder.c_str());

  constexpr int drill_starts = 10;
  constexpr int answers = 10000;
  const std::vector<std::string> drill_files = {"RECHNEN.DAT", "SUJAHR.DAT", "STATISTI.DAT"};

  PlannedBackend backend;
  std::vector<double> start_ms, bare_ms, answer_ms;
  Clock::time_point mark;
  long rss_after_100 = 0, rss_after_all = 0;

  // The start picture, then the drill starts, each followed by the bare rewrites.
  backend.plan.emplace_back(screen::keys::enter);
  plan_drill_starts(backend.plan, drill_starts, mark, start_ms,
                    [&] { bare_ms.push_back(bare_rewrites_ms(folder, drill_files)); });

  // Then a school day of answers, each measured from the pupil number to the next prompt.
  int given = 0;
  backend.top_up = [&](std::deque<Event>& plan) {
    if (given > 0) answer_ms.push_back(milliseconds(Clock::now() - mark));
    if (given == 100) rss_after_100 = resident_kilobytes();
    if (given == answers) {
      rss_after_all = resident_kilobytes();
      return false;
    }
    ++given;
    mark = Clock::now();
    add_line(plan, std::to_string(1 + given % 23));
    add_line(plan, given % 3 == 0 ? "1" : "7");
    plan.emplace_back(screen::keys::enter);  // the key after the verdict
    return true;
  };

  {
    screen::Runtime runtime(backend, "zahlenflitzer", folder);
    runtime.run([] { drill::run_program(drill::first_edition()); });
  }

  std::printf("drill start (23 tasks, 69 rewrites):  %8.2f ms median of %zu\n", median(start_ms), start_ms.size());
  std::printf("bare 69 rewrites of the same bytes:   %8.2f ms median of %zu\n", median(bare_ms), bare_ms.size());
  std::printf("drill start / bare rewrites:          %8.2f   (goal: within 1.5)\n", median(start_ms) / median(bare_ms));
  run_in_locked_folder(parent, drill_files, drill_starts);
  std::sort(answer_ms.begin(), answer_ms.end());
  if (!answer_ms.empty())
    std::printf("one answer (3 saves, redraws, task):  %8.3f ms median, %.3f ms 99th percentile, %.3f ms max over %zu"
                "   (goal: under 5 ms)\n",
                median(answer_ms), answer_ms[answer_ms.size() * 99 / 100], answer_ms.back(), answer_ms.size());
  std::printf("resident memory after 100 answers:    %8ld kB\n", rss_after_100);
  std::printf("resident memory after %d answers: %8ld kB   (goal: equal within a page or two)\n", answers,
              rss_after_all);
  fs::remove_all(folder);
  return 0;
}

// What a drill costs on the classroom machine's disk, run headless through the whole first
// edition in a class folder holding the build's first lesson:
//   - a drill start (23 tasks, 69 crash-safe file rewrites) beside the bare cost of 69
//     rewrites of the same bytes in the same folder (temporary file, flush, rename, flush of
//     the folder), measured in one run;
//   - one answer with its three saves and redraws (pupil number, result, verdict, saves,
//     statistics, key, new task);
//   - the resident memory after 100 and after 10,000 answers.
// Usage: drill_bench [folder in which to make the class folder]. Prints figures; asserts
// nothing.
#include <fcntl.h>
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

}  // namespace

int main(int argc, char** argv) {
  const fs::path parent = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  std::string pattern = (parent / "zf-drill-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("drill_bench: class folder");
    return 1;
  }
  const fs::path folder = pattern;
  for (const auto& entry : fs::directory_iterator(FIRST_LESSON_FOLDER)) fs::copy(entry.path(), folder / entry.path().filename());
  std::printf("class folder: %s\n", folder.c_str());

  constexpr int drill_starts = 10;
  constexpr int answers = 10000;
  const std::vector<std::string> drill_files = {"RECHNEN.DAT", "SUJAHR.DAT", "STATISTI.DAT"};

  PlannedBackend backend;
  std::vector<double> start_ms, bare_ms, answer_ms;
  Clock::time_point mark;
  long rss_after_100 = 0, rss_after_all = 0;
  const auto note_time = [&] { mark = Clock::now(); };
  const auto measure_into = [&](std::vector<double>& into) { return [&into, &mark] { into.push_back(milliseconds(Clock::now() - mark)); }; };

  // The start picture, then drill starts: Enter in the menu starts the drill, which waits at its
  // first prompt once the initial pass is over; out through the range editor to the menu again.
  backend.plan.emplace_back(screen::keys::enter);
  for (int start = 0; start < drill_starts; ++start) {
    backend.plan.emplace_back(std::function<void()>(note_time));
    backend.plan.emplace_back(screen::keys::enter);
    backend.plan.emplace_back(std::function<void()>(measure_into(start_ms)));
    backend.plan.emplace_back(std::function<void()>([&] { bare_ms.push_back(bare_rewrites_ms(folder, drill_files)); }));
    if (start + 1 < drill_starts) {
      add_line(backend.plan, "4182");
      backend.plan.emplace_back(screen::keys::enter);  // leaves the range editor
      backend.plan.emplace_back(screen::keys::enter);  // the start picture
    }
  }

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

  screen::Runtime runtime(backend, "zahlenflitzer", folder);
  runtime.run([] { drill::run_program(drill::first_edition()); });

  std::printf("drill start (23 tasks, 69 rewrites):  %8.2f ms median of %zu\n", median(start_ms), start_ms.size());
  std::printf("bare 69 rewrites of the same bytes:   %8.2f ms median of %zu\n", median(bare_ms), bare_ms.size());
  std::printf("drill start / bare rewrites:          %8.2f   (goal: within 1.5)\n", median(start_ms) / median(bare_ms));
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

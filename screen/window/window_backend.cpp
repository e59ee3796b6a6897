#include "window_backend.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ctime>

#include "screen/runtime.h"

namespace screen {

namespace {
// How long a waiting program sleeps at most before it looks again; every key, the end of a
// pause and a stop request wake it at once.
constexpr std::chrono::milliseconds idle_wait{500};
// The key loops read keys without pausing; a millisecond's nap when none waits keeps them
// from spending a whole core, and a key still wakes them at once.
constexpr std::chrono::milliseconds key_poll_nap{1};
}  // namespace

WindowWaker::WindowWaker() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WindowWaker::~WindowWaker() {
  if (fd_ >= 0) ::close(fd_);
}

void WindowWaker::wake() {
  if (!armed_.exchange(false)) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
}

void WindowWaker::arm() { armed_.store(true); }

void WindowWaker::drain() {
  armed_.store(false);
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t read_bytes = read(fd_, &count, sizeof count);
}

bool ErrorBoxExchange::ask(Runtime& runtime, ErrorBoxQuestion question) {
  {
    std::unique_lock lock(mutex_);
    if (closed_) return false;
    question_ = std::move(question);
    question_->serial = ++asked_;
    answer_.reset();
  }
  runtime.mark_changed();
  bool yes = false;
  {
    std::unique_lock lock(mutex_);
    // Whatever ends the program closes the exchange too, so the wait needs no timeout.
    answered_.wait(lock, [&] { return answer_ || closed_ || runtime.keys().stop_requested(); });
    yes = answer_.value_or(false) && !closed_;
    question_.reset();
    answer_.reset();
  }
  runtime.mark_changed();
  return yes;
}

std::optional<ErrorBoxQuestion> ErrorBoxExchange::open_question() const {
  std::lock_guard lock(mutex_);
  if (answer_) return std::nullopt;  // answered, the program is taking it
  return question_;
}

void ErrorBoxExchange::answer(bool yes) {
  {
    std::lock_guard lock(mutex_);
    if (!question_ || answer_) return;
    answer_ = yes;
  }
  answered_.notify_all();
}

void ErrorBoxExchange::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  answered_.notify_all();
}

void WindowBackend::wait_for_input(Runtime& runtime) { runtime.keys().wait(idle_wait); }

void WindowBackend::found_no_key(Runtime& runtime) { runtime.keys().wait(key_poll_nap); }

bool WindowBackend::ask_continue(Runtime& runtime, const std::string& title, const std::string& text) {
  return box_.ask(runtime, {title, text});
}

double WindowBackend::clock_seconds_since_midnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const double fraction =
      std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds)).count();
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace screen

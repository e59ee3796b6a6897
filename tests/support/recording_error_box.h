// An error box for tests: notes every error number and where it was shown, and answers with
// `answer` (Yes unless a test says otherwise). Installed for the calling thread while it lives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/runtime_error.h"

namespace screen::testing {

class RecordingErrorBox : public ErrorBoxHandler {
 public:
  RecordingErrorBox() : previous_(set_error_box_handler(this)) {}
  ~RecordingErrorBox() override { set_error_box_handler(previous_); }
  RecordingErrorBox(const RecordingErrorBox&) = delete;
  RecordingErrorBox& operator=(const RecordingErrorBox&) = delete;

  bool ask_continue(int number, std::string_view where) override {
    numbers.push_back(number);
    places.emplace_back(where);
    return answer;
  }

  void clear() {
    numbers.clear();
    places.clear();
  }

  std::vector<int> numbers;
  std::vector<std::string> places;
  bool answer = true;

 private:
  ErrorBoxHandler* previous_;
};

}  // namespace screen::testing

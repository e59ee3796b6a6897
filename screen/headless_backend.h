// The backend of the tests: keys from a script, scripted answers to the error box with a log
// of every box, a fixed clock, and a log of the full-screen requests. Everything runs on the
// program's own thread; a program whose script has run out is stopped as if its window were
// closed.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "backend.h"
#include "key_ring.h"

namespace screen {

struct ScriptEvent {
  enum class Kind { key, type_ahead, close_window, alt_enter, pause };
  Kind kind = Kind::key;
  std::vector<KeyCode> keys;  // one for a key, several typed at once for type_ahead
};

// A list of things a person does, one at a time, whenever the program waits for a key.
class KeyScript {
 public:
  KeyScript& key(KeyCode key);
  // Each character of a code-page-437 text as one key.
  KeyScript& text(std::string_view bytes);
  // Text followed by Enter.
  KeyScript& line(std::string_view bytes);
  KeyScript& enter() { return key(keys::enter); }
  KeyScript& up(int times = 1);
  KeyScript& down(int times = 1);
  KeyScript& left(int times = 1);
  KeyScript& right(int times = 1);
  // Keys typed before the program looks: all reach the key ring at once (the 16th is dropped).
  KeyScript& type_ahead(std::vector<KeyCode> keys);
  KeyScript& close_window();
  KeyScript& alt_enter();
  KeyScript& pause();

  std::deque<ScriptEvent> events;
};

struct BoxRecord {
  std::string title;
  std::string text;
  bool answer;
};

struct FullscreenRecord {
  bool smoothing;
};

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(KeyScript script, std::vector<bool> box_answers, bool default_box_answer,
                  double clock_seconds);

  void wait_for_input(Runtime& runtime) override;
  void found_no_key(Runtime& runtime) override { wait_for_input(runtime); }
  bool ask_continue(Runtime& runtime, const std::string& title, const std::string& text) override;
  double clock_seconds_since_midnight() override { return clock_seconds_; }
  void fullscreen_requested(Runtime& runtime) override;

  const std::vector<BoxRecord>& boxes() const { return boxes_; }
  const std::vector<FullscreenRecord>& fullscreen_requests() const { return fullscreen_requests_; }
  bool script_ran_out() const { return script_ran_out_; }

 private:
  KeyScript script_;
  std::deque<bool> box_answers_;
  bool default_box_answer_;
  double clock_seconds_;
  std::vector<BoxRecord> boxes_;
  std::vector<FullscreenRecord> fullscreen_requests_;
  bool script_ran_out_ = false;
};

}  // namespace screen

/*
 * Builds a test's key script and plays it back. Each KeyScript builder appends events and returns
 * the script, so calls chain. HeadlessBackend hands out one event for each wait for input: keys go
 * into the runtime's key ring, and the other events stop, pause or toggle full screen. Error-box
 * answers come from a queue and then from the default, and every box is logged with its answer.
 */
#include "headless_backend.h"

#include "runtime.h"

namespace screen {

KeyScript& KeyScript::key(KeyCode key) {
  events.push_back({ScriptEvent::Kind::key, {key}});
  return *this;
}

KeyScript& KeyScript::text(std::string_view bytes) {
  // Each byte is cast to uint8_t first, so bytes above 127 keep their code-page-437 value.
  for (const char c : bytes) key(KeyCode::of(static_cast<std::uint8_t>(c)));
  return *this;
}

KeyScript& KeyScript::line(std::string_view bytes) { return text(bytes).enter(); }

KeyScript& KeyScript::up(int times) {
  for (int i = 0; i < times; ++i) key(keys::up);
  return *this;
}

KeyScript& KeyScript::down(int times) {
  for (int i = 0; i < times; ++i) key(keys::down);
  return *this;
}

KeyScript& KeyScript::left(int times) {
  for (int i = 0; i < times; ++i) key(keys::left);
  return *this;
}

KeyScript& KeyScript::right(int times) {
  for (int i = 0; i < times; ++i) key(keys::right);
  return *this;
}

KeyScript& KeyScript::type_ahead(std::vector<KeyCode> keys) {
  events.push_back({ScriptEvent::Kind::type_ahead, std::move(keys)});
  return *this;
}

KeyScript& KeyScript::close_window() {
  events.push_back({ScriptEvent::Kind::close_window, {}});
  return *this;
}

KeyScript& KeyScript::alt_enter() {
  events.push_back({ScriptEvent::Kind::alt_enter, {}});
  return *this;
}

KeyScript& KeyScript::pause() {
  events.push_back({ScriptEvent::Kind::pause, {}});
  return *this;
}

HeadlessBackend::HeadlessBackend(KeyScript script, std::vector<bool> box_answers,
                                 bool default_box_answer, double clock_seconds)
    : script_(std::move(script)),
      box_answers_(box_answers.begin(), box_answers.end()),
      default_box_answer_(default_box_answer),
      clock_seconds_(clock_seconds) {}

void HeadlessBackend::wait_for_input(Runtime& runtime) {
  if (script_.events.empty()) {
    script_ran_out_ = true;
    runtime.keys().request_stop();
    return;
  }
  // The event is copied before pop_front, which destroys the front element.
  const ScriptEvent event = script_.events.front();
  script_.events.pop_front();
  switch (event.kind) {
    case ScriptEvent::Kind::key:
    case ScriptEvent::Kind::type_ahead:
      // A type_ahead event pushes all its keys within one wait, so keys beyond the ring's free
      // room are dropped.
      for (const KeyCode key : event.keys) runtime.keys().push(key);
      break;
    case ScriptEvent::Kind::close_window:
      runtime.keys().request_stop();
      break;
    case ScriptEvent::Kind::alt_enter:
      runtime.toggle_fullscreen();
      break;
    case ScriptEvent::Kind::pause:
      runtime.keys().pause();
      break;
  }
}

bool HeadlessBackend::ask_continue(Runtime&, const std::string& title, const std::string& text) {
  // With answers {true} and a default of false, the first box gets true and every later box gets
  // false.
  bool answer = default_box_answer_;
  if (!box_answers_.empty()) {
    answer = box_answers_.front();
    box_answers_.pop_front();
  }
  boxes_.push_back({title, text, answer});
  return answer;
}

void HeadlessBackend::fullscreen_requested(Runtime& runtime) {
  // Without a window the request is carried out at once.
  fullscreen_requests_.push_back({runtime.take_fullscreen_request().smoothing});
  runtime.mark_changed();
}

}  // namespace screen

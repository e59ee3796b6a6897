// Keys from the window to the program: at most 15 wait, a key arriving while the ring is
// full is dropped. One writer (the window), one reader (the program). A waiting reader sleeps
// until a key or a stop request arrives, so a program waiting for a key costs no processor
// time.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace screen {

// What reading a key gives: nothing, one character (Enter is 13), or byte 0 followed by the
// scan code of an extended key.
struct KeyCode {
  std::uint8_t character = 0;
  std::uint8_t scan_code = 0;  // set for extended keys (character 0)
  bool present = false;

  static constexpr KeyCode none() { return {}; }
  static constexpr KeyCode of(std::uint8_t character) { return {character, 0, true}; }
  static constexpr KeyCode extended(std::uint8_t scan_code) { return {0, scan_code, true}; }

  bool empty() const { return !present; }
  bool is_extended() const { return present && character == 0; }
  bool operator==(const KeyCode&) const = default;
};

namespace keys {
inline constexpr KeyCode enter = KeyCode::of(13);
inline constexpr KeyCode backspace = KeyCode::of(8);
inline constexpr KeyCode escape = KeyCode::of(27);
inline constexpr KeyCode up = KeyCode::extended(72);
inline constexpr KeyCode down = KeyCode::extended(80);
inline constexpr KeyCode left = KeyCode::extended(75);
inline constexpr KeyCode right = KeyCode::extended(77);
}  // namespace keys

class KeyRing {
 public:
  static constexpr int capacity = 15;

  // Writer side. Returns false when the key was dropped because the ring is full. While the
  // program is paused, the next key ends the pause and is itself dropped.
  bool push(KeyCode key);
  void pause();
  // Ends every wait; the program stops at its next runtime call.
  void request_stop();

  // Reader side.
  KeyCode pop();  // the oldest key, or none
  bool stop_requested() const;
  bool paused() const;
  // Drops every waiting key.
  void clear();
  // Sleeps until a key waits, the pause is over, or a stop is requested, or the timeout passes.
  void wait(std::chrono::milliseconds timeout);

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::array<KeyCode, capacity> keys_{};
  int first_ = 0;
  int count_ = 0;
  bool stop_ = false;
  bool paused_ = false;
};

}  // namespace screen

/*
 * A fixed ring under one mutex: push writes at (first_ + count_) % capacity, and pop reads at
 * first_ and advances it. push and request_stop notify changed_ after releasing the lock.
 */
#include "key_ring.h"

namespace screen {

bool KeyRing::push(KeyCode key) {
  {
    std::lock_guard lock(mutex_);
    if (paused_) {
      // The key that ends a pause never enters the ring, but it still notifies, so a waiter sees
      // the pause end.
      paused_ = false;
    } else {
      if (count_ == capacity) return false;
      keys_[static_cast<std::size_t>((first_ + count_) % capacity)] = key;
      ++count_;
    }
  }
  changed_.notify_all();
  return true;
}

void KeyRing::pause() {
  std::lock_guard lock(mutex_);
  paused_ = true;
}

void KeyRing::request_stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
}

KeyCode KeyRing::pop() {
  std::lock_guard lock(mutex_);
  if (count_ == 0) return KeyCode::none();
  const KeyCode key = keys_[static_cast<std::size_t>(first_)];
  first_ = (first_ + 1) % capacity;
  --count_;
  return key;
}

bool KeyRing::stop_requested() const {
  std::lock_guard lock(mutex_);
  return stop_;
}

bool KeyRing::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

void KeyRing::clear() {
  std::lock_guard lock(mutex_);
  count_ = 0;
}

void KeyRing::wait(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  const bool was_paused = paused_;
  // While the ring is paused, waiting keys do not end the wait.
  changed_.wait_for(lock, timeout,
                    [&] { return stop_ || paused_ != was_paused || (count_ > 0 && !paused_); });
}

}  // namespace screen

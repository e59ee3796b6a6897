/*
 * Tests KeyRing, a queue of key codes between a side that pushes keys and a reader that pops them
 * or waits for them. It holds at most fifteen keys. A pause swallows the key that ends it. A push
 * or a stop request from another thread wakes a waiting reader. pop on an empty ring gives an
 * empty KeyCode.
 */
#include "screen/key_ring.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using screen::KeyCode;
using screen::KeyRing;

TEST(KeyRing, HoldsFifteenKeysAndDropsTheSixteenth) {
  KeyRing ring;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(ring.push(KeyCode::of(static_cast<std::uint8_t>('a' + i))));
  // The sixteenth push returns false and leaves the fifteen queued keys and their order as they
  // were.
  EXPECT_FALSE(ring.push(KeyCode::of('z')));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(ring.pop(), KeyCode::of(static_cast<std::uint8_t>('a' + i)));
  EXPECT_TRUE(ring.pop().empty());
  // Room again once read, and the order still holds across the wrap.
  EXPECT_TRUE(ring.push(screen::keys::up));
  // Code 13 compares equal to keys::enter, which the next pop confirms.
  EXPECT_TRUE(ring.push(KeyCode::of(13)));
  EXPECT_EQ(ring.pop(), screen::keys::up);
  EXPECT_EQ(ring.pop(), screen::keys::enter);
}

TEST(KeyRing, KeyAfterPauseEndsThePauseAndIsDropped) {
  KeyRing ring;
  ring.pause();
  EXPECT_TRUE(ring.paused());
  // The first key after pause only ends the pause and is not queued. The next push is queued as
  // usual.
  ring.push(KeyCode::of('x'));
  EXPECT_FALSE(ring.paused());
  EXPECT_TRUE(ring.pop().empty());
  ring.push(KeyCode::of('y'));
  EXPECT_EQ(ring.pop(), KeyCode::of('y'));
}

// A key and a stop request from another thread each end a wait long before its time is up.
TEST(KeyRing, AKeyOrAStopFromAnotherThreadReleasesAWaitingReader) {
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stop request" : "key");
    KeyRing ring;
    std::thread other([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (stop) {
        ring.request_stop();
      } else {
        ring.push(screen::keys::down);
      }
    });
    const auto start = std::chrono::steady_clock::now();
    ring.wait(std::chrono::seconds(10));
    // Joining first makes sure the push or the stop has happened before the checks below read the
    // ring.
    other.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(ring.stop_requested(), stop);
    if (!stop) {
      EXPECT_EQ(ring.pop(), screen::keys::down);
    }
  }
}

}  // namespace

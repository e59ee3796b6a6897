#include "random_generator.h"

#include <bit>
#include <cmath>

namespace screen {

float RandomGenerator::next_random() {
  state_ = (state_ * 16598013u + 12820163u) & 0xFFFFFFu;
  return static_cast<float>(state_) / 16777216.0f;
}

void RandomGenerator::seed_random(float seed) {
  const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(seed));
  const auto h = static_cast<std::uint32_t>(bits >> 32);
  const std::uint32_t mixed = (h ^ (h >> 16)) & 0xFFFFu;
  state_ = (state_ & 0xFFu) | (mixed << 8);
}

float seconds_since_midnight(double exact) {
  // The clock ticks 18.2 times a second; a reading is the time of its last tick.
  const double ticks = std::floor(exact * 18.2);
  return static_cast<float>(ticks / 18.2);
}

}  // namespace screen

// The drill's random numbers: a 24-bit linear congruential generator, reseeded from the time
// of day.
#pragma once

#include <cstdint>

namespace screen {

class RandomGenerator {
 public:
  static constexpr std::uint32_t initial_state = 327680;

  // state := (state x 16598013 + 12820163) mod 2^24; the value is state / 2^24.
  float next_random();
  // Keeps the state's low byte and sets bits 8-23 to the low 16 bits of h XOR (h >> 16),
  // h being the upper 32 bits of the seed's double-precision bit pattern.
  void seed_random(float seed);

  std::uint32_t state() const { return state_; }
  void set_state(std::uint32_t state) { state_ = state & 0xFFFFFF; }

 private:
  std::uint32_t state_ = initial_state;
};

// The clock the drill seeds from: seconds since local midnight in steps of 1/18.2 second,
// rounded to single precision.
float seconds_since_midnight(double exact_seconds_since_midnight);

}  // namespace screen

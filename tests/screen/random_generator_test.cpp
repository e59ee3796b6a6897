#include "screen/random_generator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace {

using screen::RandomGenerator;

std::uint32_t step(std::uint32_t state) { return (state * 16598013u + 12820163u) % (1u << 24); }

TEST(RandomGenerator, FollowsTheCongruenceFromItsStartingState) {
  RandomGenerator generator;
  std::uint32_t state = 327680;
  for (int i = 0; i < 1000; ++i) {
    state = step(state);
    const float value = generator.next_random();
    ASSERT_EQ(generator.state(), state);
    ASSERT_EQ(value, static_cast<float>(state) / 16777216.0f);
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
  }
}

TEST(RandomGenerator, FirstValuesAreFixed) {
  // Worked out by hand from the congruence: (327680 * 16598013 + 12820163) mod 2^24.
  RandomGenerator generator;
  const std::uint64_t first = (327680ull * 16598013ull + 12820163ull) % 16777216ull;
  generator.next_random();
  EXPECT_EQ(generator.state(), first);
}

TEST(RandomGenerator, SeedingKeepsTheLowByteAndMixesTheSeedsUpperBits) {
  struct Case {
    float seed;
  };
  for (const Case c : {Case{0.0f}, Case{1.0f}, Case{36000.0f}, Case{86399.945f}, Case{-5.5f}}) {
    RandomGenerator generator;
    generator.set_state(0xABCDEF);
    generator.seed_random(c.seed);
    const auto h = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(static_cast<double>(c.seed)) >> 32);
    EXPECT_EQ(generator.state(), 0xEFu | (((h ^ (h >> 16)) & 0xFFFFu) << 8)) << c.seed;
  }
  // 1.0 is 0x3FF00000 00000000: h ^ (h >> 16) = 0x3FF03FF0, low 16 bits 0x3FF0.
  RandomGenerator generator;
  generator.set_state(0x000012);
  generator.seed_random(1.0f);
  EXPECT_EQ(generator.state(), 0x3FF012u);
}

TEST(RandomGenerator, ClockTicksEighteenPointTwoTimesASecond) {
  EXPECT_EQ(screen::seconds_since_midnight(0.0), 0.0f);
  EXPECT_EQ(screen::seconds_since_midnight(0.05), 0.0f);  // before the first tick
  EXPECT_EQ(screen::seconds_since_midnight(0.06), static_cast<float>(1 / 18.2));
  const float ten_o_clock = screen::seconds_since_midnight(36000.0);
  EXPECT_LE(ten_o_clock, 36000.0f);
  EXPECT_GT(ten_o_clock, 36000.0f - 1 / 18.2f);
  // Two readings within one tick are the same.
  EXPECT_EQ(screen::seconds_since_midnight(100.001), screen::seconds_since_midnight(100.002));
}

}  // namespace

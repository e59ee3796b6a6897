#include "screen/random_generator.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using screen::RandomGenerator;

TEST(RandomGenerator, FirstStatesAndValuesFromTheStartingState) {
  // (state x 16598013 + 12820163) mod 2^24 from 327680, worked out apart from the program.
  struct Step {
    std::uint32_t state;
    float value;
  };
  RandomGenerator generator;
  for (const Step expected : {Step{11837123, 0.7055475f}, Step{8949370, 0.5334240f}, Step{9722709, 0.5795186f}}) {
    const float value = generator.next_random();
    EXPECT_EQ(generator.state(), expected.state);
    EXPECT_FLOAT_EQ(value, expected.value);
  }
  // Every value lies in [0, 1).
  for (int i = 0; i < 100000; ++i) {
    const float value = generator.next_random();
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
  }
}

TEST(RandomGenerator, SeedingKeepsTheLowByteAndMixesTheSeedsUpperBits) {
  // From the state 0xABCDEF; h is the upper half of the seed's double bit pattern and bits
  // 8-23 become the low 16 bits of h ^ (h >> 16): 1.0 is 0x3FF00000 00000000, so 0x3FF0.
  struct Case {
    float seed;
    std::uint32_t state;
  };
  for (const Case c : {Case{0.0f, 0x0000EF}, Case{1.0f, 0x3FF0EF}, Case{36000.0f, 0xD4E1EF},
                       Case{86399.945f, 0x570AEF}, Case{-5.5f, 0xC016EF}}) {
    RandomGenerator generator;
    generator.set_state(0xABCDEF);
    generator.seed_random(c.seed);
    EXPECT_EQ(generator.state(), c.state) << c.seed;
  }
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

#pragma once
// The game's seeded random numbers (PCG32): the same seed gives the same game.
#include <cstdint>

namespace mv {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  static std::uint32_t NextU32();
  // [0, 1)
  static float value();
  // Integers in [minInclusive, maxExclusive); min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Floats in [min, max].
  static float Range(float min, float max);
  static std::uint64_t seed();
};

}  // namespace mv

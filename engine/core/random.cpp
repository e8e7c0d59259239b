/*
 * One global generator serves every call, so results depend on the seed and on the order of all
 * draws.
 */
#include "engine/core/random.h"

namespace mv {
namespace {
struct Pcg {
  std::uint64_t state = 0x853c49e6748fea9bULL;
  std::uint64_t inc = 0xda3e39cb94b95bdbULL;
  std::uint64_t seed = 0;
};
Pcg g;
}  // namespace

void Random::InitState(std::uint64_t seed) {
  g.seed = seed;
  g.state = 0;
  // The increment must be odd for the generator to reach its full period.
  g.inc = (seed << 1u) | 1u;
  NextU32();
  g.state += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

std::uint32_t Random::NextU32() {
  const std::uint64_t old = g.state;
  g.state = old * 6364136223846793005ULL + g.inc;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

// 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
float Random::value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Scales the draw by the span and keeps the high half: for Range(0, 6), a draw of 0x80000000
  // gives 3.
  return static_cast<int>(minInclusive + static_cast<std::int64_t>((std::uint64_t{NextU32()} * span) >> 32));
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

std::uint64_t Random::seed() { return g.seed; }

}  // namespace mv

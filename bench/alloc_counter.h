#pragma once
// Counts calls of the global operator new, so a benchmark can show that a
// steady frame allocates nothing.
#include <cstdint>

namespace mv::bench {

std::uint64_t Allocations();

}  // namespace mv::bench

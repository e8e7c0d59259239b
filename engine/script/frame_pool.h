#pragma once
// Size-classed free lists for coroutine frames, so starting a routine costs at
// most one pooled allocation and steady-state play allocates nothing.
#include <cstddef>

namespace mv {

class FramePool {
 public:
  static void* Allocate(std::size_t bytes);
  static void Free(void* p, std::size_t bytes) noexcept;
  // Frames currently handed out (for tests and benchmarks).
  static std::size_t Outstanding();
};

}  // namespace mv

#include "engine/script/frame_pool.h"

#include <cstdlib>
#include <new>

namespace mv {
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled

struct FreeNode {
  FreeNode* next;
};

struct Pools {
  FreeNode* heads[kClasses] = {};
  std::size_t outstanding = 0;
  ~Pools() {
    for (auto*& h : heads)
      while (h) {
        FreeNode* n = h->next;
        ::operator delete(h);
        h = n;
      }
  }
};

Pools& P() {
  static Pools p;
  return p;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule; }
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every frame gets memory of its own, so a frame used
// after its routine ended is reported instead of hidden by the pool.
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

void* FramePool::Allocate(std::size_t bytes) {
  auto& p = P();
  ++p.outstanding;
  const std::size_t c = ClassOf(bytes);
  if (!kPooling || c >= kClasses) return ::operator new(bytes);
  if (FreeNode* n = p.heads[c]) {
    p.heads[c] = n->next;
    return n;
  }
  return ::operator new(c * kGranule);
}

void FramePool::Free(void* ptr, std::size_t bytes) noexcept {
  if (!ptr) return;
  auto& p = P();
  --p.outstanding;
  const std::size_t c = ClassOf(bytes);
  if (!kPooling || c >= kClasses) {
    ::operator delete(ptr);
    return;
  }
  auto* n = static_cast<FreeNode*>(ptr);
  n->next = p.heads[c];
  p.heads[c] = n;
}

std::size_t FramePool::Outstanding() { return P().outstanding; }

}  // namespace mv

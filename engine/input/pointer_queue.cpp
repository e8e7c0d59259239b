/*
 * Holds one process-wide list of samples and an optional listener, which sees each sample as it is
 * drained.
 */
#include "engine/input/pointer_queue.h"

#include "engine/core/time.h"

namespace mv {
namespace {
struct Q {
  std::vector<PointerSample> items;
  PointerQueue::Listener listener = nullptr;
  void* user = nullptr;
};
Q& State() {
  static Q q;
  return q;
}
}  // namespace

void PointerQueue::Push(PointerAction action, Vec2 canvas) { State().items.push_back({action, canvas}); }

void PointerQueue::Drain(std::vector<PointerSample>& out) {
  auto& q = State();
  out.clear();
  // The queue takes over the emptied buffer, so samples pushed by the listener wait for the next
  // drain.
  out.swap(q.items);
  if (q.listener)
    for (auto& s : out) q.listener(Time::frameCount(), s, q.user);
}

void PointerQueue::Clear() { State().items.clear(); }

void PointerQueue::SetListener(Listener fn, void* user) {
  State().listener = fn;
  State().user = user;
}

}  // namespace mv

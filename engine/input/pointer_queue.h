#pragma once
// Raw pointer samples in canvas coordinates, queued by the platform (mouse,
// touch, the test driver, a replay) and drained by the event system at the
// start of each frame. One pointer: mouse and touch both feed it.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace mv {

enum class PointerAction : std::uint8_t { Down, Move, Up };

struct PointerSample {
  PointerAction action;
  Vec2 canvas;  // canvas units: origin at the centre, y up
};

class PointerQueue {
 public:
  static void Push(PointerAction action, Vec2 canvas);
  // Takes everything queued so far (in order).
  static void Drain(std::vector<PointerSample>& out);
  static void Clear();
  // Every sample drained, with the frame it was drained in (for --record).
  using Listener = void (*)(std::uint64_t frame, const PointerSample& s, void* user);
  static void SetListener(Listener fn, void* user);
};

}  // namespace mv
